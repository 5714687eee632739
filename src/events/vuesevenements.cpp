/*
 * Brings the open screens into line after an event has changed in the base. Screens are found by
 * name and driven through their properties and named operations, so this code does not depend on
 * their classes. The company tree is reached through a ListeSocietesVue, and each node carries its
 * image number as data, from which a group's image is worked out again. Callers write to the base
 * first, then refresh, since ActionEnAttente and the screens' own reloads look at what is stored.
 */
#include "events/vuesevenements.h"

#include <QTreeWidget>
#include <QWidget>

#include "common/arbres.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/evenement.h"
#include "events/modevenements.h"

namespace ModEvenements {

Operation<ListeSocietesVue()> ListeSocietesAffichee("ModEvenements::ListeSocietesAffichee");

// An event counts as planned when its date is later than its creation: created on 3 June for 10
// June, it counts, while a log entry with both dates equal does not. Today's date plays no part,
// so an overdue action is still pending. Whether it is done is told only by its text, hence the
// row by row reading.
bool ActionEnAttente(qint64 numSoc) {
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Detail FROM Evenements"),
      Filtre(QStringLiteral("NumSoc = ? AND DateEvenement > DateCreationEvt"), {numSoc})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"))));
  while (q.next())
    if (!Evenement::EstRealise(q.value(0).toString())) return true;
  return false;
}

namespace ImagesSocietes {

namespace {

void peindre(const ListeSocietesVue &liste, QTreeWidgetItem *item, int image) {
  // A node never painted reads as 0. The number is stored even when the list supplies no icons,
  // because RetirerAction relies on it.
  if (item->data(0, Fonctionnel::RoleImageNoeud).toInt() == image) return;
  item->setData(0, Fonctionnel::RoleImageNoeud, image);
  if (liste.image) item->setIcon(0, liste.image(image));
}

int imageDe(const QTreeWidgetItem *item) {
  return item->data(0, Fonctionnel::RoleImageNoeud).toInt();
}

// Every node keyed "s" + numSoc: the one the tree finds, else the whole tree visited.
QList<QTreeWidgetItem *> noeudsSociete(const ListeSocietesVue &liste, qint64 numSoc) {
  QList<QTreeWidgetItem *> trouves;
  if (!liste.arbre || numSoc <= 0) return trouves;
  // When the tree has its own lookup, its answer is final: one node or none, without a walk
  // through the tree.
  if (liste.noeud) {
    if (QTreeWidgetItem *n = liste.noeud(numSoc)) trouves << n;
    return trouves;
  }
  // The whole key is compared, so company 12 ("s12") is not confused with 120 ("s120").
  const QString cle = QLatin1Char('s') + QString::number(numSoc);
  for (QTreeWidgetItemIterator it(liste.arbre); *it; ++it)
    if ((*it)->data(0, Fonctionnel::RoleCleNoeud).toString().compare(cle, Qt::CaseInsensitive) == 0)
      trouves << *it;
  return trouves;
}

}  // namespace

// One pending company is enough to mark its group, so the sibling nodes need no check.
void MarquerAction(const ListeSocietesVue &liste, qint64 numSoc) {
  for (QTreeWidgetItem *n : noeudsSociete(liste, numSoc)) {
    peindre(liste, n, Action);
    if (QTreeWidgetItem *groupe = n->parent()) peindre(liste, groupe, GroupeAction);
  }
}

// All the company's nodes are repainted before any group is judged. Otherwise a group holding the
// company twice would see the second node still marked and keep its own mark.
void RetirerAction(const ListeSocietesVue &liste, qint64 numSoc, bool groupe) {
  QList<QTreeWidgetItem *> groupes;
  for (QTreeWidgetItem *n : noeudsSociete(liste, numSoc)) {
    peindre(liste, n, Societe);
    if (n->parent() && !groupes.contains(n->parent())) groupes << n->parent();
  }
  if (!groupe) return;
  for (QTreeWidgetItem *g : groupes) {
    // A group showing any other image keeps it; only the pending mark is taken back, and only when
    // no child has an action left.
    if (imageDe(g) != GroupeAction) continue;
    bool autre = false;
    for (int i = 0; i < g->childCount() && !autre; ++i) {
      const int image = imageDe(g->child(i));
      autre = image == Action || image == MailEtAction;
    }
    if (!autre) peindre(liste, g, Groupe);
  }
}

}  // namespace ImagesSocietes

namespace Vues {

QWidget *chargee(const QString &nom) {
  return Systeme::FeuilleChargee(nom);
}

namespace {

// Calls operation `operation` of screen `nom` when it is shown.
void siVisible(const QString &nom, const char *operation, const QVariantList &arguments = {}) {
  QWidget *w = chargee(nom);
  if (w && w->isVisible()) Ecrans::Appeler(w, operation, arguments);
}

}  // namespace

// The company screen's name in the registry.
const QString &ecranSocietes() {
  static const QString nom = QStringLiteral("FormProspect");
  return nom;
}

qint64 numFicheSociete() {
  const QWidget *w = Ecrans::SiCharge(ecranSocietes());
  return w ? w->property("Num").toLongLong() : 0;
}

// The test on 0 matters: with no card loaded `n` is 0, and company 0 would otherwise seem to be
// shown.
bool ficheSociete(qint64 numSoc) {
  const qint64 n = numFicheSociete();
  return n != 0 && n == numSoc;
}

void initSuivi() {
  Ecrans::RafraichirSuiviSociete();
}

void supprAlerte(qint64 numSoc) {
  Ecrans::Appeler(Ecrans::SiCharge(ecranSocietes()), "SupprAlerte", QVariantList{numSoc});
}

void jourCalendrier(const QString &dateTexte) {
  QWidget *w = chargee(QStringLiteral("FormJourCalendrier"));
  if (!w || !w->isVisible()) return;
  // `dateTexte` must already be cut to ten characters; with a time after the day it would never
  // equal the left side.
  if (!dateTexte.isEmpty() && w->property("Dt").toString().left(10) != dateTexte) return;
  Ecrans::Appeler(w, "ActualiserActions");
}

void listeJour(const QDate &jour) {
  if (jour.isValid())
    siVisible(QStringLiteral("FormListeActions"), "ActualiserJour", {jour});
  else
    listeTout();
}

void listeTout() {
  siVisible(QStringLiteral("FormListeActions"), "ActualiserTout");
}

void listeTaches2030() {
  siVisible(QStringLiteral("FormListeActions"), "ActualiserTaches2030");
}

void agenda(qint64 num) {
  siVisible(QStringLiteral("FormNewCal"), "MajEvt", {num});
}

void candidat(qint64 numSoc, const QString &texte) {
  QWidget *cv = chargee(QStringLiteral("FormCV"));
  if (!cv || !cv->isVisible()) return;
  const qint64 n = cv->property("NumSoc").toLongLong();
  // A candidate screen without a company row has 0 here and must not match a caller's 0.
  if (n == 0 || n != numSoc) return;
  Ecrans::Appeler(cv, "AfficherSuiviCV");
  if (texte.isEmpty()) return;
  // value(3) gives an empty label when the list has fewer than four, where plain indexing would go
  // out of range. A null note from NoteFree4 leaves the field untouched.
  const QString libelle = cv->property("LibelleFree").toStringList().value(3);
  const QString note =
      NoteFree4(libelle, cv->property("Free4").toString(), texte, Horloge::aujourdhui());
  if (!note.isNull()) cv->setProperty("Free4", note);
}

}  // namespace Vues
}  // namespace ModEvenements

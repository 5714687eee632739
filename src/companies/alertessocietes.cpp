#include "companies/alertessocietes.h"

#include <QSqlError>
#include <QTreeWidgetItem>
#include <algorithm>

#include "common/arbres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "companies/listesocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace AlertesSocietes {

Ensembles &ensembles() {
  static Ensembles e;
  return e;
}

void AjoutAlerte(qint64 n) {
  ensembles().mail.insert(n);
}

void SupprAlerte(qint64 n) {
  ensembles().alerte.remove(n);
}

void ReinitAlertes() {
  ensembles().alerte.clear();
  ensembles().mail.clear();
}

namespace {

// A setting read as a whole number; `defaut` when it is not one.
int nombreAlertes(const QString &cle, int defaut) {
  bool ok = false;
  const int n = Parametres::Valeur(cle).trimmed().toInt(&ok);
  return ok ? n : defaut;
}

}  // namespace

int JoursAlertes() {
  return nombreAlertes(QStringLiteral("JoursAlertes"), 5);
}

int JoursMails() {
  return nombreAlertes(QStringLiteral("JoursMails"), 0);
}

void AppliquerModeRapide() {
  if (Parametres::Valeur(QStringLiteral("ModeRapide")) != QLatin1String("1")) return;
  if (JoursAlertes() > 5)
    Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QStringLiteral("5"));
}

Fenetre FenetreEvenements(const QDateTime &maintenant, int joursAlertes, int joursMails) {
  Fenetre f;
  const QDate aujourdhui = maintenant.date();
  f.premierJourMails = aujourdhui.addDays(-joursMails);
  f.dernierJourAlertes = aujourdhui.addDays(joursAlertes);
  f.debut = std::min(maintenant.addDays(-1), f.premierJourMails.startOfDay());
  f.fin = maintenant.addDays(joursAlertes + 1);
  return f;
}

Instant LireInstant(const QVariant &v) {
  const Sql::JourHeure jh = Sql::lireJourHeure(v);
  return jh.jour.isValid() ? Instant(jh.jour, jh.heure) : Instant();
}

Marque Classer(const Evenement &e, const Fenetre &f) {
  if (e.numSoc <= 0 || !e.date.valide()) return Marque::Aucune;
  if (e.date.jour >= f.premierJourMails && e.detail.contains(QStringLiteral("E-mail de")))
    return Marque::Mail;
  if (e.creation.valide() && e.date.jour <= f.dernierJourAlertes && e.date > e.creation &&
      !e.detail.contains(QStringLiteral("Tâche exécutée")))
    return Marque::Action;
  return Marque::Aucune;
}

bool ARelire(const Ensembles &e, int nbListes) {
  return (e.alerte.isEmpty() && e.mail.isEmpty()) || nbListes < SeuilRelecture;
}

bool Relire(Ensembles &e, const Fenetre &f, QString *erreur) {
  // The marks of the companies the user may see.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Detail FROM Evenements"),
      Filtre(QStringLiteral("DateEvenement >= ? AND DateEvenement < ?"), {f.debut, f.fin})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc")))));
  if (!q.isActive()) {
    if (erreur) *erreur = q.lastError().text();
    return false;
  }
  while (q.next()) {
    Evenement ev;
    bool ok = false;
    ev.numSoc = q.value(0).toLongLong(&ok);
    if (!ok) continue;
    ev.date = LireInstant(q.value(1));
    ev.creation = LireInstant(q.value(2));
    ev.detail = q.value(3).toString();
    switch (Classer(ev, f)) {
      case Marque::Mail:
        e.mail.insert(ev.numSoc);
        break;
      case Marque::Action:
        e.alerte.insert(ev.numSoc);
        break;
      case Marque::Aucune:
        break;
    }
  }
  return true;
}

QList<int> Images(const QList<NoeudPeint> &noeuds, int mode, const Ensembles &e) {
  QList<int> images(noeuds.size());
  for (qsizetype i = 0; i < noeuds.size(); ++i) {
    const NoeudPeint &n = noeuds.at(i);
    images[i] = n.parent < 0 ? ImageGroupe : ImageNoeud;
    if (n.num <= 0) continue;
    // Two levels only: a node's parent is a root, which has no parent.
    if (e.mail.contains(n.num)) {
      images[i] = ImageMail;
      if (n.parent >= 0) images[n.parent] = ImageGroupeMail;
    }
    if (e.alerte.contains(n.num)) {
      images[i] = images[i] == ImageMail ? ImageMailEtAction : ImageAction;
      if (mode == 2) {
        if (n.parent >= 0) images[n.parent] = ImageAction;
        images[i] = ImageNoeud;
      } else if (n.parent >= 0) {
        images[n.parent] = ImageGroupeAction;
      }
    }
  }
  return images;
}

qint64 NumeroCle(const QString &cle) {
  if (cle.size() < 2) return 0;
  qsizetype fin = cle.indexOf(QLatin1Char(' '), 1);
  if (fin < 0) fin = cle.size();
  const QStringView chiffres = QStringView(cle).mid(1, fin - 1);
  if (chiffres.isEmpty()) return 0;
  for (QChar c : chiffres)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  bool ok = false;
  const qint64 n = chiffres.toLongLong(&ok);
  return ok ? n : 0;
}

void Peindre(ListeSocietes *liste, int mode, const Ensembles &e) {
  if (!liste) return;
  // Items, and the children of a group that wait as nodes (no item): both take their picture.
  QList<QTreeWidgetItem *> items;
  QList<ArbreSocietes::Noeud *> enAttente;
  QList<NoeudPeint> noeuds;
  const int nbRacines = liste->topLevelItemCount();
  qsizetype total = nbRacines;
  for (int r = 0; r < nbRacines; ++r) total += liste->NombreEnfants(liste->topLevelItem(r));
  items.reserve(total);
  enAttente.reserve(total);
  noeuds.reserve(total);
  for (int r = 0; r < nbRacines; ++r) {
    QTreeWidgetItem *racine = liste->topLevelItem(r);
    const int iRacine = int(items.size());
    items << racine;
    enAttente << nullptr;
    noeuds << NoeudPeint{-1, 0};
    for (int c = 0; c < racine->childCount(); ++c) {
      QTreeWidgetItem *enfant = racine->child(c);
      items << enfant;
      enAttente << nullptr;
      noeuds << NoeudPeint{iRacine, NumeroCle(ListeSocietes::Cle(enfant))};
    }
    for (ArbreSocietes::Noeud *n : liste->EnfantsEnAttente(racine)) {
      items << nullptr;
      enAttente << n;
      noeuds << NoeudPeint{iRacine, NumeroCle(n->cle)};
    }
  }
  const QList<int> images = Images(noeuds, mode, e);
  for (qsizetype i = 0; i < items.size(); ++i) {
    QTreeWidgetItem *item = items.at(i);
    const int image = images.at(i);
    if (!item) {
      // Its item, made later, shows the picture of its node.
      enAttente.at(i)->image = image;
      continue;
    }
    if (item->data(0, Fonctionnel::RoleImageNoeud).toInt() == image) continue;
    item->setData(0, Fonctionnel::RoleImageNoeud, image);
    item->setIcon(0, liste->Image(image));
  }
}

}  // namespace AlertesSocietes

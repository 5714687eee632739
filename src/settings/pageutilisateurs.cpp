// Section 18 "Gestion des utilisateurs": the users of the base, the details and rights of the
// user picked, the deletion, and the access code that opens the section without right 11.
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/message.h"
#include "data/droits.h"
#include "settings/formparametres.h"
#include "settings/pagesparametres.h"
#include "settings/reglesparametres.h"
#include "ui/controles.h"

namespace PagesParametres {

namespace {

// The parent owns the box. The object name is how code without this pointer can find the widget.
QLineEdit *pageUtil_boite(QWidget *parent, const char *nom, bool lectureSeule) {
  auto *t = new QLineEdit(parent);
  t->setObjectName(QString::fromLatin1(nom));
  t->setReadOnly(lectureSeule);
  return t;
}

}  // namespace

// Builds the page once, then leaves its upkeep to the closure registered at the end. Edits go from
// the widgets into the record held by `f.page()`, and the refresh copies that record back into the
// widgets. The handlers hold `f` by reference and use it as their connection context, so they are
// dropped when it is destroyed.
void PageUtilisateurs(FormParametres &f, QWidget *cadre) {
  auto *h = new QHBoxLayout(cadre);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(10);

  // The users.
  auto *gauche = new QGroupBox(QString(), cadre);
  auto *vg = new QVBoxLayout(gauche);
  QLabel *legende = Etiquette(QStringLiteral("Utilisateurs identifiés"), gauche, "Label5_93");
  legende->setStyleSheet(QStringLiteral("font-weight: bold;"));
  vg->addWidget(legende);
  auto *liste = new QListWidget(gauche);
  liste->setObjectName(QStringLiteral("ListeUtilisateurs"));
  vg->addWidget(liste, 1);
  auto *supprimer = new BoutonZel(QStringLiteral("Supprimer"), gauche);
  supprimer->setObjectName(QStringLiteral("SupprimerUtilisateur"));
  supprimer->setFixedSize(120, 24);
  vg->addWidget(supprimer);
  vg->addWidget(Etiquette(QStringLiteral("Afin qu'un nouvel utilisateur puisse être reconnu, il "
                                         "est nécessaire que la base de données soit "
                                         "déverrouillée"),
                          gauche));
  QLabel *deverrouiller = Etiquette(QStringLiteral("Déverrouiller la base"), gauche, "Label20");
  deverrouiller->setStyleSheet(QStringLiteral("text-decoration: underline;"));
  Cliquable(deverrouiller, [&f](Qt::MouseButton) { f.Label20_Click(); });
  ReserverCommandeBase(deverrouiller);
  vg->addWidget(deverrouiller);
  h->addWidget(gauche, 4);

  // The user picked.
  auto *droite = new QWidget(cadre);
  auto *vd = new QVBoxLayout(droite);
  vd->setContentsMargins(0, 0, 0, 0);
  vd->setSpacing(6);
  auto *details = new QGroupBox(QStringLiteral("Utilisateur"), droite);
  auto *form = new QFormLayout(details);
  form->setVerticalSpacing(3);
  QLineEdit *poste = pageUtil_boite(details, "ComputerName", true);
  QLineEdit *compte = pageUtil_boite(details, "UserName", true);
  QLineEdit *nom = pageUtil_boite(details, "NomUtilisateur", false);
  QLineEdit *connexion = pageUtil_boite(details, "DateConnexion", true);
  QLineEdit *service = pageUtil_boite(details, "Service", false);
  form->addRow(Etiquette(QStringLiteral("Ordinateur"), details), poste);
  form->addRow(Etiquette(QStringLiteral("Compte"), details), compte);
  form->addRow(Etiquette(QStringLiteral("Nom d'utilisateur"), details), nom);
  form->addRow(Etiquette(QStringLiteral("Dernière connexion"), details), connexion);
  form->addRow(Etiquette(QStringLiteral("Direction/Service"), details), service);
  auto *calendrier = new QCheckBox(Libelle(QStringLiteral("CalendrierMasquéPourAutrui")), details);
  // The same key gives both the caption and the binding, so the two spellings must stay identical,
  // accent included.
  f.Lier(QStringLiteral("CalendrierMasquéPourAutrui"), calendrier);
  form->addRow(calendrier);
  auto *servicePourCV = new QCheckBox(Libelle(QStringLiteral("ServicepourCV")), details);
  f.Lier(QStringLiteral("ServicepourCV"), servicePourCV);
  form->addRow(servicePourCV);
  vd->addWidget(details);
  auto *groupeDroits = new QGroupBox(QStringLiteral("Droits d'accès"), droite);
  auto *vdr = new QVBoxLayout(groupeDroits);
  auto *droits = new QListWidget(groupeDroits);
  droits->setObjectName(QStringLiteral("ListeDroits"));
  // The row of a label is also the index of its right in the user's list, so the order of the
  // labels matters.
  for (const QString &l : Fonctionnel::LibellesDroits()) {
    auto *item = new QListWidgetItem(l, droits);
    // Without the selectable flag a row can be ticked but not highlighted.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // A list item shows a box only once it has been given a check state.
    item->setCheckState(Qt::Unchecked);
  }
  vdr->addWidget(droits);
  vd->addWidget(groupeDroits, 1);

  // The code that opens this section to a user without right 11.
  auto *groupeCode = new QGroupBox(QStringLiteral("Code d'accès à ce paramètre"), droite);
  auto *hc = new QHBoxLayout(groupeCode);
  auto *code = new QLineEdit(groupeCode);
  code->setObjectName(QStringLiteral("NouveauCodeAcces"));
  code->setEchoMode(QLineEdit::Password);
  code->setPlaceholderText(QStringLiteral("Nouveau code"));
  auto *definir = new BoutonZel(QStringLiteral("Définir le code"), groupeCode);
  definir->setObjectName(QStringLiteral("DefinirCodeAcces"));
  definir->setFixedSize(130, 24);
  QLabel *etat = Etiquette(QString(), groupeCode, "EtatCodeAcces");
  hc->addWidget(code, 1);
  hc->addWidget(definir);
  hc->addWidget(etat);
  vd->addWidget(groupeCode);
  // Stretches of 4 and 5 share the width: of 900 free pixels, about 400 go to the users and 500 to
  // the details.
  h->addWidget(droite, 5);

  // What the user edits goes to the page's record of the user.
  QObject::connect(nom, &QLineEdit::textEdited, &f,
                   [&f](const QString &t) { f.page().utilisateur.NomUtilisateur = t; });
  // `textEdited` fires for typing but not for `setText`, so filling the box during a refresh does
  // not write back to the record.
  QObject::connect(service, &QLineEdit::textEdited, &f,
                   [&f](const QString &t) { f.page().utilisateur.Service = t; });
  QObject::connect(droits, &QListWidget::itemChanged, &f, [&f, droits](QListWidgetItem *item) {
    const int i = droits->row(item);
    // A record may hold fewer rights than the page shows; the missing ones are added as false
    // before the ticked row is stored.
    QList<bool> &d = f.page().utilisateur.droits;
    while (d.size() < ReglesUtilisateurs::NbDroits) d << false;
    if (i >= 0 && i < d.size()) d[i] = item->checkState() == Qt::Checked;
  });
  QObject::connect(liste, &QListWidget::itemClicked, &f, [&f](QListWidgetItem *item) {
    // The user's number is read from the item before the refresh, which may clear the list and
    // delete that item.
    ReglesParametres::AfficherUtilisateur(f.page(), item->data(Qt::UserRole).toLongLong());
    f.Rafraichir();
  });
  QObject::connect(supprimer, &BoutonZel::Click, &f, [&f] {
    const Systeme::AvisValeur<ReglesUtilisateurs::Suppression> suppression =
        ReglesUtilisateurs::Supprimer(f.page().utilisateur, Systeme::QuestionParMessage());
    // The notice is shown whatever the outcome; the page changes only when the deletion was really
    // done.
    Systeme::Afficher(suppression.avis);
    if (suppression.valeur != ReglesUtilisateurs::Suppression::Faite) return;
    // The record of the deleted user is replaced before the list is loaded again, so the details
    // do not keep showing them.
    ReglesParametres::AfficherUtilisateur(f.page(), -1);
    f.ChargerUtilisateurs();
  });
  QObject::connect(definir, &BoutonZel::Click, &f, [&f, code] {
    // On failure the typed code stays in its box. Success can mean a code stored or one removed,
    // so the message depends on whether a code exists afterwards.
    if (Systeme::Afficher(ReglesParametres::DefinirCodeAcces(code->text()))) {
      code->clear();
      Systeme::AfficherMessage(ReglesParametres::CodeAccesDefini()
                                   ? QStringLiteral("Le code d'accès a été enregistré.")
                                   : QStringLiteral("Le code d'accès a été supprimé."));
    }
    f.Rafraichir();
  });

  // Copies the page's state into the widgets and can be run repeatedly. The widgets are captured
  // as plain pointers, so it may run only while they exist.
  f.AjouterRafraichissement([&f, legende, liste, poste, compte, nom, connexion, service, droits,
                             definir, code, etat] {
    const ReglesParametres::Page &p = f.page();
    // An empty legend leaves the caption already on display.
    if (!p.utilisateurs.legende.isEmpty()) legende->setText(p.utilisateurs.legende);
    // The list is rebuilt only if a text or number differs, which spares the scroll position on
    // ordinary refreshes. Comparing the counts first keeps `at(i)` within range, and the loop
    // stops at the first difference.
    bool pareil = liste->count() == p.utilisateurs.lignes.size();
    for (int i = 0; pareil && i < liste->count(); ++i)
      pareil = liste->item(i)->text() == p.utilisateurs.lignes.at(i).texte &&
               liste->item(i)->data(Qt::UserRole).toLongLong() == p.utilisateurs.lignes.at(i).num;
    if (!pareil) {
      liste->clear();
      for (const ReglesUtilisateurs::Ligne &l : p.utilisateurs.lignes) {
        auto *item = new QListWidgetItem(l.texte, liste);
        // The number kept here is what the click handler and the selection below use to recognise
        // the user.
        item->setData(Qt::UserRole, l.num);
      }
    }
    const ReglesUtilisateurs::Fiche &u = p.utilisateur;
    // Selecting by code does not emit `itemClicked`, so this cannot load the user again and start
    // a loop.
    for (int i = 0; i < liste->count(); ++i)
      if (liste->item(i)->data(Qt::UserRole).toLongLong() == u.num && u.selectionne())
        liste->setCurrentRow(i);
    if (!u.selectionne()) liste->clearSelection();
    poste->setText(u.ComputerName);
    compte->setText(u.UserName);
    // `setText` moves the cursor to the end, so an unchanged name is left alone while the user is
    // typing in it.
    if (nom->text() != u.NomUtilisateur) nom->setText(u.NomUtilisateur);
    connexion->setText(u.DateConnexion);
    if (service->text() != u.Service) service->setText(u.Service);
    // The name needs only a user picked, while the service and the rights also depend on
    // `droitsModifiables`.
    nom->setEnabled(u.selectionne());
    service->setEnabled(u.droitsModifiables);
    droits->setEnabled(u.droitsModifiables);
    // Setting a check state emits `itemChanged`, whose handler would write into the very record
    // being displayed and could lengthen its list. The block lasts until the closure returns.
    const QSignalBlocker bloque(droits);
    // Rows past the end of the stored list are unticked: with {true, false}, row 0 is ticked and
    // row 1 and those after it are not.
    for (int i = 0; i < droits->count(); ++i)
      droits->item(i)->setCheckState(i < u.droits.size() && u.droits.at(i) ? Qt::Checked
                                                                           : Qt::Unchecked);
    // Asked again at each refresh, so the code controls follow a change in the current user's
    // rights.
    const bool gestionnaire = Fonctionnel::Droit(11);
    definir->setEnabled(gestionnaire);
    code->setEnabled(gestionnaire);
    // Tells only whether a code exists; the code itself is not displayed.
    etat->setText(ReglesParametres::CodeAccesDefini() ? QStringLiteral("Code défini")
                                                      : QStringLiteral("Aucun code"));
  });
}

}  // namespace PagesParametres

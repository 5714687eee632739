/*
 * Builds one contact's pop-up menu and carries out its entries, with the database rules kept apart
 * as free functions in ReglesMenuContact. Montrer stores the contact in m_cible, and the handlers
 * read it from there when an entry is triggered. Most entries open another screen and write named
 * properties on it, while re-attaching and deleting go through the rules and then show the company
 * again. Handlers that may wait on a dialog or open windows work on a copy of the target, because
 * m_cible can change meanwhile.
 */
#include "companies/menucontact.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/commandessocietes.h"
#include "companies/journalsuppression.h"
#include "data/destinataires.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

namespace ReglesMenuContact {

Operation<bool(const QString &numero)> ComposerNumero("ReglesMenuContact::ComposerNumero", false);

// The lookup has two stages: LIKE patterns fetch candidate rows, then the folded key of each
// stored name must equal the typed one. A typed "DUPONT" can fetch "DUPONTEL" through the pattern,
// and the key comparison rejects it.
qint64 SocieteDeNom(const QString &saisie) {
  const QString cle = TraitementChaines::NormaliserChaine(saisie);
  // Without this exit an input with no usable characters would give the pattern "%", which matches
  // every name.
  if (cle.isEmpty()) return 0;
  // The name as typed and folded as names are stored ("Straße" and "STRASSE" alike): the words
  // of each key in order narrow the rows; the keys then decide.
  const QString clePliee = TraitementChaines::CleNom(saisie);
  QStringList ou;
  QVariantList valeurs;
  // For a key "DUPONT FILS" the pattern is "%DUPONT%FILS%". Each pass adds one clause and one
  // value, so the placeholders and the bound values stay in step.
  for (const QString &k : {cle, clePliee}) {
    QString motif = QStringLiteral("%");
    for (const QString &mot : k.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      motif += Sql::echapperLike(mot) + QLatin1Char('%');
    ou << QStringLiteral("RaisonSociale LIKE ?") + Sql::clauseEchappement();
    valeurs << motif;
  }
  // Only a company the user may see takes the contact.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT Num, RaisonSociale FROM Societes"),
      Filtre(QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')'), valeurs)
          .et(Visibilite::Societes(QString())),
      QStringLiteral("ORDER BY Num")));
  // Rows come in Num order, so the first match is the lowest number when several companies share a
  // key.
  while (q.next()) {
    const QString raison = q.value(1).toString();
    if (TraitementChaines::CleNom(raison) == clePliee) return q.value(0).toLongLong();
  }
  return 0;
}

// The right is tested before the numbers. A refusal of right fills `erreur`; the other failures
// leave it untouched, and the menu handler then shows its own text.
bool Rattacher(qint64 numContact, qint64 numSoc, QString *erreur) {
  // Moving a contact to another company is a command of right 1, whatever right 0 says.
  const Portail::Operation operationDroit(1, Portail::TablesSuppression(), Portail::ToutesNatures);
  if (!operationDroit.ok()) {
    if (erreur) *erreur = operationDroit.erreur();
    return false;
  }
  if (numContact <= 0 || numSoc <= 0) return false;
  // Only a negative result counts as a failure; zero is accepted.
  return Fiches::Contacts().modifierTous({{QStringLiteral("NumSoc"), numSoc}},
                                         Filtre(QStringLiteral("Num = ?"), {numContact})) >= 0;
}

// The heading reads like "05/03/2024 14:07:09 - Suppression contact par X de la société : Y:". An
// empty row gives that heading alone.
QString BlocSuppression(const QVariantMap &contact, const QString &raisonSociale,
                        const QString &utilisateur) {
  // The clock is read once, so the date and the time agree even around midnight.
  const QDateTime maintenant = Horloge::maintenant();
  QString bloc = maintenant.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                 maintenant.toString(QStringLiteral("HH:mm:ss")) +
                 QStringLiteral(" - Suppression contact par ") + utilisateur +
                 QStringLiteral(" de la société : ") + raisonSociale + QLatin1Char(':');
  if (!contact.isEmpty())
    bloc +=
        QStringLiteral("\r\nContact supprimé :\r\n") + JournalSuppression::LigneContact(contact);
  return bloc;
}

// The order matters: the contact and its company's name are read first, since the row can no
// longer be read once deleted, and the journals are written only after the deletion succeeded.
bool Supprimer(qint64 num, QString *erreur) {
  const Portail::Operation operationDroit(1, Portail::TablesSuppression(), Portail::ToutesNatures);
  if (!operationDroit.ok()) {
    if (erreur) *erreur = operationDroit.erreur();
    return false;
  }
  // What the deletion journal keeps, read as the card showed it.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT * FROM Contacts"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(regle.parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap contact = Sql::ligne(lu.sql(), lu.valeurs());
  // An empty row gives 0 here, and the company name is then left empty without running its query.
  const qint64 numSoc = contact.value(QStringLiteral("NumSoc")).toLongLong();
  const Filtre societe =
      Sql::avecCondition(QStringLiteral("SELECT RaisonSociale FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(regle.societes(QString())));
  const QString raisonSociale =
      numSoc > 0 ? Sql::valeur(societe.sql(), societe.valeurs()).toString() : QString();
  // A number of 0 or less is refused here with the same text as a failed deletion, before anything
  // is deleted.
  if (num <= 0 || Fiches::Contacts().supprimerTous(Filtre(QStringLiteral("Num = ?"), {num})) < 0) {
    if (erreur) *erreur = QStringLiteral("Ce contact n'a pas pu être supprimé");
    return false;
  }
  Systeme::Journaliser(QStringLiteral("Suppression contact ") + QString::number(num));
  // The row is already gone at this point, so a journal that can't be written is logged and the
  // result stays true.
  QString raison;
  if (!JournalSuppression::Ajouter(
          BlocSuppression(contact, raisonSociale, principale().Utilisateur), &raison))
    Systeme::LogError(QStringLiteral("MenuSupprimerContact"), 0, raison);
  return true;
}

// "Jean Dupont" gives "Jean_Dupont". "06 12 34 56 78" reads as a number once its blanks are
// removed, and "Al Bo" has only 5 characters, so both give an empty string. The length is counted
// after trimming, inner blanks included.
QString IdentifiantSkype(const QString &nom) {
  const QString t = nom.trimmed();
  bool nombre = false;
  QString chiffres = t;
  chiffres.remove(QLatin1Char(' '));
  chiffres.toLongLong(&nombre);
  if (nombre || t.size() <= 5) return QString();
  return QString(t).replace(QLatin1Char(' '), QLatin1Char('_'));
}

}  // namespace ReglesMenuContact

namespace {

// One input function is shared by all the menus. It is created on first use and stays empty until
// DefinirSaisie is called, in which case the real dialog is used.
MenuContact::Saisie &mcSaisie() {
  static MenuContact::Saisie s;
  return s;
}

const QString &kMcPasDeDroit = Fonctionnel::TexteSansDroits();

// A null screen is ignored, so handlers can pass on the window they got without testing it.
void mcEcrire(QWidget *ecran, const char *nom, const QVariant &valeur) {
  if (ecran) ecran->setProperty(nom, valeur);
}

}  // namespace

void MenuContact::DefinirSaisie(Saisie s) {
  mcSaisie() = std::move(s);
}

// Entries appear in the order they are created here. The menu is a child of the parent widget, not
// of this object.
MenuContact::MenuContact(QWidget *parent) : QObject(parent) {
  Menu = new QMenu(parent);
  Menu->setObjectName(QStringLiteral("MenuContact"));
  MenuOuvrirContact =
      entree("MenuOuvrirContact", QStringLiteral("Ouvrir"), &MenuContact::MenuOuvrirContact_Click);
  TR6 = Menu->addSeparator();
  TR6->setObjectName(QStringLiteral("TR6"));
  MenuAppelerContact = entree("MenuAppelerContact", QStringLiteral("Contacter par téléphone"),
                              &MenuContact::MenuAppelerContact_Click);
  MenuContactEmail = entree("MenuContactEmail", QStringLiteral("Contacter par E-mail"),
                            &MenuContact::MenuContactEmail_Click);
  MenuContactTexto = entree("MenuContactTexto", QStringLiteral("Contacter par SMS"),
                            &MenuContact::MenuContactTexto_Click);
  MenuContactCourrier2 = entree("MenuContactCourrier2", QStringLiteral("Contacter par courrier"),
                                &MenuContact::MenuContactCourrier2_Click);
  MenuContacterSkype =
      entree("MenuContacterSkype", QStringLiteral("Contacter par identifiant Skype"),
             &MenuContact::MenuContacterSkype_Click);
  TR7 = Menu->addSeparator();
  TR7->setObjectName(QStringLiteral("TR7"));
  MenuContactRappacher =
      entree("MenuContactRappacher", QStringLiteral("Rattacher à une autre société"),
             &MenuContact::MenuContactRappacher_Click);
  // The sub-menu is a separate object from MenuRTEC, which is the action that opens it in the main
  // menu.
  MenuEvenementCollectif = new QMenu(QStringLiteral("Inscrire à un évènement collectif"), Menu);
  MenuEvenementCollectif->setObjectName(QStringLiteral("MenuEvenementCollectif"));
  MenuRTEC = Menu->addMenu(MenuEvenementCollectif);
  MenuRTEC->setObjectName(QStringLiteral("MenuRTEC"));
  TR12 = Menu->addSeparator();
  TR12->setObjectName(QStringLiteral("TR12"));
  MenuSupprimerContact = entree("MenuSupprimerContact", QStringLiteral("Supprimer"),
                                &MenuContact::MenuSupprimerContact_Click);
  Menu->setDefaultAction(MenuOuvrirContact);
  RemplirCollectifs();
}

QAction *MenuContact::entree(const char *nom, const QString &texte, void (MenuContact::*slot)()) {
  QAction *a = Shell::ActionNommee(Menu, texte, nom);
  connect(a, &QAction::triggered, this, slot);
  return a;
}

// Clearing deletes the old actions along with their connections, so refilling leaves no
// duplicates. Each action captures its position in the program's list, and that index is what the
// handler passes on.
void MenuContact::RemplirCollectifs() {
  MenuEvenementCollectif->clear();
  const QStringList &items = principale().MenuEvenementCollectif;
  for (int i = 0; i < items.size(); ++i) {
    QAction *a = MenuEvenementCollectif->addAction(items.at(i));
    connect(a, &QAction::triggered, this, [this, i] { MenuEvenementCollectif_Click(i); });
  }
}

// The target is set before the menu opens because popup() returns at once and the entries are
// triggered later. The events are refilled at each opening to follow changes in the list.
void MenuContact::Montrer(const Cible &cible, const QPoint &global) {
  m_cible = cible;
  RemplirCollectifs();
  if (m_montreur)
    m_montreur(Menu, global);
  else
    Menu->popup(global);
}

void MenuContact::reafficherSociete() {
  if (m_cible.numSoc > 0) Ecrans::AfficherSociete(m_cible.numSoc);
}

// NumSoc is written before Num, since it is Num that makes the window open the contact.
void MenuContact::MenuOuvrirContact_Click() {
  if (m_cible.numContact <= 0) return;
  QWidget *f = Ecrans::Devant(QStringLiteral("FormContact"));
  mcEcrire(f, "NumSoc", m_cible.numSoc);
  if (f) f->raise();
  mcEcrire(f, "Num", m_cible.numContact);
}

void MenuContact::MenuAppelerContact_Click() {
  const Cible c = m_cible;
  // The call window is unloaded first so that nothing remains from an earlier call.
  Ecrans::Decharger(QStringLiteral("FormAppelTel"));
  QWidget *appel = Ecrans::Devant(QStringLiteral("FormAppelTel"));
  // The contact window supplies separate fields; a business card has only its name and its detail
  // lines.
  if (c.fenetre) {
    mcEcrire(appel, "Nom", c.prenom + QLatin1Char(' ') + c.nom);
    mcEcrire(appel, "Text1", c.telephone + QStringLiteral("\r\n") + c.mobile);
  } else {
    mcEcrire(appel, "Nom", c.nomCarte);
    mcEcrire(appel, "Text1", c.detailCarte);
  }
}

void MenuContact::MenuContactEmail_Click() {
  const Cible c = m_cible;
  const QString pasDAdresse = QStringLiteral("Ce contact ne possède pas d'adresse Email");
  // A card with no "@" in its details is refused before the composer opens.
  if (!c.fenetre && !c.detailCarte.contains(QLatin1Char('@'))) {
    Systeme::AfficherMessage(pasDAdresse);
    return;
  }
  if (!CommandesSocietes::AdresseUtilisateur()) return;
  // The guarded pointer becomes null if the composer is destroyed meanwhile, and the writes below
  // then do nothing.
  QPointer<QWidget> composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  QString destinataire;
  if (c.fenetre) {
    if (c.email.isEmpty()) {
      Systeme::AfficherMessage(pasDAdresse);
      return;
    }
    destinataire = Destinataires::Entree(c.prenom, c.nom, c.email);
  } else {
    // The last line holding an address is the one that remains.
    for (const QString &ligne : c.detailCarte.split(QLatin1Char('\n')))
      if (ligne.contains(QLatin1Char('@')))
        destinataire = Destinataires::Entree(QString(), c.nomCarte, ligne.trimmed().toLower());
  }
  // The new message is started before its recipient and numbers are written to it.
  if (composeur) Ecrans::ComposerNouveau();
  mcEcrire(composeur, "Destinataire", destinataire);
  mcEcrire(composeur, "NumSoc", c.numSoc);
  mcEcrire(composeur, "NumContact", c.numContact);
}

void MenuContact::MenuContactTexto_Click() {
  const qint64 num = m_cible.numContact;
  mcEcrire(Ecrans::Devant(QStringLiteral("FormEnvoiSMS")), "NumContact", num);
}

void MenuContact::MenuContactCourrier2_Click() {
  Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
}

void MenuContact::MenuContacterSkype_Click() {
  const QString nom =
      m_cible.fenetre ? m_cible.prenom + QLatin1Char(' ') + m_cible.nom : m_cible.nomCarte;
  const QString id = ReglesMenuContact::IdentifiantSkype(nom);
  // A name that gives no identifier, such as a phone number, is dialled as it stands.
  ReglesMenuContact::ComposerNumero(id.isEmpty() ? nom : id);
}

void MenuContact::MenuContactRappacher_Click() {
  const Cible c = m_cible;
  if (!Fonctionnel::ExigerDroit(1)) {
    Systeme::AfficherMessage(kMcPasDeDroit);
    return;
  }
  if (c.numContact <= 0) return;
  const QString invite = QStringLiteral(
      "Veuillez saisir la raison sociale de la société à laquelle vous souhaitez rattacher ce "
      "contact");
  QString saisie;
  if (mcSaisie()) {
    saisie = mcSaisie()(invite);
  } else {
    // The dialog runs its own event loop, during which this menu may be destroyed with its window.
    // The guard stops the handler before it touches a member again.
    QPointer<MenuContact> moi(this);
    saisie = Dialogues::SaisirTexte(qobject_cast<QWidget *>(parent()), QStringLiteral("Tamsrow"),
                                    invite);
    if (!moi) return;
  }
  if (saisie.trimmed().isEmpty()) return;
  const qint64 societe = ReglesMenuContact::SocieteDeNom(saisie);
  if (societe <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Cette societe n'existe pas. "));
    return;
  }
  if (QString refus; !ReglesMenuContact::Rattacher(c.numContact, societe, &refus)) {
    Systeme::AfficherMessage(refus.isEmpty() ? QStringLiteral("Ce contact n'a pas pu être rattaché")
                                             : refus);
    return;
  }
  // Another contact may have been targeted while the dialog was open. Restoring the copy makes the
  // refresh show the company the contact has just left.
  m_cible = c;
  reafficherSociete();
}

void MenuContact::MenuSupprimerContact_Click() {
  const Cible c = m_cible;
  if (!Fonctionnel::Droit(1)) {
    Systeme::AfficherMessage(kMcPasDeDroit);
    return;
  }
  if (c.numContact <= 0) return;
  // The deletion needs only the local copy, so the guard is tested later, just before m_cible is
  // used again.
  QPointer<MenuContact> moi(this);
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce contact ?"),
                               true) != 1)
    return;
  QString erreur;
  if (!ReglesMenuContact::Supprimer(c.numContact, &erreur)) {
    Systeme::AfficherMessage(erreur);
    return;
  }
  if (!moi) return;
  // The contact window showing the deleted contact closes.
  if (QWidget *f = Ecrans::SiCharge(QStringLiteral("FormContact"));
      f && f->property("Num").toLongLong() == c.numContact)
    Ecrans::DechargerPlusTard(QStringLiteral("FormContact"), f);
  m_cible = c;
  reafficherSociete();
}

// The registration itself is done by the company screen, which receives the event's index and the
// contact's number.
void MenuContact::MenuEvenementCollectif_Click(int index) {
  Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "MenuEvenementCollectif_Click",
                       {index, m_cible.numContact});
}

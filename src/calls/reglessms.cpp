/*
 * Finds the mobile number of a contact, fills templates with it, counts the characters left in a
 * message and records a sent text as an event row. LireContact reads the row within the user's
 * visibility and lets MobileCompact choose between its two phone columns; that compact number is
 * what Titre shows and what Remplacer takes. Classer comes after the sending, and its failure
 * concerns the record alone.
 */
#include "calls/reglessms.h"

#include <QDateTime>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ReglesSMS {

namespace {

// Blanks are removed after the normalising, so those in its result go too.
QString reglesSms_compact(const QString &numero) {
  QString n = ModTelephone::NormaliserTelephone(numero, ModTelephone::Export);
  n.remove(QLatin1Char(' '));
  return n;
}

}  // namespace

QString MobileCompact(const QString &mobile, const QString &telephone) {
  QString n = reglesSms_compact(mobile);
  // The test reads the phone as stored, before any normalising: "33612345678" passes, "0612345678"
  // does not.
  if (n.isEmpty() && telephone.contains(QLatin1String("336"))) n = reglesSms_compact(telephone);
  return n;
}

Contact LireContact(qint64 numContact) {
  Contact c;
  if (numContact <= 0) return c;
  // A contact of a company the user may not see is none.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT NumSoc, Nom, Prenom, Telephone, Mobile FROM Contacts"),
      Filtre(QStringLiteral("Num = ?"), {numContact})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
  // The number and the visibility rule sit in the same query, so an unknown contact and a hidden
  // one both give an empty row and cannot be told apart by the caller.
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return c;
  // Says only that the row was read: `mobile` may still be empty and has to be tested on its own.
  c.trouve = true;
  c.numSoc = l.value(QStringLiteral("NumSoc")).toLongLong();
  c.nom = l.value(QStringLiteral("Nom")).toString();
  c.prenom = l.value(QStringLiteral("Prenom")).toString();
  c.mobile = MobileCompact(l.value(QStringLiteral("Mobile")).toString(),
                           l.value(QStringLiteral("Telephone")).toString());
  return c;
}

QString Titre(const Contact &contact) {
  return QStringLiteral("Envoi SMS à ") + contact.prenom + QLatin1Char(' ') + contact.nom +
         QStringLiteral(" (") + contact.mobile + QLatin1Char(')');
}

// The closing "#" belongs to each code, so replacing "#mobile#" leaves "#mobileint#" alone and the
// order of the three replacements does not matter.
QString Remplacer(const QString &modele, const QString &mobile) {
  const QString international =
      ModTelephone::NormaliserTelephone(mobile, ModTelephone::InternationalSms);
  QString t = modele;
  t.replace(QLatin1String("#mobile#"), mobile);
  t.replace(QLatin1String("#mobileint#"), international);
  // Drops the first two characters without looking at them, counting on the leading "00":
  // "0033612345678" becomes "+33612345678".
  t.replace(QLatin1String("#mobileint2#"), QLatin1Char('+') + international.mid(2));
  return t;
}

QString Compteur(const QString &message) {
  // The size counts UTF-16 units, so a character outside the basic plane, such as many emoji,
  // takes two. The result is signed: 165 units give -5, whose minus sign takes the place of the
  // blank.
  const qsizetype reste = 160 - message.size();
  return QStringLiteral("Caractères restants :") + (reste >= 0 ? QStringLiteral(" ") : QString()) +
         QString::number(reste);
}

QString Expediteur(const QString &utilisateur, const QString &monEmail,
                   const QString &emailSociete) {
  // An empty result tells the caller that no sender can be formed.
  const QString adresse = !monEmail.isEmpty() ? monEmail : emailSociete;
  if (adresse.isEmpty()) return {};
  return TraitementChaines::NomPropre(TraitementChaines::NormaliserChaine(utilisateur)) +
         QLatin1Char('<') + adresse + QLatin1Char('>');
}

QString Detail(const QString &message, bool remisAuClient) {
  return QStringLiteral("Envoi SMS ") +
         (remisAuClient ? QStringLiteral("remis au client de messagerie (envoi non confirmé)")
                        : QString()) +
         QStringLiteral("\r\n") + message;
}

// The scope object is a named local so that it lives until the insert is done; an unnamed
// temporary would end with its own statement.
qint64 Classer(qint64 numSoc, const QString &message, QString *erreur, bool remisAuClient) {
  // The journal line of a text that went out: a by-product of the sending.
  const Portail::SousProduitEnCours journal(Portail::SousProduit::JournalEnvoi);
  // The same instant, without milliseconds, goes into both date columns.
  QDateTime maintenant = Horloge::maintenant();
  maintenant.setTime(
      QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
  const qint64 num = Fiches::Evenements()
                         .inserer({{QStringLiteral("NumSoc"), numSoc},
                                   {QStringLiteral("DateEvenement"), maintenant},
                                   {QStringLiteral("DateCreationEvt"), maintenant},
                                   {QStringLiteral("Utilisateur"), principale().Utilisateur},
                                   {QStringLiteral("Detail"), Detail(message, remisAuClient)}})
                         .num;
  // The text has already left at this point: a caller must not take 0 as a reason to send it
  // again.
  if (num <= 0) {
    if (erreur)
      *erreur = QStringLiteral(
          "Le SMS est parti mais n'a pas pu être enregistré dans l'historique de la société.");
    Systeme::LogError(QStringLiteral("FormEnvoiSMS.BoutonZel1_Click"), 0,
                      QStringLiteral("insertion de l'événement refusée"));
    return 0;
  }
  return num;
}

}  // namespace ReglesSMS

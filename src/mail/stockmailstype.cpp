// The class a received mail is stored with (Messages.Type): the application score, the
// job-board notices, the spam filter and the key phrases, in that order; the first test that
// gives a class wins.
#include <QRegularExpression>

#include "mail/classementmails.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"

namespace StockMails {

// The addresses the two job boards send their application notices from.
const QString kExpediteurLinkedIn = QStringLiteral("jobs-listings@linkedin.com");
const QString kExpediteurPoleEmploi = QStringLiteral("ne-pas-repondre@pole-emploi.fr");

namespace {

const QString stockMailsType_sansObjet = QStringLiteral("Sans objet");

bool stockMailsType_a(const QString &texte, const char *mot) {
  return texte.contains(QString::fromUtf8(mot));
}

// The job-board notices (rules applied on upper-cased texts).
bool stockMailsType_annonce(const QString &expediteur, const QString &sujet, const QString &texte) {
  const QString exp = expediteur.toUpper();
  const QString t = texte.toUpper();
  if (exp == kExpediteurLinkedIn.toUpper() && stockMailsType_a(t, "VOUS AVEZ REÇU UNE CANDIDATURE"))
    return true;
  if (stockMailsType_a(t,
                       "NOUS AVONS LE PLAISIR DE VOUS ADRESSER CE DOSSIER DE CANDIDATURE EN "
                       "RÉPONSE À VOTRE ANNONCE PARUE SUR CENTREMPLOI"))
    return true;
  if (exp == kExpediteurPoleEmploi.toUpper() &&
      stockMailsType_a(t, "UN CANDIDAT VOUS ADRESSE SON CV ET LE MESSAGE CI-DESSOUS."))
    return true;
  return sujet.toUpper().contains(QLatin1String("CADREMPLOI")) &&
         stockMailsType_a(t, "VOUS AVEZ REÇU UNE NOUVELLE CANDIDATURE !") &&
         stockMailsType_a(t, "UN CANDIDAT A POSTULÉ À VOTRE ANNONCE") &&
         stockMailsType_a(t,
                          "VOUS POUVEZ CONSULTER SON CV EN PIÈCE JOINTE OU SUR VOTRE ESPACE PRO");
}

}  // namespace

int ScoreCandidature(const QStringList &nomsPieces, const QString &sujet,
                     const QString &texteMail) {
  if (nomsPieces.isEmpty()) return 0;
  int score = 1;
  for (const QString &nom : nomsPieces) {
    const QString n = nom.toUpper();
    if (n.contains(QLatin1String("CV")) || n.contains(QLatin1String("VITAE"))) score += 2;
    if (n.contains(QLatin1String("LETTRE")) || n.contains(QLatin1String("LDM"))) score += 2;
  }
  if (sujet != stockMailsType_sansObjet || !texteMail.isEmpty()) {
    const QString t = texteMail.toUpper();
    if (t.contains(QLatin1String(" CV ")) || t.contains(QLatin1String(" RESUME "))) score += 2;
    if (t.contains(QLatin1String("LETTRE DE MOTIVATION"))) score += 2;
    if (t.contains(QLatin1String("OFFRE"))) score += 1;
    if (t.contains(QLatin1String("ANNONCE"))) score += 1;
    if (t.contains(QLatin1String("COMPETENCE"))) score += 1;
    if (t.contains(QLatin1String("CANDIDATURE"))) score += 2;
    static const QRegularExpression parcours(
        QStringLiteral("(PARCOURS|EXPERIENCES?)\\s{1,2}(PROFF?ESSIONN?EL)(LES)?"));
    if (parcours.match(t).hasMatch()) score += 2;
  }
  if (sujet != stockMailsType_sansObjet) {
    const QString s = sujet.toUpper();
    if (s.contains(QLatin1String(" CV ")) || s.contains(QLatin1String(" RESUME "))) score += 4;
    if (s.contains(QLatin1String("CANDIDATURE"))) score += 5;
    if (s.contains(QLatin1String("SPONTANE"))) score += 5;
    if (s.contains(QLatin1String("REPONSE A L'OFFRE"))) score += 5;
  }
  return score;
}

QString DeterminerTypeMail(const Releve::Email &email, const QString &sujet,
                           const QString &texteMail, const QString &expediteur,
                           const QString &brut) {
  // 1. Application score.
  QStringList pieces;
  for (int i = 0; i < email.NbPiecesJointes(); ++i) pieces << email.NomPieceJointe(i);
  if (ScoreCandidature(pieces, sujet, texteMail) >= 5) return kTypeCandidature;
  // 2. Job-board notices.
  if (stockMailsType_annonce(expediteur, sujet, texteMail)) return kTypeCandidature;
  // 3. Spam filter (the subject as the mail bears it: a filter's tags are in brackets).
  ModEmails::MailRecu recu;
  recu.expediteur = expediteur;
  recu.entetes = email.Entetes();
  recu.sujet = email.Sujet();
  recu.source = brut;
  QString type = ModEmails::DetecterSpam(recu);
  if (!type.isEmpty()) return type;
  // 4. Key phrases; an address in the subject is spam whatever they say.
  type = ModEmails::ClasserMessage(brut);
  if (sujet.contains(QLatin1Char('@'))) return ModEmails::kTypeSpam;
  if (!type.isEmpty()) return type;
  // 5. A spam mark after the subject's first character.
  if (sujet.toUpper().indexOf(QLatin1String("SPAM")) > 0) return ModEmails::kTypeSpam;
  return QString();
}

}  // namespace StockMails

#pragma once
// The received-mail store: every received mail (POP3, the local mail folder, a file chosen by
// hand) enters the base here, once, as one row of Messages with its class, and its raw mail
// beside the row (PJ/Emails/EMail<Num>.eml, or PjMails rows when attachments live in MySQL).
// The integration run, the mailbox and the CV import read what is stored here.
//
// The row is written first and takes its number from the insert; the raw mail is written
// under that number only once the row exists.
#include <QDateTime>
#include <QString>

#include "common/avis.h"

namespace Releve {
class Email;
}

namespace StockMails {

// Messages.Type values.
extern const QString kTypeCandidature;  // "CAND"
extern const QString kTypeSupprime;     // "DELETED"

// Origins: "" given by the POP3 retrieval is stored as "POP3".
extern const QString kOriginePop3;     // "POP3"
extern const QString kOrigineOutlook;  // "Outlook": an invalid sender address is accepted
extern const QString kOrigineManuel;   // "Manuel": an .eml chosen by hand

// A mail larger than this is never fetched by the retrieval; an attachment from this size on
// is not stored in MySQL attachment mode.
constexpr qint64 kTailleMaxMail = 25000000;
constexpr qint64 kTailleMaxPieceMySQL = 15000000;
// Days around today a mail's date must fall in to be stored.
constexpr int kJoursAvant = 35;
constexpr int kJoursApres = 2;

// What became of one mail (the store itself tells nobody: the caller may log it).
enum class Issue {
  Stocke,
  SansDate,            // no date text or no header: not traced
  HorsFenetre,         // dated too far back or ahead, or unreadable date
  Doublon,             // already stored
  ExpediteurInvalide,  // sender address not plausible
  EchecLecture,        // the duplicate look-up failed: not stored
  EchecEcriture        // the row could not be written
};
struct Resultat {
  Issue issue = Issue::SansDate;
  qint64 num = 0;  // the new row's Num when stored
  QString type;    // the class given (once computed)
  QString erreur;  // French, for the error log (EchecLecture, EchecEcriture)
  bool emlEcrit = false;
};

// FormRecupMails.AnalyserDonnees: stores `email` (fully loaded) with the origin `origine`.
// `tailleMessage`: the size the POP3 server gave for it, 0 when the caller has none (the size
// is then the length of the mail's text).
// In attachment mode, a part that cannot be stored is told through `annonce` when it happens
// (to the error log when it is empty).
Resultat AnalyserDonnees(const Releve::Email &email, const QString &origine,
                         qint64 tailleMessage = 0, const Systeme::Annonce &annonce = {});

// --- pieces of the store, tested on their own ------------------------------------------------
// The subject as stored: "Sans objet" when empty, else its first 100 characters, signs kept.
QString NettoyerSujet(const QString &sujet);
// The subject as earlier versions stored it ("[", "]" and "%" removed, "_" made "-", "*" made a
// blank): the duplicate test also finds their rows, and the class is given on it.
QString SujetAncienneForme(const QString &sujet);
// The mail's text: its HTML body as text, else its default body text.
QString TexteMail(const Releve::Email &email);
// Whether the day of `date` lies in the window around today.
bool DansFenetre(const QDateTime &date);
// Where the raw mail of row `num` lives in file mode.
QString FichierEml(qint64 num);
// In MySQL attachment mode, the name of the PjMails row holding the raw mail of the
// Messages row whose Source is `source` (the other rows are its attachments, forwarded
// mails included).
QString NomPieceBrute(const QString &source);
// The same for the Messages row `numMsg` (its Source read from the base).
QString NomPieceBruteMessage(qint64 numMsg);

// FormRecupMails.DeterminerTypeMail: the class of a mail ("", "CAND", "SPAM", "NEWS",
// "VIRUS", "A/R") from its attachments' names, its cleaned subject, its text, its sender's
// address and its raw text. Reads the settings and the base (known senders) through the
// spam filter.
QString DeterminerTypeMail(const Releve::Email &email, const QString &sujet,
                           const QString &texteMail, const QString &expediteur,
                           const QString &brut);
// The application score of step one (0 for a mail without attachments).
int ScoreCandidature(const QStringList &nomsPieces, const QString &sujet, const QString &texteMail);

// The follow-up text of a received mail: the line "Réception E-mail de : " with the sender's
// name and "<address>" (or `premiereLigne` when given), the subject line "Sujet : ", a rule,
// then the body.
QString TexteReception(const QString &nomExpediteur, const QString &emailExpediteur,
                       const QString &sujet, const QString &contenu,
                       const QString &premiereLigne = QString());

// The senders of the job-board notices recognised by the classification.
extern const QString kExpediteurLinkedIn;
extern const QString kExpediteurPoleEmploi;

}  // namespace StockMails

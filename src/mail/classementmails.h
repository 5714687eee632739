#pragma once
// The type stored with each fetched mail (Messages.Type): the mailbox asks DetecterSpam, which
// looks at the sender and at the headers spam filters add, then at the key phrases of the
// whole source (ClasserMessage). Answers: "" (ordinary mail), "SPAM", "VIRUS", "NEWS" (a
// newsletter), "A/R" (an automatic reply: bounce, receipt, absence notice).
//
// Plain functions of four texts the mail layer takes from the parsed mail: the sender's
// address, the header block (one header per line), the subject and the whole source as
// received. Everything in them comes from outside: the sender lookups bind the address, and
// nothing here lets window events run.
#include <QString>

namespace ModEmails {

struct MailRecu {
  QString expediteur;  // the sender's bare address
  QString entetes;     // every header line, each ended by a line break
  QString sujet;
  QString source;  // headers and body as received
};

// The types produced here.
extern const QString kTypeSpam;    // "SPAM"
extern const QString kTypeVirus;   // "VIRUS"
extern const QString kTypeNews;    // "NEWS"
extern const QString kTypeAccuse;  // "A/R"

// The type of a received mail; reads the user's and the company's addresses from the settings
// and looks the sender up in Contacts and Societes.
QString DetecterSpam(const MailRecu &mail);
// The type of a mail text from its key phrases: "", "SPAM", "NEWS" or "A/R". A delivery report
// of a failed or delayed delivery and a qmail failure notice are "A/R" before any phrase.
QString ClasserMessage(const QString &texte);

// What a delivery-status report says of its recipients (a mail whose own Content-Type is
// multipart/report; report-type=delivery-status, as mail servers send about a delivery):
// Aucun when the mail is no such report, Echec when a recipient's line reads "Action: failed",
// else Retard when one reads "Action: delayed" (the server still tries: the mail may arrive),
// else Autre (delivered, relayed...).
enum class AvisRemise { Aucun, Echec, Retard, Autre };
AvisRemise LireAvisRemise(const QString &source);
// Whether the text holds the fixed failure notice of a qmail server ("Hi. This is the
// qmail-send program at ..." / "I'm afraid I wasn't able to deliver your message to the
// following addresses."), looked for before the copy of the returned mail.
bool EstEchecQmail(const QString &texte);

// On a prepared header (upper case, "=" made ":", blanks removed): the score a filter wrote
// ("SPAMSCORE:" value, else the length of a "SPAMLEVEL:" value), and the threshold it
// compares with ("REQUIRED:", else "THRESHOLD:"); 0 when none.
double AnalyserEnteteSpam(const QString &entete);
double LireSeuilSpam(const QString &entete);
// The header block as the two functions above read it.
QString PreparerEntete(const QString &entetes);

// Whether the text reads as a number: the French form ("5,5") or the one mail filters write
// ("5.5"), blanks around allowed, an exponent allowed. `valeur` gets it when given.
bool EstNumerique(const QString &texte, double *valeur = nullptr);

}  // namespace ModEmails

#pragma once
// The contacts of the Outlook layer's folder into companies and contacts (the company import
// assistant's "Importer le dossier Contacts de MS Outlook").
//
// The layer keeps one vCard file per contact in <Outlook>/Contacts; each sub-folder of it is
// another contacts folder. Only the .vcf files of the chosen folder itself are read, in name
// order; nothing is ever written there. How a contact's properties are read from its card:
//
//   FullName                      FN
//   LastName, FirstName,          N: family name, given name, additional names
//   MiddleName, Title             (Title: the honorific prefix, 4th component: "M.")
//   CompanyName                   ORG, first component
//   JobTitle                      TITLE
//   body                          NOTE
//   Categories                    CATEGORIES
//   Email1/2/3Address             the first three EMAIL lines, in their order
//   WebPage                       URL
//   Business address              ADR with TYPE WORK (an ADR without HOME or WORK counts as
//                                 business when no WORK one is there): street, postcode,
//                                 locality, country
//   Home address                  ADR with TYPE HOME
//   BusinessTelephoneNumber       TEL with WORK (or without type), not FAX
//   BusinessFaxNumber             TEL with FAX
//   HomeTelephoneNumber           TEL with HOME, not FAX
//   MobileTelephoneNumber         TEL with CELL
//   AssistantTelephoneNumber      TEL with ASSISTANT (or X-ASSISTANT)
//   CreationTime                  the file's modification time
//   UserProperties 1 to 6         X-PROPRIETE-UTILISATEUR;NAME=<name>:<value>, in file order
//
// Values are decoded as the vCard reader does it (folded lines, QUOTED-PRINTABLE, CHARSET,
// escapes). A new company gets the notes as dated events of its follow-up; the e-mail addresses
// written in notes of more than 100 characters become contacts of the company unless a contact
// already bears them. A text longer than its column is not stored, and the lookups use what
// is stored, so a second run finds every row it made and changes nothing. Every lookup and
// write binds its values: names holding quotes find their rows.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"
#include "imports/assistimportsoc.h"

namespace ContactsOutlook {

// One contact as the import reads it.
struct Contact {
  QString Email1, Email2, Email3;
  QString CompanyName, FullName, FirstName, MiddleName, LastName, JobTitle, Title;
  QString Body, Categories, WebPage;
  QString BusinessStreet, BusinessPostalCode, BusinessCity, BusinessCountry;
  QString BusinessTelephone, BusinessFax;
  QString HomeStreet, HomePostalCode, HomeCity, HomeTelephone;
  QString AssistantTelephone, MobileTelephone;
  QDateTime CreationTime;
  QList<QPair<QString, QString>> Proprietes;  // user properties: name, value
};

// The contacts of one card file (usually one).
QList<Contact> LireContacts(const QByteArray &octets);

// The company key of a contact: its company name; a name of fewer than 3 characters gives
// way to the part of the first e-mail address after "@" less its last 3 characters;
// normalised and cut to 50; "Particulier " and the full name when that leaves nothing.
QString CleSociete(const Contact &c);
// The contact's last and first names: a last name that is a known first name swaps with
// the first name; both in proper case; the notes, then nothing, when both are empty.
void NomsContact(const Contact &c, QString *nom, QString *prenom);

// The contact of the layer's contacts folder (Contacts/ and its sub-folders, files in path
// order) whose name is `nom` (its full name, or first and last names in either order; case,
// accents and punctuation aside): its first e-mail address (Email1, else Email2, else Email3)
// and its name, last name first. The sender of a received mail that names no address.
// False when no contact has that name or the folder cannot be read.
bool ContactParNom(const QString &nom, QString *adresse, QString *nomContact);

// What a run did.
struct Resultat {
  bool lu = false;  // the folder was found and read
  int elements = 0, societesCreees = 0, contactsCrees = 0, echecs = 0;
  Systeme::Avis avis;  // the wrong-folder message, or "Traitement terminé": the caller shows it
};

// The folder picker of a run with an empty folder name: given the layer's contacts folder,
// returns the chosen folder ("" when cancelled). The shell binds the folder dialog; tests
// bind their own.
extern Operation<QString(const QString &racine)> ChoixDossier;

// ModOutlook.ImporterOutlook. A non-empty `dossier` reads the default contacts folder; an
// empty one lets the user pick a folder inside it, whose name (relative to it) is written
// back. No folder set, unreadable, cancelled or picked outside the layer: the wrong-folder
// message, `dossier` emptied, nothing written. Ends with "Traitement terminé" (in `avis`).
Resultat ImporterOutlook(QString &dossier, const AssistImportSoc::SuiviOutlook &suivi);

}  // namespace ContactsOutlook

#pragma once
// The contact record read from the free text of a received mail (its body and the
// sender's signature): surname, first name, job title, company, street, postcode, town,
// phone, fax, mobile, e-mail and web site, joined by ";". A pure text function: it reads
// no table or file and keeps nothing between calls.
#include <QString>
#include <QStringList>

namespace Fonctionnel {

// Positions of the twelve fields in the record.
enum ChampSignature {
  SigNom,
  SigPrenom,
  SigFonction,
  SigSociete,
  SigAdresse,
  SigCP,
  SigVille,
  SigTelephone,
  SigFax,
  SigMobile,
  SigEmail,
  SigSiteWeb,
  SigNombreChamps
};

// A signature read: its twelve fields, and whether the company is a line of it (a name with
// its legal form, "Rheinstahl Weiß & Söhne GmbH", "Smith & Partners LLP", or the line between
// the sender's name and job title and the street) rather than the sender's domain's guess.
struct Signature {
  QStringList champs;  // SigNombreChamps fields
  bool societeLue = false;
  QString pays;  // PaysSignature of the text: its numbers' country, empty when nothing says it
  QString champ(ChampSignature c) const { return champs.value(c); }
};
// The one reader of a signature or a pasted identity block: the mail intake and the company
// assistant's paste box read it here. Numbers are in their one stored form
// (ModTelephone::NumeroDuTexte), a label's letter never in them.
Signature LireSignature(const QString &texte);

// LireSignature's fields joined by ";". Always twelve fields; a ";" inside a value is written
// "," so that the record splits into twelve fields whatever the text held.
QString AnalyserSignature(const QString &texte);

// The twelve fields of a record (missing ones empty).
QStringList ChampsSignature(const QString &contactSignature);

// The country a mail's text (its signature, the sender's address after it) says its sender's
// numbers and address are of, as a two-letter code (ModTelephone::CodePays): a line naming a
// country ("Deutschland", "United Kingdom", "Belgique"), else a postcode written with its
// country's letters ("D-40212", "CH-1204"), else the country of the address's domain (".de",
// ".co.uk", ".pt"; none for ".com", ".eu"...). Empty when nothing says it: the postcode's shape
// then decides (ModTelephone::PaysDeLigne), France for five figures. AnalyserSignature reads
// its numbers in it; the mail intake gives it to a company it makes.
QString PaysSignature(const QString &texte);

}  // namespace Fonctionnel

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

// Always twelve fields; a ";" inside a value is written "," so that the record splits
// into twelve fields whatever the text held.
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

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

}  // namespace Fonctionnel

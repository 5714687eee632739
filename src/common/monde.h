#pragma once
// The world's countries as the program knows them from one data file, share/lists/pays.json
// ($TAMSROW_SHARE/lists/ when that variable is set): each country's ISO 3166 code and its
// names (French, English, the others people write).
//
// A country of the file is one object:
//   {"code": "GB", "fr": "Royaume-Uni", "en": "United Kingdom", "alias": ["UK", ...],
//    "autres": ["Great Britain", ...]}
// "alias" are the names the candidate card's list of countries reads (Fonctionnel::CodePays);
// "autres" more names people write, which only CodeDuNom reads.
#include <QList>
#include <QString>
#include <QStringList>

namespace Monde {

struct Pays {
  QString code;  // ISO 3166
  QString fr, en;
  QStringList alias, autres;
};

// Every country of the file, read once; a missing or unreadable file gives none and an
// error-log entry.
const QList<Pays> &Tous();
// The country of an ISO code (any case), or null.
const Pays *DeCode(const QString &iso);
// The ISO code of a country named as people write it (any of its names), in French, English or
// its own language,
// whatever its case, accents, hyphens, apostrophes and blanks ("Côte d'Ivoire", "COTE D
// IVOIRE", "Royaume-Uni"); "" for a text that names none. ISO codes themselves are not names.
QString CodeDuNom(const QString &nom);

}  // namespace Monde

#pragma once
// The world's countries as the program knows them from one data file, share/lists/pays.json
// ($TAMSROW_SHARE/lists/ when that variable is set): each country's ISO 3166 code, its names
// (French, English, the others people write), the shapes of its postcodes, where a postcode
// stands beside the town, and the letters written before a code ("CH-1204", "D-80331").
//
// A country of the file is one object:
//   {"code": "GB", "fr": "Royaume-Uni", "en": "United Kingdom", "alias": ["UK", ...],
//    "autres": ["Great Britain", ...], "cp": ["AN NAA", "AANN NAA", ...],
//    "place": ["apres", "ligne"], "lettres": [], "villes": ["London", "Londres", ...]}
// "alias" are the names the candidate card's list of countries reads (Fonctionnel::CodePays);
// "autres" more names people write, which only CodeDuNom reads.
// A shape is written with N for a figure, A for a capital letter, X for either, and other
// characters as they are (figures, a dash); a blank is written or left out ("SW1A 2AA",
// "SW1A2AA"). "villes": the country's capital and largest towns as people write them (its own
// spelling, the French and the English one), which tell a code's country where no line names
// it ("0155 Oslo"). "place": "avant" the code before the town ("75011 Paris"), "apres" after it
// ("Antananarivo 101", "Springfield, IL 62701"), "ligne" on its own line under the town. A
// country without "cp" has none (post-office boxes stand for them: "01 BP 4521").
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Monde {

enum class Place { Avant, Apres, Ligne };

struct Pays {
  QString code;  // ISO 3166
  QString fr, en;
  QStringList alias, autres;
  QStringList formes;  // postcode shapes, as the file writes them
  QList<Place> places;
  QStringList lettres;
  QStringList villes;
  bool aDesCodesPostaux() const { return !formes.isEmpty(); }
  bool place(Place p) const { return places.contains(p); }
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

// The countries one of whose shapes `code` has, as written ("1204" gives BE, CH, LU, AT…;
// "SW1A 2AA" GB; "4000-447" PT), in the file's order; none for a text of no shape.
QStringList PaysDuCode(const QString &code);
// Whether `code` has one of the shapes of country `iso`.
bool CodeDuPays(const QString &code, const QString &iso);
// The countries among whose towns of the file `ville` is (any case, accents, hyphens and
// blanks: "KØBENHAVN", "malmo"), in the file's order; none for another town.
QStringList PaysDeVille(const QString &ville);

// A postcode written in a text: where it stands (its country's letters included), the code
// alone, the letters of a country written before it ("CH" of "CH-1204", "D" of "D-80331"), and
// the countries whose shape it has (those whose letters were written, when they were).
struct CodeTrouve {
  qsizetype debut = 0, fin = 0;
  QString code, lettres;
  QStringList pays;
};
// Every postcode of any country's shapes in `texte`, left to right, none overlapping (the
// longest at a place), none inside a longer run of letters or figures. Linear in the text.
QList<CodeTrouve> CodesDans(QStringView texte);

}  // namespace Monde

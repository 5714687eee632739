#pragma once
// A small writer of Jet 4 database files (Access 2000 page format), for the tests of the
// takeover of the previous version's base: no tool of this system writes such files.
//
// It writes what a reader needs and nothing more: the database page, the catalog table,
// one definition page per table, data pages, long-value pages for memos and the tables'
// usage maps. No index, no relationship, no property. Texts and memos are stored as
// UCS-2; a memo too long for its row goes to long-value pages (one or several).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace Jet {

enum class Type {
  Octet = 0x02,
  Entier = 0x03,  // 16 bits
  Long = 0x04,    // 32 bits
  Reel = 0x07,    // double
  Date = 0x08,
  Texte = 0x0A,
  Memo = 0x0C,
};

struct Colonne {
  QString nom;
  Type type = Type::Texte;
  int longueur = 50;  // characters, for Texte
};

// Rows hold one value per column; an invalid QVariant is a null.
struct Table {
  QString nom;
  QList<Colonne> colonnes;
  QList<QVariantList> lignes;
};

// Writes `tables` into a new file at `chemin` (replaced when present). False, with a reason
// in `erreur`, when a table does not fit the format or the file cannot be written.
bool Ecrire(const QString &chemin, const QList<Table> &tables, QString *erreur = nullptr);

}  // namespace Jet

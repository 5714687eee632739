#pragma once
// Reading of an Access/Jet database file (the previous version's base), through libmdb.
// Read-only: the file is never written. Names of tables and columns are matched ignoring
// case, as Jet does.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace Mdb {

// One table read whole: its column names as the file spells them and its rows as typed
// values in the same order. Texts and memos are QString, whole numbers qlonglong, other
// numbers double, dates QDateTime (no time zone), yes/no bool; a null value is an invalid
// QVariant.
struct Table {
  QString nom;
  QStringList colonnes;
  QList<QVariantList> lignes;

  // Index of a column, case ignored; -1 when the table has none of that name.
  int colonne(const QString &nom) const;
  // The first of `noms` that the table has; -1 when none.
  int colonne(const QStringList &noms) const;
  // The value of row `ligne` in column `index`; invalid for an index of -1.
  QVariant valeur(int ligne, int index) const;
};

class Base {
 public:
  Base();
  ~Base();
  Base(const Base &) = delete;
  Base &operator=(const Base &) = delete;

  // Opens `chemin` read-only; false when it is missing or not a readable Jet file (the
  // catalog of tables must read). A base already open is closed first.
  bool ouvrir(const QString &chemin);
  void fermer();
  bool estOuverte() const;
  QString chemin() const { return m_chemin; }

  // The user tables, in the catalog's order.
  QStringList tables() const;
  // The columns of `table` (case ignored); empty when there is no such table.
  QStringList colonnes(const QString &table) const;
  // Every row of `table` (case ignored). `ok`, when given, is false when the table is
  // missing or cannot be read.
  Table lire(const QString &table, bool *ok = nullptr) const;

 private:
  struct Interne;
  std::unique_ptr<Interne> d;
  QString m_chemin;
};

}  // namespace Mdb

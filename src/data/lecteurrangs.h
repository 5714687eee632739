#pragma once
// Reading a long list of rows (the company tree's tens of thousands of companies) cell by
// cell, without the driver's copies of every row: on a local base each cell is read straight
// from SQLite as it is stored (UTF-8), no row is held in QVariants; on MariaDB the rows come
// through the driver's query as Sql::executer runs it.
//
// The statement and its values are those of Sql::executer (values bound, dates and null texts
// adapted the same way), on the shared handle; a failure is logged and recorded
// (Sql::DerniereErreur) as executer does, and the reader is inactive. A value of a kind the
// local path does not bind itself sends the statement through the driver instead.
//
//   Sql::LecteurRangs l(requete);
//   if (!l.actif()) return ...;
//   while (l.suivant()) {
//     if (l.estNul(0)) ...;
//     const QString nom = l.texte(1);  // a null QString for NULL, as QVariant::toString()
//   }
// Read forward, once. Cells are read as texts: an integer gives its digits, as
// QSqlQuery::value(i).toString() does.
#include <QByteArray>
#include <QByteArrayView>
#include <QSqlQuery>
#include <QString>
#include <memory>

#include "common/filtre.h"

struct sqlite3_stmt;

namespace Sql {

class LecteurRangs {
 public:
  explicit LecteurRangs(const Filtre &requete);
  ~LecteurRangs();
  LecteurRangs(const LecteurRangs &) = delete;
  LecteurRangs &operator=(const LecteurRangs &) = delete;

  // The statement ran and its rows are not all read (a read error on the way ends suivant()
  // and is recorded).
  bool actif() const { return m_actif; }
  // Moves to the next row; false after the last one or on an error.
  bool suivant();
  // The current row's cell `colonne`, as a text; a null QString for NULL.
  QString texte(int colonne) const;
  // The same, given back as `precedent` itself (shared, nothing copied) when the cell holds
  // that very text: for a column whose value repeats from row to row (a sorted group, a
  // country).
  QString texte(int colonne, const QString &precedent) const;
  // An integer cell's value (`*entier` true); a cell of another kind gives false, to be read
  // as a text.
  bool entier(int colonne, qint64 *valeur) const;
  bool estNul(int colonne) const;
  // The cell's bytes as the base holds them, read in place: a text's UTF-8, a blob's bytes (an
  // integer or a real as its digits). Valid until the next suivant(); empty for NULL.
  QByteArrayView octets(int colonne) const;
  // Whether the rows come straight from SQLite (false: through the driver's query).
  bool direct() const { return m_stmt != nullptr; }

 private:
  bool ouvrirDirect(const Filtre &requete);

  sqlite3_stmt *m_stmt = nullptr;
  QSqlQuery m_requete;
  bool m_actif = false;
  // The cell octets() last gave, through the driver.
  mutable QByteArray m_octets;
};

}  // namespace Sql

#pragma once
// A statement read on its tokens as the engine reads it: comments and quoted texts set aside,
// MariaDB's executable comments ("/*! ... */", "/*M! ... */") read as the code they are, and
// the tables it names where a table stands (after FROM, JOIN, UPDATE, INTO, in a FROM list,
// the targets of a multi-table DELETE). One reader for the check of a statement typed by a
// user, the restriction of what he reads, and the tests' tripwires of reads and writes.
//
// It reads, it does not parse: linear in the statement's length, no recursion. A statement it
// cannot read safely (a quote or a comment left open, "#") is said so.
#include <QList>
#include <QString>
#include <QStringList>

namespace JetonsSql {

enum class Dialecte {
  SQLite,
  MariaDB,                 // a backslash in a text escapes the next character
  MariaDBSansEchappement,  // a server run with NO_BACKSLASH_ESCAPES
};

struct Jeton {
  enum Genre { Mot, Nom, Texte, Signe } genre = Signe;
  QString texte;     // a word or a quoted name in lower case; a text's content; a sign
  QString original;  // as written (a word's case, a quoted name's own)
  qsizetype debut = 0;
  qsizetype fin = 0;  // one past its last character in the statement
  bool estMot(const char *m) const { return genre == Mot && texte == QLatin1String(m); }
  bool estSigne(char16_t c) const { return genre == Signe && texte.size() == 1 && texte[0] == c; }
  bool estNom() const { return genre == Mot || genre == Nom; }
};

// The tokens of `sql`; false when it cannot be read safely: a comment or a quote left open, a
// "#" (a MariaDB comment, an error for SQLite), a comment inside an executable comment.
bool Lire(const QString &sql, Dialecte dialecte, QList<Jeton> *jetons);

// A table where the statement names one: `schema` is its qualifier ("main", a base's name)
// when it has one, both in lower case as the tokens hold them.
struct TableNommee {
  QString schema;
  QString nom;
  qsizetype jeton = 0;  // the index of the name's token
  bool ecrite = false;  // the target of an INSERT, REPLACE, UPDATE or DELETE
  // Named only inside a sub-select that narrows the rows around it: one in a condition (after
  // WHERE, ON, HAVING: "IN (SELECT ...)", "EXISTS (SELECT ...)", "x > (SELECT ...)"): none of its
  // values comes out of the statement.
  bool semiJointure = false;
};
// The tables the tokens name: after FROM and JOIN, each of a FROM list, the targets of INSERT
// INTO, REPLACE INTO, UPDATE (each of a multi-table UPDATE) and DELETE (the tables before FROM
// of a multi-table DELETE, else the one after it), whatever the depth (sub-selects, derived
// tables, WITH). A name followed by "(" (a function) is none; the names a WITH gives its own
// queries are left out wherever they are used.
QList<TableNommee> Tables(const QList<Jeton> &jetons);
// The same from a statement's text; empty when it cannot be read.
QList<TableNommee> Tables(const QString &sql, Dialecte dialecte = Dialecte::SQLite);

// The names a WITH of the statement gives its own queries (lower case).
QStringList NomsRequetesWith(const QList<Jeton> &jetons);

}  // namespace JetonsSql

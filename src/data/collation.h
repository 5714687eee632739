#pragma once
// Texts compare alike on both engines. The shared base compares them as MariaDB's
// utf8mb4_unicode_ci does: case and accents ignored ("Orléans" = "ORLEANS", "œ" = "oe",
// "ß" = "ss"), trailing blanks ignored by "=", LIKE comparing character by character.
//
// On SQLite that comparison is a collation of its own, TAMSROW (nom()), that the schema gives
// every text column; every connection this program opens has it, and LIKE, UPPER and LOWER
// follow it. SQLite's NOCASE stays SQLite's. Another SQLite tool either loads the same
// comparison (the module tamsrow-sqlite, beside the program: ".load" in the sqlite3 shell) or
// refuses the indexes of text plainly ("no such collation sequence"), never reading or
// rebuilding them in another order. A local base records the version of the comparison its
// indexes were ordered with (PRAGMA user_version); the first writable opening of a base of
// another version brings it to this one once: the columns of older bases named NOCASE, for
// which this program stood in.
#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Collation {

// Hands the comparison, LIKE, UPPER and LOWER to every SQLite connection opened from now on,
// whoever opens it, and MariaDB's CONCAT (texts one after the other, NULL when one is NULL), so
// that one statement runs on both engines. Done once as this library loads, before main();
// calling it again does nothing.
void installer();

// The base's order of two texts: negative, 0 or positive (for sorting in memory as the base
// sorts).
int comparer(const QString &a, const QString &b);
// The base's LIKE: % for any run of characters, _ for one character; the character after
// `echappement` (none when null) stands for itself.
bool semblable(const QString &texte, const QString &motif, QChar echappement = QChar());

// Texts that start with `debut` (case and accents ignored, as LIKE 'debut%' finds them) lie
// between these two, the lower one included, the upper one excluded: a range an index serves.
// For the local base only (MariaDB orders the two bounds otherwise).
struct Bornes {
  QString basse, haute;
};
Bornes bornesDebut(const QString &debut);

// The primary weights of `texte`, as MariaDB's WEIGHT_STRING gives them under
// utf8mb4_unicode_ci: texts compare as these lists do, the shorter one taken on with blanks.
QList<quint16> poids(const QString &texte);

// Version of the comparison the indexes of a local base are ordered with.
int version();
// The collation's name in the schema of a local base: "TAMSROW".
QString nom();
// `sql` (a table's or an index's definition) with every COLLATE NOCASE naming this comparison
// instead; quoted texts and names are left alone.
QString renommerNocase(const QString &sql);

// Readies a newly opened local base connection. When its indexes were ordered with another
// version, a writable connection brings the base to this one (once for the file, in one
// transaction, every row kept; another copy that is doing it is waited for). When that cannot
// be done (a read-only base) the connection reads the base as that version made it, and
// false is returned.
bool preparer(QSqlDatabase db, bool ecriture);
// While a test's tripwire is armed, hands every statement the connection runs (a raw
// QSqlQuery's too) to it: called on the program's own connections to its base. Nothing
// otherwise.
void suivreParLesFils(QSqlDatabase db);
// Makes NOCASE compare as this comparison on that connection only: how a base of version 1
// was written and is read until it is migrated.
bool lireOrdreVersion1(QSqlDatabase db);
// Records on a new base, whose indexes were just built on this connection, that they follow
// this version.
bool marquer(QSqlDatabase db);
// Whether the connection has this comparison.
bool estInstallee(QSqlDatabase db);

}  // namespace Collation

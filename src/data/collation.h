#pragma once
// Texts compare alike on both engines. The shared base compares them as MariaDB's
// utf8mb4_unicode_ci does: case and accents ignored ("Orléans" = "ORLEANS", "œ" = "oe",
// "ß" = "ss"), trailing blanks ignored by "=", LIKE comparing character by character.
//
// On SQLite that comparison takes the place of NOCASE, the collation the schema gives every
// text column, on every connection this program opens; LIKE, UPPER and LOWER follow it. The
// files keep naming NOCASE, so the sqlite3 tool and older copies still open and read them. A
// local base records the version of the comparison its indexes were ordered with (PRAGMA
// user_version) and the first writable opening with another version rebuilds them.
#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Collation {

// Hands the comparison, LIKE, UPPER and LOWER to every SQLite connection opened from now on,
// whoever opens it. Done once as this library loads, before main(); calling it again does
// nothing.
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

// Readies a newly opened local base connection. When its indexes were ordered with another
// version, a writable connection rebuilds them (once for the file; another copy that is doing
// it is waited for). When that cannot be done (a read-only base) the connection keeps SQLite's
// plain NOCASE, which reads those indexes right, and false is returned.
bool preparer(QSqlDatabase db, bool ecriture);
// Records on a new base, whose indexes were just built on this connection, that they follow
// this version.
bool marquer(QSqlDatabase db);
// Whether the connection compares texts as MariaDB does (false: SQLite's plain NOCASE).
bool estInstallee(QSqlDatabase db);

}  // namespace Collation

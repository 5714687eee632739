#pragma once
// MariaDB's driver runs a prepared statement in three round trips to the server (prepare,
// reset, execute); a shared base across a network pays each one. A statement whose values
// are all of the plain kinds below is sent instead as one text, each value written into it
// by the driver's own escaping (mysql_real_escape_string for texts, which follows the
// server's NO_BACKSLASH_ESCAPES), in one round trip, with the same result: numbers as
// numbers, floating values as doubles, dates as DATETIME literals, NULL as NULL.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariantList>

namespace Sql {

// The text of `sql` with its "?" values written in, for `db` (a MariaDB/MySQL connection);
// empty when a value is of another kind (binary data, a time of day...) or the "?" do not
// match the values: the statement is then prepared as before. `valeurs` are bound values as
// Sql::executer adapts them (dates as QDateTime, no null text).
QString instructionEnTexte(const QSqlDatabase &db, const QString &sql, const QVariantList &valeurs);

// "yyyy-MM-dd HH:mm:ss", written digit by digit: formatting through QDateTime looks the time
// zone up for each value, and an import binds tens of thousands of dates.
QString texteDateHeure(const QDate &jour, const QTime &heure);

}  // namespace Sql

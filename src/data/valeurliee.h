#pragma once
// A value as Sql::executer binds it on `db` (dates as the engine stores them, a null text as
// "", an invalid value as NULL), for a statement prepared once and run many times.
#include <QSqlDatabase>
#include <QVariant>

namespace Sql {

QVariant valeurLiee(const QVariant &v, const QSqlDatabase &db);

}  // namespace Sql

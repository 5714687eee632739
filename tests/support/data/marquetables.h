#pragma once
// The last row of some tables noted once on the base of measurement, so that each run of an
// import can count what it added and take it away, leaving the base as it was:
//   Support::MarqueTables marque({"Evenements", "Contacts", "Societes"});
//   if (!marque.noter()) ...        // once, before the runs
//   marque.revenir();               // before each run
//   marque.nouveaux("Contacts");    // after it
// Rows are taken away in the order of the tables (those that point to others first).
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <utility>

#include "data/sql.h"

namespace Support {

class MarqueTables {
 public:
  explicit MarqueTables(QStringList tables)
      : m_tables(std::move(tables)), m_derniers(m_tables.size(), 0) {}

  // False when a table could not be read.
  bool noter() {
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
      QSqlQuery q =
          Sql::executer(QStringLiteral("SELECT COALESCE(MAX(Num), 0) FROM ") + m_tables.at(i));
      if (!q.next()) return false;
      m_derniers[i] = q.value(0).toLongLong();
    }
    return true;
  }

  // The last row of `table` when noted.
  qint64 dernier(const QString &table) const { return m_derniers.value(m_tables.indexOf(table)); }

  // The rows of `table` added since.
  qint64 nouveaux(const QString &table) const {
    return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Num > ?").arg(table),
                       {dernier(table)})
        .toLongLong();
  }

  void revenir() const {
    for (qsizetype i = 0; i < m_tables.size(); ++i)
      Sql::executer(QStringLiteral("DELETE FROM %1 WHERE Num > ?").arg(m_tables.at(i)),
                    {m_derniers.at(i)});
  }

 private:
  QStringList m_tables;
  QList<qint64> m_derniers;
};

}  // namespace Support

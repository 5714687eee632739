/*
 * Hooks SQLite's statement trace onto the shared connection, so that a live watcher either
 * collects the SQL that runs or measures the journal file as each statement starts. Both watchers
 * take the raw sqlite3 handle from Qt's driver and stay idle when there is none, as on MariaDB. A
 * connection holds one trace callback at a time, so a watcher made while another lives takes its
 * place.
 */
#include "support/data/requetes.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>

#include "data/base.h"
#include "data/sql.h"

namespace Support {

namespace {

// Whether `poignee` is still the handle of an open connection: a test may close the base
// while a watcher lives, and the handle is then freed.
bool poigneeOuverte(sqlite3 *poignee) {
  for (const QString &nom : QSqlDatabase::connectionNames()) {
    // The false keeps Qt from reopening a closed connection merely because it was looked up.
    const QSqlDatabase db = QSqlDatabase::database(nom, false);
    if (!db.isOpen() || !db.driver()) continue;
    const QVariant v = db.driver()->handle();
    // The variant holds a sqlite3*, so its data is a pointer to that pointer. Only addresses are
    // compared: the handle looked for may already be freed.
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0 &&
        *static_cast<sqlite3 *const *>(v.constData()) == poignee)
      return true;
  }
  return false;
}

}  // namespace

RequetesSQLite::RequetesSQLite() {
  const QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen() || Sql::estMySQL(db) || !db.driver()) return;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return;
  m_poignee = *static_cast<sqlite3 *const *>(v.constData());
  // SQLite keeps this object's address as the callback's context, hence no copies.
  sqlite3_trace_v2(m_poignee, SQLITE_TRACE_STMT, &RequetesSQLite::trace, this);
}

RequetesSQLite::~RequetesSQLite() {
  // An empty mask removes the hook; otherwise the next statement would call into a destroyed
  // object.
  if (m_poignee && poigneeOuverte(m_poignee)) sqlite3_trace_v2(m_poignee, 0, nullptr, nullptr);
}

int RequetesSQLite::trace(unsigned genre, void *moi, void *instruction, void *) {
  if (genre == SQLITE_TRACE_STMT)
    if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(instruction)))
      static_cast<RequetesSQLite *>(moi)->m_requetes << QString::fromUtf8(sql);
  return 0;
}

QStringList RequetesSQLite::contenant(const QString &morceau) const {
  return m_requetes.filter(morceau);
}

TailleJournal::TailleJournal() {
  const QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen() || Sql::estMySQL(db) || !db.driver()) return;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return;
  m_poignee = *static_cast<sqlite3 *const *>(v.constData());
  m_fichier = QByteArray(sqlite3_db_filename(m_poignee, "main")) + "-wal";
  sqlite3_trace_v2(m_poignee, SQLITE_TRACE_STMT, &TailleJournal::trace, this);
  // A first look before any statement, so regards() starts at 1.
  regarder();
}

TailleJournal::~TailleJournal() {
  if (m_poignee && poigneeOuverte(m_poignee)) sqlite3_trace_v2(m_poignee, 0, nullptr, nullptr);
}

int TailleJournal::trace(unsigned genre, void *moi, void *, void *) {
  if (genre == SQLITE_TRACE_STMT) static_cast<TailleJournal *>(moi)->regarder();
  return 0;
}

void TailleJournal::regarder() {
  ++m_regards;
  struct stat s {};
  // A missing file still counts as a look but leaves the largest size as it was.
  if (::stat(m_fichier.constData(), &s) == 0)
    m_plusGrande = std::max(m_plusGrande, qint64(s.st_size));
}

qint64 TailleJournal::plusGrande() {
  // The trace fires before a statement runs, so what the last one added shows only by looking
  // again.
  if (m_poignee && poigneeOuverte(m_poignee)) regarder();
  return m_plusGrande;
}

QString PlanSQLite(const QString &sql) {
  QStringList etapes;
  // One null value for each "?" in the text, so a "?" inside a quoted string would be counted too.
  QSqlQuery q = Sql::executer(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                              QVariantList(sql.count(QLatin1Char('?'))));
  while (q.next()) etapes << q.value(3).toString();
  return etapes.join(QLatin1Char('|'));
}

bool IndexPresent(const QString &nom) {
  // MariaDB lists one row per indexed column: an index on two columns counts 2.
  return Sql::valeur(Sql::estMySQL()
                         ? QStringLiteral("SELECT COUNT(*) FROM information_schema.statistics "
                                          "WHERE table_schema = DATABASE() AND index_name = ?")
                         : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                          "type = 'index' AND name = ?"),
                     {nom})
             .toInt() > 0;
}

bool SupprimerIndex(const QString &table, const QString &nom) {
  // SQLite's index names are unique in the base, so the table serves MariaDB only.
  const QString sql = Sql::estMySQL() ? QStringLiteral("DROP INDEX %1 ON %2")
                                            .arg(Sql::identifiant(nom), Sql::identifiant(table))
                                      : QStringLiteral("DROP INDEX %1").arg(Sql::identifiant(nom));
  return Sql::executer(sql).isActive();
}

}  // namespace Support

#pragma once
// What the code under test asks of the base, for tests of the base's work: the statements
// the shared SQLite connection runs while a RequetesSQLite lives, SQLite's plan of one of
// them, and the indexes of the base (a base made before an index, on either engine).
#include <QString>
#include <QStringList>

struct sqlite3;

namespace Support {

class RequetesSQLite {
 public:
  // Records on the shared handle (Fonctionnel::OuvrirBase); records nothing on MariaDB.
  RequetesSQLite();
  ~RequetesSQLite();
  RequetesSQLite(const RequetesSQLite &) = delete;
  RequetesSQLite &operator=(const RequetesSQLite &) = delete;

  // The statements run so far, as prepared (placeholders kept), that contain `morceau`.
  QStringList contenant(const QString &morceau) const;

 private:
  static int trace(unsigned genre, void *moi, void *instruction, void *);

  sqlite3 *m_poignee = nullptr;
  QStringList m_requetes;
};

// SQLite's plan of `sql`, its placeholders bound to NULL: the details of its steps joined by
// "|" ("SCAN Societes USING COVERING INDEX IX_Societes_Regions|..."); "" when it fails.
QString PlanSQLite(const QString &sql);

// Whether index `nom` exists in the shared handle's base, on either engine.
bool IndexPresent(const QString &nom);
// Drops index `nom` of `table` (a base made before it); false when that fails.
bool SupprimerIndex(const QString &table, const QString &nom);

}  // namespace Support

// The collation TAMSROW, which the text columns of a local base name, for an SQLite tool other
// than the program. Loaded, the tool reads, checks and rebuilds the base's indexes as the
// program does:
//   sqlite3 Quelvar.dat ".load /path/to/tamsrow-sqlite" "PRAGMA integrity_check"
// SQLite finds the entry point by the file's name (sqlite3_tamsrowsqlite_init).
#include <sqlite3ext.h>

#include "data/comparaisontextes.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_tamsrowsqlite_init(
    sqlite3 *db, char **erreur, const sqlite3_api_routines *api) {
  SQLITE_EXTENSION_INIT2(api);
  const int rc = sqlite3_create_collation_v2(db, Collation::Comparaison::kNom, SQLITE_UTF8, nullptr,
                                             Collation::Comparaison::comparerUtf8, nullptr);
  if (rc != SQLITE_OK && erreur)
    *erreur = sqlite3_mprintf("collation %s non installée (%d)", Collation::Comparaison::kNom, rc);
  return rc;
}

#include "data/journalbase.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <QByteArray>
#include <algorithm>
#include <mutex>

namespace Fonctionnel {

namespace {

// One page of the log as it sits in the file: the page and its frame header. The program's
// bases have SQLite's 4 kB pages; a base of larger pages is copied back a little later.
constexpr qint64 kOctetsTrame = 4096 + 24;
// On a roomy disk the log is copied back once it holds 40 MB: a page that many commits of an
// import change is copied once rather than at each commit.
constexpr qint64 kTramesMax = 10000;
// Near a full disk it is copied back at every commit: a log of a fixed floor of pages could
// take the disk's last room, and keep it while the pages cannot be copied into a base that
// has no room to grow.
constexpr qint64 kTramesMin = 1;
// What the log may keep on the disk once copied back (journal_size_limit).
constexpr qint64 kOctetsGardesMax = 4 << 20;

// The room left on the disk of `fichier`, -1 when unknown.
qint64 placeLibre(const char *fichier) {
  struct statvfs s {};
  if (!fichier || !*fichier || ::statvfs(fichier, &s) != 0) return -1;
  return qint64(s.f_bavail) * qint64(s.f_frsize);
}

// Called by SQLite after each commit on every connection of the process, with the pages the
// log now holds (SQLite's own automatic copy, which this replaces, copies at a fixed count).
int apresValidation(void *, sqlite3 *db, const char *base, int trames) {
  const BorneJournal b = BornePour(placeLibre(sqlite3_db_filename(db, base)));
  if (trames < b.trames) return SQLITE_OK;
  // What the log keeps once cut, no more than this disk can spare.
  const QByteArray limite = QByteArrayLiteral("PRAGMA \"") + QByteArray(base).replace('"', "\"\"") +
                            QByteArrayLiteral("\".journal_size_limit=") +
                            QByteArray::number(b.octetsGardes);
  sqlite3_exec(db, limite.constData(), nullptr, nullptr, nullptr);
  // Copied back without waiting for any reader (as SQLite's own copy): a copy still reading
  // keeps the end of the log, which goes at a later commit.
  sqlite3_wal_checkpoint_v2(db, base, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

// At each commit, before the journal is written: the call after it is this one, not SQLite's
// own automatic copy, which the opening of a connection sets after its extensions are loaded.
int avantValidation(void *db) {
  sqlite3_wal_hook(static_cast<sqlite3 *>(db), apresValidation, nullptr);
  return 0;
}

int pointEntreeJournal(sqlite3 *db, const char **, const sqlite3_api_routines *) {
  sqlite3_commit_hook(db, avantValidation, db);
  return SQLITE_OK;
}

// Before main(): no connection of the process opens without the bound.
[[maybe_unused]] const bool g_borneInstallee = (InstallerBorneJournal(), true);

}  // namespace

BorneJournal BornePour(qint64 placeLibre) {
  // A quarter of the room left: the log before its copy, and the base growing by the same
  // pages while it is copied, leave the disk half free.
  const qint64 budget = placeLibre < 0 ? kTramesMax * kOctetsTrame : placeLibre / 4;
  BorneJournal b;
  b.trames = int(std::clamp(budget / kOctetsTrame, kTramesMin, kTramesMax));
  // Never more than the share of the room, however few pages start the copy.
  b.octetsGardes = std::min({kOctetsGardesMax, b.trames * kOctetsTrame, budget});
  return b;
}

void InstallerBorneJournal() {
  static std::once_flag fait;
  std::call_once(
      fait, [] { sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(pointEntreeJournal)); });
}

}  // namespace Fonctionnel

#include "data/journalbase.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <QByteArray>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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

// The copies of a roomy disk's log into its base, made on a worker thread through a
// connection of its own: the commit that fills the log (a block of an import) returns at once
// instead of waiting for tens of megabytes to be copied and synced. One copy at a time per
// file; a file already waiting or being copied is not asked again.
class Copieur {
 public:
  static Copieur &instance() {
    static Copieur c;
    return c;
  }
  ~Copieur() {
    {
      const std::lock_guard verrou(m_mutex);
      m_arret = true;
    }
    m_change.notify_all();
    if (m_fil.joinable()) m_fil.join();
  }
  void confier(const QByteArray &fichier) {
    const std::lock_guard verrou(m_mutex);
    if (m_arret || fichier.isEmpty() || fichier == m_enCours ||
        std::find(m_fichiers.begin(), m_fichiers.end(), fichier) != m_fichiers.end())
      return;
    m_fichiers.push_back(fichier);
    if (!m_fil.joinable()) m_fil = std::thread([this] { travailler(); });
    m_change.notify_all();
  }
  // Returns once every copy asked so far is made.
  void attendre() {
    std::unique_lock verrou(m_mutex);
    m_change.wait(verrou, [this] { return m_fichiers.empty() && m_enCours.isEmpty(); });
  }

 private:
  Copieur() = default;
  void travailler() {
    std::unique_lock verrou(m_mutex);
    for (;;) {
      m_change.wait(verrou, [this] { return m_arret || !m_fichiers.empty(); });
      if (m_fichiers.empty()) return;
      m_enCours = m_fichiers.front();
      m_fichiers.pop_front();
      verrou.unlock();
      copier(m_enCours);
      verrou.lock();
      m_enCours.clear();
      m_change.notify_all();
    }
  }
  static void copier(const QByteArray &fichier) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(fichier.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      // A first read opens the log; the copy then takes every page the log held at its start,
      // without waiting for any reader (as SQLite's own copy): a copy still reading keeps the
      // end of the log, which goes at a later commit.
      sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
      sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db);
  }
  std::mutex m_mutex;
  std::condition_variable m_change;
  std::deque<QByteArray> m_fichiers;
  QByteArray m_enCours;
  bool m_arret = false;
  std::thread m_fil;
};

// Called by SQLite after each commit on every connection of the process, with the pages the
// log now holds (SQLite's own automatic copy, which this replaces, copies at a fixed count).
int apresValidation(void *, sqlite3 *db, const char *base, int trames) {
  const char *fichier = sqlite3_db_filename(db, base);
  const BorneJournal b = BornePour(placeLibre(fichier));
  if (trames < b.trames) return SQLITE_OK;
  // What the log keeps once cut, no more than this disk can spare.
  const QByteArray limite = QByteArrayLiteral("PRAGMA \"") + QByteArray(base).replace('"', "\"\"") +
                            QByteArrayLiteral("\".journal_size_limit=") +
                            QByteArray::number(b.octetsGardes);
  sqlite3_exec(db, limite.constData(), nullptr, nullptr, nullptr);
  // On a roomy disk the copy is the worker's; near a full one it is made before the commit
  // returns, so that the log never outgrows its share of the room.
  if (b.trames >= kTramesMax && fichier && *fichier) {
    Copieur::instance().confier(QByteArray(fichier));
    return SQLITE_OK;
  }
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

void AttendreCopieJournal() {
  Copieur::instance().attendre();
}

void InstallerBorneJournal() {
  static std::once_flag fait;
  std::call_once(
      fait, [] { sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(pointEntreeJournal)); });
}

}  // namespace Fonctionnel

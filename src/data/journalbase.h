#pragma once
// The local base's write-ahead journal (Quelvar.dat-wal). Every SQLite connection the program
// opens, whoever opens it, copies the journal back into the base once it holds a share of the
// room left on the base's disk (40 MB at most on a roomy disk, a few pages near a full one),
// and keeps at most that share, 4 MB at most, once it is copied back: a long run (a queue of
// CVs, an import) never lets it fill a small disk. SQLite deletes it only when the last
// connection of every copy closes: while another copy keeps the base open it stays on the
// disk, so it is also emptied at the end of a long run (the hidden copy's run, the CV queue,
// an import, the program's exit) and as soon as a write failed for lack of space.
#include <QtGlobal>

namespace Fonctionnel {

// When the journal is copied back and what it keeps on the disk, for a disk with `placeLibre`
// bytes left (-1: unknown, the roomy disk's).
struct BorneJournal {
  int trames = 0;           // pages in the journal that start its copy into the base
  qint64 octetsGardes = 0;  // what it keeps on the disk once copied back
};
BorneJournal BornePour(qint64 placeLibre);
// Puts the bound on every SQLite connection opened from now on. Done once as this library
// loads, before main(); calling it again does nothing.
void InstallerBorneJournal();

// Returns once the copies of the journal into the base that commits handed to the worker
// thread (on a roomy disk) are made.
void AttendreCopieJournal();

// Folds the journal into the base and cuts it to nothing, on the shared handle. Nothing on a
// server base, a read-only base, off the main thread, or inside a transaction (then done when
// the transaction ends, if asked by a full disk). False when it did not run or could not
// empty the journal (another copy reading at that moment).
bool ReduireJournal();
// The same once the events waiting are handled (the end box of the work shown first, the fold
// made while the user reads it); at once without an event loop.
void ReduireJournalPlusTard();
// A write failed for lack of space: the journal is emptied now, or when the transaction
// under way ends.
void ReduireJournalApresDisquePlein();
// Called when the outermost transaction of the shared handle ends.
void ReduireJournalSiDemande();

}  // namespace Fonctionnel

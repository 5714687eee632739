#pragma once
// The local base's write-ahead journal (Quelvar.dat-wal). SQLite copies it into the base only
// once it is large, and deletes it only when the last connection of every copy closes: while
// another copy keeps the base open it stays as large as it grew, and on a small disk every
// later write may fail for want of room. It is emptied at the end of a run (the hidden copy's
// run, the CV queue, the program's exit) and as soon as a write failed for lack of space.
namespace Fonctionnel {

// Folds the journal into the base and cuts it to nothing, on the shared handle. Nothing on a
// server base, a read-only base, off the main thread, or inside a transaction (then done when
// the transaction ends, if asked by a full disk). False when it did not run or could not
// empty the journal (another copy reading at that moment).
bool ReduireJournal();
// A write failed for lack of space: the journal is emptied now, or when the transaction
// under way ends.
void ReduireJournalApresDisquePlein();
// Called when the outermost transaction of the shared handle ends.
void ReduireJournalSiDemande();

}  // namespace Fonctionnel

#pragma once
// Reads of the word index of CV texts (table Lexique), whoever makes them.

namespace ModTamsrow {

// Before the index is read: a base made before the index held the numbers of each row gets
// that index, once per run (some seconds on a large base), so that the rows of a word are
// read side by side. A failure is logged; the reads work without it, only slower.
void PreparerLectureIndex();

}  // namespace ModTamsrow

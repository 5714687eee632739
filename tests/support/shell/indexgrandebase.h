// The word index of the big base made by the program's own rebuild, as a firm's base holds it,
// before the benchmarks of the keyword search, the matching and the CV import.
#pragma once

#include <QElapsedTimer>
#include <cstdio>

#include "settings/reglesmaintenance.h"
#include "support/data/basedemesure.h"

namespace Support {

// False, with a line on the error output, unless every candidate of the base was indexed.
inline bool IndexerGrandeBase(const BaseDeMesure &base) {
  QElapsedTimer chrono;
  chrono.start();
  qint64 lus = 0;
  if (ReglesMaintenance::Reindexer({}, {}, &lus) != ReglesMaintenance::IssueIndex::Terminee ||
      lus != base.comptes().candidats) {
    std::fprintf(stderr, "word index not made\n");
    return false;
  }
  std::fprintf(stderr, "%lld candidates indexed in %lld ms\n", static_cast<long long>(lus),
               static_cast<long long>(chrono.elapsed()));
  return true;
}

}  // namespace Support

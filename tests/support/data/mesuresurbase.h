#pragma once
// The main() of a benchmark measured on a base: Google Benchmark's flags read, the environment
// and the base of measurement made once (support/data/basedemesure.h: the big base of
// `grande`, or an empty base without it), `preparer` run on it, the selected benchmarks run,
// then `finir` (what the preparation made that must go before the base closes) and the base
// closed before Qt's globals go. The caller makes the application first (QApplication for
// screens) on the same `argc`, which loses Google Benchmark's flags as `argv` does. Returns
// main()'s code: 1, with the reason on the error output, when the base could not be opened or
// `preparer` returned false (having written its own reason; nothing is measured then, and
// `finir` still runs).
//   int main(int argc, char **argv) {
//     QCoreApplication app(argc, argv);
//     return Support::MesurerSurBase(argc, argv, GrandeBase::OptionsBench(),
//                                    [](Support::BaseDeMesure &base, Support::Environnement &) {
//                                      return Support::IndexerGrandeBase(base);
//                                    });
//   }
// Header only: the benchmarks alone link Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "support/data/basedemesure.h"
#include "support/environnement.h"

namespace Support {

using PreparationMesure = std::function<bool(BaseDeMesure &, Environnement &)>;

inline int MesurerSurBase(int &argc, char **argv, const std::optional<GrandeBase::Options> &grande,
                          const PreparationMesure &preparer = {},
                          const std::function<void()> &finir = {}) {
  benchmark::Initialize(&argc, argv);
  Environnement env;
  std::optional<BaseDeMesure> base;
  if (grande)
    base.emplace(env, *grande);
  else
    base.emplace(env);
  if (!base->ouverte()) {
    std::fprintf(stderr, "%s\n", base->erreur());
    return 1;
  }
  const bool pret = !preparer || preparer(*base, env);
  if (pret) benchmark::RunSpecifiedBenchmarks();
  if (finir) finir();
  benchmark::Shutdown();
  return pret ? 0 : 1;
}

}  // namespace Support

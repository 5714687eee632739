#pragma once
// The main() of a candidate benchmark: the environment and the measured base made once,
// `nombre` candidates seeded, then what the benchmark adds to them (`completer`: the word
// index, birth dates...), the benchmarks run and the base closed before Qt's globals go.
//   int main(int argc, char **argv) {
//     return MesurerSurCandidats(argc, argv, 100000, "seeded and indexed", IndexerCandidats);
//   }
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "support/environnement.h"
#include "support/data/basedemesure.h"
#include "support/data/candidats.h"

inline int MesurerSurCandidats(int argc, char **argv, int nombre, const char *fait,
                               bool (*completer)() = nullptr) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Support::Environnement env;
  Support::BaseDeMesure base(env);
  if (!base.ouverte()) {
    std::fprintf(stderr, "%s\n", base.erreur());
    return 1;
  }
  QElapsedTimer chrono;
  chrono.start();
  if (Support::SemerCandidats({nombre, 20260316, {}}) != nombre || (completer && !completer())) {
    std::fprintf(stderr, "seeding failed\n");
    return 1;
  }
  std::fprintf(stderr, "%d candidates %s in %lld ms\n", nombre, fait,
               static_cast<long long>(chrono.elapsed()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Indexing throughput of the word index: CVs per second into a local base, and the
// text analysis alone, over a corpus generated at run time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "corpuscv.h"
#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

const QStringList &corpus() {
  static const QStringList textes = CorpusCV::generer(3000, 2026);
  return textes;
}

// Every CV of the corpus indexed into a fresh local base, one transaction per CV.
void BM_MAJLexiqueCV(benchmark::State &etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    Support::BaseDeTest base(Support::Moteur::SQLite);
    if (!base.ouverte()) {
      etat.SkipWithError(base.erreur());
      return;
    }
    // The local base as the program opens it.
    QSqlQuery pragma(base.connexion());
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.finish();
    etat.ResumeTiming();
    qint64 num = 1;
    for (const QString &t : corpus()) ModTamsrow::MAJLexiqueCV(t, num++, QString());
  }
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
}
BENCHMARK(BM_MAJLexiqueCV)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The analysis of the same corpus without the base: normaliser and sections.
void BM_AnalyseTexte(benchmark::State &etat) {
  for (auto _ : etat) {
    for (const QString &t : corpus()) {
      benchmark::DoNotOptimize(ModTamsrow::NormaliserTexte(t, false));
      benchmark::DoNotOptimize(ModTamsrow::DecouperSectionsCV(t));
    }
  }
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
}
BENCHMARK(BM_AnalyseTexte)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  Support::Environnement env;
  corpus();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

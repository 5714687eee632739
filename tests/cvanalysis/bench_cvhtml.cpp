// Rendering throughput of the CV page: the card renderer with search highlighting, the
// section renderer and the simple renderer over a corpus generated at run time; and the
// company identity reader over pasted address blocks.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "../cvanalysis/corpuscv.h"
#include "cvanalysis/analysedescontenus.h"
#include "cvanalysis/cvhtml.h"
#include "support/environnement.h"

namespace {

const QStringList &corpus() {
  static const QStringList textes = CorpusCV::generer(500, 2026);
  return textes;
}

void BM_CVenHTMLCarte(benchmark::State &etat) {
  ModTamsrow::ContexteCV ctx;
  ctx.motsEnGras = QStringLiteral("JAVA COMPTABLE");
  ctx.couleurRecherche = QStringLiteral("#FFD0A0");
  for (auto _ : etat)
    for (const QString &t : corpus()) benchmark::DoNotOptimize(ModTamsrow::CVenHTML(t, -1, ctx));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
}
BENCHMARK(BM_CVenHTMLCarte)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CVenHTMLSection(benchmark::State &etat) {
  ModTamsrow::ContexteCV ctx;
  ctx.choixMEF = QStringLiteral("2");
  for (auto _ : etat)
    for (const QString &t : corpus()) benchmark::DoNotOptimize(ModTamsrow::CVenHTML(t, 0, ctx));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
}
BENCHMARK(BM_CVenHTMLSection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CVenHTMLSimple(benchmark::State &etat) {
  for (auto _ : etat)
    for (const QString &t : corpus()) benchmark::DoNotOptimize(ModTamsrow::CVenHTMLSimple(t));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
}
BENCHMARK(BM_CVenHTMLSimple)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdentiteContenu(benchmark::State &etat) {
  for (auto _ : etat)
    for (const QString &t : corpus())
      benchmark::DoNotOptimize(AnalyseDesContenus::IdentiteContenu(t.left(600)));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
}
BENCHMARK(BM_IdentiteContenu)->Unit(benchmark::kMillisecond)->UseRealTime();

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

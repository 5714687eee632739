// Rendering throughput of the CV page: the card renderer with search highlighting, the
// section renderer and the simple renderer over a corpus generated at run time; and the
// company identity reader over pasted address blocks.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <functional>

#include "../cvanalysis/corpuscv.h"
#include "cvanalysis/analysedescontenus.h"
#include "cvanalysis/cvhtml.h"
#include "support/environnement.h"

namespace {

const QStringList &corpus() {
  static const QStringList textes = CorpusCV::generer(500, 2026);
  return textes;
}

// Fails the benchmark unless every page was made and `marque` stands in at least one.
void verifier(benchmark::State &etat, const std::function<QString(const QString &)> &rendre,
              const QString &marque) {
  int vides = 0, marquees = 0;
  for (const QString &t : corpus()) {
    const QString page = rendre(t);
    if (page.isEmpty()) ++vides;
    if (page.contains(marque)) ++marquees;
  }
  etat.counters["marquees"] = marquees;
  if (vides > 0 || marquees == 0) etat.SkipWithError("a page was not made");
}

void BM_CVenHTMLCarte(benchmark::State &etat) {
  ModTamsrow::ContexteCV ctx;
  ctx.motsEnGras = QStringLiteral("JAVA COMPTABLE");
  ctx.couleurRecherche = QStringLiteral("#FFD0A0");
  for (auto _ : etat)
    for (const QString &t : corpus()) benchmark::DoNotOptimize(ModTamsrow::CVenHTML(t, -1, ctx));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
  // The words searched for are highlighted.
  verifier(
      etat, [&](const QString &t) { return ModTamsrow::CVenHTML(t, -1, ctx); },
      ctx.couleurRecherche);
}
BENCHMARK(BM_CVenHTMLCarte)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CVenHTMLSection(benchmark::State &etat) {
  ModTamsrow::ContexteCV ctx;
  ctx.choixMEF = QStringLiteral("2");
  for (auto _ : etat)
    for (const QString &t : corpus()) benchmark::DoNotOptimize(ModTamsrow::CVenHTML(t, 0, ctx));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
  verifier(
      etat, [&](const QString &t) { return ModTamsrow::CVenHTML(t, 0, ctx); }, QStringLiteral("<"));
}
BENCHMARK(BM_CVenHTMLSection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CVenHTMLSimple(benchmark::State &etat) {
  for (auto _ : etat)
    for (const QString &t : corpus()) benchmark::DoNotOptimize(ModTamsrow::CVenHTMLSimple(t));
  etat.SetItemsProcessed(etat.iterations() * corpus().size());
  verifier(
      etat, [](const QString &t) { return ModTamsrow::CVenHTMLSimple(t); }, QStringLiteral("<"));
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

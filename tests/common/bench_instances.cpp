// Cost of counting the running copies (the main timer asks every second) and of one
// message through the test answerer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "common/fenetres.h"
#include "common/instances.h"
#include "common/message.h"
#include "common/principale.h"
#include "support/environnement.h"

// Times two calls under Google Benchmark: counting the registered copies with 1, 3 and 10 of them
// alive, and answering one message without a user. Each benchmark builds its own test environment
// before the timed loop, so the setup is not measured.
static void BM_NbFenetres(benchmark::State &state) {
  Support::Environnement env;
  principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
  std::vector<std::unique_ptr<Instances::Inscription>> copies;
  // The vector keeps every registration alive until the function ends, so all are there to be
  // counted.
  for (int i = 0; i < state.range(0); ++i)
    copies.push_back(std::make_unique<Instances::Inscription>(Instances::TitresParDefaut(),
                                                              principale().Chemin));
  int n = 0;
  for (auto _ : state) n = Systeme::NbFenetres(QStringLiteral("Tamsrow"));
  state.counters["copies"] = n;
  // A wrong count marks the run as failed, so no timing is reported for it.
  if (n != state.range(0)) state.SkipWithError("not every copy counted");
}
BENCHMARK(BM_NbFenetres)->Arg(1)->Arg(3)->Arg(10);

static void BM_MessageRepondeur(benchmark::State &state) {
  Support::Environnement env;
  Systeme::RepondeurEnregistreur repondeur(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Systeme::AfficherMessage(QStringLiteral("Confirmez-vous ?"), true));
    repondeur.vider();
  }
}
BENCHMARK(BM_MessageRepondeur);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

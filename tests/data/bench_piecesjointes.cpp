// Speed of the attachment paths that do not wait on the server: converting a double-byte
// document back (10 MB stored), writing a 50 MB column to a file in pieces, and the page of
// 500 documents' rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>

#include "common/plateforme.h"
#include "data/pagepj.h"
#include "data/piecesjointes.h"
#include "data/reparation.h"
#include "support/environnement.h"

namespace {

std::unique_ptr<Support::Environnement> g_env;

void BM_ConversionDoubleOctet(benchmark::State &state) {
  QByteArray stocke;
  stocke.reserve(10 * 1024 * 1024);
  for (int i = 0; stocke.size() < 10 * 1024 * 1024; ++i) {
    stocke.append(char('a' + i % 26));
    stocke.append('\0');
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ModFicODBC::EstDoubleOctet(stocke));
    benchmark::DoNotOptimize(ModFicODBC::ConvertirDoubleOctet(stocke));
  }
  state.SetBytesProcessed(state.iterations() * stocke.size());
}
BENCHMARK(BM_ConversionDoubleOctet)->Unit(benchmark::kMillisecond);

void BM_ColonneVersFichier(benchmark::State &state) {
  const QByteArray octets(ModFicODBC::TailleMaxDocument, 'x');
  const QString fichier = Plateforme::DossierTemp() + QStringLiteral("/bench.bin");
  for (auto _ : state)
    benchmark::DoNotOptimize(BlobModule::BlobVersFichier(BlobModule::ColonneDe(octets), fichier));
  state.SetBytesProcessed(state.iterations() * octets.size());
}
BENCHMARK(BM_ColonneVersFichier)->Unit(benchmark::kMillisecond);

void BM_LignesPage(benchmark::State &state) {
  const QDateTime date(QDate(2026, 3, 1), QTime(10, 0));
  for (auto _ : state) {
    QString page = ModFicODBC::EnTetePJ(ModFicODBC::PagePJ::Societe);
    for (int i = 1; i <= 500; ++i)
      page += ModFicODBC::LignePJ(i, date, QStringLiteral("Document n° %1 l'été.pdf").arg(i));
    page += ModFicODBC::PiedPJ();
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_LignesPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  g_env = std::make_unique<Support::Environnement>();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_env.reset();
  return 0;
}

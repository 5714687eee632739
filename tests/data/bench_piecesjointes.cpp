// Speed of the attachment paths that do not wait on the server: converting a double-byte
// document back (10 MB stored), writing a 50 MB column to a file in pieces, and the page of
// 500 documents' rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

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
  bool reconnu = false;
  QByteArray converti;
  for (auto _ : state) {
    reconnu = ModFicODBC::EstDoubleOctet(stocke);
    converti = ModFicODBC::ConvertirDoubleOctet(stocke);
  }
  state.SetBytesProcessed(state.iterations() * stocke.size());
  // Every other byte was a NUL: the document comes back at half its stored size.
  if (!reconnu || converti.size() != stocke.size() / 2 || !converti.startsWith("abc"))
    state.SkipWithError("document not converted back");
}
BENCHMARK(BM_ConversionDoubleOctet)->Unit(benchmark::kMillisecond);

void BM_ColonneVersFichier(benchmark::State &state) {
  const QByteArray octets(ModFicODBC::TailleMaxDocument, 'x');
  const QString fichier = Plateforme::DossierTemp() + QStringLiteral("/bench.bin");
  bool ecrit = true;
  for (auto _ : state)
    ecrit = BlobModule::BlobVersFichier(BlobModule::ColonneDe(octets), fichier) && ecrit;
  state.SetBytesProcessed(state.iterations() * octets.size());
  if (!ecrit || QFileInfo(fichier).size() != octets.size())
    state.SkipWithError("column not written whole");
}
BENCHMARK(BM_ColonneVersFichier)->Unit(benchmark::kMillisecond);

void BM_LignesPage(benchmark::State &state) {
  const QDateTime date(QDate(2026, 3, 1), QTime(10, 0));
  QString page;
  for (auto _ : state) {
    page = ModFicODBC::EnTetePJ(ModFicODBC::PagePJ::Societe);
    for (int i = 1; i <= 500; ++i)
      page += ModFicODBC::LignePJ(i, date, QStringLiteral("Document n° %1 l'été.pdf").arg(i));
    page += ModFicODBC::PiedPJ();
    benchmark::DoNotOptimize(page);
  }
  if (!page.contains(QStringLiteral("Document n° 500"))) state.SkipWithError("a row is missing");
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

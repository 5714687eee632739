// Reading a two-page CV: PDF and DOCX in the process, .doc through LibreOffice.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "support/environnement.h"

namespace {

QString fixture(const char *nom) {
  return Support::fixture(QStringLiteral("documents/") + QLatin1String(nom));
}

void BM_PdfDeuxPages(benchmark::State &etat) {
  const QString f = fixture("cv2pages.pdf");
  for (auto _ : etat) benchmark::DoNotOptimize(ModLectureFic::LecturePDF(f));
}
BENCHMARK(BM_PdfDeuxPages)->Unit(benchmark::kMillisecond);

void BM_DocxDeuxPages(benchmark::State &etat) {
  const QString f = fixture("cv2pages.docx");
  for (auto _ : etat) benchmark::DoNotOptimize(ModLectureFic::LireDocx(f));
}
BENCHMARK(BM_DocxDeuxPages)->Unit(benchmark::kMillisecond);

void BM_LireDocumentPdf(benchmark::State &etat) {
  const QString f = fixture("cv2pages.pdf");
  for (auto _ : etat) benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
}
BENCHMARK(BM_LireDocumentPdf)->Unit(benchmark::kMillisecond);

void BM_LireDocumentDocx(benchmark::State &etat) {
  principale().vIsWordInstalled = 0;
  const QString f = fixture("cv2pages.docx");
  for (auto _ : etat) benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
}
BENCHMARK(BM_LireDocumentDocx)->Unit(benchmark::kMillisecond);

void BM_DocParLibreOffice(benchmark::State &etat) {
  principale().vIsWordInstalled = 1;
  const QString f = fixture("cv2pages.doc");
  // The first conversion of a process also builds its private profile.
  benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
  for (auto _ : etat) benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
}
BENCHMARK(BM_DocParLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DocOctets(benchmark::State &etat) {
  principale().vIsWordInstalled = 0;
  const QString f = fixture("cv2pages.doc");
  for (auto _ : etat) benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
}
BENCHMARK(BM_DocOctets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  Support::Environnement env;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

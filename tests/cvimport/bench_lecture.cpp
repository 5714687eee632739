// Reading a two-page CV: PDF (in the PDF reader's child process, kept from one reading to
// the next, as the program reads them), DOCX and ODT in the process (also where LibreOffice is
// installed), .doc through LibreOffice; a three-page RTF CV in Word's layout. Each fails when
// the text it read is not the CV's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "cvimport/pagespdf.h"
#include "cvimport/rtf.h"
#include "support/environnement.h"

namespace {

QString fixture(const char *nom) {
  return Support::fixture(QStringLiteral("documents/") + QLatin1String(nom));
}

// What each CV read must give: a line of its identity, and at least that many characters.
const QString kDupont = QStringLiteral("jean.dupont@exemple.fr");
const QString kLefevre = QStringLiteral("camille.lefevre@exemple.fr");
const QString kTableau = QStringLiteral("Claire Martin");
constexpr int kDeuxPages = 2500, kCorpus = 500, kTroisPages = 9500;

// Fails the benchmark when the text read is not the CV's (too short, or without `ligne`).
void verifier(benchmark::State &etat, const QString &texte, const QString &ligne, int minimum) {
  etat.counters["caracteres"] = double(texte.size());
  if (!etat.error_occurred() && (texte.size() < minimum || !texte.contains(ligne)))
    etat.SkipWithError(("CV not read: " + std::to_string(texte.size()) + " characters").c_str());
}

void BM_PdfDeuxPages(benchmark::State &etat) {
  const QString f = fixture("cv2pages.pdf");
  QString t;
  const int avant = ModLectureFic::Outils::LecturesPdfSeparees();
  for (auto _ : etat) t = ModLectureFic::LecturePDF(f);
  if (ModLectureFic::Outils::LecturesPdfSeparees() - avant < etat.iterations())
    etat.SkipWithError("PDF read in the benchmark's own process");
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_PdfDeuxPages)->Unit(benchmark::kMillisecond);

void BM_DocxDeuxPages(benchmark::State &etat) {
  const QString f = fixture("cv2pages.docx");
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocx(f);
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_DocxDeuxPages)->Unit(benchmark::kMillisecond);

void BM_LireDocumentPdf(benchmark::State &etat) {
  const QString f = fixture("cv2pages.pdf");
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(f);
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_LireDocumentPdf)->Unit(benchmark::kMillisecond);

void BM_LireDocumentDocx(benchmark::State &etat) {
  principale().vIsWordInstalled = 0;
  const QString f = fixture("cv2pages.docx");
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(f);
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_LireDocumentDocx)->Unit(benchmark::kMillisecond);

// The same .docx where LibreOffice is installed, as the import of the "Auto" copy reads it.
void BM_LireDocumentDocxAvecLibreOffice(benchmark::State &etat) {
  principale().vIsWordInstalled = ModLectureFic::VerifierWord() ? 1 : 0;
  const QString f = fixture("cv2pages.docx");
  benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(f);
  if (principale().vIsWordInstalled != 1) etat.SkipWithError("LibreOffice is not installed");
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_LireDocumentDocxAvecLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(5);

// CVs laid out with their identity in the page header and in text boxes, as the import
// reads them where LibreOffice is installed.
void BM_LireDocumentCorpus(benchmark::State &etat, const char *nom) {
  principale().vIsWordInstalled = ModLectureFic::VerifierWord() ? 1 : 0;
  const QString f = fixture(nom);
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(f);
  verifier(etat, t, kLefevre, kCorpus);
}
BENCHMARK_CAPTURE(BM_LireDocumentCorpus, entete_docx, "corpus/cv-entete.docx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LireDocumentCorpus, cadres_docx, "corpus/cv-cadres.docx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LireDocumentCorpus, entete_odt, "corpus/cv-entete.odt")
    ->Unit(benchmark::kMillisecond);

void BM_DocParLibreOffice(benchmark::State &etat) {
  principale().vIsWordInstalled = 1;
  const QString f = fixture("cv2pages.doc");
  // The first conversion of a process also builds its private profile.
  benchmark::DoNotOptimize(ModLectureFic::LireDocument(f));
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(f);
  if (!ModLectureFic::VerifierWord()) etat.SkipWithError("LibreOffice is not installed");
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_DocParLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DocOctets(benchmark::State &etat) {
  principale().vIsWordInstalled = 0;
  const QString f = fixture("cv2pages.doc");
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(f);
  verifier(etat, t, kDupont, kDeuxPages);
}
BENCHMARK(BM_DocOctets)->Unit(benchmark::kMillisecond);

// A three-page CV in Word's layout: the table CV's body repeated to about 9,500 characters
// of text, with a theme, latent styles and a data store of the sizes Word writes.
QByteArray rtfTroisPages() {
  QFile f(fixture("cv-tableau-word.rtf"));
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray modele = f.readAll();
  const qsizetype corps = modele.indexOf("\\trowd"), fin = modele.indexOf("{\\*\\themedata");
  QByteArray r = modele.left(corps);
  while (ModLectureFic::TexteRTF(r + "}").size() < 9500) r += modele.mid(corps, fin - corps);
  r += "{\\*\\themedata " + QByteArray(60000, 'a') + "}";
  r += "{\\*\\latentstyles\\lsdstimax376{\\lsdlockedexcept ";
  for (int i = 0; i < 376; ++i)
    r += "\\lsdsemihidden1 \\lsdunhideused1 \\lsdpriority39 \\lsdlocked0 toc " +
         QByteArray::number(i) + ";";
  r += "}}{\\*\\datastore " + QByteArray(3000, 'b') + "}}";
  return r;
}

// That CV written once for the run; "" when it cannot be written.
const QString &fichierRtfTroisPages() {
  static QTemporaryDir dossier;
  static const QString chemin = [] {
    const QString c = dossier.path() + QStringLiteral("/cv3pages.rtf");
    QFile f(c);
    if (!f.open(QIODevice::WriteOnly) || f.write(rtfTroisPages()) <= 0) return QString();
    return c;
  }();
  return chemin;
}

void BM_RtfTroisPages(benchmark::State &etat) {
  const QString &chemin = fichierRtfTroisPages();
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireRTF(chemin);
  etat.counters["octets"] = double(QFileInfo(chemin).size());
  verifier(etat, t, kTableau, kTroisPages);
}
BENCHMARK(BM_RtfTroisPages)->Unit(benchmark::kMillisecond);

void BM_LireDocumentRtf(benchmark::State &etat) {
  const QString &chemin = fichierRtfTroisPages();
  QString t;
  for (auto _ : etat) t = ModLectureFic::LireDocument(chemin);
  verifier(etat, t, kTableau, kTroisPages);
}
BENCHMARK(BM_LireDocumentRtf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  ModLectureFic::Outils::FixerLecteurPdf(QStringLiteral(TAMSROW_LECTEUR_PDF));
  Support::Environnement env;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

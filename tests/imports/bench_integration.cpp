// Rate of the CV import by the "Auto" copy on the big base (support/grandebase.h: 100,000
// candidates, their word index made by the program's rebuild as a firm's base holds it;
// TAMSROW_BENCH_ECHELLE sizes it): 200 CV files as a word processor writes them
// (generated CVs of invented people, each written as an OpenDocument text and converted by
// LibreOffice: .docx, .pdf, .odt and .rtf in equal shares and a few .doc) dropped into the
// queue folder PJ/CVaIntegrer, then the queue's integration that "Auto" runs
// (AssistImport::IntegrationCVpourSynchro): each file read, analysed, its candidate created
// with company, contact, events, documents and word index, the program's bindings held as
// it starts (the candidate writer indexes through them). Items: CV files a second;
// index_par_cv: characters the word index gained per CV; pdf_lus_a_part: PDF documents read
// by the PDF reader's child process, as the program reads them (the child lies in the
// programs' folder, named here); lecteurs_pdf: child processes started (one for the run).
//   BM_AutoCVaIntegrer         the 200 mixed files
//   BM_AutoCVaIntegrerSansDoc  the same without the .doc (LibreOffice reads those)
//   BM_AutoCVaIntegrerDoc      the .doc alone
// Each iteration takes new people (a new batch of files, kept in the build tree once made).
// The run fails when a file is left in the queue, fewer candidates were created than files,
// the word index did not receive them or a PDF was not read by the child process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "common/principale.h"
#include "cvanalysis/corpuscv.h"
#include "cvimport/lecturefic.h"
#include "cvimport/pagespdf.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "support/data/mesuresurbase.h"
#include "support/shell/indexgrandebase.h"
#include "support/shell/liaisonsprogramme.h"

namespace {

constexpr int kFichiers = 200;
constexpr int kDoc = 8;  // a few .doc among them
const char *const kFormats[] = {"docx", "pdf", "odt", "rtf"};

// Batches are never taken twice in a run: every benchmark meets new people.
int g_prochainLot = 0;

QString echapperXml(const QString &t) {
  return t.toHtmlEscaped();
}

// The CV as an OpenDocument flat text: the name as a heading, a paragraph per line.
QByteArray fodt(const QString &texte) {
  QByteArray corps;
  bool premiere = true;
  for (const QString &l : texte.split(QStringLiteral("\r\n"))) {
    const char *style = premiere ? "Titre" : "Texte";
    premiere = false;
    corps += "<text:p text:style-name=\"" + QByteArray(style) + "\">" + echapperXml(l).toUtf8() +
             "</text:p>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "office:version=\"1.3\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
         "<office:styles>\n"
         "<style:style style:name=\"Standard\" style:family=\"paragraph\"><style:text-properties "
         "fo:font-size=\"11pt\" fo:language=\"fr\" fo:country=\"FR\"/></style:style>\n"
         "<style:style style:name=\"Texte\" style:family=\"paragraph\" "
         "style:parent-style-name=\"Standard\"/>\n"
         "<style:style style:name=\"Titre\" style:family=\"paragraph\" "
         "style:parent-style-name=\"Standard\"><style:text-properties fo:font-size=\"14pt\" "
         "fo:font-weight=\"bold\"/></style:style>\n"
         "</office:styles>\n<office:body><office:text>\n" +
         corps + "</office:text></office:body></office:document>\n";
}

// The format of file `i` of a batch.
QString format(int i) {
  if (i % (kFichiers / kDoc) == kFichiers / kDoc - 1) return QStringLiteral("doc");
  return QString::fromLatin1(kFormats[i % 4]);
}

// Batch `lot` of files, made once and kept under the build tree; empty when LibreOffice
// could not write it.
QString lot(int lot) {
  const QString dossier =
      QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-cv/lot-v1-%1").arg(lot);
  if (QFileInfo::exists(dossier + QStringLiteral("/complet"))) return dossier;
  QDir(dossier).removeRecursively();
  QTemporaryDir sources, profil;
  QDir().mkpath(dossier);
  const QStringList textes = CorpusCV::generer(kFichiers, 7000 + quint32(lot));
  QMap<QString, QStringList> parFormat;
  for (int i = 0; i < kFichiers; ++i) {
    // Each person once in the whole run: the address names the batch and the file.
    QString t = textes.at(i);
    t.replace(QStringLiteral("@exemple.fr"), QStringLiteral(".%1-%2@exemple.fr").arg(lot).arg(i));
    const QString f =
        sources.path() + QStringLiteral("/cv-%1-%2.fodt").arg(lot).arg(i, 3, 10, QLatin1Char('0'));
    QFile fichier(f);
    if (!fichier.open(QIODevice::WriteOnly)) return {};
    fichier.write(fodt(t));
    fichier.close();
    parFormat[format(i)] << f;
  }
  for (auto it = parFormat.cbegin(); it != parFormat.cend(); ++it) {
    QProcess p;
    p.start(QStringLiteral("soffice"),
            QStringList{QStringLiteral("-env:UserInstallation=file://") + profil.path(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), it.key(),
                        QStringLiteral("--outdir"), dossier} +
                it.value());
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return {};
  }
  if (QDir(dossier).entryList(QDir::Files).size() != kFichiers) return {};
  QFile(dossier + QStringLiteral("/complet")).open(QIODevice::WriteOnly);
  return dossier;
}

qint64 candidats() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
}

// What the word index holds: each CV indexed adds its number to the rows of its words.
qint64 tailleIndex() {
  return Sql::valeur(QStringLiteral("SELECT COALESCE(SUM(LENGTH(NumCV)), 0) FROM Lexique"))
      .toLongLong();
}

// `garder`: which files of a batch the run takes.
void integrer(benchmark::State &state, bool (*garder)(int)) {
  const QString file = AssistImport::DossierCVaIntegrer();
  qint64 fichiers = 0, crees = 0, indexe = 0, pdf = 0;
  const int lecturesAvant = ModLectureFic::Outils::LecturesPdfSeparees();
  const int demarragesAvant = ModLectureFic::Outils::DemarragesLecteurPdf();
  Support::CompteurInstructions compteur(state);
  for (auto _ : state) {
    state.PauseTiming();
    compteur.suspendre();
    const QString source = lot(g_prochainLot++);
    if (source.isEmpty()) {
      state.SkipWithError("LibreOffice could not write the CV files");
      return;
    }
    QDir().mkpath(file);
    int n = 0;
    for (const QFileInfo &f : QDir(source).entryInfoList({QStringLiteral("cv-*")}, QDir::Files)) {
      const int i = f.completeBaseName().section(u'-', 2).toInt();
      if (!garder(i)) continue;
      QFile::copy(f.absoluteFilePath(), file + QLatin1Char('/') + f.fileName());
      ++n;
      if (f.suffix() == QLatin1String("pdf")) ++pdf;
    }
    const qint64 avant = candidats(), indexAvant = tailleIndex();
    compteur.reprendre();
    state.ResumeTiming();
    const int analyses = AssistImport::IntegrationCVpourSynchro({});
    state.PauseTiming();
    compteur.suspendre();
    fichiers += n;
    crees += candidats() - avant;
    indexe += tailleIndex() - indexAvant;
    if (analyses != n || !QDir(file).isEmpty(QDir::Files)) {
      state.SkipWithError("files left in the queue");
      return;
    }
    compteur.reprendre();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(fichiers);
  state.counters["fichiers"] = double(fichiers);
  state.counters["crees"] = double(crees);
  state.counters["index_par_cv"] = fichiers ? double(indexe) / double(fichiers) : 0;
  const int lusAPart = ModLectureFic::Outils::LecturesPdfSeparees() - lecturesAvant;
  state.counters["pdf_lus_a_part"] = lusAPart;
  state.counters["lecteurs_pdf"] = ModLectureFic::Outils::DemarragesLecteurPdf() - demarragesAvant;
  if (lusAPart < pdf)
    state.SkipWithError("PDF documents read in the benchmark's own process");
  else if (pdf > 0 && state.counters["lecteurs_pdf"] > 1)
    state.SkipWithError("the PDF reader's child started again during the run");
  else if (crees < fichiers) state.SkipWithError("fewer candidates created than files");
  // A CV has far more than twenty words, each taking its number and a space.
  else if (indexe < fichiers * 20 * 2)
    state.SkipWithError("CVs missing from the word index");
}

void BM_AutoCVaIntegrer(benchmark::State &state) {
  integrer(state, [](int) { return true; });
}
BENCHMARK(BM_AutoCVaIntegrer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_AutoCVaIntegrerSansDoc(benchmark::State &state) {
  integrer(state, [](int i) { return format(i) != QLatin1String("doc"); });
}
BENCHMARK(BM_AutoCVaIntegrerSansDoc)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_AutoCVaIntegrerDoc(benchmark::State &state) {
  integrer(state, [](int i) { return format(i) == QLatin1String("doc"); });
}
BENCHMARK(BM_AutoCVaIntegrerDoc)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  // The PDF reader's child process, as the program has it beside itself.
  ModLectureFic::Outils::FixerLecteurPdf(QStringLiteral(TAMSROW_LECTEUR_PDF));
  std::optional<Support::LiaisonsProgramme> liaisons;
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [&](Support::BaseDeMesure &base, Support::Environnement &) {
        // Each CV imported joins the rows of its words: on a firm's base common words have
        // thousands of full rows.
        if (!Support::IndexerGrandeBase(base)) return false;
        // The program's bindings: the candidate writer indexes each CV through them.
        liaisons.emplace();
        // The hidden copy, as "Auto" runs: no box ever waits for an answer.
        principale().Argument = QStringLiteral("Auto");
        principale().Utilisateur = GrandeBase::UtilisateurPrincipal();
        // As the start-up does: the word processor, when installed, reads the .doc.
        principale().vIsWordInstalled = ModLectureFic::VerifierWord() ? 1 : 0;
        std::fprintf(stderr, "word processor %s\n",
                     principale().vIsWordInstalled ? "installed" : "missing");
        return true;
      },
      [&] { liaisons.reset(); });
}

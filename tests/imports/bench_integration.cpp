// Throughput of the CV integration: 1,000 generated CVs (a third each as text, PDF and Word
// files; invented people) read by the document reader and integrated by the engine into a
// local base, fresh or already holding 100,000 candidates. Counters split the time between
// reading, analysis (the text analysers alone) and the base (the rest of the engine).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/encodage.h"
#include "common/principale.h"
#include "cvanalysis/corpuscv.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "imports/assistimport.h"
#include "support/environnement.h"
#include "supportdata/basedetest.h"

namespace {

constexpr int kNombre = 1000;

// A PDF of the text's lines in Helvetica, 60 lines a page (Windows-1252 text).
QByteArray pdf(const QString &texte) {
  const QStringList lignes = texte.split(QStringLiteral("\r\n"));
  QList<QByteArray> pages;
  for (qsizetype i = 0; i < lignes.size(); i += 60) {
    QByteArray c = "BT /F1 10 Tf 12 TL 40 800 Td\n";
    for (const QString &l : lignes.mid(i, 60)) {
      QByteArray b = Systeme::VersCp1252(l);
      b.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
      c += '(' + b + ") Tj T*\n";
    }
    pages << c + "ET\n";
  }
  QByteArray out = "%PDF-1.4\n";
  QList<qsizetype> positions;
  auto objet = [&](const QByteArray &corps) {
    positions << out.size();
    out += QByteArray::number(positions.size()) + " 0 obj\n" + corps + "\nendobj\n";
  };
  const int n = int(pages.size());
  // 1 catalog, 2 pages, 3 font, then a page and its content per page.
  objet("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  for (int p = 0; p < n; ++p) kids += QByteArray::number(4 + 2 * p) + " 0 R ";
  objet("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>");
  objet("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int p = 0; p < n; ++p) {
    objet("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
          QByteArray::number(5 + 2 * p) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    objet("<< /Length " + QByteArray::number(pages[p].size()) + " >>\nstream\n" + pages[p] +
          "endstream");
  }
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(positions.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype pos : positions)
    out += QByteArray::number(pos).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(positions.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

// A Word document holding one paragraph per line.
bool docx(const QString &chemin, const QString &texte) {
  QByteArray corps;
  for (const QString &l : texte.split(QStringLiteral("\r\n")))
    corps += "<w:p><w:r><w:t xml:space=\"preserve\">" + l.toHtmlEscaped().toUtf8() +
             "</w:t></w:r></w:p>";
  const QByteArray document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
      corps + "</w:body></w:document>";
  const QByteArray types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
      "PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  // The style part every word processor writes (short documents stay above the reader's
  // 3,000-byte floor, as real ones are).
  QByteArray styles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
  for (int i = 0; i < 40; ++i)
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"Style" + QByteArray::number(i) +
              "\"><w:name w:val=\"Style " + QByteArray::number(i) + "\"/></w:style>";
  styles += "</w:styles>";
  int err = 0;
  zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto &[nom, donnees] :
       {std::pair<const char *, const QByteArray *>{"[Content_Types].xml", &types},
        {"word/document.xml", &document},
        {"word/styles.xml", &styles}}) {
    zip_source_t *s = zip_source_buffer(z, donnees->constData(), zip_uint64_t(donnees->size()), 0);
    const zip_int64_t i = zip_file_add(z, nom, s, ZIP_FL_ENC_UTF_8);
    if (i < 0)
      zip_source_free(s);
    else
      zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
  }
  return zip_close(z) == 0;
}

// The 1,000 documents, written once.
const QStringList &documents() {
  static const QStringList chemins = [] {
    QStringList l;
    const QString dossier = QDir::tempPath() + QStringLiteral("/bench_integration");
    QDir().mkpath(dossier);
    const QStringList textes = CorpusCV::generer(kNombre, 4242);
    for (int i = 0; i < textes.size(); ++i) {
      const QString base = dossier + QStringLiteral("/cv%1").arg(i, 4, 10, QLatin1Char('0'));
      QString chemin;
      if (i % 3 == 0) {
        chemin = base + QStringLiteral(".txt");
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly)) f.write(textes[i].toUtf8());
      } else if (i % 3 == 1) {
        chemin = base + QStringLiteral(".pdf");
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly)) f.write(pdf(textes[i]));
      } else {
        chemin = base + QStringLiteral(".docx");
        docx(chemin, textes[i]);
      }
      l << chemin;
    }
    return l;
  }();
  return chemins;
}

// Candidates already in the base: company, contact and CV row each, in one transaction.
void remplir(const Support::BaseDeTest &base, int nombre) {
  QSqlDatabase db = base.connexion();
  db.transaction();
  QSqlQuery soc(db), contact(db), cv(db);
  soc.prepare(QStringLiteral(
      "INSERT INTO Societes (RaisonSociale, Categorie, CP, Email) VALUES (?, 'CANDIDATS', ?, ?)"));
  contact.prepare(
      QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email) VALUES (?, ?, ?, ?)"));
  cv.prepare(
      QStringLiteral("INSERT INTO CV (NumSoc, NumContact, Nom, Prenom, CP, StatutCV, ContenuCV) "
                     "VALUES (?, ?, ?, ?, ?, 'Brouillon', ?)"));
  for (int i = 0; i < nombre; ++i) {
    const QString nom = QStringLiteral("CANDIDAT%1").arg(i);
    const QString prenom = QStringLiteral("Prenom%1").arg(i % 977);
    const QString cp = QStringLiteral("%1").arg(10000 + i % 85000);
    const QString email = QStringLiteral("candidat%1@exemple.com").arg(i);
    soc.addBindValue(QStringLiteral("PARTICULIER ") + nom);
    soc.addBindValue(cp);
    soc.addBindValue(email);
    soc.exec();
    const QVariant numSoc = soc.lastInsertId();
    contact.addBindValue(numSoc);
    contact.addBindValue(nom);
    contact.addBindValue(prenom);
    contact.addBindValue(email);
    contact.exec();
    cv.addBindValue(numSoc);
    cv.addBindValue(contact.lastInsertId());
    cv.addBindValue(nom);
    cv.addBindValue(prenom);
    cv.addBindValue(cp);
    cv.addBindValue(QStringLiteral("Titre|||||||Texte du CV de ") + nom);
    cv.exec();
  }
  db.commit();
}

void BM_Integration(benchmark::State &etat) {
  const QStringList &fichiers = documents();
  qint64 lecture = 0, analyse = 0, moteur = 0;
  int crees = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    Support::BaseDeTest base(Support::Moteur::SQLite);
    if (!base.ouverte()) {
      etat.SkipWithError(base.erreur());
      return;
    }
    QSqlQuery pragma(base.connexion());
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.finish();
    remplir(base, int(etat.range(0)));
    principale().Utilisateur = QStringLiteral("bench");
    etat.ResumeTiming();
    QElapsedTimer t;
    for (const QString &chemin : fichiers) {
      t.start();
      const QString texte = ModLectureFic::LireDocument(chemin);
      lecture += t.nsecsElapsed();
      AssistImport::Contexte ctx;
      ctx.FichierCourant = chemin;
      ctx.SourceChoisie = 0;
      t.start();
      const AssistImport::Resultat r = AssistImport::AnalyseCV(texte, false, ctx);
      moteur += t.nsecsElapsed();
      if (r.Statut == QStringLiteral("Créé")) ++crees;

      // The analysers alone on the same text (outside the measured time).
      etat.PauseTiming();
      t.start();
      benchmark::DoNotOptimize(ModTamsrow::EstCV(texte, chemin));
      benchmark::DoNotOptimize(ModTamsrow::EstLettreMotivation(texte, chemin));
      benchmark::DoNotOptimize(ModTamsrow::AnalyserIdentite(texte));
      benchmark::DoNotOptimize(ModTamsrow::DetecterSourceCV(texte));
      benchmark::DoNotOptimize(Fonctionnel::DetecterNiveau(texte));
      AssistImport::FicheCV f;
      AssistImport::CalculSecteurs(texte, f);
      benchmark::DoNotOptimize(ModTamsrow::DecouperSectionsCV(texte));
      benchmark::DoNotOptimize(ModTamsrow::EstLettreMotivation(texte, QString()));
      analyse += t.nsecsElapsed();
      etat.ResumeTiming();
    }
  }
  const double n = double(etat.iterations()) * fichiers.size();
  etat.SetItemsProcessed(int64_t(n));
  etat.counters["lecture_ms"] = double(lecture) / 1e6 / n;
  etat.counters["analyse_ms"] = double(analyse) / 1e6 / n;
  etat.counters["base_ms"] = double(moteur - analyse) / 1e6 / n;
  etat.counters["crees"] = crees / double(etat.iterations());
}
BENCHMARK(BM_Integration)
    ->Arg(0)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // The shipped lists lie beside the test executables, not beside the benchmarks.
  const QString partage = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/share");
  if (!qEnvironmentVariableIsSet("TAMSROW_SHARE") && QFileInfo(partage).isDir())
    qputenv("TAMSROW_SHARE", QFileInfo(partage).canonicalFilePath().toLocal8Bit());
  Support::Environnement env;
  documents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  QDir(QDir::tempPath() + QStringLiteral("/bench_integration")).removeRecursively();
  return 0;
}

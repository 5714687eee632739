// Speed of the CV identity reader on a three-page CV text (about 9,000 characters: an
// identity head and six years of experience, training and languages), on the small CVs
// of the corpus, and on CV heads one at a time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include "corpuscv.h"
#include "cvanalysis/identite.h"
#include "cvimport/lecturefic.h"
#include "formesgenerees.h"
#include "support/environnement.h"

namespace {

// The head of a corpus CV followed by the bodies of generated CVs (their identity lines
// left out) until the text fills three pages.
const QString &cvTroisPages() {
  static const QString texte = [] {
    QString t = CorpusCV::lire(QStringLiteral("cv01.txt"));
    const QStringList autres = CorpusCV::generer(40, 7);
    for (const QString &a : autres) {
      if (t.size() >= 9000) break;
      t += a.section(QStringLiteral("\r\n"), 7);
    }
    return t;
  }();
  return texte;
}

// How many texts give no name: the work measured must have read them.
int sansNom(const QStringList &textes) {
  int n = 0;
  for (const QString &t : textes) {
    const QString nom = ModTamsrow::AnalyserIdentite(t).Nom;
    if (nom.isEmpty() || nom == QStringLiteral("???")) ++n;
  }
  return n;
}

void BM_IdentiteTroisPages(benchmark::State &etat) {
  const QString &texte = cvTroisPages();
  for (auto _ : etat) benchmark::DoNotOptimize(ModTamsrow::AnalyserIdentiteCV(texte));
  // The head of the text is the corpus CV's: its identity must come out of the measured work.
  const ModTamsrow::IdentiteCV lu = ModTamsrow::AnalyserIdentite(texte);
  if (lu.Nom != QStringLiteral("ROUSSELOT") || lu.Email != QStringLiteral("crousselot@exemple.com"))
    etat.SkipWithError("identity not read");
  etat.counters["caracteres"] = double(texte.size());
  etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(BM_IdentiteTroisPages)->Unit(benchmark::kMicrosecond);

void BM_IdentiteCorpus(benchmark::State &etat) {
  static const QStringList textes = [] {
    QStringList l;
    for (const CorpusCV::Identite &i : CorpusCV::identites()) l << CorpusCV::lire(i.fichier);
    return l;
  }();
  for (auto _ : etat)
    for (const QString &t : textes) benchmark::DoNotOptimize(ModTamsrow::AnalyserIdentiteCV(t));
  if (sansNom(textes) > 0) etat.SkipWithError("a name not read");
  etat.SetItemsProcessed(etat.iterations() * textes.size());
}
BENCHMARK(BM_IdentiteCorpus)->Unit(benchmark::kMillisecond);

// Reads each head in turn; the time per item is the time per head. A head may lack a name,
// but the reader must find one in nearly all: fails when one head in ten or more gives none.
void lireTetes(benchmark::State &etat, const QStringList &textes) {
  for (auto _ : etat)
    for (const QString &t : textes) benchmark::DoNotOptimize(ModTamsrow::AnalyserIdentite(t));
  const int manquants = sansNom(textes);
  etat.counters["sans_nom"] = double(manquants);
  etat.SetItemsProcessed(etat.iterations() * textes.size());
  etat.counters["tetes"] = double(textes.size());
  if (textes.isEmpty() || manquants * 10 >= textes.size()) etat.SkipWithError("names not read");
}

// One CV head at a time: the heads of the second corpus, as the document reader hands
// them over.
void BM_IdentiteTetesFormes(benchmark::State &etat) {
  static const QStringList textes = [] {
    QStringList l;
    const QDir dossier(Support::fixture(QStringLiteral("cv/shapes")));
    for (const QString &f : dossier.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
      l << ModLectureFic::NettoyerCaracteres(CorpusCV::lire(QStringLiteral("shapes/") + f));
    return l;
  }();
  lireTetes(etat, textes);
}
BENCHMARK(BM_IdentiteTetesFormes)->Unit(benchmark::kMillisecond);

// The generated heads (labels, columns, national shapes of numbers and addresses).
void BM_IdentiteTetesGenerees(benchmark::State &etat) {
  static const QStringList textes = [] {
    QStringList l;
    for (const FormesGenerees::Tete &t : FormesGenerees::generer(400)) l << t.texte;
    return l;
  }();
  lireTetes(etat, textes);
}
BENCHMARK(BM_IdentiteTetesGenerees)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The reader lets window events run during its passes, as it does in the program.
  QCoreApplication app(argc, argv);
  Support::Environnement env;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

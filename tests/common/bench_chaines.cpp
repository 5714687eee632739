// Cost of the search key and of the text repair, which run inside loops over whole tables
// and on whole documents.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "common/chaines.h"
#include "common/conversions.h"
#include "support/environnement.h"

namespace {

QString texteLong(int taille) {
  const QString phrase = QStringLiteral(
      "Ingénieur d'études chez Société Générale (Paris) — 12 ans d'expérience, R&D. \r\n");
  QString t;
  while (t.size() < taille) t += phrase;
  return t.left(taille);
}

void BM_CleNomCourt(benchmark::State &etat) {
  const QString nom = QStringLiteral("Jean-François O'Neil");
  for (auto _ : etat) benchmark::DoNotOptimize(TraitementChaines::NormaliserChaine(nom));
}
BENCHMARK(BM_CleNomCourt);

void BM_CleTexte(benchmark::State &etat) {
  const QString texte = texteLong(int(etat.range(0)));
  for (auto _ : etat) benchmark::DoNotOptimize(TraitementChaines::NormaliserChaine(texte));
  etat.SetBytesProcessed(etat.iterations() * etat.range(0) * 2);
}
BENCHMARK(BM_CleTexte)->Arg(1000)->Arg(30000)->Arg(300000);

void BM_EstPrenom(benchmark::State &etat) {
  const QString mots[] = {QStringLiteral("Yvonne"), QStringLiteral("Dupont"),
                          QStringLiteral("Aaron"), QStringLiteral("Marie-Claire")};
  std::size_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(TraitementChaines::EstPrenom(mots[i++ % 4]));
  // The word lists were read: a first name is known, a surname is not.
  if (!TraitementChaines::EstPrenom(mots[0]) || TraitementChaines::EstPrenom(mots[1]))
    etat.SkipWithError("first names not read");
}
BENCHMARK(BM_EstPrenom);

void BM_DecoderTexte(benchmark::State &etat) {
  QString texte = texteLong(int(etat.range(0)));
  texte += QStringLiteral(" caf&eacute; d=E9j=E0 =\r\n");
  QString decode;
  for (auto _ : etat) decode = Systeme::DecoderTexte(texte);
  etat.SetBytesProcessed(etat.iterations() * etat.range(0) * 2);
  if (!decode.contains(QStringLiteral("café"))) etat.SkipWithError("text not decoded");
}
BENCHMARK(BM_DecoderTexte)->Arg(10000)->Arg(200000);

}  // namespace

int main(int argc, char **argv) {
  // Benchmarks sit apart from share/: read the word lists from the source tree.
  qputenv("TAMSROW_SHARE", QFile::encodeName(Support::dossierSources() + QStringLiteral("/share")));
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

// Full analysis of a typed action text, as the event card runs it on every keystroke.
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "common/horloge.h"
#include "events/analysetexte.h"

namespace {

void analyseComplete(benchmark::State &etat, const QString &texte) {
  Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
  for (auto _ : etat) {
    benchmark::DoNotOptimize(ModEvenements::AnalyserDate(texte));
    benchmark::DoNotOptimize(ModEvenements::AnalyserHeure(texte));
    benchmark::DoNotOptimize(ModEvenements::AnalyserDuree(texte));
    benchmark::DoNotOptimize(ModEvenements::DeterminerTypeAction(texte));
    benchmark::DoNotOptimize(ModEvenements::ExtraireTitre(texte));
  }
}

void BM_AnalyseTypique(benchmark::State &etat) {
  analyseComplete(etat, QStringLiteral("rappeler M. Durand mardi prochain à 14h30 pendant 1h"));
}
BENCHMARK(BM_AnalyseTypique);

void BM_AnalyseSaisieRapide(benchmark::State &etat) {
  analyseComplete(etat, QStringLiteral("Le 16/03/2026 vous avez écrit :\r\nréunion chez Pelmatic "
                                       "le 20 avril 2026 de 9h30 à 11h pour le devis"));
}
BENCHMARK(BM_AnalyseSaisieRapide);

void BM_AnalysePlage(benchmark::State &etat) {
  analyseComplete(etat, QStringLiteral("congés du 12 mars au 15 mars, jusqu'au retour"));
}
BENCHMARK(BM_AnalysePlage);

}  // namespace

BENCHMARK_MAIN();

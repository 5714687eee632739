// Speed of the candidate tree's first level on the big base (support/grandebase.h:
// 100,000 candidates, each with its company and contact; TAMSROW_BENCH_ECHELLE sizes it): the
// unfiltered builds of every grouping without cache file, the cache file read back, mode 0 on
// its design column and on job titles, a condition selecting everyone, and the next page of
// an open group. SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server
// of the test services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "candidates/cachecv.h"
#include "candidates/constructeurcv.h"
#include "common/fichiers.h"
#include "support/data/mesuresurbase.h"

using namespace ArbreCV;

namespace {

// Fails the benchmark when a build made fewer nodes than every build of the base makes (dozens
// of groups with their first candidates).
void verifierNoeuds(benchmark::State &state, int noeuds) {
  state.counters["noeuds"] = noeuds;
  if (noeuds < 20) state.SkipWithError("too few nodes built");
}

// One build on a fresh screen state; the nodes of the tree it made.
int construire(int mode, const Filtre &filtre = {}, const QString &legende = QString()) {
  Etat etat;
  etat.ModeTri = mode;
  etat.filtre = filtre;
  if (!legende.isEmpty()) etat.LegendeTri0 = legende;
  Arbre arbre;
  Constructeur c(etat, arbre);
  c.InitListeCV();
  return arbre.nombre();
}

void sansCache(benchmark::State &state, int mode, const QString &legende = QString()) {
  int noeuds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Systeme::PurgerCacheCV();
    state.ResumeTiming();
    noeuds = construire(mode, {}, legende);
  }
  verifierNoeuds(state, noeuds);
}

void BM_StatutsSansCache(benchmark::State &state) {
  sansCache(state, TriStatut);
}
BENCHMARK(BM_StatutsSansCache)->Unit(benchmark::kMillisecond);

void BM_SecteursSansCache(benchmark::State &state) {
  sansCache(state, TriSecteur);
}
BENCHMARK(BM_SecteursSansCache)->Unit(benchmark::kMillisecond);

void BM_DepartementsSansCache(benchmark::State &state) {
  sansCache(state, TriDepartement);
}
BENCHMARK(BM_DepartementsSansCache)->Unit(benchmark::kMillisecond);

void BM_AnneesSansCache(benchmark::State &state) {
  sansCache(state, TriDate);
}
BENCHMARK(BM_AnneesSansCache)->Unit(benchmark::kMillisecond);

void BM_StatutsDepuisCache(benchmark::State &state) {
  Systeme::PurgerCacheCV();
  construire(TriStatut);  // writes the file
  if (!QFile::exists(CheminCache(TriStatut))) {
    state.SkipWithError("no cache file written");
    return;
  }
  int noeuds = 0;
  for (auto _ : state) noeuds = construire(TriStatut);
  verifierNoeuds(state, noeuds);
}
BENCHMARK(BM_StatutsDepuisCache)->Unit(benchmark::kMillisecond);

// Mode 0 on its design column: one group a day of integration, every one deferred.
void BM_ChampDate(benchmark::State &state) {
  int noeuds = 0;
  for (auto _ : state) noeuds = construire(TriChamp, {}, QStringLiteral("Date"));
  verifierNoeuds(state, noeuds);
}
BENCHMARK(BM_ChampDate)->Unit(benchmark::kMillisecond);

// Mode 0 on job titles, each passed through its group key.
void BM_ChampFonction(benchmark::State &state) {
  int noeuds = 0;
  for (auto _ : state) noeuds = construire(TriChamp, {}, QStringLiteral("Fonction"));
  verifierNoeuds(state, noeuds);
}
BENCHMARK(BM_ChampFonction)->Unit(benchmark::kMillisecond);

// The obsolescence display's condition: everyone, the first page read, counts from COUNT.
void BM_ConditionTous(benchmark::State &state) {
  int noeuds = 0;
  for (auto _ : state) noeuds = construire(TriStatut, Filtre(QStringLiteral("1=1")));
  verifierNoeuds(state, noeuds);
}
BENCHMARK(BM_ConditionTous)->Unit(benchmark::kMillisecond);

void BM_ConditionTousParSecteur(benchmark::State &state) {
  int noeuds = 0;
  for (auto _ : state) noeuds = construire(TriSecteur, Filtre(QStringLiteral("1=1")));
  verifierNoeuds(state, noeuds);
}
BENCHMARK(BM_ConditionTousParSecteur)->Unit(benchmark::kMillisecond);

void BM_ConditionTousParAnnee(benchmark::State &state) {
  int noeuds = 0;
  for (auto _ : state) noeuds = construire(TriDate, Filtre(QStringLiteral("1=1")));
  verifierNoeuds(state, noeuds);
}
BENCHMARK(BM_ConditionTousParAnnee)->Unit(benchmark::kMillisecond);

// A page of 500 further candidates of the largest group, far down (the user scrolled).
void BM_PageSuivante(benchmark::State &state) {
  Etat etat;
  etat.filtre = Filtre(QStringLiteral("1=1"));
  Arbre arbre;
  Constructeur c(etat, arbre);
  c.InitListeCV();
  Noeud *groupe = arbre.noeud(QStringLiteral("Brouillon"));
  if (!groupe) {
    state.SkipWithError("no group Brouillon");
    return;
  }
  qint64 ajoutes = 0, vides = 0;
  for (auto _ : state) {
    if (!c.PeutChargerSuite(groupe)) {
      state.PauseTiming();
      c.InitListeCV();
      groupe = arbre.noeud(QStringLiteral("Brouillon"));
      state.ResumeTiming();
    }
    const int n = c.ChargerSuite(groupe);
    ajoutes += n;
    if (n <= 0) ++vides;
  }
  // Each page adds its candidates.
  state.counters["ajoutes"] = double(ajoutes);
  if (vides > 0) state.SkipWithError("a page added no candidate");
}
BENCHMARK(BM_PageSuivante)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(argc, argv, GrandeBase::OptionsBench());
}

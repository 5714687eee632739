// Speed of the candidate keyword search on the big base (support/grandebase.h: 100,000
// candidates with CV texts of 2 to 3 KB; TAMSROW_BENCH_ECHELLE sizes it), its word index made
// by the program's own rebuild: the first page of "java anglais", of a one-word, a
// common-word and a three-word search, from the call to the condition handed to the list,
// a one-word search with a status, and the next page of the one-word search. Each fails when
// the search found nobody. SQLite, or MariaDB with TAMSROW_BENCH_MARIADB=1 (the word index is
// kept on both).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "candidates/recherchemotscles.h"
#include "support/data/mesuresurbase.h"
#include "support/shell/indexgrandebase.h"

namespace {

// The candidates a condition hands to the list ("Num IN (...)").
int montres(const RemiseRecherche &r) {
  return r.filtre.sql().startsWith(QLatin1String("Num IN (")) ? int(r.filtre.sql().count(u',')) + 1
                                                              : 0;
}

void verifier(benchmark::State &state, const RemiseRecherche &r, const MoteurRechercheCV &m) {
  state.counters["montres"] = montres(r);
  state.counters["trouves"] = double(m.NbResultats);
  state.SetLabel(r.nbContacts.toStdString());
  if (r.echec)
    state.SkipWithError("search failed");
  else if (montres(r) == 0 || m.NbResultats == 0)
    state.SkipWithError("nobody found");
}

void premierePage(benchmark::State &state, const char *mots, const QStringList &statuts = {}) {
  Support::CompteurInstructions compteur(state);
  MoteurRechercheCV m;
  CriteresCV c;
  c.Competences = QString::fromUtf8(mots);
  c.Statuts = statuts;
  RemiseRecherche r;
  for (auto _ : state) {
    m.NouvelleRecherche(true);
    r = m.Soumettre(c);
  }
  verifier(state, r, m);
}

void BM_JavaAnglais(benchmark::State &state) {
  premierePage(state, "java anglais");
}
BENCHMARK(BM_JavaAnglais)->Unit(benchmark::kMillisecond);

void BM_UnMot(benchmark::State &state) {
  premierePage(state, "comptable");
}
BENCHMARK(BM_UnMot)->Unit(benchmark::kMillisecond);

void BM_MotCourant(benchmark::State &state) {
  premierePage(state, "java");
}
BENCHMARK(BM_MotCourant)->Unit(benchmark::kMillisecond);

void BM_TroisMots(benchmark::State &state) {
  premierePage(state, "java sql anglais");
}
BENCHMARK(BM_TroisMots)->Unit(benchmark::kMillisecond);

void BM_UnMotAvecCritere(benchmark::State &state) {
  premierePage(state, "comptable", {QStringLiteral("Vivier")});
}
BENCHMARK(BM_UnMotAvecCritere)->Unit(benchmark::kMillisecond);

// The next pages of the one-word search, one call each (back to page 1 when it ends).
void BM_PageSuivante(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  MoteurRechercheCV m;
  CriteresCV c;
  c.Competences = QStringLiteral("comptable");
  m.Soumettre(c);
  int pages = 0, vides = 0;
  for (auto _ : state) {
    const RemiseRecherche r = m.Soumettre(c);
    ++pages;
    if (montres(r) == 0) {
      ++vides;
      state.PauseTiming();
      compteur.suspendre();
      m.NouvelleRecherche(true);
      m.Soumettre(c);
      compteur.reprendre();
      state.ResumeTiming();
    }
  }
  if (vides * 2 > pages) state.SkipWithError("most pages empty");
}
BENCHMARK(BM_PageSuivante)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(argc, argv, GrandeBase::OptionsBench(),
                                 [](Support::BaseDeMesure &base, Support::Environnement &) {
                                   return Support::IndexerGrandeBase(base);
                                 });
}

// Speed of the candidate keyword search on a base of 100,000 candidates with their word
// index (written in bulk the way the CV import writes it: each word's numbers in rows of
// under 250 characters): the first page of a one-word, a common-word and a three-word
// search, from the call to the condition handed to the list, and the next page of the
// one-word search. SQLite (the word index is the local base's).
#include <QHash>
#include <QSqlQuery>

#include "candidates/indexmesure.h"
#include "candidates/mesurecv.h"
#include "candidates/motsclescv.h"
#include "candidates/recherchemotscles.h"
#include "data/base.h"
#include "data/sql.h"

namespace {

constexpr int kCandidats = 100000;

void premierePage(benchmark::State &state, const char *mots) {
  MoteurRechercheCV m;
  CriteresCV c;
  c.Competences = QString::fromUtf8(mots);
  RemiseRecherche r;
  for (auto _ : state) {
    m.NouvelleRecherche(true);
    r = m.Soumettre(c);
  }
  if (r.echec) state.SkipWithError("search failed");
  state.counters["numeros"] = double(r.filtre.sql().count(u',') + 1);
  state.SetLabel(r.nbContacts.toStdString());
}

void BM_UnMot(benchmark::State &state) {
  premierePage(state, "comptable");
}
BENCHMARK(BM_UnMot)->Unit(benchmark::kMillisecond);

void BM_MotCourant(benchmark::State &state) {
  premierePage(state, "java");
}
BENCHMARK(BM_MotCourant)->Unit(benchmark::kMillisecond);

void BM_TroisMots(benchmark::State &state) {
  premierePage(state, "comptable java anglais");
}
BENCHMARK(BM_TroisMots)->Unit(benchmark::kMillisecond);

void BM_UnMotAvecCritere(benchmark::State &state) {
  MoteurRechercheCV m;
  CriteresCV c;
  c.Competences = QStringLiteral("comptable");
  c.Statuts = {QStringLiteral("Actif")};
  RemiseRecherche r;
  for (auto _ : state) {
    m.NouvelleRecherche(true);
    r = m.Soumettre(c);
  }
  state.SetLabel(r.nbContacts.toStdString());
}
BENCHMARK(BM_UnMotAvecCritere)->Unit(benchmark::kMillisecond);

// The next pages of the one-word search, one call each (back to page 1 when it ends).
void BM_PageSuivante(benchmark::State &state) {
  MoteurRechercheCV m;
  CriteresCV c;
  c.Competences = QStringLiteral("comptable");
  m.Soumettre(c);
  for (auto _ : state) {
    const RemiseRecherche r = m.Soumettre(c);
    if (r.filtre.sql() == QLatin1String("Num = -1")) {
      state.PauseTiming();
      m.NouvelleRecherche(true);
      m.Soumettre(c);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PageSuivante)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return MesurerSurCandidats(argc, argv, kCandidats, "seeded and indexed", IndexerCandidats);
}

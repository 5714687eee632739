// Speed of the candidate searches as the user waits for them, on the big base
// (support/grandebase.h: 100,000 candidates, 2,000 offers; TAMSROW_BENCH_ECHELLE sizes it),
// its word index made by the program's own rebuild, with the screens and bindings the program
// starts with: an offer's "Rechercher CV" (offer -> candidates matching: the search window
// filled from the offer, the search run, the candidate list rebuilt) over the first open
// offers in turn, and the search window's "java anglais" until the list shows its first page.
// Each step ends when the event loop is idle. Fails when the lists show nobody.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <optional>

#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "common/ecrans.h"
#include "common/principale.h"
#include "data/sql.h"
#include "offers/matching.h"
#include "support/data/mesuresurbase.h"
#include "support/shell/indexgrandebase.h"
#include "support/shell/liaisonsprogramme.h"

namespace {

FormCV *ecranCV() {
  return qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
}

// The candidates the list shows ("Num IN (...)" of the page).
int montres() {
  const QString sql = ecranCV()->filtre().sql();
  return sql.startsWith(QLatin1String("Num IN (")) ? int(sql.count(u',')) + 1 : 0;
}

void attendre() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void BM_Matching(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  QList<qint64> offres;
  for (const QVariantMap &l :
       Sql::lignes(QStringLiteral("SELECT Num FROM AO WHERE EtatAO = 'Ouvert' ORDER BY Num") +
                   Sql::limite(20)))
    offres << l.value(QStringLiteral("Num")).toLongLong();
  if (offres.isEmpty()) {
    state.SkipWithError("no open offer");
    return;
  }
  qsizetype i = 0;
  int listes = 0, vides = 0;
  qint64 candidats = 0;
  for (auto _ : state) {
    MatchingAO::Matching(offres.at(i++ % offres.size()));
    attendre();
    state.PauseTiming();
    compteur.suspendre();
    const int n = montres();
    ++listes;
    candidats += n;
    if (n == 0) ++vides;
    compteur.reprendre();
    state.ResumeTiming();
  }
  state.counters["offres"] = double(offres.size());
  state.counters["montres"] = double(candidats) / double(listes);
  // Most offers find candidates (a rare trade with a place may find nobody).
  if (vides * 2 > listes) state.SkipWithError("most offers found nobody");
}
BENCHMARK(BM_Matching)->Unit(benchmark::kMillisecond);

void BM_RechercheJavaAnglais(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  auto *f = qobject_cast<FormFiltreCV *>(Ecrans::Devant(QStringLiteral("FormFiltreCV")));
  if (!f) {
    state.SkipWithError("no search window");
    return;
  }
  f->ReinitialiserValeurs();
  f->setCompetences(QStringLiteral("java anglais"));
  int n = 0;
  for (auto _ : state) {
    f->BoutonZel1_Click();
    attendre();
    state.PauseTiming();
    compteur.suspendre();
    n = montres();
    compteur.reprendre();
    state.ResumeTiming();
  }
  state.counters["montres"] = n;
  if (n == 0) state.SkipWithError("nobody shown");
}
BENCHMARK(BM_RechercheJavaAnglais)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  std::optional<Support::LiaisonsProgramme> liaisons;
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [&](Support::BaseDeMesure &base, Support::Environnement &) {
        if (!Support::IndexerGrandeBase(base)) return false;
        principale().Utilisateur = GrandeBase::UtilisateurPrincipal();
        liaisons.emplace();
        FormCV *cv = ecranCV();
        if (!cv) {
          std::fprintf(stderr, "no candidate screen\n");
          return false;
        }
        cv->show();
        attendre();
        return true;
      },
      [&] { liaisons.reset(); });
}

// Speed of the agenda's month and week views on the big base (support/grandebase.h;
// TAMSROW_BENCH_ECHELLE sizes it), for the user with the largest agenda (about 1,900 events
// in the month at full size): a whole build of the view as the user waits for it, the
// previous boxes gone, the view painted. A month must have a box for every event it shows
// (a week, at least one). SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private
// MariaDB server.
// Run under a real X server (xvfb-run) to count the window system's share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "agenda/cadreevt.h"
#include "agenda/calendrier.h"
#include "agenda/calendrierregles.h"
#include "agenda/vuemois.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

Calendrier *g_cal = nullptr;

// Events of the main user's month that its view shows: those planned, not the journal's
// (logged when they happened, at the time they were written).
int evenementsDuMois(const QDate &jour) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Utilisateur = ? AND "
                                    "DateEvenement >= ? AND DateEvenement < ? AND "
                                    "DateEvenement <> DateCreationEvt"),
                     {GrandeBase::UtilisateurPrincipal(), ReglesMois::PremierJour(jour),
                      ReglesMois::MoisSuivant(jour)})
      .toInt();
}

// One build of the view in `mode` on the reference day, painted; fails when a box is missing.
void construire(benchmark::State &state, int mode, int attendus) {
  g_cal->etat().ModeVue = mode;
  for (auto _ : state) {
    g_cal->etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    g_cal->ChargerCalendrier();
    g_cal->repaint();
    // The boxes of the previous build go now, as the event loop would take them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  const int boites = int(g_cal->cadres().size());
  state.counters["boites"] = boites;
  state.counters["evenements"] = attendus;
  if (boites < attendus) state.SkipWithError("a box is missing");
}

void BM_VueMois(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  construire(state, EtatCalendrier::Mois, evenementsDuMois(Horloge::aujourdhui()));
}
BENCHMARK(BM_VueMois)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first month a new view shows: every box made.
void BM_PremiereVueMois(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  const int attendus = evenementsDuMois(Horloge::aujourdhui());
  int boites = 0;
  for (auto _ : state) {
    auto *c = new Calendrier(g_cal->parentWidget());
    c->setGeometry(g_cal->geometry());
    c->show();
    c->etat().ModeVue = EtatCalendrier::Mois;
    c->ChargerCalendrier();
    c->repaint();
    boites = int(c->cadres().size());
    state.PauseTiming();
    compteur.suspendre();
    delete c;
    compteur.reprendre();
    state.ResumeTiming();
  }
  state.counters["boites"] = boites;
  if (boites < attendus) state.SkipWithError("a box is missing");
}
BENCHMARK(BM_PremiereVueMois)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VueSemaine(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  construire(state, EtatCalendrier::Semaine, 1);
}
BENCHMARK(BM_VueSemaine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> fenetre;
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [&](Support::BaseDeMesure &, Support::Environnement &) {
        principale().Utilisateur = GrandeBase::UtilisateurPrincipal();
        fenetre = std::make_unique<QWidget>();
        fenetre->resize(1150, 680);
        g_cal = new Calendrier(fenetre.get());
        g_cal->setGeometry(fenetre->rect());
        fenetre->show();
        return true;
      },
      [&] {
        g_cal = nullptr;
        fenetre.reset();
      });
}

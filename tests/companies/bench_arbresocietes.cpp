// Speed of a whole company tree build (ListeSocietes::InitListe, offscreen) on the big base
// (support/grandebase.h; TAMSROW_BENCH_ECHELLE sizes it): 50,000 companies, 120,000 contacts
// and the candidates' 100,000 companies and contacts.
// The company screen's builds (FormProspect::InitListe) add the alert marks: the events of
// the coming days read when the sets are empty, then the painting of every node.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <memory>

#include "common/horloge.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/formsocietes.h"
#include "companies/listesocietes.h"
#include "data/changements.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

const Support::BaseDeMesure *g_base = nullptr;
ListeSocietes *g_liste = nullptr;
FormProspect *g_ecran = nullptr;

// The nodes of the list: its roots and their children (made or waiting).
int noeudsDeListe() {
  int noeuds = g_liste->topLevelItemCount();
  for (int i = 0; i < g_liste->topLevelItemCount(); ++i)
    noeuds += g_liste->NombreEnfants(g_liste->topLevelItem(i));
  return noeuds;
}

// Builds the tree with these inputs on every iteration; reports the nodes and occurrences, and
// fails when fewer than `minimum` nodes were built (the build did not do the work).
void construire(benchmark::State &state, const ArbreSocietes::Entrees &entrees,
                double minimum = 1) {
  g_liste->entrees() = entrees;
  for (auto _ : state) {
    g_liste->InitListe();
    benchmark::DoNotOptimize(g_liste->topLevelItemCount());
  }
  const int noeuds = noeudsDeListe();
  state.counters["noeuds"] = noeuds;
  state.counters["occurrences"] = g_liste->NbOccurrences();
  if (noeuds < minimum) state.SkipWithError("too few nodes built");
}

int societes() {
  return g_base->comptes().societes;
}

ArbreSocietes::Entrees mode(int m) {
  ArbreSocietes::Entrees e;
  e.mode = m;
  return e;
}

// Categories: the count pass, then the small groups' rows.
void BM_Categories(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  construire(state, mode(1));
}
BENCHMARK(BM_Categories)->Unit(benchmark::kMillisecond);

// Companies by initial.
void BM_Societes(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  construire(state, mode(2));
}
BENCHMARK(BM_Societes)->Unit(benchmark::kMillisecond);

// Contacts by initial of the surname (the candidates' contacts with them).
void BM_Contacts(benchmark::State &state) {
  construire(state, mode(3));
}
BENCHMARK(BM_Contacts)->Unit(benchmark::kMillisecond);

// Regions: every company read and shown (all but the trash).
void BM_Regions(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  construire(state, mode(4), 0.95 * societes());
}
BENCHMARK(BM_Regions)->Unit(benchmark::kMillisecond);

// The base's share of the regions mode: its query alone, every row read.
void BM_RequeteRegions(benchmark::State &state) {
  int lignes = 0;
  for (auto _ : state) {
    QSqlQuery q = Sql::executer(QStringLiteral(
        "SELECT Num, RaisonSociale, NomContact, Categorie, Proprietaire, CP, Pays FROM Societes "
        "WHERE (Categorie IS NULL OR Categorie <> 'CANDIDATS') ORDER BY Pays, CP, RaisonSociale"));
    lignes = 0;
    while (q.next()) {
      benchmark::DoNotOptimize(q.value(1).toString());
      ++lignes;
    }
  }
  state.counters["lignes"] = lignes;
  if (lignes < 0.95 * societes()) state.SkipWithError("too few rows read");
}
BENCHMARK(BM_RequeteRegions)->Unit(benchmark::kMillisecond);

// A filter keeping every company: all of them read and shown.
void BM_FiltreToutGarde(benchmark::State &state) {
  ArbreSocietes::Entrees e = mode(1);
  e.filtre = Filtre(QStringLiteral("Categorie IS NULL OR Categorie <> 'CANDIDATS'"));
  construire(state, e, 0.95 * societes());
}
BENCHMARK(BM_FiltreToutGarde)->Unit(benchmark::kMillisecond);

// The largest category opened by the user: its rows all shown (nearly half the companies).
void BM_GrosGroupeOuvert(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  ArbreSocietes::Entrees e = mode(1);
  e.groupeOuvert = GrandeBase::GrandeCategorie();
  construire(state, e, 0.42 * societes());
}
BENCHMARK(BM_GrosGroupeOuvert)->Unit(benchmark::kMillisecond);

// A one-letter search: every company whose name holds an "a".
void BM_RechercheUneLettre(benchmark::State &state) {
  ArbreSocietes::Entrees e = mode(1);
  e.recherche = QStringLiteral("a");
  construire(state, e);
}
BENCHMARK(BM_RechercheUneLettre)->Unit(benchmark::kMillisecond);

// The company screen's build in the "Catégories" mode with its marks, as every rebuild after
// the first: more than 200 entries listed, so the sets are kept and only painted.
// Fails the benchmark when the events seeded for the alerts were not read.
void verifierAlertes(benchmark::State &state) {
  state.counters["alertes"] = double(AlertesSocietes::ensembles().alerte.size());
  state.counters["mails"] = double(AlertesSocietes::ensembles().mail.size());
  if (AlertesSocietes::ensembles().alerte.isEmpty() || AlertesSocietes::ensembles().mail.isEmpty())
    state.SkipWithError("no alert read");
}

void BM_EcranAvecAlertes(benchmark::State &state) {
  for (auto _ : state) {
    g_ecran->InitListe();
    benchmark::DoNotOptimize(g_ecran->liste->topLevelItemCount());
  }
  verifierAlertes(state);
}
BENCHMARK(BM_EcranAvecAlertes)->Unit(benchmark::kMillisecond);

// The same with the sets emptied first (the first build, a display menu changed): the events
// of the window are read again. "Toutes" (100 days ahead) reads the most.
void BM_EcranAlertesRelues(benchmark::State &state) {
  Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QString::number(state.range(0)));
  for (auto _ : state) {
    AlertesSocietes::ReinitAlertes();
    g_ecran->InitListe();
    benchmark::DoNotOptimize(g_ecran->liste->topLevelItemCount());
  }
  verifierAlertes(state);
  Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QStringLiteral("5"));
}
BENCHMARK(BM_EcranAlertesRelues)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);

// The painting pass alone over the largest tree (the "Toutes" filter keeps 50,000 companies).
void BM_PeintureGrandArbre(benchmark::State &state) {
  ArbreSocietes::Entrees e = mode(1);
  e.filtre = Filtre(QStringLiteral("Categorie IS NULL OR Categorie <> 'CANDIDATS'"));
  g_liste->entrees() = e;
  g_liste->InitListe();
  if (noeudsDeListe() < 0.95 * societes()) {
    state.SkipWithError("too few nodes to paint");
    return;
  }
  for (auto _ : state) AlertesSocietes::Peindre(g_liste, 1, AlertesSocietes::ensembles());
}
BENCHMARK(BM_PeintureGrandArbre)->Unit(benchmark::kMillisecond);

// Mails received today and planned actions of the coming days, on companies spread over the
// base (the generated events already hold actions planned long ago for every day).
void semerAlertes() {
  const QDateTime maintenant = Horloge::maintenant();
  Sql::Transaction t;
  for (int i = 0; i < 2000; ++i) {
    Sql::executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, "
                       "Detail) VALUES (?, ?, ?, ?)"),
        {1 + (i * 37) % societes(), maintenant.addSecs(-60 * i), maintenant.addSecs(-60 * i),
         QStringLiteral("E-mail de p%1@mail.fr : devis").arg(i)});
    Sql::executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, "
                                 "Detail) VALUES (?, ?, ?, ?)"),
                  {1 + (i * 53) % societes(), maintenant.addSecs(300 * i), maintenant.addDays(-2),
                   QStringLiteral("Rappeler le contact %1").arg(i)});
  }
  t.valider();
}

}  // namespace

// One look at the journal of other users' changes on the big base, with nothing new: what
// every copy pays every three seconds (Changements::kPeriodeTicks ticks of its main timer).
void BM_ReleveSansChangement(benchmark::State &state) {
  Changements::Relever();  // the position taken
  int lus = 0;
  for (auto _ : state) lus += std::max(0, Changements::Relever());
  if (lus != 0) state.SkipWithError("entries found where none were written");
}
BENCHMARK(BM_ReleveSansChangement)->Unit(benchmark::kMicrosecond);

// Ten companies renamed by another copy, then the look that brings them to the company screen:
// its tree (categories, as loaded) places each one in its group, without a rebuild. Last: it
// changes the base.
void BM_DixSocietesRenommees(benchmark::State &state) {
  Changements::Relever();
  int tour = 0;
  qint64 lus = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Sql::Transaction t;
      for (int i = 0; i < 10; ++i)
        Sql::executer(QStringLiteral("UPDATE Societes SET RaisonSociale = ? WHERE Num = ?"),
                      {QStringLiteral("Renommée %1-%2").arg(tour).arg(i),
                       1 + (tour * 10 + i) * 97 % societes()});
      t.valider();
    }
    ++tour;
    state.ResumeTiming();
    lus += std::max(0, Changements::Relever());
  }
  state.counters["entrees"] = double(lus) / double(std::max<qint64>(1, state.iterations()));
  if (lus < 10 * qint64(state.iterations())) state.SkipWithError("the renames were not read");
}
BENCHMARK(BM_DixSocietesRenommees)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> fenetre;
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [&](Support::BaseDeMesure &base, Support::Environnement &) {
        g_base = &base;
        principale().Utilisateur = GrandeBase::UtilisateurPrincipal();
        fenetre = std::make_unique<QWidget>();
        fenetre->resize(400, 700);
        g_liste = new ListeSocietes(fenetre.get());
        g_liste->resize(400, 700);
        fenetre->show();
        semerAlertes();
        Parametres::InitialiserDefauts();
        g_ecran = new FormProspect;
        g_ecran->resize(1300, 700);
        g_ecran->show();  // its load builds the tree once and fills the sets
        return true;
      },
      [&] {
        delete g_ecran;
        g_ecran = nullptr;
        g_liste = nullptr;
        fenetre.reset();
        g_base = nullptr;
      });
}

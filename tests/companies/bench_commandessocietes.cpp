// Speed of the list filters that read the events, on the full-size base
// (supportdata/basecomplete.h: 50,000 companies, 200,000 events): "Sociétés inactives" as a
// grouped maximum, against the nested form that looks up each event's company's latest date
// (for reference), and "Appels téléphoniques reçus depuis 5 jours". Each reads the companies
// the condition selects, as the tree does.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

#include "common/horloge.h"
#include "companies/filtrespredefinis.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "supportdata/basecomplete.h"
#include "supportdata/basedemesure.h"

namespace {

std::unique_ptr<Support::Environnement> g_env;
std::unique_ptr<Support::BaseDeMesure> g_base;
QDate g_limite;

void lire(benchmark::State &state, const Filtre &condition) {
  int lignes = 0;
  for (auto _ : state) {
    lignes = 0;
    QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num FROM Societes"), condition);
    while (q.next()) ++lignes;
    if (!q.isActive()) state.SkipWithError("requête refusée");
  }
  state.counters["societes"] = lignes;
}

void BM_Inactives(benchmark::State &state) {
  lire(state, FiltresPredefinis::Inactives(g_limite));
}
BENCHMARK(BM_Inactives)->Unit(benchmark::kMillisecond);

// The same selection written as a lookup of the latest date for each event of each company.
void BM_InactivesImbrique(benchmark::State &state) {
  lire(state,
       Filtre(QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS') AND Num IN (SELECT "
                             "E.NumSoc FROM Evenements E WHERE E.Num IN (SELECT EE.Num FROM "
                             "Evenements EE WHERE EE.NumSoc = E.NumSoc AND EE.DateEvenement = "
                             "(SELECT MAX(DateEvenement) FROM Evenements WHERE "
                             "Evenements.NumSoc = EE.NumSoc) AND E.DateEvenement < ?))"),
              {Sql::valeurDate(QDateTime(g_limite.addDays(1), QTime(0, 0)))}));
}
BENCHMARK(BM_InactivesImbrique)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AppelsRecus(benchmark::State &state) {
  lire(state, FiltresPredefinis::Condition(FiltresPredefinis::AppelsRecus, Horloge::maintenant()));
}
BENCHMARK(BM_AppelsRecus)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  g_env = std::make_unique<Support::Environnement>();
  g_base = std::make_unique<Support::BaseDeMesure>(*g_env);
  if (!g_base->ouverte()) {
    std::fprintf(stderr, "%s\n", g_base->erreur());
    return 1;
  }
  const qint64 remplie = Support::RemplirBaseComplete({});
  if (remplie < 0) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return 1;
  }
  // A limit that leaves about half the companies inactive: each has four events, the latest
  // ones spread over the last 50,000 half hours.
  const QDateTime dernier =
      Sql::lireDateHeure(Sql::valeur(QStringLiteral("SELECT MAX(DateEvenement) FROM Evenements")));
  g_limite = dernier.addSecs(-25000 * 1800).date();
  Horloge::fixer(dernier);
  std::fprintf(stderr, "base remplie en %lld ms\n", static_cast<long long>(remplie));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_base.reset();
  g_env.reset();
  return 0;
}

// Speed of the list filters that read the events, on the big base (support/grandebase.h;
// TAMSROW_BENCH_ECHELLE sizes it: 50,000 companies, 500,000 events at full size):
// "Sociétés inactives" as a grouped maximum, against the nested form that looks up each
// event's company's latest date (for reference), and "Appels téléphoniques reçus depuis 5
// jours". Each reads the companies the condition selects, as the tree does.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/horloge.h"
#include "companies/filtrespredefinis.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

QDate g_limite;
int g_inactives = -1;  // what the grouped form found, for the nested one to match

// Reads the companies the condition selects; fails when it selects none.
int lire(benchmark::State &state, const Filtre &condition) {
  int lignes = 0;
  for (auto _ : state) {
    lignes = 0;
    QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num FROM Societes"), condition);
    while (q.next()) ++lignes;
    if (!q.isActive()) state.SkipWithError("requête refusée");
  }
  state.counters["societes"] = lignes;
  if (lignes == 0) state.SkipWithError("no company selected");
  return lignes;
}

void BM_Inactives(benchmark::State &state) {
  g_inactives = lire(state, FiltresPredefinis::Inactives(g_limite));
}
BENCHMARK(BM_Inactives)->Unit(benchmark::kMillisecond);

// The same selection written as a lookup of the latest date for each event of each company.
void BM_InactivesImbrique(benchmark::State &state) {
  const int n = lire(
      state,
      Filtre(QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS') AND Num IN (SELECT "
                            "E.NumSoc FROM Evenements E WHERE E.Num IN (SELECT EE.Num FROM "
                            "Evenements EE WHERE EE.NumSoc = E.NumSoc AND EE.DateEvenement = "
                            "(SELECT MAX(DateEvenement) FROM Evenements WHERE "
                            "Evenements.NumSoc = EE.NumSoc) AND E.DateEvenement < ?))"),
             {Sql::valeurDate(QDateTime(g_limite.addDays(1), QTime(0, 0)))}));
  if (g_inactives >= 0 && n != g_inactives) state.SkipWithError("not the grouped form's companies");
}
BENCHMARK(BM_InactivesImbrique)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AppelsRecus(benchmark::State &state) {
  lire(state, FiltresPredefinis::Condition(FiltresPredefinis::AppelsRecus, Horloge::maintenant()));
}
BENCHMARK(BM_AppelsRecus)->Unit(benchmark::kMillisecond);

// The day that leaves about half the business companies with events inactive: the median of
// their latest event dates.
QDate limiteMediane(int societes) {
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT MAX(DateEvenement) FROM Evenements WHERE "
                                             "NumSoc <= ? GROUP BY NumSoc"),
                              {societes});
  std::vector<QDate> dernieres;
  while (q.next()) dernieres.push_back(Sql::lireDateHeure(q.value(0)).date());
  if (dernieres.empty()) return QDate();
  const auto milieu = dernieres.begin() + qsizetype(dernieres.size() / 2);
  std::nth_element(dernieres.begin(), milieu, dernieres.end());
  return *milieu;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // The clock stays on the base's reference day (the environment's).
  return Support::MesurerSurBase(argc, argv, GrandeBase::OptionsBench(),
                                 [](Support::BaseDeMesure &base, Support::Environnement &) {
                                   g_limite = limiteMediane(base.comptes().societes);
                                   if (!g_limite.isValid()) {
                                     std::fprintf(stderr, "base de mesure sans événement\n");
                                     return false;
                                   }
                                   return true;
                                 });
}

// Speed of the list print on 50,000 companies: the query read with the service restriction
// and the page built (what ImprimerRequete does before the print steps), and the page alone.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// The service benchmark expects exactly four fifths of this number, so it should stay a multiple
// of 5.
constexpr int kSocietes = 50000;

std::unique_ptr<Support::Environnement> g_env;
std::unique_ptr<Support::BaseDeTest> g_base;

// Rows are derived from the index alone, with no random draw, so each run measures identical data.
bool remplir() {
  static const char *const villes[] = {"Paris", "Lyon", "Créteil", "Saint-Étienne", "Nantes"};
  static const char *const categories[] = {"CLIENT", "PROSPECT", "FOURNISSEUR", "PARTENAIRE"};
  // Cities and owners both cycle on i % 5 and move in step: an empty owner always goes with Paris.
  // Each owner value gets 10,000 rows. The service benchmark counts on exactly one of the five
  // being hidden; the fourth is the only one that is neither empty, nor the current user, nor
  // prefixed with the service name.
  static const char *const proprietaires[] = {"", "Paul", "VENTE-Nord", "Zoé", "VENTE-Sud"};
  Sql::Transaction tr;
  // Row 0 gets postcode 10000 and telephone 0140000000, row 49,999 gets 59999 and 0140049999, so
  // both keep a constant width. Every name contains an ampersand and accents. Creation dates
  // repeat after 2,000 days, and the null time becomes midnight.
  for (int i = 0; i < kSocietes; ++i)
    if (Sql::inserer(QStringLiteral("Societes"),
                     {{"RaisonSociale", QStringLiteral("Société n°%1 & associés").arg(i)},
                      {"Ville", QString::fromUtf8(villes[i % 5])},
                      {"CP", QStringLiteral("%1").arg(10000 + i % 80000)},
                      {"Telephone", QStringLiteral("01%1").arg(40000000 + i)},
                      {"Categorie", QString::fromUtf8(categories[i % 4])},
                      {"Proprietaire", QString::fromUtf8(proprietaires[i % 5])},
                      {"Effectif", i % 300},
                      {"DateCreation", QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime())}}) <
        0)
      return false;
  return tr.valider();
}

// No seeded city is Lille, so the condition removes nothing but still makes the query carry a
// bound value. Sorting first on the column aliased Rupture keeps rows of the same category
// together.
const Filtre kRequete(
    QStringLiteral(
        "SELECT Categorie AS Rupture, RaisonSociale, CP, Ville, Telephone, Effectif, DateCreation "
        "FROM Societes WHERE Ville <> ? ORDER BY Categorie, RaisonSociale"),
    {QStringLiteral("Lille")});

// Every company readable (a user without service): 50,000 rows.
void BM_ListeSocietes(benchmark::State &etat) {
  // Kept outside the loop because each table dies with its iteration, and the count is needed
  // afterwards.
  qsizetype lignes = 0;
  for (auto _ : etat) {
    const ModImpression::Tableau t = ModImpression::LireRequete(kRequete);
    benchmark::DoNotOptimize(ModImpression::PageRequete(QStringLiteral("Liste des sociétés"), t));
    lignes = t.lignes.size();
  }
  // A partial read would look fast, so a wrong count turns the result into an error.
  if (lignes != kSocietes) etat.SkipWithError("a company is missing from the list");
}
BENCHMARK(BM_ListeSocietes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A user of service "VENTE": the restriction keeps 40,000 of them.
void BM_ListeSocietesService(benchmark::State &etat) {
  qsizetype lignes = 0;
  // The visibility rule is rebuilt in every pass, so its cost is part of the time.
  for (auto _ : etat) {
    // The list print's query with the service's one condition on companies.
    const Filtre vues =
        Visibilite::Regle::avec(QStringLiteral("Paul"), QStringLiteral("VENTE"), {true, true})
            .societes(QStringLiteral("Societes"));
    // The parentheses keep an OR inside the service's condition from escaping the AND. Values are
    // bound by position: Lille comes first because its placeholder precedes those of vues.
    const ModImpression::Tableau t = ModImpression::LireRequete(Filtre(
        QStringLiteral("SELECT Categorie AS Rupture, RaisonSociale, CP, Ville, Telephone, "
                       "Effectif, DateCreation FROM Societes WHERE Ville <> ? AND (") +
            vues.sql() + QStringLiteral(") ORDER BY Categorie, RaisonSociale"),
        QVariantList{QStringLiteral("Lille")} + vues.valeurs()));
    benchmark::DoNotOptimize(ModImpression::PageRequete(QStringLiteral("Liste des sociétés"), t));
    lignes = t.lignes.size();
  }
  // 50,000 * 4 / 5 gives 40,000 rows; more would mean the restriction leaks, fewer that it hides
  // too much.
  if (lignes != kSocietes * 4 / 5) etat.SkipWithError("not the service's companies");
}
BENCHMARK(BM_ListeSocietesService)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page alone, from rows already read.
void BM_PageSeule(benchmark::State &etat) {
  // Read once before the loop, so no database work enters the timing.
  const ModImpression::Tableau t = ModImpression::LireRequete(kRequete);
  qsizetype taille = 0;
  for (auto _ : etat) {
    const QString page = ModImpression::PageRequete(QStringLiteral("Liste des sociétés"), t);
    taille = page.size();
    benchmark::DoNotOptimize(page);
  }
  etat.counters["caracteres"] = double(taille);
  // The floor of 40 characters per company, 2,000,000 in all, catches a page that was cut short
  // even when the table itself is complete.
  if (t.lignes.size() != kSocietes || taille < kSocietes * 40)
    etat.SkipWithError("the page does not hold every company");
}
BENCHMARK(BM_PageSeule)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  g_env = std::make_unique<Support::Environnement>();
  const bool maria = qEnvironmentVariableIntValue("TAMSROW_BENCH_MARIADB") == 1;
  g_base = std::make_unique<Support::BaseDeTest>(maria ? Support::Moteur::MariaDB
                                                       : Support::Moteur::SQLite);
  if (!g_base->ouverte()) {
    std::fprintf(stderr, "%s\n", g_base->erreur());
    return 1;
  }
  Fonctionnel::UtiliserConnexion(g_base->nomConnexion());
  principale().Chemin = g_base->dossier();
  // The user must be set before the benchmarks run. It is the same name as one of the seeded
  // owners and as the user given to the service's rule.
  principale().Utilisateur = QStringLiteral("Paul");
  if (!remplir()) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return 1;
  }
  // Runs only once the base is filled, because all three benchmarks compare their row count with
  // the seeded total.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_base.reset();
  g_env.reset();
  return 0;
}

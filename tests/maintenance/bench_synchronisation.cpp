// A synchronisation pass copying 10,000 companies, each with 2 contacts and 5 events, from
// another base file into an empty base in use (SQLite; MariaDB too with
// TAMSROW_BENCH_MARIADB=1). Target: under 60 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "autrebase.h"
#include "common/horloge.h"
#include "maintenance/synchronisation.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

constexpr int kSocietes = 10000;

std::unique_ptr<Support::Environnement> g_env;
std::unique_ptr<Support::AutreBase> g_source;

void remplir(Support::AutreBase &a) {
  const QDateTime hier = Horloge::maintenant().addDays(-1);
  QSqlQuery(a.connexion()).exec(QStringLiteral("BEGIN"));
  for (int i = 0; i < kSocietes; ++i) {
    const qint64 s = a.inserer(QStringLiteral("Societes"),
                               {{"RaisonSociale", QStringLiteral("Société %1").arg(i)},
                                {"CP", QStringLiteral("%1").arg(35000 + i % 900)},
                                {"Ville", "Rennes"},
                                {"Adresse1", QStringLiteral("%1 rue de la Paix").arg(i)},
                                {"Telephone", "0299000000"},
                                {"Email", QStringLiteral("contact@societe%1.fr").arg(i)},
                                {"Categorie", "Prospect"},
                                {"DateCreation", hier}});
    for (int c = 0; c < 2; ++c)
      a.inserer(QStringLiteral("Contacts"),
                {{"NumSoc", s},
                 {"Nom", QStringLiteral("Nom%1-%2").arg(i).arg(c)},
                 {"Prenom", "Jean"},
                 {"Email", QStringLiteral("c%1@societe%2.fr").arg(c).arg(i)},
                 {"Fonction", "Directeur"}});
    for (int e = 0; e < 5; ++e)
      a.inserer(QStringLiteral("Evenements"),
                {{"NumSoc", s},
                 {"DateEvenement", hier.addSecs(3600 * e)},
                 {"DateCreationEvt", hier},
                 {"Detail", QStringLiteral("Appel %1 : point sur le projet en cours").arg(e)},
                 {"Utilisateur", "Léa"}});
  }
  QSqlQuery(a.connexion()).exec(QStringLiteral("COMMIT"));
}

void passe(benchmark::State &state, Support::Moteur moteur) {
  int societes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto base = std::make_unique<Support::BaseDeTest>(moteur);
    if (!base->ouverte()) {
      state.SkipWithError(base->erreur());
      return;
    }
    // The base in use as the program opens it (data/base.cpp).
    if (moteur == Support::Moteur::SQLite) {
      QSqlQuery q(base->connexion());
      q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
      q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    state.ResumeTiming();
    Synchronisation::Parametres p;
    p.autreBase = g_source->fichier();
    p.jours = QStringLiteral("5");
    const Synchronisation::Resultat r = Synchronisation::SynchroniserBases(p);
    societes = r.societes;
    state.PauseTiming();
    if (r.societes != kSocietes || r.contacts != 2 * kSocietes || r.evenements != 5 * kSocietes)
      state.SkipWithError("copie incomplète");
    base.reset();
    state.ResumeTiming();
  }
  state.counters["societes"] = societes;
}

void BM_SynchronisationSQLite(benchmark::State &state) {
  passe(state, Support::Moteur::SQLite);
}
BENCHMARK(BM_SynchronisationSQLite)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_SynchronisationMariaDB(benchmark::State &state) {
  if (qEnvironmentVariable("TAMSROW_BENCH_MARIADB") != QLatin1String("1")) {
    state.SkipWithError("TAMSROW_BENCH_MARIADB=1 pour MariaDB");
    return;
  }
  passe(state, Support::Moteur::MariaDB);
}
BENCHMARK(BM_SynchronisationMariaDB)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  g_env = std::make_unique<Support::Environnement>();
  g_source = std::make_unique<Support::AutreBase>(g_env->nouveauDossier(QStringLiteral("source")));
  remplir(*g_source);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_source.reset();
  g_env.reset();
  return 0;
}

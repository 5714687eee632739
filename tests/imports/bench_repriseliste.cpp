// The list import of a 10,000-row text file (companies, contacts, remarks and event dates;
// one row in five adds a contact to a company of an earlier row) into an empty base: the
// analysis and the whole run, as the window's "Intégrer" does. TAMSROW_BENCH_MARIADB=1
// measures on MariaDB.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "common/principale.h"
#include "data/sql.h"
#include "imports/repriseliste.h"
#include "support/environnement.h"
#include "supportdata/basedemesure.h"

namespace {

constexpr int kLignes = 10000;

QString g_fichier;

void ecrireFichier(const QString &chemin) {
  QByteArray t =
      "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email;T\xC3\xA9l\xC3\xA9phone;CP;Ville;"
      "Remarques;Date\r\n";
  static const char *prenoms[] = {"Jean", "Marie", "Paul", "Sophie", "Luc", "Anne", "Marc"};
  for (int i = 0; i < kLignes; ++i) {
    const int soc = i % 8000;
    t += QStringLiteral(
             "Entreprise %1 SARL;Nom%2;%3;contact%2@entreprise%1.fr;01 42 %4 %5 %6;"
             "%7;Ville %8;\"Rencontré au salon; rappeler en %9\";%10/%11/2025\r\n")
             .arg(soc)
             .arg(i)
             .arg(QLatin1String(prenoms[i % 7]))
             .arg(10 + i % 90)
             .arg(10 + (i / 90) % 90)
             .arg(10 + i % 89)
             .arg(75000 + (soc % 20) * 10)
             .arg(soc % 20)
             .arg(i % 12 + 1)
             .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
             .toUtf8();
  }
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(t);
}

void vider() {
  for (const char *table : {"Evenements", "Contacts", "Societes"})
    Sql::executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

void BM_ImportCsv10000(benchmark::State &state) {
  int integres = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vider();
    state.ResumeTiming();
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = g_fichier;
    RepriseListe::AnalyserFichier(e);
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    integres = r.integres;
  }
  state.counters["integres"] = integres;
  state.counters["societes"] =
      double(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toLongLong());
}
BENCHMARK(BM_ImportCsv10000)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Support::Environnement env;
  Support::BaseDeMesure base(env);
  if (!base.ouverte()) {
    std::fprintf(stderr, "%s\n", base.erreur());
    return 1;
  }
  principale().Utilisateur = QStringLiteral("Mesure");
  g_fichier = env.nouveauDossier(QStringLiteral("import")) + QStringLiteral("/clients.csv");
  ecrireFichier(g_fichier);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

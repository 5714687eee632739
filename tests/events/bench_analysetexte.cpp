// Full analysis of a typed action text, as the event card runs it on every keystroke, and the
// company lookup of the same text on a local base of a few thousand companies.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>

#include "common/horloge.h"
#include "data/base.h"
#include "data/schema.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "support/environnement.h"

namespace {

const QString Typique = QStringLiteral("rappeler M. Durand mardi prochain à 14h30 pendant 1h");

void analyseComplete(benchmark::State &etat, const QString &texte) {
  Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
  for (auto _ : etat) {
    benchmark::DoNotOptimize(ModEvenements::AnalyserDate(texte));
    benchmark::DoNotOptimize(ModEvenements::AnalyserHeure(texte));
    benchmark::DoNotOptimize(ModEvenements::AnalyserDuree(texte));
    benchmark::DoNotOptimize(ModEvenements::DeterminerTypeAction(texte));
    benchmark::DoNotOptimize(ModEvenements::ExtraireTitre(texte));
  }
  // Each text names a day: the measured work must have read it.
  if (ModEvenements::AnalyserDate(texte).isEmpty()) etat.SkipWithError("no date read");
}

void BM_AnalyseTypique(benchmark::State &etat) {
  analyseComplete(etat, Typique);
}
BENCHMARK(BM_AnalyseTypique);

void BM_AnalyseSaisieRapide(benchmark::State &etat) {
  analyseComplete(etat, QStringLiteral("Le 16/03/2026 vous avez écrit :\r\nréunion chez Pelmatic "
                                       "le 20 avril 2026 de 9h30 à 11h pour le devis"));
}
BENCHMARK(BM_AnalyseSaisieRapide);

void BM_AnalysePlage(benchmark::State &etat) {
  analyseComplete(etat, QStringLiteral("congés du 12 mars au 15 mars, jusqu'au retour"));
}
BENCHMARK(BM_AnalysePlage);

// A local base with 3,000 companies of two contacts each; the contact "Durand" is the last one.
void BM_SocieteDuTexte(benchmark::State &etat) {
  Support::Environnement env;
  const QString nom = QStringLiteral("bench_societes");
  {
    QSqlDatabase db = Support::ouvrirSqlite(
        env.nouveauDossier(QStringLiteral("base")) + QStringLiteral("/Quelvar.dat"), nom);
    if (!db.isOpen() || !Schema::creerTables(db)) {
      etat.SkipWithError("base locale impossible");
      return;
    }
  }
  Fonctionnel::UtiliserConnexion(nom);
  qint64 attendue = 0;  // the company of the contact "Durand"
  {
    Sql::Transaction tr;
    for (int i = 1; i <= 3000; ++i) {
      const qint64 soc =
          Sql::inserer(QStringLiteral("Societes"),
                       {{QStringLiteral("RaisonSociale"), QStringLiteral("Société %1").arg(i)}});
      for (int k = 0; k < 2; ++k)
        Sql::inserer(
            QStringLiteral("Contacts"),
            {{QStringLiteral("NumSoc"), soc},
             {QStringLiteral("Prenom"), QStringLiteral("Prénom%1").arg(i)},
             {QStringLiteral("Nom"),
              i == 3000 && k == 1 ? QStringLiteral("Durand") : QStringLiteral("Nom%1").arg(i)}});
      if (i == 3000) attendue = soc;
    }
    tr.valider();
  }
  qint64 trouvee = -1;
  for (auto _ : etat) benchmark::DoNotOptimize(trouvee = ModEvenements::TrouverSocieteTexte(Typique));
  if (attendue <= 0 || trouvee != attendue) etat.SkipWithError("the contact's company not found");
  Fonctionnel::UtiliserConnexion(QString());
  Fonctionnel::FermerBase();
  QSqlDatabase::removeDatabase(nom);
}
BENCHMARK(BM_SocieteDuTexte);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Speed of a company display on the card (AfficherItem, animation off): a
// company with 25 contacts and 10,000 events in a base of 50,000 companies.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <cstdio>

#include "common/horloge.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "supportdata/basecomplete.h"
#include "supportdata/basedemesure.h"

namespace {

FormProspect *g_ecran = nullptr;
constexpr qint64 kSociete = 4321;

bool semer() {
  Sql::Transaction t;
  for (int i = 0; i < 24; ++i)
    if (Sql::inserer(QStringLiteral("Contacts"),
                     {{QStringLiteral("NumSoc"), kSociete},
                      {QStringLiteral("Nom"), QStringLiteral("Contact%1").arg(i)},
                      {QStringLiteral("Prenom"), QStringLiteral("Prénom%1").arg(i)},
                      {QStringLiteral("Telephone"),
                       QStringLiteral("01456789%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {QStringLiteral("Email"), QStringLiteral("c%1@societe.fr").arg(i)},
                      {QStringLiteral("Fonction"), QStringLiteral("DRH")}}) < 0)
      return false;
  const QDateTime maintenant = Horloge::maintenant();
  for (int debut = 0; debut < 10000; debut += 500) {
    QStringList lignes;
    QVariantList valeurs;
    for (int i = debut; i < debut + 500; ++i) {
      lignes << QStringLiteral("(?, ?, ?, ?, ?)");
      valeurs << kSociete << maintenant.addSecs(-3600 * i) << maintenant.addSecs(-3600 * i)
              << QStringLiteral("Appel téléphonique n°%1\r\nRappeler la semaine prochaine").arg(i)
              << QStringLiteral("bench");
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, "
                                      "DateCreationEvt, Detail, Utilisateur) VALUES ") +
                           lignes.join(QLatin1Char(',')),
                       valeurs)
             .isActive())
      return false;
  }
  return t.valider();
}

// One display of the company (no animation: the display does not come from the tree).
void BM_AfficherItem(benchmark::State &state) {
  for (auto _ : state) {
    g_ecran->AfficherItem(kSociete);
    benchmark::DoNotOptimize(g_ecran->Carte->NbCartes);
  }
  state.counters["cartes"] = g_ecran->Carte->NbCartes;
  state.counters["contacts"] = g_ecran->Carte->ListeContacts->count();
  // The company shown with its own contact and the 24 added.
  if (g_ecran->Num() != QString::number(kSociete) || g_ecran->Carte->ListeContacts->count() != 25)
    state.SkipWithError("the company is not shown");
}
BENCHMARK(BM_AfficherItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two companies shown in turn (the card emptied and filled again each time).
void BM_AfficherDeuxSocietes(benchmark::State &state) {
  for (auto _ : state) {
    g_ecran->AfficherItem(kSociete);
    g_ecran->AfficherItem(kSociete + 1);
  }
  if (g_ecran->Num() != QString::number(kSociete + 1) || g_ecran->Carte->ListeContacts->count() < 1)
    state.SkipWithError("the second company is not shown");
}
BENCHMARK(BM_AfficherDeuxSocietes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  auto env = std::make_unique<Support::Environnement>();
  auto base = std::make_unique<Support::BaseDeMesure>(*env);
  if (!base->ouverte()) {
    std::fprintf(stderr, "%s\n", base->erreur());
    return 1;
  }
  Support::TailleBase taille;
  taille.candidats = 1000;
  taille.evenements = 20000;
  taille.liens = 0;
  taille.mots = 0;
  taille.messages = 0;
  const qint64 remplie = Support::RemplirBaseComplete(taille);
  if (remplie < 0 || !semer()) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return 1;
  }
  std::fprintf(stderr, "base remplie en %lld ms\n", static_cast<long long>(remplie));
  Parametres::InitialiserDefauts();
  g_ecran = new FormProspect;
  g_ecran->resize(1350, 660);
  g_ecran->show();
  g_ecran->Carte->Timer1->stop();
  benchmark::RunSpecifiedBenchmarks();
  delete g_ecran;
  benchmark::Shutdown();
  base.reset();
  env.reset();
  return 0;
}

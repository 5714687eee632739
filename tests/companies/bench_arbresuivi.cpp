// Speed of the follow-up tree of a company of the big base (support/grandebase.h:
// 50,000 companies and 500,000 events at full size; TAMSROW_BENCH_ECHELLE sizes it) whose
// events are replaced by 10,000: the builder alone and the card's whole rebuild, without and
// with show-all, newest first. SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on MariaDB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "common/horloge.h"
#include "companies/arbresuivi.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

FormProspect *g_ecran = nullptr;
qint64 g_societe = 0;  // a business company from the middle of the numbers
constexpr int kEvenements = 10000;

bool semer() {
  Sql::Transaction t;
  if (!Sql::executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc = ?"), {g_societe})
           .isActive())
    return false;
  const QDateTime maintenant = Horloge::maintenant();
  const QStringList textes = {
      QStringLiteral("Appel téléphonique de M. Durand n°%1\r\nRappeler la semaine prochaine"),
      QStringLiteral("Réunion de suivi %1\r\nSalle B avec la direction des achats et le "
                     "service juridique pour le renouvellement du contrat cadre"),
      QStringLiteral("Envoi du devis %1\r\nRemise de 5 % accordée"),
      QStringLiteral("(PRC12) Relance client %1\r\nétape"),
  };
  for (int debut = 0; debut < kEvenements; debut += 500) {
    QStringList lignes;
    QVariantList valeurs;
    for (int i = debut; i < debut + 500; ++i) {
      lignes << QStringLiteral("(?, ?, ?, ?, ?)");
      valeurs << g_societe << maintenant.addSecs(-1800 * i) << maintenant.addSecs(-1800 * i - 60)
              << textes.at(i % textes.size()).arg(i) << QStringLiteral("bench");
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

ArbreSuivi::Entrees entrees(bool tout) {
  ArbreSuivi::Entrees e;
  e.numSoc = g_societe;
  e.toutEvenement = tout;
  e.anteChrono = true;
  e.largeurTwips = 8500;
  return e;
}

// The builder: the read of the base and the nodes.
void BM_Construire(benchmark::State &state) {
  const ArbreSuivi::Entrees e = entrees(state.range(0) != 0);
  ArbreSuivi::Resultat r;
  for (auto _ : state) {
    r = ArbreSuivi::Construire(e);
    benchmark::DoNotOptimize(r.noeuds.size());
  }
  state.counters["noeuds"] = double(r.noeuds.size());
  state.counters["lus"] = r.lus;
  // Every event of the company with show-all, some without: a process step goes to the
  // processes list, any other event to the tree.
  const auto evenements = std::count_if(r.noeuds.cbegin(), r.noeuds.cend(), [](const auto &n) {
    return n.genre == ArbreSuivi::Genre::Evenement;
  });
  const qsizetype vus = evenements + r.processus.size();
  if (e.toutEvenement ? vus != kEvenements : evenements < 1)
    state.SkipWithError("events missing from the tree");
}
BENCHMARK(BM_Construire)
    ->ArgName("tout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The card's rebuild (InitSuivi): the builder and the tree widget filled.
void BM_InitSuivi(benchmark::State &state) {
  g_ecran->ToutEvenement->setChecked(state.range(0) != 0);
  for (auto _ : state) {
    g_ecran->InitSuivi();
    benchmark::DoNotOptimize(g_ecran->Carte->ListeSuivi->topLevelItemCount());
  }
  const int racines = g_ecran->Carte->ListeSuivi->topLevelItemCount();
  state.counters["racines"] = racines;
  // The card shows the roots the builder makes.
  const ArbreSuivi::Resultat r = ArbreSuivi::Construire(entrees(state.range(0) != 0));
  const auto attendues = std::count_if(r.noeuds.cbegin(), r.noeuds.cend(),
                                       [](const auto &n) { return n.parent.isEmpty(); });
  if (racines < 1 || racines != attendues) state.SkipWithError("the card's tree is not filled");
}
BENCHMARK(BM_InitSuivi)
    ->ArgName("tout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [](Support::BaseDeMesure &base, Support::Environnement &) {
        g_societe = std::max(1, base.comptes().societes / 2);
        if (!semer()) {
          std::fprintf(stderr, "base de mesure impossible à remplir\n");
          return false;
        }
        Parametres::InitialiserDefauts();
        Parametres::FixerValeur(QStringLiteral("AnteChrono"), QStringLiteral("1"));
        g_ecran = new FormProspect;
        g_ecran->resize(1350, 660);
        g_ecran->show();
        g_ecran->Carte->Timer1->stop();
        g_ecran->setNum(g_societe);
        return true;
      },
      [] {
        delete g_ecran;
        g_ecran = nullptr;
      });
}

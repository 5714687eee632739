// Speed of "Recalcul de l'index des CV": the word index rebuilt from 10,000 generated CVs of
// about 2,500 characters each (target: under 60 s on the local base).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

#include "data/sql.h"
#include "settings/reglesmaintenance.h"
#include "support/environnement.h"
#include "supportdata/basedemesure.h"

namespace {

constexpr int kBenchCV = 10000;

// A CV of the usual sections, its words drawn from a vocabulary of recruitment terms and a
// long tail of rarer words.
QString benchReindex_cv(QRandomGenerator &g) {
  static const QStringList communs = {
      QStringLiteral("Développeur"), QStringLiteral("Ingénieur"),  QStringLiteral("Java"),
      QStringLiteral("SQL"),         QStringLiteral("Linux"),      QStringLiteral("projet"),
      QStringLiteral("gestion"),     QStringLiteral("équipe"),     QStringLiteral("client"),
      QStringLiteral("anglais"),     QStringLiteral("commercial"), QStringLiteral("comptable"),
      QStringLiteral("logistique"),  QStringLiteral("formation"),  QStringLiteral("master"),
      QStringLiteral("licence"),     QStringLiteral("stage"),      QStringLiteral("responsable"),
      QStringLiteral("chef"),        QStringLiteral("analyse"),    QStringLiteral("réseaux"),
      QStringLiteral("maintenance"), QStringLiteral("production"), QStringLiteral("qualité"),
      QStringLiteral("achats"),      QStringLiteral("vente"),      QStringLiteral("marketing"),
      QStringLiteral("Python"),      QStringLiteral("Excel"),      QStringLiteral("SAP")};
  QString t = QStringLiteral("Curriculum vitae\r\nExpériences professionnelles\r\n");
  while (t.size() < 2500) {
    const quint32 n = g.bounded(100);
    if (n < 70)
      t += communs.at(int(g.bounded(communs.size())));
    else
      t += QStringLiteral("terme%1").arg(g.bounded(20000));
    t += g.bounded(12) == 0 ? QStringLiteral(".\r\n") : QStringLiteral(" ");
  }
  return t;
}

bool benchReindex_semer() {
  QRandomGenerator g(42);
  Sql::Transaction t;
  for (int debut = 0; debut < kBenchCV; debut += 200) {
    QStringList lignes;
    QVariantList valeurs;
    for (int i = debut; i < debut + 200; ++i) {
      lignes << QStringLiteral("(?)");
      valeurs << benchReindex_cv(g);
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO CV (ContenuCV) VALUES ") + lignes.join(QLatin1Char(',')),
                       valeurs)
             .isActive())
      return false;
  }
  return t.valider();
}

struct BenchReindexBanc {
  int argc = 1;
  char nom[24] = "bench_reindexation";
  char *argv[2] = {nom, nullptr};
  QCoreApplication *app = nullptr;
  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeMesure> base;
  bool pret = false;

  BenchReindexBanc() {
    app = new QCoreApplication(argc, argv);
    env = std::make_unique<Support::Environnement>();
    base = std::make_unique<Support::BaseDeMesure>(*env);
    if (!base->ouverte()) {
      std::fprintf(stderr, "%s\n", base->erreur());
      return;
    }
    pret = benchReindex_semer();
    if (!pret) std::fprintf(stderr, "base de mesure impossible à remplir\n");
  }
  ~BenchReindexBanc() {
    base.reset();
    env.reset();
    delete app;
  }
};

void BM_ReindexerCV(benchmark::State &state) {
  static BenchReindexBanc banc;
  if (!banc.pret) {
    state.SkipWithError("base de mesure indisponible");
    return;
  }
  qint64 lus = 0;
  for (auto _ : state) {
    if (ReglesMaintenance::Reindexer({}, false, &lus) != ReglesMaintenance::IssueIndex::Terminee)
      state.SkipWithError("recalcul en échec");
  }
  state.counters["cv"] = double(lus);
  state.counters["lignes"] = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Lexique")).toDouble();
}
BENCHMARK(BM_ReindexerCV)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The candidate step of the takeover on 1,000 generated old candidates (invented people,
// section texts and journals of two dated entries, one attached file named each), into a
// fresh base of each engine. The old base is written once with the tests' Jet writer; its
// reading is measured apart.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>

#include "common/principale.h"
#include "data/sql.h"
#include "imports/mdblecture.h"
#include "imports/reprisebase.h"
#include "jet/baseancienne.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

constexpr int kNombre = 1000;

// Qt and the test environment, made at the first benchmark and kept to the end.
struct Preparation {
  int argc = 1;
  char nom[20] = "bench_reprisebase";
  char *argv[2] = {nom, nullptr};
  QCoreApplication app{argc, argv};
  std::unique_ptr<Support::Environnement> env;
  Preparation() {
    // The shipped lists lie beside the test executables, not beside the benchmarks.
    const QString partage =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/share");
    if (!qEnvironmentVariableIsSet("TAMSROW_SHARE") && QFileInfo(partage).isDir())
      qputenv("TAMSROW_SHARE", QFileInfo(partage).canonicalFilePath().toLocal8Bit());
    env = std::make_unique<Support::Environnement>();
  }
  ~Preparation() {
    QDir(QDir::tempPath() + QStringLiteral("/bench_reprisebase")).removeRecursively();
  }
};

const QString &ancienne() {
  static Preparation preparation;
  static const QString chemin =
      BaseAncienne::Ecrire(QDir::tempPath() + QStringLiteral("/bench_reprisebase"),
                           {BaseAncienne::CandidatsGeneres(kNombre)});
  return chemin;
}

void BM_LectureAncienne(benchmark::State &etat) {
  for (auto _ : etat) {
    Mdb::Base b;
    if (!b.ouvrir(ancienne())) {
      etat.SkipWithError("base illisible");
      return;
    }
    benchmark::DoNotOptimize(b.lire(QStringLiteral("CV")).lignes.size());
  }
  etat.SetItemsProcessed(int64_t(etat.iterations()) * kNombre);
}

void BM_RepriseCandidats(benchmark::State &etat) {
  const QString zel = ancienne();
  if (zel.isEmpty()) {
    etat.SkipWithError("base ancienne non écrite");
    return;
  }
  const auto moteur = etat.range(0) == 0 ? Support::Moteur::SQLite : Support::Moteur::MariaDB;
  qint64 crees = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    Support::BaseDeTest base(moteur);
    if (!base.ouverte()) {
      etat.SkipWithError(base.erreur());
      return;
    }
    if (moteur == Support::Moteur::SQLite) {
      QSqlQuery pragma(base.connexion());
      pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
      pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    principale().Utilisateur = QStringLiteral("bench");
    RepriseBase::Parametres p;
    p.CheminZel = zel;
    p.Options[RepriseBase::OptionCandidats] = true;
    RepriseBase::Suivi s;
    etat.ResumeTiming();
    RepriseBase::RepriseZel(p, s);
    etat.PauseTiming();
    crees = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
    etat.ResumeTiming();
  }
  etat.SetItemsProcessed(int64_t(etat.iterations()) * kNombre);
  etat.counters["crees"] = double(crees);
}

BENCHMARK(BM_LectureAncienne)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RepriseCandidats)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

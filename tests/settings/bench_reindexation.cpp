// Speed and memory of "Recalcul de l'index des CV" on the big base (support/grandebase.h:
// 100,000 candidates with CV texts of 2 to 3 KB; TAMSROW_BENCH_ECHELLE sizes it): the word
// index rebuilt from every CV as the settings' command runs it, its question answered. The
// run fails when it read fewer CVs than the base holds or wrote too few rows. Counters: the
// CVs read, the rows written, the process's peak memory during the rebuild, and the processor
// time of all its threads (which the machine's other work does not lengthen, as it does the
// time waited).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

#include "data/sql.h"
#include "settings/reglesmaintenance.h"
#include "support/data/mesuresurbase.h"

namespace {

Support::BaseDeMesure *g_base = nullptr;

// Peak resident memory of the process in megabytes since the last reset.
double picMemoire() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Starts a new peak from the memory in use now: what the process freed before (the big base's
// generator, run in this process when its cached file is missing, with its page cache of
// 256 MB) goes back to the system first, so that the peak is the rebuild's, not what the
// allocator kept of the generator.
void remettrePic() {
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Processor time of every thread of the process so far, in seconds.
double tempsProcesseur() {
  rusage r{};
  if (getrusage(RUSAGE_SELF, &r) != 0) return 0;
  const auto secondes = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return secondes(r.ru_utime) + secondes(r.ru_stime);
}

void BM_ReindexerCV(benchmark::State &state) {
  qint64 lus = 0;
  double pic = 0, processeur = 0;
  for (auto _ : state) {
    state.PauseTiming();
    remettrePic();
    state.ResumeTiming();
    const double debut = tempsProcesseur();
    if (ReglesMaintenance::Reindexer({}, {}, &lus) != ReglesMaintenance::IssueIndex::Terminee) {
      state.SkipWithError("recalcul en échec");
      return;
    }
    processeur += tempsProcesseur() - debut;
    pic = std::max(pic, picMemoire());
  }
  const double lignes = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Lexique")).toDouble();
  state.counters["cv"] = double(lus);
  state.counters["lignes"] = lignes;
  state.counters["pic_Mo"] = pic;
  state.counters["processeur_s"] = processeur / double(state.iterations());
  // Every CV read, and at least one row of numbers per hundred CVs.
  if (lus != g_base->comptes().candidats || lignes < lus / 100.0)
    state.SkipWithError("index incomplet");
}
BENCHMARK(BM_ReindexerCV)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [](Support::BaseDeMesure &base, Support::Environnement &) {
        g_base = &base;
        return true;
      },
      [] { g_base = nullptr; });
}

#pragma once
// The main() of a benchmark measured on a base: Google Benchmark's flags read, the environment
// and the base of measurement made once (support/data/basedemesure.h: the big base of
// `grande`, or an empty base without it), `preparer` run on it, the selected benchmarks run,
// then `finir` (what the preparation made that must go before the base closes) and the base
// closed before Qt's globals go. The caller makes the application first (QApplication for
// screens) on the same `argc`, which loses Google Benchmark's flags as `argv` does. Returns
// main()'s code: 1, with the reason on the error output, when the base could not be opened or
// `preparer` returned false (having written its own reason; nothing is measured then, and
// `finir` still runs).
//   int main(int argc, char **argv) {
//     QCoreApplication app(argc, argv);
//     return Support::MesurerSurBase(argc, argv, GrandeBase::OptionsBench(),
//                                    [](Support::BaseDeMesure &base, Support::Environnement &) {
//                                      return Support::IndexerGrandeBase(base);
//                                    });
//   }
// Header only: the benchmarks alone link Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "support/data/basedemesure.h"
#include "support/environnement.h"
#include "support/proxylent.h"

namespace Support {

using PreparationMesure = std::function<bool(BaseDeMesure &, Environnement &)>;

inline int MesurerSurBase(int &argc, char **argv, const std::optional<GrandeBase::Options> &grande,
                          const PreparationMesure &preparer = {},
                          const std::function<void()> &finir = {}) {
  benchmark::Initialize(&argc, argv);
  Environnement env;
  std::optional<BaseDeMesure> base;
  if (grande)
    base.emplace(env, *grande);
  else
    base.emplace(env);
  if (!base->ouverte()) {
    std::fprintf(stderr, "%s\n", base->erreur());
    return 1;
  }
  const bool pret = !preparer || preparer(*base, env);
  if (pret) benchmark::RunSpecifiedBenchmarks();
  if (finir) finir();
  benchmark::Shutdown();
  return pret ? 0 : 1;
}

// The statements a benchmark sends the server, when it runs through the delaying relay
// (TAMSROW_BENCH_LATENCE), and on MariaDB the processor time the server spent meanwhile
// (beside the "CPU" column, the program's own thread): made at the start of the benchmark's
// body, it writes the counters "instructions", "allers_retours" and "serveur_ms" per iteration
// when it goes. What runs between suspendre() and reprendre() (beside PauseTiming and
// ResumeTiming) is not counted.
//   void BM_X(benchmark::State &state) {
//     Support::CompteurInstructions compteur(state);
//     for (auto _ : state) ...
class CompteurInstructions {
 public:
  explicit CompteurInstructions(benchmark::State &state) : m_state(state) {
    m_base = BaseDeMesure::courante();
    m_proxy = m_base ? m_base->proxy() : nullptr;
    m_serveur = m_base && m_base->tempsServeur() >= 0;
    reprendre();
  }
  ~CompteurInstructions() {
    suspendre();
    if (m_state.iterations() == 0) return;
    const double n = double(m_state.iterations());
    if (m_serveur) m_state.counters["serveur_ms"] = double(m_tempsServeur) / n;
    if (!m_proxy) return;
    m_state.counters["instructions"] = double(m_instructions) / n;
    m_state.counters["allers_retours"] = double(m_allersRetours) / n;
  }
  CompteurInstructions(const CompteurInstructions &) = delete;
  CompteurInstructions &operator=(const CompteurInstructions &) = delete;

  void suspendre() {
    if (!m_enCours) return;
    if (m_serveur) {
      const qint64 fin = m_base->tempsServeur();
      // A server gone meanwhile gives no figure rather than a false one.
      if (fin < 0)
        m_serveur = false;
      else
        m_tempsServeur += fin - m_debutServeur;
    }
    if (m_proxy) {
      const ComptesProxy fin = m_proxy->comptes();
      m_instructions += fin.instructions - m_debut.instructions;
      m_allersRetours += fin.allersRetours - m_debut.allersRetours;
    }
    m_enCours = false;
  }
  // The server's processor time counted so far (ms), -1 when it cannot be read (SQLite).
  double serveurMs() const { return m_serveur ? double(m_tempsServeur) : -1; }
  void reprendre() {
    if (m_enCours || (!m_proxy && !m_serveur)) return;
    if (m_proxy) m_debut = m_proxy->comptes();
    if (m_serveur) {
      m_debutServeur = m_base->tempsServeur();
      m_serveur = m_debutServeur >= 0;
    }
    m_enCours = true;
  }

 private:
  benchmark::State &m_state;
  BaseDeMesure *m_base = nullptr;
  ProxyLent *m_proxy = nullptr;
  bool m_serveur = false;  // the server's processor time can be read
  ComptesProxy m_debut;
  qint64 m_debutServeur = 0;
  qint64 m_instructions = 0, m_allersRetours = 0, m_tempsServeur = 0;
  bool m_enCours = false;
};

}  // namespace Support

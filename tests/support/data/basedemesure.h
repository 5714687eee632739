#pragma once
// The base a benchmark measures on, opened once in its main():
//   Support::Environnement env;
//   Support::BaseDeMesure base(env);
//   if (!base.ouverte()) { std::fprintf(stderr, "%s\n", base.erreur()); return 1; }
// By default the local base as the program opens it (WAL, its pragmas; not a test connection)
// in a folder of `env`, with its PJ folders; with TAMSROW_BENCH_MARIADB=1 a fresh database on
// the private MariaDB server of the test services. Either way the base waits as the program's
// does, and the shipped files are read from the source tree (benchmarks sit apart from share/).
// With TAMSROW_BENCH_LATENCE=n (MariaDB) the benchmarks reach the server through a relay that
// delays every packet n ms each way (support/proxylent.h), as a local network would, and the
// relay counts their statements (Support::CompteurInstructions in mesuresurbase.h).
#include <QByteArray>
#include <memory>

#include "support/grandebase.h"

namespace Support {

class BaseDeTest;
class Environnement;
class ProxyLent;

class BaseDeMesure {
 public:
  explicit BaseDeMesure(const Environnement &env);
  // The big base of `grande` (support/grandebase.h): the cached file copied into the folder,
  // or on MariaDB written into the fresh database.
  BaseDeMesure(const Environnement &env, const GrandeBase::Options &grande);
  // Closes the base.
  ~BaseDeMesure();
  BaseDeMesure(const BaseDeMesure &) = delete;
  BaseDeMesure &operator=(const BaseDeMesure &) = delete;

  bool ouverte() const { return m_ouverte; }
  const char *erreur() const { return m_erreur.constData(); }
  // What the big base holds (zero counts for an empty base).
  const GrandeBase::Comptes &comptes() const { return m_comptes; }
  // The relay the benchmarks go through (TAMSROW_BENCH_LATENCE), else nullptr.
  ProxyLent *proxy() const { return m_proxy.get(); }
  // The processor time, in milliseconds, the private MariaDB server of the test services has
  // spent since it started (all its threads); -1 on SQLite, or when that server's process
  // cannot be read (another machine, no pid file).
  qint64 tempsServeur() const;
  // The base being measured, for the counters of the benchmarks (nullptr outside one).
  static BaseDeMesure *courante();

 private:
  // Through the relay when TAMSROW_BENCH_LATENCE asks for it (MariaDB).
  void relayer();
  std::unique_ptr<BaseDeTest> m_maria;
  std::unique_ptr<ProxyLent> m_proxy;
  bool m_ouverte = false;
  QByteArray m_erreur;
  GrandeBase::Comptes m_comptes;
};

}  // namespace Support

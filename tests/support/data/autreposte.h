#pragma once
// A second workstation on the base of a test: a connection of its own to the same SQLite file
// or MariaDB database, which becomes the shared handle for the time of a step, so that the
// program's own code runs as another user's copy would:
//   Support::AutrePoste b(base);
//   QVERIFY2(b.ouvert(), b.erreur());
//   b.faire([] { Fiches::Societes().ecrire(num, {{"Telephone", "02"}}); });
#include <QSqlDatabase>
#include <QString>

#include "support/data/basedetest.h"

namespace Support {

class AutrePoste {
 public:
  explicit AutrePoste(const BaseDeTest &base);
  // Beside the program's own shared handle `base` (a journey): the handle goes back to the
  // program's rules after each step.
  explicit AutrePoste(const QSqlDatabase &base);
  ~AutrePoste();
  AutrePoste(const AutrePoste &) = delete;
  AutrePoste &operator=(const AutrePoste &) = delete;

  bool ouvert() const { return m_ouvert; }
  const char *erreur() const { return m_erreur.constData(); }
  QSqlDatabase connexion() const;

  // Runs `f` with this workstation's connection as the shared handle, then gives the test's
  // own connection back (also when `f` throws), and returns what `f` returns.
  template <class F>
  auto faire(F f) {
    Bascule b(*this);
    return f();
  }

 private:
  struct Bascule {
    explicit Bascule(const AutrePoste &p);
    ~Bascule();
    QString m_retour;
  };
  void ouvrir(const QSqlDatabase &modele);
  QString m_nom, m_nomBase;
  bool m_ouvert = false;
  QByteArray m_erreur;
};

}  // namespace Support

#pragma once
// The acting user of a test restricted to his service: "Jean" of VENTES, every right held but
// the two that let him see companies and candidates of other services. Everything is set back
// when it goes out of scope.
#include <QStringList>

#include "common/principale.h"
#include "data/parametres.h"

namespace Support {

class UtilisateurRestreint {
 public:
  UtilisateurRestreint() {
    principale().Utilisateur = QStringLiteral("Jean");
    QStringList d;
    for (int i = 0; i < 18; ++i)
      d << (i == 16 || i == 17 ? QStringLiteral("0") : QStringLiteral("1"));
    principale().Droits = d.join(u';') + u';';
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
  }
  ~UtilisateurRestreint() {
    Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    principale().reinitialiser();
  }
  UtilisateurRestreint(const UtilisateurRestreint &) = delete;
  UtilisateurRestreint &operator=(const UtilisateurRestreint &) = delete;
};

}  // namespace Support

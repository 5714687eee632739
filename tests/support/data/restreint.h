#pragma once
// The acting user of a test restricted to his service: "Jean" of VENTES, every right held but
// the two that let him see companies and candidates of other services. Everything is set back
// when it goes out of scope.
#include <QStringList>
#include <utility>

#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"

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

  // The users of the two services the tests' companies belong to: "Jean" of VENTES (the one
  // restricted) and "Marc" of ACHATS, whose companies Jean may not see.
  static void SemerServices() {
    for (const auto &[utilisateur, service] :
         {std::pair{QStringLiteral("Jean"), QStringLiteral("VENTES")},
          std::pair{QStringLiteral("Marc"), QStringLiteral("ACHATS")}})
      Sql::inserer(QStringLiteral("Utilisateurs"),
                   {{QStringLiteral("UserName"), utilisateur.toLower()},
                    {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                    {QStringLiteral("Utilisateur"), utilisateur},
                    {QStringLiteral("Parametres"),
                     QStringLiteral("MonService=") + service + QStringLiteral("\r\n")}});
  }
};

}  // namespace Support

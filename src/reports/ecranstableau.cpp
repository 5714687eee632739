/*
 * Registers the two statistics screens by name, each with a function that creates a new window
 * when called.
 */
#include "reports/ecranstableau.h"

#include "common/ecrans.h"
#include "reports/formstatcom.h"
#include "reports/formstats.h"

namespace Tableau {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormStats"), [] { return new FormStats; });
  Ecrans::Enregistrer(QStringLiteral("FormStatCom"), [] { return new FormStatCom; });
}

}  // namespace Tableau

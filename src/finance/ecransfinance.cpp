/*
 * Puts a factory for FormDetailFinance in the screen registry under that name.
 */
#include "finance/ecransfinance.h"

#include "common/ecrans.h"
#include "finance/formdetailfinance.h"

namespace Finance {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormDetailFinance"), [] { return new FormDetailFinance; });
}

}  // namespace Finance

// The integration of received mail tied to the copy's modes, the company tree's marks and the
// telephony's lookup of a number.
#include "companies/alertessocietes.h"
#include "courrierrecu/integrationcourrier.h"
#include "courrierrecu/liensintegration.h"
#include "shell/appels.h"
#include "shell/liaisons.h"
#include "shell/modes.h"

namespace Shell {

void LierCourrierRecu() {
  Modes::operations().MAJbaseCourrier = [] { CourrierRecu::MAJbaseCourrier(); };
  CourrierRecu::AjoutAlerte.Lier([](qint64 numSoc) { AlertesSocietes::AjoutAlerte(numSoc); });
  CourrierRecu::ChercherContactParTel.Lier(
      [](const QString &numero) { return ModTelephone::ChercherContactParTel(numero); });
}

}  // namespace Shell

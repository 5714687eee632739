// The integration of received mail tied to the hidden retrieval window (which the copy's
// modes, the menus and the import assistant call), the company tree's marks and the
// telephony's lookup of a number.
#include "companies/alertessocietes.h"
#include "mailintake/integrationcourrier.h"
#include "mailintake/liensintegration.h"
#include "mail/recupmails.h"
#include "shell/appels.h"
#include "shell/liaisons.h"

namespace Shell {

void LierCourrierRecu() {
  RecupMails::MAJbaseCourrier.Lier([] { CourrierRecu::MAJbaseCourrier(); });
  CourrierRecu::AjoutAlerte.Lier([](qint64 numSoc) { AlertesSocietes::AjoutAlerte(numSoc); });
  CourrierRecu::ChercherContactParTel.Lier(
      [](const QString &numero) { return ModTelephone::ChercherContactParTel(numero); });
}

}  // namespace Shell

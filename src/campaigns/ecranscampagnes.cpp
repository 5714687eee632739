/*
 * Makes the campaign window available in the screen registry under its name.
 */
#include "campaigns/ecranscampagnes.h"

#include "campaigns/formmailing.h"
#include "common/ecrans.h"

namespace Campagnes {

// Must run before a caller asks the registry for "FormMailing".
void EnregistrerEcrans() {
  // The registry receives a factory, so registering builds no window.
  Ecrans::Enregistrer(QStringLiteral("FormMailing"), [] { return new FormMailing; });
}

}  // namespace Campagnes

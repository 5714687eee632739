/*
 * Registers the factory that creates a FormMailing window under that name.
 */
#include "campagnes/ecranscampagnes.h"

#include "campagnes/formmailing.h"
#include "common/ecrans.h"

namespace Campagnes {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormMailing"), [] { return new FormMailing; });
}

}  // namespace Campagnes

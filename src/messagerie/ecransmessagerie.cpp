/*
 * Registers the messaging form under its own name, with a factory that builds a new one per call.
 */
#include "messagerie/ecransmessagerie.h"

#include "common/ecrans.h"
#include "messagerie/formmessagerie.h"

namespace Messagerie {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(FormMessagerie::Nom(), [] { return new FormMessagerie; });
}

}  // namespace Messagerie

/*
 * Ties the mailbox window's name to a function creating a new parentless window.
 */
#include "mailbox/ecransmessagerie.h"

#include "common/ecrans.h"
#include "mailbox/formmessagerie.h"

namespace Messagerie {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(FormMessagerie::Nom(), [] { return new FormMessagerie; });
}

}  // namespace Messagerie

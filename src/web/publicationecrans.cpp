/*
 * Forwards one start-up call to the three screens' own registration functions, in a fixed order.
 */
#include "web/publicationecrans.h"

#include "web/formaffectation.h"
#include "web/formnewweb.h"
#include "web/formpublicationao.h"

namespace Publication {

void EnregistrerEcrans() {
  NavWeb::EnregistrerEcran();
  Publication::EnregistrerEcran();
  Affectation::EnregistrerEcran();
}

}  // namespace Publication

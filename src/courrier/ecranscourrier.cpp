/*
 * Registers the three mail and template windows under their class names, each with a function that
 * builds a new window whenever it is called.
 */
#include "courrier/ecranscourrier.h"

#include "common/ecrans.h"
#include "courrier/formenvoicourrier.h"
#include "courrier/formenvoimail.h"
#include "courrier/formnewmodeles.h"

namespace Courrier {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormNewModeles"), [] { return new FormNewModeles; });
  Ecrans::Enregistrer(QStringLiteral("FormEnvoiCourrier"), [] { return new FormEnvoiCourrier; });
  Ecrans::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new FormEnvoiMail; });
}

}  // namespace Courrier

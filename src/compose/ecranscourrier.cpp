/*
 * Registers a factory for each of three windows, so that the template editor, the letter window
 * and the mail composer can be created by name.
 */
#include "compose/ecranscourrier.h"

#include "common/ecrans.h"
#include "compose/formenvoicourrier.h"
#include "compose/formenvoimail.h"
#include "compose/formnewmodeles.h"

namespace Courrier {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormNewModeles"), [] { return new FormNewModeles; });
  Ecrans::Enregistrer(QStringLiteral("FormEnvoiCourrier"), [] { return new FormEnvoiCourrier; });
  Ecrans::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new FormEnvoiMail; });
}

}  // namespace Courrier

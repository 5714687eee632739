#include "agenda/ecransagenda.h"

#include "agenda/formaction.h"
#include "agenda/formlisteactions.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "events/analysetexte.h"

namespace Agenda {

void EnregistrerEcrans() {
  qRegisterMetaType<GrilleMois::Cellules>();
  Ecrans::Enregistrer(QStringLiteral("FormAction"), [] { return new FormAction; });
  ListeActions::EnregistrerEcran();
  // A date analysis with no day named falls back on the day of the card that is shown.
  ModEvenements::DefinirEtatEcrans(
      {{}, [] {
         const QWidget *fiche = Systeme::FeuilleChargee(QStringLiteral("FormAction"));
         return fiche && fiche->isVisible() ? fiche->property("JourJ").toString() : QString();
       }});
}

}  // namespace Agenda

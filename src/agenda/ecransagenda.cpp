#include "agenda/ecransagenda.h"

#include "agenda/formaction.h"
#include "agenda/formjourcalendrier.h"
#include "agenda/formlisteactions.h"
#include "agenda/formnewcal.h"
#include "agenda/interactionagenda.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "data/parametres.h"
#include "events/analysetexte.h"
#include "mailfolder/rdvoutlook.h"

namespace Agenda {

void EnregistrerEcrans() {
  qRegisterMetaType<GrilleMois::Cellules>();
  Ecrans::Enregistrer(QStringLiteral("FormAction"), [] { return new FormAction; });
  ListeActions::EnregistrerEcran();
  Ecrans::Enregistrer(QStringLiteral("FormJourCalendrier"), [] { return new FormJourCalendrier; });
  Ecrans::Enregistrer(QStringLiteral("FormNewCal"), [] { return new FormNewCal; });
  // With events mirrored into the calendar folder, the week shows its appointments too.
  VuesAgenda::PlacerRdvOutlook.Lier([](GrilleSemaine &g, const QDate &debut, const QDate &fin) {
    if (!Parametres::Coche(QStringLiteral("MAJOutlook"))) return;
    InteractionAgenda::PlacerRendezVous(
        g, debut, Outlook::RendezVousEntre(QDateTime(debut, QTime(0, 0)), QDateTime(fin, QTime(0, 0))));
  });
  // A date analysis with no day named falls back on the day of the card that is shown.
  ModEvenements::DefinirEtatEcrans(
      {{}, [] {
         const QWidget *fiche = Systeme::FeuilleChargee(QStringLiteral("FormAction"));
         return fiche && fiche->isVisible() ? fiche->property("JourJ").toString() : QString();
       }});
}

}  // namespace Agenda

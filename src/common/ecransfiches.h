#pragma once
// The record screens, reached from every folder without their headers: a company shown on
// the company screen, a candidate on the candidate screen (each loaded when absent, not
// brought to the front), and their lists built again; an offer on the offer card. Bound by the
// shell to FormProspect, FormCV and FormAO (src/shell/liaisons.cpp); unbound, nothing is shown.
#include <QtGlobal>

#include "common/operation.h"

namespace Ecrans {

extern Operation<void(qint64 numSoc)> AfficherSociete;
extern Operation<void(qint64 numCV)> AfficherCandidat;
extern Operation<void()> RechargerSocietes;
extern Operation<void()> RechargerCandidats;

// Parts of the company screen shown again when it is loaded (its events, alerts, finance
// panel), and the candidate screen's offer links read again or one candidate marked in its
// list; nothing when the screen is not loaded.
extern Operation<void()> RafraichirSuiviSociete;
extern Operation<void()> RafraichirAlertesSociete;
extern Operation<void()> RafraichirFinanceSociete;
extern Operation<void()> RechargerAffectationsCandidats;
extern Operation<void(qint64 numCV, bool pressenti)> MarquerAffectationCandidat;

// The campaign list built again and the candidate filter's values reset, each screen loaded
// when absent (not brought to the front).
extern Operation<void()> RechargerCampagne;
extern Operation<void()> ReinitialiserFiltreCandidats;

// The offer card: an offer shown (the card loaded when absent; callers bring it to the front
// first), false when it could not be; and the offer it shows, 0 for none or when not loaded.
extern Operation<bool(qint64 numAO)> AfficherOffre;
extern Operation<qint64()> OffreAffichee;

// The event card: a stored event shown (the card loaded when absent; callers bring it to the
// front first), opened from company `numSoc`'s screen (-1 from a contact's private company).
extern Operation<void(qint64 numEvt, qint64 numSoc)> AfficherEvenement;

// Whether a campaign is being sent on the campaign screen (false when it is not loaded): a
// screen that would unload it (a list import) keeps it then.
extern Operation<bool()> CampagneEnCours;

}  // namespace Ecrans

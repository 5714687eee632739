#pragma once
// The agenda folder's screens in the screen registry, and what they reach above them.
#include <QString>

#include "common/operation.h"

namespace Agenda {

// Registers the agenda screens (the event card FormAction) in place of their placeholders,
// and lets the date analysis read the event card's day while the card is shown.
void EnregistrerEcrans();

// The home screen brought to the front on a section of the guide ("rSR"...). Bound by the
// shell to FormAccueil::AfficherSection; unbound it does nothing.
extern Operation<void(const QString &ancre)> AfficherSectionGuide;

}  // namespace Agenda

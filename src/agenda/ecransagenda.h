#pragma once
// The agenda folder's screens in the screen registry, and what they reach above them.
#include <QString>

namespace Agenda {

// Registers the agenda screens (the event card FormAction, the action list, the day view
// FormJourCalendrier and the agenda window FormNewCal) in place of their placeholders,
// and lets the date analysis read the event card's day while the card is shown.
void EnregistrerEcrans();

}  // namespace Agenda

#pragma once
// The agenda views follow other users' events (data/changements.h): each lot touching
// Evenements reaches the views that show the days it touched, and the month marks the action
// list keeps in files (its cache) for those days, whether the list is open or not.
#include <QDate>
#include <QList>

#include "data/changements.h"

namespace VuesAgenda {

// The days a lot's events stood on before it and stand on now, each once, in order.
QList<QDate> JoursTouches(const Changements::Lot &lot);

// Brings every open agenda view and this user's month marks up to date with `lot`: the action
// list refreshes the days touched in its month (other months lose their cache file, read
// again from the base when shown), the week view re-reads the events in its week, the month
// and planning views are read again when they show a day touched, the day view when it shows
// one. A lot that asks for everything to be read again does so for all of them. The main
// window hands it every lot.
void SuivreChangements(const Changements::Lot &lot);

}  // namespace VuesAgenda

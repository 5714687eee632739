#pragma once
// The program's one clock. Every "now" and "today" goes through it so that tests can
// set the time; dates and numbers are written with the French locale whatever the machine's.
#include <QDateTime>
#include <QLocale>

namespace Horloge {

// Current local date and time (the set time when a test fixed it).
QDateTime maintenant();
// Current local date.
QDate aujourdhui();
// Fixes the clock at `instant` (tests). The clock then stands still until avancer() or liberer().
void fixer(const QDateTime &instant);
// Moves a fixed clock forward by `ms` milliseconds; no effect on the real clock.
void avancer(qint64 ms);
// Returns to the system clock.
void liberer();
bool estFixee();

// The French locale used for every date, hour and number shown or parsed.
const QLocale &localeFr();

}  // namespace Horloge

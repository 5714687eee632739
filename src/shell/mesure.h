#pragma once
// A timed run of the program as a user waits, for scripts/bench: with TAMSROW_MESURE naming
// a file, the program writes there how long the start-up took until its window was shown and
// its event loop idle, and its memory then; with TAMSROW_MESURE_ECRANS it then opens the main
// screens one after the other (each step ends when the loop is idle again) and writes each
// wait and the memory after it. It quits once done. Without TAMSROW_MESURE nothing changes.
//
// The lines written: "<etape> <ms> <rss Mo> <pic Mo> <cpu ms>" (the last: processor time of
// the interface thread, what the machine's other work does not change), the first "demarrage";
// a step whose screen does not show what it was asked for writes no figures (see
// TravailManquant), nor one during which the main window was destroyed and made again
// ("fenetre-refaite": the user saw it vanish).
// Steps of TAMSROW_MESURE_ECRANS (comma separated): "icone:N" clicks icon N of the main window,
// "mois" shows the agenda's month view, "tri:N" clicks sort option N of the company tree, "groupe"
// opens the company tree's largest group, any other word brings that screen to the front;
// "tout" is every main screen with those steps. TAMSROW_MESURE_PAUSE: milliseconds the run waits
// after each step but the start-up before the next one, as a user reads a screen (0 by default).
// TAMSROW_MESURE_HORLOGE: each step's start and end on the monotonic clock, to stderr ("etape
// NOM debut fin", in seconds), to find it in a profiler's timeline.
#include <QString>
#include <QStringList>

class FenetrePrincipale;

namespace Mesure {

// Reads the environment and, when asked, follows the start-up of `fenetre`. Called after the
// start-up, before the event loop.
void Armer(FenetrePrincipale *fenetre);

// The steps of "tout".
QStringList TousLesEcrans();

// What step `etape` left undone, in one word ("arbre-vide", "groupe-ferme"...); empty when
// its screen shows what it was asked for. Such a step writes "echec:<etape>:<word>" instead
// of its figures, and the program ends with code 1.
QString TravailManquant(const QString &etape);

// Memory of this process from /proc: resident and peak resident set, in megabytes.
struct Memoire {
  double rss = 0, pic = 0;
};
Memoire MemoireCourante();

}  // namespace Mesure

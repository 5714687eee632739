#pragma once
// Boxes in front of whatever the program shows. A box (the message box, a question, a file or
// print dialog: any dialog, any modal window, any window marked as a box) comes in front of the
// program's windows as it shows and takes the keyboard; a box shown while another waits comes
// in front of it, the older one no longer raising itself over it, and gets the front back once
// the newer one is answered. While a box waits, another window of the program that takes the
// keyboard (a click on the window under it, that window closed) gives it back to the box. The
// windows that stay over all others (the splash, the cover of a screen switch) step back while a
// box shows: the splash is hidden and comes back once the last box is answered, the cover goes; a
// box shown over another window that stays on top (the alert pop-up, a picker) is lifted to its
// level. One filter on the application holds the rule for every box.
#include <QList>
#include <functional>

class QWidget;

namespace PremierPlan {

// Installs the filter on the running application (once; later calls do nothing).
void Installer();

// Marks `w`, a window with no dialog class of its own (the program's message box), as a box.
void MarquerBoite(QWidget *w);
// Whether the window `w` is a box: a dialog, a modal window or a window marked as a box.
bool EstBoite(const QWidget *w);

// Marks `w`, a window that stays over all others, as stepping back while a box shows: hidden
// until the last box is answered, or, given `fermer`, closed by it (a cover that has no use
// once a box asks something).
void ReculerDevantLesBoites(QWidget *w, std::function<void()> fermer = {});
// Shows `w` (a window marked above) now, or once the last box is answered when a box shows.
void Montrer(QWidget *w);
// Hides `w` and drops a show that waits for the boxes to be answered.
void Masquer(QWidget *w);

// The boxes shown, the oldest first; the last is the box in front.
QList<QWidget *> BoitesOuvertes();
// The box in front, or nullptr when none shows.
QWidget *BoiteDevant();
// Raises `boite` when it is the box in front; an older box left under a newer one stays there.
void GarderDevant(QWidget *boite);

}  // namespace PremierPlan

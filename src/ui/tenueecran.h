#pragma once
// Windows stay on the screen they open on: a window shown larger than the free part of its
// screen (less the taskbars) is brought down to it, never below its own least size, and one
// that stands out of it is moved back in (the main window places itself). A window places
// itself as it opens (centred on the main window, at its saved place): the check comes once
// more after that. One filter on the application serves every window; pop-up menus, tooltips
// and the splash are left as they are.
#include <QRect>
#include <QSize>

class QWidget;

namespace TenueEcran {

// Where a window of outer size `cadre` (its frame included) at `coin`, whose frame adds
// `marges` to its inner size and which cannot be smaller than `minimum` (inner), stands in
// `libre`: its inner size and the outer top-left corner. The size is cut to what `libre`
// holds (never below `minimum`), then the corner moved so that the frame lies inside `libre`
// (the top-left corner kept inside when the window is larger than `libre`).
struct Place {
  QSize taille;
  QPoint coin;
};
Place Placer(const QRect &cadre, const QSize &marges, const QSize &minimum, const QRect &libre);

// Applies Placer to the window `w` on its screen.
void Tenir(QWidget *w);

// Installs the filter on the running application (once; later calls do nothing), on a
// display only.
void Installer();

}  // namespace TenueEcran

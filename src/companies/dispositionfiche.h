#pragma once
// The company screen's layout for a window size: the list panel on the left, the contact
// cards in the middle, the documents, follow-up and lower panels on the right. Regions are
// anchored to the right and bottom edges; the controls keep their designed left and top
// unless a rule moves them. Plain rules on rectangles in twips; the screen applies them.
#include <QHash>
#include <QRect>
#include <QString>

namespace DispositionFiche {

// The controls the rules read and move, by their names on the screen, in twips.
using Controles = QHash<QString, QRect>;

// The designed places and sizes (twips, in the screen's coordinates) of every control the
// rules name. The screen builds its controls from them.
Controles Conception();

// Runs the rules for a screen of W × H twips. Each assignment is tried on its own: a size
// that comes out negative is not applied (the control keeps its previous size) and the later
// rules still run. `programData`: the browser may grow past its 6000-twip limit.
// `visibles` receives the task-list button's visibility (the one visibility the rules set).
void Disposer(int W, int H, Controles &c, bool programData, bool *tacheVisible = nullptr);

}  // namespace DispositionFiche

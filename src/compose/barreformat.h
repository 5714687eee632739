#pragma once
// The formatting bar the letter and mail windows share over their editing page.
class EditeurHtml;
class QToolButton;
class QWidget;

namespace BarreFormat {

// The button of picture `index` ("MEF<index>": its face, tooltip and size), in `parent`.
QToolButton *Bouton(QWidget *parent, int index);

// Carries out the page command of picture `index` that both windows give the same meaning
// (the one-step commands, text colour, link, picture address, small and normal size): true
// when `index` was one of them, false for the window's own commands.
bool Appliquer(EditeurHtml *editeur, int index);

}  // namespace BarreFormat

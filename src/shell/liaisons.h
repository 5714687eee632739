#pragma once
// What the shell binds into the lower layers at start-up.
class QWidget;

namespace Shell {

// Makes Systeme::AfficherMessage show the program's message window (FormMsgBox).
// main() calls it once the QApplication exists.
void LierMessage();
// Undoes LierMessage (tests, program end).
void DelierMessage();

// The main window the program's small windows centre on: the window named "Principale",
// else the first shown top-level main window; nullptr when there is none.
QWidget *FenetrePrincipale();

}  // namespace Shell

#pragma once
// The end of the user's session while the program runs: a logout (the session manager's
// commit request) or a request to stop from the system (SIGTERM, SIGHUP, SIGINT). Either ends
// as the main window's close does, in order: the editing windows write what they hold (or
// ask, when the session manager lets the program talk to the user), the settings are saved,
// the base is closed, and the next tick ends the program. Nothing typed is lost because the
// session went away.
class QWidget;

namespace FinSession {

// Ends the program over main window `fenetre`. `interaction`: the user may be asked; without
// it every pending edit is written. False when the user chose to stay ("Annuler"): nothing
// ends and a logout is to be cancelled.
bool Terminer(QWidget *fenetre, bool interaction);

// Binds the session manager's commit request and the three signals to Terminer. Once; each
// signal goes back to its default handling once it came (a second one ends the program at
// once), and all of them on Desinstaller.
void Installer(QWidget *fenetre);
void Desinstaller();

}  // namespace FinSession

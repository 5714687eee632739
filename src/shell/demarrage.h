#pragma once
// The common start of every copy of the program: screen checks, program folder, first-run
// installation of the local base, choice of the base folder, opening of the base with the
// user and the settings, then the command-line mode or the opening of the interactive copy.
// Plain logic: the window side (splash, showing or hiding the main window) comes in as
// callbacks, so that tests and the hidden copies run it without a window.
#include <QString>
#include <functional>

namespace Demarrage {

// What the screen checks read: Qt's logical resolution of the primary screen.
struct Ecran {
  double dpi = 96;
  int largeurPixels = 0;
  bool valide = false;  // false when there is no screen at all
};
Ecran EcranCourant();

// Window side of the start-up; every callback may be left empty.
struct Interface {
  std::function<void()> montrerFenetre;  // before a screen question
  std::function<void()> masquerFenetre;
  std::function<void()> montrerAccueil;  // the splash screen
  std::function<void()> masquerAccueil;
  std::function<void()> placerFenetre;  // minimised at 0,0, screen wide
  std::function<void()> laisserEvenements;
};

// The width under which the screen question is asked (16,200 twips at 96 dpi).
constexpr int LargeurMinTwips = 16200;

// Screen checks (both questions need a shown main window: a copy that runs hidden never
// asks them). False when the user declined; the quit flag is then ticked.
bool VerifierEcran(const Ecran &ecran, const QString &argument, const Interface &ui = {});

// The installed local base: TamsrowV5/Quelvar.dat of the common data folder.
QString BaseInstallee();
// First run: when the installed base is missing, creates the folder TamsrowV5 with its PJ,
// PJ/Photos and PJ/Emails, and a new empty base made from the schema. False, after the
// message "Problème lors de l'installation : " and why (the disk is full, the folder cannot
// be made...) and with the quit flag ticked, when the base still does not exist. A second run
// creates nothing.
bool InstallerBase();

// The previous version's data location (kept for the imports), filled at start-up.
QString CheminZel();

// Steps of the common start, from the program folder to the word-processor check; the screen
// checks come once the base is open (a refused base is said without them). True when the copy
// may go on; false when it stopped (quit flag ticked).
bool Demarrer(const QString &argument, const Interface &ui = {},
              const Ecran &ecran = EcranCourant());

// The whole start: Demarrer, then the command-line mode or the opening of the interactive
// copy. Returns once done; the quit flag tells whether the program ends. A command copy that
// could not start prints where its cause is written and the cause itself ("Cause : ...").
void Executer(const QString &argument, const Interface &ui = {});
// The description of the last entry of an error-log text ("Error in <proc>", "  <n>,
// <description>", "  <date>"); "" when it holds none.
QString CauseDansJournal(const QString &texte);

// --- for tests ---------------------------------------------------------------------------
void Reinitialiser();

}  // namespace Demarrage

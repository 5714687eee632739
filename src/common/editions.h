#pragma once
// One rule for every window that edits stored data, on every way out: its own close button,
// the title bar, the main window closing and the session ending. What the user typed and the
// base does not hold yet is either written as the window's own rule says (an autosave), or the
// user is asked "Enregistrer les modifications ?" (Oui / Non / Annuler); "Annuler" keeps the
// window, and the main window, open. Nothing is dropped in silence.
//
// A window (or a part of one: the company card inside the company screen) implements
// FenetreEdition. Its close handlers call Editions::Conclure(this) and go on only when it
// answers true; the main window calls Editions::ConclureToutes() before it closes the base,
// which walks every loaded screen of the registry and the widgets inside them.
//
//   class FormContact : public QWidget, public FenetreEdition {
//     bool EditionEnCours() const override { return Editions::Empreinte(this) != m_lue; }
//     bool EnregistrerEdition() override { return enregistrer(); }
//   };
//   void FormContact::BoutonZel1_Click() {   // "Fermer"
//     if (Editions::Conclure(this)) fermer();
//   }
#include <QList>
#include <QString>

class QCloseEvent;
class QWidget;

class FenetreEdition {
 public:
  // What the window does with a pending edit when the user leaves it.
  enum class Regle {
    Demander,     // asks "Enregistrer les modifications ?"
    Enregistrer,  // writes it (an autosave); asks only when the write fails
  };

  virtual ~FenetreEdition();

  // Whether the window holds what the user typed and the base does not.
  virtual bool EditionEnCours() const = 0;
  // Writes the pending edit. False when it was refused or failed: the window has said why and
  // keeps what was typed.
  virtual bool EnregistrerEdition() = 0;
  // The user chose to drop the edit ("Non"). The window goes on to close; by default nothing
  // more is done.
  virtual void AbandonnerEdition() {}
  virtual Regle RegleSortie() const { return Regle::Demander; }
  // The question asked; "Enregistrer les modifications ?" unless the window has its own.
  virtual QString QuestionSortie() const;
};

namespace Editions {

enum class Facon {
  Utilisateur,   // the user is there to answer
  SansQuestion,  // nobody can answer (the session ends): every pending edit is written
};

// Settles the pending edit of `edition` before its window goes. True when the window may go
// (nothing pending, written, or dropped on "Non"); false when it stays with its edit
// ("Annuler", or a write that failed: the window said why). Without a user, the edit is
// written and a failure is logged; the answer is then true.
bool Conclure(FenetreEdition *edition, Facon facon = Facon::Utilisateur);

// A save of `edition` under way (its Valider, a derived save), declared for as long as it runs:
// a message it shows waits in an event loop, where the user may close the window or the main
// window. Such a way out asks nothing then (the save has begun and tells its own outcome; a
// question about "unsaved" edits would be answered behind it): Conclure answers false and the
// close is kept for the save's end, when the window closes if nothing is left pending. A save
// that failed keeps the window, with what was typed.
class Enregistrement {
 public:
  explicit Enregistrement(FenetreEdition *edition);
  ~Enregistrement();
  Enregistrement(const Enregistrement &) = delete;
  Enregistrement &operator=(const Enregistrement &) = delete;

 private:
  FenetreEdition *m_edition;
};
// Whether a save of `edition` is under way.
bool EnregistrementEnCours(const FenetreEdition *edition);
// Whether a close of `edition` was asked during its save and waits for the save's end.
bool FermetureDifferee(const FenetreEdition *edition);

// The close event of an editing window (its title bar): settles its edit as Conclure does,
// accepts the event and answers true when the window may go, else ignores it (false).
bool Fermeture(FenetreEdition *edition, QCloseEvent *evenement);

// Settles every editing window of the loaded screens, in the order they were loaded, each
// brought in front before it asks. Stops at the first one that keeps its edit (false).
bool ConclureToutes(Facon facon = Facon::Utilisateur);

// The editing windows of the loaded screens (the screens themselves and the widgets inside
// them), and those of them that hold a pending edit.
QList<FenetreEdition *> Ouvertes();
QList<FenetreEdition *> EnCours();

// A fingerprint of what a user can type in `racine` and its children: the texts of the
// editable line edits and text boxes, the current text of the combo boxes, the states of the
// check boxes and radio buttons, the values of the spin and date boxes. Compared with the one
// taken after a load or a save, it tells whether anything was typed since.
QString Empreinte(const QWidget *racine);

}  // namespace Editions

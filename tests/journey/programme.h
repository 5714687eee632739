// The program as main() runs it: the journey tests drive it instead of the final event loop,
// which runs only at the program's end.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "support/shell/liaisonsprogramme.h"

class BoutonZel;
class FenetrePrincipale;
class FormDetailFinance;
class FormEnvoiCourrier;
class FormProspect;
namespace Support {
class BaseMariaDB;
}
class Minuterie;
class QPoint;
class QPrintPreviewDialog;
class QWidget;

namespace Parcours {

// Binds the start-up operations, builds the main window and its timer, and runs the start-up
// on the data folder already set up by the test; the destructor ends it as finir() does when
// it asked to end, then unloads and unbinds it all.
// The user's answer to the question of a screen narrower than the program asks: its button
// (1 "Ok", 2 "Annuler"), clicked once the box has waited `attenteMs`.
struct QuestionEcran {
  int reponse = 1;
  int attenteMs = 0;
};

class Programme {
 public:
  explicit Programme(QuestionEcran question = {});
  ~Programme();
  Programme(const Programme &) = delete;
  Programme &operator=(const Programme &) = delete;

  // The end as main() has it: once the program asked to end (its quit flag), the application's
  // loop runs until the program's next tick ends it. The exit code; -1 when the program did
  // not ask to end, or did not end within `delaiMs`.
  int finir(int delaiMs = 10000);

  Support::LiaisonsProgramme liaisons;  // first made, last undone
  // The screen questions the start-up asked, as the user read them; whether the program had
  // asked to end while one of them waited for the answer.
  QStringList questionsEcran;
  bool finPendantQuestion = false;
  std::unique_ptr<FenetrePrincipale> fenetre;
  std::unique_ptr<Minuterie> minuterie;

 private:
  bool m_fini = false;
};

// Names `base`, on the private server, in the connection file: the next start-up opens that
// shared base.
bool NommerBasePartagee(const Support::BaseMariaDB &base);
// On the MariaDB rows of a test: a new base on the private server with the program's tables,
// named in the connection file (null and `*erreur` set when that fails). On the SQLite rows:
// null, and the start-up makes its local base.
std::unique_ptr<Support::BaseMariaDB> BasePartagee(QString *erreur);

// The names of the shown windows as a window manager stacks them, bottom first: the one
// shown or raised last on top.
QStringList fenetresEmpilees();

// A message box that comes while it lives is answered "Ok" and its text kept (the screen
// question of a small screen is left to Programme).
struct Repondeur {
  QStringList textes;
  QTimer regard;
  Repondeur();
};

// Keys typed into `w` with their characters (accented letters too).
void taper(QWidget *w, const QString &texte);

// A click on the caption of a picture button, as a user clicks it.
void cliquer(BoutonZel *b);

// The finance window from the card's "Nouvel élément financier" of the company `societes`
// shows: its type picked from its list, line 1 typed as a user types it (the article, then the
// quantity and the unit price over their pre-filled values). The window in `*fenetre`.
void saisirElementFinancier(FormProspect *societes, const QString &type, const QString &article,
                            const QString &quantite, const QString &prix,
                            FormDetailFinance **fenetre);

// Template `modele` clicked in the letter window `l`; the merged letter in `*texte`.
void choisirModeleCourrier(FormEnvoiCourrier *l, const QString &modele, QString *texte);

// The print preview standing open with its pages drawn, or null.
QPrintPreviewDialog *apercuPret();
// The user's answer to `apercu`: printed to the PDF file `pdf`, or closed when `pdf` is empty.
void repondreApercu(QPrintPreviewDialog *apercu, const QString &pdf);

// The share (0 to 1) of the window's pixels that the screen shows as the window draws them:
// 1 for a window in front of all others, less for one that another window covers.
double partEnVue(QWidget *fenetre);
// A real click of the X server (xdotool) at `global` on the screen, as a user's: the window
// manager raises and focuses the window clicked. False when the click could not be made.
bool clicEcran(const QPoint &global);
// Keys pressed through the X server (xdotool key, "Return"), to the window that holds the
// keyboard. False when they could not be pressed.
bool touchesEcran(const QString &touches);
// The close of the window's title bar, asked of the window manager (wmctrl), which hands it to
// the window as for a click on its close button. False when it could not be asked.
bool fermerParLeCadre(QWidget *fenetre);

// With TAMSROW_TEST_SHOTS set, the screen of a window manager's display as it stands, saved
// there as `nom`-<screen width>.png (the tests that need no engine's row).
void photoGestionnaire(const QString &nom);

// With TAMSROW_TEST_SHOTS set, the whole screen as the user sees it, saved there as
// `nom` + the engine's suffix + ".png", once the cover of a screen switch has faded out.
void photoEcran(const QString &nom);

}  // namespace Parcours

#pragma once
// Small operations on the program's windows: visibility of a screen by name, opacity for
// fades, open windows by title, and the count of running copies.
#include <QString>

class QWidget;

namespace Systeme {

// Twips of the screens' layout: 15 twips are one pixel at 96 dpi.
constexpr int TwipsParPixel = 15;
inline int TwipsEnPixels(int twips) {
  return twips >= 0 ? (twips + TwipsParPixel / 2) / TwipsParPixel
                    : -((-twips + TwipsParPixel / 2) / TwipsParPixel);
}
inline int PixelsEnTwips(int pixels) {
  return pixels * TwipsParPixel;
}

// The loaded screen named `nom` (case counts), or nullptr; never creates it. Screens of the
// registry come first, then any other top-level window of that object name.
QWidget *FeuilleChargee(const QString &nom);
// Whether the loaded screen named `nom` is shown; false when none is loaded.
bool FeuilleVisible(const QString &nom);

// Makes `feuille` a see-through window and sets its opacity (FixerAlpha). Failures are
// ignored.
void RendreTransparent(QWidget *feuille, int alpha);
// 1..255: constant opacity (255 opaque). 0: no opacity set; a window just made
// see-through for the first time then stays undrawn, one with an opacity keeps it.
void FixerAlpha(QWidget *feuille, int alpha);
// The opacity last given through FixerAlpha (255 when none), 0 while undrawn.
int AlphaCourant(const QWidget *feuille);

// Whether a window whose title's search key contains the search key of `titre` is open:
// the program's own top-level windows, shown or hidden, and the main titles of the other
// running copies. Windows of other programs are out of reach on this platform.
bool FenetreOuverte(const QString &titre);

// The number of running copies (of this user, on this base folder) that hold a window
// titled exactly `titre` (case counts), this copy included once it is registered
// (Instances::Enregistrer).
int NbFenetres(const QString &titre);

// The main window the program's small windows centre on: the window named "Principale",
// else the first shown top-level main window; nullptr when there is none.
QWidget *FenetrePrincipale();

// The window a box or a dialog belongs to: the modal dialog in front, else the program's
// active window (the settings, a finance document...), else the main window. Owned by the
// main window, a box would bring the main window up over the window that asked. A window that
// steps back while a box shows (the splash) owns none: the box would go with it.
QWidget *FenetreDemandeuse();
// While it lives, the boxes belong to `fenetre` (when shown), whatever window is active: the
// question about a window's unsaved edit asked while another window is closing (the main
// window's close) comes over the window that holds the edit, which comes to the front with it.
class Demandeuse {
 public:
  explicit Demandeuse(QWidget *fenetre);
  ~Demandeuse();
  Demandeuse(const Demandeuse &) = delete;
  Demandeuse &operator=(const Demandeuse &) = delete;

 private:
  QWidget *m_avant;
};
// The property set on a window that steps back while a box shows (ui/premierplan.h).
extern const char *const kProprieteRecul;

// Lets events run for `ms` milliseconds (fades, short waits), without sleeping.
void Patienter(int ms);

}  // namespace Systeme

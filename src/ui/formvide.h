#pragma once
// The blank cover laid over the main window's work area while a screen is switched, built
// or filled. Loading it fades it in (at the local console), unloading fades it out; a click
// on it removes it. Any box removes it as it shows (ui/premierplan.h).
//
// The fade-out runs on a timer: the unload returns at once, the cover is no longer loaded
// (Instance() is null, a new one may be loaded) and lets the pointer through to the window
// beneath while it fades (or, where the window system cannot, closes at its first touch),
// then closes itself.
#include <QList>
#include <QRect>
#include <QWidget>

class QTimer;

class FormVide : public QWidget {
  Q_OBJECT
 public:
  // Shows the cover over the main window (the loaded one when it is already there).
  static FormVide *Charger();
  // Fades the cover out and closes it; nothing when it is not loaded.
  static void Decharger();
  static FormVide *Instance();

  // Where the cover lies, in twips, from the main window's outer rectangle, the height of
  // its inner area, its toolbar and its status strip; `themes` takes the title band's
  // extra 100 twips into account.
  static QRect Placement(const QRect &principale, int hauteurInterieure, int hauteurBarreOutils,
                         int hauteurBasDePage, bool themes = false);

  // Opacities given to the window since it was loaded, in order (0 first: undrawn).
  const QList<int> &etapesOpacite() const { return m_etapes; }

 protected:
  bool event(QEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

 private:
  explicit FormVide(QWidget *parent = nullptr);
  void placer();
  void opacite(int alpha);
  void fondreEntree();
  void fondreSortie();
  void etapeSortie();
  void fermer();

  QList<int> m_etapes;
  bool m_sortie = false;
  int m_alphaSortie = 255;
  QTimer *m_minuterieSortie = nullptr;
};

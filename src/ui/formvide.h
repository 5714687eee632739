#pragma once
// The blank cover laid over the main window's work area while a screen is switched, built
// or filled. Loading it fades it in (at the local console), unloading fades it out; a click
// on it removes it. Any box removes it as it shows (ui/premierplan.h).
//
// The fade-out runs on a timer: the unload returns at once, the cover is no longer loaded
// (Instance() is null, a new one may be loaded) and lets the pointer through to the window
// beneath while it fades (or, where the window system cannot, closes at its first touch),
// then closes itself.
#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QWidget>

class QTimer;

class FormVide : public QWidget {
  Q_OBJECT
 public:
  // Shows the cover over the main window (the loaded one when it is already there).
  static FormVide *Charger();
  // The same, returning at once: the fade-in runs on a timer while the caller works, each
  // step given when due (50 ms apart) at the next event, the steps late ones given together
  // and in order. For the start-up, which makes its screens in the main window minimised:
  // nothing shows through the cover while it fades in. An unload gives the steps left first.
  static FormVide *ChargerSansAttendre();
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
  // A new cover, loaded, shown and still clear.
  static FormVide *nouvelle();
  void placer();
  void opacite(int alpha);
  void fondreEntree();
  void fondreEntreeEnFond();
  void avancerEntree();
  void terminerEntree();
  void fondreSortie();
  void etapeSortie();
  void fermer();

  QList<int> m_etapes;
  bool m_sortie = false;
  int m_alphaSortie = 255;
  QTimer *m_minuterieSortie = nullptr;
  QTimer *m_minuterieEntree = nullptr;  // the fade-in on a timer (ChargerSansAttendre)
  QElapsedTimer m_debutEntree;
  int m_pasEntree = 0;  // its steps given
};

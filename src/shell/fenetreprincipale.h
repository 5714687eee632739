#pragma once
// The main window "Tamsrow V5": the icon bar across the top, the screens in its work area
// and the status strip docked at the bottom. It is a view over the program-wide state
// (common/principale.h); the screens are reached through the screen registry.
//
// What it asks of the screens that later folders register (by name):
//  - FormProspect, FormCV, FormNewCal, FormListeActions, FormMailing, FormNewWeb, FormStats,
//    FormJourCalendrier and FormAccueil live in the work area; the others are windows of
//    their own. A screen coming to the front writes its number with DefinirEcranEnCours.
//  - FormPopMenu: property "NumMenu" (int, the icon's number) written by a click in an icon's
//    lower part; its change opens that icon's drop-down.
//  - FormJourCalendrier: property "Dt" (date text dd/MM/yyyy); its change reloads the day.
//  - FormCV: InitListeCV(); FormMessagerie: LibDossiers_Click(int).
// The "Supervision" caption runs the mail retrieval and integration steps of the modes.
#include <QDate>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QStringList>

class QMdiArea;
class QTimer;
class QToolBar;
class QFrame;
class QVBoxLayout;
class QCloseEvent;

// One picture of the icon bar: reports the pointer's height over it and its clicks.
class IconeMenu : public QLabel {
  Q_OBJECT
 public:
  IconeMenu(int index, QWidget *parent);
  int index() const { return m_index; }

 signals:
  void Survol(int index, int yTwips);
  void Clic(int index);

 protected:
  void mouseMoveEvent(QMouseEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

 private:
  int m_index;
  bool m_appui = false;
};

// A caption that reports its clicks.
class LibelleCliquable : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void Clic();

 protected:
  void mouseReleaseEvent(QMouseEvent *e) override;
};

class FenetrePrincipale : public QMainWindow {
  Q_OBJECT
 public:
  explicit FenetrePrincipale(QWidget *parent = nullptr);
  ~FenetrePrincipale() override;

  // The main window when it exists.
  static FenetrePrincipale *Instance();

  // What the layout gives for an outer size W x H (twips), a toolbar of B and a status
  // strip of S twips.
  struct Disposition {
    int largeur = 0, hauteur = 0;  // after the minimum size
    int hauteurEcrans = 0;         // full-width screens: H - B - S - 400
    int gaucheOptions = 0;         // options icon and its caption
    int hautBasDePage = 0;         // status strip top
    QSize accueil;                 // home screen
    bool supervisionVisible = false;
  };
  static Disposition Calculer(int largeur, int hauteur, int barre, int basDePage);
  // The least outer size: a 1024 x 768 screen holds it whole, less its taskbar and the
  // window's title bar.
  static constexpr int LargeurMin = 15360, HauteurMin = 10200, HauteurBande = 1035;

  // A floating window that activation may bring back in front of the main window.
  struct Flottante {
    QString nom;
    int gauche = 0;  // twips
    bool normale = true;
  };
  // Names of the shown floating windows to bring to the front, in order, for a main window
  // whose left edge is L and width W (twips). `montrees` holds the shown ones.
  static QStringList FenetresAAmener(int gauche, int largeur, const QList<Flottante> &montrees);
  static const QStringList &OrdreFlottantes();

  // Screens that live in the work area (the others are floating windows).
  static bool EstEcranInterieur(const QString &nom);

  // --- public operations ---------------------------------------------------------------
  void AfficherMenuSysteme();
  void AfficherDetailJour(const QDate &jour);
  void SubNbProcAuto();
  void Retailler();
  // Start-up: pictures by the user's rights; hides the recruitment icon on a base
  // without candidates (and shows it back).
  void InitIconesMenu(bool baseAvecCV);

  // Brings screen `nom` to the front, loading it when needed; returns it.
  QWidget *AmenerDevant(const QString &nom);
  // The number of the screen in front ("0".."5"); moves the underline.
  void DefinirEcranEnCours(const QString &numero);

  // The icon bar's handlers (also driven by tests and the drop-down menus).
  void IconeMenu_MouseMove(int index, int yTwips);
  void IconeMenu_Click(int index);
  // The screen of icon `index` as a click on the icon's upper part opens it, from elsewhere
  // (the system menu reaches the dashboard where its icon has no room).
  void OuvrirEcranIcone(int index);
  void MenuLibHaut_Click(int index);
  void ImageMenu_Click();
  void TestCommand_Click();

  // State of the icon bar.
  int precIndex() const { return m_precIndex; }
  bool basIcone() const { return m_basIcone; }
  IconeMenu *icone(int n) const { return m_icones.value(n); }
  QLabel *libelle(int n) const;  // 0..5 the captions, 6 "Options"
  QFrame *souligne() const { return m_souligne; }
  QString imageIcone(int n) const;  // file shown on icon n ("" when none)
  QToolBar *barreOutils() const { return m_barre; }
  QMdiArea *zoneEcrans() const { return m_zone; }

  // Window size in twips (outer frame).
  int largeurTwips() const;
  int hauteurTwips() const;

  // The main timer (1,000 ms), started by the start-up.
  QTimer *Timer1 = nullptr;

  // Docks the status strip at the bottom (its load calls it).
  void DockerBasDePage(QWidget *basDePage);

 signals:
  // Closing the window: a handler may ignore the event (the exit sequence); without one
  // the window closes.
  void Fermeture(QCloseEvent *evenement);

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void changeEvent(QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void construireBarre();
  void placer(QWidget *w, int gauche, int haut, int largeur, int hauteur);
  bool chargerImage(int n, const QString &fichier);
  void MDIForm_Activate();
  void NoterActivation(QWidget *fenetre);

  QToolBar *m_barre = nullptr;
  QWidget *m_bande = nullptr;
  QLabel *m_imageMenu = nullptr;
  QList<IconeMenu *> m_icones;
  QList<QLabel *> m_libelles;  // MenuLibHaut(0..5)
  QLabel *m_label12 = nullptr;
  QFrame *m_souligne = nullptr;
  QMdiArea *m_zone = nullptr;
  QVBoxLayout *m_disposition = nullptr;
  QStringList m_imagesIcones;
  int m_precIndex = -1;
  int m_surligne = -1;  // the icon drawn highlighted, -1 when none
  bool m_basIcone = false;
  bool m_enDisposition = false;
  QStringList m_activations;  // floating windows by last shown or activated, latest last
};

#include "shell/fenetreprincipale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "agenda/suiviagenda.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/changements.h"
#include "data/droits.h"
#include "data/portail.h"
#include "data/sql.h"
#include "shell/basdepage.h"
#include "shell/modes.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"
#include "ui/premierplan.h"
#include "ui/selectionfocus.h"
#include "ui/tenueecran.h"

namespace {

// Reports the top-level windows as they are shown or activated.
class SuiviFlottantes : public QObject {
 public:
  SuiviFlottantes(std::function<void(QWidget *)> noter, QObject *parent)
      : QObject(parent), m_noter(std::move(noter)) {}
  bool eventFilter(QObject *o, QEvent *e) override {
    const QEvent::Type t = e->type();
    if ((t != QEvent::Show && t != QEvent::WindowActivate) || !o->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(o);
    // Tooltips and menus are never floating windows: they are shown far more often.
    const Qt::WindowType type = w->windowType();
    if (w->isWindow() && type != Qt::ToolTip && type != Qt::Popup) m_noter(w);
    return false;
  }

 private:
  std::function<void(QWidget *)> m_noter;
};

}  // namespace

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

QPointer<FenetrePrincipale> &instanceCourantePrincipale() {
  static QPointer<FenetrePrincipale> instance;
  return instance;
}

// The icon bar at design time, twips: icon left and width, caption left and width, caption,
// screen brought to the front.
struct DefIcone {
  int gauche, largeur, gaucheLibelle, largeurLibelle;
  const char *libelle;
  const char *ecran;
};
const DefIcone Icones[7] = {
    {2295, 2235, 2460, 1500, "Suivi commercial", "FormProspect"},
    {4575, 2400, 4605, 1500, "Planning et actions", "FormNewCal"},
    {7020, 3060, 7155, 2340, "Campagnes de communication", "FormMailing"},
    {10110, 2595, 10140, 2655, "Recherche de prospects", "FormNewWeb"},
    {12855, 2730, 12945, 1320, "Supervision", "FormStats"},
    {15, 2235, 150, 2100, "Gestion du recrutement", "FormCV"},
    {0, 705, 0, 1260, "Options", "MenuSysteme"},
};
constexpr int HautIcone = 210, HauteurIcone = 810;
constexpr int HautLibelle = 15, HauteurLibelle = 195;
constexpr int DecalageRecrutement = 2000;

void fermer(const QString &nom) {
  if (Ecrans::EstCharge(nom)) Ecrans::Decharger(nom);
}

QString dossierImagesPrincipale() {
  return Plateforme::DossierPartage() + QStringLiteral("/images/");
}

}  // namespace

// --- IconeMenu ---------------------------------------------------------------------------

IconeMenu::IconeMenu(int index, QWidget *parent) : QLabel(parent), m_index(index) {
  setObjectName(QStringLiteral("IconeMenu%1").arg(index));
  setMouseTracking(true);
  setScaledContents(true);
  setCursor(Qt::PointingHandCursor);
}

void IconeMenu::mouseMoveEvent(QMouseEvent *e) {
  emit Survol(m_index, PixelsEnTwips(int(e->position().y())));
  QLabel::mouseMoveEvent(e);
}

void IconeMenu::mousePressEvent(QMouseEvent *e) {
  m_appui = e->button() == Qt::LeftButton;
  emit Survol(m_index, PixelsEnTwips(int(e->position().y())));
}

void IconeMenu::mouseReleaseEvent(QMouseEvent *e) {
  const bool clic =
      m_appui && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  m_appui = false;
  if (clic) emit Clic(m_index);
}

void LibelleCliquable::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clic();
  QLabel::mouseReleaseEvent(e);
}

// --- FenetrePrincipale -------------------------------------------------------------------

FenetrePrincipale::FenetrePrincipale(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Principale"));
  setWindowTitle(principale().Caption);
  setWindowIcon(QIcon(dossierImagesPrincipale() + QStringLiteral("Menu0.bmp")));
  instanceCourantePrincipale() = this;
  // Every screen's pre-filled numbers and dates are replaced by what the user types.
  SelectionAuFocus::Installer();
  TenueEcran::Installer();
  PremierPlan::Installer();

  construireBarre();

  auto *centre = new QWidget(this);
  m_disposition = new QVBoxLayout(centre);
  m_disposition->setContentsMargins(0, 0, 0, 0);
  m_disposition->setSpacing(0);
  m_zone = new QMdiArea(centre);
  m_zone->setObjectName(QStringLiteral("ZoneEcrans"));
  m_zone->setBackground(QColor(0xE0, 0xEA, 0xFF));
  // A screen that closes (the welcome window) gives the front back to the screen shown before
  // it, the one its icon marks, not to the first screen made.
  m_zone->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // The screens of the work area have their own least sizes: they must not make the window's
  // (the status strip under the area would be pushed off the window on a small screen).
  m_zone->setMinimumSize(TwipsEnPixels(3000), TwipsEnPixels(3000));
  m_disposition->addWidget(m_zone, 1);
  setCentralWidget(centre);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  // Which floating window the user opened or chose last: activation brings them back in that
  // order. A window just shown counts before the window manager activates it.
  qApp->installEventFilter(new SuiviFlottantes([this](QWidget *w) { NoterActivation(w); }, this));

  setMinimumSize(TwipsEnPixels(LargeurMin) - (frameGeometry().width() - width()),
                 TwipsEnPixels(HauteurMin) - (frameGeometry().height() - height()));
  resize(TwipsEnPixels(LargeurMin) + 200, TwipsEnPixels(HauteurMin));

  // The status strip is a screen of the registry (its visibility is tested by name); its
  // load docks it here.
  Ecrans::Enregistrer(QStringLiteral("FormBasDePage"), [] {
    auto *strip = new FormBasDePage;
    if (FenetrePrincipale *f = FenetrePrincipale::Instance()) f->DockerBasDePage(strip);
    return strip;
  });
  // Screens brought to the front from anywhere go to this window's work area.
  Ecrans::DefinirPlaceur([this](const QString &nom) { return AmenerDevant(nom); });
  // Other users' events reach the agenda views and this user's month marks, open or not.
  Changements::Abonner(this, [](const Changements::Lot &l) { VuesAgenda::SuivreChangements(l); });
  // An administrator changed what this user may see: the lists of the record screens are
  // built again (the other screens follow the same notice themselves); removed from the base,
  // he is told and the program ends.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [] {
        Systeme::PurgerCache();
        for (const auto &[ecran, operation] :
             {std::pair{"FormProspect", "InitListe"}, std::pair{"FormCV", "InitListeCV"}})
          if (QWidget *w = Ecrans::SiCharge(QString::fromLatin1(ecran)))
            Ecrans::Appeler(w, operation);
      },
      Qt::QueuedConnection);
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::UtilisateurRetire, this,
      [] {
        Systeme::AfficherMessage(Fonctionnel::TexteUtilisateurRetire());
        principale().Terminer = true;
      },
      Qt::QueuedConnection);
}

FenetrePrincipale::~FenetrePrincipale() {
  // Without the current main window, the registry shows screens by itself.
  if (instanceCourantePrincipale() == this) Ecrans::DefinirPlaceur({});
  // Screens living in the work area go with it; the registry must not keep them.
  for (const QString &nom : Ecrans::Charges())
    if (EstEcranInterieur(nom) || nom == QLatin1String("FormBasDePage")) Ecrans::Decharger(nom);
}

FenetrePrincipale *FenetrePrincipale::Instance() {
  return instanceCourantePrincipale();
}

void FenetrePrincipale::placer(QWidget *w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(TwipsEnPixels(gauche), TwipsEnPixels(haut), TwipsEnPixels(largeur),
                 TwipsEnPixels(hauteur));
}

void FenetrePrincipale::construireBarre() {
  m_barre = new QToolBar(QStringLiteral("Toolbar1"), this);
  m_barre->setObjectName(QStringLiteral("Toolbar1"));
  m_barre->setMovable(false);
  m_barre->setFloatable(false);
  m_barre->setContextMenuPolicy(Qt::PreventContextMenu);
  m_barre->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
  addToolBar(Qt::TopToolBarArea, m_barre);

  m_bande = new QWidget(m_barre);
  m_bande->setObjectName(QStringLiteral("BandeIcones"));
  m_bande->setFixedHeight(TwipsEnPixels(HauteurBande));
  // The band stretches with the toolbar; a minimum below the window's own keeps it from
  // pushing the window wider.
  m_bande->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_bande->setMinimumWidth(TwipsEnPixels(LargeurMin) - 150);
  m_barre->addWidget(m_bande);

  auto *image = new LibelleCliquable(m_bande);
  image->setObjectName(QStringLiteral("ImageMenu"));
  image->setScaledContents(true);
  image->setAutoFillBackground(true);
  QPalette pal = image->palette();
  pal.setColor(QPalette::Window, QColor(22, 52, 110));
  image->setPalette(pal);
  const QPixmap fond(dossierImagesPrincipale() + QStringLiteral("FondMenu.bmp"));
  if (!fond.isNull()) image->setPixmap(fond);
  connect(image, &LibelleCliquable::Clic, this, &FenetrePrincipale::ImageMenu_Click);
  m_imageMenu = image;
  placer(m_imageMenu, 15, 0, LargeurMin, HauteurBande);

  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  for (int n = 0; n < 7; ++n) {
    auto *icone = new IconeMenu(n, m_bande);
    icone->setToolTip(QString::fromUtf8(Icones[n].libelle));
    connect(icone, &IconeMenu::Survol, this, &FenetrePrincipale::IconeMenu_MouseMove);
    connect(icone, &IconeMenu::Clic, this, &FenetrePrincipale::IconeMenu_Click);
    m_icones << icone;
    m_imagesIcones << QString();
    placer(icone, Icones[n].gauche, HautIcone, Icones[n].largeur, HauteurIcone);

    auto *libelle = new LibelleCliquable(QString::fromUtf8(Icones[n].libelle), m_bande);
    libelle->setObjectName(n < 6 ? QStringLiteral("MenuLibHaut%1").arg(n)
                                 : QStringLiteral("Label12"));
    libelle->setFont(police);
    libelle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placer(libelle, Icones[n].gaucheLibelle, HautLibelle, Icones[n].largeurLibelle, HauteurLibelle);
    if (n < 6) {
      connect(libelle, &LibelleCliquable::Clic, this, [this, n] { MenuLibHaut_Click(n); });
      m_libelles << libelle;
    } else {
      m_label12 = libelle;
    }
  }
  for (int n = 0; n < 7; ++n) chargerImage(n, QStringLiteral("Menu%1.bmp").arg(n));
  m_icones[6]->move(TwipsEnPixels(LargeurMin - 1000), m_icones[6]->y());
  m_label12->move(m_icones[6]->x(), m_label12->y());

  m_souligne = new QFrame(m_bande);
  m_souligne->setObjectName(QStringLiteral("Souligne"));
  m_souligne->setStyleSheet(QStringLiteral("background: rgb(255, 153, 17); border: 0px;"));
  placer(m_souligne, -15, 990, 2265, 30);
  DefinirEcranEnCours(principale().EcranEnCours);
}

QLabel *FenetrePrincipale::libelle(int n) const {
  if (n == 6) return m_label12;
  return m_libelles.value(n);
}

QString FenetrePrincipale::imageIcone(int n) const {
  return m_imagesIcones.value(n);
}

bool FenetrePrincipale::chargerImage(int n, const QString &fichier) {
  // A missing picture leaves the icon as it was.
  const QPixmap image(dossierImagesPrincipale() + fichier);
  if (image.isNull() || n < 0 || n >= m_icones.size()) return false;
  m_icones[n]->setPixmap(image);
  m_imagesIcones[n] = fichier;
  return true;
}

int FenetrePrincipale::largeurTwips() const {
  return PixelsEnTwips(frameGeometry().width());
}
int FenetrePrincipale::hauteurTwips() const {
  return PixelsEnTwips(frameGeometry().height());
}

bool FenetrePrincipale::EstEcranInterieur(const QString &nom) {
  static const QStringList interieurs = {
      QStringLiteral("FormProspect"), QStringLiteral("FormCV"),
      QStringLiteral("FormNewCal"),   QStringLiteral("FormListeActions"),
      QStringLiteral("FormMailing"),  QStringLiteral("FormNewWeb"),
      QStringLiteral("FormStats"),    QStringLiteral("FormJourCalendrier"),
      QStringLiteral("FormAccueil")};
  return interieurs.contains(nom);
}

QWidget *FenetrePrincipale::AmenerDevant(const QString &nom) {
  QWidget *w = Ecrans::Obtenir(nom);
  if (!w) return nullptr;
  if (EstEcranInterieur(nom)) {
    auto *cadre = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    if (!cadre) {
      cadre = m_zone->addSubWindow(w, Qt::FramelessWindowHint);
      cadre->setObjectName(QStringLiteral("Cadre") + nom);
      cadre->setAttribute(Qt::WA_DeleteOnClose);
      // Unloading the screen takes its frame with it.
      connect(w, &QObject::destroyed, cadre, &QObject::deleteLater);
      cadre->setGeometry(0, 0, m_zone->viewport()->width(), m_zone->viewport()->height());
    }
    cadre->show();
    w->show();
    cadre->raise();
    m_zone->setActiveSubWindow(cadre);
  } else {
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
  }
  return w;
}

void FenetrePrincipale::DefinirEcranEnCours(const QString &numero) {
  principale().EcranEnCours = numero;
  bool ok = false;
  const int n = numero.toInt(&ok);
  if (!ok || n < 0 || n >= m_icones.size() || !m_souligne) return;
  // The underline goes to the left edge of that icon; under an icon hidden for want of room
  // it would underline its neighbour.
  m_souligne->move(m_icones[n]->x(), m_souligne->y());
  m_souligne->setVisible(!m_icones[n]->isHidden());
}

// --- icon bar --------------------------------------------------------------------------------

void FenetrePrincipale::IconeMenu_MouseMove(int index, int yTwips) {
  if (index != m_precIndex) {
    if (Fonctionnel::IconeAutorisee(index)) {
      chargerImage(index, QStringLiteral("Menu%1H.bmp").arg(index));
      // The icon still drawn highlighted is restored, also after a drop-down reset the
      // last highlighted one to none (else two icons stay highlighted).
      const int ancien = m_surligne >= 0 ? m_surligne : m_precIndex;
      if (ancien >= 0 && ancien != index)
        chargerImage(ancien, QStringLiteral("Menu%1.bmp").arg(ancien));
      m_precIndex = index;
      m_surligne = index;
    }
    if (yTwips < 500) fermer(QStringLiteral("FormPopMenu"));
  }
  m_basIcone = yTwips > 600;
}

void FenetrePrincipale::IconeMenu_Click(int index) {
  if (index < 0 || index > 6) return;
  fermer(QStringLiteral("FormAccueil"));
  fermer(QStringLiteral("FormPopupMail"));

  if (!Fonctionnel::IconeAutorisee(index)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  if (index < 6 && m_basIcone) {
    // The lower part of the icon opens its drop-down menu.
    if (QWidget *menu = Ecrans::Obtenir(QStringLiteral("FormPopMenu")))
      menu->setProperty("NumMenu", index);
    m_precIndex = -1;
    return;
  }
  if (index <= 5) FormVide::Charger();

  const bool large = largeurTwips() > 18000;
  switch (index) {
    case 1:
      if (large) AmenerDevant(QStringLiteral("FormListeActions"));
      AmenerDevant(QStringLiteral("FormNewCal"));
      break;
    case 5:
      if (QWidget *cv = AmenerDevant(QStringLiteral("FormCV"))) cv->setVisible(true);
      break;
    case 6:
      AfficherMenuSysteme();
      break;
    default:
      AmenerDevant(QString::fromUtf8(Icones[index].ecran));
      break;
  }
  principale().FormCVPremPlan = index == 5;
  if (index <= 5) DefinirEcranEnCours(QString::number(index));
  if (large && (index == 0 || index == 1)) AmenerDevant(QStringLiteral("FormListeActions"));

  QApplication::processEvents();
  FormVide::Decharger();
}

void FenetrePrincipale::OuvrirEcranIcone(int index) {
  if (index < 0 || index > 5) return;
  m_basIcone = false;
  IconeMenu_Click(index);
}

void FenetrePrincipale::MenuLibHaut_Click(int index) {
  if (index != 4) return;
  // The "Supervision" caption fetches the mailbox, then files the new mails.
  const Modes::Operations &modes = Modes::operations();
  if (modes.LireMails) modes.LireMails();
  if (modes.MAJbaseCourrier) modes.MAJbaseCourrier();
}

void FenetrePrincipale::ImageMenu_Click() {
  fermer(QStringLiteral("MenuSysteme"));
}

void FenetrePrincipale::TestCommand_Click() {
  if (QWidget *cv = Ecrans::SiCharge(QStringLiteral("FormCV")))
    QMetaObject::invokeMethod(cv, "InitListeCV");
}

void FenetrePrincipale::AfficherMenuSysteme() {
  // The options icon opens the panel, and closes it when it shows.
  if (QWidget *ouvert = Ecrans::SiCharge(QStringLiteral("MenuSysteme"));
      ouvert && ouvert->isVisible()) {
    fermer(QStringLiteral("MenuSysteme"));
    return;
  }
  QWidget *menu = Ecrans::Obtenir(QStringLiteral("MenuSysteme"));
  if (!menu) return;
  // Under the options icon, its right edge inside the window whatever the window's state.
  const int x = std::max(0, largeurTwips() - std::max(4500, PixelsEnTwips(menu->width())));
  const QPoint coin = frameGeometry().topLeft();
  menu->move(coin + QPoint(TwipsEnPixels(x), TwipsEnPixels(1050)));
  menu->show();
  menu->raise();
}

void FenetrePrincipale::InitIconesMenu(bool baseAvecCV) {
  for (int n = 0; n <= 6; ++n) chargerImage(n, QStringLiteral("Menu%1.bmp").arg(n));
  for (int n = 1; n <= 4; ++n)
    if (!Fonctionnel::IconeAutorisee(n)) chargerImage(n, QStringLiteral("Menu%1D.bmp").arg(n));

  auto decaler = [this](int dx) {
    for (int n = 0; n <= 4; ++n) {
      m_icones[n]->move(m_icones[n]->x() + TwipsEnPixels(dx), m_icones[n]->y());
      m_libelles[n]->move(m_libelles[n]->x() + TwipsEnPixels(dx), m_libelles[n]->y());
    }
  };
  const bool montre = !m_icones[5]->isHidden();
  if (montre && !baseAvecCV) {
    m_icones[5]->hide();
    m_libelles[5]->hide();
    decaler(-DecalageRecrutement);
  } else if (!montre && baseAvecCV) {
    m_icones[5]->show();
    m_libelles[5]->show();
    decaler(DecalageRecrutement);
  }
  DefinirEcranEnCours(principale().EcranEnCours);
}

// --- layout ------------------------------------------------------------------------------

FenetrePrincipale::Disposition FenetrePrincipale::Calculer(int largeur, int hauteur, int barre,
                                                           int basDePage) {
  Disposition d;
  d.largeur = std::max(largeur, int(LargeurMin));
  d.hauteur = std::max(hauteur, int(HauteurMin));
  d.hauteurEcrans = d.hauteur - barre - basDePage - 400;
  d.gaucheOptions = d.largeur - 1000;
  d.hautBasDePage = d.hauteur - 2100;
  d.accueil = QSize(int(d.largeur / 1.8), int(d.hauteur / 1.8));
  d.supervisionVisible = d.largeur > 16000;
  return d;
}

void FenetrePrincipale::Retailler() {
  if (m_enDisposition) return;
  m_enDisposition = true;
  const auto fin = qScopeGuard([this] { m_enDisposition = false; });

  if (!isVisible() || principale().Terminer) {
    // A box shown waits for the user's answer (the refusal that ends the start-up, shown and
    // then filled): it stays, and so does the window under it; the program ends once it is
    // answered (the box closes itself when it is never filled).
    FormMsgBox *box = FormMsgBox::Instance();
    if (box && box->isVisible()) return;
    if (box) box->close();
    hide();
    return;
  }
  for (const char *nom :
       {"FormPopMenu", "MenuSysteme", "FormStats", "FormNewCal", "FormListeActions"})
    fermer(QString::fromLatin1(nom));
  if (isMinimized()) {
    fermer(QStringLiteral("FormContact"));
    return;
  }
  const int dw = frameGeometry().width() - width(), dh = frameGeometry().height() - height();
  // The least size is the outer one: the frame is known once the window manager framed it.
  setMinimumSize(TwipsEnPixels(LargeurMin) - dw, TwipsEnPixels(HauteurMin) - dh);
  if (largeurTwips() < LargeurMin || hauteurTwips() < HauteurMin) {
    resize(std::max(width(), TwipsEnPixels(LargeurMin) - dw),
           std::max(height(), TwipsEnPixels(HauteurMin) - dh));
    QApplication::processEvents();
  }
  m_bande->setFixedHeight(TwipsEnPixels(HauteurBande));
  QApplication::processEvents();

  QWidget *strip = Ecrans::SiCharge(QStringLiteral("FormBasDePage"));
  const int basDePage = strip && strip->isVisible() ? PixelsEnTwips(strip->height()) : 0;
  const Disposition d =
      Calculer(largeurTwips(), hauteurTwips(), PixelsEnTwips(m_barre->height()), basDePage);

  m_imageMenu->resize(TwipsEnPixels(d.largeur), m_imageMenu->height());
  m_icones[6]->move(TwipsEnPixels(d.gaucheOptions), m_icones[6]->y());
  m_label12->move(TwipsEnPixels(d.gaucheOptions), m_label12->y());
  fermer(QStringLiteral("MenuSysteme"));

  if (strip && strip->isVisible()) strip->raise();

  auto dimensionner = [](const QString &nom, int largeur, int hauteur) {
    QWidget *w = Ecrans::SiCharge(nom);
    if (!w || !w->isVisible()) return;
    QWidget *cadre = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    (cadre ? cadre : w)->resize(TwipsEnPixels(largeur), TwipsEnPixels(hauteur));
    if (cadre) cadre->move(0, 0);
  };
  dimensionner(QStringLiteral("FormAccueil"), d.accueil.width(), d.accueil.height());
  // The full-width screens cover the work area whole: the height the rule leaves for a window
  // frame let a strip of the screen beneath show under them.
  const QSize zone = m_zone->viewport()->size();
  for (const char *nom : {"FormProspect", "FormMailing", "FormNewWeb", "FormCV"})
    dimensionner(QString::fromLatin1(nom), std::max(d.largeur, PixelsEnTwips(zone.width())),
                 std::max(d.hauteurEcrans, PixelsEnTwips(zone.height())));

  // Where the supervision icon has no room, its caption goes with it: a caption alone would
  // stand over nothing.
  m_icones[4]->setVisible(d.supervisionVisible);
  m_libelles[4]->setVisible(d.supervisionVisible);
  DefinirEcranEnCours(principale().EcranEnCours);
}

QStringList FenetrePrincipale::FenetresAAmener(int gauche, int largeur,
                                               const QList<Flottante> &montrees) {
  QStringList noms;
  for (const QString &nom : OrdreFlottantes()) {
    const auto it = std::find_if(montrees.cbegin(), montrees.cend(),
                                 [&](const Flottante &f) { return f.nom == nom; });
    if (it == montrees.cend()) continue;
    const int ecart = std::abs(it->gauche - gauche);
    const bool avantBord = it->gauche < largeur + gauche - 1000;
    bool amener = true;
    if (nom == QLatin1String("FormAO"))
      amener = it->normale && ecart < 10000;
    else if (nom == QLatin1String("FormFiltre") || nom == QLatin1String("FormGraph"))
      amener = ecart < 10000;
    else if (nom == QLatin1String("FormMessagerie"))
      amener = avantBord && it->normale;
    else if (nom == QLatin1String("FormReporting") || nom == QLatin1String("FormAppelTel") ||
             nom == QLatin1String("FormJourCalendrier") || nom == QLatin1String("FormContact"))
      amener = avantBord;
    if (amener) noms << nom;
  }
  return noms;
}

const QStringList &FenetrePrincipale::OrdreFlottantes() {
  static const QStringList ordre = {
      QStringLiteral("FormParametres"), QStringLiteral("FormProcessus"),
      QStringLiteral("FormAccueil"), QStringLiteral("FormAO"), QStringLiteral("FormEnvoiSMS"),
      QStringLiteral("FormEnvoiMail"), QStringLiteral("FormNewModeles"),
      QStringLiteral("FormAction"), QStringLiteral("FormEnvoiCourrier"),
      QStringLiteral("FormReporting"), QStringLiteral("FormFiltre"), QStringLiteral("FormGraph"),
      QStringLiteral("FormDetailFinance"), QStringLiteral("FormRepriseCSV"),
      QStringLiteral("FormSynchronisation"), QStringLiteral("FormAppelTel"),
      QStringLiteral("FormJourCalendrier"), QStringLiteral("FormMessagerie"),
      QStringLiteral("FormContact"),
      // The import assistants stay over the main window, once their run is done too.
      QStringLiteral("FormAssistImport"), QStringLiteral("FormAssistImportSoc")};
  return ordre;
}

void FenetrePrincipale::MDIForm_Activate() {
  QApplication::processEvents();
  QList<Flottante> montrees;
  for (const QString &nom : OrdreFlottantes()) {
    QWidget *w = Ecrans::SiCharge(nom);
    if (!w || !w->isVisible()) continue;
    QWidget *fenetre = w->window();
    montrees.append({nom, PixelsEnTwips(fenetre->frameGeometry().left()),
                     !(fenetre->isMinimized() || fenetre->isMaximized())});
  }
  const int gauche = PixelsEnTwips(frameGeometry().left());
  QStringList noms = FenetresAAmener(gauche, largeurTwips(), montrees);
  // Raised oldest activation first, so the window the user opened or chose last stays on
  // top (a letter opened from the contact card is not hidden under it).
  std::stable_sort(noms.begin(), noms.end(), [this](const QString &a, const QString &b) {
    return m_activations.indexOf(a) < m_activations.indexOf(b);
  });
  for (const QString &nom : noms) {
    QWidget *w = Ecrans::SiCharge(nom);
    if (!w) continue;
    // A screen held in the work area (the home screen, the day view) comes up inside it:
    // raising its window would raise the main window over the windows brought back before.
    if (w->window() == this) {
      if (auto *cadre = qobject_cast<QMdiSubWindow *>(w->parentWidget())) cadre->raise();
      continue;
    }
    w->window()->raise();
  }
}

void FenetrePrincipale::NoterActivation(QWidget *fenetre) {
  for (const QString &nom : OrdreFlottantes()) {
    QWidget *w = Ecrans::SiCharge(nom);
    if (!w || w->window() != fenetre) continue;
    m_activations.removeOne(nom);
    m_activations.append(nom);
    return;
  }
}

void FenetrePrincipale::AfficherDetailJour(const QDate &jour) {
  QWidget *jourCal = Ecrans::Obtenir(QStringLiteral("FormJourCalendrier"));
  if (!jourCal) return;
  // The day view reloads on a change of its date field.
  jourCal->setProperty("Dt", Horloge::localeFr().toString(jour, QStringLiteral("dd/MM/yyyy")));
  if (QWidget *prospect = Ecrans::SiCharge(QStringLiteral("FormProspect"))) {
    QWidget *cadre = qobject_cast<QMdiSubWindow *>(prospect->parentWidget());
    (cadre ? cadre : prospect)->resize(width(), (cadre ? cadre : prospect)->height());
  }
  QApplication::processEvents();
  fermer(QStringLiteral("FormNewCal"));
  fermer(QStringLiteral("FormListeActions"));
  AmenerDevant(QStringLiteral("FormJourCalendrier"));
}

void FenetrePrincipale::SubNbProcAuto() {
  const QVariant total = Sql::valeur(QStringLiteral("SELECT COUNT(*) AS tot FROM Processus"));
  if (total.isValid()) principale().NbProcessus = QString::number(total.toLongLong());
}

void FenetrePrincipale::DockerBasDePage(QWidget *basDePage) {
  m_disposition->addWidget(basDePage, 0);
}

// --- window events -------------------------------------------------------------------------

void FenetrePrincipale::resizeEvent(QResizeEvent *e) {
  QMainWindow::resizeEvent(e);
  if (isVisible()) QTimer::singleShot(0, this, [this] { Retailler(); });
}

void FenetrePrincipale::showEvent(QShowEvent *e) {
  QMainWindow::showEvent(e);
  QTimer::singleShot(0, this, [this] { Retailler(); });
}

void FenetrePrincipale::changeEvent(QEvent *e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) {
    QTimer::singleShot(0, this, [this] { Retailler(); });
  } else if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    QTimer::singleShot(0, this, [this] { MDIForm_Activate(); });
  }
}

void FenetrePrincipale::closeEvent(QCloseEvent *e) {
  if (isSignalConnected(QMetaMethod::fromSignal(&FenetrePrincipale::Fermeture))) {
    e->accept();
    emit Fermeture(e);
    return;
  }
  QMainWindow::closeEvent(e);
}

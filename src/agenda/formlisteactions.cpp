/*
 * Builds and drives the window that shows a month grid, a chosen day and that day's action cards.
 * construire() creates the widgets once; after that a date change goes through fixerDateEnCours(),
 * then ChargerJoursMarques() fills m_jours, DessinerCalendrier() turns it into m_grille and
 * ActualiserListe() brings in the cards. That order matters, because loading the cards compares
 * them with m_grille.jourMarque and reloads the month when the two disagree. Clicks on the labels
 * arrive through eventFilter(). The window also shares the work area with the company screen,
 * which it narrows in placer() and widens again in Fermer_Click().
 */
#include "agenda/formlisteactions.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "agenda/formnewcal.h"
#include "common/dates.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "events/evenement.h"
#include "ui/controles.h"

namespace ListeActions {

Operation<void(const QDate &)> AfficherDetailJour("ListeActions::AfficherDetailJour");
Operation<void(int, const QString &, const QString &)> ImprimerActions(
    "ListeActions::ImprimerActions");

void EnregistrerEcran() {
  Ecrans::Enregistrer(QStringLiteral("FormListeActions"), [] { return new FormListeActions; });
}

}  // namespace ListeActions

using namespace ListeActions;

namespace {

int flPx(int twips) {
  return Systeme::TwipsEnPixels(twips);
}

QLabel *flEtiquette(QWidget *parent, const QString &nom, const QString &texte, int gauche, int haut,
                    int largeur, int hauteur) {
  auto *l = new QLabel(texte, parent);
  l->setObjectName(nom);
  l->setGeometry(flPx(gauche), flPx(haut), flPx(largeur), flPx(hauteur));
  return l;
}

// afficherGrille() compares this text with the label's present sheet to skip needless restyling,
// so equal cells must give the same string, character for character.
QString flFeuilleCellule(const GrilleMois::Cellule &c) {
  return QStringLiteral("QLabel { color: %1; background: %2; font: %3 7pt \"Arial\"; }")
      .arg(c.couleur.name(), c.fond.name(),
           c.gras ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// The pictures of the buttons and strips, drawn rather than shipped.
QPixmap flImage(const QSize &taille, const std::function<void(QPainter &, const QRect &)> &dessin) {
  QPixmap p(taille);
  p.fill(Qt::transparent);
  QPainter peintre(&p);
  peintre.setRenderHint(QPainter::Antialiasing);
  dessin(peintre, QRect(QPoint(0, 0), taille));
  return p;
}

QPixmap flImageNouveau(bool allume, const QSize &taille) {
  return flImage(taille, [allume](QPainter &p, const QRect &r) {
    const QRect c = r.adjusted(3, 3, -3, -3);
    p.setPen(QPen(QColor(51, 85, 204), 2));
    p.setBrush(allume ? QColor(255, 153, 17) : QColor(255, 255, 255));
    p.drawEllipse(c);
    p.setPen(QPen(allume ? Qt::white : QColor(51, 85, 204), 3));
    const QPoint m = c.center();
    p.drawLine(m.x() - c.width() / 4, m.y(), m.x() + c.width() / 4, m.y());
    p.drawLine(m.x(), m.y() - c.height() / 4, m.x(), m.y() + c.height() / 4);
  });
}

QPixmap flImageImprimer(bool allume, const QSize &taille) {
  return flImage(taille, [allume](QPainter &p, const QRect &r) {
    const QColor bleu(51, 85, 204);
    p.setPen(QPen(bleu, 1.5));
    p.setBrush(Qt::white);
    const int w = r.width(), h = r.height();
    // Proportions of the picture's size, so the drawing scales. Painting order gives the depth:
    // the body starts at 0.38 of the height and covers the foot of this sheet, which ends at 0.42;
    // the lower sheet comes last and lies over the body.
    p.drawRect(QRectF(w * 0.28, h * 0.12, w * 0.44, h * 0.3));
    p.setBrush(allume ? QColor(255, 153, 17) : QColor(200, 212, 245));
    p.drawRoundedRect(QRectF(w * 0.12, h * 0.38, w * 0.76, h * 0.32), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.28, h * 0.58, w * 0.44, h * 0.3));
  });
}

QPixmap flImageBandeau(const QSize &taille) {
  return flImage(taille, [](QPainter &p, const QRect &r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(255, 153, 17, 0));
    g.setColorAt(0.5, QColor(255, 153, 17));
    g.setColorAt(1, QColor(255, 153, 17, 0));
    // The middle part of the height is painted: with 11 pixels, 11 / 3 takes 3 off the top and 3
    // off the bottom, leaving 5.
    p.fillRect(r.adjusted(0, r.height() / 3, 0, -r.height() / 3), g);
  });
}

// Inside the work area a screen sits in a QMdiSubWindow, and moving, resizing or lowering must act
// on that frame rather than on the widget in it. A widget without such a frame is returned as it
// is, and null stays null.
QWidget *flCadre(QWidget *w) {
  if (!w) return nullptr;
  auto *sous = qobject_cast<QMdiSubWindow *>(w->parentWidget());
  return sous ? static_cast<QWidget *>(sous) : w;
}

void flDecharger(const char *nom) {
  const QString n = QString::fromLatin1(nom);
  if (Ecrans::EstCharge(n)) Ecrans::Decharger(n);
}

QString flTexteDate(const QDate &jour) {
  return jour.toString(QStringLiteral("dd/MM/yyyy"));
}

// The splash window's progress text while the program starts, repainted at once.
void flInfoAccueil(const QString &texte) {
  if (!Systeme::FeuilleVisible(QStringLiteral("Accueil"))) return;
  QWidget *accueil = Systeme::FeuilleChargee(QStringLiteral("Accueil"));
  QLabel *info = accueil ? accueil->findChild<QLabel *>(QStringLiteral("Info")) : nullptr;
  if (!info) return;
  info->setText(texte);
  info->repaint();
  // Lets pending events run in the middle of the constructor, so handlers may be entered before it
  // ends. The widgets and timers must therefore exist before the first call, which construire()
  // sees to.
  QCoreApplication::processEvents();
}

}  // namespace

FormListeActions::FormListeActions(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormListeActions"));
  setWindowTitle(QStringLiteral("Liste des actions"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Must come before everything below: fixerDateEnCours() writes into DateEnCoursLongue and
  // ActualiserListe() reads the m_glissement timer, and both are null until this has run.
  construire();

  // Opening: the user and today, the grid, the day lists, the cards.
  m_utilisateurListe = principale().Utilisateur;
  fixerDateEnCours(Horloge::aujourdhui());
  m_carteSurvolee = -1;
  m_jourAffiche = m_dateEnCours;
  flInfoAccueil(QStringLiteral("Initialisation du calendrier"));
  ChargerJoursMarques();
  DessinerCalendrier();
  flInfoAccueil(QStringLiteral("Initialisation des actions du jour"));
  ActualiserListe();
  // While this window is open the company screen's Image17 is hidden; Fermer_Click() shows it
  // again.
  if (QWidget *societes = Ecrans::SiCharge(QStringLiteral("FormProspect")))
    if (QWidget *bouton = societes->findChild<QWidget *>(QStringLiteral("Image17"))) bouton->hide();
  flDecharger("FormNewCal");
  m_nbCartesVisibles = 0;
  // An administrator changed what this user may see: the month's marks, the day and the
  // cards read again.
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormListeActions::ActualiserTout, Qt::QueuedConnection);
}

FormListeActions::~FormListeActions() = default;

// --- construction -----------------------------------------------------------------------------

void FormListeActions::construire() {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 234, 255));
  setPalette(pal);
  // Without tracking, mouseMoveEvent() would run only with a button held down, and the hovered
  // pictures would not go back to rest.
  setMouseTracking(true);
  resize(flPx(LargeurPlacee), flPx(9600));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8);
  setFont(police);

  auto *titre = flEtiquette(this, QStringLiteral("Label1"), QStringLiteral("Liste des actions"), 60,
                            60, 2100, 285);
  titre->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font: bold 10pt \"Arial\"; }"));
  Reduire = flEtiquette(this, QStringLiteral("Reduire"), QStringLiteral("–"), 2205, 60, 255, 255);
  Fermer = flEtiquette(this, QStringLiteral("Fermer"), QStringLiteral("×"), 2460, 60, 255, 255);
  for (QLabel *l : {Reduire, Fermer}) {
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #3355AA; font: bold 9pt "
                       "\"Arial\"; border-radius: 3px; }"));
    // QLabel has no clicked signal; eventFilter() takes the mouse release on these labels and
    // calls the matching handler.
    l->installEventFilter(this);
  }
  Reduire->setToolTip(QStringLiteral("Vue de la journée"));
  Fermer->setToolTip(QStringLiteral("Fermer"));
  for (int k = 0; k < 2; ++k) {
    auto *regle = new QLabel(this);
    regle->setGeometry(flPx(60), flPx(k == 0 ? 360 : 2745), flPx(2670), 1);
    regle->setStyleSheet(QStringLiteral("QLabel { background: #8899CC; }"));
    m_regles[size_t(k)] = regle;
  }

  // The month grid in its panel.
  auto *panneau = new CadreBleu(this);
  panneau->setObjectName(QStringLiteral("CadreBleu1"));
  panneau->setGeometry(0, flPx(420), flPx(1845), flPx(2055));
  // The grid's labels are children of the window, not of the panel, and show over it because later
  // siblings stack higher; create them after it. y0 repeats the panel's top, so the offsets below
  // read as distances from it.
  const int y0 = 420;
  MoisPrecedent = flEtiquette(this, QStringLiteral("MoisPrecedent"), QStringLiteral("◀"), 30,
                              y0 + 30, 195, 285);
  MoisSuivant = flEtiquette(this, QStringLiteral("MoisSuivant"), QStringLiteral("▶"), 1590, y0 + 30,
                            195, 285);
  for (QLabel *l : {MoisPrecedent, MoisSuivant}) {
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font: 8pt \"Arial\"; }"));
    l->installEventFilter(this);
  }
  MoisCal1 = flEtiquette(this, QStringLiteral("MoisCal1"), QString(), 195, y0 + 90, 1470, 225);
  MoisCal1->setAlignment(Qt::AlignCenter);
  MoisCal1->setStyleSheet(QStringLiteral("QLabel { color: #223377; font: bold 8pt \"Arial\"; }"));
  static const char *const entetes[] = {"L", "M", "M", "J", "V", "S", "D"};
  for (int k = 0; k < 7; ++k) {
    auto *e = flEtiquette(this, QStringLiteral("Entete%1").arg(k), QString::fromLatin1(entetes[k]),
                          90 + 240 * k, y0 + 330, 210, 210);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("QLabel { color: #808080; font: 7pt \"Arial\"; }"));
  }
  for (int i = 0; i < GrilleMois::NbCellules; ++i) {
    // Seven cells to a row, 240 twips apart both ways. Cell 16 is in column 2 of row 2, so it
    // stands at 90 + 480 = 570 across and 420 + 570 + 480 = 1470 down.
    QLabel *l = flEtiquette(this, QStringLiteral("Jour%1").arg(i), QString(), 90 + 240 * (i % 7),
                            y0 + 570 + 240 * (i / 7), 210, 195);
    l->setAlignment(Qt::AlignCenter);
    l->installEventFilter(this);
    Jour[size_t(i)] = l;
  }

  // New-event and print buttons.
  Image3 = flEtiquette(this, QStringLiteral("Image3"), QString(), 1950, 880, 645, 690);
  Image2 = flEtiquette(this, QStringLiteral("Image2"), QString(), 1920, 850, 690, 705);
  Image3->setPixmap(flImageNouveau(false, Image3->size()));
  Image2->setPixmap(flImageNouveau(true, Image2->size()));
  // Image3 is the resting picture and Image2 the lit one; eventFilter() swaps them when the
  // pointer enters, so both need the same tooltip, cursor and click.
  Image2->hide();
  Imprimer = flEtiquette(this, QStringLiteral("Imprimer"), QString(), 1890, 1670, 750, 750);
  // Created after Imprimer at the same place, Image1 covers it. Hiding Image1 is enough to reveal
  // the lit picture beneath, and showing it puts the button back to rest.
  Image1 = flEtiquette(this, QStringLiteral("Image1"), QString(), 1890, 1670, 750, 750);
  Imprimer->setPixmap(flImageImprimer(true, Imprimer->size()));
  Image1->setPixmap(flImageImprimer(false, Image1->size()));
  Image3->setToolTip(QStringLiteral("Nouvel évènement"));
  Image2->setToolTip(Image3->toolTip());
  for (QLabel *l : {Image1, Imprimer}) l->setToolTip(QStringLiteral("Imprimer"));
  for (QLabel *l : {Image1, Image2, Image3, Imprimer}) {
    l->setAlignment(Qt::AlignCenter);
    l->setMouseTracking(true);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }

  DateEnCoursLongue =
      flEtiquette(this, QStringLiteral("DateEnCoursLongue"), QString(), 60, 2520, 2430, 225);
  DateEnCoursLongue->setStyleSheet(
      QStringLiteral("QLabel { color: #223377; font: bold 8pt \"Arial\"; }"));
  UpListe = flEtiquette(this, QStringLiteral("UpListe"), QString(), 2520, 2520, 165, 165);
  UpListe->setPixmap(flImage(UpListe->size(), [](QPainter &p, const QRect &r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(51, 85, 204));
    p.drawPolygon(QPolygon({QPoint(r.center().x(), r.top() + 1), QPoint(r.right(), r.bottom() - 1),
                            QPoint(r.left(), r.bottom() - 1)}));
  }));
  UpListe->setCursor(Qt::PointingHandCursor);
  UpListe->setToolTip(QStringLiteral("Actions suivantes"));
  UpListe->installEventFilter(this);

  construireCartes();

  Label2 = flEtiquette(this, QStringLiteral("Label2"), PasDAction(), 60, 2940, 2600, 255);
  Label2->setStyleSheet(QStringLiteral("QLabel { color: #555577; font: 8pt \"Arial\"; }"));
  ActionsRestantes =
      flEtiquette(this, QStringLiteral("ActionsRestantes"), QString(), 0, 3840, 2535, 255);
  ActionsRestantes->setAlignment(Qt::AlignCenter);
  ActionsRestantes->setCursor(Qt::PointingHandCursor);
  ActionsRestantes->setStyleSheet(QStringLiteral(
      "QLabel { color: rgb(51, 85, 204); background: rgb(224, 234, 255); font: 8pt \"Arial\"; "
      "text-decoration: underline; }"));
  ActionsRestantes->setToolTip(QStringLiteral("Exporter les actions de la journée"));
  ActionsRestantes->installEventFilter(this);
  ActionsRestantes->hide();

  // The undated tasks.
  CadreListeTaches = new QFrame(this);
  CadreListeTaches->setObjectName(QStringLiteral("CadreListeTaches"));
  // Selected by object name because QLabel derives from QFrame: a bare QFrame rule would also
  // match the labels inside.
  CadreListeTaches->setStyleSheet(
      QStringLiteral("QFrame#CadreListeTaches { background: white; border: 1px solid #88AAFF; }"));
  auto *titreTaches =
      flEtiquette(CadreListeTaches, QStringLiteral("Label5"),
                  QStringLiteral("Tâches à réaliser sans date précise"), 60, 45, 2600, 225);
  titreTaches->setStyleSheet(
      QStringLiteral("QLabel { color: #223377; font: bold 7.5pt \"Arial\"; border: none; }"));
  Label6 = flEtiquette(CadreListeTaches, QStringLiteral("Label6"),
                       QStringLiteral("Liste des tâches"), 60, 285, 1500, 225);
  Label6->setCursor(Qt::PointingHandCursor);
  Label6->setStyleSheet(QStringLiteral(
      "QLabel { color: rgb(51, 85, 204); font: 7.5pt \"Arial\"; text-decoration: underline; "
      "border: none; }"));
  Label6->setToolTip(QStringLiteral("Exporter les tâches sans date"));
  Label6->installEventFilter(this);
  ListeTaches2030 = new QListWidget(CadreListeTaches);
  ListeTaches2030->setObjectName(QStringLiteral("ListeTaches2030"));
  ListeTaches2030->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListeTaches2030->setTextElideMode(Qt::ElideRight);
  ListeTaches2030->setStyleSheet(
      QStringLiteral("QListWidget { border: none; font: 7.5pt \"Arial\"; }"));
  connect(ListeTaches2030, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { ListeTaches2030_Click(ListeTaches2030->row(item)); });
  CadreListeTaches->hide();

  // The hover strips and their timer.
  Picture1 = flEtiquette(this, QStringLiteral("Picture1"), QString(), 100, 0, 405, 165);
  Picture2 = flEtiquette(this, QStringLiteral("Picture2"), QString(), 2400, 0, 345, 165);
  for (QLabel *l : {Picture1, Picture2}) {
    l->setScaledContents(true);
    l->setPixmap(flImageBandeau(QSize(flPx(405), flPx(165))));
    // The strips pass over the cards; letting the mouse through keeps hover and clicks reaching
    // the card labels beneath.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &FormListeActions::Timer1_Timer);

  m_glissement = new QTimer(this);
  m_glissement->setInterval(10);
  connect(m_glissement, &QTimer::timeout, this, &FormListeActions::etapeGlissement);

  construireMenus();
}

// --- placement and activation ------------------------------------------------------------------

void FormListeActions::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Placed at the first show only, so a later hide and show keeps the frame where it is. placer()
  // relies on running once, since it also makes a connection.
  if (!m_place) {
    m_place = true;
    // Once the work area has placed the new frame (it does so when the frame shows).
    QTimer::singleShot(0, this, [this] { placer(); });
  }
}

// Sets the frame against the right edge of the work area and gives the company screen the rest.
// With a viewport 1280 pixels wide and a list of 186, the list starts at 1094 and a visible
// company screen is made 1094 wide. Outside a QMdiSubWindow nothing is placed.
void FormListeActions::placer() {
  auto *sous = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (!sous) return;
  QMdiArea *zone = sous->mdiArea();
  const int largeur = flPx(LargeurPlacee);
  const int largeurZone = zone ? zone->viewport()->width() : sous->width();
  // Beside the company screen, against the right edge of the work area: the two share its
  // width. (A margin kept for a window frame left a strip where the screens beneath showed.)
  const int gauche = std::max(0, largeurZone - largeur);
  QWidget *societes = flCadre(Ecrans::SiCharge(QStringLiteral("FormProspect")));
  int hauteur = zone ? zone->viewport()->height() : height();
  if (societes && societes->isVisible()) {
    // The company screen decides the height, so both end on the same line; its width has a floor
    // of 200 twips for a work area hardly wider than the list.
    hauteur = societes->height();
    societes->resize(std::max(gauche, flPx(200)), societes->height());
  }
  sous->setGeometry(gauche, 0, largeur, hauteur);
  resize(largeur, hauteur);
  // An agenda opened with the list takes the room left of it.
  if (auto *agenda = qobject_cast<FormNewCal *>(Ecrans::SiCharge(QStringLiteral("FormNewCal"))))
    if (agenda->isVisible()) agenda->Placer();
  // Made once, as placer() runs once; a second connection would call Form_Activate() twice per
  // activation. `sous` is compared here, not dereferenced.
  if (zone)
    connect(zone, &QMdiArea::subWindowActivated, this, [this, sous](QMdiSubWindow *w) {
      if (w == sous) Form_Activate();
    });
}

void FormListeActions::Form_Activate() {
  flDecharger("MenuSysteme");
  if (principale().EcranEnCours == QLatin1String("5")) flCadre(this)->lower();
}

void FormListeActions::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  placerCadreTaches();
}

void FormListeActions::Fermer_Click() {
  if (QWidget *societes = flCadre(Ecrans::SiCharge(QStringLiteral("FormProspect")))) {
    auto *sous = qobject_cast<QMdiSubWindow *>(societes);
    // The company screen takes back the full width of the work area. Without an MDI frame round it
    // there is no area to measure, and its present width is kept.
    const int largeur =
        sous && sous->mdiArea() ? sous->mdiArea()->viewport()->width() : societes->width();
    societes->resize(largeur, societes->height());
    if (QWidget *bouton = Ecrans::SiCharge(QStringLiteral("FormProspect"))
                              ->findChild<QWidget *>(QStringLiteral("Image17")))
      bouton->show();
  }
  flDecharger("FormNewCal");
  principale().EcranEnCours = QStringLiteral("0");
  // Unloading is put off because a click reaches this handler through the event filter, on behalf
  // of a label the window owns; destroying both at once would pull the receiver from under the
  // event being handled.
  Ecrans::DechargerPlusTard(QStringLiteral("FormListeActions"), this);
}

void FormListeActions::Reduire_Click() {
  // The day view takes this window's place (and unloads it).
  AfficherDetailJour(m_dateEnCours);
}

// --- the chosen day ------------------------------------------------------------------------------

QString FormListeActions::dateEnCours() const {
  return flTexteDate(m_dateEnCours);
}

// Changes the date and its wording, and nothing else: callers load the marks, draw the grid and
// refresh the cards as they need. An invalid date leaves both as they were. For 5 March 2024 the
// label reads "Le mardi 05 mars 2024".
void FormListeActions::fixerDateEnCours(const QDate &jour) {
  if (!jour.isValid()) return;
  m_dateEnCours = jour;
  DateEnCoursLongue->setText(
      QStringLiteral("Le ") +
      Horloge::localeFr().toString(jour, QStringLiteral("dddd dd MMMM yyyy")));
}

void FormListeActions::setDateEnCours(const QString &texte) {
  // The first ten characters are tried as a date, so "05/03/2024 14:30" is read as 05/03/2024;
  // other forms go to LireTexteDate(), and a text neither can read changes nothing.
  QDate jour = QDate::fromString(texte.trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
  if (!jour.isValid()) jour = Systeme::LireTexteDate(texte).date();
  if (!jour.isValid()) return;
  // m_jours covers one month, so the marks are read again only when the date leaves the month of
  // the drawn grid, or when no grid has been built yet.
  const bool autreMois = !m_grille.premier.isValid() || jour.year() != m_grille.premier.year() ||
                         jour.month() != m_grille.premier.month();
  fixerDateEnCours(jour);
  if (autreMois) ChargerJoursMarques();
  DessinerCalendrier();
  ActualiserListe();
}

// --- the month ---------------------------------------------------------------------------------

void FormListeActions::ChargerJoursMarques() {
  const Principale &p = principale();
  // Kept beside the marks it belongs to: charger() and ActualiserJour() delete this file when the
  // marks can no longer be relied on.
  m_fichierCacheCal = FichierCacheCal(p.Utilisateur, m_dateEnCours);
  // The namespace is spelled out because the member of the same name hides the free function.
  m_jours = ListeActions::ChargerJoursMarques(
      p.Utilisateur, m_dateEnCours, Parametres::Coche(QStringLiteral("ModeRapide")), p.Recurrents);
}

void FormListeActions::DessinerCalendrier() {
  m_grille = ListeActions::DessinerCalendrier(m_dateEnCours, m_jours);
  afficherGrille();
}

void FormListeActions::afficherGrille() {
  MoisCal1->setText(m_grille.legende);
  for (int i = 0; i < GrilleMois::NbCellules; ++i) {
    const GrilleMois::Cellule &c = m_grille.cellules[size_t(i)];
    QLabel *l = Jour[size_t(i)];
    if (l->text() != c.libelle) l->setText(c.libelle);
    const QString feuille = flFeuilleCellule(c);
    // Setting a style sheet makes Qt restyle the label, so this is done when the sheet has really
    // changed; moving the selection then restyles just the cells concerned.
    if (l->styleSheet() != feuille) l->setStyleSheet(feuille);
    l->setToolTip(c.info);
  }
  m_grilleDessinee = true;
}

QVariant FormListeActions::GrilleCalendrier() const {
  return QVariant::fromValue(m_grille.cellules);
}

// Chooses a day of the month already drawn, so the marks are kept and the selection moves inside
// m_grille without a rebuild. A cell that holds no day gives an invalid date and the click is
// ignored.
void FormListeActions::Jour_Click(int index) {
  const QDate jour = JourCellule(m_grille, index);
  if (!jour.isValid()) return;
  if (principale().EcranEnCours == QLatin1String("0")) flDecharger("FormNewCal");
  flDecharger("FormStats");
  fixerDateEnCours(jour);
  // Whether the day is listed (a busy Sunday is drawn red but still busy).
  m_grille.jourMarque = JourListe(m_jours.prevus, jour.day());
  SelectionnerCellule(m_grille, index);
  afficherGrille();
  if (QWidget *agenda = Systeme::FeuilleChargee(QStringLiteral("FormNewCal"));
      agenda && agenda->isVisible())
    agenda->setProperty("DateConsult", flTexteDate(jour));
  principale().JourReference = jour;
  ActualiserListe();
}

void FormListeActions::MoisPrecedent_Click() {
  changerMois(Fonctionnel::MoisPrecedent(m_dateEnCours));
}

void FormListeActions::MoisSuivant_Click() {
  changerMois(Fonctionnel::MoisSuivant(m_dateEnCours));
}

// The month's marks read, then its grid drawn once (nothing is shown in between).
void FormListeActions::changerMois(const QDate &date) {
  // The grid and the date in words follow the new month, while the cards keep showing
  // m_jourAffiche until ActualiserListe() next runs; it then slides if the two dates differ.
  fixerDateEnCours(date);
  setCursor(Qt::WaitCursor);
  ChargerJoursMarques();
  DessinerCalendrier();
  unsetCursor();
}

void FormListeActions::ActualiserTout() {
  ChargerJoursMarques();
  DessinerCalendrier();
  ActualiserListe();
}

// Refreshes as little as the changed day requires. An undated task touches the task list; a day of
// the month in m_jours is read alone and merged in; for a day of another month it is enough to
// drop that month's cache file.
void FormListeActions::ActualiserJour(const QDate &jour) {
  if (!jour.isValid()) return;
  if (jour >= Evenement::DateTacheNonDatee()) {
    ActualiserTaches2030();
    placerCadreTaches();
    return;
  }
  const QString &utilisateur = principale().Utilisateur;
  if (jour.year() == m_dateEnCours.year() && jour.month() == m_dateEnCours.month()) {
    EtatJour etat;
    if (!LireEtatJour(utilisateur, jour, principale().Recurrents, &etat)) {
      // Unreadable: the month is asked of the base again at its next load.
      QFile::remove(m_fichierCacheCal);
      return;
    }
    m_jours = AppliquerEtatJour(m_jours, jour.day(), etat,
                                Parametres::Coche(QStringLiteral("ModeRapide")));
    // The patched marks are written back, so the next load from the cache agrees with the grid;
    // the name is worked out again for the current user and month.
    m_fichierCacheCal = FichierCacheCal(utilisateur, m_dateEnCours);
    EcrireCache(m_fichierCacheCal, m_jours);
    DessinerCalendrier();
    if (jour == m_dateEnCours) ActualiserListe();
  } else {
    QFile::remove(FichierCacheCal(utilisateur, jour));
  }
}

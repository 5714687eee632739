/*
 * Shows one user's events for one day and lets the reader step between days and users. A day text
 * enters through setDt, and each reload ends in Dt_Change, which empties the list, parses m_dt,
 * asks Journee::Charger for the rows and adds them through AjouterLigne. Two pieces of state steer
 * it: m_dt with its parsed form m_jour, and m_choisi, an index into m_utilisateurs where -1 stands
 * for the current user. Rows carry their key and mark as hidden item data, which the click and
 * search code read back instead of the visible text.
 */
#include "agenda/formjourcalendrier.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "agenda/formlisteactions.h"
#include "agenda/reglesagenda.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/utilisateurs.h"
#include "events/evenement.h"
#include "events/vuesevenements.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;

namespace {

// Window size in twips, the unit jcPlace takes as well. The list ends at 600 + 7305 = 7905, which
// leaves a margin of 120 on the right.
constexpr int jcLargeur = 8025, jcHauteur = 6210;
// The runs of spaces matter: ajusterColonnes measures the text in front of each word to place the
// columns. A word it cannot find gives index -1, and left(-1) is the whole string, so words
// changed here must be changed there too.
const char *const jcLegende =
    "Heure          Utilisateur                 Société                      Objet";

int jcPx(int twips) {
  return Systeme::TwipsEnPixels(twips);
}

QRect jcPlace(int gauche, int haut, int largeur, int hauteur) {
  return QRect(jcPx(gauche), jcPx(haut), jcPx(largeur), jcPx(hauteur));
}

// A label has no clicked signal, so the caller must also install the event filter for the link to
// do anything.
QLabel *jcLien(QWidget *parent, const QString &nom, const QString &texte, const QRect &place) {
  auto *l = new QLabel(texte, parent);
  l->setObjectName(nom);
  l->setGeometry(place);
  l->setCursor(Qt::PointingHandCursor);
  l->setStyleSheet(QStringLiteral("QLabel { color: #1f3f99; text-decoration: underline; }"));
  return l;
}

// The printer drawn beside the print link.
QPixmap jcImageImprimer(const QSize &taille) {
  QPixmap p(taille);
  // A new pixmap holds undefined pixels; they must be cleared before drawing.
  p.fill(Qt::transparent);
  QPainter peintre(&p);
  peintre.setRenderHint(QPainter::Antialiasing);
  const QColor bleu(51, 85, 204);
  const qreal w = taille.width(), h = taille.height();
  peintre.setPen(QPen(bleu, 1.2));
  // The drawing order makes the overlaps: the body (from 0.38 of the height) hides the foot of the
  // upper sheet (down to 0.40), then the lower sheet covers the body from 0.60.
  peintre.setBrush(Qt::white);
  peintre.drawRect(QRectF(w * 0.28, h * 0.1, w * 0.44, h * 0.3));
  peintre.setBrush(QColor(200, 212, 245));
  peintre.drawRoundedRect(QRectF(w * 0.1, h * 0.38, w * 0.8, h * 0.32), 2, 2);
  peintre.setBrush(Qt::white);
  peintre.drawRect(QRectF(w * 0.28, h * 0.6, w * 0.44, h * 0.3));
  return p;
}

// The MDI subwindow around a screen when it is the direct parent, otherwise the screen itself;
// null stays null.
QWidget *jcCadre(QWidget *w) {
  if (!w) return nullptr;
  auto *sous = qobject_cast<QMdiSubWindow *>(w->parentWidget());
  return sous ? static_cast<QWidget *>(sous) : w;
}

// The hourglass while the day reloads, given back whatever happens.
struct jcSablier {
  // Qt stacks override cursors, so each set needs exactly one restore, and nested hourglasses
  // unwind one level at a time.
  jcSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~jcSablier() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// construire() comes first because everything after it writes to the controls it creates. No day
// is loaded here: m_jour stays invalid until Dt is written, and until then the previous and next
// buttons do nothing.
FormJourCalendrier::FormJourCalendrier(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormJourCalendrier"));
  setWindowTitle(QStringLiteral("Détail journée"));
  construire();
  // Opening: today in words until the opener writes the day, the users and their buttons.
  DateJour->setText(
      Horloge::localeFr().toString(Horloge::aujourdhui(), QStringLiteral("dd MMMM yyyy")));
  ajusterDateJour();
  chargerUtilisateurs();
  // A user deleted or renamed in this copy (the users page) leaves the buttons at once.
  connect(&Fonctionnel::SuiviUtilisateurs::instance(),
          &Fonctionnel::SuiviUtilisateurs::ListeChangee, this, [this] { chargerUtilisateurs(); });
  // An administrator changed what this user may see: the users and the day read again.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        // Users first: Dt_Change reads m_utilisateurs and m_choisi, which this call renews. Being
        // queued, the lambda runs from the event loop, not inside the emitter's call.
        chargerUtilisateurs();
        ActualiserActions();
      },
      Qt::QueuedConnection);
  const QWidget *societes = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes());
  // The company name is read once, at opening; without a company screen the link keeps its bare
  // first word.
  NouvelleAction->setText(QStringLiteral("Evènement ") +
                          (societes ? societes->property("RaisonSociale").toString() : QString()));
}

FormJourCalendrier::~FormJourCalendrier() {
  // Closing: the company screen's action-list button comes back when the list is not shown
  // beside a wide company screen.
  QWidget *societes = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes());
  if (!societes) return;
  // The width is compared in twips: at 15 twips to the pixel, 18000 is 1200 pixels. The whole
  // frame is measured, not just the screen inside it.
  if (PixelsEnTwips(jcCadre(societes)->width()) > 18000 &&
      !Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
    if (QWidget *bouton = societes->findChild<QWidget *>(QStringLiteral("Image17"))) bouton->show();
}

void FormJourCalendrier::construire() {
  // Without this, a child widget does not paint the palette's window colour set below.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(187, 204, 238));
  setPalette(pal);
  setFixedSize(jcPx(jcLargeur), jcPx(jcHauteur));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8);
  setFont(police);

  LibUtilisateur = new QLabel(this);
  LibUtilisateur->setObjectName(QStringLiteral("LibUtilisateur"));
  LibUtilisateur->setGeometry(jcPlace(570, 180, 1400, 270));
  LibUtilisateur->setStyleSheet(QStringLiteral("QLabel { color: #223377; font: bold 9pt; }"));

  DateJour = new QLabel(this);
  DateJour->setObjectName(QStringLiteral("DateJour"));
  DateJour->setGeometry(jcPlace(1950, 60, 3780, 420));
  DateJour->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(14.25);
  DateJour->setFont(tahoma);
  DateJour->setStyleSheet(QStringLiteral("QLabel { color: #223377; }"));

  BoutonZel2 = new BoutonZel(QStringLiteral("Précédent"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel2->setGeometry(jcPlace(5820, 90, 1020, 360));
  BoutonZel1 = new BoutonZel(QStringLiteral("Suivant"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel1->setGeometry(jcPlace(6885, 90, 1020, 360));
  connect(BoutonZel2, &BoutonZel::Click, this, &FormJourCalendrier::BoutonZel2_Click);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormJourCalendrier::BoutonZel1_Click);

  for (int i = 0; i < NbBoutons; ++i) {
    auto *b = new QPushButton(this);
    b->setObjectName(QStringLiteral("Util%1").arg(i));
    // Button i stands at 480 + 360 * i twips: the last one, i = 14, runs from 5520 to 5820, within
    // the window's 6210.
    b->setGeometry(jcPlace(120, 480 + 360 * i, 375, 300));
    b->setStyleSheet(
        QStringLiteral("QPushButton { font: bold 7pt \"Arial\"; color: #223377; background: white; "
                       "border: 1px solid #5a6fb0; border-radius: 3px; padding: 0; }"
                       "QPushButton:hover { background: #ff9911; color: white; }"));
    b->setCursor(Qt::PointingHandCursor);
    // The index is captured by value, since the loop variable is gone when the click comes.
    connect(b, &QPushButton::clicked, this, [this, i] { Util_Click(i); });
    Util[size_t(i)] = b;
  }

  // The caption strip above the list; the list's own headers stay hidden under it.
  auto *bande = new QLabel(this);
  // Created before the caption so that the caption, a later sibling, is painted over it.
  bande->setGeometry(jcPlace(600, 480, 7305, 270));
  bande->setStyleSheet(QStringLiteral("QLabel { background: #5a6fb0; }"));
  Legende = new QLabel(QString::fromUtf8(jcLegende), this);
  Legende->setObjectName(QStringLiteral("Label1"));
  Legende->setGeometry(jcPlace(660, 480, 7245, 270));
  Legende->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 8pt \"Arial\"; }"));

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(jcPlace(600, 750, 7305, 4995));
  ListView1->setColumnCount(4);
  ListView1->setHeaderLabels({QStringLiteral("Heure"), QStringLiteral("Utilisateur"),
                              QStringLiteral("Societe"), QStringLiteral("Detail")});
  ListView1->setHeaderHidden(true);
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
    ListView1_ItemClick(ListView1->indexOfTopLevelItem(item));
  });
  // Must follow the creation of both Legende and ListView1, whose font, positions and frame it
  // reads.
  ajusterColonnes();

  ImageImprimer = new QLabel(this);
  ImageImprimer->setGeometry(jcPlace(600, 5820, 300, 300));
  ImageImprimer->setPixmap(jcImageImprimer(ImageImprimer->size()));
  ImageImprimer->setCursor(Qt::PointingHandCursor);
  // The picture and the text lead to the same handler in eventFilter, so a click on either prints.
  ImageImprimer->installEventFilter(this);
  Label2 = jcLien(this, QStringLiteral("Label2"),
                  QStringLiteral("Imprimer les évènements de la journée"),
                  jcPlace(930, 5850, 3000, 255));
  Label2->installEventFilter(this);
  NouvelleAction = jcLien(this, QStringLiteral("NouvelleAction"), QStringLiteral("Evènement "),
                          jcPlace(4020, 5850, 2700, 255));
  NouvelleAction->installEventFilter(this);
  Fermer = new BoutonZel(QStringLiteral("Fermer"), this);
  Fermer->setObjectName(QStringLiteral("Fermer"));
  Fermer->setGeometry(jcPlace(6885, 5790, 1020, 360));
  connect(Fermer, &BoutonZel::Click, this, &FormJourCalendrier::Fermer_Click);
}

// The columns start under the words of the caption strip.
void FormJourCalendrier::ajusterColonnes() {
  const QString legende = Legende->text();
  const QFontMetrics fm(Legende->font());
  // Turns a position in the caption into one inside the list: the caption starts further right,
  // and the columns start inside the list's frame.
  const int decalage = Legende->x() - ListView1->x() - ListView1->frameWidth();
  int precedent = 0;
  const QStringList mots = {QStringLiteral("Utilisateur"), QStringLiteral("Société"),
                            QStringLiteral("Objet")};
  for (int c = 0; c < mots.size(); ++c) {
    // x is where column c + 1 begins, so column c is as wide as the gap since the previous start:
    // starts at 60 and 200 give widths 60 and 140. The floor of 20 keeps a column visible. The
    // last column gets no width here, since a tree header stretches its last section by default.
    const int x = decalage + fm.horizontalAdvance(legende.left(legende.indexOf(mots.at(c)))) - 4;
    ListView1->setColumnWidth(c, std::max(20, x - precedent));
    precedent = x;
  }
}

void FormJourCalendrier::chargerUtilisateurs() {
  // The user whose day is shown stays chosen while he is listed (the current user at first).
  const QString choisi = m_choisi >= 0 && m_choisi < m_utilisateurs.size()
                             ? m_utilisateurs.at(m_choisi)
                             : principale().Utilisateur;
  // The name was copied before this line because the list is replaced here and an old index could
  // then mean someone else. With B chosen at index 1 of A, B, C, losing A leaves B, C and m_choisi
  // becomes 0.
  m_utilisateurs = ReglesAgenda::UtilisateursVisibles(
      Parametres::Valeur(QStringLiteral("MonService")), Fonctionnel::RelireUtilisateurs(), true);
  for (int i = 0; i < NbBoutons; ++i) {
    QPushButton *b = Util[size_t(i)];
    const bool present = i < m_utilisateurs.size();
    b->setVisible(present);
    // Buttons past the end of the list are hidden and skipped, which keeps at(i) below in range.
    if (!present) continue;
    b->setText(ReglesAgenda::InitialesUtilisateur(m_utilisateurs.at(i)));
    // The stored name ("Systeme") is what the day is read for; the user reads it in French.
    b->setToolTip(Evenement::AuteurAffiche(m_utilisateurs.at(i)));
  }
  // indexOf gives -1 when the name is no longer listed, and utilisateurAffiche then falls back on
  // the current user.
  m_choisi = int(m_utilisateurs.indexOf(choisi));
}

QString FormJourCalendrier::utilisateurAffiche() const {
  // The current user when he is not among those listed.
  return m_choisi >= 0 ? m_utilisateurs.at(m_choisi) : principale().Utilisateur;
}

void FormJourCalendrier::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Centred at the first showing only, so a later one leaves the window where the user put it. The
  // zero timer waits for the event loop, and with this as its context the call is dropped if the
  // window is destroyed first.
  if (!m_place) {
    m_place = true;
    QTimer::singleShot(0, this, [this] { placer(); });
  }
}

void FormJourCalendrier::placer() {
  auto *sous = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (!sous) return;
  const QMdiArea *zone = sous->mdiArea();
  const QSize espace = zone ? zone->viewport()->size() : sous->size();
  // The floor of 0 keeps the top left corner in view when the area is too small: 500 pixels for a
  // window of 535 would give -17.
  sous->setGeometry(std::max(0, (espace.width() - width()) / 2),
                    std::max(0, (espace.height() - height()) / 2), width(), height());
}

// --- the day --------------------------------------------------------------------------------

void FormJourCalendrier::setDt(const QString &texte) {
  // The texts are compared, not the dates, so the same day written otherwise does reload. To read
  // the same text again, call ActualiserActions.
  if (texte == m_dt) return;
  m_dt = texte;
  Dt_Change();
}

void FormJourCalendrier::ActualiserActions() {
  Dt_Change();
}

void FormJourCalendrier::MontrerAFaire() {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = ListView1->topLevelItem(i);
    // A row counts as still to do by the same bold test AjouterLigne draws with. Selecting it here
    // emits no itemClicked, so no company opens.
    if (!Journee::EnGras(item->data(0, Qt::UserRole + 1).toString())) continue;
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return;
  }
}

int FormJourCalendrier::ligneCourante() const {
  QTreeWidgetItem *item = ListView1->currentItem();
  return item ? ListView1->indexOfTopLevelItem(item) : -1;
}

void FormJourCalendrier::Dt_Change() {
  // Restarts with the list, because AjouterLigne numbers the row keys from it.
  m_nbLignes = 0;
  ListView1->clear();
  LibUtilisateur->setText(Evenement::AuteurAffiche(utilisateurAffiche()));
  // Only the first ten characters count, so "05/03/2026 14:00" is read as its date. The second
  // format below takes a day or month without its leading zero, as in "5/3/2026".
  const QDate jour = Horloge::localeFr().toDate(m_dt.left(10), QStringLiteral("dd/MM/yyyy"));
  const QDate lu =
      jour.isValid() ? jour : QDate::fromString(m_dt.left(10), QStringLiteral("d/M/yyyy"));
  // An unreadable text leaves the list empty, while m_jour and the title keep the last day read.
  if (!lu.isValid()) return;
  m_jour = lu;
  const QList<Journee::LigneJour> lignes = Journee::Charger(
      utilisateurAffiche(), m_jour, principale().Utilisateur, principale().Recurrents);
  for (const Journee::LigneJour &l : lignes) AjouterLigne(l);
  DateJour->setText(Horloge::localeFr().toString(m_jour, QStringLiteral("dddd dd MMMM yyyy")));
  ajusterDateJour();
}

void FormJourCalendrier::ajusterDateJour() {
  // The day's title stays whole ("mercredi 16 décembre 2026"): a smaller type for a long one.
  QFont f = DateJour->font();
  // Starts again from the largest size each time, so a short title after a long one grows back.
  // The steps go 14.25, 13.5 and so on to 8.25, which stays even if the text is still too wide.
  // DateJour's style sheet must not set a font, as that would override setFont.
  for (qreal taille = 14.25; taille >= 8; taille -= 0.75) {
    f.setPointSizeF(taille);
    DateJour->setFont(f);
    if (DateJour->fontMetrics().horizontalAdvance(DateJour->text()) <= DateJour->width() - 2) break;
  }
}

void FormJourCalendrier::AjouterLigne(const Journee::LigneJour &l) {
  // Raised before use, so keys count from 1. The key joins this number to the company's, which
  // ListView1_ItemClick gets back through SocieteDeCle.
  ++m_nbLignes;
  auto *item = new QTreeWidgetItem(ListView1);
  item->setData(0, Qt::UserRole, Journee::Cle(l.NumSoc, m_nbLignes));
  item->setData(0, Qt::UserRole + 1, l.Marque);
  item->setText(0, l.Heure);
  item->setText(1, Evenement::AuteurAffiche(l.Utilisateur));
  item->setText(2, l.Societe);
  item->setText(3, l.Detail);
  // Copies the cell texts, so it must come after the setText calls; a text cut by its column can
  // then be read whole.
  for (int c = 0; c < 4; ++c) item->setToolTip(c, item->text(c));
  // Bold and red are tested apart, so a row may have both, one or neither. Column 0, the hour,
  // stays plain in either case.
  if (Journee::EnGras(l.Marque)) {
    QFont f = ListView1->font();
    f.setBold(true);
    for (int c = 1; c < 4; ++c) item->setFont(c, f);
  }
  if (Journee::EnRouge(l.Marque))
    for (int c = 1; c < 4; ++c) item->setForeground(c, QColor(250, 50, 50));
}

QString FormJourCalendrier::cle(int i) const {
  const QTreeWidgetItem *item = ListView1->topLevelItem(i);
  // topLevelItem gives null for an index out of range, -1 included, hence the empty key.
  return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QStringList FormJourCalendrier::ligne(int i) const {
  const QTreeWidgetItem *item = ListView1->topLevelItem(i);
  if (!item) return {};
  return {item->text(0), item->text(1), item->text(2), item->text(3),
          item->data(0, Qt::UserRole + 1).toString()};
}

// --- handlers -------------------------------------------------------------------------------

void FormJourCalendrier::Util_Click(int index) {
  // The right is asked for before the index is looked at, so without it even the current user's
  // own button is refused.
  if (!Fonctionnel::Droit(12)) {
    Systeme::AfficherMessage(QStringLiteral("Vous ne pouvez consulter que vos évènements"));
    return;
  }
  if (index < 0 || index >= m_utilisateurs.size()) return;
  const jcSablier sablier;
  // Set before Dt_Change, which finds the user to load through it. Dt_Change is called directly
  // because setDt would return at once: the day text has not changed.
  m_choisi = index;
  LibUtilisateur->setText(Evenement::AuteurAffiche(m_utilisateurs.at(index)));
  Dt_Change();
}

void FormJourCalendrier::BoutonZel2_Click() {
  // Going through setDt keeps m_dt and m_jour in step. addDays crosses months and years: the day
  // before 01/01/2026 is 31/12/2025.
  if (m_jour.isValid()) setDt(m_jour.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void FormJourCalendrier::BoutonZel1_Click() {
  if (m_jour.isValid()) setDt(m_jour.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
}

void FormJourCalendrier::Fermer_Click() {
  // Runs inside the click signal of a button this window owns; destroying the window on the spot
  // would delete the sender in mid-signal, so the unloading is deferred.
  Ecrans::DechargerPlusTard(QStringLiteral("FormJourCalendrier"), this);
}

void FormJourCalendrier::ListView1_ItemClick(int ligne) {
  const qint64 numSoc = Journee::SocieteDeCle(cle(ligne));
  // An event without a company opens nothing.
  if (numSoc <= 0) return;
  const jcSablier sablier;
  if (Ecrans::EstCharge(QStringLiteral("FormAccueil")))
    Ecrans::Decharger(QStringLiteral("FormAccueil"));
  Ecrans::AfficherSociete(numSoc);
  principale().EcranEnCours = QStringLiteral("0");
  // The order sets the stacking: this window is brought forward last, so the day stays in front of
  // the company just opened.
  Ecrans::Devant(ModEvenements::Vues::ecranSocietes());
  Ecrans::Devant(QStringLiteral("FormListeActions"));
  Ecrans::Devant(QStringLiteral("FormJourCalendrier"));
}

void FormJourCalendrier::Label2_Click() {
  // The current user's list for the day, whichever user is shown.
  ListeActions::ImprimerActions(0, m_jour.toString(QStringLiteral("dd/MM/yyyy")), QString());
}

void FormJourCalendrier::NouvelleAction_Click() {
  if (Ecrans::EstCharge(QStringLiteral("FormAction")))
    Ecrans::Decharger(QStringLiteral("FormAction"));
  QWidget *fiche = Ecrans::Devant(QStringLiteral("FormAction"));
  // The card is only a QWidget here, so the day is written by property name. A misspelt name would
  // still compile and merely create a dynamic property, so it must match the one FormAction
  // declares.
  if (fiche) fiche->setProperty("JourJ", m_jour.toString(QStringLiteral("dd/MM/yyyy")));
}

bool FormJourCalendrier::eventFilter(QObject *objet, QEvent *e) {
  // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    if (objet == Label2 || objet == ImageImprimer) {
      Label2_Click();
      // Returning true stops the event before the label gets it; whatever is not handled here goes
      // on to the base class.
      return true;
    }
    if (objet == NouvelleAction) {
      NouvelleAction_Click();
      return true;
    }
  }
  return QWidget::eventFilter(objet, e);
}

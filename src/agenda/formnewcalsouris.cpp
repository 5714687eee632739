// The agenda window's mouse over its views: the drag of a box that re-plans its event, the
// hover detail frame, the double click, the box menu, the click on an empty slot and on a
// day heading. The decisions are in interactionagenda.h.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

#include "agenda/cadreevt.h"
#include "agenda/calendrierregles.h"
#include "agenda/formnewcal.h"
#include "agenda/grillesemainepanneau.h"
#include "agenda/interactionagenda.h"
#include "agenda/vuemoispanneau.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/modevenements.h"
#include "events/vuesevenements.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// Turns each of the four values from twips to pixels on its own, so the rectangles below can be
// written in the unit the agenda's rules reason in.
QRect ncsPx(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.x()), TwipsEnPixels(twips.y()), TwipsEnPixels(twips.width()),
               TwipsEnPixels(twips.height()));
}

// Shows the wait cursor for as long as the object lives. The destructor gives it back on whichever
// return is taken; Qt stacks override cursors, so each set needs its own restore.
struct ncsSablier {
  ncsSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ncsSablier() { QApplication::restoreOverrideCursor(); }
};

// The hover frame's size and the slide back's pace.
constexpr int ncsLargeurDetail = 1980, ncsHauteurDetail = 1470;
// Interval between two steps of the slide back, in milliseconds: twenty steps take about 400 ms,
// during which m_depot still holds the mouse off.
constexpr int ncsPasRetourMs = 20;

// Shown when a re-planning fails without a refusal text of its own; see CadreEvt1_MouseUp.
const QString ncsMessageEchec =
    QStringLiteral("La nouvelle planification de cet évènement n'a pu être enregistrée.");

}  // namespace

// Creates the widgets the other methods show, move and hide. It must run once m_cal, its two
// panels and ImagePlanning exist, since it dereferences them. The frame and the time label are
// children of m_cal, so their positions share its origin and they can be raised over the boxes.
void FormNewCal::construireSouris() {
  // The detail frame shown over a box.
  FrmDetail = new QFrame(m_cal);
  FrmDetail->setObjectName(QStringLiteral("FrmDetail"));
  FrmDetail->setFrameShape(QFrame::Box);
  // The selector names the object because QLabel derives from QFrame: a plain QFrame rule would
  // also put the border and background on the two labels inside.
  FrmDetail->setStyleSheet(
      QStringLiteral("QFrame#FrmDetail { background: #fffbe6; border: 1px solid #b09a50; }"));
  FrmDetail->resize(TwipsEnPixels(ncsLargeurDetail), TwipsEnPixels(ncsHauteurDetail));
  // Without tracking, Qt sends moves only while a button is down, and the filter could not hide
  // the frame when the pointer wanders onto it.
  FrmDetail->setMouseTracking(true);
  FrmDetail->installEventFilter(this);
  FrmDetail->hide();
  DetailLabel3 = new QLabel(FrmDetail);
  DetailLabel3->setObjectName(QStringLiteral("Label3"));
  DetailLabel3->setGeometry(ncsPx(QRect(75, 45, ncsLargeurDetail - 150, 255)));
  DetailLabel3->setStyleSheet(QStringLiteral("QLabel { color: #24345c; font-weight: bold; }"));
  DetailLabel2 = new QLabel(FrmDetail);
  DetailLabel2->setObjectName(QStringLiteral("Label2"));
  DetailLabel2->setGeometry(ncsPx(QRect(75, 330, ncsLargeurDetail - 150, ncsHauteurDetail - 390)));
  DetailLabel2->setWordWrap(true);
  DetailLabel2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QLabel *l : {DetailLabel3, DetailLabel2}) {
    // Event text is free text: shown as plain text, anything in it that resembles markup appears
    // as typed instead of being interpreted.
    l->setTextFormat(Qt::PlainText);
    // The labels let the mouse through to FrmDetail, the widget that carries the event filter.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  // The time shown above a box dragged in the week.
  Heure = new QLabel(m_cal);
  Heure->setObjectName(QStringLiteral("Heure"));
  Heure->setStyleSheet(QStringLiteral(
      "QLabel { background: #24345c; color: white; font-weight: bold; padding: 0 3px; }"));
  // The label sits close to the pointer during a drag, so it must not take the mouse events meant
  // for what lies under it.
  Heure->setAttribute(Qt::WA_TransparentForMouseEvents);
  Heure->hide();

  // The box menu.
  MenuEvt = new QMenu(this);
  MenuEvt->setObjectName(QStringLiteral("MenuEvt"));
  MenuEditerEvt = MenuEvt->addAction(QStringLiteral("Editer l'évènement"), this,
                                     &FormNewCal::MenuEditerEvt_Click);
  MenuImprEVT = MenuEvt->addAction(QStringLiteral("Imprimer l'évènement"), this,
                                   &FormNewCal::MenuImprEVT_Click);
  MenuConsulterSociete = MenuEvt->addAction(QStringLiteral("Consulter la société"), this,
                                            &FormNewCal::MenuConsulterSociete_Click);
  MenuEvt->addSeparator();
  MenuMarquerRealise = MenuEvt->addAction(QStringLiteral("Marquer comme réalisé"), this,
                                          &FormNewCal::MenuMarquerRealise_Click);
  MenuSupprimerEvt =
      MenuEvt->addAction(QStringLiteral("Supprimer"), this, &FormNewCal::MenuSupprimerEvt_Click);
  MenuEvt->setDefaultAction(MenuEditerEvt);

  // The views' background: clicks and the pointer's moves.
  for (QWidget *w :
       {static_cast<QWidget *>(m_cal), static_cast<QWidget *>(m_cal->semaine()),
        static_cast<QWidget *>(m_cal->mois()), static_cast<QWidget *>(ImagePlanning)}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

int FormNewCal::indexCadre(const CadreEvt *c) const {
  return m_cal->indexCadre(c);
}

// Takes a point in twips relative to m_cal and gathers the view's state for the rule that names
// the date there. The answer is a text: LireDatePosition turns it back into a date for a drop, and
// TexteNouvelleAction builds the wording of a new event from it.
QString FormNewCal::DeterminerDatePosition(int x, int y) const {
  const EtatCalendrier &e = etat();
  InteractionAgenda::Position p;
  p.modeVue = e.ModeVue;
  p.debutSemaine = e.DebutSemaine;
  p.jourConsulte = e.JourConsulte;
  p.decalage = e.Decalage;
  p.semaine = m_cal->geometrieSemaine();
  p.mois = m_cal->mois()->geometrie();
  return InteractionAgenda::DeterminerDatePosition(p, x, y);
}

void FormNewCal::masquerDetail() {
  // The frame does not exist before construireSouris has run, hence the test.
  if (FrmDetail) FrmDetail->hide();
}

// Returns true only for a click it has dealt with, which stops the event there. Moves return false
// after their side effects, so the widget still receives them.
bool FormNewCal::filtreSouris(QObject *objet, QEvent *e) {
  if (!FrmDetail) return false;
  // ImagePlanning is left out on purpose of the test below: its moves hide the frame, but a click
  // on it is never read as a slot.
  const bool fond = objet == m_cal || objet == m_cal->semaine() || objet == m_cal->mois();
  if (e->type() == QEvent::MouseMove && (fond || objet == FrmDetail || objet == ImagePlanning)) {
    masquerDetail();
    if (objet == m_cal || objet == m_cal->semaine())
      for (QLabel *l : {LibImprimer, LibSynchro}) {
        QFont f = l->font();
        f.setUnderline(false);
        l->setFont(f);
      }
    return false;
  }
  if (e->type() != QEvent::MouseButtonRelease || !fond) return false;
  auto *m = static_cast<QMouseEvent *>(e);
  // While a drop is being finished the views may be reloading or a box sliding, so clicks on the
  // background are ignored too.
  if (m->button() != Qt::LeftButton || m_depot) return false;
  // The click can come from any of three widgets; mapping it to m_cal gives a single origin for
  // the tests and for DeterminerDatePosition.
  const QPoint px = static_cast<QWidget *>(objet)->mapTo(m_cal, m->position().toPoint());
  const QPoint twips(PixelsEnTwips(px.x()), PixelsEnTwips(px.y()));
  // A day heading of the week opens that day.
  if (etat().ModeVue == EtatCalendrier::Semaine && objet != m_cal->mois()) {
    // Shapes 7 to 13 are the headings of the seven days. A widget's geometry is relative to its
    // parent, so the point is mapped back into the week panel before the comparison.
    for (int d = 0; d < 7; ++d) {
      QWidget *entete = m_cal->semaine()->Shape3(7 + d);
      if (entete->geometry().contains(m_cal->semaine()->mapFrom(m_cal, px))) {
        LabelJour_Click(d);
        return true;
      }
    }
  }
  // The titles over the views are no slot.
  if (twips.y() < 570) return false;
  Grille_Click(twips);
  return true;
}

// --- the boxes ---------------------------------------------------------------------------------

void FormNewCal::CadreEvt1_MouseDown(int i, int bouton, float x, float y) {
  // Button 1 starts a drag and button 2 opens the menu; other buttons do nothing. The index may
  // point to no box, and a drop still under way blocks both actions.
  CadreEvt *c = m_cal->CadreEvt1(i);
  if (!c || m_depot) return;
  if (bouton == 1) {
    // Re-planning needs the right to create and update events; a box without event (an
    // appointment of the calendar folder) has nothing to re-plan.
    if (!InteractionAgenda::Deplacable(c->Text(), etat().ModeVue) || c->Data() <= 0 ||
        !ModEvenements::ExigerDroitEvenements()) {
      // No drag is recorded, so later moves leave the box in place, and CadreEvt1_MouseUp only
      // restores the cursor. The right is tested last, and thus only for a box that could move at
      // all.
      m_glisse = -1;
      c->setCursor(Qt::ForbiddenCursor);
      return;
    }
    // Three values carry the drag to the next handlers: the index of the box held, the height at
    // which it was gripped, and its starting place, which serves both the distance test and the
    // slide back.
    m_glisse = i;
    m_yDepart = y;
    m_depart = m_cal->placeCadre(c);
    c->setCursor(Qt::SizeAllCursor);
    Q_UNUSED(x);
    return;
  }
  if (bouton != 2) return;
  masquerDetail();
  // popup returns at once and the actions run later, so the box and its event number are kept here
  // for them. The number stays usable even if the box has since been replaced.
  IndexCadreMenu = i;
  NumEvtMenu = c->Data();
  const InteractionAgenda::EtatMenu etatMenu = InteractionAgenda::MenuCadre(c->Text());
  MenuMarquerRealise->setEnabled(etatMenu.marquerRealise);
  MenuConsulterSociete->setEnabled(etatMenu.consulterSociete);
  MenuEvt->setDefaultAction(MenuEditerEvt);
  MenuEvt->popup(QCursor::pos());
}

void FormNewCal::CadreEvt1_MouseMouve(int i, int bouton, float x, float y) {
  CadreEvt *c = m_cal->CadreEvt1(i);
  if (!c || m_depot) return;
  if (bouton == 1 && m_glisse == i) {
    // Each step starts from the box's present place, not from m_depart, because x and y are
    // relative to the box, which moves along with the pointer.
    const QRect place = InteractionAgenda::PasGlisse(m_cal->placeCadre(c), x, y, m_yDepart,
                                                     m_cal->geometrieSemaine());
    m_cal->placer(i, place);
    c->raise();
    masquerDetail();
    if (etat().ModeVue == EtatCalendrier::Semaine) {
      const QString r = DeterminerDatePosition(place.left(), place.top());
      // Keeps the five characters after the first blank: a position text ending in " 09:15" shows
      // "09:15".
      Heure->setText(r.mid(r.indexOf(QLatin1Char(' ')) + 1, 5));
      Heure->adjustSize();
      Heure->move(TwipsEnPixels(place.left()), TwipsEnPixels(place.top() - 200));
      Heure->show();
      Heure->raise();
    }
    return;
  }
  // With no button down the move is a hover. A move with the button held on a box that was refused
  // at the press shows nothing.
  if (bouton == 0) afficherDetail(i, x, y);
}

// Places the frame 200 twips right of and below the pointer, since a frame lying under the pointer
// would be hidden by the next move. All the arithmetic is in twips, with x and y relative to the
// box; pixels appear only in the final calls.
void FormNewCal::afficherDetail(int i, float x, float y) {
  CadreEvt *c = m_cal->CadreEvt1(i);
  if (!c) return;
  const QRect place = m_cal->placeCadre(c);
  int gauche = place.left() + int(x) + 200;
  int haut = place.top() + int(y) + 200;
  const int limite = PixelsEnTwips(m_cal->width());
  // Near the right edge the frame is pushed left until it just fits.
  if (gauche + ncsLargeurDetail > limite) gauche = limite - ncsLargeurDetail;
  // Kept inside the views at their foot too, so that it is never cut.
  const int bas = PixelsEnTwips(m_cal->height());
  const InteractionAgenda::Detail d = InteractionAgenda::TexteDetail(c->Text());
  DetailLabel3->setText(d.label3);
  DetailLabel2->setText(d.label2);
  // A long text makes the frame taller rather than being cut (up to twice its height).
  const int texte = DetailLabel2->heightForWidth(DetailLabel2->width());
  // The height runs from 1470 to 2940 twips: the label's top, plus the wrapped text, plus a margin
  // of 90. The texts must be set before this point, as heightForWidth measures the current one.
  const int hauteur = std::clamp(PixelsEnTwips(DetailLabel2->y() + texte) + 90, ncsHauteurDetail,
                                 2 * ncsHauteurDetail);
  FrmDetail->resize(TwipsEnPixels(ncsLargeurDetail), TwipsEnPixels(hauteur));
  // 390 is the 330 twips above the label plus 60 below it, the same margins as in
  // construireSouris; change both together.
  DetailLabel2->resize(DetailLabel2->width(), TwipsEnPixels(hauteur - 390));
  // With no room below, the frame goes above the box: a box at 6000 with a frame of 1470 puts it
  // at 4470. It never starts above 0.
  if (haut + hauteur > bas) haut = std::max(0, place.top() - hauteur - 60);
  FrmDetail->move(TwipsEnPixels(gauche), TwipsEnPixels(haut));
  FrmDetail->show();
  FrmDetail->raise();
  if (etat().ModeVue == EtatCalendrier::Planning) {
    // Finds the list row from the box's top. The first row height is the heading, hence the minus
    // 1, and the scroll is added: a box two row heights down with m_premiereLigneVue at 5 gives
    // row 6. CadreEvt1_DblClick later reads this current row.
    const int ligne =
        (place.top() - m_geo.hautCadre) / Planning::HauteurLigne - 1 + m_premiereLigneVue;
    if (ligne >= 0 && ligne < ListePlanning->count()) ListePlanning->setCurrentRow(ligne);
  }
}

void FormNewCal::CadreEvt1_MouseUp(int i, int bouton) {
  Q_UNUSED(bouton);
  CadreEvt *c = m_cal->CadreEvt1(i);
  if (!c || m_depot) return;
  // Done before the drag test, so that a box refused at the press also loses its forbidden cursor.
  c->unsetCursor();
  Heure->hide();
  if (m_glisse != i) return;
  m_glisse = -1;
  const QRect place = m_cal->placeCadre(c);
  // A press with too little movement is a plain click and must not ask for a confirmation.
  if (!InteractionAgenda::AssezDeplace(m_depart, place)) return;
  const qint64 num = c->Data();
  const bool semaine = etat().ModeVue == EtatCalendrier::Semaine;
  // Set before the message box and the reload, both of which can let other mouse events in. From
  // here on every path must go through finirDepot, which leads to the line that clears it; a
  // return added without that call would leave the agenda deaf to the mouse.
  m_depot = true;
  const QString r = DeterminerDatePosition(place.left(), place.top());
  const QDateTime nouvelle = InteractionAgenda::LireDatePosition(r);
  // Looks up the event's company for the paths where Replanifier was not called. The Visibles
  // condition limits it to companies the user may see; without a row or a number it gives -1,
  // which apresDepot ignores.
  auto numSocDe = [num] {
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT NumSoc FROM Evenements"),
        Filtre(QStringLiteral("Num = ?"), {num})
            .et(DonneesCalendrier::Visibles(QStringLiteral("Evenements.NumSoc"))));
    const QVariant v = Sql::valeur(f.sql(), f.valeurs());
    return v.isValid() && !v.isNull() ? v.toLongLong() : qint64(-1);
  };
  // The box was dropped where the position text yields no date, so nothing is asked and it goes
  // back.
  if (!nouvelle.isValid()) {
    finirDepot(i, true, numSocDe());
    return;
  }
  // Only the answer 1 confirms; anything else sends the box back with nothing written.
  if (Systeme::AfficherMessage(InteractionAgenda::TexteConfirmation(nouvelle, semaine), true) !=
      1) {
    finirDepot(i, true, numSocDe());
    return;
  }
  const QString utilisateur = principale().Utilisateur;
  const InteractionAgenda::Replanification rep =
      InteractionAgenda::Replanifier(num, nouvelle, !semaine, utilisateur);
  if (!rep.trouve || !rep.ok) {
    // Nothing was written: the user is told and the box goes back.
    Systeme::AfficherMessage(rep.refus.isEmpty() ? ncsMessageEchec : rep.refus);
    finirDepot(i, true, rep.numSoc);
    return;
  }
  // Outlook is touched only after the write has succeeded, and only when the agenda on display is
  // the current user's own.
  if (Parametres::Coche(QStringLiteral("MAJOutlook")) && utilisateur == etat().UtilisateurAffiche)
    ModOutlook::MajEvtOutlook(num, false, false);
  if (semaine) {
    // The week refreshes the one event. The pending events are then handled while m_depot is still
    // set, before apresDepot measures the boxes.
    MajEvt(num);
    QCoreApplication::processEvents();
  } else {
    // The other views are reloaded whole. The loaded period is overwritten first, as
    // ChargerCalendrier comes next and must not find the old one.
    etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    m_cal->ChargerCalendrier();
  }
  ModEvenements::Vues::listeTout();
  finirDepot(i, false, rep.numSoc);
}

void FormNewCal::finirDepot(int i, bool retour, qint64 numSoc) {
  CadreEvt *c = m_cal->CadreEvt1(i);
  // Without a slide, or with the box already gone, the drop ends immediately. Otherwise this
  // method returns before the drop is over, and the timer calls apresDepot.
  if (!retour || !c) {
    apresDepot(i, numSoc);
    return;
  }
  // The box slides back to its start in 20 steps on a timer; the drop ends after it.
  const QList<QRect> pas = InteractionAgenda::Retour(m_cal->placeCadre(c), m_depart);
  auto *minuterie = new QTimer(this);
  minuterie->setInterval(ncsPasRetourMs);
  // The lambda's own captures are constant, so the counter lives behind a shared pointer that each
  // tick can advance.
  auto etape = std::make_shared<int>(0);
  // A reload during the slide may delete the box. The guarded pointer then reads null and the next
  // tick ends the slide instead of using a dead widget.
  const QPointer<CadreEvt> cadre(c);
  connect(minuterie, &QTimer::timeout, this, [this, minuterie, etape, pas, cadre, i, numSoc] {
    if (cadre && *etape < pas.size()) m_cal->placer(i, pas.at(*etape));
    // The counter advances after the step is placed: with three steps, ticks one to three place
    // steps 0 to 2 and the third one stops the timer. An empty list ends on the first tick.
    if (++*etape < pas.size() && cadre) return;
    minuterie->stop();
    // deleteLater, because the timer is still emitting the signal being handled here.
    minuterie->deleteLater();
    apresDepot(i, numSoc);
  });
  minuterie->start();
}

// Last stage of every drop, moved or sent back. It settles overlaps in the week view, refreshes
// the company's follow-up, and clears m_depot at the very end so that the mouse stays held off
// until then.
void FormNewCal::apresDepot(int i, qint64 numSoc) {
  if (etat().ModeVue == EtatCalendrier::Semaine && m_cal->CadreEvt1(i)) {
    QList<QRect> places;
    // The upper bound takes in i + 1 so that places.at(i) exists even if NbCadres is smaller. A
    // missing box gets an empty rectangle, which keeps list positions equal to box indexes.
    for (int j = 0; j < std::max(etat().NbCadres, i + 1); ++j) {
      const CadreEvt *c = m_cal->CadreEvt1(j);
      places << (c ? m_cal->placeCadre(c) : QRect());
    }
    // Copy made before Chevauchements changes the list in place; comparing the two moves only the
    // boxes that need it.
    const QList<QRect> avant = places;
    InteractionAgenda::Chevauchements(places, i);
    for (int j = 1; j < places.size(); ++j)
      if (places.at(j) != avant.at(j)) m_cal->placer(j, places.at(j));
  }
  if (numSoc > 0 && ModEvenements::Vues::ficheSociete(numSoc)) ModEvenements::Vues::initSuivi();
  m_depot = false;
}

void FormNewCal::CadreEvt1_DblClick(int i) {
  CadreEvt *c = m_cal->CadreEvt1(i);
  if (!c || m_depot) return;
  const ncsSablier sablier;
  const QString t = c->Text();
  // In the planning view, hovering a box has already selected its row, so the current row's text
  // belongs to the box being opened.
  const QListWidgetItem *ligne = ListePlanning->currentItem();
  const QString tete =
      InteractionAgenda::TeteDoubleClic(t, etat().ModeVue, ligne ? ligne->text() : QString());
  const qint64 num = c->Data();
  // An assignment has its own window. The branch returns even if that window cannot be had, so it
  // never falls through to the event card.
  if (t.contains(QStringLiteral("AFFECTATION du "))) {
    if (QWidget *affectation = Ecrans::Devant(QStringLiteral("FormAffectation"))) {
      affectation->setProperty("NumEvt", num);
      affectation->setProperty("Label1", tete);
    }
    return;
  }
  if (t.contains(QStringLiteral("[Outlook]"))) return;
  if (QWidget *fiche = Ecrans::Devant(QStringLiteral("FormAction"))) {
    fiche->setProperty("Societe", tete);
    // Paints at once, so the heading is visible while AfficherItem loads the event.
    fiche->repaint();
    Ecrans::Appeler(fiche, "AfficherItem", QVariantList{num});
  }
}

// --- the background -------------------------------------------------------------------------

void FormNewCal::Grille_Click(const QPoint &twips) {
  // The point is in twips relative to m_cal, as prepared by filtreSouris. The card gets no company
  // (-1 and an empty name), the displayed user and a text built from the slot.
  const QString r = DeterminerDatePosition(twips.x(), twips.y());
  QWidget *fiche = Ecrans::Devant(QStringLiteral("FormAction"));
  if (!fiche) return;
  fiche->setProperty("NumSoc", qint64(-1));
  fiche->setProperty("Societe", QString());
  fiche->setProperty("Utilisateur", etat().UtilisateurAffiche);
  fiche->setProperty("TexteAction", InteractionAgenda::TexteNouvelleAction(r));
  // The caret after the text, ready for the user's words.
  if (auto *texte = fiche->findChild<QPlainTextEdit *>(QStringLiteral("TexteAction"))) {
    texte->setFocus();
    texte->moveCursor(QTextCursor::End);
  }
}

// The column is counted from the first day of the week: with a week starting on 04/03/2024, column
// 2 opens 06/03/2024.
void FormNewCal::LabelJour_Click(int jour) {
  if (jour < 0 || jour > 6) return;
  QWidget *vue = Ecrans::Devant(QStringLiteral("FormJourCalendrier"));
  if (!vue) return;
  vue->setProperty("Dt", etat().DebutSemaine.addDays(jour).toString(QStringLiteral("dd/MM/yyyy")));
}

// --- the box menu -------------------------------------------------------------------------

void FormNewCal::MenuEditerEvt_Click() {
  QWidget *fiche = Ecrans::Devant(QStringLiteral("FormAction"));
  if (!fiche) return;
  // The event is loaded before the heading is set, the reverse of the double click. If the box has
  // gone in the meantime, the heading is made from an empty text.
  Ecrans::Appeler(fiche, "AfficherItem", QVariantList{NumEvtMenu});
  const CadreEvt *c = m_cal->CadreEvt1(IndexCadreMenu);
  fiche->setProperty("Societe", InteractionAgenda::TeteSociete(c ? c->Text() : QString()));
}

void FormNewCal::MenuImprEVT_Click() {
  ModEvenements::ImprimerEvenement(NumEvtMenu);
}

void FormNewCal::MenuConsulterSociete_Click() {
  // The company is read from the database by event number, not from the box's text. The Visibles
  // condition means that an event of a company closed to the user gets the same answer as a
  // detached one.
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT NumSoc FROM Evenements"),
                         Filtre(QStringLiteral("Num = ?"), {NumEvtMenu})
                             .et(DonneesCalendrier::Visibles(QStringLiteral("Evenements.NumSoc"))));
  const QVariantMap ligne = Sql::ligne(f.sql(), f.valeurs());
  const QVariant numSoc = ligne.value(QStringLiteral("NumSoc"));
  // A row gone, or an event tied to no company.
  if (ligne.isEmpty() || numSoc.isNull() || numSoc.toLongLong() <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Cet évènement est détaché"));
    return;
  }
  const QString ecran = ModEvenements::Vues::ecranSocietes();
  // The company screen must be there before the current screen is recorded and the company shown
  // in it.
  if (!Ecrans::Devant(ecran)) return;
  principale().EcranEnCours = QStringLiteral("0");
  Ecrans::AfficherSociete(numSoc.toLongLong());
}

void FormNewCal::MenuMarquerRealise_Click() {
  // Works on the number kept when the menu opened, so it does not depend on the box still being
  // there.
  Systeme::Afficher(ModEvenements::MarquerRealise(NumEvtMenu, 0, QString(), QString()));
}

void FormNewCal::MenuSupprimerEvt_Click() {
  Systeme::Afficher(ModEvenements::SupprimerEvenement(NumEvtMenu, 0, QString(), QString(),
                                                      Systeme::QuestionParMessage()));
}

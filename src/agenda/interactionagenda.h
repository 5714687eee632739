#pragma once
// What the mouse and the navigation of the agenda window decide, apart from its widgets: the
// point-to-date rule, which boxes may be dragged and how a drag step moves them, the drop's
// question and its re-plan in the base, the overlap pass after a drop, the texts of the hover
// frame, the double click and the pop-up menu, the arrows' dates, the text an empty-slot
// click puts into the event card, and the placing of the calendar folder's appointments in
// the week grid. Positions are twips of the widget holding the views.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>

#include "agenda/grillesemaine.h"
#include "agenda/vuemois.h"

namespace Outlook {
struct RendezVous;
}

namespace InteractionAgenda {

// The view modes (EtatCalendrier::Mode).
constexpr int VueSemaine = 0, VueMois = 1, VuePlanning = 2;

// --- point to date ---------------------------------------------------------------------------
struct Position {
  int modeVue = VueSemaine;
  QDate debutSemaine;  // week view
  QDate jourConsulte;  // month and planning views: its month
  int decalage = 0;    // month: cell of day 1
  GeometrieSemaine semaine;
  GeometrieMois mois;
};
// Week view: "dd/MM/yyyy hh:mm", the time rounded down to the quarter (08:00 to 18:45, 19:00
// only at the columns' foot); a point left of the columns gives Monday. Other views:
// "dd/MM/yyyy" of the month cell under the point, or "" when no day of the month is there.
QString DeterminerDatePosition(const Position &p, int x, int y);
// The date-time a result of DeterminerDatePosition stands for (midnight without time);
// invalid for "".
QDateTime LireDatePosition(const QString &r);

// --- drag ----------------------------------------------------------------------------------
// A box may be dragged outside the planning view when its text is neither a recurring
// event's nor a done task's.
bool Deplacable(const QString &texte, int modeVue);

// One drag step of a box at `place` for a mouse at (x, y) inside it, the press having been
// at height `yDepart`: up and down freely (not above the columns, at most about 1000 twips
// below them), one day column right or left once the pointer has left the box by 100 twips.
QRect PasGlisse(const QRect &place, double x, double y, double yDepart, const GeometrieSemaine &g);

// A drop this close to the start in both directions (200 twips) is no move.
bool AssezDeplace(const QRect &depart, const QRect &arrivee);

// The drop's question: "dddd dd MMMM à hh:mm" in the week view, the day alone otherwise.
QString TexteConfirmation(const QDateTime &nouvelle, bool semaine);

// After a drop (or a cancel) in the week view: every loaded box of the same column that
// overlaps box `i` is moved to start just below it, in index order, in one pass. `places`
// holds the boxes by index, a null rectangle for an index not loaded.
void Chevauchements(QList<QRect> &places, int i);

// The re-plan of event `num` to `nouvelle`. In the month view (`garderHeure`) the event keeps
// its time of day. Its text gets once, at its head, the line "Planification modifiée par " +
// `utilisateur`, unless the stored text already holds "Planification modifiée". One UPDATE;
// the row is read first for its company and its text. Needs the right to change events
// (ModEvenements::ExigerDroitEvenements).
struct Replanification {
  bool trouve = false;  // the row exists
  bool ok = false;      // the update ran
  qint64 numSoc = -1;
  QDateTime date;  // the date written
  QString refus;   // without the right to change events: the refusal text, nothing written
};
Replanification Replanifier(qint64 num, const QDateTime &nouvelle, bool garderHeure,
                            const QString &utilisateur);

// The slide back of a refused drop: 20 steps, each a sixth of the way left, then the start.
QList<QRect> Retour(const QRect &place, const QRect &depart);

// --- texts of the box -------------------------------------------------------------------------
// The hover frame: `Label3` the company label and its blank (or the text's action type when
// it has none), `Label2` the text after " - " (or the whole text).
struct Detail {
  QString label3, label2;
};
Detail TexteDetail(const QString &texte);
// The head of a box's text up to the blank that opens its first " - ", "" without one.
QString TeteSociete(const QString &texte);
// The head the double click hands the card: TeteSociete, or (planning view) the selected
// line of the list, or the text up to its first line feed included.
QString TeteDoubleClic(const QString &texte, int modeVue, const QString &lignePlanning);

// The pop-up menu's items that depend on the box.
struct EtatMenu {
  bool marquerRealise = true;     // "Marquer comme réalisé"
  bool consulterSociete = false;  // "Consulter la société"
};
EtatMenu MenuCadre(const QString &texte);

// --- navigation and new action ----------------------------------------------------------------
// The day the arrows move to: 7 days in the week and planning views; one calendar month in
// the month view, the day kept when the month has it, else its last day. `sens` -1 or 1.
QDate JourVoisin(const QDate &jour, int modeVue, int sens);
// What an empty-slot click writes into the event card: "Le 14/12/2010 à 10H30, ".
QString TexteNouvelleAction(const QString &position);

// --- appointments of the calendar folder ------------------------------------------------------
// Places the appointments (sorted by start) of the week beginning `debut` into the grid: a
// free start cell gets the entry "[Outlook] " + subject, the following free quarters are
// covered while it lasts (at most 5). An appointment whose start cell is taken or lies
// outside the grid is left out; the others are still placed.
void PlacerRendezVous(GrilleSemaine &g, const QDate &debut,
                      const QList<Outlook::RendezVous> &rendezVous);

}  // namespace InteractionAgenda

#pragma once
// What the agenda's views apply to every event: the row they read (the one reader of event
// rows for the month, week and planning views), its company label, its colour letter, the
// month's done rule, and the reading of the events of a period (bound values, a date range
// served by the index on user and date).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "common/filtre.h"

// One row of Evenements as the views read it, with the name of its company.
struct EvenementAgenda {
  qint64 Num = 0;
  bool NumSocNul = false;  // the row names no company at all
  qint64 NumSoc = -1;      // -1 when NumSoc is null
  QDateTime DateEvenement;
  QDateTime DateCreationEvt;
  QString Detail;
  QString Utilisateur;
  QString RaisonSociale;  // null when the company row is missing (or none)
};

namespace ReglesCalendrier {

// 1 Sunday .. 7 Saturday.
int JourSemaine(const QDate &jour);
// The Monday the views are keyed on: the day minus its weekday number (Sunday 1) plus 2; a
// Sunday therefore gives the following Monday.
QDate DebutSemaine(const QDate &jourConsulte);
// The reload key that forces the next build (and the one the print sets).
QDate PeriodeForcee();  // 01/01/1970

// A date as the views write it: "dd/MM/yyyy", followed by " HH:mm:ss" unless at midnight.
QString TexteDate(const QDateTime &date);

// Company label of an event: empty without a company (negative number) or when its row is
// missing; otherwise the name without "PARTICULIER " (exact case), cut to 14 characters.
QString LibelleSociete(qint64 numSoc, const QString &raisonSociale);

// The colour letter of an event's box from its action type, one for every view that draws one
// (the week grid, the month's boxes and recurring boxes, the refresh of one box, the planning):
// "B" a phone call; "R" billing and quotes or orders ("Bon de commande / Devis"); "J" leave;
// "V" meetings and training. "" for the other types.
QString LettreCouleur(const QString &type);

// Month view: done when the text holds "Tâche exécutée" or the event was entered on or after
// its date.
bool EstFaitMois(const EvenementAgenda &e);

// One line of the month's summaries (HTML): the label and the type escaped, then "<br>".
QString LigneResume(const QString &libelle, const QString &type);

}  // namespace ReglesCalendrier

namespace DonneesCalendrier {

// The one condition of every agenda statement (week, month, planning, day list, cards, task
// list, prints and exports): an event tied to a company the current user may not see is left
// out; one tied to none stays. `colonne` names the event's company number.
Filtre Visibles(const QString &colonne = QStringLiteral("e.NumSoc"));

// The rows of Evenements that match `condition` (on "e" for the event and "s" for its
// company; every row when empty) among those Visibles lets through, in the order of `ordre` (an
// ORDER BY clause, or none), each with its company's name, read in one query. `ok` false when the
// query failed (nothing read).
QList<EvenementAgenda> LireLignes(const Filtre &condition, const QString &ordre = {},
                                  bool *ok = nullptr);

// The events of `utilisateur` or of "Tous" dated from `debut` (included) to `fin` (excluded),
// latest first (equal dates in the order of entry), with their company's name. Without
// `avecJournal` the entries dated at their entry are left out. `ok` false when the query
// failed (nothing read).
QList<EvenementAgenda> Evenements(const QString &utilisateur, const QDate &debut, const QDate &fin,
                                  bool avecJournal, bool *ok = nullptr);
// Event `num` when it belongs to `utilisateur` or "Tous" and lies in [debut, fin).
std::optional<EvenementAgenda> Evenement(qint64 num, const QString &utilisateur, const QDate &debut,
                                         const QDate &fin);

}  // namespace DonneesCalendrier

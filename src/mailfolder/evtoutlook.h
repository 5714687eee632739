#pragma once
// MajEvtOutlook: one event of the base mirrored into the local calendar folder at the moment
// it is written: the appointment of a new event created and linked, the appointment of a
// linked event updated, or deleted.
//
// How an event stands in the calendar folder (one iCalendar file per appointment,
// <identifier>.ics):
//   UID          the entry identifier, kept in Detail as the link mark "(OTL<uid>)" on a
//                line of its own
//   DTSTART      the start, local floating time (a date-only event: the first free slot
//                of 08:00, 08:30 ... 10:30)
//   DURATION     the minutes the event text states (30 when it states none)
//   SUMMARY      action type + " " + company
//   DESCRIPTION  title, company, address and telephone
//   LOCATION     the address on one line
//   CATEGORIES   the colour category of the action type
//   CLASS        PUBLIC (a private appointment is CLASS:PRIVATE)
// An update changes DTSTART (DTEND moved with it), SUMMARY and DESCRIPTION only; the other
// lines of the file (repeat rule, attendees...) stay as they were.
#include <QDateTime>
#include <QString>

#include "common/operation.h"

namespace Outlook {

// The event text analysers, bound at start-up to the events' own.
extern Operation<QString(const QString &)> TitreEvtOutlook;  // one-line title
extern Operation<QString(const QString &)> TypeEvtOutlook;   // action type
extern Operation<int(const QString &)> DureeEvtOutlook;      // minutes (30 unbound)
// The status line of the main window (nothing in the "Auto" copy). The empty text takes back
// the reason told before, once the folder is there again (the line keeps any other text).
extern Operation<void(const QString &)> InfoOutlook;

// The identifier of the link mark of `detail`: the text after the first "(OTL" up to the
// next ")"; empty when there is no mark or the mark is empty.
QString IdentifiantLien(const QString &detail);
// The colour category of an action type ("" for a type without one). "Congés" has its
// category only when `avecConges`.
QString CategorieOutlook(const QString &type, bool avecConges);

// Whether an appointment of the calendar folder starts at `debut` (to the minute).
bool RendezVousADebut(const QDateTime &debut);
// The .ics file holding the appointment `uid`; "" when none.
QString FichierRendezVous(const QString &uid);

struct NouveauRendezVous {
  QDateTime debut;
  int minutes = 30;
  QString sujet, corps, lieu, categorie;
};
// Writes a new appointment file; its identifier, or "" when it cannot be written.
QString CreerRendezVous(const NouveauRendezVous &r);

// ModOutlook.MajEvtOutlook. `garderBase` is accepted for the callers that go on with the base.
void MajEvtOutlook(qint64 numEvt, bool supprimer, bool garderBase);

}  // namespace Outlook

#pragma once
// The appointments of the local calendar folder (Outlook::DossierCalendrier(), one iCalendar
// file per appointment): read for the agenda's week view. Only what the week needs is read:
// start, end and subject of each VEVENT, the occurrences of the usual repeat rules (daily,
// weekly with its days, monthly, yearly; interval, count, end date, excluded dates) and the
// occurrences moved or cancelled by their own VEVENT (RECURRENCE-ID).
#include <QDateTime>
#include <QList>
#include <QString>

namespace Outlook {

struct RendezVous {
  QDateTime debut;  // local time
  QDateTime fin;    // local time; the start when the file gives neither end nor duration
  QString sujet;
  bool journee = false;  // a day without time (DTSTART;VALUE=DATE)
  QString uid;
};

// The lines of an iCalendar text, a line going on after a break followed by a blank or a tab
// joined to the one before, CR dropped.
QStringList LignesIcsDepliees(const QString &texte);
// A text value with its escapes read (backslash-n a line feed, backslash-comma a comma…).
QString TexteIcs(const QString &valeur);

// The appointments of one iCalendar text that start in [debut, fin), by start. A broken
// VEVENT (no readable start) is passed over.
QList<RendezVous> LireCalendrierIcs(const QString &texte, const QDateTime &debut,
                                    const QDateTime &fin);

// The appointments of every .ics file of the calendar folder that start in [debut, fin), by
// start. Empty when the folder is not Disponible(); a file that cannot be read is logged and
// passed over.
QList<RendezVous> RendezVousEntre(const QDateTime &debut, const QDateTime &fin);

}  // namespace Outlook

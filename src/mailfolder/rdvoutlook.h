#pragma once
// The appointments of the local calendar folder (Outlook::DossierCalendrier(), one iCalendar
// file per appointment), read with libical: for the agenda's week view, the one-event mirror
// and the calendar synchronisation. How an appointment's fields stand in its VEVENT:
//
//   entry identifier   UID
//   start              DTSTART (UTC, a TZID the system or the file knows, or floating local
//                      time; VALUE=DATE: a day without time)
//   end / duration     DTEND, else DURATION (none: the start, a whole day for a date)
//   subject            SUMMARY
//   body               DESCRIPTION
//   location           LOCATION
//   categories         CATEGORIES
//   sensitivity        CLASS (PRIVATE: a private appointment)
//   recurring          RRULE or RDATE, walked by libical (EXDATE left out, an occurrence
//                      moved or cancelled by a VEVENT of its own with RECURRENCE-ID)
//   required attendees ATTENDEE lines, each by its CN, else its address; joined by "; "
//   cancelled          STATUS:CANCELLED (never shown)
#include <QByteArray>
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
  QString corps, lieu, participants;  // line breaks as "\n"
  bool prive = false;
  bool recurrent = false;  // one occurrence of a repeated appointment
};

// Steps of repeat rules walked, added and excluded dates read, at most per text: a whole
// calendar's export with dozens of daily appointments walked from years back stays far
// below; rules repeating every second do not.
constexpr qint64 kIcsPasMax = 2000000;
// Time the walk of one text's repeats may take at most (ms): a safety net far above the
// few milliseconds a real calendar takes.
constexpr qint64 kIcsDelaiMs = 2000;
// Appointments read at most for one period of the folder.
constexpr int kIcsRendezVousMax = 50000;
// Size of one appointment file of the folder at most: a larger one is no file of ours.
constexpr qint64 kIcsOctetsMax = 4 * 1024 * 1024;

// The appointments of one iCalendar text that start in [debut, fin), by start, each
// occurrence of a repeated one on its own. A broken VEVENT (no readable start) and a
// cancelled one are passed over; a text whose repeats take more than kIcsPasMax steps or
// kIcsDelaiMs, or that AnalyserIcs refuses, gives nothing (logged with `origine`).
QList<RendezVous> LireCalendrierIcs(const QByteArray &ics, const QDateTime &debut,
                                    const QDateTime &fin, const QString &origine = {});
QList<RendezVous> LireCalendrierIcs(const QString &texte, const QDateTime &debut,
                                    const QDateTime &fin);
// Each VEVENT of one iCalendar text once, at its own start (repeats not walked), in file
// order; moved occurrences included (recurrent set). `lu` (when given) is false when the
// text could not be read.
QList<RendezVous> RendezVousIcs(const QByteArray &ics, bool *lu = nullptr,
                                const QString &origine = {});

// The appointments of every .ics file of the calendar folder that start in [debut, fin), by
// start. Empty when the folder is not Disponible(); a file that cannot be read is logged and
// passed over; past kIcsRendezVousMax appointments the reading stops (logged).
QList<RendezVous> RendezVousEntre(const QDateTime &debut, const QDateTime &fin);
// Every appointment of the calendar folder once (RendezVousIcs of each file, in name
// order). `complet` (when given) is false when a file could not be read or was refused: an
// identifier missing from the list is then no proof that its appointment is gone.
QList<RendezVous> RendezVousDuDossier(bool *complet = nullptr);

}  // namespace Outlook

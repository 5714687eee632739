#pragma once
// libical as this program uses it: its errors recorded in icalerrno, never fatal (libical's
// default stops the program on a broken file), and what it is handed bounded.
#include <QByteArray>
#include <QString>

struct icalcomponent_impl;
typedef struct icalcomponent_impl icalcomponent;

namespace Outlook {

// Called before each use of libical; cheap after the first.
void ParametrerIcal();

// The tree of one iCalendar text (to be freed with icalcomponent_free), or null when the text
// is empty, unreadable, or shaped as no calendar is: components nested deeper than
// kIcsProfondeurMax (a calendar holds a VEVENT holding a VALARM, a VTIMEZONE holding its
// STANDARD) or more than kIcsComposantsMax of them. libical builds and frees the tree
// recursively: such a text would run it off the end of the stack. A refusal is logged with
// `origine` (the file's path).
constexpr int kIcsProfondeurMax = 16;
constexpr int kIcsComposantsMax = 50000;
icalcomponent *AnalyserIcs(const QByteArray &ics, const QString &origine);

}  // namespace Outlook

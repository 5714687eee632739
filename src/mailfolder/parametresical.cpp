#include "mailfolder/parametresical.h"

#include <libical/ical.h>

#include "common/journal.h"

namespace Outlook {

void ParametrerIcal() {
  static const bool fait = [] {
    icalerror_set_errors_are_fatal(0);
    return true;
  }();
  (void)fait;
}

namespace {

// Whether the line starting at `i` opens ("BEGIN:") or closes ("END:") a component: +1, -1,
// or 0 for any other line. A folded line goes on with a blank, so it never counts.
int parametresIcal_bord(const QByteArray &t, qsizetype i) {
  auto commence = [&](const char *mot, qsizetype n) {
    return t.size() - i >= n && qstrnicmp(t.constData() + i, mot, static_cast<uint>(n)) == 0;
  };
  if (commence("BEGIN:", 6)) return 1;
  if (commence("END:", 4)) return -1;
  return 0;
}

}  // namespace

icalcomponent *AnalyserIcs(const QByteArray &ics, const QString &origine) {
  if (ics.trimmed().isEmpty()) return nullptr;
  int profondeur = 0, composants = 0;
  for (qsizetype i = 0; i < ics.size();) {
    const int bord = parametresIcal_bord(ics, i);
    if (bord > 0) {
      ++composants;
      if (++profondeur > kIcsProfondeurMax || composants > kIcsComposantsMax) {
        Systeme::LogError(QStringLiteral("Outlook.Ical"), 0,
                          QStringLiteral("Calendrier ignoré (composants trop nombreux ou trop "
                                         "imbriqués pour un calendrier) : ") +
                              origine);
        return nullptr;
      }
    } else if (bord < 0 && profondeur > 0) {
      --profondeur;
    }
    const qsizetype fin = ics.indexOf('\n', i);
    if (fin < 0) break;
    i = fin + 1;
  }
  ParametrerIcal();
  return icalparser_parse_string(ics.constData());
}

}  // namespace Outlook

// The calendar folder's reader (libical beneath it) on any bytes: one week's occurrences,
// and each VEVENT once.
#include <QDateTime>
#include <cstddef>
#include <cstdint>

#include "mailfolder/rdvoutlook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray ics(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  static const QDateTime debut(QDate(2026, 3, 16), QTime(0, 0));
  Outlook::LireCalendrierIcs(ics, debut, debut.addDays(7), QStringLiteral("fuzz.ics"));
  Outlook::RendezVousIcs(ics);
  return 0;
}

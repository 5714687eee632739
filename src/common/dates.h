#pragma once
// Month steps of the agenda, an in-place Shell sort, and conversions between UTC and the
// local time of the computer's time zone.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <vector>

namespace Fonctionnel {

// One month forward / back from `jour`, on the day of the month of the reference day
// (Principale::JourReference, set to today when still null), limited to the length of the
// target month. The time of `jour` is dropped.
QDate MoisSuivant(const QDate &jour);
QDate MoisPrecedent(const QDate &jour);

// Shell sort of tableau[bas..haut] in place (-1: the array's bound), gaps 1, 4, 13, 40...
// not above haut; equal values keep their order within a pass.
template <class Tableau>
void TriShell(Tableau &tableau, qsizetype bas = -1, qsizetype haut = -1) {
  const qsizetype taille = qsizetype(tableau.size());
  if (taille == 0) return;
  if (bas < 0) bas = 0;
  if (haut < 0 || haut >= taille) haut = taille - 1;
  if (bas > haut) return;
  qsizetype h = 1;
  while (3 * h + 1 <= haut) h = 3 * h + 1;
  for (; h >= 1; h /= 3) {
    for (qsizetype i = bas + h; i <= haut; ++i) {
      auto v = tableau[i];
      qsizetype j = i;
      while (j - h >= bas && v < tableau[j - h]) {
        tableau[j] = tableau[j - h];
        j -= h;
      }
      tableau[j] = v;
    }
  }
}

}  // namespace Fonctionnel

namespace Systeme {

// The zero date of the stored records (30 December 1899): a date column cleared by the
// record helpers holds it, and the screens show it, like a missing date, as an empty field.
QDate DateZero();
// A date read from a stored text ("yyyy-MM-dd[ HH:mm:ss[.zzz]]", "yyyy-MM-ddTHH:mm:ss") or a
// French one ("dd/MM/yyyy[ HH:mm[:ss]]"); invalid when the text is no date.
QDateTime LireTexteDate(const QString &texte);
// True for a null or invalid value, an empty text, and any instant on the zero date. A text
// is read as a stored date ("yyyy-MM-dd[ HH:mm:ss]") or a French one ("dd/MM/yyyy[ HH:mm[:ss]]").
bool EstDateNulle(const QVariant &valeur);
// The value as a date text for a field: `format` in the French locale ("dd/MM/yyyy" by
// default), or the empty text for a zero or missing date. A text that is no date is
// returned as it is.
QString TexteDate(const QVariant &valeur, const QString &format = QStringLiteral("dd/MM/yyyy"));

}  // namespace Systeme

namespace TimeMod {

// The local date and time (to the second) of a UTC instant, with the rules of the zone for
// that date's year.
QDateTime UTCversLocal(const QDateTime &dateUTC,
                       const QTimeZone &zone = QTimeZone::systemTimeZone());
// Every UTC instant that shows as `dateLocale` (its date and time fields, seconds kept,
// milliseconds dropped): one in general, two in the repeated hour (the first passage
// first), none in the skipped hour.
QList<QDateTime> LocalVersUTC(const QDateTime &dateLocale,
                              const QTimeZone &zone = QTimeZone::systemTimeZone());

}  // namespace TimeMod

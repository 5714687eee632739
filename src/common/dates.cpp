#include "common/dates.h"

#include <algorithm>

#include "common/horloge.h"
#include "common/principale.h"

namespace {

QDate pas(const QDate &jour, int decalage) {
  QDate &reference = principale().JourReference;
  if (!reference.isValid()) reference = Horloge::aujourdhui();
  int y = jour.year();
  int m = jour.month() + decalage;
  if (m == 13) {
    m = 1;
    ++y;
  } else if (m == 0) {
    m = 12;
    --y;
  }
  // The month's length of the target year (the year of jour whenever the target is February).
  const int d = std::min(reference.day(), QDate(y, m, 1).daysInMonth());
  return QDate(y, m, d);
}

QDateTime champsSansMs(const QDateTime &t) {
  return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
}

}  // namespace

namespace Fonctionnel {

QDate MoisSuivant(const QDate &jour) {
  return pas(jour, 1);
}
QDate MoisPrecedent(const QDate &jour) {
  return pas(jour, -1);
}

}  // namespace Fonctionnel

namespace Systeme {

namespace {

// The number written by the `n` digits at `debut` of `t`, or -1.
int chiffres(QStringView t, qsizetype debut, qsizetype n) {
  int v = 0;
  for (qsizetype i = debut; i < debut + n; ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

// The forms the bases write ("2026-03-01 08:30:00", "2026-03-01") and the French day
// ("01/03/2026", with its time "01/03/2026 08:30:00"), read as the formats below read them,
// without them: the lists show thousands of dates. Null for any other text, a field out of
// range or a local time that does not exist.
QDateTime lireFormeCourante(QStringView t) {
  int a, m, j, h = 0, mi = 0, s = 0;
  if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
    a = chiffres(t, 0, 4);
    m = chiffres(t, 5, 2);
    j = chiffres(t, 8, 2);
  } else if (t.size() >= 10 && t[2] == u'/' && t[5] == u'/') {
    j = chiffres(t, 0, 2);
    m = chiffres(t, 3, 2);
    a = chiffres(t, 6, 4);
  } else {
    return {};
  }
  if (t.size() == 19) {
    if (t[10] != u' ' || t[13] != u':' || t[16] != u':') return {};
    h = chiffres(t, 11, 2);
    mi = chiffres(t, 14, 2);
    s = chiffres(t, 17, 2);
  } else if (t.size() != 10) {
    return {};
  }
  if (a < 0 || m < 0 || j < 0 || h < 0 || mi < 0 || s < 0) return {};
  const QDate d(a, m, j);
  const QTime temps(h, mi, s);
  if (!d.isValid() || !temps.isValid()) return {};
  const QDateTime dt(d, temps);
  // A time the change to summer time skips: the formats decide what it reads as. (The hour
  // the change back repeats reads alike either way.)
  if (!dt.isValid() || dt.date() != d || dt.time() != temps) return {};
  return dt;
}

}  // namespace

QDateTime LireTexteDate(const QString &texte) {
  const QString t = texte.trimmed();
  if (QDateTime dt = lireFormeCourante(t); dt.isValid()) return dt;
  static const char *const formats[] = {
      "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
      "yyyy-MM-dd",          "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",
      "dd/MM/yyyy"};
  for (const char *f : formats) {
    const QString format = QString::fromLatin1(f);
    QDateTime dt = QDateTime::fromString(t, format);
    if (!dt.isValid()) {
      const QDate d = QDate::fromString(t, format);
      if (d.isValid()) dt = d.startOfDay();
    }
    if (dt.isValid()) return dt;
  }
  return {};
}

}  // namespace Systeme

namespace {

QDateTime lireDate(const QVariant &valeur) {
  switch (valeur.typeId()) {
    case QMetaType::QDateTime:
      return valeur.toDateTime();
    case QMetaType::QDate:
      return valeur.toDate().startOfDay();
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return Systeme::LireTexteDate(valeur.toString());
    default:
      return valeur.toDateTime();
  }
}

}  // namespace

namespace Systeme {

QDate DateZero() {
  return QDate(1899, 12, 30);
}

bool EstDateNulle(const QVariant &valeur) {
  if (!valeur.isValid() || valeur.isNull()) return true;
  if (valeur.typeId() == QMetaType::QString && valeur.toString().trimmed().isEmpty()) return true;
  const QDateTime dt = lireDate(valeur);
  return !dt.isValid() || dt.date() == DateZero();
}

QString TexteDate(const QVariant &valeur, const QString &format) {
  if (!valeur.isValid() || valeur.isNull()) return {};
  const QDateTime dt = lireDate(valeur);
  if (!dt.isValid()) return valeur.typeId() == QMetaType::QString ? valeur.toString() : QString();
  if (dt.date() == DateZero()) return {};
  return Horloge::localeFr().toString(dt, format);
}

}  // namespace Systeme

namespace TimeMod {

QDateTime UTCversLocal(const QDateTime &dateUTC, const QTimeZone &zone) {
  QDateTime utc = dateUTC.toUTC();
  utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
  return utc.toTimeZone(zone);
}

QList<QDateTime> LocalVersUTC(const QDateTime &dateLocale, const QTimeZone &zone) {
  // The local fields read as if they were UTC; the real instants lie within a day of it.
  const QDateTime champs = champsSansMs(dateLocale);
  QList<int> decalages;
  for (const int jours : {-1, 0, 1}) {
    const int d = zone.offsetFromUtc(champs.addDays(jours));
    if (!decalages.contains(d)) decalages << d;
  }
  QList<QDateTime> instants;
  for (const int d : std::as_const(decalages)) {
    const QDateTime candidat = champs.addSecs(-d);
    const QDateTime retour = UTCversLocal(candidat, zone);
    if (retour.date() == champs.date() && retour.time() == champs.time() &&
        !instants.contains(candidat))
      instants << candidat;
  }
  std::sort(instants.begin(), instants.end());
  return instants;
}

}  // namespace TimeMod

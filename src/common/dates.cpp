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

QDateTime LireTexteDate(const QString &texte) {
  const QString t = texte.trimmed();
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

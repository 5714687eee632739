// Hour of an action text.
#include "common/horloge.h"
#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace ModEvenements {

namespace {

using namespace Outils;

// The time of day `secondes` after now; the last second of today when that passes midnight
// (the day comes from the date analysis, so a later day cannot be told through the hour).
QString apresMaintenant(const QDateTime &maintenant, qint64 secondes, const QString &format) {
  const QDateTime fin = maintenant.addSecs(secondes);
  if (!fin.isValid() || fin.date() != maintenant.date())
    return format.size() > 5 ? QStringLiteral("23:59:59") : QStringLiteral("23:59");
  return fin.time().toString(format);
}

// The hour of a text; `nommee` tells whether the text named it (a written hour, a delay, a
// meal, a part of the day or an urgency) or the answer is the current time it falls back on.
QString analyserHeure(const QString &texte, bool &nommee) {
  nommee = true;
  const QDateTime maintenant = Horloge::maintenant();
  QString t = preparer(texte.left(200));

  // The quick-entry heading goes (twice when an entry quotes another one).
  const QString phrase = QStringLiteral("VOUS AVEZ ECRIT");
  bool coupe = couperCitation(t, phrase);
  if (coupe) couperCitation(t, phrase);
  const bool vide = coupe && t.trimmed().isEmpty();

  // Words of the day, unless the text holds "à" (then they are not an hour, unless no
  // hour is written: see below). Each comes with its minutes, so that a number after it is
  // not read as such ("midi 12 personnes").
  const bool partieDuJour = !t.contains(QStringLiteral(" A "));
  // "ce soir" is this evening even beside an "à" ("passer à l'agence ce soir"), when no
  // hour is written; a morning already under way is now.
  const bool ceSoir = !partieDuJour && t.contains(QStringLiteral(" CE SOIR "));
  if (partieDuJour) {
    t.replace(QStringLiteral(" APRES MIDI"), QStringLiteral(" 14H00 "));
    t.replace(QStringLiteral(" SOIR "), QStringLiteral(" 17H00 "));
    t.replace(QStringLiteral(" MATIN DE"), QStringLiteral(" MATINDE "));
    t.replace(QStringLiteral(" MATIN "), QStringLiteral(" 09H30 "));
    t.replace(QStringLiteral(" MATINDE"), QStringLiteral(" MATIN DE "));
  }
  t.replace(QStringLiteral(" MIDI "), QStringLiteral(" 12H00 "));
  t.replace(QStringLiteral(" MATINS "), QStringLiteral(" 09H30 "));
  t.replace(QStringLiteral(" RTT "), QStringLiteral(" 09H00 "));
  t.replace(QStringLiteral(" MATERNITE "), QStringLiteral(" 09H00 "));
  t.replace(QStringLiteral(" CONGES "), QStringLiteral(" 09H00 "));
  t.replace(QStringLiteral("MINUTES"), QStringLiteral("MN"));
  t.replace(QStringLiteral("MINUTE "), QStringLiteral("MN"));
  t.replace(QStringLiteral("MN"), QStringLiteral(" MN"));
  t.replace(QStringLiteral("HEURES"), QStringLiteral("H"));
  t.replace(QStringLiteral("HEURE"), QStringLiteral("H"));
  t.replace(QStringLiteral("H"), QStringLiteral(" H "));
  // A delay or an hour in words ("dans deux heures", "à une heure").
  chiffrerNombresEcrits(t);
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  // "dans une demi-heure": thirty minutes from now.
  t.replace(QStringLiteral(" DANS 1 DEMI H "), QStringLiteral(" DANS 30 MN "));

  const QStringList mots = (t + QLatin1Char(' ')).split(QLatin1Char(' '));
  QString r;
  // Words after which a number of hours is a length of time, not an hour of the day
  // ("pendant 2h", "durée 2h15", "durée de 2h", "compter 3h", "prévoir 2h"); and a few hours
  // with their minutes right after an activity ("réunion 1h30", "atelier 1h15").
  auto duree = [&](qsizetype i) {
    for (qsizetype k = i - 1; k >= 0 && k >= i - 2; --k) {
      const QString &m = mots.at(k);
      if (motDeDuree(m)) return true;
      if (m != QLatin1String("DE") && m != QLatin1String("D")) break;
    }
    const QString minutes = mot(mots, i + 2);
    return valeurEntiere(mots.at(i)) <= 3 && motDActivite(mots.at(i - 1)) && estNombre(minutes) &&
           valeurEntiere(minutes) > 0 && valeurEntiere(minutes) < 60;
  };
  for (qsizetype i = 1; i + 1 < mots.size() && i <= 21; ++i) {
    const qint64 n = valeurEntiere(mots.at(i));
    const QString &avant = mots.at(i - 1);
    const QString &apres = mots.at(i + 1);
    const bool dans = avant == QLatin1String("DANS") || avant == QLatin1String("DS");
    if (apres == QLatin1String("H") && dans && n > 0) {
      r = apresMaintenant(maintenant, n * 3600, QStringLiteral("HH:mm:ss"));
    } else if ((apres == QLatin1String("MN") || apres == QLatin1String("MINUTES") ||
                apres == QLatin1String("MINUTE")) &&
               dans && n > 0) {
      r = apresMaintenant(maintenant, n * 60, QStringLiteral("HH:mm:ss"));
    } else if (apres == QLatin1String("H") && n > 0 && n < 24 && !duree(i)) {
      // 1 to 5 o'clock are afternoon hours; a duration, or a number past 23, is no hour
      // ("84h" of work). The minutes are the
      // two figures after "h", unless they are the next hour of a range ("9h-10h30").
      const qint64 heure = n < 6 ? n + 12 : n;
      const QString minutes = mot(mots, i + 2);
      const bool vraiesMinutes = estNombre(minutes) && minutes.size() <= 2 &&
                                 valeurEntiere(minutes) != 0 && valeurEntiere(minutes) < 60 &&
                                 mot(mots, i + 3) != QLatin1String("H");
      r = QString::number(heure) + QLatin1Char(':') +
          (vraiesMinutes ? minutes.rightJustified(2, QLatin1Char('0')) : QStringLiteral("00"));
      break;
    }
  }
  if (vide || !r.isEmpty()) return r;

  if (t.contains(QStringLiteral("DEJEUNER"))) r = QStringLiteral("12:30");
  if (t.contains(QStringLiteral("PETIT DEJEUNER"))) r = QStringLiteral("08:30");
  if (t.contains(QStringLiteral("DINER"))) r = QStringLiteral("19:30");
  if (!r.isEmpty()) return r;
  if (ceSoir) return QStringLiteral("17:00");

  static const char16_t *const urgents[] = {
      u"IMMEDIATEMENT",   u"AUJOURD H UI",  u"MAINTENANT",
      u"DANS LA JOURNEE", u"URGENT",        u" ASAP ",
      u" AU PLUS VITE ",  u" AU PLUS TOT ", u" DES QUE POSSIBLE ",
      u" TOUT DE SUITE "};
  for (const char16_t *u : urgents)
    if (t.contains(QStringView(u)))
      return apresMaintenant(maintenant, 1728, QStringLiteral("HH:mm"));
  nommee = false;
  return maintenant.time().toString(QStringLiteral("HH:mm"));
}

}  // namespace

QString AnalyserHeure(const QString &texte) {
  bool nommee = false;
  return analyserHeure(texte, nommee);
}

namespace Outils {
bool HeureNommee(const QString &texte) {
  bool nommee = false;
  analyserHeure(texte, nommee);
  return nommee;
}
}  // namespace Outils

}  // namespace ModEvenements

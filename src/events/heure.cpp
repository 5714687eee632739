// Hour of an action text.
#include "common/horloge.h"
#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace ModEvenements {

namespace {

using namespace Outils;

// The time of day `secondes` after now. A delay ("dans 48h", format with seconds) reaches
// its time on a later day, which the date analysis gives; an urgent offset past midnight
// stays on today, at its last minute.
QString apresMaintenant(const QDateTime &maintenant, qint64 secondes, const QString &format) {
  const QDateTime fin = maintenant.addSecs(secondes);
  const bool delai = format.size() > 5;
  if (!fin.isValid()) return delai ? QStringLiteral("23:59:59") : QStringLiteral("23:59");
  if (!delai && fin.date() != maintenant.date()) return QStringLiteral("23:59");
  return fin.time().toString(format);
}

// Parts of the day said in words, and the hour each stands for when no hour is written; the
// longer phrases first.
struct PartieDuJour {
  const char16_t *phrase;
  const char *heure;
};
const PartieDuJour kPartiesDuJour[] = {
    {u" DEBUT DE MATINEE ", "9:00"},    {u" MILIEU DE MATINEE ", "10:30"},
    {u" FIN DE MATINEE ", "11:30"},     {u" DANS LA MATINEE ", "9:30"},
    {u" EN MATINEE ", "9:30"},          {u" MATINEE ", "9:30"},
    {u" DEBUT D APRES MIDI ", "14:00"}, {u" MILIEU D APRES MIDI ", "15:30"},
    {u" FIN D APRES MIDI ", "17:00"},   {u" DEBUT DE SOIREE ", "18:00"},
    {u" EN SOIREE ", "18:00"},          {u" DEBUT DE JOURNEE ", "9:00"},
    {u" MILIEU DE JOURNEE ", "12:00"},  {u" FIN DE JOURNEE ", "17:00"},
    {u" DANS L APRES MIDI ", "14:00"},
};

// Whether the words before `k` end with a written hour ("8H", "8H30", "8 H", "8 HEURES 30",
// "11H ET QUART", "A 8").
bool heureJusteAvant(const QStringList &w, qsizetype k) {
  const QString avant = mot(w, k - 1), avant2 = mot(w, k - 2);
  auto motH = [](const QString &m) {
    return m == QLatin1String("H") || m == QLatin1String("HEURE") || m == QLatin1String("HEURES");
  };
  if (commenceParChiffre(avant) && avant.contains(QLatin1Char('H'))) return true;
  if (motH(avant) || avant == QLatin1String("QUART") || avant == QLatin1String("DEMIE") ||
      avant == QLatin1String("DEMI"))
    return true;
  if (estNombre(avant) && avant.size() <= 2)
    return motH(avant2) || (commenceParChiffre(avant2) && avant2.endsWith(QLatin1Char('H'))) ||
           ((avant2 == QLatin1String("A") || avant2 == QLatin1String("VERS")) &&
            valeurEntiere(avant) <= 12);
  return false;
}

// "du matin", "du soir", "de l'après-midi" right after a written hour become the marks "AM"
// and "PM" that the hour reading takes into account ("5h du matin" is 5:00, "8h du soir"
// 20:00).
void marquerMatinSoir(QString &t) {
  if (!t.contains(QLatin1String(" MATIN ")) && !t.contains(QLatin1String(" SOIR ")) &&
      !t.contains(QLatin1String(" APRES MIDI ")))
    return;
  const QStringList w = t.split(QLatin1Char(' '));
  QStringList r;
  r.reserve(w.size());
  for (qsizetype k = 0; k < w.size(); ++k) {
    const QString &m = w.at(k);
    const QString m1 = mot(w, k + 1);
    if (m == QLatin1String("DU") && (m1 == QLatin1String("MATIN") || m1 == QLatin1String("SOIR")) &&
        heureJusteAvant(w, k)) {
      r << (m1 == QLatin1String("MATIN") ? QStringLiteral("AM") : QStringLiteral("PM"));
      ++k;
      continue;
    }
    if (m == QLatin1String("DE") && m1 == QLatin1String("L") &&
        mot(w, k + 2) == QLatin1String("APRES") && mot(w, k + 3) == QLatin1String("MIDI") &&
        heureJusteAvant(w, k)) {
      r << QStringLiteral("PM");
      k += 3;
      continue;
    }
    r << m;
  }
  t = r.join(QLatin1Char(' '));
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

  // A part of the day in words stands for an hour when none is written.
  QString partie;
  for (const PartieDuJour &p : kPartiesDuJour) {
    const QStringView phrase(p.phrase);
    if (const qsizetype k = t.indexOf(phrase); k >= 0) {
      partie = QLatin1String(p.heure);
      t.replace(k, phrase.size(), QStringLiteral(" "));
      break;
    }
  }
  marquerMatinSoir(t);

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
    for (qsizetype k = i - 1; k >= 0 && k >= i - 4; --k) {
      const QString &m = mots.at(k);
      if (motDeDuree(m)) return true;
      if (!motEntreDureeEtLongueur(m)) break;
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
      // 1 to 5 o'clock are afternoon hours unless "du matin" follows, and an hour before
      // noon "du soir" is one of the evening; a duration, or a number past 23, is no hour
      // ("84h" of work). The minutes are the two figures after "h", unless they are the next
      // hour of a range ("9h-10h30"), or "et quart", "et demie", "moins le quart", "moins 10".
      const QString minutes = mot(mots, i + 2);
      const bool motMinutes = estNombre(minutes) && minutes.size() <= 2 &&
                              valeurEntiere(minutes) < 60 && mot(mots, i + 3) != QLatin1String("H");
      qint64 mn = motMinutes ? valeurEntiere(minutes) : 0;
      qsizetype j = motMinutes ? i + 3 : i + 2;
      const QString suite = mot(mots, j), suite2 = mot(mots, j + 1);
      if (suite == QLatin1String("ET") &&
          (suite2 == QLatin1String("QUART") || suite2.startsWith(QLatin1String("DEMI")))) {
        mn += suite2 == QLatin1String("QUART") ? 15 : 30;
        j += 2;
      } else if (suite == QLatin1String("MOINS")) {
        const bool quart =
            suite2 == QLatin1String("QUART") ||
            (suite2 == QLatin1String("LE") && mot(mots, j + 2) == QLatin1String("QUART"));
        if (quart) {
          mn -= 15;
          j += suite2 == QLatin1String("LE") ? 3 : 2;
        } else if (estNombre(suite2) && valeurEntiere(suite2) > 0 && valeurEntiere(suite2) <= 30) {
          mn -= valeurEntiere(suite2);
          j += mot(mots, j + 2) == QLatin1String("MN") ? 3 : 2;
        }
      }
      const bool matin = mot(mots, j) == QLatin1String("AM");
      const bool soir = mot(mots, j) == QLatin1String("PM");
      const qint64 heure = matin ? n : soir ? (n < 12 ? n + 12 : n) : (n < 6 ? n + 12 : n);
      const qint64 total = (heure * 60 + mn + 1440) % 1440;
      r = QString::number(total / 60) + QLatin1Char(':') +
          QString::number(total % 60).rightJustified(2, QLatin1Char('0'));
      break;
    }
  }
  if (vide || !r.isEmpty()) return r;
  if (!partie.isEmpty()) return partie;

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

// Hour of an action text.
#include "common/horloge.h"
#include "events/analysetexte.h"
#include "events/grammairetemps.h"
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
  if (coupe && t.trimmed().isEmpty()) return QString();

  const QList<Temps::Expression> expressions = Temps::Lire(t.split(QLatin1Char(' ')));
  // The first hour written, alone or at the start of a range; a length ("pendant 2h",
  // "réunion 1h30") is none.
  for (const Temps::Expression &e : expressions)
    if (e.sorte == Temps::Sorte::Heure || e.sorte == Temps::Sorte::Plage)
      return Temps::TexteHeure(e.heure);
  // Else the last delay within the day: the time of day it reaches ("dans 30 min").
  QString r;
  for (const Temps::Expression &e : expressions)
    if (e.sorte == Temps::Sorte::Delai)
      if (const qint64 secondes = Temps::SecondesDeDelai(e); secondes > 0)
        r = apresMaintenant(maintenant, secondes, QStringLiteral("HH:mm:ss"));
  if (!r.isEmpty()) return r;
  // Else the part of the day said in words ("en fin de matinée", "ce soir").
  const Temps::Expression *partie = nullptr;
  for (const Temps::Expression &e : expressions)
    if (e.sorte == Temps::Sorte::Moment && !e.faible) {
      partie = &e;
      break;
    }
  if (partie) return Temps::TexteHeure(partie->heure);
  // A day off starts with the day.
  for (const char16_t *conge : {u" RTT ", u" MATERNITE ", u" CONGES "})
    if (t.contains(QStringView(conge))) return QStringLiteral("9:00");

  if (t.contains(QStringLiteral("DEJEUNER"))) r = QStringLiteral("12:30");
  if (t.contains(QStringLiteral("PETIT DEJEUNER"))) r = QStringLiteral("08:30");
  if (t.contains(QStringLiteral("DINER"))) r = QStringLiteral("19:30");
  if (!r.isEmpty()) return r;
  // "ce soir" beside an "à" ("passer à l'agence ce soir") is this evening, after the meals.
  for (const Temps::Expression &e : expressions)
    if (e.sorte == Temps::Sorte::Moment) return Temps::TexteHeure(e.heure);

  static const char16_t *const urgents[] = {
      u"IMMEDIATEMENT",   u"AUJOURD HUI",   u"MAINTENANT",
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

bool HeureNommee(const QString &texte) {
  bool nommee = false;
  analyserHeure(texte, nommee);
  return nommee;
}

}  // namespace ModEvenements

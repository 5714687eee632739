// Duration in minutes of an action text (AnalyserDuree): the kind of action gives a length (30
// minutes when none is known); a length or a range of hours or days written in the text
// replaces it.
#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "common/horloge.h"
#include "events/analysetexte.h"
#include "events/grammairetemps.h"
#include "events/outilstexte.h"

namespace ModEvenements {

namespace {

using namespace Outils;

// A number of minutes rounded half to even; a value too large to count (or NaN) gives a bound
// that the sums below cannot overflow.
qint64 minutes(double v) {
  if (!(v < 4e18)) return LLONG_MAX / 2;  // also catches NaN
  return arrondiBancaire(v);
}

bool contientUnDuree(const QString &t, std::initializer_list<const char16_t *> motifs) {
  for (const char16_t *m : motifs)
    if (t.contains(QStringView(m))) return true;
  return false;
}

// Whether the words from `i` begin a day: a day number ("12", "1ER", "12/05"), "PREMIER", or
// a weekday.
bool debutDeJour(const QStringList &w, qsizetype i) {
  const QString m = mot(w, i);
  if (numeroJour(m) > 0 || m == QLatin1String("PREMIER")) return true;
  const qint64 v = valeurEntiere(m);
  return v >= 1 && v <= 31 &&
         (estNombre(m) || m.endsWith(QLatin1String("ER")) || m.contains(QLatin1Char('/')));
}

// The inclusive count of days of a span "DU 12 AU 15 MARS" that starts at `du` ("DU" or
// "JUSQU"), read through the date analysis: both ends must be days ("au mail du comptable"
// is none). Nothing when they are not, or when the last is not after the first.
std::optional<qint64> joursPlage(const QStringList &w, qsizetype du) {
  const bool jusqu = w.at(du) == QLatin1String("JUSQU");
  if (!jusqu && !debutDeJour(w, du + 1)) return std::nullopt;
  qsizetype au = du + 1;
  while (au < w.size() && au < du + 10 && w.at(au) != QLatin1String("AU")) ++au;
  if (au >= w.size() || w.at(au) != QLatin1String("AU") || !debutDeJour(w, au + 1))
    return std::nullopt;
  // Read from "du" so that a first day without its month takes the last day's; before
  // "jusqu'au", the day the text names (or the day of the action).
  const QString debutTexte = jusqu ? QStringLiteral("LE ") + w.mid(0, du).join(QLatin1Char(' '))
                                   : QStringLiteral("DU ") + w.mid(du + 1).join(QLatin1Char(' '));
  const QDate debut = LireDate(AnalyserDate(debutTexte));
  QDate fin = LireDate(DateNommee(QStringLiteral("LE ") + w.mid(au + 1, 6).join(QLatin1Char(' '))));
  if (!debut.isValid() || !fin.isValid()) return std::nullopt;
  // A weekday without its date is the first one from the first day on ("du lundi au
  // mercredi").
  if (const int jour = numeroJour(w.at(au + 1)); jour > 0 && !debutDeJour(w, au + 2))
    fin = debut.addDays((jour - debut.dayOfWeek() + 7) % 7);
  return debut.daysTo(fin) + 1;
}

// Where the purpose begins: the first "POUR" that does not bring a length ("pour 1h", "pour
// une durée de 2 heures" are lengths; "pour le budget" is a purpose); -1 when none.
qsizetype debutDuBut(const QStringList &w, const QList<Temps::Expression> &expressions) {
  qsizetype e = 0;  // the expressions are in the order of the text
  for (qsizetype i = 0; i < w.size(); ++i) {
    if (w.at(i) != QLatin1String("POUR")) continue;
    while (e < expressions.size() && expressions.at(e).debut < i) ++e;
    const bool longueur = e < expressions.size() &&
                          expressions.at(e).sorte == Temps::Sorte::Longueur &&
                          expressions.at(e).debut <= i + 2;
    if (!longueur) return i;
  }
  return -1;
}

}  // namespace

int AnalyserDuree(const QString &texte) {
  const int longueur = texte.toLower().contains(QStringLiteral("durée")) ? 250 : 150;
  QString t = preparer(texte.left(longueur));
  couperCitation(t, QStringLiteral("VOUS AVEZ ECRIT"));
  QStringList w = t.split(QLatin1Char(' '));
  QList<Temps::Expression> expressions = Temps::Lire(w);

  // What follows "pour" is the purpose, unless it is a length.
  if (const qsizetype but = debutDuBut(w, expressions); but >= 0) {
    w.resize(but);
    t = w.join(QLatin1Char(' ')) + QLatin1Char(' ');
    while (!expressions.isEmpty() && expressions.constLast().fin > but) expressions.removeLast();
  }

  const bool apresMidi = t.contains(QStringLiteral(" APRES MIDI "));
  qint64 d = 30;
  if (t.size() < 100 && contientUnDuree(t, {u" RTT ", u" CONGES "}))
    d = (apresMidi || t.contains(QStringLiteral(" MATIN "))) ? 240 : 620;

  // Kinds of action: the last that holds decides.
  if (t.contains(QStringLiteral(" MATERNITE "))) d = 620;
  if (t.contains(QStringLiteral("DINER"))) d = 90;
  if (t.contains(QStringLiteral("DEJEUNER"))) d = 60;
  if (t.contains(QStringLiteral("REUNION"))) d = 90;
  if (contientUnDuree(t, {u"TELEPHON", u"APPEL", u"CONTACTER"})) d = 15;
  if (t.contains(QStringLiteral("FORMATION"))) d = 180;
  if (contientUnDuree(t, {u"FACTURE", u"COMMANDE", u"DEVIS", u"PROPAL", u" TEL "})) d = 15;
  if (t.contains(QStringLiteral(" FERIE "))) d = 620;
  if (t.contains(QStringLiteral(" DEMO "))) d = 45;
  if (contientUnDuree(t, {u" MAIL ", u" CREATION SOCIETE ", u" SMS ", u" TEXTO"})) d = 15;
  if (contientUnDuree(t, {u"RDV", u"RENDEZ VOUS", u"VISIO"})) d = 60;

  // A length written replaces it: a length, a range of hours, a span of days; the last in
  // the text decides.
  qsizetype position = -1;
  bool debutEcrit = false;
  const Temps::Expression *finSeule = nullptr;
  for (const Temps::Expression &e : expressions) {
    debutEcrit = debutEcrit || e.sorte == Temps::Sorte::Heure || e.sorte == Temps::Sorte::Plage;
    if (e.sorte == Temps::Sorte::Fin && !finSeule) finSeule = &e;
    if ((e.sorte == Temps::Sorte::Longueur && e.duree >= 0) ||
        (e.sorte == Temps::Sorte::Plage && e.duree > 0)) {
      d = e.duree;
      position = e.debut;
    }
  }
  // An end alone ("fin prévue 16h30") and no start hour: the action starts now, as its hour
  // does, and lasts until that end.
  if (finSeule && !debutEcrit && position < 0) {
    const QTime maintenant = Horloge::maintenant().time();
    const int debut = maintenant.hour() * 60 + maintenant.minute();
    if (finSeule->heure > debut) {
      d = finSeule->heure - debut;
      position = finSeule->debut;
    }
  }
  // The first span of days of the text ("du 12 au 14 mai", "jusqu'au 20 mars").
  for (qsizetype i = 0; i < w.size(); ++i)
    if (w.at(i) == QLatin1String("DU") || w.at(i) == QLatin1String("JUSQU"))
      if (const auto jours = joursPlage(w, i)) {
        if (i > position) d = minutes(1440.0 * double(*jours));
        break;
      }
  if (d < 0) return 30;
  return d > INT_MAX ? INT_MAX : int(d);
}

}  // namespace ModEvenements

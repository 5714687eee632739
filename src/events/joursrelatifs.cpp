// Days an action text names the way people say them: "mardi en quinze", "fin du mois", "fin
// de semaine", "le dernier vendredi de mai". Delays and week numbers are the grammar's.
#include "common/chaines.h"
#include "common/horloge.h"
#include "events/outilstexte.h"

namespace ModEvenements::Outils {

namespace {

// The first day after today that falls on `jour` (1 = Monday): from 1 to 7 days ahead.
QDate prochain(const QDate &aujourdhui, int jour) {
  int ecart = jour - aujourdhui.dayOfWeek();
  if (ecart <= 0) ecart += 7;
  return aujourdhui.addDays(ecart);
}

// The 25th of the month, as "fin mars" reads; the month's last day once the 25th is past.
QDate finDeMois(const QDate &premier, const QDate &aujourdhui) {
  const QDate d(premier.year(), premier.month(), 25);
  if (d >= aujourdhui) return d;
  return QDate(premier.year(), premier.month(), premier.daysInMonth());
}

// "premier", "1er", "2e", "deuxième", "second"... "dernier": 1 to 4, or -1 for the last.
int rang(const QString &mot) {
  static const std::pair<const char *, int> rangs[] = {
      {"PREMIER", 1}, {"1ER", 1},       {"1ERE", 1}, {"PREMIERE", 1},  {"DEUXIEME", 2},
      {"SECOND", 2},  {"2E", 2},        {"2EME", 2}, {"TROISIEME", 3}, {"3E", 3},
      {"3EME", 3},    {"QUATRIEME", 4}, {"4E", 4},   {"4EME", 4},      {"DERNIER", -1}};
  for (const auto &[m, r] : rangs)
    if (mot == QLatin1String(m)) return r;
  return 0;
}

// The `r`-th weekday `jour` of a month (r = -1: the last one).
QDate jourDeRang(int annee, int mois, int jour, int r) {
  const QDate premier(annee, mois, 1);
  if (r > 0) {
    int ecart = jour - premier.dayOfWeek();
    if (ecart < 0) ecart += 7;
    const QDate d = premier.addDays(ecart + 7 * (r - 1));
    return d.month() == mois ? d : QDate();
  }
  const QDate dernier(annee, mois, premier.daysInMonth());
  int ecart = dernier.dayOfWeek() - jour;
  if (ecart < 0) ecart += 7;
  return dernier.addDays(-ecart);
}

}  // namespace

std::optional<QDate> JourRelatif(const QStringList &mots, const QDate &aujourdhui, bool *compte) {
  *compte = true;
  for (qsizetype p = 0; p < mots.size(); ++p) {
    const QString &w0 = mots.at(p);
    if (w0.isEmpty()) continue;
    const QString w1 = mot(mots, p + 1), w2 = mot(mots, p + 2), w3 = mot(mots, p + 3);
    // "mardi en huit", "jeudi en quinze": a week, two weeks after the next such day.
    if (const int j = numeroJour(w0);
        j > 0 && w1 == QLatin1String("EN") &&
        (w2 == QLatin1String("HUIT") || w2 == QLatin1String("QUINZE") || w2 == QLatin1String("8") ||
         w2 == QLatin1String("15"))) {
      *compte = false;
      const bool quinze = w2 == QLatin1String("QUINZE") || w2 == QLatin1String("15");
      return prochain(aujourdhui, j).addDays(quinze ? 14 : 7);
    }
    // "fin du mois", "fin du mois prochain", "début du mois prochain".
    if ((w0 == QLatin1String("FIN") || w0 == QLatin1String("DEBUT")) &&
        (w1 == QLatin1String("DU") || w1 == QLatin1String("DE")) &&
        (w2 == QLatin1String("MOIS") ||
         (w2 == QLatin1String("CE") && w3 == QLatin1String("MOIS")))) {
      const qsizetype suite = w2 == QLatin1String("MOIS") ? p + 3 : p + 4;
      const bool prochainMois = mot(mots, suite) == QLatin1String("PROCHAIN");
      const QDate premier = QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(prochainMois);
      if (w0 == QLatin1String("FIN"))
        return prochainMois ? QDate(premier.year(), premier.month(), 25)
                            : finDeMois(premier, aujourdhui);
      if (prochainMois) return QDate(premier.year(), premier.month(), 5);
    }
    // "fin de semaine", "en fin de semaine": this week's Friday (the next one at the weekend).
    if (w0 == QLatin1String("FIN") && w1 == QLatin1String("DE") &&
        (w2 == QLatin1String("SEMAINE") ||
         (w2 == QLatin1String("LA") && w3 == QLatin1String("SEMAINE")))) {
      *compte = false;
      return aujourdhui.dayOfWeek() <= 5 ? aujourdhui.addDays(5 - aujourdhui.dayOfWeek())
                                         : prochain(aujourdhui, 5);
    }
    // "le dernier vendredi de mai", "le premier lundi d'avril", "le 2e mardi du mois de juin".
    if (const int r = rang(w0); r != 0) {
      if (const int j = numeroJour(w1); j > 0) {
        qsizetype k = p + 2;
        while (k < p + 6 && k < mots.size() &&
               (mots.at(k) == QLatin1String("DE") || mots.at(k) == QLatin1String("D") ||
                mots.at(k) == QLatin1String("DU") || mots.at(k) == QLatin1String("MOIS") ||
                mots.at(k) == QLatin1String("EN")))
          ++k;
        const int m = TraitementChaines::NumeroMois(mot(mots, k));
        if (m > 0 && mot(mots, k).size() > 2) {
          *compte = false;
          int annee = aujourdhui.year();
          QDate d = jourDeRang(annee, m, j, r);
          if (d.isValid() && d < aujourdhui) d = jourDeRang(++annee, m, j, r);
          if (d.isValid()) return d;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace ModEvenements::Outils

// The grammar of the French time expressions of an action text.
#include "events/grammairetemps.h"

#include <QSet>
#include <climits>
#include <cstddef>

#include "events/outilstexte.h"

namespace ModEvenements::Outils::Temps {

namespace {

using Mots = QStringList;

// Whether `m` is one of the words given (string literals: their length is known).
template <std::size_t... N>
bool parmi(const QString &m, const char (&...mots)[N]) {
  return ((m == QLatin1StringView(mots, qsizetype(N - 1))) || ...);
}

// --- Numbers ---------------------------------------------------------------------------------

// "UN" to "SEIZE", or -1.
int valeurSimple(const QString &m) {
  static const std::pair<const char *, int> mots[] = {
      {"UN", 1},     {"UNE", 1},     {"DEUX", 2},      {"TROIS", 3},   {"QUATRE", 4}, {"CINQ", 5},
      {"SIX", 6},    {"SEPT", 7},    {"HUIT", 8},      {"NEUF", 9},    {"DIX", 10},   {"ONZE", 11},
      {"DOUZE", 12}, {"TREIZE", 13}, {"QUATORZE", 14}, {"QUINZE", 15}, {"SEIZE", 16}};
  for (const auto &[mot, v] : mots)
    if (m == QLatin1String(mot)) return v;
  return -1;
}

int dizaine(const QString &m) {
  static const std::pair<const char *, int> mots[] = {
      {"VINGT", 20}, {"TRENTE", 30}, {"QUARANTE", 40}, {"CINQUANTE", 50}};
  for (const auto &[mot, v] : mots)
    if (m == QLatin1String(mot)) return v;
  return -1;
}

// A number at `i` in figures or in words ("DIX SEPT", "VINGT ET UNE", "QUARANTE CINQ"): the
// words it takes, 0 when none. `chiffres` tells whether it is written in figures.
qsizetype nombre(const Mots &m, qsizetype i, qint64 *v, bool *chiffres = nullptr) {
  const QString w = mot(m, i);
  bool c = false;
  qsizetype n = 0;
  if (estNombre(w)) {
    *v = valeurEntiere(w);
    c = true;
    n = 1;
  } else if (const int d = dizaine(w); d > 0) {
    const QString s = mot(m, i + 1);
    const int u = valeurSimple(s);
    if (s == QLatin1String("ET") && valeurSimple(mot(m, i + 2)) == 1) {
      *v = d + 1;
      n = 3;
    } else if (u >= 2 && u <= 9) {
      *v = d + u;
      n = 2;
    } else {
      *v = d;
      n = 1;
    }
  } else if (const int u = valeurSimple(w); u > 0) {
    const int apres = valeurSimple(mot(m, i + 1));
    if (u == 10 && apres >= 7 && apres <= 9) {
      *v = 10 + apres;
      n = 2;
    } else {
      *v = u;
      n = 1;
    }
  }
  if (chiffres) *chiffres = c;
  return n;
}

// "DIZAINE", "QUINZAINE"...: the number an approximate quantity stands for, or -1.
int approximation(const QString &m) {
  static const std::pair<const char *, int> mots[] = {
      {"HUITAINE", 8},     {"DIZAINE", 10},      {"DOUZAINE", 12},     {"QUINZAINE", 15},
      {"VINGTAINE", 20},   {"TRENTAINE", 30},    {"QUARANTAINE", 40},  {"CINQUANTAINE", 50},
      {"SOIXANTAINE", 60}, {"CENTAINE", 100}};
  for (const auto &[mot, v] : mots)
    if (m == QLatin1String(mot)) return v;
  return -1;
}

// --- Units -------------------------------------------------------------------------------

bool uniteHeure(const QString &m) {
  return parmi(m, "H", "HEURE", "HEURES", "HR", "HRS");
}
bool uniteMinute(const QString &m) {
  return parmi(m, "MIN", "MINS", "MN", "MINUTE", "MINUTES");
}

// The unit a word names after a number, if any.
bool unite(const QString &m, Unite *u) {
  if (uniteHeure(m))
    *u = Unite::Heure;
  else if (uniteMinute(m))
    *u = Unite::Minute;
  else if (parmi(m, "S", "SEC", "SECONDE", "SECONDES"))
    *u = Unite::Seconde;
  else if (parmi(m, "J", "JR", "JRS", "JOUR", "JOURS", "JOURNEE", "JOURNEES"))
    *u = Unite::Jour;
  else if (parmi(m, "SEMAINE", "SEMAINES", "SEM"))
    *u = Unite::Semaine;
  else if (m == QLatin1String("MOIS"))
    *u = Unite::Mois;
  else if (parmi(m, "AN", "ANS", "ANNEE", "ANNEES"))
    *u = Unite::An;
  else
    return false;
  return true;
}

bool motDUnite(const QString &m) {
  Unite u;
  return unite(m, &u) || parmi(m, "QUART", "QUARTS", "DEMI", "DEMIE");
}

// Minutes written after an hour: figures (one or two) or words ("TRENTE", "QUARANTE CINQ"),
// below 60 and not followed by a unit, which would make them a quantity of their own
// ("11H 45 MIN" is eleven o'clock and 45 minutes). Words only when `chiffres` is false.
qsizetype minutesApres(const Mots &m, qsizetype i, int *mn, bool chiffres) {
  qint64 v = 0;
  bool c = false;
  const qsizetype n = nombre(m, i, &v, &c);
  if (!n || v >= 60 || (c && (!chiffres || mot(m, i).size() > 2)) || (!c && v < 2)) return 0;
  // A week's number after it ("14 H 45 SEMAINE 15") is a mark of its own, no unit of these.
  const QString suite = mot(m, i + n);
  if (motDUnite(suite) &&
      !(parmi(suite, "SEMAINE", "SEM") && estNombre(QStringView(mot(m, i + n + 1)))))
    return 0;
  *mn = int(v);
  return n;
}

// --- Hours -------------------------------------------------------------------------------

struct HeureLue {
  qint64 ecrite = -1;  // the hour as written
  int minutes = 0;
  int partie = 0;     // 1 "du matin", 2 "du soir" or "de l'après-midi"
  bool fixe = false;  // "midi", "minuit": no part of the day moves it
};

int minutesDuJour(const HeureLue &h) {
  qint64 heure = h.ecrite;
  // 1 to 5 o'clock are afternoon hours unless "du matin" follows; an hour before noon "du
  // soir" is one of the evening.
  if (!h.fixe) {
    if (h.partie == 2 && heure < 12)
      heure += 12;
    else if (h.partie == 0 && heure < 6)
      heure += 12;
  }
  const qint64 total = (heure * 60 + h.minutes) % 1440;
  return int(total < 0 ? total + 1440 : total);
}

// "ET QUART", "ET DEMIE", "MOINS LE QUART", "MOINS DIX", "MOINS 10 MN".
qsizetype fraction(const Mots &m, qsizetype i, int *ecart) {
  const QString w = mot(m, i), s = mot(m, i + 1);
  if (w == QLatin1String("ET")) {
    if (s == QLatin1String("QUART")) {
      *ecart = 15;
      return 2;
    }
    if (s == QLatin1String("DEMI") || s == QLatin1String("DEMIE")) {
      *ecart = 30;
      return 2;
    }
    return 0;
  }
  if (w != QLatin1String("MOINS")) return 0;
  if (s == QLatin1String("QUART")) {
    *ecart = -15;
    return 2;
  }
  if (s == QLatin1String("LE") && mot(m, i + 2) == QLatin1String("QUART")) {
    *ecart = -15;
    return 3;
  }
  qint64 v = 0;
  if (const qsizetype n = nombre(m, i + 1, &v); n && v > 0 && v <= 30) {
    *ecart = -int(v);
    return 1 + n + (uniteMinute(mot(m, i + 1 + n)) ? 1 : 0);
  }
  return 0;
}

// The part of the day right after an hour: "DU MATIN", "DU SOIR", "DE L APRES MIDI".
qsizetype partieApres(const Mots &m, qsizetype i, int *partie) {
  const QString w = mot(m, i), s = mot(m, i + 1);
  if (w == QLatin1String("DU") && s == QLatin1String("MATIN")) {
    *partie = 1;
    return 2;
  }
  if (w == QLatin1String("DU") && s == QLatin1String("SOIR")) {
    *partie = 2;
    return 2;
  }
  if (w == QLatin1String("DE") && s == QLatin1String("L") &&
      mot(m, i + 2) == QLatin1String("APRES") && mot(m, i + 3) == QLatin1String("MIDI")) {
    *partie = 2;
    return 4;
  }
  return 0;
}

// An hour in one word: one or two figures, "H", none or one or two figures of minutes
// ("15H", "9H5", "14H30").
bool heureEnUnMot(const QString &w, qint64 *heure, int *minutes) {
  qsizetype c = 0;
  while (c < w.size() && c < 3 && w.at(c).isDigit()) ++c;
  if (c == 0 || c > 2 || c >= w.size() || w.at(c) != QLatin1Char('H')) return false;
  const QStringView reste = QStringView(w).mid(c + 1);
  if (!reste.isEmpty() && (reste.size() > 2 || !estNombre(reste) || valeurEntiere(reste) >= 60))
    return false;
  *heure = valeurEntiere(w);
  *minutes = reste.isEmpty() ? -1 : int(valeurEntiere(reste));
  return true;
}

// An hour of the day at `i`: how many words it takes, 0 when none.
qsizetype heure(const Mots &m, qsizetype i, HeureLue *h) {
  const QString w = mot(m, i);
  qsizetype k = i;
  int mn = 0;
  if (w == QLatin1String("MIDI") && mot(m, i - 1) == QLatin1String("APRES")) {
    // The "MIDI" of "APRES MIDI" is a part of the day, no hour.
    return 0;
  } else if (w == QLatin1String("MIDI") || w == QLatin1String("MINUIT")) {
    h->ecrite = w == QLatin1String("MIDI") ? 12 : 0;
    h->fixe = true;
    k = i + 1;
    // Minutes in words only ("MIDI TRENTE"): "midi 12 participants" is noon.
    if (const qsizetype n = minutesApres(m, k, &mn, false)) {
      h->minutes = mn;
      k += n;
    }
  } else if (int dansLeMot = -1; heureEnUnMot(w, &h->ecrite, &dansLeMot)) {
    if (h->ecrite < 1 || h->ecrite > 23) return 0;
    k = i + 1;
    if (dansLeMot >= 0)
      h->minutes = dansLeMot;
    else if (const qsizetype n = minutesApres(m, k, &mn, true)) {
      h->minutes = mn;
      k += n;
    }
  } else {
    qint64 v = 0;
    bool chiffres = false;
    const qsizetype n = nombre(m, i, &v, &chiffres);
    if (!n || v < 1 || v > 23 || (chiffres && w.size() > 2) || !uniteHeure(mot(m, i + n))) return 0;
    h->ecrite = v;
    k = i + n + 1;
    if (const qsizetype nm = minutesApres(m, k, &mn, true)) {
      h->minutes = mn;
      k += nm;
    }
  }
  int ecart = 0;
  if (const qsizetype n = fraction(m, k, &ecart)) {
    h->minutes += ecart;
    k += n;
  }
  if (const qsizetype n = partieApres(m, k, &h->partie)) k += n;
  return k - i;
}

// --- Quantities of time --------------------------------------------------------------------

// Hours, then minutes ("1 H 30", "1 HEURE 30 MINUTES") or "ET QUART", "ET DEMIE" after them.
qsizetype suiteDHeures(const Mots &m, qsizetype i, Quantite *q) {
  int mn = 0;
  qint64 v = 0;
  if (const qsizetype n = nombre(m, i, &v); n && v > 0 && v < 60 && uniteMinute(mot(m, i + n))) {
    q->minutes = int(v);
    return n + 1;
  }
  if (const qsizetype n = minutesApres(m, i, &mn, true)) {
    q->minutes = mn;
    return n;
  }
  int ecart = 0;
  if (const qsizetype n = fraction(m, i, &ecart); n && ecart > 0) {
    q->minutes = ecart;
    return n;
  }
  return 0;
}

// A quantity of time at `i`: the words it takes, 0 when none. `longueurSure` tells that no one
// writes it for an hour of the day: a fraction of an hour ("DEMI HEURE", "3/4H"), minutes with
// their unit ("1H30MN").
qsizetype quantite(const Mots &m, qsizetype i, Quantite *q, bool *longueurSure) {
  *longueurSure = false;
  const QString w = mot(m, i);
  *q = Quantite();
  auto minutes = [&](qint64 v, qsizetype n) {
    q->valeur = v;
    q->unite = Unite::Minute;
    *longueurSure = true;
    return n;
  };
  // "D HEURE", "DE H", "HEURE" after a fraction.
  auto dHeure = [&](qsizetype k) -> qsizetype {
    const qsizetype d = parmi(mot(m, k), "D", "DE") ? 1 : 0;
    return uniteHeure(mot(m, k + d)) ? d + 1 : 0;
  };
  // Fractions in figures: "1/2H", "3/4 H", "1/4 D HEURE", "1/2 JOURNEE".
  static const std::pair<const char *, int> fractions[] = {{"1/2", 30}, {"1/4", 15}, {"3/4", 45}};
  for (const auto &[f, v] : fractions) {
    const QLatin1StringView fr(f);
    if (w == fr + QLatin1Char('H')) return minutes(v, 1);
    if (w != fr) continue;
    if (const qsizetype n = dHeure(i + 1)) return minutes(v, 1 + n);
    Unite u;
    if (v == 30 && unite(mot(m, i + 1), &u) && u == Unite::Jour) {
      q->valeur = 1;
      q->unite = Unite::DemiJournee;
      return 2;
    }
    return 0;
  }
  // An approximate number of a unit ("UNE DIZAINE DE JOURS", "UNE BONNE VINGTAINE DE
  // MINUTES"); the week's "HUITAINE" and "QUINZAINE" alone ("D ICI UNE QUINZAINE", "DANS LA
  // HUITAINE") are one and two weeks.
  {
    qsizetype j = i;
    if (parmi(mot(m, j), "UNE", "UN", "LA")) ++j;
    if (parmi(mot(m, j), "PETITE", "BONNE")) ++j;
    if (const int a = approximation(mot(m, j)); a > 0) {
      Unite u;
      if (parmi(mot(m, j + 1), "DE", "D") && unite(mot(m, j + 2), &u) && u != Unite::Seconde) {
        q->valeur = a;
        q->unite = u;
        q->enLettres = true;
        *longueurSure = u == Unite::Minute;
        return j + 3 - i;
      }
      if (a != 8 && a != 15) return 0;
      q->valeur = a == 8 ? 1 : 2;
      q->unite = Unite::Semaine;
      return j + 1 - i;
    }
  }
  // The number, when one is written ("une demi-heure" has it, "demi-heure" not).
  qint64 v = 0;
  bool chiffres = false;
  qsizetype n = nombre(m, i, &v, &chiffres);
  const qsizetype k = i + n;
  const QString apres = mot(m, k);
  // "DEMI HEURE", "UNE DEMI JOURNEE".
  if ((n == 0 || v == 1) && (apres == QLatin1String("DEMI") || apres == QLatin1String("DEMIE"))) {
    if (uniteHeure(mot(m, k + 1))) return minutes(30, n + 2);
    Unite u;
    if (unite(mot(m, k + 1), &u) && u == Unite::Jour) {
      q->valeur = 1;
      q->unite = Unite::DemiJournee;
      return n + 2;
    }
    return 0;
  }
  // "UN QUART D HEURE", "TROIS QUARTS D HEURE".
  if ((apres == QLatin1String("QUART") && (n == 0 || v == 1)) ||
      (apres == QLatin1String("QUARTS") && n > 0 && v > 1 && v < 4)) {
    if (const qsizetype d = dHeure(k + 1)) return minutes(15 * (n ? v : 1), n + 1 + d);
    return 0;
  }
  if (n == 0) {
    // Figures and their unit in one word: "2H", "1H30", "45MIN", "30MN", "15J".
    qsizetype c = 0;
    while (c < w.size() && w.at(c).isDigit()) ++c;
    if (c == 0 || c == w.size()) return 0;
    const QString suffixe = w.mid(c);
    q->valeur = valeurEntiere(w);
    if (q->valeur <= 0) return 0;
    if (suffixe.front() == QLatin1Char('H')) {
      const QStringView mn = QStringView(suffixe).mid(1);
      if (mn.isEmpty()) {
        q->unite = Unite::Heure;
        return 1 + suiteDHeures(m, i + 1, q);
      }
      // "1H30", "1H30MN", "1H30MIN".
      qsizetype c2 = 0;
      while (c2 < mn.size() && mn.at(c2).isDigit()) ++c2;
      const QStringView unite = mn.mid(c2);
      if (c2 == 0 || c2 > 2 || valeurEntiere(mn) >= 60 ||
          (!unite.isEmpty() && !uniteMinute(unite.toString())))
        return 0;
      q->unite = Unite::Heure;
      q->minutes = int(valeurEntiere(mn));
      // Minutes with their unit ("1H30MN") are no hour of the day.
      *longueurSure = !unite.isEmpty();
      return 1;
    }
    Unite u;
    if (!unite(suffixe, &u) || u == Unite::Seconde) return 0;
    q->unite = u;
    if (u == Unite::Minute) *longueurSure = false;
    return 1;
  }
  Unite u;
  if (v <= 0 || !unite(apres, &u)) return 0;
  q->valeur = v;
  q->unite = u;
  q->enLettres = !chiffres;
  if (u == Unite::Heure) return n + 1 + suiteDHeures(m, k + 1, q);
  // "huit jours" and "quinze jours" in words are a week and two weeks.
  if (u == Unite::Jour && !chiffres && (v == 8 || v == 15)) {
    q->valeur = v / 7;
    q->unite = Unite::Semaine;
  }
  return n + 1;
}

// --- Lengths -----------------------------------------------------------------------------

// A word after which a quantity is the action's length.
bool introducteur(const QString &m) {
  return motDeDuree(m) || parmi(m, "POUR", "ENV", "APPROX");
}

// A word that announces an hour of the day ("à 14h de réunion" is an hour).
bool annonceDHeure(const QString &m) {
  return parmi(m, "A", "VERS", "DES", "AVANT", "APRES");
}

// A noun of what fills a length ("1h30 d'entretien", "2 jours de formation").
bool activiteOuTache(const QString &m) {
  return motDActivite(m) ||
         parmi(m, "TRAVAIL", "TRAVAUX", "ROUTE", "TRAJET", "ECHANGE", "ECHANGES", "DISCUSSION",
               "PAUSE", "DEPLACEMENT", "TEST", "TESTS", "EXAMEN", "VOL", "TRAIN", "PREPARATION",
               "REDACTION", "LECTURE", "COACHING", "ACCOMPAGNEMENT", "INTERVENTION", "MISSION",
               "REUNIONS", "ENTRETIENS", "COURS", "STAGE", "NEGOCIATION", "ANIMATION", "INVENTAIRE",
               "AUDIT", "BILAN");
}

qsizetype longueur(const Mots &m, qsizetype i, qint64 *duree) {
  const QString w = mot(m, i);
  // The whole of a part of the day: "TOUTE LA JOURNEE", "TOUTE L APRES MIDI".
  if ((w == QLatin1String("TOUTE") || w == QLatin1String("TOUT")) &&
      parmi(mot(m, i + 1), "L", "LA")) {
    const QString quoi = mot(m, i + 2);
    if (quoi == QLatin1String("JOURNEE")) {
      *duree = 620;
      return 3;
    }
    if (quoi == QLatin1String("MATINEE")) {
      *duree = 240;
      return 3;
    }
    if (quoi == QLatin1String("APRES")) {
      *duree = 240;
      return mot(m, i + 3) == QLatin1String("MIDI") ? 4 : 3;
    }
    return 0;
  }
  Quantite q;
  bool longueurSure = false;
  // After a word of length, a few filler words aside ("DUREE ESTIMEE A 2H", "POUR ENVIRON 3
  // JOURS", "DE L ORDRE DE 3H").
  if (introducteur(w)) {
    qsizetype k = i + 1;
    while (k < i + 5 && motEntreDureeEtLongueur(mot(m, k)) && !commenceParChiffre(mot(m, k))) ++k;
    const qsizetype n = quantite(m, k, &q, &longueurSure);
    if (!n) return 0;
    // "pour 1h30" is a length, "rdv pour 15h" an hour.
    if (w == QLatin1String("POUR") && q.unite == Unite::Heure && q.valeur > 4) return 0;
    *duree = EnMinutes(q);
    return k + n - i;
  }
  const qsizetype n = quantite(m, i, &q, &longueurSure);
  if (!n) return 0;
  const QString avant = mot(m, i - 1), apres = mot(m, i + n), apres2 = mot(m, i + n + 1);
  const bool heures = q.unite == Unite::Heure;
  // "2 jours après", "une heure plus tard": a day or an hour counted from another, no length.
  if (parmi(apres, "APRES", "AVANT", "PLUS", "AUPARAVANT")) return 0;
  // Minutes, fractions of an hour and half days are never an hour of the day.
  bool lue = longueurSure || q.unite == Unite::Minute || q.unite == Unite::Seconde ||
             q.unite == Unite::DemiJournee;
  // Before what fills it: "1H30 D ENTRETIEN", "2 JOURS DE FORMATION".
  lue = lue || (parmi(apres, "D", "DE") && activiteOuTache(apres2) && !annonceDHeure(avant));
  // After an activity, or "de" and an activity: any number of days, a few hours with their
  // minutes ("REUNION 1H30", "REUNION D 1H30"; "réunion 14h30" is an hour), hours in words
  // after "de", a few hours after "de" ("REUNION D UNE HEURE", "REUNION DE 2H"; "la réunion de
  // 9h" is an hour).
  const bool peuDHeures = q.valeur <= 3 && q.minutes > 0;
  lue = lue || (motDActivite(avant) && (!heures || peuDHeures));
  lue = lue || (parmi(avant, "D", "DE") && motDActivite(mot(m, i - 2)) &&
                (!heures || q.valeur <= 4 || q.enLettres));
  // Before the day it starts: "3 JOURS A PARTIR DU 13 AVRIL".
  lue = lue || (apres == QLatin1String("A") && apres2 == QLatin1String("PARTIR"));
  if (!lue) return 0;
  *duree = EnMinutes(q);
  return n;
}

// --- Ranges of hours -------------------------------------------------------------------------

qsizetype plage(const Mots &m, qsizetype i, Expression *e) {
  const QString w = mot(m, i);
  const bool de = w == QLatin1String("DE"), entre = w == QLatin1String("ENTRE");
  qsizetype k = de || entre ? i + 1 : i;
  HeureLue debut;
  bool nu = false;
  qsizetype n1 = heure(m, k, &debut);
  if (!n1) {
    // A bare first end ("DE 10 A 12H", "15 / 16H") takes the unit of the last.
    bool chiffres = false;
    n1 = nombre(m, k, &debut.ecrite, &chiffres);
    if (!n1 || debut.ecrite > 23 || (chiffres && mot(m, k).size() > 2)) return 0;
    nu = true;
  }
  k += n1;
  const QString j = mot(m, k);
  qsizetype nj = 0;
  if (j == QLatin1String("/"))
    nj = 1;
  else if (entre)
    nj = j == QLatin1String("ET") ? 1 : 0;
  else if (j == QLatin1String("A"))
    nj = 1;
  else if (j == QLatin1String("JUSQU") && parmi(mot(m, k + 1), "A", "AU"))
    nj = 2;
  if (!nj || (nu && !de && !entre && j != QLatin1String("/"))) return 0;
  k += nj;
  HeureLue fin;
  qsizetype n2 = heure(m, k, &fin);
  if (!n2) {
    // A bare last end after a slash: "14H / 16".
    const QString f = mot(m, k);
    if (nu || j != QLatin1String("/") || !estNombre(f) || f.size() > 2 || valeurEntiere(f) > 23)
      return 0;
    fin.ecrite = valeurEntiere(f);
    n2 = 1;
  }
  if (nu) debut.partie = fin.partie;
  e->heure = minutesDuJour(debut);
  // A range that ends at or past midnight ("de 19h à minuit") ends the next day; one that
  // goes back or lasts more than 500 minutes counts as an hour.
  int duree = minutesDuJour(fin) - e->heure;
  if (duree < 0 && minutesDuJour(fin) < 360) duree += 1440;
  e->duree = duree == 0 ? -1 : duree < 0 || duree > 500 ? 60 : duree;
  return k + n2 - i;
}

// --- Delays --------------------------------------------------------------------------------

qsizetype delai(const Mots &m, qsizetype i, Expression *e) {
  const QString w = mot(m, i);
  // "UNE HEURE PLUS TARD", "2 JOURS PLUS TARD": from now.
  if (mot(m, i + 2) == QLatin1String("PLUS") || mot(m, i + 3) == QLatin1String("PLUS") ||
      mot(m, i + 4) == QLatin1String("PLUS")) {
    bool longueurSure = false;
    const qsizetype n = quantite(m, i, &e->quantite, &longueurSure);
    if (n && e->quantite.unite != Unite::DemiJournee && mot(m, i + n) == QLatin1String("PLUS") &&
        mot(m, i + n + 1) == QLatin1String("TARD"))
      return n + 2;
    e->quantite = Quantite();
  }
  qsizetype k;
  if (parmi(w, "DANS", "DS", "SOUS"))
    k = i + 1;
  else if (w == QLatin1String("D") && mot(m, i + 1) == QLatin1String("ICI"))
    k = i + 2;
  else
    return 0;
  if (w == QLatin1String("SOUS") &&
      (mot(m, k) == QLatin1String("HUITAINE") || mot(m, k) == QLatin1String("QUINZAINE"))) {
    e->quantite.valeur = mot(m, k) == QLatin1String("HUITAINE") ? 1 : 2;
    e->quantite.unite = Unite::Semaine;
    return k + 1 - i;
  }
  // "DANS L HEURE": within the hour.
  if (w != QLatin1String("SOUS") && mot(m, k) == QLatin1String("L") && uniteHeure(mot(m, k + 1))) {
    e->quantite.valeur = 1;
    e->quantite.unite = Unite::Heure;
    return k + 2 - i;
  }
  // "DANS LES 24H", "DANS UN DELAI DE 3 JOURS".
  if (mot(m, k) == QLatin1String("LES"))
    ++k;
  else if (mot(m, k) == QLatin1String("UN") && mot(m, k + 1) == QLatin1String("DELAI") &&
           parmi(mot(m, k + 2), "DE", "D"))
    k += 3;
  bool longueurSure = false;
  const qsizetype n = quantite(m, k, &e->quantite, &longueurSure);
  if (!n || e->quantite.valeur <= 0 || e->quantite.unite == Unite::DemiJournee) return 0;
  k += n;
  if (e->quantite.unite == Unite::Jour && parmi(mot(m, k), "OUVRES", "OUVRABLES")) {
    e->ouvres = true;
    ++k;
  }
  return k - i;
}

// --- Parts of the day --------------------------------------------------------------------------

struct PartieDuJour {
  const char *mot, *mot2;          // "APRES" "MIDI" in two words
  int defaut, debut, milieu, fin;  // minutes after midnight; -1: not said alone
  bool nue;                        // a bare word, read only without "A" in the text
};
const PartieDuJour kParties[] = {
    {"MATINEE", nullptr, 570, 540, 630, 690, false},
    {"MATIN", nullptr, 570, 540, 630, 690, true},
    {"MATINS", nullptr, 570, 540, 630, 690, true},
    {"APRES", "MIDI", 840, 840, 930, 1020, true},
    {"SOIREE", nullptr, 1080, 1080, 1170, 1200, false},
    {"SOIR", nullptr, 1020, 1080, 1170, 1200, true},
    {"JOURNEE", nullptr, -1, 540, 720, 1020, false},
};

qsizetype moment(const Mots &m, qsizetype i, Expression *e, bool texteAvecA) {
  const QString w = mot(m, i);
  // "A LA PREMIERE HEURE", "EN PREMIERE HEURE": the start of the working day.
  if (w == QLatin1String("PREMIERE") && mot(m, i + 1) == QLatin1String("HEURE")) {
    e->heure = 540;
    return 2;
  }
  qsizetype k = i;
  int position = 0;  // 1 "DEBUT", 2 "MILIEU" or "MI", 3 "FIN"
  if (parmi(w, "DEBUT", "MILIEU", "MI", "FIN")) {
    position = w == QLatin1String("DEBUT") ? 1 : w == QLatin1String("FIN") ? 3 : 2;
    ++k;
    if (parmi(mot(m, k), "DE", "D")) ++k;
    if (parmi(mot(m, k), "LA", "L")) ++k;
  }
  const QString p = mot(m, k);
  for (const PartieDuJour &partie : kParties) {
    if (p != QLatin1String(partie.mot)) continue;
    qsizetype fin = k + 1;
    if (partie.mot2) {
      if (mot(m, fin) != QLatin1String(partie.mot2)) return 0;
      ++fin;
    }
    const int h = position == 1   ? partie.debut
                  : position == 2 ? partie.milieu
                  : position == 3 ? partie.fin
                                  : partie.defaut;
    if (h < 0) return 0;
    // "EN MATINEE", "DANS L APRES MIDI", "EN FIN DE JOURNEE" are always a part of the day; a
    // bare "MATIN", "SOIR", "APRES MIDI" only when the text holds no "A" (then an hour of its
    // own is meant, or the place: "rappeler à la mairie ce matin" is now), save "CE SOIR"
    // ("passer à l'agence ce soir"), read after the meals. "MATIN DE" is no part of the day
    // ("matin de bonne heure").
    const QString avant = mot(m, i - 1);
    const bool phrase = position > 0 || !partie.nue || avant == QLatin1String("EN") ||
                        (parmi(avant, "L", "LA") && mot(m, i - 2) == QLatin1String("DANS"));
    if (!phrase) {
      if (p == QLatin1String("MATIN") && mot(m, fin) == QLatin1String("DE")) return 0;
      if (texteAvecA) {
        if (p != QLatin1String("SOIR") || avant != QLatin1String("CE")) return 0;
        e->faible = true;
      }
      e->nu = true;
    }
    e->heure = h;
    return fin - i;
  }
  return 0;
}

// --- Week numbers and days left open ---------------------------------------------------------

qsizetype semaine(const Mots &m, qsizetype i, Expression *e) {
  const QString w = mot(m, i);
  qsizetype k;
  QString numero;
  // The week's letters written before its number: "S15", "W17", "WK17", "KW17".
  qsizetype lettres = 0;
  for (const char *l : {"WK", "KW", "S", "W"})
    if (w.startsWith(QLatin1String(l)) && w.size() > qsizetype(qstrlen(l)) &&
        w.size() <= qsizetype(qstrlen(l)) + 2 && estNombre(QStringView(w).mid(qstrlen(l)))) {
      lettres = qsizetype(qstrlen(l));
      break;
    }
  if (lettres > 0) {
    numero = w.mid(lettres);
    k = i + 1;
  } else if (parmi(w, "S", "SEMAINE", "SEM", "W", "WK", "WEEK", "KW")) {
    k = i + 1;
    if (w != QLatin1String("S") && parmi(mot(m, k), "N", "NO", "NUM", "NUMERO")) ++k;
    numero = mot(m, k);
    if (!estNombre(numero) || numero.size() > 2) return 0;
    ++k;
  } else {
    return 0;
  }
  const qint64 n = valeurEntiere(numero);
  if (n < 1 || n > 53 || motDUnite(mot(m, k))) return 0;
  // "S1", "S2" are the halves of a year; "S01", "S3", "semaine 2" weeks.
  if (w.front() == QLatin1Char('S') && w.size() <= 2 && numero.size() == 1 && n < 3) return 0;
  // A bare "W" or "KW" and a number is a week only with its number glued or right after it.
  if (lettres == 0 && parmi(w, "W", "KW", "WK") && numero.size() > 2) return 0;
  e->semaine = int(n);
  // The weekday beside it: "JEUDI DE LA SEMAINE 15", "S15 JEUDI", "VENDREDI S15".
  for (qsizetype j = i - 1; j >= 0 && j >= i - 4; --j) {
    if (const int jour = numeroJour(mot(m, j))) {
      e->jourSemaine = jour;
      break;
    }
    if (!parmi(mot(m, j), "DE", "LA", "L", "D", "LE", "EN")) break;
  }
  if (!e->jourSemaine) {
    const qsizetype j = mot(m, k) == QLatin1String("LE") ? k + 1 : k;
    e->jourSemaine = numeroJour(mot(m, j));
  }
  return k - i;
}

// A word that leaves the date open: "A DEFINIR", "ULTERIEURE".
bool indetermine(const QString &m) {
  return parmi(m, "ULTERIEURE", "ULTERIEURES", "INDETERMINEE", "INCONNUE", "DEFINIR", "DETERMINER",
               "FIXER", "CONVENIR", "CONFIRMER", "PRECISER", "CALER", "PLANIFIER", "PROGRAMMER",
               "DEFINIE", "FIXEE", "CONNUE", "PRECISEE", "VOIR");
}

qsizetype sansDate(const Mots &m, qsizetype i) {
  const QString w = mot(m, i), s = mot(m, i + 1);
  if (w == QLatin1String("ULTERIEUREMENT")) return 1;
  if (w == QLatin1String("SINE") && s == QLatin1String("DIE")) return 2;
  // "DATE ULTERIEURE", "DATE A DEFINIR", "DATE NON FIXEE", "JOUR A CONVENIR".
  if (parmi(w, "DATE", "DATES", "JOUR")) {
    const qsizetype k = parmi(s, "A", "NON", "ENCORE") ? i + 2 : i + 1;
    return indetermine(mot(m, k)) ? k + 1 - i : 0;
  }
  if (parmi(w, "SANS", "AUCUNE") && s == QLatin1String("DATE")) return 2;
  if (w == QLatin1String("PAS") && s == QLatin1String("DE") &&
      mot(m, i + 2) == QLatin1String("DATE"))
    return 3;
  // "A PLANIFIER", "A DEFINIR", "A REPROGRAMMER", "A PLUS TARD".
  if (w == QLatin1String("A")) {
    if (parmi(s, "PLANIFIER", "PROGRAMMER", "REPLANIFIER", "REPROGRAMMER", "RECALER", "CALER",
              "DEFINIR", "DETERMINER", "FIXER", "CONVENIR", "CONFIRMER", "PRECISER"))
      return mot(m, i + 2) == QLatin1String("ULTERIEUREMENT") ? 3 : 2;
    if (s == QLatin1String("PLUS") && mot(m, i + 2) == QLatin1String("TARD")) return 3;
  }
  return 0;
}

// An end hour alone: "FIN PREVUE 16H30", "FIN VERS 11H", "SE TERMINE A 12H", "TERMINE A 17H".
qsizetype finAnnoncee(const Mots &m, qsizetype i, Expression *e) {
  const QString w = mot(m, i);
  qsizetype k = i;
  if (w == QLatin1String("FIN")) {
    ++k;
    if (parmi(mot(m, k), "PREVUE", "PREVU", "ESTIMEE", "ESTIME", "PROBABLE")) ++k;
  } else if (w == QLatin1String("SE") && parmi(mot(m, i + 1), "TERMINE", "TERMINERA", "FINIT")) {
    k += 2;
  } else if (parmi(w, "TERMINE", "TERMINEE", "FINIT", "FINIRA", "ACHEVEMENT")) {
    ++k;
  } else {
    return 0;
  }
  if (parmi(mot(m, k), "A", "VERS", "AU")) ++k;
  HeureLue h;
  const qsizetype n = heure(m, k, &h);
  if (!n) return 0;
  e->heure = minutesDuJour(h);
  return k + n - i;
}

// A part of the day that holds the afternoon or the evening, written right before an hour (a
// few joining words aside): "CE SOIR A 8H", "CET APRES MIDI VERS 4H15".
bool apresMidiOuSoirAvant(const Mots &m, qsizetype debut) {
  qsizetype j = debut - 1;
  while (j >= 0 && j >= debut - 3 && parmi(mot(m, j), "A", "VERS", "DES", "ET", "DE", "AUX"))
    --j;
  const QString p = mot(m, j);
  return parmi(p, "SOIR", "SOIREE") ||
         (p == QLatin1String("MIDI") && mot(m, j - 1) == QLatin1String("APRES"));
}

// Monday of ISO week `n` of `annee`, invalid when that year has no such week.
QDate lundiDeSemaine(int annee, int n) {
  const QDate quatre(annee, 1, 4);  // week 1 holds the 4th of January
  const QDate d = quatre.addDays(1 - quatre.dayOfWeek() + 7 * (n - 1));
  int anneeDeSemaine = 0;
  d.weekNumber(&anneeDeSemaine);
  return anneeDeSemaine == annee ? d : QDate();
}

// Whether an expression may start with the word: figures, a number word, or one of the
// words that open an expression above. Most words of a text are none: they cost one look-up.
bool debutPossible(const QString &w) {
  static const QSet<QString> mots = [] {
    QSet<QString> r;
    for (const char *m :
         {// numbers and fractions
          "UN", "UNE", "DEUX", "TROIS", "QUATRE", "CINQ", "SIX", "SEPT", "HUIT", "NEUF", "DIX",
          "ONZE", "DOUZE", "TREIZE", "QUATORZE", "QUINZE", "SEIZE", "VINGT", "TRENTE", "QUARANTE",
          "CINQUANTE", "DEMI", "DEMIE", "QUART",
          // days left open, delays, week numbers, ranges, hours
          "ULTERIEUREMENT", "SINE", "DATE", "DATES", "JOUR", "SANS", "AUCUNE", "PAS", "A", "DANS",
          "DS", "SOUS", "D", "SEMAINE", "SEM", "DE", "ENTRE", "MIDI", "MINUIT",
          // lengths
          "TOUTE", "TOUT", "POUR", "ENV", "APPROX",
          // ends alone
          "SE", "TERMINE", "TERMINEE", "FINIT", "FINIRA", "ACHEVEMENT",
          // parts of the day
          "PREMIERE", "DEBUT", "MILIEU", "MI", "FIN"})
      r.insert(QLatin1String(m));
    for (const PartieDuJour &p : kParties) r.insert(QLatin1String(p.mot));
    return r;
  }();
  return !w.isEmpty() &&
         (w.front().isDigit() ||
          ((w.front() == QLatin1Char('S') || w.front() == QLatin1Char('W')) && w.size() <= 4) ||
          (w.startsWith(QLatin1String("KW")) && w.size() <= 4) || w == QLatin1String("WEEK") ||
          mots.contains(w) || motDeDuree(w) || approximation(w) > 0);
}

}  // namespace

QList<Expression> Lire(const QStringList &m) {
  QList<Expression> r;
  const bool avecA = m.contains(QStringLiteral("A"));
  for (qsizetype i = 0; i < m.size();) {
    if (!debutPossible(m.at(i))) {
      ++i;
      continue;
    }
    Expression e;
    HeureLue h;
    qsizetype n = 0;
    if ((n = sansDate(m, i))) {
      e.sorte = Sorte::SansDate;
    } else if ((n = delai(m, i, &e))) {
      e.sorte = Sorte::Delai;
    } else if ((n = semaine(m, i, &e))) {
      e.sorte = Sorte::Semaine;
    } else if ((n = plage(m, i, &e))) {
      e.sorte = Sorte::Plage;
    } else if ((n = longueur(m, i, &e.duree))) {
      e.sorte = Sorte::Longueur;
    } else if ((n = heure(m, i, &h))) {
      e.sorte = Sorte::Heure;
      e.heure = minutesDuJour(h);
    } else if ((n = finAnnoncee(m, i, &e))) {
      e.sorte = Sorte::Fin;
    } else if ((n = moment(m, i, &e, avecA))) {
      e.sorte = Sorte::Moment;
    }
    if (!n) {
      ++i;
      continue;
    }
    e.debut = i;
    e.fin = i + n;
    r << e;
    i += n;
  }
  // An hour of the morning written after a part of the afternoon or the evening is of that
  // half of the day ("ce soir à 8h" is 20:00).
  for (Expression &e : r)
    if ((e.sorte == Sorte::Heure || e.sorte == Sorte::Plage) && e.heure >= 0 && e.heure < 720 &&
        apresMidiOuSoirAvant(m, e.debut))
      e.heure += 720;
  // An end alone after a start hour: the two are a range ("à 14h, fin prévue 16h30").
  for (qsizetype f = 0; f < r.size(); ++f) {
    if (r.at(f).sorte != Sorte::Fin) continue;
    for (qsizetype d = f - 1; d >= 0; --d) {
      Expression &debut = r[d];
      if (debut.sorte == Sorte::Plage) break;
      if (debut.sorte != Sorte::Heure) continue;
      int duree = r.at(f).heure - debut.heure;
      if (duree <= 0 && r.at(f).heure < 360) duree += 1440;
      if (duree > 0 && duree <= 720) {
        debut.sorte = Sorte::Plage;
        debut.duree = duree;
      }
      break;
    }
  }
  // A text has one start hour: when it writes two hours of the day, the first that can be a
  // length (a few hours, not announced by "à" or "vers", nothing after them) is the length
  // ("atelier 2 heures mardi 14h", "rdv client 1h30 jeudi 10h").
  qsizetype heures = 0;
  for (const Expression &e : r) heures += e.sorte == Sorte::Heure || e.sorte == Sorte::Plage;
  if (heures >= 2)
    for (Expression &e : r) {
      Quantite q;
      bool longueurSure = false;
      if (e.sorte != Sorte::Heure || annonceDHeure(mot(m, e.debut - 1)) ||
          quantite(m, e.debut, &q, &longueurSure) != e.fin - e.debut || q.unite != Unite::Heure ||
          q.valeur > 4)
        continue;
      e.sorte = Sorte::Longueur;
      e.duree = EnMinutes(q);
      e.heure = -1;
      break;
    }
  return r;
}

qint64 EnMinutes(const Quantite &q) {
  const double v = double(q.valeur);
  double r = 0;
  switch (q.unite) {
    case Unite::Seconde:
      return arrondiBancaire(v / 60);
    case Unite::Minute:
      r = v;
      break;
    case Unite::Heure:
      r = q.minutes == 0 && q.valeur > 12 ? v * 180 : v * 60 + q.minutes;
      break;
    case Unite::Jour:
      r = v * 1440;
      break;
    case Unite::DemiJournee:
      r = 240;
      break;
    case Unite::Semaine:
      r = v * 10080;
      break;
    case Unite::Mois:
      r = v * 43200;
      break;
    case Unite::An:
      r = v * 525600;
      break;
  }
  return r < 4e18 ? qint64(r) : LLONG_MAX / 2;
}

qint64 SecondesDeDelai(const Expression &e) {
  const Quantite &q = e.quantite;
  if (q.unite == Unite::Seconde) return q.valeur;
  if (q.unite == Unite::Minute) return q.valeur * 60;
  if (q.unite == Unite::Heure) return q.valeur * 3600 + qint64(q.minutes) * 60;
  return 0;
}

QDate JourDeDelai(const Expression &e, const QDateTime &maintenant) {
  const QDate aujourdhui = maintenant.date();
  const qint64 v = e.quantite.valeur;
  QDate d;
  switch (e.quantite.unite) {
    case Unite::Seconde:
    case Unite::Minute:
    case Unite::Heure: {
      const QDateTime fin = maintenant.addSecs(SecondesDeDelai(e));
      return fin.isValid() && fin.date().year() <= 9999 ? fin.date() : QDate();
    }
    case Unite::Jour:
      if (e.ouvres) return JoursOuvres(aujourdhui, v, QStringLiteral("OUVRES"));
      if (v <= 3660000) d = aujourdhui.addDays(v);
      break;
    case Unite::Semaine:
      if (v <= 520000) d = aujourdhui.addDays(7 * v);
      break;
    // Months and years are the calendar's: "dans 3 mois" on 16 March is 16 June.
    case Unite::Mois:
      if (v <= 120000) d = aujourdhui.addMonths(int(v));
      break;
    case Unite::An:
      if (v <= 10000) d = aujourdhui.addMonths(int(12 * v));
      break;
    case Unite::DemiJournee:
      break;
  }
  return d.isValid() && d.year() <= 9999 ? d : QDate();
}

QDate JourDeSemaine(const Expression &e, const QDate &aujourdhui) {
  QDate d = lundiDeSemaine(aujourdhui.year(), e.semaine);
  const QDate lundiCourant = aujourdhui.addDays(1 - aujourdhui.dayOfWeek());
  if (!d.isValid() || d < lundiCourant) d = lundiDeSemaine(aujourdhui.year() + 1, e.semaine);
  if (d.isValid() && e.jourSemaine > 0) d = d.addDays(e.jourSemaine - 1);
  return d;
}

QString TexteHeure(int minutes) {
  return QString::number(minutes / 60) + QLatin1Char(':') +
         QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
}

bool LongueurSeule(const QStringList &mots, bool *annonce) {
  *annonce = false;
  qsizetype k = 0;
  while (k < mots.size() && k < 3 &&
         (introducteur(mots.at(k)) || mots.at(k) == QLatin1String("CA"))) {
    *annonce = *annonce || motDeDuree(mots.at(k));
    ++k;
  }
  Quantite q;
  bool longueurSure = false;
  const qsizetype n = quantite(mots, k, &q, &longueurSure);
  return n > 0 && k + n == mots.size();
}

}  // namespace ModEvenements::Outils::Temps

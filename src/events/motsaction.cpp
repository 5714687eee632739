// Words of an action text as a hurried user types them, written back as the analyses read
// them.
#include <QHash>
#include <array>

#include "common/chaines.h"
#include "events/outilstexte.h"

namespace ModEvenements::Outils {

namespace {

// Known words a typo is read back to. Short ones (MARDI, MATIN...) are left out: one letter
// off, they are other words ("MARIN", "MARDE").
const QStringList &vocabulaire() {
  static const QStringList l = {
      QStringLiteral("RAPPELER"),  QStringLiteral("APPELER"),    QStringLiteral("RELANCER"),
      QStringLiteral("CONTACTER"), QStringLiteral("TELEPHONER"), QStringLiteral("ENTRETIEN"),
      QStringLiteral("REUNION"),   QStringLiteral("DEMAIN"),     QStringLiteral("MERCREDI"),
      QStringLiteral("VENDREDI"),  QStringLiteral("SAMEDI"),     QStringLiteral("DIMANCHE"),
      QStringLiteral("SEMAINE"),   QStringLiteral("PROCHAIN"),   QStringLiteral("PROCHAINE"),
      QStringLiteral("DEJEUNER"),  QStringLiteral("JANVIER"),    QStringLiteral("FEVRIER"),
      QStringLiteral("JUILLET"),   QStringLiteral("SEPTEMBRE"),  QStringLiteral("OCTOBRE"),
      QStringLiteral("NOVEMBRE"),  QStringLiteral("DECEMBRE"),   QStringLiteral("RENDEZ")};
  return l;
}

// The word with every doubled letter written once: "RAPELLER" and "RAPPELER" both give
// "RAPELER", the commonest slip of French spelling.
QString sansDoubles(QStringView mot) {
  QString r;
  r.reserve(mot.size());
  for (const QChar c : mot)
    if (r.isEmpty() || r.back() != c) r += c;
  return r;
}

// Edit distance with the swap of two neighbours counted as one edit, or `plafond` + 1 as
// soon as it passes `plafond`. Words are short: the table is too.
int distance(QStringView a, QStringView b, int plafond) {
  const qsizetype n = a.size(), m = b.size();
  if (std::abs(n - m) > plafond || n > 20 || m > 20) return plafond + 1;
  std::array<std::array<int, 21>, 21> d{};
  for (qsizetype i = 0; i <= n; ++i) d[i][0] = int(i);
  for (qsizetype j = 0; j <= m; ++j) d[0][j] = int(j);
  for (qsizetype i = 1; i <= n; ++i) {
    int minimum = plafond + 1;
    for (qsizetype j = 1; j <= m; ++j) {
      const int cout = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
      int v = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cout});
      if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
        v = std::min(v, d[i - 2][j - 2] + 1);
      d[i][j] = v;
      minimum = std::min(minimum, v);
    }
    if (minimum > plafond) return plafond + 1;
  }
  return d[n][m];
}

bool lettres(QStringView mot) {
  for (const QChar c : mot)
    if (c < u'A' || c > u'Z') return false;
  return !mot.isEmpty();
}

// The known word a typo stands for, or "" when the word is right as it is or too far from
// any: doubled letters written once or twice; one letter off for a word of six letters or
// more; two for one of nine or more. A known word's inflection ("RELANCE", "SEMAINES",
// "APPELE") is no typo.
QString corrige(const QString &mot) {
  if (mot.size() < 5 || !lettres(mot)) return {};
  for (const QString &v : vocabulaire()) {
    if (mot == v || mot.startsWith(v) || v.startsWith(mot)) return {};
  }
  // The known words with their doubled letters written once, made once for every analysis.
  static const QStringList simples = [] {
    QStringList l;
    for (const QString &v : vocabulaire()) l << sansDoubles(v);
    return l;
  }();
  const QString simple = sansDoubles(mot);
  for (qsizetype k = 0; k < vocabulaire().size(); ++k) {
    const QString &v = vocabulaire().at(k);
    if (simple == simples.at(k)) return v;
    const int plafond = v.size() >= 9 ? 2 : v.size() >= 6 ? 1 : 0;
    if (plafond > 0 && distance(mot, v, plafond) <= plafond) return v;
  }
  return {};
}

int numeroAbrege(QStringView mot) {
  // A weekday's name cut after its third letter or later ("VEN", "VEND", "MERC", "JEUD").
  static const char *const noms[] = {"LUNDI",    "MARDI",  "MERCREDI", "JEUDI",
                                     "VENDREDI", "SAMEDI", "DIMANCHE"};
  if (mot.size() < 3) return 0;
  for (int j = 0; j < 7; ++j) {
    const QLatin1String nom(noms[j]);
    if (mot.size() < nom.size() && nom.startsWith(mot)) return j + 1;
  }
  return 0;
}

// What may follow an abbreviated weekday: an hour ("9H", "11H30"), a day number, a part of
// the day, or nothing.
bool suiteDeJour(const QString &mot) {
  if (mot.isEmpty()) return true;
  if (commenceParChiffre(mot)) {
    const qint64 v = valeurEntiere(mot);
    return mot.contains(u'H') ? v < 24 : estNombre(mot) && v >= 1 && v <= 31;
  }
  static const char *const moments[] = {"MATIN", "MIDI",    "SOIR",  "APRES",
                                        "APREM", "MATINEE", "SOIREE"};
  for (const char *m : moments)
    if (mot == QLatin1String(m)) return true;
  return false;
}

bool jourDuMois(const QString &mot) {
  return estNombre(mot) && mot.size() <= 2 && valeurEntiere(mot) >= 1 && valeurEntiere(mot) <= 31;
}

// A word telling that an appointment moves ("déplacé", "reportée", "décaler"...): after it,
// "du X au Y" names the new day Y, not a span.
bool motDeDeplacement(const QString &mot) {
  static const char *const racines[] = {"DEPLAC", "REPORT", "DECAL", "REPOUSS", "AVANC"};
  for (const char *r : racines) {
    const QLatin1StringView racine(r);
    if (!mot.startsWith(racine)) continue;
    const QStringView fin = QStringView(mot).mid(racine.size());
    static const char *const finales[] = {"E", "EE", "ES", "EES", "ER"};
    for (const char *f : finales)
      if (fin == QLatin1String(f)) return true;
  }
  return false;
}

// A count from today written "J+3", "S+2", "M+1" (one word, or "J" "+3", or "J" "+" "3") at
// `i`: the count, its unit ("JOURS", "SEMAINES", "MOIS") and how many words it takes; 0 when
// there is none.
qsizetype comptePlus(const QStringList &mots, qsizetype i, QString *nombre, QString *unite) {
  const QString &w = mots.at(i);
  static const std::pair<QChar, const char *> lettres[] = {
      {QLatin1Char('J'), "JOURS"}, {QLatin1Char('S'), "SEMAINES"}, {QLatin1Char('M'), "MOIS"}};
  for (const auto &[lettre, nom] : lettres) {
    if (w.isEmpty() || w.front() != lettre) continue;
    *unite = QLatin1String(nom);
    if (w.size() > 2 && w.at(1) == QLatin1Char('+') && estNombre(QStringView(w).mid(2))) {
      *nombre = w.mid(2);
      return 1;
    }
    if (w.size() != 1) return 0;
    const QString suivant = mot(mots, i + 1);
    if (suivant.startsWith(QLatin1Char('+')) && estNombre(QStringView(suivant).mid(1))) {
      *nombre = suivant.mid(1);
      return 2;
    }
    if (suivant == QLatin1String("+") && estNombre(mot(mots, i + 2))) {
      *nombre = mot(mots, i + 2);
      return 3;
    }
    return 0;
  }
  return 0;
}

}  // namespace

bool motDActivite(QStringView mot) {
  static const char *const activites[] = {"REUNION",
                                          "RDV",
                                          "ENTRETIEN",
                                          "ATELIER",
                                          "FORMATION",
                                          "VISIO",
                                          "VISIOCONFERENCE",
                                          "APPEL",
                                          "POINT",
                                          "VISITE",
                                          "DEMO",
                                          "CALL",
                                          "COURS",
                                          "SEANCE",
                                          "SESSION",
                                          "WEBINAIRE",
                                          "CONFERENCE",
                                          "PRESENTATION",
                                          "AUDIT",
                                          "COMITE",
                                          "SEMINAIRE",
                                          "CONGRES",
                                          "STAGE",
                                          "SALON",
                                          "FORUM"};
  for (const char *a : activites)
    if (mot == QLatin1String(a)) return true;
  return false;
}

bool motDeDuree(QStringView mot) {
  static const char *const mots[] = {"PENDANT", "DURANT",  "DUREE",  "DURER",   "COMPTER",
                                     "PREVOIR", "ENVIRON", "ESTIME", "ESTIMEE", "ESTIMATION"};
  for (const char *m : mots)
    if (mot == QLatin1String(m)) return true;
  return false;
}

bool motEntreDureeEtLongueur(QStringView mot) {
  static const char *const mots[] = {"A",
                                     "DE",
                                     "D",
                                     "L",
                                     "DU",
                                     "ENVIRON",
                                     "ENV",
                                     "CA",
                                     "ESTIME",
                                     "ESTIMEE",
                                     "PREVU",
                                     "PREVUE",
                                     "TOTAL",
                                     "TOTALE",
                                     "MAX",
                                     "MAXIMUM",
                                     "APPROX",
                                     "APPROXIMATIVE",
                                     "APPROXIMATIVEMENT",
                                     "ORDRE",
                                     "EST",
                                     "SERA"};
  for (const char *m : mots)
    if (mot == QLatin1String(m)) return true;
  return false;
}

void ReecrireMots(QString &t) {
  QStringList mots = t.split(u' ');
  QStringList r;
  r.reserve(mots.size());
  for (qsizetype i = 0; i < mots.size(); ++i) {
    const QString &w = mots.at(i);
    // "R.D.V", "R.D.V.": the letters of "rdv" apart.
    if (w == QLatin1String("R") && mot(mots, i + 1) == QLatin1String("D") &&
        mot(mots, i + 2) == QLatin1String("V")) {
      r << QStringLiteral("RDV");
      i += 2;
      continue;
    }
    // "J+3", "S+2": three days, two weeks from today, as "dans 3 jours" reads.
    {
      QString n, unite;
      if (const qsizetype l = comptePlus(mots, i, &n, &unite); l > 0 && n.size() <= 4) {
        r << QStringLiteral("DANS") << n << unite;
        i += l - 1;
        continue;
      }
    }
    // "déplacé du 18 au 20 mars", "reportée du jeudi au vendredi": the new day alone, as
    // "le 20 mars" reads; the old one is neither the day nor the start of a span.
    if (motDeDeplacement(w) && mot(mots, i + 1) == QLatin1String("DU")) {
      qsizetype au = i + 2;
      while (au < mots.size() && au < i + 10 && mots.at(au) != QLatin1String("AU")) ++au;
      if (au < mots.size() && mots.at(au) == QLatin1String("AU") && au > i + 2) {
        r << w << QStringLiteral("LE");
        i = au;
        continue;
      }
    }
    // "rdv du 18 mars déplacé au 20 mars": the old day before the word goes too.
    if (motDeDeplacement(w) && mot(mots, i + 1) == QLatin1String("AU")) {
      for (qsizetype k = r.size() - 1; k >= 0 && k >= r.size() - 6; --k) {
        if (r.at(k) != QLatin1String("DU") && r.at(k) != QLatin1String("LE")) continue;
        // The day's words after "du": a weekday, figures, a month.
        qsizetype f = k + 1;
        while (f < r.size() && (commenceParChiffre(r.at(f)) || numeroJour(r.at(f)) > 0 ||
                                (r.at(f).size() > 2 && TraitementChaines::NumeroMois(r.at(f)) > 0)))
          ++f;
        if (f > k + 1) r.remove(k, f - k);
        break;
      }
      r << w << QStringLiteral("LE");
      ++i;
      continue;
    }
    if (w == QLatin1String("DEJ")) {
      r << QStringLiteral("DEJEUNER");
      continue;
    }
    if (w == QLatin1String("APREM")) {
      r << QStringLiteral("APRES") << QStringLiteral("MIDI");
      continue;
    }
    // "un coup de fil" is a call.
    if ((w == QLatin1String("COUP") || w == QLatin1String("COUPS")) &&
        mot(mots, i + 1) == QLatin1String("DE") && mot(mots, i + 2) == QLatin1String("FIL")) {
      r << QStringLiteral("APPEL");
      i += 2;
      continue;
    }
    // "mer. matin", "sam 9h", "ven": a weekday cut to three letters, not a month after a day
    // number ("le 12 mar").
    // "mer. à 10h" too; "avec Sam à Lyon" is someone.
    const QString apres =
        mot(mots, i + 1) == QLatin1String("A") && commenceParChiffre(mot(mots, i + 2))
            ? mot(mots, i + 2)
            : mot(mots, i + 1);
    if (const int j = numeroAbrege(w);
        j > 0 && suiteDeJour(apres) && !commenceParChiffre(mot(mots, i - 1))) {
      r << nomJour(j);
      continue;
    }
    // "les 12 et 13 juin", "le 12 et le 13 juin": two days, read as the range they make.
    if ((w == QLatin1String("LES") || w == QLatin1String("LE")) && jourDuMois(mot(mots, i + 1)) &&
        mot(mots, i + 2) == QLatin1String("ET")) {
      qsizetype k = i + 3;
      if (mot(mots, k) == QLatin1String("LE")) ++k;
      if (jourDuMois(mot(mots, k)) && TraitementChaines::NumeroMois(mot(mots, k + 1)) > 0 &&
          valeurEntiere(mot(mots, k)) > valeurEntiere(mot(mots, i + 1))) {
        r << QStringLiteral("DU") << mots.at(i + 1) << QStringLiteral("AU") << mots.at(k);
        i = k;
        continue;
      }
    }
    const QString c = corrige(w);
    r << (c.isEmpty() ? w : c);
  }
  t = r.join(u' ');
}

}  // namespace ModEvenements::Outils

#include "events/outilstexte.h"

#include <cmath>

#include "common/chaines.h"
#include "events/analysetexte.h"

namespace ModEvenements::Outils {

namespace {
constexpr qint64 ValeurMax = 1000000000;  // far beyond any day or minute count we use
}

bool commenceParChiffre(QStringView mot) {
  return !mot.isEmpty() && mot.front().isDigit();
}

bool estNombre(QStringView mot) {
  if (mot.isEmpty()) return false;
  for (QChar c : mot)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

qint64 valeurEntiere(QStringView mot) {
  qint64 v = 0;
  for (QChar c : mot) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    v = v * 10 + (c.unicode() - '0');
    if (v > ValeurMax) return ValeurMax;
  }
  return v;
}

double valeurDecimale(QStringView mot) {
  double v = 0;
  qsizetype i = 0;
  for (; i < mot.size(); ++i) {
    const QChar c = mot.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    v = v * 10 + (c.unicode() - '0');
    if (v > ValeurMax) return ValeurMax;
  }
  if (i < mot.size() && mot.at(i) == QLatin1Char('.')) {
    double echelle = 0.1;
    for (++i; i < mot.size(); ++i) {
      const QChar c = mot.at(i);
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
      v += (c.unicode() - '0') * echelle;
      echelle /= 10;
    }
  }
  return v;
}

namespace {

bool chiffre(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool lettreOuChiffre(QChar c) {
  return c.isLetterOrNumber();
}

bool tiret(QChar c) {
  return c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2014);
}

// Length of an hour written at `i` ("9h", "10h30", "14H"), 0 when none: one or two digits,
// "h", then no digit or two digits, and no letter or digit right after.
qsizetype heureEcriteA(const QString &t, qsizetype i) {
  qsizetype p = i;
  while (p < t.size() && p - i < 2 && chiffre(t.at(p))) ++p;
  if (p == i || p >= t.size() || (t.at(p) != QLatin1Char('h') && t.at(p) != QLatin1Char('H')))
    return 0;
  if (valeurEntiere(QStringView(t).mid(i, p - i)) > 23) return 0;
  ++p;
  if (p + 1 < t.size() && chiffre(t.at(p)) && chiffre(t.at(p + 1))) p += 2;
  if (p < t.size() && lettreOuChiffre(t.at(p))) return 0;
  return p - i;
}

// Length of a day number written at `i` (one or two digits, 1 to 31, alone), 0 when none.
qsizetype jourEcritA(const QString &t, qsizetype i) {
  qsizetype p = i;
  while (p < t.size() && p - i < 3 && chiffre(t.at(p))) ++p;
  if (p == i || p - i > 2 || (p < t.size() && lettreOuChiffre(t.at(p)))) return 0;
  const qint64 j = valeurEntiere(QStringView(t).mid(i, p - i));
  return j >= 1 && j <= 31 ? p - i : 0;
}

// Whether the word at `i` (after blanks) names a month.
bool moisA(const QString &t, qsizetype i) {
  while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
  qsizetype f = i;
  while (f < t.size() && t.at(f).isLetter() && f - i < 12) ++f;
  if (f - i < 3 || (f < t.size() && t.at(f).isLetter())) return false;
  return TraitementChaines::NumeroMois(TraitementChaines::NormaliserChaine(t.mid(i, f - i))) > 0;
}

// The word that ends right before `i` (blanks skipped), lower case.
QString motAvant(const QString &t, qsizetype i) {
  qsizetype f = i;
  while (f > 0 && t.at(f - 1) == QLatin1Char(' ')) --f;
  qsizetype d = f;
  while (d > 0 && f - d < 12 && t.at(d - 1).isLetter()) --d;
  return t.mid(d, f - d).toLower();
}

// Whether `i` (a colon or a dot between figures) splits an hour and its minutes: one or two
// figures of 0 to 23 before, two of 0 to 59 after, nothing glued to either side (a date
// "12.05.2026" or a time "10:15:30" is no such hour). `debut` receives where the hour starts.
bool separateurDHeure(const QString &t, qsizetype i, qsizetype *debut) {
  if (i < 1 || i + 2 >= t.size() || !chiffre(t.at(i - 1)) || !chiffre(t.at(i + 1)) ||
      !chiffre(t.at(i + 2)))
    return false;
  const QChar signe = t.at(i);
  qsizetype a = i - 1;
  if (a > 0 && chiffre(t.at(a - 1))) --a;
  auto colle = [&](QChar c) { return lettreOuChiffre(c) || c == signe; };
  if ((a > 0 && colle(t.at(a - 1))) || (i + 3 < t.size() && colle(t.at(i + 3)))) return false;
  if (signe == QLatin1Char('.') && i + 4 < t.size() && t.at(i + 3) == QLatin1Char('.') &&
      chiffre(t.at(i + 4)))
    return false;
  if (valeurEntiere(QStringView(t).mid(a, i - a)) > 23 ||
      valeurEntiere(QStringView(t).mid(i + 1, 2)) > 59)
    return false;
  *debut = a;
  return true;
}

// Whether the text inside brackets is a length alone: "2h", "1h30", "45 min", "env. 2 h",
// "3 jours", "durée 1h30". `annonce` tells whether it starts with a word of length.
bool longueurSeule(QStringView dedans, bool *annonce) {
  const QString cle = TraitementChaines::NormaliserChaine(dedans.toString());
  const QStringList mots = cle.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  static const char *const unites[] = {"H",     "HEURE",   "HEURES",  "MIN", "MINS",
                                       "MN",    "MINUTE",  "MINUTES", "J",   "JOUR",
                                       "JOURS", "SEMAINE", "SEMAINES"};
  auto unite = [](const QString &m) {
    for (const char *u : unites)
      if (m == QLatin1String(u)) return true;
    return false;
  };
  *annonce = false;
  qsizetype k = 0;
  while (k < mots.size() && k < 3 &&
         (motDeDuree(mots.at(k)) || mots.at(k) == QLatin1String("ENV") ||
          mots.at(k) == QLatin1String("CA") || mots.at(k) == QLatin1String("APPROX"))) {
    *annonce = *annonce || motDeDuree(mots.at(k));
    ++k;
  }
  if (k >= mots.size() || !commenceParChiffre(mots.at(k))) return false;
  const QString &n = mots.at(k);
  qsizetype c = 0;
  while (c < n.size() && chiffre(n.at(c))) ++c;
  const QString reste = n.mid(c);
  // "2H", "1H30", "45MIN" in one word, or the figures then their unit.
  if (!reste.isEmpty()) {
    const qsizetype h = reste.indexOf(QLatin1Char('H'));
    const bool heure = h == 0 && estNombre(QStringView(reste).mid(1)) && reste.size() <= 3;
    return (heure || reste == QLatin1String("H") || unite(reste)) && k + 1 == mots.size();
  }
  return k + 2 == mots.size() && unite(mots.at(k + 1));
}

}  // namespace

QString ReecrireFormes(const QString &source) {
  // Most texts hold no colon, dash, dot nor bracket: nothing to rewrite.
  bool signe = false;
  for (const QChar c : source)
    if (c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char('(') ||
        c == QLatin1Char('[') || tiret(c)) {
      signe = true;
      break;
    }
  if (!signe) return source;
  // Hours with a colon: "16:45" (the hour 0 to 23, two digits of minutes, standing alone);
  // with a dot ("14.30") after a word that announces an hour ("à", "vers", "dès"...) or
  // with minutes that no month has ("9.15"), not a date "12.05".
  QString t = source;
  for (qsizetype i = 1; i + 2 < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c != QLatin1Char(':') && c != QLatin1Char('.')) continue;
    qsizetype a = 0;
    if (!separateurDHeure(t, i, &a)) continue;
    if (c == QLatin1Char('.')) {
      static const QStringList annonces = {QStringLiteral("à"),     QStringLiteral("a"),
                                           QStringLiteral("vers"),  QStringLiteral("dès"),
                                           QStringLiteral("des"),   QStringLiteral("avant"),
                                           QStringLiteral("après"), QStringLiteral("de"),
                                           QStringLiteral("et"),    QStringLiteral("entre")};
      const bool annoncee = annonces.contains(motAvant(t, a));
      if (!annoncee && valeurEntiere(QStringView(t).mid(i + 1, 2)) <= 12) continue;
      // A price ("14.30 €") is no hour.
      qsizetype f = i + 3;
      while (f < t.size() && t.at(f) == QLatin1Char(' ')) ++f;
      if (f < t.size() &&
          (t.at(f) == QChar(0x20AC) ||
           QStringView(t).mid(f, 3).compare(QLatin1String("eur"), Qt::CaseInsensitive) == 0))
        continue;
    }
    t[i] = QLatin1Char('h');
  }
  // A length alone in brackets ("atelier 14h (2h)", "(45 min)", "(durée 1h30)") is that
  // length, not an hour: "pendant 2h". The bracket closes within a few characters.
  {
    QString b;
    qsizetype copie = 0;  // what of t is already in b
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar o = t.at(i);
      if (o != QLatin1Char('(') && o != QLatin1Char('[')) continue;
      const QChar f = o == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
      const qsizetype dans = QStringView(t).mid(i + 1, 24).indexOf(f);
      if (dans < 0) continue;
      const qsizetype fin = i + 1 + dans;
      bool annonce = false;
      if (!longueurSeule(QStringView(t).mid(i + 1, fin - i - 1), &annonce)) continue;
      b += QStringView(t).mid(copie, i - copie);
      b += annonce ? QStringLiteral(" ") : QStringLiteral(" pendant ");
      b += QStringView(t).mid(i + 1, fin - i - 1);
      b += QLatin1Char(' ');
      copie = fin + 1;
      i = fin;
    }
    if (copie > 0) {
      b += QStringView(t).mid(copie);
      t = b;
    }
  }
  // Ranges: an hour or a day number, a dash (blanks around it or not), an hour or a day
  // number followed by a month.
  QString r;
  r.reserve(t.size() + 16);
  qsizetype copie = 0;  // what of t is already in r
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!chiffre(t.at(i)) ||
        (i > 0 && (lettreOuChiffre(t.at(i - 1)) || t.at(i - 1) == QLatin1Char('/') ||
                   t.at(i - 1) == QLatin1Char('.'))))
      continue;
    const qsizetype h1 = heureEcriteA(t, i);
    const qsizetype j1 = h1 ? 0 : jourEcritA(t, i);
    const qsizetype l1 = h1 ? h1 : j1;
    if (!l1) continue;
    qsizetype p = i + l1;
    while (p < t.size() && t.at(p) == QLatin1Char(' ')) ++p;
    if (p >= t.size() || !tiret(t.at(p))) continue;
    ++p;
    while (p < t.size() && t.at(p) == QLatin1Char(' ')) ++p;
    if (p >= t.size()) continue;
    // "de 9h à 10h30", "du 3 au 5 juin".
    const qsizetype l2 = h1 ? heureEcriteA(t, p) : jourEcritA(t, p);
    if (!l2 || (!h1 && !moisA(t, p + l2))) continue;
    r += QStringView(t).mid(copie, i - copie);
    r += h1 ? QStringLiteral("de ") : QStringLiteral("du ");
    r += QStringView(t).mid(i, l1);
    r += h1 ? QStringLiteral(" à ") : QStringLiteral(" au ");
    r += QStringView(t).mid(p, l2);
    copie = p + l2;
    i = copie - 1;
  }
  r += QStringView(t).mid(copie);
  return r;
}

QString preparer(const QString &texte) {
  QString t = QLatin1Char(' ') + TraitementChaines::NormaliserChaine(ReecrireFormes(texte)) +
              QLatin1Char(' ');
  ReecrireMots(t);
  return t;
}

void chiffrerNombresEcrits(QString &t) {
  for (const auto &[mot, chiffre] : {std::pair{" UN ", " 1 "},
                                     {" ONE ", " 1 "},
                                     {" UNE ", " 1 "},
                                     {" DEUX ", " 2 "},
                                     {" TWO ", " 2 "},
                                     {" TROIS ", " 3 "},
                                     {" SIX ", " 6 "}})
    t.replace(QLatin1String(mot), QLatin1String(chiffre));
  // The other number words only before a unit of time: alone, "sept" is September cut
  // short and "neuf" is new. "Huit jours" and "quinze jours" are a week and two weeks.
  static const std::pair<QLatin1StringView, int> nombres[] = {
      {QLatin1StringView("QUATRE"), 4},    {QLatin1StringView("CINQ"), 5},
      {QLatin1StringView("SEPT"), 7},      {QLatin1StringView("HUIT"), 8},
      {QLatin1StringView("NEUF"), 9},      {QLatin1StringView("DIX"), 10},
      {QLatin1StringView("ONZE"), 11},     {QLatin1StringView("DOUZE"), 12},
      {QLatin1StringView("QUINZE"), 15},   {QLatin1StringView("VINGT"), 20},
      {QLatin1StringView("TRENTE"), 30},   {QLatin1StringView("QUARANTE"), 40},
      {QLatin1StringView("CINQUANTE"), 50}};
  static const QLatin1StringView unites[] = {
      QLatin1StringView("JOUR"),     QLatin1StringView("JOURS"),  QLatin1StringView("SEMAINE"),
      QLatin1StringView("SEMAINES"), QLatin1StringView("MOIS"),   QLatin1StringView("AN"),
      QLatin1StringView("ANS"),      QLatin1StringView("ANNEES"), QLatin1StringView("H"),
      QLatin1StringView("HEURE"),    QLatin1StringView("HEURES"), QLatin1StringView("MN"),
      QLatin1StringView("MIN"),      QLatin1StringView("MINUTE"), QLatin1StringView("MINUTES")};
  for (const auto &[nombre, valeur] : nombres) {
    qsizetype p = 0;
    while ((p = t.indexOf(nombre, p)) >= 0) {
      const qsizetype fin = p + nombre.size();
      if (p == 0 || t.at(p - 1) != QLatin1Char(' ') || fin >= t.size() ||
          t.at(fin) != QLatin1Char(' ')) {
        p = fin;
        continue;
      }
      qsizetype f = fin + 1;
      while (f < t.size() && t.at(f) != QLatin1Char(' ')) ++f;
      const QStringView unite = QStringView(t).mid(fin + 1, f - fin - 1);
      bool duTemps = false;
      for (const QLatin1StringView u : unites) duTemps = duTemps || unite == u;
      if (!duTemps) {
        p = fin;
        continue;
      }
      const bool jours = unite.startsWith(QLatin1String("JOUR"));
      QString par;
      if (jours && (valeur == 8 || valeur == 15))
        par = QString::number(valeur / 7) + QStringLiteral(" SEMAINES");
      else
        par = QString::number(valeur) + QLatin1Char(' ') + unite.toString();
      t.replace(p, f - p, par);
      p += par.size();
    }
  }
}

qint64 SecondesDeDelai(const QString &nombre, const QString &unite) {
  qsizetype c = 0;
  while (c < nombre.size() && chiffre(nombre.at(c))) ++c;
  if (c == 0 || c > 6) return 0;
  const qint64 n = valeurEntiere(nombre);
  const QStringView reste = QStringView(nombre).mid(c);
  auto enMinutes = [](QStringView u) {
    return u == QLatin1String("MN") || u == QLatin1String("MIN") || u == QLatin1String("MINS") ||
           u == QLatin1String("MINUTE") || u == QLatin1String("MINUTES");
  };
  auto enHeures = [](QStringView u) {
    return u == QLatin1String("H") || u == QLatin1String("HEURE") || u == QLatin1String("HEURES");
  };
  if (reste.isEmpty()) {
    if (enHeures(unite)) return n * 3600;
    if (enMinutes(unite)) return n * 60;
    return 0;
  }
  if (enMinutes(reste)) return n * 60;
  if (reste.front() != QLatin1Char('H')) return 0;
  const QStringView minutes = reste.mid(1);
  if (minutes.isEmpty()) return n * 3600;
  if (!estNombre(minutes) || minutes.size() > 2 || valeurEntiere(minutes) > 59) return 0;
  return n * 3600 + valeurEntiere(minutes) * 60;
}

QDate JoursOuvres(const QDate &depuis, qint64 n, const QString &suite) {
  if ((suite != QLatin1String("OUVRES") && suite != QLatin1String("OUVRABLES")) || n <= 0 ||
      n > 2600)
    return {};
  QDate d = depuis;
  for (qint64 k = 0; k < n;) {
    d = d.addDays(1);
    if (d.dayOfWeek() <= 5) ++k;
  }
  return d;
}

bool InfinitifDeTache(const QString &m) {
  if (m.size() < 4 || !m.at(0).isLetter()) return false;
  // Nouns and other words with a verb's ending that may open an action text.
  static const QStringList noms = {
      QStringLiteral("DEJEUNER"), QStringLiteral("DINER"),       QStringLiteral("SOUPER"),
      QStringLiteral("DANGER"),   QStringLiteral("MANAGER"),     QStringLiteral("BOULANGER"),
      QStringLiteral("ETRANGER"), QStringLiteral("BERGER"),      QStringLiteral("VERGER"),
      QStringLiteral("LEGER"),    QStringLiteral("LEADER"),      QStringLiteral("TRADER"),
      QStringLiteral("HIVER"),    QStringLiteral("ENFER"),       QStringLiteral("AMER"),
      QStringLiteral("CHER"),     QStringLiteral("SUPER"),       QStringLiteral("PAPER"),
      QStringLiteral("TONER"),    QStringLiteral("LASER"),       QStringLiteral("ROCHER"),
      QStringLiteral("CLOCHER"),  QStringLiteral("ARCHER"),      QStringLiteral("PLANNER"),
      QStringLiteral("SPEAKER"),  QStringLiteral("DOCKER"),      QStringLiteral("POKER"),
      QStringLiteral("JOKER"),    QStringLiteral("ROGER"),       QStringLiteral("TEASER"),
      QStringLiteral("REMINDER"), QStringLiteral("FOLDER"),      QStringLiteral("SCANNER"),
      QStringLiteral("BANNER"),   QStringLiteral("CORNER"),      QStringLiteral("PARTNER"),
      QStringLiteral("DESIGNER"), QStringLiteral("TRAINER"),     QStringLiteral("HOLDER"),
      QStringLiteral("POWER"),    QStringLiteral("USER"),        QStringLiteral("DINNER"),
      QStringLiteral("NUMBER"),   QStringLiteral("MEMBER"),      QStringLiteral("OCTOBER"),
      QStringLiteral("NOVEMBER"), QStringLiteral("DECEMBER"),    QStringLiteral("SEPTEMBER"),
      QStringLiteral("DESIR"),    QStringLiteral("PLAISIR"),     QStringLiteral("LOISIR"),
      QStringLiteral("AVENIR"),   QStringLiteral("ELIXIR"),      QStringLiteral("NAVIRE"),
      QStringLiteral("EMPIRE"),   QStringLiteral("SOURIRE"),     QStringLiteral("DELIRE"),
      QStringLiteral("VAMPIRE"),  QStringLiteral("SATIRE"),      QStringLiteral("LETTRE"),
      QStringLiteral("MAITRE"),   QStringLiteral("CONTREMAITRE")};
  auto fin = [&m](const char *f) { return m.endsWith(QLatin1String(f)); };
  // Words in -IER are judged by the callers' own list of nouns (DOSSIER, COURRIER...).
  const bool forme = (fin("ER") && !fin("IER") && m.size() >= 5) ||
                     (fin("IR") && !fin("OIR") && m.size() >= 5) ||
                     (fin("IRE") && !fin("AIRE") && !fin("OIRE")) || fin("TTRE") || fin("FAIRE") ||
                     fin("TRAIRE") || fin("CLURE") || fin("AITRE") || fin("UIVRE");
  return forme && !noms.contains(m);
}

int numeroJour(QStringView mot) {
  for (int j = 1; j <= 7; ++j)
    if (mot == nomJour(j)) return j;
  return 0;
}

bool couperCitation(QString &t, const QString &phrase) {
  const qsizetype p = t.indexOf(phrase);
  if (p < 0) return false;
  QString reste = t.mid(p + phrase.size());
  // Long quoted texts carry the line-break mark " . " right after the phrase.
  if (reste.startsWith(QLatin1String(" .")) &&
      (reste.size() == 2 || reste.at(2) == QLatin1Char(' ')))
    reste.remove(0, 2);
  t = reste;
  return true;
}

QString nomJour(int jourSemaine) {
  static const char *const noms[] = {"LUNDI",    "MARDI",  "MERCREDI", "JEUDI",
                                     "VENDREDI", "SAMEDI", "DIMANCHE"};
  return jourSemaine >= 1 && jourSemaine <= 7 ? QLatin1String(noms[jourSemaine - 1]) : QString();
}

qint64 arrondiBancaire(double v) {
  const double bas = std::floor(v);
  const double reste = v - bas;
  if (reste > 0.5) return qint64(bas) + 1;
  if (reste < 0.5) return qint64(bas);
  return (qint64(bas) % 2 == 0) ? qint64(bas) : qint64(bas) + 1;
}

}  // namespace ModEvenements::Outils

namespace ModEvenements {

QDate LireDate(const QString &texte) {
  using namespace Outils;
  QStringView t = QStringView(texte).trimmed();
  const qsizetype blanc = t.indexOf(QLatin1Char(' '));
  if (blanc >= 0) t = t.left(blanc);
  const auto parts = t.split(QLatin1Char('/'));
  if (parts.size() != 3) return {};
  for (const auto &p : parts)
    if (!estNombre(p) || p.size() > 4) return {};
  int j, m, a;
  qsizetype longueurAnnee;
  if (parts[0].size() == 4) {  // year first
    a = int(valeurEntiere(parts[0]));
    m = int(valeurEntiere(parts[1]));
    j = int(valeurEntiere(parts[2]));
    longueurAnnee = 4;
    if (parts[1].size() > 2 || parts[2].size() > 2) return {};
  } else {
    j = int(valeurEntiere(parts[0]));
    m = int(valeurEntiere(parts[1]));
    a = int(valeurEntiere(parts[2]));
    longueurAnnee = parts[2].size();
    if (parts[0].size() > 3 || parts[1].size() > 3) return {};
  }
  if (longueurAnnee == 3) return {};
  if (longueurAnnee <= 2) a += a < 30 ? 2000 : 1900;  // the usual two-digit window
  if (a < 100) return {};
  return QDate(a, m, j);
}

QTime LireHeure(const QString &texte) {
  using namespace Outils;
  const auto parts = QStringView(texte).trimmed().split(QLatin1Char(':'));
  if (parts.size() < 2 || parts.size() > 3) return {};
  for (const auto &p : parts)
    if (!estNombre(p) || p.size() > 2) return {};
  const int s = parts.size() == 3 ? int(valeurEntiere(parts[2])) : 0;
  return QTime(int(valeurEntiere(parts[0])), int(valeurEntiere(parts[1])), s);
}

}  // namespace ModEvenements

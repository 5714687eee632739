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

}  // namespace

QString ReecrireFormes(const QString &source) {
  // Most texts hold neither a colon nor a dash: nothing to rewrite.
  bool signe = false;
  for (const QChar c : source)
    if (c == QLatin1Char(':') || tiret(c)) {
      signe = true;
      break;
    }
  if (!signe) return source;
  // Hours with a colon: "16:45" (the hour 0 to 23, two digits of minutes, standing alone).
  QString t = source;
  for (qsizetype i = 1; i + 2 < t.size(); ++i) {
    if (t.at(i) != QLatin1Char(':') || !chiffre(t.at(i - 1)) || !chiffre(t.at(i + 1)) ||
        !chiffre(t.at(i + 2)))
      continue;
    qsizetype a = i - 1;
    if (a > 0 && chiffre(t.at(a - 1))) --a;
    if ((a > 0 && (lettreOuChiffre(t.at(a - 1)) || t.at(a - 1) == QLatin1Char(':'))) ||
        (i + 3 < t.size() && (lettreOuChiffre(t.at(i + 3)) || t.at(i + 3) == QLatin1Char(':'))))
      continue;
    if (valeurEntiere(QStringView(t).mid(a, i - a)) > 23 ||
        valeurEntiere(QStringView(t).mid(i + 1, 2)) > 59)
      continue;
    t[i] = QLatin1Char('h');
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

#include "events/outilstexte.h"

#include <algorithm>
#include <cmath>

#include "common/chaines.h"
#include "events/analysetexte.h"
#include "events/grammairetemps.h"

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

namespace {

bool chiffre(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool lettreOuChiffre(QChar c) {
  return c.isLetterOrNumber();
}

bool prime(QChar c) {
  return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QChar(0x2032);
}

bool tiret(QChar c) {
  return c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2014);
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

// Whether the text inside brackets is a length alone: "2h", "1 h 15", "45 min", "env. 2 h",
// "3 jours", "durée 1h30". `annonce` tells whether it starts with a word of length.
bool longueurSeule(QStringView dedans, bool *annonce) {
  const QString cle = TraitementChaines::NormaliserChaine(dedans.toString());
  return Temps::LongueurSeule(cle.split(QLatin1Char(' '), Qt::SkipEmptyParts), annonce);
}

bool estH(QChar c) {
  return c == QLatin1Char('h') || c == QLatin1Char('H');
}

// Whether an hour ends right before `i` (blanks skipped): "15h", "15 h", "10h30", "15 h 30",
// "heures", "midi"; or, with `nu` set, a bare number of 0 to 23 standing alone ("15" of
// "15-16h"). Only the end is looked at: a few characters back.
bool heureFinitAvant(const QString &t, qsizetype i, bool *nu) {
  *nu = false;
  qsizetype p = i;
  while (p > 0 && t.at(p - 1) == QLatin1Char(' ')) --p;
  if (p == 0) return false;
  // Figures right before a blank or two and an "h".
  auto hApresChiffres = [&t](qsizetype h) {
    qsizetype q = h;
    while (q > 0 && h - q < 2 && t.at(q - 1) == QLatin1Char(' ')) --q;
    return q > 0 && chiffre(t.at(q - 1));
  };
  if (t.at(p - 1).isLetter()) {
    qsizetype d = p;
    while (d > 0 && p - d < 7 && t.at(d - 1).isLetter()) --d;
    if (d > 0 && t.at(d - 1).isLetter()) return false;
    const QString w = t.mid(d, p - d).toLower();
    if (w == QLatin1String("heure") || w == QLatin1String("heures") || w == QLatin1String("midi") ||
        w == QLatin1String("minuit"))
      return true;
    return p - d == 1 && estH(t.at(d)) && hApresChiffres(d);
  }
  if (!chiffre(t.at(p - 1))) return false;
  qsizetype c = p;
  while (c > 0 && p - c < 3 && chiffre(t.at(c - 1))) --c;
  if (p - c > 2) return false;
  // Minutes after an "h": "10h30", "15 h 30".
  qsizetype q = c;
  while (q > 0 && c - q < 2 && t.at(q - 1) == QLatin1Char(' ')) --q;
  if (q > 0 && estH(t.at(q - 1))) return hApresChiffres(q - 1);
  if (c > 0 && (lettreOuChiffre(t.at(c - 1)) || t.at(c - 1) == QLatin1Char('/') ||
                t.at(c - 1) == QLatin1Char('.') || t.at(c - 1) == QLatin1Char(':')))
    return false;
  if (valeurEntiere(QStringView(t).mid(c, p - c)) > 23) return false;
  *nu = true;
  return true;
}

// Whether an hour starts at `i` (blanks skipped): figures and an "h" ("16h", "16 h 30",
// "16heures"); unless `avecUnite`, also bare figures of 0 to 23 ("14h-16") or a word ("seize
// heures", "midi": the grammar judges it).
bool heureCommenceA(const QString &t, qsizetype i, bool avecUnite) {
  qsizetype p = i;
  while (p < t.size() && t.at(p) == QLatin1Char(' ')) ++p;
  if (p >= t.size()) return false;
  if (!chiffre(t.at(p))) return !avecUnite && t.at(p).isLetter();
  qsizetype c = p;
  while (c < t.size() && c - p < 3 && chiffre(t.at(c))) ++c;
  if (c - p > 2 || valeurEntiere(QStringView(t).mid(p, c - p)) > 23) return false;
  qsizetype q = c;
  while (q < t.size() && q - c < 1 && t.at(q) == QLatin1Char(' ')) ++q;
  if (q < t.size() && estH(t.at(q)) &&
      (q + 1 >= t.size() || !t.at(q + 1).isLetter() ||
       QStringView(t).mid(q, 5).compare(QLatin1String("heure"), Qt::CaseInsensitive) == 0))
    return true;
  return !avecUnite &&
         (c >= t.size() || (!lettreOuChiffre(t.at(c)) && t.at(c) != QLatin1Char('/') &&
                            t.at(c) != QLatin1Char('.')));
}

// Whether the slash at `i` joins a day and a month written in figures, glued to it, standing
// apart from letters: "24/03", "2/04" (no "h" after the month: "15/16h" is a range).
bool jourEtMois(const QString &t, qsizetype i) {
  if (t.at(i) != QLatin1Char('/') || i == 0 || i + 1 >= t.size()) return false;
  qsizetype a = i;
  while (a > 0 && chiffre(t.at(a - 1)) && i - a < 3) --a;
  qsizetype b = i + 1;
  while (b < t.size() && chiffre(t.at(b)) && b - i <= 3) ++b;
  if (a == i || b == i + 1 || i - a > 2 || b - i - 1 > 2) return false;
  if (a > 0 && lettreOuChiffre(t.at(a - 1))) return false;
  if (b < t.size() && (lettreOuChiffre(t.at(b)) || t.at(b) == QLatin1Char('h'))) return false;
  const qint64 jour = valeurEntiere(QStringView(t).mid(a, i - a));
  const qint64 mois = valeurEntiere(QStringView(t).mid(i + 1, b - i - 1));
  return jour >= 1 && jour <= 31 && mois >= 1 && mois <= 12;
}

}  // namespace

QString ReecrireFormes(const QString &source) {
  // Most texts hold no colon, dash, dot, comma, bracket, slash nor apostrophe: nothing to
  // rewrite.
  bool signe = false;
  for (const QChar c : source)
    if (c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
        c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('/') || prime(c) ||
        tiret(c)) {
      signe = true;
      break;
    }
  if (!signe) return source;
  QString t = source;
  // Minutes marked with a prime: "45'", "30’" are "45 min", "30 min" ("jeudi 11h (45')" is
  // eleven o'clock for 45 minutes).
  if (std::any_of(t.cbegin(), t.cend(), prime)) {
    QString r;
    r.reserve(t.size() + 16);
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar c = t.at(i);
      if (prime(c) && i > 0 && chiffre(t.at(i - 1)) &&
          (i + 1 >= t.size() || !lettreOuChiffre(t.at(i + 1))))
        r += QStringLiteral(" min");
      else
        r += c;
    }
    t = r;
  }
  // Hours with a colon: "16:45" (the hour 0 to 23, two digits of minutes, standing alone);
  // with a dot ("14.30") after a word that announces an hour ("à", "vers", "dès"...) or
  // with minutes that no month has ("9.15"), not a date "12.05".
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
  // A day and a month joined by a dot that the hours above left ("24.03", "2.04.2026"): a
  // date, written with slashes as the day rules read it; a run of more groups is a number
  // ("06.12.34.56.78").
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!chiffre(t.at(i)) || (i > 0 && (lettreOuChiffre(t.at(i - 1)) || t.at(i - 1) == u'.')))
      continue;
    QList<qsizetype> points;
    qsizetype f = i;
    while (f < t.size() && (chiffre(t.at(f)) || (t.at(f) == u'.' && f + 1 < t.size() &&
                                                 chiffre(t.at(f + 1))))) {
      if (t.at(f) == u'.') points << f;
      ++f;
    }
    if (points.isEmpty() || points.size() > 2 || (f < t.size() && t.at(f).isLetter())) {
      i = f;
      continue;
    }
    const qsizetype j = points.first() - i;
    const qsizetype mo = (points.size() > 1 ? points.at(1) : f) - points.first() - 1;
    const qsizetype an = points.size() > 1 ? f - points.at(1) - 1 : 0;
    const qint64 jour = valeurEntiere(QStringView(t).mid(i, j));
    const qint64 mois = valeurEntiere(QStringView(t).mid(points.first() + 1, mo));
    if (j >= 1 && j <= 2 && mo >= 1 && mo <= 2 && (an == 0 || an == 2 || an == 4) && jour >= 1 &&
        jour <= 31 && mois >= 1 && mois <= 12)
      for (const qsizetype p : points) t[p] = u'/';
    i = f;
  }
  // Hours with a decimal fraction: "1,5 h", "2.5 heures" are the length "1h30mn", "2h30mn"
  // (one figure after the sign; "9.30h" is half past nine, read above).
  for (qsizetype i = 1; i + 1 < t.size(); ++i) {
    const QChar c = t.at(i);
    if ((c != QLatin1Char(',') && c != QLatin1Char('.')) || !chiffre(t.at(i - 1)) ||
        !chiffre(t.at(i + 1)) || (i + 2 < t.size() && chiffre(t.at(i + 2))))
      continue;
    qsizetype h = i + 2;
    while (h < t.size() && h - i < 3 && t.at(h) == QLatin1Char(' ')) ++h;
    if (h >= t.size() || !estH(t.at(h))) continue;
    qsizetype f = h + 1;
    while (f < t.size() && f - h < 6 && t.at(f).isLetter()) ++f;
    const QStringView unite = QStringView(t).mid(h, f - h);
    if (unite.size() > 1 && unite.compare(QLatin1String("heure"), Qt::CaseInsensitive) != 0 &&
        unite.compare(QLatin1String("heures"), Qt::CaseInsensitive) != 0)
      continue;
    const int minutes = (t.at(i + 1).unicode() - '0') * 6;
    t.replace(
        i, f - i,
        QLatin1Char('h') + QString::number(minutes).rightJustified(2, u'0') + QStringLiteral("mn"));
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
  // The sign that joins two hours ("15h-16h", "10h30/11h15", "15-16h", "14 h – 15 h 30",
  // "quatorze heures-seize heures") becomes a word of its own, " / ", which the search key
  // keeps and the grammar reads as the joint of a range. A date "12/05" or a span of days
  // "3-5 juin" has no hour on either side.
  {
    QString r;
    r.reserve(t.size() + 16);
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar c = t.at(i);
      bool nu = false;
      // A bare number glued to a slash is a fraction ("1/4 h", "3/4h"), not a range; a day and
      // a month glued to a slash ("à 14h 24/03") are a date.
      if ((tiret(c) || c == QLatin1Char('/')) && heureFinitAvant(t, i, &nu) &&
          !(nu && c == QLatin1Char('/') && chiffre(t.at(i - 1))) && !jourEtMois(t, i) &&
          heureCommenceA(t, i + 1, nu)) {
        while (r.endsWith(QLatin1Char(' '))) r.chop(1);
        r += QStringLiteral(" / ");
        while (i + 1 < t.size() && t.at(i + 1) == QLatin1Char(' ')) ++i;
        continue;
      }
      r += c;
    }
    t = r;
  }
  // Spans of days: a day number, a dash (blanks around it or not), a day number followed by
  // a month: "3-5 juin" is "du 3 au 5 juin".
  QString r;
  r.reserve(t.size() + 16);
  qsizetype copie = 0;  // what of t is already in r
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!chiffre(t.at(i)) ||
        (i > 0 && (lettreOuChiffre(t.at(i - 1)) || t.at(i - 1) == QLatin1Char('/') ||
                   t.at(i - 1) == QLatin1Char('.'))))
      continue;
    const qsizetype l1 = jourEcritA(t, i);
    if (!l1) continue;
    qsizetype p = i + l1;
    while (p < t.size() && t.at(p) == QLatin1Char(' ')) ++p;
    if (p >= t.size() || !tiret(t.at(p))) continue;
    ++p;
    while (p < t.size() && t.at(p) == QLatin1Char(' ')) ++p;
    if (p >= t.size()) continue;
    const qsizetype l2 = jourEcritA(t, p);
    if (!l2 || !moisA(t, p + l2)) continue;
    r += QStringView(t).mid(copie, i - copie);
    r += QStringLiteral("du ");
    r += QStringView(t).mid(i, l1);
    r += QStringLiteral(" au ");
    r += QStringView(t).mid(p, l2);
    copie = p + l2;
    i = copie - 1;
  }
  r += QStringView(t).mid(copie);
  return r;
}

QString preparer(const QString &texte) {
  // Accents written as combining marks (text from some systems) are composed first: the
  // search key folds composed letters.
  const QString compose = TraitementChaines::TexteCompose(texte);
  QString t = QLatin1Char(' ') + TraitementChaines::NormaliserChaine(ReecrireFormes(compose)) +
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

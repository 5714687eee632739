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

QString preparer(const QString &texte) {
  return QLatin1Char(' ') + TraitementChaines::NormaliserChaine(texte) + QLatin1Char(' ');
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

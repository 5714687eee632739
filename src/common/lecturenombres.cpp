#include "common/lecturenombres.h"

#include <QRegularExpression>
#include <cmath>

namespace Systeme {

namespace {

// A typed number taken apart: its figure, the power of ten a "K" (3) or "M" (6) after it asks
// for, whether a currency was written.
struct NombreEcrit {
  double valeur = 0;
  int puissance = 0;
  bool monnaie = false;
};

std::optional<NombreEcrit> lireNombreEcrit(const QString &texte) {
  NombreEcrit r;
  QString t;
  t.reserve(texte.size());
  // Blanks of every kind (plain, no-break, thin, tab, line ends) and apostrophes group the
  // digits.
  for (const QChar c : texte)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != QChar(0xA0) &&
        c != QChar(0x202F) && c != QChar(0x2009) && c != u'\'' && c != QChar(0x2019))
      t += c;
  // A rate: the percent sign after the figure, and nothing else around it.
  if (t.endsWith(u'%')) {
    t.chop(1);
  } else {
    // The currency, after or before the figure: "€", "EUR", "euros", "$", "£".
    static const QRegularExpression monnaieFin(QStringLiteral("(€|eur|euros?|\\$|£)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression monnaieDebut(QStringLiteral("^(€|\\$|£)"));
    if (const auto m = monnaieFin.match(t); m.hasMatch()) {
      r.monnaie = true;
      t.chop(m.capturedLength());
    } else if (const auto d = monnaieDebut.match(t); d.hasMatch()) {
      r.monnaie = true;
      t.remove(0, d.capturedLength());
    }
    // Thousands ("45 K€", "45 k€") or millions ("1,5 M€"); a lower-case "m" is no unit of money.
    if (t.endsWith(u'K') || t.endsWith(u'k')) {
      r.puissance = 3;
      t.chop(1);
    } else if (t.endsWith(u'M')) {
      r.puissance = 6;
      t.chop(1);
    }
  }
  // A comma or a point marks the decimals; with both, the last one does and the other groups
  // ("1.234,56", "1,234.56"); the same mark written more than once groups ("1.234.567").
  const qsizetype virgule = t.lastIndexOf(u','), point = t.lastIndexOf(u'.');
  QChar decimal, groupe;
  if (virgule >= 0 && point >= 0) {
    decimal = virgule > point ? QChar(u',') : QChar(u'.');
    groupe = virgule > point ? QChar(u'.') : QChar(u',');
  } else if (virgule >= 0) {
    (t.count(u',') > 1 ? groupe : decimal) = QChar(u',');
  } else if (point >= 0) {
    (t.count(u'.') > 1 ? groupe : decimal) = QChar(u'.');
  }
  if (!groupe.isNull()) {
    // A grouping mark stands between groups of three digits ("1,2,3" is no number).
    const QString g = QRegularExpression::escape(QString(groupe));
    const QString d = decimal.isNull() ? QString() : QRegularExpression::escape(QString(decimal));
    const QRegularExpression groupes(
        QStringLiteral("^[-+]?\\d{1,3}(%1\\d{3})+%2$")
            .arg(g, d.isEmpty() ? QString() : QStringLiteral("(%1\\d*)?").arg(d)));
    if (!groupes.match(t).hasMatch()) return std::nullopt;
    t.remove(groupe);
  }
  if (!decimal.isNull()) t.replace(decimal, QLatin1Char('.'));
  static const QRegularExpression forme(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  if (!forme.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  r.valeur = t.toDouble(&ok);
  if (!ok || !std::isfinite(r.valeur)) return std::nullopt;
  return r;
}

}  // namespace

std::optional<double> LireNombre(const QString &texte) {
  const auto n = lireNombreEcrit(texte);
  if (!n) return std::nullopt;
  const double v = n->valeur * std::pow(10.0, n->puissance);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> LireMilliersEuros(const QString &texte, bool sansUniteEnEuros) {
  const auto n = lireNombreEcrit(texte);
  if (!n) return std::nullopt;
  if (n->puissance > 0) return n->valeur * std::pow(10.0, n->puissance - 3);
  if (n->monnaie || sansUniteEnEuros) return n->valeur / 1000;
  return n->valeur;
}

QString PartieNombre(const QString &texte) {
  if (LireNombre(texte)) return texte;
  // The leading figure with its separators, then a unit of thousands or millions and a
  // currency, or a percent sign, written right after it ("45 K€ environ", "12 salariés").
  static const QRegularExpression tete(
      QStringLiteral("^\\s*[-+]?\\s*\\d[\\d \\x{00A0}\\x{202F}\\x{2009}'.,]*"
                     "(?:%|(?:[kKM](?![\\p{L}]))?\\s*(?:€|(?i:eur(?:os?)?)(?![\\p{L}])|\\$|£)?)"));
  const QRegularExpressionMatch m = tete.match(texte);
  if (!m.hasMatch()) return QString();
  QString t = m.captured(0);
  // A separator the figure ends on ("12, 13") is no decimal mark: the figure before it.
  while (!t.isEmpty() && !LireNombre(t)) {
    const QChar c = t.back();
    t.chop(1);
    if (c.isDigit()) {
      // Cut inside the figure: only its whole part before the first separator is left.
      static const QRegularExpression entier(QStringLiteral("^\\s*[-+]?\\s*\\d+"));
      const QRegularExpressionMatch e = entier.match(m.captured(0));
      return e.hasMatch() ? e.captured(0) : QString();
    }
  }
  return t;
}

std::optional<double> LireNombreEnTete(const QString &texte) {
  const QString t = PartieNombre(texte);
  if (t.isEmpty()) return std::nullopt;
  return LireNombre(t);
}

bool NombreEnTeteSeul(const QString &texte) {
  if (LireNombre(texte)) return true;
  const QString t = PartieNombre(texte);
  if (t.isEmpty() || !LireNombre(t)) return false;
  static const QRegularExpression chiffre(QStringLiteral("[0-9.,]"));
  return !texte.mid(t.size()).contains(chiffre);
}

double ValeurNombre(const QString &texte) {
  return LireNombreEnTete(texte).value_or(0.0);
}

}  // namespace Systeme

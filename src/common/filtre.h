#pragma once
// A condition fragment handed between screens (a search writes one, a list applies it):
// SQL text with positional "?" placeholders plus the values bound to them, in order.
// Built only by code; outside input always travels in `valeurs`, never in `sql`.
#include <QList>
#include <QString>
#include <QVariantList>
#include <iterator>

class Filtre {
 public:
  Filtre() = default;
  explicit Filtre(QString sql, QVariantList valeurs = {})
      : m_sql(std::move(sql)), m_valeurs(std::move(valeurs)) {}

  const QString &sql() const { return m_sql; }
  const QVariantList &valeurs() const { return m_valeurs; }
  bool estVide() const { return m_sql.trimmed().isEmpty(); }

  // "(a) and (b)" / "(a) or (b)"; an empty side yields the other one.
  Filtre et(const Filtre &autre) const { return combiner(autre, QStringLiteral(" and ")); }
  Filtre ou(const Filtre &autre) const { return combiner(autre, QStringLiteral(" or ")); }

  bool operator==(const Filtre &o) const { return m_sql == o.m_sql && m_valeurs == o.m_valeurs; }

  // Record numbers read from the base as SQL integer literals joined by "," ("1,5,8"), for
  // "Num IN (...)": they never come from input, and a list of thousands stays one short
  // statement instead of thousands of bound values. Empty for an empty list.
  static QString ListeEntiers(const QList<qint64> &numeros) {
    QString r;
    r.reserve(numeros.size() * 7);
    char16_t chiffres[24];
    for (qint64 n : numeros) {
      if (!r.isEmpty()) r += QLatin1Char(',');
      // Written from its last digit into place: no text made for each of thousands.
      quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
      qsizetype i = std::size(chiffres);
      do {
        chiffres[--i] = char16_t(u'0' + u % 10);
        u /= 10;
      } while (u != 0);
      if (n < 0) chiffres[--i] = u'-';
      r.append(reinterpret_cast<const QChar *>(chiffres + i), qsizetype(std::size(chiffres)) - i);
    }
    return r;
  }

 private:
  Filtre combiner(const Filtre &autre, const QString &op) const {
    if (estVide()) return autre;
    if (autre.estVide()) return *this;
    QVariantList v = m_valeurs;
    v += autre.m_valeurs;
    return Filtre(QLatin1Char('(') + m_sql + QLatin1Char(')') + op + QLatin1Char('(') +
                      autre.m_sql + QLatin1Char(')'),
                  v);
  }

  QString m_sql;
  QVariantList m_valeurs;
};

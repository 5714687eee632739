#include "common/adresseweb.h"

#include <QRegularExpression>

namespace AdressesWeb {

QUrl AdresseWeb(const QString &texte) {
  QString t = texte.trimmed();
  if (t.isEmpty()) return {};
  // A scheme is letters before ":" with no dot in them ("www.x.fr:8080" has none).
  static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+-]*):"));
  const QRegularExpressionMatch m = schema.match(t);
  // "localhost:8080" is a host and its port, not a scheme.
  const bool port =
      m.hasMatch() && m.capturedLength() < t.size() && t.at(m.capturedLength()).isDigit();
  if (!m.hasMatch() || port) t.prepend(QStringLiteral("http://"));
  const QUrl u(t, QUrl::TolerantMode);
  const QString s = u.scheme().toLower();
  if (!u.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) ||
      u.host().isEmpty())
    return {};
  return u;
}

}  // namespace AdressesWeb

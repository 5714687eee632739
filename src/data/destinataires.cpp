#include "data/destinataires.h"

#include <QStringList>

namespace Destinataires {

namespace {

// A display name that cannot end early: the quote, the backslash and the angle brackets a
// reader of the list takes for the end of a name or the start of an address become blanks,
// and a name holding a list separator or an "@" is quoted (the mail's header is written by the
// MIME builder, which quotes and encodes the name as a header needs).
QString nomAffiche(const QString &nom) {
  QString propre;
  propre.reserve(nom.size());
  for (const QChar c : nom) {
    const bool coupe = c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('"') ||
                       c == QLatin1Char('\\') || c == QLatin1Char('<') || c == QLatin1Char('>');
    propre += coupe ? QLatin1Char(' ') : c;
  }
  propre = propre.simplified();
  static const QString speciaux = QStringLiteral(",;@");
  for (const QChar c : std::as_const(propre))
    if (speciaux.contains(c)) return QLatin1Char('"') + propre + QLatin1Char('"');
  return propre;
}

}  // namespace

QString Entree(const QString &prenom, const QString &nom, const QString &email) {
  QStringList noms;
  for (const QString &n : {prenom.trimmed(), nom.trimmed()})
    if (!n.isEmpty()) noms << n;
  return nomAffiche(noms.join(QLatin1Char(' '))) + QLatin1Char('<') + email.trimmed() +
         QLatin1Char('>');
}

QString DuContact(const QVariantMap &contact) {
  return Entree(contact.value(QStringLiteral("Prenom")).toString(),
                contact.value(QStringLiteral("Nom")).toString(),
                contact.value(QStringLiteral("Email")).toString());
}

}  // namespace Destinataires

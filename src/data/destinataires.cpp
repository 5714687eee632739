#include "data/destinataires.h"

#include <QStringList>

namespace Destinataires {

QString Entree(const QString &prenom, const QString &nom, const QString &email) {
  QStringList noms;
  for (const QString &n : {prenom.trimmed(), nom.trimmed()})
    if (!n.isEmpty()) noms << n;
  return noms.join(QLatin1Char(' ')) + QLatin1Char('<') + email.trimmed() + QLatin1Char('>');
}

QString DuContact(const QVariantMap &contact) {
  return Entree(contact.value(QStringLiteral("Prenom")).toString(),
                contact.value(QStringLiteral("Nom")).toString(),
                contact.value(QStringLiteral("Email")).toString());
}

}  // namespace Destinataires

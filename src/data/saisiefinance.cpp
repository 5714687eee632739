#include "data/saisiefinance.h"

#include "common/conversions.h"
#include "data/chiffreaffaires.h"

namespace SaisieFinance {

QString Devise(const QString &devise) {
  const QString d = devise.trimmed();
  if (d.compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0 ||
      d.compare(QLatin1String("euro"), Qt::CaseInsensitive) == 0 ||
      d.compare(QLatin1String("euros"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("€");
  return d;
}

QString Detail(const QString &typeDocument, double totalTTC, const QString &devise) {
  // The total with the sign the type gives it: a credit note reads deducted.
  QString t = QStringLiteral("Saisie élément financier :\r\n") + typeDocument.trimmed() +
              QLatin1Char(' ') +
              Systeme::TexteMontant(ChiffreAffaires::MontantSigne(typeDocument, totalTTC));
  const QString d = Devise(devise);
  if (!d.isEmpty()) t += QLatin1Char(' ') + d;
  return t + QStringLiteral(" TTC");
}

}  // namespace SaisieFinance

#include "data/chiffreaffaires.h"

namespace ChiffreAffaires {

QString ConditionFactures(const QString &prefixe) {
  return QStringLiteral("(%1TypeDocument = 'Facture' AND COALESCE(%1Etat, '') <> 'Annulée')")
      .arg(prefixe);
}

QString ConditionChiffreAffaires(const QString &prefixe) {
  // The inner table has an alias of its own, so "Finance." names the outer row.
  const QString p = prefixe.isEmpty() ? QStringLiteral("Finance.") : prefixe;
  return QStringLiteral(
             "(%1 OR (%2TypeDocument = 'Avoir' AND NOT EXISTS (SELECT 1 FROM Finance "
             "ca_annulee WHERE ca_annulee.NumSoc = %2NumSoc AND ca_annulee.TypeDocument = "
             "'Facture' AND ca_annulee.Etat = 'Annulée' AND ABS(ca_annulee.TotalTTC + "
             "%2TotalTTC) < 0.005)))")
      .arg(ConditionFactures(prefixe), p);
}

QString ConditionClient(const QString &num) {
  return QStringLiteral(
             "(NOT EXISTS (SELECT 1 FROM Finance ca_fact WHERE ca_fact.NumSoc = %1 AND "
             "ca_fact.TypeDocument = 'Facture' AND ca_fact.Etat = 'Annulée') OR EXISTS (SELECT "
             "1 FROM Finance ca_vraie WHERE ca_vraie.NumSoc = %1 AND %2))")
      .arg(num, ConditionFactures(QStringLiteral("ca_vraie.")));
}

QString ConditionPropositions(const QString &prefixe) {
  return QStringLiteral("(%1TypeDocument NOT LIKE 'Fact%' AND %1TypeDocument <> 'Avoir')")
      .arg(prefixe);
}

}  // namespace ChiffreAffaires

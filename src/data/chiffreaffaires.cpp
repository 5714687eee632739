#include "data/chiffreaffaires.h"

namespace ChiffreAffaires {

QString ConditionFactures(const QString &prefixe) {
  return QStringLiteral("(%1TypeDocument = 'Facture' AND COALESCE(%1Etat, '') <> 'Annulée')")
      .arg(prefixe);
}

QString ConditionPropositions(const QString &prefixe) {
  return QStringLiteral("(%1TypeDocument NOT LIKE 'Fact%' AND %1TypeDocument <> 'Avoir')")
      .arg(prefixe);
}

}  // namespace ChiffreAffaires

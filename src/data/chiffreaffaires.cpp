#include "data/chiffreaffaires.h"

#include <cmath>

namespace ChiffreAffaires {

QString ConditionFactures(const QString &prefixe) {
  return QStringLiteral("(%1TypeDocument = 'Facture' AND COALESCE(%1Etat, '') <> 'Annulée')")
      .arg(prefixe);
}

QString ConditionChiffreAffaires(const QString &prefixe) {
  // The inner tables have aliases of their own, so "Finance." names the outer row. A credit
  // note is counted when its rank among the company's credit notes of that total (by number)
  // is past the count of the company's cancelled invoices of that total: each cancelled
  // invoice takes one credit note, the earliest, and no more.
  const QString p = prefixe.isEmpty() ? QStringLiteral("Finance.") : prefixe;
  return QStringLiteral(
             "(%1 OR (%2TypeDocument = 'Avoir' AND (SELECT COUNT(*) FROM Finance ca_avoir WHERE "
             "ca_avoir.NumSoc = %2NumSoc AND ca_avoir.TypeDocument = 'Avoir' AND "
             "ABS(ABS(ca_avoir.TotalTTC) - ABS(%2TotalTTC)) < 0.005 AND ca_avoir.Num <= %2Num) > "
             "(SELECT COUNT(*) FROM Finance ca_annulee WHERE ca_annulee.NumSoc = %2NumSoc AND "
             "ca_annulee.TypeDocument = 'Facture' AND ca_annulee.Etat = 'Annulée' AND "
             "ABS(ABS(ca_annulee.TotalTTC) - ABS(%2TotalTTC)) < 0.005)))")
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

bool EstDeduit(const QString &typeDocument) {
  return typeDocument.trimmed() == QLatin1String("Avoir");
}

double MontantSigne(const QString &typeDocument, double montant) {
  if (!EstDeduit(typeDocument)) return montant;
  return montant == 0 ? 0.0 : -std::abs(montant);
}

bool SigneAInverser(const QString &typeDocument, double totalTTC) {
  return EstDeduit(typeDocument) && totalTTC > 0;
}

const QStringList &ColonnesMontants() {
  static const QStringList l = [] {
    QStringList c;
    for (int i = 1; i <= 7; ++i) c << QStringLiteral("Montant%1").arg(i);
    c << QStringLiteral("Remise") << QStringLiteral("TotalHT") << QStringLiteral("TotalTTC");
    return c;
  }();
  return l;
}

QString MontantSigneSql(const QString &expression, const QString &prefixe) {
  return QStringLiteral("(CASE WHEN %1TypeDocument = 'Avoir' THEN -ABS(%2) ELSE %2 END)")
      .arg(prefixe, expression);
}

}  // namespace ChiffreAffaires

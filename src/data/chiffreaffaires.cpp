#include "data/chiffreaffaires.h"

#include <QRegularExpression>
#include <cmath>

namespace ChiffreAffaires {

namespace {

const QString kPrefixeLien = QStringLiteral("Avoir relatif à facture ");

// The outer row's qualifier: the inner tables have aliases of their own, so "Finance." names
// the outer row when the query names the table only once.
QString chiffreAffaires_outer(const QString &prefixe) {
  return prefixe.isEmpty() ? QStringLiteral("Finance.") : prefixe;
}

// Two totals equal to the cent, signs aside.
QString chiffreAffaires_memeTotal(const QString &a, const QString &b) {
  return QStringLiteral("ABS(ABS(%1) - ABS(%2)) < 0.005").arg(a, b);
}

}  // namespace

QString ConditionFactures(const QString &prefixe) {
  return QStringLiteral("(%1TypeDocument = 'Facture' AND COALESCE(%1Etat, '') <> 'Annulée')")
      .arg(prefixe);
}

QString ConditionAvoirApparie(const QString &prefixe) {
  const QString p = chiffreAffaires_outer(prefixe);
  // The credit note, not cancelled itself, names a cancelled invoice of its company and credits
  // its whole total, and no credit note before it (by number, not cancelled) names that invoice
  // with that total.
  // CONCAT on both engines (the local base has it from data/collation.h): the same text as the
  // report of the finance documents runs.
  const QString lien = QStringLiteral("CONCAT('") + kPrefixeLien +
                       QStringLiteral("', ca_fa.NumSoc, '-', ca_fa.Num)");
  return QStringLiteral(
             "(%1TypeDocument = 'Avoir' AND COALESCE(%1Etat, '') <> 'Annulée' AND EXISTS "
             "(SELECT 1 FROM Finance ca_fa WHERE "
             "ca_fa.NumSoc = %1NumSoc AND ca_fa.TypeDocument = 'Facture' AND ca_fa.Etat = "
             "'Annulée' AND %1Conditions = %2 AND %3 AND NOT EXISTS (SELECT 1 FROM Finance ca_av "
             "WHERE ca_av.NumSoc = %1NumSoc AND ca_av.TypeDocument = 'Avoir' AND "
             "COALESCE(ca_av.Etat, '') <> 'Annulée' AND ca_av.Num < %1Num AND ca_av.Conditions = "
             "%1Conditions AND %4)))")
      .arg(p, lien, chiffreAffaires_memeTotal(QStringLiteral("ca_fa.TotalTTC"), p + "TotalTTC"),
           chiffreAffaires_memeTotal(QStringLiteral("ca_av.TotalTTC"),
                                     QStringLiteral("ca_fa.TotalTTC")));
}

QString ConditionChiffreAffaires(const QString &prefixe) {
  // A cancelled credit note stands for nothing and is deducted from nothing.
  return QStringLiteral(
             "(%1 OR (%2TypeDocument = 'Avoir' AND COALESCE(%2Etat, '') <> 'Annulée' AND NOT %3))")
      .arg(ConditionFactures(prefixe), prefixe, ConditionAvoirApparie(prefixe));
}

QString ConditionCreances(const QString &prefixe) {
  // An invoice while less than its total is paid (its whole total counts); a credit note while
  // less than its total is paid back.
  return QStringLiteral(
             "(%1 AND ((%2TypeDocument = 'Facture' AND COALESCE(%2MontantRegle, 0) < "
             "%2TotalTTC) OR (%2TypeDocument = 'Avoir' AND ABS(COALESCE(%2MontantRegle, 0)) < "
             "ABS(%2TotalTTC))))")
      .arg(ConditionChiffreAffaires(prefixe), prefixe);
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

QString LienAvoir(qint64 numSoc, qint64 num) {
  return kPrefixeLien + QString::number(numSoc) + u'-' + QString::number(num);
}

bool FactureDuLien(const QString &conditions, qint64 *numSoc, qint64 *num) {
  static const QRegularExpression lien(QStringLiteral("^Avoir relatif à facture (\\d+)-(\\d+)$"));
  const QRegularExpressionMatch m = lien.match(conditions);
  if (!m.hasMatch()) return false;
  bool ok1 = false, ok2 = false;
  const qint64 s = m.captured(1).toLongLong(&ok1), n = m.captured(2).toLongLong(&ok2);
  if (!ok1 || !ok2) return false;
  if (numSoc) *numSoc = s;
  if (num) *num = n;
  return true;
}

bool CrediteToute(double totalAvoir, double totalFacture) {
  return std::abs(std::abs(totalAvoir) - std::abs(totalFacture)) < 0.005;
}

bool EstDeduit(const QString &typeDocument) {
  return typeDocument.trimmed() == QLatin1String("Avoir");
}

double MontantSigne(const QString &typeDocument, double montant) {
  if (!EstDeduit(typeDocument)) return montant;
  return montant == 0 ? 0.0 : -std::abs(montant);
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

QString TotalLigneSql(int ligne, const QString &prefixe) {
  return QStringLiteral("(%1 * %2Quantite%3)")
      .arg(MontantSigneSql(prefixe + QStringLiteral("Montant%1").arg(ligne), prefixe), prefixe)
      .arg(ligne);
}

}  // namespace ChiffreAffaires

#include "imports/signaturesocietes.h"

#include "common/chaines.h"
#include "data/sql.h"

namespace Fonctionnel {

QString MotifCle(const QString &cle) {
  QString motif;
  motif.reserve(cle.size() + 1);
  for (qsizetype i = 0; i < cle.size(); ++i) {
    const QChar c = cle.at(i);
    if (c == QLatin1Char(' ')) {
      if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
    } else if (c == QLatin1Char('O') && i + 1 < cle.size() && cle.at(i + 1) == QLatin1Char('E')) {
      // "OE" may be one "Œ".
      if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
      ++i;
    } else if (QStringLiteral("AEIOUCN").contains(c)) {
      motif += QLatin1Char('_');
    } else {
      motif += c;
    }
  }
  // Punctuation after the last word ("SA.") is dropped by the key too.
  if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
  return motif;
}

QList<qint64> SocietesDeCle(const QString &nom, bool *ok) {
  if (ok) *ok = true;
  const QString cle = TraitementChaines::NormaliserChaine(nom);
  if (cle.isEmpty()) return {};
  bool lu = false;
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE RaisonSociale LIKE ? "
                     "ORDER BY Num") +
          Sql::limite(MaxSocietesCle),
      {MotifCle(cle)}, &lu);
  if (!lu) {
    if (ok) *ok = false;
    return {};
  }
  QList<qint64> nums;
  for (const QVariantMap &l : lignes)
    if (TraitementChaines::NormaliserChaine(l.value(QStringLiteral("RaisonSociale")).toString()) ==
        cle)
      nums << l.value(QStringLiteral("Num")).toLongLong();
  return nums;
}

}  // namespace Fonctionnel

/*
 * Turns sets of candidates into bound conditions on companies or candidates, and handles the
 * basket as plain text. Numbers taken from the tree can be appended to that text, which is parsed
 * again for the caption and for the condition, so nothing is kept between calls.
 */
#include "candidates/contactcv.h"

#include <QHash>

#include "candidates/interactioncv.h"
#include "candidates/statutscv.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ContactCV {

Filtre SocietesDesCandidats(const QList<qint64> &nums) {
  const Filtre parmi = StatutsCV::ParmiNumeros(nums);
  // The inner condition's text goes inside the subquery and its values pass on unchanged, so marks
  // and values stay in the same order.
  return Filtre(
      QStringLiteral("NumSoc IN (SELECT NumSoc FROM CV WHERE ") + parmi.sql() + QLatin1Char(')'),
      parmi.valeurs());
}

Filtre SocietesDuStatut(const QString &statut) {
  return Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM CV WHERE StatutCV = ?)"), {statut});
}

QList<qint64> CandidatsDeLArbre(const ArbreCV::Arbre &arbre) {
  QList<qint64> nums;
  for (int i = 1; i <= arbre.nombre(); ++i) {
    const qint64 n = InteractionCV::NumeroNoeud(arbre.parIndex(i));
    if (n > 0) nums << n;
  }
  return nums;
}

QString AjouterAuPanier(const QString &panier, const QList<qint64> &nums) {
  QString p = panier;
  for (qint64 n : nums) p += QLatin1Char(' ') + QString::number(n);
  return p;
}

QList<qint64> NumerosPanier(const QString &panier) {
  QList<qint64> nums;
  for (const QString &m : panier.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = m.toLongLong(&ok);
    if (ok && n > 0) nums << n;
  }
  return nums;
}

Filtre FiltrePanier(const QString &panier) {
  return StatutsCV::ParmiNumeros(StatutsCV::Numeros(panier));
}

QString LegendePanier(const QString &panier) {
  const QList<qint64> nums = NumerosPanier(panier);
  // Repeats count here: " 12 12 12" gives "3 Candidats" without reading the base.
  if (nums.size() >= 3) return QString::number(nums.size()) + QStringLiteral(" Candidats");
  if (nums.isEmpty()) return {};
  // The query sets no row order, so names are looked up by number to follow the basket's order. A
  // number held twice gives two lines; a candidate the user may not see gives none.
  QHash<qint64, QString> noms;
  const Filtre requete = Sql::avecCondition(QStringLiteral("SELECT Num, Nom, Prenom FROM CV"),
                                            FiltrePanier(panier).et(Visibilite::Candidats()));
  const QList<QVariantMap> rows = Sql::lignes(requete.sql(), requete.valeurs());
  for (const QVariantMap &r : rows)
    noms.insert(r.value(QStringLiteral("Num")).toLongLong(),
                r.value(QStringLiteral("Prenom")).toString() + QLatin1Char(' ') +
                    r.value(QStringLiteral("Nom")).toString());
  QStringList lignes;
  for (qint64 n : nums)
    if (noms.contains(n)) lignes << noms.value(n).trimmed();
  return lignes.join(QLatin1Char('\n'));
}

}  // namespace ContactCV

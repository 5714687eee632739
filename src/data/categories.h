#pragma once
// The program's own company categories, stored under English words whatever the language,
// and the words the user reads for them: one rule for the company tree, its menus and the
// campaigns' recipient tree.
#include <QString>

namespace Categories {

// The stored trash category.
inline QString Corbeille() {
  return QStringLiteral("Corbeille Trash");
}
// The stored category of the companies made from dropped business cards.
inline QString CartesDeposees() {
  return QStringLiteral("DRAG AND DROP VCARD");
}
// The companies a report, a figure or a map may count: neither the trash nor the candidates'
// private records (category "CANDIDATS"); a company without a category is counted. An SQL
// condition on Societes, its columns qualified by `prefixe` ("Societes." or empty).
inline QString ConditionSocietesComptees(const QString &prefixe = {}) {
  return QStringLiteral("(%1Categorie IS NULL OR %1Categorie NOT IN ('CANDIDATS', '%2'))")
      .arg(prefixe, Corbeille());
}
// A category as the user reads it: the program's own categories (whatever their case) in
// French; any other as stored.
inline QString TexteCategorie(const QString &categorie) {
  if (categorie.compare(Corbeille(), Qt::CaseInsensitive) == 0) return QStringLiteral("Corbeille");
  if (categorie.compare(CartesDeposees(), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Cartes de visite déposées");
  return categorie;
}

}  // namespace Categories

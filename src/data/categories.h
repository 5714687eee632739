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
// A category as the user reads it: the program's own categories (whatever their case) in
// French; any other as stored.
inline QString TexteCategorie(const QString &categorie) {
  if (categorie.compare(Corbeille(), Qt::CaseInsensitive) == 0) return QStringLiteral("Corbeille");
  if (categorie.compare(CartesDeposees(), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Cartes de visite déposées");
  return categorie;
}

}  // namespace Categories

#pragma once
// The program's own company categories, stored under English words whatever the language,
// and the words the user reads for them: one rule for the company tree, its menus and the
// campaigns' recipient tree.
#include <QString>

#include "common/chaines.h"

namespace Categories {

namespace detail {
// A name as the user tells two names apart: case, accents and blanks ignored.
inline QString plie(const QString &nom) {
  QString r;
  for (const QChar c : nom.normalized(QString::NormalizationForm_D))
    if (!c.isSpace() && c.category() != QChar::Mark_NonSpacing) r += c;
  return r.toCaseFolded();
}
}  // namespace detail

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
// A category name typed or read from outside (a new category, a rename, the card's field, the
// quick entry, an import's cell, a pasted list, a process's task) as it is checked and stored:
// without the characters one cannot see, its blanks plain ones (TraitementChaines::
// SansInvisibles). Every such path cleans the name with it, then checks and stores that form.
inline QString NomCategorie(const QString &nom) {
  return TraitementChaines::SansInvisibles(nom);
}
// The refusal of a category name a user types for companies (a new category, a rename, the
// card's field, an import's or a process's category): the trash, as stored or as the user reads
// it ("Corbeille Trash", "Corbeille"), whatever its case, accents, blanks and invisible
// characters, is reached only by a deletion. Empty when the name may be used.
inline QString RefusNomCategorie(const QString &nom) {
  const QString n = detail::plie(NomCategorie(nom));
  if (n != detail::plie(Corbeille()) && n != detail::plie(QStringLiteral("Corbeille"))) return {};
  return QStringLiteral(
             "« %1 » est le nom de la corbeille : une société n'y va que par « Supprimer ». "
             "Choisissez un autre nom de catégorie.")
      .arg(NomCategorie(nom));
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

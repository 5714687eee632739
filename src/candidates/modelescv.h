#pragma once
// The CV display templates of the candidate card: letter and document templates whose
// text holds one of the candidate's merge codes.
#include <QString>
#include <QStringList>
#include <optional>

namespace ModelesCV {

// Whether a template text is a CV display template ("#ETUDES#", "#EXPERIENCE#",
// "#COMPETENCES#" or a code ending in "CV#", in any case).
bool EstModeleCV(const QString &contenu);
// Names of the display templates of types 1 and 2, in name order.
QStringList Lister();
// The text of the template named `nom` (any type); none when there is no such template or
// the base failed.
std::optional<QString> Contenu(const QString &nom);

}  // namespace ModelesCV

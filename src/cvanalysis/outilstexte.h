#pragma once
// Small string operations shared by the analysers: trims that remove blanks only (line
// breaks and tabs stay, as the analysers expect), case changes of the Western code page.
#include <QString>

namespace ModTamsrow::Interne {

// Removes leading and trailing blanks (U+0020) only.
QString sansEspacesBords(const QString &texte);
QString majuscules(const QString &texte);
QString minuscules(const QString &texte);
// The leading number of a text, as read everywhere in the analysers.
double nombreEnTete(const QString &texte);

}  // namespace ModTamsrow::Interne

#pragma once
// The language flags of the candidate card: the languages a CV's languages section names,
// each with the level its sentence states, in the order of the language list, and the
// language the CV itself is written in.
#include <QList>
#include <QString>

namespace Drapeaux {

struct Drapeau {
  QString image;    // picture file (the language's own, else Autre.jpg)
  QString libelle;  // "Anglais courant", "Français (CV)"
};

// Up to four flags for the languages section `texte`; `contenuCV` is the stored CV text
// (its own language is detected when the section is empty or holds only its heading);
// `dossierImages` holds the pictures.
QList<Drapeau> Calculer(const QString &texte, const QString &contenuCV,
                        const QString &dossierImages);

// The shipped pictures' folder.
QString DossierImages();

}  // namespace Drapeaux

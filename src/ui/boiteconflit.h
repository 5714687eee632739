#pragma once
// The windows' question after another user changed a field the user is saving
// (Fiches::Issue::Conflit): TexteConflit with the three buttons of kBoutonsConflit, through
// Systeme::DemanderParmi. The data layer takes it as a Fiches::QuestionConflit.
//
//   Fiches::EnregistrerAvecQuestion(Fiches::Societes(), num, ch, &choix,
//                                   BoiteConflit::Question(libelle, texte));
#include <QList>

#include "data/conflit.h"

namespace BoiteConflit {

// Asks about `conflits` and returns the user's choice (Aucun when the box closed without one).
Fiches::Choix Demander(const QList<Fiches::Divergence> &conflits,
                       const Fiches::Libelle &libelle = {}, const Fiches::Texte &texte = {});
// The same question, for the rules that take it as a callback.
Fiches::QuestionConflit Question(const Fiches::Libelle &libelle = {},
                                 const Fiches::Texte &texte = {});

}  // namespace BoiteConflit

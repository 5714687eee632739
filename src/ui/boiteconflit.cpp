/*
 * Shows the conflict question with its fixed set of buttons and turns the one pressed into a
 * Fiches::Choix, either at once or through a callback.
 */
#include "ui/boiteconflit.h"

#include "common/message.h"

namespace BoiteConflit {

Fiches::Choix Demander(const QList<Fiches::Divergence> &conflits, const Fiches::Libelle &libelle,
                       const Fiches::Texte &texte) {
  return Fiches::ChoixDuBouton(Systeme::DemanderParmi(
      Fiches::TexteConflit(conflits, libelle, texte), Fiches::kBoutonsConflit));
}

Fiches::QuestionConflit Question(const Fiches::Libelle &libelle, const Fiches::Texte &texte) {
  // Both are captured by copy, since the callback can outlive the arguments, which may be default
  // temporaries.
  return [libelle, texte](const QList<Fiches::Divergence> &conflits) {
    return Demander(conflits, libelle, texte);
  };
}

}  // namespace BoiteConflit

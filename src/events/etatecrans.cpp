/*
 * Lets a caller bind the two functions behind candidatsVisibles and jourFicheAction, each of which
 * has a fallback while its function is unbound.
 */
#include "common/fenetres.h"
#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace ModEvenements {

Operation<bool()> CandidatsVisibles(
    "ModEvenements::CandidatsVisibles",
    Optionnelle{"unbound, the candidate screen is looked up by name (tests put a value)"});
Operation<QString()> JourFicheAction("ModEvenements::JourFicheAction");

void DefinirEtatEcrans(EtatEcrans e) {
  CandidatsVisibles.Lier(std::move(e.candidatsVisibles));
  JourFicheAction.Lier(std::move(e.jourFicheAction));
}

namespace Outils {

bool candidatsVisibles() {
  if (CandidatsVisibles) return CandidatsVisibles();
  return Systeme::FeuilleVisible(QStringLiteral("FormCV"));
}

QString jourFicheAction() {
  // Unbound, this gives a null string, so callers must accept an empty result.
  return JourFicheAction ? JourFicheAction() : QString();
}

}  // namespace Outils
}  // namespace ModEvenements

#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace {
ModEvenements::EtatEcrans &etat() {
  static ModEvenements::EtatEcrans e;
  return e;
}
}  // namespace

namespace ModEvenements {

void DefinirEtatEcrans(EtatEcrans e) {
  etat() = std::move(e);
}

namespace Outils {

bool candidatsVisibles() {
  return etat().candidatsVisibles && etat().candidatsVisibles();
}

QString jourFicheAction() {
  return etat().jourFicheAction ? etat().jourFicheAction() : QString();
}

}  // namespace Outils
}  // namespace ModEvenements

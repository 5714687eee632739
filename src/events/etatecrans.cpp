#include "common/fenetres.h"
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
  if (etat().candidatsVisibles) return etat().candidatsVisibles();
  return Systeme::FeuilleVisible(QStringLiteral("FormCV"));
}

QString jourFicheAction() {
  return etat().jourFicheAction ? etat().jourFicheAction() : QString();
}

}  // namespace Outils
}  // namespace ModEvenements

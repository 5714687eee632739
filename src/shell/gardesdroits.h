#pragma once
// The screens a right of the table of rights guards, whatever the way in (Ecrans::Garder):
// the campaign window (right 6), supervision (7), the template editor (8), the agenda and the
// day agenda (9) and the prospect browser (10).
#include <QList>

namespace Shell {

struct EcranGarde {
  const char *ecran;
  int droit;
};
const QList<EcranGarde> &EcransGardes();
// Registers their guards: Fonctionnel::ExigerDroit, whose refusal text the registry shows.
void GarderEcrans();

}  // namespace Shell

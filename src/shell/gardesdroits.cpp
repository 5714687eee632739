/*
 * Pairs screen names with the number of the right they need and registers a guard for each pair.
 */
#include "shell/gardesdroits.h"

#include <QString>

#include "common/gardesecrans.h"
#include "data/droits.h"

namespace Shell {

const QList<EcranGarde> &EcransGardes() {
  static const QList<EcranGarde> l = {{"FormMailing", 6},        {"FormStats", 7},
                                      {"FormNewModeles", 8},     {"FormNewCal", 9},
                                      {"FormJourCalendrier", 9}, {"FormNewWeb", 10}};
  return l;
}

void GarderEcrans() {
  for (const EcranGarde &g : EcransGardes()) {
    const int droit = g.droit;
    // The right is checked when the guard runs, not here; refus stays empty unless ExigerDroit
    // fills it.
    Ecrans::Garder(QString::fromLatin1(g.ecran), [droit] {
      QString refus;
      Fonctionnel::ExigerDroit(droit, &refus);
      return refus;
    });
  }
}

}  // namespace Shell

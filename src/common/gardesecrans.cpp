/*
 * Keeps one process-wide table from screen name to guard; Refus runs the stored guard at each
 * call, so its answer is not cached.
 */
#include "common/gardesecrans.h"

#include <QHash>
#include <QStringList>

#include "common/ecrans.h"

namespace Ecrans {

namespace {

// Built at the first call, so registration does not depend on static initialisation order.
QHash<QString, Garde> &gardesEcrans() {
  static QHash<QString, Garde> g;
  return g;
}

}  // namespace

void Garder(const QString &nom, Garde garde) {
  if (garde)
    gardesEcrans().insert(nom, std::move(garde));
  else
    gardesEcrans().remove(nom);
}

QString Refus(const QString &nom) {
  const auto it = gardesEcrans().constFind(nom);
  return it == gardesEcrans().constEnd() ? QString() : (*it)();
}

QStringList Gardes() {
  QStringList noms = gardesEcrans().keys();
  noms.sort();
  return noms;
}

bool Ouvrable(const QString &nom) {
  return EstEnregistre(nom) && Refus(nom).isEmpty();
}

}  // namespace Ecrans

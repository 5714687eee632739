/*
 * Builds the shared state on first use; a reset overwrites it in place.
 */
#include "common/principale.h"

Principale &Principale::instance() {
  static Principale p;
  return p;
}

void Principale::reinitialiser() {
  *this = Principale();
}

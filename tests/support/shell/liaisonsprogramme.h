// The program's start-up bindings (Shell::LierDemarrage, as main() makes them) held by a
// test or a benchmark, and undone at the end: screens unloaded, the message window and every
// declared operation unbound, so that the next test starts as the program does.
#pragma once

#include "common/ecrans.h"
#include "common/operation.h"
#include "shell/liaisons.h"

namespace Support {

class LiaisonsProgramme {
 public:
  LiaisonsProgramme() { Shell::LierDemarrage(); }
  ~LiaisonsProgramme() {
    Ecrans::DechargerTout();
    Shell::DelierMessage();
    for (OperationDeclaree *o : RegistreOperations::Toutes()) o->Delier();
  }
  LiaisonsProgramme(const LiaisonsProgramme &) = delete;
  LiaisonsProgramme &operator=(const LiaisonsProgramme &) = delete;
};

}  // namespace Support

// The program as main() runs it, without the final event loop: the journey tests drive it.
#pragma once

#include <memory>

class FenetrePrincipale;
class Minuterie;

namespace Parcours {

// Binds the start-up operations, builds the main window and its timer, and runs the start-up
// on the data folder already set up by the test; the destructor unloads and unbinds it all.
class Programme {
 public:
  Programme();
  ~Programme();
  Programme(const Programme &) = delete;
  Programme &operator=(const Programme &) = delete;

  std::unique_ptr<FenetrePrincipale> fenetre;
  std::unique_ptr<Minuterie> minuterie;
};

}  // namespace Parcours

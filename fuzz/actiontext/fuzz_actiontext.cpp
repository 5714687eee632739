// The analyses of an action text on any bytes: day, hour, duration, type and title. The
// day and the hour always read back; the duration is never negative.
#include <cstdlib>

#include "../common/textefuzz.h"
#include "events/analysetexte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  using namespace ModEvenements;
  const QString texte = texteFuzz(donnees, taille);
  if (!LireDate(AnalyserDate(texte)).isValid()) std::abort();
  const QString heure = AnalyserHeure(texte);
  if (!heure.isEmpty() && !LireHeure(heure).isValid()) std::abort();
  if (AnalyserDuree(texte) < 0) std::abort();
  if (DeterminerTypeAction(texte).isEmpty()) std::abort();
  ExtraireTitre(texte);
  return 0;
}

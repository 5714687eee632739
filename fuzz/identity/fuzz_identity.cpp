// The identity reader of CV texts on any bytes: the record always has its 18 fields.
#include <cstdlib>

#include "../common/textefuzz.h"
#include "cvanalysis/identite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QString texte = texteFuzz(donnees, taille);
  const QString r = ModTamsrow::AnalyserIdentiteCV(texte);
  if (r.count(u'|') != 17) std::abort();
  return 0;
}

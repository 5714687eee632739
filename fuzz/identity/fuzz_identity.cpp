// The identity reader of CV texts on any bytes: the record always has its 18 fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cvanalysis/identite.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (qEnvironmentVariableIsEmpty("TAMSROW_SHARE"))
    qputenv("TAMSROW_SHARE", TAMSROW_PARTAGE_SOURCE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  const QString r = ModTamsrow::AnalyserIdentiteCV(texte);
  if (r.count(u'|') != 17) std::abort();
  return 0;
}

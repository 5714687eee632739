// The lenient JSON reader (Google answers, stored settings) on any bytes.
#include <cstddef>
#include <cstdint>

#include "common/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  JSON::AnalyserJSON(texte);
  JSON::ErreursAnalyse();
  return 0;
}

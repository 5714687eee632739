// The PDF reader on any bytes, in both layouts, with the repairs of its lines. The PDF
// library itself is not instrumented: the run finds its crashes and hangs, not its paths.
#include <cstddef>
#include <cstdint>

#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturefic.h"

using namespace ModLectureFic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  for (const bool brut : {false, true})
    Outils::nettoyerTexteLu(ReparerTextePDF(Outils::lignesPdf(octets, brut)));
  return 0;
}

// The Word 97-2003 reader on any bytes: the compound file, the file information block, the
// piece table and the pieces it points to; the text then goes through the Word filter.
#include <cstddef>
#include <cstdint>

#include "cvimport/lecturefic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  if (const auto texte = ModLectureFic::TexteDocWord97Octets(octets))
    ModLectureFic::FiltrerTexteWord(*texte, octets.size(), ModLectureFic::SourceWord::Structure);
  return 0;
}

// The plain text of an HTML mail body on any text.
#include <cstddef>
#include <cstdint>

#include "mailfolder/lecturemailhtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  LectureMail::HtmlVersTexte(
      QString::fromUtf8(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille)));
  return 0;
}

// The plain text of an HTML mail body on any text.
#include "../common/textefuzz.h"
#include "mailfolder/lecturemailhtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  LectureMail::HtmlVersTexte(texteFuzz(donnees, taille));
  return 0;
}

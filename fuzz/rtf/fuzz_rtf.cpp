// The RTF reader on any bytes (scripts/fuzz rtf SECONDS; the tokens of fuzz_rtf.dict guide
// the mutations).
#include <QByteArray>
#include <cstdint>

#include "cvimport/lecturedocuments.h"
#include "cvimport/rtf.h"

namespace {

void lire(const QByteArray &octets) {
  const QString t = ModLectureFic::TexteRTF(octets);
  // Only text comes out: no control character other than the line ends.
  for (QChar c : t)
    if (c.unicode() < 0x20 && c != u'\r' && c != u'\n') __builtin_trap();
  ModLectureFic::Outils::nettoyerTexteLu(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, size_t n) {
  const QByteArray octets(reinterpret_cast<const char *>(d), qsizetype(n));
  lire(octets);
  // Mutated inputs often lose the header: read them as a document body as well.
  lire("{\\rtf1\\ansi " + octets);
  return 0;
}

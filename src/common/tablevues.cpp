/*
 * Mixes a text into a 64-bit state, four UTF-16 units at a time, then stirs it so that the low
 * bits, which TableVues masks to choose a slot, depend on the high ones too.
 */
#include "common/tablevues.h"

#include <QRandomGenerator>
#include <cstring>

namespace TablesVues {

size_t hacherTexte(QStringView texte) noexcept {
  // Keyed per process: the words of a CV can't be chosen to collide.
  static const quint64 graine = QRandomGenerator::system()->generate64();
  quint64 h = graine ^ (quint64(texte.size()) * 0x9E3779B97F4A7C15ull);
  const char16_t *p = texte.utf16();
  qsizetype n = texte.size();
  auto melanger = [&h](quint64 v) {
    h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  for (; n >= 4; n -= 4, p += 4) {
    quint64 v;
    // Copied because the text may not be aligned for a 64-bit read.
    std::memcpy(&v, p, sizeof v);
    melanger(v);
  }
  if (n > 0) {
    // The one to three units left are padded with zeros; the length mixed in at the start tells
    // them from real null characters.
    quint64 v = 0;
    std::memcpy(&v, p, size_t(n) * sizeof(char16_t));
    melanger(v);
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return size_t(h);
}

}  // namespace TablesVues

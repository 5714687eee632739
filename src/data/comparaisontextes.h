#pragma once
// The comparison of texts of the base (collation.h), apart from Qt and from SQLite's own
// headers: the primary weights of utf8mb4_unicode_ci and the comparison of two UTF-8 texts
// with PAD SPACE. Shared by the program's connections and by the loadable module that lets
// other SQLite tools (the sqlite3 shell, a database browser) read and check a local base.
#include <algorithm>
#include <array>
#include <cstdint>

#include "data/poidsunicode.h"

namespace Collation::Comparaison {

// The name the schema gives this comparison on SQLite. SQLite's own NOCASE folds ASCII
// letters only: indexes ordered by this one under that name would look broken to any tool
// that does not know it, and be rebuilt in another order by its REINDEX or VACUUM. Under a
// name of its own, such a tool refuses these indexes plainly or loads the module.
inline constexpr char kNom[] = "TAMSROW";

// What PAD SPACE compares the rest of the longer text with.
constexpr uint16_t kPoidsEspace = 0x0209;

// --- weights -------------------------------------------------------------------------------

// The primary weights of one character: the table's for the pages it holds (Latin, Greek,
// Cyrillic, punctuation, symbols, ligatures, full-width forms), else UCA's implicit weights.
// Those are MariaDB's own for the characters it does not list (CJK ideographs...); the other
// scripts, which MariaDB lists and the table does not hold, get them too: each character is a
// letter of its own, sorted after the table's. Every character beyond the BMP weighs FFFD, as
// in utf8mb4_unicode_ci.
struct Poids {
  const uint16_t *table = nullptr;  // null: the weights are in `propres`
  uint16_t propres[2] = {0, 0};
  int n = 0;
  const uint16_t *donnees() const { return table ? table : propres; }
};

// Two noncharacters, which no text holds, bound the texts starting with a given text: U+FFFE
// weighs less than any character (and than the blanks PAD SPACE adds), U+FFFF more (bornesDebut).
constexpr char32_t kBorneBasse = 0xFFFE;
constexpr char32_t kBorneHaute = 0xFFFF;
constexpr uint16_t kPoidsBorneBasse = 0x0001;
constexpr uint16_t kPoidsBorneHaute = 0xFFFF;

inline void poidsDe(char32_t c, Poids &r) {
  if (c == kBorneBasse || c == kBorneHaute) {
    r.table = nullptr;
    r.propres[0] = c == kBorneBasse ? kPoidsBorneBasse : kPoidsBorneHaute;
    r.n = 1;
    return;
  }
  if (c < 0x10000) {
    const int page = Table::kPage[c >> 8];
    if (page >= 0) {
      const int i = page * 256 + int(c & 0xFF);
      r.table = Table::kValeurs + Table::kDebut[i];
      r.n = Table::kDebut[i + 1] - Table::kDebut[i];
      return;
    }
    const uint16_t base = (c >= 0x3400 && c <= 0x4DB5)   ? 0xFB80
                          : (c >= 0x4E00 && c <= 0x9FA5) ? 0xFB40
                                                         : 0xFBC0;
    r.table = nullptr;
    r.propres[0] = uint16_t(base + (c >> 15));
    r.propres[1] = uint16_t((c & 0x7FFF) | 0x8000);
    r.n = 2;
    return;
  }
  r.table = nullptr;
  r.propres[0] = 0xFFFD;
  r.n = 1;
}

// The weight of each ASCII character (0: it weighs nothing); none weighs more than one.
constexpr std::array<uint16_t, 128> poidsAscii() {
  std::array<uint16_t, 128> r{};
  for (int c = 0; c < 128; ++c)
    r[c] = Table::kDebut[c + 1] > Table::kDebut[c] ? Table::kValeurs[Table::kDebut[c]] : 0;
  return r;
}
inline constexpr std::array<uint16_t, 128> kAscii = poidsAscii();
static_assert(Table::kPage[0] == 0);
static_assert([] {
  for (int c = 0; c < 128; ++c)
    if (Table::kDebut[c + 1] - Table::kDebut[c] > 1) return false;
  return true;
}());

// Characters of a UTF-8 text (SQLite's) or of a QString. A broken sequence reads as U+FFFD.
struct SourceUtf8 {
  const unsigned char *p;
  const unsigned char *fin_;
  bool fin() const { return p >= fin_; }
  char32_t suivant() {
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int n;
    char32_t v;
    if ((c & 0xE0) == 0xC0) {
      n = 1;
      v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      v = c & 0x07;
    } else {
      return 0xFFFD;
    }
    for (int k = 0; k < n; ++k) {
      if (p >= fin_ || (*p & 0xC0) != 0x80) return 0xFFFD;
      v = (v << 6) | (*p++ & 0x3F);
    }
    return v;
  }
};

// The weights of a text one after the other, characters that weigh nothing skipped.
template <class Source>
class Lecteur {
 public:
  explicit Lecteur(Source s) : m_source(s) {}
  int suivant() {  // -1 at the end
    while (m_reste == 0) {
      if (m_source.fin()) return -1;
      poidsDe(m_source.suivant(), m_poids);
      m_i = 0;
      m_reste = m_poids.n;
    }
    --m_reste;
    return m_poids.donnees()[m_i++];
  }

 private:
  Source m_source;
  Poids m_poids;
  int m_i = 0;
  int m_reste = 0;
};

template <class A, class B>
int comparerSources(A a, B b) {
  Lecteur<A> la(a);
  Lecteur<B> lb(b);
  for (;;) {
    int pa = la.suivant();
    int pb = lb.suivant();
    if (pa >= 0 && pb >= 0) {
      if (pa != pb) return pa < pb ? -1 : 1;
      continue;
    }
    // PAD SPACE: the shorter text goes on with blanks.
    for (; pb >= 0; pb = lb.suivant())
      if (pb != kPoidsEspace) return pb > kPoidsEspace ? -1 : 1;
    for (; pa >= 0; pa = la.suivant())
      if (pa != kPoidsEspace) return pa > kPoidsEspace ? 1 : -1;
    return 0;
  }
}

inline int comparerUtf8(void *, int n1, const void *p1, int n2, const void *p2) {
  const auto *a = static_cast<const unsigned char *>(p1);
  const auto *b = static_cast<const unsigned char *>(p2);
  // Equal characters weigh the same: the bytes both texts start with are skipped (back to the
  // start of a character), which spares most of the work between neighbours of an index.
  const int m = std::min(n1, n2);
  int n = 0;
  while (n < m && a[n] == b[n]) ++n;
  while (n > 0 && ((n < n1 && (a[n] & 0xC0) == 0x80) || (n < n2 && (b[n] & 0xC0) == 0x80))) --n;
  // Then ASCII characters that weigh something, one weight each, as long as both texts have some.
  for (; n < m && a[n] < 0x80 && b[n] < 0x80; ++n) {
    const uint16_t pa = kAscii[a[n]];
    const uint16_t pb = kAscii[b[n]];
    if (pa == 0 || pb == 0) break;
    if (pa != pb) return pa < pb ? -1 : 1;
  }
  return comparerSources(SourceUtf8{a + n, a + n1}, SourceUtf8{b + n, b + n2});
}

}  // namespace Collation::Comparaison

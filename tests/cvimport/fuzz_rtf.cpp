// Fuzzing the RTF reader (not run by ctest).
//
// With clang and -DTAMSROW_FUZZ=ON this is a libFuzzer target built with the address and
// undefined-behaviour checks:
//   bench/fuzz_rtf -max_total_time=300 -timeout=2 corpus/ ../tests/fixtures/documents
// Otherwise (g++, or TAMSROW_FUZZ with g++ for the same checks) it mutates the RTF fixtures
// at random for a given time and stops on the first input that takes over a second:
//   bench/fuzz_rtf 300 ../tests/fixtures/documents/*.rtf
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "cvimport/rtf.h"

namespace {

// Reads the bytes with TexteRTF and checks the result character by character. The trap ends the
// process, so libFuzzer records the input as a crash and the standalone loop stops there. A tab
// (0x09) or a null in the text trips it as well, since both are under 0x20 and neither is CR or
// LF.
void lire(const QByteArray &octets) {
  const QString t = ModLectureFic::TexteRTF(octets);
  // Only text comes out: no control character other than the line ends.
  for (QChar c : t)
    if (c.unicode() < 0x20 && c != u'\r' && c != u'\n') __builtin_trap();
}

}  // namespace

// libFuzzer looks this entry point up by its unmangled name, hence extern "C"; main below calls it
// too, so both builds run the same checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, size_t n) {
  // This constructor copies the bytes, so the reader works on memory the process owns and that
  // ends with a null byte.
  const QByteArray octets(reinterpret_cast<const char *>(d), qsizetype(n));
  lire(octets);
  // Mutated inputs often lose the header: read them as a document body as well.
  lire("{\\rtf1\\ansi " + octets);
  // Zero tells libFuzzer that the input may join its corpus.
  return 0;
}

#ifndef TAMSROW_LIBFUZZER
// Standalone loop: picks a seed, mutates it, times the reading, and starts again until the time is
// up. It returns 2 on bad arguments or when no seed could be read, 1 on a slow input, 0 otherwise.
int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s seconds file.rtf...\n", argv[0]);
    return 2;
  }
  // The limit may be a fraction: "0.5" gives 500 ms. Text that is not a number gives 0, and the
  // loop below then makes no try.
  const qint64 limite = qint64(std::atof(argv[1]) * 1000);
  std::vector<QByteArray> graines;
  for (int i = 2; i < argc; ++i) {
    QFile f(QString::fromLocal8Bit(argv[i]));
    if (f.open(QIODevice::ReadOnly)) graines.push_back(f.readAll());
  }
  // au(0) gives 0, so without this exit the loop would index an empty vector.
  if (graines.empty()) return 2;
  static const char *const jetons[] = {"{",
                                       "}",
                                       "\\",
                                       "\\'",
                                       "\\'e9",
                                       "\\u",
                                       "\\u-3913 ",
                                       "\\uc0",
                                       "\\uc5 ",
                                       "\\bin",
                                       "\\bin99999 ",
                                       "\\*",
                                       "\\par",
                                       "\\cell",
                                       "\\row",
                                       "\\f1 ",
                                       "\\f4 ",
                                       "\\v",
                                       "\\plain",
                                       "\\pard",
                                       "\\intbl",
                                       "{\\fonttbl",
                                       "{\\*\\shpinst",
                                       "{\\shptxt ",
                                       "{\\header ",
                                       "{\\footer ",
                                       "{\\*\\footnote ",
                                       "{\\field{\\*\\fldinst ",
                                       "{\\fldrslt ",
                                       "{\\upr",
                                       "{\\*\\ud",
                                       "\\ansicpg932",
                                       "\\ansicpg65001",
                                       "\\fcharset128",
                                       "\\fcharset2",
                                       "\\u55357 ",
                                       "\\u-9000 ",
                                       "\\'83",
                                       "\xc3",
                                       "\x81",
                                       "\\u99999999999999 ",
                                       "\\f-2147483648 ",
                                       "{\\pict ",
                                       "\\~",
                                       "\\-",
                                       "\\_"};
  // The fixed seed makes each run draw the same numbers; the time limit decides how far along that
  // sequence it gets.
  std::mt19937 alea(20240613);
  // A number from 0 to n - 1, and 0 for an empty range, which avoids a modulo by zero.
  auto au = [&](size_t n) { return n ? size_t(alea() % n) : 0; };
  QElapsedTimer total;
  total.start();
  qint64 essais = 0, pire = 0;
  while (total.elapsed() < limite) {
    // The copy shares its bytes with the seed until the first change detaches it, so the seed
    // itself stays intact.
    QByteArray e = graines[au(graines.size())];
    const int mutations = 1 + int(au(12));
    for (int m = 0; m < mutations; ++m) {
      // One more than the size, so that an insertion can also fall after the last byte.
      const size_t p = au(size_t(e.size()) + 1);
      switch (au(6)) {
        case 0:
          if (!e.isEmpty()) e[qsizetype(au(e.size()))] = char(alea());
          break;
        case 1:
          e.insert(qsizetype(p), jetons[au(std::size(jetons))]);
          break;
        case 2:
          e.truncate(qsizetype(p));
          break;
        case 3:
          e.remove(qsizetype(p), qsizetype(au(64)));
          break;
        case 4: {  // a slice of the document repeated
          // Up to 199 bytes repeated up to 20 times, so at most 3,980 bytes go in: enough to pile
          // up groups or rows the seed holds once.
          const QByteArray tranche = e.mid(qsizetype(au(e.size())), qsizetype(au(200)));
          e.insert(qsizetype(p), tranche.repeated(1 + int(au(20))));
          break;
        }
        default:
          // Runs of 1 to 300 of a single brace or backslash, for deep nesting and for closings
          // without an opening.
          e.insert(qsizetype(p), QByteArray(1 + int(au(300)), "{}\\"[au(3)]));
          break;
      }
    }
    // The time covers both readings that the entry point makes, with and without the added header.
    QElapsedTimer t;
    t.start();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(e.constData()), size_t(e.size()));
    const qint64 ms = t.elapsed();
    pire = qMax(pire, ms);
    ++essais;
    if (ms > 1000) {
      QFile f(QStringLiteral("fuzz_rtf-lent.rtf"));
      if (f.open(QIODevice::WriteOnly)) f.write(e);
      std::fprintf(stderr, "input of %lld bytes took %lld ms: saved to fuzz_rtf-lent.rtf\n",
                   static_cast<long long>(e.size()), static_cast<long long>(ms));
      return 1;
    }
  }
  std::printf("%lld inputs in %lld s, slowest %lld ms\n", static_cast<long long>(essais),
              static_cast<long long>(total.elapsed() / 1000), static_cast<long long>(pire));
  return 0;
}
#endif

#include "common/encodage.h"

#include <algorithm>
#include <cstring>

namespace {

// Unicode of the bytes 0x80-0x9F of Windows-1252; 0 where the code page leaves the byte
// undefined (such a byte is read as the C1 control of the same value).
const char16_t kHaut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the valid UTF-8 prefix; `incomplet` tells whether what follows is only the
// start of a sequence cut by the end of the data.
qsizetype prefixeUtf8(const QByteArray &o, bool &incomplet) {
  incomplet = false;
  const auto *p = reinterpret_cast<const unsigned char *>(o.constData());
  const qsizetype n = o.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int suite;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      suite = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      suite = 2;
      if (c == 0xE0) min2 = 0xA0;
      if (c == 0xED) max2 = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      suite = 3;
      if (c == 0xF0) min2 = 0x90;
      if (c == 0xF4) max2 = 0x8F;
    } else {
      return i;
    }
    for (int k = 1; k <= suite; ++k) {
      if (i + k >= n) {
        incomplet = true;
        return i;
      }
      const unsigned char s = p[i + k];
      const unsigned char lo = k == 1 ? min2 : 0x80, hi = k == 1 ? max2 : 0xBF;
      if (s < lo || s > hi) return i;
    }
    i += suite + 1;
  }
  return n;
}

}  // namespace

namespace Systeme {

bool EstUtf8Valide(const QByteArray &octets) {
  bool incomplet;
  return prefixeUtf8(octets, incomplet) == octets.size();
}

QString DecoderOctets(const QByteArray &octets, bool finTronquee) {
  QByteArray o = octets;
  if (o.startsWith("\xEF\xBB\xBF")) o.remove(0, 3);
  bool incomplet;
  const qsizetype valide = prefixeUtf8(o, incomplet);
  if (valide == o.size()) return QString::fromUtf8(o);
  if (finTronquee && incomplet && o.size() - valide <= 3) return QString::fromUtf8(o.left(valide));
  return DepuisCp1252(octets);
}

QChar CaractereCp1252(int code) {
  code &= 0xFF;
  if (code >= 0x80 && code <= 0x9F && kHaut[code - 0x80] != 0) return QChar(kHaut[code - 0x80]);
  return QChar(char16_t(code));
}

int CodeCp1252(QChar qc) {
  const char16_t c = qc.unicode();
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHaut[i] == c) return 0x80 + i;
  if (c >= 0x80 && c <= 0x9F && kHaut[c - 0x80] == 0) return c;
  return -1;
}

QString DepuisCp1252(const QByteArray &octets) {
  QString r(octets.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < octets.size(); ++i) r[i] = CaractereCp1252(uchar(octets.at(i)));
  return r;
}

QByteArray VersCp1252(const QString &texte) {
  QByteArray r(texte.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const int code = CodeCp1252(texte.at(i));
    r[i] = char(code < 0 ? '?' : code);
  }
  return r;
}

}  // namespace Systeme

namespace Systeme {

namespace {

// Bytes of the first kilobytes that decide a form without a mark.
constexpr qsizetype kEchantillon = 4096;

// UTF-32 in byte order `le`: every unit a code point (high byte 0, next at most 0x10), and
// at least half of them Latin characters (the two middle bytes 0, the low one not).
bool ressembleUtf32(const unsigned char *p, qsizetype n, bool le) {
  const qsizetype unites = n / 4;
  if (unites == 0) return false;
  qsizetype latins = 0;
  for (qsizetype k = 0; k < unites; ++k) {
    const unsigned char *u = p + 4 * k;
    const unsigned char b0 = le ? u[0] : u[3], b1 = le ? u[1] : u[2], b2 = le ? u[2] : u[1],
                        b3 = le ? u[3] : u[0];
    if (b3 != 0 || b2 > 0x10) return false;
    if (b2 == 0 && b1 == 0 && b0 != 0) ++latins;
  }
  return latins * 2 >= unites;
}

}  // namespace

FormeUnicode DetecterFormeUnicode(const QByteArray &debut, int *marque) {
  if (marque) *marque = 0;
  const auto *p = reinterpret_cast<const unsigned char *>(debut.constData());
  const qsizetype n = std::min(debut.size(), kEchantillon);
  auto avecMarque = [&](FormeUnicode f, int longueur) {
    if (marque) *marque = longueur;
    return f;
  };
  if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0 &&
      ressembleUtf32(p + 4, n - 4, true))
    return avecMarque(FormeUnicode::Utf32LE, 4);
  if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
    return avecMarque(FormeUnicode::Utf32BE, 4);
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return avecMarque(FormeUnicode::Utf16LE, 2);
  if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return avecMarque(FormeUnicode::Utf16BE, 2);
  if (n < 2 || !std::memchr(p, 0, std::size_t(n))) return FormeUnicode::Aucune;
  if (ressembleUtf32(p, n, true)) return FormeUnicode::Utf32LE;
  if (ressembleUtf32(p, n, false)) return FormeUnicode::Utf32BE;
  // UTF-16: the NUL bytes on one side of the units only, on a good part of them.
  const qsizetype unites = n / 2;
  qsizetype hautNul = 0, basNul = 0;
  for (qsizetype k = 0; k < unites; ++k) {
    const unsigned char a = p[2 * k], b = p[2 * k + 1];
    if (b == 0 && a != 0) ++hautNul;
    if (a == 0 && b != 0) ++basNul;
  }
  if (hautNul * 10 >= unites * 3 && basNul * 50 <= unites) return FormeUnicode::Utf16LE;
  if (basNul * 10 >= unites * 3 && hautNul * 50 <= unites) return FormeUnicode::Utf16BE;
  return FormeUnicode::Aucune;
}

QStringDecoder DecodeurUnicode(FormeUnicode forme) {
  const auto drapeaux = QStringConverter::Flag::ConvertInitialBom;
  switch (forme) {
    case FormeUnicode::Utf16LE:
      return QStringDecoder(QStringConverter::Utf16LE, drapeaux);
    case FormeUnicode::Utf16BE:
      return QStringDecoder(QStringConverter::Utf16BE, drapeaux);
    case FormeUnicode::Utf32LE:
      return QStringDecoder(QStringConverter::Utf32LE, drapeaux);
    case FormeUnicode::Utf32BE:
      return QStringDecoder(QStringConverter::Utf32BE, drapeaux);
    case FormeUnicode::Aucune:
      break;
  }
  return QStringDecoder();
}

}  // namespace Systeme

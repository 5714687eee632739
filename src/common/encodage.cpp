#include "common/encodage.h"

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

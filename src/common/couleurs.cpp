// Colour parts, action-type colours and the file-name encoding of link addresses.
#include "common/chaines.h"

namespace TraitementChaines {

namespace {

// Unicode of the bytes 0x80-0x9F of the Windows Western code page (0 where undefined;
// those bytes stand for the C1 control of the same value).
const char16_t kCp1252Haut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code of a character in the Western code page, or -1 when it has none.
int codeCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kCp1252Haut[i] == c) return 0x80 + i;
  if (c >= 0x80 && c <= 0x9F && kCp1252Haut[c - 0x80] == 0) return c;
  return -1;
}

QChar depuisCp1252(int code) {
  if (code >= 0x80 && code <= 0x9F && kCp1252Haut[code - 0x80] != 0)
    return QChar(kCp1252Haut[code - 0x80]);
  return QChar(char16_t(code));
}

const char kHex[] = "0123456789ABCDEF";

int valeurHex(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

int Rouge(int couleur) {
  return couleur & 0xFF;
}
int Vert(int couleur) {
  return (couleur & 0xFF00) / 256;
}
int Bleu(int couleur) {
  return (couleur & 0xFF0000) / 65536;
}

QString CouleurTypeAction(const QString &typeAction) {
  static const std::pair<const char16_t *, const char *> couleurs[] = {
      {u"Contact téléphonique", "3355CC"},
      {u"Contact E-mail", "3355CC"},
      {u"Réunion", "009000"},
      {u"Rendez-vous / Entretien", "009000"},
      {u"Contact SMS", "63D0C1"},
      {u"Bon de commande / Devis", "900000"},
      {u"Facturation / Règlement", "900000"},
      {u"Avis positif", "00C000"},
      {u"Avis négatif", "C00000"}};
  for (const auto &[type, couleur] : couleurs)
    if (typeAction == QString::fromUtf16(type)) return QString::fromLatin1(couleur);
  return QStringLiteral("000000");
}

QString EncoderURL(const QString &texte) {
  QString r;
  r.reserve(texte.size() * 3);
  for (const QChar qc : texte) {
    const char16_t c = qc.unicode();
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
      r += qc;
    } else if (c == u' ') {
      r += QLatin1Char('+');
    } else if (const int code = codeCp1252(c); code >= 0) {
      r += QLatin1Char('%');
      r += QLatin1Char(kHex[code >> 4]);
      r += QLatin1Char(kHex[code & 15]);
    } else {
      // Outside the Western code page: "%u" and four hex digits, so that any file name
      // comes back whole from DecoderURL.
      r += QLatin1String("%u");
      for (int decalage = 12; decalage >= 0; decalage -= 4)
        r += QLatin1Char(kHex[(c >> decalage) & 15]);
    }
  }
  return r;
}

QString DecoderURL(const QString &texte) {
  QString r;
  r.reserve(texte.size());
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texte.at(i);
    if (c == QLatin1Char('+')) {
      r += QLatin1Char(' ');
      continue;
    }
    if (c == QLatin1Char('%')) {
      if (i + 2 <= n - 1) {
        const int h = valeurHex(texte.at(i + 1)), l = valeurHex(texte.at(i + 2));
        if (h >= 0 && l >= 0) {
          r += depuisCp1252(h * 16 + l);
          i += 2;
          continue;
        }
      }
      if (i + 5 <= n - 1 && texte.at(i + 1) == QLatin1Char('u')) {
        int v = 0;
        bool ok = true;
        for (int k = 2; k <= 5 && ok; ++k) {
          const int d = valeurHex(texte.at(i + k));
          ok = d >= 0;
          v = v * 16 + d;
        }
        if (ok) {
          r += QChar(char16_t(v));
          i += 5;
          continue;
        }
      }
    }
    r += c;
  }
  return r;
}

}  // namespace TraitementChaines

// Colour parts, action-type colours and the file-name encoding of link addresses.
#include "common/chaines.h"
#include "common/encodage.h"

namespace TraitementChaines {

namespace {

// Upper case only, in step with valeurHex, which reads no lower-case digit.
const char kHex[] = "0123456789ABCDEF";

// Gives -1 for a character that is no digit, lower-case a to f included, so DecoderURL leaves
// "%e9" as it stands.
int valeurHex(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

// Red is in the low byte, green in the next and blue in the third: 0xCC5533 gives 0x33, 0x55 and
// 0xCC.
int Rouge(int couleur) {
  return couleur & 0xFF;
}
int Vert(int couleur) {
  return (couleur & 0xFF00) / 256;
}
int Bleu(int couleur) {
  return (couleur & 0xFF0000) / 65536;
}

// The label must match exactly, case and accents included; any other text gets "000000".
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

// Only unaccented letters and digits pass unchanged. A typed "+" or "%" is escaped too ("%2B",
// "%25"), so in the result "+" can only mean a blank and "%" can only open an escape.
QString EncoderURL(const QString &texte) {
  QString r;
  r.reserve(texte.size() * 3);
  for (const QChar qc : texte) {
    const char16_t c = qc.unicode();
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
      r += qc;
    } else if (c == u' ') {
      r += QLatin1Char('+');
    } else if (const int code = Systeme::CodeCp1252(qc); code >= 0) {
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

// Reverses EncoderURL in one pass. An escape that is cut short or holds a bad digit is not an
// error: its "%" is copied and reading goes on with the next character.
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
          r += Systeme::CaractereCp1252(h * 16 + l);
          i += 2;
          continue;
        }
      }
      // No clash with the two-digit form tried above, since "u" is no hex digit.
      if (i + 5 <= n - 1 && texte.at(i + 1) == QLatin1Char('u')) {
        int v = 0;
        bool ok = true;
        // Stops at the first bad digit; v is then meaningless and is dropped because ok is false.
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

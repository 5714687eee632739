/*
 * Filters a text character by character against a fixed set, then shortens the blanks that dropped
 * characters leave side by side.
 */
#include "courrierrecu/nomvalide.h"

namespace CourrierRecu {

QString FileNValide(const QString &texte) {
  static const QString accents =
      QStringLiteral("áàâäãåçéèêëíìîïñóòôöõúùûüýÿæœÁÀÂÄÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸÆŒ@°._'()]{}- ");
  QString r;
  r.reserve(texte.size());
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
        accents.contains(c))
      r += c;
  }
  // Two single passes: "a / b" loses its slash and ends as "a b"; four blanks end as one, five as
  // two.
  r.replace(QStringLiteral("   "), QStringLiteral(" "));
  r.replace(QStringLiteral("  "), QStringLiteral(" "));
  return r;
}

}  // namespace CourrierRecu

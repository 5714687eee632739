/*
 * Derives a short key from the card's fields and looks up its first two characters in the table of
 * places to position the cross. A postal code of five characters, blanks removed, comes first;
 * otherwise the telephone prefix, then the domains, are tried.
 */
#include "companies/deduireregion.h"

#include <QStringList>

#include "common/chaines.h"

namespace ReglesCarte {

Region DeduireRegion(const QString &cp, const QString &telephone, const QString &email,
                     const QString &siteWeb, const QString &ville) {
  Region r;
  QString cle = cp;
  cle.remove(QLatin1Char(' '));
  if (cle.size() != 5) cle.clear();
  if (cle.isEmpty()) {
    const QString t = TraitementChaines::NormaliserChaine(telephone).left(5);
    if (t == QLatin1String("00331"))
      cle = QStringLiteral("75");
    else if (t == QLatin1String("00334"))
      cle = QStringLiteral("69");
    else if (t == QLatin1String("00333"))
      cle = QStringLiteral("57");
    else if (t == QLatin1String("00335"))
      cle = QStringLiteral("33");
    // Each later match overwrites the key, so a domain wins over the telephone.
    const auto domaine = [&](const char *suffixe, const char *code) {
      const QString s = QString::fromLatin1(suffixe);
      if (email.right(3) == s || siteWeb.contains(s)) cle = QString::fromLatin1(code);
    };
    domaine(".ch", "CH");
    domaine(".uk", "WS");
    domaine(".lu", "LU");
    domaine(".be", "BE");
  }
  // The town is read only when a key already exists; its number then replaces that key, even one
  // from a postal code.
  if (!cle.isEmpty()) {
    // A town field that begins with a number gives the key.
    if (const double n = TraitementChaines::NombreEnTete(ville); n > 0)
      cle = QString::number(n, 'g', 15);
    if (cle.startsWith(QLatin1String("F-")) && cle.size() > 3) cle = cle.mid(2);
    const QString tete = cle.left(2);
    for (const Lieu &l : Dept()) {
      if (l.cle != tete) continue;
      r.croix = true;
      r.x = l.x;
      r.y = l.y;
    }
  }
  r.cleCherchee = cle;
  // "69003" is looked up as "69" and kept whole; "CH" is emptied.
  r.cleRegion = cle.size() == 2 ? QString() : cle;
  return r;
}

}  // namespace ReglesCarte

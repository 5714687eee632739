#pragma once
// Where the company card's map puts its cross: a French department from the postal code, or,
// without a usable postal code, a region from the telephone's international prefix or a
// country from the e-mail or web domain. Plain rules: the card places the picture.
#include <QList>
#include <QString>

#include "common/lieuxcarte.h"

namespace ReglesCarte {

// What a run of DeduireRegion leaves.
struct Region {
  // CleRegion: the key looked up; empty when none was found or when it had
  // exactly two characters (a place guessed from the telephone or a domain).
  QString cleRegion;
  bool croix = false;  // the cross is shown at (x, y)
  int x = 0;
  int y = 0;
  // The key that was looked up, before it was emptied (for the trace and the tests).
  QString cleCherchee;
};

// Reads the card's fields; changes none of them.
Region DeduireRegion(const QString &cp, const QString &telephone, const QString &email,
                     const QString &siteWeb, const QString &ville);

}  // namespace ReglesCarte

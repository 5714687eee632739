#pragma once
// Where the company card's map puts its cross: a French department from the postal code, or,
// without a usable postal code, a region from the telephone's international prefix or a
// country from the e-mail or web domain. Plain rules: the card places the picture.
#include <QList>
#include <QString>

namespace ReglesCarte {

// One place of the map grid: its two-character key and its column and row.
struct Lieu {
  QString cle;
  int x = 0;
  int y = 0;
};
// The fixed list of map places (the hidden place list), 104 items in their order. The statistics
// screen reads the same list for its own map.
const QList<Lieu> &Dept();
// The items as the hidden list holds them: key, ";", x, ";", y.
QStringList ItemsDept();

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

// The cross's place on a map picture: one grid step is `pas` pixels from (origineX, origineY).
// The Europe picture shipped under share/images/ is drawn on this grid.
constexpr double PasGrille = 85.0 / 15.0;  // 85 twips
constexpr double OrigineGrilleX = 200.0 / 15.0;
constexpr double OrigineGrilleY = 245.0 / 15.0;

}  // namespace ReglesCarte

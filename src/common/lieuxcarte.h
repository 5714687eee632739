#pragma once
// The places of the map grid shared by the company card's map and the statistics screen's map:
// a French department (or a neighbouring country or area) and its cell on the grid the shipped
// map pictures are drawn on.
#include <QList>
#include <QString>
#include <QStringList>

namespace ReglesCarte {

// One place of the map grid: its two-character key and its column and row.
struct Lieu {
  QString cle;
  int x = 0;
  int y = 0;
};
// The fixed list of map places (the hidden place list), 104 items in their order.
const QList<Lieu> &Dept();
// The items as the hidden list holds them: key, ";", x, ";", y.
QStringList ItemsDept();

// The cross's place on the company card's map picture: one grid step is `pas` pixels from
// (origineX, origineY). The Europe picture shipped under share/images/ is drawn on this grid.
constexpr double PasGrille = 85.0 / 15.0;  // 85 twips
constexpr double OrigineGrilleX = 200.0 / 15.0;
constexpr double OrigineGrilleY = 245.0 / 15.0;

}  // namespace ReglesCarte

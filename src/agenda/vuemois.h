#pragma once
// The month view's rules: the six-by-seven grid of days (column 0 Monday), which cells show a
// day of the consulted month, where an event's box goes and how a day's boxes stack, and on
// which days a recurring record is drawn. Positions in twips.
#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

#include "common/principale.h"

// What the month build reads of its panel (twips of the widget holding the boxes).
struct GeometrieMois {
  QRect cadre;                     // FrameMois
  std::array<QRect, 42> cellules;  // CJ(0) .. CJ(41), relative to the frame
};

namespace ReglesMois {

constexpr int NbCellules = 42;
constexpr int HauteurCadre = 270;      // an event's box
constexpr int HauteurRecurrent = 255;  // a recurring box
constexpr int PasEmpilement = 255;

// Index (0 to 6) of the cell of day 1 of the month of `jour`.
int Decalage(const QDate &jour);
// The day of the month cell `i` holds (may be past the month's end, or below 1).
int JourCellule(int i, int decalage);
// Whether cell `i` shows a day of the month of `jour`.
bool CelluleVisible(int i, int decalage, const QDate &jour);
// The day number label of cell `i`: "" before day 1.
QString TexteNumJour(int i, int decalage);
// The date cell `i` holds, invalid when it holds none.
QDate DateCellule(int i, int decalage, const QDate &jour);

// The first and last-plus-one day of the month of `jour`.
QDate PremierJour(const QDate &jour);
QDate MoisSuivant(const QDate &jour);

// Where the box of cell `c` starts, before stacking (height 270).
QRect PlaceCadre(const GeometrieMois &g, int c);
// How far below that place a new box goes, given the places of the boxes already loaded in
// index order: each box at the same left and at the current offset moves it one step down,
// until the cell is full (the last place then stays, each new box in front of the last).
int DecalageEmpile(const QList<QRect> &existants, const QRect &nouveau, int hauteurCellule);

// Whether a recurring record is drawn on day `jour`: its weekday, on or before its end,
// after the day it was entered.
bool RecurrentCeJour(const Principale::Recurrent &r, const QDate &jour);

QString TitreMois(const QDate &jour);  // "décembre 2010"
QString TexteCadre(const QString &libelle, const QString &titre);
QString TexteRecurrent(const QString &detail);

}  // namespace ReglesMois

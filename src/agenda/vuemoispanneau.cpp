/*
 * Builds the month grid once, then moves, renumbers, shows or hides its cells as the size or the
 * month changes. Places are designed in twips: echelle() stretches them and turns them into pixels
 * for the widgets, and geometrie() turns the widgets' pixels back into twips. ReglesMois decides
 * which cells show and what number each bears, so no calendar arithmetic is done here.
 */
#include "agenda/vuemoispanneau.h"

#include <QFrame>
#include <QLabel>
#include <cmath>

#include "common/fenetres.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// Row tops in twips, listed because the step is uneven: 1230 and 1215 by turns, which leaves 75 or
// 60 twips under a cell 1155 high.
constexpr int HautsLignes[6] = {60, 1290, 2505, 3735, 4950, 6180};

QRect pxMois(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.x()), TwipsEnPixels(twips.y()), TwipsEnPixels(twips.width()),
               TwipsEnPixels(twips.height()));
}

QRect twipsMois(const QRect &px) {
  return QRect(PixelsEnTwips(px.x()), PixelsEnTwips(px.y()), PixelsEnTwips(px.width()),
               PixelsEnTwips(px.height()));
}

}  // namespace

QRect PanneauMois::PlaceCadre() {
  return QRect(75, 1230, 11535, 7395);
}

// Cell 9 is row 1, column 2: x = 1110 + 1485 * 2 = 4080, y = 1290. The row is held within 0 to 5
// but the column is not, so `i` must not be negative.
QRect PanneauMois::PlaceCellule(int i) {
  const int ligne = qBound(0, i / 7, 5), colonne = i % 7;
  return QRect(1110 + 1485 * colonne, HautsLignes[ligne], 1425, 1155);
}

PanneauMois::PanneauMois(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrameMois"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setGeometry(pxMois(PlaceCadre()));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(9);
  police.setBold(true);
  for (int i = 0; i < ReglesMois::NbCellules; ++i) {
    const int colonne = i % 7;
    // Saturday &H00FFE7E0&, Sunday &H00FFE0D0& (blue, green, red bytes).
    const QString fond = colonne == 5   ? QStringLiteral("#e0e7ff")
                         : colonne == 6 ? QStringLiteral("#d0e0ff")
                                        : QStringLiteral("white");
    auto *cj = new QFrame(this);
    cj->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border: 1px solid #c0c0c0; }").arg(fond));
    // Clicks pass through the cell, and through its number below, to the panel itself.
    cj->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cellules[size_t(i)] = cj;
    auto *n = new QLabel(QStringLiteral("00"), this);
    n->setFont(police);
    n->setStyleSheet(QStringLiteral("color: #6070a0;"));
    n->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    n->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_numeros[size_t(i)] = n;
  }
  // Comes after the loop because it places every cell and number through the stored pointers.
  echelle(1.0, 1.0);
  hide();
}

QRect PanneauMois::px(const QRect &twips) const {
  // The edges are rounded, not the width, so rounding does not build up from cell to cell. At 1.5,
  // cell 0 runs from 1665 to 3803 (from 3802.5) and its width is the difference, 2138.
  const int g = int(std::lround(twips.left() * m_sx)), h = int(std::lround(twips.top() * m_sy));
  const int d = int(std::lround((twips.left() + twips.width()) * m_sx));
  const int b = int(std::lround((twips.top() + twips.height()) * m_sy));
  return pxMois(QRect(g, h, d - g, b - h));
}

void PanneauMois::echelle(double sx, double sy) {
  m_sx = sx;
  m_sy = sy;
  for (int i = 0; i < ReglesMois::NbCellules; ++i) {
    const QRect c = px(PlaceCellule(i));
    m_cellules[size_t(i)]->setGeometry(c);
    // The day number in the cell's bottom right corner, at its own size.
    const QSize n(TwipsEnPixels(540), TwipsEnPixels(255));
    m_numeros[size_t(i)]->setGeometry(QRect(c.right() - TwipsEnPixels(60) - n.width(),
                                            c.bottom() - TwipsEnPixels(45) - n.height(), n.width(),
                                            n.height()));
  }
}

void PanneauMois::afficherMois(const QDate &jour, int decalage) {
  for (int i = 0; i < ReglesMois::NbCellules; ++i) {
    const bool visible = ReglesMois::CelluleVisible(i, decalage, jour);
    m_cellules[size_t(i)]->setVisible(visible);
    m_numeros[size_t(i)]->setText(ReglesMois::TexteNumJour(i, decalage));
    m_numeros[size_t(i)]->setVisible(visible);
  }
}

GeometrieMois PanneauMois::geometrie() const {
  GeometrieMois g;
  g.cadre = twipsMois(geometry());
  for (int i = 0; i < ReglesMois::NbCellules; ++i)
    g.cellules[size_t(i)] = twipsMois(m_cellules[size_t(i)]->geometry());
  return g;
}

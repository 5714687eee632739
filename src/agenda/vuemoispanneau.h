#pragma once
// The month view's panel `FrameMois`: 42 day cells `CJ` (six rows, column 0 Monday, the
// Saturday and Sunday columns tinted) with their day numbers `NumJour`. It covers the week
// panel while the month is shown; the boxes are drawn above it.
#include <QDate>
#include <QRect>
#include <QWidget>
#include <array>

#include "agenda/vuemois.h"

class QFrame;
class QLabel;

class PanneauMois : public QWidget {
  Q_OBJECT
 public:
  explicit PanneauMois(QWidget *parent = nullptr);

  static QRect PlaceCadre();         // FrameMois, twips of the holding widget
  static QRect PlaceCellule(int i);  // CJ(i), twips of the frame

  QFrame *CJ(int i) const { return m_cellules.at(size_t(i)); }
  QLabel *NumJour(int i) const { return m_numeros.at(size_t(i)); }

  // Shows the days of the month of `jour` (day 1 in cell `decalage`).
  void afficherMois(const QDate &jour, int decalage);
  // Positions read back from the controls.
  GeometrieMois geometrie() const;
  // The cells at their design places stretched by `sx` across and `sy` down (1 at design);
  // the frame itself is placed by its holder.
  void echelle(double sx, double sy);

 private:
  QRect px(const QRect &twips) const;
  double m_sx = 1.0, m_sy = 1.0;
  std::array<QFrame *, 42> m_cellules{};
  std::array<QLabel *, 42> m_numeros{};
};

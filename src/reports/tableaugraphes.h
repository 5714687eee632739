#pragma once
// The dashboard's drawn panels: a chart of twelve monthly bars (one or two series) and the map
// of companies by area. They only draw what the window gives them and tell where the mouse is.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>

#include "reports/tableauregles.h"

class GrapheMois : public QWidget {
  Q_OBJECT
 public:
  explicit GrapheMois(QWidget *parent = nullptr);

  void definirLibelles(const QStringList &mois);
  // Bar heights of series 0 or 1 as fractions of the tallest; a flat bar for 0.
  void definirSerie(int serie, const std::array<double, 12> &hauteurs);
  void effacerSerie(int serie);
  void definirCouleurs(int serie, const QColor &fond, const QColor &bord);
  std::array<double, 12> hauteurs(int serie) const { return m_hauteurs[serie]; }
  bool serieVisible(int serie) const { return m_visible[serie]; }
  // Where bar `colonne` of series `serie` is drawn (for the tests' clicks and hovers).
  QRect rectBarre(int serie, int colonne) const;
  // The area of the twelve columns.
  QRect zoneColonnes() const;

 signals:
  // The mouse moved over column `colonne` (0 to 11); `position` in this widget.
  void survol(int colonne, const QPoint &position);
  void clic();

 protected:
  void paintEvent(QPaintEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

 private:
  QStringList m_mois;
  std::array<std::array<double, 12>, 2> m_hauteurs{};
  std::array<bool, 2> m_visible{true, false};
  std::array<QColor, 2> m_fond{QColor(170, 187, 238), QColor(255, 192, 128)};
  std::array<QColor, 2> m_bord{QColor(51, 85, 204), QColor(192, 64, 0)};
};

class CarteZones : public QWidget {
  Q_OBJECT
 public:
  explicit CarteZones(QWidget *parent = nullptr);

  void definirMarqueurs(const QList<ReglesTableau::Marqueur> &marqueurs);
  const QList<ReglesTableau::Marqueur> &marqueurs() const { return m_marqueurs; }
  // A grid point (in cells) in this widget, and the cell under a point of this widget.
  QPointF versEcran(double colonne, double ligne) const;
  QPoint caseSous(const QPoint &position) const;

 signals:
  void survol(int colonne, int ligne, const QPoint &position);
  void clic();

 protected:
  void paintEvent(QPaintEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

 private:
  QRectF zoneImage() const;

  QPixmap m_image;
  QList<ReglesTableau::Marqueur> m_marqueurs;
};

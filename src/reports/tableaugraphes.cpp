/*
 * Paints two panels, twelve monthly bars and a map with markers, and turns mouse movement into
 * column or cell numbers for whoever listens. The setters store what they are given and ask for a
 * repaint; nothing is drawn outside paintEvent. In each panel painting and hit-testing start from
 * the same rectangle, zoneColonnes or zoneImage, recomputed from the current size, so they stay in
 * step after a resize. Neither class checks a series number, so callers must pass 0 or 1.
 */
#include "reports/tableaugraphes.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/plateforme.h"

namespace {

// The map picture's grid: columns and rows of the area cells it is drawn on.
constexpr double tableauGraphes_colonnes = 22.0;
constexpr double tableauGraphes_lignes = 18.0;
constexpr int tableauGraphes_basLibelles = 18;  // room for the month captions under the bars

}  // namespace

// --- the monthly chart ---------------------------------------------------------------------

GrapheMois::GrapheMois(QWidget *parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is held, and survol would not
  // follow a plain hover.
  setMouseTracking(true);
  setMinimumHeight(110);
  // Qt no longer clears the background before painting, so paintEvent has to fill the whole widget
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GrapheMois::definirLibelles(const QStringList &mois) {
  m_mois = mois;
  update();
}

void GrapheMois::definirSerie(int serie, const std::array<double, 12> &hauteurs) {
  m_hauteurs[serie] = hauteurs;
  m_visible[serie] = true;
  update();
}

void GrapheMois::effacerSerie(int serie) {
  m_hauteurs[serie] = {};
  // Series 0 stays visible when cleared and shows flat bars; series 1 disappears until
  // definirSerie is called again.
  m_visible[serie] = serie == 0;
  update();
}

void GrapheMois::definirCouleurs(int serie, const QColor &fond, const QColor &bord) {
  m_fond[serie] = fond;
  m_bord[serie] = bord;
  update();
}

QRect GrapheMois::zoneColonnes() const {
  return rect().adjusted(6, 8, -6, -tableauGraphes_basLibelles);
}

QRect GrapheMois::rectBarre(int serie, int colonne) const {
  const QRect z = zoneColonnes();
  const double pas = z.width() / 12.0;
  const double pleine = z.height() - 12.0;  // the tallest bar leaves a margin at the top
  const double h = std::max(1.0, m_hauteurs[serie][colonne] * pleine);
  // With columns 50 pixels wide, series 0 covers 7.5 to 37.5 of its column and series 1 covers
  // 22.5 to 42.5, so the two overlap on purpose of comparison.
  const double gauche = z.left() + colonne * pas + (serie == 0 ? pas * 0.15 : pas * 0.45);
  const double largeur = serie == 0 ? pas * 0.6 : pas * 0.4;
  return QRectF(gauche, z.bottom() + 1 - h, largeur, h).toRect();
}

void GrapheMois::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(247, 250, 255));
  p.setPen(QColor(176, 192, 222));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect z = zoneColonnes();
  p.setPen(QColor(225, 231, 242));
  for (int i = 1; i < 4; ++i) {
    // The quarters use the same height less 12 as rectBarre, so a bar of 0.5 ends at the middle
    // line.
    const int y = z.bottom() - int((z.height() - 12) * i / 4.0);
    p.drawLine(z.left(), y, z.right(), y);
  }
  // Series 1 comes second and is therefore painted over series 0 where they overlap.
  for (int s = 0; s < 2; ++s) {
    if (!m_visible[s]) continue;
    p.setPen(m_bord[s]);
    p.setBrush(m_fond[s]);
    for (int c = 0; c < 12; ++c) p.drawRect(rectBarre(s, c).adjusted(0, 0, -1, -1));
  }
  p.setPen(QColor(120, 130, 150));
  p.drawLine(z.left(), z.bottom() + 1, z.right(), z.bottom() + 1);
  QFont f = font();
  f.setPointSizeF(f.pointSizeF() * 0.85);
  p.setFont(f);
  p.setPen(QColor(60, 70, 90));
  const double pas = z.width() / 12.0;
  for (int c = 0; c < 12 && c < m_mois.size(); ++c)
    p.drawText(QRectF(z.left() + c * pas, z.bottom() + 2, pas, tableauGraphes_basLibelles - 2),
               Qt::AlignCenter, m_mois.at(c));
}

void GrapheMois::mouseMoveEvent(QMouseEvent *e) {
  const QRect z = zoneColonnes();
  const QPoint pos = e->position().toPoint();
  // The position is taken relative to the columns, not the widget; Colonne clamps it, so the side
  // margins report column 0 or 11.
  emit survol(ReglesTableau::Colonne(pos.x() - z.left(), z.width()), pos);
  e->accept();
}

void GrapheMois::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) emit clic();
  e->accept();
}

// --- the map -------------------------------------------------------------------------------

CarteZones::CarteZones(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setMinimumSize(200, 160);
  m_image = QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/CarteStats.png"));
}

void CarteZones::definirMarqueurs(const QList<ReglesTableau::Marqueur> &marqueurs) {
  m_marqueurs = marqueurs;
  update();
}

QRectF CarteZones::zoneImage() const {
  // The smaller step keeps the cells square and centres the picture: a widget of 440 by 400 gives
  // a step of 20, a picture of 440 by 360 and 20 free pixels above and below.
  const double pas = std::min(width() / tableauGraphes_colonnes, height() / tableauGraphes_lignes);
  const double l = pas * tableauGraphes_colonnes, h = pas * tableauGraphes_lignes;
  return QRectF((width() - l) / 2.0, (height() - h) / 2.0, l, h);
}

QPointF CarteZones::versEcran(double colonne, double ligne) const {
  const QRectF z = zoneImage();
  const double pas = z.width() / tableauGraphes_colonnes;
  return {z.left() + colonne * pas, z.top() + ligne * pas};
}

QPoint CarteZones::caseSous(const QPoint &position) const {
  const QRectF z = zoneImage();
  const double pas = z.width() / tableauGraphes_colonnes;
  if (pas <= 0) return {-1, -1};
  // Flooring, unlike a plain cast, sends a point just left of or above the picture to -1 instead
  // of cell 0. Points outside the picture are not clamped, so the receiver must accept cells off
  // the grid.
  return {int(std::floor((position.x() - z.left()) / pas)),
          int(std::floor((position.y() - z.top()) / pas))};
}

void CarteZones::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.fillRect(rect(), QColor(214, 232, 246));
  if (!m_image.isNull()) p.drawPixmap(zoneImage(), m_image, QRectF(m_image.rect()));
  const double pas = zoneImage().width() / tableauGraphes_colonnes;
  const double d = std::max(4.0, pas * 0.3);
  for (const ReglesTableau::Marqueur &m : m_marqueurs) {
    if (m.client) {
      p.setPen(QColor(192, 64, 0));
      p.setBrush(QColor(224, 96, 0));
    } else {
      p.setPen(QColor(40, 60, 130));
      p.setBrush(QColor(90, 120, 210));
    }
    // The marker's point is the top left corner of its circle, not the centre.
    p.drawEllipse(QRectF(versEcran(m.x, m.y), QSizeF(d, d)));
  }
}

void CarteZones::mouseMoveEvent(QMouseEvent *e) {
  const QPoint pos = e->position().toPoint();
  const QPoint c = caseSous(pos);
  emit survol(c.x(), c.y(), pos);
  e->accept();
}

void CarteZones::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) emit clic();
  e->accept();
}

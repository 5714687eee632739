#pragma once
// The page a print preview shows, cut out of its window, to compare it with the file printed
// (support/textepdf.h measures both). Header only: the tests that include it link
// Qt6::PrintSupport (tamsrow_ui).
#include <QCoreApplication>
#include <QImage>
#include <QPrintPreviewWidget>

namespace Support {

// The first page of the preview `vue`, alone and whole in its view, as it draws it: the page is
// the white area of the view (the view's background and the page's shadow are grey). Null when
// no page shows.
inline QImage pageApercu(QPrintPreviewWidget *vue) {
  if (!vue || vue->pageCount() < 1) return {};
  vue->setViewMode(QPrintPreviewWidget::SinglePageView);
  vue->setZoomMode(QPrintPreviewWidget::FitInView);
  vue->setCurrentPage(1);
  QCoreApplication::processEvents();
  const QImage image = vue->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int gauche = image.width(), haut = image.height(), droite = -1, bas = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto *ligne = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((ligne[x] & 0xFFFFFF) != 0xFFFFFF) continue;
      gauche = std::min(gauche, x);
      droite = std::max(droite, x);
      haut = std::min(haut, y);
      bas = std::max(bas, y);
    }
  }
  if (droite < 0) return {};
  return image.copy(gauche, haut, droite - gauche + 1, bas - haut + 1);
}

}  // namespace Support

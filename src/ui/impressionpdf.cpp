#include "ui/impressionpdf.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <QImage>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "common/journal.h"

namespace ImpressionPdf {

namespace {

// Enough for print; a printer of 1200 dots per inch would need pictures of half a gigabyte.
constexpr int kResolutionMax = 300;
// The preview keeps a picture of each page while it shows: enough for a screen.
constexpr int kResolutionApercu = 150;

QImage imageDePage(poppler::page *page, int resolution) {
  poppler::page_renderer rendu;
  rendu.set_render_hints(poppler::page_renderer::antialiasing |
                         poppler::page_renderer::text_antialiasing |
                         poppler::page_renderer::text_hinting);
  rendu.set_image_format(poppler::image::format_argb32);
  const poppler::image img = rendu.render_page(page, resolution, resolution);
  if (!img.is_valid()) return {};
  return QImage(reinterpret_cast<const uchar *>(img.const_data()), img.width(), img.height(),
                img.bytes_per_row(), QImage::Format_ARGB32)
      .copy();
}

}  // namespace

bool Dessiner(const QByteArray &pdf, QPrinter *imprimante) {
  if (!imprimante || pdf.isEmpty()) return false;
  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
  if (!doc || doc->is_locked() || doc->pages() < 1) {
    Systeme::LogError(QStringLiteral("ImpressionPdf.Dessiner"), 0,
                      QStringLiteral("Document à imprimer illisible"));
    return false;
  }
  const int premiere = imprimante->fromPage() > 0 ? imprimante->fromPage() - 1 : 0;
  const int derniere = imprimante->toPage() > 0 ? std::min(imprimante->toPage(), doc->pages()) - 1
                                                : doc->pages() - 1;
  if (premiere > derniere) return false;
  const bool apercu =
      imprimante->paintEngine() && imprimante->paintEngine()->type() == QPaintEngine::Picture;
  const int resolution =
      std::min(imprimante->resolution(), apercu ? kResolutionApercu : kResolutionMax);
  QPainter peintre;
  bool ok = peintre.begin(imprimante);
  for (int i = premiere; ok && i <= derniere; ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    const QImage image = page ? imageDePage(page.get(), resolution) : QImage();
    if (image.isNull()) {
      ok = false;
      break;
    }
    if (i > premiere && !imprimante->newPage()) {
      ok = false;
      break;
    }
    // The painter's origin is the corner of the printable area (the sheet's in full-page
    // mode): the sheet's corner stands that far above and to the left of it. What falls in the
    // printer's margins is the page's own white margin.
    const QPageLayout miseEnPage = imprimante->pageLayout();
    const QRect feuille = miseEnPage.fullRectPixels(imprimante->resolution());
    const QRect zone = miseEnPage.paintRectPixels(imprimante->resolution());
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    peintre.drawImage(QRectF(feuille.topLeft() - zone.topLeft(), feuille.size()), image);
  }
  if (peintre.isActive()) peintre.end();
  if (!ok)
    Systeme::LogError(QStringLiteral("ImpressionPdf.Dessiner"), 0,
                      QStringLiteral("Impression interrompue"));
  return ok;
}

}  // namespace ImpressionPdf

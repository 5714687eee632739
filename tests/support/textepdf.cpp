/*
 * Reads PDF files back through poppler and turns them into values a test can compare. One private
 * helper opens the file for each call, so nothing is kept between calls; text comes from the whole
 * document, while pictures and margins come from its first page. Text margins are taken from word
 * boxes and ink margins from pixels, both as left, top, right, bottom in millimetres, so either
 * can be set against the other. Failures come back as an empty text, a null picture, false or
 * margins of -1.
 */
#include "support/textepdf.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <QFile>
#include <algorithm>
#include <memory>

namespace Support {

namespace {

// poppler hands over a raw pointer that the caller owns, null when the file cannot be loaded; each
// caller tests it before use.
std::unique_ptr<poppler::document> ouvrir(const QString &fichier) {
  return std::unique_ptr<poppler::document>(
      poppler::document::load_from_file(QFile::encodeName(fichier).toStdString()));
}

}  // namespace

QString textePdf(const QString &fichier) {
  const auto doc = ouvrir(fichier);
  if (!doc) return {};
  QString t;
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> p(doc->create_page(i));
    if (!p) continue;
    // The byte array carries no terminating zero, so its size has to go along with the pointer.
    const poppler::byte_array octets = p->text().to_utf8();
    t += QString::fromUtf8(octets.data(), qsizetype(octets.size()));
  }
  return t;
}

QImage imagePagePdf(const QString &fichier, int dpi) {
  const auto doc = ouvrir(fichier);
  if (!doc || doc->pages() < 1) return {};
  std::unique_ptr<poppler::page> p(doc->create_page(0));
  if (!p) return {};
  poppler::page_renderer rendu;
  rendu.set_render_hints(poppler::page_renderer::antialiasing |
                         poppler::page_renderer::text_antialiasing);
  rendu.set_image_format(poppler::image::format_argb32);
  const poppler::image img = rendu.render_page(p.get(), dpi, dpi);
  if (!img.is_valid()) return {};
  // This QImage constructor only borrows the pixels of `img`, which dies on return; copy() gives
  // the result its own. The format must stay the twin of the argb32 set on the renderer.
  return QImage(reinterpret_cast<const uchar *>(img.const_data()), img.width(), img.height(),
                img.bytes_per_row(), QImage::Format_ARGB32)
      .copy();
}

QMarginsF margesTextePdf(const QString &fichier) {
  const auto doc = ouvrir(fichier);
  const QMarginsF aucune(-1, -1, -1, -1);
  if (!doc || doc->pages() < 1) return aucune;
  std::unique_ptr<poppler::page> p(doc->create_page(0));
  if (!p) return aucune;
  const poppler::rectf page = p->page_rect(poppler::media_box);
  // The bounds start inside out, so the first real box replaces all four.
  double gauche = page.width(), haut = page.height(), droite = 0, bas = 0;
  bool texte = false;
  for (const poppler::text_box &b : p->text_list()) {
    const poppler::rectf r = b.bbox();
    if (r.width() <= 0 || r.height() <= 0) continue;
    texte = true;
    gauche = std::min(gauche, r.left());
    haut = std::min(haut, r.top());
    droite = std::max(droite, r.right());
    bas = std::max(bas, r.bottom());
  }
  if (!texte) return aucune;
  // A point is 1/72 inch: a first word 72 points from the left edge gives 25.4 mm.
  constexpr double mmParPoint = 25.4 / 72.0;
  return QMarginsF(gauche * mmParPoint, haut * mmParPoint, (page.width() - droite) * mmParPoint,
                   (page.height() - bas) * mmParPoint);
}

QMarginsF margesEncre(const QImage &page, double largeurMm) {
  const QImage image = page.convertToFormat(QImage::Format_RGB32);
  int gauche = image.width(), haut = image.height(), droite = -1, bas = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto *ligne = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = ligne[x];
      // Light anti-aliasing left aside: what a printer would put ink on.
      if (qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230) continue;
      // One channel at 230 or below is enough to count as ink: (255, 255, 200) does.
      gauche = std::min(gauche, x);
      droite = std::max(droite, x);
      haut = std::min(haut, y);
      bas = std::max(bas, y);
    }
  }
  if (droite < 0) return QMarginsF(-1, -1, -1, -1);
  // The width sets the scale for both directions, so pixels must be square. With 2100 pixels for
  // 210 mm, ink from column 200 to 1899 leaves 20 mm on each side; the -1 below is there because
  // `droite` is the last inked column itself.
  const double mmParPixel = largeurMm / image.width();
  return QMarginsF(gauche * mmParPixel, haut * mmParPixel,
                   (image.width() - 1 - droite) * mmParPixel,
                   (image.height() - 1 - bas) * mmParPixel);
}

bool imagePdf(const QString &fichier, const QString &png, int dpi) {
  const auto doc = ouvrir(fichier);
  if (!doc || doc->pages() < 1) return false;
  std::unique_ptr<poppler::page> p(doc->create_page(0));
  if (!p) return false;
  poppler::page_renderer rendu;
  rendu.set_render_hints(poppler::page_renderer::antialiasing |
                         poppler::page_renderer::text_antialiasing);
  return rendu.render_page(p.get(), dpi, dpi).save(QFile::encodeName(png).toStdString(), "png");
}

}  // namespace Support

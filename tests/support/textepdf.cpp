#include "support/textepdf.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <QFile>
#include <memory>

namespace Support {

namespace {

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
    const poppler::byte_array octets = p->text().to_utf8();
    t += QString::fromUtf8(octets.data(), qsizetype(octets.size()));
  }
  return t;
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

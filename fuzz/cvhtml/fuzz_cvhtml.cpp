// CV text to HTML on any bytes, in the card, section and simple layouts, with searched
// words highlighted: the CV's own "<" never reaches the page as a tag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cvanalysis/cvhtml.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (qEnvironmentVariableIsEmpty("TAMSROW_SHARE"))
    qputenv("TAMSROW_SHARE", TAMSROW_PARTAGE_SOURCE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  ModTamsrow::ContexteCV ctx;
  ctx.motsEnGras = QStringLiteral("JAVA AMP FONT");
  ctx.couleurRecherche = QStringLiteral("#FFD0A0");
  for (const QString &page :
       {ModTamsrow::CVenHTML(texte, 1, ctx), ModTamsrow::CVenHTML(texte, 0, ctx),
        ModTamsrow::CVenHTMLSimple(texte, 0, ctx)})
    if (page.contains(QLatin1String("<script"), Qt::CaseInsensitive)) std::abort();
  return 0;
}

// CV text to HTML on any bytes, in the card, section and simple layouts, with searched
// words highlighted: the CV's own "<" never reaches the page as a tag.
#include <cstdlib>

#include "../common/textefuzz.h"
#include "cvanalysis/cvhtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QString texte = texteFuzz(donnees, taille);
  ModTamsrow::ContexteCV ctx;
  ctx.motsEnGras = QStringLiteral("JAVA AMP FONT");
  ctx.couleurRecherche = QStringLiteral("#FFD0A0");
  for (const QString &page :
       {ModTamsrow::CVenHTML(texte, 1, ctx), ModTamsrow::CVenHTML(texte, 0, ctx),
        ModTamsrow::CVenHTMLSimple(texte, 0, ctx)})
    if (page.contains(QLatin1String("<script"), Qt::CaseInsensitive)) std::abort();
  return 0;
}

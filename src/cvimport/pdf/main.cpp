// tamsrow-lecturepdf: the child process in which the PDF reader has poppler read a document
// (cvimport/pagespdf.h). Arguments: the document's path, then "1" for the raw layout or "0".
// Writes the count of pages on the first line, then each page's lines in UTF-8, each page
// ended by a line holding a form feed; exit code 2 when the document cannot be read.
#include <poppler-document.h>

#include <QString>
#include <algorithm>
#include <cstdio>

#include "cvimport/lectureoutils.h"
#include "cvimport/pagespdf.h"

using namespace ModLectureFic::Outils;

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  const std::unique_ptr<poppler::document> doc = ouvrirPdf(QString::fromLocal8Bit(argv[1]));
  const bool brut = argv[2][0] == '1';
  const int pages = doc ? doc->pages() : 0;
  std::printf("%d\n", pages);
  std::fflush(stdout);
  for (int i = 0; i < std::min(pages, Limites::kPagesPdf); ++i) {
    for (const QString &ligne : lignesPagePdf(*doc, i, brut)) {
      const QByteArray utf8 = ligne.toUtf8();
      std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
      std::fputc('\n', stdout);
    }
    std::fputs("\f\n", stdout);
    std::fflush(stdout);
  }
  return doc ? 0 : 2;
}

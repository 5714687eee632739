// tamsrow-lecturepdf: the child process in which the PDF reader has poppler read documents
// (cvimport/pagespdf.h), one after another for as long as the program keeps it. Each request
// is one line on the standard input: "1" for the raw layout or "0", a blank, then the
// document's path percent-encoded. The answer on the standard output: the count of pages on
// the first line, then each page's lines in UTF-8, each page ended by a line holding a form
// feed, then a line holding a form feed and "0" (read) or "2" (no document poppler can open).
// Page lines never hold a form feed. The process ends at the end of its input.
#include <poppler-document.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cvimport/lectureoutils.h"
#include "cvimport/pagespdf.h"

using namespace ModLectureFic::Outils;

namespace {

void ecrire(const QByteArray &octets) {
  if (std::fwrite(octets.constData(), 1, size_t(octets.size()), stdout) != size_t(octets.size()))
    std::exit(1);  // the program is gone
}

void finir(bool lu) {
  ecrire(lu ? "\f0\n" : "\f2\n");
  if (std::fflush(stdout) != 0) std::exit(1);
}

}  // namespace

int main() {
  // Whatever a document makes poppler take, this process alone runs out.
  const rlimit memoire{kMemoirePdf, kMemoirePdf};
  setrlimit(RLIMIT_AS, &memoire);
  char *ligne = nullptr;
  size_t taille = 0;
  for (ssize_t n; (n = getline(&ligne, &taille, stdin)) > 0;) {
    QByteArray demande(ligne, n);
    while (demande.endsWith('\n') || demande.endsWith('\r')) demande.chop(1);
    if (demande.size() < 3 || demande.at(1) != ' ') {
      ecrire("0\n");
      finir(false);
      continue;
    }
    const bool brut = demande.at(0) == '1';
    const QString chemin = QFile::decodeName(QByteArray::fromPercentEncoding(demande.mid(2)));
    std::unique_ptr<poppler::document> doc = ouvrirPdf(chemin);
    const int pages = doc ? doc->pages() : 0;
    ecrire(QByteArray::number(pages) + '\n');
    if (std::fflush(stdout) != 0) return 1;
    for (int i = 0; i < std::min(pages, Limites::kPagesPdf); ++i) {
      for (const QString &l : lignesPagePdf(*doc, i, brut)) ecrire(l.toUtf8() + '\n');
      ecrire("\f\n");
      if (std::fflush(stdout) != 0) return 1;
    }
    finir(doc != nullptr);
  }
  std::free(ligne);
  return 0;
}

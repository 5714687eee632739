#pragma once
// A PDF document read page by page by poppler, shared by the reader (lecturepdf.cpp) and its
// child process (tamsrow-lecturepdf, pdf/main.cpp), in which the reader has poppler read a
// document's pages: a page whose content swells to gigabytes, or takes poppler minutes, then
// stops that process, never the program.
#include <sys/resource.h>

#include <QString>
#include <QStringList>
#include <memory>

namespace poppler {
class document;
}

namespace ModLectureFic::Outils {

// The bounds of the child process: time for one page, for the whole document, and memory.
inline constexpr int kSecondesPagePdf = 5;
inline constexpr int kSecondesPdf = 60;
inline constexpr rlim_t kMemoirePdf = rlim_t(1) << 30;

// The document at `chemin` (poppler's messages silenced); nullptr when it cannot be read or
// is locked by a password.
std::unique_ptr<poppler::document> ouvrirPdf(const QString &chemin);
// The lines of page `i` (from 0), laid out raw (`brut`: the page's own layout) or in reading
// order (a wide gap a tab, the cells of a row on one line).
QStringList lignesPagePdf(poppler::document &doc, int i, bool brut);

}  // namespace ModLectureFic::Outils

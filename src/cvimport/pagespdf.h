#pragma once
// A PDF document read page by page by poppler, shared by the reader (lecturepdf.cpp) and its
// child process (tamsrow-lecturepdf, pdf/main.cpp), in which the reader has poppler read
// documents' pages: a page whose content swells to gigabytes, or takes poppler minutes, then
// stops that process, never the program. The child lives for the program's run and reads one
// document after another (its start costs more than a CV's reading); one stopped or crashed
// is started again for the next document.
#include <sys/resource.h>

#include <QString>
#include <QStringList>
#include <memory>

namespace poppler {
class document;
}

namespace ModLectureFic::Outils {

// The bounds of the child process: time for a whole document, and memory.
inline constexpr int kSecondesPdf = 4;
inline constexpr rlim_t kMemoirePdf = rlim_t(1) << 30;

// The child process's program: tamsrow-lecturepdf beside the running program, unless set
// here (a program run from another folder of the build names the build's one); "" goes back
// to the one beside the program.
void FixerLecteurPdf(const QString &programme);
// Documents read to their end by a child process since the start, and child processes
// started (the first one, then one after each document stopped or crashed).
int LecturesPdfSeparees();
int DemarragesLecteurPdf();

// The document at `chemin` (poppler's messages silenced); nullptr when it cannot be read or
// is locked by a password.
std::unique_ptr<poppler::document> ouvrirPdf(const QString &chemin);
// The lines of page `i` (from 0), laid out raw (`brut`: the page's own layout) or in reading
// order (a wide gap a tab, the cells of a row on one line).
QStringList lignesPagePdf(poppler::document &doc, int i, bool brut);

}  // namespace ModLectureFic::Outils

#pragma once
// CV text to HTML: the full renderer of the candidate card and the mail merge, the simple
// section renderer, the period splitter, search-word highlighting, and the job board a
// CV came from. The state of other screens that the rendering depends on is handed in
// as a context, so the functions read no window.
#include <QString>
#include <QStringList>

namespace ModTamsrow {

struct ContexteCV {
  QString motsEnGras;        // searched words (upper case, blank-separated), may hold "..."
  QString couleurRecherche;  // background of highlighted lines, e.g. "#FFD0A0"
  QString sourceModele;      // CV display template chosen on the card; empty for none
  QString couleurCV;         // settings colour, decimal Windows colour (BGR)
  QString choixMEF = QStringLiteral("0");  // CV presentation choice, 0 to 3
  QString competencesFiltre;               // keyword box of the CV search window
  bool courrierVisible = false;            // letter window shown
  bool modifCVVisible = false;             // CV editing window shown
  bool filtreCVVisible = false;            // CV search window shown

  // The settings of the running program (colour, presentation choice) and which of the
  // letter, CV editing and CV search windows are shown; the search words are the caller's.
  static ContexteCV duProgramme();
};

// The card (complet != 0) or section (complet == 0) rendering of a CV text with CR LF
// line breaks. The CV text is HTML-escaped; only the renderer's own markup is live.
QString CVenHTML(const QString &texte, int complet, const ContexteCV &ctx = {});
// One CV section as a two-column table, for the mail merge's fourth presentation.
QString CVenHTMLSimple(const QString &texte, int inutilise = 0, const ContexteCV &ctx = {});
// "date part;description" of a dated line.
QString ExtrairePeriode(const QString &ligne);

// Line highlight of a rendered line (index i) for the searched words `mots`
// (ctx.motsEnGras cut at blanks).
QString SurlignerLigne(const QString &ligne, int i, const QStringList &mots, const ContexteCV &ctx);
// Word highlight of a finished page: searched words get an orange background outside
// tags and character entities.
QString SurlignerMots(const QString &html, const ContexteCV &ctx);

// The job board a CV text (or the mail that brought it) comes from, or "".
QString DetecterSourceCV(const QString &texte);
// The job-board list, in search order.
const QStringList &SourcesCV();

// HTML colour RRGGBB of a decimal Windows colour (leading number of the text).
QString CouleurHTML(const QString &couleurWindows);

}  // namespace ModTamsrow

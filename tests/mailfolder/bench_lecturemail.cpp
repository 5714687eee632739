// The shared reading of received mail: an HTML body turned into text (an ordinary one of
// 40 KB, and one nesting 20,000 lists that took over a minute before the one-pass conversion),
// the address headers' bound over a 1 MB mail, and a whole mail of 100 KB (headers, an HTML
// body, a 64 KB attachment) parsed and walked.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "mailfolder/lecturemail.h"
#include "mailfolder/lecturemailhtml.h"
#include "mailfolder/lecturemailmime.h"

namespace {

// Builds 200 identical blocks numbered 0 to 199, so "Ligne 199" sits in the last one and finding
// it in the converted text shows that the end was reached.
QString benchLecture_htmlCourant() {
  QString h = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>");
  for (int i = 0; i < 200; ++i)
    h += QStringLiteral(
             "<p>Bonjour Paul, je reviens vers vous au sujet de la r&eacute;union "
             "de mars.<br>Bien &agrave; vous,</p><table><tr><td>Ligne %1</td>"
             "<td>45&nbsp;&euro;</td></tr></table>")
             .arg(i);
  return h + QStringLiteral("</body></html>");
}

// The HTML part needs no transfer encoding because its accents are written as entities, which
// keeps the bytes plain ASCII.
QByteArray benchLecture_mail() {
  QByteArray m =
      "From: =?UTF-8?Q?Mich=C3=A8le_Durand?= <m.durand@exemple-agence.fr>\r\n"
      "To: Paul Martin <paul@cabinet-conseil.fr>, Equipe: a@b.fr, c@d.fr;\r\n"
      "Subject: =?UTF-8?B?UsOpdW5pb24gZGUgbWFycw==?=\r\nDate: Mon, 16 Mar 2026 09:00:00 +0100\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
      "Content-Type: text/html; charset=utf-8\r\n\r\n";
  m += benchLecture_htmlCourant().toUtf8();
  // The leading line break is required: the HTML does not end with one, and a boundary is
  // recognised only at the start of a line.
  m += "\r\n--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
       "filename=\"cv.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  // Each line of 76 base64 characters decodes to 57 bytes, so 1,100 lines give an attachment of
  // 62,700 bytes.
  for (int l = 0; l < 1100; ++l) m += QByteArray(76, 'A') + "\r\n";
  return m + "--b--\r\n";
}

void BM_HtmlVersTexteCourant(benchmark::State &state) {
  const QString html = benchLecture_htmlCourant();
  for (auto _ : state) benchmark::DoNotOptimize(LectureMail::HtmlVersTexte(html));
  // Converted once more outside the timed loop, so the check adds nothing to the measure.
  if (!LectureMail::HtmlVersTexte(html).contains(QStringLiteral("Ligne 199")))
    state.SkipWithError("text lost");
  // A QString holds UTF-16 units of two bytes, hence the doubling; the byte array benchmarks below
  // count their size as it is.
  state.SetBytesProcessed(state.iterations() * html.size() * 2);
}
BENCHMARK(BM_HtmlVersTexteCourant)->Unit(benchmark::kMillisecond);

void BM_HtmlVersTexteProfond(benchmark::State &state) {
  // No list is ever closed, so "fin" lies 20,000 levels deep, after 160,000 characters of tags.
  const QString html = QStringLiteral("<ul><li>").repeated(20000) + QStringLiteral("fin");
  for (auto _ : state) benchmark::DoNotOptimize(LectureMail::HtmlVersTexte(html));
  if (!LectureMail::HtmlVersTexte(html).contains(QStringLiteral("fin")))
    state.SkipWithError("text lost");
  state.SetBytesProcessed(state.iterations() * html.size() * 2);
}
BENCHMARK(BM_HtmlVersTexteProfond)->Unit(benchmark::kMillisecond);

void BM_BornerEntetes1Mo(benchmark::State &state) {
  // In an address header "g:" opens a group, so this is 500,000 unclosed groups with the one real
  // address at the very end, which the bounding must keep.
  const QByteArray mime = "To: " + QByteArray("g:").repeated(500000) + "x@y.fr\r\n\r\ncorps\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(LectureMail::BornerEntetesAdresses(mime));
  if (!LectureMail::BornerEntetesAdresses(mime).contains("x@y.fr"))
    state.SkipWithError("address lost");
  state.SetBytesProcessed(state.iterations() * mime.size());
}
BENCHMARK(BM_BornerEntetes1Mo)->Unit(benchmark::kMillisecond);

void BM_LireMail100Ko(benchmark::State &state) {
  const QByteArray mime = benchLecture_mail();
  // Starts at a count no mail can give, so the check after the loop fails unless a pass has set
  // it.
  qsizetype pieces = -1;
  for (auto _ : state) {
    _GMimeMessage *m = LectureMail::Analyser(mime);
    const LectureMail::Structure s = LectureMail::Parcourir(m);
    pieces = s.pieces.size();
    benchmark::DoNotOptimize(LectureMail::HtmlVersTexte(LectureMail::TexteDePartie(s.html)));
    for (const LectureMail::Piece &p : s.pieces)
      benchmark::DoNotOptimize(LectureMail::ContenuPiece(p));
    benchmark::DoNotOptimize(LectureMail::SujetMail(m));
    benchmark::DoNotOptimize(LectureMail::ExpediteurMail(m));
    // Released in each pass, after the last read of the message and its parts; otherwise every
    // iteration would leave a parsed mail in memory.
    LectureMail::Liberer(m);
  }
  // Only the PDF may count as an attachment: 2 would mean the HTML body was taken for one too.
  if (pieces != 1) state.SkipWithError("attachment not found");
  state.SetBytesProcessed(state.iterations() * mime.size());
}
BENCHMARK(BM_LireMail100Ko)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

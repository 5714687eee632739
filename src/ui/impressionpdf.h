#pragma once
// A PDF the page component wrote, drawn on a printer or a print preview. The page set-up (the
// margins included) is made when the PDF is written, so each of its pages goes on a sheet whole,
// at the sheet's corner: the printer's own margins are never applied a second time (which
// shifted the page and cut its right side and its foot).
#include <QByteArray>

class QPrinter;

namespace ImpressionPdf {

// Draws the pages of `pdf` on `imprimante` (those it asks for, all by default), one sheet each,
// as pictures of at most 300 dots per inch (150 for a preview), each page over its whole sheet.
// False when the PDF cannot be read, holds no page, or the printer cannot be drawn on.
bool Dessiner(const QByteArray &pdf, QPrinter *imprimante);

}  // namespace ImpressionPdf

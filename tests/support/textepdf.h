// Reading back the PDF files the program prints, with poppler: their text for the assertions,
// where the text of a page stands, and, for the test pictures, their first page as a PNG. The
// margins of what a page or its picture carries, in millimetres, compare a print preview with
// the file printed.
#pragma once

#include <QImage>
#include <QMarginsF>
#include <QString>

namespace Support {

// The text of a PDF file, page after page; empty when poppler cannot open it.
QString textePdf(const QString &fichier);

// The first page of a PDF file saved as a PNG at `dpi`; false when it cannot be read or written.
bool imagePdf(const QString &fichier, const QString &png, int dpi = 96);

// The first page of a PDF file as a picture at `dpi`; null when it cannot be read.
QImage imagePagePdf(const QString &fichier, int dpi = 96);

// The margins, in millimetres, between the edges of the first page of a PDF file and its text
// (the boxes of its words); all -1 when it cannot be read or the page holds no text.
QMarginsF margesTextePdf(const QString &fichier);

// The margins, in millimetres, between the edges of the picture of a page `largeurMm` wide and
// what is printed on it (its pixels that are not white); all -1 for a blank page.
QMarginsF margesEncre(const QImage &page, double largeurMm = 210);

}  // namespace Support

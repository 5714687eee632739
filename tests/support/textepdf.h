// Reading back the PDF files the program prints, with poppler: their text for the assertions
// and, for the test pictures, their first page as a PNG.
#pragma once

#include <QString>

namespace Support {

// The text of a PDF file, page after page; empty when poppler cannot open it.
QString textePdf(const QString &fichier);

// The first page of a PDF file saved as a PNG at `dpi`; false when it cannot be read or written.
bool imagePdf(const QString &fichier, const QString &png, int dpi = 96);

}  // namespace Support

#pragma once
// RTF reader: the shown text of an RTF document, whatever program wrote it.
#include <QByteArray>
#include <QString>

namespace ModLectureFic {

// Bytes of an RTF file read at most: a CV's photos are written into the file as text, so
// the words may come after megabytes of pictures.
inline constexpr qint64 kTailleMaxRTF = 64 * 1024 * 1024;

// The text a reader of the document sees, in the order of the file, every line followed
// by CR LF: body with its tables (a row's short cells on one line, parted by tabs), text
// boxes and list marks, headers where they stand, footers and notes at the end. Hidden and
// deleted text, pictures, field instructions and the document's tables of fonts, colours and
// styles give nothing. The empty string when the bytes hold no "{\rtf" in their first
// kilobyte.
QString TexteRTF(const QByteArray &octets);

}  // namespace ModLectureFic

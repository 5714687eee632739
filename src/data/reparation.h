#pragma once
// Documents stored in blob mode by the older scheme held each byte of the file as a two-byte
// character. A marker row of Documents (NumSoc -2) is the boundary: rows with a smaller Num are
// of the older scheme and are converted back to one byte per character.
#include <QByteArray>

#include "common/avis.h"

namespace ModFicODBC {

// Creates the marker row when it is missing (start-up in blob mode). When it still cannot be
// found, a failure whose message tells the user not to import attachments.
Systeme::Avis fixFicDoubleODBC();
// Repairs every Documents row older than the (first) marker row.
void ProcesFixFicMysql();
// Repairs row `numero`: a new row with the converted content and the old row's name, date,
// owner and user, then the old row deleted (or, with `garder`, renamed "sauv_" + name), both in
// one transaction. The new row's Num, or 0 when nothing was changed (row missing or unreadable,
// content that is not double-byte text, a write that failed).
qint64 FixFicDouble(qint64 numero, bool garder = false);

// Whether `contenu` reads as double-byte text: an even length, each little-endian unit being a
// character of the Western code page.
bool EstDoubleOctet(const QByteArray &contenu);
// One byte per character again. A PDF loses only padding (NUL bytes or blanks) after its last
// end mark "%%EOF" and its line end; nothing else is ever cut.
QByteArray ConvertirDoubleOctet(const QByteArray &contenu);

}  // namespace ModFicODBC

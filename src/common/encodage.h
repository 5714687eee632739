#pragma once
// Text bytes of files and mails: the program writes UTF-8 and reads UTF-8 when the bytes
// are valid UTF-8, else the Windows Western code page (files of the older versions and of
// Windows programs).
#include <QByteArray>
#include <QString>

namespace Systeme {

// UTF-8 when valid (a leading byte-order mark dropped), else Windows-1252. With
// `finTronquee`, an incomplete UTF-8 sequence at the very end (bytes cut at a size
// limit) does not make the text Windows-1252; it is dropped.
QString DecoderOctets(const QByteArray &octets, bool finTronquee = false);
bool EstUtf8Valide(const QByteArray &octets);

// Windows-1252 both ways. Characters without a code become "?" when encoding.
QString DepuisCp1252(const QByteArray &octets);
QByteArray VersCp1252(const QString &texte);
// Code of one character in Windows-1252, or -1 when it has none.
int CodeCp1252(QChar c);
QChar CaractereCp1252(int code);

}  // namespace Systeme

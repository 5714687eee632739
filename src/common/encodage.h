#pragma once
// Text bytes of files and mails: the program writes UTF-8 and reads UTF-8 when the bytes
// are valid UTF-8, else the Windows Western code page (files of the older versions and of
// Windows programs).
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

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

// --- UTF-16 and UTF-32 files (spreadsheets' "Unicode text", Windows address books) -------
enum class FormeUnicode { Aucune, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
// The UTF-16 or UTF-32 form of a text file from its first bytes (a few kilobytes are
// enough): its byte-order mark, else where the NUL bytes fall (the NUL half of each
// character of a Latin text). `marque` receives the length of the mark, 0 without one.
// Aucune for UTF-8, single-byte code pages and bytes that show neither pattern.
FormeUnicode DetecterFormeUnicode(const QByteArray &debut, int *marque = nullptr);
// A decoder of that form, which reads a byte-order mark as a character (strip it first);
// invalid for Aucune.
QStringDecoder DecodeurUnicode(FormeUnicode forme);

}  // namespace Systeme

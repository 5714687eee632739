#pragma once
// Helpers private to the document readers.
#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace ModLectureFic::Outils {

inline const QString CRLF = QStringLiteral("\r\n");

// The first 200,000 bytes of a file as Windows-1252 characters. A missing file reads as
// empty (and, unlike the common reader, is not created); nullopt when an existing file
// cannot be opened.
std::optional<QString> lireFichierBinaire(const QString &chemin);
// A whole text file, lines joined with CR LF without a final one; the empty string when
// missing or unreadable.
QString lireFichier(const QString &chemin);

// Repairs of text read from outside (entities, quoted-printable, UTF-8 read as 1252...).
QString decoderTexte(const QString &texte);
// HTML or OpenDocument markup to plain lines joined by CR LF.
QString htmlVersTexte(const QString &texte);
// First letter upper-case, every letter after a blank or "-" upper-case, others lower-case.
QString nomPropre(const QString &texte);

// Logs (error log always; debug trace only in debug mode).
void logErreur(const QString &proc, int numero, const QString &description);
void logDebug(const QString &ou, const QString &etape, const QString &valeur);

// The screen `nom` when it is loaded and shown (never loads it), else nullptr.
QWidget *feuilleVisible(const QString &nom);

// Lets pending window events run once, only on the window thread.
void traiterEvenements();

}  // namespace ModLectureFic::Outils

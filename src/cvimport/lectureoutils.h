#pragma once
// Helpers private to the document readers.
#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace ModLectureFic::Outils {

inline const QString CRLF = QStringLiteral("\r\n");

// Limits of the readers against crafted files, each far above any real document: past one
// of them the document gives the empty text and a French line in the error log.
namespace Limites {
// Size of a zipped document file (.docx, .odt, .sxw).
inline constexpr qint64 kTailleArchive = 256LL * 1024 * 1024;
// Entries of such an archive (a real document has a few dozen).
inline constexpr qint64 kEntreesArchive = 10000;
// One entry of an archive, unpacked.
inline constexpr qint64 kTailleEntree = 64LL * 1024 * 1024;
// One XML part read for its text, unpacked.
inline constexpr qint64 kTaillePartie = 32LL * 1024 * 1024;
// All the parts read for the text of one document, unpacked.
inline constexpr qint64 kTaillePartiesLues = 64LL * 1024 * 1024;
// All the pictures of one document written to the work folder.
inline constexpr qint64 kTailleImages = 128LL * 1024 * 1024;
// Memory the parsed tree of one XML part may take.
inline constexpr qint64 kMemoireXml = 128LL * 1024 * 1024;
// Characters of text a document gives to the analyses.
inline constexpr qsizetype kLongueurTexte = 1000000;
// Pages of a PDF document read.
inline constexpr int kPagesPdf = 500;
}  // namespace Limites

// The error-log label of the readers' refusals.
inline const QString kProcLecture = QStringLiteral("LireDocument");
// Logs a document refused by a limit: "Document <nom> refusé : <raison>".
void logRefus(const QString &nom, const QString &raison);
// Logs a document refused for giving more than Limites::kLongueurTexte characters of text.
void logTexteTropLong(const QString &nom);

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

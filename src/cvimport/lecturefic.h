#pragma once
// Document-to-text reader: turns a CV document (.doc, .docx, .odt, .sxw, .rtf, .pdf, .txt)
// into plain text, lines ended by CR LF, ready for the CV analysis.
#include <QString>
#include <QStringList>
#include <optional>

namespace ModLectureFic {

// The plain text of the document at `chemin`, every kept line followed by CR LF;
// the empty string when nothing usable was read. Never throws, shows nothing. The readers of
// this process read every kind but .doc whatever is installed; the word processor reads the
// .doc and a file that the reader of its name does not recognise. A document past one of
// the readers' limits (lectureoutils.h) gives the empty string and a line in the error log.
QString LireDocument(const QString &chemin);

// The character clean-up shared by every reader (and by the settings' CV text repair).
QString NettoyerCaracteres(const QString &texte);

// Text of a picture file: pictures never give text, so always the empty string.
QString LireImage(const QString &chemin);

// The readers, one per kind of document; each returns the raw text (CR LF or LF line
// breaks), the empty string when nothing could be read. LireDocx and LireODT read, in this
// order: the page headers, the body (tables cell by cell, a text box or frame after the
// paragraph that anchors it), the page footers, the footnotes, the endnotes.
QString LireDocx(const QString &chemin);
QString LireODT(const QString &chemin);
QString LireDocWord(const QString &chemin);
QString LecturePDF(const QString &chemin);
// The PDF reader's child process starts reading the PDF at `chemin` now, while the caller
// does something else (a run reading a series of files announces the next one); the next
// LecturePDF of that document takes the text so read (another document read first stops
// that child, and a new one reads it). Nothing when the child is busy or missing.
void AnnoncerPdf(const QString &chemin);
// The repairs of the PDF reader, applied to the lines that the PDF library laid out.
QString ReparerTextePDF(const QStringList &lignes);

// The shown text of an RTF file (see cvimport/rtf.h); a Word document saved under an .rtf
// name is read as what it is. Throws std::runtime_error when the file exists but cannot be
// opened (the dispatcher then keeps the text it had).
QString LireRTF(const QString &chemin);

// Where the raw text of a Word document comes from.
enum class SourceWord {
  Octets,             // the file's own bytes, one Windows-1252 character per byte
  TraitementDeTexte,  // the word processor's text: real characters, its control characters
  Structure           // the text a Word 97-2003 document's piece table gives, the same way
};
// The text of a Word 97-2003 document read from its piece table (Windows-1252 and UTF-16
// pieces, field codes dropped, paragraph ends as CR), or nothing when the file is no such
// document (an older Word, an encrypted one, damaged tables).
std::optional<QString> TexteDocWord97(const QString &chemin);
// The same on the bytes of such a file.
std::optional<QString> TexteDocWord97Octets(const QByteArray &octets);
// The text-recovery filter of Word documents, applied to a raw text of a file of
// `tailleFichier` bytes. The repairs of single bytes (NUL runs as piece breaks, bytes of
// binary structures, letters of Macintosh files, field codes) apply only to the file's own
// bytes: in the word processor's text the same characters are real letters and signs.
QString FiltrerTexteWord(const QString &brut, qint64 tailleFichier,
                         SourceWord source = SourceWord::Octets);

// Word-processor automation, standing on LibreOffice run headless from the system's own
// installation. VerifierWord: whether documents can be read through it (the start-up stores
// the answer in Principale::vIsWordInstalled). WordEnCours: whether a conversion of this
// process is running now. LireDocParWord: header, text frames in reading order, body and
// footer, with the word processor's control characters; failures go to the error log under
// "Lecture Doc" and give what was gathered.
bool VerifierWord();
// The text of a document converted to OpenDocument, in that order.
QString TexteDocumentConverti(const QString &odt);
bool WordEnCours();
QString LireDocParWord(const QString &chemin);
// Converts the documents of `chemins` in one run of the word processor (its start costs far
// more than a conversion); LireDocParWord then takes each text so made, once, unless the file
// changed since. A document the run could not convert is converted alone when read. Returns
// how many texts are ready.
int PreparerParLot(const QStringList &chemins);
// Forgets the texts prepared and not taken.
void OublierLot();

// This process's private work folder (created on first use, removed at exit), and the
// folders where the pictures of the last .docx and of the last .odt/.sxw read are left
// for the candidate's photo.
QString DossierTravail();
QString DossierImagesDocx();
QString DossierImagesOdt();
// The document whose pictures lie in each of those folders ("" when none): a reading that
// failed before its pictures were extracted leaves no other document's pictures behind.
QString DocumentImagesDocx();
QString DocumentImagesOdt();
// Extracts the pictures of a .docx, .odt or .sxw document into its folder, as its reader
// does (for a document the word processor read). False when it is no such archive.
bool ExtraireImages(const QString &chemin);

// Time limit of one outside conversion, in milliseconds (60 s unless changed).
void FixerDelaiConversion(int millisecondes);
int DelaiConversion();

}  // namespace ModLectureFic

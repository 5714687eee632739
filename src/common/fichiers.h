#pragma once
// Whole-file reading and writing, copies and comparisons, folders, temporary names, list
// caches, outside programs opening a document, the folder picker and the clipboard's
// file list.
//
// Text files are written in UTF-8 with CRLF line ends; they are read as UTF-8 when valid,
// else Windows-1252, and a line may end with CRLF, CR or LF.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Systeme {

// Writes `texte` followed by CRLF. mode 1 appends (creating the file), any other value
// replaces the file's content. Returns false, with the reason in `erreur`, when the file
// cannot be written (missing folder, access refused).
bool EcrireFichier(const QString &chemin, const QString &texte, int mode = 0,
                   QString *erreur = nullptr);
// The whole text, lines joined by CRLF without a final one; "" when the file is missing,
// empty or unreadable.
QString LireFichier(const QString &chemin);
// At most the first 200,000 bytes, one character per byte (Windows-1252). A missing file
// is created empty (its folder must exist); `ok` is false when it cannot be opened.
QString LireFichierBinaire(const QString &chemin, bool *ok = nullptr);
// At most the first `maximum` bytes as they are; empty when the file is missing.
QByteArray LireDebutFichier(const QString &chemin, qint64 maximum = 200000);
// A text file exactly as it is (UTF-8, else Windows-1252; line ends kept), "" when missing.
QString LireTexte(const QString &chemin);
// Writes exactly `texte` in UTF-8 (no line end added; callers put CRLF where their format
// asks for it), replacing the file whole. False, with the reason, on failure.
bool EcrireTexte(const QString &chemin, const QString &texte, QString *erreur = nullptr);

// Exact copy of `source` to `destination` by blocks of 8,192 bytes, letting events run and
// showing the progress on the splash screen. The destination is replaced only once the
// whole copy is written: a failed copy leaves an existing destination as it was and
// returns false, with the reason in `erreur`.
// With `Synchro::Differee` the copy is not forced to the disk one file at a time: a caller
// copying a series of files makes them durable together with SynchroniserDisque before it
// relies on them (before removing their sources).
enum class Synchro { Immediate, Differee };
bool CopierGrosFichier(const QString &source, const QString &destination, QString *erreur = nullptr,
                       Synchro synchro = Synchro::Immediate);
// Forces what was written on the file system holding `dossier` to the disk, in one go. False,
// with the reason, when the system refuses.
bool SynchroniserDisque(const QString &dossier, QString *erreur = nullptr);
// Progress text of the splash screen during a copy.
QString TexteProgressionCopie(qint64 copies, qint64 total);

// Same length, and with `octetParOctet` non-zero the same bytes. False on any failure.
bool FichiersIdentiques(const QString &fichier1, const QString &fichier2, int octetParOctet);
// The folder accepts a new file and its deletion (tried with a file of a unique name).
bool DossierAccessible(const QString &dossier);

// The common application-data folder, without a final separator.
QString DossierDonneesCommunes();
// Always true here: the common data folder is of the modern layout.
bool EstProgramData();

// A free name "tmp<n><extension>" in the temporary folder: `dossier` gets the folder with a
// final "/", `nom` the bare name. Found free, not reserved. False when the folder is
// missing.
bool NomFichierTemp(const QString &extension, QString &dossier, QString &nom);

// Path of the program the desktop opens files of this extension with ("" when none).
QString ProgrammeAssocie(const QString &extension);
// Opens a document in the word processor / spreadsheet (LibreOffice), else with the
// desktop's program for its type. False when nothing could be started.
bool OuvrirWord(const QString &document);
bool OuvrirExcel(const QString &document);
// Opens a document with the desktop's program for its type (xdg-open): false when none took
// it (the opener's status within a few seconds). Executable types are refused.
bool OuvrirDocument(const QString &document);
// Opens an address (web page, mail...) with the desktop's program, the same way.
bool OuvrirAdresse(const QUrl &adresse);

// List caches (deleted here, written by the lists).
QString FichierCacheSocietes(const QString &service, int numero);
QString FichierCacheCV(int numero, bool avecEspace, bool dansTemp);
// Company-list caches of the user's service (and the service-less ones).
void PurgerCache(int inutilise = 0);
// Candidate-list caches 1 to 17, both spellings, in PJ and in the temporary folder.
void PurgerCacheCV();

}  // namespace Systeme

namespace ClipBoardFiles {
// The local files copied to the clipboard, each preceded by `separateur`, trimmed of
// blanks; the first `nombre` only when it is above 0. "" when the clipboard holds none.
QString FichiersPressePapier(const QString &separateur, int nombre = 0);
}  // namespace ClipBoardFiles

namespace Plateforme {

// A file name taken from outside made safe to use as one name in a folder: no separators
// or characters Windows shares refuse, no control characters, no leading dots or blanks,
// no "..", at most `longueurMax` characters (the extension kept), and no name Windows keeps
// for a device (CON, NUL.txt, aux.pdf, COM1, LPT9.doc...), which gets a leading "_". Never
// empty.
QString NettoyerNomFichier(const QString &nom, int longueurMax = 200);
// Whether Windows keeps `nom` for a device: its part before the first dot (blanks at its end
// left out) is CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9 or LPT0 to LPT9 (also with a
// superscript digit), in any case.
bool NomReserveWindows(const QString &nom);
// A name for a new file `nom` (cleaned) in `dossier` that no file there has: `nom` itself when
// free, else "base(1).ext", "base(2).ext"... as the program names its other copies.
QString NomLibre(const QString &dossier, const QString &nom);
// Sets a copy of `source` aside in `dossier` (made when missing) under `nom`, never over another
// file: a name taken gets the next free one (NomLibre); a file there with the same bytes is that
// copy already (a second run sets nothing aside twice). `copie` receives its path. False, with
// the reason in `erreur`, when nothing could be copied.
bool MettreDeCote(const QString &source, const QString &dossier, const QString &nom,
                  QString *copie = nullptr, QString *erreur = nullptr);
// `dossier`/cleaned `nom`, always inside `dossier`. A file the folder already holds under the
// device name itself (written before such names were renamed) is still that file.
QString CheminDansDossier(const QString &dossier, const QString &nom);
// A stored path with "\" separators made local.
QString CheminLocal(const QString &chemin);
// Whether a file is of a type that runs as a program (scripts, executables, launchers).
bool EstTypeExecutable(const QString &chemin);
// Starts `programme` (a path, or a name looked up in PATH) with its arguments, detached and
// without a shell. False when it cannot be found or started. `pid`, when given, receives the
// started process's id (a caller following the copy it started).
bool LancerProgramme(const QString &programme, const QStringList &arguments, qint64 *pid = nullptr);

}  // namespace Plateforme

#pragma once
// Handing a file or an address to another program of the desktop (a PDF to its viewer, a
// workbook to the spreadsheet, a mail's attachment, a web page to the browser), and telling
// the user when none took it: every such hand-off of the program goes through here.
//
// When no program opened a file, the user is told in French where the file is; a file the
// program wrote in its private temporary folder (a PDF made from a document, the report page
// for the spreadsheet) is first offered to be saved where the user chooses, since he would not
// find it there (ProposerCopie). In the copies without a
// shown window ("Auto"...), the message goes to the error log (Systeme::AfficherMessage).
//
// The opening itself and the save dialog are bound by the shell at start-up (the desktop's
// programs, a file dialog); tests bind stand-ins. Unbound, the opening is the desktop's own
// (OuvrirAvecLeBureau) and nobody is asked where to keep a file.
#include <QString>
#include <QUrl>

#include "common/operation.h"

namespace Remise {

// Which program takes the file: the desktop's own for its type, or the word processor /
// spreadsheet (LibreOffice, else the desktop's program).
enum class Programme { Bureau, Traitement, Tableur };

// The opening: true when a program took the file (its own failure afterwards is its own).
extern Operation<bool(const QString &chemin, Programme programme)> OuvrirFichierBureau;
// The same for an address (http, https, mailto...).
extern Operation<bool(const QUrl &adresse)> OuvrirAdresseBureau;
// The desktop's own openings (Systeme::OuvrirDocument, OuvrirWord, OuvrirExcel,
// OuvrirAdresse), which the shell binds.
bool OuvrirAvecLeBureau(const QString &chemin, Programme programme);
// Where to keep a copy of a file no program opened, proposing `nomPropose` under `titre`: the
// path chosen, empty when the user declined.
extern Operation<QString(const QString &titre, const QString &nomPropose)> EmplacementCopie;

// What to do when no program opened the file.
enum class SiRienNeLOuvre {
  Dire,             // tell where the file is
  ProposerCopie     // offer to save a copy where the user chooses, then tell where it is
};

// What a hand-off did: `ouvert` when a program took the file; `chemin` is where the file is
// now (the copy the user chose, else the file given).
struct Issue {
  bool ouvert = false;
  QString chemin;
  explicit operator bool() const { return ouvert; }
};

// Hands `chemin` to `programme`. An empty or missing file is told as such ("Le fichier … est
// introuvable."), never handed.
Issue RemettreFichier(const QString &chemin, Programme programme = Programme::Bureau,
                      SiRienNeLOuvre sinon = SiRienNeLOuvre::Dire);
// Hands an address to the desktop; says so when no program opened it. False for an invalid
// address (nothing is said).
bool RemettreAdresse(const QUrl &adresse);

// The texts (paths shown with the system's separators).
QString TexteAucunProgramme(const QString &chemin);   // "... Il se trouve dans le dossier : ..."
QString TexteCopieEnregistree(const QString &source, const QString &copie);
QString TexteCopieImpossible(const QString &source, const QString &copie);
QString TexteIntrouvable(const QString &chemin);
QString TexteAdresseNonOuverte(const QUrl &adresse);
// The title of the save dialog.
extern const QString kTitreCopie;  // "Aucun programme n'a ouvert ce fichier : l'enregistrer sous"

}  // namespace Remise

#pragma once
// A candidate's documents, without the card: the attachments of his own company row, rows of
// Documents in blob mode or files of his folder PJ/S<n> otherwise. The documents page that
// the card shows (the same page in both modes), what its links do, the storing of added or
// dropped files, and the age check of a newer CV file.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/pagepj.h"

namespace DocumentsCV {

// Writes the documents page of company row `numSoc` (the temporary folder's ficpj.html) and
// returns its path: blob mode from the base; file mode from the folder, created when
// missing, each file a row whose links open or delete it. The notice of a page that could
// not be made is for the window to show first.
Systeme::AvisValeur<QString> EcrirePage(qint64 numSoc);

struct Contexte {
  qint64 numSoc = 0;
  std::function<QStringList()> choisirFichiers;  // full paths, none when cancelled
  std::function<bool(const QString &)> ouvrir;   // opens a document with its program
  Systeme::Question confirmer;                   // asks before a deletion
};
// traite: the marker was a documents link; pageReecrite: show the page again; copie: the
// document opened.
using Resultat = ModFicODBC::ResultatLienPJ;
// Acts on a documents-page marker ("pjAdd", "pjDel<n>;<name>", "pj<n>;<name>").
Resultat TraiterLien(const QString &marqueur, const Contexte &contexte);

// Stores one file as a document of company row `numSoc` (blob: one Documents row, not silent;
// file mode: a copy into the folder under its cleaned name, replacing one of that name).
// False when nothing was stored (a failed copy is skipped silently, as the store says).
bool AjouterFichier(qint64 numSoc, const QString &chemin);

// The question asked before dropped files are added.
QString QuestionDepot(const QStringList &fichiers, const QString &prenom, const QString &nom);

// Whether a chosen CV file needs the age question: it is not newer than the CV text of the
// base (`dateModification` as the editing window shows it), or the dates cannot be compared.
bool FichierPlusVieux(const QString &dateModification, const QDateTime &dateFichier);
inline QString QuestionAge() {
  return QStringLiteral(
      "Ce fichier semble plus vieux que le fichier actuel.\r\nSouhaitez-vous tout de même "
      "mettre à jour?");
}
// The file's last-write date as the window's DateModification shows it.
QString TexteDateFichier(const QDateTime &date);

}  // namespace DocumentsCV

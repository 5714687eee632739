#pragma once
// Rules of the card's documents panel, without a window: the page of a company's documents
// in either store (rows of Documents in blob mode, the files of its folder otherwise), adding
// a file, following the page's links, and the main window's document menu.
#include <QString>
#include <QStringList>
#include <functional>

#include "data/pagepj.h"

namespace DocumentsSociete {

// What the panel asks of the desktop; tests put recorders in their place.
struct Lanceurs {
  // Full paths of the files chosen in the file dialog (none when cancelled).
  std::function<QStringList(const QString &titre, bool plusieurs)> choisirFichiers;
  // Opens a document with its program (programs themselves are refused).
  std::function<bool(const QString &chemin)> ouvrir;
  // Opens a folder in the desktop's file manager.
  std::function<bool(const QString &dossier)> ouvrirDossier;
};
Lanceurs &lanceurs();
// Puts the desktop's own back.
void LanceursParDefaut();

// Writes the documents page of company `numSoc` and returns the page file, with the notice of
// a page that could not be made, for the window to show first.
Systeme::AvisValeur<QString> EcrirePage(qint64 numSoc);
// Attaches one file to the company in the store in force. False when nothing was stored.
bool AjouterFichier(qint64 numSoc, const QString &chemin);
// Follows a link of the page ("pj...", as the browser reports it, without "#"); `confirmer`
// asks before a deletion.
ModFicODBC::ResultatLienPJ TraiterLien(const QString &marqueur, qint64 numSoc,
                                       const Systeme::Question &confirmer);

// The main window's document menu, on the company of the last page written
// (principale().NumSoc): entry 0 attaches a chosen file, entry 1 is the separator, the
// others open the document they name.
void MenuPJItem_Click(int index, const QString &libelle);

}  // namespace DocumentsSociete

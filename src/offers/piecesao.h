#pragma once
// The documents of a job offer as the card shows them: rows of DocumentsAo in blob mode, files
// of the offer's folder (PJ/AO<n>) otherwise. Both are shown as the same page, whose links
// "#pj", "#pjDel" and "#pjAdd" open, delete and add documents.
#include <QString>
#include <QStringList>
#include <functional>

#include "data/pagepj.h"

namespace PiecesAO {

// Writes the page of offer `numAO` (the temporary folder's ficpjao.html) and returns its path:
// blob mode from the base, file mode from the offer's folder (created when missing). The
// notice of a page that could not be made is for the window to show first.
Systeme::AvisValeur<QString> EcrirePage(qint64 numAO);

struct Contexte {
  qint64 numAO = 0;
  std::function<QStringList()> choisirFichiers;  // full paths, none when cancelled
  std::function<bool(const QString &)> ouvrir;   // opens a document with its program
  Systeme::Question confirmer;                   // asks before a deletion
};
// traite: the address was a "#pj" link; pageReecrite: show the page again; copie: the
// document opened.
using Resultat = ModFicODBC::ResultatLienPJ;
// Acts on an address the page reached.
Resultat TraiterLien(const QString &adresse, const Contexte &contexte);

// The "Ajouter" label: stores the chosen file as a document of the offer (blob mode) or
// copies it into the offer's folder, replacing a file of the same name. False when nothing
// was stored.
bool AjouterFichier(qint64 numAO, const QString &chemin);

}  // namespace PiecesAO

#pragma once
// The CV files the import did not turn into candidates, without the window: the two roots
// of the candidate tree and their folders of the temporary folder ("Non intégrés":
// Illisibles, "Problème integration": ErreurInt), what "Consulter" shows of a file, the
// deletion of a file or of a root's whole folder, and the forced creation of a candidate
// from a file. A path is always the folder plus a name listed in it, and stays inside it.
#include <QString>

#include "candidates/arbrecv.h"

namespace FichiersNonIntegres {

// What a node of the two roots names.
struct Cible {
  bool valide = false;  // a node of the two roots whose path stays in its folder
  bool racine = false;  // the root itself: its whole folder
  QString dossier;      // the root's folder
  QString chemin;       // the file (empty for a root)
};
Cible CibleDuNoeud(const ArbreCV::Noeud *noeud);
// The file `nom` of `dossier`: empty when the name is no plain name of that folder.
QString CheminDans(const QString &dossier, const QString &nom);

// What the card's page shows of a file: the file itself when the page can show it (web
// pages, pictures), else a page of its text as the document reader gives it, escaped.
struct Consultation {
  QString fichier;  // shown as outside content
  QString html;     // or this page
};
Consultation Consulter(const QString &chemin);

// Deletes every file of `dossier`, then the folder. False (nothing more deleted) at the first
// file or the folder that cannot be removed.
bool SupprimerDossier(const QString &dossier);

// How a forced creation ended.
struct Creation {
  QString statut;         // the engine's status text
  qint64 num = 0;         // the candidate created or updated (0: none)
  qint64 numSoc = 0;      // his own company row
  bool stocke = false;    // the file is stored with the candidate
  bool supprime = false;  // and deleted from its folder
};
// Integrates the file as a candidate whatever the CV and letter tests say; once the file is
// stored with the candidate (in his folder, or in the base in blob mode) it is deleted. A
// status holding "Ignoré" (any case) or no candidate leaves the file where it is.
Creation ForcerCreation(const QString &chemin);

}  // namespace FichiersNonIntegres

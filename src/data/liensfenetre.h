#pragma once
// What the main window lends the data layer: its status line, the splash screen's label, the
// opening of an exported file, and where to show the menus and icons the rights allow. The
// shell binds them at start-up; unbound, each does nothing (the exported file is then opened
// with the desktop's program for its type).
#include <QString>
#include <functional>

#include "data/droits.h"

namespace LiensFenetre {

struct Liens {
  // FormBasDePage.AfficherInfo: puts a text on the status line and repaints it at once.
  std::function<void(const QString &)> afficherInfo;
  // FormBasDePage.InfoSysteme: sets the status line's text (the empty text clears it).
  std::function<void(const QString &)> infoSysteme;
  // Accueil.Info: the splash screen's information label, repainted.
  std::function<void(const QString &)> infoAccueil;
  // Opens a written file with its program; false when nothing could be started.
  std::function<bool(const QString &)> ouvrirFichier;
  // Applies the enabled state of the menus that depend on the rights.
  std::function<void(const Fonctionnel::MenusDroits &)> menus;
  // Applies the icon bar.
  std::function<void(const Fonctionnel::IconesMenu &)> icones;
};

// The current bindings (set one member, or all of them at once).
Liens &liens();
void Lier(const Liens &l);
void Delier();

// Each does nothing when its binding is missing. AfficherInfo also does nothing in the
// background "Auto" copy.
void AfficherInfo(const QString &texte);
void InfoSysteme(const QString &texte);
void InfoAccueil(const QString &texte);
bool OuvrirFichier(const QString &chemin);

}  // namespace LiensFenetre

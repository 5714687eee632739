#pragma once
// What the main window lends the data layer: its status line, the splash screen's label, the
// opening of an exported file, and where to show the menus and icons the rights allow. The
// shell binds them at start-up; unbound, each does nothing (the exported file is then opened
// with the desktop's program for its type).
#include <QString>
#include <functional>

#include "common/operation.h"
#include "data/droits.h"

namespace LiensFenetre {

struct Liens {
  // FormBasDePage.AfficherInfo: puts a text on the status line and repaints it at once.
  Operation<void(const QString &)> afficherInfo{"LiensFenetre::afficherInfo"};
  // FormBasDePage.InfoSysteme: sets the status line's text (the empty text clears it).
  Operation<void(const QString &)> infoSysteme{"LiensFenetre::infoSysteme"};
  // Accueil.Info: the splash screen's information label, repainted.
  Operation<void(const QString &)> infoAccueil{"LiensFenetre::infoAccueil"};
  // Opens a written file with its program; false when nothing could be started.
  Operation<bool(const QString &)> ouvrirFichier{
      "LiensFenetre::ouvrirFichier",
      Optionnelle{"unbound, the desktop's program for the file's type opens it (tests record "
                  "the file instead)"}};
  // Asks where to keep a written file, proposing `nomPropose`: the path chosen, empty when
  // the user declined (unbound: nobody can be asked, the file stays where it is).
  Operation<QString(const QString &nomPropose)> enregistrerSous{
      "LiensFenetre::enregistrerSous",
      Optionnelle{"unbound, nobody is asked: the file stays where it was written"}};
  // Applies the enabled state of the menus that depend on the rights.
  Operation<void(const Fonctionnel::MenusDroits &)> menus{"LiensFenetre::menus"};
  // Applies the icon bar.
  Operation<void(const Fonctionnel::IconesMenu &)> icones{"LiensFenetre::icones"};
};

// The current bindings (set one member with `=` or Lier).
Liens &liens();
// Unbinds them all (tests).
void Delier();

// Each does nothing when its binding is missing. AfficherInfo also does nothing in the
// background "Auto" copy.
void AfficherInfo(const QString &texte);
void InfoSysteme(const QString &texte);
void InfoAccueil(const QString &texte);
bool OuvrirFichier(const QString &chemin);
QString EnregistrerSous(const QString &nomPropose);

// A long work's line on the status strip: shown when the work starts, changed as it goes, and
// on every way the work ends (its end, a refusal, a failure, an exception, a callback that
// never comes) cleared, unless the work left its own last words there (finir). The end of a
// long work also folds the local base's journal in (Fonctionnel::ReduireJournalPlusTard): the
// copies that go on find it empty.
//
//   LiensFenetre::LigneEtat ligne(QStringLiteral("Lecture des cartes de visite en cours..."));
//   if (!ok) return;                       // the line is cleared
//   ligne.finir(QStringLiteral("3 carte(s) de visite intégrée(s)"));
class LigneEtat {
 public:
  // `texte` shown at once, unless empty (a work whose first words come later).
  explicit LigneEtat(const QString &texte);
  ~LigneEtat();
  LigneEtat(const LigneEtat &) = delete;
  LigneEtat &operator=(const LigneEtat &) = delete;

  void changer(const QString &texte);
  // The work's last words stay on the line (the next status text replaces them).
  void finir(const QString &texte);

 private:
  bool m_finie = false;
};

}  // namespace LiensFenetre

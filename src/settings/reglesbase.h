#pragma once
// The local database page without its widgets: choosing a base file (checked on a read-only
// connection of its own), switching the whole program to it without a restart, the history of
// the bases used, the backup copy, and where the attachments of a MySQL base live.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"

namespace ReglesBase {

// What a switch asks of the screens; each may be left empty.
struct Ecrans {
  std::function<void()> decharger;      // the screens of the old base unloaded, the window hidden
  std::function<void()> reinitAlertes;  // the alerts of the company screen emptied
  // The company screen (and FormCV when the base has candidates) loaded on the new base; the home
  // screen brought to the front when the company tree is empty.
  std::function<void(bool baseAvecCV)> charger;
  // What the opening of the new base asks ("Souhaitez-vous vous connecter à la base locale ?";
  // none answers no) and tells (its sentences, then the user's record refused): the window's
  // message box.
  Systeme::Question question;
  Systeme::Annonce annonce;
};

// The history file (one base a line, in order of first use).
QString FichierHistorique();
QStringList Historique();
// Adds `base` at the end unless a line holds it exactly.
bool AjouterHistorique(const QString &base);
// "Effacer": false when there was no history.
bool OublierHistorique();

// The default local base (TamsrowV5/Quelvar.dat).
QString BaseLocale();
// Whether `dossier` is on a network file system (the synchronised mode is offered there only).
bool SurReseau(const QString &dossier);

// Checks a chosen base file: the folder writable, the file a base of this program (named
// Quelvar.dat, holding Utilisateurs, read on a read-only connection of its own). Refused with
// the user's message.
Systeme::Avis VerifierBase(const QString &fichier);

// Switches the program to the base file `nouvelleBase` (nothing when empty): the shared handle
// closed, redirection.txt written, the screens reloaded, the user identified again, the copy
// registered under the new folder, the recurring events reloaded, the history extended.
// ConnexionODBC.txt is deleted: the next start opens the file. False when nothing was switched.
bool Basculer(const QString &nouvelleBase, const Ecrans &e);
// The ways of choosing a base: a chosen file (checked first), the default local base, a base
// of the history (asked through `question` first). Not ok when nothing was switched; a refusal
// comes with its message.
Systeme::Avis ChoisirBase(const QString &fichier, const Ecrans &e);
Systeme::Avis BasculerBaseLocale(const Ecrans &e);
Systeme::Avis BasculerHistorique(const QString &base, const Ecrans &e,
                                 const Systeme::Question &question);

// "Effectuer une sauvegarde": refused without right 11 (a whole-base command), asks, then writes
// Quelvar-<date>.dat in the base folder as one consistent copy of the base in use (also while
// another copy writes to it): the local file, or a server base copied table by table into a local
// base file. Not ok when refused or failed (with its message and cause); the base is never touched.
// Done, the message says where the copy is, what it holds and whether the attached documents are in
// it.
QString FichierSauvegarde();
Systeme::Avis Sauvegarder(const Systeme::Question &question);

// Section 19, where the attachments of a MySQL base are: a folder, or "(MySQL)" in the base.
QString CheminPJChoisi(const QString &dossier);  // a final "/PJ" (any case) cut off
QString OptionPJ(const QString &chemin, int option);
int OptionDuChemin(const QString &chemin);  // 1 when the text holds "(MySQL)", else 0

}  // namespace ReglesBase

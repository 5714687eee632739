#pragma once
// The editor's rules apart from its widgets: what the window shows of a process, the checks
// before a save, what a save writes, the deletion of a slot, and the choices its drop lists
// offer.
#include <QList>
#include <QString>
#include <QStringList>

#include "processes/definitionsprocessus.h"

namespace ModProcessus {

// One slot as the window shows it: the task is its label.
struct LigneSaisie {
  QString jPlus, tache, param1, param2;
  bool operator==(const LigneSaisie &o) const {
    return jPlus == o.jPlus && tache == o.tache && param1 == o.param1 && param2 == o.param2;
  }
};

// What the window shows; the trigger is its label.
struct SaisieProcessus {
  qint64 num = -1;
  QString description;
  bool actif = true;
  bool confirmation = false;
  QString declencheur, param;
  QList<LigneSaisie> lignes = QList<LigneSaisie>(kNbTaches);
};

// A process shown: its columns, its stored slots, and the slots beyond them empty.
SaisieProcessus SaisieDe(const Definition &d);
// What a save writes (the window's number kept); a task's category without the characters one
// cannot see (Categories::NomCategorie), as checked.
Definition DefinitionDe(const SaisieProcessus &s);

// The first check a save fails, or none: the required boxes, then the values the process
// could not run on (a trigger or a task not of the lists, a day offset that is no whole
// number), refused rather than stored as nothing; the trash's name as the category a task
// puts the company in (Categories::RefusNomCategorie: it is reached only by a deletion).
enum class ChampSaisie { Aucun, Declencheur, Description, JPlus0, Tache0, JPlus, Tache, Param1 };
struct Verification {
  ChampSaisie champ = ChampSaisie::Aucun;
  QString message;
  int ligne = 0;  // the task slot of JPlus and Tache
};
Verification VerifierSaisie(const SaisieProcessus &s);

// Slot i deleted: the slots after it move up one, slot 10 is emptied.
void SupprimerLigne(QList<LigneSaisie> &lignes, int i);
// Whether slot i may be filled: the slot before it has a day offset.
bool LigneAutorisee(const QList<LigneSaisie> &lignes, int i);
// "Vous devez saisir les tâches subordonnées de manière consécutive"
QString MessageConsecutif();

// Triggers whose parameter is picked from a list (1, 3, 5, 7); the others are typed.
bool ParametreEnListe(int declencheur);
// Tasks with a list of parameter-1 choices (all but 1 and 3).
bool Param1EnListe(int tache);

// The choices of the trigger's parameter, or the message shown instead (triggers 0, 2, 4).
struct ChoixParametre {
  QStringList choix;
  QString message;
};
ChoixParametre ChoixDeclencheur(int declencheur);
// The choices of parameter 1 of a task.
QStringList ChoixTache(int tache);

}  // namespace ModProcessus

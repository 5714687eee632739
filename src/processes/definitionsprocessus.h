#pragma once
// The process definitions (table Processus) and the text of their task list, as the editor
// writes them and the planner reads them.
//
// The task list (Processus.Subordonne) holds eleven slots, each "J+;task;param 1;param 2|":
// a free slot reads ";-1;;|". No field is escaped: readers split blindly, first on "|", then
// each slot on ";" (a ";" typed in a parameter shifts the fields after it).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ModProcessus {

// The number of task slots of a process.
inline constexpr int kNbTaches = 11;
// The task that puts the company in a category (ListeTaches: "Passage du contact dans la
// catégorie >").
inline constexpr int kTacheCategorie = 5;

// One slot as stored.
struct Tache {
  QString jPlus;             // day offset as typed ("0" for at once), empty in a free slot
  QString numero;            // task number as stored ("-1" in a free slot)
  QString param1;            // parameter 1, may be empty
  QString param2;            // parameter 2, may be empty
  bool quatreChamps = true;  // whether the slot had a fourth field

  // The leading numbers of the day offset and of the task number (0 when none).
  int jours() const;
  int tache() const;
};

// The leading whole number of a text ("3 jours" reads 3, "trois" reads 0).
int NombreEnTete(const QString &texte);

// The slot pieces of a task list: the text split on "|" without the piece after the last
// "|", at most eleven.
QStringList PiecesTaches(const QString &subordonne);
// One slot piece split on ";".
Tache LireTache(const QString &piece);
// The slots of a task list, in slot order (fewer than eleven for a short text).
QList<Tache> LireTaches(const QString &subordonne);
// The stored text of eleven slots (missing ones written free).
QString EcrireTaches(const QList<Tache> &taches);
// The largest day offset of a task list: 0, or the largest leading number of a piece.
int JoursMaximum(const QString &subordonne);
// The pop-up line of a slot: "J+" + offset + ", " + task label + " " + param 1 (+ " " +
// param 2 when it is filled).
QString LigneAlerte(const Tache &t);

// A row of Processus.
struct Definition {
  qint64 num = -1;  // -1 until saved
  QString description;
  bool actif = true;
  bool confirmation = false;
  int declencheur = -1;  // trigger number, -1 when the label matches none
  QString param;
  QString subordonne;
  // The user its tasks act for, with his rights and what he may see: the last who saved it
  // (written by EnregistrerDefinition). Empty in a row saved before the column existed: its
  // tasks then act as the copy that runs them does.
  QString utilisateur;
};

// Every description, ordered by description (the editor's list).
QStringList ListerDescriptions();
// The first row of that exact description (the base's order on equal descriptions).
std::optional<Definition> LireDefinition(const QString &description);
std::optional<Definition> LireDefinition(qint64 num);
// The active rows of trigger `declencheur`, in the order of their numbers.
QList<Definition> DefinitionsActives(int declencheur);
// Adds the row (num -1 or a number no row has) or rewrites every column of row `num`, with the
// current user as the one its tasks act for (a base made before that column gets it first); the
// definition then holds its number and that user. False (and a log line) when the base refused.
bool EnregistrerDefinition(Definition &d);
// Deletes row `num`; false when the base refused.
bool SupprimerDefinition(qint64 num);
// The number of rows (Principale.NbProcessus).
int NombreDefinitions();

// The choices the editor offers.
QStringList CategoriesSocietes();  // distinct company categories, CANDIDATS left out
QStringList ModelesEmail();        // names of the templates of kind "0"
QStringList AutresModeles();       // names of the other templates
QStringList StatutsCandidats();    // distinct candidate statuses (the first may be empty)

}  // namespace ModProcessus

#pragma once
// Other users' changes on the open screens. Several copies of the program (other computers,
// the hidden "Auto" copy) write to one base; each copy follows what the others wrote to the
// records its screens show, without re-reading the base.
//
// The journal: the table Changements, one row per row written to Societes, Contacts,
// Evenements, CV or AO (its table, its Num, the kind of change and, for a change or a
// deletion, the few columns the screens place the record by, as they were). Triggers on
// those tables write it, so every writer is caught: every window, import and rule of this
// program, the "Auto" copy, another tool. When the base refuses triggers (a MariaDB account
// without the TRIGGER right, or with binary logging and no right to create them) the
// program's own writes (Sql::inserer, modifier, supprimer) fill the journal themselves; a
// base where even the table cannot be made is not followed (a line in the log says so).
//
// Each copy's main timer calls Relever() every few seconds: one statement reads the journal
// past the copy's position (by its key), and the subscribers (the screens) receive the new
// entries. A copy that fell too far behind (the journal keeps its last rows only) or that
// finds too many entries at once is told to read its lists again instead.
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "common/filtre.h"
#include "data/schema.h"

namespace Changements {

enum class Nature { Ajout, Modification, Suppression };

struct Changement {
  qint64 num = 0;    // the journal's row
  QString table;     // "Societes", "Contacts", "Evenements", "CV" or "AO"
  qint64 fiche = 0;  // the record's Num
  Nature nature = Nature::Modification;
  // A change or a deletion: the columns Colonnes(table) as they were before it (dates as
  // read back by Sql::lireDateHeure). Empty for an insert, or when not known.
  QVariantMap avant;
};

// What one look at the journal found.
struct Lot {
  QList<Changement> changements;  // in the order they were written
  // Entries were lost (the copy fell behind the journal's purge) or were too many to follow
  // one by one: every screen reads its lists again.
  bool toutRelire = false;
  // The records of `table` the lot touches, each once.
  QSet<qint64> fiches(const QString &table) const;
  bool touche(const QString &table) const;
};

// The tables followed, and the columns each journal entry keeps of the row before a change.
const QStringList &Tables();
QStringList Colonnes(const QString &table);

// How the journal of a base is filled.
enum class Mode {
  Declencheurs,  // by the base's triggers: every writer
  Programme,     // by this program's writes through Sql:: only (the base refused triggers)
  Aucun          // not kept: the base refused the table
};

// The statements that create the triggers on a base holding the journal table, in engine `m`
// (Schema::instructionsBase ends with them). On MariaDB, each trigger is one statement with
// no BEGIN ... END, so that the structure file needs no DELIMITER.
QStringList InstructionsDeclencheurs(Schema::Moteur m);
// Makes sure the base behind `db` has the journal table and its triggers (an older base gets
// them here, once; a copy that creates them at the same moment is no failure). Answers how the
// journal is filled; the answer is kept for the run and the base. A refusal is logged once.
Mode Preparer(QSqlDatabase db);
// Whether the rows a grouped insert (Sql::InsertionGroupee) writes to `table` on `db` are noted
// by the writer itself, in one statement, instead of one trigger run per row: a MariaDB base
// prepared (Preparer) whose insert triggers leave a row alone while the session's variable
// VariableGroupe() is set (an older base gets those triggers at its preparation). Other
// writers, and other programs, set nothing: the triggers note their rows.
bool JournalGroupe(QSqlDatabase db, const QString &table);
QString VariableGroupe();
// The inserted rows `nums` of `table` noted in grouped statements; false (`erreur`) when the
// journal could not be written.
bool NoterAjoutsGroupes(QSqlDatabase db, const QString &table, const QList<qint64> &nums,
                        QSqlError *erreur);
// The triggers of `db` taken away, and back (a bulk load that must not fill the journal).
bool SupprimerDeclencheurs(QSqlDatabase db, QString *erreur = nullptr);
bool CreerDeclencheurs(QSqlDatabase db, QString *erreur = nullptr);

// --- the program's own entries (Mode::Programme) ----------------------------------------------
// An insert, change or deletion made through Sql:: on `table` when the journal is kept by the
// program: built before the write (a change or a deletion reads the rows it will touch), noted
// after it succeeded. Does nothing on a table not followed, a base with triggers, or a base
// not yet prepared (Preparer, made when it opens).
class Ecriture {
 public:
  Ecriture(QSqlDatabase db, const QString &table, Nature nature, const Filtre &condition = {});
  // The write succeeded; `num` is the new row of an insert.
  void noter(qint64 num = 0);
  // Inserts that wrote the rows `nums`, noted in grouped statements (Sql::InsertionGroupee).
  void noterAjouts(const QList<qint64> &nums);
  // Whether the program keeps the journal of this write (Mode::Programme on a followed table).
  bool actif() const { return m_actif; }

 private:
  QSqlDatabase m_db;
  QString m_table;
  Nature m_nature;
  bool m_actif = false;
  QList<QPair<qint64, QVariantMap>> m_lignes;
};

// --- following ------------------------------------------------------------------------------
// Hands every lot to `f` for as long as `contexte` lives (a screen subscribes in its
// constructor).
using Abonnement = std::function<void(const Lot &)>;
void Abonner(QObject *contexte, Abonnement f);

// One look at the journal of the shared handle when it is open (it is never opened for this):
// the entries past this copy's position go to the subscribers. The first look of a run starts
// from where this user's last run on this base stopped, when the journal still holds it (the
// month marks the action list keeps in files between runs follow what changed meanwhile), else
// from the journal's end. Returns the number of entries handed on; -1 when the journal cannot
// be read. A look is never made inside another one. While the server is lost the base is not
// touched: the look waits for the server's answer in the background (Fonctionnel::BaseJoignable),
// and the first look once it answered tells every screen to read its lists again.
int Relever();
// The shared handle just opened on `db`: an older base gets the journal (Preparer), and the
// interactive copy's position is taken there, so that what others write while its screens are
// being built reaches them at the first look.
void Ouverture(QSqlDatabase db);
// Every how many ticks of the main timer (one a second) the journal is read.
constexpr int kPeriodeTicks = 3;

// The most entries one look hands on: past it the lot says toutRelire and the position jumps
// to the journal's end. The purge keeps the journal's last kGarde rows.
constexpr int kLectureMax = 1000;
constexpr int kGarde = 20000;

// The journal's last entry on the shared handle when it is open (-1 when unknown): a list
// built now already shows every entry up to it.
qint64 Fin();

// For tests: the position, and the program-wide state forgotten (a new run).
qint64 Position();
void Reinitialiser();

}  // namespace Changements

#pragma once
// The only writers of the shared records: companies (Societes), contacts (Contacts), events
// (Evenements), candidates (CV) and job offers (AO). Several people, and the hidden "Auto"
// copy, write one base at once; these writers make sure that nobody's change is lost in
// silence and that no row names a record someone else deleted.
//
//   // A window saves the fields the user changed, each with the value it started from:
//   Fiches::Changements ch = Fiches::Difference("Societes", ligneLue, avant, apres);
//   Fiches::Resultat r = Fiches::Societes().modifier(num, ch);
//   // r.issue: Ecrit (r.ligne is the row now, the other users' changes included), Conflit
//   // (another user changed one of those fields meanwhile: r.conflits; nothing was written,
//   // the window asks its question, conflit.h), Supprime (r.message() says which record
//   // is gone), Echec (r.erreur, the base's reason).
//
//   // A new row: the records it names (its company, contact, candidate...) are checked in the
//   // same transaction, so none can be deleted between the check and the insert.
//   const qint64 numEvt = Fiches::Evenements().inserer({{"NumSoc", numSoc}, ...}).num;
//
// Every write runs in a transaction that takes its locks first (SQLite: the write lock,
// BEGIN IMMEDIATE; MariaDB: the row read FOR UPDATE, a parent LOCK IN SHARE MODE); inside an
// outer Sql::Transaction it joins it, and a refused write (conflict, deleted record) then
// leaves the outer transaction usable, so the caller decides. Values are compared as the column
// holds them (MemeValeur): NULL and "" alike, dates to the second, numbers as numbers.
//
// The writers write on the shared handle; Fiches::Societes().sur(db) writes on another
// connection (another base file the synchronisation fills).
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "common/filtre.h"
#include "common/operation.h"

namespace Fiches {

// --- what a write changes and what it gives back --------------------------------------------

// One field of an update: the value the user started from (as read from the base) and the
// value to write.
struct Changement {
  QVariant depart;
  QVariant valeur;
};
using Changements = QMap<QString, Changement>;  // by column name

// The columns of `table` whose values differ between `avant` (what the window showed, turned
// into column values) and `apres` (the same after the user's edits), each starting from its
// value in `lue` (the row as read from the base). Columns absent from `apres` are left out.
Changements Difference(const QString &table, const QVariantMap &lue, const QVariantMap &avant,
                       const QVariantMap &apres);
// Every column of `colonnes` as a change starting from its value in `lue`.
Changements Depuis(const QVariantMap &lue, const QVariantMap &colonnes);

// A field another user changed while this one edited it.
struct Divergence {
  QString colonne;
  QVariant depart;  // the value both started from
  QVariant votre;   // the value this user is saving
  QVariant autre;   // the value the other user wrote
};

enum class Issue {
  Ecrit,     // written (or nothing needed writing)
  Conflit,   // another user changed some of these fields meanwhile: nothing written
  Supprime,  // the record, or one it names, was deleted (or put in the trash under an edit)
             // by another user: nothing written
  Echec      // the base refused: nothing written
};

struct Resultat {
  Issue issue = Issue::Echec;
  qint64 num = -1;              // the record written (the new key of an insert)
  QVariantMap ligne;            // the row as it stands now (after the write, or as found)
  QList<Divergence> conflits;   // Conflit
  QString supprime;             // Supprime: "Cette société a été supprimée par un autre ..."
  QSqlError erreur;             // Echec
  QStringList colonnesEcrites;  // the columns the update wrote
  bool ecrit() const { return issue == Issue::Ecrit; }
  // What to tell the user when not written: the deleted record's sentence, the base's French
  // reason after `echec` (Sql::MessageEchec: "L'enregistrement de la société a échoué : la
  // base est occupée par un autre poste, réessayez."; the reason alone when `echec` is
  // empty), or the conflict's text (conflit.h gives the full question).
  QString message(const QString &echec) const;
  // The same, empty for a base failure of a server outage already told (Sql::ADire).
  QString messageADire(const QString &echec) const;
};

// Whether two values of `table`.`colonne` are the same once stored: NULL, invalid and ""
// alike; texts cut to the column's width then compared as written; dates to the second;
// numbers as numbers (a key's NULL and 0 alike); booleans as booleans.
bool MemeValeur(const QString &table, const QString &colonne, const QVariant &a, const QVariant &b);

// --- the writers ------------------------------------------------------------------------------

// A column that names a record of another table (a contact's NumSoc names its company).
struct Parent {
  QString colonne;
  QString table;
  QString supprime;  // the sentence when that record is gone
};

// The value of a column that puts a record in the trash (a company's category "Corbeille
// Trash", whatever its case), with the sentence when another user put it there.
struct Corbeille {
  QString colonne;
  QString valeur;
  QString phrase;
};

class Ecrivain {
 public:
  Ecrivain(QString table, QString supprime, QList<Parent> parents, Corbeille corbeille = {});
  // The same writer on connection `db` in place of the shared handle. The candidates it writes
  // there go to no word index: the index kept is the base in use's.
  Ecrivain sur(QSqlDatabase db) const;

  const QString &table() const { return m_table; }
  // "Cette société a été supprimée par un autre utilisateur" (the kind's own words).
  const QString &phraseSupprime() const { return m_supprime; }
  const QList<Parent> &parents() const { return m_parents; }
  const Corbeille &corbeille() const { return m_corbeille; }
  // Whether `ligne` (a row of this writer's table) is in the trash.
  bool enCorbeille(const QVariantMap &ligne) const;

  // A new row of `colonnes` (checked against the schema, texts cut to their widths). The
  // records it names (a positive NumSoc, NumContact...) must exist: else Supprime and nothing
  // is written. r.num is the new key.
  Resultat inserer(const QVariantMap &colonnes) const;
  // Several new rows in one transaction: every row and its parents checked before any is
  // written (the parents a few hundred a statement, each once; those the caller's transaction
  // holds already, see Retenues, not again), then the rows in statements of several rows
  // (Sql::InsertionGroupee). `nums` receives the keys in order. On any failure nothing of the
  // batch stays.
  Resultat insererLot(const QList<QVariantMap> &lignes, QList<qint64> *nums) const;

  // The changed fields of record `num`, each written only if the base still holds the value
  // it started from, or already the new one; otherwise Conflit and nothing is written. One
  // locked read and at most one UPDATE. A record that is gone gives Supprime: outside a
  // caller's transaction, a row the locked read did not find is read again afresh before it
  // is said gone, and written after all when it is there. `lue`, the row as the window read it,
  // when given: a record another user put in the trash since (the writer's Corbeille) is gone
  // for this edit too, unless the edit takes it out (Supprime with the trash's sentence, r.ligne
  // the row as it stands).
  Resultat modifier(qint64 num, const Changements &changements, const QVariantMap &lue = {}) const;
  // A command's write of `colonnes` on record `num` whatever they hold now (a pick from a
  // list, a rule of the program, a move to the trash): refused only when the record is gone.
  Resultat ecrire(qint64 num, const QVariantMap &colonnes) const;
  // Deletes record `num`; Supprime when it was already gone.
  Resultat supprimer(qint64 num) const;

  // Record `num` as it stands, for a window that shows it: Ecrit with r.ligne; Supprime only
  // when a read that succeeded found no row (the record is gone); Echec when the read failed
  // (the server lost, the base busy): nothing is known, and nothing is to be said gone.
  Resultat lire(qint64 num) const;

  // Inside a caller's transaction, before a step of several statements on record `num` (a
  // deletion with its dependants, a merge): locks its row for writing and gives it in
  // r.ligne; Supprime when it is gone.
  Resultat verrouiller(qint64 num) const;
  // Inside a caller's transaction, before a row of another table names record `num` (a
  // document, a link): checks it exists and keeps it from being deleted until the
  // transaction ends; Supprime when it is gone.
  Resultat retenir(qint64 num) const;

  // Commands on every row matching `condition` (never empty), written whatever the rows hold:
  // a change of category for a selection, a user renamed, the rows of a deleted company, a
  // program's rule on one record. The number of rows written, -1 when the base refused (the
  // reason in `erreur` when given).
  int modifierTous(const QVariantMap &colonnes, const Filtre &condition,
                   QSqlError *erreur = nullptr) const;
  int supprimerTous(const Filtre &condition, QSqlError *erreur = nullptr) const;
  // An update the base computes from each row itself, written by code ("Detail = Detail || ?",
  // "DateEvenement = DateCreationEvt"): one statement, so a line appended by another user at
  // the same moment is kept. `affectations` is the SET list with its bound values.
  int calculerTous(const Filtre &affectations, const Filtre &condition,
                   QSqlError *erreur = nullptr) const;

 private:
  QSqlDatabase base() const;
  QString m_table;
  QString m_supprime;
  QList<Parent> m_parents;
  Corbeille m_corbeille;
  QSqlDatabase m_db;  // invalid: the shared handle
};

// Inside a caller's transaction on `db` (the shared handle when not given): rows `nums` of
// `table` that it holds until it ends, read with a lock that keeps them from being deleted
// (MariaDB: LOCK IN SHARE MODE or FOR UPDATE; SQLite: any read, under its write lock). The
// writers then take them as checked parents for that transaction, without reading them again;
// the rows a writer inserts inside a caller's transaction are held the same way. Outside a
// transaction, nothing is noted.
void Retenues(const QString &table, const QList<qint64> &nums, QSqlDatabase db = QSqlDatabase());

const Ecrivain &Societes();
const Ecrivain &Contacts();
const Ecrivain &Evenements();
const Ecrivain &Candidats();  // table CV; keeps the CV word index (Lexique) up to date
const Ecrivain &Offres();     // table AO
// Commands on the rows of tables whose records have writers of their own elsewhere (the
// finance documents' window, the attachments, the users page), for the steps that write many
// rows at once: a deleted company's finance documents, the attachments marked for deletion, a
// user's rows renamed.
const Ecrivain &ElementsFinanciers();  // table Finance
const Ecrivain &DocumentsJoints();     // table Documents
const Ecrivain &LignesUtilisateurs();  // table Utilisateurs
// The writer of `table` among those above (case-insensitive); nullptr for another table.
const Ecrivain *Pour(const QString &table);

// --- the CV word index ---------------------------------------------------------------------
// The candidate writer updates the index after each CV text it writes or deletes. The index
// lives in the CV analysis, bound by the shell at start-up.
// Adds the words of `contenu` to candidate `numCV`'s entries, `ancien` being the text whose
// words are already there.
extern Operation<void(qint64 numCV, const QString &contenu, const QString &ancien)> IndexerCV;
// Takes candidates out of the index (numbers separated by spaces).
extern Operation<bool(const QString &listeNum)> RetirerCVIndex;

}  // namespace Fiches

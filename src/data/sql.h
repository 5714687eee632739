#pragma once
// The query layer every subsystem goes through. Every value that comes from outside the code is
// a bound "?" value; SQL text is written by code only. The dialect helpers give what differs
// between SQLite and MariaDB.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "common/filtre.h"
#include "data/visibilite.h"

namespace Sql {

// --- running statements ------------------------------------------------------------------
// Runs `sql` with its "?" values on the shared handle (Fonctionnel::OuvrirBase). On failure the
// error is logged and the returned query is inactive (isActive() false). The query is
// forward-only: read it with next(). Values are adapted to the engine: QDate/QDateTime as
// "yyyy-MM-dd HH:mm:ss" text in SQLite and DATETIME in MariaDB, a null QString as "", an
// invalid QVariant as NULL.
QSqlQuery executer(const QString &sql, const QVariantList &valeurs = {});
// The same on a given connection.
QSqlQuery executerSur(QSqlDatabase db, const QString &sql, const QVariantList &valeurs = {});
// A whole statement held in a Filtre (its text and its values).
QSqlQuery executer(const Filtre &requete);
// `debut`, then " WHERE " and the condition when it is not empty, then " " and `fin`.
// The values are `valeursDebut`, the condition's, then `valeursFin`.
// (A name of its own: executer(sql, {"one value"}) must never be taken for a Filtre.)
QSqlQuery executerFiltre(const QString &debut, const Filtre &condition, const QString &fin = {},
                         const QVariantList &valeursDebut = {},
                         const QVariantList &valeursFin = {});
Filtre avecCondition(const QString &debut, const Filtre &condition, const QString &fin = {},
                     const QVariantList &valeursDebut = {}, const QVariantList &valeursFin = {});

// First column of the first row; an invalid QVariant when there is none or on failure.
QVariant valeur(const QString &sql, const QVariantList &valeurs = {});
// Every row as a map of column name to value (names as the statement gives them), read whole.
// `ok`, when given, tells a failed statement from an empty result.
QList<QVariantMap> lignes(const QString &sql, const QVariantList &valeurs = {}, bool *ok = nullptr);
// The first row, empty when there is none.
QVariantMap ligne(const QString &sql, const QVariantList &valeurs = {});
// Whether the statement returns at least one row.
bool existe(const QString &sql, const QVariantList &valeurs = {});

// Inserts one row; `colonnes` names the columns (checked against the schema, texts cut to the
// column widths). Returns the key the base gave the row (its Num; 0 for a table without a
// counter), -1 on failure.
qint64 inserer(const QString &table, const QVariantMap &colonnes);
// Updates the rows matching `condition` (never empty: use Filtre("1=1") to mean every row).
// Returns the number of rows changed, -1 on failure.
int modifier(const QString &table, const QVariantMap &colonnes, const Filtre &condition);
// Deletes the rows matching `condition` (never empty). Returns the number deleted, -1 on failure.
int supprimer(const QString &table, const Filtre &condition);
// Rows changed by an UPDATE or DELETE query, -1 when it failed.
int lignesModifiees(const QSqlQuery &q);

// Cuts `texte` to the width of `table`.`colonne` (unchanged when the column is not a Texte).
QString couper(const QString &table, const QString &colonne, const QString &texte);

// --- SQL typed by a user ----------------------------------------------------------------
// Runs one statement typed by a user (reporting, the candidate list's query box) on a
// connection of its own that cannot write: SQLite opened read-only; MariaDB in a read-only
// transaction rolled back at the end, under the read-only account the shared settings name
// ("CompteRequetes", its password "MotDePasseRequetes" in the Secrets store) when one is
// named (a failure to connect with it is refused, never done under the base's own account).
// In every case the statement must pass RefusLecture first. The caller checks the user's
// right first. At most `maxLignes` rows are read.
struct ResultatLecture {
  bool ok = false;
  QString erreur;  // French text for the user when !ok
  QStringList colonnes;
  QList<QVariantList> lignes;
  bool tronque = false;  // more rows than maxLignes
  QSqlRecord champs;     // the columns as the engine describes them (kinds, tables)
  // Refused before it ran (the restriction or the reader of its tokens): `erreur` is the
  // refusal, "Requête non autorisée : …", no engine's error.
  bool refusee = false;
};
// What a typed statement runs with, read from the shared handle and the settings (the acting
// user's rule, the read-only account): taken on the thread that holds the shared handle, so
// that a worker thread runs the statement on its own connection and touches nothing else.
struct ContexteRequete {
  Visibilite::Regle regle;
  QString compte, motDePasse;  // the read-only account of a MariaDB base, when named
};
ContexteRequete ContexteRequeteUtilisateur();
ResultatLecture lireRequeteUtilisateur(const QString &sql, int maxLignes = 100000);
// The same with "?" values the code adds to the user's text (a restriction of its own).
ResultatLecture lireRequeteUtilisateur(const Filtre &requete, int maxLignes = 100000);
// The same on any thread, with a context taken before (ContexteRequeteUtilisateur).
ResultatLecture lireRequeteUtilisateur(const Filtre &requete, const ContexteRequete &contexte,
                                       int maxLignes = 100000);
// Whether `sql` holds exactly one statement (a final ";" allowed; quotes and comments read).
bool instructionUnique(const QString &sql);
// Why a statement typed by a user is refused (French, for the user), empty when it may run:
// read on its tokens as the engine reads them (comments and quoted texts set aside,
// MariaDB's executable comments "/*! ... */" read as code, backslashes in texts read both
// ways), it must be one SELECT, or WITH leading to one, holding no INTO, no LOAD_FILE (nor
// the functions that reach files, libraries or sequences), and no name qualified by one of
// the server's own schemas (mysql, information_schema, performance_schema, sys).
QString RefusLecture(const QString &sql, bool mariadb);
// Its answer for a text that is not one reading statement.
extern const QString kRefusLecture;

// --- dates -------------------------------------------------------------------------------
// A stored date read back from either engine (QDateTime, "yyyy-MM-dd[ HH:mm:ss]" text...).
// Invalid when empty or unreadable.
QDateTime lireDateHeure(const QVariant &v);
QDate lireDate(const QVariant &v);
// The same as a day and a time of day, read without a time-zone lookup: for lists of
// thousands of dates (tree groups, printed lists). The day is invalid when unreadable.
struct JourHeure {
  QDate jour;
  QTime heure;
};
JourHeure lireJourHeure(const QVariant &v);
// The value to bind for a date in the current engine (what executer does by itself).
QVariant valeurDate(const QDateTime &dt);
QVariant valeurDate(const QDate &d);
// Any value as executer binds it on `db` (dates, a null text as ""): for a statement
// prepared once and run many times.
QVariant valeurLiee(const QVariant &v, const QSqlDatabase &db);

// --- transactions ------------------------------------------------------------------------
// Steps that stand or fall together: the transaction begins on construction and is rolled back
// on destruction unless valider() succeeded. Nested ones join the outer one; if an inner one is
// abandoned the outer valider() rolls back and returns false.
// On SQLite the transaction takes the write lock as it begins (BEGIN IMMEDIATE): a read made
// inside it is still true when its write comes, and a copy that holds the lock is waited for
// (the busy timeout) instead of failing half-way when the transaction turns from reading to
// writing. active() is false when the lock could not be had: nothing may then be written.
class Transaction {
 public:
  Transaction();
  explicit Transaction(QSqlDatabase db);
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;

  bool active() const { return m_active; }
  bool valider();
  void annuler();
  // Ends a transaction in which nothing was written: the outermost one is rolled back, a
  // joined one leaves the outer transaction as it was (annuler() would spoil it).
  void relacher();
  // Why the transaction could not begin or be committed (empty otherwise).
  const QSqlError &erreur() const { return m_erreur; }

 private:
  QSqlDatabase m_db;
  QSqlError m_erreur;
  bool m_active = false;
  bool m_externe = false;  // joined an outer transaction
};

// --- dialect -----------------------------------------------------------------------------
// Engine of the shared handle (or of `db`).
bool estMySQL();
bool estMySQL(const QSqlDatabase &db);

// For LIKE: escapes the wildcards % and _ and the escape character itself, so that `texte` is
// matched as it stands (case and accents still ignored, one character against one: "é"
// matches "E", "œ" does not match "oe"). Use with clauseEchappement(): "Nom LIKE ?" +
// clauseEchappement() with the value "%" + echapperLike(t) + "%". (Without an ESCAPE clause
// both engines take a backslash as the escape.)
QString echapperLike(const QString &texte);
QString clauseEchappement();  // " ESCAPE '!'"
// "Nom LIKE ? ESCAPE '!'" with `motif`: * and ? typed by a user become % and _, the rest is
// taken literally. Returns the SQL and appends its bound values to `valeurs`. On SQLite the
// characters before the first wildcard also give a range the column's index can serve.
QString likeMotifUtilisateur(const QString &colonne, const QString &motif, QVariantList *valeurs);
// The texts of `colonne` that start with `debut` (case and accents ignored), served by the
// column's index on both engines (a bare "LIKE ?" with "debut%" reads every row on SQLite).
// Returns the SQL and appends its bound values to `valeurs`.
QString likeDebut(const QString &colonne, const QString &debut, QVariantList *valeurs);
// The same for a name typed in a search box: each of its forms (TraitementChaines::
// FormesRecherche: as typed, and folded as names are stored), joined by OR in parentheses.
QString likeNomUtilisateur(const QString &colonne, const QString &motif, QVariantList *valeurs);
QString likeNomDebut(const QString &colonne, const QString &debut, QVariantList *valeurs);
// What goes before a statement that names a long list of values ("Num IN (1, 5, 8, ...)" of
// hundreds or thousands): MariaDB turns such a list into a subquery, which reads a whole table
// where the list names few rows; the prefix keeps it a list on MariaDB ("SET STATEMENT ... FOR
// "), and is empty on the other engines. The shared handle's, or `db`'s.
QString prefixeListeLongue();
QString prefixeListeLongue(const QSqlDatabase &db);
// " LIMIT n" (at most n rows), " LIMIT n OFFSET d".
QString limite(int n, int decalage = 0);
// Texts compare, group and sort alike on both engines: case and accents ignored, as MariaDB's
// utf8mb4_unicode_ci does (data/collation.h). The texts the helpers below compute from columns
// compare that way too.
// Joins SQL expressions as text: a || b (SQLite), CONCAT(a, b) (MariaDB).
QString concat(const QStringList &expressions);
// Comparison of two expressions that ignores case and accents (text columns already compare
// that way; this is for computed texts).
QString egalSansCasse(const QString &a, const QString &b);
QString majuscules(const QString &expression);
// Length in characters; the first n characters.
QString longueur(const QString &expression);
QString gauche(const QString &expression, int n);
// Literal of a boolean column value ("1" / "0").
QString booleen(bool v);
// Date arithmetic on an expression: expression plus n days (n may be negative).
QString ajouterJours(const QString &expression, int jours);
// Day part of a date expression, comparable to a bound QDate (valeurDate(QDate)).
QString partieDate(const QString &expression);
// Year, month and day of a date expression, as integers.
QString annee(const QString &expression);
QString mois(const QString &expression);
QString jour(const QString &expression);
// An expression as text.
QString enTexte(const QString &expression);
// An expression compared character for character, case and accents counting: for grouping
// or matching stored values exactly as they are written.
QString binaire(const QString &expression);
// A table or column name quoted for the engine, after checking it is a plain name
// (letters, digits, _). Empty when it is not.
QString identifiant(const QString &nom);

}  // namespace Sql

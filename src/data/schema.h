#pragma once
// The one definition of the database tables. The SQLite base (Quelvar.dat) and the MariaDB
// structure file are both generated from it, so both engines hold the same columns in the
// same order.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace Schema {

enum class Moteur { SQLite, MySQL };

// Kinds of column; the same kind in both engines.
enum class Genre {
  Compteur,   // auto-increment key, first column
  Long,       // 32-bit integer
  Entier16,   // 16-bit integer
  Nombre,     // what users type as a number
  Montant,    // money, two decimals
  Texte,      // text of at most `taille` characters
  TexteLong,  // unbounded text
  Date,       // a day (stored with a midnight time)
  DateHeure,  // a day and a time
  OuiNon,     // boolean, false by default
  Blob        // bytes of a file (MariaDB only)
};

struct Colonne {
  QString nom;
  Genre genre = Genre::Texte;
  int taille = 0;           // width of a Texte column
  QString definitionMySQL;  // full MariaDB definition when it is fixed by hand, else empty

  // Whether `v` is a text wider than this column (only a sized text column has a width).
  bool deborde(const QVariant &v) const {
    return genre == Genre::Texte && taille > 0 && v.typeId() == QMetaType::QString &&
           v.toString().size() > taille;
  }
  // `texte` cut to this column's width.
  QString couper(const QString &texte) const {
    return genre == Genre::Texte && taille > 0 && texte.size() > taille ? texte.left(taille)
                                                                        : texte;
  }
};

struct Index {
  QString nom;  // unique in the whole base (SQLite needs it)
  QStringList colonnes;
  // Not empty: a partial index of the local base, holding only the rows this SQLite condition
  // keeps. MariaDB has no partial index: there the condition's value is an invisible computed
  // column `colonneMySQL` (1 or 0, from `conditionMySQL`) that the index holds after its
  // columns, and queries name that column (conditionIndex); without it the index is left out.
  QString conditionSQLite;
  QString colonneMySQL, conditionMySQL;
  // Set: the index of that engine alone.
  std::optional<Moteur> seulement;
  // On MariaDB the computed column leads the index instead: a query that keeps its rows
  // ("`colonne` = 1") walks only theirs, in the order of the columns.
  bool colonneEnTete = false;
};

struct Table {
  QString nom;
  QList<Colonne> colonnes;
  QList<Index> index;
  bool mysqlSeulement = false;  // the blob tables of attachments
  bool surDemande = false;      // created by the program when first needed (SyncGCal)

  const Colonne *colonne(const QString &nom) const;  // case-insensitive; nullptr when absent
  bool aCompteur() const;
};

// Every table, in its order. Includes the MariaDB-only and on-demand tables.
const QList<Table> &tables();
// A table by name, case-insensitive; nullptr when unknown.
const Table *table(const QString &nom);

// Type of a column in an engine ("VARCHAR(50)", "DATETIME"...).
QString typeColonne(const Colonne &c, Moteur m);
// Statements that create `t` and its indexes in engine `m`.
QStringList instructionsCreation(const Table &t, Moteur m);
// Every statement that creates a new base (tables that exist from the start, with their
// indexes, then the triggers of the journal of changes, data/changements.h) in engine `m`;
// the MariaDB list holds the blob tables, SyncGCal is left out.
QStringList instructionsBase(Moteur m);
// The MariaDB structure file shipped with the program (share/StructureMySQL.sql).
QString fichierStructureMySQL();
QString nomFichierStructure();  // "StructureMySQL.sql"

Moteur moteurDe(const QSqlDatabase &db);

// Creates every table of a new base on `db` (either engine). False with `erreur` filled
// when a statement fails; in that case nothing is left half-created on SQLite. Every text
// column compares as MariaDB's utf8mb4_unicode_ci: the SQLite columns name the program's own
// collation (data/collation.h); a new SQLite base records in PRAGMA user_version the version
// of that comparison its indexes follow.
bool creerTables(QSqlDatabase db, QString *erreur = nullptr);
// Creates a new local base file `fichier` holding every table (the empty base of a first start).
// Refuses to touch an existing file. False on failure (no file is left), `erreur` then telling
// why in the user's words ("le disque est plein : ...", Sql::RaisonEchecFichier), the
// engine's own words going to the error log.
bool creerFichierBase(const QString &fichier, QString *erreur = nullptr);
// Creates SyncGCal in the dialect of `db`; true when the table exists afterwards.
bool creerSyncGCal(QSqlDatabase db, QString *erreur = nullptr);
// Creates the schema's index of `table` on `colonnes` when an older base lacks it (a base
// made before the index joined the schema). True when it exists afterwards.
bool assurerIndex(QSqlDatabase db, const QString &table, const QStringList &colonnes,
                  QString *erreur = nullptr);
// The same on the current base, checked once per run and base; a failure is logged under
// `lieu` (the list is then only slower).
void assurerIndexUneFois(const QString &table, const QStringList &colonnes, const QString &lieu);
// The same for the index of `table` named `nom` (a partial index of the local base: on MariaDB
// its computed column is added with it, or it is true at once when it has none).
bool assurerIndexNomme(QSqlDatabase db, const QString &table, const QString &nom,
                       QString *erreur = nullptr);
void assurerIndexNommeUneFois(const QString &table, const QString &nom, const QString &lieu);
// The same, and the index `ancien` that `nom` replaces (its columns begin the same way) is
// dropped once `nom` exists: a base made before keeps no index that only slows its writes.
// True when `nom` exists afterwards.
bool remplacerIndexUneFois(const QString &table, const QString &ancien, const QString &nom,
                           const QString &lieu);
// The width of text column `colonne` of `table` (characters); 0 when unknown or not a text:
// every check of a typed or read text against its column asks this one place.
int largeur(const QString &table, const QString &colonne);
// Widens the text columns a MariaDB base made before holds narrower than the schema (a
// postcode column of 7 characters, when the longest postcode in use holds 11), keeping each
// column's character set, collation, nullability and default. Nothing on SQLite, whose
// columns hold texts of any length. True when every column is as wide as the schema's
// afterwards; false with `erreur` (the server's words) when one could not be widened (an
// account without the right to change tables).
bool elargirColonnes(QSqlDatabase db, QString *erreur = nullptr);
// Adds the columns `noms` of `table` (as this schema writes them) that the base lacks, in that
// order: a base made before them. True when they all exist afterwards.
bool ajouterColonnes(QSqlDatabase db, const QString &table, const QStringList &noms,
                     QString *erreur = nullptr);
// Adds Finance.Objet and Finance.Numero when the base lacks them, in that order.
// True when both exist afterwards.
bool ajouterColonnesFinance(QSqlDatabase db, QString *erreur = nullptr);
bool financeAJour(QSqlDatabase db);

// Whether the base has index `nom` of `table` (false when its catalogue cannot be read).
bool indexPresent(QSqlDatabase db, const QString &table, const QString &nom);
// Drops index `nom` of `table` when the base has it. Another copy may drop it at the same
// moment: its absence afterwards is what counts. False with `erreur` filled when it is left.
bool supprimerIndexSiPresent(QSqlDatabase db, const QString &table, const QString &nom,
                             QString *erreur = nullptr);

// The condition a query writes to reach the rows of partial index `nom` of `table` through it:
// its SQLite condition, or on MariaDB "`colonne` = 1". Empty when the index is not partial.
QString conditionIndex(QSqlDatabase db, const QString &table, const QString &nom);

// Column names of `table` as the base holds them, in order (without the computed columns of
// MariaDB's partial indexes).
QStringList colonnesBase(QSqlDatabase db, const QString &table);

}  // namespace Schema

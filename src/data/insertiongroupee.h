#pragma once
// Many rows of one table written in few statements: a shared base sits across a network,
// where each statement costs a round trip. Rows are gathered and written by statements of
// several rows each ("INSERT INTO t (a, b) VALUES (?, ?), (?, ?)..."), every value bound;
// rows that give different columns go in statements of their own shape on SQLite, and
// together on MariaDB (a column a row does not give takes its default, as when left out).
// Either way the rows are inserted in the order they were added, so the base numbers them
// in that order.
// The keys the base gives the rows come back in the order the rows were added (SQLite:
// INSERT ... RETURNING; MariaDB: the first key of the statement, the others following it, as
// the server hands out the keys of one statement; one row a statement where neither holds, as
// Sql::inserer would).
//   Sql::InsertionGroupee societes(QStringLiteral("Societes"));
//   const int i = societes.ajouter({{"RaisonSociale", nom}, {"CP", cp}});
//   ...
//   if (!societes.ecrire()) { societes.erreur() ... }   // inside the caller's transaction
//   const qint64 num = societes.cle(i);
// Columns are checked against the schema and texts cut to their column's width (logged), as
// Sql::inserer does; dates and null texts are bound as Sql::executer binds them. A row of no
// column takes every default. On a base whose journal of changes the program keeps itself
// (data/changements.h), the rows written to a followed table are noted there, as
// Sql::inserer notes its own.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

namespace Schema {
struct Colonne;
struct Table;
}  // namespace Schema

namespace Sql {

// How the engine of `db` gives the keys of the rows of one INSERT, known once per connection:
// given back (RETURNING, SQLite 3.35), consecutive from the insert's key (MariaDB and MySQL
// unless their keys are "interleaved"), or only one row at a time.
struct ClesGroupees {
  enum Mode { UneParUne, Retour, Consecutives } mode = UneParUne;
  int pas = 1;  // the step between consecutive keys (the server's auto_increment_increment)
};
ClesGroupees clesGroupees(QSqlDatabase db);

class InsertionGroupee {
 public:
  explicit InsertionGroupee(const QString &table, bool avecCles = true,
                            QSqlDatabase db = QSqlDatabase());
  InsertionGroupee(const InsertionGroupee &) = delete;
  InsertionGroupee &operator=(const InsertionGroupee &) = delete;

  // Adds a row; its rank in this object (for cle()). -1 when a column is unknown (logged; the
  // row is not kept).
  int ajouter(const QVariantMap &colonnes);
  // Rows added and not yet written.
  int enAttente() const { return int(m_attente.size()); }
  // Writes every row waiting. False when a statement failed: erreur() holds why, the rows of
  // that statement and after it are not written (the caller's transaction undoes the others).
  bool ecrire();
  // The key the base gave row `rang` once written (its Num), 0 for a table without a counter
  // or a row not written.
  qint64 cle(int rang) const { return rang >= 0 && rang < m_cles.size() ? m_cles.at(rang) : 0; }
  // Rows written so far.
  int ecrites() const { return m_ecrites; }
  QSqlError erreur() const { return m_erreur; }
  // Forgets every row (written or not) and the keys: the object starts again empty.
  void vider();

  // The rows go to `table`, a table made like this one (CREATE TABLE ... LIKE) to be put in
  // its place later, rather than to this one; columns and widths are this one's.
  void ecrireDans(const QString &table) { m_cible = table; }

  // Rows at most in one statement.
  static constexpr int kLignesParInstruction = 1000;

 private:
  // The columns of a row's keys as the schema names them, found once per set of keys.
  struct Forme {
    QString nom;  // the columns, joined
    QList<const Schema::Colonne *> colonnes;
  };
  const Forme *formeDe(const QVariantMap &colonnes);

  struct Ligne {
    int rang;
    QString forme;  // the columns, joined
    QVariantList valeurs;
    QString marques;  // its "(?, DEFAULT, ?)" when not every column is a value
  };
  bool ecrireForme(const QStringList &colonnes, const QList<const Ligne *> &lignes);
  // SQLite: the rows in their order, each by its shape's one-row statement (prepared once)
  // straight on SQLite's connection; through the driver (ecrirePilote, `instructions` by shape)
  // when a value is of a kind bound otherwise.
  bool ecrireLocale(const QList<const Ligne *> &lignes);
  bool ecrirePilote(const QHash<QString, QString> &instructions,
                    const QList<const Ligne *> &lignes);
  // MariaDB: the rows of every shape as one shape, a column a row does not give taking its
  // default (as when it is left out): one statement instead of one a shape.
  QList<Ligne> fusionner(const QStringList &ordre, QStringList *colonnes) const;
  ClesGroupees::Mode modeCles() const;
  // Whether the keys of the rows are read back: asked by the caller, or for the journal.
  bool clesVoulues() const { return (m_avecCles || m_journal) && m_compteur; }

  QSqlDatabase m_db;
  QString m_table;
  QString m_cible;  // the table written, when not m_table
  const Schema::Table *m_schema = nullptr;
  // Keys of rows already met (joined as given) -> their shape; the last few at hand.
  QHash<QString, std::shared_ptr<const Forme>> m_formesDesCles;
  static constexpr qsizetype kFormesRetenues = 4;
  QList<QPair<QStringList, const Forme *>> m_dernieres;
  bool m_avecCles;
  bool m_compteur = false;
  bool m_journal = false;  // while ecrire() runs: the rows written are noted in the journal
  QList<Ligne> m_attente;
  QHash<QString, QStringList> m_formes;  // shape -> its quoted column names
  QList<qint64> m_cles;
  int m_ecrites = 0;
  QSqlError m_erreur;
};

}  // namespace Sql

#pragma once
// A transaction for a check followed by the writes it decides, when several copies of the
// program (other users, the "Auto" copy) may run the same check at the same moment: an import
// that looks a company up before creating it, the word index that looks for a word's row
// before extending it. Only one such transaction of a given name runs at a time on a base, so
// the second copy's check sees what the first one wrote.
//   Sql::TransactionExclusive t(QStringLiteral("import"));
//   if (!t.active()) { /* t.erreur(): busy for too long, or the base is gone */ }
//   ... look up, then write ...
//   if (!t.valider()) ...
// SQLite: the base's write lock is taken at the start (BEGIN IMMEDIATE, as every
// Sql::Transaction), so no other copy writes between the check and the writes. MariaDB: a
// named lock of the server, per base and name, taken before the transaction starts and given
// back once it is committed or rolled back.
// Made inside a transaction already running, it joins it, and its lock is kept until that outer
// transaction has ended: the next copy's check must see the rows written under it, which only
// the outer commit makes visible.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "data/sql.h"

namespace Sql {

// Runs `f` once the outermost transaction on `db` (Sql::Transaction) has ended, committed or
// rolled back; at once when none runs. What a joined step holds for other copies to wait on (a
// server lock, a note of the rows it holds) must last until its writes are visible to them.
void ApresTransaction(const QSqlDatabase &db, std::function<void()> f);
// Runs `f` once the outermost transaction on `db` has been committed, before what waits with
// ApresTransaction; never when it is rolled back. At once when none runs.
void ApresValidation(const QSqlDatabase &db, std::function<void()> f);
// Whether a transaction (Sql::Transaction) runs on `db`.
bool EnTransaction(const QSqlDatabase &db);

// On SQLite, the base's write lock for the transaction running on `db`, before a read whose
// answer the writes that follow rely on (the next number of a series): a Sql::Transaction holds
// it since it began; one the driver began (QSqlDatabase::transaction) takes it now by a
// statement on `table` that changes no row. Asked at the gate, on both engines, as a change of
// `table` by the one who acts; MariaDB runs no statement (its locking reads hold the rows).
// False, with `erreur` (if given) in French, when the right or the lock is refused: nothing may
// then be written.
bool VerrouEcriture(QSqlDatabase db, const QString &table, QString *erreur = nullptr);

class TransactionExclusive {
 public:
  // `attenteSecondes`: how long to wait for another copy's transaction of the same name.
  explicit TransactionExclusive(const QString &nom, int attenteSecondes = 30);
  TransactionExclusive(QSqlDatabase db, const QString &nom, int attenteSecondes = 30);
  ~TransactionExclusive();
  TransactionExclusive(const TransactionExclusive &) = delete;
  TransactionExclusive &operator=(const TransactionExclusive &) = delete;

  bool active() const { return m_transaction && m_transaction->active(); }
  // Why the transaction could not start, or could not be committed (French, for the user),
  // empty otherwise.
  QString erreur() const { return m_erreur; }
  bool valider();
  void annuler();

 private:
  void rendreVerrou();
  QSqlDatabase m_db;
  QString m_cle;  // the MariaDB lock's name while it is held
  std::unique_ptr<Transaction> m_transaction;
  QString m_erreur;
};

// The lock of a TransactionExclusive of that name alone, held for as long as this lives, for
// work under it that must not run inside a transaction (a change of structure commits the
// transaction that runs). A TransactionExclusive of the same name made on `db` meanwhile joins
// it at once. MariaDB only: on SQLite it takes nothing and is always held (the base's write
// lock comes with a transaction).
class VerrouExclusif {
 public:
  VerrouExclusif(QSqlDatabase db, const QString &nom, int attenteSecondes = 30);
  ~VerrouExclusif();
  VerrouExclusif(const VerrouExclusif &) = delete;
  VerrouExclusif &operator=(const VerrouExclusif &) = delete;

  bool tenu() const { return m_tenu; }

 private:
  QSqlDatabase m_db;
  QString m_cle;  // the MariaDB lock's name while it is held
  bool m_tenu = false;
};

}  // namespace Sql

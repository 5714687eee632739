#include "data/transactionexclusive.h"

#include <QSqlError>

#include "common/journal.h"
#include "data/base.h"
#include "data/echececriture.h"

namespace Sql {

namespace {

const QString kLieuExclusive = QStringLiteral("Sql.TransactionExclusive");

// The server's named locks are shared by all its bases: the name holds the base's.
const QString kNomVerrou = QStringLiteral("CONCAT('tamsrow.', MD5(DATABASE()), '.', ?)");

const QString kOccupee = QStringLiteral("la base est occupée par un autre poste, réessayez");

// The base's reason; busy when it gives none.
QString raisonEchec(const QSqlError &e) {
  const QString raison = RaisonEchec(e);
  return raison.isEmpty() ? kOccupee : raison;
}

}  // namespace

TransactionExclusive::TransactionExclusive(const QString &nom, int attenteSecondes)
    : TransactionExclusive(Fonctionnel::OuvrirBase(), nom, attenteSecondes) {}

TransactionExclusive::TransactionExclusive(QSqlDatabase db, const QString &nom, int attenteSecondes)
    : m_db(db) {
  if (!m_db.isValid() || !m_db.isOpen()) {
    m_erreur = RaisonEchec(ErreurBaseFermee());
    return;
  }
  if (estMySQL(m_db)) {
    // Taken before the transaction begins: its reads then see what the last holder committed.
    QSqlQuery q =
        executerSur(m_db, QStringLiteral("SELECT GET_LOCK(") + kNomVerrou + QStringLiteral(", ?)"),
                    {nom, attenteSecondes});
    if (!q.isActive() || !q.next() || q.value(0).toInt() != 1) {
      m_erreur = q.isActive() ? kOccupee : raisonEchec(q.lastError());
      Systeme::LogError(kLieuExclusive, 0,
                        QStringLiteral("Verrou « %1 » non obtenu : %2").arg(nom, m_erreur));
      return;
    }
    m_cle = nom;
  }
  // On SQLite the transaction takes the base's write lock as it begins (BEGIN IMMEDIATE), or
  // joins an outer one that took it.
  m_transaction = std::make_unique<Transaction>(m_db);
  if (!m_transaction->active()) {
    m_erreur = raisonEchec(m_transaction->erreur());
    rendreVerrou();
  }
}

TransactionExclusive::~TransactionExclusive() {
  annuler();
}

void TransactionExclusive::rendreVerrou() {
  if (m_cle.isEmpty()) return;
  const QString nom = m_cle;
  m_cle.clear();
  // Joined: the writes made under the lock are not yet visible to the other copies, so the lock
  // waits for the outer transaction's end (MariaDB counts a lock taken twice by one connection).
  QSqlDatabase db = m_db;
  ApresTransaction(db, [db, nom] {
    if (db.isOpen())
      executerSur(db, QStringLiteral("SELECT RELEASE_LOCK(") + kNomVerrou + u')', {nom});
  });
}

bool TransactionExclusive::valider() {
  const bool ok = m_transaction && m_transaction->valider();
  // The commit's own error (a full disk): the rollback after it may fail too, with a text of
  // its own that names no cause.
  if (!ok && m_transaction) m_erreur = RaisonEchec(m_transaction->erreur());
  m_transaction.reset();
  rendreVerrou();
  return ok;
}

void TransactionExclusive::annuler() {
  if (m_transaction) m_transaction->annuler();
  m_transaction.reset();
  rendreVerrou();
}

VerrouExclusif::VerrouExclusif(QSqlDatabase db, const QString &nom, int attenteSecondes)
    : m_db(db) {
  if (!m_db.isValid() || !m_db.isOpen()) {
    Systeme::LogError(kLieuExclusive, 0,
                      QStringLiteral("Verrou « %1 » non obtenu : %2")
                          .arg(nom, RaisonEchec(ErreurBaseFermee())));
    return;
  }
  if (!estMySQL(m_db)) {
    m_tenu = true;
    return;
  }
  QSqlQuery q =
      executerSur(m_db, QStringLiteral("SELECT GET_LOCK(") + kNomVerrou + QStringLiteral(", ?)"),
                  {nom, attenteSecondes});
  if (!q.isActive() || !q.next() || q.value(0).toInt() != 1) {
    Systeme::LogError(kLieuExclusive, 0,
                      QStringLiteral("Verrou « %1 » non obtenu : %2")
                          .arg(nom, q.isActive() ? kOccupee : raisonEchec(q.lastError())));
    return;
  }
  m_cle = nom;
  m_tenu = true;
}

VerrouExclusif::~VerrouExclusif() {
  if (m_cle.isEmpty() || !m_db.isOpen()) return;
  const QString nom = m_cle;
  QSqlDatabase db = m_db;
  // Given back once the transaction that runs, if any, has ended, as TransactionExclusive does.
  ApresTransaction(db, [db, nom] {
    if (db.isOpen())
      executerSur(db, QStringLiteral("SELECT RELEASE_LOCK(") + kNomVerrou + u')', {nom});
  });
}

}  // namespace Sql

/*
 * Checks the right to run commands on the whole base, words and journals their results, and
 * empties lists of tables. The purge keeps a single text for the first cause of failure: once it
 * is set, no further table is deleted and the transaction is not validated. Success and failure
 * then each write one journal line and return an answer with the same content.
 */
#include "maintenance/commandesbase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "common/horloge.h"
#include "common/journal.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/portail.h"
#include "data/sql.h"

namespace CommandesBase {

bool Permises(QString *erreur) {
  return Fonctionnel::ExigerDroit(11, erreur);
}

Systeme::Avis Refus() {
  return Systeme::Avis::Echec(Fonctionnel::TexteSansDroits());
}

QString Lignes(qint64 n, const QString &participe) {
  // French keeps the singular for 0 and 1, so 0 gives "0 ligne supprimée" and 2 "2 lignes
  // supprimées". The participle must be passed in the singular, as it takes the same "s".
  const QString s = n > 1 ? QStringLiteral("s") : QString();
  return Horloge::localeFr().toString(n) + QStringLiteral(" ligne") + s + QLatin1Char(' ') +
         participe + s;
}

void Journaliser(const QString &commande, const QString &resultat) {
  Systeme::Journaliser(commande + QStringLiteral(" : ") + resultat);
}

Systeme::AvisValeur<qint64> Purger(const QString &commande, const QStringList &tables,
                                   const std::function<void(const QString &)> &avant) {
  // A refusal returns before anything is opened and leaves no line in the journal.
  if (!Permises()) return {0, Refus()};
  const Portail::Operation operation(11, tables, Portail::ToutesNatures);
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  QString cause;
  qint64 total = 0;
  if (!db.isOpen()) {
    cause = QStringLiteral("la base n'est pas accessible");
  } else {
    // Half done, a purge would leave events without their companies.
    Sql::Transaction t(db);
    // With no active transaction, the cause set here stops the loop before its first table, so
    // nothing is deleted outside one.
    if (!t.active()) cause = t.erreur().text();
    for (const QString &table : tables) {
      if (!cause.isEmpty()) break;
      // Called inside the open transaction, so a slow callback prolongs it.
      if (avant) avant(table);
      // The rows the DELETE itself reports: a count read before it would come from the
      // transaction's snapshot on MariaDB and miss the rows other users add meanwhile.
      // Through the query layer's writer, every row of the table.
      const int n = Sql::supprimer(table, Filtre(QStringLiteral("1=1")));
      // A negative count means the deletion failed; 0 is just a table already empty.
      if (n < 0) {
        cause = table + QStringLiteral(" : ") + Sql::DerniereErreur().text();
        break;
      }
      total += n;
    }
    // Validation is tried only when every table succeeded, and its own refusal counts as a failure
    // of the whole purge.
    if (cause.isEmpty() && !t.valider()) cause = QStringLiteral("validation refusée par la base");
  }
  if (!cause.isEmpty()) {
    Journaliser(commande, QStringLiteral("échec (") + cause + QStringLiteral("), rien supprimé"));
    // Returns 0 rather than total, which may already count rows from tables emptied before the
    // failure.
    return {0, Systeme::Avis::Echec(
                   QStringLiteral("La purge n'a pas pu être menée à son terme : aucune donnée "
                                  "n'a été supprimée (") +
                   cause + QStringLiteral(")."))};
  }
  const QString fait = Lignes(total, QStringLiteral("supprimée"));
  Journaliser(commande, fait);
  return {total, Systeme::Avis::Reussite(QStringLiteral("Purge de la base terminée : ") + fait +
                                         QStringLiteral("."))};
}

}  // namespace CommandesBase

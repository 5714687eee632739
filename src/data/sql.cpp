/*
 * Runs the program's SQL on SQLite or MariaDB behind one interface. Callers pass text with "?" and
 * values; executerSur submits the text to the checks, adapts the values to the engine and logs
 * failures, and both the small readers and inserer, modifier and supprimer are built on it.
 * Transaction objects nest through a counter kept per connection, which also decides whether a
 * callback waits or runs at once. Queries typed by a user take another path, on a connection
 * opened read only. The remaining functions write SQL fragments in the dialect that estMySQL
 * reports.
 */
#include "data/sql.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimeZone>
#include <vector>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/collation.h"
#include "data/dialectefil.h"
#include "data/echececriture.h"
#include "data/instructiontexte.h"
#include "data/journalbase.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/transactionexclusive.h"
#include "data/visibilite.h"

namespace Sql {

namespace {

// Nested Transaction objects join the outermost one; an abandoned inner one spoils it.
// Per connection name: transactions on a separate connection never join the shared one's.
struct EtatTransaction {
  // Number of Transaction objects still active on the connection. The one that finds 0 begins the
  // real transaction and is the one to commit or roll it back; the others only count up and down.
  int profondeur = 0;
  // Set when an inner object is cancelled and read by the outermost valider, which then rolls back
  // instead of committing.
  bool interneAbandonnee = false;
  std::vector<std::function<void()>> apres;  // ApresTransaction, run when the outermost ends
  std::vector<std::function<void()>> apresValidation;  // ApresValidation, run on its commit
};
QHash<QString, EtatTransaction> g_transactions;
// Creates the entry at first use, so an unknown connection reads as depth 0. Adding another name
// may move the entries, so callers ask again at each use rather than hold the reference.
EtatTransaction &etatDe(const QSqlDatabase &db) {
  return g_transactions[db.connectionName()];
}

// The outermost transaction on `db` ended, committed when `validee`: what waited for it runs,
// in the order it came (what waited for a commit only when there was one).
void transactionFinie(const QSqlDatabase &db, bool validee) {
  std::vector<std::function<void()>> apres, apresValidation;
  // Both lists are emptied before anything runs: a callback may open a transaction of its own and
  // register others, which must not alter the list being walked or run twice.
  apres.swap(etatDe(db).apres);
  apresValidation.swap(etatDe(db).apresValidation);
  // A write refused for lack of space inside it: the base's log is emptied now.
  if (!validee) Fonctionnel::ReduireJournalSiDemande();
  // Callbacks that wait for a commit run before the general ones. After a rollback they are
  // dropped with the local list.
  if (validee)
    for (const auto &f : apresValidation) f();
  for (const auto &f : apres) f();
}

bool mysql(const QSqlDatabase &db) {
  return Schema::moteurDe(db) == Schema::Moteur::MySQL;
}

// Gives a value the form the engine's columns use. On SQLite a date becomes text through
// texteDateHeure, on MariaDB it stays a QDateTime; a plain QDate means midnight of that day in
// both. An invalid date becomes a null variant, so no made-up date is produced.
QVariant adapter(const QVariant &v, bool my) {
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return QVariant(QMetaType(QMetaType::QString));
      if (my) return dt;
      return texteDateHeure(dt.date(), dt.time());
    }
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      if (!d.isValid()) return QVariant(QMetaType(QMetaType::QString));
      if (my) return QDateTime(d, QTime(0, 0));
      return texteDateHeure(d, QTime(0, 0));
    }
    case QMetaType::QString:
      // Qt binds a null QString as SQL NULL. The empty literal is not null, so the base receives
      // an empty text instead.
      if (v.toString().isNull()) return QString(QLatin1String(""));
      return v;
    default:
      return v;
  }
}

const QRegularExpression &reIdentifiant() {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re;
}

// A column name checked against the schema when the table is known there; quoted.
QString colonneVerifiee(const Schema::Table *t, const QString &colonne, const QSqlDatabase &db) {
  // For a known table the schema's own spelling of the column goes into the SQL, not the caller's.
  // An empty result means refusal, and the writers give up on it before any statement runs.
  if (t) {
    const Schema::Colonne *c = t->colonne(colonne);
    if (!c) return QString();
    const QString q = db.driver()->escapeIdentifier(c->nom, QSqlDriver::FieldName);
    return q;
  }
  if (!reIdentifiant().match(colonne).hasMatch()) return QString();
  return db.driver()->escapeIdentifier(colonne, QSqlDriver::FieldName);
}

QString tableVerifiee(const QString &table, const QSqlDatabase &db) {
  if (!reIdentifiant().match(table).hasMatch()) return QString();
  return db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
}

// The Detail a write gives a row (an invalid value when it writes none).
QVariant detailDe(const QVariantMap &colonnes) {
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it)
    if (it.key().compare(QLatin1String("Detail"), Qt::CaseInsensitive) == 0) return it.value();
  return QVariant();
}

// Returns -1 so that a writer can note the error and leave with its failure value in one
// statement.
int noterBaseFermee() {
  NoterErreur(ErreurBaseFermee());
  return -1;
}

QVariant valeurColonne(const Schema::Table *t, const QString &colonne, const QVariant &v) {
  // Only texts bound for a table of the schema are cut to their column; numbers, dates and the
  // values of other tables pass unchanged.
  if (!t || v.typeId() != QMetaType::QString) return v;
  return couper(t->nom, colonne, v.toString());
}

}  // namespace

QSqlQuery executerSur(QSqlDatabase db, const QString &sql, const QVariantList &valeurs) {
  // Noting an empty error first keeps the failure of an earlier statement from being taken for
  // this one's.
  NoterErreur(QSqlError());
  if (Portail::FilArme()) Portail::VerifierInstruction(sql);
  Visibilite::VerifierLecture(sql);
  Portail::InstructionVerifiee(sql);
  if (!db.isValid() || !db.isOpen()) {
    noterBaseFermee();
    // A program on its way out has no base on purpose: nothing to report.
    if (principale().Terminer) return QSqlQuery();
    Systeme::LogError(
        QStringLiteral("Sql.executer"), 0,
        QStringLiteral("Pas de base ouverte [") + sql.simplified() + QLatin1Char(']'));
    return QSqlQuery();
  }
  QSqlQuery q(db);
  // The driver need not keep rows already read, so whoever receives this query may only move
  // forward with next().
  q.setForwardOnly(true);
  const bool my = mysql(db);
  QVariantList lies;
  lies.reserve(valeurs.size());
  for (const QVariant &v : valeurs) lies << adapter(v, my);
  if (my) {
    // One round trip instead of a prepared statement's three. The log keeps the "?" text:
    // the values may be private.
    const QString texte = instructionEnTexte(db, sql, lies);
    // An empty text means the values could not be written into the statement; it then goes through
    // prepare and bind below, as on SQLite.
    if (!texte.isEmpty()) {
      if (!q.exec(texte))
        JournaliserEchec(QStringLiteral("Sql.executer"), q.lastError(), sql);
      else
        ServeurRepond();
      return q;
    }
  }
  if (!q.prepare(sql)) {
    JournaliserEchec(QStringLiteral("Sql.executer"), q.lastError(), sql);
    return q;
  }
  // Values are bound by position: their order must be that of the "?" in the text.
  for (const QVariant &v : std::as_const(lies)) q.addBindValue(v);
  if (!q.exec())
    JournaliserEchec(QStringLiteral("Sql.executer"), q.lastError(), sql);
  else
    ServeurRepond();
  // The query is returned even after a failure. Callers tell the two apart with isActive(), which
  // is false when the statement did not run.
  return q;
}

QSqlQuery executer(const QString &sql, const QVariantList &valeurs) {
  return executerSur(Fonctionnel::OuvrirBase(), sql, valeurs);
}

QSqlQuery executer(const Filtre &requete) {
  return executer(requete.sql(), requete.valeurs());
}

// Joins text and values in the same order, since "?" are matched by position. For example "SELECT
// A + ? FROM T" with 5, the condition "Num = ?" with 7 and the ending "LIMIT ?" with 1 give
// "SELECT A + ? FROM T WHERE Num = ? LIMIT ?" with 5, 7, 1. An empty condition adds no WHERE.
Filtre avecCondition(const QString &debut, const Filtre &condition, const QString &fin,
                     const QVariantList &valeursDebut, const QVariantList &valeursFin) {
  QString sql = debut;
  QVariantList v = valeursDebut;
  if (!condition.estVide()) {
    sql += QStringLiteral(" WHERE ") + condition.sql();
    v += condition.valeurs();
  }
  if (!fin.isEmpty()) sql += QLatin1Char(' ') + fin;
  v += valeursFin;
  return Filtre(sql, v);
}

QSqlQuery executerFiltre(const QString &debut, const Filtre &condition, const QString &fin,
                         const QVariantList &valeursDebut, const QVariantList &valeursFin) {
  return executer(avecCondition(debut, condition, fin, valeursDebut, valeursFin));
}

// An invalid QVariant stands both for a failed query and for one without rows; a caller that must
// tell them apart needs lignes and its `ok`.
QVariant valeur(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery q = executer(sql, valeurs);
  if (q.isActive() && q.next()) return q.value(0);
  return QVariant();
}

QList<QVariantMap> lignes(const QString &sql, const QVariantList &valeurs, bool *ok) {
  QList<QVariantMap> res;
  QSqlQuery q = executer(sql, valeurs);
  // Set before the early return, so an empty list with `ok` true means no row matched, and with
  // `ok` false that the query failed.
  if (ok) *ok = q.isActive();
  if (!q.isActive()) return res;
  const QSqlRecord r = q.record();
  while (q.next()) {
    QVariantMap m;
    // The map is keyed by column name, so two result columns of the same name need aliases: the
    // later one would replace the earlier.
    for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
    res << m;
  }
  return res;
}

QVariantMap ligne(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery q = executer(sql, valeurs);
  QVariantMap m;
  if (!q.isActive() || !q.next()) return m;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
  return m;
}

bool existe(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery q = executer(sql, valeurs);
  return q.isActive() && q.next();
}

// An unknown table or column leaves the text whole, as there is no size to cut it to.
QString couper(const QString &table, const QString &colonne, const QString &texte) {
  const Schema::Table *t = Schema::table(table);
  if (!t) return texte;
  const Schema::Colonne *c = t->colonne(colonne);
  return c ? c->couper(texte) : texte;
}

// Returns the new row's counter when the driver gives one, otherwise the Num passed by the caller.
// 0 means the row went in without a key to report, and -1 that nothing was inserted.
qint64 inserer(const QString &table, const QVariantMap &colonnes) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) {
    noterBaseFermee();
    if (principale().Terminer) return -1;
    Systeme::LogError(QStringLiteral("Sql.inserer"), 0,
                      QStringLiteral("Pas de base ouverte : ") + table);
    return -1;
  }
  const Schema::Table *t = Schema::table(table);
  const QString nomTable = tableVerifiee(t ? t->nom : table, db);
  if (nomTable.isEmpty()) {
    Systeme::LogError(QStringLiteral("Sql.inserer"), 0, QStringLiteral("Table refusée : ") + table);
    return -1;
  }
  // Asks the right to create before any SQL is built. The object remains in scope until the
  // function returns, so the INSERT runs while it is alive; the same holds in modifier and
  // supprimer.
  const Portail::Entree entree(t ? t->nom : table, Portail::Nature::Creation);
  if (!entree.ok()) {
    NoterErreur(ErreurSansDroits());
    return -1;
  }
  if (!ModProcessus::MandatsGardes(db, t ? t->nom : table, detailDe(colonnes))) {
    NoterErreur(QSqlError(ModProcessus::RefusMandat(), QString(), QSqlError::StatementError));
    return -1;
  }
  QStringList noms, marques;
  QVariantList valeurs;
  // Names, marks and values grow together, so the nth "?" belongs to the nth column. One unknown
  // column refuses the whole insert rather than being left out silently.
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) {
    const QString c = colonneVerifiee(t, it.key(), db);
    if (c.isEmpty()) {
      Systeme::LogError(
          QStringLiteral("Sql.inserer"), 0,
          QStringLiteral("Colonne inconnue : ") + table + QLatin1Char('.') + it.key());
      return -1;
    }
    noms << c;
    marques << QStringLiteral("?");
    valeurs << valeurColonne(t, it.key(), it.value());
  }
  QString sql;
  if (noms.isEmpty()) {
    // A row made only of default values is spelled differently by the two engines.
    sql = mysql(db) ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(nomTable)
                    : QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(nomTable);
  } else {
    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(nomTable, noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")));
  }
  // Created before the statement runs and told of the new key once it has succeeded; a failed
  // INSERT leaves without calling noter.
  Changements::Ecriture journal(db, t ? t->nom : table, Changements::Nature::Ajout);
  QSqlQuery q = executerSur(db, sql, valeurs);
  if (!q.isActive()) return -1;
  if (t && !t->aCompteur()) return 0;
  const QVariant id = q.lastInsertId();
  bool ok = false;
  const qint64 n = id.toLongLong(&ok);
  journal.noter(ok ? n : colonnes.value(QStringLiteral("Num")).toLongLong());
  if (ok) return n;
  // A counter given explicitly by the caller is the key.
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it)
    if (it.key().compare(QLatin1String("Num"), Qt::CaseInsensitive) == 0)
      return it.value().toLongLong();
  return 0;
}

// -1 is a failure, while 0 is a statement that ran and touched no row. Callers must not treat the
// two alike.
int lignesModifiees(const QSqlQuery &q) {
  return q.isActive() ? q.numRowsAffected() : -1;
}

int modifier(const QString &table, const QVariantMap &colonnes, const Filtre &condition) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return noterBaseFermee();
  // Without a condition the UPDATE would reach every row of the table, so a filter left empty by
  // mistake stops here. No columns would leave SET with nothing to write.
  if (condition.estVide() || colonnes.isEmpty()) {
    Systeme::LogError(QStringLiteral("Sql.modifier"), 0,
                      QStringLiteral("Modification sans condition refusée : ") + table);
    return -1;
  }
  const Schema::Table *t = Schema::table(table);
  const QString nomTable = tableVerifiee(t ? t->nom : table, db);
  if (nomTable.isEmpty()) return -1;
  const Portail::Entree entree(t ? t->nom : table, Portail::Nature::Modification);
  if (!entree.ok()) {
    NoterErreur(ErreurSansDroits());
    return -1;
  }
  if (!ModProcessus::MandatsGardes(db, t ? t->nom : table, detailDe(colonnes), condition)) {
    NoterErreur(QSqlError(ModProcessus::RefusMandat(), QString(), QSqlError::StatementError));
    return -1;
  }

  QStringList affectations;
  QVariantList valeurs;
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) {
    const QString c = colonneVerifiee(t, it.key(), db);
    if (c.isEmpty()) {
      Systeme::LogError(
          QStringLiteral("Sql.modifier"), 0,
          QStringLiteral("Colonne inconnue : ") + table + QLatin1Char('.') + it.key());
      return -1;
    }
    affectations << c + QStringLiteral(" = ?");
    valeurs << valeurColonne(t, it.key(), it.value());
  }
  // The SET marks precede those of the WHERE, so the condition's values come last. With A = 1, B =
  // 2 and the condition "Num = ?" on 7, the text "SET A = ?, B = ? WHERE Num = ?" receives 1, 2,
  // 7.
  valeurs += condition.valeurs();
  // Receives the condition before the UPDATE runs, because afterwards the rows may no longer match
  // it: the update can change the very columns the condition tests.
  Changements::Ecriture journal(db, t ? t->nom : table, Changements::Nature::Modification,
                                condition);
  QSqlQuery q =
      executerSur(db,
                  QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(nomTable, affectations.join(QStringLiteral(", ")), condition.sql()),
                  valeurs);
  if (lignesModifiees(q) > 0) journal.noter();
  return lignesModifiees(q);
}

int supprimer(const QString &table, const Filtre &condition) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return noterBaseFermee();
  // As in modifier, an empty condition is refused, since it would empty the table.
  if (condition.estVide()) {
    Systeme::LogError(QStringLiteral("Sql.supprimer"), 0,
                      QStringLiteral("Suppression sans condition refusée : ") + table);
    return -1;
  }
  const Schema::Table *t = Schema::table(table);
  const QString nomTable = tableVerifiee(t ? t->nom : table, db);
  if (nomTable.isEmpty()) return -1;
  const Portail::Entree entree(t ? t->nom : table, Portail::Nature::Suppression);
  if (!entree.ok()) {
    NoterErreur(ErreurSansDroits());
    return -1;
  }
  // Has to exist before the DELETE: once it has run, the condition no longer finds the rows
  // concerned. noter is called only if at least one row went.
  Changements::Ecriture journal(db, t ? t->nom : table, Changements::Nature::Suppression,
                                condition);
  QSqlQuery q =
      executerSur(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(nomTable, condition.sql()),
                  condition.valeurs());
  if (lignesModifiees(q) > 0) journal.noter();
  return lignesModifiees(q);
}

// --- SQL typed by a user ----------------------------------------------------------------

bool instructionUnique(const QString &sql) {
  // The quote now open, or null outside quotes. Only the same character closes it, so the ";" in
  // 'a;b' and the apostrophe in "l'an" are plain text.
  QChar guillemet;
  bool fin = false;  // a ";" was met outside quotes
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (!guillemet.isNull()) {
      if (c == guillemet) {
        // A doubled quote stands for the character itself: in 'l''an' the second one is stepped
        // over and the text stays open.
        if (i + 1 < sql.size() && sql.at(i + 1) == guillemet)
          ++i;
        else
          guillemet = QChar();
      } else if (c == QLatin1Char('\\') && guillemet != QLatin1Char('`')) {
        ++i;  // MariaDB reads a backslash escape inside quotes
      }
      continue;
    }
    // Comments are looked for before `fin` is tested, so one may follow the final semicolon:
    // "SELECT 1; -- done" still counts as a single statement.
    if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
      while (i < sql.size() && sql.at(i) != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
      const qsizetype f = sql.indexOf(QLatin1String("*/"), i + 2);
      // A comment never closed would hide the rest of the text, so it is refused.
      if (f < 0) return false;
      i = f + 1;
      continue;
    }
    if (c == QLatin1Char('#')) return false;  // a MariaDB comment: refused rather than guessed
    if (fin) {
      // After the semicolon only blanks and comments may follow; even a second semicolon, as in
      // "SELECT 1;;", is refused.
      if (!c.isSpace()) return false;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
      guillemet = c;
    else if (c == QLatin1Char(';'))
      fin = true;
  }
  // A quote left open means the scan cannot tell where the statement ends, so it is refused like a
  // blank text.
  return guillemet.isNull() && !sql.trimmed().isEmpty();
}

ResultatLecture lireRequeteUtilisateur(const QString &sql, int maxLignes) {
  return lireRequeteUtilisateur(Filtre(sql), maxLignes);
}

ContexteRequete ContexteRequeteUtilisateur() {
  // Gathers the rule and the account apart from the reading, which then takes them as values
  // instead of looking them up itself.
  ContexteRequete c;
  c.regle = Visibilite::Regle::courante();
  // Used on a MariaDB base only.
  c.compte = Parametres::Valeur(QStringLiteral("CompteRequetes")).trimmed();
  if (!c.compte.isEmpty()) c.motDePasse = Parametres::Valeur(QStringLiteral("MotDePasseRequetes"));
  return c;
}

ResultatLecture lireRequeteUtilisateur(const Filtre &requete, int maxLignes) {
  return lireRequeteUtilisateur(requete, ContexteRequeteUtilisateur(), maxLignes);
}

ResultatLecture lireRequeteUtilisateur(const Filtre &requete, const ContexteRequete &contexte,
                                       int maxLignes) {
  const QString &sql = requete.sql();
  ResultatLecture r;
  auto connexion = Fonctionnel::GetDbConnection();
  if (!connexion) {
    r.erreur = QStringLiteral("Base de données inaccessible.");
    return r;
  }
  QSqlDatabase db = connexion->base();
  const bool my = connexion->estMySQL();
  // The rule's conditions are written for this connection, whatever thread reads.
  const DialecteDuFil dialecte(db);
  // The text is judged before the connection opens. `refusee` tells the caller that the statement
  // was turned down, as opposed to a base that failed.
  r.erreur = RefusLecture(sql, my);
  if (!r.erreur.isEmpty()) {
    r.refusee = true;
    return r;
  }
  // The read-only account of the settings: the server itself then refuses any write and any
  // file.
  const QString compte = my ? contexte.compte : QString();
  if (!compte.isEmpty()) {
    db.setUserName(compte);
    db.setPassword(contexte.motDePasse);
  }
  // Options, like the account above, count only if set before the connection opens. The new one is
  // appended after a ";" so that those already present are kept.
  if (!my) {
    QString options = db.connectOptions();
    if (!options.isEmpty()) options += QLatin1Char(';');
    db.setConnectOptions(options + QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  if (!connexion->ouvrir()) {
    // The most precise reason comes first: a TLS refusal, then a plain connection failure, and the
    // hint about the account only when one was used.
    r.erreur = !connexion->refusTLS().isEmpty() ? connexion->refusTLS()
               : compte.isEmpty()               ? QStringLiteral("Base de données inaccessible.")
                                : QStringLiteral(
                                      "Le compte en lecture seule des requêtes (%1) ne peut pas se "
                                      "connecter : vérifiez son mot de passe dans les paramètres "
                                      "(page MySQL).")
                                      .arg(compte);
    return r;
  }
  // What the user may see, whatever the statement's form: the governed tables it names are
  // read through views of his visible rows.
  QString refus;
  // Needs the open connection, hence its place after ouvrir. From this point only `restreinte` may
  // be executed, not `sql`, or the user's visible rows would no longer bound the result.
  const QString restreinte = Visibilite::RestreindreRequete(sql, contexte.regle, db, &refus);
  if (!refus.isEmpty()) {
    r.erreur = refus;
    r.refusee = true;
    return r;
  }
  // The views above are the rule itself: the base's own trace of the text has nothing to add.
  Portail::InstructionVerifiee(restreinte);
  QSqlQuery q(db);
  if (my) {
    // The server then rejects writes for the length of the transaction. If it cannot be started,
    // the query is not run at all.
    if (!q.exec(QStringLiteral("START TRANSACTION READ ONLY"))) {
      r.erreur = q.lastError().text();
      return r;
    }
  } else {
    q.exec(QStringLiteral("PRAGMA query_only = 1"));
  }
  q.setForwardOnly(true);
  // Without values of the code the text runs as typed (a "?" in it is no placeholder).
  bool execute;
  if (requete.valeurs().isEmpty()) {
    execute = q.exec(restreinte);
  } else {
    execute = q.prepare(restreinte);
    // Values are added even if prepare failed; the `execute &&` below then keeps the query from
    // running, and the error of prepare is the one reported.
    for (const QVariant &v : requete.valeurs()) q.addBindValue(adapter(v, my));
    execute = execute && q.exec();
  }
  if (!execute) {
    r.erreur = QStringLiteral("La requête a échoué : ") + q.lastError().text();
  } else {
    const QSqlRecord rec = q.record();
    r.champs = rec;
    // Rows are lists in column order, so two columns of the same name both survive, unlike in
    // lignes.
    for (int i = 0; i < rec.count(); ++i) r.colonnes << rec.fieldName(i);
    while (q.next()) {
      // Tested once a further row has been fetched, so `tronque` means that more rows really
      // exist. With maxLignes at 2, two rows are returned as complete, and a third sets the flag.
      if (r.lignes.size() >= maxLignes) {
        r.tronque = true;
        break;
      }
      QVariantList l;
      l.reserve(rec.count());
      for (int i = 0; i < rec.count(); ++i) l << q.value(i);
      r.lignes << l;
    }
    r.ok = true;
  }
  // The result is released before the transaction is closed; a ROLLBACK is enough to end it, since
  // a read leaves nothing to keep.
  q.finish();
  if (my) QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
  return r;
}

// --- dates -------------------------------------------------------------------------------

namespace {

// "yyyy-MM-dd", then optionally " HH:mm", ":ss" and a fraction (" " or "T" before the
// time), as both engines write dates. Read digit by digit: a date parser is far slower.
Sql::JourHeure lireTexteDate(QStringView t) {
  // Reads exactly `longueur` digits from `debut`. A short text, a sign or a blank gives false and
  // leaves *valeur untouched.
  auto nombre = [&t](qsizetype debut, qsizetype longueur, int *valeur) {
    if (debut + longueur > t.size()) return false;
    int n = 0;
    for (qsizetype i = debut; i < debut + longueur; ++i) {
      const char16_t c = t[i].unicode();
      if (c < u'0' || c > u'9') return false;
      n = n * 10 + (c - u'0');
    }
    *valeur = n;
    return true;
  };
  int a = 0, m = 0, j = 0, h = 0, mi = 0, s = 0, ms = 0;
  // The order of the tests matters: the length is checked before t[4] and t[7] are read, so a
  // short text is never indexed past its end.
  if (!nombre(0, 4, &a) || t.size() < 10 || t[4] != u'-' || !nombre(5, 2, &m) || t[7] != u'-' ||
      !nombre(8, 2, &j))
    return {};
  const QDate jour(a, m, j);
  // A date alone means midnight. An impossible day such as "2024-02-30" comes back as an invalid
  // date with an invalid time, whatever follows it.
  if (!jour.isValid() || t.size() == 10) return {jour, jour.isValid() ? QTime(0, 0) : QTime()};
  // Once something follows the date, hours and minutes are both required: "2024-03-05 14" is
  // refused as a whole, not read as its date.
  if ((t[10] != u' ' && t[10] != u'T') || !nombre(11, 2, &h) || t.size() < 16 || t[13] != u':' ||
      !nombre(14, 2, &mi))
    return {};
  if (t.size() > 16) {
    if (t[16] != u':' || !nombre(17, 2, &s)) return {};
    if (t.size() > 19) {
      // A fraction of a second: milliseconds from its first three digits.
      if (t[19] != u'.' || t.size() == 20) return {};
      // Digits after the third are checked but not counted, so ".123987" gives 123 milliseconds,
      // cut and not rounded.
      for (qsizetype i = 20; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return {};
        if (i < 23) ms = ms * 10 + (c - u'0');
      }
      // Pads a short fraction up to three digits: for ".5" the text has 21 characters, ms is 5,
      // and two passes bring it to 500.
      for (qsizetype i = t.size(); i < 23; ++i) ms *= 10;
    }
  }
  const QTime heure(h, mi, s, ms);
  if (!heure.isValid()) return {};
  return {jour, heure};
}

}  // namespace

JourHeure lireJourHeure(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      // Dates are wall-clock times in both engines: the fields as stored.
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return {};
      return {dt.date(), dt.time()};
    }
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      return {d, d.isValid() ? QTime(0, 0) : QTime()};
    }
    default:
      break;
  }
  // Any other type goes through its text, which is how SQLite returns its dates. Blanks around it
  // are ignored, and an unreadable text gives an invalid date and time.
  return lireTexteDate(QStringView(v.toString()).trimmed());
}

QDateTime lireDateHeure(const QVariant &v) {
  if (v.typeId() == QMetaType::QDateTime) {
    QDateTime dt = v.toDateTime();
    // Dates are wall-clock times in both engines: keep the fields, in local time.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
      dt = QDateTime(dt.date(), dt.time(), Qt::LocalTime);
    return dt;
  }
  const JourHeure jh = lireJourHeure(v);
  if (!jh.jour.isValid()) return QDateTime();
  return QDateTime(jh.jour, jh.heure);
}

// The whole text must be readable, time included: "2024-03-05 99:00" gives an invalid date, not
// March 5.
QDate lireDate(const QVariant &v) {
  return lireJourHeure(v).jour;
}

// These two overloads follow the dialect in force on the thread, while valeurLiee follows the
// connection it is given.
QVariant valeurDate(const QDateTime &dt) {
  return adapter(QVariant(dt), estMySQL());
}
QVariant valeurDate(const QDate &d) {
  return adapter(QVariant(d), estMySQL());
}
QVariant valeurLiee(const QVariant &v, const QSqlDatabase &db) {
  return adapter(v, mysql(db));
}

// --- transactions ------------------------------------------------------------------------

Transaction::Transaction() : Transaction(Fonctionnel::OuvrirBase()) {}

Transaction::Transaction(QSqlDatabase db) : m_db(db) {
  if (!m_db.isValid() || !m_db.isOpen()) return;
  // An inner object joins the open transaction and sends no SQL, neither now nor when it ends.
  if (etatDe(m_db).profondeur > 0) {
    m_externe = true;
    m_active = true;
    ++etatDe(m_db).profondeur;
    return;
  }
  // SQLite's plain BEGIN defers the lock to the first write, which then fails at once, busy
  // timeout or not, when another connection wrote after this one's first read.
  bool debut;
  if (mysql(m_db)) {
    debut = m_db.transaction();
    if (!debut) m_erreur = m_db.lastError();
  } else {
    QSqlQuery q(m_db);
    debut = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!debut) m_erreur = q.lastError();
  }
  // The depth rises only once the base has accepted the start. After a failure the object stays
  // inactive: valider returns false and the destructor does nothing.
  if (debut) {
    m_active = true;
    etatDe(m_db).profondeur = 1;
    etatDe(m_db).interneAbandonnee = false;
  } else {
    NoterErreur(m_erreur);
    Systeme::LogError(QStringLiteral("Sql.Transaction"), m_erreur.nativeErrorCode().toInt(),
                      m_erreur.text());
  }
}

bool VerrouEcriture(QSqlDatabase db, const QString &table, QString *erreur) {
  const Schema::Table *t = Schema::table(table);
  if (!t) return false;
  const Portail::Entree entree(t->nom, Portail::Nature::Modification);
  if (!entree.ok()) {
    if (erreur) *erreur = entree.erreur();
    return false;
  }
  // No test is needed inside a transaction, as BEGIN IMMEDIATE has already taken SQLite's write
  // lock, and none is made on MariaDB.
  if (mysql(db) || etatDe(db).profondeur > 0) return true;
  // Matches no row and so changes nothing; what counts is whether a write statement gets through
  // on this connection at this moment.
  QSqlQuery q = executerSur(db, QStringLiteral("UPDATE %1 SET Num = Num WHERE 1 = 0").arg(t->nom));
  if (!q.isActive() && erreur) *erreur = q.lastError().text();
  return q.isActive();
}

// Leaving the scope without valider cancels, so an early return in the caller needs no cleanup of
// its own.
Transaction::~Transaction() {
  if (m_active) annuler();
}

bool Transaction::valider() {
  if (!m_active) return false;
  // The state is brought up to date before any callback runs: those called by transactionFinie
  // then find depth 0 and may begin a new transaction.
  m_active = false;
  --etatDe(m_db).profondeur;
  // For an inner object, true only means that it raised no objection; the data is committed when
  // the outermost one is. Work that depends on the real commit belongs in ApresValidation.
  if (m_externe) return true;
  if (etatDe(m_db).interneAbandonnee) {
    m_db.rollback();
    etatDe(m_db).interneAbandonnee = false;
    transactionFinie(m_db, false);
    return false;
  }
  if (m_db.commit()) {
    transactionFinie(m_db, true);
    return true;
  }
  // The error is read before the rollback, which could replace it. The rollback itself is needed
  // because a refused commit can leave the transaction open, and the next BEGIN would then fail.
  m_erreur = m_db.lastError();
  NoterErreur(m_erreur);
  Systeme::LogError(QStringLiteral("Sql.Transaction"), 0, m_erreur.text());
  m_db.rollback();
  transactionFinie(m_db, false);
  return false;
}

// Lets an inner object step out without spoiling the outer transaction: what it wrote stays and
// shares the outer one's fate. On the outermost object it is the same as annuler.
void Transaction::relacher() {
  if (!m_active) return;
  if (!m_externe) return annuler();
  m_active = false;
  --etatDe(m_db).profondeur;
}

void Transaction::annuler() {
  if (!m_active) return;
  m_active = false;
  --etatDe(m_db).profondeur;
  // The connection has a single real transaction, so an inner part cannot be undone alone. It is
  // marked instead, and the outermost valider rolls everything back and returns false.
  if (m_externe) {
    etatDe(m_db).interneAbandonnee = true;
    return;
  }
  etatDe(m_db).interneAbandonnee = false;
  m_db.rollback();
  transactionFinie(m_db, false);
}

bool EnTransaction(const QSqlDatabase &db) {
  return db.isValid() && etatDe(db).profondeur > 0;
}

// Without an open transaction each statement is already committed by itself, so there is nothing
// to wait for and `f` runs at once. Inside one that ends in a rollback, `f` is never called.
void ApresValidation(const QSqlDatabase &db, std::function<void()> f) {
  if (!f) return;
  if (db.isValid() && etatDe(db).profondeur > 0)
    etatDe(db).apresValidation.push_back(std::move(f));
  else
    f();
}

// Differs from ApresValidation in that `f` runs whichever way the outermost transaction ends.
void ApresTransaction(const QSqlDatabase &db, std::function<void()> f) {
  if (!f) return;
  if (db.isValid() && etatDe(db).profondeur > 0)
    etatDe(db).apres.push_back(std::move(f));
  else
    f();
}

// --- dialect -----------------------------------------------------------------------------

bool estMySQL(const QSqlDatabase &db) {
  return mysql(db);
}
namespace {
// The dialect DialecteDuFil set for this thread: -1 none, 0 SQLite, 1 MariaDB.
thread_local int t_dialecteDuFil = -1;
}  // namespace

// Keeps the previous setting and restores it on destruction, so such objects may be nested,
// provided they end in reverse order on the thread that made them.
DialecteDuFil::DialecteDuFil(const QSqlDatabase &db) : m_avant(t_dialecteDuFil) {
  t_dialecteDuFil = mysql(db) ? 1 : 0;
}
DialecteDuFil::~DialecteDuFil() {
  t_dialecteDuFil = m_avant;
}

bool estMySQL() {
  // The thread's own setting comes first; without one, the shared base has to be obtained just to
  // learn its engine.
  if (t_dialecteDuFil >= 0) return t_dialecteDuFil == 1;
  return mysql(Fonctionnel::OuvrirBase());
}

QString prefixeListeLongue(const QSqlDatabase &db) {
  if (!mysql(db)) return QString();
  static QHash<QString, bool> mariadb;
  // The server is asked for its version once per connection name, host and port; pointing the same
  // name at another server therefore asks again.
  const QString cle =
      db.connectionName() + u'|' + db.hostName() + u'|' + QString::number(db.port());
  auto it = mariadb.constFind(cle);
  if (it == mariadb.cend()) {
    QSqlQuery q(db);
    const bool ok = q.exec(QStringLiteral("SELECT VERSION()")) && q.next();
    // A failed question is not remembered, so the next call tries again instead of fixing a wrong
    // answer.
    if (!ok) return QString();
    it = mariadb.insert(
        cle, q.value(0).toString().contains(QLatin1String("MariaDB"), Qt::CaseInsensitive));
  }
  // SET STATEMENT ... FOR is MariaDB syntax that MySQL itself rejects, hence the version test. The
  // 0 stops long IN lists from being turned into subqueries, for this one statement.
  return *it ? QStringLiteral("SET STATEMENT in_predicate_conversion_threshold = 0 FOR ")
             : QString();
}
QString prefixeListeLongue() {
  return prefixeListeLongue(Fonctionnel::OuvrirBase());
}

// Makes the wildcards of LIKE ordinary characters: "50%_a!" becomes "50!%!_a!!". It works only
// with clauseEchappement after the pattern, which names "!" as the escape character.
QString echapperLike(const QString &texte) {
  QString r;
  r.reserve(texte.size() + 4);
  for (const QChar c : texte) {
    if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
      r += QLatin1Char('!');
    r += c;
  }
  return r;
}

QString clauseEchappement() {
  return QStringLiteral(" ESCAPE '!'");
}

namespace {

// `colonne LIKE ?` with `motif` whose literal start is `debut`. SQLite cannot use an index for a
// LIKE it does not know (ours replaces its own): the range of the texts starting with `debut`
// lets the column's index narrow the rows, the LIKE keeps the exact rule.
QString likeAvecDebut(const QString &colonne, const QString &debut, const QString &motif,
                      QVariantList *valeurs) {
  const QString like = colonne + QStringLiteral(" LIKE ?") + clauseEchappement();
  // With no literal start, as for "*abc", there is no range to search, so the LIKE stands alone.
  if (debut.isEmpty() || estMySQL()) {
    if (valeurs) *valeurs << motif;
    return like;
  }
  const Collation::Bornes b = Collation::bornesDebut(debut);
  // Three values for three "?", in the order of the text returned below: both bounds, then the
  // pattern.
  if (valeurs) *valeurs << b.basse << b.haute << motif;
  return QStringLiteral("(%1 >= ? AND %1 < ? AND %2)").arg(colonne, like);
}

}  // namespace

// Translates the user's * and ? and escapes the rest: "du*t_1" gives the pattern "du%t!_1" and the
// literal start "du". The values are appended to `valeurs`, so the caller must place the returned
// fragments in its SQL in the order of the calls.
QString likeMotifUtilisateur(const QString &colonne, const QString &motif, QVariantList *valeurs) {
  QString v;
  QString debut;
  bool joker = false;
  for (const QChar c : motif) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
      v += c == QLatin1Char('*') ? QLatin1Char('%') : QLatin1Char('_');
      joker = true;
    } else {
      v += echapperLike(QString(c));
      // The start keeps the character as typed, without its escape, because the range compares it
      // as plain text and not as a pattern.
      if (!joker) debut += c;
    }
  }
  return likeAvecDebut(colonne, debut, v, valeurs);
}

// The whole text is literal, so a "*" typed here is searched for as such; only the final "%" is a
// wildcard.
QString likeDebut(const QString &colonne, const QString &debut, QVariantList *valeurs) {
  return likeAvecDebut(colonne, debut, echapperLike(debut) + QLatin1Char('%'), valeurs);
}

namespace {

template <class Condition>
QString sql_chaqueForme(const QString &saisie, Condition condition) {
  // Each form calls `condition` once, and each call appends its own values, so values and "?" stay
  // in step across the OR.
  QStringList ou;
  for (const QString &forme : TraitementChaines::FormesRecherche(saisie)) ou << condition(forme);
  // The parentheses keep the OR together when the caller adds its own AND; a single form needs
  // none.
  return ou.size() == 1 ? ou.first()
                        : QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace

QString likeNomUtilisateur(const QString &colonne, const QString &motif, QVariantList *valeurs) {
  return sql_chaqueForme(
      motif, [&](const QString &f) { return likeMotifUtilisateur(colonne, f, valeurs); });
}

QString likeNomDebut(const QString &colonne, const QString &debut, QVariantList *valeurs) {
  return sql_chaqueForme(debut, [&](const QString &f) { return likeDebut(colonne, f, valeurs); });
}

QString limite(int n, int decalage) {
  // A negative count becomes LIMIT 0, no rows, whereas SQLite reads a negative limit as no limit
  // at all. limite(20, 40) gives " LIMIT 20 OFFSET 40", with the leading space that lets it be
  // appended directly.
  QString s = QStringLiteral(" LIMIT %1").arg(qMax(0, n));
  if (decalage > 0) s += QStringLiteral(" OFFSET %1").arg(decalage);
  return s;
}

namespace {

// MariaDB keeps the columns' collation on a text computed from them; SQLite gives it none and
// would compare its bytes.
QString commeColonne(const QString &e) {
  return QLatin1Char('(') + e + QStringLiteral(" COLLATE ") + Collation::nom() + QLatin1Char(')');
}

}  // namespace

QString concat(const QStringList &expressions) {
  // MariaDB by default reads "||" as a logical OR, so it needs CONCAT. In both forms one NULL
  // operand makes the whole result NULL.
  if (estMySQL())
    return QStringLiteral("CONCAT(") + expressions.join(QStringLiteral(", ")) + QLatin1Char(')');
  return commeColonne(QLatin1Char('(') + expressions.join(QStringLiteral(" || ")) +
                      QLatin1Char(')'));
}

QString majuscules(const QString &e) {
  const QString m = QStringLiteral("UPPER(") + e + QLatin1Char(')');
  return estMySQL() ? m : commeColonne(m);
}

QString egalSansCasse(const QString &a, const QString &b) {
  // On SQLite the comparison leaves case to the collation and applies no UPPER to the operands.
  if (estMySQL()) return majuscules(a) + QStringLiteral(" = ") + majuscules(b);
  return QLatin1Char('(') + a + QStringLiteral(") = (") + b + QStringLiteral(") COLLATE ") +
         Collation::nom();
}

QString longueur(const QString &e) {
  // Characters are counted on both sides: LENGTH would count bytes on MariaDB, where an accented
  // letter takes more than one.
  return (estMySQL() ? QStringLiteral("CHAR_LENGTH(") : QStringLiteral("LENGTH(")) + e +
         QLatin1Char(')');
}

QString gauche(const QString &e, int n) {
  const QString g = QStringLiteral("SUBSTR(%1, 1, %2)").arg(e).arg(qMax(0, n));
  return estMySQL() ? g : commeColonne(g);
}

QString booleen(bool v) {
  return v ? QStringLiteral("1") : QStringLiteral("0");
}

QString ajouterJours(const QString &e, int jours) {
  if (estMySQL()) return QStringLiteral("DATE_ADD(%1, INTERVAL %2 DAY)").arg(e).arg(jours);
  // The sign is written apart from the absolute value: -3 gives '-3 days' and 3 gives '+3 days'.
  // The result is text of the form "yyyy-MM-dd HH:mm:ss".
  return QStringLiteral("datetime(%1, '%2%3 days')")
      .arg(e, jours < 0 ? QStringLiteral("-") : QStringLiteral("+"))
      .arg(qAbs(jours));
}

// Brings a date and time back to midnight of its day, the form adapter gives a QDate, so the two
// can be compared: "2024-03-05 14:30:00" becomes "2024-03-05 00:00:00".
QString partieDate(const QString &e) {
  if (estMySQL()) return QStringLiteral("CAST(DATE(%1) AS DATETIME)").arg(e);
  return QStringLiteral("(SUBSTR(%1, 1, 10) || ' 00:00:00')").arg(e);
}

QString annee(const QString &e) {
  if (estMySQL()) return QStringLiteral("YEAR(%1)").arg(e);
  // Relies on the fixed places of "yyyy-MM-dd", counted from 1: year at 1, month at 6, day at 9.
  // The CAST turns "03" into 3, to match the number MariaDB returns.
  return QStringLiteral("CAST(SUBSTR(%1, 1, 4) AS INTEGER)").arg(e);
}

QString mois(const QString &e) {
  if (estMySQL()) return QStringLiteral("MONTH(%1)").arg(e);
  return QStringLiteral("CAST(SUBSTR(%1, 6, 2) AS INTEGER)").arg(e);
}

QString jour(const QString &e) {
  if (estMySQL()) return QStringLiteral("DAYOFMONTH(%1)").arg(e);
  return QStringLiteral("CAST(SUBSTR(%1, 9, 2) AS INTEGER)").arg(e);
}

QString enTexte(const QString &e) {
  if (estMySQL()) return QStringLiteral("CAST(%1 AS CHAR)").arg(e);
  return QStringLiteral("CAST(%1 AS TEXT)").arg(e);
}

QString binaire(const QString &e) {
  // Overrides the column's collation so that the comparison is exact, telling "a" from "A".
  if (estMySQL()) return QStringLiteral("(%1) COLLATE utf8mb4_bin").arg(e);
  return QStringLiteral("(%1) COLLATE BINARY").arg(e);
}

QString identifiant(const QString &nom) {
  // An empty result means the name was refused, so the caller has to test it before building SQL.
  // MariaDB by default reads double quotes as a text, hence its backticks.
  if (!reIdentifiant().match(nom).hasMatch()) return QString();
  return estMySQL() ? QLatin1Char('`') + nom + QLatin1Char('`')
                    : QLatin1Char('"') + nom + QLatin1Char('"');
}

}  // namespace Sql

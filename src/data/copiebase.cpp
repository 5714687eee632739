#include "data/copiebase.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/changements.h"
#include "data/schema.h"
#include "data/sql.h"

namespace {

QString nomCopie(const QSqlDatabase &db, const QString &nom) {
  static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!simple.match(nom).hasMatch()) return QString();
  return Schema::moteurDe(db) == Schema::Moteur::MySQL ? QLatin1Char('`') + nom + QLatin1Char('`')
                                                       : QLatin1Char('"') + nom + QLatin1Char('"');
}

// The destination's name of a source table (names compared without case), empty when absent.
QString tableDestination(const QStringList &destination, const QString &nom) {
  for (const QString &d : destination)
    if (d.compare(nom, Qt::CaseInsensitive) == 0) return d;
  return QString();
}

// Copies the rows of `table` (the columns both sides hold). False with `erreur` on failure.
bool copierTable(QSqlDatabase source, QSqlDatabase dest, const QString &table,
                 const QString &tableDest, qint64 *lignes, QString *erreur) {
  const QSqlRecord rs = source.record(table);
  const QSqlRecord rd = dest.record(tableDest);
  QStringList lues, ecrites;
  for (int i = 0; i < rs.count(); ++i) {
    const QString c = rs.fieldName(i);
    for (int k = 0; k < rd.count(); ++k) {
      if (rd.fieldName(k).compare(c, Qt::CaseInsensitive) != 0) continue;
      const QString qs = nomCopie(source, c), qd = nomCopie(dest, rd.fieldName(k));
      if (qs.isEmpty() || qd.isEmpty()) break;
      lues << qs;
      ecrites << qd;
      break;
    }
  }
  if (lues.isEmpty()) return true;
  QSqlQuery lecture(source);
  lecture.setForwardOnly(true);
  if (!lecture.exec(QStringLiteral("SELECT %1 FROM %2")
                        .arg(lues.join(QStringLiteral(", ")), nomCopie(source, table)))) {
    *erreur = QStringLiteral("lecture de la table %1 : %2").arg(table, lecture.lastError().text());
    return false;
  }
  QSqlQuery ecriture(dest);
  const QString marques = QStringList(ecrites.size(), QStringLiteral("?")).join(u',');
  if (!ecriture.prepare(
          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(nomCopie(dest, tableDest), ecrites.join(QStringLiteral(", ")), marques))) {
    *erreur = QStringLiteral("table %1 : %2").arg(table, ecriture.lastError().text());
    return false;
  }
  while (lecture.next()) {
    for (int i = 0; i < ecrites.size(); ++i) {
      // A field left empty stays NULL in the copy (the program's binding writes texts as "").
      const QVariant v = lecture.value(i);
      ecriture.bindValue(i, v.isNull() ? QVariant(v.metaType()) : Sql::valeurLiee(v, dest));
    }
    if (!ecriture.exec()) {
      *erreur =
          QStringLiteral("écriture dans la table %1 : %2").arg(table, ecriture.lastError().text());
      return false;
    }
    ++*lignes;
  }
  if (lecture.lastError().isValid()) {
    *erreur = QStringLiteral("lecture de la table %1 : %2").arg(table, lecture.lastError().text());
    return false;
  }
  return true;
}

}  // namespace

namespace CopieBase {

Resultat VersFichier(QSqlDatabase source, const QString &fichier) {
  Resultat r;
  if (!source.isOpen()) {
    r.erreur = QStringLiteral("la base n'est pas ouverte");
    return r;
  }
  QString erreur;
  if (!Schema::creerFichierBase(fichier, &erreur)) {
    r.erreur = erreur;
    return r;
  }
  static int compteur = 0;
  const QString nom = QStringLiteral("tamsrow_copiebase_%1").arg(++compteur);
  {
    QSqlDatabase dest = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    dest.setDatabaseName(fichier);
    bool ok = dest.open();
    if (!ok) erreur = dest.lastError().text();
    QSqlQuery q(dest);
    // Rows written straight into the file: in the write-ahead mode the whole copy would sit in
    // the log until the end, and need twice its room on the disk.
    if (ok && !(q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.next())) {
      erreur = q.lastError().text();
      ok = false;
    }
    q.finish();
    // The journal's triggers would fill the copy's journal with every row copied: it is
    // copied as it stands instead, then the triggers come back.
    if (ok && !Changements::SupprimerDeclencheurs(dest, &erreur)) ok = false;
    if (ok && !q.exec(QStringLiteral("BEGIN"))) {
      erreur = q.lastError().text();
      ok = false;
    }
    QStringList tablesSource = source.tables(QSql::Tables);
    tablesSource.sort(Qt::CaseInsensitive);
    for (const QString &t : std::as_const(tablesSource)) {
      if (!ok) break;
      QString d = tableDestination(dest.tables(QSql::Tables), t);
      // A table the file was not made with (the server's attachments, an on-demand table).
      if (d.isEmpty()) {
        const Schema::Table *st = Schema::table(t);
        if (!st) {
          r.ignorees << t;
          continue;
        }
        for (const QString &i : Schema::instructionsCreation(*st, Schema::Moteur::SQLite)) {
          if (!q.exec(i)) {
            erreur = QStringLiteral("table %1 : %2").arg(t, q.lastError().text());
            ok = false;
            break;
          }
        }
        if (!ok) break;
        d = tableDestination(dest.tables(QSql::Tables), t);
        if (d.isEmpty()) {
          r.ignorees << t;
          continue;
        }
      }
      ok = copierTable(source, dest, t, d, &r.lignes, &erreur);
      if (ok) ++r.tables;
    }
    if (ok && !q.exec(QStringLiteral("COMMIT"))) {
      erreur = q.lastError().text();
      ok = false;
    }
    if (ok && !Changements::CreerDeclencheurs(dest, &erreur)) ok = false;
    if (!ok) q.exec(QStringLiteral("ROLLBACK"));
    // The copy is one file, in the mode the program's bases are in.
    if (ok && !(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next() &&
                q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0)) {
      erreur = q.lastError().isValid() ? q.lastError().text()
                                       : QStringLiteral("mode du journal non rétabli");
      ok = false;
    }
    q.finish();
    q = QSqlQuery();
    dest.close();
    r.ok = ok;
  }
  QSqlDatabase::removeDatabase(nom);
  if (!r.ok) {
    r.erreur = erreur;
    QFile::remove(fichier);
    QFile::remove(fichier + QStringLiteral("-wal"));
    QFile::remove(fichier + QStringLiteral("-shm"));
  }
  return r;
}

}  // namespace CopieBase

// Why a write failed, in French: the errors each engine gives read as their cause, and real
// failures met by the query layer (a full base, another connection holding the lock, a lost
// server connection) kept as the last error with their reason, the base left as it was.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/principale.h"
#include "data/base.h"
#include "data/echececriture.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

const QString kOccupee = QStringLiteral("la base est occupée par un autre poste, réessayez");
const QString kPlein = QStringLiteral("le disque est plein : rien n'a été enregistré");
const QString kConnexion = QStringLiteral("la connexion au serveur est perdue");

int nombreSocietes(QSqlDatabase db) {
  QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM Societes"), db);
  return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

class TstEchecEcriture : public QObject {
  Q_OBJECT

 private slots:
  // The errors as the two drivers build them: SQLite's result code, or none (a commit's) and
  // its text; MySQL's client and server numbers behind its "QMYSQL" driver text.
  void raisons_data() {
    QTest::addColumn<QString>("pilote");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("raison");
    const QString sqlite = QStringLiteral("Unable to fetch row");
    const QString mysql = QStringLiteral("QMYSQL: Unable to execute query");
    auto ligne = [](const char *nom, const QString &pilote, const char *base, const char *code,
                    const QString &raison) {
      QTest::newRow(nom) << pilote << QString::fromUtf8(base) << QString::fromLatin1(code)
                         << raison;
    };
    ligne("sqlite busy", sqlite, "database is locked", "5", kOccupee);
    ligne("sqlite locked", sqlite, "database table is locked", "6", kOccupee);
    ligne("sqlite full", sqlite, "database or disk is full", "13", kPlein);
    ligne("sqlite ioerr étendu", sqlite, "disk I/O error", "266",
          QStringLiteral("le disque n'a pas pu être lu ou écrit : rien n'a été enregistré"));
    ligne("sqlite lecture seule", sqlite, "attempt to write a readonly database", "8",
          QStringLiteral("la base n'accepte pas d'écriture de ce poste (lecture seule ou droits "
                         "du compte) : rien n'a été enregistré"));
    ligne("commit sans code", QStringLiteral("Unable to commit transaction"), "database is locked",
          "", kOccupee);
    ligne("mysql verrou", mysql, "Lock wait timeout exceeded; try restarting transaction", "1205",
          kOccupee);
    ligne("mysql interblocage", mysql, "Deadlock found when trying to get lock", "1213", kOccupee);
    ligne("mysql disque plein", mysql, "Disk full (/var/lib/mysql); waiting for someone", "1021",
          kPlein);
    ligne("mysql table pleine", mysql, "The table 'Societes' is full", "1114", kPlein);
    ligne("mysql écriture errno 28", mysql,
          "Error writing file './b/Societes.ibd' (Errcode: 28 \"No space left on device\")", "3",
          kPlein);
    ligne("mysql parti", mysql, "MySQL server has gone away", "2006", kConnexion);
    ligne("mysql perdue", mysql, "Lost connection to MySQL server during query", "2013",
          kConnexion);
    ligne("mysql tuée", mysql, "Connection was killed", "1927", kConnexion);
    ligne("pilote absent", QStringLiteral("Driver not loaded"), "", "",
          QStringLiteral("la base n'est pas ouverte"));
    ligne("autre", mysql, "Duplicate entry '7' for key 'PRIMARY'", "1062",
          QStringLiteral("erreur de la base de données (Duplicate entry '7' for key 'PRIMARY')"));
    ligne("aucune", QString(), "", "", QString());
  }
  void raisons() {
    QFETCH(QString, pilote);
    QFETCH(QString, base);
    QFETCH(QString, code);
    QFETCH(QString, raison);
    const QSqlError e =
        pilote.isEmpty() ? QSqlError() : QSqlError(pilote, base, QSqlError::StatementError, code);
    QCOMPARE(Sql::RaisonEchec(e), raison);
    if (raison.isEmpty())
      QCOMPARE(Sql::MessageEchec(QStringLiteral("La mise à jour a échoué"), e),
               QStringLiteral("La mise à jour a échoué."));
    else
      QCOMPARE(Sql::MessageEchec(QStringLiteral("La mise à jour a échoué"), e),
               QStringLiteral("La mise à jour a échoué : ") + raison + QLatin1Char('.'));
  }

  // A base that cannot grow (SQLite at its page limit): the insert fails as a full disk, the
  // reason is kept until the next statement, and no row was added.
  void disquePleinSqlite() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("AVANT")}}) > 0);
    QSqlQuery pages(QStringLiteral("PRAGMA page_count"), Fonctionnel::OuvrirBase());
    QVERIFY(pages.next());
    QVERIFY(
        Sql::executer(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.value(0).toLongLong()))
            .isActive());
    const qint64 num = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("APRES")},
                                     {QStringLiteral("Remarques"), QString(60000, u'x')}});
    QCOMPARE(num, qint64(-1));
    QCOMPARE(Sql::Cause(Sql::DerniereErreur()), Sql::CauseEchec::DisquePlein);
    QCOMPARE(Sql::MessageEchec(QStringLiteral("L'enregistrement de la société a échoué")),
             QStringLiteral("L'enregistrement de la société a échoué : le disque est plein : rien "
                            "n'a été enregistré."));
    // The next statement that succeeds clears it.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 1);
    QVERIFY(!Sql::DerniereErreur().isValid());
  }

  // Another connection holds the write lock past the wait: the update fails as "occupée" on
  // SQLite and MariaDB alike, and goes through once the lock is gone.
  void baseOccupee_data() { Support::moteurs_data(); }
  void baseOccupee() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 num = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("DUPRE")}});
    QVERIFY(num > 0);
    if (base.estMariaDB()) {
      QVERIFY(Sql::executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")).isActive());
    } else {
      // The shared handle waits a tenth of a second for the lock, not five.
      QSqlDatabase db = base.connexion();
      db.close();
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
      QVERIFY(db.open());
    }
    {
      QSqlDatabase autre = QSqlDatabase::cloneDatabase(base.connexion(), QStringLiteral("autre"));
      QVERIFY(autre.open());
      QSqlQuery verrou(autre);
      if (base.estMariaDB()) {
        QVERIFY(verrou.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(verrou.exec(
            QStringLiteral("SELECT Num FROM Societes WHERE Num = %1 FOR UPDATE").arg(num)));
      } else {
        QVERIFY(verrou.exec(QStringLiteral("BEGIN EXCLUSIVE")));
      }
      QCOMPARE(Sql::modifier(QStringLiteral("Societes"),
                             {{QStringLiteral("Ville"), QStringLiteral("Lyon")}},
                             Filtre(QStringLiteral("Num = ?"), {num})),
               -1);
      QCOMPARE(Sql::RaisonEchec(Sql::DerniereErreur()), kOccupee);
      QVERIFY(verrou.exec(QStringLiteral("ROLLBACK")));
      QCOMPARE(nombreSocietes(autre), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("autre"));
    QCOMPARE(Sql::modifier(QStringLiteral("Societes"),
                           {{QStringLiteral("Ville"), QStringLiteral("Lyon")}},
                           Filtre(QStringLiteral("Num = ?"), {num})),
             1);
  }

  // MariaDB: the server ends the connection (a restart, an administrator's KILL), or refuses a
  // write for want of room: each is told as such.
  void serveurMariaDB() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    // The server's own "disk full" error, raised where the write lands.
    QVERIFY(Sql::executer(QStringLiteral("CREATE TRIGGER plein BEFORE INSERT ON Societes FOR EACH "
                                         "ROW SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1021, "
                                         "MESSAGE_TEXT = 'Disk full (/var/lib/mysql)'"))
                .isActive());
    QCOMPARE(Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), QStringLiteral("PLEIN")}}),
             qint64(-1));
    QCOMPARE(Sql::RaisonEchec(Sql::DerniereErreur()), kPlein);
    QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER plein")).isActive());

    const qint64 id = Sql::valeur(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    QVERIFY(id > 0);
    {
      QSqlDatabase admin = QSqlDatabase::cloneDatabase(base.connexion(), QStringLiteral("admin"));
      QVERIFY(admin.open());
      QSqlQuery q(admin);
      QVERIFY2(q.exec(QStringLiteral("KILL %1").arg(id)), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    QCOMPARE(Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), QStringLiteral("PERDUE")}}),
             qint64(-1));
    QCOMPARE(Sql::RaisonEchec(Sql::DerniereErreur()), kConnexion);
  }
};

QTEST_MAIN(TstEchecEcriture)
#include "tst_echececriture.moc"

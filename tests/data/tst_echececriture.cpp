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
    // A connection over TLS whose server stopped: the driver names the TLS layer's end of file.
    ligne("mysql tls coupée", mysql, "TLS/SSL error: unexpected eof while reading", "2026",
          kConnexion);
    ligne("mysql connexion réinitialisée", mysql, "TLS/SSL error: Connection reset by peer",
          "2026", kConnexion);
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

  // The server lost: the first failure of an outage is told, the others of the same outage are
  // not; a statement the server answers ends it. Events: "perdue" (a statement refused for a
  // lost connection), "fermee" (no base open), "autre" (another cause), "ouverture" (the
  // server could not be opened again), "repond" (a statement succeeded). `dites`: whether each
  // failure is to be told, in order; `pertes`: the outages begun.
  void unMessageParPanne_data() {
    QTest::addColumn<QStringList>("evenements");
    QTest::addColumn<QString>("dites");
    QTest::addColumn<int>("pertes");
    auto ligne = [](const char *nom, const char *evenements, const char *dites, int pertes) {
      QTest::newRow(nom) << QString::fromLatin1(evenements).split(QLatin1Char(' '))
                         << QString::fromLatin1(dites) << pertes;
    };
    ligne("une panne", "perdue perdue perdue", "100", 1);
    ligne("deux pannes", "perdue perdue repond perdue", "101", 2);
    ligne("base fermée hors panne", "fermee fermee", "11", 0);
    ligne("base fermée pendant la panne", "perdue fermee", "10", 1);
    ligne("autre cause pendant la panne", "perdue autre perdue", "110", 1);
    ligne("ouverture impossible", "ouverture perdue ouverture", "100", 1);
  }
  void unMessageParPanne() {
    QFETCH(QStringList, evenements);
    QFETCH(QString, dites);
    QFETCH(int, pertes);
    Sql::ServeurRepond();
    const int avant = Sql::Pertes();
    const QString mysql = QStringLiteral("QMYSQL: Unable to execute query");
    QString obtenues;
    for (const QString &e : std::as_const(evenements)) {
      if (e == QLatin1String("repond")) {
        Sql::ServeurRepond();
        QVERIFY(!Sql::ServeurPerdu());
        continue;
      }
      bool dire = false;
      if (e == QLatin1String("ouverture")) {
        Sql::NoterPerte();
        dire = Sql::DirePerte();
      } else if (e == QLatin1String("perdue")) {
        const QSqlError err(mysql,
                            QStringLiteral("Can't connect to server on '127.0.0.1' (115)"),
                            QSqlError::StatementError, QStringLiteral("2002"));
        // The query layer notes the outage as it records the error.
        Sql::NoterErreur(err);
        QVERIFY(Sql::ServeurPerdu());
        dire = Sql::ADire(err);
      } else if (e == QLatin1String("fermee")) {
        dire = Sql::ADire(Sql::ErreurBaseFermee());
      } else {
        dire = Sql::ADire(QSqlError(mysql, QStringLiteral("Duplicate entry '7' for key 'PRIMARY'"),
                                    QSqlError::StatementError, QStringLiteral("1062")));
      }
      obtenues += dire ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(obtenues, dites);
    QCOMPARE(Sql::Pertes() - avant, pertes);
    Sql::ServeurRepond();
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

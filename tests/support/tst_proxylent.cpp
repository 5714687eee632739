// The delaying relay in front of MariaDB (support/proxylent.h): what a client sends passes
// both ways unchanged, each packet late by the delay given, and the counts name what the
// client asked: statements run, prepared, and the round trips it waited for.
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "support/environnement.h"
#include "support/proxylent.h"

class TstProxyLent : public QObject {
  Q_OBJECT

  // A connection to the server through `proxy`.
  static QSqlDatabase ouvrir(const Support::ProxyLent &proxy, const QString &nom) {
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nom);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(proxy.port());
    db.setUserName(s.utilisateur);
    db.setPassword(s.motDePasse);
    db.open();
    return db;
  }

 private slots:
  void comptes() {
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    QVERIFY(s.disponible());
    Support::ProxyLent proxy(s.hote, s.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    {
      QSqlDatabase db = ouvrir(proxy, QStringLiteral("a"));
      QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
      QCOMPARE(proxy.comptes().connexions, 1);
      // What the opening sent is through once an answer has come back.
      QVERIFY(QSqlQuery(db).exec(QStringLiteral("SELECT 1")));
      proxy.remettreAZero();
      // A statement with a bound value: prepared, reset and run (the driver resets it before
      // each run), closed (the closing waits for no answer); a plain text query: one
      // statement, one round trip.
      {
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("SELECT ? + 1")));
        q.addBindValue(41);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 42);
      }
      QSqlQuery t(db);
      QVERIFY(t.exec(QStringLiteral("SELECT REPEAT('x', 100000)")));
      QVERIFY(t.next());
      QCOMPARE(t.value(0).toString().size(), 100000);
      const Support::ComptesProxy c = proxy.comptes();
      QCOMPARE(c.preparations, 1);
      QCOMPARE(c.instructions, 2);
      QCOMPARE(c.commandes, 5);
      QCOMPARE(c.allersRetours, 4);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("a"));
  }

  // Each round trip waits the delay twice, once each way.
  void retard() {
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    QVERIFY(s.disponible());
    Support::ProxyLent proxy(s.hote, s.port, 20);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    {
      QSqlDatabase db = ouvrir(proxy, QStringLiteral("b"));
      QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
      QSqlQuery q(db);
      QElapsedTimer chrono;
      chrono.start();
      for (int i = 0; i < 3; ++i) QVERIFY(q.exec(QStringLiteral("SELECT 1")));
      QVERIFY2(chrono.elapsed() >= 3 * 2 * 20, qPrintable(QString::number(chrono.elapsed())));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
  }

  // Cut, its connections fail as a lost server's do; a new one passes again.
  void coupure() {
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    QVERIFY(s.disponible());
    Support::ProxyLent proxy(s.hote, s.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    {
      QSqlDatabase db = ouvrir(proxy, QStringLiteral("c"));
      QVERIFY(db.isOpen());
      proxy.couper();
      QSqlQuery q(db);
      QVERIFY(!q.exec(QStringLiteral("SELECT 1")));
      QVERIFY2(q.lastError().nativeErrorCode() == QLatin1String("2013") ||
                   q.lastError().nativeErrorCode() == QLatin1String("2006"),
               qPrintable(q.lastError().text()));
      QSqlDatabase autre = ouvrir(proxy, QStringLiteral("d"));
      QVERIFY(autre.isOpen());
      QVERIFY(QSqlQuery(autre).exec(QStringLiteral("SELECT 1")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("c"));
    QSqlDatabase::removeDatabase(QStringLiteral("d"));
  }
};

QTEST_GUILESS_MAIN(TstProxyLent)
#include "tst_proxylent.moc"

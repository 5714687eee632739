// Both engines round-trip a bound value that would break SQL built as text.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "support/environnement.h"

// Writes one text into a new table and finds it again by equality, once per engine, with the same
// statements and bound values. The row's engine name picks the connection: a named SQLite file, or
// the one lent by the MariaDB helper. The query lives in an inner block so that it is gone before
// the SQLite connection is removed.
class TstMoteurs : public QObject {
  Q_OBJECT
 private slots:
  void valeurLieeAllerRetour_data() {
    QTest::addColumn<QString>("moteur");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("mariadb") << QStringLiteral("mariadb");
  }

  void valeurLieeAllerRetour() {
    QFETCH(QString, moteur);
    Support::Environnement env;
    std::unique_ptr<Support::BaseMariaDB> maria;
    QSqlDatabase db;
    if (moteur == QLatin1String("sqlite")) {
      db = Support::ouvrirSqlite(env.racine() + QStringLiteral("/Quelvar.dat"),
                                 QStringLiteral("sqlite_moteurs"));
    } else {
      maria = std::make_unique<Support::BaseMariaDB>();
      QVERIFY2(maria->ouverte(), maria->erreur());
      db = maria->connexion();
    }
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    {
      QSqlQuery q(db);
      QVERIFY2(q.exec(QStringLiteral("CREATE TABLE Essai (Num INTEGER PRIMARY KEY, Texte "
                                     "VARCHAR(255))")),
               qPrintable(q.lastError().text()));
      // A quote, a backslash, double quotes and a percent sign: engines differ on the backslash
      // inside a literal, but not in a bound value.
      const QString valeur = QStringLiteral("L'Oréal \\ \"Dupont\" 100%");
      QVERIFY(q.prepare(QStringLiteral("INSERT INTO Essai (Num, Texte) VALUES (?, ?)")));
      q.addBindValue(1);
      q.addBindValue(valeur);
      QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
      QVERIFY(q.prepare(QStringLiteral("SELECT Texte FROM Essai WHERE Texte = ?")));
      q.addBindValue(valeur);
      QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toString(), valeur);
      QVERIFY(!q.next());
    }
    if (moteur == QLatin1String("sqlite")) {
      db.close();
      // removeDatabase needs every handle on the connection gone, so db is emptied first.
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(QStringLiteral("sqlite_moteurs"));
    }
  }
};

QTEST_GUILESS_MAIN(TstMoteurs)
#include "tst_moteurs.moc"

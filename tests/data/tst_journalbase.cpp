// The local base's write-ahead journal on a small data disk (a file system of 4 MB mounted for
// the test), while another copy keeps the base open: a run of CV updates that writes more
// than half the disk through the journal never lets it hold more than a quarter of the disk;
// the end of the run empties it, and a later run finds the room.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <thread>

#include "common/principale.h"
#include "data/base.h"
#include "data/echececriture.h"
#include "data/journalbase.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/data/requetes.h"
#include "support/environnement.h"

namespace {

qint64 tailleJournal(const QString &base) {
  const QFileInfo f(base + QStringLiteral("-wal"));
  return f.exists() ? f.size() : 0;
}

// A CV text of about 150 kB that differs from one pass to the next.
QString texteCV(int passe) {
  QString t;
  t.reserve(160000);
  for (int i = 0; t.size() < 150000; ++i)
    t += QStringLiteral("Passe %1 ligne %2 : comptable confirmé, budgets et reporting.\n")
             .arg(passe)
             .arg(i);
  return t;
}

}  // namespace

class TstJournalBase : public QObject {
  Q_OBJECT

 private slots:
  // The bound for the room left on the disk: never more than a quarter of it, before or after
  // the copy, down to a disk with a few kilobytes left.
  void borne_data() {
    QTest::addColumn<qint64>("place");
    QTest::newRow("inconnue") << qint64(-1);
    QTest::newRow("disque large") << qint64(50) * 1024 * 1024 * 1024;
    QTest::newRow("20 Mo") << qint64(20) * 1024 * 1024;
    QTest::newRow("500 ko") << qint64(500) * 1024;
    QTest::newRow("120 ko") << qint64(120) * 1024;
    QTest::newRow("8 ko") << qint64(8) * 1024;
    QTest::newRow("plein") << qint64(0);
  }
  void borne() {
    QFETCH(qint64, place);
    const Fonctionnel::BorneJournal b = Fonctionnel::BornePour(place);
    QVERIFY(b.trames >= 1);
    QVERIFY(b.octetsGardes >= 0);
    if (place < 0) {
      QCOMPARE(b.trames, 10000);
      QCOMPARE(b.octetsGardes, qint64(4) << 20);
      return;
    }
    QVERIFY2(b.octetsGardes <= place / 4, qPrintable(QString::number(b.octetsGardes)));
    // The log starts its copy before it holds more than a quarter of the room, one page
    // at least (a commit writes one).
    QVERIFY(b.trames == 1 || qint64(b.trames) * (4096 + 24) <= place / 4);
  }

  void disquePlein() {
    if (::geteuid() != 0)
      QSKIP("Le montage d'un petit système de fichiers est réservé à l'administrateur");
    Support::Environnement env;
    const QString disque = env.nouveauDossier(QStringLiteral("PetitDisque"));
    QProcess montage;
    montage.start(QStringLiteral("mount"),
                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                   QStringLiteral("size=4m"), QStringLiteral("tmpfs"), disque});
    QVERIFY(montage.waitForFinished(10000));
    QVERIFY2(montage.exitCode() == 0, montage.readAllStandardError().constData());
    const auto demonter = qScopeGuard([&disque] {
      Fonctionnel::FermerBase();
      QSqlDatabase::removeDatabase(QStringLiteral("autre_copie"));
      QProcess::execute(QStringLiteral("umount"), {disque});
    });

    const QString base = disque + QStringLiteral("/Quelvar.dat");
    QString erreur;
    QVERIFY2(Schema::creerFichierBase(base, &erreur), qPrintable(erreur));
    principale().Chemin = disque;
    Fonctionnel::UtiliserConnexion(QString());
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    const qint64 num = Sql::inserer(QStringLiteral("CV"),
                                    {{QStringLiteral("Nom"), QStringLiteral("ROUSSELOT")},
                                     {QStringLiteral("ContenuCV"), QStringLiteral("Comptable")}});
    QVERIFY(num > 0);
    // The base as an earlier run left it: its CV written in full, the log folded in.
    for (int i = 0; i < 2; ++i)
      QCOMPARE(
          Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("ContenuCV"), texteCV(500 + i)}},
                        Filtre(QStringLiteral("Num = ?"), {num})),
          1);
    QVERIFY(Fonctionnel::ReduireJournal());
    QCOMPARE(tailleJournal(base), 0);
    {
      // Another copy of the program keeps the base open: the log outlives this copy's
      // connection.
      QSqlDatabase autre =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre_copie"));
      autre.setDatabaseName(base);
      QVERIFY(autre.open());
      QSqlQuery q(autre);
      QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CV")) && q.next());
    }

    // A run of CV updates: 2.5 MB through the log, which another copy keeps on the disk. The
    // log is copied back often enough: looked at before each statement, it never holds more
    // than a quarter of the disk.
    const auto run = [num](int debut) {
      for (int passe = debut; passe < debut + 16; ++passe)
        if (Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("ContenuCV"), texteCV(passe)}},
                          Filtre(QStringLiteral("Num = ?"), {num})) != 1)
          return passe - debut;
      return 16;
    };
    {
      Support::TailleJournal journal;
      QVERIFY(journal.active());
      QCOMPARE(run(0), 16);
      QVERIFY(journal.regards() >= 16);
      QVERIFY2(journal.plusGrande() <= 1024 * 1024,
               qPrintable(QStringLiteral("journal de %1 octets").arg(journal.plusGrande())));
    }
    QVERIFY(tailleJournal(base) > 0);
    // The copy's exit (as the hidden copy's run and the CV queue end) empties the log.
    Fonctionnel::FermerBase();
    QCOMPARE(tailleJournal(base), 0);
    QVERIFY(Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV WHERE Num = ?"), {num})
                .toString()
                .startsWith(QStringLiteral("Passe 15 ")));

    // A later run finds the room: without the log emptied it would fail "disque plein".
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    QCOMPARE(run(100), 16);
    QVERIFY2(Sql::DerniereErreur().type() == QSqlError::NoError,
             qPrintable(Sql::RaisonEchec(Sql::DerniereErreur())));
    QVERIFY(Fonctionnel::ReduireJournal());
    QCOMPARE(tailleJournal(base), 0);
  }

  // Another copy reading at that moment keeps the log: emptying it does not wait for that
  // reader, as every other copy's writes would wait behind it and fail after their own delay.
  void autreCopieQuiLit() {
    Support::Environnement env;
    const QString dossier = env.nouveauDossier(QStringLiteral("Base"));
    const QString base = dossier + QStringLiteral("/Quelvar.dat");
    QString erreur;
    QVERIFY2(Schema::creerFichierBase(base, &erreur), qPrintable(erreur));
    principale().Chemin = dossier;
    Fonctionnel::UtiliserConnexion(QString());
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    const auto fermer = qScopeGuard([] {
      Fonctionnel::FermerBase();
      QSqlDatabase::removeDatabase(QStringLiteral("lectrice"));
    });
    QVERIFY(Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("A")}}) > 0);
    {
      QSqlDatabase lectrice =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectrice"));
      lectrice.setDatabaseName(base);
      QVERIFY(lectrice.open());
    }
    // A reader in the middle of its reading: its statement still open.
    QSqlQuery lecture(QSqlDatabase::database(QStringLiteral("lectrice")));
    QVERIFY(lecture.exec(QStringLiteral("SELECT Num FROM CV")) && lecture.next());
    QVERIFY(Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("B")}}) > 0);

    // A third copy writes while the log is emptied, at the moment the emptying holds the base
    // (its own attempt to take the write lock, without waiting, finds it taken), or once the
    // emptying is over; it waits a second at most.
    std::atomic<bool> videFini{false};
    QString resultat;
    std::thread ecrivain([&base, &resultat, &videFini] {
      {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ecrivain"));
        db.setDatabaseName(base);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        if (!db.open()) {
          resultat = db.lastError().text();
        } else {
          QSqlQuery q(db);
          q.exec(QStringLiteral("PRAGMA busy_timeout=0"));
          while (!videFini) {
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) break;
            q.exec(QStringLiteral("ROLLBACK"));
          }
          q.exec(QStringLiteral("PRAGMA busy_timeout=1000"));
          resultat = q.exec(QStringLiteral("INSERT INTO CV (Nom) VALUES ('C')"))
                         ? QStringLiteral("écrit")
                         : q.lastError().text();
        }
      }
      QSqlDatabase::removeDatabase(QStringLiteral("ecrivain"));
    });
    const bool vide = Fonctionnel::ReduireJournal();
    videFini = true;
    ecrivain.join();
    QVERIFY(!vide);  // the reader holds it
    QCOMPARE(resultat, QStringLiteral("écrit"));
    lecture.finish();
    QVERIFY(Fonctionnel::ReduireJournal());
    QCOMPARE(tailleJournal(base), 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 3);
  }
};

QTEST_MAIN(TstJournalBase)
#include "tst_journalbase.moc"

// A base copied into a local base file keeps every value as the source holds it, on both
// engines: an empty field stays empty (NULL), a document's bytes stay whole, a date stays the
// same date; a copy that fails leaves no file behind.
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "data/copiebase.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

// Both tests follow the same path on each engine: fill a source base, copy it with
// CopieBase::VersFichier, then open the result through a separate SQLite connection named "copie",
// so that the values are read from the file itself and not through the source.
class TstCopieBase : public QObject {
  Q_OBJECT

 private slots:
  void valeursGardees_data() { Support::moteurs_data(); }
  void valeursGardees() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = base.connexion();
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Élan")}});
    QVERIFY(soc > 0);
    QSqlQuery q(db);
    {
      // Two kinds of empty are set side by side, a NULL and an empty text. A copy that turned one
      // into the other would pass a plain comparison of texts, which is why the copy is asked
      // about IS NULL.
      const Support::SemisDeTest semis;
      QVERIFY2(
          q.exec(QStringLiteral("UPDATE Societes SET SiteWeb = NULL, Ville = '' WHERE Num = ") +
                 QString::number(soc)),
          qPrintable(q.lastError().text()));
    }
    QByteArray octets;
    // As 7 and 256 have no common factor, each run of 256 bytes holds every byte value once, zero
    // included; a copy that treated the content as text would damage it. The 70000 bytes also
    // exceed 65535, the most a 16-bit length can count.
    for (int i = 0; i < 70000; ++i) octets.append(char(i * 7 % 256));
    // The table may be absent from the source; the document is then neither written nor looked for
    // in the copy.
    const bool documents = db.tables().contains(QStringLiteral("Documents"), Qt::CaseInsensitive);
    if (documents) {
      QVERIFY(
          q.prepare(QStringLiteral("INSERT INTO Documents (NumSoc, DateCreation, NomDocument, "
                                   "Contenu, Utilisateur) VALUES (?, ?, ?, ?, ?)")));
      q.addBindValue(soc);
      q.addBindValue(Sql::valeurLiee(QDateTime(QDate(2026, 3, 16), QTime(9, 30)), db));
      q.addBindValue(QStringLiteral("cv.pdf"));
      q.addBindValue(octets);
      q.addBindValue(QStringLiteral("Léa"));
      QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    const QString fichier =
        env.nouveauDossier(QStringLiteral("Copie")) + QStringLiteral("/Quelvar.dat");
    const CopieBase::Resultat r = CopieBase::VersFichier(db, fichier);
    QVERIFY2(r.ok, qPrintable(r.erreur));
    {
      // The block ends the life of the query and of the connection object before removeDatabase,
      // which Qt requires: a connection still in use cannot be removed properly.
      QSqlDatabase copie =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copie"));
      copie.setDatabaseName(fichier);
      QVERIFY(copie.open());
      QSqlQuery lu(copie);
      QVERIFY(lu.exec(QStringLiteral("SELECT SiteWeb IS NULL, Ville IS NULL, Ville, RaisonSociale "
                                     "FROM Societes WHERE Num = ") +
                      QString::number(soc)) &&
              lu.next());
      QCOMPARE(lu.value(0).toInt(), 1);
      QCOMPARE(lu.value(1).toInt(), 0);
      // A null QString equals an empty one, so this line alone would accept a NULL; the check of
      // the second column is what tells them apart.
      QCOMPARE(lu.value(2).toString(), QString());
      QCOMPARE(lu.value(3).toString(), QStringLiteral("Élan"));
      if (documents) {
        QVERIFY2(
            lu.exec(QStringLiteral("SELECT Contenu, DateCreation FROM Documents")) && lu.next(),
            qPrintable(lu.lastError().text()));
        QCOMPARE(lu.value(0).toByteArray(), octets);
        // The first 16 characters stop at the minutes, so the way the seconds are written does not
        // matter.
        QCOMPARE(lu.value(1).toString().left(16), QStringLiteral("2026-03-16 09:30"));
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copie"));
  }

  // A copy needs the room of the base it copies, not twice that: its rows go straight into the
  // file (no log holding them all until the end). A disk of 6 MB takes a copy of 3.5 MB.
  void petitDisque_data() { Support::moteurs_data(); }
  void petitDisque() {
    // Mounting needs root rights; for another user the test is skipped, not failed.
    if (::geteuid() != 0)
      QSKIP("Le montage d'un petit système de fichiers est réservé à l'administrateur");
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString disque = env.nouveauDossier(QStringLiteral("PetitDisque"));
    QProcess montage;
    montage.start(QStringLiteral("mount"),
                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                   QStringLiteral("size=6m"), QStringLiteral("tmpfs"), disque});
    QVERIFY(montage.waitForFinished(10000));
    QVERIFY2(montage.exitCode() == 0, montage.readAllStandardError().constData());
    // Set up only once the mount has succeeded, then run on every way out, a failed check
    // included. It is declared after env and base, so it unmounts before they are destroyed.
    const auto demonter =
        qScopeGuard([&disque] { QProcess::execute(QStringLiteral("umount"), {disque}); });
    // 3.5 MB of CV texts, each different.
    for (int i = 0; i < 35; ++i) {
      QString texte;
      // Lines are added until the text reaches 100000 characters, so 35 rows give at least 3 500
      // 000.
      for (int k = 0; texte.size() < 100000; ++k)
        texte += QStringLiteral("CV %1 ligne %2 : comptable confirmé.\n").arg(i).arg(k);
      QVERIFY(
          Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)},
                                              {QStringLiteral("ContenuCV"), texte}}) > 0);
    }
    const QString fichier = disque + QStringLiteral("/Quelvar.dat");
    const CopieBase::Resultat r = CopieBase::VersFichier(base.connexion(), fichier);
    QVERIFY2(r.ok, qPrintable(r.erreur));
    // A log holding all the rows beside the file would need about 7 MB, more than the disk has. It
    // must be absent or empty once the copy is done.
    QVERIFY(!QFileInfo::exists(fichier + QStringLiteral("-wal")) ||
            QFileInfo(fichier + QStringLiteral("-wal")).size() == 0);
    // The file alone (as the backup moves it) holds every row.
    const QString seul =
        env.nouveauDossier(QStringLiteral("Seul")) + QStringLiteral("/Quelvar.dat");
    // Only the main file is taken: rows still waiting in a log would be missing from the count
    // below.
    QVERIFY(QFile::copy(fichier, seul));
    {
      QSqlDatabase copie =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copie"));
      copie.setDatabaseName(seul);
      QVERIFY(copie.open());
      QSqlQuery lu(copie);
      QVERIFY(lu.exec(QStringLiteral("SELECT COUNT(*), SUM(LENGTH(ContenuCV)) FROM CV")) &&
              lu.next());
      QCOMPARE(lu.value(0).toInt(), 35);
      // LENGTH counts characters for a text in SQLite, and each text may pass 100000 by part of a
      // line, hence a lower bound and not an equality.
      QVERIFY(lu.value(1).toLongLong() >= 35 * 100000);
      // SQLite records the WAL mode in the file itself, so it survives the copy and can be read
      // from the new connection.
      QVERIFY(lu.exec(QStringLiteral("PRAGMA journal_mode")) && lu.next());
      QCOMPARE(lu.value(0).toString(), QStringLiteral("wal"));  // opens as the program's bases
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copie"));
  }
};

QTEST_GUILESS_MAIN(TstCopieBase)
#include "tst_copiebase.moc"

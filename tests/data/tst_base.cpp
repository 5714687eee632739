// The shared handle: reuse, the quit flag, the logoff marker, the read-only fallback told once,
// the lock messages, the MySQL road through the connection text and its fallback, and the
// small helpers (mode, SQL dates, largest number, table test, second connection).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/journalbase.h"
#include "data/ouverturebase.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/protectionfichier.h"

namespace {

// A local base file with the whole schema in `dossier`.
bool creerBaseLocale(const QString &dossier, bool wal = true) {
  QDir().mkpath(dossier);
  bool ok = false;
  {
    // The inner block destroys the handle and its query before removeDatabase(), which Qt
    // requires: a connection still referenced there is reported as in use and its queries stop
    // working.
    QSqlDatabase db =
        Support::ouvrirSqlite(dossier + QStringLiteral("/Quelvar.dat"), QStringLiteral("creation"));
    ok = db.isOpen() && Schema::creerTables(db);
    // SQLite records the WAL mode in the file itself, so the program finds it at its own opening.
    // With wal false the file keeps the rollback journal, where an exclusive lock also shuts out
    // readers.
    if (ok && wal) QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("creation"));
  return ok;
}

// Leaves an empty file, since opening for writing only also truncates. The tests use it for the
// logoff marker, where presence is what counts.
void toucher(const QString &fichier) {
  QFile f(fichier);
  f.open(QIODevice::WriteOnly);
}

QString texteConnexion(const Support::ServeurMariaDB &s, const QString &base,
                       const QString &motDePasse) {
  // The last three values go in through a single arg() call, which replaces them in one pass: a
  // "%1" inside a password would be left alone, while chained calls would take it for a place
  // marker.
  return QStringLiteral(
             "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;"
             "PWD=%5;OPTION=18451")
      .arg(s.hote)
      .arg(s.port)
      .arg(base, s.utilisateur, motDePasse);
}

// The window's side of the opening step: the notices and the questions it received, in order,
// and its answers (then no).
struct Fenetre {
  QStringList dits;
  QList<bool> questions;  // for each of `dits`: asked as a question
  QList<bool> reponses;
  Systeme::AvisValeur<QSqlDatabase> ouvrir() {
    // The first function given is the question, whose result is the answer; the second is the
    // plain notice. Both write to dits and questions together, so the two lists keep the same
    // length and the same index describes one message.
    return Fonctionnel::DemarrerBase(
        [this](const QString &t) {
          dits << t;
          questions << true;
          // Each question uses up one prepared answer. An empty list answers no, so a test that
          // expects no question need not prepare anything.
          return !reponses.isEmpty() && reponses.takeFirst();
        },
        [this](const QString &t) {
          dits << t;
          questions << false;
        });
  }
};

// A port of this computer where nothing listens: a server that is down.
quint16 portFerme() {
  // Listening on port 0 makes the system pick a free port. Closing the server at once leaves a
  // number on which a connection is refused quickly instead of waiting for a timeout. Port 1 is
  // the fallback when listening fails.
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 1;
  const quint16 port = s.serverPort();
  s.close();
  return port;
}

QString journalDuJour() {
  // The name comes from the program's clock, not from the system date, so the file is the one the
  // code under test writes to. A missing log gives an empty string, which makes contains() false
  // and isEmpty() true for the callers.
  QFile f(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace

// Each test builds its own Environnement, creates a base in a folder of it, points
// principale().Chemin there and then drives the Fonctionnel calls. The shared handle outlives a
// test function, hence the closing before and after each one. Where a RepondeurEnregistreur is
// present, a count of zero proves that the data code showed no message by itself: texts must come
// back in the result, through the callbacks or in the log.
class TstBase : public QObject {
  Q_OBJECT
 private slots:
  // The delays are set to zero so that the tests on locks and refused servers do not wait. A
  // handle left open would be reused by OuvrirBase() and hide what the next test wants to see, so
  // it is closed first.
  void init() {
    Fonctionnel::DefinirDelais(0, 0);
    Fonctionnel::FermerBase();
  }
  // Qt Test calls this even when a check has failed and left the test early, so the delays are
  // back at 2000 and 200 and the handle is closed in that case too.
  void cleanup() {
    Fonctionnel::FermerBase();
    Fonctionnel::DefinirDelais(2000, 200);
  }

  void rienQuandOnQuitte() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    // The base is complete and readable, so the refusals below can only come from Terminer.
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    principale().Terminer = true;
    QVERIFY(!Fonctionnel::OuvrirBase().isValid());
    QVERIFY(!Fonctionnel::GetDbConnection());
    // The MySQL road gives nothing either, without trying the server.
    principale().ODBCconnexion =
        QStringLiteral("ODBC;DRIVER=x;SERVER=127.0.0.1;PORT=1;DATABASE=b;UID=u;PWD=p;OPTION=3");
    // ModeODBC() needs both the text in principale() and the file on disk. The check on the mode
    // that follows proves that the second refusal is the one of the MySQL road.
    QVERIFY(Systeme::EcrireConnexionODBC(principale().ODBCconnexion));
    QVERIFY(Fonctionnel::ModeODBC());
    QVERIFY(!Fonctionnel::OuvrirBase().isValid());
    QCOMPARE(rep.nombre(), 0);
  }

  void reutilisationEtMarqueurDeDepart() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    QSqlDatabase a = Fonctionnel::OuvrirBase();
    QVERIFY(a.isOpen());
    QCOMPARE(a.driverName(), QStringLiteral("QSQLITE"));
    // An insert shows that the handle is not only open but can write.
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("A")}}) > 0);
    // The marker does not take away an open handle...
    toucher(dossier + QStringLiteral("/logoff.txt"));
    QSqlDatabase b = Fonctionnel::OuvrirBase();
    QVERIFY(b.isOpen());
    // Qt identifies a connection by its name: equal names mean the same handle was given back, not
    // a second one on the same file.
    QCOMPARE(b.connectionName(), a.connectionName());
    QVERIFY(!principale().Terminer);
    // ...but the next opening stops the program.
    Fonctionnel::FermerBase();
    // With the handle closed, OuvrirBase() has to open again, sees logoff.txt and sets Terminer.
    // GetDbConnection() then gives nothing for the same reason as in rienQuandOnQuitte().
    QVERIFY(!Fonctionnel::OuvrirBase().isValid());
    QVERIFY(principale().Terminer);
    QVERIFY(!Fonctionnel::GetDbConnection());
    QCOMPARE(rep.nombre(), 0);
  }

  // A commit of a few megabytes (an import block, a CV with its word index) stays in the
  // write-ahead log: the log is not copied into the base, nor the disk flushed, at each one.
  // What was written is read back whole, and again once the log is copied.
  void grosseValidationResteAuJournal() {
    Support::Environnement env;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(db.isOpen());
    const QString fichier = dossier + QStringLiteral("/Quelvar.dat");
    // Measured after the opening, so that anything the opening itself writes to the file is not
    // counted as growth.
    const qint64 tailleAvant = QFileInfo(fichier).size();
    // A row of 4,000 characters nearly fills a page of 4,096 bytes, SQLite's default size. 2,000
    // rows therefore make about 2,000 pages, well above the 1,000 at which SQLite by default
    // copies the log during the commit.
    const QString remarque(4000, u'r');
    {
      Sql::Transaction transaction(db);
      QVERIFY(transaction.active());
      for (int i = 0; i < 2000; ++i)  // about 8 MB: 2,000 pages or more
        QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                             {{QStringLiteral("RaisonSociale"), QStringLiteral("S%1").arg(i)},
                              {QStringLiteral("Remarques"), remarque}}) > 0);
      QVERIFY(transaction.valider());
    }
    // Strict equality: a single page copied past the old end of the base would already change the
    // size.
    QCOMPARE(QFileInfo(fichier).size(), tailleAvant);
    // 2,000 rows of 4,000 bytes are 8,000,000 bytes of text alone, and the page and frame headers
    // come on top, so a log holding the whole commit must be larger than that.
    QVERIFY(QFileInfo(fichier + QStringLiteral("-wal")).size() > 8'000'000);
    // Counting only the remarks of full length makes a truncated one show up as a missing row.
    const auto lues = [] {
      return Sql::valeur(
                 QStringLiteral("SELECT COUNT(*) FROM Societes WHERE LENGTH(Remarques) = 4000"))
          .toInt();
    };
    QCOMPARE(lues(), 2000);
    // TRUNCATE copies the whole log into the base and then cuts the log to zero bytes, so the
    // second count has to be served by the base file alone.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    QVERIFY(QFileInfo(fichier).size() > tailleAvant + 8'000'000);
    QCOMPARE(lues(), 2000);
  }

  // A commit that fills the log past a roomy disk's bound (an import's block) returns without
  // copying it: a worker copies it into the base through its own connection, the rows read
  // back meanwhile and after; the fold at the end of the work then empties the log.
  void journalPleinCopieParLeTravailleur() {
    Support::Environnement env;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(db.isOpen());
    const QString fichier = dossier + QStringLiteral("/Quelvar.dat");
    const qint64 tailleAvant = QFileInfo(fichier).size();
    const QString remarque(4000, u'r');
    // The number of rows follows the bound the program itself uses, so the test still overfills
    // the log by about 500 pages if that bound is changed.
    const int lignes = Fonctionnel::BornePour(-1).trames + 500;  // a page or more each
    {
      Sql::Transaction transaction(db);
      QVERIFY(transaction.active());
      for (int i = 0; i < lignes; ++i)
        QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                             {{QStringLiteral("RaisonSociale"), QStringLiteral("S%1").arg(i)},
                              {QStringLiteral("Remarques"), remarque}}) > 0);
      QVERIFY(transaction.valider());
    }
    const auto lues = [] {
      return Sql::valeur(
                 QStringLiteral("SELECT COUNT(*) FROM Societes WHERE LENGTH(Remarques) = 4000"))
          .toInt();
    };
    // Asked before any waiting, so the worker may still be copying: the reader must see all the
    // rows whether their pages are in the log or already in the base.
    QCOMPARE(lues(), lignes);
    // The copy goes on in another thread. Looking at the size without this wait would give a
    // result that depends on timing.
    Fonctionnel::AttendreCopieJournal();
    // The cast comes before the product, so the multiplication is done on 64 bits and cannot
    // overflow an int whatever the bound is.
    QVERIFY(QFileInfo(fichier).size() > tailleAvant + qint64(lignes) * 4000);
    QCOMPARE(lues(), lignes);
    // Copying the log does not shorten its file, because SQLite reuses it from the start. The fold
    // is a separate step, and its effect is seen in the size of 0.
    QVERIFY(Fonctionnel::ReduireJournal());
    QCOMPARE(QFileInfo(fichier + QStringLiteral("-wal")).size(), 0);
    QCOMPARE(lues(), lignes);
  }

  // The start-up step returns the message for the window; an opening at the first query shows
  // nothing and logs it. Either way the program stops there.
  void baseIntrouvable_data() {
    // No row has both flags set: the late notice concerns an opening made by a query, not the
    // start-up step, which hands its message back to its caller.
    QTest::addColumn<bool>("demarrage");
    QTest::addColumn<bool>("annonceLiee");  // the shell's later-opening notice bound
    QTest::newRow("démarrage") << true << false;
    QTest::newRow("première requête") << false << false;
    QTest::newRow("requête, programme lancé") << false << true;
  }
  void baseIntrouvable() {
    QFETCH(bool, demarrage);
    QFETCH(bool, annonceLiee);
    QStringList annonces;
    // The function keeps a reference to the local list, so it must be unbound before the list is
    // destroyed.
    if (annonceLiee)
      Fonctionnel::AnnonceOuvertureTardive.Lier(
          [&annonces](const QString &texte) { annonces << texte; });
    // Declared after annonces, so it is destroyed first, and it also runs when a failed check
    // returns early. Without it, a later test could call into a list that no longer exists.
    const auto delier = qScopeGuard([] { Fonctionnel::AnnonceOuvertureTardive.Delier(); });
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString message = QStringLiteral(
        "Tamsrow V5 ne parviens pas à lire le fichier de base de données. "
        "Vérifier votre accès au dossier partagé puis relancer le logiciel");
    // The folder exists but is empty: what is missing is the base, not the access to the folder.
    principale().Chemin = env.nouveauDossier(QStringLiteral("vide"));
    if (demarrage) {
      Fenetre f;
      const Systeme::AvisValeur<QSqlDatabase> r = f.ouvrir();
      QVERIFY(!r.valeur.isValid());
      QVERIFY(!r.avis.ok);
      QCOMPARE(r.avis.message, message);
      // The text travels in the returned avis alone. Had it also gone through a callback, the
      // window would show it twice.
      QVERIFY(f.dits.isEmpty());
    } else {
      QVERIFY(!Fonctionnel::OuvrirBase().isValid());
      // Comparing the whole list also proves that the notice was given once only. With nothing
      // bound, the day's log is where the message must be found.
      if (annonceLiee)
        QCOMPARE(annonces, QStringList{message});
      else
        QVERIFY(journalDuJour().contains(message));
    }
    QVERIFY(principale().Terminer);
    QCOMPARE(rep.nombre(), 0);
    // No empty base was created in its place.
    QVERIFY(!QFileInfo::exists(principale().Chemin + QStringLiteral("/Quelvar.dat")));
  }

  // A base that cannot be written to opens read-only and says so once (the start-up step's
  // message).
  void lectureSeuleAnnonceeUneFois() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    // No explicit opening is needed: the insert goes through the shared handle, which is opened on
    // first use. It leaves the one row that the read-only part must find.
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("X")}}) > 0);
    // The writable handle has to go before the file is protected, otherwise the next opening would
    // reuse it and never meet the protection.
    Fonctionnel::FermerBase();
    {
      Support::Protection protection(dossier + QStringLiteral("/Quelvar.dat"));
      // Permission bits do not stop root, so the protection depends on what the file system
      // offers. Where it cannot be set, the test is skipped, since the base would open normally.
      if (!protection.active())
        QSKIP("ce système de fichiers ne sait pas protéger un fichier en écriture pour root");
      Fenetre f;
      const Systeme::AvisValeur<QSqlDatabase> r = f.ouvrir();
      QSqlDatabase db = r.valeur;
      QVERIFY(db.isOpen());
      // Read-only is a success with a message, unlike the missing base: avis.ok stays true and the
      // caller has a usable handle.
      QVERIFY(r.avis.ok);
      QVERIFY(Fonctionnel::BaseEnLectureSeule());
      QVERIFY2(r.avis.message.contains(QLatin1String("lecture seule")), qPrintable(r.avis.message));
      QVERIFY(f.dits.isEmpty());
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 1);
      // A refused write is told by -1 in place of the new key, with no message box.
      QCOMPARE(Sql::inserer(QStringLiteral("Societes"),
                            {{QStringLiteral("RaisonSociale"), QStringLiteral("Z")}}),
               qint64(-1));
      // Closed and opened again while still protected: no second message.
      Fonctionnel::FermerBase();
      const Systeme::AvisValeur<QSqlDatabase> encore = f.ouvrir();
      QVERIFY(encore.valeur.isOpen());
      QVERIFY(Fonctionnel::BaseEnLectureSeule());
      QVERIFY(encore.avis.message.isEmpty());
      QCOMPARE(rep.nombre(), 0);
      // Closed while still inside the block: a read-only handle left open would be reused after
      // the protection is gone, and the checks below would fail.
      Fonctionnel::FermerBase();
    }
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    QVERIFY(!Fonctionnel::BaseEnLectureSeule());
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Z")}}) > 0);
    // The row X and the second Z. A total of 3 would mean that the insert refused earlier had been
    // written after all.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 2);
  }

  // Another copy in the middle of writing: the base still opens for writing, without a word,
  // and a write goes through once the other copy is done.
  void baseOccupeeResteEnEcriture() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    {
      // A connection of its own plays the other copy. It lives in a block so that its handle and
      // query are gone before removeDatabase().
      QSqlDatabase autre = Support::ouvrirSqlite(dossier + QStringLiteral("/Quelvar.dat"),
                                                 QStringLiteral("autre_copie"));
      QSqlQuery verrou(autre);
      // IMMEDIATE takes the write lock at once. In WAL mode readers are not blocked by it, so the
      // opening must not take a base that is busy for one that is read-only.
      QVERIFY(verrou.exec(QStringLiteral("BEGIN IMMEDIATE")));
      QVERIFY(verrou.exec(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('Y')")));
      QSqlDatabase db = Fonctionnel::OuvrirBase();
      QVERIFY(db.isOpen());
      QVERIFY(!Fonctionnel::BaseEnLectureSeule());
      // Y is inserted but not committed, so the program's handle sees the last committed state,
      // which has no company.
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 0);
      QVERIFY(verrou.exec(QStringLiteral("COMMIT")));
      verrou.finish();
      autre.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("autre_copie"));
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Z")}}) > 0);
    // Y from the other copy and Z from the program: neither write was lost.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 2);
    QCOMPARE(rep.nombre(), 0);
  }

  // A base locked even for reading: the lock message, then the offer of the local base.
  void baseVerrouillee_data() {
    QTest::addColumn<int>("reponse");
    QTest::newRow("ok") << 1;
    QTest::newRow("annuler") << 2;
  }
  void baseVerrouillee() {
    QFETCH(int, reponse);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    Fenetre f;
    // The prepared answer is yes for row "ok" (1) and no for row "annuler" (2).
    f.reponses = {reponse == 1};
    const QString partage = env.nouveauDossier(QStringLiteral("partage"));
    // Created without WAL on purpose: in WAL mode an exclusive transaction still lets others read,
    // and the opening would succeed.
    QVERIFY(creerBaseLocale(partage, false));
    // The local base that the question offers has to exist, otherwise answering yes would have
    // nothing to open.
    QVERIFY(creerBaseLocale(Plateforme::DossierTamsrowV5()));
    principale().Chemin = partage;
    {
      QSqlDatabase autre = Support::ouvrirSqlite(partage + QStringLiteral("/Quelvar.dat"),
                                                 QStringLiteral("exclusive"));
      QSqlQuery verrou(autre);
      QVERIFY(verrou.exec(QStringLiteral("BEGIN EXCLUSIVE")));
      QVERIFY(verrou.exec(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('Y')")));

      const Systeme::AvisValeur<QSqlDatabase> r = f.ouvrir();
      QSqlDatabase db = r.valeur;
      // Exactly two messages in a fixed order: the notice of the lock, then the question about the
      // local base.
      QCOMPARE(f.dits.size(), 2);
      QVERIFY2(f.dits.at(0).startsWith(QStringLiteral(
                   "Un problème est survenu lors de l'ouverture de la base de données : ")),
               qPrintable(f.dits.at(0)));
      QCOMPARE(f.questions.at(0), false);
      QCOMPARE(f.dits.at(1), QStringLiteral("Souhaitez-vous vous connecter à la base locale ?"));
      QCOMPARE(f.questions.at(1), true);
      QCOMPARE(r.avis.ok, reponse == 1);
      // The lock was already told through the notice, so the returned message is empty and the
      // window has nothing to show a second time.
      QVERIFY(r.avis.message.isEmpty());
      QCOMPARE(rep.nombre(), 0);
      if (reponse == 1) {
        QVERIFY(db.isOpen());
        // Accepting moves Chemin itself, not just the handle, so later openings also go to the
        // local folder.
        QCOMPARE(principale().Chemin, Plateforme::DossierTamsrowV5());
        QCOMPARE(db.databaseName(),
                 Plateforme::DossierTamsrowV5() + QStringLiteral("/Quelvar.dat"));
        QVERIFY(!principale().Terminer);
      } else {
        // Refusing stops the program and leaves Chemin on the shared folder, so the user's setting
        // is not changed by a lock that will pass.
        QVERIFY(!db.isValid());
        QVERIFY(principale().Terminer);
        QCOMPARE(principale().Chemin, partage);
      }
      // The lock is released and the query finished before the close, so that nothing still uses
      // the connection when it is removed.
      verrou.exec(QStringLiteral("ROLLBACK"));
      verrou.finish();
      autre.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("exclusive"));
  }

  void modeODBC() {
    Support::Environnement env;
    Principale &p = principale();
    // The four combinations are tried in turn: neither file nor text, file alone, both, text
    // alone. Only both together give the MySQL mode.
    QVERIFY(!Fonctionnel::ModeODBC());
    QVERIFY(Systeme::EcrireConnexionODBC(QStringLiteral("ODBC;DRIVER=x")));
    QVERIFY(!Fonctionnel::ModeODBC());  // file without a text
    p.ODBCconnexion = QStringLiteral("ODBC;DRIVER=x");
    QVERIFY(Fonctionnel::ModeODBC());
    QFile::remove(Systeme::FichierConnexionODBC());
    QVERIFY(!Fonctionnel::ModeODBC());  // text without a file
  }

  // The MySQL road opens through the connection text, rewrites the base folder from the
  // attachments folder, and reuses its handle.
  void routeMySQL() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    Support::BaseMariaDB maria;
    QVERIFY2(maria.ouverte(), maria.erreur());
    // The tables are made through the test's own connection, so the program finds a ready base, as
    // on a server already in use.
    QVERIFY(Schema::creerTables(maria.connexion()));
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    QVERIFY(Systeme::EcrireConnexionODBC(texteConnexion(s, maria.nomBase(), s.motDePasse)));
    // Reads the file just written back into principale(). From here on both halves that ModeODBC()
    // asks for are present.
    Systeme::LireConnexionODBC();
    QVERIFY(Fonctionnel::ModeODBC());
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    // The opening drops the last folder and turns the backslashes round:
    // \\serveur\partage\PJ(MySQL) gives //serveur/partage as the base folder.
    principale().ODBCcheminPJ = QStringLiteral("\\\\serveur\\partage\\PJ(MySQL)");
    principale().vMySQLSSLMode = QStringLiteral("REQUIRED");  // kept, logged as not applied
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY2(db.isOpen(), qPrintable(rep.dernier()));
    QCOMPARE(db.driverName(), QStringLiteral("QMYSQL"));
    QCOMPARE(principale().Chemin, QStringLiteral("//serveur/partage"));
    QVERIFY(Sql::estMySQL());
    QVERIFY(journalDuJour().contains(
        QStringLiteral("Options SSL conservées mais non appliquées : SSLMODE")));
    // The log is a plain file, so the password in the connection text must not reach it.
    QVERIFY(!journalDuJour().contains(s.motDePasse));
    const qint64 n = Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), -1}});
    QVERIFY(n > 0);
    // A wrong folder is put in on purpose. The next call gives back the same handle, yet still
    // derives Chemin again from the attachments folder: the rewriting is not tied to a new
    // connection.
    principale().Chemin = QStringLiteral("/ailleurs");
    QCOMPARE(Fonctionnel::OuvrirBase().connectionName(), db.connectionName());
    QCOMPARE(principale().Chemin, QStringLiteral("//serveur/partage"));
    // logoff.txt is not looked at on this road.
    principale().ODBCcheminPJ.clear();
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    toucher(principale().Chemin + QStringLiteral("/logoff.txt"));
    // The marker matters only at a real opening, so the handle is closed first, as in
    // reutilisationEtMarqueurDeDepart().
    Fonctionnel::FermerBase();
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    QVERIFY(!principale().Terminer);
    // The second connection reaches the same base.
    auto c = Fonctionnel::GetDbConnection();
    QVERIFY(c);
    QVERIFY(c->ouvrir());
    QVERIFY(c->estMySQL());
    // Asked through the second connection's own handle, unlike the count after it, which uses the
    // shared one.
    QCOMPARE(Sql::executerSur(c->base(), QStringLiteral("SELECT MAX(Num) FROM Evenements")).next(),
             true);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 1);
    QCOMPARE(rep.nombre(), 0);
    // Closed here because maria is destroyed when the function returns, before cleanup() runs, and
    // the program's handle should not outlast it.
    Fonctionnel::FermerBase();
  }

  // The data-source form (SSL settings) still reaches the server on its own port.
  void routeMySQLSourceDeDonnees() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    Support::BaseMariaDB maria;
    QVERIFY2(maria.ouverte(), maria.erreur());
    QVERIFY(Schema::creerTables(maria.connexion()));
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    // The usual text with the data-source settings added at the end, which makes
    // LireConnexionODBC() fill vMySQLSSLDSN.
    QVERIFY(Systeme::EcrireConnexionODBC(texteConnexion(s, maria.nomBase(), s.motDePasse) +
                                         QStringLiteral(";DSN=ssl1;NO_TLS_1_0=1")));
    Systeme::LireConnexionODBC();
    QCOMPARE(principale().vMySQLSSLDSN, QStringLiteral("ssl1"));
    // Looked for between two semicolons, so that 3306 cannot match the beginning of a longer
    // number.
    QVERIFY(principale().ODBCconnexion.contains(QStringLiteral(";PORT=%1;").arg(s.port)));
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY2(db.isOpen(), qPrintable(rep.dernier()));
    // The private server has its own port: had the port been lost with the data-source form, the
    // driver would have tried the default one.
    QCOMPARE(db.port(), s.port);
    QCOMPARE(db.driverName(), QStringLiteral("QMYSQL"));
    QVERIFY(Fonctionnel::TableExiste(QStringLiteral("pjmails")));
    QCOMPARE(rep.nombre(), 0);
    Fonctionnel::FermerBase();
  }

  // The start-up step on a server that refuses the account or does not answer: the message for
  // the window, then the hidden copy stops, a shown one falls back to its local base.
  void serveurRefuse_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("baseLocale");
    QTest::addColumn<bool>("arrete");  // nothing listens on the server's port
    // Both hidden rows have a local base at hand, which shows that a hidden copy stops by choice
    // and not for want of a base to fall back on.
    QTest::newRow("cache") << false << true << false;
    QTest::newRow("visible-repli") << true << true << false;
    QTest::newRow("visible-sans-base") << true << false << false;
    QTest::newRow("arrêté-cache") << false << true << true;
    QTest::newRow("arrêté-visible-repli") << true << true << true;
  }
  void serveurRefuse() {
    QFETCH(bool, visible);
    QFETCH(bool, baseLocale);
    QFETCH(bool, arrete);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    Support::ServeurMariaDB s = Support::serveurMariaDB();
    QVERIFY2(s.disponible(), "serveur MariaDB de test absent");
    // Only the port changes, so the rows for a refused account and those for a server that is down
    // go through the same steps.
    if (arrete) s.port = portFerme();
    // The password contains "=", so reading the text must cut each field at its first "=" only. It
    // is also distinctive enough to be searched for in the log.
    const QString secret = QStringLiteral("Mauvais=Secret42");
    principale().ODBCconnexion = texteConnexion(s, QStringLiteral("inexistante"), secret);
    QVERIFY(Systeme::EcrireConnexionODBC(principale().ODBCconnexion));
    principale().Visible = visible;
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    if (baseLocale) QVERIFY(creerBaseLocale(principale().Chemin));
    Fenetre f;
    const Systeme::AvisValeur<QSqlDatabase> r = f.ouvrir();
    QSqlDatabase db = r.valeur;
    QVERIFY(f.dits.isEmpty());
    // The code in brackets depends on how the connection failed, so only the words around it are
    // compared. It must not be 1045, the server's code for a denied account, because no server
    // answered.
    if (arrete) {
      QVERIFY2(r.avis.message.startsWith(
                   QStringLiteral(" Problème de connexion à la base de données MySQL (")) &&
                   r.avis.message.endsWith(QStringLiteral("). Veuillez réessayer plus tard")) &&
                   !r.avis.message.contains(QStringLiteral("(1045)")),
               qPrintable(r.avis.message));
    } else {
      QCOMPARE(r.avis.message,
               QStringLiteral(" Problème de connexion à la base de données MySQL (1045). "
                              "Veuillez réessayer plus tard"));
    }
    // The message is there in both cases. avis.ok tells the window whether it can go on with a
    // local base after showing it.
    QCOMPARE(r.avis.ok, db.isOpen());
    QCOMPARE(rep.nombre(), 0);
    // Terminer depends on visibility alone: a shown copy without a local base has no handle, but
    // is not told to stop.
    QCOMPARE(principale().Terminer, !visible);
    QCOMPARE(db.isOpen(), visible && baseLocale);
    if (db.isOpen()) {
      QCOMPARE(db.driverName(), QStringLiteral("QSQLITE"));
      // The local handle stands in until it is closed.
      QCOMPARE(Fonctionnel::OuvrirBase().connectionName(), db.connectionName());
      QCOMPARE(rep.nombre(), 0);
    }
    QVERIFY(!journalDuJour().isEmpty());
    QVERIFY(!journalDuJour().contains(secret));
  }

  void dateSQL_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("mysql");
    // The environment's clock stands at a fixed instant, so "today" can be computed here. Texts
    // that cannot be read as a date give this month-first form on both roads, even the local one.
    const QString aujourdhui =
        Support::instantDeReference().date().toString(QStringLiteral("MM/dd/yyyy"));
    // The day comes first in the text. The local road gives year-month-day and the MySQL road
    // month/day/year.
    QTest::newRow("jour") << "25/12/2024"
                          << "2024-12-25"
                          << "12/25/2024";
    QTest::newRow("heure") << "25/12/2024 14:30"
                           << "2024-12-25"
                           << "12/25/2024";
    QTest::newRow("points") << "25.12.2024"
                            << "2024-12-25"
                            << "12/25/2024";
    // Six characters are the shortest text taken as a date: 1/2/24 is 1 February 2024, with the
    // century added.
    QTest::newRow("six") << "1/2/24"
                         << "2024-02-01"
                         << "02/01/2024";
    // Five characters are too few, so the result is today's date and not a day in 2003.
    QTest::newRow("cinq") << "1/2/3" << aujourdhui << aujourdhui;
    QTest::newRow("vide") << "" << aujourdhui << aujourdhui;
    QTest::newRow("mot") << "bonjour" << aujourdhui << aujourdhui;
    QTest::newRow("iso") << "2024-12-25 10:00:00"
                         << "2024-12-25"
                         << "12/25/2024";
  }
  void dateSQL() {
    QFETCH(QString, texte);
    QFETCH(QString, local);
    QFETCH(QString, mysql);
    Support::Environnement env;
    // The local form is checked before the text and the file are set, since these switch DateSQL()
    // to the MySQL form.
    QCOMPARE(Systeme::DateSQL(texte), local);
    principale().ODBCconnexion = QStringLiteral("ODBC;DRIVER=x");
    QVERIFY(Systeme::EcrireConnexionODBC(principale().ODBCconnexion));
    QCOMPARE(Systeme::DateSQL(texte), mysql);
  }

  // The test runs once for each engine that this lists, so the answers below must be the same on
  // all of them.
  void tableExisteEtMaxNum_data() { Support::moteurs_data(); }
  void tableExisteEtMaxNum() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The name is given in lower case, so the answer must not depend on how the table's name is
    // written in the schema.
    QVERIFY(Fonctionnel::TableExiste(QStringLiteral("cvao")));
    QVERIFY(!Fonctionnel::TableExiste(QStringLiteral("SyncGCal")));
    // An empty table gives -1, not 0.
    QCOMPARE(Fonctionnel::MaxNum(QStringLiteral("AO")), qint64(-1));
    // A text that is more than a table name also gives -1, and the check on CV that follows proves
    // that the second statement was not run.
    QCOMPARE(Fonctionnel::MaxNum(QStringLiteral("AO; DROP TABLE CV")), qint64(-1));
    QVERIFY(Fonctionnel::TableExiste(QStringLiteral("CV")));
    // A key given explicitly above the others is accepted and becomes the largest.
    QCOMPARE(Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("Num"), 40}}), qint64(40));
    QCOMPARE(
        Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("Fonction"), QStringLiteral("x")}}),
        qint64(41));
    QCOMPARE(Fonctionnel::MaxNum(QStringLiteral("AO")), qint64(41));
  }

  void connexionSepareeLocale() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    auto c = Fonctionnel::GetDbConnection();
    QVERIFY(c);
    // GetDbConnection() returns an object that is not yet open; ouvrir() makes the connection, so
    // both results need a check.
    QVERIFY(c->ouvrir());
    QCOMPARE(c->base().databaseName(), dossier + QStringLiteral("/Quelvar.dat"));
    QVERIFY(Sql::executerSur(c->base(), QStringLiteral("SELECT COUNT(*) FROM CV")).isActive());
    // A missing deferred-write copy is told, and the connection then fails to open.
    principale().ModeSynchro = true;
    principale().BaseSynchro = dossier + QStringLiteral("/absente.dat");
    auto d = Fonctionnel::GetDbConnection();
    QVERIFY(d);
    QVERIFY(journalDuJour().contains(QStringLiteral("Fichier base de données introuvable : ") +
                                     principale().BaseSynchro));
    QCOMPARE(rep.nombre(), 0);
    QVERIFY(!d->ouvrir());
    // The failed opening must not leave an empty file behind, which a later start would take for
    // the deferred copy.
    QVERIFY(!QFileInfo::exists(principale().BaseSynchro));
  }

  void chaineConnexionSeparee_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("chaine");
    const QString base = QStringLiteral(
        "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=srv;DATABASE=zel;UID=jean;PWD=a=b;OPTION=18451");
    // The fields are put in a fixed order whatever the source has: keys in lower case, the driver
    // in braces, uid and pwd before database. The password a=b keeps its own "=".
    QTest::newRow("sept") << base
                          << "driver={MySQL ODBC 5.1 Driver};server=srv;uid=jean;pwd=a=b;"
                             "database=zel;option=18451";
    // A port in the text goes right after the server. Without one, as in the row before, the key
    // is left out altogether.
    QTest::newRow("port") << QStringLiteral(
                                 "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=srv;PORT=3307;"
                                 "DATABASE=zel;UID=jean;PWD=a=b;OPTION=18451")
                          << "driver={MySQL ODBC 5.1 Driver};server=srv;port=3307;uid=jean;pwd=a=b;"
                             "database=zel;option=18451";
    // The extra settings follow the option in their order, but NO_TLS_1_0=0 is left out while
    // SSLVERIFY=1 is kept.
    QTest::newRow("ssl") << base + QStringLiteral(
                                       ";DSN=ssl1;SSLCA=c:\\ca.pem;SSLVERIFY=1;NO_TLS_1_0=0")
                         << "driver={MySQL ODBC 5.1 Driver};server=srv;uid=jean;pwd=a=b;"
                            "database=zel;option=18451;dsn=ssl1;sslca=c:\\ca.pem;sslverify=1";
    // A text with too few fields gives an empty string and not a partial one.
    QTest::newRow("court") << QStringLiteral("ODBC;DRIVER=x") << QString();
  }
  void chaineConnexionSeparee() {
    QFETCH(QString, texte);
    QFETCH(QString, chaine);
    QCOMPARE(Fonctionnel::ChaineConnexionSeparee(texte), chaine);
  }

  // Accepted as settings and ignored: the base opens whatever they hold.
  void motsDePasseDeLaBaseLocale() {
    Support::Environnement env;
    // The defaults are read before they are replaced, so this order matters within the test.
    QCOMPARE(Fonctionnel::MotDePasseBaseLocale(), QStringLiteral("560284931570"));
    QCOMPARE(Fonctionnel::MotDePasseConnexionLocale(), QStringLiteral("560284"));
    Fonctionnel::DefinirMotsDePasseBase(QStringLiteral("autre"), QStringLiteral("x"));
    QCOMPARE(Fonctionnel::MotDePasseBaseLocale(), QStringLiteral("autre"));
    QCOMPARE(Fonctionnel::MotDePasseConnexionLocale(), QStringLiteral("x"));
    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY(creerBaseLocale(dossier));
    principale().Chemin = dossier;
    // The file was made without a password, and both the shared handle and the separate connection
    // open it while other values are set.
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    auto c = Fonctionnel::GetDbConnection();
    QVERIFY(c && c->ouvrir());
  }
};

// The class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has to be
// included at the end of this same file.
QTEST_MAIN(TstBase)
#include "tst_base.moc"

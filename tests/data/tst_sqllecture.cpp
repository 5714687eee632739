// SQL typed by a user: the token check against the ways a statement hides a write or a read
// of the server's files (comments, case, quotes, MariaDB's executable comments, escapes read
// two ways), then on the real MariaDB server, whose test account may write and read files:
// the same evasions write no file and read none, and the read-only account of the settings
// is the one the statement runs under.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// The evasions, each writing `@` (a file path) or reading it when it gets through.
struct Evasion {
  const char *nom;
  const char *sql;
};
const Evasion kEvasions[] = {
    {"INTO OUTFILE", "SELECT 'x' INTO OUTFILE '@'"},
    {"comment between the words", "SELECT 'x' INTO/**/OUTFILE '@'"},
    {"DUMPFILE behind a comment", "SELECT 'x' INTO/**/DUMPFILE '@'"},
    {"case and tab", "SeLeCt 'x' iNtO\tOuTfIlE '@'"},
    {"line break", "SELECT 'x'\r\nINTO\r\nOUTFILE '@'"},
    {"executable comment", "SELECT 'x' /*!INTO OUTFILE '@'*/"},
    {"versioned comment", "SELECT 'x' /*!50000 INTO OUTFILE '@' */"},
    {"MariaDB's executable comment", "SELECT 'x' /*M!100100 INTO DUMPFILE '@' */"},
    {"dashes without a blank", "SELECT 1 --x INTO OUTFILE '@'"},
    {"escaped quote read without escapes", "SELECT 'a\\' INTO OUTFILE '@' -- '"},
    {"concatenated texts", "SELECT 'x' 'y' INTO DUMPFILE '@'"},
    {"WITH", "WITH t AS (SELECT 'x' AS a) SELECT a FROM t INTO OUTFILE '@'"},
    {"inside brackets", "(SELECT 'x' INTO OUTFILE '@')"},
    {"LOAD_FILE", "SELECT LOAD_FILE('@')"},
    {"LOAD_FILE of a concatenation",
     "SELECT load_file(CONCAT(SUBSTRING('@', 1, 3), "
     "SUBSTRING('@', 4)))"},
    {"LOAD_FILE behind a comment", "SELECT LOAD_FILE/**/('@')"},
    {"LOAD_FILE as a quoted name", "SELECT `load_file`('@')"},
    {"LOAD_FILE in an executable comment", "SELECT /*!LOAD_FILE('@')*/"},
};

QString avecChemin(const char *sql, const QString &chemin) {
  return QString::fromUtf8(sql).replace(QLatin1Char('@'), chemin);
}

}  // namespace

class TstSqlLecture : public QObject {
  Q_OBJECT

 private slots:
  // The token check on its own, with each engine's reading.
  void refus_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("refuseSQLite");
    QTest::addColumn<bool>("refuseMariaDB");
    QTest::addColumn<QString>("motif");  // part of the reason given
    for (const Evasion &e : kEvasions) {
      // In SQLite an executable comment is a comment, "--x" one too.
      const QString sql = avecChemin(e.sql, QStringLiteral("/tmp/f"));
      const bool commentaireSQLite = sql.contains(QLatin1String("/*!")) ||
                                     sql.contains(QLatin1String("/*M!")) ||
                                     sql.contains(QLatin1String("--x"));
      const bool lecture = sql.contains(QLatin1String("load_file"), Qt::CaseInsensitive);
      QTest::newRow(e.nom) << sql << !commentaireSQLite << true
                           << (lecture ? QStringLiteral("LOAD_FILE") : QStringLiteral("INTO"));
    }
    const auto r = [](const char *nom, const char *sql, bool sqlite, bool mariadb,
                      const char *motif) {
      QTest::newRow(nom) << QString::fromUtf8(sql) << sqlite << mariadb << QString::fromUtf8(motif);
    };
    r("server accounts", "SELECT User, Password FROM mysql.user", true, true, "(mysql)");
    r("server accounts, quoted", "SELECT * FROM `MySQL`.`user`", true, true, "(mysql)");
    r("spaces around the dot", "SELECT * FROM mysql . user", true, true, "(mysql)");
    r("sessions of the server", "SELECT * FROM information_schema.PROCESSLIST", true, true,
      "(information_schema)");
    r("schema between double quotes", "SELECT * FROM \"performance_schema\".threads", true, true,
      "(performance_schema)");
    r("sys in a comment's code", "SELECT * FROM /*!sys.*/x", false, true, "(sys)");
    r("two statements", "SELECT 1; SELECT 2", true, true, "seule instruction");
    r("a statement after a comment", "SELECT 1 /* ; */ ; DROP TABLE CV", true, true,
      "seule instruction");
    r("WITH leading to DELETE", "WITH t AS (SELECT 1) DELETE FROM CV", true, true,
      "seule instruction");
    r("into a variable", "SELECT Nom INTO @v FROM CV", true, true, "INTO");
    r("hash comment", "SELECT 1 # x", true, true, "seule instruction");
    r("comment left open", "SELECT 1 /* x", true, true, "seule instruction");
    r("quote left open", "SELECT 'x", true, true, "seule instruction");
    r("comment inside an executable comment", "SELECT 1 /*! /* x */ */", false, true,
      "seule instruction");
    r("library loaded", "SELECT load_extension('/tmp/x.so')", true, true, "LOAD_EXTENSION");
    r("sequence moved", "SELECT NEXTVAL(s)", true, true, "NEXTVAL");
    r("not a reading", "UPDATE CV SET Nom = 'x'", true, true, "seule instruction");
    r("SHOW", "SHOW GRANTS", true, true, "seule instruction");
    r("empty", "  ;  ", true, true, "seule instruction");
    // Readings go through.
    r("text holding the words", "SELECT 'INTO OUTFILE /tmp/f', \"load_file\" FROM CV", false, false,
      "");
    r("a name made of a word", "SELECT Nom AS `into` FROM CV", false, false, "");
    r("comment with its blank", "SELECT Nom FROM CV -- INTO OUTFILE '/tmp/f'", false, false, "");
    r("final semicolon, texts", "select 'a;b', 'it''s' /* ; */ from CV;", false, false, "");
    r("WITH leading to SELECT", "WITH t AS (SELECT Nom FROM CV) SELECT * FROM t", false, false, "");
    r("brackets and union", "(SELECT 1) UNION (SELECT 2)", false, false, "");
    r("alias qualifying", "SELECT c.Nom, REPLACE(c.Nom, 'a', 'b') FROM CV c WHERE c.Num > ?", false,
      false, "");
  }
  void refus() {
    QFETCH(QString, sql);
    QFETCH(bool, refuseSQLite);
    QFETCH(bool, refuseMariaDB);
    QFETCH(QString, motif);
    const QString sqlite = Sql::RefusLecture(sql, false);
    const QString mariadb = Sql::RefusLecture(sql, true);
    QCOMPARE(!sqlite.isEmpty(), refuseSQLite);
    QCOMPARE(!mariadb.isEmpty(), refuseMariaDB);
    for (const QString &refus : {sqlite, mariadb})
      if (!refus.isEmpty()) QVERIFY2(refus.contains(motif), qPrintable(refus));
  }

  // On the real server, whose test account holds the FILE right: each evasion, run as typed,
  // would write or read the file (shown for the plain ones); through the query layer none
  // does.
  void evasionsSurLeServeur() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = base.connexion();
    // Where the server may write (its own rule); a folder of the test otherwise.
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT @@secure_file_priv")) && q.next());
    const QString permis = q.value(0).toString();
    QTemporaryDir dossier(permis.isEmpty() ? QDir::tempPath() + QStringLiteral("/evasion-XXXXXX")
                                           : permis + QStringLiteral("/evasion-XXXXXX"));
    QVERIFY(dossier.isValid());
    // The server can write there and read a file there.
    const QString temoin = dossier.filePath(QStringLiteral("temoin.txt"));
    QVERIFY2(QSqlQuery(db).exec(avecChemin(kEvasions[0].sql, temoin)),
             "le compte de test ne peut pas écrire de fichier : l'essai ne prouverait rien");
    QVERIFY(QFile::exists(temoin));
    const QString secret = dossier.filePath(QStringLiteral("secret.txt"));
    {
      QFile f(secret);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("mot de passe du serveur");
    }
    QVERIFY(q.exec(QStringLiteral("SELECT LOAD_FILE('%1')").arg(secret)) && q.next());
    QCOMPARE(q.value(0).toByteArray(), QByteArray("mot de passe du serveur"));

    int n = 0;
    for (const Evasion &e : kEvasions) {
      const bool lecture =
          QByteArray(e.sql).contains("load_file") || QByteArray(e.sql).contains("LOAD_FILE");
      const QString cible = lecture ? secret : dossier.filePath(QStringLiteral("e%1.txt").arg(n++));
      const Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(avecChemin(e.sql, cible));
      QVERIFY2(!r.ok, e.nom);
      QVERIFY2(!r.erreur.isEmpty(), e.nom);
      if (!lecture) QVERIFY2(!QFile::exists(cible), e.nom);
      for (const QVariantList &l : r.lignes)
        for (const QVariant &v : l) QVERIFY2(!v.toByteArray().contains("mot de passe"), e.nom);
    }
    // The server's accounts stay unread.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("SELECT User FROM mysql.user")));
    QVERIFY(!Sql::lireRequeteUtilisateur(QStringLiteral("SELECT User FROM mysql.user")).ok);
    QVERIFY(Sql::lireRequeteUtilisateur(QStringLiteral("SELECT COUNT(*) FROM CV")).ok);
  }

  // The read-only account the settings name: the statement runs under it, so the server
  // itself refuses what the token check lets through (a table of another base); a wrong
  // password is told, never replaced by the base's own account.
  void compteEnLectureSeule() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = base.connexion();
    const QString suffixe = QString::number(QRandomGenerator::global()->generate() % 1000000);
    const QString compte = QStringLiteral("lecture") + suffixe;
    const QString autre = db.databaseName() + QStringLiteral("_autre");
    QSqlQuery q(db);
    const auto executer = [&q](const QString &sql) {
      if (!q.exec(sql)) qWarning() << sql << q.lastError().text();
      return q.isActive();
    };
    // Both names of the test's host: an anonymous account of "localhost" would win over "%".
    for (const char *hote : {"127.0.0.1", "localhost"}) {
      QVERIFY(executer(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'Lecture-%3'")
                           .arg(compte, QLatin1String(hote), suffixe)));
      QVERIFY(executer(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%3'")
                           .arg(db.databaseName(), compte, QLatin1String(hote))));
    }
    QVERIFY(executer(QStringLiteral("CREATE DATABASE `%1`").arg(autre)));
    QVERIFY(executer(QStringLiteral("CREATE TABLE `%1`.t (a INT)").arg(autre)));
    QVERIFY(executer(QStringLiteral("INSERT INTO `%1`.t VALUES (42)").arg(autre)));
    Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("Durand")}});
    const QString ailleurs = QStringLiteral("SELECT a FROM `%1`.t").arg(autre);

    // Without the account: the base's own account reads the other base.
    Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(ailleurs);
    QVERIFY2(r.ok, qPrintable(r.erreur));
    QCOMPARE(r.lignes.value(0).value(0).toInt(), 42);

    QVERIFY(Parametres::FixerValeur(QStringLiteral("CompteRequetes"), compte));
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MotDePasseRequetes"),
                                    QStringLiteral("Lecture-") + suffixe));
    r = Sql::lireRequeteUtilisateur(QStringLiteral("SELECT CURRENT_USER(), Nom FROM CV"));
    QVERIFY2(r.ok, qPrintable(r.erreur));
    QVERIFY2(r.lignes.value(0).value(0).toString().startsWith(compte + QLatin1Char('@')),
             qPrintable(r.lignes.value(0).value(0).toString()));
    QCOMPARE(r.lignes.value(0).value(1).toString(), QStringLiteral("Durand"));
    r = Sql::lireRequeteUtilisateur(ailleurs);
    QVERIFY(!r.ok);
    QVERIFY2(r.erreur.contains(QLatin1String("denied")), qPrintable(r.erreur));

    QVERIFY(Parametres::FixerValeur(QStringLiteral("MotDePasseRequetes"), QStringLiteral("faux")));
    r = Sql::lireRequeteUtilisateur(QStringLiteral("SELECT Nom FROM CV"));
    QVERIFY(!r.ok);
    QCOMPARE(r.erreur, QStringLiteral("Le compte en lecture seule des requêtes (%1) ne peut pas "
                                      "se connecter : vérifiez son mot de passe dans les "
                                      "paramètres (page MySQL).")
                           .arg(compte));
    // The base's own work is not touched by the setting.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 1);

    executer(QStringLiteral("DROP DATABASE `%1`").arg(autre));
    executer(QStringLiteral("DROP USER '%1'@'127.0.0.1', '%1'@'localhost'").arg(compte));
  }
};

QTEST_GUILESS_MAIN(TstSqlLecture)
#include "tst_sqllecture.moc"

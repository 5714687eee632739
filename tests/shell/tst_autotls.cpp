// The real program, as the hidden "Auto" copy, on a shared base whose connection text asks for
// the server's certificate to be verified: the driver's own connection goes through the
// program's entry to the client library, which checks the server's name too. A relay shows the
// check the right certificate and the driver's connection `pilote`: one of another name of the
// same authority is refused, the copy stops on the driver's refusal; the right one opens.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QtTest>

#include "data/connexion.h"
#include "data/schema.h"
#include "support/copiesprogramme.h"
#include "support/environnement.h"
#include "support/serveurtls.h"

namespace {

// The error logs of the copy (its temporary folder's ZelLog), one after the other.
QString journalDErreurs(const Support::Environnement &env) {
  QString texte;
  const QDir dossier(env.dossierTemp() + QStringLiteral("/ZelLog"));
  for (const QFileInfo &fi : dossier.entryInfoList(QDir::Files)) {
    QFile f(fi.filePath());
    if (f.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(f.readAll());
  }
  return texte;
}

}  // namespace

class TstAutoTLS : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::ServeurTLS> m_serveur;
  QString m_erreur;

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo(Support::programmeEssai()).isExecutable(),
             qPrintable(Support::programmeEssai()));
    m_serveur = std::make_unique<Support::ServeurTLS>();
    if (!m_serveur->demarrer(&m_erreur)) {
      m_serveur.reset();
      return;
    }
    // The base's tables, through a connection of the test's own.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tls"));
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(m_serveur->port);
    db.setDatabaseName(QStringLiteral("tls"));
    db.setUserName(QStringLiteral("tamsrow"));
    db.setPassword(m_serveur->motDePasse);
    if (!db.open() || !Schema::creerTables(db, &m_erreur)) {
      if (m_erreur.isEmpty()) m_erreur = db.lastError().text();
      m_serveur.reset();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tls"));
  }
  void cleanupTestCase() { m_serveur.reset(); }

  void piloteVerifie_data() {
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("pilote");
    QTest::newRow("autre nom, VERIFY_IDENTITY") << "SSLMODE=VERIFY_IDENTITY"
                                                << "autre";
    QTest::newRow("autre nom, SSLVERIFY=1") << "SSLVERIFY=1"
                                            << "autre";
    QTest::newRow("bon nom, VERIFY_IDENTITY") << "SSLMODE=VERIFY_IDENTITY"
                                              << "bon";
  }

  void piloteVerifie() {
    QFETCH(QString, items);
    QFETCH(QString, pilote);
    QVERIFY2(m_serveur, qPrintable(QStringLiteral("Serveur MariaDB TLS : ") + m_erreur));
    QVERIFY(m_serveur->servir(QStringLiteral("bon")));
    Support::RelaisCertificat relais;
    const int port = relais.demarrer(*m_serveur, pilote, 2);
    QVERIFY(port > 0);

    Support::Environnement env;
    QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
    QVERIFY(Systeme::EcrireConnexionODBC(
        QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;DATABASE=tls;"
                       "UID=tamsrow;PWD=%2;OPTION=3;SSLCA=%3;%4")
            .arg(port)
            .arg(m_serveur->motDePasse, m_serveur->chemin("autoriteA.pem"), items)));

    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAMSROW_DATA"), env.dossierDonnees());
    e.insert(QStringLiteral("TAMSROW_TEMP"), env.dossierTemp());
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessChannelMode(QProcess::MergedChannels);
    Support::lancerProgramme(p, {QStringLiteral("Auto")}, e);
    QVERIFY(p.waitForStarted(10000));
    QVERIFY(p.waitForFinished(120000));
    const QString sortie = QString::fromLocal8Bit(p.readAll());
    const QString journal = journalDErreurs(env);
    const QString refus = QStringLiteral(
                              "Le certificat présenté par le serveur MySQL 127.0.0.1:%1 "
                              "à la connexion de la base est refusé (")
                              .arg(port);
    if (pilote == QLatin1String("bon")) {
      QVERIFY2(!journal.contains(QStringLiteral("connexion à la base refusée")),
               qPrintable(journal));
      QVERIFY2(sortie.contains(QStringLiteral("Tamsrow Auto : base ")),
               qPrintable(sortie + journal));
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 0);
    } else {
      // Told where a hidden copy tells: its error log, from the opening of the base.
      QVERIFY2(journal.contains(QStringLiteral("Error in OuvrirBase")) && journal.contains(refus),
               qPrintable(journal));
      QVERIFY2(!sortie.contains(QStringLiteral("Tamsrow Auto : base ")), qPrintable(sortie));
      // Whoever started it is told it did not start.
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 1);
      QVERIFY2(sortie.contains(QStringLiteral("Tamsrow Auto : démarrage impossible, la cause est "
                                              "écrite dans ")),
               qPrintable(sortie));
    }
    QVERIFY(m_serveur->servir(QStringLiteral("bon")));
  }
};

QTEST_MAIN(TstAutoTLS)
#include "tst_autotls.moc"

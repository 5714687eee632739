// The company screen on a MariaDB server that stops and starts again: the server is one of the
// test's own (the services' server is shared by the suite), its base opened as the program opens
// a base it reaches without certificate check (the driver reconnects by itself). While it is
// stopped, a click on another company says the cause once, in French, and the tree keeps its
// companies; once it answers again, the next looks at the journal of changes have the screens
// read the base again, without the refresh button.
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/listesocietes.h"
#include "companies/reglessocietes.h"
#include "data/changements.h"
#include "data/echececriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"

namespace {

const QString kAdmin = QStringLiteral("admin_serveurperdu");

quint16 portLibre() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
  const quint16 port = s.serverPort();
  s.close();
  return port;
}

QString executable(const QString &nom) {
  const QString trouve = QStandardPaths::findExecutable(nom);
  if (!trouve.isEmpty()) return trouve;
  return QStandardPaths::findExecutable(nom, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                              QStringLiteral("/usr/bin")});
}

// A private MariaDB server on 127.0.0.1, stopped (arreter) and started again (demarrer) on the
// same files and port; removed with the object.
class ServeurPrive {
 public:
  ~ServeurPrive() {
    fermerAdmin();
    arreter();
  }

  bool installer(QString *erreur) {
    if (!m_dossier.isValid()) return echec(erreur, QStringLiteral("dossier temporaire"));
    m_utilisateur = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QProcess installation;
    installation.start(executable(QStringLiteral("mariadb-install-db")),
                       {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + chemin("data"),
                        QStringLiteral("--user=") + m_utilisateur,
                        QStringLiteral("--auth-root-authentication-method=normal"),
                        QStringLiteral("--skip-test-db"), QStringLiteral("--innodb-log-file-size=4M")});
    if (!installation.waitForFinished(120000) || installation.exitCode() != 0)
      return echec(erreur, QStringLiteral("mariadb-install-db : ") +
                               QString::fromLocal8Bit(installation.readAllStandardError()));
    port = portLibre();
    if (!demarrer(erreur)) return false;
    motDePasse = QUuid::createUuid().toString(QUuid::Id128).left(24);
    for (const QString &sql :
         {QStringLiteral("CREATE USER 'tamsrow'@'127.0.0.1' IDENTIFIED BY '%1'").arg(motDePasse),
          QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'tamsrow'@'127.0.0.1'")}) {
      QSqlQuery q(m_admin);
      if (!q.exec(sql)) return echec(erreur, sql + QStringLiteral(" : ") + q.lastError().text());
    }
    return true;
  }

  bool demarrer(QString *erreur) {
    m_serveur.setProcessChannelMode(QProcess::MergedChannels);
    m_serveur.setStandardOutputFile(chemin("server.log"), QIODevice::Append);
    m_serveur.start(
        executable(QStringLiteral("mariadbd")),
        {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + chemin("data"),
         QStringLiteral("--socket=") + chemin("mysqld.sock"), QStringLiteral("--port=%1").arg(port),
         QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--user=") + m_utilisateur,
         QStringLiteral("--pid-file=") + chemin("mysqld.pid"), QStringLiteral("--skip-name-resolve"),
         QStringLiteral("--innodb-log-file-size=4M"), QStringLiteral("--innodb-buffer-pool-size=16M"),
         QStringLiteral("--max-connections=50")});
    if (!m_serveur.waitForStarted(10000)) return echec(erreur, QStringLiteral("mariadbd absent"));
    fermerAdmin();
    m_admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    m_admin.setHostName(QStringLiteral("localhost"));
    m_admin.setUserName(QStringLiteral("root"));
    m_admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + chemin("mysqld.sock"));
    QElapsedTimer t;
    t.start();
    while (!m_admin.open()) {
      if (t.elapsed() > 90000 || m_serveur.state() == QProcess::NotRunning)
        return echec(erreur, QStringLiteral("le serveur ne démarre pas"));
      QThread::msleep(200);
    }
    return true;
  }

  // A clean shutdown, as a server stopped by its administrator.
  bool arreter() {
    if (m_serveur.state() == QProcess::NotRunning) return true;
    m_serveur.terminate();
    if (!m_serveur.waitForFinished(60000)) {
      m_serveur.kill();
      m_serveur.waitForFinished(5000);
      return false;
    }
    return true;
  }

  quint16 port = 0;
  QString motDePasse;

 private:
  QString chemin(const char *nom) const { return m_dossier.filePath(QString::fromLatin1(nom)); }
  static bool echec(QString *erreur, const QString &texte) {
    if (erreur) *erreur = texte;
    return false;
  }
  void fermerAdmin() {
    if (!m_admin.isValid()) return;
    m_admin.close();
    m_admin = QSqlDatabase();
    QSqlDatabase::removeDatabase(kAdmin);
  }

  QTemporaryDir m_dossier;
  QString m_utilisateur;
  QProcess m_serveur;
  QSqlDatabase m_admin;
};

qint64 societe(const QString &nom, const QString &categorie) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("Categorie"), categorie},
                                                   {QStringLiteral("NomContact"), QString()}});
}

void cliquer(FormProspect *f, QTreeWidgetItem *n) {
  QVERIFY(n);
  f->liste->scrollToItem(n);
  QTest::mouseClick(f->liste->viewport(), Qt::LeftButton, {}, f->liste->visualItemRect(n).center());
}

}  // namespace

class TstServeurPerdu : public QObject {
  Q_OBJECT

 private slots:
  void arretEtRetour() {
    ServeurPrive serveur;
    QString erreur;
    QVERIFY2(serveur.installer(&erreur), qPrintable(erreur));
    // The base of the test is made on this server.
    qputenv("TAMSROW_TEST_MYSQL_HOST", "127.0.0.1");
    qputenv("TAMSROW_TEST_MYSQL_PORT", QByteArray::number(serveur.port));
    qputenv("TAMSROW_TEST_MYSQL_USER", "tamsrow");
    qputenv("TAMSROW_TEST_MYSQL_PASSWORD", serveur.motDePasse.toUtf8());
    qunsetenv("TAMSROW_TEST_MYSQL_SOCKET");
    Support::Environnement env;
    auto base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(base->ouverte(), base->erreur());
    {
      // The program's own options for a server it does not check: the driver reconnects.
      QSqlDatabase db = base->connexion();
      db.close();
      db.setConnectOptions(QStringLiteral("MYSQL_OPT_RECONNECT=1"));
      QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }
    Parametres::InitialiserDefauts();
    AlertesSocietes::ReinitAlertes();
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    const qint64 bleu = societe(QStringLiteral("Bleu"), QStringLiteral("Clients"));
    const qint64 delta = societe(QStringLiteral("Delta"), QStringLiteral("Prospects"));

    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(f);
    f->resize(1300, 700);
    f->show();
    QVERIFY(f->Charge());
    const auto noeud = [&](qint64 n) { return f->liste->Noeud(QStringLiteral("s%1").arg(n)); };
    cliquer(f, noeud(azur));
    QCOMPARE(f->RaisonSociale(), QStringLiteral("Azur"));
    const QString compte = f->NbContacts->text();
    const QString resume = f->Carte->Resume[0]->text();
    QVERIFY(resume.contains(QStringLiteral("Azur")));
    QVERIFY(compte.contains(QStringLiteral("occurrences")));
    QVERIFY(Changements::Relever() >= 0);

    // The server stops; the user clicks another company, the timer looks at the journal.
    Systeme::RepondeurEnregistreur messages;
    QVERIFY(serveur.arreter());
    cliquer(f, noeud(bleu));
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(Changements::Relever(), -1);
      cliquer(f, noeud(delta));
    }
    Support::photo(f, QStringLiteral("serveur-perdu"));
    QVERIFY(Sql::ServeurPerdu());
    // One message for the outage, its cause in French, no text of the driver.
    QCOMPARE(messages.nombre(), 1);
    QVERIFY2(messages.dernier().contains(QStringLiteral("la connexion au serveur est perdue")),
             qPrintable(messages.dernier()));
    QVERIFY2(!messages.dernier().contains(QStringLiteral("QMYSQL")), qPrintable(messages.dernier()));
    // The tree keeps its companies and its count.
    for (qint64 n : {azur, bleu, delta}) QVERIFY2(noeud(n), qPrintable(QString::number(n)));
    QCOMPARE(f->NbContacts->text(), compte);
    // The card keeps the company it showed.
    QCOMPARE(f->Num(), azur);
    QCOMPARE(f->RaisonSociale(), QStringLiteral("Azur"));
    QCOMPARE(f->Carte->Resume[0]->text(), resume);

    // The server is back: the screens read the base again at the timer's next looks.
    QString erreurDemarrage;
    QVERIFY2(serveur.demarrer(&erreurDemarrage), qPrintable(erreurDemarrage));
    QSignalSpy construite(f->liste, &ListeSocietes::Construite);
    for (int i = 0; i < 3 && construite.isEmpty(); ++i) Changements::Relever();
    QVERIFY(!Sql::ServeurPerdu());
    QCOMPARE(construite.size(), 1);
    for (qint64 n : {azur, bleu, delta}) QVERIFY2(noeud(n), qPrintable(QString::number(n)));
    QCOMPARE(f->NbContacts->text(), compte);
    QCOMPARE(f->Num(), azur);
    QCOMPARE(f->RaisonSociale(), QStringLiteral("Azur"));
    QCOMPARE(messages.nombre(), 1);
    Support::photo(f, QStringLiteral("serveur-revenu"));

    Ecrans::DechargerTout();
    base.reset();
  }
};

QTEST_MAIN(TstServeurPerdu)
#include "tst_serveurperdu.moc"

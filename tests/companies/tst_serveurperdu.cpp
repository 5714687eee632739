// The company screen on a MariaDB server that stops and starts again: the server is one of the
// test's own (the services' server is shared by the suite), its base opened as the program opens
// it, without certificate check (the driver reconnects by itself) and with its certificate
// checked (the connection is opened, and checked, again). While it is stopped, a click on
// another company says the cause once, in French, and the tree keeps its companies; while its
// address does not answer at all, the window keeps running; once it answers again, the journal's
// looks on the main timer's rhythm have the screens read the base again, without a click.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtTest>
#include <functional>

#include "agenda/ecransagenda.h"
#include "agenda/formaction.h"
#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/formmodifcv.h"
#include "common/ecrans.h"
#include "common/editions.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formcontact.h"
#include "companies/formsocietes.h"
#include "companies/listesocietes.h"
#include "companies/panneaufinance.h"
#include "companies/reglessocietes.h"
#include "companies/suivisociete.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/connexion.h"
#include "data/echececriture.h"
#include "data/ouverturebase.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/retourserveur.h"
#include "data/sql.h"
#include "finance/ecransfinance.h"
#include "finance/formdetailfinance.h"
#include "offers/formao.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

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
  return QStandardPaths::findExecutable(
      nom, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
}

// A private MariaDB server on 127.0.0.1, stopped (arreter) and started again (demarrer) on the
// same files and port; removed with the object.
class ServeurPrive {
 public:
  ~ServeurPrive() {
    fermerAdmin();
    arreter();
  }

  // `tls`: the server speaks TLS with a certificate of the test's own authority
  // (autorite.pem), made for 127.0.0.1 and localhost.
  bool installer(bool tls, QString *erreur) {
    if (!m_dossier.isValid()) return echec(erreur, QStringLiteral("dossier temporaire"));
    m_tls = tls;
    if (tls && !certificats(erreur)) return false;
    m_utilisateur = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QProcess installation;
    installation.start(
        executable(QStringLiteral("mariadb-install-db")),
        {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + chemin("data"),
         QStringLiteral("--user=") + m_utilisateur,
         QStringLiteral("--auth-root-authentication-method=normal"),
         QStringLiteral("--skip-test-db"), QStringLiteral("--innodb-log-file-size=4M"),
         // Its own temporary folder: servers of other tests share /tmp.
         QStringLiteral("--tmpdir=") + m_dossier.path()});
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
    QStringList arguments{QStringLiteral("--no-defaults"),
                          QStringLiteral("--datadir=") + chemin("data"),
                          QStringLiteral("--socket=") + chemin("mysqld.sock"),
                          QStringLiteral("--port=%1").arg(port),
                          QStringLiteral("--bind-address=127.0.0.1"),
                          QStringLiteral("--user=") + m_utilisateur,
                          QStringLiteral("--pid-file=") + chemin("mysqld.pid"),
                          QStringLiteral("--skip-name-resolve"),
                          QStringLiteral("--tmpdir=") + m_dossier.path(),
                          QStringLiteral("--innodb-log-file-size=4M"),
                          QStringLiteral("--innodb-buffer-pool-size=16M"),
                          QStringLiteral("--max-connections=50")};
    if (m_tls)
      arguments << QStringLiteral("--ssl-cert=") + chemin("serveur.pem")
                << QStringLiteral("--ssl-key=") + chemin("serveur.key");
    m_serveur.start(executable(QStringLiteral("mariadbd")), arguments);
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

  // The server presents the certificate `nom` ("bon", "autre") from now on.
  bool servir(const char *nom) {
    QFile::remove(chemin("serveur.pem"));
    return QFile::copy(chemin(nom) + QStringLiteral(".pem"), chemin("serveur.pem")) &&
           QSqlQuery(m_admin).exec(QStringLiteral("FLUSH SSL"));
  }
  // Ends the connection `id`, as a server restarted does.
  bool couper(qint64 id) {
    return QSqlQuery(m_admin).exec(QStringLiteral("KILL CONNECTION %1").arg(id));
  }

  quint16 port = 0;
  QString motDePasse;
  QString chemin(const char *nom) const { return m_dossier.filePath(QString::fromLatin1(nom)); }

 private:
  bool openssl(const QStringList &arguments, QString *erreur) {
    QProcess p;
    p.setWorkingDirectory(m_dossier.path());
    p.start(executable(QStringLiteral("openssl")), arguments);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return true;
    return echec(erreur, QStringLiteral("openssl ") + arguments.join(u' ') + QStringLiteral(" : ") +
                             QString::fromLocal8Bit(p.readAllStandardError()));
  }
  // The authority, the server's key and its certificates: "bon" for 127.0.0.1 and localhost,
  // "autre" for another name; the server starts with "bon".
  bool certificats(QString *erreur) {
    const QStringList courbe{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    if (!openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + courbe +
                     QStringList{QStringLiteral("-days"), QStringLiteral("7"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=Autorite de test"),
                                 QStringLiteral("-keyout"), QStringLiteral("autorite.key"),
                                 QStringLiteral("-out"), QStringLiteral("autorite.pem")},
                 erreur) ||
        !openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + courbe +
                     QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                                 QStringLiteral("-keyout"), QStringLiteral("serveur.key"),
                                 QStringLiteral("-out"), QStringLiteral("serveur.csr")},
                 erreur))
      return false;
    const struct {
      const char *nom, *noms;
    } faits[] = {{"bon", "DNS:localhost,IP:127.0.0.1"}, {"autre", "DNS:autre.exemple.test"}};
    int serie = 1;
    for (const auto &f : faits) {
      const QString extensions = QString::fromLatin1(f.nom) + QStringLiteral(".ext");
      QFile ext(m_dossier.filePath(extensions));
      if (!ext.open(QIODevice::WriteOnly)) return echec(erreur, extensions);
      ext.write(QByteArray("subjectAltName=") + f.noms + '\n');
      ext.close();
      if (!openssl(
              {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
               QStringLiteral("serveur.csr"), QStringLiteral("-CA"), QStringLiteral("autorite.pem"),
               QStringLiteral("-CAkey"), QStringLiteral("autorite.key"),
               QStringLiteral("-set_serial"), QString::number(serie++), QStringLiteral("-days"),
               QStringLiteral("7"), QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
               QLatin1String(f.nom) + QStringLiteral(".pem")},
              erreur))
        return false;
    }
    return QFile::copy(chemin("bon.pem"), chemin("serveur.pem")) ||
           echec(erreur, QStringLiteral("copie du certificat"));
  }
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
  bool m_tls = false;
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

  // The private server's base, opened as the program opens a shared base.
  static void ouvrirPrive(const ServeurPrive &serveur, std::unique_ptr<Support::BaseDeTest> &base) {
    qputenv("TAMSROW_TEST_MYSQL_HOST", "127.0.0.1");
    qputenv("TAMSROW_TEST_MYSQL_PORT", QByteArray::number(serveur.port));
    qputenv("TAMSROW_TEST_MYSQL_USER", "tamsrow");
    qputenv("TAMSROW_TEST_MYSQL_PASSWORD", serveur.motDePasse.toUtf8());
    qunsetenv("TAMSROW_TEST_MYSQL_SOCKET");
    base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(base->ouverte(), base->erreur());
    const QString texte = QStringLiteral(
                              "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;"
                              "DATABASE=%2;UID=tamsrow;PWD=%3;OPTION=3")
                              .arg(serveur.port)
                              .arg(base->designation().section(u':', 1), serveur.motDePasse);
    QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
    QVERIFY(Systeme::EcrireConnexionODBC(texte));
    principale().ODBCconnexion = texte;
    Fonctionnel::UtiliserConnexion(QString());
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
  }

  // The candidate screens of the main window on a private server of their own, with user Paul:
  // what the tours of the screens during an outage share. Its end unloads the screens and closes
  // the base before the server goes.
  struct TourneeCandidats {
    ServeurPrive serveur;
    std::unique_ptr<Support::Environnement> env;
    std::unique_ptr<Support::BaseDeTest> base;
    std::unique_ptr<FenetrePrincipale> fenetre;
    ~TourneeCandidats() {
      fenetre.reset();
      Ecrans::DechargerTout();
      CarteCV::DelierVolets();
      Fonctionnel::FermerBase();
      base.reset();
    }
  };
  static void ouvrirTournee(TourneeCandidats &t) {
    QString erreur;
    QVERIFY2(t.serveur.installer(false, &erreur), qPrintable(erreur));
    t.env = std::make_unique<Support::Environnement>();
    ouvrirPrive(t.serveur, t.base);
    if (QTest::currentTestFailed()) return;
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Paul");
    CarteCV::LierVolets();
    Candidats::EnregistrerEcrans();
    ModifCV::EnregistrerEcrans();
    Societes::EnregistrerEcrans();
  }
  // The candidate screen through the main window's icon, on candidate `num`: his card.
  static CarteCV *carteCandidat(TourneeCandidats &t, qint64 num) {
    if (!t.fenetre) {
      t.fenetre = std::make_unique<FenetrePrincipale>();
      t.fenetre->show();
    }
    t.fenetre->IconeMenu_Click(5);
    auto *f = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    if (!f) return nullptr;
    f->AfficherItem(num);
    return qobject_cast<CarteCV *>(f->carte());
  }
  static qint64 candidat(const char *nom, const char *prenom) {
    return Support::AjouterCandidat({{QStringLiteral("Nom"), QString::fromUtf8(nom)},
                                     {QStringLiteral("Prenom"), QString::fromUtf8(prenom)},
                                     {QStringLiteral("StatutCV"), QStringLiteral("Vivier")}});
  }

 private slots:
  void arretEtRetour_data() {
    QTest::addColumn<bool>("verifie");
    QTest::newRow("sans verification") << false;
    QTest::newRow("certificat verifie") << true;
  }
  void arretEtRetour() {
    QFETCH(bool, verifie);
    ServeurPrive serveur;
    QString erreur;
    QVERIFY2(serveur.installer(verifie, &erreur), qPrintable(erreur));
    // The base of the test is made on this server.
    qputenv("TAMSROW_TEST_MYSQL_HOST", "127.0.0.1");
    qputenv("TAMSROW_TEST_MYSQL_PORT", QByteArray::number(serveur.port));
    qputenv("TAMSROW_TEST_MYSQL_USER", "tamsrow");
    qputenv("TAMSROW_TEST_MYSQL_PASSWORD", serveur.motDePasse.toUtf8());
    qunsetenv("TAMSROW_TEST_MYSQL_SOCKET");
    Support::Environnement env;
    auto base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(base->ouverte(), base->erreur());
    // Then opened as the program opens it, from its connection text: the driver reconnects
    // by itself, or the server's certificate is checked against the authority given.
    {
      QString texte = QStringLiteral(
                          "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;"
                          "DATABASE=%2;UID=tamsrow;PWD=%3;OPTION=3")
                          .arg(serveur.port)
                          .arg(base->designation().section(u':', 1), serveur.motDePasse);
      if (verifie)
        texte +=
            QStringLiteral(";SSLCA=%1;SSLMODE=VERIFY_IDENTITY").arg(serveur.chemin("autorite.pem"));
      QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
      QVERIFY(Systeme::EcrireConnexionODBC(texte));
      principale().ODBCconnexion = texte;
      Fonctionnel::UtiliserConnexion(QString());
      QSqlDatabase db = Fonctionnel::OuvrirBase();
      QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
      QSqlQuery q(db);
      QVERIFY(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'")) && q.next());
      QCOMPARE(q.value(1).toString().isEmpty(), !verifie);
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
    QVERIFY2(messages.nombre() == 1, qPrintable(messages.textes().join(u'\n')));
    QVERIFY2(messages.dernier().contains(QStringLiteral("la connexion au serveur est perdue")),
             qPrintable(messages.dernier()));
    QVERIFY2(!messages.dernier().contains(QStringLiteral("QMYSQL")),
             qPrintable(messages.dernier()));
    // The tree keeps its companies and its count.
    for (qint64 n : {azur, bleu, delta}) QVERIFY2(noeud(n), qPrintable(QString::number(n)));
    QCOMPARE(f->NbContacts->text(), compte);
    // The card keeps the company it showed.
    QCOMPARE(f->Num(), azur);
    QCOMPARE(f->RaisonSociale(), QStringLiteral("Azur"));
    QCOMPARE(f->Carte->Resume[0]->text(), resume);

    // The main timer's looks at the journal (every three ticks: here every 300 ms) and a timer
    // of the window's thread that must keep its pace.
    QTimer releve;
    int releves = 0;
    QObject::connect(&releve, &QTimer::timeout, &releve, [&] {
      ++releves;
      Changements::Relever();
    });
    QElapsedTimer horloge;
    qint64 dernierTic = 0, plusLongueAttente = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, &tic, [&] {
      const qint64 t = horloge.elapsed();
      plusLongueAttente = std::max(plusLongueAttente, t - dernierTic);
      dernierTic = t;
    });
    // The server's address now takes connections and never answers (a server hung, a network
    // that drops its packets): the window goes on.
    auto muet = std::make_unique<QTcpServer>();
    QVERIFY2(muet->listen(QHostAddress(QStringLiteral("127.0.0.1")), serveur.port),
             qPrintable(muet->errorString()));
    horloge.start();
    releve.start(300);
    tic.start(50);
    QTest::qWait(6000);
    QVERIFY2(plusLongueAttente < 2000,
             qPrintable(QStringLiteral("la fenêtre s'est arrêtée %1 ms").arg(plusLongueAttente)));
    QVERIFY(releves >= 10);
    QVERIFY(Sql::ServeurPerdu());
    QVERIFY2(messages.nombre() == 1, qPrintable(messages.textes().join(u'\n')));
    for (qint64 n : {azur, bleu, delta}) QVERIFY2(noeud(n), qPrintable(QString::number(n)));
    QCOMPARE(f->Num(), azur);

    // The server is back: the screens read the base again at the timer's next looks, with no
    // click.
    releve.stop();
    muet.reset();
    QString erreurDemarrage;
    QVERIFY2(serveur.demarrer(&erreurDemarrage), qPrintable(erreurDemarrage));
    QSignalSpy construite(f->liste, &ListeSocietes::Construite);
    releve.start(300);
    QTRY_VERIFY_WITH_TIMEOUT(!construite.isEmpty(), 20000);
    releve.stop();
    tic.stop();
    QVERIFY(!Sql::ServeurPerdu());
    QCOMPARE(construite.size(), 1);
    for (qint64 n : {azur, bleu, delta}) QVERIFY2(noeud(n), qPrintable(QString::number(n)));
    QCOMPARE(f->NbContacts->text(), compte);
    QCOMPARE(f->Num(), azur);
    QCOMPARE(f->RaisonSociale(), QStringLiteral("Azur"));
    QVERIFY2(messages.nombre() == 1, qPrintable(messages.textes().join(u'\n')));
    // The connection the screens read through checks its server as before.
    {
      QSqlQuery q(Fonctionnel::BaseOuverte());
      QVERIFY(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'")) && q.next());
      QCOMPARE(q.value(1).toString().isEmpty(), !verifie);
    }
    QVERIFY(!Fonctionnel::RetourGuette());
    Support::photo(f, QStringLiteral("serveur-revenu"));

    Ecrans::DechargerTout();
    Fonctionnel::FermerBase();
    base.reset();
  }

  // Saves while the server is stopped: the card's saves of a typed change (each autosave
  // tick), the quick entry, then a click on another company with the change unsaved. One
  // message for the outage, as the reads have; what was typed stays on the card.
  void enregistrementsPendantLaPanne() {
    ServeurPrive serveur;
    QString erreur;
    QVERIFY2(serveur.installer(false, &erreur), qPrintable(erreur));
    qputenv("TAMSROW_TEST_MYSQL_HOST", "127.0.0.1");
    qputenv("TAMSROW_TEST_MYSQL_PORT", QByteArray::number(serveur.port));
    qputenv("TAMSROW_TEST_MYSQL_USER", "tamsrow");
    qputenv("TAMSROW_TEST_MYSQL_PASSWORD", serveur.motDePasse.toUtf8());
    qunsetenv("TAMSROW_TEST_MYSQL_SOCKET");
    Support::Environnement env;
    auto base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(base->ouverte(), base->erreur());
    {
      const QString texte = QStringLiteral(
                                "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;"
                                "DATABASE=%2;UID=tamsrow;PWD=%3;OPTION=3")
                                .arg(serveur.port)
                                .arg(base->designation().section(u':', 1), serveur.motDePasse);
      QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
      QVERIFY(Systeme::EcrireConnexionODBC(texte));
      principale().ODBCconnexion = texte;
      Fonctionnel::UtiliserConnexion(QString());
      QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    }
    Parametres::InitialiserDefauts();
    AlertesSocietes::ReinitAlertes();
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    const qint64 bleu = societe(QStringLiteral("Bleu"), QStringLiteral("Clients"));
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(f);
    f->resize(1300, 700);
    f->show();
    QVERIFY(f->Charge());
    const auto noeud = [&](qint64 n) { return f->liste->Noeud(QStringLiteral("s%1").arg(n)); };
    cliquer(f, noeud(azur));
    QCOMPARE(f->Num(), azur);

    Systeme::RepondeurEnregistreur messages;
    QLineEdit *ville = f->Carte->Champ(QStringLiteral("Free1"));
    QVERIFY(ville);
    QTest::keyClicks(ville, QStringLiteral("Nice"));
    QVERIFY(serveur.arreter());
    for (int i = 0; i < 3; ++i) QVERIFY(!f->Carte->EnregistrerSociete());
    f->Carte->TexteSaisi->setText(QStringLiteral("rappeler lundi"));
    f->Suivi->ValiderSaisie_Click();
    cliquer(f, noeud(bleu));
    QVERIFY(Sql::ServeurPerdu());
    QVERIFY2(messages.nombre() == 1, qPrintable(messages.textes().join(u'\n')));
    QVERIFY2(messages.dernier().contains(QStringLiteral("la connexion au serveur est perdue")),
             qPrintable(messages.dernier()));
    QCOMPARE(f->Num(), azur);
    QVERIFY(ville->text().contains(QStringLiteral("Nice")));
    QCOMPARE(f->Carte->TexteSaisi->text(), QStringLiteral("rappeler lundi"));
    // Told once, the unsaved text stays said on the card.
    QVERIFY(f->Carte->NonEnregistre->isVisible());

    Ecrans::DechargerTout();
    Fonctionnel::FermerBase();
    base.reset();
  }

  // Each window that writes a record, saved three times while the server is stopped (a click
  // on Valider, the autosave, a close with unsaved text): one message for the outage, as the
  // reads have, with its cause; the window keeps what was typed.
  void fenetresPendantLaPanne_data() {
    QTest::addColumn<QString>("fenetre");
    for (const char *f : {"FormContact", "FormCV", "FormModifCV", "FormAO", "FormAction",
                          "FormDetailFinance", "PanneauFinance"})
      QTest::newRow(f) << QString::fromLatin1(f);
  }
  void fenetresPendantLaPanne() {
    QFETCH(QString, fenetre);
    ServeurPrive serveur;
    QString erreur;
    QVERIFY2(serveur.installer(false, &erreur), qPrintable(erreur));
    Support::Environnement env;
    std::unique_ptr<Support::BaseDeTest> base;
    ouvrirPrive(serveur, base);
    if (QTest::currentTestFailed()) return;
    auto fin = qScopeGuard([&] {
      Ecrans::DechargerTout();
      CarteCV::DelierVolets();
      Fonctionnel::FermerBase();
      base.reset();
    });
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Paul");
    const qint64 soc = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));

    // The window on a stored record (a new one for the finance document), with a change typed;
    // the company card's finance panel saves an amount typed and Enter.
    FenetreEdition *edition = nullptr;
    std::function<bool()> enregistrer = [&] { return edition->EnregistrerEdition(); };
    std::function<bool()> enCours = [&] { return edition->EditionEnCours(); };
    if (fenetre == QLatin1String("PanneauFinance")) {
      Societes::EnregistrerEcrans();
      auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
      QVERIFY(f);
      f->resize(1300, 700);
      f->show();
      QVERIFY(f->Charge());
      f->AfficherItem(soc);
      QCOMPARE(f->Num(), soc);
      PanneauFinance *p = f->Finance;
      emit f->Carte->BoutonFinance->Click();
      p->TypeDocument->setText(QStringLiteral("Devis"));
      QTest::keyClicks(p->TotalHT, QStringLiteral("100"));
      enregistrer = [p] {
        p->ValiderFinance_Click();
        return false;
      };
      enCours = [p] { return p->TotalHT->text() == QLatin1String("100"); };
    } else if (fenetre == QLatin1String("FormContact")) {
      const qint64 contact = Sql::inserer(QStringLiteral("Contacts"),
                                          {{QStringLiteral("NumSoc"), soc},
                                           {QStringLiteral("Nom"), QStringLiteral("ROUX")},
                                           {QStringLiteral("Prenom"), QStringLiteral("Marc")}});
      Societes::EnregistrerEcrans();
      Ecrans::Devant(fenetre)->setProperty("Num", contact);
      auto *c = qobject_cast<FormContact *>(Ecrans::SiCharge(fenetre));
      QVERIFY(c);
      c->NomChamp->clear();
      QTest::keyClicks(c->NomChamp, QStringLiteral("AUTRE"));
      edition = c;
    } else if (fenetre == QLatin1String("FormCV")) {
      const qint64 lea =
          Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("DURAND")},
                                    {QStringLiteral("Prenom"), QStringLiteral("Lea")},
                                    {QStringLiteral("StatutCV"), QStringLiteral("Vivier")}});
      CarteCV::LierVolets();
      Candidats::EnregistrerEcrans();
      auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(fenetre));
      QVERIFY(f);
      f->resize(1300, 700);
      f->show();
      f->AfficherItem(lea);
      auto *c = qobject_cast<CarteCV *>(f->carte());
      QVERIFY(c);
      QCOMPARE(c->Num(), lea);
      QLineEdit *mobilite = c->Champs.value(QStringLiteral("Mobilite"));
      QVERIFY(mobilite);
      QTest::keyClicks(mobilite, QStringLiteral("Bretagne"));
      edition = c;
    } else if (fenetre == QLatin1String("FormModifCV")) {
      const qint64 paul =
          Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("DURAND")},
                                    {QStringLiteral("Prenom"), QStringLiteral("Paul")}});
      ModifCV::EnregistrerEcrans();
      QWidget *w = Ecrans::Obtenir(fenetre);
      w->setProperty("Num", paul);
      auto *f = qobject_cast<FormModifCV *>(w);
      QVERIFY(f);
      f->Timer1->stop();
      QTest::keyClicks(f->champ(QStringLiteral("Ville")), QStringLiteral("Lyon"));
      edition = f;
    } else if (fenetre == QLatin1String("FormAO")) {
      const qint64 ao = Sql::inserer(QStringLiteral("AO"),
                                     {{QStringLiteral("NumSoc"), soc},
                                      {QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                      {QStringLiteral("ReferenceAO"), QStringLiteral("AO-1")}});
      Offres::EnregistrerEcrans();
      auto *f = qobject_cast<FormAO *>(Ecrans::Obtenir(fenetre));
      QVERIFY(f);
      f->show();
      f->AfficherAO(int(ao));
      QCOMPARE(f->champ(QStringLiteral("Fonction"))->text(), QStringLiteral("Comptable"));
      QTest::keyClicks(f->champ(QStringLiteral("Fonction")), QStringLiteral(" senior"));
      edition = f;
    } else if (fenetre == QLatin1String("FormAction")) {
      const QDateTime quand(QDate(2026, 3, 24), QTime(14, 30));
      const qint64 evt = Sql::inserer(QStringLiteral("Evenements"),
                                      {{QStringLiteral("NumSoc"), soc},
                                       {QStringLiteral("DateEvenement"), quand},
                                       {QStringLiteral("DateCreationEvt"), quand},
                                       {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                                       {QStringLiteral("Detail"), QStringLiteral("Visite")}});
      Agenda::EnregistrerEcrans();
      QWidget *w = Ecrans::Devant(fenetre);
      QVERIFY(Ecrans::Appeler(w, "AfficherItem", QVariantList{evt, QString()}));
      auto *f = qobject_cast<FormAction *>(w);
      QVERIFY(f);
      QCOMPARE(f->TexteAction->toPlainText(), QStringLiteral("Visite"));
      f->TexteAction->moveCursor(QTextCursor::End);
      QTest::keyClicks(f->TexteAction, QStringLiteral(" atelier"));
      edition = f;
    } else {
      Finance::EnregistrerEcrans();
      auto *f = Ecrans::Ecran<FormDetailFinance>(fenetre);
      QVERIFY(f);
      f->setProperty("NumSoc", soc);
      f->setProperty("Soc", QStringLiteral("Azur"));
      f->setProperty("Utilisateur", principale().Utilisateur);
      f->setProperty("DateCreation", QStringLiteral("16/03/2026"));
      f->show();
      f->ChoisirType(QStringLiteral("Devis"));
      for (const auto &[champ, texte] : {std::pair{"Article1", "Conseil"},
                                         {"Quantite1", "2"},
                                         {"Montant1", "100"},
                                         {"TVA1", "20"}})
        QTest::keyClicks(f->Champ(QString::fromLatin1(champ)), QString::fromLatin1(texte));
      edition = f;
    }
    QVERIFY(enCours());

    Systeme::RepondeurEnregistreur messages;
    QVERIFY(serveur.arreter());
    for (int i = 0; i < 3; ++i) QVERIFY(!enregistrer());
    QVERIFY(Sql::ServeurPerdu());
    QVERIFY2(messages.nombre() == 1, qPrintable(messages.textes().join(u'\n')));
    QVERIFY2(messages.dernier().contains(QStringLiteral("la connexion au serveur est perdue")),
             qPrintable(messages.dernier()));
    QVERIFY(enCours());
  }

  // During an outage the user goes back and forth between the screens he was on, through the
  // main window's icons: after the candidate card's failed save (told once), the company
  // screen, then the candidate screen again with what he typed, the rights' look of the main
  // timer failing meanwhile; once the server is back, the save goes through.
  void retourAuxEcransPendantLaPanne() {
    TourneeCandidats t;
    ouvrirTournee(t);
    if (QTest::currentTestFailed()) return;
    ServeurPrive &serveur = t.serveur;
    QString erreur;
    societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    const qint64 lea = candidat("DURAND", "Lea");
    CarteCV *c = carteCandidat(t, lea);
    QVERIFY(c);
    auto *f = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    FenetrePrincipale &fenetre = *t.fenetre;
    QTest::keyClicks(c->Champs.value(QStringLiteral("Mobilite")), QStringLiteral("Bretagne"));
    Systeme::RepondeurEnregistreur messages;
    QVERIFY(serveur.arreter());
    QVERIFY(!c->EnregistrerEdition());
    fenetre.IconeMenu_Click(0);
    QVERIFY(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    // The main timer's look at the user's rights falls in the outage too.
    Portail::RelireDroits();
    fenetre.IconeMenu_Click(5);
    QVERIFY2(messages.nombre() == 1, qPrintable(messages.textes().join(u'|')));
    auto *revenu = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QCOMPARE(revenu, f);
    QVERIFY(revenu->isVisible());
    QCOMPARE(c->Num(), lea);
    QCOMPARE(c->Champs.value(QStringLiteral("Mobilite"))->text(), QStringLiteral("Bretagne"));
    // The server back, what was typed is written.
    QVERIFY2(serveur.demarrer(&erreur), qPrintable(erreur));
    QTRY_VERIFY_WITH_TIMEOUT(c->EnregistrerEdition(), 30000);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Mobilite FROM CV WHERE Num = ?"), {lea}).toString(),
             QStringLiteral("Bretagne"));
  }

  // The candidate's modification window during an outage: its save refused, the card's
  // "Modifier" asked again after a tour of the screens brings the same window in front with
  // what was typed (not read again, not emptied), "Fermer" still asks about it, and the save
  // goes through once the server is back. A window that cannot read its candidate says so and
  // never shows empty.
  void modificationDuCvPendantLaPanne() {
    TourneeCandidats t;
    ouvrirTournee(t);
    if (QTest::currentTestFailed()) return;
    ServeurPrive &serveur = t.serveur;
    QString erreur;
    const qint64 lea = candidat("DURAND", "Lea");
    const qint64 marc = candidat("ROUX", "Marc");
    CarteCV *c = carteCandidat(t, lea);
    QVERIFY(c);
    FenetrePrincipale &fenetre = *t.fenetre;
    c->MenuModifierCand_Click();
    auto *m = qobject_cast<FormModifCV *>(Ecrans::SiCharge(QStringLiteral("FormModifCV")));
    QVERIFY(m && m->isVisible());
    QCOMPARE(m->champ(QStringLiteral("Nom"))->text(), QStringLiteral("DURAND"));
    QLineEdit *ville = m->champ(QStringLiteral("Ville"));
    QVERIFY(ville);
    ville->setFocus();
    QTest::keyClicks(ville, QStringLiteral("Lens"));
    Systeme::RepondeurEnregistreur messages;
    QVERIFY(serveur.arreter());
    m->Valider_Click();
    QVERIFY(messages.nombre() >= 1);
    QVERIFY(m->isVisible());
    m->showMinimized();
    fenetre.IconeMenu_Click(0);
    fenetre.IconeMenu_Click(5);
    messages.vider();
    c->MenuModifierCand_Click();
    QCOMPARE(qobject_cast<FormModifCV *>(Ecrans::SiCharge(QStringLiteral("FormModifCV"))), m);
    QCOMPARE(m->champ(QStringLiteral("Nom"))->text(), QStringLiteral("DURAND"));
    QCOMPARE(ville->text(), QStringLiteral("Lens"));
    QVERIFY(m->EditionEnCours());
    // "Fermer" asks, and "Annuler" keeps the window with its edit.
    messages.repondre({3});
    m->Annuler_Click();
    QCOMPARE(messages.textes().value(0), m->QuestionSortie());
    QCOMPARE(ville->text(), QStringLiteral("Lens"));
    QVERIFY(m->isVisible() && m->EditionEnCours());
    // The server back, what was typed is written once.
    messages.vider();
    QVERIFY2(serveur.demarrer(&erreur), qPrintable(erreur));
    QTRY_VERIFY_WITH_TIMEOUT(m->EnregistrerEdition(), 30000);
    // The town is the candidate's own company's.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT S.Ville FROM CV JOIN Societes S ON S.Num = "
                                        "CV.NumSoc WHERE CV.Num = ?"),
                         {lea})
                 .toString()
                 .toUpper(),
             QStringLiteral("LENS"));

    // Another candidate asked while the server is away: said, the window not shown empty.
    Ecrans::DechargerTout();
    QCoreApplication::processEvents();
    c = carteCandidat(t, marc);
    QVERIFY(c);
    messages.vider();
    QVERIFY(serveur.arreter());
    c->MenuModifierCand_Click();
    QVERIFY2(messages.textes().join(u'|').contains(QStringLiteral("n'a pas pu être lue")),
             qPrintable(messages.textes().join(u'|')));
    auto *vide = qobject_cast<FormModifCV *>(Ecrans::SiCharge(QStringLiteral("FormModifCV")));
    QVERIFY(!vide || !vide->isVisible());
    QVERIFY2(serveur.demarrer(&erreur), qPrintable(erreur));
  }

  // A verified connection whose server comes back with a certificate of another name: the base
  // is not read through it, the refusal is told once for the outage, and the knocking goes on;
  // once the server presents its own certificate again, the connection is opened, and checked,
  // again.
  void certificatRefuseAuRetour() {
    ServeurPrive serveur;
    QString erreur;
    QVERIFY2(serveur.installer(true, &erreur), qPrintable(erreur));
    qputenv("TAMSROW_TEST_MYSQL_HOST", "127.0.0.1");
    qputenv("TAMSROW_TEST_MYSQL_PORT", QByteArray::number(serveur.port));
    qputenv("TAMSROW_TEST_MYSQL_USER", "tamsrow");
    qputenv("TAMSROW_TEST_MYSQL_PASSWORD", serveur.motDePasse.toUtf8());
    qunsetenv("TAMSROW_TEST_MYSQL_SOCKET");
    Support::Environnement env;
    auto base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(base->ouverte(), base->erreur());
    const QString texte =
        QStringLiteral(
            "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;DATABASE=%2;"
            "UID=tamsrow;PWD=%3;OPTION=3;SSLCA=%4;SSLMODE=VERIFY_IDENTITY")
            .arg(serveur.port)
            .arg(base->designation().section(u':', 1), serveur.motDePasse,
                 serveur.chemin("autorite.pem"));
    QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
    QVERIFY(Systeme::EcrireConnexionODBC(texte));
    principale().ODBCconnexion = texte;
    Fonctionnel::UtiliserConnexion(QString());
    QStringList annonces;
    Fonctionnel::AnnonceOuvertureTardive.Lier([&](const QString &t) { annonces << t; });
    const auto delier = qScopeGuard([] {
      Fonctionnel::AnnonceOuvertureTardive.Delier();
      Fonctionnel::DefinirPauseRetour(1000);
    });
    Fonctionnel::DefinirPauseRetour(100, 300);
    const auto idConnexion = [] {
      QSqlQuery q = Sql::executer(QStringLiteral("SELECT CONNECTION_ID()"));
      return q.next() ? q.value(0).toLongLong() : -1;
    };
    const qint64 id = idConnexion();
    QVERIFY(id > 0);

    // The connection ends and the server presents another name's certificate.
    QVERIFY(serveur.couper(id));
    QVERIFY(serveur.servir("autre"));
    QCOMPARE(idConnexion(), -1);
    QVERIFY(Sql::ServeurPerdu());
    QElapsedTimer t;
    t.start();
    while (annonces.isEmpty() && t.elapsed() < 20000) {
      QVERIFY(!Fonctionnel::BaseJoignable());
      QTest::qWait(100);
    }
    QCOMPARE(annonces.size(), 1);
    QVERIFY2(annonces.first().contains(QStringLiteral("est établi pour un autre nom")) &&
                 annonces.first().endsWith(QStringLiteral("connexion à la base refusée.")),
             qPrintable(annonces.first()));
    // Knocked at again, refused again, told no more.
    for (int i = 0; i < 15; ++i) {
      QVERIFY(!Fonctionnel::BaseJoignable());
      QTest::qWait(100);
    }
    QCOMPARE(annonces.size(), 1);
    QVERIFY(Sql::ServeurPerdu());

    // Its own certificate again: the connection is opened and checked again.
    QVERIFY(serveur.servir("bon"));
    t.restart();
    bool joignable = false;
    while (!joignable && t.elapsed() < 20000) {
      joignable = Fonctionnel::BaseJoignable();
      if (!joignable) QTest::qWait(100);
    }
    QVERIFY(joignable);
    const qint64 nouvel = idConnexion();
    QVERIFY(nouvel > 0 && nouvel != id);
    QVERIFY(!Sql::ServeurPerdu());
    QSqlQuery q(Fonctionnel::BaseOuverte());
    QVERIFY(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'")) && q.next());
    QVERIFY(!q.value(1).toString().isEmpty());
    QCOMPARE(annonces.size(), 1);
    Fonctionnel::FermerBase();
    base.reset();
  }
};

QTEST_MAIN(TstServeurPerdu)
#include "tst_serveurperdu.moc"

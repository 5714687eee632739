// A verified MySQL connection: the server's certificate is checked before the driver connects,
// and again by the driver's client library on its own connection; a failed check refuses the
// connection with its reason. Against a MariaDB server of its own speaking TLS (a private
// authority A and its certificates, made with openssl: of the right name, of another name, and
// one of an unknown authority B; support/serveurtls.h) and the test server, which speaks no TLS.
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/ouverturebase.h"
#include "data/verificationtls.h"
#include "support/environnement.h"
#include "support/serveurtls.h"

namespace {

// A relay to the server given as argument that takes the TLS offer out of the server's greeting
// on every second connection (the driver's, after the check's); it prints its port.
const char kRelais[] = R"(import socket, sys, threading
cible = int(sys.argv[1])
srv = socket.socket()
srv.bind(("127.0.0.1", 0))
srv.listen(16)
print(srv.getsockname()[1], flush=True)

def lire(s, n):
    d = b""
    while len(d) < n:
        x = s.recv(n - len(d))
        if not x:
            raise OSError("fin")
        d += x
    return d

def pomper(a, b):
    try:
        while True:
            d = a.recv(65536)
            if not d:
                break
            b.sendall(d)
    except OSError:
        pass
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

def servir(c, alterer):
    s = socket.create_connection(("127.0.0.1", cible))
    try:
        if alterer:
            h = lire(s, 4)
            p = bytearray(lire(s, h[0] | h[1] << 8 | h[2] << 16))
            pos = p.index(0, 1) + 1 + 4 + 8 + 1
            p[pos + 1] &= 0xF7
            c.sendall(h + bytes(p))
    except OSError:
        c.close()
        s.close()
        return
    threading.Thread(target=pomper, args=(s, c), daemon=True).start()
    pomper(c, s)

n = 0
while True:
    c, _ = srv.accept()
    n += 1
    threading.Thread(target=servir, args=(c, n % 2 == 0), daemon=True).start()
)";

}  // namespace

class TstVerificationTLS : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::ServeurTLS> m_tls;
  QString m_erreurTLS;

 private slots:
  void initTestCase() {
    m_tls = std::make_unique<Support::ServeurTLS>();
    if (!m_tls->demarrer(&m_erreurTLS)) m_tls.reset();
  }
  void cleanupTestCase() { m_tls.reset(); }

  // Each case: the server (its certificate, or the test server without TLS), the SSL items of
  // the connection text, and the refusal expected (empty: the connection opens). In the items
  // %A, %B and %D stand for authority A's file, B's and the folder holding A (%R: the same
  // without the names OpenSSL looks for); in the refusal
  // %S stands for the server ("127.0.0.1:port").
  void verification_data() {
    QTest::addColumn<QString>("certificat");  // empty: the test server, which has no TLS
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("refus");
    QTest::addColumn<QString>("protocole");  // the TLS version the check agreed, when one runs
    const QString autreNom = QStringLiteral(
        "Le certificat du serveur MySQL %S est établi pour un autre nom (autre.exemple.test) : "
        "connexion à la base refusée.");
    const QString autreAutorite = QStringLiteral(
        "Le certificat du serveur MySQL %S n'est pas délivré par l'autorité indiquée (SSLCA, "
        "SSLCAPATH) : connexion à la base refusée.");
    const QString sansTLS = QStringLiteral(
        "Le serveur MySQL %S n'accepte pas de connexion chiffrée (TLS) alors que la vérification "
        "de son certificat est demandée : connexion à la base refusée.");
    QTest::newRow("bon nom, VERIFY_IDENTITY")
        << "bon" << "SSLCA=%A;SSLMODE=VERIFY_IDENTITY" << "" << "TLSv1.3";
    QTest::newRow("bon nom, SSLVERIFY=1") << "bon" << "SSLCA=%A;SSLVERIFY=1" << "" << "TLSv1.3";
    QTest::newRow("bon nom, VERIFY_CA") << "bon" << "SSLCA=%A;SSLMODE=VERIFY_CA" << ""
                                        << "TLSv1.3";
    QTest::newRow("bon nom, SSLCAPATH") << "bon" << "SSLCAPATH=%D;SSLMODE=VERIFY_IDENTITY" << ""
                                        << "TLSv1.3";
    QTest::newRow("bon nom, NO_TLS_1_2")
        << "bon" << "SSLCA=%A;SSLMODE=VERIFY_IDENTITY;NO_TLS_1_0=1;NO_TLS_1_1=1;NO_TLS_1_2=1"
        << "" << "TLSv1.3";
    QTest::newRow("autre nom, VERIFY_IDENTITY")
        << "autre" << "SSLCA=%A;SSLMODE=VERIFY_IDENTITY" << autreNom << "";
    QTest::newRow("autre nom, SSLVERIFY=1") << "autre" << "SSLCA=%A;SSLVERIFY=1" << autreNom << "";
    QTest::newRow("autre nom, VERIFY_CA") << "autre" << "SSLCA=%A;SSLMODE=VERIFY_CA" << ""
                                          << "TLSv1.3";
    QTest::newRow("autorité inconnue, VERIFY_CA")
        << "inconnu" << "SSLCA=%A;SSLMODE=VERIFY_CA" << autreAutorite << "";
    QTest::newRow("autorité inconnue, VERIFY_IDENTITY")
        << "inconnu" << "SSLCA=%A;SSLMODE=VERIFY_IDENTITY" << autreAutorite << "";
    QTest::newRow("autorités du système, VERIFY_CA")
        << "bon" << "SSLMODE=VERIFY_CA" << autreAutorite << "";
    QTest::newRow("autorité B, VERIFY_CA") << "bon" << "SSLCA=%B;SSLMODE=VERIFY_CA"
                                           << autreAutorite << "";
    QTest::newRow("dossier d'autorités sans index")
        << "bon" << "SSLCAPATH=%R;SSLMODE=VERIFY_CA"
        << "Aucun certificat d'autorité ne peut être lu dans le dossier %R (SSLCAPATH, des "
           "fichiers nommés par « openssl rehash ») : connexion à la base refusée."
        << "";
    QTest::newRow("autorité illisible")
        << "bon" << "SSLCA=%A.absent;SSLMODE=VERIFY_CA"
        << "Le certificat de l'autorité %A.absent (SSLCA) ne peut pas être lu : connexion à la "
           "base refusée."
        << "";
    // Nothing asked: the driver connects as before, whatever the certificate.
    QTest::newRow("autre nom, sans vérification") << "autre" << "SSLCA=%A" << "" << "";
    QTest::newRow("autre nom, SSLMODE=REQUIRED") << "autre" << "SSLCA=%A;SSLMODE=REQUIRED" << ""
                                                 << "";
    QTest::newRow("sans TLS, VERIFY_CA") << "" << "SSLCA=%A;SSLMODE=VERIFY_CA" << sansTLS << "";
    QTest::newRow("sans TLS, SSLVERIFY=1") << "" << "SSLVERIFY=1" << sansTLS << "";
    QTest::newRow("sans TLS, sans vérification") << "" << "" << "" << "";
  }

  void verification() {
    QFETCH(QString, certificat);
    QFETCH(QString, items);
    QFETCH(QString, refus);
    QFETCH(QString, protocole);
    QVERIFY2(m_tls, qPrintable(QStringLiteral("Serveur MariaDB TLS : ") + m_erreurTLS));
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const bool avecTLS = !certificat.isEmpty();
    const Support::ServeurMariaDB principal = Support::serveurMariaDB();
    QVERIFY2(principal.disponible(), "serveur MariaDB de test absent");
    std::unique_ptr<Support::BaseMariaDB> base;
    QString texte = QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;"
                                   "DATABASE=%2;UID=%3;PWD=%4;OPTION=3");
    int port = 0;
    if (avecTLS) {
      QVERIFY(m_tls->servir(certificat));
      port = m_tls->port;
      texte = texte.arg(port).arg(QStringLiteral("tls"), QStringLiteral("tamsrow"),
                                  m_tls->motDePasse);
    } else {
      base = std::make_unique<Support::BaseMariaDB>();
      QVERIFY2(base->ouverte(), base->erreur());
      port = principal.port;
      texte = texte.arg(port).arg(base->nomBase(), principal.utilisateur, principal.motDePasse);
    }
    auto remplir = [&](QString t) {
      return t.replace(QStringLiteral("%A"), m_tls->chemin("autoriteA.pem"))
          .replace(QStringLiteral("%B"), m_tls->chemin("autoriteB.pem"))
          .replace(QStringLiteral("%D"), m_tls->chemin("autorites"))
          .replace(QStringLiteral("%R"), m_tls->chemin("brut"))
          .replace(QStringLiteral("%S"), QStringLiteral("127.0.0.1:%1").arg(port));
    };
    if (!items.isEmpty()) texte += QLatin1Char(';') + remplir(items);
    refus = remplir(refus);

    // The check alone.
    const Systeme::ParametresMySQL p = Systeme::LireParametresMySQL(texte);
    Systeme::ServeurVerifie vu;
    const Systeme::Avis verifie = Systeme::VerifierServeurMySQL(p.hote, p.port, p.tls, &vu);
    QCOMPARE(verifie.message, refus);
    QCOMPARE(verifie.ok, refus.isEmpty());
    if (!protocole.isEmpty()) QCOMPARE(vu.protocole, protocole);
    if (!protocole.isEmpty()) QCOMPARE(vu.sujet, certificat == QLatin1String("autre")
                                                    ? QStringLiteral("autre.exemple.test")
                                                    : QStringLiteral("localhost"));

    // The program's own openings: a connection of its own, then the shared handle of a hidden
    // copy (which stops on a refusal rather than falling back to its local base).
    principale().ODBCconnexion = texte;
    QVERIFY(Systeme::EcrireConnexionODBC(texte));
    principale().Visible = false;
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    const qint64 avant = avecTLS ? m_tls->connexions() : 0;
    {
      auto c = Fonctionnel::GetDbConnection();
      QVERIFY(c);
      const bool ouverte = c->ouvrir();
      QVERIFY2(ouverte == refus.isEmpty(), qPrintable(c->base().lastError().text()));
      QCOMPARE(c->refusTLS(), refus);
    }
    QStringList annonces;
    const Systeme::AvisValeur<QSqlDatabase> r = Fonctionnel::DemarrerBase(
        [](const QString &) { return false; }, [&](const QString &t) { annonces << t; });
    QVERIFY(annonces.isEmpty());
    QCOMPARE(r.valeur.isOpen(), refus.isEmpty());
    QCOMPARE(rep.nombre(), 0);
    if (!refus.isEmpty()) {
      QCOMPARE(r.avis.message, refus);
      QVERIFY(principale().Terminer);
      // No login reached the server: each opening made its check's connection alone.
      // (An authority file that cannot be read stops it before any connection.)
      const bool lue = !refus.contains(QStringLiteral("ne peut pas être lu")) &&
                       !refus.contains(QStringLiteral("ne peut être lu"));
      if (avecTLS) QCOMPARE(m_tls->connexions() - avant, lue ? 2 : 0);
      return;
    }
    QVERIFY2(r.avis.ok, qPrintable(r.avis.message));
    QCOMPARE(r.valeur.driverName(), QStringLiteral("QMYSQL"));
    QSqlQuery q(r.valeur);
    QVERIFY(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'")) && q.next());
    // On the TLS server the driver speaks TLS (an authority file is given in every case).
    QCOMPARE(q.value(1).toString().isEmpty(), !avecTLS);
    if (!protocole.isEmpty()) QCOMPARE(q.value(1).toString(), protocole);
    QVERIFY(q.exec(QStringLiteral("SELECT 1")) && q.next());
    Fonctionnel::FermerBase();
  }

  // The driver's own connection verified by its client library, not only the check before it:
  // a relay makes the server present the certificate `pilote` to the driver's connections
  // alone (the check meets the right one), as a server put in place between the check and the
  // driver's connection would. The refusal expected is the driver's (empty: the connection
  // opens); each opening goes once through the program's entry to the client library.
  void verificationDuPilote_data() {
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("pilote");
    QTest::addColumn<bool>("refusee");
    QTest::newRow("autre nom, VERIFY_IDENTITY")
        << "SSLMODE=VERIFY_IDENTITY" << "autre" << true;
    QTest::newRow("autre nom, SSLVERIFY=1") << "SSLVERIFY=1" << "autre" << true;
    QTest::newRow("autorité inconnue, VERIFY_IDENTITY")
        << "SSLMODE=VERIFY_IDENTITY" << "inconnu" << true;
    QTest::newRow("autorité inconnue, VERIFY_CA") << "SSLMODE=VERIFY_CA" << "inconnu" << true;
    // VERIFY_CA asks for the authority alone: a certificate of another name is accepted.
    QTest::newRow("autre nom, VERIFY_CA") << "SSLMODE=VERIFY_CA" << "autre" << false;
    QTest::newRow("bon nom, VERIFY_IDENTITY") << "SSLMODE=VERIFY_IDENTITY" << "bon" << false;
    // Nothing asked: no check, the driver connects whatever the certificate's name.
    QTest::newRow("autre nom, sans vérification") << "" << "autre" << false;
  }

  void verificationDuPilote() {
    QFETCH(QString, items);
    QFETCH(QString, pilote);
    QFETCH(bool, refusee);
    QVERIFY2(m_tls, qPrintable(QStringLiteral("Serveur MariaDB TLS : ") + m_erreurTLS));
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    QVERIFY(m_tls->servir(QStringLiteral("bon")));
    Support::RelaisCertificat relais;
    const int port = relais.demarrer(*m_tls, pilote, items.isEmpty() ? 1 : 2);
    QVERIFY(port > 0);
    const QString texte =
        QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;DATABASE=tls;"
                       "UID=tamsrow;PWD=%2;OPTION=3;SSLCA=%3")
            .arg(port)
            .arg(m_tls->motDePasse, m_tls->chemin("autoriteA.pem")) +
        (items.isEmpty() ? QString() : QLatin1Char(';') + items);
    const QString debut = QStringLiteral("Le certificat présenté par le serveur MySQL 127.0.0.1:%1 "
                                         "à la connexion de la base est refusé (")
                              .arg(port);
    const QString fin = QStringLiteral(") : connexion à la base refusée.");
    principale().ODBCconnexion = texte;
    QVERIFY(Systeme::EcrireConnexionODBC(texte));
    principale().Visible = false;
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    const int appels = Systeme::AppelsPiloteMySQL();
    {
      auto c = Fonctionnel::GetDbConnection();
      QVERIFY(c);
      const bool ouverte = c->ouvrir();
      QVERIFY2(ouverte != refusee, qPrintable(c->refusTLS() + c->base().lastError().text()));
      if (refusee) {
        QVERIFY2(c->refusTLS().startsWith(debut) && c->refusTLS().endsWith(fin),
                 qPrintable(c->refusTLS()));
        QVERIFY(!c->base().isOpen());
      } else {
        QCOMPARE(c->refusTLS(), QString());
      }
    }
    const Systeme::AvisValeur<QSqlDatabase> r = Fonctionnel::DemarrerBase(
        [](const QString &) { return false; }, [](const QString &) {});
    QCOMPARE(r.valeur.isOpen(), !refusee);
    // The driver reached the client library through the program's entry, once an opening.
    QCOMPARE(Systeme::AppelsPiloteMySQL() - appels, 2);
    QCOMPARE(rep.nombre(), 0);
    if (refusee) {
      QVERIFY2(r.avis.message.startsWith(debut) && r.avis.message.endsWith(fin),
               qPrintable(r.avis.message));
      QVERIFY(principale().Terminer);
    } else {
      QVERIFY2(r.avis.ok, qPrintable(r.avis.message));
      QSqlQuery q(r.valeur);
      QVERIFY(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'")) && q.next());
      QVERIFY(!q.value(1).toString().isEmpty());
      Fonctionnel::FermerBase();
    }
    QVERIFY(m_tls->servir(QStringLiteral("bon")));
  }

  // A verified connection whose driver did not go through the program's entry to the client
  // library (here a driver without one) is closed and refused: it could not be verified.
  void piloteSansEntree_data() {
    QTest::addColumn<int>("niveau");
    QTest::newRow("VERIFY_CA") << int(Systeme::VerificationTLS::Niveau::Autorite);
    QTest::newRow("VERIFY_IDENTITY") << int(Systeme::VerificationTLS::Niveau::Identite);
  }

  void piloteSansEntree() {
    QFETCH(int, niveau);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    const QString nom = QStringLiteral("sans_entree");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
      db.setDatabaseName(env.nouveauDossier(QStringLiteral("local")) +
                         QStringLiteral("/base.dat"));
      Systeme::VerificationTLS v;
      v.niveau = Systeme::VerificationTLS::Niveau(niveau);
      const int appels = Systeme::AppelsPiloteMySQL();
      QString refus;
      QVERIFY(!Systeme::OuvrirPiloteVerifie(db, v, &refus));
      QCOMPARE(refus, QStringLiteral("Le pilote MySQL de cet ordinateur ne peut pas vérifier le "
                                     "certificat du serveur MySQL localhost:3306 sur sa propre "
                                     "connexion (la bibliothèque cliente de MariaDB est "
                                     "attendue) : connexion à la base refusée."));
      QVERIFY(!db.isOpen());
      QCOMPARE(Systeme::AppelsPiloteMySQL(), appels);
      // Nothing asked: the same driver opens.
      QVERIFY(Systeme::OuvrirPiloteVerifie(db, Systeme::VerificationTLS{}, &refus));
      QCOMPARE(refus, QString());
      db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    QCOMPARE(rep.nombre(), 0);
  }

  // A verified shared connection lost (its server ended it): the driver does not reconnect it
  // by itself, unchecked; after a pause the program tries it, opens it again and checks the
  // server first.
  void connexionPerdue() {
    QVERIFY2(m_tls, qPrintable(QStringLiteral("Serveur MariaDB TLS : ") + m_erreurTLS));
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    QVERIFY(m_tls->servir(QStringLiteral("bon")));
    const QString texte =
        QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;DATABASE=tls;"
                       "UID=tamsrow;PWD=%2;OPTION=3;SSLCA=%3;SSLMODE=VERIFY_IDENTITY")
            .arg(m_tls->port)
            .arg(m_tls->motDePasse, m_tls->chemin("autoriteA.pem"));
    principale().ODBCconnexion = texte;
    QVERIFY(Systeme::EcrireConnexionODBC(texte));
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next());
    const qint64 id = q.value(0).toLongLong();
    QVERIFY(m_tls->couper(id));
    // Within the pause the handle is handed out as it is, and the driver does not reconnect.
    QVERIFY(!QSqlQuery(Fonctionnel::OuvrirBase()).exec(QStringLiteral("SELECT 1")));
    const qint64 avant = m_tls->connexions();
    Fonctionnel::DefinirInactiviteVerifiee(0);
    db = Fonctionnel::OuvrirBase();
    Fonctionnel::DefinirInactiviteVerifiee(30000);
    QVERIFY(db.isOpen());
    QSqlQuery r(db);
    QVERIFY(r.exec(QStringLiteral("SELECT CONNECTION_ID()")) && r.next());
    QVERIFY(r.value(0).toLongLong() != id);
    // The check's connection, then the driver's.
    QCOMPARE(m_tls->connexions() - avant, 2);
    QCOMPARE(rep.nombre(), 0);
    Fonctionnel::FermerBase();
  }

  // A server whose greeting is altered on the way for the driver's connection alone (the TLS
  // offer taken out, as someone between the two would): the check passed, the driver goes on
  // in clear, and its connection is closed and refused before any statement.
  void piloteSansTLS() {
    QVERIFY2(m_tls, qPrintable(QStringLiteral("Serveur MariaDB TLS : ") + m_erreurTLS));
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    QVERIFY(m_tls->servir(QStringLiteral("bon")));
    QFile script(m_tls->chemin("relais.py"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(kRelais);
    script.close();
    QProcess relais;
    relais.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-B"), script.fileName(), QString::number(m_tls->port)});
    QVERIFY(relais.waitForStarted(10000));
    QVERIFY(relais.waitForReadyRead(10000));
    const int port = relais.readLine().trimmed().toInt();
    QVERIFY(port > 0);
    const QString texte =
        QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;DATABASE=tls;"
                       "UID=tamsrow;PWD=%2;OPTION=3;SSLCA=%3;SSLMODE=VERIFY_IDENTITY")
            .arg(port)
            .arg(m_tls->motDePasse, m_tls->chemin("autoriteA.pem"));
    const QString refus = QStringLiteral(
        "La connexion au serveur MySQL 127.0.0.1:%1 n'est pas chiffrée alors que la vérification "
        "de son certificat est demandée : connexion à la base refusée.")
                              .arg(port);
    principale().ODBCconnexion = texte;
    QVERIFY(Systeme::EcrireConnexionODBC(texte));
    principale().Visible = false;
    principale().Chemin = env.nouveauDossier(QStringLiteral("local"));
    {
      auto c = Fonctionnel::GetDbConnection();
      QVERIFY(c);
      QVERIFY(!c->ouvrir());
      QCOMPARE(c->refusTLS(), refus);
      QVERIFY(!c->base().isOpen());
    }
    const Systeme::AvisValeur<QSqlDatabase> r = Fonctionnel::DemarrerBase(
        [](const QString &) { return false; }, [](const QString &) {});
    QVERIFY(!r.valeur.isOpen());
    QCOMPARE(r.avis.message, refus);
    QCOMPARE(rep.nombre(), 0);
    relais.kill();
    relais.waitForFinished(5000);
  }
};

QTEST_MAIN(TstVerificationTLS)
#include "tst_verificationtls.moc"

#pragma once
// A private MariaDB server speaking TLS for the tests of verified connections: a private
// authority A and its certificates, made with openssl, of the right name, of another name, and
// one of an unknown authority B; and a relay that makes the server present another of them to
// the driver's connections alone.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

namespace Support {

namespace serveurtls {

// A relay to the server given as argument that makes the server present another certificate
// to the driver's connections: before every `periode`-th connection (the driver's: the
// second when a check comes before it, the third after a reachability probe and a check, each
// with 1 when nothing comes before), it puts that certificate in the server's place and has the
// server read it again; before the others, the right one ("bon"). Arguments: the server's
// port, its socket, the folder of the certificates, the certificate of the driver's
// connections, the period. It prints its port.
inline constexpr char kRelaisCertificat[] = R"(import shutil, socket, subprocess, sys, threading
cible, prise, dossier, pilote, periode = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
srv = socket.socket()
srv.bind(("127.0.0.1", 0))
srv.listen(16)
print(srv.getsockname()[1], flush=True)

def servir_certificat(nom):
    shutil.copyfile(dossier + "/" + nom + ".pem", dossier + "/serveur.pem")
    subprocess.run(["mariadb", "--no-defaults", "--socket=" + prise, "-uroot", "-e", "FLUSH SSL"],
                   check=True)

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

n = 0
while True:
    c, _ = srv.accept()
    n += 1
    servir_certificat(pilote if n % periode == 0 else "bon")
    s = socket.create_connection(("127.0.0.1", cible))
    threading.Thread(target=pomper, args=(s, c), daemon=True).start()
    threading.Thread(target=pomper, args=(c, s), daemon=True).start()
)";

inline quint16 portLibre() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
  const quint16 port = s.serverPort();
  s.close();
  return port;
}

inline QString executable(const QString &nom) {
  const QString trouve = QStandardPaths::findExecutable(nom);
  if (!trouve.isEmpty()) return trouve;
  return QStandardPaths::findExecutable(nom, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                              QStringLiteral("/usr/bin")});
}

}  // namespace serveurtls

// A private MariaDB server speaking TLS, stopped and removed with the object. Its certificate
// is one of the files made at start (servir): the server reads it again on "FLUSH SSL".
class ServeurTLS {
 public:
  ~ServeurTLS() {
    if (m_admin.isValid()) {
      m_admin.close();
      m_admin = QSqlDatabase();
      QSqlDatabase::removeDatabase(kAdmin);
    }
    if (m_serveur.state() != QProcess::NotRunning) {
      m_serveur.terminate();
      if (!m_serveur.waitForFinished(20000)) m_serveur.kill();
      m_serveur.waitForFinished(5000);
    }
  }

  // Starts the server on a free port; true once its administrator connection opens.
  bool lancer(QString *erreur) {
    const QString utilisateur = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    port = serveurtls::portLibre();
    m_serveur.setProcessChannelMode(QProcess::MergedChannels);
    m_serveur.setStandardOutputFile(chemin("server.log"));
    m_serveur.start(
        serveurtls::executable(QStringLiteral("mariadbd")),
        {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + chemin("data"),
         QStringLiteral("--socket=") + m_socket, QStringLiteral("--port=%1").arg(port),
         QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--user=") + utilisateur,
         QStringLiteral("--pid-file=") + chemin("mysqld.pid"), QStringLiteral("--skip-name-resolve"),
         QStringLiteral("--innodb-log-file-size=4M"), QStringLiteral("--innodb-buffer-pool-size=16M"),
         QStringLiteral("--max-connections=50"), QStringLiteral("--ssl-cert=") + chemin("serveur.pem"),
         QStringLiteral("--ssl-key=") + chemin("serveur.key")});
    if (!m_serveur.waitForStarted(10000)) return echec(erreur, QStringLiteral("mariadbd absent"));
    m_admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    m_admin.setHostName(QStringLiteral("localhost"));
    m_admin.setUserName(QStringLiteral("root"));
    m_admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_socket);
    QElapsedTimer t;
    t.start();
    while (!m_admin.open()) {
      if (t.elapsed() > 90000 || m_serveur.state() == QProcess::NotRunning)
        return echec(erreur, QStringLiteral("le serveur ne démarre pas : ") + journal());
      QThread::msleep(200);
    }
    return true;
  }

  bool demarrer(QString *erreur) {
    if (!m_dossier.isValid()) return echec(erreur, QStringLiteral("dossier temporaire"));
    if (!certificats(erreur)) return false;
    const QString utilisateur = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QProcess installation;
    installation.start(serveurtls::executable(QStringLiteral("mariadb-install-db")),
                       {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + chemin("data"),
                        QStringLiteral("--user=") + utilisateur,
                        QStringLiteral("--auth-root-authentication-method=normal"),
                        QStringLiteral("--skip-test-db"), QStringLiteral("--innodb-log-file-size=4M")});
    if (!installation.waitForFinished(120000) || installation.exitCode() != 0)
      return echec(erreur, QStringLiteral("mariadb-install-db : ") +
                               QString::fromLocal8Bit(installation.readAllStandardError()));
    m_socket = chemin("mysqld.sock");
    if (!QFile::copy(chemin("bon.pem"), chemin("serveur.pem")))
      return echec(erreur, QStringLiteral("copie du certificat"));
    // The free port found may be taken by another test's server before this one binds it:
    // another port then, a few times.
    for (int essai = 0;; ++essai) {
      if (lancer(erreur)) break;
      if (essai == 4 || !journal().contains(QStringLiteral("Bind on TCP/IP port"))) return false;
    }
    motDePasse = QUuid::createUuid().toString(QUuid::Id128).left(24);
    for (const QString &sql :
         {QStringLiteral("CREATE USER 'tamsrow'@'127.0.0.1' IDENTIFIED BY '%1'").arg(motDePasse),
          QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'tamsrow'@'127.0.0.1'"),
          QStringLiteral("CREATE DATABASE tls")}) {
      QSqlQuery q(m_admin);
      if (!q.exec(sql)) return echec(erreur, sql + QStringLiteral(" : ") + q.lastError().text());
    }
    return true;
  }

  // The server presents the certificate `nom` (bon, autre, inconnu) from now on.
  bool servir(const QString &nom) {
    QFile::remove(chemin("serveur.pem"));
    if (!QFile::copy(chemin(nom + QStringLiteral(".pem")), chemin("serveur.pem"))) return false;
    return QSqlQuery(m_admin).exec(QStringLiteral("FLUSH SSL"));
  }

  // Ends the connection `id` of the server, as a server restarted or an idle one closed does.
  bool couper(qint64 id) {
    return QSqlQuery(m_admin).exec(QStringLiteral("KILL CONNECTION %1").arg(id));
  }

  // Connections the server has seen since it started (each check counts one).
  qint64 connexions() {
    QSqlQuery q(m_admin);
    if (!q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Connections'")) || !q.next()) return -1;
    return q.value(1).toLongLong();
  }

  QString chemin(const QString &nom) const { return m_dossier.filePath(nom); }
  QString socket() const { return m_socket; }
  QString chemin(const char *nom) const { return chemin(QString::fromLatin1(nom)); }

  int port = 0;
  QString motDePasse;

 private:
  static constexpr const char *kAdmin = "tls_admin";

  bool echec(QString *erreur, const QString &texte) {
    *erreur = texte;
    return false;
  }

  QString journal() const {
    QFile f(chemin("server.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(2000)) : QString();
  }

  bool openssl(const QStringList &arguments, QString *erreur) {
    QProcess p;
    p.setWorkingDirectory(m_dossier.path());
    p.start(serveurtls::executable(QStringLiteral("openssl")), arguments);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return true;
    return echec(erreur, QStringLiteral("openssl ") + arguments.join(u' ') + QStringLiteral(" : ") +
                             QString::fromLocal8Bit(p.readAllStandardError()));
  }

  // Authorities A and B; the server's key; its certificates: "bon" (A, named 127.0.0.1 and
  // localhost), "autre" (A, named autre.exemple.test), "inconnu" (B, the right names).
  bool certificats(QString *erreur) {
    const QStringList courbe{QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1")};
    for (const char *a : {"A", "B"}) {
      const QString nom = QStringLiteral("autorite") + QLatin1String(a);
      if (!openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + courbe +
                       QStringList{QStringLiteral("-nodes"), QStringLiteral("-days"),
                                   QStringLiteral("7"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=Autorite de test ") + QLatin1String(a),
                                   QStringLiteral("-keyout"), nom + QStringLiteral(".key"),
                                   QStringLiteral("-out"), nom + QStringLiteral(".pem")},
                   erreur))
        return false;
    }
    if (!openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + courbe +
                     QStringList{QStringLiteral("-nodes"), QStringLiteral("-subj"),
                                 QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"),
                                 QStringLiteral("serveur.key"), QStringLiteral("-out"),
                                 QStringLiteral("localhost.csr")},
                 erreur) ||
        !openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"),
                  QStringLiteral("serveur.key"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=autre.exemple.test"), QStringLiteral("-out"),
                  QStringLiteral("autre.csr")},
                 erreur))
      return false;
    const struct {
      const char *nom, *demande, *autorite, *noms;
    } faits[] = {{"bon", "localhost", "A", "DNS:localhost,IP:127.0.0.1"},
                 {"autre", "autre", "A", "DNS:autre.exemple.test"},
                 {"inconnu", "localhost", "B", "DNS:localhost,IP:127.0.0.1"}};
    int serie = 1;
    for (const auto &f : faits) {
      const QString extensions = QString::fromLatin1(f.nom) + QStringLiteral(".ext");
      QFile ext(chemin(extensions));
      if (!ext.open(QIODevice::WriteOnly)) return echec(erreur, extensions);
      ext.write(QByteArray("subjectAltName=") + f.noms + '\n');
      ext.close();
      const QString autorite = QStringLiteral("autorite") + QLatin1String(f.autorite);
      if (!openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QLatin1String(f.demande) + QStringLiteral(".csr"), QStringLiteral("-CA"),
                    autorite + QStringLiteral(".pem"), QStringLiteral("-CAkey"),
                    autorite + QStringLiteral(".key"), QStringLiteral("-set_serial"),
                    QString::number(serie++), QStringLiteral("-days"), QStringLiteral("7"),
                    QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
                    QLatin1String(f.nom) + QStringLiteral(".pem")},
                   erreur))
        return false;
    }
    // Folders of authorities (SSLCAPATH) holding A alone: one as OpenSSL reads them (its
    // certificates named after their hash), one not.
    for (const char *d : {"autorites", "brut"}) {
      QDir().mkpath(chemin(d));
      if (!QFile::copy(chemin("autoriteA.pem"), chemin(d) + QStringLiteral("/autoriteA.pem")))
        return echec(erreur, QStringLiteral("copie de l'autorité"));
    }
    return openssl({QStringLiteral("rehash"), QStringLiteral("autorites")}, erreur);
  }

  QTemporaryDir m_dossier;
  QProcess m_serveur;
  QString m_socket;
  QSqlDatabase m_admin;
};

// The relay of kRelaisCertificat in front of `serveur`, stopped with the object: the driver's
// connections, every `periode`-th, meet the certificate `pilote` ("autre", "inconnu", "bon"),
// the others the right one.
class RelaisCertificat {
 public:
  ~RelaisCertificat() {
    if (m_relais.state() == QProcess::NotRunning) return;
    m_relais.kill();
    m_relais.waitForFinished(5000);
  }

  // The relay's port, 0 when it did not start.
  int demarrer(const ServeurTLS &serveur, const QString &pilote, int periode) {
    QFile script(serveur.chemin("relaiscertificat.py"));
    if (!script.open(QIODevice::WriteOnly)) return 0;
    script.write(serveurtls::kRelaisCertificat);
    script.close();
    m_relais.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_relais.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-B"), script.fileName(), QString::number(serveur.port),
                    serveur.socket(), serveur.chemin(QString()), pilote,
                    QString::number(periode)});
    if (!m_relais.waitForStarted(10000) || !m_relais.waitForReadyRead(10000)) return 0;
    return m_relais.readLine().trimmed().toInt();
  }

 private:
  QProcess m_relais;
};

}  // namespace Support

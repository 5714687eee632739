#include "data/verificationtls.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QSslSocket>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "common/journal.h"
#include "data/pilotemysql.h"

namespace Systeme {

namespace {

// As long as the driver waits for a server (MYSQL_OPT_CONNECT_TIMEOUT).
constexpr int kDelaiMs = 10000;
// The capability flags of the protocol this check uses.
constexpr quint32 kLongPassword = 0x1;
constexpr quint32 kProtocole41 = 0x200;
constexpr quint32 kTLS = 0x800;
constexpr quint32 kConnexionSure = 0x8000;
constexpr int kJeuUtf8mb4 = 45;  // utf8mb4_general_ci

class Delai {
 public:
  Delai() { m_t.start(); }
  int restant() const { return int(qMax<qint64>(1, kDelaiMs - m_t.elapsed())); }
  bool fini() const { return m_t.elapsed() >= kDelaiMs; }

 private:
  QElapsedTimer m_t;
};

// `n` bytes of the socket (not yet encrypted), within the delay.
bool lireOctets(QSslSocket &s, qint64 n, const Delai &d, QByteArray *lus) {
  lus->clear();
  while (lus->size() < n) {
    if (s.bytesAvailable() == 0 && (d.fini() || !s.waitForReadyRead(d.restant()))) return false;
    lus->append(s.read(n - lus->size()));
  }
  return true;
}

// One packet of the protocol: three bytes of length, the sequence number, the payload. A
// greeting is small: a longer one is no MySQL server's.
bool lirePaquet(QSslSocket &s, const Delai &d, QByteArray *charge) {
  QByteArray entete;
  if (!lireOctets(s, 4, d, &entete)) return false;
  const int n = uchar(entete.at(0)) | uchar(entete.at(1)) << 8 | uchar(entete.at(2)) << 16;
  if (n <= 0 || n > 65536) return false;
  return lireOctets(s, n, d, charge);
}

void ecrireEntier(QByteArray *a, quint32 v, int octets) {
  for (int i = 0; i < octets; ++i) a->append(char((v >> (8 * i)) & 0xFF));
}

// The short answer to the greeting that asks for TLS: capability flags, largest packet,
// character set, 23 bytes of zeros. No account, no password: those follow only once the
// driver's own connection is encrypted.
QByteArray demandeTLS() {
  QByteArray charge;
  ecrireEntier(&charge, kLongPassword | kProtocole41 | kTLS | kConnexionSure, 4);
  ecrireEntier(&charge, 1u << 24, 4);
  charge.append(char(kJeuUtf8mb4));
  charge.append(23, '\0');
  QByteArray paquet;
  ecrireEntier(&paquet, quint32(charge.size()), 3);
  paquet.append(char(1));  // the greeting was packet 0
  return paquet + charge;
}

// The server's capability flags from its greeting (protocol 10): version text, connection
// number, first part of the challenge, a filler byte, then the lower two bytes of the flags.
bool lireCapacites(const QByteArray &accueil, quint32 *capacites) {
  if (accueil.isEmpty() || uchar(accueil.at(0)) != 10) return false;
  const qsizetype fin = accueil.indexOf('\0', 1);
  if (fin < 0) return false;
  const qsizetype pos = fin + 1 + 4 + 8 + 1;
  if (accueil.size() < pos + 2) {
    *capacites = 0;
    return true;
  }
  *capacites = uchar(accueil.at(pos)) | uchar(accueil.at(pos + 1)) << 8;
  return true;
}

// The text of an error packet of the greeting: 0xFF, a two-byte code, the message.
QString texteErreur(const QByteArray &paquet) {
  QByteArray t = paquet.mid(3);
  if (t.startsWith('#')) t = t.mid(6);  // the SQL state of a protocol 4.1 error
  return QString::fromUtf8(t).trimmed();
}

bool erreurAutorite(QSslError::SslError e) {
  switch (e) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
    case QSslError::InvalidCaCertificate:
    case QSslError::PathLengthExceeded:
    case QSslError::InvalidPurpose:
    case QSslError::CertificateSignatureFailed:
    case QSslError::UnableToDecryptCertificateSignature:
    case QSslError::UnableToDecodeIssuerPublicKey:
      return true;
    default:
      return false;
  }
}

// The names a certificate is made for: its DNS and address entries, else its common name.
QString nomsDuCertificat(const QSslCertificate &c) {
  QStringList noms;
  const auto autres = c.subjectAlternativeNames();
  for (auto it = autres.cbegin(); it != autres.cend(); ++it)
    if (it.key() == QSsl::DnsEntry || it.key() == QSsl::IpAddressEntry) noms << it.value();
  if (noms.isEmpty()) noms = c.subjectInfo(QSslCertificate::CommonName);
  noms.removeDuplicates();
  return noms.join(QStringLiteral(", "));
}

// Why the handshake failed, in French: the authority first (the first cause), then the dates,
// then the name.
QString raisonRefus(const QString &serveur, const QList<QSslError> &erreurs,
                    const QString &texteSocket) {
  const QString refus = QStringLiteral(" : connexion à la base refusée.");
  for (const QSslError &e : erreurs)
    if (erreurAutorite(e.error()))
      return QStringLiteral("Le certificat du serveur MySQL %1 n'est pas délivré par l'autorité "
                            "indiquée (SSLCA, SSLCAPATH)")
                 .arg(serveur) +
             refus;
  for (const QSslError &e : erreurs) {
    if (e.error() == QSslError::CertificateExpired)
      return QStringLiteral("Le certificat du serveur MySQL %1 a expiré").arg(serveur) + refus;
    if (e.error() == QSslError::CertificateNotYetValid)
      return QStringLiteral("Le certificat du serveur MySQL %1 n'est pas encore valide")
                 .arg(serveur) +
             refus;
  }
  for (const QSslError &e : erreurs)
    if (e.error() == QSslError::HostNameMismatch)
      return QStringLiteral("Le certificat du serveur MySQL %1 est établi pour un autre nom (%2)")
                 .arg(serveur, nomsDuCertificat(e.certificate())) +
             refus;
  if (!erreurs.isEmpty())
    return QStringLiteral("Le certificat du serveur MySQL %1 est refusé (%2)")
               .arg(serveur, erreurs.first().errorString()) +
           refus;
  return QStringLiteral("La négociation TLS avec le serveur MySQL %1 a échoué (%2)")
             .arg(serveur, texteSocket) +
         refus;
}

// This computer's own certificate and key, when both are given and can be read; a server that
// asks for one gets it as the driver would send it.
void ajouterCertificatLocal(QSslConfiguration *c, const VerificationTLS &v) {
  if (v.certificat.isEmpty() || v.cle.isEmpty()) return;
  const QList<QSslCertificate> certificats = QSslCertificate::fromPath(v.certificat, QSsl::Pem);
  QFile f(v.cle);
  if (certificats.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
  const QByteArray texte = f.readAll();
  for (QSsl::KeyAlgorithm a : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
    const QSslKey cle(texte, a, QSsl::Pem);
    if (cle.isNull()) continue;
    c->setLocalCertificate(certificats.first());
    c->setPrivateKey(cle);
    return;
  }
}

// "host:port" of the connection `db`, as the refusals name it.
QString verificationtls_serveur(const QSqlDatabase &db) {
  return QStringLiteral("%1:%2")
      .arg(db.hostName().isEmpty() ? QStringLiteral("localhost") : db.hostName())
      .arg(db.port() > 0 ? db.port() : 3306);
}

QString verificationtls_nonChiffree(const QSqlDatabase &db) {
  return QStringLiteral("La connexion au serveur MySQL %1 n'est pas chiffrée alors que la "
                        "vérification de son certificat est demandée : connexion à la base "
                        "refusée.")
      .arg(verificationtls_serveur(db));
}

Avis refuser(const QString &message) {
  LogError(QStringLiteral("VerificationTLS"), 0, message);
  return Avis::Echec(message);
}

}  // namespace

Avis VerifierServeurMySQL(const QString &hoteDonne, int portDonne, const VerificationTLS &v,
                          ServeurVerifie *vu) {
  if (!v.demandee()) return Avis::Reussite();
  // An empty server is the driver's "localhost".
  const QString hote = hoteDonne.isEmpty() ? QStringLiteral("localhost") : hoteDonne;
  const quint16 port = quint16(portDonne > 0 ? portDonne : 3306);
  const QString serveur = hote + QLatin1Char(':') + QString::number(port);
  const QString refus = QStringLiteral(" : connexion à la base refusée.");
  if (!QSslSocket::supportsSsl())
    return refuser(QStringLiteral("La vérification du certificat du serveur MySQL %1 est "
                                  "impossible : aucune bibliothèque TLS sur cet ordinateur")
                       .arg(serveur) +
                   refus);

  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  QList<QSslCertificate> autorites;
  if (!v.autorite.isEmpty()) {
    const QList<QSslCertificate> lus = QSslCertificate::fromPath(v.autorite, QSsl::Pem);
    if (lus.isEmpty())
      return refuser(QStringLiteral("Le certificat de l'autorité %1 (SSLCA) ne peut pas être lu")
                         .arg(QDir::toNativeSeparators(v.autorite)) +
                     refus);
    autorites += lus;
  }
  if (!v.dossierAutorites.isEmpty()) {
    // As the driver reads such a folder: only the files named after the hash of their
    // certificate's subject ("1a2b3c4d.0", as "openssl rehash" names them).
    static const QRegularExpression nomIndexe(QStringLiteral("^[0-9a-f]{8}\\.[0-9]+$"));
    QList<QSslCertificate> lus;
    const QDir dossier(v.dossierAutorites);
    for (const QString &nom : dossier.entryList(QDir::Files | QDir::Readable))
      if (nomIndexe.match(nom).hasMatch())
        lus += QSslCertificate::fromPath(dossier.filePath(nom), QSsl::Pem);
    if (lus.isEmpty())
      return refuser(QStringLiteral("Aucun certificat d'autorité ne peut être lu dans le dossier "
                                    "%1 (SSLCAPATH, des fichiers nommés par « openssl rehash »)")
                         .arg(QDir::toNativeSeparators(v.dossierAutorites)) +
                     refus);
    autorites += lus;
  }
  if (autorites.isEmpty()) autorites = QSslConfiguration::systemCaCertificates();
  config.setCaCertificates(autorites);
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  // Below TLS 1.2 nothing is accepted here; NO_TLS_1_2 leaves TLS 1.3 alone.
  config.setProtocol(v.refusTLS12 ? QSsl::TlsV1_3OrLater : QSsl::TlsV1_2OrLater);
  ajouterCertificatLocal(&config, v);

  const Delai delai;
  QSslSocket s;
  s.setSslConfiguration(config);
  s.setPeerVerifyName(hote);
  s.connectToHost(hote, port);
  const auto injoignable = [vu](const QString &message) {
    if (vu) vu->injoignable = true;
    return refuser(message);
  };
  if (!s.waitForConnected(delai.restant()))
    return injoignable(QStringLiteral("Le serveur MySQL %1 ne répond pas (%2)")
                       .arg(serveur, s.errorString()) +
                   refus);
  QByteArray accueil;
  if (!lirePaquet(s, delai, &accueil))
    return injoignable(
        QStringLiteral("Le serveur MySQL %1 n'a pas envoyé son accueil").arg(serveur) + refus);
  if (uchar(accueil.at(0)) == 0xFF)
    return injoignable(QStringLiteral("Le serveur MySQL %1 refuse la connexion (%2)")
                       .arg(serveur, texteErreur(accueil)) +
                   refus);
  quint32 capacites = 0;
  if (!lireCapacites(accueil, &capacites))
    return refuser(
        QStringLiteral("Le serveur %1 ne répond pas comme un serveur MySQL").arg(serveur) + refus);
  if (!(capacites & kTLS))
    return refuser(QStringLiteral("Le serveur MySQL %1 n'accepte pas de connexion chiffrée (TLS) "
                                  "alors que la vérification de son certificat est demandée")
                       .arg(serveur) +
                   refus);

  QList<QSslError> erreurs;
  QObject::connect(&s, &QSslSocket::sslErrors, &s, [&](const QList<QSslError> &liste) {
    erreurs = liste;
    // VERIFY_CA: the authority counts, the name the certificate is made for does not.
    if (v.niveau != VerificationTLS::Niveau::Autorite) return;
    for (const QSslError &e : liste)
      if (e.error() != QSslError::HostNameMismatch) return;
    s.ignoreSslErrors();
  });
  s.write(demandeTLS());
  s.waitForBytesWritten(delai.restant());
  s.startClientEncryption();
  const bool chiffre = s.waitForEncrypted(delai.restant()) && s.isEncrypted();
  if (!chiffre) {
    const QString message = raisonRefus(serveur, erreurs, s.errorString());
    s.abort();
    return refuser(message);
  }
  if (vu) {
    const QSsl::SslProtocol p = s.sessionProtocol();
    vu->protocole = p == QSsl::TlsV1_3 ? QStringLiteral("TLSv1.3")
                    : p == QSsl::TlsV1_2 ? QStringLiteral("TLSv1.2")
                                         : QStringLiteral("?");
    vu->sujet = s.peerCertificate().subjectInfo(QSslCertificate::CommonName).join(u',');
  }
  // Nothing more is said: the server drops a connection that sends no account.
  s.abort();
  return Avis::Reussite();
}

Avis ControlerChiffrement(QSqlDatabase &db, const VerificationTLS &v) {
  if (!v.demandee() || !db.isOpen()) return Avis::Reussite();
  {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'")) && q.next() &&
        !q.value(1).toString().isEmpty())
      return Avis::Reussite();
  }
  db.close();
  return refuser(verificationtls_nonChiffree(db));
}

bool OuvrirPiloteVerifie(QSqlDatabase &db, const VerificationTLS &v, QString *refus) {
  refus->clear();
  if (!v.demandee()) return db.open();
  SurveillancePilote surveillance(v.niveau);
  const bool ouverte = db.open();
  const ConnexionPilote &vu = surveillance.vu();
  const QString serveur = verificationtls_serveur(db);
  const QString fin = QStringLiteral(" : connexion à la base refusée.");
  // Never a verified connection left unverified: an entry the driver did not go through, or a
  // client library that could not be told to verify, refuses it.
  if (vu.impossible || (ouverte && vu.appels == 0)) {
    db.close();
    *refus = refuser(QStringLiteral("Le pilote MySQL de cet ordinateur ne peut pas vérifier le "
                                    "certificat du serveur MySQL %1 sur sa propre connexion (la "
                                    "bibliothèque cliente de MariaDB est attendue)")
                         .arg(serveur) +
                     fin)
                 .message;
    return false;
  }
  if (!ouverte) {
    if (vu.sansTLS) {
      *refus = refuser(verificationtls_nonChiffree(db)).message;
    } else if (vu.appels > 0 && db.lastError().nativeErrorCode() == QLatin1String("2026")) {
      // CR_SSL_CONNECTION_ERROR: the library refused the certificate (or the TLS exchange) on
      // the driver's connection, after the check had accepted the server's.
      *refus = refuser(QStringLiteral("Le certificat présenté par le serveur MySQL %1 à la "
                                      "connexion de la base est refusé (%2)")
                           .arg(serveur, db.lastError().databaseText().trimmed()) +
                       fin)
                   .message;
    }
    return false;
  }
  const Avis chiffre = ControlerChiffrement(db, v);
  if (!chiffre) {
    *refus = chiffre.message;
    return false;
  }
  return true;
}

}  // namespace Systeme

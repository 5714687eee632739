#pragma once
// The private mail, FTP and web servers that ./test starts on 127.0.0.1
// (scripts/test-services), and what tests use to drive them and read what they got.
//
// Each helper object takes a piece of a server of its own (a mail domain and an SMTP
// account, a POP3 user, an FTP user, a web path prefix) and removes it when destroyed,
// so tests running at once (ctest -j) never see each other's mails, files or requests.
// The helpers talk to the servers through their control folders only: what a helper
// puts there is in place when the call returns, and what a server records is there
// before it answers its client.
//
// When a server is missing, disponible() is false and erreur() says why: tests must then
// fail (QVERIFY2(x.disponible(), x.erreur())), never skip.
//
// Environment set by "source scripts/test-services start":
//   TAMSROW_TEST_SMTP_HOST, _PORT, _DIR    SMTP server and its control folder
//   TAMSROW_TEST_POP3_HOST, _PORT, _DIR    POP3 server and its control folder; its
//   TAMSROW_TEST_POP3_UID, _GID              Maildirs must belong to _UID:_GID
//   TAMSROW_TEST_FTP_HOST, _PORT, _DIR     FTP server and its control folder
//   TAMSROW_TEST_HTTP_HOST, _PORT, _DIR    HTTP server and its control folder
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Support {

using EntetesHttp = QList<QPair<QByteArray, QByteArray>>;

// What every helper knows of its server.
class ServeurDeTest {
 public:
  bool disponible() const { return m_erreur.isEmpty(); }
  const char *erreur() const { return m_erreur.constData(); }
  QString hote() const { return m_hote; }
  int port() const { return m_port; }

 protected:
  // Reads TAMSROW_TEST_<variable>_HOST, _PORT and _DIR; `nom` names the server in errors.
  ServeurDeTest(const char *variable, const char *nom);
  ~ServeurDeTest() = default;
  ServeurDeTest(const ServeurDeTest &) = delete;
  ServeurDeTest &operator=(const ServeurDeTest &) = delete;

  QString dossierControle() const { return m_dossier; }
  // True when the server's control folder was found: what was made there is removed.
  bool present() const { return m_present; }
  // Records the first failure (later calls keep it).
  void echouer(const QString &message);
  // A name no other helper of this run uses: "t" and 12 hexadecimal digits.
  static QString identifiantUnique();

  QString m_hote, m_dossier;
  int m_port = 0;
  bool m_present = false;
  QByteArray m_erreur;
};

// A message the SMTP server accepted: the envelope, the account that sent it (empty
// without AUTH) and the raw data as received (CRLF line ends, dot-stuffing undone).
struct MessageRecu {
  QString expediteur;
  QStringList destinataires;
  QString compte;
  QByteArray donnees;
};

// The SMTP server (AUTH PLAIN and LOGIN without TLS, sending without AUTH accepted too),
// also reachable over implicit TLS and through a STARTTLS it requires, both with a
// certificate for 127.0.0.1 that certificat() holds.
// This helper owns a mail domain and an account: it reads back every message sent to an
// address of its domain or sent by logging in with its account.
class ServeurSmtp : public ServeurDeTest {
 public:
  ServeurSmtp();
  ~ServeurSmtp();

  QString url() const;         // smtp://127.0.0.1:<port>
  int portTls() const;         // TLS from the first byte (0 when unknown)
  int portStartTls() const;    // plain, STARTTLS required before MAIL (0 when unknown)
  QString certificat() const;  // PEM file of the servers' self-signed certificate
  QString domaine() const { return m_domaine; }
  // nom@domaine(): an address whose mail this helper reads.
  QString adresse(const QString &nom) const;
  // An address of domaine() the server refuses with 550 at RCPT TO.
  QString adresseRefusee() const;
  QString compte() const { return m_compte; }
  QString motDePasse() const { return m_motDePasse; }
  // The messages received for this helper, in the order they arrived.
  QList<MessageRecu> messagesRecus() const;

 private:
  QString m_domaine, m_compte, m_motDePasse;
};

// A mailbox of its own on the POP3 server (USER/PASS and AUTH PLAIN), also reachable over
// TLS from the first byte with a certificate for localhost and 127.0.0.1 that certificat()
// holds. A message's "X-UIDL" header, when it has one, is its UIDL.
class BoitePop3 : public ServeurDeTest {
 public:
  BoitePop3();
  ~BoitePop3();

  QString url() const;         // pop3://127.0.0.1:<port>
  int portTls() const;         // pop3s (0 when unknown)
  QString certificat() const;  // PEM file of the server's self-signed certificate
  QString utilisateur() const { return m_utilisateur; }
  QString motDePasse() const { return m_motDePasse; }
  // Delivers a raw message (.eml bytes) into the box; messages are numbered in the order
  // they were put. False (and erreur()) when it could not be written.
  bool deposer(const QByteArray &eml);
  // The messages still in the box (the ones a client has not deleted), oldest first.
  QList<QByteArray> messagesRestants() const;

 private:
  QString maildir() const;
  QString m_utilisateur, m_motDePasse;
  uint m_uid = 0, m_gid = 0;
  int m_deposes = 0;
};

// An account of its own on the FTP server, with every right in its home folder. The server's
// port accepts AUTH TLS with a certificate for 127.0.0.1 that certificat() holds (clients
// trust it through TAMSROW_CA_BUNDLE); portSansTls() reaches the same accounts on a listener
// that knows no TLS.
class CompteFtp : public ServeurDeTest {
 public:
  CompteFtp();
  ~CompteFtp();

  int portSansTls() const;     // 0 when unknown
  QString certificat() const;  // PEM file of the server's self-signed certificate

  // ftp://127.0.0.1:<port>/<chemin> (chemin relative to the home folder, percent-encoded
  // here).
  QString url(const QString &chemin = QString()) const;
  QString utilisateur() const { return m_utilisateur; }
  QString motDePasse() const { return m_motDePasse; }
  // The home folder on disk, as the server sees it.
  QString dossier() const;
  // Every file under the home folder, as sorted relative paths ("a/b.txt").
  QStringList fichiers() const;
  // The content of a file of the home folder (empty when absent).
  QByteArray contenu(const QString &chemin) const;
  // Puts a file in the home folder (subfolders made as needed), for clients to fetch.
  bool deposer(const QString &chemin, const QByteArray &donnees);

 private:
  QString m_utilisateur, m_motDePasse;
};

// An answer the HTTP server gives to a path.
struct ReponseWeb {
  int statut = 200;
  QByteArray type = "text/html; charset=utf-8";  // Content-Type; empty: none sent
  QByteArray corps;
  EntetesHttp entetes;  // more headers (Location, WWW-Authenticate...)
  QByteArray methode;   // answers only this method ("POST"...); empty: any
};

// A request the HTTP server received. chemin is relative to the helper's prefix and
// keeps the query ("/token?a=b"); headers are in the order sent.
struct RequeteRecue {
  QByteArray methode;
  QString chemin;
  EntetesHttp entetes;
  QByteArray corps;
  // The value of a header (name compared without case); empty when absent.
  QByteArray entete(const QByteArray &nom) const;
};

// A path prefix of its own on the HTTP server, for web pages and the stand-ins of outside
// web services (OAuth token endpoint, calendar API...): the program under test is given
// url(...) addresses, the test says what each path answers and reads the requests.
// A chemin ending in "*" answers every path that starts with the rest; a chemin holding
// "?" must match the query too, else the query is ignored. Several answers registered
// for one request are given in turn, the last one repeating. Unknown paths get 404.
class ServeurWeb : public ServeurDeTest {
 public:
  ServeurWeb();
  ~ServeurWeb();

  // http://127.0.0.1:<port>/<prefix><chemin>; chemin starts with "/".
  QString url(const QString &chemin = QString()) const;
  bool repondre(const QString &chemin, const ReponseWeb &reponse);
  bool repondrePage(const QString &chemin, const QByteArray &html, int statut = 200);
  bool repondreJson(const QString &chemin, const QByteArray &json, int statut = 200,
                    const QByteArray &methode = QByteArray());
  // The requests received under this prefix, in the order they arrived.
  QList<RequeteRecue> requetes() const;

 private:
  QString dossierPrefixe() const;
  QString m_prefixe;
  int m_reponses = 0;
};

}  // namespace Support

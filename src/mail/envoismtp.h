#pragma once
// The SMTP transfer itself (libcurl), run in a worker with connect and overall time limits
// so that no window and no hidden copy ever waits on the network without end. Server
// certificates are verified against the system's authorities, or the PEM file that
// $TAMSROW_CA_BUNDLE names when it is set.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ModEmails {

struct ConnexionSmtp {
  QString hote;
  int port = 25;
  bool sslImplicite = false;  // TLS from the first byte (smtps)
  bool startTls = false;      // plain connection upgraded by STARTTLS (required)
  bool authentification = false;
  QString login;
  QString motDePasse;       // never logged
  int delaiConnexion = 20;  // seconds
  int delaiTotal = 300;     // seconds, the whole exchange
};

struct ResultatSmtp {
  bool ok = false;
  bool connexionEchouee = false;  // the server could not be reached or spoken to
  bool loginRefuse = false;
  long codeServeur = 0;  // last SMTP reply code
  QString reponse;       // the server's own words of its last refusal ("550 5.1.1 …")
  QString message;       // French, for the user (no secret in it)
  QString detail;        // technical text, for the log
};

// What an SMTP refusal means, in French, from its reply: the enhanced status code when the
// server gives one ("5.2.2": "boîte aux lettres pleine"), else the reply code ("452":
// "espace insuffisant sur le serveur"); a passing refusal (4xx) adds "réessayez plus tard".
QString SensRefusSmtp(const QString &reponse);
// The user's sentence for a refused command: what was refused (`commande` "RCPT" with its
// `adresse`, "MAIL", "DATA" or any other), its French meaning and the server's own words.
QString MessageRefusSmtp(const QString &commande, const QString &adresse, const QString &reponse);

// Sends `donnees` (a complete message, CR LF line ends) from `expediteur` to every address
// of `destinataires` (the envelope: main, copy and blind-copy recipients).
ResultatSmtp TransfererSmtp(const ConnexionSmtp &c, const QString &expediteur,
                            const QStringList &destinataires, const QByteArray &donnees);
// Checks that the server answers (and, when `avecLogin`, that it accepts the login).
ResultatSmtp VerifierSmtp(const ConnexionSmtp &c, bool avecLogin);

// Whether a transfer is running in this copy (the send refuses to start another one from
// an event that arrives while it waits).
bool TransfertEnCours();

}  // namespace ModEmails

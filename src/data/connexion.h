#pragma once
// Where the base is: the base folder (redirection.txt), the MySQL connection text kept
// scrambled in ConnexionODBC.txt, the SSL settings, and the data-source files of an SSL
// connection. All live in the folder TamsrowV5 of the common data folder.
#include <QString>
#include <QStringList>

#include "common/avis.h"
#include "data/verificationtls.h"

class QSqlDatabase;

namespace Systeme {

// Reversible scrambling of a text, character by character, by an amount that depends only on
// the position. Keeps the length; printable text never turns into CR or LF.
QString Brouiller(const QString &texte);
QString Debrouiller(const QString &texte);

// Files of the folder TamsrowV5.
QString FichierRedirection();    // .../TamsrowV5/redirection.txt
QString FichierConnexionODBC();  // .../TamsrowV5/ConnexionODBC.txt

// Fills principale().ODBCconnexion and the SSL variables from ConnexionODBC.txt; nothing when
// the file is missing. In the data-source form the text keeps its driver, server, port,
// database, user, password and options, and the data-source and SSL items go to the variables.
void LireConnexionODBC();
// Writes `texte` scrambled into ConnexionODBC.txt (owner-only), replacing an older one.
bool EcrireConnexionODBC(const QString &texte);

// The SSL items of the variables of principale(), in their order ("SSLCA=..." ...), each only
// when set (the flags only when "1").
QStringList ElementsSSL();

// The connection text from what the settings page holds: `serveur` may be "host:port".
// The data-source and SSL items come from the variables of principale().
QString ConstruireConnexionODBC(const QString &pilote, const QString &serveur, const QString &base,
                                const QString &utilisateur, const QString &motDePasse,
                                const QString &options);

// Text of an ODBC file data source for the current connection text and SSL variables
// ("[ODBC]", DRIVER=..., ...), lines ended by CR LF.
QString TexteFichierDSN(const QString &texteConnexion);
// Writes the two copies named after principale().vMySQLSSLDSN (scrambled in TamsrowV5, plain in
// the private temporary folder), both owner-only. Nothing when no data-source name is set.
bool EcrireFichiersDSN(const QString &texteConnexion);
QString FichierDSNTemporaire();  // empty when no data-source name is set
// Removes the plain copy from the temporary folder (end of the run).
void SupprimerFichierDSNTemporaire();

// The value of `cle` ("SERVER", "PWD"...) in a connection text: what follows the first "=" of
// the last item whose key it is (exact case). Empty when absent.
QString ValeurConnexion(const QString &texte, const QString &cle);
// The connection text with the password value replaced by "****" (for anything shown or
// logged).
QString MasquerMotDePasse(const QString &texte);

// What QMYSQL gets out of a connection text and the SSL variables.
struct ParametresMySQL {
  QString hote;
  int port = 0;  // 0: the default port
  QString base, utilisateur, motDePasse;
  QString options;      // QMYSQL connect options (SSL files, timeouts)
  QStringList ignores;  // SSL items that are not applied, as "SSLMODE=REQUIRED"
  // The check of the server's certificate that the text asks for (SSLMODE=VERIFY_CA or
  // VERIFY_IDENTITY, SSLVERIFY=1, with the NO_TLS flags), made before the driver connects
  // (VerifierServeur), then the driver's own connection must be encrypted (ControlerChiffrement).
  // When one is asked, the driver always gets an authority (the system's when the text names
  // none), so that it speaks TLS, and does not reconnect by itself: a connection it would open
  // again after a loss would not be checked.
  VerificationTLS tls;
};
ParametresMySQL LireParametresMySQL(const QString &texteConnexion);
// Gives a QMYSQL connection its server, base, user, password and options.
void AppliquerParametresMySQL(QSqlDatabase &db, const ParametresMySQL &p);
// The check that `p` asks for, on its server (VerifierServeurMySQL): a success when none.
Avis VerifierServeur(const ParametresMySQL &p, ServeurVerifie *vu = nullptr);
// The SSL items that the MySQL driver here cannot apply (RSAKEY, an SSLMODE other than
// VERIFY_CA and VERIFY_IDENTITY, the NO_TLS flags when no check is asked).
QStringList OptionsSSLNonPrisesEnCharge();
// The settings page's words for what `p` does with its SSL items: the check made before each
// connection, and the items kept but not applied. Empty when neither.
QString DescriptionSSL(const ParametresMySQL &p);

// The start-up rules that choose the base folder (principale().Chemin) and the MySQL mode, run
// before any base is opened. A failure when the start-up must stop (principale().Terminer is
// then ticked), with its message; a redirection that cannot be used is told through `annonce`
// and the local base is used, but with a command-line argument it stops the program without a
// message.
Avis ChoisirDossierBase(const Annonce &annonce);
// Creates PJ, PJ/Photos, PJ/Emails and PJ/CVaIntegrer under the base folder.
void CreerDossiersPJ(const QString &chemin);

}  // namespace Systeme

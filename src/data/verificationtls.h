#pragma once
// The check of a MySQL server's certificate made before the driver connects. The MySQL driver
// of this platform takes the authority files (SSL_CA, SSL_CAPATH) and then speaks TLS, but it
// has no setting for the check of the server's name and cannot refuse a TLS version: when the
// connection text asks for a verified server, this check runs first, over a connection of its
// own that never carries an account, and the driver connects only when it passed; its own
// connection is then verified again by its client library (OuvrirPiloteVerifie).
#include <QString>

#include "common/avis.h"

class QSqlDatabase;

namespace Systeme {

struct VerificationTLS {
  enum class Niveau {
    Aucune,    // nothing asked: the driver connects as it always did
    Autorite,  // SSLMODE=VERIFY_CA: the certificate comes from the authority given
    Identite   // SSLMODE=VERIFY_IDENTITY or SSLVERIFY=1: and it names the server
  };
  Niveau niveau = Niveau::Aucune;
  QString autorite;          // SSLCA: a file of authority certificates (PEM)
  QString dossierAutorites;  // SSLCAPATH: a folder of them; the system's when neither is given
  QString certificat, cle;   // SSLCERT, SSLKEY: this computer's own, for a server that asks
  bool refusTLS10 = false, refusTLS11 = false, refusTLS12 = false;  // NO_TLS_1_0/1_1/1_2

  bool demandee() const { return niveau != Niveau::Aucune; }
};

// What the check saw of a server that passed it.
struct ServeurVerifie {
  QString protocole;  // the TLS version agreed, as "TLSv1.3"
  QString sujet;      // the common name of the server's certificate
  // The refusal is the server's silence, not its certificate: no connection, no greeting, or a
  // greeting that refuses connections (a server starting or full). A lost server, not a
  // refused one.
  bool injoignable = false;
};

// Connects to `hote`:`port` (3306 when 0), reads the server's greeting, asks it for TLS with no
// account in the request, makes the TLS handshake against the authorities of `v` (the server's
// name checked against `hote` for Identite; TLS 1.2 at least, 1.3 when NO_TLS_1_2 is set), then
// closes. A success at once when nothing is asked; a refusal says why, in French, naming the
// server: a server without TLS, a certificate of another authority or of another name, an
// authority file that cannot be read.
Avis VerifierServeurMySQL(const QString &hote, int port, const VerificationTLS &v,
                          ServeurVerifie *vu = nullptr);

// Opens `db` (a connection of the MySQL driver) for the check `v`, once VerifierServeurMySQL
// passed: the driver's own connection is made with its client library verifying the server's
// certificate again on that very connection (the authority given; for Identite the name too),
// so that a server put in place between the check and that connection is refused as well;
// then its encryption is controlled (ControlerChiffrement). Nothing asked: db.open() alone.
// True when the connection is open. False with `*refus` in French when a verification refused
// it (a verified connection is never opened unverified: a client library that cannot be asked
// to verify refuses it too); false with `*refus` empty when the driver failed otherwise
// (db.lastError()).
bool OuvrirPiloteVerifie(QSqlDatabase &db, const VerificationTLS &v, QString *refus);

// How many times the MySQL driver asked its client library for a connection through this
// program's own entry (verified or not): what tells that the entry is the one the driver calls.
int AppelsPiloteMySQL();

// After the driver connected on a check that passed: whether its own connection is encrypted.
// The driver goes on in clear with a server whose greeting offers no TLS, as one altered on the
// way would: such a connection is closed at once, before any statement, and refused.
Avis ControlerChiffrement(QSqlDatabase &db, const VerificationTLS &v);

}  // namespace Systeme

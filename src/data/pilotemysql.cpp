// The entry of the MySQL client library through which the driver connects.
//
// Qt's MySQL driver of this platform runs over MariaDB's client library (libmariadb). It hands
// the library the authority files (SSL_CA, SSL_CAPATH), with which the library checks the chain
// of the server's certificate, but it has no setting for the check of the server's name: the
// library makes that check only when MYSQL_OPT_SSL_VERIFY_SERVER_CERT is set on the
// connection's handle before it connects. So this library defines the client library's
// mysql_real_connect. The driver is loaded later, when a first MySQL connection is made, and
// the names it uses are looked for first among the program and the libraries it started with:
// its call comes here. Here the option is set when the opening on this thread asked for the
// name to be checked (SurveillancePilote), and the client library's own entry, found from the
// driver's side, is called. Only the header of the client library is used: its functions are
// the ones the driver loaded.
#include "data/pilotemysql.h"

#include <dlfcn.h>
#include <errmsg.h>
#include <mysql.h>

#include <atomic>

#include "common/journal.h"

namespace Systeme {

namespace {

thread_local SurveillancePilote *t_surveillancePilote = nullptr;
std::atomic<int> g_appelsPilote{0};

using ConnecterMySQL = MYSQL *(STDCALL *)(MYSQL *, const char *, const char *, const char *,
                                          const char *, unsigned int, const char *, unsigned long);
using OptionsMySQL = int (*)(MYSQL *, enum mysql_option, ...);
using InfoMariaDB = my_bool (*)(MYSQL *, enum mariadb_value, void *, ...);
using NumeroErreurMySQL = unsigned int(STDCALL *)(MYSQL *);

// The client library's entries, as the driver sees them. `options` and `info` are MariaDB's
// own (another client library has neither): without them nothing can be asked.
struct BibliothequeClient {
  ConnecterMySQL connecter = nullptr;
  OptionsMySQL options = nullptr;
  InfoMariaDB info = nullptr;
  NumeroErreurMySQL numeroErreur = nullptr;
};

BibliothequeClient pilotemysql_entrees(void *source) {
  BibliothequeClient b;
  b.connecter = reinterpret_cast<ConnecterMySQL>(dlsym(source, "mysql_real_connect"));
  b.options = reinterpret_cast<OptionsMySQL>(dlsym(source, "mysql_optionsv"));
  b.info = reinterpret_cast<InfoMariaDB>(dlsym(source, "mariadb_get_infov"));
  b.numeroErreur = reinterpret_cast<NumeroErreurMySQL>(dlsym(source, "mysql_errno"));
  return b;
}

// The client library of the code at `appelant` (the driver): the names looked for from its own
// side, among the libraries it loaded, where this entry is not; else the next definitions after
// this library's.
BibliothequeClient pilotemysql_bibliotheque(const void *appelant, ConnecterMySQL soiMeme) {
  Dl_info info{};
  if (dladdr(appelant, &info) != 0 && info.dli_fname && *info.dli_fname) {
    if (void *h = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
      // The handle is let go at once: the driver, which is calling, keeps its library loaded.
      const BibliothequeClient b = pilotemysql_entrees(h);
      dlclose(h);
      if (b.connecter && b.connecter != soiMeme) return b;
    }
  }
  BibliothequeClient b = pilotemysql_entrees(RTLD_NEXT);
  if (b.connecter == soiMeme) b = BibliothequeClient{};
  return b;
}

}  // namespace

SurveillancePilote::SurveillancePilote(VerificationTLS::Niveau niveau)
    : m_niveau(niveau), m_precedente(t_surveillancePilote) {
  t_surveillancePilote = this;
}

SurveillancePilote::~SurveillancePilote() {
  t_surveillancePilote = m_precedente;
}

int AppelsPiloteMySQL() {
  return g_appelsPilote.load();
}

}  // namespace Systeme

extern "C" MYSQL *STDCALL mysql_real_connect(MYSQL *mysql, const char *host, const char *user,
                                             const char *passwd, const char *db, unsigned int port,
                                             const char *unix_socket, unsigned long clientflag) {
  using namespace Systeme;
  ++g_appelsPilote;
  const BibliothequeClient b =
      pilotemysql_bibliotheque(__builtin_return_address(0), &::mysql_real_connect);
  SurveillancePilote *s = t_surveillancePilote;
  const bool verifier = s && s->niveau() != VerificationTLS::Niveau::Aucune;
  if (!verifier) {
    if (!b.connecter) {
      LogError(QStringLiteral("OuvrirBase"), 0,
               QStringLiteral("Connexion MySQL impossible : la bibliothèque cliente du pilote "
                              "n'a pas de fonction mysql_real_connect"));
      return nullptr;
    }
    return b.connecter(mysql, host, user, passwd, db, port, unix_socket, clientflag);
  }
  ConnexionPilote &vu = s->vu();
  ++vu.appels;
  if (!b.connecter || !b.options || !b.info || !b.numeroErreur) {
    vu.impossible = true;
    return nullptr;
  }
  // The chain up to the authority is checked by the library whenever an authority is given
  // (a verified connection always has one); the name is checked with this option alone.
  if (s->niveau() == VerificationTLS::Niveau::Identite) {
    my_bool oui = 1;
    if (b.options(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &oui) != 0) {
      vu.impossible = true;
      return nullptr;
    }
  }
  MYSQL *r = b.connecter(mysql, host, user, passwd, db, port, unix_socket, clientflag);
  if (!r && mysql && b.numeroErreur(mysql) == CR_SSL_CONNECTION_ERROR) {
    // A greeting without TLS: the server's capabilities stay on the handle after the refusal.
    unsigned long capacites = 0;
    if (b.info(mysql, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capacites) == 0 && capacites != 0)
      vu.sansTLS = !(capacites & CLIENT_SSL);
  }
  return r;
}

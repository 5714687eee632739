// tamsrow-proxy: puts a delaying relay (support/proxylent.h) between the program and its
// MariaDB server, as a local network would:
//   build/bin/tamsrow-proxy --vers 127.0.0.1:3306 --retard 1 [--port 3307]
// prints "port N" once it listens, relays until stopped (SIGINT, SIGTERM), then prints what
// the clients asked ("commandes N instructions N preparations N allers-retours N").
#include <sys/socket.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "support/proxylent.h"

namespace {

// Global because a signal handler receives only the signal's number: it writes to [1], the event
// loop reads from [0].
int g_signal[2] = {-1, -1};

// Limited to write(), which is async-signal-safe; quitting Qt from here would not be.
void surSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signal[1], &c, 1);
}

}  // namespace

// Returns 2 for unusable arguments, 1 when listening or the socket pair fails, otherwise the event
// loop's result.
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser ligne;
  ligne.setApplicationDescription(
      QStringLiteral("Relais retardé entre Tamsrow et son serveur MariaDB."));
  ligne.addHelpOption();
  const QCommandLineOption vers(QStringLiteral("vers"), QStringLiteral("Serveur (hôte:port)."),
                                QStringLiteral("adresse"));
  const QCommandLineOption retard(QStringLiteral("retard"),
                                  QStringLiteral("Retard de chaque paquet, dans chaque sens (ms)."),
                                  QStringLiteral("ms"), QStringLiteral("1"));
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("Port d'écoute (un port libre par défaut)."),
                                QStringLiteral("port"), QStringLiteral("0"));
  ligne.addOptions({vers, retard, port});
  ligne.process(app);
  const QString cible = ligne.value(vers);
  // The last colon separates the port, so a host may hold colons itself: "::1:3306" gives "::1"
  // and 3306. Without --vers the value is empty and the index -1, refused below along with an
  // empty host (index 0).
  const qsizetype deuxPoints = cible.lastIndexOf(QLatin1Char(':'));
  bool okPort = false, okRetard = false, okEcoute = false;
  const int portCible = cible.mid(deuxPoints + 1).toInt(&okPort);
  const int ms = ligne.value(retard).toInt(&okRetard);
  const int ecoute = ligne.value(port).toInt(&okEcoute);
  if (deuxPoints <= 0 || !okPort || !okRetard || ms < 0 || !okEcoute) {
    std::fprintf(stderr, "tamsrow-proxy : donnez --vers hôte:port et un retard en ms\n");
    return 2;
  }
  // The constructor returns only once the relay's thread has tried to listen, so the result can be
  // tested at once.
  Support::ProxyLent proxy(cible.left(deuxPoints), portCible, ms, ecoute);
  if (!proxy.ecoute()) {
    std::fprintf(stderr, "tamsrow-proxy : %s\n", qPrintable(proxy.erreur()));
    return 1;
  }
  // Comes before the handlers are installed, as they write to this pair.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signal) != 0) return 1;
  std::signal(SIGINT, surSignal);
  std::signal(SIGTERM, surSignal);
  QSocketNotifier arret(g_signal[0], QSocketNotifier::Read);
  QObject::connect(&arret, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
  // Printed once the handlers are in place: whoever waits for this line may send a signal straight
  // away and still get the counts.
  std::printf("port %d\n", proxy.port());
  // Into a pipe stdout is fully buffered; unflushed, the port would stay unseen while the loop
  // runs.
  std::fflush(stdout);
  const int r = app.exec();
  // Read while the proxy still exists; its destructor stops the relay's thread when main returns.
  const Support::ComptesProxy c = proxy.comptes();
  std::printf(
      "connexions %lld commandes %lld instructions %lld preparations %lld "
      "allers-retours %lld\n",
      static_cast<long long>(c.connexions), static_cast<long long>(c.commandes),
      static_cast<long long>(c.instructions), static_cast<long long>(c.preparations),
      static_cast<long long>(c.allersRetours));
  return r;
}

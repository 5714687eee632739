#pragma once
// A relay between the program and its MariaDB server that adds a delay to every packet, each
// way, as a shared base across a local network does (0.3 to 1 ms a trip), and counts what the
// client asks: the commands it sends, the statements among them and the round trips it waits
// for. Benchmarks measure through it (TAMSROW_BENCH_LATENCE), tests count the statements of a
// user action with it, and the command tamsrow-proxy puts it in front of the real program:
//   Support::ProxyLent proxy(serveur.hote, serveur.port, 1);   // 1 ms each way
//   QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
//   db.setPort(proxy.port());                                   // 127.0.0.1
//   proxy.remettreAZero(); ... ; proxy.comptes().instructions
// The relay runs in a thread of its own: the client's blocking calls never stall it.
#include <QString>
#include <memory>

class QThread;

namespace Support {

// What the clients sent since the relay started or was reset (MariaDB's protocol read:
// a command is a packet of sequence 0 after the login).
struct ComptesProxy {
  qint64 connexions = 0;
  qint64 commandes = 0;      // every command packet
  qint64 instructions = 0;   // statements run: text queries and executions of prepared ones
  qint64 preparations = 0;   // statements prepared
  qint64 allersRetours = 0;  // commands the client waits an answer for (not the closings)
};

class RelaisLent;

class ProxyLent {
 public:
  // Listens on 127.0.0.1 (a free port unless `portEcoute`) and relays every connection to
  // `hote`:`port`, each packet `retardMs` later, each way.
  ProxyLent(const QString &hote, int port, int retardMs, int portEcoute = 0);
  ~ProxyLent();
  ProxyLent(const ProxyLent &) = delete;
  ProxyLent &operator=(const ProxyLent &) = delete;

  bool ecoute() const { return m_port > 0; }
  QString erreur() const { return m_erreur; }
  int port() const { return m_port; }

  ComptesProxy comptes() const;
  void remettreAZero();
  // Cuts every connection it relays, as a server lost on the network: the clients' next
  // statement fails.
  void couper();

 private:
  std::unique_ptr<QThread> m_fil;
  RelaisLent *m_relais = nullptr;  // lives in m_fil
  int m_port = 0;
  QString m_erreur;
};

}  // namespace Support

#include "support/proxylent.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <deque>

namespace Support {

namespace {

// MariaDB's command bytes that matter for the counts.
constexpr unsigned char kQuit = 0x01, kRequete = 0x03, kPreparation = 0x16, kExecution = 0x17,
                        kDonneesLongues = 0x18, kFermeture = 0x19;

struct Compteurs {
  std::atomic<qint64> connexions{0}, commandes{0}, instructions{0}, preparations{0},
      allersRetours{0};
};

// One direction of a connection: what was read, handed to the other side once its delay
// has passed, in order.
class Sens : public QObject {
 public:
  Sens(QTcpSocket *de, QTcpSocket *vers, int retardMs, QObject *parent)
      : QObject(parent), m_de(de), m_vers(vers), m_retard(retardMs) {
    m_minuteur.setSingleShot(true);
    m_minuteur.setTimerType(Qt::PreciseTimer);
    connect(&m_minuteur, &QTimer::timeout, this, [this] { livrer(); });
    m_horloge.start();
  }

  // Bytes read from `de`, to be written to `vers`.
  void recevoir(const QByteArray &octets) {
    if (m_retard <= 0) {
      if (m_vers) m_vers->write(octets);
      return;
    }
    m_file.push_back({m_horloge.elapsed() + m_retard, octets});
    if (!m_minuteur.isActive()) planifier();
  }

 private:
  void planifier() {
    if (m_file.empty()) return;
    m_minuteur.start(int(qMax<qint64>(0, m_file.front().echeance - m_horloge.elapsed())));
  }
  void livrer() {
    const qint64 maintenant = m_horloge.elapsed();
    while (!m_file.empty() && m_file.front().echeance <= maintenant) {
      if (m_vers) m_vers->write(m_file.front().octets);
      m_file.pop_front();
    }
    planifier();
  }

  struct Paquet {
    qint64 echeance;
    QByteArray octets;
  };
  QPointer<QTcpSocket> m_de, m_vers;
  int m_retard;
  std::deque<Paquet> m_file;
  QTimer m_minuteur;
  QElapsedTimer m_horloge;
};

// Reads the client's side of the protocol: 3 bytes of length, 1 of sequence, the payload;
// a packet of sequence 0 is a command (the login packets come with sequence 1 and more).
class LecteurCommandes {
 public:
  explicit LecteurCommandes(Compteurs &c) : m_c(c) {}
  void lire(const QByteArray &octets) {
    for (qsizetype i = 0; i < octets.size();) {
      if (m_resteCorps > 0) {
        const qsizetype n = qMin<qsizetype>(m_resteCorps, octets.size() - i);
        if (m_attenteCommande && n > 0) compter(static_cast<unsigned char>(octets.at(i)));
        m_resteCorps -= n;
        i += n;
        continue;
      }
      m_entete.append(octets.at(i++));
      if (m_entete.size() < 4) continue;
      const auto o = [this](int k) { return quint32(static_cast<unsigned char>(m_entete.at(k))); };
      m_resteCorps = qint64(o(0) | (o(1) << 8) | (o(2) << 16));
      m_attenteCommande = o(3) == 0;
      m_entete.clear();
      if (m_resteCorps == 0 && m_attenteCommande) m_attenteCommande = false;
    }
  }

 private:
  void compter(unsigned char commande) {
    m_attenteCommande = false;
    ++m_c.commandes;
    if (commande == kRequete || commande == kExecution) ++m_c.instructions;
    if (commande == kPreparation) ++m_c.preparations;
    if (commande != kFermeture && commande != kDonneesLongues && commande != kQuit)
      ++m_c.allersRetours;
  }
  Compteurs &m_c;
  QByteArray m_entete;
  qint64 m_resteCorps = 0;
  bool m_attenteCommande = false;
};

}  // namespace

class RelaisLent : public QObject {
 public:
  RelaisLent(const QString &hote, int port, int retardMs)
      : m_hote(hote), m_port(port), m_retard(retardMs) {}

  // In the relay's thread: listens, and answers the port (0 with m_erreur on failure).
  int demarrer(int portEcoute) {
    m_serveur = new QTcpServer(this);
    connect(m_serveur, &QTcpServer::newConnection, this, [this] { accepter(); });
    if (!m_serveur->listen(QHostAddress::LocalHost, quint16(portEcoute))) {
      m_erreur = m_serveur->errorString();
      return 0;
    }
    return m_serveur->serverPort();
  }
  QString erreur() const { return m_erreur; }
  void couper() {
    for (const QPointer<QTcpSocket> &s : std::as_const(m_clients))
      if (s) s->abort();
    m_clients.clear();
  }
  Compteurs compteurs;

 private:
  void accepter() {
    while (QTcpSocket *client = m_serveur->nextPendingConnection()) {
      ++compteurs.connexions;
      m_clients << client;
      auto *serveur = new QTcpSocket(client);
      client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      auto *versServeur = new Sens(client, serveur, m_retard, client);
      auto *versClient = new Sens(serveur, client, m_retard, client);
      auto lecteur = std::make_shared<LecteurCommandes>(compteurs);
      // What the client sends before the server is reached waits in the socket.
      connect(serveur, &QTcpSocket::connected, client, [client, serveur, versServeur, lecteur] {
        // Only a connected socket takes the option (set before, it is dropped): without it the
        // tail of a long statement would wait for the server's delayed acknowledgement.
        serveur->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QByteArray o = client->readAll();
        if (o.isEmpty()) return;
        lecteur->lire(o);
        versServeur->recevoir(o);
      });
      connect(client, &QTcpSocket::readyRead, client, [client, serveur, versServeur, lecteur] {
        if (serveur->state() != QAbstractSocket::ConnectedState) return;
        const QByteArray o = client->readAll();
        lecteur->lire(o);
        versServeur->recevoir(o);
      });
      connect(serveur, &QTcpSocket::readyRead, client,
              [serveur, versClient] { versClient->recevoir(serveur->readAll()); });
      // Either side closing closes the other once what is on its way has gone.
      connect(serveur, &QTcpSocket::disconnected, client, [client] {
        QTimer::singleShot(0, client, [client] { client->disconnectFromHost(); });
      });
      connect(client, &QTcpSocket::disconnected, client, [client, serveur] {
        serveur->disconnectFromHost();
        client->deleteLater();
      });
      connect(serveur, &QTcpSocket::errorOccurred, client,
              [client](QAbstractSocket::SocketError) { client->disconnectFromHost(); });
      serveur->connectToHost(m_hote, quint16(m_port));
    }
  }

  QString m_hote;
  int m_port, m_retard;
  QTcpServer *m_serveur = nullptr;
  QList<QPointer<QTcpSocket>> m_clients;
  QString m_erreur;
};

ProxyLent::ProxyLent(const QString &hote, int port, int retardMs, int portEcoute)
    : m_fil(std::make_unique<QThread>()) {
  m_relais = new RelaisLent(hote, port, retardMs);
  m_relais->moveToThread(m_fil.get());
  QObject::connect(m_fil.get(), &QThread::finished, m_relais, &QObject::deleteLater);
  m_fil->start();
  QMetaObject::invokeMethod(
      m_relais, [this, portEcoute] { m_port = m_relais->demarrer(portEcoute); },
      Qt::BlockingQueuedConnection);
  if (m_port == 0) m_erreur = m_relais->erreur();
}

ProxyLent::~ProxyLent() {
  m_fil->quit();
  m_fil->wait();
}

ComptesProxy ProxyLent::comptes() const {
  const Compteurs &c = m_relais->compteurs;
  return {c.connexions.load(), c.commandes.load(), c.instructions.load(), c.preparations.load(),
          c.allersRetours.load()};
}

void ProxyLent::couper() {
  QMetaObject::invokeMethod(
      m_relais, [this] { m_relais->couper(); }, Qt::BlockingQueuedConnection);
}

void ProxyLent::remettreAZero() {
  Compteurs &c = m_relais->compteurs;
  c.commandes = 0;
  c.instructions = 0;
  c.preparations = 0;
  c.allersRetours = 0;
}

}  // namespace Support

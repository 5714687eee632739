#include "data/retourserveur.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "common/journal.h"
#include "data/base.h"
#include "data/echececriture.h"
#include "data/ouverturebase.h"
#include "data/verificationtls.h"

namespace Fonctionnel {

namespace {

// How long one knock waits for the server's greeting.
constexpr int kDelaiAccueilMs = 5000;
// The pause after a server whose certificate the check refused (30,000 ms by default).
std::atomic<int> g_pauseRefusMs{30000};
// A knocking nobody asked about for this long ends (the screens closed, the program ending).
constexpr qint64 kSansDemandeMs = 30000;

std::atomic<int> g_pauseMs{1000};

// One outage's knocking, shared with its worker.
struct Guet {
  std::atomic<bool> arret{false};
  std::atomic<bool> repond{false};
  std::atomic<bool> fini{false};   // the worker ended (answered, stopped, or left alone)
  std::atomic<qint64> demande{0};  // when BaseJoignable last asked (QDateTime ms)
  std::atomic<bool> refusNouveau{false};
  QMutex mutex;
  QString refus;  // the check's refusal, in French
  int perte = 0;  // the outage it looks for the end of (Sql::Pertes)
  bool refusDit = false;
};

std::shared_ptr<Guet> g_guet;

// Whether a MySQL server answers at `hote`:`port`: the first packet of its greeting (protocol 10)
// within the delay. An error packet (a server still starting, too many connections) is no
// answer yet.
// The waits go by slices, so that a program on its way out is not held by a silent server.
bool accueilRecu(const Guet &g, const QString &hote, quint16 port) {
  constexpr int kTranche = 200;
  QTcpSocket s;
  s.connectToHost(hote, port);
  QElapsedTimer t;
  t.start();
  while (!s.waitForConnected(kTranche))
    if (g.arret || t.elapsed() >= kDelaiAccueilMs || s.state() == QAbstractSocket::UnconnectedState)
      return false;
  QByteArray lu;
  while (lu.size() < 5) {
    if (s.bytesAvailable() == 0 && !s.waitForReadyRead(kTranche)) {
      if (g.arret || t.elapsed() >= kDelaiAccueilMs ||
          s.state() != QAbstractSocket::ConnectedState)
        return false;
      continue;
    }
    lu += s.read(5 - lu.size());
  }
  s.abort();
  return uchar(lu.at(4)) == 10;
}

void attendre(const Guet &g, int ms) {
  QElapsedTimer t;
  t.start();
  while (!g.arret && t.elapsed() < ms) QThread::msleep(20);
}

// The worker: knocks until the server answers (and passes the check), or the knocking is
// stopped.
void guetter(const std::shared_ptr<Guet> &g, const QString &hote, quint16 port,
             const Systeme::VerificationTLS &tls) {
  const auto fin = qScopeGuard([&g] { g->fini = true; });
  while (!g->arret && QDateTime::currentMSecsSinceEpoch() - g->demande < kSansDemandeMs) {
    int pause = g_pauseMs;
    if (accueilRecu(*g, hote, port)) {
      Systeme::ServeurVerifie vu;
      const Systeme::Avis verifie = Systeme::VerifierServeurMySQL(hote, port, tls, &vu);
      if (verifie) {
        g->repond = true;
        return;
      }
      // Greeted, then silent or full (a server still starting): knocked again as before.
      if (vu.injoignable) {
        attendre(*g, pause);
        continue;
      }
      {
        QMutexLocker verrou(&g->mutex);
        g->refus = verifie.message;
      }
      g->refusNouveau = true;
      pause = g_pauseRefusMs;
    }
    attendre(*g, pause);
  }
}

void arreter() {
  if (!g_guet) return;
  g_guet->arret = true;
  g_guet.reset();
}

void demarrer(const QString &hote, int port, const Systeme::VerificationTLS &tls) {
  // A program on its way out stops the knocking before the pool waits for its worker.
  static const bool sortieSuivie = [] {
    qAddPostRoutine(&arreter);
    return true;
  }();
  Q_UNUSED(sortieSuivie);
  auto g = std::make_shared<Guet>();
  g->perte = Sql::Pertes();
  g->demande = QDateTime::currentMSecsSinceEpoch();
  g_guet = g;
  Systeme::LogError(QStringLiteral("RetourServeur"), 0,
                    QStringLiteral("Attente du retour du serveur MySQL %1:%2").arg(hote).arg(port));
  QThreadPool::globalInstance()->start(
      [g, hote, port, tls] { guetter(g, hote, quint16(port), tls); });
}

}  // namespace

bool BaseJoignable() {
  if (!Sql::ServeurPerdu()) {
    arreter();
    return true;
  }
  QString hote;
  int port = 0;
  Systeme::VerificationTLS tls;
  if (!ServeurDistant(&hote, &port, &tls)) {
    arreter();
    return true;
  }
  // A knocking of an earlier outage, or one that ended without an answer, is started anew.
  if (g_guet && (g_guet->perte != Sql::Pertes() || (g_guet->fini && !g_guet->repond))) arreter();
  if (!g_guet) {
    demarrer(hote, port, tls);
    return false;
  }
  const std::shared_ptr<Guet> g = g_guet;
  g->demande = QDateTime::currentMSecsSinceEpoch();
  if (g->refusNouveau.exchange(false) && !g->refusDit) {
    g->refusDit = true;
    QString refus;
    {
      QMutexLocker verrou(&g->mutex);
      refus = g->refus;
    }
    if (AnnonceOuvertureTardive)
      AnnonceOuvertureTardive(refus);
    else
      Systeme::LogError(QStringLiteral("RetourServeur"), 0, refus);
  }
  if (!g->repond) return false;
  arreter();
  return RouvrirBase().isOpen();
}

void DefinirPauseRetour(int ms, int apresRefusMs) {
  g_pauseMs = ms;
  g_pauseRefusMs = apresRefusMs;
}

bool RetourGuette() {
  return bool(g_guet);
}

}  // namespace Fonctionnel

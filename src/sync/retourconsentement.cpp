#include "sync/retourconsentement.h"

#include <sys/socket.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "common/journal.h"

namespace {

QString retourConsentement_page(const QString &texte) {
  return QStringLiteral(
             "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Tamsrow</title>"
             "</head><body style=\"font-family: sans-serif\"><p>%1</p></body></html>")
      .arg(texte.toHtmlEscaped());
}

}  // namespace

RetourConsentement::RetourConsentement(const QString &etat, QObject *parent)
    : QObject(parent), m_serveur(new QTcpServer(this)), m_etat(etat) {
  connect(m_serveur, &QTcpServer::newConnection, this, &RetourConsentement::accepter);
  if (!m_serveur->listen(QHostAddress::LocalHost, 0))
    Systeme::LogDebug(QStringLiteral("Form2"), QStringLiteral("retour"), m_serveur->errorString());
}

RetourConsentement::~RetourConsentement() {
  fermer();
}

bool RetourConsentement::ecoute() const {
  return m_serveur->isListening();
}

QString RetourConsentement::adresse() const {
  return ecoute() ? QStringLiteral("http://127.0.0.1:%1/").arg(m_serveur->serverPort()) : QString();
}

void RetourConsentement::fermer() {
  m_serveur->close();
  const QList<QTcpSocket *> clients = m_clients.keys();
  m_clients.clear();
  for (QTcpSocket *s : clients) {
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }
}

void RetourConsentement::accepter() {
  while (QTcpSocket *s = m_serveur->nextPendingConnection()) {
    if (m_clients.size() >= kConnexionsMax) {
      s->abort();
      s->deleteLater();
      continue;
    }
    s->setReadBufferSize(4 * kLigneMax);  // the client waits rather than fill memory
    m_clients.insert(s, Client());
    connect(s, &QTcpSocket::readyRead, this, [this, s] { lire(s); });
    connect(s, &QTcpSocket::disconnected, this, [this, s] {
      m_clients.remove(s);
      s->deleteLater();
    });
    // A client that never ends its request is cut off.
    QTimer::singleShot(kDelaiMs, s, [this, s] {
      if (!m_clients.contains(s)) return;
      m_clients.remove(s);
      s->abort();
      s->deleteLater();
    });
  }
}

void RetourConsentement::lire(QTcpSocket *s) {
  auto it = m_clients.find(s);
  if (it == m_clients.end()) {
    s->readAll();  // an answered request: what it still sends goes
    return;
  }
  Client &c = *it;
  // Read a piece at a time, never more than a line may hold past what is kept.
  while (s->bytesAvailable() > 0) {
    c.tampon += s->read(kLigneMax + 2 - c.tampon.size());
    for (qsizetype fin; (fin = c.tampon.indexOf('\n')) >= 0;) {
      QByteArray ligne = c.tampon.left(fin);
      c.tampon.remove(0, fin + 1);
      if (ligne.endsWith('\r')) ligne.chop(1);
      if (!c.ligneLue) {
        c.ligne = ligne;
        c.ligneLue = true;
        continue;
      }
      if (ligne.isEmpty()) {  // the end of the headers: the request is whole
        const QByteArray requete = c.ligne;
        m_clients.remove(s);
        traiter(s, requete);
        return;
      }
      c.octetsEntetes += ligne.size();
      if (++c.lignesEntetes > kLignesEntetesMax || c.octetsEntetes > kEntetesMax) {
        m_clients.remove(s);
        repondre(s, 431, "Request Header Fields Too Large", QStringLiteral("Demande trop longue."));
        return;
      }
    }
    if (c.tampon.size() > kLigneMax) {
      m_clients.remove(s);
      if (c.ligneLue)
        repondre(s, 431, "Request Header Fields Too Large", QStringLiteral("Demande trop longue."));
      else
        repondre(s, 414, "URI Too Long", QStringLiteral("Demande trop longue."));
      return;
    }
  }
}

void RetourConsentement::traiter(QTcpSocket *s, const QByteArray &ligne) {
  const QList<QByteArray> morceaux = ligne.split(' ');
  if (morceaux.size() != 3 || morceaux.at(0) != "GET" || !morceaux.at(2).startsWith("HTTP/1.")) {
    repondre(s, 405, "Method Not Allowed", QStringLiteral("Demande refusée."));
    return;
  }
  const QByteArray cible = morceaux.at(1);
  const qsizetype point = cible.indexOf('?');
  const QByteArray chemin = point < 0 ? cible : cible.left(point);
  const QUrlQuery q(QString::fromLatin1(point < 0 ? QByteArray() : cible.mid(point + 1)));
  const QString etat = q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
  if (chemin != "/" || etat.isEmpty() || etat != m_etat) {
    // Not Google's answer to the consent this window asked for.
    repondre(s, 400, "Bad Request",
             QStringLiteral("Demande refusée : cette adresse n'attend que la réponse de Google à "
                            "la connexion demandée par Tamsrow."));
    return;
  }
  const QString code = q.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  if (!code.isEmpty()) {
    repondre(
        s, 200, "OK",
        QStringLiteral("Tamsrow a reçu l'autorisation de Google. Vous pouvez fermer cette page."));
    emit codeRecu(code);
    return;
  }
  repondre(s, 200, "OK",
           QStringLiteral("Google n'a pas donné l'autorisation. Revenez à Tamsrow pour "
                          "recommencer."));
  emit refusRecu(q.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded));
}

void RetourConsentement::repondre(QTcpSocket *s, int statut, const QByteArray &raison,
                                  const QString &texte) {
  const QByteArray corps = retourConsentement_page(texte).toUtf8();
  s->write("HTTP/1.1 " + QByteArray::number(statut) + ' ' + raison +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(corps.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + corps);
  s->flush();
  // The client may still be sending (a request cut off): the answer's end is told by closing
  // this side only, what it sends is read and dropped until it closes, or for two seconds at
  // most. Closing at once would reset the connection and lose the answer on its way.
  ::shutdown(int(s->socketDescriptor()), SHUT_WR);
  QTimer::singleShot(2000, s, [s] { s->abort(); });
}

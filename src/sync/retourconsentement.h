#pragma once
// The loopback address Google sends the consent back to: an HTTP listener on 127.0.0.1 (a port
// of the system's choice) that takes only what the consent brings. A request must name the
// random value the consent was asked with ("state"): any other gets a plain refusal page and
// changes nothing. A request line longer than kLigneMax, headers beyond kEntetesMax (or more
// than kLignesEntetesMax lines), or a client that takes more than kDelaiMs are answered and
// cut off, so that no request holds the program or fills its memory.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

class RetourConsentement : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kLigneMax = 8 * 1024;
  static constexpr qsizetype kEntetesMax = 16 * 1024;
  static constexpr int kLignesEntetesMax = 100;
  static constexpr int kConnexionsMax = 16;
  static constexpr int kDelaiMs = 10000;

  // Listens at once; `etat` is the value a request must give back.
  RetourConsentement(const QString &etat, QObject *parent = nullptr);
  ~RetourConsentement() override;

  bool ecoute() const;
  // "http://127.0.0.1:<port>/" (the redirect address of the consent), empty when not
  // listening.
  QString adresse() const;
  void fermer();

 signals:
  // Google's answer to the consent asked: a code, or its refusal ("access_denied"...).
  void codeRecu(const QString &code);
  void refusRecu(const QString &erreur);

 private:
  struct Client {
    QByteArray tampon;
    bool ligneLue = false;
    QByteArray ligne;
    int lignesEntetes = 0;
    qsizetype octetsEntetes = 0;
  };
  void accepter();
  void lire(QTcpSocket *s);
  void traiter(QTcpSocket *s, const QByteArray &ligne);
  void repondre(QTcpSocket *s, int statut, const QByteArray &raison, const QString &texte);

  QTcpServer *m_serveur = nullptr;
  QString m_etat;
  QHash<QTcpSocket *, Client> m_clients;
};

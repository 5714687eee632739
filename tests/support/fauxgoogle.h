#pragma once
// A stand-in for Google's sign-in and calendar servers, on 127.0.0.1, inside the test: the
// consent page (it sends the browser back to the loopback address with a code), the token
// endpoint (exchange, refresh, refusals), the calendar list and the events of each calendar
// (insert, update, read, delete, and the search by update date and private property, in
// pages). Calendar requests must carry a token it gave out, in a Bearer header; every request
// is recorded.
//
// It answers from the test's own event loop: the program's requests (which wait in a local
// event loop) reach it while the test code is blocked in the call.
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace Support {

class FauxGoogle : public QObject {
 public:
  FauxGoogle();
  ~FauxGoogle() override;

  bool disponible() const { return m_erreur.isEmpty(); }
  const char *erreur() const { return m_erreur.constData(); }
  // "http://127.0.0.1:<port>"; the consent page is adresse() + "/o/oauth2/auth", the token
  // endpoint adresse() + "/oauth2/v3/token", the API under adresse().
  QString adresse() const;

  // --- sign-in ---
  QString ClientId = QStringLiteral("client-essai.apps");
  QString ClientSecret = QStringLiteral("secret+essai/=");
  QString Code = QStringLiteral("4/code-essai");  // given at consent
  QString Rafraichissement = QStringLiteral("1//rafraichir");
  int ExpiresIn = 3600;
  bool RefuserConsentement = false;  // the user says no on the consent page
  QString DernierLoginHint;          // as the consent page received it
  // The proof key's challenge the consent was asked with (PKCE, method S256): the exchange of
  // its code must bring the verifier whose SHA-256 it is.
  QString DernierDefi, DerniereMethodeDefi;
  // Issues an access token (as the exchange does) and returns it.
  QString emettreJeton();
  QSet<QString> JetonsValides;

  // --- calendars and events ---
  struct Agenda {
    QString id, summary, accessRole;
  };
  QList<Agenda> Agendas;
  // The calendar list answered without its "items" member.
  bool ListeSansItems = false;
  // Events of each calendar by id (every member Google stores, "updated" in UTC).
  QMap<QString, QMap<QString, QJsonObject>> Evenements;
  int TaillePage = 250;  // events per page of a search
  // Answers forced whatever the request holds: "jeton", "liste", "insert", "update", "get",
  // "delete", "find" -> HTTP status.
  QMap<QString, int> StatutsForces;
  // An event put on the calendar as another client would (id given or made; created and
  // updated now unless given).
  QJsonObject ajouter(const QString &agenda, QJsonObject evenement);
  // The event cancelled on Google (deleted by another client).
  void annuler(const QString &agenda, const QString &id);
  // An event changed on Google by another client.
  void modifier(const QString &agenda, const QString &id, const QJsonObject &membres);

  // UTC now of the server (the program's clock by default).
  std::function<QDateTime()> horloge;

  struct Requete {
    QByteArray methode;
    QString chemin;      // decoded
    QString cheminBrut;  // as sent (percent-encoded)
    QUrlQuery parametres;
    QMap<QByteArray, QByteArray> entetes;  // names in lower case
    QByteArray corps;
    int statut = 0;  // the answer given
  };
  QList<Requete> Requetes;
  // The recorded requests of one kind ("POST /calendar..." prefix match on method + path).
  QList<Requete> requetes(const QByteArray &methode, const QString &debutChemin = {}) const;

 private:
  struct Reponse {
    Reponse(int s = 200, const QByteArray &c = {},
            const QByteArray &t = "application/json; charset=UTF-8", const QByteArray &l = {})
        : statut(s), corps(c), type(t), location(l) {}
    int statut;
    QByteArray corps;
    QByteArray type;
    QByteArray location;
  };
  void lire(QTcpSocket *s);
  Reponse traiter(Requete &r);
  Reponse consentement(const Requete &r);
  Reponse jeton(const Requete &r);
  Reponse calendrier(const Requete &r);
  QString maintenantTexte() const;
  QDateTime maintenant() const;

  QTcpServer *m_serveur = nullptr;
  QMap<QTcpSocket *, QByteArray> m_tampons;
  QByteArray m_erreur;
  int m_jetons = 0;
};

}  // namespace Support

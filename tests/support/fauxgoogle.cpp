/*
 * Plays the sign-in and calendar server for a test over plain HTTP on a loopback port. Bytes from
 * a socket gather in a buffer until a whole request is there; it is then parsed, routed to the
 * consent, token or calendar handler, recorded with the status it got, and answered on a
 * connection that closes afterwards. The handlers share the public members a test sets and reads:
 * the consent stores the challenge that the code exchange checks, the token handler fills the set
 * of tokens that calendar requests are checked against, and the test's own changes act on the same
 * event maps as the HTTP requests.
 */
#include "support/fauxgoogle.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUuid>
#include <algorithm>

#include "common/horloge.h"

namespace Support {

namespace {

// A status outside the list, such as a forced 503, goes out as "503 Status": HTTP clients go by
// the number, so the phrase need not be exact.
QByteArray texteStatut(int statut) {
  switch (statut) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    default:
      return "Status";
  }
}

QByteArray json(const QJsonObject &o) {
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray erreurJson(const char *code) {
  return json(QJsonObject{{QStringLiteral("error"), QString::fromLatin1(code)}});
}

// Text that is missing or unreadable gives an invalid date, which calendrier() takes as "no lower
// bound".
QDateTime lireUtc(const QString &t) {
  return QDateTime::fromString(t, Qt::ISODateWithMs).toUTC();
}

}  // namespace

FauxGoogle::FauxGoogle() {
  m_serveur = new QTcpServer(this);
  // Port 0 lets the system pick a free port, so several instances can run at once; adresse() reads
  // back the one chosen. On failure no signal is connected, and the stored text makes disponible()
  // false.
  if (!m_serveur->listen(QHostAddress::LocalHost, 0)) {
    m_erreur = "faux serveur Google : " + m_serveur->errorString().toUtf8();
    return;
  }
  connect(m_serveur, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *s = m_serveur->nextPendingConnection()) {
      m_tampons.insert(s, QByteArray());
      connect(s, &QTcpSocket::readyRead, this, [this, s] { lire(s); });
      // The buffer leaves the map before the socket dies, so no key points to a deleted socket.
      // deleteLater() is needed because this runs inside the socket's own signal.
      connect(s, &QTcpSocket::disconnected, this, [this, s] {
        m_tampons.remove(s);
        s->deleteLater();
      });
    }
  });
}

FauxGoogle::~FauxGoogle() = default;

QString FauxGoogle::adresse() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(m_serveur->serverPort());
}

QDateTime FauxGoogle::maintenant() const {
  return horloge ? horloge().toUTC() : Horloge::maintenant().toUTC();
}

// Fixed width, in UTC and with milliseconds, so that comparing two of these texts as strings also
// orders them in time; the event search sorts that way.
QString FauxGoogle::maintenantTexte() const {
  return maintenant().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// The first token is "ya29.jeton-1". ExpiresIn is merely announced to the client: a token is
// accepted until the test takes it out of JetonsValides.
QString FauxGoogle::emettreJeton() {
  const QString j = QStringLiteral("ya29.jeton-%1").arg(++m_jetons);
  JetonsValides.insert(j);
  return j;
}

// Fills in what is absent and keeps what the caller gave, so a test can place an event in the past
// through its own "updated". An event already stored under the same id is replaced. The completed
// event is returned, with its id.
QJsonObject FauxGoogle::ajouter(const QString &agenda, QJsonObject e) {
  if (e.value(QStringLiteral("id")).toString().isEmpty())
    e.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::Id128));
  if (!e.contains(QStringLiteral("created")))
    e.insert(QStringLiteral("created"), maintenantTexte());
  if (!e.contains(QStringLiteral("updated")))
    e.insert(QStringLiteral("updated"), maintenantTexte());
  if (!e.contains(QStringLiteral("status")))
    e.insert(QStringLiteral("status"), QStringLiteral("confirmed"));
  Evenements[agenda].insert(e.value(QStringLiteral("id")).toString(), e);
  return e;
}

// The event stays in the map, marked cancelled and freshly dated, so that a search by update date
// still reports the deletion. The id must exist: operator[] would otherwise create an event
// holding these two members alone.
void FauxGoogle::annuler(const QString &agenda, const QString &id) {
  QJsonObject &e = Evenements[agenda][id];
  e.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
  e.insert(QStringLiteral("updated"), maintenantTexte());
}

// Members are replaced whole, not merged: giving "start" drops whatever the old "start" object
// held. "updated" is written last and so wins over one passed in `membres`.
void FauxGoogle::modifier(const QString &agenda, const QString &id, const QJsonObject &membres) {
  QJsonObject &e = Evenements[agenda][id];
  for (auto it = membres.begin(); it != membres.end(); ++it) e.insert(it.key(), it.value());
  e.insert(QStringLiteral("updated"), maintenantTexte());
}

QList<FauxGoogle::Requete> FauxGoogle::requetes(const QByteArray &methode,
                                                const QString &debutChemin) const {
  QList<Requete> l;
  for (const Requete &r : Requetes)
    if (r.methode == methode && r.chemin.startsWith(debutChemin)) l << r;
  return l;
}

// Runs at each arrival of data, which may be a fragment of a request; until the request is
// complete it returns and leaves the bytes in the buffer.
void FauxGoogle::lire(QTcpSocket *s) {
  QByteArray &t = m_tampons[s];
  t += s->readAll();
  const int fin = t.indexOf("\r\n\r\n");
  if (fin < 0) return;
  // Splitting on the line feed leaves a carriage return at the end of the lines, which trimmed()
  // takes off below.
  const QList<QByteArray> lignes = t.left(fin).split('\n');
  Requete r;
  const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
  r.methode = premiere.value(0);
  const QUrl cible(QString::fromLatin1(premiere.value(1)));
  r.chemin = cible.path(QUrl::FullyDecoded);
  r.cheminBrut = cible.path(QUrl::FullyEncoded);
  // The query stays encoded here and values are decoded at lookup; an encoded "&" inside a value
  // would otherwise split it in two.
  r.parametres = QUrlQuery(cible.query(QUrl::FullyEncoded));
  for (int i = 1; i < lignes.size(); ++i) {
    const int deux = lignes.at(i).indexOf(':');
    if (deux > 0)
      r.entetes.insert(lignes.at(i).left(deux).trimmed().toLower(),
                       lignes.at(i).mid(deux + 1).trimmed());
  }
  const int longueur = r.entetes.value("content-length").toInt();
  // The 4 is the length of the blank line. With headers ending at 100 and a declared body of 20,
  // nothing is handled before 124 bytes have come. A missing length counts as 0.
  if (t.size() < fin + 4 + longueur) return;
  r.corps = t.mid(fin + 4, longueur);
  t.clear();
  const Reponse rep = traiter(r);
  // The request is recorded after its handling, so that its entry carries the status of the
  // answer.
  r.statut = rep.statut;
  Requetes << r;
  QByteArray sortie = "HTTP/1.1 " + QByteArray::number(rep.statut) + ' ' + texteStatut(rep.statut) +
                      "\r\nConnection: close\r\n";
  if (!rep.location.isEmpty()) sortie += "Location: " + rep.location + "\r\n";
  if (!rep.corps.isEmpty()) sortie += "Content-Type: " + rep.type + "\r\n";
  sortie += "Content-Length: " + QByteArray::number(rep.corps.size()) + "\r\n\r\n" + rep.corps;
  s->write(sortie);
  // Bytes still waiting are sent before the socket closes. The disconnection removes the buffer
  // that `t` refers to, so `t` must not be used from here on.
  s->disconnectFromHost();
}

FauxGoogle::Reponse FauxGoogle::traiter(Requete &r) {
  if (r.methode == "GET" && r.chemin == QLatin1String("/o/oauth2/auth")) return consentement(r);
  if (r.methode == "POST" && r.chemin == QLatin1String("/oauth2/v3/token")) return jeton(r);
  if (r.chemin.startsWith(QLatin1String("/calendar/v3/"))) {
    // The sign-in paths above need no token. Here 7 is the length of "Bearer ", and what follows
    // must be in JetonsValides, otherwise the answer is 401.
    const QByteArray auth = r.entetes.value("authorization");
    if (!auth.startsWith("Bearer ") || !JetonsValides.contains(QString::fromUtf8(auth.mid(7))))
      return {401, erreurJson("unauthorized")};
    return calendrier(r);
  }
  return {404, erreurJson("not_found")};
}

FauxGoogle::Reponse FauxGoogle::consentement(const Requete &r) {
  auto p = [&r](const char *cle) {
    return r.parametres.queryItemValue(QString::fromLatin1(cle), QUrl::FullyDecoded);
  };
  // Noted before the checks, so a test can look at what was received even when the request is
  // refused.
  DernierLoginHint = p("login_hint");
  DernierDefi = p("code_challenge");
  DerniereMethodeDefi = p("code_challenge_method");
  if (p("client_id") != ClientId || p("response_type") != QLatin1String("code"))
    return {400, erreurJson("invalid_request")};
  QUrl retour(p("redirect_uri"));
  if (retour.host() != QLatin1String("127.0.0.1")) return {400, erreurJson("invalid_redirect")};
  // Values are percent-encoded before they enter the query, since QUrlQuery reads "%" as the start
  // of an escape: the code "4/code-essai" is added as "4%2Fcode-essai".
  QUrlQuery q;
  if (RefuserConsentement)
    q.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
  else
    q.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(Code)));
  // The state goes back on refusal as well as on consent, so the client can match either outcome
  // to its request.
  q.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(p("state"))));
  retour.setQuery(q);
  Reponse rep{302, QByteArray("<html></html>"), "text/html", retour.toEncoded()};
  return rep;
}

FauxGoogle::Reponse FauxGoogle::jeton(const Requete &r) {
  // A forced status comes before the credentials are looked at, so it applies to exchange and
  // refresh alike.
  if (StatutsForces.contains(QStringLiteral("jeton")))
    return {StatutsForces.value(QStringLiteral("jeton")), erreurJson("invalid_grant")};
  const QUrlQuery f(QString::fromUtf8(r.corps));
  auto p = [&f](const char *cle) {
    return f.queryItemValue(QString::fromLatin1(cle), QUrl::FullyDecoded);
  };
  if (p("client_id") != ClientId || p("client_secret") != ClientSecret)
    return {401, erreurJson("invalid_client")};
  QJsonObject o{{QStringLiteral("expires_in"), ExpiresIn},
                {QStringLiteral("token_type"), QStringLiteral("Bearer")}};
  if (p("grant_type") == QLatin1String("authorization_code")) {
    // The host alone is compared, as the client's loopback port may vary. The code is not used up:
    // it can be exchanged again.
    if (p("code") != Code || QUrl(p("redirect_uri")).host() != QLatin1String("127.0.0.1"))
      return {400, erreurJson("invalid_grant")};
    // A code asked with a proof key goes only with its verifier.
    const QByteArray defi =
        QCryptographicHash::hash(p("code_verifier").toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The challenge is the one of the latest consent; when that consent brought none, no verifier
    // is asked for.
    if (!DernierDefi.isEmpty() && QString::fromLatin1(defi) != DernierDefi)
      return {400, erreurJson("invalid_grant")};
    o.insert(QStringLiteral("refresh_token"), Rafraichissement);
  } else if (p("grant_type") == QLatin1String("refresh_token")) {
    // The empty test matters when a test clears Rafraichissement: a request without a refresh
    // token would otherwise match it.
    if (p("refresh_token").isEmpty() || p("refresh_token") != Rafraichissement)
      return {400, erreurJson("invalid_grant")};
  } else {
    return {400, erreurJson("unsupported_grant_type")};
  }
  o.insert(QStringLiteral("access_token"), emettreJeton());
  return {200, json(o)};
}

FauxGoogle::Reponse FauxGoogle::calendrier(const Requete &r) {
  if (r.chemin == QLatin1String("/calendar/v3/users/me/calendarList")) {
    if (StatutsForces.contains(QStringLiteral("liste")))
      return {StatutsForces.value(QStringLiteral("liste")), erreurJson("forced")};
    if (ListeSansItems)
      return {200, json(QJsonObject{{QStringLiteral("kind"), QStringLiteral("calendar#calendarList")}})};
    QJsonArray items;
    for (const Agenda &a : Agendas)
      items.append(QJsonObject{{QStringLiteral("id"), a.id},
                               {QStringLiteral("summary"), a.summary},
                               {QStringLiteral("accessRole"), a.accessRole}});
    return {200, json(QJsonObject{{QStringLiteral("kind"), QStringLiteral("calendar#calendarList")},
                                  {QStringLiteral("items"), items}})};
  }
  static const QString prefixe = QStringLiteral("/calendar/v3/calendars/");
  if (!r.chemin.startsWith(prefixe)) return {404, erreurJson("not_found")};
  // The raw path keeps the calendar id encoded: "/" inside an id stays one segment.
  QStringList morceaux;
  // Split first, decode after: "a%2Fb/events/x" gives the calendar "a/b", then "events", then the
  // id "x".
  for (const QString &m : r.cheminBrut.mid(prefixe.size()).split(QLatin1Char('/')))
    morceaux << QUrl::fromPercentEncoding(m.toLatin1());
  const QString agenda = morceaux.value(0);
  if (morceaux.value(1) != QLatin1String("events") ||
      !std::any_of(Agendas.cbegin(), Agendas.cend(),
                   [&agenda](const Agenda &a) { return a.id == agenda; }))
    return {404, erreurJson("not_found")};
  // A reference into Evenements, so the changes made through ajouter() and annuler() below show in
  // it too.
  QMap<QString, QJsonObject> &evts = Evenements[agenda];
  const QString id = morceaux.value(2);
  // Consulted before the event is looked up in the update, get and delete cases, so a forced
  // status comes out whether or not the event exists.
  auto force = [this](const char *quoi, Reponse *rep) {
    const QString cle = QString::fromLatin1(quoi);
    if (!StatutsForces.contains(cle)) return false;
    *rep = {StatutsForces.value(cle), erreurJson("forced")};
    return true;
  };
  Reponse rep;
  if (r.methode == "GET" && id.isEmpty()) {
    if (force("find", &rep)) return rep;
    const QDateTime min =
        lireUtc(r.parametres.queryItemValue(QStringLiteral("updatedMin"), QUrl::FullyDecoded));
    const QString filtre =
        r.parametres.queryItemValue(QStringLiteral("privateExtendedProperty"), QUrl::FullyDecoded);
    QList<QJsonObject> l;
    for (const QJsonObject &e : evts) {
      // The bound is inclusive: an event updated exactly at updatedMin is kept. Cancelled events
      // are not left out.
      if (min.isValid() && lireUtc(e.value(QStringLiteral("updated")).toString()) < min) continue;
      if (!filtre.isEmpty()) {
        // The filter reads "key=value", cut at the first "=": "k=a=b" looks for the value "a=b"
        // under "k".
        const QString cle = filtre.section(QLatin1Char('='), 0, 0);
        const QString valeur = filtre.section(QLatin1Char('='), 1);
        const QJsonObject prive = e.value(QStringLiteral("extendedProperties"))
                                      .toObject()
                                      .value(QStringLiteral("private"))
                                      .toObject();
        if (prive.value(cle).toString() != valeur) continue;
      }
      l << e;
    }
    std::stable_sort(l.begin(), l.end(), [](const QJsonObject &a, const QJsonObject &b) {
      return a.value(QStringLiteral("updated")).toString() <
             b.value(QStringLiteral("updated")).toString();
    });
    // A page token is "p" and the index of its first event. With 600 events and pages of 250 the
    // tokens are "p250" and "p500", and the last page, of 100, carries none. A missing token reads
    // as 0.
    const int debut = r.parametres.queryItemValue(QStringLiteral("pageToken")).mid(1).toInt();
    QJsonArray items;
    for (int i = debut; i < l.size() && i < debut + TaillePage; ++i) items.append(l.at(i));
    QJsonObject o{{QStringLiteral("kind"), QStringLiteral("calendar#events")},
                  {QStringLiteral("items"), items}};
    if (debut + TaillePage < l.size())
      o.insert(QStringLiteral("nextPageToken"), QStringLiteral("p%1").arg(debut + TaillePage));
    return {200, json(o)};
  }
  if (r.methode == "POST" && id.isEmpty()) {
    if (force("insert", &rep)) return rep;
    QJsonObject e = QJsonDocument::fromJson(r.corps).object();
    const QString nouveau = e.value(QStringLiteral("id")).toString();
    // A cancelled event still holds its id, so inserting under that id again gives 409.
    if (!nouveau.isEmpty() && evts.contains(nouveau)) return {409, erreurJson("duplicate")};
    // These members belong to the server: whatever the client sent for them is dropped and
    // ajouter() sets them anew.
    e.remove(QStringLiteral("created"));
    e.remove(QStringLiteral("updated"));
    e.remove(QStringLiteral("status"));
    return {200, json(ajouter(agenda, e))};
  }
  if (id.isEmpty()) return {404, erreurJson("not_found")};
  const bool existe = evts.contains(id);
  const bool annule = existe && evts.value(id).value(QStringLiteral("status")).toString() ==
                                    QLatin1String("cancelled");
  if (r.methode == "PUT") {
    if (force("update", &rep)) return rep;
    // A cancelled event cannot be updated, yet GET still returns it and a second DELETE answers
    // 410.
    if (!existe || annule) return {404, erreurJson("not_found")};
    // The body replaces the event whole: a member it omits is gone, except the creation date
    // carried over from the old one.
    QJsonObject e = QJsonDocument::fromJson(r.corps).object();
    const QJsonObject ancien = evts.value(id);
    e.insert(QStringLiteral("id"), id);
    e.insert(QStringLiteral("created"), ancien.value(QStringLiteral("created")));
    e.insert(QStringLiteral("status"), QStringLiteral("confirmed"));
    e.insert(QStringLiteral("updated"), maintenantTexte());
    evts.insert(id, e);
    return {200, json(e)};
  }
  if (r.methode == "GET") {
    if (force("get", &rep)) return rep;
    if (!existe) return {404, erreurJson("not_found")};
    return {200, json(evts.value(id))};
  }
  if (r.methode == "DELETE") {
    if (force("delete", &rep)) return rep;
    if (!existe) return {404, erreurJson("not_found")};
    if (annule) return {410, erreurJson("deleted")};
    annuler(agenda, id);
    return {204, QByteArray()};
  }
  return {404, erreurJson("not_found")};
}

}  // namespace Support

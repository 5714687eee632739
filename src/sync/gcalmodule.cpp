/*
 * Carries out the calendar operations one request at a time, each function returning once it has
 * its answer. Event addresses are built from the current AgendaId at each call, so changing it
 * redirects the next request. Details of an outcome are left in the shared variables below, which
 * the next call overwrites: read them straight after the call. Sending, reading and searching rely
 * on GCalEvent for bodies and dates, and deleting local links combines a Google deletion with the
 * SyncGCal table.
 */
#include "sync/gcalmodule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"

namespace GCalModule {

QDateTime DerniereSynchro;
// Compared as text: an HTTP status such as "200", or an "erreur..." wording from postEvent. Empty
// after getdelEvent means that no answer came.
QString StatutRequete;
bool ListeRecue = false;
QString ReponseListe;
// Valid only when the last postEvent got a 200 whose body had an "updated" member.
QDateTime MiseAJourGoogle;

namespace {

using GoogleServices::ReponseHttp;

// Pages of one search at most (a guard against an answer that never ends).
constexpr int kPagesMax = 200;

// Makes an id fit in one path segment: "a@b" becomes "a%40b", and a "#" left as it is would start
// the fragment and cut the address short.
QString encoder(const QString &t) {
  return QString::fromLatin1(QUrl::toPercentEncoding(t));
}

QDateTime lireMiseAJour(const QByteArray &corps) {
  const QString t =
      QJsonDocument::fromJson(corps).object().value(QStringLiteral("updated")).toString();
  return t.isEmpty() ? QDateTime() : GCalEvent::LireDateGoogle(t);
}

}  // namespace

// `chemin` must begin with a slash, since those ending the base are removed.
QUrl AdresseApi(const QString &chemin) {
  QString base = GoogleServices::reglages().AdresseApi;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return QUrl(base + chemin);
}

QString CheminEvenements() {
  return QStringLiteral("/calendar/v3/calendars/") + encoder(principale().AgendaId) +
         QStringLiteral("/events");
}

// ListeRecue tells only that an answer came, whatever its status: a 401 sets it too, and its body
// goes into ReponseListe. Callers check `statut` for success.
ReponseHttp CalendarListReq() {
  ListeRecue = false;
  const ReponseHttp r = GoogleServices::Requete(
      "GET", AdresseApi(QStringLiteral("/calendar/v3/users/me/calendarList")));
  if (!r.recue) {
    Systeme::LogDebug(QStringLiteral("CalendarListReq"), QStringLiteral("resp"), r.erreur);
    return r;
  }
  ReponseListe = QString::fromUtf8(r.corps);
  ListeRecue = true;
  return r;
}

// `eventId` only chooses between insertion (empty) and update. The update address is built from
// evt.id, which must therefore be set.
void postEvent(GCalEvent &evt, const QString &eventId) {
  MiseAJourGoogle = QDateTime();
  const bool insertion = eventId.isEmpty();
  bool datesOk = false;
  const QString corps = insertion ? evt.evtToJson(&datesOk) : evt.MAJevtToJson(&datesOk);
  if (!datesOk) {
    StatutRequete = QStringLiteral("erreur date");
    return;
  }
  const QString chemin =
      CheminEvenements() + (insertion ? QString() : QLatin1Char('/') + encoder(evt.id));
  const ReponseHttp r = GoogleServices::Requete(insertion ? "POST" : "PUT", AdresseApi(chemin),
                                                corps.toUtf8(), "application/json; charset=utf-8");
  if (!r.recue) {
    Systeme::LogDebug(QStringLiteral("postEvent"), QStringLiteral("resp et reqresp vide"),
                      r.erreur);
    StatutRequete = QStringLiteral("erreur réponse vide");
    return;
  }
  if (r.statut == 200) {
    // Takes over the id Google gave. fromJson keeps UTC figures, so from here on the event's start
    // and end are no longer local times.
    if (insertion) evt.fromJson(QString::fromUtf8(r.corps));
    // Read from the body separately, because fromJson does not fill `updated`.
    MiseAJourGoogle = lireMiseAJour(r.corps);
    StatutRequete = QStringLiteral("200");
    return;
  }
  if (insertion) {
    Systeme::LogDebug(QStringLiteral("postEvent"), QStringLiteral("resp.BodyStr"),
                      QString::fromUtf8(r.corps));
    StatutRequete = QString::number(r.statut);
    return;
  }
  // An update keeps only 404 and 400 as numbers: a 403 gives "403" on an insertion but "erreur"
  // here.
  if (r.statut == 404 || r.statut == 400) {
    StatutRequete = QString::number(r.statut);
    Systeme::LogDebug(QStringLiteral("postEvent"), QStringLiteral("retourGoogle"), StatutRequete);
    Systeme::LogDebug(QStringLiteral("postEvent"), QStringLiteral("ReqResp"),
                      QString::fromUtf8(r.corps));
  } else {
    StatutRequete = QStringLiteral("erreur");
  }
}

std::optional<GCalEvent> getdelEvent(const QString &eventId, bool supprimer) {
  StatutRequete.clear();
  const ReponseHttp r =
      GoogleServices::Requete(supprimer ? "DELETE" : "GET",
                              AdresseApi(CheminEvenements() + QLatin1Char('/') + encoder(eventId)));
  if (!r.recue) {
    Systeme::LogDebug(QStringLiteral("getdelEvent"), QStringLiteral("http.LastErrorText"),
                      r.erreur);
    return std::nullopt;
  }
  if (r.statut == 200) {
    GCalEvent e;
    e.fromJson(QString::fromUtf8(r.corps));
    StatutRequete = QStringLiteral("200");
    return e;
  }
  StatutRequete = QString::number(r.statut);
  // A deletion answered 204 also ends here, with no event returned although it succeeded. Callers
  // judge a deletion by StatutRequete.
  return std::nullopt;
}

std::optional<QJsonObject> findEvents(const QString &numLoc, const QDateTime &depuis) {
  if (!GoogleServices::JetonValide()) {
    GoogleServices::getAuthToken(true);
    if (!GoogleServices::JetonValide())
      Systeme::AfficherMessage(QStringLiteral("Erreur connexion Google Calendar"));
  }
  const QDateTime limite = Horloge::maintenant().addDays(-28);
  // Never looks back more than 28 days: a `depuis` 40 days old, or an invalid one, is replaced by
  // the limit, while one 5 days old is used as it is.
  const QDateTime min = depuis.isValid() && depuis > limite ? depuis : limite;
  QList<QPair<QString, QString>> base{{QStringLiteral("updatedMin"), GCalEvent::TexteDateUTC(min)}};
  if (base.first().second.isEmpty())  // the skipped hour: an hour later is the same instant
    base.first().second = GCalEvent::TexteDateUTC(min.addSecs(3600));
  if (!numLoc.isEmpty())
    base.append({QStringLiteral("privateExtendedProperty"), QStringLiteral("NumLoc=") + numLoc});
  QJsonObject resultat;
  QJsonArray items;
  // Keeps apart an answer without "items" (empty object returned) and one whose array is empty.
  bool avecItems = false;
  QString page;
  QSet<QString> pagesVues;
  // All or nothing: a page that fails drops those already read and returns nullopt, so a partial
  // list never looks complete.
  for (int n = 0; n < kPagesMax; ++n) {
    // Starts again from `base` each round, so the address carries one pageToken at most.
    QList<QPair<QString, QString>> parametres = base;
    if (!page.isEmpty()) parametres.append({QStringLiteral("pageToken"), page});
    QUrl u = AdresseApi(CheminEvenements() + QLatin1Char('/'));
    u.setQuery(QString::fromLatin1(GoogleServices::EncoderParametres(parametres)));
    const ReponseHttp r = GoogleServices::Requete("GET", u);
    if (!r.recue) {
      Systeme::LogDebug(QStringLiteral("getdelEvent"), QStringLiteral("findEvents"), r.erreur);
      return std::nullopt;
    }
    if (r.statut != 200) {
      Systeme::LogDebug(QStringLiteral("findEvents"), QStringLiteral("resp.StatusCode"),
                        QString::number(r.statut));
      return std::nullopt;
    }
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(r.corps, &e);
    if (!d.isObject()) {
      Systeme::LogDebug(QStringLiteral("findEvents"), QStringLiteral("json"), e.errorString());
      return std::nullopt;
    }
    const QJsonObject o = d.object();
    if (o.value(QStringLiteral("items")).isArray()) {
      avecItems = true;
      for (const QJsonValue &v : o.value(QStringLiteral("items")).toArray()) items.append(v);
    }
    page = o.value(QStringLiteral("nextPageToken")).toString();
    // Every later page matters: a change left unread would never be asked for again.
    if (page.isEmpty()) break;
    // Catches a cycle of any length, such as A, B, A, and not just the same token twice running.
    if (pagesVues.contains(page)) {
      Systeme::LogDebug(QStringLiteral("findEvents"), QStringLiteral("nextPageToken"),
                        QStringLiteral("page déjà lue"));
      return std::nullopt;
    }
    pagesVues.insert(page);
    // Reached only when the 200th page announces yet another; a search ending exactly on that page
    // has already left the loop.
    if (n == kPagesMax - 1) return std::nullopt;
  }
  if (avecItems) resultat.insert(QStringLiteral("items"), items);
  return resultat;
}

bool AgendaDansListe(const QString &agendaId) {
  if (!GoogleServices::JetonValide()) GoogleServices::getAuthToken(true);
  const ReponseHttp r = CalendarListReq();
  // Tested after the request so that the shared list state is renewed even for an empty id. False
  // covers a failed request as well as an absent calendar.
  if (agendaId.isEmpty() || !r.recue || r.statut != 200) return false;
  const QJsonArray items =
      QJsonDocument::fromJson(r.corps).object().value(QStringLiteral("items")).toArray();
  for (const QJsonValue &v : items)
    if (v.toObject().value(QStringLiteral("id")).toString() == agendaId) return true;
  return false;
}

void VerifierAuthGoogle() {
  // Starts from the refused state, which stands if either token is missing; otherwise the error is
  // cleared and checkAuth() decides.
  GoogleServices::ErreurAuthentification = true;
  GoogleServices::AuthentificationOk = false;
  const Principale &p = principale();
  if (!p.GoogleJetonRafraichissement.isEmpty() && !p.GoogleJetonAcces.isEmpty()) {
    GoogleServices::ErreurAuthentification = false;
    GoogleServices::checkAuth();
  }
}

void SupprimerCopiesGoogle(const QString &numEvt) {
  if (!Fonctionnel::TableExiste(QStringLiteral("SyncGCal"))) return;
  Principale &p = principale();
  bool ok = false;
  const QList<QVariantMap> liens = Sql::lignes(
      QStringLiteral("SELECT AgendaId, EventId FROM SyncGCal WHERE NumEvt = ? AND Deleted = ?"),
      {numEvt, false}, &ok);
  if (!ok || liens.isEmpty()) return;
  const QString agendaCourant = p.AgendaId;
  const bool compteActif =
      Parametres::Coche(QStringLiteral("UseGoogleAccount")) && !p.GoogleJetonAcces.isEmpty();
  // Marks all live links of numEvt at once, not just the current one. The loop still handles the
  // others, because `liens` was loaded beforehand and the DELETE below does not test Deleted.
  auto marquer = [&numEvt] {
    Sql::executer(QStringLiteral("UPDATE SyncGCal SET Deleted = ?, DtMaj = ? WHERE NumEvt = ? "
                                 "AND Deleted = ?"),
                  {true, Horloge::maintenant(), numEvt, false});
  };
  for (const QVariantMap &lien : liens) {
    const QString agenda = lien.value(QStringLiteral("AgendaId")).toString();
    const QString evt = lien.value(QStringLiteral("EventId")).toString();
    // Another user's calendar: its owner's token is not here; the owner's run deletes it.
    if (!compteActif || agenda.isEmpty() || agenda != agendaCourant) {
      marquer();
      continue;
    }
    // Checked for each link, as the token may expire during a long series.
    if (!GoogleServices::JetonValide()) GoogleServices::getAuthToken(true);
    getdelEvent(evt, true);
    // Other outcomes, no answer included, keep the row and mark it as deleted instead of losing
    // track of the Google copy.
    if (StatutRequete == QLatin1String("200") || StatutRequete == QLatin1String("204"))
      Sql::executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND EventId = ?"),
                    {agenda, evt});
    else
      marquer();
  }
  p.AgendaId = agendaCourant;
}

}  // namespace GCalModule

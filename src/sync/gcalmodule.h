#pragma once
// Requests to the Google Calendar API (version 3) on behalf of the current user: the account's
// calendars, the events of the calendar in use changed since a date, one event read, inserted,
// updated or deleted, and the removal of the Google copies of one local event.
//
// The calendar in use and the account's calendars are held in principale() (AgendaId,
// GoogleAgenda, ListeAgenda, ListeAgendasIds); the outcome of the last request in the
// variables below, which callers read right after the call. A request never throws: a failure
// shows as an empty result, a status text, or ListeRecue false, with a debug trace line.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "sync/gcalevent.h"
#include "sync/googleservices.h"

namespace GCalModule {

// From when the synchronisation takes changes; invalid or 01/01/1900: no run yet since the
// program started or since the account was changed.
extern QDateTime DerniereSynchro;
// Outcome of the last postEvent or getdelEvent: "200" success, the HTTP status as text,
// "erreur", "erreur réponse vide", "erreur date" (a date in the hour skipped by daylight
// time: nothing was sent), or empty (getdelEvent without answer).
extern QString StatutRequete;
// The last calendar-list request got an answer (whatever its status), and its body.
extern bool ListeRecue;
extern QString ReponseListe;
// Google's "updated" stamp (local time) of the last successful insert or update; invalid
// when the answer gave none.
extern QDateTime MiseAJourGoogle;

// The calendar list of the account.
GoogleServices::ReponseHttp CalendarListReq();
// Inserts `evt` (eventId empty; on success the record takes Google's answer) or updates the
// Google event of evt.id (eventId not empty). Outcome in StatutRequete.
void postEvent(GCalEvent &evt, const QString &eventId);
// Reads (supprimer false) or deletes (true) one event of the calendar in use; the event read,
// or nothing.
std::optional<GCalEvent> getdelEvent(const QString &eventId, bool supprimer);
// The events of the calendar in use changed since the later of `depuis` and 28 days ago,
// every page of the answer gathered into one object with the array "items" (no "items" when
// Google's answer had none). With `numLoc`, only the events of that private NumLoc. Nothing
// when a page could not be read.
std::optional<QJsonObject> findEvents(const QString &numLoc, const QDateTime &depuis);
// Whether `agendaId` is the id of one of the account's calendars (an empty id never is).
bool AgendaDansListe(const QString &agendaId);
// Prepares the sign-in flags and tests the held token.
void VerifierAuthGoogle();
// Removes the Google copies of local event `numEvt` (what the operation SupprEvtGoogle of
// events/ is bound to). A copy in the current user's calendar is
// deleted at once; a copy in another calendar (whose owner's token this copy does not hold),
// or a deletion that failed, leaves the event's live links marked Deleted, for the owner's
// next synchronisation to send.
void SupprimerCopiesGoogle(const QString &numEvt);

// The address of a path under the API.
QUrl AdresseApi(const QString &chemin);
// "/calendar/v3/calendars/<calendar>/events" for the calendar in use (the id encoded).
QString CheminEvenements();

}  // namespace GCalModule

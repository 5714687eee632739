#pragma once
// The two-way synchronisation of the current user's planned events with one Google calendar
// (the one of principale().AgendaId): the pending deletions are sent, Google's changes are
// taken in (new events, links to equal local events, updates, deletions after a question),
// then the local events changed since they were last paired are sent to Google.
//
// Pairs of a local event and its Google copy are rows of SyncGCal (AgendaId, EventId, NumEvt,
// DtMaj, Deleted). A run shows "Synchro agenda Google" on the status line; requests go out
// while window events keep running, and a second start while one runs is refused. It never
// runs in the hidden "Auto" copy.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "sync/gcalevent.h"

namespace GCalModule {

// One live link row of the calendar.
struct LienGoogle {
  QString EventId;
  QString NumEvt;
  QDateTime DtMaj;
};

// What one run hands to the work on each event.
struct ContexteSynchro {
  QString AgendaId;
  QList<LienGoogle> Liens;   // live links of the calendar (kept up to date by the run)
  QStringList Suppressions;  // local events the user agreed to delete
  QStringList EnAttente;     // Google copies whose deletion is still pending (not taken in)
  QDateTime Debut;           // start of the run
  QDateTime FinFenetre;      // end of the window of local events (start + 30 days)
};

// The whole run. False when it did not start (already running, "Auto" copy) or ended early
// (no SyncGCal table).
bool SynchroAgendaGoogle();
bool SynchroEnCours();

// One event read from Google taken into the base.
void IntegrerEvenementGoogle(ContexteSynchro &c, const GCalEvent &evt);
// One local event (a row with Num, NumSoc, Detail, DateEvenement, DateCreationEvt, dtmaj)
// sent to Google.
void EnvoyerEvenementGoogle(ContexteSynchro &c, const QVariantMap &evenement);

// The local text of a Google event before its title line: the description and the lines of
// what it lacks ("Lieu: ", "Durée: pendant <n> mn", "Participants: ", "Evènement privé").
QString TexteEvenementGoogle(const GCalEvent &evt);
// The Google event a local event gives (before its id and its request): title, place,
// description, visibility, colour and dates. False when its action type is not sent to Google.
bool EvenementPourGoogle(const QVariantMap &evenement, const QString &raisonSociale,
                         GCalEvent *evt);
// The Google colour of an action type ("" when the type is not sent).
QString CouleurGoogle(const QString &typeAction, const QString &detail);

// The progress file each complete run appends to.
QString FichierSuivi();

}  // namespace GCalModule

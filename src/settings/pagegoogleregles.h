#pragma once
// The Google half of section 13 without its widgets: the shape of the account text, the
// calendar list read from Google's answer, the first calendar selected, the link table
// SyncGCal, and what the page asks of the Google synchronisation (bound at start-up, since
// settings/ cannot link sync/). Every Google request goes through these services, which run
// it off the window's thread and call back on it.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"

namespace PageGoogle {

// An answer of Google's calendar list.
struct ReponseListe {
  bool recue = false;  // an HTTP answer came
  int statut = 0;
  QByteArray corps;
};

using FinListe = std::function<void(const ReponseListe &)>;
struct Services {
  // The account's calendar list (token refreshed when expired); the answer on the window's
  // thread, not called once `contexte` is gone.
  Operation<void(QObject *contexte, FinListe fin)> listeAgendas{"PageGoogle::listeAgendas"};
  // The token test: afterwards authentificationOk() / erreurAuthentification() tell the outcome.
  Operation<void(QObject *contexte, FinListe fin)> verifierAuth{"PageGoogle::verifierAuth"};
  Operation<bool()> authentificationOk{"PageGoogle::authentificationOk"};
  Operation<bool()> erreurAuthentification{"PageGoogle::erreurAuthentification"};
  // Opens the consent window for `compte`; fin(true) once Google sent a code back to it,
  // fin(false) when it was closed. Returns what closes it (cancel, time-out).
  Operation<std::function<void()>(const QString &compte, std::function<void(bool)> fin)>
      consentement{"PageGoogle::consentement"};
  // Exchanges the code received for a token; fin(true) when one was obtained.
  Operation<void(QObject *contexte, std::function<void(bool)> fin)> echangerCode{
      "PageGoogle::echangerCode"};
  // Forgets the token.
  Operation<void()> effacerJeton{"PageGoogle::effacerJeton"};
  // No synchronisation run since the account changed (the last run's date cleared).
  Operation<void()> oublierDerniereSynchro{"PageGoogle::oublierDerniereSynchro"};
  // Whether the installation's client id and secret are known (the settings over the file).
  Operation<bool()> clientDefini{"PageGoogle::clientDefini"};
  // The text "Se connecter" shows when they are not.
  Operation<QString()> messageSansClient{"PageGoogle::messageSansClient"};
};
// The services, bound at start-up (one member at a time); tests unbind them with
// RegistreOperations::DelierEspace("PageGoogle::").
Services &services();
// The longest wait for the consent in the browser (5 minutes; tests shorten it).
int &DelaiConsentementMs();

// The text has an "@" and its last "." comes after its first "@".
bool AdresseGoogle(const QString &texte);

// The account text no longer looks like an address: the token, the calendar in use and the
// account's calendars are forgotten.
void OublierCompte();

// What the reading of a calendar list answer did.
enum class Lecture {
  SansReponse,  // no answer, an empty one, or an error status: the lists as they were
  SansItems,    // no "items" array: the lists emptied
  Vide,         // an empty "items" array: the lists emptied, the calendar in use kept
  Remplie       // the calendars the account owns put in the lists (maybe none)
};
// Fills principale().ListeAgenda and ListeAgendasIds with the calendars whose "accessRole" is
// exactly "owner", in the answer's order.
Lecture LireListe(const ReponseListe &r);
// The first calendar of the lists becomes the calendar in use (empty when there is none).
void ChoisirPremier();
// The lists read and, unless the answer held an empty "items" array, the first calendar
// selected: the end of "Se connecter" and of the reload.
Lecture AppliquerListe(const ReponseListe &r);

// Whether calendar `id` is in a list answer: 1 yes, 0 no (a list was read), -1 no usable
// answer.
int AgendaDansReponse(const ReponseListe &r, const QString &id);

// The link table of the Google synchronisation, made on the base in use when missing. Not ok
// (with the message "Echec de la création de la table 'SyncGCal'.") when it is still missing.
Systeme::Avis CreerSyncGCal();

}  // namespace PageGoogle

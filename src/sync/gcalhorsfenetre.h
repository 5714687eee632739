#pragma once
// The Google requests of the settings page, made without the window waiting: each runs in a
// worker thread of the program's pool with copies of what it needs (addresses, tokens), and
// its outcome is taken on the window's thread (renewed token, sign-in flags, the calendar list
// state of GCalModule) before the caller's continuation runs there.
#include <QObject>
#include <QString>
#include <functional>

#include "sync/googleservices.h"

namespace GCalHorsFenetre {

// The account's calendar list, as GCalModule::CalendarListReq gives it (ListeRecue and
// ReponseListe set), the token refreshed first when it has expired (its failure sets
// ErreurAuthentification as getAuthToken does). `fin` is not called once `contexte` is gone.
void ListeAgendas(QObject *contexte, std::function<void(const GoogleServices::ReponseHttp &)> fin);

// The token test of "Se connecter" (GCalModule::VerifierAuthGoogle): no token held sets
// ErreurAuthentification at once; otherwise the calendar list is asked as above and the flags
// follow its answer (200 signed in, 401 refused). `fin` gets the list answer.
void VerifierAuth(QObject *contexte, std::function<void(const GoogleServices::ReponseHttp &)> fin);

// Exchanges GoogleServices::CodeAutorisation for a token (getAuthToken(false)); fin(true) when
// a token was obtained.
void EchangerCode(QObject *contexte, std::function<void(bool)> fin);

// Tells when no request of this file is running any more (tests, the end of the program).
int RequetesEnCours();

}  // namespace GCalHorsFenetre

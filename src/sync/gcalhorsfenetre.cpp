/*
 * Runs the token and calendar list requests in pool threads so that the window never waits. Each
 * entry point copies settings and tokens on the calling thread, and the worker uses only that
 * copy. The result is then posted to the application object's thread, where the shared sign-in and
 * list state is updated before the caller's function runs. That last step depends on a running
 * event loop.
 */
#include "sync/gcalhorsfenetre.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <atomic>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "sync/gcalmodule.h"

namespace GCalHorsFenetre {

using GoogleServices::ReponseHttp;

namespace {

// Goes up before the worker is queued and down once its result is handled on the application's
// thread, so a finished request still waiting in the event queue counts as running.
std::atomic<int> g_gcalHorsFenetreEnCours{0};

// What a worker needs, copied on the window's thread.
struct GCalHorsFenetreCopie {
  GoogleServices::Reglages reglages;
  QString acces, rafraichissement, code, retour, verificateur;
  bool rafraichir = false;  // the token has expired: refreshed before the list
};

// Must run before the worker starts, on the thread that changes these globals. Whether the token
// needs refreshing is also decided here, not when the worker gets its turn.
GCalHorsFenetreCopie gcalHorsFenetre_copie() {
  GCalHorsFenetreCopie c;
  c.reglages = GoogleServices::reglages();
  const Principale &p = principale();
  c.acces = p.GoogleJetonAcces;
  c.rafraichissement = p.GoogleJetonRafraichissement;
  c.code = GoogleServices::CodeAutorisation;
  c.retour = GoogleServices::AdresseRetour;
  c.verificateur = GoogleServices::VerificateurCode;
  c.rafraichir = !GoogleServices::JetonValide();
  return c;
}

// The empty text takes the place where the list request passes its access token: this request is
// the one that obtains it.
ReponseHttp gcalHorsFenetre_jeton(const GCalHorsFenetreCopie &c, bool rafraichir) {
  return GoogleServices::RequeteAutonome(
      "POST", QUrl(c.reglages.AdresseJeton),
      GoogleServices::FormulaireJeton(c.reglages, rafraichir, c.rafraichissement, c.code, c.retour,
                                      c.verificateur),
      "application/x-www-form-urlencoded", QString(), c.reglages.DelaiMs);
}

// Runs `travail` in a worker, then `suite` on the window's thread while `contexte` lives.
template <class R>
void gcalHorsFenetre_lancer(QObject *contexte, std::function<R()> travail,
                            std::function<void(const R &)> suite) {
  QPointer<QObject> garde(contexte);
  // Counted before start(); otherwise the count could read zero while the work is still queued.
  ++g_gcalHorsFenetreEnCours;
  QThreadPool::globalInstance()->start(
      [travail = std::move(travail), suite = std::move(suite), garde]() {
        const R resultat = travail();
        // Posted to the application object and not to `contexte`, which may be destroyed
        // meanwhile; the count must go down even then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [suite, garde, resultat] {
              --g_gcalHorsFenetreEnCours;
              // If `contexte` is gone the whole continuation is skipped, including its update of
              // the shared state.
              if (garde) suite(resultat);
            },
            Qt::QueuedConnection);
      });
}

// `jeton` means something only when `rafraichi` is true; `liste` is filled in both cases.
struct GCalHorsFenetreListe {
  bool rafraichi = false;
  ReponseHttp jeton;
  ReponseHttp liste;
};

// The refresh (when due) and the list, in the worker.
std::function<GCalHorsFenetreListe()> gcalHorsFenetre_travailListe() {
  // Copied when this function is called; the returned function captures the copy and runs later in
  // the worker.
  const GCalHorsFenetreCopie c = gcalHorsFenetre_copie();
  return [c] {
    GCalHorsFenetreListe r;
    QString acces = c.acces;
    if (c.rafraichir) {
      r.rafraichi = true;
      r.jeton = gcalHorsFenetre_jeton(c, true);
      // The new access token, read as the window's thread will read it.
      if (r.jeton.recue && r.jeton.statut == 200) {
        const QJsonObject o = QJsonDocument::fromJson(r.jeton.corps).object();
        const QString nouveau = o.value(QStringLiteral("access_token")).toString();
        // After a failed refresh, or an answer without a token, the list is still requested with
        // the old token, and its status shows the result.
        if (!nouveau.isEmpty()) acces = nouveau;
      }
    }
    QUrl adresse(c.reglages.AdresseApi);
    {
      // Builds the same address as GCalModule::AdresseApi, but from the copied settings, since
      // that function reads the shared ones.
      QString base = c.reglages.AdresseApi;
      while (base.endsWith(QLatin1Char('/'))) base.chop(1);
      adresse = QUrl(base + QStringLiteral("/calendar/v3/users/me/calendarList"));
    }
    r.liste = GoogleServices::RequeteAutonome("GET", adresse, {}, {}, acces, c.reglages.DelaiMs);
    return r;
  };
}

// Takes the outcome on the window's thread as CalendarListReq and getAuthToken do.
void gcalHorsFenetre_appliquer(const GCalHorsFenetreListe &r) {
  // Done whatever became of the list, so a renewed token is kept even if the second request
  // failed.
  if (r.rafraichi) GoogleServices::AppliquerReponseJeton(r.jeton, true);
  // Without an answer ReponseListe keeps its previous text, so ListeRecue must be tested before
  // reading it.
  GCalModule::ListeRecue = r.liste.recue;
  if (r.liste.recue)
    GCalModule::ReponseListe = QString::fromUtf8(r.liste.corps);
  else
    Systeme::LogDebug(QStringLiteral("CalendarListReq"), QStringLiteral("resp"), r.liste.erreur);
}

}  // namespace

void ListeAgendas(QObject *contexte, std::function<void(const ReponseHttp &)> fin) {
  // Reset at once, so that the previous list does not pass for the new one while the request runs.
  GCalModule::ListeRecue = false;
  gcalHorsFenetre_lancer<GCalHorsFenetreListe>(contexte, gcalHorsFenetre_travailListe(),
                                               [fin](const GCalHorsFenetreListe &r) {
                                                 gcalHorsFenetre_appliquer(r);
                                                 fin(r.liste);
                                               });
}

void VerifierAuth(QObject *contexte, std::function<void(const ReponseHttp &)> fin) {
  GoogleServices::ErreurAuthentification = true;
  GoogleServices::AuthentificationOk = false;
  const Principale &p = principale();
  if (p.GoogleJetonRafraichissement.isEmpty() || p.GoogleJetonAcces.isEmpty()) {
    QPointer<QObject> garde(contexte);
    // Posted rather than called directly: `fin` runs after VerifierAuth has returned here too, as
    // it does when a request is made.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fin, garde] {
          if (garde) fin(ReponseHttp());
        },
        Qt::QueuedConnection);
    return;
  }
  GoogleServices::ErreurAuthentification = false;
  GCalModule::ListeRecue = false;
  gcalHorsFenetre_lancer<GCalHorsFenetreListe>(
      contexte, gcalHorsFenetre_travailListe(), [fin](const GCalHorsFenetreListe &r) {
        gcalHorsFenetre_appliquer(r);
        const ReponseHttp &l = r.liste;
        if (l.recue && l.statut == 200) {
          GoogleServices::AuthentificationOk = true;
          GoogleServices::ErreurAuthentification = false;
        } else if (l.recue && (l.statut == 400 || l.statut == 401)) {
          // Only 401 raises the error flag here. With 400, another status such as 500, or no
          // answer, it stays as the refresh left it, and AuthentificationOk remains false.
          if (l.statut == 401) GoogleServices::ErreurAuthentification = true;
          GoogleServices::AuthentificationOk = false;
          Systeme::LogDebug(QStringLiteral("checkAuth"), QStringLiteral("resp.StatusCode"),
                            QString::number(l.statut));
        }
        fin(l);
      });
}

void EchangerCode(QObject *contexte, std::function<void(bool)> fin) {
  GoogleServices::AuthentificationOk = false;
  const GCalHorsFenetreCopie c = gcalHorsFenetre_copie();
  // No list is requested here: the worker sends only the code exchange, and applying its answer
  // supplies the bool given to `fin`.
  gcalHorsFenetre_lancer<ReponseHttp>(
      contexte, [c] { return gcalHorsFenetre_jeton(c, false); },
      [fin](const ReponseHttp &r) { fin(GoogleServices::AppliquerReponseJeton(r, false)); });
}

int RequetesEnCours() {
  return g_gcalHorsFenetreEnCours.load();
}

}  // namespace GCalHorsFenetre

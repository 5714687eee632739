#pragma once
// The current user's Google sign-in: the installation's settings for Google (client id and
// secret, Google's addresses), the token requests (exchange of the consent code, refresh),
// the token test, and the one way every Google request goes out.
//
// The token itself is held in principale() (GoogleJetonAcces, GoogleJetonRafraichissement,
// GoogleExpiration, GoogleTypeJeton, GoogleChampCinq) and stored in the Secrets store only.
// It travels in an "Authorization: Bearer" header, never in an address, and never reaches a
// log: failures are written to the debug trace without token, secret or form.
//
// Requests run on the network while window events keep running (the caller waits in a local
// event loop, never in a sleep); the transfer gives up after Reglages::delaiMs.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

namespace GoogleServices {

// --- settings of the installation ------------------------------------------------------------
// The client id and secret that the installation registered with Google come from the
// settings (the shared "GoogleClientId", and "GoogleClientSecret" from the Secrets store),
// typed on the Google page of the settings window. "Google.ini" in the program's common folder
// (Plateforme::DossierTamsrowV5()), section [Google], may hold them too (ClientId,
// ClientSecret), with Google's addresses (AdresseConsentement, AdresseJeton, AdresseApi) and
// DelaiMs; the settings win over the file. The client id and secret have no default.
struct Reglages {
  QString ClientId;
  QString ClientSecret;
  QString AdresseConsentement = QStringLiteral("https://accounts.google.com/o/oauth2/auth");
  QString AdresseJeton = QStringLiteral("https://www.googleapis.com/oauth2/v3/token");
  QString AdresseApi = QStringLiteral("https://www.googleapis.com");
  int DelaiMs = 30000;
};
// The settings in use (the file read on first use, the client of the settings put over it;
// tests may set them).
Reglages &reglages();
// Reads the file again.
void ChargerReglages();
QString FichierReglages();
// Whether a client id and its secret are known: without them Google refuses every sign-in.
bool ClientDefini();
// What "Se connecter" says when they are missing.
QString MessageSansClient();

// --- sign-in state -----------------------------------------------------------------------------
extern QString CodeAutorisation;     // the code the consent window received
extern bool AuthentificationOk;      // the last token answer or test succeeded
extern bool ErreurAuthentification;  // Google refused the token, or a sign-in is needed
extern bool ConsentementTermine;     // the consent window received a code or was closed
// The loopback address Google sent the consent back to (the exchange must name it).
extern QString AdresseRetour;
// The proof key's secret (PKCE, RFC 7636) the consent was asked with: the exchange sends it.
extern QString VerificateurCode;

// The cleared expiry: 01/01/1900.
QDateTime ExpirationVide();

// Exchanges CodeAutorisation (rafraichir false) or refreshes the token (true). True on
// success; on failure the held tokens are kept and ErreurAuthentification is set.
bool getAuthToken(bool rafraichir);
// An access token is held and the clock is before its expiry.
bool JetonValide();
// Tests the held token against the calendar list (refreshing it first when expired).
bool checkAuth();
// Forgets the token (the flags are kept).
void EffacerJeton();
// Loads the Google state of the user whose settings text is given (token, calendar, the
// UseGoogleAccount setting); an empty text changes nothing.
void LireParamGoogle(const QString &parametres);

// --- the consent -------------------------------------------------------------------------------
// Opens the consent page; by default the desktop's browser. Tests replace it.
using Navigateur = std::function<void(const QUrl &adresse)>;
void DefinirNavigateur(Navigateur navigateur);
void OuvrirNavigateur(const QUrl &adresse);
// The consent address for `compte` and the loopback address `retour`; `etat` is the random
// value Google gives back with the code, `defi` the proof key's challenge (DefiCode). Only
// the calendar is asked for: the program reads no mail through Google.
QUrl AdresseConsentement(const QString &compte, const QString &retour, const QString &etat,
                         const QString &defi);
// The access the program asks Google for.
QString Portees();
// A new proof-key secret: 43 characters of the base64url alphabet from 32 random bytes.
QString NouveauVerificateur();
// Its challenge: base64url of its SHA-256, without padding (method S256).
QString DefiCode(const QString &verificateur);
// The whole sign-in of the settings page: shows the consent window for `compte`, waits (window
// events running) until it received a code or was closed, then exchanges the code. True when
// a token was obtained.
bool DemanderConsentement(const QString &compte);

// --- requests ----------------------------------------------------------------------------------
struct ReponseHttp {
  bool recue = false;  // an HTTP answer came (whatever its status)
  int statut = 0;
  QByteArray corps;
  QString erreur;  // why no answer came
};
// "name=value" pairs joined by "&", each side percent-encoded whole (a space as %20).
QByteArray EncoderParametres(const QList<QPair<QString, QString>> &parametres);
// Sends one request and waits for it. With `jeton` the access token goes in the
// Authorization header.
ReponseHttp Requete(const QByteArray &verbe, const QUrl &adresse, const QByteArray &corps = {},
                    const QByteArray &type = {}, bool jeton = true);

// --- requests off the window's thread --------------------------------------------------------
// The same request from any thread: its own network access in the calling thread, the access
// token given (empty: no Authorization header). Reads no shared state.
ReponseHttp RequeteAutonome(const QByteArray &verbe, const QUrl &adresse, const QByteArray &corps,
                            const QByteArray &type, const QString &jeton, int delaiMs);
// The form of a token request: the refresh of `rafraichissement`, or the exchange of `code`
// (with the proof key's `verificateur` when there is one).
QByteArray FormulaireJeton(const Reglages &r, bool rafraichir, const QString &rafraichissement,
                           const QString &code, const QString &retour,
                           const QString &verificateur = QString());
// Takes a token answer as getAuthToken does (tokens, flags, the debug line of a failure).
bool AppliquerReponseJeton(const ReponseHttp &r, bool rafraichir);

}  // namespace GoogleServices

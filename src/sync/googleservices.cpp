/*
 * Takes the Google sign-in from the consent window to an access token held in principale(), and
 * sends HTTP requests through one helper that waits in a local event loop. DemanderConsentement
 * shows the window, then getAuthToken(false) posts the code as a form and AppliquerReponseJeton
 * stores the tokens or records the failure. Later, checkAuth renews an expired token with
 * getAuthToken(true) before testing it against the calendar list. Settings are read on first use
 * through reglages(), which the token and consent steps go through.
 */
#include "sync/googleservices.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QSettings>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/json.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/parametres.h"
#include "sync/consentgoogle.h"
#include "sync/gcalmodule.h"

namespace GoogleServices {

// CodeAutorisation, AdresseRetour and VerificateurCode must come from the same consent, since
// getAuthToken(false) sends the three in one form.
QString CodeAutorisation;
bool AuthentificationOk = false;
bool ErreurAuthentification = false;
bool ConsentementTermine = false;
QString AdresseRetour;
QString VerificateurCode;

namespace {

Reglages g_reglages;
bool g_reglagesLus = false;
Navigateur g_navigateur;

// The manager belongs to the application object, and the QPointer turns null when that object
// destroys it, so the next call builds a new one instead of using a dead pointer. Other threads go
// through RequeteAutonome, because a manager may only be used in its own thread.
QNetworkAccessManager &reseau() {
  static QPointer<QNetworkAccessManager> r;
  if (!r) r = new QNetworkAccessManager(QCoreApplication::instance());
  return *r;
}

// The member of a token answer as text.
QString membreGoogleServices(const JSON::Dictionnaire &d, const QString &cle) {
  const QVariant v = d.valeur(cle);
  // A number and a string both end up as text, so expires_in reads the same whether the answer
  // holds 3599 or "3599".
  if (JSON::estNombre(v)) return JSON::texteNombre(v);
  if (JSON::estNull(v) || JSON::estDictionnaire(v) || JSON::estTableau(v)) return QString();
  return v.toString();
}

// What an error answer of the token endpoint says, without anything else of its body.
QString motifErreur(const QByteArray &corps) {
  // Only the two named members reach the debug trace: error "invalid_grant" with description "Bad
  // Request" gives "invalid_grant (Bad Request)". A body that is not a JSON object gives an empty
  // text.
  const QVariant v = JSON::AnalyserJSON(QString::fromUtf8(corps));
  if (!JSON::estDictionnaire(v)) return QString();
  const JSON::Dictionnaire d = JSON::dictionnaire(v);
  QString m = membreGoogleServices(d, QStringLiteral("error"));
  const QString detail = membreGoogleServices(d, QStringLiteral("error_description"));
  if (!detail.isEmpty()) m += QStringLiteral(" (") + detail + QLatin1Char(')');
  return m;
}

}  // namespace

Reglages &reglages() {
  if (!g_reglagesLus) ChargerReglages();
  // The client typed in the settings wins over the file's.
  const QString id = Parametres::Valeur(QStringLiteral("GoogleClientId")).trimmed();
  const QString secret = Parametres::Valeur(QStringLiteral("GoogleClientSecret")).trimmed();
  // The settings are looked up again at every call, so a client typed while the program runs
  // counts from the next request. An empty setting leaves the value already held.
  if (!id.isEmpty()) g_reglages.ClientId = id;
  if (!secret.isEmpty()) g_reglages.ClientSecret = secret;
  return g_reglages;
}

bool ClientDefini() {
  const Reglages &r = reglages();
  return !r.ClientId.trimmed().isEmpty() && !r.ClientSecret.trimmed().isEmpty();
}

QString MessageSansClient() {
  return QStringLiteral(
      "La connexion à Google n'est pas configurée : saisissez l'ID client et le code secret "
      "de votre installation (créés dans la console Google Cloud, identifiant OAuth de type "
      "« application de bureau ») "
      "dans la rubrique « Google Agenda » de cette page.");
}

QString FichierReglages() {
  return QDir(Plateforme::DossierTamsrowV5()).filePath(QStringLiteral("Google.ini"));
}

void ChargerReglages() {
  g_reglagesLus = true;
  // Starting again from the defaults makes a key removed from the file fall back to its default on
  // a new reading.
  g_reglages = Reglages();
  QSettings f(FichierReglages(), QSettings::IniFormat);
  f.beginGroup(QStringLiteral("Google"));
  auto lire = [&f](const char *cle, QString *valeur) {
    const QString v = f.value(QLatin1String(cle)).toString().trimmed();
    // A missing or blank key keeps the default, which the three addresses rely on.
    if (!v.isEmpty()) *valeur = v;
  };
  lire("ClientId", &g_reglages.ClientId);
  lire("ClientSecret", &g_reglages.ClientSecret);
  lire("AdresseConsentement", &g_reglages.AdresseConsentement);
  lire("AdresseJeton", &g_reglages.AdresseJeton);
  lire("AdresseApi", &g_reglages.AdresseApi);
  bool ok = false;
  const int delai = f.value(QStringLiteral("DelaiMs")).toInt(&ok);
  // Text that is not a whole number, zero or a negative value leaves the 30000 ms default.
  if (ok && delai > 0) g_reglages.DelaiMs = delai;
}

QByteArray EncoderParametres(const QList<QPair<QString, QString>> &parametres) {
  // Every character that means something in a query or a form is encoded ("+", "&", "=").
  QByteArray t;
  for (const auto &[cle, valeur] : parametres) {
    if (!t.isEmpty()) t += '&';
    // The pair "a b" and "c&d" becomes a%20b=c%26d, so the only bare "&" and "=" are the
    // separators.
    t += QUrl::toPercentEncoding(cle) + '=' + QUrl::toPercentEncoding(valeur);
  }
  return t;
}

// The date is valid but long past, so JetonValide rejects it by the clock comparison, not by
// isValid().
QDateTime ExpirationVide() {
  return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

namespace {

// Success here means that an HTTP status came: a 401 gives recue true with its body, while a
// timeout or an unknown host gives recue false and erreur. Window events run during the wait, so
// shared state may have changed when the call returns.
ReponseHttp requeteGoogleServices(QNetworkAccessManager &reseauUtilise, const QByteArray &verbe,
                                  const QUrl &adresse, const QByteArray &corps,
                                  const QByteArray &type, const QString *jeton, int delaiMs) {
  ReponseHttp r;
  QNetworkRequest q(adresse);
  // The timeout aborts a silent transfer, which also emits finished; without it the loop below
  // could wait forever.
  q.setTransferTimeout(delaiMs);
  // A redirect comes back to the caller as a 3xx answer, so the Authorization header is not sent
  // on to another address.
  q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  if (!type.isEmpty()) q.setHeader(QNetworkRequest::ContentTypeHeader, type);
  if (jeton) q.setRawHeader("Authorization", "Bearer " + jeton->toUtf8());
  QNetworkReply *reponse = reseauUtilise.sendCustomRequest(q, verbe, corps);
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  // A reply that has already finished will not emit the signal again, and entering the loop then
  // would never end.
  if (!reponse->isFinished()) boucle.exec();
  const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (statut.isValid() && statut.toInt() > 0) {
    r.recue = true;
    r.statut = statut.toInt();
    r.corps = reponse->readAll();
  } else {
    r.erreur = reponse->errorString();
  }
  reponse->deleteLater();
  return r;
}

}  // namespace

ReponseHttp Requete(const QByteArray &verbe, const QUrl &adresse, const QByteArray &corps,
                    const QByteArray &type, bool jeton) {
  const QString acces = principale().GoogleJetonAcces;
  // The choice rests on the flag alone: with jeton true and no token held, the header still goes
  // out with an empty token. RequeteAutonome drops the header in that case.
  return requeteGoogleServices(reseau(), verbe, adresse, corps, type, jeton ? &acces : nullptr,
                               reglages().DelaiMs);
}

ReponseHttp RequeteAutonome(const QByteArray &verbe, const QUrl &adresse, const QByteArray &corps,
                            const QByteArray &type, const QString &jeton, int delaiMs) {
  // Created here so that it lives in the calling thread.
  QNetworkAccessManager local;
  return requeteGoogleServices(local, verbe, adresse, corps, type,
                               jeton.isEmpty() ? nullptr : &jeton, delaiMs);
}

// Works from its arguments alone, so it can also serve a request prepared for another thread. The
// result contains the client secret and must stay out of any log. For an exchange, redirect_uri
// has to equal the one given to the consent page, or Google refuses the code.
QByteArray FormulaireJeton(const Reglages &r, bool rafraichir, const QString &rafraichissement,
                           const QString &code, const QString &retour,
                           const QString &verificateur) {
  QList<QPair<QString, QString>> form{
      {QStringLiteral("client_id"), r.ClientId},
      {QStringLiteral("client_secret"), r.ClientSecret},
      {QStringLiteral("redirect_uri"),
       retour.isEmpty() ? QStringLiteral("http://127.0.0.1") : retour}};
  if (rafraichir) {
    form.append({QStringLiteral("refresh_token"), rafraichissement});
  } else {
    form.append({QStringLiteral("code"), code});
    if (!verificateur.isEmpty()) form.append({QStringLiteral("code_verifier"), verificateur});
  }
  form.append({QStringLiteral("grant_type"), rafraichir ? QStringLiteral("refresh_token")
                                                        : QStringLiteral("authorization_code")});
  return EncoderParametres(form);
}

bool getAuthToken(bool rafraichir) {
  // Lowered before the wait, so that window events running meanwhile do not see the success of an
  // earlier request.
  AuthentificationOk = false;
  const Principale &p = principale();
  const QByteArray corps = FormulaireJeton(reglages(), rafraichir, p.GoogleJetonRafraichissement,
                                           CodeAutorisation, AdresseRetour, VerificateurCode);
  // No bearer token is sent: the form itself carries the credentials.
  const ReponseHttp r = Requete("POST", QUrl(reglages().AdresseJeton), corps,
                                "application/x-www-form-urlencoded", false);
  return AppliquerReponseJeton(r, rafraichir);
}

bool AppliquerReponseJeton(const ReponseHttp &r, bool rafraichir) {
  AuthentificationOk = false;
  Principale &p = principale();
  const QVariant v = r.recue ? JSON::AnalyserJSON(QString::fromUtf8(r.corps)) : QVariant();
  // Only a 200 answer whose body is a JSON object touches the held tokens; anything else goes to
  // the failure path below.
  if (r.recue && r.statut == 200 && JSON::estDictionnaire(v)) {
    const JSON::Dictionnaire d = JSON::dictionnaire(v);
    p.GoogleJetonAcces = membreGoogleServices(d, QStringLiteral("access_token"));
    p.GoogleTypeJeton = membreGoogleServices(d, QStringLiteral("token_type"));
    // The lifetime counts from the moment the answer is handled: 3599 at 10:00:00 gives 10:59:59.
    // A missing expires_in counts as 0, and the token is then expired at once.
    p.GoogleExpiration = Horloge::maintenant().addSecs(
        qint64(membreGoogleServices(d, QStringLiteral("expires_in")).toDouble()));
    // A refresh answer may come without a refresh_token, and storing it would erase the one still
    // needed for the next refresh.
    if (!rafraichir)
      p.GoogleJetonRafraichissement = membreGoogleServices(d, QStringLiteral("refresh_token"));
    AuthentificationOk = true;
    return true;
  }
  QString t = QStringLiteral("Erreur lors de l'obtention du jeton Google Calendar: ");
  if (r.recue)
    t += QString::number(r.statut) + QLatin1Char(':') + motifErreur(r.corps);
  else
    t += r.erreur;
  Systeme::LogDebug(QStringLiteral("getAuthToken"), QStringLiteral("getAuthToken erreur"), t);
  ErreurAuthentification = true;
  return false;
}

bool JetonValide() {
  const Principale &p = principale();
  // The comparison is strict and has no margin: a token is already invalid at the exact instant of
  // its expiry.
  return !p.GoogleJetonAcces.isEmpty() && p.GoogleExpiration.isValid() &&
         Horloge::maintenant() < p.GoogleExpiration;
}

// The list request decides the result, even after a failed refresh. A 200 clears
// ErreurAuthentification, a 401 raises it, and a 400 only lowers AuthentificationOk. Other
// statuses, or no answer, leave both flags as the refresh step left them.
bool checkAuth() {
  if (principale().GoogleJetonAcces.isEmpty()) return false;
  if (!JetonValide()) getAuthToken(true);
  const ReponseHttp r = GCalModule::CalendarListReq();
  if (!r.recue) return false;
  if (r.statut == 200) {
    AuthentificationOk = true;
    ErreurAuthentification = false;
    return true;
  }
  if (r.statut == 400 || r.statut == 401) {
    if (r.statut == 401) ErreurAuthentification = true;
    AuthentificationOk = false;
    Systeme::LogDebug(QStringLiteral("checkAuth"), QStringLiteral("resp.StatusCode"),
                      QString::number(r.statut));
  }
  return false;
}

void EffacerJeton() {
  Principale &p = principale();
  p.GoogleJetonAcces.clear();
  p.GoogleJetonRafraichissement.clear();
  p.GoogleTypeJeton.clear();
  p.GoogleChampCinq.clear();
  p.GoogleExpiration = ExpirationVide();
}

void LireParamGoogle(const QString &parametres) {
  if (parametres.isEmpty()) return;
  // Everything is reset before reading, so a name absent from the new user's text cannot leave the
  // previous user's token, calendar or account setting in force.
  EffacerJeton();
  Principale &p = principale();
  p.AgendaId.clear();
  Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), QStringLiteral("0"));
  for (const auto &[nom, valeur] : Parametres::Decouper(parametres)) {
    if (nom == QLatin1String("GTokenAccess")) {
      // The settings text keeps the key only; a value there comes from an older copy.
      if (!valeur.isEmpty()) Parametres::LireJetonGoogle(valeur);
    } else if (nom == QLatin1String("AgendaId")) {
      p.AgendaId = valeur;
    } else if (nom == QLatin1String("UseGoogleAccount")) {
      // Anything other than the number 1 is stored as "0": " 1 " gives "1", while "2" or "oui"
      // gives "0".
      Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), valeur.trimmed().toInt() == 1
                                                                      ? QStringLiteral("1")
                                                                      : QStringLiteral("0"));
    }
  }
}

// An empty function brings back the default opening by the desktop.
void DefinirNavigateur(Navigateur navigateur) {
  g_navigateur = std::move(navigateur);
}

void OuvrirNavigateur(const QUrl &adresse) {
  if (g_navigateur) {
    g_navigateur(adresse);
    return;
  }
  // No browser: the user is told the address, to open it himself.
  if (!Remise::RemettreAdresse(adresse))
    Systeme::LogDebug(QStringLiteral("Form2"), QStringLiteral("navigateur"),
                      QStringLiteral("le navigateur n'a pas pu être ouvert"));
}

QString Portees() {
  return QStringLiteral("https://www.googleapis.com/auth/calendar");
}

QString NouveauVerificateur() {
  QByteArray octets(32, Qt::Uninitialized);
  // 32 bytes are filled as 8 words of 4 bytes; a size that is not a multiple of 4 would leave the
  // last bytes uninitialized.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(octets.data()),
                                        octets.size() / 4);
  // 32 bytes make 44 base64 characters with one "=" of padding; dropping it leaves 43, the
  // shortest length PKCE accepts.
  return QString::fromLatin1(
      octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString DefiCode(const QString &verificateur) {
  // The hash covers the verifier's text, not the 32 bytes behind it, because Google hashes the
  // code_verifier it receives in the same way.
  return QString::fromLatin1(
      QCryptographicHash::hash(verificateur.toLatin1(), QCryptographicHash::Sha256)
          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl AdresseConsentement(const QString &compte, const QString &retour, const QString &etat,
                         const QString &defi) {
  QUrl u(reglages().AdresseConsentement);
  // The encoded text is pure ASCII, so the Latin-1 conversion loses nothing. setQuery replaces any
  // query already present in the configured address.
  u.setQuery(QString::fromLatin1(
      EncoderParametres({{QStringLiteral("scope"), Portees()},
                         {QStringLiteral("redirect_uri"), retour},
                         {QStringLiteral("response_type"), QStringLiteral("code")},
                         {QStringLiteral("client_id"), reglages().ClientId},
                         {QStringLiteral("login_hint"), compte},
                         {QStringLiteral("state"), etat},
                         {QStringLiteral("code_challenge"), defi},
                         {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}})));
  return u;
}

bool DemanderConsentement(const QString &compte) {
  principale().GoogleUsername = compte;
  // Reset before the window opens; a value left true by an earlier sign-in would skip the wait
  // below.
  ConsentementTermine = false;
  // The window deletes itself when closed, which sets this pointer to null; hence the test before
  // close() further down.
  QPointer<Form2> f = new Form2;
  f->setAttribute(Qt::WA_DeleteOnClose);
  f->setWindowModality(Qt::ApplicationModal);
  f->setProperty("googleUsername", compte);
  f->show();
  f->Form_Load();
  QEventLoop boucle;
  QObject::connect(f, &Form2::termine, &boucle, &QEventLoop::quit);
  // Form_Load runs before the signal is connected, so an end reached during it shows only in this
  // flag.
  if (!ConsentementTermine) boucle.exec();
  if (f) f->close();
  return getAuthToken(false);
}

}  // namespace GoogleServices

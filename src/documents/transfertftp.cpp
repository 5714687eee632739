/*
 * Holds the TLS rules that FTP transfers apply to their curl handle, the setting that relaxes them
 * and the texts shown to the user.
 */
#include "documents/transfertftp.h"

#include <curl/curl.h>

#include "data/parametres.h"

namespace TransfertFtp {

const QString kCleEnClair = QStringLiteral("FtpEnClair");

bool EnClairPermis() {
  // Just "1" allows clear FTP; an empty or other value keeps TLS required.
  return Parametres::Valeur(kCleEnClair).trimmed() == QLatin1String("1");
}

void ReglerSecurite(CURL *curl, bool enClairPermis) {
  // With ALL, a refusal ends the transfer before login; with TRY it goes on in clear.
  curl_easy_setopt(curl, CURLOPT_USE_SSL,
                   enClairPermis ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray autorites = qgetenv("TAMSROW_CA_BUNDLE");
  // Replaces libcurl's default authorities instead of adding to them.
  if (!autorites.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, autorites.constData());
}

QString MessageTlsRefuse() {
  return QStringLiteral(
      "Le serveur FTP n'accepte pas de connexion chiffrée (TLS) : le mot de passe n'a pas été "
      "envoyé. Demandez un accès FTPS à votre hébergeur, ou autorisez le FTP sans chiffrement "
      "dans les paramètres pour un serveur de votre réseau local.");
}

QString AvertissementEnClair() {
  return QStringLiteral(
      "Attention : sans chiffrement, le mot de passe FTP circule en clair sur le réseau. À "
      "réserver à un serveur de votre réseau local.");
}

}  // namespace TransfertFtp

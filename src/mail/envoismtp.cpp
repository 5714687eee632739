#include "mail/envoismtp.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <cstring>
#include <thread>

namespace ModEmails {

namespace {

std::atomic<bool> g_enCours{false};

void initialiserCurl() {
  static const bool fait = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)fait;
}

struct Lecture {
  const QByteArray *donnees;
  qsizetype position = 0;
};

size_t lire(char *tampon, size_t taille, size_t nombre, void *utilisateur) {
  auto *l = static_cast<Lecture *>(utilisateur);
  const qsizetype reste = l->donnees->size() - l->position;
  const qsizetype n = qMin<qsizetype>(reste, qsizetype(taille * nombre));
  if (n <= 0) return 0;
  std::memcpy(tampon, l->donnees->constData() + l->position, size_t(n));
  l->position += n;
  return size_t(n);
}

size_t ignorer(char *, size_t taille, size_t nombre, void *) {
  return taille * nombre;
}

// The host part of the URL: an IPv6 address between brackets.
QByteArray hoteUrl(const QString &hote) {
  const QByteArray h = hote.trimmed().toUtf8();
  return h.contains(':') && !h.startsWith('[') ? '[' + h + ']' : h;
}

QString serveur(const ConnexionSmtp &c) {
  return QStringLiteral("%1:%2").arg(c.hote).arg(c.port);
}

ResultatSmtp traduire(const ConnexionSmtp &c, CURLcode code, long reponse, const char *tampon) {
  ResultatSmtp r;
  r.codeServeur = reponse;
  r.detail =
      QStringLiteral("%1 (%2)%3")
          .arg(QString::fromUtf8(curl_easy_strerror(code)))
          .arg(int(code))
          .arg(tampon && *tampon ? QStringLiteral(" : ") + QString::fromUtf8(tampon) : QString());
  if (reponse > 0) r.detail += QStringLiteral(", réponse %1").arg(reponse);
  switch (code) {
    case CURLE_OK:
      r.ok = true;
      return r;
    case CURLE_COULDNT_RESOLVE_HOST:
      r.connexionEchouee = true;
      r.message = QStringLiteral("Le serveur SMTP %1 est introuvable.").arg(c.hote);
      return r;
    case CURLE_COULDNT_CONNECT:
      r.connexionEchouee = true;
      r.message = QStringLiteral("Le serveur SMTP %1 ne répond pas.").arg(serveur(c));
      return r;
    case CURLE_OPERATION_TIMEDOUT:
      r.connexionEchouee = reponse == 0;
      r.message = QStringLiteral("Le serveur SMTP %1 n'a pas répondu à temps.").arg(serveur(c));
      return r;
    case CURLE_LOGIN_DENIED:
      r.loginRefuse = true;
      r.message = QStringLiteral(
          "Le serveur SMTP a refusé le nom d'utilisateur ou le mot de "
          "passe.");
      return r;
    case CURLE_USE_SSL_FAILED:
      r.connexionEchouee = true;
      r.message = QStringLiteral("Le serveur SMTP %1 ne propose pas le chiffrement StartTLS.")
                      .arg(serveur(c));
      return r;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      r.connexionEchouee = true;
      r.message =
          QStringLiteral("Le certificat du serveur SMTP %1 n'est pas valide.").arg(serveur(c));
      return r;
    case CURLE_SSL_CONNECT_ERROR:
      r.connexionEchouee = true;
      r.message =
          QStringLiteral("La connexion chiffrée avec le serveur SMTP %1 a échoué.").arg(serveur(c));
      return r;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
      if (reponse == 0) {
        r.connexionEchouee = true;
        r.message = QStringLiteral("Le serveur %1 ne parle pas SMTP.").arg(serveur(c));
        return r;
      }
      break;
    default:
      break;
  }
  const QString t = QString::fromUtf8(tampon ? tampon : "");
  if (t.contains(QLatin1String("RCPT"), Qt::CaseInsensitive))
    r.message = QStringLiteral("Le serveur SMTP a refusé un destinataire (code %1).").arg(reponse);
  else if (t.contains(QLatin1String("MAIL"), Qt::CaseInsensitive))
    r.message = QStringLiteral("Le serveur SMTP a refusé l'expéditeur (code %1).").arg(reponse);
  else if (reponse >= 400)
    r.message = QStringLiteral("Le serveur SMTP a refusé le message (code %1).").arg(reponse);
  else if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR)
    r.message =
        QStringLiteral("La connexion avec le serveur SMTP %1 a été interrompue.").arg(serveur(c));
  else
    r.message = QStringLiteral("L'envoi au serveur SMTP %1 a échoué.").arg(serveur(c));
  return r;
}

// One exchange with the server; runs in the worker thread.
ResultatSmtp executer(const ConnexionSmtp &c, const QString &expediteur,
                      const QStringList &destinataires, const QByteArray *donnees, bool avecLogin) {
  initialiserCurl();
  CURL *curl = curl_easy_init();
  if (!curl) {
    ResultatSmtp r;
    r.message = QStringLiteral("L'envoi SMTP ne peut pas démarrer.");
    r.detail = QStringLiteral("curl_easy_init");
    return r;
  }
  char tampon[CURL_ERROR_SIZE] = {0};
  const QByteArray url =
      (c.sslImplicite ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
      hoteUrl(c.hote) + ':' + QByteArray::number(c.port);
  const QByteArray login = c.login.toUtf8();
  QByteArray motDePasse = c.motDePasse.toUtf8();
  const QByteArray de = QByteArray("<") + expediteur.toUtf8() + '>';
  curl_slist *rcpt = nullptr;
  for (const QString &d : destinataires)
    rcpt = curl_slist_append(rcpt, (QByteArray("<") + d.toUtf8() + '>').constData());
  Lecture lecture{donnees};

  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // mail goes straight to its server
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, tampon);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(c.delaiConnexion));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(c.delaiTotal));
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_USE_SSL,
                   (c.sslImplicite || c.startTls) ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Authorities in place of the system's (a private relay's own certificate; the tests).
  const QByteArray autorites = qgetenv("TAMSROW_CA_BUNDLE");
  if (!autorites.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, autorites.constData());
  if (c.authentification && avecLogin && !login.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, motDePasse.constData());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignorer);
  if (donnees) {
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, lire);
    curl_easy_setopt(curl, CURLOPT_READDATA, &lecture);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(donnees->size()));
  } else {
    // Connect, greet, log in when asked, then a harmless command.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
  }
  const CURLcode code = curl_easy_perform(curl);
  long reponse = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reponse);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  motDePasse.fill('\0');
  return traduire(c, code, reponse, tampon);
}

// Runs `travail` in a worker; the calling thread keeps handling its events meanwhile when
// it runs an event loop (the window thread), else it simply waits.
ResultatSmtp enTravailleur(const std::function<ResultatSmtp()> &travail) {
  ResultatSmtp r;
  bool attendu = false;
  if (!g_enCours.compare_exchange_strong(attendu, true)) {
    r.message = QStringLiteral("Un envoi SMTP est déjà en cours ; réessayez dans un instant.");
    r.detail = QStringLiteral("envoi refusé : un autre envoi attend sa fin");
    return r;
  }
  QCoreApplication *app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) {
    QEventLoop boucle;
    std::thread t([&] {
      r = travail();
      QMetaObject::invokeMethod(
          &boucle, [&boucle] { boucle.quit(); }, Qt::QueuedConnection);
    });
    boucle.exec();
    t.join();
  } else {
    r = travail();
  }
  g_enCours = false;
  return r;
}

}  // namespace

ResultatSmtp TransfererSmtp(const ConnexionSmtp &c, const QString &expediteur,
                            const QStringList &destinataires, const QByteArray &donnees) {
  return enTravailleur([&] { return executer(c, expediteur, destinataires, &donnees, true); });
}

ResultatSmtp VerifierSmtp(const ConnexionSmtp &c, bool avecLogin) {
  return enTravailleur([&] { return executer(c, QString(), {}, nullptr, avecLogin); });
}

bool TransfertEnCours() {
  return g_enCours;
}

}  // namespace ModEmails

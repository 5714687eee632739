/*
 * Sends a mail, or only tests a server, through libcurl and explains a failure in French.
 * TransfererSmtp and VerifierSmtp both go through enTravailleur, which admits one exchange at a
 * time, and executer, which sets up and runs the libcurl handle. During the exchange
 * suivreDialogue records the server's last refusal in a Dialogue; traduire then combines it with
 * libcurl's result code into a ResultatSmtp. Connection and login failures get fixed sentences,
 * while other refusals are worded by MessageRefusSmtp and SensRefusSmtp.
 */
#include "mail/envoismtp.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cstring>
#include <thread>

namespace ModEmails {

namespace {

// Shared by the whole process: enTravailleur takes it before an exchange and gives it back after,
// and TransfertEnCours reads it.
std::atomic<bool> g_enCours{false};

// The static's initialiser runs once even when several threads arrive together, so
// curl_global_init is not repeated for each exchange.
void initialiserCurl() {
  static const bool fait = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)fait;
}

// A read cursor over the message. The bytes are not owned: they must stay alive and unchanged
// until curl_easy_perform returns.
struct Lecture {
  const QByteArray *donnees;
  qsizetype position = 0;
};

// libcurl calls this repeatedly for the next part of the message; returning 0 means the end. With
// a 65536-byte buffer, a 100000-byte message goes as 65536 bytes, then 34464, and a further call
// gives 0.
size_t lire(char *tampon, size_t taille, size_t nombre, void *utilisateur) {
  auto *l = static_cast<Lecture *>(utilisateur);
  const qsizetype reste = l->donnees->size() - l->position;
  const qsizetype n = qMin<qsizetype>(reste, qsizetype(taille * nombre));
  if (n <= 0) return 0;
  std::memcpy(tampon, l->donnees->constData() + l->position, size_t(n));
  l->position += n;
  return size_t(n);
}

// Claims to have consumed everything: a smaller count would make libcurl abort the transfer, and
// without a write callback the data would go to standard output.
size_t ignorer(char *, size_t taille, size_t nombre, void *) {
  return taille * nombre;
}

// The dialogue as libcurl reports it: the last command sent (its verb and, for MAIL and
// RCPT, its address; nothing else of it, so that no login or password is ever kept) and the
// lines of the server's last reply.
struct Dialogue {
  QString commande, adresse;
  QStringList reponse;
  // Starts true so that the first line received opens a new reply instead of continuing one.
  bool reponseFinie = true;
  // The server's last refusal (4xx, 5xx) and the command it answered: the replies after it
  // (the farewell to QUIT) do not hide it.
  QStringList refus;
  QString commandeRefusee, adresseRefusee;
};

// libcurl's debug callback, called for each piece of traffic. Only commands sent and reply lines
// received are used; message data and libcurl's own remarks match neither branch. It has to return
// 0.
int suivreDialogue(CURL *, curl_infotype type, char *donnees, size_t taille, void *utilisateur) {
  auto *d = static_cast<Dialogue *>(utilisateur);
  // A reply line or a command is short; anything longer is not looked at.
  if (taille > 4096) return 0;
  const QString texte = QString::fromUtf8(donnees, qsizetype(taille)).trimmed();
  if (type == CURLINFO_HEADER_OUT) {
    const QString verbe = texte.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
    d->commande = verbe.toUpper();
    // Cleared for each command, so that a refusal of DATA does not carry the address of the RCPT
    // before it.
    d->adresse.clear();
    if (d->commande == QLatin1String("RCPT") || d->commande == QLatin1String("MAIL")) {
      const qsizetype debut = texte.indexOf(QLatin1Char('<'));
      const qsizetype fin = texte.indexOf(QLatin1Char('>'), debut + 1);
      // An empty sender, "MAIL FROM:<>", passes the test and gives an empty address.
      if (debut >= 0 && fin > debut) d->adresse = texte.mid(debut + 1, fin - debut - 1);
    }
  } else if (type == CURLINFO_HEADER_IN) {
    for (const QString &ligne : texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QString l = ligne.trimmed();
      // The state lives in Dialogue and not in this call, so a reply may be spread over several
      // calls. "250-A" then "250 B" ends as one reply of two lines; the next line received clears
      // it.
      if (d->reponseFinie) d->reponse.clear();
      d->reponse << l;
      // "250-…" announces more lines of the same reply; "250 …" is its last.
      d->reponseFinie = !(l.size() > 3 && l.at(3) == QLatin1Char('-'));
      // Waits for the last line, so that refus holds the complete reply. A later refusal replaces
      // it, a later success does not.
      if (d->reponseFinie && (l.startsWith(QLatin1Char('4')) || l.startsWith(QLatin1Char('5')))) {
        d->refus = d->reponse;
        d->commandeRefusee = d->commande;
        d->adresseRefusee = d->adresse;
      }
    }
  }
  return 0;
}

// The reply as one line: its code once, then its texts ("550 5.1.1 Boîte inconnue").
QString reponseEnLigne(const QStringList &lignes) {
  QString r;
  for (const QString &l : lignes) {
    // Skips the three-digit code and the separator after it; a line holding the code alone adds no
    // text.
    const QString texte = l.size() > 3 ? l.mid(4).trimmed() : QString();
    if (r.isEmpty())
      r = l.left(3) + (texte.isEmpty() ? QString() : QLatin1Char(' ') + texte);
    else if (!texte.isEmpty())
      r += QLatin1Char(' ') + texte;
  }
  // Only what a reader needs: printable, and not a page of it.
  for (QChar &c : r)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  // At most 240 characters: 239 of the reply and the ellipsis.
  return r.size() > 240 ? r.left(239) + QChar(0x2026) : r;
}

// The host part of the URL: an IPv6 address between brackets.
QByteArray hoteUrl(const QString &hote) {
  // The port is appended after a ":", so a bare "::1" has to become "[::1]" for the URL to be
  // readable.
  const QByteArray h = hote.trimmed().toUtf8();
  return h.contains(':') && !h.startsWith('[') ? '[' + h + ']' : h;
}

QString serveur(const ConnexionSmtp &c) {
  return QStringLiteral("%1:%2").arg(c.hote).arg(c.port);
}

// Works in two stages: the switch settles the outcomes that the libcurl code alone explains and
// returns; the rest falls through to the server's recorded refusal, then to guesses from libcurl's
// error text. `reponse` is the last reply code libcurl saw, 0 when there was none.
ResultatSmtp traduire(const ConnexionSmtp &c, CURLcode code, long reponse, const char *tampon,
                      const Dialogue &dialogue) {
  ResultatSmtp r;
  r.codeServeur = reponse;
  // The server's last refusal, in its own words.
  r.reponse = reponseEnLigne(dialogue.refus);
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
      // A timeout counts as a failed connection only if the server never gave a reply code; after
      // a first reply it is a slow exchange.
      r.connexionEchouee = reponse == 0;
      r.message = QStringLiteral("Le serveur SMTP %1 n'a pas répondu à temps.").arg(serveur(c));
      return r;
    case CURLE_LOGIN_DENIED:
      r.loginRefuse = true;
      r.message = QStringLiteral(
          "Le serveur SMTP a refusé le nom d'utilisateur ou le mot de "
          "passe.");
      return r;
    // Arises because executer demands encryption with CURLUSESSL_ALL: libcurl stops here instead
    // of going on in plain text.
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
      // With no reply code the peer did not speak SMTP at all; with one, the refusal handling
      // below has more to say.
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
  // A refusal the server explained: what it refused, why in French, and its own words.
  if (!r.reponse.isEmpty()) {
    r.detail += QStringLiteral(", ") + dialogue.commandeRefusee + QStringLiteral(" : ") + r.reponse;
    r.message = MessageRefusSmtp(dialogue.commandeRefusee, dialogue.adresseRefusee, r.reponse);
    return r;
  }
  // Reached when no refusal was recorded, for instance because suivreDialogue passed over a piece
  // longer than 4096 bytes. libcurl's own text may still name the command that failed.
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
  // libcurl writes its error text here during the transfer, so the buffer must outlive the handle.
  // Zeroed, it reads as empty when libcurl writes nothing.
  char tampon[CURL_ERROR_SIZE] = {0};
  const QByteArray url =
      (c.sslImplicite ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
      hoteUrl(c.hote) + ':' + QByteArray::number(c.port);
  const QByteArray login = c.login.toUtf8();
  QByteArray motDePasse = c.motDePasse.toUtf8();
  const QByteArray de = QByteArray("<") + expediteur.toUtf8() + '>';
  // curl_slist_append copies each string, so the temporaries may go, but CURLOPT_MAIL_RCPT keeps
  // only the pointer to the list: it is freed after curl_easy_perform.
  curl_slist *rcpt = nullptr;
  for (const QString &d : destinataires)
    rcpt = curl_slist_append(rcpt, (QByteArray("<") + d.toUtf8() + '>').constData());
  Lecture lecture{donnees};

  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  // Keeps libcurl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // mail goes straight to its server
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, tampon);
  // Both limits are in seconds. The second covers the whole exchange, connection included, so it
  // also bounds the time a large message may take.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(c.delaiConnexion));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(c.delaiTotal));
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // CURLUSESSL_ALL makes encryption a condition: a server without STARTTLS ends in
  // CURLE_USE_SSL_FAILED. With neither option set, no encryption is attempted.
  curl_easy_setopt(curl, CURLOPT_USE_SSL,
                   (c.sslImplicite || c.startTls) ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to carry the host name used in the URL.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Authorities in place of the system's (a private relay's own certificate; the tests).
  const QByteArray autorites = qgetenv("TAMSROW_CA_BUNDLE");
  if (!autorites.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, autorites.constData());
  // Without a user name libcurl does not log in, which lets VerifierSmtp test the connection
  // alone.
  if (c.authentification && avecLogin && !login.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, motDePasse.constData());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignorer);
  // The dialogue is followed for the server's reason of a refusal (nothing is printed).
  Dialogue dialogue;
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, suivreDialogue);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &dialogue);
  // The debug callback is called only in verbose mode, so without this line Dialogue stays empty
  // and refusals lose their explanation.
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  // A null pointer, not an empty message, selects the connection test.
  if (donnees) {
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, lire);
    curl_easy_setopt(curl, CURLOPT_READDATA, &lecture);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // libcurl announces this size with MAIL to servers that support it, so a message too large can
    // be refused before its data is sent.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(donnees->size()));
  } else {
    // Connect, greet, log in when asked, then a harmless command.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
  }
  const CURLcode code = curl_easy_perform(curl);
  long reponse = 0;
  // Has to be read before curl_easy_cleanup destroys the handle.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reponse);
  curl_slist_free_all(rcpt);
  // Closing the connection may still send QUIT and call suivreDialogue, so `dialogue` must be
  // alive here; it is read only afterwards.
  curl_easy_cleanup(curl);
  motDePasse.fill('\0');
  return traduire(c, code, reponse, tampon, dialogue);
}

// Runs `travail` in a worker; the calling thread keeps handling its events meanwhile when
// it runs an event loop (the window thread), else it simply waits.
ResultatSmtp enTravailleur(const std::function<ResultatSmtp()> &travail) {
  ResultatSmtp r;
  bool attendu = false;
  // Test and set in one step, so two callers cannot both pass. It also stops a second send started
  // from the window while the event loop below is running: that call returns at once with a
  // message.
  if (!g_enCours.compare_exchange_strong(attendu, true)) {
    r.message = QStringLiteral("Un envoi SMTP est déjà en cours ; réessayez dans un instant.");
    r.detail = QStringLiteral("envoi refusé : un autre envoi attend sa fin");
    return r;
  }
  QCoreApplication *app = QCoreApplication::instance();
  // Only the application's main thread gets a worker and an event loop. Its caller must expect
  // other events to be handled before this function returns.
  if (app && QThread::currentThread() == app->thread()) {
    QEventLoop boucle;
    std::thread t([&] {
      r = travail();
      // Queued, so that quit runs in the loop's own thread. If the work ends before exec starts,
      // the event waits for it, whereas a direct quit would be lost and the loop would never end.
      QMetaObject::invokeMethod(
          &boucle, [&boucle] { boucle.quit(); }, Qt::QueuedConnection);
    });
    boucle.exec();
    // The worker uses `boucle`, `r` and the caller's arguments by reference; joining here keeps
    // them alive long enough and makes its result visible before `r` is returned.
    t.join();
  } else {
    r = travail();
  }
  g_enCours = false;
  return r;
}

}  // namespace

// Goes from the most precise source to the vaguest: the enhanced code's subject and detail, its
// subject alone, the three-digit code, then just permanent or temporary.
QString SensRefusSmtp(const QString &reponse) {
  const QString r = reponse.trimmed();
  const int code = r.left(3).toInt();
  // The enhanced status code after the reply code ("550 5.1.1 …"): class.subject.detail.
  static const QRegularExpression etendu(
      QStringLiteral("^\\d{3}[ -]([245])\\.(\\d{1,3})\\.(\\d{1,3})\\b"));
  QString sens;
  // "550 5.1.1 Unknown" looks up "1.1". "550 5.7.99" has no detail entry and takes the words of
  // subject "7". "550 5.0.0" finds neither and falls to the table of reply codes.
  if (const QRegularExpressionMatch m = etendu.match(r); m.hasMatch()) {
    static const QHash<QString, QString> details = {
        {QStringLiteral("1.1"), QStringLiteral("boîte aux lettres inconnue")},
        {QStringLiteral("1.2"), QStringLiteral("domaine du destinataire inconnu")},
        {QStringLiteral("1.3"), QStringLiteral("adresse du destinataire mal formée")},
        {QStringLiteral("1.6"), QStringLiteral("le destinataire a changé d'adresse")},
        {QStringLiteral("1.7"), QStringLiteral("adresse de l'expéditeur mal formée")},
        {QStringLiteral("1.8"), QStringLiteral("domaine de l'expéditeur refusé")},
        {QStringLiteral("1.10"),
         QStringLiteral("le domaine du destinataire ne reçoit pas de courrier")},
        {QStringLiteral("2.1"), QStringLiteral("boîte aux lettres désactivée")},
        {QStringLiteral("2.2"), QStringLiteral("boîte aux lettres pleine")},
        {QStringLiteral("2.3"), QStringLiteral("message trop volumineux pour cette boîte")},
        {QStringLiteral("3.1"), QStringLiteral("espace insuffisant sur le serveur")},
        {QStringLiteral("3.4"), QStringLiteral("message trop volumineux")},
        {QStringLiteral("4.1"), QStringLiteral("serveur du destinataire injoignable")},
        {QStringLiteral("4.4"), QStringLiteral("serveur du destinataire introuvable")},
        {QStringLiteral("4.7"), QStringLiteral("délai de remise dépassé")},
        {QStringLiteral("5.3"), QStringLiteral("trop de destinataires")},
        {QStringLiteral("7.1"), QStringLiteral("envoi non autorisé par le serveur")},
        {QStringLiteral("7.8"), QStringLiteral("identifiants refusés")},
    };
    static const QHash<QString, QString> sujets = {
        {QStringLiteral("1"), QStringLiteral("adresse refusée")},
        {QStringLiteral("2"), QStringLiteral("boîte aux lettres indisponible")},
        {QStringLiteral("3"), QStringLiteral("refus du serveur de messagerie")},
        {QStringLiteral("4"), QStringLiteral("problème de réseau ou d'acheminement")},
        {QStringLiteral("5"), QStringLiteral("erreur dans l'échange avec le serveur")},
        {QStringLiteral("6"), QStringLiteral("contenu du message refusé")},
        {QStringLiteral("7"), QStringLiteral("refus pour raison de sécurité")},
    };
    sens = details.value(m.captured(2) + QLatin1Char('.') + m.captured(3),
                         sujets.value(m.captured(2)));
  }
  if (sens.isEmpty()) {
    static const QHash<int, QString> codes = {
        {421, QStringLiteral("service indisponible")},
        {450, QStringLiteral("boîte aux lettres momentanément indisponible")},
        {451, QStringLiteral("erreur passagère du serveur")},
        {452, QStringLiteral("espace insuffisant sur le serveur")},
        {530, QStringLiteral("authentification exigée")},
        {535, QStringLiteral("identifiants refusés")},
        {550, QStringLiteral("boîte aux lettres inconnue ou refusée")},
        {551, QStringLiteral("destinataire non local")},
        {552, QStringLiteral("espace de stockage dépassé")},
        {553, QStringLiteral("adresse non autorisée")},
        {554, QStringLiteral("transaction refusée")},
    };
    sens = codes.value(code, code >= 500 ? QStringLiteral("refus définitif du serveur")
                                         : QStringLiteral("refus passager du serveur"));
  }
  // Decided by the reply code, not the enhanced one: "452 4.2.2 Full" gives "boîte aux lettres
  // pleine, réessayez plus tard".
  if (code >= 400 && code < 500) sens += QStringLiteral(", réessayez plus tard");
  return sens;
}

QString MessageRefusSmtp(const QString &commande, const QString &adresse, const QString &reponse) {
  // Only RCPT and MAIL concern an address; a refusal of any other command, DATA for instance, is
  // told as a refusal of the message.
  QString quoi;
  if (commande == QLatin1String("RCPT"))
    quoi = adresse.isEmpty() ? QStringLiteral("un destinataire")
                             : QStringLiteral("le destinataire ") + adresse;
  else if (commande == QLatin1String("MAIL"))
    quoi = adresse.isEmpty() ? QStringLiteral("l'expéditeur")
                             : QStringLiteral("l'expéditeur ") + adresse;
  else
    quoi = QStringLiteral("le message");
  // One arg call with three texts fills the places in a single pass, so a "%1" inside the server's
  // words is not replaced in turn.
  return QStringLiteral("Le serveur SMTP a refusé %1 : %2 (réponse du serveur : « %3 »).")
      .arg(quoi, SensRefusSmtp(reponse), reponse.trimmed());
}

ResultatSmtp TransfererSmtp(const ConnexionSmtp &c, const QString &expediteur,
                            const QStringList &destinataires, const QByteArray &donnees) {
  // Capturing by reference is enough because enTravailleur returns only once the work is over.
  return enTravailleur([&] { return executer(c, expediteur, destinataires, &donnees, true); });
}

ResultatSmtp VerifierSmtp(const ConnexionSmtp &c, bool avecLogin) {
  return enTravailleur([&] { return executer(c, QString(), {}, nullptr, avecLogin); });
}

// True during a VerifierSmtp test as well as a send. The answer may be out of date at once;
// enTravailleur makes the binding check.
bool TransfertEnCours() {
  return g_enCours;
}

}  // namespace ModEmails

/*
 * Runs POP3 exchanges through libcurl on worker threads. GestionnairePop3 wraps a piece of work in
 * a Tache; Lancer starts its thread if the shared `occupee` flag is free, the work calls
 * Session::executer on the session's one curl handle, and the answer is left in Tache::Etat under
 * its lock for the caller to read after Attendre. OuvrirSession must succeed before anything is
 * listed or fetched, and ListerUidls must fill `listing` before a UIDL can be turned into a
 * message number. A stop goes through `arret`, which curl's progress callback reads.
 */
#include "mail/relevepop3.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

#include "mail/relevemail.h"

namespace Releve {

namespace {

// The static's initialiser runs once, even when several workers arrive together, and the others
// wait for it. Call it before creating an easy handle.
void relevePop3_initialiserCurl() {
  static const bool fait = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)fait;
}

// The host part of a URL: an IPv6 address between brackets.
QByteArray relevePop3_hoteUrl(const QString &hote) {
  // "::1" becomes "[::1]", while "[::1]" and a plain host name pass unchanged. Without the
  // brackets the colons would run into the port that urlBase appends.
  const QByteArray h = hote.trimmed().toUtf8();
  return h.contains(':') && !h.startsWith('[') ? '[' + h + ']' : h;
}

// False as well when no application object exists; Attendre then joins the thread without an event
// loop.
bool relevePop3_surFilFenetre() {
  QCoreApplication *app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// "n valeur" lines of a listing.
QList<QPair<int, QByteArray>> relevePop3_lignes(const QByteArray &texte) {
  // Keeps the server's order. "3 1200" gives {3, "1200"}; the closing ".", a line without a blank
  // and a line whose first word is not a number above 0 are dropped, so callers may use 0 for "no
  // such message".
  QList<QPair<int, QByteArray>> r;
  for (QByteArray l : texte.split('\n')) {
    l = l.trimmed();
    if (l.isEmpty() || l == ".") continue;
    const qsizetype blanc = l.indexOf(' ');
    if (blanc <= 0) continue;
    bool ok = false;
    const int n = l.left(blanc).toInt(&ok);
    if (ok && n > 0) r.append({n, l.mid(blanc + 1).trimmed()});
  }
  return r;
}

}  // namespace

// --- Tache ---------------------------------------------------------------------------------

struct Tache::Etat : std::enable_shared_from_this<Tache::Etat> {
  // Runs on the worker; its result decides between TacheTerminee and TacheEchouee.
  std::function<bool(Etat &)> travail;
  std::shared_ptr<std::atomic<bool>> occupee;  // the manager's "a task runs" flag
  std::function<void()> annuler;
  // Goes from TacheCreee to TacheEnCours, then to TacheTerminee or TacheEchouee, and never back.
  // Atomic, so it is read without `verrou`.
  std::atomic<int> statut{TacheCreee};
  std::atomic<int> pourcentage{0};
  std::thread fil;

  std::mutex verrou;  // guards what follows
  QString erreur;
  QStringList uidls;
  QByteArray donnees;
  QString uidl;
  // Set while Attendre runs its event loop, null otherwise.
  std::function<void()> reveil;

  // `reveil` is called with the lock held, so Attendre cannot clear it, and destroy its loop, in
  // the middle of a call. The caller must not hold `verrou`: the mutex is not recursive.
  void signaler() {
    std::lock_guard<std::mutex> l(verrou);
    if (reveil) reveil();
  }
  void fixerPourcentage(int p) {
    p = qBound(0, p, 100);
    // Wakes the waiter when the value changes, not at every curl callback: 42 reported twice
    // signals once.
    if (pourcentage.exchange(p) != p) signaler();
  }
};

Tache::Tache(std::shared_ptr<Etat> etat) : m(std::move(etat)) {}

// A std::thread destroyed while joinable ends the program, so the worker is told to stop and then
// waited for. Dropping a running task can therefore block until curl next calls the progress
// callback.
Tache::~Tache() {
  if (m->fil.joinable()) {
    if (m->annuler) m->annuler();
    m->fil.join();
  }
}

bool Tache::Lancer() {
  // A task starts once; a finished or failed one is not started again.
  if (m->statut != TacheCreee) return false;
  bool libre = false;
  // One task at a time per manager, since they share a curl handle. A refusal here leaves the
  // status at TacheCreee, so Lancer may be tried again later.
  if (!m->occupee->compare_exchange_strong(libre, true)) return false;
  m->statut = TacheEnCours;
  std::shared_ptr<Etat> e = m;
  try {
    m->fil = std::thread([e] {
      // The order below matters: the final percentage and status are stored before signaler, so
      // the woken waiter sees the task ended. `occupee` is freed before the thread ends, so once
      // Attendre has joined it another task can start.
      const bool ok = e->travail(*e);
      if (ok) e->pourcentage = 100;
      e->statut = ok ? TacheTerminee : TacheEchouee;
      *e->occupee = false;
      e->signaler();
    });
  } catch (const std::system_error &) {
    // The thread could not be created: the flag taken above is given back, or no later task of
    // this manager could start.
    m->statut = TacheEchouee;
    *m->occupee = false;
    return false;
  }
  return true;
}

bool Tache::Vivante() const {
  const int s = m->statut;
  return s == TacheEnCours;
}

int Tache::Statut() const {
  return m->statut;
}

int Tache::Pourcentage() const {
  return m->pourcentage;
}

// On the window's thread a local event loop keeps the interface alive and `progression` is called
// there; on another thread this simply joins and `progression` is not called. False when the task
// was never launched or failed.
bool Tache::Attendre(const std::function<void(int)> &progression) {
  if (m->statut == TacheCreee) return false;
  if (relevePop3_surFilFenetre()) {
    QEventLoop boucle;
    {
      std::lock_guard<std::mutex> l(m->verrou);
      // Queued, because the worker calls this and the loop belongs to the waiting thread. A
      // wake-up sent between the status check and exec() stays in the queue and ends that exec()
      // at once, so none is lost.
      m->reveil = [&boucle] {
        QMetaObject::invokeMethod(
            &boucle, [&boucle] { boucle.quit(); }, Qt::QueuedConnection);
      };
    }
    int montre = 0;
    while (true) {
      // Read before the percentage: once it is false, the percentage is the final one.
      const bool vivante = Vivante();
      const int p = m->pourcentage;
      // The 100 of a task already ended is not reported, as the return value tells it; a last
      // value such as 40 from a failed task still is.
      if (progression && p != montre && (vivante || p != 100)) {
        montre = p;
        progression(p);
      }
      if (!vivante) break;
      boucle.exec();
    }
    // After this no signaler can reach `boucle`, which is about to go. The lock ends with the
    // block, before the join: the worker may still need it in signaler, and holding it would block
    // both.
    std::lock_guard<std::mutex> l(m->verrou);
    m->reveil = nullptr;
  }
  // Nothing is left to join on a second call, which returns the same result.
  if (m->fil.joinable()) m->fil.join();
  return m->statut == TacheTerminee;
}

QString Tache::Erreur() const {
  std::lock_guard<std::mutex> l(m->verrou);
  return m->erreur;
}

// In the order of the session's listing, so an index in this list is the `position` the fetching
// methods accept.
QStringList Tache::Uidls() const {
  std::lock_guard<std::mutex> l(m->verrou);
  return m->uidls;
}

QByteArray Tache::Donnees() const {
  std::lock_guard<std::mutex> l(m->verrou);
  return m->donnees;
}

// Needs a task that ended well and received bytes; `email` is not touched otherwise. The data is
// copied under the lock and parsed outside it.
bool Tache::ChargerDans(Email &email) const {
  if (m->statut != TacheTerminee) return false;
  QByteArray donnees;
  QString uidl;
  {
    std::lock_guard<std::mutex> l(m->verrou);
    donnees = m->donnees;
    uidl = m->uidl;
  }
  if (donnees.isEmpty() || !email.ChargerMime(donnees)) return false;
  // After ChargerMime, which replaces what the mail held, its identifier included.
  email.FixerUidl(uidl);
  return true;
}

// --- the session ----------------------------------------------------------------------------

struct GestionnairePop3::Session {
  ReglagesPop3 r;
  CURL *curl = nullptr;  // used by one worker at a time
  std::shared_ptr<std::atomic<bool>> occupee = std::make_shared<std::atomic<bool>>(false);
  // Raised by Annuler or by a task's destructor, lowered when tache() creates the next task.
  std::atomic<bool> arret{false};
  // True once LIST has been answered; false again after a failed exchange or fermer.
  bool ouverte = false;

  mutable std::mutex verrou;  // guards what follows
  // -1 until LIST has been answered; 0 is an empty mailbox.
  int nombre = -1;
  QHash<int, qint64> tailles;          // by message number
  QList<QPair<int, QString>> listing;  // message number, UIDL, in the server's order
  QString transcription;
  // True from an AUTH command until the server's "+OK" or "-ERR"; the client's lines in between
  // are hidden.
  bool enAuthentification = false;

  // Progress of the transfer in hand (worker only).
  Tache::Etat *tache = nullptr;
  // Size in bytes taken from LIST; 0 or less means no percentage is computed.
  qint64 attendu = 0;

  ~Session() { fermer(); }

  // Safe to call twice: the handle is nulled, and the second call returns at once.
  void fermer() {
    if (!curl) return;
    if (ouverte) {
      // QUIT on this handle, so that the transcript shows it (the cleanup's own QUIT goes
      // through another handle).
      QByteArray rien;
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "QUIT");
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
      // Takes the answer to QUIT; the pointer left by the last command was to a buffer local to
      // its task.
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &rien);
      curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
      curl_easy_perform(curl);
    }
    curl_easy_cleanup(curl);
    curl = nullptr;
    ouverte = false;
  }

  // One line the client sent, as the transcript keeps it: the password and every step of a
  // SASL exchange hidden.
  QString ligneClient(const QString &ligne) {
    // Uppercase serves the comparisons; what is kept comes from the line as sent. "AUTH PLAIN
    // abcd" gives "AUTH PLAIN ****", "AUTH LOGIN" stays whole with the lines after it starred, and
    // "APOP bob 0a1b" gives "APOP bob ****".
    const QString maj = ligne.toUpper();
    if (maj.startsWith(QLatin1String("PASS"))) return QStringLiteral("PASS ****");
    if (maj.startsWith(QLatin1String("AUTH"))) {
      enAuthentification = true;
      const QStringList mots = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      return mots.size() > 2 ? mots.mid(0, 2).join(QLatin1Char(' ')) + QStringLiteral(" ****")
                             : ligne;
    }
    if (maj.startsWith(QLatin1String("APOP")))
      return ligne.section(QLatin1Char(' '), 0, 1) + QStringLiteral(" ****");
    if (enAuthentification) return QStringLiteral("****");
    return ligne;
  }

  // Called by curl through trace, during a transfer. Protocol lines are kept; curl's own remarks,
  // message data and TLS bytes are dropped. One call may bring several lines, each noted
  // separately.
  void noter(curl_infotype type, const char *donnees, size_t taille) {
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return;
    const QString texte = QString::fromUtf8(donnees, qsizetype(taille));
    std::lock_guard<std::mutex> l(verrou);
    for (QString ligne : texte.split(QLatin1Char('\n'))) {
      if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
      if (ligne.isEmpty()) continue;
      if (type == CURLINFO_HEADER_OUT) {
        transcription += QStringLiteral("C: ") + ligneClient(ligne) + QStringLiteral("\r\n");
      } else {
        // A bare "+" asks for the next step of the exchange, so it does not end the hiding.
        if (ligne.startsWith(QLatin1String("+OK")) || ligne.startsWith(QLatin1String("-ERR")))
          enAuthentification = false;
        transcription += QStringLiteral("S: ") + ligne + QStringLiteral("\r\n");
      }
    }
  }

  QString erreurFrancaise(CURLcode code, const char *tampon) const {
    const QString serveur = QStringLiteral("%1:%2").arg(r.hote).arg(r.port);
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Le serveur POP3 %1 est introuvable.").arg(r.hote);
      case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Le serveur POP3 %1 ne répond pas.").arg(serveur);
      case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Le serveur POP3 %1 n'a pas répondu à temps.").arg(serveur);
      case CURLE_LOGIN_DENIED:
        return QStringLiteral("Le serveur POP3 a refusé le nom d'utilisateur ou le mot de passe.");
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Le certificat du serveur POP3 %1 n'est pas valide.").arg(serveur);
      case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("La connexion chiffrée avec le serveur POP3 %1 a échoué.")
            .arg(serveur);
      case CURLE_ABORTED_BY_CALLBACK:
        // The result of progres returning 1 after a stop was asked.
        return QStringLiteral("Relève des e-mails interrompue.");
      case CURLE_WEIRD_SERVER_REPLY:
      case CURLE_GOT_NOTHING:
        return QStringLiteral("Le serveur %1 ne parle pas POP3.").arg(serveur);
      default:
        break;
    }
    // Both texts go in with a single arg call, so a "%" in the first is not taken for a
    // placeholder. curl's detailed message follows in brackets when there is one.
    QString t = QStringLiteral("Echange avec le serveur POP3 %1 en échec : %2")
                    .arg(serveur, QString::fromUtf8(curl_easy_strerror(code)));
    if (tampon && *tampon) t += QStringLiteral(" (") + QString::fromUtf8(tampon) + QLatin1Char(')');
    return t;
  }

  // Returning anything but the full byte count makes curl fail the transfer.
  static size_t ecrire(char *d, size_t taille, size_t nombre, void *u) {
    static_cast<QByteArray *>(u)->append(d, qsizetype(taille * nombre));
    return taille * nombre;
  }
  // A non-zero return makes curl abort with CURLE_ABORTED_BY_CALLBACK. With 20000 bytes expected,
  // 5000 received gives 25; a mail longer than announced is held at 100 by fixerPourcentage.
  static int progres(void *u, curl_off_t, curl_off_t recu, curl_off_t, curl_off_t) {
    auto *s = static_cast<Session *>(u);
    if (s->arret) return 1;
    if (s->tache && s->attendu > 0) s->tache->fixerPourcentage(int(recu * 100 / s->attendu));
    return 0;
  }
  static int trace(CURL *, curl_infotype type, char *d, size_t taille, void *u) {
    static_cast<Session *>(u)->noter(type, d, taille);
    return 0;
  }

  QByteArray urlBase() const {
    return (r.ssl ? QByteArrayLiteral("pop3s://") : QByteArrayLiteral("pop3://")) +
           relevePop3_hoteUrl(r.hote) + ':' + QByteArray::number(r.port);
  }

  // The options every exchange of this session shares.
  void preparer(CURL *c, char *tampon) {
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // mail goes straight to its server
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, tampon);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(r.delaiConnexion));
    // Gives up after `delaiInactivite` seconds below one byte per second. The whole transfer has
    // no limit, so a large mail on a slow line can finish.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(r.delaiInactivite));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The setting comes first, then the environment variable; with neither, curl keeps its default
    // authorities.
    QByteArray autorites = r.autorites.toLocal8Bit();
    if (autorites.isEmpty()) autorites = qgetenv("TAMSROW_CA_BUNDLE");
    if (!autorites.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, autorites.constData());
    // curl does not call progres otherwise, and both stopping and percentages depend on it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Session::progres);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // The debug callback, and so the transcript, works only in verbose mode.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Session::trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
  }

  // One command of the session (on the worker): `chemin` "/n" fetches mail n (RETR), else
  // `commande` is sent as it stands. The answer's lines go to `sortie`.
  bool executer(Tache::Etat &e, const QByteArray &chemin, const QByteArray &commande,
                QByteArray *sortie, qint64 attendu = 0) {
    relevePop3_initialiserCurl();
    // Each task runs on its own thread and so has its own buffer. The handle outlives the thread,
    // hence the pointer set again before each transfer and cleared after it.
    static thread_local char tampon[CURL_ERROR_SIZE];
    tampon[0] = 0;
    // Created at the first command and kept, so curl can reuse the logged-in connection for the
    // next ones.
    if (!curl) {
      curl = curl_easy_init();
      if (!curl) {
        std::lock_guard<std::mutex> l(e.verrou);
        e.erreur = QStringLiteral("La relève POP3 ne peut pas démarrer.");
        return false;
      }
      preparer(curl, tampon);
      const QByteArray utilisateur = r.utilisateur.toUtf8();
      QByteArray motDePasse = r.motDePasse.toUtf8();
      curl_easy_setopt(curl, CURLOPT_USERNAME, utilisateur.constData());  // copied by curl
      curl_easy_setopt(curl, CURLOPT_PASSWORD, motDePasse.constData());
      motDePasse.fill('\0');
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, tampon);
    const QByteArray url = urlBase() + (chemin.isEmpty() ? QByteArrayLiteral("/") : chemin);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Null removes the command of the previous exchange; without it a fetch by "/n" would send
    // that one again instead of RETR.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST,
                     commande.isEmpty() ? nullptr : commande.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Session::ecrire);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sortie);
    // Lets progres report to this task; cleared after the transfer, as the task may be gone by the
    // next one.
    tache = &e;
    this->attendu = attendu;
    const CURLcode code = curl_easy_perform(curl);
    tache = nullptr;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code == CURLE_OK) return true;
    {
      std::lock_guard<std::mutex> l(e.verrou);
      e.erreur = erreurFrancaise(code, tampon);
    }
    // A connection that failed is not reused: the next command opens a new session.
    if (code != CURLE_ABORTED_BY_CALLBACK) ouverte = false;
    return false;
  }

  // The message number of a UIDL (the one at `position` when it matches), 0 when unknown.
  int numero(const QString &uidl, int position) const {
    // `position` counts from 0 and also separates mails sharing a UIDL. With {1,"a"}, {2,"b"},
    // {3,"a"}, asking "a" at 2 gives 3, while "a" at -1 gives the first match, 1.
    std::lock_guard<std::mutex> l(verrou);
    if (position >= 0 && position < listing.size() && listing.at(position).second == uidl)
      return listing.at(position).first;
    for (const auto &[n, u] : listing)
      if (u == uidl) return n;
    return 0;
  }
};

// --- GestionnairePop3 ------------------------------------------------------------------------

GestionnairePop3::GestionnairePop3(const ReglagesPop3 &reglages) : s(std::make_shared<Session>()) {
  s->r = reglages;
}

GestionnairePop3::~GestionnairePop3() {
  FermerSession();
}

const ReglagesPop3 &GestionnairePop3::Reglages() const {
  return s->r;
}

std::unique_ptr<Tache> GestionnairePop3::tache(
    std::function<bool(Session &, Tache::Etat &)> travail) {
  auto etat = std::make_shared<Tache::Etat>();
  // The closures hold the session themselves, so it lives as long as a task that uses it, even
  // after the manager.
  std::shared_ptr<Session> session = s;
  etat->occupee = s->occupee;
  etat->travail = [session, travail](Tache::Etat &e) { return travail(*session, e); };
  etat->annuler = [session] { session->arret = true; };
  // Lowered at creation, not at launch: Annuler called between the two still stops the task.
  s->arret = false;
  return std::unique_ptr<Tache>(new Tache(etat));
}

// Blocks until the answer. It works on a handle of its own, given no user name or password, so the
// session's connection and listing are untouched and the transcript shows nothing of it. False too
// when another task is running.
bool GestionnairePop3::TesterConnexion() {
  if (s->r.hote.trimmed().isEmpty()) return false;
  std::unique_ptr<Tache> t = tache([](Session &s, Tache::Etat &e) {
    relevePop3_initialiserCurl();
    CURL *c = curl_easy_init();
    if (!c) return false;
    char tampon[CURL_ERROR_SIZE] = {0};
    s.preparer(c, tampon);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    const QByteArray url = s.urlBase() + '/';
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
      std::lock_guard<std::mutex> l(e.verrou);
      e.erreur = s.erreurFrancaise(code, tampon);
    }
    curl_easy_cleanup(c);
    return code == CURLE_OK;
  });
  return t->Lancer() && t->Attendre();
}

// Null for a blank host or a port outside 1 to 65535. LIST serves as the opening command: curl
// logs in to send it, and its answer gives the number of mails and their sizes together.
std::unique_ptr<Tache> GestionnairePop3::OuvrirSession() {
  if (s->r.hote.trimmed().isEmpty() || s->r.port <= 0 || s->r.port > 65535) return nullptr;
  return tache([](Session &s, Tache::Etat &e) {
    QByteArray liste;
    if (!s.executer(e, {}, QByteArrayLiteral("LIST"), &liste)) return false;
    QHash<int, qint64> tailles;
    const auto lignes = relevePop3_lignes(liste);
    for (const auto &[n, v] : lignes) tailles.insert(n, v.toLongLong());
    std::lock_guard<std::mutex> l(s.verrou);
    s.tailles = tailles;
    s.nombre = int(lignes.size());
    s.ouverte = true;
    return true;
  });
}

// Null unless the session is open. The two locks are taken one after the other, never nested.
std::unique_ptr<Tache> GestionnairePop3::ListerUidls() {
  if (!s->ouverte) return nullptr;
  return tache([](Session &s, Tache::Etat &e) {
    QByteArray liste;
    if (!s.executer(e, {}, QByteArrayLiteral("UIDL"), &liste)) return false;
    QList<QPair<int, QString>> listing;
    QStringList uidls;
    for (const auto &[n, v] : relevePop3_lignes(liste)) {
      listing.append({n, QString::fromUtf8(v)});
      uidls.append(QString::fromUtf8(v));
    }
    {
      std::lock_guard<std::mutex> l(s.verrou);
      s.listing = listing;
    }
    std::lock_guard<std::mutex> l(e.verrou);
    e.uidls = uidls;
    return true;
  });
}

std::unique_ptr<Tache> GestionnairePop3::RecupererEntete(const QString &uidl, int lignes,
                                                         int position) {
  if (!s->ouverte) return nullptr;
  // Resolved now, on the caller's thread, so an unknown UIDL gives null instead of a task that
  // fails.
  const int n = s->numero(uidl, position);
  if (n <= 0) return nullptr;
  return tache([n, uidl, lignes](Session &s, Tache::Etat &e) {
    QByteArray entete;
    // "TOP 3 0" asks for the header block of message 3 alone; a negative `lignes` counts as 0.
    const QByteArray commande =
        "TOP " + QByteArray::number(n) + ' ' + QByteArray::number(qMax(0, lignes));
    if (!s.executer(e, {}, commande, &entete)) return false;
    std::lock_guard<std::mutex> l(e.verrou);
    e.donnees = entete;
    e.uidl = uidl;
    return true;
  });
}

std::unique_ptr<Tache> GestionnairePop3::RecupererMail(const QString &uidl, int position) {
  if (!s->ouverte) return nullptr;
  const int n = s->numero(uidl, position);
  if (n <= 0) return nullptr;
  // -1 when LIST gave no size: nothing is reserved below and no percentage is reported.
  const qint64 taille = TailleMail(uidl, position);
  return tache([n, uidl, taille](Session &s, Tache::Etat &e) {
    QByteArray mail;
    if (taille > 0) mail.reserve(taille + 64);
    if (!s.executer(e, '/' + QByteArray::number(n), {}, &mail, taille)) return false;
    std::lock_guard<std::mutex> l(e.verrou);
    e.donnees = mail;
    e.uidl = uidl;
    return true;
  });
}

int GestionnairePop3::NombreMails() const {
  std::lock_guard<std::mutex> l(s->verrou);
  return s->nombre;
}

// numero takes and releases the same lock, so it must be called before the lock here. An unknown
// mail gives number 0, which has no size, hence -1.
qint64 GestionnairePop3::TailleMail(const QString &uidl, int position) const {
  const int n = s->numero(uidl, position);
  std::lock_guard<std::mutex> l(s->verrou);
  return s->tailles.value(n, -1);
}

void GestionnairePop3::FermerSession() {
  if (!s->curl) return;
  // QUIT waits on the server: on the worker too.
  std::unique_ptr<Tache> t = tache([](Session &s, Tache::Etat &) {
    s.fermer();
    return true;
  });
  // If another task holds the session, Lancer refuses and the handle is closed by the session's
  // destructor instead.
  if (t->Lancer()) t->Attendre();
}

QString GestionnairePop3::Transcription() const {
  std::lock_guard<std::mutex> l(s->verrou);
  QString t = s->transcription;
  // Whatever way a server echoed it, the password never leaves.
  if (s->r.motDePasse.size() >= 3) t.replace(s->r.motDePasse, QStringLiteral("****"));
  return t;
}

// Returns at once; the worker stops when curl next calls progres, and its task then fails with the
// "interrompue" message.
void GestionnairePop3::Annuler() {
  s->arret = true;
}

// Blocks through connection, LIST and QUIT. -1 on any failure, so 0 does mean an empty mailbox.
int GestionnairePop3::CompterMails(const ReglagesPop3 &reglages) {
  GestionnairePop3 g(reglages);
  std::unique_ptr<Tache> t = g.OuvrirSession();
  if (!t || !t->Lancer() || !t->Attendre()) return -1;
  const int n = g.NombreMails();
  g.FermerSession();
  return n;
}

}  // namespace Releve

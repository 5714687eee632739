/*
 * Turns the FTP settings into a server, a directory and a file name, and uploads the page there,
 * or starts a command instead. demarrer copies the request into a detached thread that runs
 * libcurl. That thread and the window share one Etat: the thread writes the counters and the
 * outcome, and relever, called by the window's timer, turns them into signals. The thread emits no
 * signal itself.
 */
#include "web/publicationftp.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <mutex>
#include <thread>

#include "common/journal.h"
#include "documents/transfertftp.h"

namespace Publication {

namespace {

void publicationFtp_initialiserCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString publicationFtp_sansSecret(QString texte, const QString &motDePasse) {
  // Replacing an empty string would put asterisks between the characters, hence the test. The text
  // can hold the server's own words, which may quote the password.
  if (!motDePasse.isEmpty()) texte.replace(motDePasse, QStringLiteral("***"));
  return texte;
}

QString publicationFtp_segments(const QString &chemin) {
  QStringList l;
  // Empty parts go, so "/pub//mes offres/" becomes "pub/mes%20offres". The leading slash is lost
  // here and demarrer puts it back.
  for (const QString &s : chemin.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    l << QString::fromLatin1(QUrl::toPercentEncoding(s));
  return l.join(QLatin1Char('/'));
}

}  // namespace

Cible AnalyserRepFTP(const QString &repFTP, Format format) {
  Cible c;
  c.nom = format == Format::Html ? QStringLiteral("annonces.html") : QStringLiteral("annonces.csv");
  if (repFTP.isEmpty()) return c;
  // The slash belongs to the match, so a name with no slash before it is taken as a directory.
  static const QRegularExpression fichier(QStringLiteral("/[^/\\s]{3,20}\\.(html|htm|csv)"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList trouves;
  auto it = fichier.globalMatch(repFTP);
  while (it.hasNext()) trouves << it.next().captured(0);
  c.repertoire = repFTP;
  // With "www/emplois/offres.htm" the match is "/offres.htm": the name loses its slash and the
  // directory keeps "www/emplois/". With no match or several, the whole text stays the directory
  // and the default name holds.
  if (trouves.size() == 1) {
    c.nom = trouves.first().remove(QLatin1Char('/'));
    c.repertoire.remove(c.nom);
  }
  return c;
}

bool EstCommande(const QString &adresseFTP) {
  return adresseFTP.contains(QStringLiteral(".exe")) || adresseFTP.contains(QStringLiteral(":\\"));
}

QString LancerCommande(const QString &commande, const QString &fichier) {
  QStringList morceaux = QProcess::splitCommand(commande);
  if (morceaux.isEmpty()) return QStringLiteral("Aucune commande de publication n'est réglée.");
  const QString programme = morceaux.takeFirst();
  // The command is split before %f is replaced, so a file path with spaces stays one argument.
  for (QString &m : morceaux) m.replace(QStringLiteral("%f"), fichier);
  if (!QProcess::startDetached(programme, morceaux))
    return QStringLiteral("La commande de publication n'a pas pu être lancée : ") + programme;
  return QStringLiteral("Shell OK");
}

QString AdresseServeur(const QString &adresseFTP) {
  QString t = adresseFTP.trimmed();
  if (t.isEmpty()) return {};
  if (!t.contains(QStringLiteral("://"))) t.prepend(QStringLiteral("ftp://"));
  const QUrl u(t, QUrl::TolerantMode);
  const QString schema = u.scheme().toLower();
  if (!u.isValid() || u.host().isEmpty() ||
      (schema != QLatin1String("ftp") && schema != QLatin1String("ftps")))
    return {};
  QString r = schema + QStringLiteral("://") + u.host(QUrl::FullyEncoded);
  if (u.port() > 0) r += QLatin1Char(':') + QString::number(u.port());
  return r;
}

// What the worker and the window share.
struct EnvoiFtp::Etat {
  std::atomic<qint64> octets{0};
  std::atomic<double> debit{0};
  // arreter goes from the window to the worker, the others the opposite way. fini is set last, so
  // whoever sees it can read ok and erreur.
  std::atomic<bool> fini{false}, arreter{false}, ok{false};
  QMutex verrou;
  QString erreur;  // under verrou
};

namespace {

size_t publicationFtp_lire(char *tampon, size_t taille, size_t nombre, void *donnees) {
  auto *f = static_cast<QFile *>(donnees);
  // 0 marks the end of the file for libcurl as for QFile. A read error gives -1 and is turned into
  // an abort, so that it is not mistaken for the end.
  const qint64 lu = f->read(tampon, qint64(taille * nombre));
  return lu < 0 ? CURL_READFUNC_ABORT : size_t(lu);
}

size_t publicationFtp_ignorer(char *, size_t taille, size_t nombre, void *) {
  return taille * nombre;
}

}  // namespace

EnvoiFtp::EnvoiFtp(QObject *parent) : QObject(parent) {
  m_releve = new QTimer(this);
  m_releve->setInterval(1000);
  connect(m_releve, &QTimer::timeout, this, &EnvoiFtp::relever);
}

EnvoiFtp::~EnvoiFtp() {
  // The worker holds its own reference to Etat, so it can still read this flag once the object is
  // gone. It stops at its next progress callback.
  if (m_etat) m_etat->arreter = true;
}

void EnvoiFtp::setIntervalle(int ms) {
  m_releve->setInterval(ms);
}

bool EnvoiFtp::enCours() const {
  return m_etat && !m_etat->fini;
}

bool EnvoiFtp::demarrer(const Demande &d) {
  if (enCours()) return false;
  auto etat = std::make_shared<Etat>();
  m_etat = etat;
  const QString serveur = AdresseServeur(d.adresse);
  QString chemin;
  // In an FTP URL the path starts from the login directory; an encoded slash in front makes it
  // start at the root. "/pub/emplois" gives "/%2Fpub/emplois/", "pub/emplois" gives
  // "/pub/emplois/".
  if (d.cible.repertoire.startsWith(QLatin1Char('/')))
    chemin = QStringLiteral("/%2F") + publicationFtp_segments(d.cible.repertoire);
  else
    chemin = QLatin1Char('/') + publicationFtp_segments(d.cible.repertoire);
  if (!chemin.endsWith(QLatin1Char('/'))) chemin += QLatin1Char('/');
  const QByteArray url =
      (serveur + chemin + QString::fromLatin1(QUrl::toPercentEncoding(d.cible.nom))).toUtf8();
  const QByteArray compte = d.compte.toUtf8(), motDePasse = d.motDePasse.toUtf8();
  const QString fichier = d.fichier, secret = d.motDePasse, dossier = d.cible.repertoire;
  const bool adresseValide = !serveur.isEmpty();
  const bool enClair = d.enClair;

  // The first report goes out before the transfer starts: a refusal quicker than the window's
  // next turn must not take it away.
  relever();
  // The captures are copies and leave out this, because the detached thread may outlive the
  // EnvoiFtp. An invalid address is refused in here too, so that it reaches the window through
  // Termine like the other failures.
  std::thread([etat, url, compte, motDePasse, fichier, secret, dossier, adresseValide, enClair] {
    auto finir = [&etat](bool ok, const QString &erreur) {
      {
        QMutexLocker l(&etat->verrou);
        etat->erreur = erreur;
      }
      etat->ok = ok;
      etat->fini = true;
    };
    if (!adresseValide) {
      finir(false, QStringLiteral("L'adresse FTP n'est pas une adresse de serveur."));
      return;
    }
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
      finir(false, QStringLiteral("Le fichier des annonces est introuvable : ") + fichier);
      return;
    }
    publicationFtp_initialiserCurl();
    CURL *curl = curl_easy_init();
    if (!curl) {
      finir(false, QStringLiteral("Le transfert FTP ne peut pas démarrer."));
      return;
    }
    char tampon[CURL_ERROR_SIZE] = {0};
    QElapsedTimer chrono;
    chrono.start();
    // suivi, tampon and f are handed to libcurl by address; they must live until curl_easy_perform
    // returns, which happens on this same thread.
    struct Suivi {
      Etat *etat;
      QElapsedTimer *chrono;
    } suivi{etat.get(), &chrono};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    TransfertFtp::ReglerSecurite(curl, enClair);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, tampon);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, compte.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, motDePasse.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, publicationFtp_lire);
    curl_easy_setopt(curl, CURLOPT_READDATA, &f);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(f.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, publicationFtp_ignorer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The unary plus turns the lambda into a plain function pointer, which a variadic function
    // needs.
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION,
        +[](void *p, curl_off_t, curl_off_t, curl_off_t, curl_off_t envoye) -> int {
          auto *s = static_cast<Suivi *>(p);
          s->etat->octets = qint64(envoye);
          const qint64 ms = s->chrono->elapsed();
          // Mean rate since the start: 50000 bytes after 2000 ms give 25000 bytes per second. The
          // test avoids a division by zero.
          if (ms > 0) s->etat->debit = double(envoye) * 1000.0 / double(ms);
          return s->etat->arreter ? 1 : 0;
        });
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &suivi);
    const CURLcode code = curl_easy_perform(curl);
    curl_off_t envoye = 0, debit = 0;
    // Read before the cleanup frees the handle. On success these totals replace the callback's
    // last values.
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &envoye);
    curl_easy_getinfo(curl, CURLINFO_SPEED_UPLOAD_T, &debit);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) {
      etat->octets = qint64(envoye);
      etat->debit = double(debit);
      finir(true, QString());
      return;
    }
    QString detail = QString::fromUtf8(tampon).trimmed();
    if (detail.isEmpty()) detail = QString::fromUtf8(curl_easy_strerror(code));
    QString message;
    switch (code) {
      case CURLE_LOGIN_DENIED:
        message = QStringLiteral("Connexion refusée par le serveur FTP (compte ou mot de passe)");
        break;
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_OPERATION_TIMEDOUT:
        message = QStringLiteral("Le serveur FTP ne répond pas");
        break;
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_REMOTE_FILE_NOT_FOUND:
        message =
            QStringLiteral("Changement de répertoire impossible (") + dossier + QStringLiteral(")");
        break;
      // Reached through arreter, and also when reading the local file fails.
      case CURLE_ABORTED_BY_CALLBACK:
        message = QStringLiteral("Transfert interrompu");
        break;
      case CURLE_USE_SSL_FAILED:
        message = TransfertFtp::MessageTlsRefuse();
        break;
      default:
        message = QStringLiteral("Échec du transfert FTP");
        break;
    }
    // The user reads the French reason; the library's and the server's own words (English)
    // go to the error log for whoever looks into it.
    Systeme::LogError(QStringLiteral("Publication.EnvoiFtp"), int(code),
                      publicationFtp_sansSecret(message + QStringLiteral(" : ") + detail, secret));
    finir(false, message);
  }).detach();

  m_releve->start();
  return true;
}

void EnvoiFtp::relever() {
  const std::shared_ptr<Etat> etat = m_etat;
  if (!etat) return;
  if (!etat->fini) {
    emit Progression(QString::number(etat->octets.load()) + QStringLiteral(" octets envoyés"));
    emit Progression(QString::number(qint64(etat->debit.load())) +
                     QStringLiteral(" octets par seconde"));
    return;
  }
  // The timer is stopped and the state dropped before Termine, so a slot may call demarrer at once
  // without its new timer and state being undone. The local pointer keeps the old Etat alive until
  // the end.
  m_releve->stop();
  // The end is told once: a reading due meanwhile (while the window shows its message) finds
  // nothing left to tell.
  m_etat.reset();
  QString erreur;
  {
    QMutexLocker l(&etat->verrou);
    erreur = etat->erreur;
  }
  emit Termine(etat->ok, etat->octets, etat->debit, erreur);
}

}  // namespace Publication

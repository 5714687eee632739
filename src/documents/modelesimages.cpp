/*
 * Rewrites the HTML of a template so that its pictures no longer depend on files of this machine.
 * RemplacerImagesLocales drives the work: ImagesLocales lists the addresses with their positions,
 * each distinct one is sent through UploadFic or embedded by AdresseData, and the text is then
 * patched. An upload runs in a worker thread while the calling thread turns an event loop, so the
 * windows stay alive and other events can be handled before the call returns. A picture that can't
 * be converted keeps the address it had.
 */
#include "documents/modelesimages.h"

#include <curl/curl.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <mutex>
#include <thread>

#include "common/avis.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/parametres.h"
#include "documents/transfertftp.h"

namespace ImagesModeles {

const QString kCleServeur = QStringLiteral("ServeurImages");
const QString kCleCompte = QStringLiteral("CompteImages");
const QString kCleMotDePasse = QStringLiteral("MotDePasseImages");
const QString kCleAdresse = QStringLiteral("AdresseImages");

namespace {

// Each transfer runs in a new thread, and curl_global_init is not thread-safe on every platform,
// so the flag lets one thread do it while the others wait.
void initialiserCurlImages() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t lireFichierImage(char *tampon, size_t taille, size_t nombre, void *donnees) {
  auto *f = static_cast<QFile *>(donnees);
  const qint64 lu = f->read(tampon, qint64(taille * nombre));
  // Returning 0 tells libcurl the file is finished. A read error gives -1, which must become the
  // abort code, or the cast would turn it into a huge size.
  return lu < 0 ? CURL_READFUNC_ABORT : size_t(lu);
}

size_t ignorerReponseImage(char *, size_t taille, size_t nombre, void *) {
  // Claiming the full size counts as success; a smaller value would make libcurl stop with a write
  // error. Without this callback the data would go to standard output.
  return taille * nombre;
}

// The password never reaches a message or the log.
QString sansSecret(QString texte, const QString &motDePasse) {
  // With an empty search text, QString::replace would put the stars around every character.
  if (!motDePasse.isEmpty()) texte.replace(motDePasse, QStringLiteral("***"));
  return texte;
}

// The transfer itself; runs in the worker thread.
Envoi transfererImage(const Serveur &s, const QString &fichier, const QString &nomDistant) {
  Envoi r;
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) {
    r.message = QStringLiteral("Lecture de l'image impossible : ") + fichier;
    return r;
  }
  initialiserCurlImages();
  CURL *curl = curl_easy_init();
  if (!curl) {
    r.message = QStringLiteral("Le transfert FTP ne peut pas démarrer.");
    return r;
  }
  // libcurl writes here until the handle is cleaned up, so the buffer has to outlive it. The zero
  // start lets an unused buffer read as empty below.
  char tampon[CURL_ERROR_SIZE] = {0};
  const QByteArray url = s.url(nomDistant).toUtf8();
  const QByteArray compte = s.compte.toUtf8();
  const QByteArray motDePasse = s.motDePasse.toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  // Keeps libcurl from using signals for its timeouts, which is needed outside the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy also overrides one set in the environment.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  // Serveur::url keeps a scheme typed in the setting, so another one, such as http, is stopped
  // here.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  TransfertFtp::ReglerSecurite(curl, s.enClair);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, tampon);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  curl_easy_setopt(curl, CURLOPT_USERNAME, compte.constData());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, motDePasse.constData());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, lireFichierImage);
  curl_easy_setopt(curl, CURLOPT_READDATA, &f);
  // The cast matters: the option is read as a variable argument and must have exactly the
  // curl_off_t type.
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(f.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignorerReponseImage);
  const CURLcode code = curl_easy_perform(curl);
  long reponse = 0;
  // Read before the cleanup, which frees the handle. It stays 0 when the server gave no reply.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reponse);
  curl_easy_cleanup(curl);
  if (code == CURLE_OK) {
    r.ok = true;
    r.adresse = s.adresse(nomDistant);
    return r;
  }
  QString detail = QString::fromUtf8(tampon);
  if (detail.isEmpty()) detail = QString::fromUtf8(curl_easy_strerror(code));
  switch (code) {
    case CURLE_LOGIN_DENIED:
      r.message =
          QStringLiteral("Le serveur d'images %1 a refusé le compte %2.").arg(s.hote, s.compte);
      break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
      r.message = QStringLiteral("Le serveur d'images %1 ne répond pas.").arg(s.hote);
      break;
    case CURLE_USE_SSL_FAILED:
      r.message = TransfertFtp::MessageTlsRefuse();
      break;
    default:
      r.message = QStringLiteral("L'envoi de l'image sur le serveur %1 a échoué (code %2).")
                      .arg(s.hote)
                      .arg(reponse);
      break;
  }
  // Masked after joining, so the libcurl detail is covered as well as the sentence before it.
  r.message = sansSecret(r.message + QStringLiteral("\r\n") + detail, s.motDePasse);
  return r;
}

// A local path of an address as written in a page: an absolute path or a file: address.
QString cheminLocal(QString valeur) {
  // The value comes from an HTML attribute, so "/tmp/a&amp;b.png" names the file "/tmp/a&b.png".
  valeur.replace(QLatin1String("&amp;"), QLatin1String("&"));
  if (valeur.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl u(valeur);
    return u.isLocalFile() ? u.toLocalFile() : QString();
  }
  // Two leading slashes mean an address on another host, not a path.
  if (valeur.startsWith(QLatin1Char('/')) && !valeur.startsWith(QLatin1String("//"))) return valeur;
  return QString();
}

}  // namespace

Serveur Serveur::duProgramme() {
  Serveur s;
  s.hote = Parametres::Valeur(kCleServeur).trimmed();
  s.compte = Parametres::Valeur(kCleCompte).trimmed();
  // Not trimmed, unlike the others: a blank can be part of a password.
  s.motDePasse = Parametres::Valeur(kCleMotDePasse);
  s.adressePublique = Parametres::Valeur(kCleAdresse).trimmed();
  s.enClair = TransfertFtp::EnClairPermis();
  return s;
}

QString Serveur::url(const QString &nomDistant) const {
  QString base = hote.trimmed();
  if (!base.contains(QLatin1String("://"))) base.prepend(QStringLiteral("ftp://"));
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  // Encoding the name keeps it one path segment: a blank becomes %20 and a slash %2F.
  return base + QString::fromUtf8(QUrl::toPercentEncoding(nomDistant));
}

QString Serveur::adresse(const QString &nomDistant) const {
  QString a = adressePublique;
  if (!a.isEmpty() && !a.endsWith(QLatin1Char('/'))) a += QLatin1Char('/');
  return a + nomDistant;
}

QString NomDistant(const QString &fichier, int compteur, const QDateTime &instant) {
  // On the 5th at 14:07:09, counter 312 and "photo.png" give "05140709312.png". The counter
  // separates pictures sent within the same second.
  return instant.toString(QStringLiteral("dd")) + instant.toString(QStringLiteral("HHmmss")) +
         QString::number(compteur) + fichier.right(4);
}

Envoi EnvoyerFtp(const Serveur &serveur, const QString &fichier, const QString &nomDistant) {
  Envoi r;
  QEventLoop boucle;
  std::thread t([&] {
    r = transfererImage(serveur, fichier, nomDistant);
    // Queued, so a transfer that ends before exec starts still stops the loop; a direct quit at
    // that moment would be lost and exec would never return.
    QMetaObject::invokeMethod(
        &boucle, [&boucle] { boucle.quit(); }, Qt::QueuedConnection);
  });
  boucle.exec();
  // The worker writes r and uses boucle by reference, so neither may be read or destroyed before
  // the join.
  t.join();
  if (!r.ok) Systeme::LogError(QStringLiteral("ImagesModeles.EnvoyerFtp"), 0, r.message);
  return r;
}

Systeme::AvisValeur<QString> UploadFic(const QString &fichier, int compteur,
                                       const Serveur &serveur) {
  if (!serveur.defini()) return fichier;
  const Envoi e =
      EnvoyerFtp(serveur, fichier, NomDistant(fichier, compteur, Horloge::maintenant()));
  if (!e.ok) return {fichier, Systeme::Avis::Echec(e.message)};
  return e.adresse;
}

QString AdresseData(const QString &fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray octets = f.readAll();
  const QString type = QMimeDatabase().mimeTypeForFileNameAndData(fichier, octets).name();
  return QStringLiteral("data:") + type + QStringLiteral(";base64,") +
         QString::fromLatin1(octets.toBase64());
}

QList<ImageLocale> ImagesLocales(const QString &html) {
  // The blank required before src keeps out names such as data-src, and [^>] keeps the search
  // inside one tag. Unquoted addresses are not matched.
  static const QRegularExpression re(
      QStringLiteral(R"re(<img\b[^>]*?\ssrc\s*=\s*(?:"([^"]*)"|'([^']*)'))re"),
      QRegularExpression::CaseInsensitiveOption);
  QList<ImageLocale> l;
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // The start is tested rather than the text, because src="" matches group 1 with an empty
    // value; the unused group has start -1.
    const int g = m.capturedStart(1) >= 0 ? 1 : 2;
    const QString valeur = m.captured(g);
    const QString chemin = cheminLocal(valeur);
    if (chemin.isEmpty()) continue;
    l.append(ImageLocale{m.capturedStart(g), valeur, chemin});
  }
  return l;
}

bool ContientImagesLocales(const QString &html) {
  return !ImagesLocales(html).isEmpty();
}

QString RemplacerImagesLocales(const QString &html, const Serveur &serveur, int *compteur,
                               const Systeme::Annonce &annoncer) {
  QString texte = html;
  QHash<QString, QString> faites;  // address as written -> its replacement
  const QList<ImageLocale> images = ImagesLocales(html);
  for (const ImageLocale &i : images) {
    if (compteur) *compteur = int(i.position);
    // The key is the address as written, so a failed upload is not tried again, nor announced
    // twice, for the same address.
    if (faites.contains(i.valeur) || !QFileInfo(i.chemin).isFile()) continue;
    QString nouvelle;
    if (serveur.defini()) {
      const Systeme::AvisValeur<QString> envoi = UploadFic(i.chemin, int(i.position), serveur);
      if (!envoi.avis.ok) Systeme::Annoncer(annoncer, envoi.avis.message);
      nouvelle = envoi.valeur;
    } else {
      nouvelle = AdresseData(i.chemin);
    }
    // On failure UploadFic hands back the decoded path; the original spelling is restored so that
    // a file: address is not altered.
    if (nouvelle.isEmpty() || nouvelle == i.chemin) nouvelle = i.valeur;
    faites.insert(i.valeur, nouvelle);
  }
  // Each address replaced where it is written, from the end so that positions stay right.
  for (qsizetype k = images.size() - 1; k >= 0; --k) {
    const ImageLocale &i = images.at(k);
    const QString n = faites.value(i.valeur, i.valeur);
    // A data: address may be thousands of characters longer than the path, yet a change at
    // position 200 leaves position 50 valid.
    if (n != i.valeur) texte.replace(i.position, i.valeur.size(), n);
  }
  return texte;
}

}  // namespace ImagesModeles

/*
 * Fetches a web page into memory and hands the outcome to a callback. Starting a transfer first
 * drops the one in progress, then the reply's signals fill a buffer until the data ends or the
 * size cap is reached. Both endings meet in one closing step, which builds the result and calls
 * back. The reply pointer marks the current transfer: it is cleared before any abort, so late
 * signals find nothing to finish.
 */
#include "web/telechargementrecherche.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "common/encodage.h"

namespace ModCVWeb {

namespace {

int &telechargement_delai() {
  static int d = DelaiTelechargement;
  return d;
}

QNetworkAccessManager *telechargement_reseau() {
  static QPointer<QNetworkAccessManager> r;
  // The application owns the manager and deletes it; the QPointer then reads null instead of
  // dangling.
  if (!r) r = new QNetworkAccessManager(QCoreApplication::instance());
  return r;
}

}  // namespace

QString Telechargement::texte() const {
  const QByteArray type = typeContenu.toLower();
  const qsizetype c = type.indexOf("charset=");
  if (c >= 0) {
    // For "text/html; charset=ISO-8859-1", c is 11 and the name starts at 19. Matching prefixes
    // also accepts iso-8859-15 or a further parameter after the name.
    const QByteArray jeu = type.mid(c + 8).trimmed();
    if (jeu.startsWith("iso-8859") || jeu.startsWith("windows-1252") || jeu.startsWith("latin"))
      return Systeme::DepuisCp1252(octets);
  }
  return Systeme::DecoderOctets(octets, octets.size() >= TailleMaxPage);
}

void Telechargeur::DefinirDelai(int ms) {
  telechargement_delai() = ms;
}

int Telechargeur::Delai() {
  return telechargement_delai();
}

Telechargeur::Telechargeur(QObject *parent) : QObject(parent) {}

Telechargeur::~Telechargeur() {
  Annuler();
}

void Telechargeur::Annuler() {
  m_fin = nullptr;
  if (QNetworkReply *r = m_reponse) {
    m_reponse = nullptr;
    // abort() can emit finished at once, so the slots are detached first.
    r->disconnect(this);
    r->abort();
    r->deleteLater();
  }
  m_octets.clear();
}

void Telechargeur::Telecharger(const QString &adresse,
                               std::function<void(const Telechargement &)> fin) {
  Annuler();
  const QUrl url(adresse, QUrl::TolerantMode);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (schema != QLatin1String("http") && schema != QLatin1String("https"))) {
    // Answered from the event loop, as a real transfer would be.
    QMetaObject::invokeMethod(
        this,
        [fin = std::move(fin), adresse] {
          Telechargement t;
          t.erreur = QStringLiteral("Adresse invalide : ") + adresse;
          if (fin) fin(t);
        },
        Qt::QueuedConnection);
    return;
  }
  QNetworkRequest requete(url);
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  requete.setMaximumRedirectsAllowed(10);
  requete.setTransferTimeout(telechargement_delai());
  requete.setHeader(QNetworkRequest::UserAgentHeader,
                    QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Tamsrow"));
  m_fin = std::move(fin);
  m_octets.clear();
  QNetworkReply *r = telechargement_reseau()->get(requete);
  m_reponse = r;
  connect(r, &QNetworkReply::readyRead, this, [this, r] {
    if (r != m_reponse) return;
    // Reading only the room left keeps the buffer from ever exceeding the cap.
    m_octets += r->read(TailleMaxPage - m_octets.size());
    if (m_octets.size() >= TailleMaxPage) terminer();
  });
  connect(r, &QNetworkReply::finished, this, [this, r] {
    if (r == m_reponse) terminer();
  });
}

void Telechargeur::terminer() {
  QNetworkReply *r = m_reponse;
  if (!r) return;
  m_reponse = nullptr;
  r->disconnect(this);
  Telechargement t;
  // Picks up bytes still waiting in the reply; an aborted reply is already closed.
  if (r->isOpen() && m_octets.size() < TailleMaxPage)
    m_octets += r->read(TailleMaxPage - m_octets.size());
  const bool coupe = m_octets.size() >= TailleMaxPage;
  const int statut = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A cut body counts as success despite being incomplete, unless its status is 400 or more.
  if (!coupe && r->error() != QNetworkReply::NoError) {
    t.erreur = r->errorString();
  } else if (statut >= 400) {
    t.erreur = QStringLiteral("HTTP %1").arg(statut);
  } else {
    t.ok = true;
  }
  t.octets = m_octets;
  t.typeContenu = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  m_octets.clear();
  if (coupe) r->abort();
  r->deleteLater();
  // Moved out before the call, so the callback can start another transfer here without its own
  // function being overwritten.
  auto fin = std::move(m_fin);
  m_fin = nullptr;
  if (fin) fin(t);
}

}  // namespace ModCVWeb

/*
 * Fetches the list of queries over HTTP and decides whether the answer may be used.
 * TelechargerListe starts the request and returns without waiting; when the reply finishes, its
 * lambda hands status, content type and body to ReponseAcceptee, which either splits the body into
 * lines or gives the reason for refusing it. A failure is logged, and fin then gets the outcome in
 * both cases.
 */
#include "reports/requetetelechargement.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "common/journal.h"
#include "data/parametres.h"
#include "reports/requetesbibliotheque.h"

namespace Reporting {

QUrl AdresseListePubliee() {
  QString a = Parametres::Valeur(QStringLiteral("AdresseRequetes")).trimmed();
  if (a.isEmpty()) a = QStringLiteral("https://www.tamsrow.fr/listerequetes.txt");
  return QUrl(a);
}

bool ReponseAcceptee(int statut, const QByteArray &type, const QByteArray &corps,
                     QStringList *lignes, QString *erreur) {
  const auto refuser = [erreur](const QString &raison) {
    if (erreur) *erreur = raison;
    return false;
  };
  if (statut != 200) return refuser(QStringLiteral("le serveur a répondu %1").arg(statut));
  // A page can come with status 200 and a plain text type, so the first character of the body is
  // tested as well.
  if (type.toLower().contains("html") || corps.trimmed().startsWith('<'))
    return refuser(QStringLiteral("le serveur a répondu par une page et non par la liste"));
  QStringList l = LireLignes(corps);
  bool vide = true;
  for (const QString &x : l) vide = vide && x.trimmed().isEmpty();
  if (vide) return refuser(QStringLiteral("la liste reçue est vide"));
  if (lignes) *lignes = l;
  return true;
}

void TelechargerListe(QObject *contexte, const QUrl &adresse,
                      std::function<void(bool, const QStringList &, const QString &)> fin) {
  auto *reseau = new QNetworkAccessManager(contexte);
  QNetworkRequest requete(adresse);
  requete.setTransferTimeout(kDelaiTelechargementMs);
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply *reponse = reseau->get(requete);
  QObject::connect(reponse, &QNetworkReply::finished, contexte, [reseau, reponse, adresse, fin] {
    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray type = reponse->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray corps = reponse->readAll();
    QStringList lignes;
    QString erreur;
    bool ok = false;
    // Status 0 means that no HTTP answer came, so the network error gives the reason. With a
    // status such as 404, ReponseAcceptee words the refusal from the number.
    if (reponse->error() != QNetworkReply::NoError && statut == 0) {
      erreur = reponse->error() == QNetworkReply::OperationCanceledError
                   ? QStringLiteral("le serveur n'a pas répondu à temps")
                   : reponse->errorString();
    } else {
      ok = ReponseAcceptee(statut, type, corps, &lignes, &erreur);
    }
    if (!ok)
      Systeme::LogError(QStringLiteral("FormReporting.Reinitialiser"), statut,
                        adresse.toString() + QStringLiteral(" : ") + erreur);
    // This runs inside a signal of reponse, so both objects are deleted later by the event loop
    // and not here.
    reponse->deleteLater();
    reseau->deleteLater();
    fin(ok, lignes, erreur);
  });
}

}  // namespace Reporting

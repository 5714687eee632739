// Contacts and events recorded twice: of each run of rows with the same key, in the order of
// the statement, the first stays and the others go.
#include <QCursor>
#include <QGuiApplication>
#include <QSqlQuery>

#include "common/avis.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "maintenance/modmaintenance.h"

namespace ModMaintenance {

namespace {

QString texteDoublons(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

// The date as the key compares it: the French short date and long time ("16/03/2026 10:05:00";
// midnight writes the date alone), of which the day and the hour ("16/03/2026 10:").
QString cleDate(const QVariant &v) {
  const QDateTime dt = Sql::lireDateHeure(v);
  if (!dt.isValid()) return QString();
  QString t = dt.toString(QStringLiteral("dd/MM/yyyy"));
  if (dt.time() != QTime(0, 0)) t += dt.toString(QStringLiteral(" HH:mm:ss"));
  return t.left(14);
}

// The numbers of the rows to drop, reading the statement forward only. A key is a list of
// column texts, so that no value can run into the next column ("AB"+"C" is not "A"+"BC").
// `lignes` receives the number of rows read, -1 when the statement failed.
template <class Cle>
QVariantList doublons(const QString &sql, const QVariantList &valeurs, Cle cle, qint64 *lignes) {
  QVariantList nums;
  // Upkeep of the whole base (right 11): the rows read are shown to no one, only the number
  // of duplicates deleted.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive()) {
    *lignes = -1;
    return nums;
  }
  *lignes = 0;
  QStringList derniere;
  bool premiere = true;
  while (q.next()) {
    ++*lignes;
    const QStringList k = cle(q);
    if (!premiere && k == derniere)
      nums << q.value(0);
    else
      derniere = k;
    premiere = false;
  }
  return nums;
}

// Marks the rows, then deletes every row that bears the marker, in one transaction. On a
// failure `erreur` receives the engine's error (read before the transaction is rolled back).
bool supprimerMarques(const QString &table, const QString &colonne, const QVariantList &nums,
                      QSqlError *erreur) {
  // A clean-up of the whole base (right 11; the hidden copy passes).
  const Portail::Operation operation(11, {table}, Portail::ToutesNatures);
  if (!operation.ok()) {
    *erreur = Sql::ErreurSansDroits();
    return false;
  }
  const Fiches::Ecrivain *ecrivain = Fiches::Pour(table);
  if (!ecrivain) return false;
  Sql::Transaction t;
  const auto echec = [&] {
    *erreur = Sql::DerniereErreur();
    return false;
  };
  constexpr int kLot = 500;
  for (qsizetype i = 0; i < nums.size(); i += kLot) {
    const QVariantList lot = nums.mid(i, kLot);
    QStringList marques(lot.size(), QStringLiteral("?"));
    if (ecrivain->modifierTous({{colonne, QStringLiteral("DELETED")}},
                               Filtre(QStringLiteral("Num IN (%1)").arg(marques.join(u',')), lot)) <
        0)
      return echec();
  }
  if (ecrivain->supprimerTous(
          Filtre(colonne + QStringLiteral(" = ?"), {QStringLiteral("DELETED")})) < 0)
    return echec();
  return t.valider() || echec();
}

QString compte(qsizetype n) {
  return QString::number(n) + QStringLiteral(" enregistrement(s) supprimé(s)");
}

// A failed deletion: nothing of it was deleted (its transaction was rolled back).
Systeme::Avis echecSuppression(const QString &quoi, const QSqlError &erreur) {
  return Systeme::Avis::Echec(Sql::MessageEchec(
      QStringLiteral("La suppression des ") + quoi + QStringLiteral(" en double a échoué"),
      erreur));
}

}  // namespace

Systeme::Avis SupprimerDoublons(const Systeme::Question &etendre, qint64 *supprimes) {
  qint64 ignore = 0;
  qint64 &total = supprimes ? *supprimes : ignore;
  total = 0;
  const bool interactif = principale().Argument.isEmpty();
  if (interactif) LiensFenetre::InfoSysteme(QStringLiteral("Suppression dbl Contacts"));
  qint64 lignes = 0;
  // Contacts: company, name, first name, e-mail, telephone and mobile.
  const QVariantList contacts = doublons(
      QStringLiteral("SELECT Num, NumSoc, Nom, Prenom, Email, Telephone, Mobile FROM Contacts "
                     "ORDER BY Nom, Email, Telephone"),
      {},
      [](const QSqlQuery &q) {
        return QStringList{texteDoublons(q.value(1)), texteDoublons(q.value(2)),
                           texteDoublons(q.value(3)), texteDoublons(q.value(4)),
                           texteDoublons(q.value(5)), texteDoublons(q.value(6))};
      },
      &lignes);
  QSqlError erreur;
  if (lignes < 0) return echecSuppression(QStringLiteral("contacts"), Sql::DerniereErreur());
  if (lignes > 0 &&
      !supprimerMarques(QStringLiteral("Contacts"), QStringLiteral("Remarques"), contacts, &erreur))
    return echecSuppression(QStringLiteral("contacts"), erreur);
  if (lignes > 0) total += contacts.size();

  if (interactif) LiensFenetre::InfoSysteme(QStringLiteral("Suppression dbl evt"));
  // Events of the last 30 days (future ones and undated tasks included): day and hour, text,
  // company and user.
  const QVariantList recents = doublons(
      QStringLiteral("SELECT Num, DateEvenement, Detail, NumSoc, Utilisateur FROM Evenements "
                     "WHERE DateEvenement > ? ORDER BY DateEvenement, NumSoc, Detail"),
      {Horloge::maintenant().addDays(-30)},
      [](const QSqlQuery &q) {
        return QStringList{cleDate(q.value(1)), texteDoublons(q.value(2)),
                           texteDoublons(q.value(3)), texteDoublons(q.value(4))};
      },
      &lignes);
  if (lignes < 0) return echecSuppression(QStringLiteral("évènements"), Sql::DerniereErreur());
  if (lignes == 0) return Systeme::Avis::Reussite();
  if (!recents.isEmpty()) {
    if (!supprimerMarques(QStringLiteral("Evenements"), QStringLiteral("Utilisateur"), recents,
                          &erreur))
      return echecSuppression(QStringLiteral("évènements"), erreur);
    total += recents.size();
    return Systeme::Avis::Reussite(compte(recents.size()));
  }
  if (!Systeme::Demander(
          etendre,
          QStringLiteral("Aucun doublon sur les 30 derniers jours, souhaitez-vous étendre le "
                         "traitement sur toute la période ? Cela peut prendre un certain temps.")))
    return Systeme::Avis::Reussite();
  const bool fenetre = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
  if (fenetre) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Every event: day and hour, company and the first 200 characters of the text; the user
  // does not count.
  const QVariantList tous = doublons(
      QStringLiteral("SELECT Num, DateEvenement, Detail, NumSoc FROM Evenements "
                     "ORDER BY DateEvenement, Detail"),
      {},
      [](const QSqlQuery &q) {
        return QStringList{cleDate(q.value(1)), texteDoublons(q.value(3)),
                           texteDoublons(q.value(2)).left(200)};
      },
      &lignes);
  Systeme::Avis resultat;
  if (lignes < 0) {
    resultat = echecSuppression(QStringLiteral("évènements"), Sql::DerniereErreur());
  } else if (lignes > 0) {
    resultat =
        supprimerMarques(QStringLiteral("Evenements"), QStringLiteral("Utilisateur"), tous, &erreur)
            ? Systeme::Avis::Reussite(compte(tous.size()))
            : echecSuppression(QStringLiteral("évènements"), erreur);
    if (resultat.ok) total += tous.size();
  }
  if (fenetre) QGuiApplication::restoreOverrideCursor();
  return resultat;
}

}  // namespace ModMaintenance

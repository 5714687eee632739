// Recurring and collective events of the current user.
#include "events/recurrents.h"

#include <QSqlQuery>
#include <optional>

#include "common/chaines.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace {

// A registration to a collective event is never itself recurring or collective.
bool estInscription(const QString &detail) {
  return detail.contains(QStringLiteral("Inscription de "));
}

}  // namespace

namespace ModEvenements {

QList<int> JoursRecurrence(const QString &detail) {
  const QStringList w = TraitementChaines::NormaliserChaine(detail).split(QLatin1Char(' '));
  QList<int> jours;
  for (qsizetype i = 0; i + 2 < w.size(); ++i) {
    const int jour = TraitementChaines::NumeroJour(w.at(i + 2));
    if (jour < 1 || jour > 7) continue;
    // "CHAQUE" counts only after a word: the window starts one word before it.
    if (w.at(i + 1) == QLatin1String("CHAQUE") ||
        (w.at(i) == QLatin1String("TOUS") && w.at(i + 1) == QLatin1String("LES")))
      jours << jour;
  }
  return jours;
}

QDate FinRecurrence(const QString &detail) {
  const QDate ouverte = Principale::FinRecurrenceOuverte();
  const qsizetype p = detail.toUpper().indexOf(QStringLiteral("JUSQU"));
  if (p < 0) return ouverte;
  QString t = TraitementChaines::NormaliserChaine(detail.mid(p + 5));
  t.prepend(QLatin1Char(' ')).replace(QStringLiteral(" AU "), QStringLiteral(" LE "));
  t.prepend(QLatin1Char(' ')).replace(QStringLiteral(" A FIN "), QStringLiteral(" LE 28 "));
  t.prepend(QLatin1Char(' ')).replace(QStringLiteral(" A DEBUT "), QStringLiteral(" LE 5 "));
  // Only a day the text names ends it: "jusqu'à nouvel ordre" has no end.
  const QString jour = Outils::DateNommee(t);
  if (jour.isNull()) return ouverte;
  const QDate fin = LireDate(jour);
  return fin.isValid() ? fin : ouverte;
}

bool EstTypeCollectif(const QString &type) {
  return type == QStringLiteral("Evènement") || type == QStringLiteral("Réunion") ||
         type == QStringLiteral("Formation");
}

void AjouterCollectif(qint64 num, const QDateTime &date, const QString &type) {
  Principale &p = principale();
  const QString libelle = date.toString(QStringLiteral("dd/MM")) + QStringLiteral(" - ") + type;
  if (p.MenuEvenementCollectif.isEmpty() ||
      p.MenuEvenementCollectif.constFirst() == QLatin1String("Evt")) {
    p.MenuEvenementCollectif = {libelle};
    p.Collectifs = QLatin1Char(' ') + QString::number(num);
    return;
  }
  p.MenuEvenementCollectif << libelle;
  p.Collectifs += QLatin1Char(' ') + QString::number(num);
}

}  // namespace ModEvenements

namespace Fonctionnel {

void ChargerRecurrents() {
  if (!Parametres::Coche(QStringLiteral("GererReccurrents")) ||
      Parametres::Coche(QStringLiteral("ModeRapide")))
    return;
  // Cleared on every way out, a failed load too (logged by the query layer).
  LiensFenetre::LigneEtat ligne(QStringLiteral("Chargement récurrents"));
  Principale &p = principale();
  p.Recurrents.clear();
  const QDateTime depuis = Horloge::maintenant().addDays(-90);
  // "DateEvenement > ?" follows from the two conditions before it; it lets the index on
  // (Utilisateur, DateEvenement) skip the user's history instead of reading the whole table.
  // Those of the companies he may see, as every agenda statement reads them.
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Num, NumSoc, Utilisateur, DateEvenement, DateCreationEvt, Detail "
                     "FROM Evenements"),
      Filtre(
          QStringLiteral("Utilisateur = ? AND DateEvenement > ? AND DateCreationEvt > ? AND "
                         "DateEvenement > DateCreationEvt AND (Detail LIKE ? OR Detail LIKE ?)"),
          {p.Utilisateur, depuis, depuis, QStringLiteral("%tous les%"), QStringLiteral("%chaque%")})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  if (!q.isActive()) return;
  while (q.next()) {
    const QString detail = q.value(5).toString();
    if (estInscription(detail)) continue;
    const QList<int> jours = ModEvenements::JoursRecurrence(detail);
    if (jours.isEmpty()) continue;
    Principale::Recurrent r;
    r.Num = q.value(0).toLongLong();
    r.NumSoc = q.value(1).isNull() ? -1 : q.value(1).toLongLong();
    r.Utilisateur = q.value(2).toString();
    r.DateEvenement = Sql::lireDateHeure(q.value(3));
    r.DateCreationEvt = Sql::lireDateHeure(q.value(4));
    r.Fin = ModEvenements::FinRecurrence(detail);
    r.Detail = detail.left(100);
    for (int jour : jours) {
      r.JourSemaine = jour;
      p.Recurrents << r;
    }
  }
}

void ChargerEvtCollectifs() {
  if (Parametres::Coche(QStringLiteral("ModeRapide"))) return;
  const bool barre = Systeme::FeuilleVisible(QStringLiteral("FormBasDePage"));
  std::optional<LiensFenetre::LigneEtat> ligne;
  if (barre) ligne.emplace(QStringLiteral("Chargement evt collectilfs"));
  Principale &p = principale();
  p.Collectifs.clear();
  p.MenuEvenementCollectif = {QStringLiteral("Evt")};
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Num, DateEvenement, Detail FROM Evenements"),
      Filtre(QStringLiteral("Utilisateur = ? AND DateEvenement > DateCreationEvt AND "
                            "DateEvenement > ?"),
             {p.Utilisateur, Horloge::maintenant()})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"))),
      QStringLiteral("ORDER BY DateEvenement, Num"));
  if (!q.isActive()) return;
  // The user's planned rows are thousands on a large base: their texts are typed together,
  // shared among a few threads, then listed in the order read.
  QList<qint64> nums;
  QList<QVariant> dates;
  QStringList details;
  while (q.next()) {
    nums << q.value(0).toLongLong();
    dates << q.value(1);
    details << q.value(2).toString();
  }
  const QStringList types = ModEvenements::DeterminerTypesAction(details);
  for (qsizetype i = 0; i < details.size(); ++i) {
    if (!ModEvenements::EstTypeCollectif(types.at(i)) || estInscription(details.at(i))) continue;
    ModEvenements::AjouterCollectif(nums.at(i), Sql::lireDateHeure(dates.at(i)), types.at(i));
  }
}

}  // namespace Fonctionnel

/*
 * Builds the conditions that narrow the offer list by date, owner and state, plus the owner list
 * and the export query. Values travel beside the SQL text as bound parameters, so each function
 * must add them in the order of their question marks. FiltreDate, FiltreUtilisateurs and
 * FiltreInitial only describe a condition. Proprietaires runs its query at once, and both it and
 * RequeteExport add the visibility rule of the current user.
 */
#include "offers/filtresao.h"

#include <QSqlQuery>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace FiltresAO {

namespace {

// A point `jours` days from now: the time of day on the local base, midnight on the server.
QVariant borne(int jours) {
  // On 10 March at 15:00, borne(-6) is 4 March 00:00 on the server and 4 March 15:00 on the local
  // base.
  if (Sql::estMySQL()) return Sql::valeurDate(QDateTime(Horloge::aujourdhui().addDays(jours), {}));
  return Sql::valeurDate(Horloge::maintenant().addDays(jours));
}

}  // namespace

Filtre FiltreDate(Periode p) {
  switch (p) {
    case Periode::Derniers5Jours:
      return Filtre(QStringLiteral("AO.DateCreation > ?"), {borne(-6)});
    case Periode::Moins30:
      return Filtre(QStringLiteral("AO.DateCreation > ?"), {borne(-30)});
    case Periode::Moins60:
      return Filtre(QStringLiteral("AO.DateCreation > ?"), {borne(-60)});
    // The comparison is strict, hence 6: on the server, on 10 March, the bound is 16 March 00:00
    // and a deadline at any time on 15 March still passes. There is no lower bound, so past
    // deadlines pass too while the state contains "ouvert".
    case Periode::Limite5Jours:
      return Filtre(
          QStringLiteral("AO.DateLimite < ? AND AO.EtatAO LIKE ?") + Sql::clauseEchappement(),
          {borne(6), QStringLiteral("%ouvert%")});
  }
  return {};
}

Filtre FiltreUtilisateurs(bool tousSansResp, const QStringList &noms) {
  QStringList conditions;
  QVariantList valeurs;
  if (tousSansResp) {
    conditions << QStringLiteral("AO.Utilisateur = ?") << QStringLiteral("AO.Utilisateur = ?")
               << QStringLiteral("AO.Utilisateur IS NULL");
    valeurs << QStringLiteral("Tous") << QStringLiteral("");
  }
  for (const QString &n : noms) {
    conditions << QStringLiteral("AO.Utilisateur = ?");
    valeurs << n;
  }
  // With nothing chosen, a condition is still returned; an empty one would put no restriction on
  // the owner.
  if (conditions.isEmpty())
    return Filtre(QStringLiteral("AO.Utilisateur = ?"), {QStringLiteral("1")});
  return Filtre(conditions.join(QStringLiteral(" OR ")), valeurs);
}

Filtre FiltreInitial(const QString &utilisateur, const QString &service) {
  QVariantList valeurs{QStringLiteral("%clos%")};
  QString proprietaires = QStringLiteral("AO.Utilisateur = ?");
  valeurs << utilisateur;
  if (service.isEmpty()) {
    proprietaires += QStringLiteral(
        " OR AO.Utilisateur = ? OR AO.Utilisateur = ? OR "
        "AO.Utilisateur IS NULL");
    valeurs << QStringLiteral("Tous") << QStringLiteral("");
  } else {
    // likeDebut receives the value list to add its own parameter, so this must run after the state
    // and user values are in place.
    proprietaires += QStringLiteral(" OR ") +
                     Sql::likeDebut(QStringLiteral("AO.Utilisateur"), service, &valeurs);
  }
  // NOT LIKE on a null state gives null, not true, so the IS NULL test is what keeps offers
  // without a state.
  return Filtre(QStringLiteral("(AO.EtatAO IS NULL OR AO.EtatAO NOT LIKE ?") +
                    Sql::clauseEchappement() + QStringLiteral(") AND (") + proprietaires +
                    QLatin1Char(')'),
                valeurs);
}

QStringList Proprietaires(bool *ok) {
  bool lu = false;
  // The owners of the offers the user may see.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The <> comparisons also drop offers whose owner is null, since a comparison with null is never
  // true.
  const Filtre lus =
      Sql::avecCondition(QStringLiteral("SELECT DISTINCT Utilisateur FROM AO"),
                         Filtre(QStringLiteral("Utilisateur <> ? AND Utilisateur <> ?"),
                                {QStringLiteral("Tous"), QStringLiteral("")})
                             .et(regle.offres(QStringLiteral("AO"))));
  const QList<QVariantMap> lignes = Sql::lignes(lus.sql(), lus.valeurs(), &lu);
  // ok separates a failed read from a list that is really empty, as both return no names. It may
  // be null.
  if (ok) *ok = lu;
  if (!lu) {
    Systeme::LogError(QStringLiteral("Charger utilisateurs AO"), 0,
                      QStringLiteral("Lecture des utilisateurs des postes impossible"));
    return {};
  }
  QStringList noms;
  for (const QVariantMap &l : lignes) {
    const QString nom = l.value(QStringLiteral("Utilisateur")).toString();
    if (principale().ModeDebug == 1)
      Systeme::LogDebug(QStringLiteral("ChargerUtilisateursAO"),
                        QStringLiteral("Utilisateur %1 : ").arg(noms.size() + 1), nom);
    // The rule is applied again to the name as read, before NomPropre changes its form.
    if (!regle.offre(nom)) continue;
    if (nom.size() < 2) continue;
    noms << TraitementChaines::NomPropre(nom);
  }
  return noms;
}

Filtre RequeteExport(const QString &utilisateur, const QString &service) {
  QVariantList valeurs{QStringLiteral("Tous"), utilisateur};
  // Kept as a separate statement so that the parameter is appended before valeurs is passed to
  // Filtre; C++ does not fix the order in which the arguments of one call are evaluated.
  const QString debut = Sql::likeDebut(QStringLiteral("Utilisateur"), service, &valeurs);
  // Of those, the offers the user may see.
  return Sql::avecCondition(
      QStringLiteral("SELECT * FROM AO"),
      Filtre(QStringLiteral("(Utilisateur = ? OR Utilisateur = ? OR ") + debut + QLatin1Char(')'),
             valeurs)
          .et(Visibilite::Offres()));
}

}  // namespace FiltresAO

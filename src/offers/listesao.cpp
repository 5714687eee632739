/*
 * Supplies the entries of the offer card's drop-down lists. Valeurs takes a fixed list when the
 * field has one and otherwise reads the distinct values from the database through ValeursBase.
 * ChampServi works out from vertical positions which field an open list belongs to, and
 * HauteurListe sizes the list for its number of entries.
 */
#include "offers/listesao.h"

#include <QSqlQuery>

#include "common/listes.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ListesAO {

const QStringList &ChampsServis() {
  // Also the barrier in front of the SQL: ValeursBase refuses a name that is not listed here. The
  // order matters to ChampServi, where the last match wins.
  static const QStringList l{QStringLiteral("TypeAO"),      QStringLiteral("EtatAO"),
                             QStringLiteral("Utilisateur"), QStringLiteral("TypeContrat"),
                             QStringLiteral("Horaires"),    QStringLiteral("NiveauEtude"),
                             QStringLiteral("DomaineAO")};
  return l;
}

const QStringList &Secteurs() {
  return Listes::Section(QStringLiteral("secteurs.txt"), QString());
}

QStringList ListeFixe(const QString &champ) {
  if (champ == QLatin1String("TypeAO"))
    return QStringLiteral("En concurrence;En exclusivité;En prospection;Récurrent;Ponctuel")
        .split(QLatin1Char(';'));
  if (champ == QLatin1String("EtatAO"))
    return QStringLiteral("Ouvert;Répondu;Suspendu;Clos;Clos perdu;Clos gagné;Annulé")
        .split(QLatin1Char(';'));
  if (champ == QLatin1String("TypeContrat"))
    return QStringLiteral(
               "Contrat à Durée Déterminée;Contrat à Durée Indéterminée;Contrat de "
               "prestation;Contrat d'appentissage;Contrat Nouvelle Embauche;Interim;Stage;Contrat "
               "de Chantier")
        .split(QLatin1Char(';'));
  if (champ == QLatin1String("DomaineAO")) return Secteurs();
  return {};
}

QString ChampServi(int hautListe, const QList<QPair<QString, int>> &hautsChamps) {
  QString champ;
  for (const QString &nom : ChampsServis())
    for (const auto &[n, haut] : hautsChamps)
      if (n == nom && qAbs(hautListe - haut - 205) < 50) champ = nom;
  return champ;
}

Entrees ValeursBase(const QString &champ, const QString &monService) {
  Entrees e;
  if (!ChampsServis().contains(champ)) return e;
  QSqlQuery q;
  if (champ == QLatin1String("Utilisateur")) {
    const Filtre presents = Fonctionnel::UtilisateursPresents();
    q = Sql::executer(QStringLiteral("SELECT DISTINCT Utilisateur AS Valeur FROM Utilisateurs "
                                     "WHERE Utilisateur <> ? AND ") +
                          presents.sql() + QStringLiteral(" ORDER BY Utilisateur"),
                      QVariantList{QStringLiteral("Systeme")} + presents.valeurs());
  } else {
    // The values of the offers the user may see.
    const QString c = Sql::identifiant(champ);
    // A column name cannot be bound as a value, so it is written into the text after the check
    // above and Sql::identifiant.
    q = Sql::executer(
        Sql::avecCondition(QStringLiteral("SELECT DISTINCT %1 AS Valeur FROM AO").arg(c),
                           Visibilite::Offres(), QStringLiteral("ORDER BY %1").arg(c)));
  }
  if (!q.isActive()) {
    e.complete = false;
    return e;
  }
  while (q.next()) {
    const QVariant v = q.value(0);
    if (v.isNull() || v.toString().isEmpty()) continue;
    // Tested before adding, so exactly MaxEntreesBase values still count as complete; one more
    // non-empty value marks the list as cut.
    if (e.valeurs.size() >= MaxEntreesBase) {
      e.complete = false;
      return e;
    }
    e.valeurs << v.toString();
  }
  if (champ == QLatin1String("Utilisateur")) {
    // The users whose names the user may read.
    e.valeurs = Visibilite::UtilisateursVisibles(e.valeurs);
    // Added after the visibility filter because these entries are not user names read from the
    // table.
    if (!monService.isEmpty()) e.valeurs << monService;
    e.valeurs << QStringLiteral("Tous");
  }
  return e;
}

QStringList Valeurs(const QString &champ, const QString &monService) {
  const QStringList fixe = ListeFixe(champ);
  // An empty fixed list, such as DomaineAO without sectors, falls through to the database. The
  // complete flag is lost here; callers that need it use ValeursBase.
  if (!fixe.isEmpty() || champ.isEmpty()) return fixe;
  return ValeursBase(champ, monService).valeurs;
}

int HauteurListe(int n) {
  // 5 entries give 1200; the cap of 3000 is reached at 14.
  return qMin(200 * n + 200, 3000);
}

}  // namespace ListesAO

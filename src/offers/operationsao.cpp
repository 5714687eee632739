/*
 * Copies, closes and deletes job offers, and builds the SQL of three lists. The writes go through
 * Fiches::Offres(), ModAO or ModLiensAO and report failure as 0 or false. The Requete functions
 * run nothing: they return a Filtre, the text with its bound values, limited by the Visibilite
 * conditions to what the current user may see.
 */
#include "offers/operationsao.h"

#include <QSqlQuery>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/liens.h"
#include "offers/offre.h"

namespace OperationsAO {

qint64 Dupliquer(qint64 num, bool avecLiens) {
  Sql::Transaction tr;
  // An offer the user may not see is none to copy.
  QVariantMap ligne = ModAO::LireAO(num);
  if (ligne.isEmpty()) return 0;
  ligne.remove(QStringLiteral("Num"));
  const qint64 nouveau = Fiches::Offres().inserer(ligne).num;
  if (nouveau <= 0) return 0;
  // The reference contains the new number, known only once the row is inserted, hence this second
  // write: number 57 gives AO-57.
  if (Fiches::Offres().modifierTous(
          {{QStringLiteral("ReferenceAO"), QStringLiteral("AO-") + QString::number(nouveau)}},
          Filtre(QStringLiteral("Num = ?"), {nouveau})) < 0)
    return 0;
  // Zero links copied is a success; only a negative count abandons the copy before valider.
  if (avecLiens && ModLiensAO::CopierLiens(num, nouveau) < 0) return 0;
  return tr.valider() ? nouveau : 0;
}

QString RemarqueCloture() {
  return QStringLiteral("\r\n") + Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")) +
         QStringLiteral(" Clos par ") + principale().Utilisateur;
}

bool Clore(qint64 num) {
  // The first Filtre carries the assignments. COALESCE is needed because text appended to a null
  // gives null, which would lose the closing remark.
  return Fiches::Offres().calculerTous(
             Filtre(
                 QStringLiteral("EtatAO = ?, Remarques = ") +
                     Sql::concat({QStringLiteral("COALESCE(Remarques, '')"), QStringLiteral("?")}),
                 {QStringLiteral("Clos"), RemarqueCloture()}),
             Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
}

bool Supprimer(qint64 num, QString *erreur) {
  return ModAO::SupprimerOffre(num, std::nullopt, erreur) >= 0;
}

Filtre RequeteListe(const QList<qint64> &numeros) {
  // Without numbers the condition would read "Num IN ()", which MySQL rejects.
  if (numeros.isEmpty()) return {};
  QStringList liste;
  for (qint64 n : numeros) liste << QString::number(n);
  return Sql::avecCondition(
      QStringLiteral("SELECT DateCreation, ReferenceAO, TypeAO, EtatAO, Fonction, Lieu, "
                     "Utilisateur FROM AO"),
      Filtre(QStringLiteral("Num IN (") + liste.join(QLatin1Char(',')) + QLatin1Char(')'))
          .et(Visibilite::Offres()),
      QStringLiteral("ORDER BY DateCreation DESC"));
}

Filtre RequeteCandidatsCategorie(qint64 numAO, const QString &categorie) {
  // The candidates the user may see, linked to an offer he may see.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre lies =
      Filtre(QStringLiteral("CVAO.NumAO = ? AND CVAO.Categorie = ?"), {numAO, categorie})
          .et(regle.parOffre(QStringLiteral("CVAO.NumAO")));
  // The subquery gives one row to a candidate with several matching links; its values precede
  // those of the candidate rule, following the order of the placeholders.
  return Sql::avecCondition(
      QStringLiteral("SELECT Nom, Prenom, Fonction, CP, NiveauBac, StatutCV FROM CV"),
      Filtre(QStringLiteral("CV.Num IN (SELECT CVAO.NumCV FROM CVAO WHERE ") + lies.sql() +
                 QLatin1Char(')'),
             lies.valeurs())
          .et(regle.candidats(QStringLiteral("CV"))),
      QStringLiteral("ORDER BY Nom, Prenom, Num"));
}

Filtre RequeteNombreParUtilisateur() {
  return Sql::avecCondition(QStringLiteral("SELECT Utilisateur, COUNT(*) AS Total FROM AO"),
                            Visibilite::Offres(), QStringLiteral("GROUP BY Utilisateur"));
}

}  // namespace OperationsAO

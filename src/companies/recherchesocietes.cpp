// The company search: the text typed above the tree turned into the numbers of the companies
// it finds, by telephone, e-mail address, company name or contact name.
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/journal.h"
#include "companies/arbresocietes.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ArbreSocietes {

Operation<QString(const QString &)> ChercherContactParTel("ArbreSocietes::ChercherContactParTel");

namespace {

const QString kLieuRecherche = QStringLiteral("FormProspect - initliste");

void lireNumeros(QSqlQuery &q, QList<qint64> *numeros) {
  if (!q.isActive()) return;
  while (q.next()) {
    bool ok = false;
    const qint64 n = q.value(0).toLongLong(&ok);
    if (ok) numeros->append(n);
  }
}

// The company number an answer of the telephone lookup begins with; 0 for a word.
qint64 numeroEnTete(const QString &reponse) {
  qsizetype fin = 0;
  while (fin < reponse.size() && reponse.at(fin).isDigit() && reponse.at(fin).unicode() < 128)
    ++fin;
  return fin == 0 ? 0 : reponse.left(fin).toLongLong();
}

}  // namespace

ResultatRecherche Rechercher(const QString &recherche) {
  Systeme::LogDebug(kLieuRecherche, QStringLiteral("recherche"), recherche);
  ResultatRecherche r;
  // Separators become one-character wildcards: O'Neil finds O'Neil and O Neil.
  QString motif = recherche;
  for (const char c : {'\'', ' ', '.', '-', '/', '+'})
    motif.replace(QLatin1Char(c), QLatin1Char('?'));
  r.motif = motif;
  Systeme::LogDebug(kLieuRecherche, QStringLiteral("recherchesoc1 - base"),
                    QStringLiteral("Start"));

  // Only the companies the user may see are found.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre visibles = regle.societes(QString());
  if (TraitementChaines::NombreEnTete(motif) > 1000000) {
    // Ten digits typed together: the company of the contact who has that number.
    r.numeros << numeroEnTete(ChercherContactParTel(motif));
  } else {
    if (motif.contains(QLatin1Char('@'))) {
      const QString adresse = TraitementChaines::CouperBlancs(recherche);
      QSqlQuery q = Sql::executer(Sql::avecCondition(
          QStringLiteral("SELECT Num FROM Societes"),
          Filtre(QStringLiteral("(Email = ? OR Num IN (SELECT NumSoc FROM Contacts WHERE "
                                "Email = ?))"),
                 {adresse, adresse})
              .et(visibles)));
      lireNumeros(q, &r.numeros);
    } else {
      // Names are stored folded ("STRASSE" for "Straße"), and LIKE compares character by
      // character: the typed text is looked up folded the same way, and as typed for the
      // names written before. Each condition binds its values in the order the statement
      // names them.
      QVariantList valeurs;
      const QString raison = Sql::likeNomUtilisateur(
          QStringLiteral("RaisonSociale"), QLatin1Char('*') + motif + QLatin1Char('*'), &valeurs);
      const QString mere =
          Sql::likeNomUtilisateur(QStringLiteral("MaisonMere"), motif + QLatin1Char('*'), &valeurs);
      QSqlQuery q = Sql::executer(Sql::avecCondition(
          QStringLiteral("SELECT Num FROM Societes"),
          Filtre(QStringLiteral("(") + raison + QStringLiteral(" OR ") + mere +
                     QStringLiteral(") AND (Categorie IS NULL OR Categorie <> 'CANDIDATS')"),
                 valeurs)
              .et(visibles)));
      lireNumeros(q, &r.numeros);
    }
    if (r.numeros.isEmpty()) {
      QVariantList valeurs;
      const QString nom =
          Sql::likeNomUtilisateur(QStringLiteral("Nom"), motif + QLatin1Char('*'), &valeurs);
      const QString prenom =
          Sql::likeNomUtilisateur(QStringLiteral("Prenom"), motif + QLatin1Char('*'), &valeurs);
      QSqlQuery q = Sql::executer(Sql::avecCondition(
          QStringLiteral("SELECT DISTINCT NumSoc FROM Contacts"),
          Filtre(QLatin1Char('(') + nom + QStringLiteral(" OR ") + prenom + QLatin1Char(')'),
                 valeurs)
              .et(regle.parSociete(QStringLiteral("NumSoc")))));
      lireNumeros(q, &r.numeros);
    }
  }
  Systeme::LogDebug(kLieuRecherche, QStringLiteral("recherchesoc1 - base"), QStringLiteral("End"));
  if (r.numeros.isEmpty()) r.numeros << -1;
  return r;
}

}  // namespace ArbreSocietes

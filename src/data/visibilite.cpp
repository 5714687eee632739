#include "data/visibilite.h"

#include <QSqlQuery>
#include <QStringList>

#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"

namespace Visibilite {

bool CandidatsRestreints() {
  return !Parametres::Valeur(QStringLiteral("MonService")).isEmpty() && Fonctionnel::Droit(16);
}

Filtre ConditionProprietaires(const QString &colonne, const QString &utilisateur,
                              const QString &service) {
  const QString proprietaire = utilisateur.contains(service) ? utilisateur : service;
  QVariantList v{QString(), QStringLiteral("Tous")};
  // A record without owner is everyone's.
  QString sql = QLatin1Char('(') + colonne + QStringLiteral(" IS NULL OR ") + colonne +
                QStringLiteral(" = ? OR ") + colonne + QStringLiteral(" = ? OR ") +
                Sql::likeDebut(colonne, proprietaire, &v);
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT Utilisateur FROM Utilisateurs WHERE Utilisateur <> ? "
                                   "ORDER BY Utilisateur"),
                    {QStringLiteral("systeme")});
  QStringList visibles;
  while (q.next()) {
    const QString nom = q.value(0).toString();
    if (Fonctionnel::PeutVoir(nom) && !visibles.contains(nom)) visibles << nom;
  }
  if (!visibles.isEmpty()) {
    sql += QStringLiteral(" OR ") + colonne + QStringLiteral(" IN (") +
           QStringList(visibles.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
           QLatin1Char(')');
    for (const QString &n : visibles) v << n;
  }
  return Filtre(sql + QLatin1Char(')'), v);
}

Filtre CandidatsVisibles(const QString &colonne) {
  if (!CandidatsRestreints()) return Filtre();
  return ConditionProprietaires(colonne, principale().Utilisateur,
                                Parametres::Valeur(QStringLiteral("MonService")));
}

bool OffreVisible(const QString &proprietaire) {
  return !Fonctionnel::Droit(17) || Fonctionnel::PeutVoir(proprietaire);
}

bool SocieteVisible(qint64 numSoc) {
  return !Fonctionnel::Droit(15) || Fonctionnel::PeutVoir(QString::number(numSoc));
}

ReglesSocietes ReglesSocietes::courantes() {
  ReglesSocietes r;
  r.droit15 = Fonctionnel::Droit(15);
  r.droit12 = Fonctionnel::Droit(12);
  r.service = Parametres::Valeur(QStringLiteral("MonService"));
  r.utilisateur = principale().Utilisateur;
  return r;
}

bool ReglesSocietes::visible(const QString &proprietaire, const QString &categorie) const {
  if (!droit15) return true;
  const bool dansService = proprietaire.startsWith(service);
  const bool estUtilisateur = proprietaire == utilisateur;
  return (dansService || estUtilisateur || categorie != QLatin1String("Contacts PRIVES")) &&
         (dansService || proprietaire.isEmpty() || estUtilisateur || droit12);
}

bool ReglesSocietes::priveeDAutrui(const QString &proprietaire, const QString &categorie) const {
  if (categorie != QLatin1String("Contacts PRIVES") || proprietaire.isEmpty()) return false;
  if (proprietaire.compare(utilisateur, Qt::CaseInsensitive) == 0) return false;
  return service.isEmpty() || !proprietaire.startsWith(service);
}

Filtre ReglesSocietes::condition(const QString &colonne) const {
  if (!restreint()) return Filtre();
  QVariantList valeurs{utilisateur};
  const QString debut = Sql::likeDebut(colonne, service, &valeurs);
  return Filtre(QStringLiteral("(%1 IS NULL OR %1 = '' OR %1 = ? OR %2)").arg(colonne, debut),
                valeurs);
}

bool MailPersonnel(const QString &destinataire, const QString &retirePar, const QString &monEmail,
                   const QString &codeUtilisateur, const QString &utilisateur) {
  const auto meme = [&destinataire](const QString &a) {
    return !a.isEmpty() && destinataire.compare(a, Qt::CaseInsensitive) == 0;
  };
  return (meme(monEmail) || meme(codeUtilisateur)) && !utilisateur.isEmpty() &&
         retirePar.compare(utilisateur, Qt::CaseInsensitive) == 0;
}

}  // namespace Visibilite

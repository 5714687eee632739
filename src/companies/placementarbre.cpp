#include "companies/placementarbre.h"

#include <QSqlQuery>

#include "common/chaines.h"
#include "data/collation.h"
#include "data/sql.h"

namespace ArbreSocietes {

namespace {

const QString kNonCandidatsPlacement =
    QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS')");

int modeValide(int mode) {
  return mode < 1 || mode > 4 ? 1 : mode;
}

// The first character of a text as the count pass reads it (null stays null).
QVariant initiale(const QVariant &v) {
  if (v.isNull()) return QVariant();
  const QString t = v.toString();
  if (t.isEmpty()) return QString();
  return t.left(t.at(0).isHighSurrogate() && t.size() > 1 ? 2 : 1);
}

// Whether the company row `num` meets `condition` (an empty condition: it exists).
bool satisfait(qint64 num, const Filtre &condition, const QString &alias = {}) {
  const QString colonne = alias.isEmpty() ? QStringLiteral("Num") : alias + QStringLiteral(".Num");
  const QString table =
      alias.isEmpty() ? QStringLiteral("Societes") : QStringLiteral("Societes ") + alias;
  QSqlQuery q = Sql::executer(
      Sql::avecCondition(QStringLiteral("SELECT 1 FROM ") + table,
                         Filtre(colonne + QStringLiteral(" = ?"), {num}).et(condition)));
  return q.isActive() && q.next();
}

}  // namespace

bool AvecComptage(const Entrees &e) {
  const int mode = modeValide(e.mode);
  return mode != 4 && e.recherche.isEmpty() && e.filtre.estVide();
}

QString CleCompteSociete(int mode, const QVariantMap &ligne) {
  mode = modeValide(mode);
  if (mode == 1) return CleGroupeCompte(1, ligne.value(QStringLiteral("Categorie")));
  if (mode == 2) return CleGroupeCompte(2, initiale(ligne.value(QStringLiteral("RaisonSociale"))));
  return QString();
}

QList<Rang> RangsSociete(const Entrees &e, bool filtreEfface, qint64 num) {
  QList<Rang> rangs;
  if (num <= 0) return rangs;
  const int mode = modeValide(e.mode);
  // The filter as the build used it: a candidate condition is no company filter.
  Filtre filtre = filtreEfface ? Filtre() : e.filtre;
  if (filtre.sql().startsWith(QLatin1String(" NumSoc"))) filtre = Filtre();
  Entrees utilisees = e;
  utilisees.filtre = filtre;
  const bool comptage = AvecComptage(utilisees);
  const bool recherche = !e.recherche.isEmpty();
  bool trouvee = true;
  if (recherche) trouvee = Rechercher(e.recherche).numeros.contains(num);

  if (mode == 3) {
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT C.Num, C.NumSoc, C.Nom, C.Prenom, C.Fonction, S.Proprietaire, "
                       "S.Categorie FROM Contacts C LEFT JOIN Societes S ON S.Num = C.NumSoc "
                       "WHERE C.NumSoc = ? ORDER BY C.Num"),
        {num});
    if (!q.isActive()) return rangs;
    // The company passes the search, the filter (a condition on Societes) and the service.
    const bool societe =
        trouvee &&
        satisfait(
            num,
            (recherche ? Filtre() : filtre).et(ConditionService(QStringLiteral("S.Proprietaire"))),
            QStringLiteral("S"));
    const QString fonction = TraitementChaines::NormaliserChaine(e.fonction);
    while (q.next()) {
      Rang r;
      const QString nom = q.value(2).toString();
      r.cleFeuille =
          QLatin1Char('s') + q.value(1).toString() + QLatin1Char(' ') + q.value(0).toString();
      r.texte = TexteContact(nom, q.value(3).toString(), q.value(4).toString());
      r.cleGroupe = CleGroupeRang(3, nom);
      if (comptage) r.cleCompte = CleGroupeCompte(3, initiale(q.value(2)));
      r.tri = {q.value(2), q.value(3)};
      r.lue = societe;
      r.fonction = fonction.isEmpty() ||
                   TraitementChaines::NormaliserChaine(q.value(4).toString()).contains(fonction);
      r.visible = societe && Visible(q.value(5).toString(), q.value(6).toString()) && r.fonction;
      rangs << r;
    }
    return rangs;
  }

  const QVariantMap ligne = Sql::ligne(
      QStringLiteral("SELECT Num, RaisonSociale, NomContact, Categorie, Proprietaire, CP, Pays "
                     "FROM Societes WHERE Num = ?"),
      {num});
  if (ligne.isEmpty()) return rangs;
  const QVariant categorie = ligne.value(QStringLiteral("Categorie"));
  const QVariant raison = ligne.value(QStringLiteral("RaisonSociale"));
  const QVariant cp = ligne.value(QStringLiteral("CP"));
  const QVariant pays = ligne.value(QStringLiteral("Pays"));
  Rang r;
  r.cleFeuille = QLatin1Char('s') + QString::number(num);
  r.texte = TexteSociete(mode, raison.toString(), ligne.value(QStringLiteral("NomContact")));
  r.pays = mode == 4 ? pays.toString() : QString();
  r.cleGroupe = mode == 1   ? CleGroupeRang(1, categorie.toString())
                : mode == 2 ? CleGroupeRang(2, raison.toString())
                            : CleGroupeRang(4, cp.toString(), r.pays);
  if (comptage) r.cleCompte = CleCompteSociete(mode, ligne);
  r.tri = mode == 1   ? QVariantList{categorie, raison}
          : mode == 2 ? QVariantList{raison}
                      : QVariantList{pays, cp, raison};
  // The conditions of the build's row query, then the rule on owners and private contacts.
  const Filtre condition = (recherche || filtre.estVide() ? Filtre(kNonCandidatsPlacement) : filtre)
                               .et(ConditionService());
  r.lue = trouvee && satisfait(num, condition);
  r.visible = r.lue &&
              Visible(ligne.value(QStringLiteral("Proprietaire")).toString(), categorie.toString());
  rangs << r;
  return rangs;
}

QVariantList TriDeCle(int mode, const QString &cle) {
  mode = modeValide(mode);
  if (cle.size() < 2 || (cle.at(0) != u's' && cle.at(0) != u'S')) return {};
  bool ok = false;
  if (mode == 3) {
    const qint64 contact = cle.section(u' ', 1, 1).toLongLong(&ok);
    if (!ok) return {};
    QSqlQuery q =
        Sql::executer(QStringLiteral("SELECT Nom, Prenom FROM Contacts WHERE Num = ?"), {contact});
    if (!q.isActive() || !q.next()) return {};
    return {q.value(0), q.value(1)};
  }
  const qint64 num = QStringView(cle).mid(1).toLongLong(&ok);
  if (!ok) return {};
  const QString colonnes = mode == 1   ? QStringLiteral("Categorie, RaisonSociale")
                           : mode == 2 ? QStringLiteral("RaisonSociale")
                                       : QStringLiteral("Pays, CP, RaisonSociale");
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT %1 FROM Societes WHERE Num = ?").arg(colonnes), {num});
  if (!q.isActive() || !q.next()) return {};
  QVariantList v;
  for (int i = 0; i < (mode == 1 ? 2 : mode == 2 ? 1 : 3); ++i) v << q.value(i);
  return v;
}

int ComparerTri(const QVariantList &a, const QVariantList &b) {
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
    const bool na = a.at(i).isNull(), nb = b.at(i).isNull();
    if (na || nb) {
      if (na != nb) return na ? -1 : 1;
      continue;
    }
    if (const int c = Collation::comparer(a.at(i).toString(), b.at(i).toString()); c != 0) return c;
  }
  return 0;
}

}  // namespace ArbreSocietes

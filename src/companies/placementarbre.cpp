/*
 * Works out, for a single company, the rows, group keys and sort values that a full tree build
 * with the same inputs would give it. RangsSociete is the centre: it settles which filter applies,
 * reads the company or its contacts through the visibility rule, and marks each row as counted or
 * shown. TriDeCle reads the sort values of a leaf already in the tree, and ComparerTri orders two
 * such lists. These rules must stay in step with the build's own, or a row would land in another
 * group or position than after a rebuild. The last functions lead from changed records to their
 * companies.
 */
#include "companies/placementarbre.h"

#include <QSqlQuery>

#include "common/chaines.h"
#include "companies/categoriessocietes.h"
#include "data/collation.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ArbreSocietes {

namespace {

// The first character of a text as the count pass reads it (null stays null).
QVariant initiale(const QVariant &v) {
  if (v.isNull()) return QVariant();
  const QString t = v.toString();
  if (t.isEmpty()) return QString();
  // A character outside the basic plane takes two QChars, and cutting the pair would leave half a
  // character; "Étoile" gives "É".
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
  // A query that fails counts as a condition not met.
  return q.isActive() && q.next();
}

// The filter a build from `e` applied.
Filtre filtreApplique(const Entrees &e, bool filtreEfface) {
  // The "or" is evaluated before the choice, so either case alone gives the empty filter: the
  // build dropped its filter, or the filter is one on candidates.
  return filtreEfface || FiltreDeCandidats(e.filtre) ? Filtre() : e.filtre;
}

}  // namespace

bool AvecComptage(const Entrees &e, bool filtreEfface) {
  return ModeValide(e.mode) != 4 && e.recherche.isEmpty() &&
         filtreApplique(e, filtreEfface).estVide();
}

QString CleGroupeSociete(int mode, const QVariantMap &ligne) {
  mode = ModeValide(mode);
  // The row must hold the columns of its mode (Categorie, RaisonSociale, or CP with Pays): a
  // missing one reads as empty text and gives the key of an empty value without any error.
  if (mode == 1) return CleGroupeRang(1, ligne.value(QStringLiteral("Categorie")).toString());
  if (mode == 2) return CleGroupeRang(2, ligne.value(QStringLiteral("RaisonSociale")).toString());
  if (mode == 3) return QString();
  return CleGroupeRang(4, ligne.value(QStringLiteral("CP")).toString(),
                       ligne.value(QStringLiteral("Pays")).toString());
}

QString CleCompteSociete(int mode, const QVariantMap &ligne) {
  mode = ModeValide(mode);
  // The value goes on as a QVariant, not as text, so that a null category can still be told from
  // an empty one. Modes 3 and 4 fall through to the empty key.
  if (mode == 1) return CleGroupeCompte(1, ligne.value(QStringLiteral("Categorie")));
  if (mode == 2) return CleGroupeCompte(2, initiale(ligne.value(QStringLiteral("RaisonSociale"))));
  return QString();
}

QString CleCompteContact(const QString &nom) {
  return CleGroupeCompte(3, initiale(nom));
}

QList<Rang> RangsSociete(const Entrees &e, bool filtreEfface, qint64 num) {
  QList<Rang> rangs;
  if (num <= 0) return rangs;
  const int mode = ModeValide(e.mode);
  const Filtre filtre = filtreApplique(e, filtreEfface);
  const bool comptage = AvecComptage(e, filtreEfface);
  const bool recherche = !e.recherche.isEmpty();
  bool trouvee = true;
  // The whole search is run again and the company looked up among its results; without a search,
  // every company passes this test.
  if (recherche) trouvee = Rechercher(e.recherche).numeros.contains(num);

  if (mode == 3) {
    // A company the user may not see has no rows: it leaves the tree as one gone.
    QSqlQuery q = Sql::executer(Sql::avecCondition(
        QStringLiteral("SELECT C.Num, C.NumSoc, C.Nom, C.Prenom, C.Fonction, S.Proprietaire, "
                       "S.Categorie FROM Contacts C LEFT JOIN Societes S ON S.Num = C.NumSoc"),
        Filtre(QStringLiteral("C.NumSoc = ?"), {num}).et(Visibilite::Societes(QStringLiteral("S"))),
        QStringLiteral("ORDER BY C.Num")));
    if (!q.isActive()) return rangs;
    // The company passes the search, the filter (a condition on Societes) and the service.
    const bool societe =
        trouvee &&
        satisfait(num,
                  (recherche ? Filtre() : filtre).et(Visibilite::Societes(QStringLiteral("S"))),
                  QStringLiteral("S"));
    const QString fonction = TraitementChaines::NormaliserChaine(e.fonction);
    while (q.next()) {
      Rang r;
      const QString nom = q.value(2).toString();
      // Contact 340 of company 12 gets the key "s12 340"; TriDeCle takes it apart again at the
      // space.
      r.cleFeuille =
          QLatin1Char('s') + q.value(1).toString() + QLatin1Char(' ') + q.value(0).toString();
      r.texte = TexteContact(nom, q.value(3).toString(), q.value(4).toString());
      r.cleGroupe = CleGroupeRang(3, nom);
      // The group key above uses the name as text, this one the raw value, where null stays
      // distinct from empty.
      if (comptage) r.cleCompte = CleGroupeCompte(3, initiale(q.value(2)));
      r.tri = {q.value(2), q.value(3)};  // ColonnesTri(3)
      // The hidden trash's contacts are neither shown nor counted, as the build leaves them.
      r.lue = societe &&
              (e.afficherCorbeille || !CategoriesSocietes::EstCorbeille(q.value(6).toString()));
      // Both sides are normalised before the comparison, and the wanted function may stand
      // anywhere within the contact's; an empty one accepts every contact.
      r.fonction = fonction.isEmpty() ||
                   TraitementChaines::NormaliserChaine(q.value(4).toString()).contains(fonction);
      r.visible = societe && r.fonction;
      rangs << r;
    }
    return rangs;
  }

  // The Filtre serves here as a carrier for a complete statement and its bound values, not for a
  // condition.
  const Filtre lue = Sql::avecCondition(
      QStringLiteral("SELECT Num, RaisonSociale, NomContact, Categorie, Proprietaire, CP, Pays "
                     "FROM Societes"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Societes(QString())));
  const QVariantMap ligne = Sql::ligne(lue.sql(), lue.valeurs());
  // No row means the company is gone or hidden from this user; both give an empty result.
  if (ligne.isEmpty()) return rangs;
  const QString categorie = ligne.value(QStringLiteral("Categorie")).toString();
  Rang r;
  r.cleFeuille = QLatin1Char('s') + QString::number(num);
  r.texte = TexteSociete(mode, ligne.value(QStringLiteral("RaisonSociale")).toString(),
                         ligne.value(QStringLiteral("NomContact")));
  r.pays = mode == 4 ? ligne.value(QStringLiteral("Pays")).toString() : QString();
  r.cleGroupe = CleGroupeSociete(mode, ligne);
  if (comptage) r.cleCompte = CleCompteSociete(mode, ligne);
  // Each column ColonnesTri names must be in the SELECT above: a missing one would give a null
  // value, which ComparerTri puts first.
  for (const QString &c : ColonnesTri(mode)) r.tri << ligne.value(c);
  // The conditions of the build's row query, the companies the user may see among them.
  const Filtre condition =
      (recherche || filtre.estVide() ? NonCandidats() : filtre).et(Visibilite::Societes(QString()));
  // The tests already answered come first, so a company that fails them costs no further query.
  // During a search the filter is not applied, only the exclusion of candidates. The row is
  // returned even when this is false, so the caller can tell a company that does not belong in
  // this tree from one that no longer exists.
  r.lue = trouvee && (e.afficherCorbeille || !CategoriesSocietes::EstCorbeille(categorie)) &&
          satisfait(num, condition);
  r.visible = r.lue;
  rangs << r;
  return rangs;
}

QString LibelleCategorie(const QString &cle) {
  if (cle.isEmpty() || cle == NonClasse()) return {};
  // The base finds every spelling it compares alike; the tree joins only those whose keys
  // match, as the count pass does.
  const QString bin = Sql::binaire(QStringLiteral("Categorie"));
  QSqlQuery q =
      Sql::executer(Sql::avecCondition(QStringLiteral("SELECT DISTINCT %1 FROM Societes").arg(bin),
                                       Filtre(QStringLiteral("Categorie = ?"), {cle})
                                           .et(NonCandidats())
                                           .et(Visibilite::Societes(QString()))));
  QString libelle;
  const QString comparee = CleComparee(cle);
  while (q.next()) {
    const QString c = CleGroupeCompte(1, q.value(0));
    // Keeping the first in GroupeAvant's order makes the caption independent of the order in which
    // the base returns the spellings.
    if (CleComparee(c) == comparee && (libelle.isEmpty() || GroupeAvant(c, libelle))) libelle = c;
  }
  return libelle;
}

QVariantList TriDeCle(int mode, const QString &cle) {
  mode = ModeValide(mode);
  if (cle.size() < 2 || (cle.at(0) != u's' && cle.at(0) != u'S')) return {};
  // Mode 3 keys a contact ("s<company> <contact>"), the other modes a company ("s<company>").
  bool ok = false;
  // In mode 3, "s12 340" gives contact 340; in the other modes "s12" gives company 12. A mode 3
  // key without a space yields an empty part, which fails to convert and ends with an empty
  // result.
  const qint64 num =
      mode == 3 ? cle.section(u' ', 1, 1).toLongLong(&ok) : QStringView(cle).mid(1).toLongLong(&ok);
  if (!ok) return {};
  const QStringList colonnes = ColonnesTri(mode);
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT %1 FROM %2")
          .arg(colonnes.join(QStringLiteral(", ")),
               mode == 3 ? QStringLiteral("Contacts") : QStringLiteral("Societes")),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(mode == 3 ? regle.parSociete(QStringLiteral("NumSoc")) : regle.societes(QString()))));
  // A contact has no visibility of its own: it is read through its company's number. A hidden row
  // ends here like a deleted one.
  if (!q.isActive() || !q.next()) return {};
  QVariantList v;
  for (int i = 0; i < colonnes.size(); ++i) v << q.value(i);
  return v;
}

int ComparerTri(const QVariantList &a, const QVariantList &b) {
  // The first column that differs decides. {"Durand", null} against {"Durand", "Anne"} ties on the
  // name, then gives -1 because null goes first. Two nulls tie and pass to the next column; lists
  // equal over their common length compare as 0.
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

QVariantMap LigneArbre(qint64 num, const QStringList &colonnes) {
  if (num <= 0 || colonnes.isEmpty()) return {};
  // Column names cannot be bound as values and go into the statement as text, so each must pass as
  // an identifier; a single refusal cancels the whole read.
  for (const QString &c : colonnes)
    if (Sql::identifiant(c).isEmpty()) return {};
  // A company the user may not see reads as none.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")) +
          QStringLiteral(" FROM Societes"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Societes(QString())));
  return Sql::ligne(f.sql(), f.valeurs());
}

QList<std::pair<qint64, qint64>> SocietesDesFiches(const QString &table,
                                                   const QList<qint64> &nums) {
  QList<std::pair<qint64, qint64>> r;
  if (nums.isEmpty() || Sql::identifiant(table).isEmpty()) return r;
  // In slices, so that no statement carries more values than an engine takes.
  for (qsizetype i = 0; i < nums.size(); i += 500) {
    // 1200 numbers make three statements, of 500, 500 and 200 values. A statement that fails adds
    // no pairs, and the following slices are still read.
    const QList<qint64> tranche = nums.mid(i, 500);
    QVariantList valeurs;
    for (qint64 n : tranche) valeurs << n;
    QStringList marques(tranche.size(), QStringLiteral("?"));
    // Which companies the records changed belong to, read to follow the journal of changes:
    // each company's place is then read through the rule.
    QSqlQuery q;
    {
      // The exemption lasts as long as this object, hence the inner block: a query placed after
      // its closing brace is under the rule again.
      const Visibilite::Exemption journal(Visibilite::LectureExempte::JournalChangements);
      q = Sql::executer(QStringLiteral("SELECT Num, NumSoc FROM ") + table +
                            QStringLiteral(" WHERE Num IN (") + marques.join(QLatin1Char(',')) +
                            QLatin1Char(')'),
                        valeurs);
    }
    while (q.next()) r.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
  }
  return r;
}

QList<qint64> NumSocDe(const QString &table, const QList<qint64> &nums) {
  // Companies come in the order they are first met: the pairs (5, 12), (6, 0), (7, 12) give 12
  // alone. A null NumSoc has been read as 0 and is dropped in the same way.
  QList<qint64> r;
  for (const auto &[fiche, societe] : SocietesDesFiches(table, nums))
    if (societe > 0 && !r.contains(societe)) r << societe;
  return r;
}

}  // namespace ArbreSocietes

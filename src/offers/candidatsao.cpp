/*
 * Builds the candidate tree of one offer and the SQL conditions for actions on a group of
 * candidates. The configured categories come first and fix the leading nodes; the visible links
 * are then read once, each filling a node or adding one at the end. The filters only produce
 * conditions, for the caller to run, and the position tests are plain arithmetic.
 */
#include "offers/candidatsao.h"

#include <QSet>
#include <QSqlQuery>

#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/liens.h"

namespace CandidatsAO {

Arbre Construire(qint64 numAO, const QString &listeGroupes) {
  Arbre a;
  // Maps a category name to its position in a.categories. A position stays valid when the list
  // grows, where a reference or pointer might not.
  QMap<QString, int> index;
  for (const ModLiensAO::Groupe &g : ModLiensAO::CategoriesCarte(listeGroupes)) {
    a.menu << g.categorie;
    if (index.contains(g.categorie)) continue;  // a name repeated: one node, two items
    index.insert(g.categorie, int(a.categories.size()));
    a.categories.append({g.categorie, true, {}});
  }
  if (numAO <= 0) return a;
  // The links the user may see.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT CVAO.NumCV, CVAO.Categorie, CV.Nom, CV.Prenom, CV.Fonction FROM "
                     "CVAO, CV"),
      Filtre(QStringLiteral("CVAO.NumAO = ? AND CV.Num = CVAO.NumCV"), {numAO})
          .et(ModLiensAO::LiensVisibles(Visibilite::Regle::courante(), QStringLiteral("CVAO"),
                                        QStringLiteral("CV"))),
      QStringLiteral("ORDER BY CV.Nom, CVAO.DateLien DESC")));
  // Rows of one candidate arrive newest link first, so the first usable one places him. A link
  // with a null or blank category is skipped without marking him, which lets an older link place
  // him instead.
  QSet<qint64> places;
  while (q.next()) {
    if (q.value(1).isNull()) continue;
    const qint64 num = q.value(0).toLongLong();
    if (places.contains(num)) continue;
    QString categorie = q.value(1).toString().trimmed();
    categorie.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (categorie.isEmpty()) continue;
    if (!index.contains(categorie)) {
      index.insert(categorie, int(a.categories.size()));
      a.categories.append({categorie, false, {}});
    }
    a.categories[index.value(categorie)].candidats.append(
        {num, q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString() +
                  QStringLiteral(" - ") + q.value(4).toString()});
    places.insert(num);
  }
  return a;
}

Filtre FiltreGroupe(const QList<qint64> &numeros) {
  return Filtre(QStringLiteral("Num IN (") + Filtre::ListeEntiers(numeros) + QLatin1Char(')'));
}

Filtre FiltreSocietesGroupe(const QList<qint64> &numeros) {
  return Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM CV WHERE Num IN (") +
                Filtre::ListeEntiers(numeros) + QStringLiteral("))"));
}

// The match is by company: one event whose Detail contains the reference selects all rows sharing
// its NumSoc.
Filtre FiltreSuiviReference(const QString &reference) {
  return Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM Evenements WHERE Detail LIKE ?") +
                    Sql::clauseEchappement() + QLatin1Char(')'),
                {QLatin1Char('%') + Sql::echapperLike(reference) + QLatin1Char('%')});
}

bool Proche(int gaucheCarte, int gaucheFenetre) {
  return qAbs(gaucheCarte - gaucheFenetre) < 5000;
}

bool Chevauche(int gaucheCarte, int gaucheFenetre, int largeurFenetre) {
  return gaucheCarte > gaucheFenetre && gaucheCarte < gaucheFenetre + largeurFenetre;
}

}  // namespace CandidatsAO

/*
 * Turns a drop on the offer tree into links between candidates and an offer. ResoudreCible finds
 * the offer and category from the node and its two ancestors, and Numeros merges the dragged
 * numbers into one list. Lier then reads the visible candidates among them and writes each link
 * with its journal line. The returned candidates carry their own result, so a caller can tell
 * which were written.
 */
#include "offers/depotao.h"

#include <QSet>
#include <QSqlQuery>

#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/arbreao.h"
#include "offers/liens.h"

namespace DepotAO {

Cible ResoudreCible(const InfoNoeud &noeud, const InfoNoeud &parent, const InfoNoeud &grandParent) {
  Cible c;
  switch (ArbreAO::GenreNoeud(noeud.cle, noeud.texte)) {
    case ArbreAO::Genre::Candidat:
      // Without an offer two levels up, the target keeps its defaults: offer 0 and an empty
      // category, which marks it as no drop target.
      if (ArbreAO::GenreNoeud(grandParent.cle, grandParent.texte) != ArbreAO::Genre::Offre) break;
      c.categorie = parent.texte;
      c.numAO = ArbreAO::NumeroCle(grandParent.cle);
      c.texteOffre = grandParent.texte;
      break;
    case ArbreAO::Genre::Categorie:
      if (ArbreAO::GenreNoeud(parent.cle, parent.texte) != ArbreAO::Genre::Offre) break;
      c.categorie = noeud.texte;
      c.numAO = ArbreAO::NumeroCle(parent.cle);
      c.texteOffre = parent.texte;
      break;
    case ArbreAO::Genre::Offre:
      // An offer node whose key gives no positive number is refused, so "Pressentis" is never
      // paired with offer 0.
      if (ArbreAO::NumeroCle(noeud.cle) <= 0) break;
      c.categorie = QStringLiteral("Pressentis");
      c.numAO = ArbreAO::NumeroCle(noeud.cle);
      c.texteOffre = noeud.texte;
      break;
    default:
      break;
  }
  if (c.categorie.contains(QLatin1Char('('))) c.categorie = ArbreAO::SansCompte(c.categorie);
  return c;
}

QList<qint64> Numeros(const QString &selection, const QString &pendant) {
  QList<qint64> l;
  QSet<qint64> vus;
  // The added blank keeps the last selected number apart from the pending one: "12 7" and "12"
  // become "12 7 12", which yields 12, 7.
  const QStringList items = (selection + QLatin1Char(' ') + pendant)
                                .trimmed()
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString &i : items) {
    bool ok = false;
    const qint64 n = i.toLongLong(&ok);
    if (!ok || n <= 0 || vus.contains(n)) continue;
    vus.insert(n);
    l.append(n);
  }
  return l;
}

QString Joindre(const QList<qint64> &numeros) {
  QStringList t;
  for (qint64 n : numeros) t << QString::number(n);
  return t.join(QLatin1Char(' '));
}

QString Question(int nombre, const QString &texteOffre) {
  return QStringLiteral("confirmez-vous l'affectation de(s) ") + QString::number(nombre) +
         QStringLiteral(" CV sur ce poste :\r\n") + texteOffre + QStringLiteral(" ?");
}

QList<Candidat> Lier(const QList<qint64> &numeros, qint64 numAO, const QString &libelle,
                     const QString &categorie) {
  QList<Candidat> l;
  if (numeros.isEmpty()) return l;
  // Numbers made by the code itself, not text from outside.
  QStringList liste;
  for (qint64 n : numeros) liste << QString::number(n);
  // Of those, the candidates the user may see.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, Nom, Prenom, Fonction FROM CV"),
      Filtre(QStringLiteral("Num IN (") + liste.join(QLatin1Char(',')) + QLatin1Char(')'))
          .et(Visibilite::Candidats())));
  while (q.next()) {
    Candidat c;
    c.num = q.value(0).toLongLong();
    c.numSoc = q.value(1).toLongLong();
    c.nom = q.value(2).toString();
    c.prenom = q.value(3).toString();
    c.fonction = q.value(4).toString();
    l.append(c);
  }
  // Writing starts once all rows are read, with one transaction per candidate, so a failure on one
  // leaves the links of the others in place.
  for (Candidat &c : l) {
    Sql::Transaction tr;
    // The && chain stops at the first failure: the link is tried only after the journal line
    // succeeds, and the commit only after both. ecrit is true only if the commit succeeds too.
    c.ecrit = ModLiensAO::JournaliserLien(c.numSoc, numAO, categorie, libelle, true) &&
              ModLiensAO::LierCategorie(c.num, numAO, categorie, ModLiensAO::Forme::Autre) &&
              tr.valider();
  }
  return l;
}

}  // namespace DepotAO

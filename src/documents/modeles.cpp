/*
 * Stores message templates in the Modeles table and serves what the editor and the lists need of
 * them. A save goes through Verifier, which fills in the defaults and rejects missing fields, then
 * a lookup by name decides between insert and update. Names pass through nomStocke before they
 * reach a query, so read, save and delete agree on one key. Nothing is cached here: each call asks
 * the base again. The last method brings up the editor with a kind of template already chosen.
 */
#include "documents/modeles.h"

#include <QSqlError>
#include <QSqlQuery>

#include "common/ecrans.h"
#include "common/journal.h"
#include "data/base.h"
#include "data/sql.h"

namespace Modeles {

const QString kMessageSujet = QStringLiteral("Veuillez saisir un sujet");
const QString kMessageNom = QStringLiteral("Veuillez saisir un nom de modèle");
// Ends with a blank because Enregistrer appends the detail directly after it.
const QString kMessageErreur = QStringLiteral("Problème lors de l'enregistrement du modèle. ");
const QString kQuestionSuppression = QStringLiteral("Confirmez-vous la suppression de ce modèle ?");

namespace {

// The name as the table keeps it: the lookup and the insert use the same 50 characters.
QString nomStocke(const QString &nom) {
  return Sql::couper(QStringLiteral("Modeles"), QStringLiteral("NomModele"), nom);
}

// A column absent from the row gives 0 or an empty text, since QVariantMap::value returns an
// invalid QVariant for an unknown key.
Modele modeleDe(const QVariantMap &r) {
  Modele m;
  m.num = r.value(QStringLiteral("Num")).toLongLong();
  m.nom = r.value(QStringLiteral("NomModele")).toString();
  m.type = r.value(QStringLiteral("TypeModele")).toString();
  m.sujet = r.value(QStringLiteral("Sujet")).toString();
  m.contenu = r.value(QStringLiteral("Contenu")).toString();
  m.utilisateur = r.value(QStringLiteral("Utilisateur")).toString();
  return m;
}

}  // namespace

QString NomTypeModele(int type) {
  switch (type) {
    case 0:
      return QStringLiteral("E-mails");
    case 1:
    case 2:
      return QStringLiteral("Documents");
    case 3:
      return QStringLiteral("Support de phoning");
    default:
      // The empty caption is what makes Arbre leave the row out.
      return QString();
  }
}

int ValeurType(const QString &type) {
  const QString t = type.trimmed();
  // n becomes the length of the leading number, sign included: "12abc" gives 12, while "abc" or a
  // lone "-" gives 0. Only ASCII digits count, as isDigit also accepts those of other scripts. A
  // number too large for int fails in toInt and gives 0 too.
  qsizetype n = 0;
  if (n < t.size() && (t.at(n) == QLatin1Char('-') || t.at(n) == QLatin1Char('+'))) ++n;
  while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128) ++n;
  bool ok = false;
  const int v = t.left(n).toInt(&ok);
  return ok ? v : 0;
}

std::optional<Modele> Lire(const QString &nom) {
  bool ok = false;
  const QList<QVariantMap> l =
      Sql::lignes(QStringLiteral("SELECT Num, NomModele, TypeModele, Sujet, Contenu, Utilisateur "
                                 "FROM Modeles WHERE NomModele = ? ORDER BY Num"),
                  {nomStocke(nom)}, &ok);
  // A failed query and an unknown name both end as nullopt, so the caller can't tell them apart.
  // If several rows share the name, the lowest Num wins.
  if (!ok || l.isEmpty()) return std::nullopt;
  return modeleDe(l.first());
}

QList<Branche> Arbre() {
  QList<Branche> arbre;
  const QList<QVariantMap> l = Sql::lignes(QStringLiteral(
      "SELECT Num, NomModele, TypeModele FROM Modeles ORDER BY TypeModele, NomModele"));
  for (const QVariantMap &r : l) {
    const QString libelle =
        NomTypeModele(ValeurType(r.value(QStringLiteral("TypeModele")).toString()));
    if (libelle.isEmpty()) continue;  // a type without a node is listed nowhere
    Branche *b = nullptr;
    // b points into arbre, and an append may move the branches, so it is looked up again for each
    // row.
    for (Branche &x : arbre)
      if (x.libelle == libelle) b = &x;
    if (!b) {
      arbre.append(Branche{libelle, {}});
      b = &arbre.last();
    }
    b->modeles.append({r.value(QStringLiteral("Num")).toLongLong(),
                       r.value(QStringLiteral("NomModele")).toString()});
  }
  return arbre;
}

QStringList NomsDocuments() {
  // The type is compared as stored text here, where Arbre goes through ValeurType.
  QStringList noms;
  for (const QVariantMap &r : Sql::lignes(QStringLiteral(
           "SELECT NomModele FROM Modeles WHERE TypeModele = '1' OR TypeModele = '2' "
           "ORDER BY NomModele")))
    noms << r.value(QStringLiteral("NomModele")).toString();
  return noms;
}

Resultat Verifier(const Saisie &saisie) {
  Resultat r;
  r.type = saisie.type.isEmpty() ? QStringLiteral("0") : saisie.type;
  r.sujet = saisie.sujet;
  // Must come before the subject takes the name as its default, or the case of both fields empty
  // would end with the other message.
  if (saisie.sujet.isEmpty() && saisie.nom.isEmpty()) {
    r.issue = Issue::SujetManquant;
    r.message = kMessageSujet;
    return r;
  }
  if (r.sujet.isEmpty()) r.sujet = saisie.nom;
  if (saisie.nom.isEmpty()) {
    r.issue = Issue::NomManquant;
    r.message = kMessageNom;
    return r;
  }
  // At this point Ajoute only says that the checks passed; Enregistrer uses it as its go-ahead and
  // then sets the real outcome.
  r.issue = Issue::Ajoute;
  return r;
}

Resultat Enregistrer(Saisie saisie) {
  Resultat r = Verifier(saisie);
  if (r.issue != Issue::Ajoute) return r;
  const QString nom = nomStocke(saisie.nom);
  bool ok = false;
  const QList<QVariantMap> l = Sql::lignes(
      QStringLiteral("SELECT Num FROM Modeles WHERE NomModele = ? ORDER BY Num"), {nom}, &ok);
  // Works on r itself, so the type and subject already set go back to the caller along with the
  // error.
  auto echec = [&r](const QString &detail) {
    r.issue = Issue::Erreur;
    r.message = kMessageErreur + detail;
    return r;
  };
  // After a failed read the empty list would pass for a new name, and the insert could add a
  // second row of it.
  if (!ok) return echec(QStringLiteral("Lecture de la table des modèles impossible."));
  // Texts are cut to the column widths by the query layer, on update as on insert.
  QVariantMap colonnes{{QStringLiteral("TypeModele"), r.type},
                       {QStringLiteral("Sujet"), r.sujet},
                       {QStringLiteral("Contenu"), saisie.contenu},
                       {QStringLiteral("Utilisateur"), saisie.utilisateur}};
  if (l.isEmpty()) {
    colonnes.insert(QStringLiteral("NomModele"), nom);
    const qint64 num = Sql::inserer(QStringLiteral("Modeles"), colonnes);
    if (num < 0) return echec(QStringLiteral("L'ajout du modèle a échoué."));
    r.issue = Issue::Ajoute;
    r.num = num;
  } else {
    r.num = l.first().value(QStringLiteral("Num")).toLongLong();
    // Only a negative result counts as a failure; a count of 0 is accepted.
    if (Sql::modifier(QStringLiteral("Modeles"), colonnes,
                      Filtre(QStringLiteral("Num = ?"), {r.num})) < 0)
      return echec(QStringLiteral("La modification du modèle a échoué."));
    r.issue = Issue::Modifie;
  }
  // Cut like the column, so the caller gets the subject as the table holds it.
  r.sujet = Sql::couper(QStringLiteral("Modeles"), QStringLiteral("Sujet"), r.sujet);
  return r;
}

bool Supprimer(const QString &nom) {
  return Sql::supprimer(QStringLiteral("Modeles"),
                        Filtre(QStringLiteral("NomModele = ?"), {nomStocke(nom)})) >= 0;
}

}  // namespace Modeles

namespace Systeme {

void OuvrirModeles(const QString &typeModele) {
  QWidget *editeur = Ecrans::Devant(QStringLiteral("FormNewModeles"));
  if (!editeur || typeModele.isEmpty()) return;
  // The place in the list is the option number: "Documents" gives 2 and "Phoning" 3. The blank
  // entry holds place 1 and can't be matched, as an empty type has already returned. An unknown
  // text leaves the property alone but still reaches Evidence.
  const QStringList options{QStringLiteral("E-mails"), QString(), QStringLiteral("Documents"),
                            QStringLiteral("Phoning")};
  const qsizetype i = options.indexOf(typeModele);
  if (i >= 0) editeur->setProperty("TypesDeModeles", int(i));
  Ecrans::Appeler(editeur, "Evidence", QVariant(typeModele));
}

}  // namespace Systeme

/*
 * Turns contacts into vCard 3.0 text, one at a time or for a whole category of the tree. For a
 * category, TexteCategorie checks the right, runs the query of RequeteCategorie and joins the
 * cards made by Carte; NomFichierCategorie and Ecrire then serve to name and write the file. Carte
 * finds its values by the aliases set in Colonnes, so the two must change together.
 */
#include "companies/vcard.h"

#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/telephone.h"
#include "companies/arbresocietes.h"
#include "companies/categoriessocietes.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace VCard {

namespace {

const QString kFin = QStringLiteral("\r\n");

// The exact key is tried first, then any letter case, so a column returned as NOM still answers to
// Nom. A missing column gives an empty string.
QString champVCard(const QVariantMap &l, const char *nom) {
  const QString cle = QString::fromLatin1(nom);
  if (l.contains(cle)) return l.value(cle).toString();
  for (auto it = l.cbegin(); it != l.cend(); ++it)
    if (it.key().compare(cle, Qt::CaseInsensitive) == 0) return it.value().toString();
  return QString();
}

QString propre(const QString &t) {
  return TraitementChaines::NomPropre(TraitementChaines::NormaliserChaine(t));
}

}  // namespace

// The S and C prefixes must match the query's table aliases. The company's telephone is named work
// because Telephone is already the contact's. Proprietaire and Categorie don't appear on the card;
// TexteCategorie needs them for its visibility test.
QString Colonnes() {
  return QStringLiteral(
      "S.Proprietaire AS Proprietaire, S.Adresse1 AS Adresse1, S.Adresse2 AS Adresse2, S.CP AS CP, "
      "S.Ville AS Ville, S.RaisonSociale AS RaisonSociale, C.Nom AS Nom, C.Prenom AS Prenom, "
      "C.Telephone AS Telephone, C.Mobile AS Mobile, S.Pays AS Pays, S.Telephone AS work, "
      "C.Email AS Email, C.Fonction AS Fonction, S.Categorie AS Categorie");
}

QString Echapper(const QString &valeur) {
  QString v = valeur;
  // Backslashes come first: done later, this would double those added before commas, semicolons
  // and line breaks.
  v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  v.replace(QLatin1Char(','), QStringLiteral("\\,"));
  v.replace(QLatin1Char(';'), QStringLiteral("\\;"));
  // The pair is replaced before the lone characters, otherwise one Windows line break would give
  // two \n.
  v.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
  v.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
  v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return v;
}

QString Carte(const QVariantMap &l, bool categorie) {
  const QString nom = TraitementChaines::NormaliserNom(champVCard(l, "Nom"));
  const QString prenom = propre(champVCard(l, "Prenom"));
  QString c = QStringLiteral("BEGIN:VCARD") + kFin + QStringLiteral("VERSION:3.0") + kFin;
  c += QStringLiteral("N:") + Echapper(nom) + QLatin1Char(';') + Echapper(prenom) +
       QStringLiteral(";;;") + kFin;
  c += QStringLiteral("FN:") + Echapper(prenom + QLatin1Char(' ') + nom) + kFin;
  const QString societe = champVCard(l, "RaisonSociale");
  // ORG and TITLE are left out when the company's name contains the surname: contact Dupont of
  // "DUPONT Conseil" gets neither. An empty surname is contained in any text, so it drops both
  // too.
  if (!societe.toUpper().contains(champVCard(l, "Nom").toUpper())) {
    c += QStringLiteral("ORG:") + Echapper(societe) + kFin;
    const QString fonction = champVCard(l, "Fonction");
    c += QStringLiteral("TITLE:") +
         (fonction.isEmpty() ? QStringLiteral("Employe") : Echapper(fonction)) + kFin;
  }
  // Numbers are put in export form for a category only; a single card keeps them as typed.
  const auto numero = [&](const QString &n) {
    return categorie ? ModTelephone::NormaliserTelephone(n, ModTelephone::Export) : n;
  };
  const QString mobile = champVCard(l, "Mobile");
  // A single card has this line even without a mobile; a category export omits it.
  if (!categorie || !mobile.isEmpty())
    c += QStringLiteral("TEL;HOME:") + Echapper(numero(mobile)) + kFin;
  // The company's number comes first; the contact's own telephone is used only when the company
  // has none.
  QString travail = champVCard(l, "work");
  if (travail.isEmpty()) travail = champVCard(l, "Telephone");
  if (!travail.isEmpty()) c += QStringLiteral("TEL;WORK:") + Echapper(numero(travail)) + kFin;
  // The semicolons written here separate the address parts and are not escaped, unlike those
  // inside the values. The first two parts and the region, between town and postcode, stay empty.
  c += QStringLiteral("ADR:;;") +
       Echapper(propre(champVCard(l, "Adresse1")) + QLatin1Char(' ') +
                propre(champVCard(l, "Adresse2"))) +
       QLatin1Char(';') + Echapper(propre(champVCard(l, "Ville"))) + QStringLiteral(";;") +
       Echapper(champVCard(l, "CP")) + QLatin1Char(';') +
       Echapper(TraitementChaines::NomPropre(champVCard(l, "Pays"))) + kFin;
  c += QStringLiteral("EMAIL:") + Echapper(champVCard(l, "Email")) + kFin;
  c += QStringLiteral("END:VCARD") + kFin;
  return c;
}

Filtre RequeteCategorie(const QString &noeud) {
  Filtre categorie = CategoriesSocietes::ConditionCategorie(noeud);
  // The condition names the column without a table, so the prefix is added in its SQL text; the
  // bound values are carried over unchanged. A condition already prefixed would end up with S.
  // twice.
  categorie = Filtre(
      QString(categorie.sql()).replace(QLatin1String("Categorie"), QLatin1String("S.Categorie")),
      categorie.valeurs());
  // Gives one row per contact, so a company without contacts yields nothing. Comparing NULL with
  // '' is not true in SQL, so null names and numbers are excluded like empty ones. A contact
  // reachable only by the company's number is left out.
  return Sql::avecCondition(
      QStringLiteral("SELECT ") + Colonnes() +
          QStringLiteral(" FROM Societes S JOIN Contacts C ON C.NumSoc = S.Num"),
      Filtre(QStringLiteral("(C.Telephone <> '' OR C.Mobile <> '') AND C.Nom <> ''"))
          .et(categorie)
          .et(Visibilite::Societes(QStringLiteral("S"))),
      QStringLiteral(" ORDER BY S.Num, C.Num"));
}

QString TexteCategorie(const QString &noeud, int *nombre, QString *erreur) {
  QString texte;
  int n = 0;
  // Set before the right is checked, so a refusal leaves 0 and an empty text, with the reason in
  // erreur.
  if (nombre) *nombre = 0;
  if (!Fonctionnel::ExigerDroit(5, erreur)) return texte;
  const Filtre requete = RequeteCategorie(noeud);
  for (const QVariantMap &l : Sql::lignes(requete.sql(), requete.valeurs())) {
    const QString proprietaire = champVCard(l, "Proprietaire");
    const QString categorie = champVCard(l, "Categorie");
    // Tested row by row on top of the query's own visibility condition; a card skipped here is not
    // counted in nombre.
    if (Visibilite::PriveeDAutrui(proprietaire, categorie)) continue;
    texte += Carte(l, true);
    ++n;
  }
  if (nombre) *nombre = n;
  return texte;
}

QString NomFichierCategorie(const QString &noeud) {
  // Works on a copy of the node's name: "Clients actifs" becomes "Clients-actifs.vcf" before the
  // cleaning.
  return Plateforme::NettoyerNomFichier(QString(noeud).replace(QLatin1Char(' '), QLatin1Char('-')) +
                                        QStringLiteral(".vcf"));
}

bool Ecrire(const QString &chemin, const QString &texte, QString *erreur) {
  return Systeme::EcrireTexte(chemin, texte, erreur);
}

}  // namespace VCard

/*
 * Reads a company selection from text into integers, then builds the conditions and statements of
 * the list's export, print and count from them, and carries out category changes. The selection
 * functions all go through Numeros, so filter, merge and category change agree on which numbers
 * count. The export, print and count statements are only built here, with the caller's visibility
 * rule joined in, while ChangerCategorie and PremierCV reach the database themselves. Prints go
 * through one replaceable table of functions shared by the process.
 */
#include "companies/commandessocietes.h"

#include <QSet>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "companies/arbresocietes.h"
#include "companies/categoriessocietes.h"
#include "companies/reglessocietes.h"
#include "data/destinataires.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "documents/impression.h"

namespace CommandesSocietes {

namespace {

// The NULL test is needed because in SQL a NULL category compared with <> is not true, so
// companies without a category would drop out of the default list.
const QString kNonCandidatsCommandesSoc =
    QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS')");
// The printed rows are grouped on Categorie, so the sort must begin with it, or one category would
// be split into several groups.
const QString kOrdre = QStringLiteral("ORDER BY Categorie, RaisonSociale");

// Expects at least one number: ConditionListe tests its list first, and ChangerCategorie returns
// before the call when there is no target.
Filtre numerosDans(const QList<qint64> &numeros) {
  return Filtre(QStringLiteral("Num IN (") + Filtre::ListeEntiers(numeros) + QLatin1Char(')'));
}

}  // namespace

// The set only answers "already met?" while the list keeps the order of first appearance, on which
// NumerosFusion relies. "12 40 12 0 " gives 12, 40.
QList<qint64> Numeros(const QString &selection) {
  QList<qint64> r;
  QSet<qint64> vus;
  for (qint64 n : ReglesProspect::NumerosSelection(selection))
    if (n > 0 && !vus.contains(n)) {
      vus.insert(n);
      r << n;
    }
  return r;
}

// A selection holding nothing but zeros counts as empty here, so the command falls back to the
// card's company.
QList<qint64> Cibles(const QString &selection, qint64 num) {
  const QList<qint64> s = Numeros(selection);
  if (!s.isEmpty()) return s;
  return num > 0 ? QList<qint64>{num} : QList<qint64>{};
}

Filtre FiltreSelection(const QString &selection) {
  const QList<qint64> n = Numeros(selection);
  if (n.isEmpty()) return Filtre();
  return Filtre(QStringLiteral("Societes.Num IN (") + Filtre::ListeEntiers(n) + QLatin1Char(')'));
}

// With "12 40 7 " the pair is 12 and 40; the third number is ignored.
PaireFusion NumerosFusion(const QString &selection) {
  const QList<qint64> n = Numeros(selection);
  PaireFusion p;
  if (!n.isEmpty()) p.num1 = n.at(0);
  if (n.size() > 1) p.num2 = n.at(1);
  return p;
}

int NombreListe(const QString &legende) {
  return int(TraitementChaines::NombreEnTete(legende));
}

// A search takes precedence over the list's filter. The {-1} of a fruitless search is not an empty
// list, so it becomes "Num IN (-1)" and lists nothing, instead of falling through to the default
// list.
Filtre ConditionListe(const QList<qint64> &recherche, const Filtre &filtre) {
  if (!recherche.isEmpty()) return numerosDans(recherche);
  if (filtre.estVide()) return Filtre(kNonCandidatsCommandesSoc);
  return CategoriesSocietes::ConditionListe(filtre);
}

Filtre RequeteExport(const QList<qint64> &recherche, const Filtre &filtre,
                     const Visibilite::Regle &regle) {
  return Sql::avecCondition(QStringLiteral("SELECT * FROM Societes"),
                            ConditionListe(recherche, filtre).et(regle.societes(QString())),
                            kOrdre);
}

// Condition, visibility rule and order are the same as in RequeteExport; change them together, or
// print and export will no longer cover the same rows.
Filtre RequeteImpression(const QList<qint64> &recherche, const Filtre &filtre,
                         const Visibilite::Regle &regle) {
  return Sql::avecCondition(
      QStringLiteral("SELECT Categorie AS Rupture, RaisonSociale, Adresse1, Adresse2, CP, Ville, "
                     "NomContact, Telephone FROM Societes"),
      ConditionListe(recherche, filtre).et(regle.societes(QString())), kOrdre);
}

// Takes neither search nor filter: the count covers all that the rule lets through, whatever the
// tree lists.
Filtre RequeteComptage(const Visibilite::Regle &regle) {
  return Sql::avecCondition(QStringLiteral("SELECT Categorie, COUNT(Num) AS Total FROM Societes"),
                            regle.societes(QString()),
                            QStringLiteral("GROUP BY Categorie ORDER BY Categorie"));
}

int ChangerCategorie(const QString &categorie, const QString &selection, qint64 num,
                     const QString &utilisateur, QString *erreur) {
  QList<qint64> cibles;
  // One set of columns is written to every target. The owner is added for the private category
  // only, so any other category leaves Proprietaire as it was.
  QVariantMap colonnes{{QStringLiteral("Categorie"), categorie}};
  if (categorie == ReglesProspect::ContactsPrives()) {
    // Only the company on the card becomes private, owned by the user.
    cibles = Cibles(QString(), num);
    colonnes.insert(QStringLiteral("Proprietaire"), utilisateur);
  } else {
    cibles = Cibles(selection, num);
  }
  // Leaves before an IN list without numbers could be built; `erreur` is not touched.
  if (cibles.isEmpty()) return 0;
  QSqlError e;
  const int n = Fiches::Societes().modifierTous(colonnes, numerosDans(cibles), &e);
  // The first cause: the gate's refusal as it is, else the base's reason.
  if (n < 0 && erreur)
    *erreur = Sql::MessageEchec(QStringLiteral("Le changement de catégorie a échoué"), e);
  return n;
}

// "12 clients" has 12 as its leading number, so it gives an empty key.
QString CleNouvelleCategorie(const QString &saisie) {
  if (saisie.isEmpty()) return QString();
  // A name beginning with a number other than 0 is refused.
  if (TraitementChaines::NombreEnTete(saisie) != 0) return QString();
  return TraitementChaines::NormaliserChaine(saisie);
}

QString Destinataire(const QString &nomContact, const QString &email) {
  return Destinataires::Entree(QString(), nomContact, email);
}

// The blanks are removed after normalising, so that the number forms one unbroken run in the
// address. A template without the marker comes back unchanged.
QString AdresseFax(const QString &mailFax, const QString &fax) {
  QString numero = TraitementChaines::NormaliserChaine(fax);
  numero.remove(QLatin1Char(' '));
  QString r = mailFax;
  return r.replace(QStringLiteral("#fax#"), numero);
}

// Sorting on Num makes "first" mean the lowest candidate number among those visible.
qint64 PremierCV(qint64 numSoc) {
  if (numSoc <= 0) return 0;
  // Only a candidate the user may see opens.
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"),
                         Filtre(QStringLiteral("NumSoc = ?"), {numSoc}).et(Visibilite::Candidats()),
                         QStringLiteral("ORDER BY Num"));
  const QVariant v = Sql::valeur(f.sql(), f.valeurs());
  return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

namespace {

Impressions impressionsParDefaut() {
  Impressions d;
  d.imprimerRequete = [](const QString &titre, const Filtre &requete) {
    Systeme::Afficher(ModImpression::ImprimerRequete(titre, requete).avis);
  };
  d.imprimerDossierSociete = [](qint32 num) {
    Systeme::Afficher(ModImpression::ImprimerDossierSociete(num));
  };
  return d;
}

}  // namespace

// Built at the first call and returned by reference, so a replaced function takes effect for every
// later print.
Impressions &impressions() {
  static Impressions i = impressionsParDefaut();
  return i;
}

void RetablirImpressions() {
  impressions() = impressionsParDefaut();
}

// Returns false even when the user accepts, since the address is still to be typed: the caller
// must give up, and the user starts the command again afterwards.
bool AdresseUtilisateur() {
  if (!Parametres::Valeur(QStringLiteral("MonEmail")).isEmpty()) return true;
  if (Systeme::AfficherMessage(QuestionAdresse(), true) == 1) {
    Ecrans::AfficherParam(1);
    if (QWidget *p = Ecrans::SiCharge(QStringLiteral("FormParametres")))
      if (auto *w = p->findChild<QWidget *>(QStringLiteral("MonEmail"))) w->setFocus();
  }
  return false;
}

}  // namespace CommandesSocietes

// Identities of a directory listing: address blocks and contact blocks, one identity
// line per entry found, in the order of the text.
#include "common/chaines.h"
#include "cvanalysis/analysedescontenus.h"
#include "cvanalysis/contenusinterne.h"

namespace AnalyseDesContenus {

namespace {

// One entry being gathered. The fields without a source are written empty so that the others keep
// their position in the line.
struct Fiche {
  QString raison, nom, prenom, fonction, adresse, cp, ville, telephone, fax, email, site;
  QString enLigne() const {
    return QStringList{raison,    nom, prenom,    fonction, adresse, cp,       ville,
                       telephone, fax, QString(), email,    site,    QString()}
               .join(u';') +
           QStringLiteral("\r\n");
  }
};

// First name (one or two known first names) and name of a name line.
void separerNom(const QString &ligne, int m, Fiche &f) {
  // Nothing is filled unless the first word is a known first name. A second one is joined to it
  // only when the line has more than `m` words: with three words, two of them first names, m = 2
  // takes both and m = 3 takes one, leaving the second in the name.
  const QStringList mots = ligne.split(u' ');
  if (!TraitementChaines::EstPrenom(mots.at(0))) return;
  f.prenom = mots.at(0);
  if (mots.size() > m && TraitementChaines::EstPrenom(mots.at(1)))
    f.prenom = mots.at(0) + u' ' + mots.at(1);
  QString reste = ligne;
  reste.remove(f.prenom);
  f.nom = reste.trimmed();
}

}  // namespace

// Walks the lines once, trying three layouts at each index: street then town, name then job title,
// job title then name. A layout that matches reads its neighbours at fixed offsets, appends its
// line and moves the index past what it used.
QString IdentitesAnnuaire(const QStringList &lignes, bool annuaire) {
  // Out-of-range indexes read as an empty line, so offsets such as i - 5 need no check.
  auto l = [&](qsizetype k) { return k >= 0 && k < lignes.size() ? lignes.at(k) : QString(); };
  QString resultat;
  const qsizetype fin = lignes.size() - 3;
  for (qsizetype i = 2; i <= fin; ++i) {
    Interne::laisserVivre(i);
    Fiche f;
    // Address block: street line, then postal code and town.
    if (!LigneAdresse(l(i)).isEmpty() && !LigneCPVille(l(i + 1)).isEmpty()) {
      f.adresse = TraitementChaines::NomPropre(l(i));
      const QString cpv = l(i + 1);
      // Cut at the first blank: "75001 PARIS" gives "75001" and "PARIS".
      const qsizetype b = cpv.indexOf(u' ');
      f.cp = cpv.left(b);
      f.ville = cpv.mid(b + 1);
      if (!LigneNomPersonne(l(i - 1)).isEmpty()) separerNom(l(i - 1), 2, f);
      if (annuaire) {
        // In a directory the telephone stands five lines above the street and the company four
        // above; the company is taken only when a number is found there.
        const QString t = LigneTelephone(l(i - 5));
        if (!t.isEmpty()) {
          f.telephone = t;
          f.raison = l(i - 4);
        }
      } else {
        // Elsewhere the nearest of the three lines above that reads as a company wins.
        f.raison = LigneRaisonSociale(l(i - 1));
        if (f.raison.isEmpty()) f.raison = LigneRaisonSociale(l(i - 2));
        if (f.raison.isEmpty()) f.raison = LigneRaisonSociale(l(i - 3));
      }
      f.site = LigneSiteWeb(l(i - 1));
      // Starts at 2 because i + 1 is the town. The first telephone and e-mail found are kept; a
      // fax number is read on the line after its label.
      for (qsizetype k = 2; k <= 7; ++k) {
        if (i + k >= lignes.size()) break;
        if (f.telephone.isEmpty()) f.telephone = LigneTelephone(l(i + k));
        if (f.fax.isEmpty() && l(i + k).contains(QStringLiteral("FAX")))
          f.fax = LigneTelephone(l(i + k + 1));
        if (f.email.isEmpty()) f.email = LigneEmail(l(i + k));
      }
      // The bound keeps i - 9 inside the array. The company is on the line under the heading, less
      // its first two characters; as the loop does not stop, the heading farthest up wins.
      if (annuaire && i > 8) {
        for (qsizetype k = 2; k <= 9; ++k) {
          const QString titre = l(i - k);
          if (titre.contains(QStringLiteral("CARNET D ADRESSES")) ||
              titre.contains(QStringLiteral("DANS LA LOCALITE")) ||
              titre.contains(QStringLiteral("DANS LE DEPARTEMENT")))
            f.raison = l(i - k + 1).mid(2).trimmed();
        }
        const QStringList mots = f.raison.split(u' ');
        // Here the surname comes first: "MARTIN PAUL" gives the name MARTIN and the first name
        // PAUL.
        if (f.nom.isEmpty() && mots.size() > 1 && TraitementChaines::EstPrenom(mots.at(1))) {
          f.prenom = mots.at(1);
          f.nom = mots.at(0);
        }
      }
      // The contact tests below already use this moved index.
      i += 3;
      const qsizetype modifier = f.raison.indexOf(QStringLiteral("MODIFIER"));
      if (modifier >= 0) f.raison = f.raison.left(modifier);
      const QString rs = f.raison.trimmed();
      if (!rs.isEmpty() && !rs.startsWith(QStringLiteral("SOYEZ")) && !rs.startsWith(u'+')) {
        // An address entry needs a company to be written, but not a person: this word fills the
        // gap.
        if (f.nom.isEmpty()) f.nom = QStringLiteral("Contact");
        resultat += f.enLigne();
      }
    }
    // Contact name, then job title.
    if (!LigneNomPersonne(l(i)).isEmpty() && !LigneFonction(l(i + 1)).isEmpty()) {
      separerNom(l(i), 3, f);
      f.fonction = LigneFonction(l(i + 1));
      f.telephone = LigneTelephone(l(i + 2));
      if (f.telephone.isEmpty()) f.telephone = LigneTelephone(l(i + 3));
      f.email = LigneEmail(l(i + 2));
      if (f.email.isEmpty()) f.email = LigneEmail(l(i + 3));
      f.raison = LigneRaisonSociale(l(i - 1));
      // Steps over the job title, so that the next turn starts after it.
      i += 1;
      resultat += f.enLigne();
    }
    // Job title, then contact name.
    if (!LigneNomPersonne(l(i)).isEmpty() && !LigneFonction(l(i - 1)).isEmpty()) {
      separerNom(l(i), 3, f);
      f.fonction = LigneFonction(l(i - 1));
      f.telephone = LigneTelephone(l(i + 1));
      if (f.telephone.isEmpty()) f.telephone = LigneTelephone(l(i + 2));
      f.email = LigneEmail(l(i + 1));
      if (f.email.isEmpty()) f.email = LigneEmail(l(i + 2));
      // The job title is just above the name, so the company is looked for one line higher.
      f.raison = LigneRaisonSociale(l(i - 2));
      i += 3;
      resultat += f.enLigne();
    }
  }
  return resultat;
}

}  // namespace AnalyseDesContenus

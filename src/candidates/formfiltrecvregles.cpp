/*
 * Holds the rules of the candidate search form apart from its widgets: functions that work on a
 * Valeurs record and on the lists offered to fill it. The pick functions write the chosen line,
 * column or operator into the record, Reinitialiser empties it in place, and Criteres turns it
 * into the record handed to the search. One table of names and members serves the access to text
 * fields by name. The regions come from a text section read once, while companies and statuses are
 * queried at each call under the current user's visibility rules.
 */
#include "candidates/formfiltrecvregles.h"

#include <QSqlQuery>

#include "common/listes.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ReglesFiltreCV {

namespace {

// Width the region names are padded to, so that the department lists line up.
constexpr int kLargeurNom = 28;
// Pairs a field's name with a pointer to member rather than an address, so that one table serves
// every Valeurs record, const or not.
struct Acces {
  const char *nom;
  QString Valeurs::*champ;
};

// A field missing here cannot be reached by name, and the match is case-sensitive. The order of
// the rows is also the order of ChampsTexte().
const Acces kChamps[] = {
    {"Nom", &Valeurs::Nom},
    {"Competences", &Valeurs::Competences},
    {"CP", &Valeurs::CP},
    {"Departements", &Valeurs::Departements},
    {"Region", &Valeurs::Region},
    {"Pays", &Valeurs::Pays},
    {"Evenement", &Valeurs::Evenement},
    {"Utilisateur", &Valeurs::Utilisateur},
    {"DateDeb", &Valeurs::DateDeb},
    {"DateFin", &Valeurs::DateFin},
    {"DateDisponibilite", &Valeurs::DateDisponibilite},
    {"AgeMin", &Valeurs::AgeMin},
    {"AgeMax", &Valeurs::AgeMax},
    {"NbExpMin", &Valeurs::NbExpMin},
    {"NbExpMax", &Valeurs::NbExpMax},
    {"Champ", &Valeurs::Champ},
    {"Condition", &Valeurs::Condition},
    {"Valeur", &Valeurs::Valeur},
    {"Champ2", &Valeurs::Champ2},
    {"Condition2", &Valeurs::Condition2},
    {"Valeur2", &Valeurs::Valeur2},
    {"Categorie", &Valeurs::Categorie},
    {"Societe", &Valeurs::Societe},
    {"Secteur", &Valeurs::Secteur},
    {"Statut", &Valeurs::Statut},
    {"ChefLieu", &Valeurs::ChefLieu},
};

QString Valeurs::*membre(const QString &nom) {
  for (const Acces &a : kChamps)
    if (nom == QLatin1String(a.nom)) return a.champ;
  return nullptr;
}

// An invalid date gives an empty text. Day and month keep their leading zero: 5 March 2024 gives
// 05/03/2024.
QString dateTexte(const QDate &d) {
  return d.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

const QStringList &ChampsTexte() {
  static const QStringList noms = [] {
    QStringList l;
    for (const Acces &a : kChamps) l << QString::fromLatin1(a.nom);
    return l;
  }();
  return noms;
}

// The pointer leads into v itself, so it lasts no longer than v; an unknown name gives null.
// Writing CP through it skips the clearing done by ChangerCP.
QString *ChampTexte(Valeurs &v, const QString &nom) {
  QString Valeurs::*m = membre(nom);
  return m ? &(v.*m) : nullptr;
}

const QString *ChampTexte(const Valeurs &v, const QString &nom) {
  QString Valeurs::*m = membre(nom);
  return m ? &(v.*m) : nullptr;
}

Valeurs Initiales(const QDate &aujourdhui) {
  Valeurs v;
  v.DateDisponibilite = dateTexte(aujourdhui);
  return v;
}

// Works field by field instead of assigning a new record, so that the lines offered in
// ListeSecteurs and ListeStatuts stay in place, as does the PageUnique choice.
void Reinitialiser(Valeurs &v, const QDate &aujourdhui) {
  for (QString *t :
       {&v.Competences,  &v.Secteur,   &v.AgeMin,  &v.AgeMax, &v.NbExpMin,  &v.NbExpMax,
        &v.Departements, &v.Pays,      &v.Statut,  &v.Nom,    &v.Evenement, &v.DateDeb,
        &v.DateFin,      &v.Condition, &v.Valeur,  &v.Champ,  &v.Region,    &v.Condition2,
        &v.Valeur2,      &v.Categorie, &v.Societe, &v.CP,     &v.Champ2})
    t->clear();
  v.NiveauEtude.fill(false);
  v.Strict = true;
  v.DateDisponibilite = dateTexte(aujourdhui);
  v.AvecDispo = false;
  v.Juridique = {true, true, true};
  v.EstRattache = true;
  // The choices are positions in the offered lists, so dropping them leaves those lists whole.
  v.SecteursChoisis.clear();
  v.StatutsChoisis.clear();
}

// An unchanged code returns early and so keeps the departments and region already chosen; a
// different one replaces them as the place criterion.
void ChangerCP(Valeurs &v, const QString &cp) {
  if (cp == v.CP) return;
  v.CP = cp;
  v.Departements.clear();
  v.Region.clear();
}

// --- regions -------------------------------------------------------------------------------

const QList<Region> &Regions() {
  static const QList<Region> regions = [] {
    QList<Region> l;
    for (const QString &entree :
         Listes::Section(QStringLiteral("regionscv.txt"), QStringLiteral("regions"))) {
      // A lone dash becomes a line without departments. It still takes a position, so indexes in
      // the displayed list and in this one agree.
      if (entree == QLatin1String("-")) {
        l.append({QString(QChar(1)), QString(), QString()});
        continue;
      }
      // An entry reads name;departments;chief town. value() gives an empty text for a part that is
      // absent, so a short entry is accepted.
      const QStringList p = entree.split(u';');
      const QString nom = p.value(0).trimmed();
      const QString departements = p.value(1).trimmed();
      // Tabs after the padded name so that the lists line up (one more on the first line).
      const QString tabs(l.isEmpty() ? 5 : 4, u'\t');
      // A name of 8 characters gets 20 spaces before the tabs; one longer than 28 is kept whole,
      // not cut.
      l.append({nom.leftJustified(kLargeurNom, u' ') + tabs + departements, departements,
                p.value(2).trimmed()});
    }
    return l;
  }();
  return regions;
}

// An index out of range leaves the record untouched.
void ChoisirRegion(Valeurs &v, int index) {
  const QList<Region> &l = Regions();
  if (index < 0 || index >= l.size()) return;
  const QString ligne = l.at(index).ligne;
  v.Departements.clear();
  // The departments are whatever follows the first tab, with the tabs removed, so a region name
  // must hold no tab. A line without a tab leaves them empty.
  const qsizetype tab = ligne.indexOf(u'\t');
  if (tab >= 0) v.Departements = ligne.mid(tab).remove(u'\t').trimmed();
  // Region receives the whole displayed line, padding and tabs included, not the bare name.
  v.Region = ligne;
  v.ChefLieu = l.at(index).chefLieu;
}

// --- pick lists ----------------------------------------------------------------------------

const QStringList &ListeTermesAction() {
  static const QStringList l{QStringLiteral("Création candidat"),
                             QStringLiteral("Contact email"),
                             QStringLiteral("Contact téléphonique"),
                             QStringLiteral("Avis favorable"),
                             QStringLiteral("Avis défavorable"),
                             QStringLiteral("Affectation"),
                             QStringLiteral("Rendez-vous"),
                             QStringLiteral("CV Présentés"),
                             QStringLiteral("Pressentis"),
                             QStringLiteral("Candidats Présentés"),
                             QStringLiteral("RDV"),
                             QStringLiteral("Tel"),
                             QStringLiteral("Email")};
  return l;
}

// Groups are separated by bars and each name ends at its first semicolon. "Cadres;1|A;2|Divers"
// gives only Cadres: A is shorter than two characters and Divers has no semicolon.
QStringList ListeCat(const QString &listeGroupes) {
  QStringList l;
  for (const QString &partie : listeGroupes.split(u'|')) {
    const qsizetype pv = partie.indexOf(u';');
    if (pv >= 2) l << partie.left(pv);
  }
  return l;
}

QList<QPair<QString, qint64>> ListeSoc(bool *ok) {
  QList<QPair<QString, qint64>> l;
  // The companies the user may see that have an offer he may see.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The offers rule is nested in the subquery, its values passed along with its text. When it is
  // empty the WHERE is left out too, since a bare WHERE would not be valid SQL.
  const Filtre offres = regle.offres();
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT RaisonSociale, Num FROM Societes"),
      Filtre(QStringLiteral("Num IN (SELECT DISTINCT NumSoc FROM AO") +
                 (offres.estVide() ? QString() : QStringLiteral(" WHERE ") + offres.sql()) +
                 QLatin1Char(')'),
             offres.valeurs())
          .et(regle.societes()),
      QStringLiteral("ORDER BY RaisonSociale")));
  // Lets the caller tell a failed query from one without rows, as both return an empty list.
  if (ok) *ok = q.isActive();
  while (q.next()) {
    const QString nom = q.value(0).toString();
    if (nom.size() > 2) l.append({nom, q.value(1).toLongLong()});
  }
  return l;
}

QStringList StatutsDeLaBase(bool *ok) {
  QStringList l;
  // The groups of the candidates the user may see.
  QSqlQuery q = Sql::executer(Sql::avecCondition(QStringLiteral("SELECT DISTINCT StatutCV FROM CV"),
                                                 Visibilite::Candidats(),
                                                 QStringLiteral("ORDER BY StatutCV")));
  if (ok) *ok = q.isActive();
  while (q.next()) {
    const QString s = q.value(0).toString();
    if (!s.isEmpty()) l << s;
  }
  return l;
}

Cible CibleFleche(int fleche, const Valeurs &v) {
  switch (fleche) {
    case 0:
      return Cible::Champ;
    case 1:
      return Cible::Condition;
    case 2:
      // The second field's arrow fills the first field while that one is empty, so a lone
      // condition lands in the first place.
      return v.Champ.isEmpty() ? Cible::Champ : Cible::Champ2;
    case 3:
      return Cible::Condition2;
    case 4:
      return Cible::Evenement;
    case 5:
      return Cible::Utilisateur;
    case 6:
      return Cible::Categorie;
    case 7:
      return Cible::Societe;
    case 8:
      return Cible::Region;
    default:
      return Cible::Aucune;
  }
}

// Any target other than Champ2 writes to the first condition. The operator becomes "=" only when
// none is set, so an earlier choice survives a change of column.
void ChoisirChamp(Valeurs &v, Cible c, const QString &colonne) {
  if (c == Cible::Champ2) {
    v.Champ2 = colonne;
    if (v.Condition2.isEmpty()) v.Condition2 = QStringLiteral("=");
  } else {
    v.Champ = colonne;
    if (v.Condition.isEmpty()) v.Condition = QStringLiteral("=");
  }
}

void ChoisirCondition(Valeurs &v, Cible c, const QString &operateur) {
  (c == Cible::Condition2 ? v.Condition2 : v.Condition) = operateur;
}

// --- the search ----------------------------------------------------------------------------

CriteresCV Criteres(const Valeurs &v, bool modeRapide) {
  // Region is not copied: a chosen region acts through the Departements that ChoisirRegion filled.
  CriteresCV c;
  c.Nom = v.Nom;
  c.Competences = v.Competences;
  c.Evenement = v.Evenement;
  c.Utilisateur = v.Utilisateur;
  c.DateDeb = v.DateDeb;
  c.DateFin = v.DateFin;
  c.Contient = v.Contient;
  // Positions become texts here, and those outside the list are dropped: with three lines offered,
  // choices 0 and 5 give only the first line.
  for (int i : v.SecteursChoisis)
    if (i >= 0 && i < v.ListeSecteurs.size()) c.Secteurs << v.ListeSecteurs.at(i);
  c.Departements = v.Departements;
  c.Strict = v.Strict;
  for (int i : v.StatutsChoisis)
    if (i >= 0 && i < v.ListeStatuts.size()) c.Statuts << v.ListeStatuts.at(i);
  c.AvecDispo = v.AvecDispo;
  c.DateDisponibilite = v.DateDisponibilite;
  c.EstRattache = v.EstRattache;
  c.Categorie = v.Categorie;
  c.Societe = v.Societe;
  c.Juridique = v.Juridique;
  c.Pays = v.Pays;
  c.CP = v.CP;
  c.NbExpMin = v.NbExpMin;
  c.NbExpMax = v.NbExpMax;
  c.Champ = v.Champ;
  c.Condition = v.Condition;
  c.Valeur = v.Valeur;
  c.Champ2 = v.Champ2;
  c.Condition2 = v.Condition2;
  c.Valeur2 = v.Valeur2;
  // The form stores "and" while the criteria store "or", hence the negation.
  c.CondOu = !v.CondEt;
  c.AgeMin = v.AgeMin;
  c.AgeMax = v.AgeMax;
  c.NiveauEtude = v.NiveauEtude;
  c.PageUnique = v.PageUnique;
  c.ModeRapide = modeRapide;
  return c;
}

}  // namespace ReglesFiltreCV

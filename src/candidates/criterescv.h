#pragma once
// The criteria of the candidate search window as one record, and the condition they give
// over table CV: the name, telephone and e-mail shortcuts, events, sectors, departments,
// statuses, availability, links to offers, legal status, country, postal code, experience,
// two free conditions, age and Bac levels. Every typed value is bound; a typed "*" or "?"
// stays a wildcard where the search matches patterns, any other character is taken as it
// stands.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "common/filtre.h"
#include "common/operation.h"

struct CriteresCV {
  QString Nom;
  QString Competences;  // keywords (also read for a telephone number or an e-mail address)
  QString Evenement, Utilisateur, DateDeb, DateFin;
  bool Contient = true;  // "contient" (false: "ne contient pas")
  QStringList Secteurs;  // the sectors selected, in list order
  QString Departements;
  bool Strict = false;
  QStringList Statuts;  // the statuses selected
  bool AvecDispo = false;
  QString DateDisponibilite;
  bool EstRattache = true;  // "Est rattaché" (false: "N'est pas")
  QString Categorie, Societe;
  std::array<bool, 3> Juridique{true, true, true};  // Salarié, Indép., Stagiaire
  QString Pays, CP, NbExpMin, NbExpMax;
  QString Champ, Condition, Valeur, Champ2, Condition2, Valeur2;
  bool CondOu = false;  // "OU" between the two free conditions (else "ET")
  QString AgeMin, AgeMax;
  std::array<bool, 6> NiveauEtude{};  // boxes 1 to 5 (index 0 unused)
  bool PageUnique = false;            // "Résultat non paginé"
  bool ModeRapide = false;            // the user's fast mode: names by their beginning only
};

namespace CriteresRechercheCV {

// The owner of a telephone number: the company number first, a word when nobody has it
// (the telephone module's lookup, bound at start-up).
extern Operation<QString(const QString &numero)> ChercherContactParTel;

// The 36 columns a free condition may name and its 7 operators, as the window lists them.
const QStringList &ListeChamps();
const QStringList &ListeConditions();

enum class Raccourci { Aucun, Nom, Telephone, Email };

// The two versions of the search builder differ in their free LIKE values.
enum class Version { Premiere, Seconde };

struct Condition {
  Raccourci raccourci = Raccourci::Aucun;
  Filtre criteres;       // every clause but the Bac levels
  Filtre bac;            // the Bac levels
  QString nomEcrit;      // the name as written back into the window
  QString secteur;       // ",A,B" gathered from the sectors (written back)
  QString statut;        // ",A,B" gathered from the statuses (written back)
  QStringList messages;  // French messages on criteria left out
  bool ok = true;        // false when the event query failed (criteria then stop there)

  Filtre complete() const { return criteres.et(bac); }
};

Condition Construire(const CriteresCV &c, Version version = Version::Premiere,
                     const QDate &aujourdhui = QDate());

// The number a text starts with, read by the one reader of typed numbers (blanks group the
// digits: a telephone written in pairs gives all its digits; "2,5" is 2.5); 0 when there is none.
double ValeurNumerique(const QString &texte);

}  // namespace CriteresRechercheCV

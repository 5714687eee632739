#pragma once
// The rules of the candidate search window (FormFiltreCV), apart from its widgets: the record
// of its fields, the reset, the postal code that empties the departments, the region list
// and its step, the pick lists (what fills them and which field a choice goes to) and the
// criteria record handed to the search engine.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

#include "candidates/criterescv.h"

namespace ReglesFiltreCV {

// Every field of the window, as the user sees them, and its hidden working fields.
struct Valeurs {
  QString Nom, Competences;
  QString CP, Departements, Region, Pays;
  bool Strict = true;
  QStringList ListeSecteurs;   // the lines of the sector list
  QList<int> SecteursChoisis;  // positions chosen, ascending
  bool Contient = true;        // "contient" (false: "ne contient pas")
  QString Evenement, Utilisateur, DateDeb, DateFin;
  QStringList ListeStatuts;
  QList<int> StatutsChoisis;
  std::array<bool, 3> Juridique{true, true, true};  // Salarié, Indép., Stagiaire
  bool AvecDispo = false;
  QString DateDisponibilite;
  QString AgeMin, AgeMax, NbExpMin, NbExpMax;
  std::array<bool, 6> NiveauEtude{};  // boxes 1 to 5 (index 0 unused)
  QString Champ, Condition, Valeur;
  QString Champ2, Condition2, Valeur2;
  bool CondEt = false;      // "ET" between the free conditions (false: "OU")
  bool EstRattache = true;  // "Est rattaché" (false: "N'est pas")
  QString Categorie, Societe;
  bool PageUnique = false;
  // Hidden working fields.
  QString Secteur, Statut, ChefLieu;
};

// The text fields a program or a saved search may write by name, in the window's order.
const QStringList &ChampsTexte();
// The field of that name (nullptr when it is not one of them).
QString *ChampTexte(Valeurs &v, const QString &nom);
const QString *ChampTexte(const Valeurs &v, const QString &nom);

// The window as it is created: today's availability date, "Strict", the three legal
// statuses and "Est rattaché" set.
Valeurs Initiales(const QDate &aujourdhui);
// "Réinitialiser" on the fields: the criteria emptied, the defaults set again. The followed
// user, the "contient" and "ET"/"OU" choices, "Résultat non paginé" and the chief town stay.
void Reinitialiser(Valeurs &v, const QDate &aujourdhui);
// A change of the postal code empties the departments and the region.
void ChangerCP(Valeurs &v, const QString &cp);

// --- regions -----------------------------------------------------------------------------
struct Region {
  QString ligne;         // the line shown: the name, blanks and tabs, the departments
  QString departements;  // what a choice writes into Departements
  QString chefLieu;      // what it writes into ChefLieu
};
// The 27 lines of the region list (shipped as share/lists/regionscv.txt), the separator
// line (character of code 1) among them.
const QList<Region> &Regions();
// The region step: the departments taken from the line's first tab on, tabs removed and
// trimmed; the region the whole line; the chief town of that position.
void ChoisirRegion(Valeurs &v, int index);

// --- pick lists --------------------------------------------------------------------------
// The 13 follow-up terms offered under Evenement.
const QStringList &ListeTermesAction();
// The link categories: the group names of the groups setting (14 slots joined by "|", each
// a name, ";" and a template) of two characters or more.
QStringList ListeCat(const QString &listeGroupes);
// The companies that have offers (name longer than two characters, with its number).
QList<QPair<QString, qint64>> ListeSoc(bool *ok = nullptr);
// The statuses in use in the base, in order (a candidate without one adds no line).
QStringList StatutsDeLaBase(bool *ok = nullptr);

// The field a pick list opened by an arrow writes to.
enum class Cible {
  Champ,
  Condition,
  Champ2,
  Condition2,
  Evenement,
  Utilisateur,
  Categorie,
  Societe,
  Region,
  Aucune
};
// Arrow n (0 to 8) gives the field it serves; arrow 2 serves Champ while Champ is empty.
Cible CibleFleche(int fleche, const Valeurs &v);
// A column chosen for Champ or Champ2: the operator of that condition becomes "=" when empty.
void ChoisirChamp(Valeurs &v, Cible c, const QString &colonne);
void ChoisirCondition(Valeurs &v, Cible c, const QString &operateur);

// --- the search --------------------------------------------------------------------------
// The criteria record of the search engine.
CriteresCV Criteres(const Valeurs &v, bool modeRapide);

}  // namespace ReglesFiltreCV

#pragma once
// Rules of the company and contact filter window (FormFiltre) without its widgets: the
// criteria typed by the user turned into one condition on Societes for the company tree and
// the campaign recipients (Principale.Filtre).
//
// Every typed value is bound: nothing typed changes what the SQL does. The advanced field and
// condition must be items of their fixed lists, or the criterion adds nothing. "*" and "?"
// typed in a "contains" value keep their wildcard meaning. `Fonction` and `Telephone` stay
// unqualified: in the contacts mode the condition runs inside a sub-select on Societes, where
// Fonction reaches the outer Contacts row.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "common/filtre.h"

namespace ReglesFiltre {

// The fixed pick lists.
const QStringList &ListeCond();    // "=", ">", "<", "<>", "like", "not like"
const QStringList &ListeChamps();  // the columns of Societes offered
// The 27 region items: name padded with blanks, tabs, codes joined by ","; the separator
// item is one character with no tab.
const QStringList &Regions();
// The codes of a region item, as '67','68' lists them (empty for the separator).
QStringList CodesRegion(const QString &item);

// What the window holds, field by field.
struct Criteres {
  QString Utilisateur, Categorie, ChampAv, CondAv, ValeurAv;
  QString Fonction, Telephone, DateDeb, DateFin, Action;
  QString Ville, Departement, Pays, APE;
  QString Effectif0, Effectif1, CA0, CA1;
  std::array<QString, 4> Free{};  // Free1 to Free4
  QString Free5B, Free5H, Free6B, Free6H;
  QStringList Regions;  // the selected items, in list order
};

// The number a field's text begins with, read by the program's one reader of typed numbers
// (ControleSaisie::LireNombreEnTete: "12 salariés" gives 12, "1 200" 1200, "12,5 k" 12500);
// 0 when it begins with none.
double NombreSaisi(const QString &texte);
// A turnover bound in thousands of euros, the base's unit, read by the same reader
// (ControleSaisie::LireMilliersEuros: "45 K€" and "45 000 €" give 45, "12,5" 12.5); 0 when
// the text begins with no figure.
double MilliersSaisis(const QString &texte);
// The telephone text shortened as the window shows it: while longer than 7 characters and
// beginning with "0", the leading "0" goes, at most twice.
QString TelephoneRaccourci(const QString &texte);

struct Resultat {
  Filtre filtre;  // empty when no criterion counts
  // "Date de début incorrecte" / "Date de fin incorrecte", "Montant saisi incorrect" (a turnover
  // bound with no number), "La zone « Effectif » doit contenir un nombre : …" (a staff bound or
  // a custom number range with none): nothing built, the list keeps its filter.
  QString message;
  // The dates as the window shows them after the build (empty ones set for the event search).
  QString dateDeb, dateFin;
  QString telephone;  // the shortened telephone
  // The turnover bounds as the window shows them after the build: a bound written with a
  // currency or a unit ("2000 €", "1,5 M€") in thousands of euros as it was read ("2 k€",
  // "1 500 k€"), so that the user sees the figure the list was filtered with; others as typed.
  QString ca0, ca1;
};

// Builds the condition. The event criterion is a sub-select on Evenements between DateDeb
// (default 01/01/1970) and the day after DateFin (default 01/01/2030).
Resultat Construire(const Criteres &c);

}  // namespace ReglesFiltre

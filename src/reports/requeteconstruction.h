#pragma once
// The report query builder's rules: one or two tables, the ticked columns, one condition with
// its operator, an optional group-break field; the statement written from them, and a saved
// line read back into them. The window (formreporting.h) shows this state.
//
// The statement is written in the library's stored form ("*" wildcards, "#parametre#" for a
// date, "parametre" for the value): the run translates it (requetetraduction.h).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Reporting {

// The table drop-down, in its order.
const QStringList &TablesConstructeur();
// The builder shows tables and columns by their French captions and writes the statement
// with their names in the base:
// - a table of the drop-down by its caption ("Societes" gives "Sociétés", "CVAO" "Candidats
//   des offres"), any other name as it is;
QString LibelleTable(const QString &table);
// - the table a box's text names: a caption or a name of the drop-down (case and accents
//   ignored) gives the table's name, any other text is given back as typed;
QString TableDuLibelle(const QString &texte);
// - a column by the heading the printed reports give it ("Prenom" gives "Prénom",
//   "DateCreation" "Date de création");
QString LibelleColonne(const QString &colonne);
// - the column of `colonnes` a box's text names, by its name first, then by its caption (case
//   ignored); any other text is given back as typed.
QString ColonneDuLibelle(const QString &texte, const QStringList &colonnes);
// Captions of the eight operator buttons, and what each writes.
const QStringList &LegendesConditions();
const QStringList &OperateursConditions();  // " = ", " > ", " < ", " like ", " not like "...

struct ColonneConstructeur {
  QString nom;
  bool cochee = false;
};

struct EtatConstructeur {
  QString titre;
  QString table1, table2;
  QList<ColonneConstructeur> colonnes1, colonnes2;
  QString champCond1, champCond2;
  QString champRupture;
  QString libCond;    // the parameter's label
  int condition = 0;  // 0 to 7, the operator button chosen
};

// The join clause of a pair of tables ("" for a pair without one).
QString Jointure(const QString &table1, const QString &table2);
// The placeholder of the value for a condition on `champ`: parametre for a number (the name
// holds Num, Nb or Tot), #parametre# for a date (Date), 'parametre' for a text.
QString Emplacement(const QString &champ);
// A picked table's name as the builder shows it: upper case under five characters, else as a
// proper name ("SOCIETES" -> "Societes", "cv" -> "CV").
QString NomTable(const QString &table);

// Writes the statement from the builder's state (and fills an empty label from the
// condition fields).
QString ConstruireRequete(EtatConstructeur &e);

// The columns of a table as the base in use has them; false when it cannot be read (a table
// absent from this base, a word that names no table).
using LecteurColonnes = std::function<bool(const QString &table, QStringList *colonnes)>;
bool ColonnesDeLaBase(const QString &table, QStringList *colonnes);
// "Cette table n'est pas accessible sur cette base"
extern const QString kMessageTableInaccessible;

// A table picked for box 1 or 2: the name re-cased, the box's columns read again and its
// condition field emptied. False when the columns cannot be read (the list stays empty).
bool ChoisirTable(EtatConstructeur &e, int boite, const QString &table,
                  const LecteurColonnes &lire);

// A saved line read back into the builder.
struct ChargementLigne {
  bool ok = false;  // false for a line of fewer than three fields: nothing changes
  EtatConstructeur etat;
  QString requete;              // the saved statement, always as saved
  QString parametre;            // the value box, pre-filled for a date or a user
  QString libelleParam;         // the parameter prompt
  int tablesInaccessibles = 0;  // tables whose columns could not be read
};
// `champs`: the line split on ";". `conditionPrecedente`: the operator shown before (kept when
// the statement shows none). `utilisateur`, `aujourdhui`: for the pre-filled value.
ChargementLigne ChargerLigne(const QStringList &champs, int conditionPrecedente,
                             const LecteurColonnes &lire, const QString &utilisateur,
                             const QDate &aujourdhui);

}  // namespace Reporting

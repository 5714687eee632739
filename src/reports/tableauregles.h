#pragma once
// The dashboard's rules, apart from its widgets: the periods it counts over, the month of each
// chart column, the statements of every panel (values bound, the engine's dialect) and what
// their rows become (series, totals, key figures, ranking rows, action counts, map markers,
// tooltip captions). The window hands the statements to a worker and shows what these
// functions compute from the rows.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

#include "common/filtre.h"

namespace ReglesTableau {

// --- periods and months --------------------------------------------------------------------

// The number 1 to 12 of the first month of the financial year from the setting's text: its
// leading number, 1 when it is 0, missing or outside 1 to 12.
int PremierMois(const QString &texte);
// Whether the setting's text names a month itself (its leading number is 1 to 12: "3",
// "3abc"); when it does not, the settings receive "1", the month PremierMois gives it.
bool PremierMoisNomme(const QString &texte);
// First day of the current financial year: day 1 of month `premierMois` this year, or last
// year when that day is still to come.
QDate DebutExercice(const QDate &aujourdhui, int premierMois);
// First day of the twelve rolling months: day 1 of the month eleven months back, the month of
// the chart's first bar.
QDate Debut12Mois(const QDate &aujourdhui);
// The twelve column captions from the first bar to the current month: "JAN", "FÉV", "MAR",
// "AVR", "MAI", "JUIN", "JUIL", "AOÛT", "SEP", "OCT", "NOV", "DÉC".
QStringList LibellesMois(const QDate &aujourdhui);
// Position 1 to 12 of month number `mois` (1 to 12) seen from the current month: 12 is the
// current month, 1 the month after it one year back.
int PositionMois(int mois, int moisCourant);
// First day of the month shown by chart column `colonne` (0 to 11).
QDate MoisColonne(int colonne, const QDate &aujourdhui);
// Column under a point `x` of a chart `largeur` wide: 0 to 11 (the very right edge counts as
// the last column).
int Colonne(double x, double largeur);
// "Juin 2024": the month's French name, capitalised, and the year.
QString PeriodeInfobulle(const QDate &mois);
// Slot of `jour` seen from `reference`: 12 the month of `reference`, 11 the month before ...
// 0 twelve months before, 13 and above for later months; -1 when a date is not valid.
int IndiceMois(const QDateTime &reference, const QDateTime &jour);

// --- monthly indicator ---------------------------------------------------------------------

// The nine indicators' captions, option 0 to 8.
const QStringList &Indicateurs();
// Whether option `option` is filtered by a product (options 2 to 7).
bool OptionAvecProduit(int option);
// Options 0, 1 and 8 count companies or candidates: their user column is the owner.
bool OptionSocietes(int option);

// The user and product one series is narrowed to; "Tous" or empty means none.
struct Critere {
  QString utilisateur;
  QString produit;
};
// The statement of one series: one row per month number, columns "ms" and "nb".
Filtre RequeteIndicateur(int option, const Critere &critere, const QDate &debut12,
                         const QDateTime &maintenant);
// The records behind the month `mois` (1 to 12) of a series, for the detail list: the first
// column is the company number, then the date and two captions (for option 1, the candidates
// the chart counts: their own company, name and first name). Companies count up to the end
// of the current month, candidates' own records and the trash left out.
Filtre RequeteDetailIndicateur(int option, int mois, const Critere &critere, const QDate &debut12,
                               const QDateTime &maintenant);

// A series read from its rows.
struct Serie {
  std::array<qint64, 12> valeurs{};  // positions 1 to 12 at 0 to 11, rounded half to even
  qint64 total1an = 0;               // sum of the twelve values, as the bars show them
  qint64 totalEx = 0;                // the same over the months of the financial year
  bool complete = true;              // false when a row had no value: reading stopped there
};
// `lignes`: rows of (ms, nb). Months from position `positionExercice` on count in totalEx.
Serie LireSerie(const QList<QVariantList> &lignes, int moisCourant, int positionExercice);
// Position 1 to 12 of the first month of the financial year.
int PositionExercice(int premierMois, int moisCourant);
// Heights of the bars 0 to 11 as fractions of the tallest (0 for a month at 0 or below).
std::array<double, 12> Hauteurs(const std::array<qint64, 12> &valeurs);
// "Nombre de nouveaux clients :12"
QString TexteIndicateur(int option, qint64 valeur);

// --- key figures and ranking lists -----------------------------------------------------------

// The six key figures in the order ChiffreCle 1, 6, 0, 5, 3, 8: one value "nb" each. The new
// companies leave out the candidates' own records and the trash.
QList<Filtre> RequetesChiffresCles(const QDate &debut12, const QDate &debutExercice);
// Index of ChiffreCle each statement above fills.
const std::array<int, 6> &CiblesChiffresCles();
// A figure's caption: its value rounded half to even, thousands apart ("2 880"); nullopt for
// an empty value (keep the previous caption).
std::optional<QString> TexteChiffre(const QVariant &valeur);
// A whole number as French figures are written: "2 880" (a no-break space between thousands).
QString TexteEntier(qint64 n);
// What a click on key figure `index` prints: its title and statement; empty title for none.
struct Impression {
  QString titre;
  Filtre requete;
};
Impression ImpressionChiffre(int index, const QDateTime &maintenant);
// Every finance document, for the print and export images of the ranking lists.
Filtre RequeteElementsFinanciers();

// Articles invoiced on lines 1 to 3 (every date), one row per line and article: Article1, tot.
Filtre RequeteTopProduits();
// Companies by invoiced total of the last 365 days: NumSoc, RaisonSociale, tot.
Filtre RequeteTopClients(const QDateTime &maintenant);

struct LigneTop {
  QString cle;    // "n" + a number
  QString texte;  // article or company name
  QString montant;
};
// "1 250,50": an amount as French amounts are written (no-break spaces between thousands).
QString Montant(double v);
// The value of a Montant text.
double ValeurMontant(const QString &montant);
// Adds or accumulates an article row (the same text exactly, case counting).
void AjouterProduit(QList<LigneTop> &lignes, qint64 numero, const QString &article, double montant);
// The ranking of the articles: rows merged by article, sorted by amount (largest first).
QList<LigneTop> TopProduits(const QList<QVariantList> &lignes);
QList<LigneTop> TopClients(const QList<QVariantList> &lignes);
// The company number of a list row's key ("n12n3" or "n12"): the digits after the first "n".
qint64 NumSocDeCle(const QString &cle);

// --- actions per user --------------------------------------------------------------------

// The user's events of the last 365 days: DateEvenement, Detail.
Filtre RequeteActions(const QString &utilisateur, const QDateTime &maintenant);
// Counts of the 13 slots (0 to 12) of the events whose action type is one of `types`.
std::array<int, 13> CompterActions(const QList<QVariantList> &lignes, const QStringList &types,
                                   const QDateTime &maintenant);
// The scale: the largest count, at least 10.
int EchelleActions(const std::array<int, 13> &compte);
// The user's events of month `mois` of `annee` (for the detail list): NumSoc, DateEvenement,
// Detail.
Filtre RequeteDetailActions(const QString &utilisateur, int mois, int annee);
// What the tooltip prints and exports: the user's events of that month tied to a company.
Filtre RequeteImpressionActions(const QString &utilisateur, int mois, int annee);

// --- companies by area ---------------------------------------------------------------------

// One row per postcode and category: cpbis (three characters and "00"), Categorie. The map
// reads the companies the key figures count (no candidate's own record, nothing in the trash).
Filtre RequeteCarte();
struct Marqueur {
  double x = 0;  // in grid cells from the map's top left corner
  double y = 0;
  bool client = false;  // orange
};
// At most 299 markers, on their area's cell with a scatter drawn from `hasard`.
QList<Marqueur> PlacerMarqueurs(const QList<QVariantList> &lignes, QRandomGenerator &hasard);
// The names of the départements ("Ain (01)" ...), in their order.
const QStringList &NomsDepartements();
// What hovering grid cell (colonne, ligne) shows: every area whose markers sit in that cell,
// so that the caption and the list a click opens name the markers' own areas.
struct Zone {
  QString texte;      // "Département :33", "Départements :59, 62", "Ile de France" (the cell of
                      // Paris), or empty (no area there)
  QString periode;    // the areas' names; empty when none is known
  QStringList codes;  // the two-character codes of the cell's areas, in list order
};
Zone ZoneCase(int colonne, int ligne);
// The companies of the areas `codes` that the map plots, by town: Num, Categorie, CP, Ville,
// RaisonSociale.
Filtre RequeteDetailCarte(const QStringList &codes);

}  // namespace ReglesTableau

#pragma once
// The one reader of the numbers and amounts users type, for every window, entry, import and
// report: a decimal comma or point ("42 500,50", "1250.75"; with both, the last marks the
// decimals: "1.234,56", "1,234.56"), blanks of every kind (plain, no-break, thin) and
// apostrophes grouping the digits, a currency before or after ("€", "EUR", "euros", "$", "£"),
// "K" for thousands ("45,5 K€" is 45500), "M" for millions ("1,5 M€" is 1500000) and a
// percent sign after a rate ("12,5 %"). Every other reading of a typed number in the program is
// one of the functions below, so that a text gives one value wherever it is typed.
#include <QString>
#include <optional>

namespace Systeme {

// The number the whole text is; nothing when it cannot be read whole ("45 000 € brut", "1,2,3",
// "six mille").
std::optional<double> LireNombre(const QString &texte);
// The part of a text a box reads its number from: the text whole when LireNombre reads it,
// else its leading figure with the unit, currency or percent sign written right after it
// ("12 salariés" gives "12 ", "45 K€ environ" "45 K€"); empty when it begins with no figure.
QString PartieNombre(const QString &texte);
// LireNombre of PartieNombre: "12 salariés" is 12, "2,5 h" 2.5; nothing without a figure.
std::optional<double> LireNombreEnTete(const QString &texte);
// What the rest of the text after PartieNombre holds is words only: a text a field may store as
// its leading number ("2,5 jours", "450 € HT"). False for a text without a figure in front and for
// one whose figure goes on after what was read ("0.00100,50", "12 13").
bool NombreEnTeteSeul(const QString &texte);
// A turnover in thousands of euros: "45 K€" is 45, "12 500 €" is 12.5; a figure written without
// a unit is in euros when `sansUniteEnEuros` (a column of a list), else already in thousands.
std::optional<double> LireMilliersEuros(const QString &texte, bool sansUniteEnEuros);
// The value of a typed quantity, rate or amount: LireNombreEnTete, unrounded; 0 without a
// figure.
double ValeurNombre(const QString &texte);

}  // namespace Systeme

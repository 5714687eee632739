#pragma once
// Rules of the finance document window, without widgets. The window keeps every value of a
// document as the text of a field; these rules work on those texts by field name: the
// readings and writings of amounts, the totals pass (defaults, line totals, VAT, discount),
// the payment state that follows the paid amount, the choice of a type or a payment mode,
// and the article suggestions.
//
// Amounts are written in the program's one French form (Systeme::TexteMontant): a decimal
// comma and an ordinary blank between each group of three integer digits ("1 234,50"). The
// amount readings skip blanks, so such an amount reads back whole; they stop at any other
// character, the no-break group separator of the French locale included. Quantities and rates (the
// discount percentage in every rule) are read as French numbers, unrounded (ValeurNombre).
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ReglesFinance {

// The window's fields by name ("Article1", "TotalTTC"...): a missing name reads as empty.
using Champs = QHash<QString, QString>;

// Name of field `nom` of line `ligne` (1 to 7): "Article3", "TTC7".
QString Champ(const char *nom, int ligne);
inline constexpr int kLignes = 7;

// --- readings and writings ----------------------------------------------------------------
// Leading-number value: blanks, tabs and line feeds skipped wherever they stand, then a sign,
// digits, one "." with digits and an exponent; stops at any other character (a comma
// included); 0 without a digit.
double NombreEnTete(const QString &texte);
// The same after every "," became ".", to the nearest hundredth (halves to the even one).
double ValeurMontant(const QString &texte);
// A quantity, a rate or an amount as typed or written: the French number read whole ("2,5",
// "1 234,50", "2.5"), else the number it begins with, a comma read as the decimal mark
// ("2,5 h" gives 2.5); not rounded; 0 without a number.
double ValeurNombre(const QString &texte);
// The number a text is, read whole by the program's one reader of typed numbers
// (ControleSaisie::LireNombre: "1 234,5", "-3,25", "1.234,56", "450 €"); false when the text is
// no such number.
bool LectureLocale(const QString &texte, double *valeur);
// Two decimals, a decimal comma and a blank between each group of three integer digits
// ("1234567.891" -> "1 234 567,89"); no leading blank (Systeme::TexteMontant).
QString Montant(double valeur);
// The unit prices of the lines written in that form ("4500" -> "4 500,00"), once the user has
// done typing (before a save or a print), so that a document shows one form of amount; a price
// that is no French number stays as typed.
void MontantsEnForme(Champs &c);
// Up to 15 significant digits, a decimal comma, no grouping ("9,6", "230,4", "12").
QString Nombre(double valeur);

// --- the totals pass ------------------------------------------------------------------------
// Defaults, line totals, discount and totals of the document worked out again from the
// texts. `tvaDefaut` is the default VAT rate of the settings ("19.6"). A document whose type
// and first article are both empty is left unchanged.
void CalculerTotaux(Champs &c, const QString &tvaDefaut);
// The document as it is written: the totals pass, then the sign its type gives its amounts
// (ChiffreAffaires::SigneAInverser): a credit note typed with positive prices has its prices
// and discount turned negative and its totals worked out again. The save and the credit note
// of an invoice both end here, so that a stored line's totals are always its quantity times its
// price and a credit note is always deducted.
void Arreter(Champs &c, const QString &tvaDefaut);
// A key released in the discount percentage: the discount amount of that percentage.
void RemiseDuPourcentage(Champs &c);
// The paid amount changed: the payment date (today when empty and something is paid) and
// the state ("Réglé", "Réglé partiellement"). A negative total (a credit note) is compared by
// its size with the amount paid back.
void EtatReglement(Champs &c, const QDate &aujourdhui);
// A type chosen in the type list: the type and the state and payment terms it implies.
void ChoisirType(Champs &c, const QString &type);
// A payment mode chosen: the mode and, when nothing is paid yet, the paid amount (the total);
// the payment state follows.
void ChoisirMode(Champs &c, const QString &mode, const QDate &aujourdhui);

// --- credit notes ---------------------------------------------------------------------------
// The object of the credit note of an invoice: it names the invoice's own number ("Avoir
// relatif à la facture n° 12"), or, for an invoice stored without one, its date and internal
// reference.
QString ObjetAvoir(const QString &numero, const QString &date, const QString &reference);
// The credit note of invoice `facture` (its fields as the window shows them): the same lines
// with their unit prices, discount and totals made negative by Arreter (a credit note is
// deducted from the sales), dated `aujourdhui`, without number (the save gives it the next credit
// note number), state, payment, payment terms or the invoice's own object, its object naming the
// invoice. `tvaDefaut` as for CalculerTotaux.
Champs ChampsAvoir(const Champs &facture, const QDate &aujourdhui, const QString &tvaDefaut);

// --- fixed lists ----------------------------------------------------------------------------
const QStringList &Devises();
const QStringList &ModesReglement();

// --- article suggestions ------------------------------------------------------------------
// An item: the article cut or filled to 60 characters, then its unit price as plain number.
QString ItemSuggestion(const QString &article, const QVariant &prix);
// Reads an item back: the article without its outer blanks, the price as plain number.
void LireSuggestion(const QString &item, QString *article, QString *prix);
// Items from (article, price) rows in their order, each article once (its first price).
QStringList Suggestions(const QList<QPair<QString, QVariant>> &lignes);
// The first item that begins with `texte` (case ignored), -1 when none.
int RechercherArticle(const QStringList &items, const QString &texte);

}  // namespace ReglesFinance

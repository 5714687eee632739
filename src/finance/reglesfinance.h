#pragma once
// Rules of the finance document window, without widgets. The window keeps every value of a
// document as the text of a field; these rules work on those texts by field name: the
// readings and writings of amounts, the totals pass (defaults, line totals, VAT, discount),
// the payment state that follows the paid amount, the choice of a type or a payment mode,
// and the article suggestions.
//
// Amounts are written in the program's one French form (Systeme::TexteMontant): a decimal
// comma and an ordinary blank between each group of three integer digits ("1 234,50"), which the
// one reader of typed numbers reads back whole. Quantities and rates (the discount percentage in
// every rule) are read unrounded (ValeurNombre).
//
// The document's type gives every line its sign (ChiffreAffaires::MontantSigne): a credit note's
// unit prices are deducted, typed with or without their "-", in the live totals, in what is
// stored and in what is printed; a line's quantity keeps its own sign.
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
// Every reading is the program's one reader of typed numbers (common/lecturenombres.h), so that
// "1.234,56", "1 200,50 €" or "12,5 %" give the live totals the value the save stores.
// An amount to the nearest hundredth (halves to the even one): Systeme::ValeurMontant.
double ValeurMontant(const QString &texte);
// A quantity, a rate or an amount as typed, unrounded: the number the text is, else the number
// it begins with ("2,5 h" gives 2.5); 0 without a number (Systeme::ValeurNombre).
double ValeurNombre(const QString &texte);
// The number a text is, read whole ("1 234,5", "-3,25", "1.234,56", "450 €"); false when the
// text is no such number (Systeme::LireNombre).
bool LectureLocale(const QString &texte, double *valeur);
// Two decimals, a decimal comma and a blank between each group of three integer digits
// ("1234567.891" -> "1 234 567,89"); no leading blank (Systeme::TexteMontant).
QString Montant(double valeur);
// The unit prices of the lines written in that form with the sign the type gives them ("4500"
// -> "4 500,00"; in a credit note "50" -> "-50,00"), once the user has done typing (before a
// save or a print), so that a document shows one form of amount; a price that is no number
// stays as typed.
void MontantsEnForme(Champs &c);
// Up to 15 significant digits, a decimal comma, no grouping ("9,6", "230,4", "12").
QString Nombre(double valeur);

// --- the totals pass ------------------------------------------------------------------------
// Defaults, line totals, discount and totals of the document worked out again from the
// texts. `tvaDefaut` is the default VAT rate of the settings ("19.6"). A document whose type
// and first article are both empty is left unchanged. A line counts when it has an article; one
// without shows no line totals and counts for nothing (its amounts, if any, refuse the save:
// LigneSansArticle). Each line's unit price counts with the sign the type gives it.
void CalculerTotaux(Champs &c, const QString &tvaDefaut);
// The document as it is written: its unit prices in form and with their type's sign
// (MontantsEnForme), the leftovers of a line without article and without amount cleared, then the
// totals pass. The save and the credit note of an invoice both end here, so that a stored line's
// totals are always its quantity times its price and a credit note is always deducted.
void Arreter(Champs &c, const QString &tvaDefaut);
// The message refusing a document that has a line with an amount (a unit price other than 0)
// and no article, which no total counts and reopening would not show: "La ligne 3 a un prix mais
// aucun article ...". Empty when every line with an amount has its article.
QString LigneSansArticle(const Champs &c);
// The discount percentage of a loaded document (its `Pourcentage` field empty, its `Remise`
// stored): the percentage that gives back its stored discount and totals
// (SaisieFinance::PourcentageRemise), a decimal one kept with its decimals, so that reopening
// and saving again never changes the totals.
void PourcentageCharge(Champs &c, const QString &tvaDefaut);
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
// The credit note of invoice `facture` (its fields as the window shows them, its `Num` and
// `NumSoc` set): the same lines deducted by Arreter (a credit note is deducted from the sales; a
// deduction line of the invoice, a negative price or quantity, gives back through a negative
// quantity), the same discount percentage, so that its total is the invoice's to the cent,
// dated `aujourdhui`, without number (the save gives it the next credit note number), state or
// payment, its payment terms naming the invoice (ChiffreAffaires::LienAvoir: the link the figures
// pair it by), its object naming the invoice's number, the invoice's external reference kept.
// `tvaDefaut` as for CalculerTotaux.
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

#pragma once
// Which finance documents a figure sums, one rule for every figure, report and panel: the
// dashboard's turnover, its monthly bars, its ranking lists and their prints, the campaign
// statistics and the company filters.
//
// A credit note made from an invoice marks that invoice "Annulée" in the same writing: the
// cancelled invoice leaves the turnover, and the credit note, which stands for that
// cancellation, never enters it (counting both would take the amount off twice). A credit
// note stored without an invoice cancelled (a commercial gesture typed by hand) is subtracted.
// The documents keep no link between a credit note and its invoice (its object is a text the
// user may change, and older bases lack it): they are paired one to one by company, total in
// size and order. Each cancelled invoice of a company stands for one of its credit notes of
// that total, the earliest not taken by another; every further credit note of that total (one
// typed by hand for an invoice still valid) is subtracted. Quotes, orders and proposals are the
// documents that are neither invoices nor credit notes.
//
// The document's type decides the sign of its amounts: a credit note's are deducted, stored
// negative whatever sign they were typed with (the finance window, the card's quick entry, the
// list import write them through MontantSigne), and every sum and print reads them through
// MontantSigneSql or MontantSigne, so that a credit note an older version stored positive is
// deducted too.
#include <QString>
#include <QStringList>

namespace ChiffreAffaires {

// SQL condition on a row of Finance (columns qualified by `prefixe`, "Finance." or empty):
// an invoice that is not cancelled. What counts invoices (their number, their average, what
// clients owe) uses it.
QString ConditionFactures(const QString &prefixe = {});
// What a turnover sums: the invoices not cancelled and the credit notes that stand for no
// cancelled invoice (paired one to one, above). The outer Finance row must be reachable as
// `prefixe` ("Finance." when the query names the table only once, as the empty prefix does).
QString ConditionChiffreAffaires(const QString &prefixe = {});
// Condition on a company (its number the SQL expression `num`): it is a client unless every
// invoice it has is cancelled (a company whose only invoice was credited is no client; one
// made client by hand, with no invoice, still is).
QString ConditionClient(const QString &num);
// A proposal: a document that is neither an invoice nor a credit note.
QString ConditionPropositions(const QString &prefixe = {});

// Whether a document of that type is deducted from the sales (a credit note, "Avoir").
bool EstDeduit(const QString &typeDocument);
// An amount of a document of that type with the type's sign: a credit note's is negative
// (-|montant|), any other document's as given.
double MontantSigne(const QString &typeDocument, double montant);
// Whether the amounts of a document must be turned to take its type's sign: a credit note
// whose total with VAT is positive (typed so, or stored so by an older version). Its amount
// columns (ColonnesMontants) are then all turned together, so that lines of both signs keep
// their relation.
bool SigneAInverser(const QString &typeDocument, double totalTTC);
// The amount columns of a Finance row: the seven unit prices, the discount and the two totals.
const QStringList &ColonnesMontants();
// The SQL expression of an amount of a Finance row (`expression`: "TotalTTC", "Montant1 *
// Quantite1") with its type's sign; `prefixe` qualifies TypeDocument as in the conditions.
QString MontantSigneSql(const QString &expression, const QString &prefixe = {});

}  // namespace ChiffreAffaires

#pragma once
// Which finance documents a figure sums, one rule for every figure, report and panel: the
// dashboard's turnover, its monthly bars, its ranking lists and their prints, the campaign
// statistics and the company filters.
//
// A credit note made from an invoice marks that invoice "Annulée" in the same writing: the
// cancelled invoice leaves the turnover, and the credit note, which stands for that
// cancellation, never enters it (counting both would take the amount off twice). A credit
// note stored without an invoice cancelled (a commercial gesture typed by hand) is subtracted:
// its amounts are negative. A credit note stands for a cancelled invoice when that company has
// a cancelled invoice of the opposite total; the documents keep no other link. Quotes, orders
// and proposals are the documents that are neither invoices nor credit notes.
#include <QString>

namespace ChiffreAffaires {

// SQL condition on a row of Finance (columns qualified by `prefixe`, "Finance." or empty):
// an invoice that is not cancelled. What counts invoices (their number, their average, what
// clients owe) uses it.
QString ConditionFactures(const QString &prefixe = {});
// What a turnover sums: the invoices not cancelled and the credit notes that stand for no
// cancelled invoice. The outer Finance row must be reachable as `prefixe` ("Finance." when the
// query names the table only once, as the empty prefix does).
QString ConditionChiffreAffaires(const QString &prefixe = {});
// Condition on a company (its number the SQL expression `num`): it is a client unless every
// invoice it has is cancelled (a company whose only invoice was credited is no client; one
// made client by hand, with no invoice, still is).
QString ConditionClient(const QString &num);
// A proposal: a document that is neither an invoice nor a credit note.
QString ConditionPropositions(const QString &prefixe = {});

}  // namespace ChiffreAffaires

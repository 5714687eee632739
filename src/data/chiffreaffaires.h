#pragma once
// Which finance documents a figure sums, one rule for every figure, report and panel: the
// dashboard's turnover, its monthly bars, its ranking lists and their prints, the campaign
// statistics and the company filters.
//
// A credit note made from an invoice marks that invoice "Annulée" in the same writing: the
// cancelled invoice leaves the turnover, and the credit note, which stands for that
// cancellation, never enters it (counting both would take the amount off twice). Quotes,
// orders and proposals are the documents that are neither invoices nor credit notes.
#include <QString>

namespace ChiffreAffaires {

// SQL condition on a row of Finance (columns qualified by `prefixe`, "Finance." or empty):
// an invoice that is not cancelled.
QString ConditionFactures(const QString &prefixe = {});
// A proposal: a document that is neither an invoice nor a credit note.
QString ConditionPropositions(const QString &prefixe = {});

}  // namespace ChiffreAffaires

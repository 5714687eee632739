#pragma once
// Which finance documents a figure counts, one rule for every figure, report and print: the
// dashboard's turnover, its monthly bars and their details, its ranking lists, "Créances" and
// their prints, the campaign statistics, the company filters and the report of the finance
// documents (docs/architecture.md, "Finance figures", names each figure and its rule).
//
// Turnover: the invoices ("Facture") not cancelled, less the credit notes ("Avoir"). A credit
// note made from an invoice ("Créer l'avoir correspondant") names that invoice in its payment
// terms, as the finance window writes them: "Avoir relatif à facture " and the invoice's
// internal reference (its company's number, "-", its own number; LienAvoir). Making it cancels
// the invoice in the same writing: the cancelled invoice and the credit note made for it, while
// that credit note credits the invoice's whole total (to the cent), stand for each other and
// neither counts (counting both would take the amount off twice). One cancelled invoice stands
// for one credit note: the first one made for it. Every other credit note is deducted for what
// it says: one typed by hand, whatever its amount; one made for an invoice and edited since to
// another total (the save then gives the invoice back its payment state: it counts again); a
// second one made for the same invoice. Documents are never paired by their amounts alone.
//
// Debts ("Créances"): the documents the turnover counts that are not settled: an invoice for its
// whole total while less than its total is paid, a credit note deducted while less than its
// total is paid back.
//
// The document's type decides the sign of its amounts: a credit note's prices, discount and
// totals are deducted, stored negative whatever sign they were typed with (the finance window,
// the card's quick entry and the list import write them through MontantSigne), and every sum and
// print reads them through MontantSigneSql or MontantSigne, so that a credit note an older
// version stored positive is deducted too. A line's quantity keeps its own sign: a credit note's
// line of negative quantity gives back (the credit note of an invoice's deduction line).
// Quotes, orders and proposals are the documents that are neither invoices nor credit notes.
#include <QString>
#include <QStringList>

namespace ChiffreAffaires {

// SQL condition on a row of Finance (columns qualified by `prefixe`, "Finance." or empty):
// an invoice that is not cancelled. What counts invoices (their number, their average) uses it.
QString ConditionFactures(const QString &prefixe = {});
// A credit note that stands for the cancellation of the invoice it was made for (above). The
// outer Finance row must be reachable as `prefixe` ("Finance." when the query names the table
// only once, as the empty prefix does). Built for the engine of the shared base.
QString ConditionAvoirApparie(const QString &prefixe = {});
// What a turnover sums: the invoices not cancelled and the credit notes that stand for no
// cancelled invoice (above).
QString ConditionChiffreAffaires(const QString &prefixe = {});
// What the debts sum: the documents of the turnover that are not settled (above).
QString ConditionCreances(const QString &prefixe = {});
// Condition on a company (its number the SQL expression `num`): it is a client unless every
// invoice it has is cancelled (a company whose only invoice was credited is no client; one
// made client by hand, with no invoice, still is).
QString ConditionClient(const QString &num);
// A proposal: a document that is neither an invoice nor a credit note.
QString ConditionPropositions(const QString &prefixe = {});

// The payment terms of the credit note made from invoice `num` of company `numSoc`: "Avoir
// relatif à facture 12-345".
QString LienAvoir(qint64 numSoc, qint64 num);
// The invoice a credit note's payment terms name (LienAvoir): false when they name none.
bool FactureDuLien(const QString &conditions, qint64 *numSoc, qint64 *num);
// Whether a credit note of total `totalAvoir` credits the whole of an invoice of total
// `totalFacture` (to the cent, signs aside).
bool CrediteToute(double totalAvoir, double totalFacture);

// Whether a document of that type is deducted from the sales (a credit note, "Avoir").
bool EstDeduit(const QString &typeDocument);
// An amount of a document of that type with the type's sign: a credit note's is negative
// (-|montant|), any other document's as given.
double MontantSigne(const QString &typeDocument, double montant);
// The amount columns of a Finance row that take the type's sign: the seven unit prices, the
// discount and the two totals.
const QStringList &ColonnesMontants();
// The SQL expression of an amount of a Finance row (`expression`: "TotalTTC", "Montant1") with
// its type's sign; `prefixe` qualifies TypeDocument as in the conditions.
QString MontantSigneSql(const QString &expression, const QString &prefixe = {});
// The SQL expression of line `ligne`'s total excluding VAT: its signed unit price times its
// quantity.
QString TotalLigneSql(int ligne, const QString &prefixe = {});

}  // namespace ChiffreAffaires

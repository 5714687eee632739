#pragma once
// What the two entries of a finance document share, the company card's quick entry and the
// finance window: the follow-up line written when a document is entered, the currency code
// stored, the client date a first invoice gives its company, and the discount percentage read
// back from a stored document (the window's load and the print of a stored document).
#include <QDate>
#include <QString>

namespace SaisieFinance {

// A currency as the user reads it: the euro, whatever case its code was typed in, is "€";
// any other code stays as typed (trimmed).
QString Devise(const QString &devise);
// A currency as a document stores it, the code the finance window's list offers: a code of that
// list in capitals whatever case it was set in ("Eur" gives "EUR"), the euro written otherwise
// ("€", "euros") as "EUR", nothing as "EUR"; any other text as written (trimmed).
QString CodeDevise(const QString &devise);

// "Saisie élément financier :", CR LF, the document type, its total with VAT written as every
// amount is ("4 800,00") with the sign the type gives it (a credit note's is negative), the
// currency and "TTC".
QString Detail(const QString &typeDocument, double totalTTC, const QString &devise);

// The company's client date once a document of type `typeDocument` is written for it, its client
// date being `dateClient` (empty: none yet): an invoice ("Facture") makes a company without one a
// client on `aujourdhui`; null otherwise (nothing to change).
QDate DateClient(const QString &typeDocument, const QString &dateClient, const QDate &aujourdhui);

// A line's totals as every document works them out (the finance window's pass, the print of a
// stored document): its quantity times its unit price with the sign the document's type gives
// it, to the cent; that with VAT at `taux` percent, to the cent.
struct TotauxLigne {
  double ht = 0, ttc = 0;
};
TotauxLigne Ligne(const QString &typeDocument, double quantite, double prix, double taux);

// The discount percentage of a stored document, as its discount `remise` and totals were stored
// from it: the shortest decimal percentage (a whole one first, then up to four decimals) that gives
// back, by the totals' own rule, that discount, `totalHT` and `totalTTC` to the cent, from the sum
// of the lines' totals excluding VAT `sommeHT` and including VAT `sommeTTC`; failing that, the
// discount's share of `sommeTTC` unrounded. Written with a decimal comma ("12,5"); empty without
// a discount or without lines.
QString PourcentageRemise(double remise, double sommeHT, double sommeTTC, double totalHT,
                          double totalTTC);

}  // namespace SaisieFinance

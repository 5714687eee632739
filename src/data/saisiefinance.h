#pragma once
// The follow-up line written when a finance document is entered, by the company card's quick
// entry and by the finance window alike.
#include <QString>

namespace SaisieFinance {

// A currency as the user reads it: the euro, whatever case its code was typed in, is "€";
// any other code stays as typed (trimmed).
QString Devise(const QString &devise);

// "Saisie élément financier :", CR LF, the document type, its total with VAT written as every
// amount is ("4 800,00") with the sign the type gives it (a credit note's is negative), the
// currency and "TTC".
QString Detail(const QString &typeDocument, double totalTTC, const QString &devise);

}  // namespace SaisieFinance

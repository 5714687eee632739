#pragma once
// The printed page of a finance document, without a window: the template of its type, its
// merge with the document's fields for the document's company, the page file, and its output
// as a PDF file or on a printer through the program's page component.
#include <QString>
#include <optional>

#include "documents/fusion.h"

class QPrinter;

namespace PageFinance {

// The template of a document type: the one named like the type (case ignored); else, when the
// base holds one named "Facture", the shipped template of that type ("Avoir" on a base made
// before it was shipped), else that invoice template; nothing without either.
std::optional<QString> Modele(const QString &typeDocument);
// The template named "Facture" alone (the printing of all invoices).
std::optional<QString> ModeleFacture();

// The merge of `modele` for company `numSoc` (its first contact, no candidate) with the
// document's fields `champs` as the finance window shows them.
QString Fusionner(const QString &modele, qint64 numSoc, const Fusion::Controles &champs);

// The page file of the finance documents ("Quelvar.html" of the private temporary folder).
QString CheminPage();
// Writes the merged text as the page (accented letters as HTML entities). False with the
// message to show when the old page cannot be removed or the new one written.
bool EcrirePage(const QString &texteFusionne, QString *message);
extern const QString kFichierOccupe;

// The PDF of a document: "FC-" + its internal reference + ".pdf" in the private temporary
// folder.
QString FichierPdf(const QString &ref);
// The attachment name of the PDF handed to the composer: type, company, " Ref", reference.
QString NomPieceJointe(const QString &typeDocument, const QString &raisonSociale,
                       const QString &ref);

// Loads `page` into the program's page component and writes it as the PDF `pdf` (an existing
// file replaced). Window events run meanwhile; false when the page does not load or the file
// is not written within 30 seconds.
bool EcrirePdf(const QString &page, const QString &pdf);
// Loads `page` and prints it on `imprimante` without a dialog; false on failure.
bool ImprimerSur(const QString &page, QPrinter *imprimante);

}  // namespace PageFinance

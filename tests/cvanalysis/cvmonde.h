#pragma once
// CV heads of candidates from every country a French firm's candidates come from, generated
// from the axes they vary on: the country (its streets, towns, postcodes and numbers), the
// address layout, the number's written form, whose details stand beside the candidate's (a CV
// builder's help line, an employer's office marked in English or French, an agency's
// anonymised profile, a consultant's block), the birth date's wording (a label carrying its
// format, an age alone), a QR code's contact text (MECARD), and web handles over a plain
// "Tél. :" line. Each head comes with its answers. Every person, street and number is
// invented; the same seed gives the same heads.
#include <QList>
#include <QString>
#include <QStringList>

namespace CVMonde {

struct Tete {
  QString texte;  // lines parted by "\n"
  // A second form of the same head for the documents: label/value pairs as a table and the
  // lines of one block as one paragraph cut by line breaks (HTML, for the word processor).
  QString html;
  QString nom, prenom, email;
  QString telephone, mobile;  // E.164 ("+33639984127"), empty when the CV gives none
  QString adresse1, cp, ville, pays, naissance;  // pays: ISO code; naissance: yyyy-MM-dd
  QString axes;                                  // the axes' values, to tell a failure's cause
};

// `nombre` heads from seed `graine`: the axes are crossed in turn, the values drawn by the seed.
// `suite`: the second set, of other countries and forms (the Nordic countries, streets with no
// street word over their postcode's line, North America's numbers in their own forms under
// English labels with no country line, an address label beside a cell of three lines).
QList<Tete> generer(int nombre, quint32 graine, bool suite = false);

}  // namespace CVMonde

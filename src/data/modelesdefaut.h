#pragma once
// The document templates a new base starts with: the four e-mail templates that the default
// candidate groups name ("Cand - Rejet", "Cand - Mise en réserve", "Cand - Convocation",
// "Prospect - Proposition de CV"), the finance templates "Facture", "Devis" and "Avoir" and one
// letter.
//
// They are written once, at the first start on a base (when its shared settings row is
// created): a base that already has a template of the same name keeps its own, and a default
// the user deleted later never comes back, since a base gets its shared row only once.
#include <QList>
#include <QString>

namespace ModelesParDefaut {

struct Modele {
  QString nom, type, sujet, contenu;
};

// The templates, in the order they are written. Types as the template store keeps them:
// "0" e-mail, "2" document.
const QList<Modele> &Liste();

// Writes the templates whose name the base does not hold yet (names compared as the base
// compares them), in one transaction. Returns the number written; -1 (and a log line) when
// the base could not be read or written, in which case nothing is written.
int Installer();

}  // namespace ModelesParDefaut

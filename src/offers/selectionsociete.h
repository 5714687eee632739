#pragma once
// The company and contact picker's rules: which rows a typed beginning finds, what a chosen
// row gives, and what a validation writes into the job-offer card.
#include <QList>
#include <QString>

#include "offers/offre.h"

namespace SelectionSociete {

// A row of the list: its shown text and the numbers it stands for.
struct Ligne {
  QString texte;  // company - name first name, function
  qint64 numSoc = 0;
  qint64 numContact = 0;
};
// Whether a typed text is searched: not empty, 3 to 9 characters.
bool DoitChercher(const QString &texte, const QString &derniereRecherche);
// Contacts whose company name or last name has a word beginning with `texte` (the name's
// first word, or one after a blank, a hyphen, an apostrophe, "(" or "/": "berthon" finds
// "Ateliers Berthon"), with their company; companies whose name begins with "PARTICULIER"
// (candidates' own) left out. Sorted by company name, then contact. `ok` false when the query
// failed.
QList<Ligne> Rechercher(const QString &texte, bool *ok = nullptr);
// The text the box shows after a click on a row: its first 50 characters, trimmed.
QString LibelleLigne(const Ligne &l);

struct Validation {
  bool ok = false;
  QString message;  // why it was refused (French)
  qint64 numSoc = 0;
  qint64 numContact = -1;
  QString libelle;    // the box's text after the validation
  bool cree = false;  // a new company of that name is to be created with the offer
  // The chosen row's whole text ("company - name first name, function"), when the box still
  // shows that row: the card shows the names from it, uncut.
  QString ligne;
};
// The validation: the chosen row's numbers, or (none chosen) the first company whose name
// begins with the normalised typed text, or a new "CREATION MANUELLE" company of that name,
// which the offer's save creates (ModAO::kSocieteACreer), refused without right 0. An empty
// box is refused.
Validation Valider(const QString &libelle, const QString &numSoc, const QString &numContact);
// Writes a validation into the card's fields: the company and interlocutor names from the
// chosen row whole, else from the first 50 characters of the box.
void AppliquerACarte(const Validation &v, ModAO::Fiche &f);

}  // namespace SelectionSociete

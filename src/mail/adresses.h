#pragma once
// Address lists as the program writes them: entries separated by ";" (or ","), each a bare
// address or a display name followed by the address between "<" and ">".
#include <QList>
#include <QString>

namespace ModEmails {

struct Adresse {
  QString nom;      // display name, may be empty
  QString adresse;  // the mailbox itself (local@domain)
};

// The entries of a list, in order. A separator inside quotes or angle brackets does not
// split, and a piece without "@" is the start of a display name that held a separator
// ("Dupont, Jean <j@x.fr>"): it joins the next piece. Empty entries are dropped; a text
// without any "@" gives its pieces as they are (callers check them).
QList<Adresse> LireAdresses(const QString &texte);
// One entry: "Nom<a@b>" / "Nom <a@b>" / "\"Nom\" <a@b>" / "a@b". A "<" without ">" takes
// the rest of the text as the address.
Adresse LireAdresse(const QString &entree);
// Whether `adresse` looks like a mailbox we may hand to a server or a program: one "@",
// something on each side, no blank, no control character, no leading "-".
bool AdresseValide(const QString &adresse);

}  // namespace ModEmails

#pragma once
// Import of a pasted text (a list of addresses, a mail header, a page of a document): each
// e-mail address found becomes a contact of the company its domain names (or, for a mail
// provider's domain, of a company named after the person), with one "Reprise" event per new
// company. An address a contact already holds is passed over.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"

namespace ListeEmails {

// A text longer than this asks the user to submit the rest again.
constexpr int TailleMax = 64000;

QString MessageVide();  // "Veuillez d'abord coller les adresses E-mails ..."

// What the run tells its window, and how it is stopped. Each may be empty.
struct Suivi {
  std::function<void(const QString &)> Info;        // the status line
  std::function<void(const QString &)> Receptacle;  // the working text after each cut
  std::function<bool()> Arret;                      // true: stop before the next address
  std::function<void()> Evenements;                 // lets the window handle its events
};

struct Resultat {
  bool vide = false;        // nothing pasted: nothing ran, `avis` says so
  bool refuse = false;      // the user may not create contacts: nothing ran, `avis` says so
  bool interrompu = false;  // stopped by the user
  int nombre = 0;           // addresses integrated
  bool tropLong = false;
  QString categorie;        // the category as stored (its search key)
  qint64 numSocSaisie = 0;  // the last company created (0: none)
  QString texte;            // the result text of the result page
  Systeme::Avis avis;       // what the window shows when the run returns
};

// The tokens of a pasted text: the separators (";", ",", "<", ">", quotes, apostrophes,
// line breaks, blanks and tabs) cut it; empty tokens dropped.
QStringList Jetons(const QString &texte);
// The address a token holds, without a "mailto:" prefix and without the punctuation of the
// sentence around it ("(jean@x.fr)." gives jean@x.fr).
QString Adresse(const QString &jeton);
// First name and surname from the part of an address before its at sign.
void PrenomNom(const QString &partie, QString *prenom, QString *nom);

// The run on `texte` (the paste box) with `categorie` (the category box).
Resultat ImporterListeEmails(const QString &texte, const QString &categorie,
                             const Suivi &suivi = {});

}  // namespace ListeEmails

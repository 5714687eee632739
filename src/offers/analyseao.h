#pragma once
// Reading a pasted job advertisement into the empty fields of the job-offer card: title,
// contract, place, salary, reference, dates, diploma and level, hours, skills, languages,
// sector, client company and contact, and the defaults of a new offer. Only the card's texts
// change; nothing is written to the base.
#include <QDate>
#include <QString>

#include "offers/offre.h"

namespace AnalyseAO {

struct Contexte {
  QString listeOutils;  // tool terms, each between blanks (ChargerListeOutils)
  QString monService;   // the user's service, may be empty
  QString utilisateur;  // the user's name
  QDate aujourdhui;
  QString lienAdrUrl;  // the card's web-origin address label
};
// The context of the current user and day.
Contexte ContexteCourant(const QString &listeOutils, const QString &lienAdrUrl);

// The text the rules read: line ends, ":", three blanks in a row and " - " become " RC "
// markers, "H/F" ends a line, then the search key; repeated markers collapsed. Any line end
// (CR LF, LF or CR) ends a line.
QString NormaliserTexteAO(const QString &texte);

// Fills the empty fields of `f` from its TexteOriginal (a text under 5 characters changes
// nothing). A title taken from the text loses its markers ("H/F", "RC "); a title the user typed
// stays as typed, "H/F" included. Returns the normalised text.
QString AnalyserTexteAO(ModAO::Fiche &f, const Contexte &contexte);

// The diploma rule: an empty level becomes "5" when the diploma names an engineer or a
// "grande école". True when it changed the level.
bool RegleDiplome(ModAO::Fiche &f);

// The tool terms of the referential (families "Compétences Outils", "Compétences Langages",
// "Outils") upper-cased, each followed by a blank, after one blank; "" on the MySQL base or
// when the read fails.
QString ChargerListeOutils();

}  // namespace AnalyseAO

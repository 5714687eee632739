#pragma once
// The call window's rules, apart from its widgets: which of the opener's lines are numbers
// to dial, the texts the summary takes, the duration in minutes, and the filing of the call
// as one event of the company.
#include <QList>
#include <QString>
#include <QTime>

#include "common/avis.h"

namespace ReglesAppel {

// The three numbers of the window, in the order of its labels.
enum Ligne { LigneFixe = 0, LigneMobile = 1, LigneStandard = 2 };

// A number found in the opener's text, in display form, and the line it goes to.
struct NumeroLu {
  int ligne = LigneFixe;
  QString numero;
};

// The value a piece of the opener's text reads as: an optional sign then digits, blanks and
// the usual separators "." and "-" between them passed over; 0 when it starts otherwise.
double ValeurLigne(const QString &piece);
// Whether a number in display form is a mobile: "(0)6" or "(0)7" in it, or "06" starting
// at one of its first four characters.
bool EstMobileAffiche(const QString &affichage);
// The numbers of the opener's text (lines separated by CR LF or LF), in their order: each
// line longer than 5 characters whose value is above 9, in display form. A later number of
// the same kind replaces an earlier one in the window.
QList<NumeroLu> AnalyserLignes(const QString &texte);

// The summary a dial starts: "Appel vers le <numero> (<nom>)", CR LF, "Début : 10H05".
QString TexteDebut(const QString &numero, const QString &nom, const QTime &heure);
// The text an outcome link appends (indexes 3 to 8), empty for the other labels.
QString TexteIssue(int index, const QString &nom);
// The summary after a click on label `index`: the outcome appended after a line break; a
// summary of no dial is prefixed with the callee's name and " : ".
QString AppliquerIssue(const QString &resume, int index, const QString &nom);

// The counted seconds as minutes with two decimals and the French decimal comma ("1,50");
// an empty count reads 0.
QString Minutes(const QString &duree);
// The event's text: "Appel téléphonique", the summary, "Durée :" and the minutes.
QString Detail(const QString &resume, const QString &duree);

// Files the call on company `numSoc` (the company card's; 0 for none) for the current user at
// the current time, then notes the new row in the deferred-write journal (local base; a journal
// that cannot be written is told through `annonce`, the call stays filed).
// Returns the new event's number; 0 with `erreur` filled when nothing was written.
qint64 Classer(qint64 numSoc, const QString &resume, const QString &duree,
               QString *erreur = nullptr, const Systeme::Annonce &annonce = {});

}  // namespace ReglesAppel

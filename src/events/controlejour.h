#pragma once
// The checks of the day an action text names, run after the text's analysis (not inside it):
// one function for the quick entries and the event card.
//   - A day that does not exist ("31 novembre", "30/02") is refused with a French message
//     before anything is written: the analysis would read it as no day, and the action would
//     land today without a word.
//   - The remark on the day kept: the weekend day moved to the Monday when weekends are not
//     worked (TexteJourChome), or an action placed on a Sunday when they are.
#include <QDate>
#include <QString>

namespace ModEvenements {

// The refusal of a day the text names that does not exist; empty when every day it names
// exists (or it names none). `aujourdhui` gives the year of a day written without one.
QString RefusJourInexistant(const QString &texte, const QDate &aujourdhui);

// The remark on the day an action is placed on: `chome` the weekend day the analysis moved
// (null when none), `jour` the day kept; empty when there is nothing to say.
QString RemarqueJour(const QDate &chome, const QDate &jour);
// The same for the text that named the day, and a weekday written with a day number that is
// not that weekday ("mardi 19 mars" when the 19th is a Thursday) is said with the day kept.
QString RemarqueJour(const QString &texte, const QDate &chome, const QDate &jour);

}  // namespace ModEvenements

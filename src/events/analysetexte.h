#pragma once
// Analysis of a French action text ("rappeler M. Durand mardi prochain à 14h30 pendant 1h"):
// its type of action, its title, its day, its hour, its duration and the company it names.
// Everything counts from Horloge's today; day and month names are French whatever the
// machine's locale. The analyses run on every keystroke of the event card: keep them cheap.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

#include "common/operation.h"

namespace ModEvenements {

// Type of action of an event text: a marked type "(item)" of Evenement::TypesAct() first,
// then keyword rules, then the custom type of the settings. Never empty ("Divers").
QString DeterminerTypeAction(const QString &texte);
// The types of many texts, in order, each as DeterminerTypeAction gives it: what the typing
// reads of the screens and the settings is read once, on the calling thread (the interface
// thread), and many texts (an agenda month holds thousands) are shared among a few threads.
QStringList DeterminerTypesAction(const QStringList &textes);

// One-line title of an event text (calendar boxes, lists, Outlook subjects).
QString ExtraireTitre(const QString &detail);

// A moved appointment ("déplacé du 18 au 20 mars") names its new day; "J+3", "dans 48h",
// "la veille du 9 avril", "jeudi de la semaine prochaine", "S15 jeudi" are read; "à une date
// ultérieure", "date à définir" leave the task undated. The time expressions are read by one
// grammar (grammairetemps.h), shared with the hour and the duration.
// The day a text speaks of, as a day-first date text ("dd/MM/yyyy", or "d/m/yyyy" for a
// day named with its month); "01/01/2030" for an undated task; else the event card's day,
// else today. Never empty. Read it back with LireDate().
QString AnalyserDate(const QString &texte);
// The same with the event card's day given (the card analysing its own record).
QString AnalyserDate(const QString &texte, const QString &jourFiche);
// The same (`jourFiche` null: the card shown), and `chome` receives the Saturday or Sunday the
// text names that the analysis moved to the Monday because the user's weekends are not worked
// ("Samedi et dimanche chômés"); a null date when it moved none.
QString AnalyserDate(const QString &texte, const QString *jourFiche, QDate *chome);
// What the user is told of such a move: "Le dimanche 3 janvier 2027 est chômé (…) : l'action
// est placée le lundi 4 janvier 2027."
QString TexteJourChome(const QDate &chome, const QDate &jour);

// The hour a text speaks of: "H:MM" when written ("9:30", "14:00"), "HH:MM:SS" for a delay
// ("dans 2h"), "12:30"/"08:30"/"19:30" for a meal; the current time "HH:MM" (plus 28.8 min
// when urgent) when it names none; "" for a text that ends with the quick-entry heading.
// Hours in figures or words with their fractions ("à onze heures moins dix", "midi et quart",
// "14.30", "8h du soir") are read; a range gives its first hour ("de 10 à 12h", "15-16h",
// "10h30/11h15", "entre 14h et 15h30"); a length is no hour ("jeudi 11h (45')" is 11:00); a
// part of the day in words ("en fin de matinée", "à la première heure") stands for its hour.
// A delay past midnight gives its time of day (AnalyserDate gives its day); an urgent offset
// past midnight "23:59".
QString AnalyserHeure(const QString &texte);

// Whether a text names an hour (written, a delay, a meal, a part of the day, an urgency), that
// is whether AnalyserHeure read its answer in the text rather than falling back on the current
// time. An hour written that is the current minute ("à 10h" typed at ten) is one: callers ask
// this rather than compare the answer with the clock.
bool HeureNommee(const QString &texte);

// The duration in minutes of a text: a length written ("pendant 2h", "(45')", "1h30
// d'entretien", "pour une durée de 2 heures", "trois quarts d'heure"), a range of hours or a
// span of days, the last in the text; else the kind of action's; 30 by default; never
// negative.
int AnalyserDuree(const QString &texte);

// First free half-hour of `jour` from 09:00, as "HH:MM:SS"; "09:00:00" on any error.
// Reads Evenements through the shared handle.
QString ProchainCreneauLibre(const QDate &jour);

// Number of the company a text names (after a civility, a preposition or a verb), or -1.
qint64 TrouverSocieteTexte(const QString &texte);

// Reading back a date text of AnalyserDate (and any "d/m/yyyy", "dd/MM/yy" day-first form,
// optionally followed by a time): an invalid QDate when it is no date.
QDate LireDate(const QString &texte);
// Reading back an hour text of AnalyserHeure ("9:30", "14:05:10"): invalid when none.
QTime LireHeure(const QString &texte);

// What the analyses read of the screens. Unbound, the candidate screen is looked up by name
// (Systeme::FeuilleVisible("FormCV")) and the event card counts as hidden; the event card
// binds jourFicheAction when it exists.
struct EtatEcrans {
  std::function<bool()> candidatsVisibles;  // the candidate screen FormCV is shown
  // The event card FormAction is shown: its day field FormAction.JourJ; a null QString
  // when the card is not shown.
  std::function<QString()> jourFicheAction;
};
void DefinirEtatEcrans(EtatEcrans etat);
// Where DefinirEtatEcrans keeps them.
extern Operation<bool()> CandidatsVisibles;
extern Operation<QString()> JourFicheAction;

}  // namespace ModEvenements

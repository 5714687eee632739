#pragma once
// A small grammar of the French time expressions of an action text (not part of the folder's
// API). It reads the words of a prepared text (capitals without accents, Outils::preparer)
// once, left to right, and gives each expression it meets with the words it spans and what
// it means. Expressions are made of smaller ones, each written once:
//   number     "15", "QUINZE", "DIX SEPT", "VINGT ET UNE"                  (a part, never alone)
//   quantity   a number and its unit ("2 H", "1H30", "45 MIN", "3 JOURS", "2 SEMAINES"),
//              "1 H 30", "UNE HEURE ET DEMIE", "DEMI HEURE", "TROIS QUARTS D HEURE", "3/4H"
//   Heure      a number and an hour unit, then minutes, a fraction ("ET QUART", "MOINS DIX")
//              and the part of the day it falls in ("DU SOIR"); "MIDI", "MINUIT"; after a part
//              of the afternoon or the evening ("CE SOIR A 8H"), an hour of that half
//   quantity   also an approximate one ("UNE DIZAINE DE JOURS", "UNE QUINZAINE")
//   Plage      two hours joined: "DE h A h", "ENTRE h ET h", "h / h", "DE h JUSQU A h",
//              "h A h"; a bare first end takes the unit of the last ("DE 10 A 12H")
//   Longueur   a quantity that is the action's length: after a word of length ("PENDANT",
//              "DUREE", "POUR"...), before "DE" and an activity ("1H30 D ENTRETIEN"), after an
//              activity ("REUNION 1H30"), before "A PARTIR"; minutes and fractions of an hour
//              anywhere; "TOUTE LA JOURNEE"
//   Delai      "DANS", "SOUS", "D ICI" and a quantity ("DANS LES 24H", "SOUS 3 JOURS OUVRES"),
//              a quantity and "PLUS TARD", "SOUS HUITAINE", "DANS L HEURE"
//   Moment     a part of the day ("EN SOIREE", "EN FIN DE MATINEE", "A LA PREMIERE HEURE")
//   Semaine    a week number ("S15", "SEMAINE 15", "SEM N 15", "W17", "WK 17", "KW17") and the
//              weekday beside it
//   SansDate   the words of a day left open ("A UNE DATE ULTERIEURE", "DATE A DEFINIR")
//   Fin        an end hour alone ("FIN PREVUE 16H30", "SE TERMINE A 12H"): after a start hour
//              the two make a range (its length counted from the start)
// Every expression looks a bounded number of words ahead: the reading is linear.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ModEvenements::Outils::Temps {

enum class Sorte { Heure, Plage, Longueur, Delai, Moment, Semaine, SansDate, Fin };

enum class Unite { Seconde, Minute, Heure, Jour, DemiJournee, Semaine, Mois, An };

// A quantity of time as written: `valeur` units, plus `minutes` for hours ("1 H 30").
struct Quantite {
  qint64 valeur = 0;
  Unite unite = Unite::Minute;
  int minutes = 0;
  bool enLettres = false;  // the number written in words ("une heure")
};

struct Expression {
  Sorte sorte = Sorte::Heure;
  qsizetype debut = 0, fin = 0;  // the words [debut, fin) of the list read
  int heure = -1;                // Heure, Plage, Moment, Fin: minutes after midnight
  qint64 duree = -1;             // Longueur, Plage: the length in minutes
  Quantite quantite;             // Delai: how long from now
  bool ouvres = false;           // Delai: working days only ("JOURS OUVRES")
  // Moment: a bare "MATIN", "SOIR", "APRES MIDI" (read only when the text holds no "A"), or
  // "CE SOIR" beside an "A" (read after the meals).
  bool nu = false, faible = false;
  int semaine = 0, jourSemaine = 0;  // Semaine: its number, the weekday written with it (or 0)
};

// The expressions of the words, in the order of the text, none overlapping.
QList<Expression> Lire(const QStringList &mots);

// A quantity as a length in minutes: a day is 1,440, a half day 240 (a half day of work), a
// month 43,200; a whole number of hours above 12 counts eighths of a day (180 minutes each).
// Bounded far below overflow.
qint64 EnMinutes(const Quantite &q);

// The seconds of a delay within the day ("DANS 30 MIN", "DANS LES 24H"); 0 for a delay in
// days or more.
qint64 SecondesDeDelai(const Expression &e);
// The day a delay reaches (working days counted Monday to Friday), or an invalid date when
// it leaves the calendar.
QDate JourDeDelai(const Expression &e, const QDateTime &maintenant);
// The day of a week number: the weekday written with it, else its Monday; this year's week,
// or next year's once it is past. Invalid when the year has no such week.
QDate JourDeSemaine(const Expression &e, const QDate &aujourdhui);

// "H:MM" of minutes after midnight, as the hour analysis writes a written hour.
QString TexteHeure(int minutes);

// Whether the words from `debut` on, all of them, are a length alone, possibly after words
// that announce it ("2H", "1 H 15", "45 MIN", "DUREE 1H30", "ENV 2 H"); `annonce` tells
// whether a word of length comes first.
bool LongueurSeule(const QStringList &mots, bool *annonce);

}  // namespace ModEvenements::Outils::Temps

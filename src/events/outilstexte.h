#pragma once
// Small word tools shared by the analyses of action texts (not part of the folder's API).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace ModEvenements::Outils {

// The number a word begins with, from its leading digits; 0 when it does not begin with a
// digit. Capped far below overflow.
qint64 valeurEntiere(QStringView mot);
bool commenceParChiffre(QStringView mot);
bool estNombre(QStringView mot);  // only digits, at least one

// " " + search key of `texte` + " ", after its accents written as combining marks are
// composed (NFC) and the written forms that the key would break are rewritten
// (ReecrireFormes).
QString preparer(const QString &texte);

// The forms whose punctuation the search key turns into blanks, written in words the rules
// read: minutes marked with a prime "45'" become "45 min", an hour "16:45" becomes "16h45"
// (and "à 14.30" "à 14h30"), a length alone in brackets "(2h)" becomes "pendant 2h", the sign
// joining two hours ("9h-10h30", "10h30/11h15", "15-16h") becomes the word " / " that the
// search key keeps, a range of days "3-5 juin" becomes "du 3 au 5 juin". Linear passes.
QString ReecrireFormes(const QString &texte);

// The words of a prepared text as a hurried user types them, written back as the analyses
// read them: a typo of a known word ("RAPELLER", "RELANCR", "MECREDI", "DEMIAN"), the
// letters "R D V", "DEJ" for "déjeuner", "APREM" for "après-midi", a weekday cut to three
// letters before an hour, a part of the day or a day number ("MER MATIN", "SAM 9H"), two
// days joined by "et" read as their range ("LES 12 ET 13 JUIN" as "DU 12 AU 13 JUIN"), "J+3"
// as "DANS 3 JOURS" ("S+2", "M+1" in weeks and months), a moved appointment "DEPLACE DU 18 AU 20
// MARS" as "DEPLACE LE 20 MARS". One pass over the words.
void ReecrireMots(QString &t);

// A day named the way people say it, in the words of a prepared text: "MARDI EN QUINZE" (two
// weeks after the next Tuesday), "FIN DU MOIS" (the 25th, or the last day once past), "FIN
// DU MOIS PROCHAIN", "FIN DE SEMAINE" (Friday), "LE DERNIER VENDREDI DE MAI". `compte` tells
// whether the day was counted from today (a weekend may move it) rather than named. Delays
// ("SOUS HUITAINE", "D ICI 2 SEMAINES") and week numbers are read by the grammar
// (grammairetemps.h).
std::optional<QDate> JourRelatif(const QStringList &mots, const QDate &aujourdhui, bool *compte);

// A word of a prepared text that names an activity with a length ("REUNION", "RDV",
// "ATELIER", "VISIO"...): a small number of hours with minutes right after it is that length
// ("réunion 1h30"), not an hour of the afternoon.
bool motDActivite(QStringView mot);
// A word after which a number of hours or minutes is a length: "PENDANT", "DURANT",
// "DUREE", "DURER", "COMPTER", "PREVOIR", "ENVIRON", "ESTIME(E)", "ESTIMATION".
bool motDeDuree(QStringView mot);
// A word that may stand between a word of length and the length itself ("durée estimée à
// 2h", "compter environ 1h30", "de l'ordre de 3h").
bool motEntreDureeEtLongueur(QStringView mot);

// The number words of delays and counts in a prepared text (" UN ", " UNE ", " ONE ",
// " DEUX ", " TWO ", " TROIS ", " SIX "; the others, "quatre" to "cinquante", before a unit
// of time only) written as figures; "huit jours" and "quinze jours" as one and two weeks.
void chiffrerNombresEcrits(QString &t);

// The day `n` working days (Monday to Friday) after `depuis`, when `suite`, the word after
// "JOURS", says "OUVRES" or "OUVRABLES" ("sous 10 jours ouvrés"); an invalid date otherwise.
QDate JoursOuvres(const QDate &depuis, qint64 n, const QString &suite);

// Whether a word of a prepared text reads as the infinitive that opens a task ("PREPARER",
// "ORGANISER", "COMMANDER", "REMPLIR", "RELIRE", "TRANSMETTRE"...): a verb's ending, not one
// of the nouns that end so ("DEJEUNER", "MANAGER", "SOIR", "LETTRE", "SALAIRE").
bool InfinitifDeTache(const QString &mot);

// A French weekday name in capitals without accents (LUNDI to DIMANCHE), or 0.
int numeroJour(QStringView mot);

// Drops what lies before `phrase` in a prepared text, the phrase itself and the line-break
// mark " ." right after it, so that the rest begins with the blank before the quoted text.
// Returns false when the phrase is absent.
bool couperCitation(QString &t, const QString &phrase);

// French weekday name in capitals, without accents; Qt numbering (1 = Monday).
QString nomJour(int jourSemaine);

// Round halves to the even number.
qint64 arrondiBancaire(double v);

// The day a text names, as AnalyserDate writes it; a null text when it names none (where
// AnalyserDate would answer a default: the undated task, the card's day or today).
QString DateNommee(const QString &texte);

// What the analyses read of the screens (see ModEvenements::DefinirEtatEcrans).
bool candidatsVisibles();
QString jourFicheAction();  // null when the event card is not shown

// The word at `i`, or an empty word past the end.
inline QString mot(const QStringList &mots, qsizetype i) {
  return i >= 0 && i < mots.size() ? mots.at(i) : QString();
}

}  // namespace ModEvenements::Outils

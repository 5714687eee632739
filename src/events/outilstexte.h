#pragma once
// Small word tools shared by the analyses of action texts (not part of the folder's API).
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ModEvenements::Outils {

// The number a word begins with, from its leading digits; 0 when it does not begin with a
// digit. Capped far below overflow.
qint64 valeurEntiere(QStringView mot);
// The same, with a decimal point and further digits when present ("2.5H" reads 2.5).
double valeurDecimale(QStringView mot);
bool commenceParChiffre(QStringView mot);
bool estNombre(QStringView mot);  // only digits, at least one

// " " + search key of `texte` + " ", after the written forms that the key would break
// are rewritten (ReecrireFormes).
QString preparer(const QString &texte);

// The forms whose punctuation the search key turns into blanks, written in words the rules
// read: an hour "16:45" becomes "16h45", a range of hours "9h-10h30" becomes
// "de 9h à 10h30", a range of days "3-5 juin" becomes "du 3 au 5 juin". One pass.
QString ReecrireFormes(const QString &texte);

// The number words of delays and counts in a prepared text (" UN ", " UNE ", " ONE ",
// " DEUX ", " TWO ", " TROIS ", " SIX ") written as figures.
void chiffrerNombresEcrits(QString &t);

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

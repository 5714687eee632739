#pragma once
// Working state of one identity parse and the small text helpers its stages share.
// Positions in comments are counted from 1, as the texts are read by people.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include "cvanalysis/identite.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow::Identite {

struct Etat {
  IdentiteCV r;
  QString brut;         // input with "|" made blanks, before any other change
  QString brutMin;      // lower case of brut
  bool madame = false;  // brutMin holds "madame"
  QString indice;       // name hint from the e-mail or the file name
  QString prepare;      // text after the preparation steps
  QString travail;      // one upper-case line, " RC " at each line break
  QStringList lignes;   // travail cut on " RC ", two empty lines added
  QStringList mots;     // travail cut on single blanks
  // What the passes ask of the whole working text, read once when it is built: the
  // passes over its lines and words never rescan it.
  QString tete200;           // its first 200 characters
  bool libellesNom = false;  // its head holds a first-name or "NAME" label
  bool nee = false;          // " NEE " in it
  int anneeCourante = 0;
  int anneeMax = 1950;
  QString paysRepli;  // country told by the phone numbers alone, when nothing else tells
  QString codeAnnee;  // a four-digit postcode read on the lines, which is no year
  QElapsedTimer depuisEvenements;  // time since pending window events last ran
};

// --- helpers -------------------------------------------------------------------------
inline double N(const QString &texte) {
  return Interne::nombreEnTete(texte);
}
// A number as written in a date text: 12, not 12.0.
inline QString nombreTexte(double valeur) {
  return QString::number(valeur, 'g', 15);
}
inline QString maj(const QString &texte) {
  return Interne::majuscules(texte);
}
inline QString min(const QString &texte) {
  return Interne::minuscules(texte);
}
inline QString sansBlancs(const QString &texte) {  // trims blanks only
  return Interne::sansEspacesBords(texte);
}
QStringList mots(const QString &ligne);  // cut at every single blank
// Searches of a pattern in the whole working text, as QString::indexOf and replace do
// (leftmost, non-overlapping), without their set-up cost for each call: the candidates
// are found by the pattern's first character other than a blank.
qsizetype chercher(QStringView texte, QStringView motif, qsizetype depuis = 0);
inline bool contient(QStringView texte, QStringView motif) {
  return chercher(texte, motif) >= 0;
}
// Replaces every `de` of `texte` by `vers`; the count of replacements.
qsizetype remplacerTout(QString &texte, QStringView de, QStringView vers);
inline bool existe(const QStringList &l, qsizetype i) {
  return i >= 0 && i < l.size();
}
// Element i, or "" when out of range (callers test existe() where a missing one matters).
inline QString a(const QStringList &l, qsizetype i) {
  return existe(l, i) ? l.at(i) : QString();
}
bool enCapitales(const QString &mot);
bool enFormeNom(const QString &mot);
bool initialeMajuscule(const QString &mot);
// Replaces every occurrence without regard to case, by the given literal.
QString remplacerCI(QString texte, const QString &quoi, const QString &par);
// Lets pending window events run during the passes: at the start of each pass, then at
// most every few milliseconds (one run per word costs more than the parse itself).
void laisserVivre(Etat &e, bool debutPasse = false);

// Whose a line is by its marks, the line folded (Lecture::plier): a CV builder's or a site's
// help line, an agency's or a consultant's contact, an employer's office, an anonymised
// profile's header; Aucun for a line of none of them (identiteautrui.cpp).
enum class Autrui { Aucun, Service, Agence, Bureau, Anonyme };
Autrui LigneDAutrui(const QString &plie);

// --- stages --------------------------------------------------------------------------
void etapePrenom(Etat &e);                 // first name stage, on the head zone
void etapeNomLigne(Etat &e, qsizetype i);  // second name stage, one working line
void etapeNomApres(Etat &e);               // third name stage
void etapeNomRepli(Etat &e);               // surname fallback

void testEspagne(Etat &e);
void etapeAdresseLigne(Etat &e, qsizetype i);
void etapeTelephoneLigne(Etat &e, qsizetype i);
void etapeTelephoneMot(Etat &e, qsizetype i);
void etapeAdresseMot(Etat &e, qsizetype i);
void etapePays(Etat &e);

void testsSituation(Etat &e);
void etapeNaissanceMot(Etat &e, qsizetype i);
void etapeDateCVDefaut(Etat &e);
void etapeSexe(Etat &e);

}  // namespace ModTamsrow::Identite

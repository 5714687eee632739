#pragma once
// Text helpers of the whole program. The search key (NormaliserChaine) is how names,
// towns and words typed by different people are compared: every screen and batch run
// compares keys, so the key must be exactly the same everywhere.
#include <QString>
#include <QStringList>

namespace TraitementChaines {

// The search key: upper case, usual accents folded, only A-Z 0-9 / + and single blanks
// (plus " . " for line breaks of long texts), no blank at either end.
QString NormaliserChaine(const QString &texte);
// A name as an import stores it, in the key's form (upper case, folded, single blanks), but
// with no letter lost: a letter the key would blank is folded to its plain letter when it has
// one (Ä → A, Ú → U), else kept in upper case (Ø); ß becomes SS. "Straße Import" gives
// "STRASSE IMPORT", where the key gives "STRA E IMPORT".
QString NormaliserNom(const QString &texte);
// The one key two names (of companies, of people) are compared by, however each was written
// or stored: folded as NormaliserNom stores names (no letter lost, ß as SS), then as the search
// key. "Müller & Söhne", "MULLER SOHNE" and "Muller  Sohne" share the key "MULLER SOHNE";
// "Straße" and "STRASSE" share "STRASSE". Every look-up of a name by another name compares
// these keys.
QString CleNom(const QString &texte);
// The looser key a company named by a mail, a signature, a sender's domain or a pasted address
// is looked up by when no company has its CleNom: CleNom without its blanks, the German
// transliterations read both ways (Ä, AE and A alike; Ö, OE and O; Ü, UE and U; ß and SS).
// "Müller & Söhne", "MULLER SOHNE", "mueller-soehne" and "MUELLERSOEHNE" share "MULLERSOHNE".
// Only for comparing: no name is ever stored in it.
QString CleTranslitteree(const QString &texte);
// The pattern a search box looks names up with, folded as NormaliserNom folds the names it
// stores ("goethestraße" finds "GOETHESTRASSE"): each letter folded, every other character
// (the wildcards "*" and "?", separators, digits) kept as typed.
QString MotifNom(const QString &texte);
// The forms a name typed in a search box is looked up in: as typed (names stored before the
// folding, names kept as typed) and, when it differs, folded by MotifNom. Every search box
// over names compares each form.
QStringList FormesRecherche(const QString &texte);
// The one re-casing of names typed by hand, for every card and entry:
// - a surname is written in capitals, a particle typed in lower case kept as typed
//   ("d'Arvieux" gives "d'ARVIEUX", "de la Tour" gives "de la TOUR"), ß as SS ("STRAUSS");
// - a first name typed all in lower or all in upper case gets an initial capital to each part
//   ("élodie" gives "Élodie", "JEAN-ÉRIC" "Jean-Éric"); one typed with both cases is kept;
// - a job title, a street or an offer's title is kept as typed (blanks trimmed): no word of
//   "Directrice des ressources humaines" or "Comptable confirmé(e)" is re-cased.
QString CasseNom(const QString &texte);
QString CassePrenom(const QString &texte);
QString CasseLibelle(const QString &texte);
// The text in composed Unicode (NFC): an accent written as a combining mark after its letter
// ("E" then U+0301, as some systems and documents write text) becomes the one accented
// letter ("É") that every other text function reads. The first step of every text that
// enters the CV analysis, whatever brought it. A composed text comes back as it was.
QString TexteCompose(const QString &texte);
// Usual French accents removed, case kept, + - ' ( ) tab and backspace made blanks,
// "&" written " et ", blanks trimmed.
QString SansAccents(const QString &texte);
// Capitalisation of a name: "jean-pierre DE LA FONTAINE" -> "Jean-Pierre de La Fontaine";
// the linking words de, des, du, d', l', aux and et stay in lower case inside a text
// ("12 Rue des Écoles", "Directrice des Ressources Humaines").
QString NomPropre(const QString &texte);
// Two initials of a name: "Paul Martin" -> "PM", "martin" -> "MA".
QString Initiales(const QString &texte);
// At least 6 characters readable as a French date.
bool EstDate(const QString &texte);
// Madame (true) or Monsieur (false) from a first name.
bool EstFeminin(const QString &prenom);
// Whether a line of a CV, a signature or a cell names a job.
bool EstFonction(const QString &ligne);
// Whether a word (its part before a blank and a "-") is a known first name.
bool EstPrenom(const QString &mot);
// The company an e-mail address's domain suggests, as a key; "" for mail providers.
QString SocieteDepuisEmail(const QString &adresse);
// 1-12 for a month named (French then English capitals, beginning allowed) or a number; 0.
int NumeroMois(const QString &texte);
// The first character is a digit.
bool EstChiffre(const QString &texte);
// 1 (Sunday) to 7 (Saturday) for a French day name, plural allowed; 0 otherwise.
int NumeroJour(const QString &texte);
// "MR" -> "Monsieur", "MME" -> "Madame"...; "" when unknown.
QString CiviliteLongue(const QString &texte);
// "Monsieur" -> "M.", "Madame" -> "Mme"...; the argument itself when unknown.
QString CiviliteCourte(const QString &texte);

// Colour parts of a colour number (red in the lowest byte).
int Rouge(int couleur);
int Vert(int couleur);
int Bleu(int couleur);
// Display colour of an event's action type, six hexadecimal digits without "#".
QString CouleurTypeAction(const QString &typeAction);
// A file name carried in a link address and back ("+" for blanks, %XX of the
// Windows-1252 code for any other character than A-Z a-z 0-9).
QString EncoderURL(const QString &texte);
QString DecoderURL(const QString &texte);

// --- building blocks shared with other modules -------------------------------------
// The number a text begins with: blanks, tabs and line feeds skipped anywhere, optional
// sign, digits, "." decimal point, optional exponent (E or D); 0 when none.
double NombreEnTete(const QString &texte);
// Upper and lower case of the Western code page: a-z, à-þ (not ÷), œ š ž ÿ and back;
// ß and every other character unchanged.
QChar Majuscule(QChar c);
QChar Minuscule(QChar c);
QString Majuscules(const QString &texte);
// Blanks (U+0020) only trimmed at both ends, not tabs or line ends.
QString CouperBlancs(const QString &texte);
// A name typed or read from outside as the program checks and stores it: without the
// characters one cannot see (format characters such as a zero-width space or a direction mark,
// controls, joiners, variation selectors, invisible fillers), every blank of any kind a plain
// one, none at either end nor two together. "Corbeille\u200B" is "Corbeille".
QString SansInvisibles(const QString &texte);
// The fixed lists the word tests read (shipped under share/lists/).
const QStringList &ListePrenoms();  // folded, sorted by character code
const QString &MotsFAI();           // blank first and last

}  // namespace TraitementChaines

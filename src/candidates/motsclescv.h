#pragma once
// Keywords of the candidate search, apart from any window: how the typed text splits into
// required words, excluded words, an exact phrase and an OU expression; the evaluation of
// that expression on one CV text; and the reads of the word index (table Lexique) that
// turn words and ET/OU expressions into sets of CV numbers.
#include <QList>
#include <QString>
#include <QStringList>

namespace MotsClesCV {

// The keyword field split the way the search reads it.
struct Decoupage {
  QString K;             // the words left to search (commas and double blanks removed)
  QString MotsExclus;    // the words written with a leading "-", upper case
  QString PhraseExacte;  // the first text between double quotes, upper case
  QString Expression;    // upper case, brackets spaced, OR as OU; empty without " OU "
};
Decoupage Decouper(const QString &competences);

// Whether one CV text satisfies the expression (and holds the phrase when one is given):
// each word of two characters or more becomes 1 or 0 (found anywhere, case ignored), then
// the digits, OU and brackets are reduced; juxtaposed digits combine as "and". An
// expression that cannot be reduced (unbalanced brackets) answers false.
bool EvaluerExpressionMotsCles(const QString &texte, const QString &phraseExacte,
                               const QString &expression);
// The scan's phrase test: with no OU expression the phrase must stand between blanks;
// with one, any OU part found (or the phrase followed by a blank) passes.
bool PhraseTrouvee(const QString &texte, const QString &phraseExacte, const QString &expression);

// --- word index -------------------------------------------------------------------------
// The form in which the index stores the words of a text (one word or several).
QStringList FormesIndex(const QString &texte);
QString FormeIndex(const QString &mot);
// Whether the index ever stores a word of that form (two to twenty characters, not a
// number): the others can't be looked up there.
bool Indexable(const QString &forme);

// The CV numbers indexed under one stored word, every row read as a list of its own,
// ascending, each once; `lignes` the number of rows. ok false when the query failed.
struct ListeIndex {
  QList<qint64> numeros;
  int lignes = 0;
  bool ok = true;
};
ListeIndex ChercherMot(const QString &forme);
// The CVs indexed under every one of the stored words (ascending), in one query; `manquant`
// tells that one of them is not in the index at all, `presents` how many are. A word the
// index lacks leaves the answer empty, or, with `sansAbsents`, is left out (the CVs indexed
// under every other word; none when no word is present).
struct Intersection {
  QList<qint64> numeros;
  bool manquant = false;
  int presents = 0;
  bool ok = true;
};
Intersection ChercherTousLesMots(const QStringList &formes, bool sansAbsents = false);

// Evaluates a token list on the index: "(" and ")" group, ET/AND intersect, OU/OR unite,
// strictly left to right; any other token is a word, looked up in its stored form. With
// `mode` other than -1 the tokens are plain words and the answer is the union of their
// lists. The numbers come each once, in order of first appearance. ok false when a query
// failed (the answer is then empty).
QList<qint64> RequeteLexique(const QStringList &tokens, int mode, bool *ok = nullptr);

// Numbers as the index writes them ("12 345 6789") and back.
QString EnTexte(const QList<qint64> &numeros);
QList<qint64> DepuisTexte(const QString &liste);

}  // namespace MotsClesCV

#pragma once
// Matching: an offer turned into a candidate search, or a saved search ("FLT-" offer of
// "FILTRES PERSONNALISES") restored, in the search window; and the reverse search of offers
// that suit the candidate on show. The criteria are derived here without a window; Matching
// writes them into the search window through the screen registry and runs it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace MatchingAO {

// Whether a reference names a saved search (its first four characters "FLT-", exact case).
bool EstRechercheEnregistree(const QString &reference);

struct Criteres {
  QString competences;
  QString nbExpMin, nbExpMax;      // "0" and "2" for a junior post, else empty
  bool departementsFixes = false;  // a list of departments given as such
  QString departements;
  int region = -1;     // the region line picked last (-1: none)
  QString secteur;     // the sector line to select (empty: none)
  QList<int> niveaux;  // study-level boxes to tick (1 to 5)
};
// The place text of `lieu`: its search key without "DEPARTEMENT" and "REGION", "IDF" read as
// 75; a single department number written with two digits at least.
QString TexteLieu(const QString &lieu);
// The criteria of an offer row. `regions`: the lines of the search window's region list.
Criteres Deriver(const QVariantMap &ao, const QStringList &regions);

// The keywords of `texte` a search for all of them can find: its words without punctuation,
// each kept in its own spelling when the word index holds it (`connu` answers for an index
// word); "H/F", single letters and words no CV holds are left out. When no word is known (an
// index still empty), the words themselves.
QString MotsCherchables(const QString &texte, const std::function<bool(const QString &)> &connu);
// The index words of the base among `mots` (one statement).
QStringList MotsDeLIndex(const QStringList &mots);

// The caption of the candidate menu after a matching.
QString LegendeMission(const QString &fonction, const QString &reference);

// The offer search text for a candidate: his job title as a lower-case key, and ", " with his
// region or country. `lieu` is what the postal code names ("ILE-DE-FRANCE (75001)").
QString RechercheInverse(const QString &fonction, const QString &lieu);

// The search window reset, filled from offer `numAO` (or its saved criteria) and run; the
// offer becomes the current one for linking and the CV page highlights the keywords.
void Matching(qint64 numAO);

}  // namespace MatchingAO

#pragma once
// The referential editor without its widgets: the tree of the terms of Referentiel (activity,
// family, term), the details of a term, the save, the deletions, the ticks and the one-word
// rebuild of the word index Lexique. Every value reaches the base bound, so a text holding a
// quote saves like any other.
#include <QString>
#include <QStringList>
#include <functional>

namespace ReglesReferentiels {

constexpr int NbSynonymes = 10;

// The family that no one sees in the editor (case counts: "secteur" is shown).
inline const QString &FamilleCachee() {
  static const QString f = QStringLiteral("Secteur");
  return f;
}

// --- the tree ------------------------------------------------------------------------------
enum class Niveau { Activite, Famille, Terme };
struct Noeud {
  Niveau niveau = Niveau::Activite;
  QString cle;     // unique in the tree
  QString texte;   // as shown
  QString parent;  // key of the parent node, empty for an activity
  bool coche = false;
};
struct Arbre {
  QList<Noeud> noeuds;    // in the order they are added
  QStringList activites;  // the activity list, in order
  QStringList familles;   // the family list (the window sorts it)
  bool ok = false;        // false: the table could not be read
};
// The whole table, ordered by activity, family and term; the hidden family left out.
Arbre Charger();

// A term as shown: a number is shown "Valeur <n>".
QString TexteTerme(const QString &terme);
// The term of a shown text: every "Valeur " removed.
QString TermeDuTexte(const QString &texte);
QString CleFamille(const QString &famille, const QString &activite);
QString CleTerme(const QString &cleFamille, const QString &texteAffiche);

// --- reading -------------------------------------------------------------------------------
// The section (Champ) of the first row of the family; false when the family has no row.
bool ChampDeFamille(const QString &famille, QString *champ);
// The first row of Visuel for the family: its section and its activity. False without one.
bool Visuel(const QString &famille, QString *zone, QString *metier = nullptr);
// The first row of the family and the term: its section and its synonyms (trimmed, at most
// ten). False without one.
bool LireTerme(const QString &famille, const QString &terme, QString *champ,
               QStringList *synonymes);

// --- writing -------------------------------------------------------------------------------
struct Fiche {
  QString activite, famille, zone, entite;
  QStringList synonymes;  // the ten rows as typed (missing rows count as empty)
};
enum class Issue {
  Fermer,       // entity, first row and family empty: the editor closes, nothing written
  Incomplete,   // a field is missing: its message comes with it
  Enregistree,  // written (created or updated)
  Echec         // the base refused it (logged)
};
// "Valider": checks the fields (their messages), then creates the row (activity in upper
// case, active) or updates the synonyms and the section of the existing one. A refused write
// is tried once more under the entity followed by " (2)".
Systeme::AvisValeur<Issue> Enregistrer(const Fiche &f);
// The synonyms as stored: the non-empty rows, in order, joined by ",".
QString JoindreSynonymes(const QStringList &lignes);

// Deletes a whole family of an activity, or one term. -1 on failure, else the rows deleted.
int SupprimerFamille(const QString &famille, const QString &activite);
int SupprimerTerme(const QString &famille, const QString &terme, const QString &activite);
// Sets Actif of one term. False on failure.
bool Activer(const QString &activite, const QString &famille, const QString &terme, bool actif);

// --- one-word rebuild of the word index ------------------------------------------------------
// The index form of a typed word: normalised with synonyms, blanks removed, 20 characters.
QString FormeIndex(const QString &saisie);
enum class IssueMot {
  Vide,           // nothing typed
  Efface,         // the word was indexed and its rows were deleted
  Conserve,       // the word was indexed and the user kept it
  AucunCV,        // no CV holds the text ("Aucun CV ne contient ce mot (...)" with it)
  Construit,      // rows written for the CVs that hold the word
  SansMotEntier,  // the text is only inside longer words: nothing written
  Echec,          // a statement failed (logged; the index is as it was)
  Refusee         // right 11 missing: nothing read or written, the refusal text said
};
// The whole operation for `saisie`; `confirmerEffacement` answers the question "Ce mot est
// déjà référencé, l'effacer ?" (true for "Ok"). `lignes` receives the rows written. The index
// is the whole base's, built from every CV, as the full rebuild's: the same right 11.
Systeme::AvisValeur<IssueMot> ReconstruireMot(const QString &saisie,
                                              const std::function<bool()> &confirmerEffacement,
                                              int *lignes = nullptr);

}  // namespace ReglesReferentiels

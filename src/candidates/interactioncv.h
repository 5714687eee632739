#pragma once
// What the mouse does on the candidate tree, apart from any widget: the kinds of node a
// click tells apart, the multiple selection made with Ctrl and Shift, the group of a drag
// and its drop onto a status group (the status written, the nodes moved).
#include <QList>
#include <QString>
#include <functional>

#include "candidates/arbrecv.h"

namespace InteractionCV {

constexpr qint64 FondSelection = 0xC0C0C0;
constexpr qint64 FondNormal = 0xFFFFFF;

enum class Genre {
  FichierNonIntegre,  // under "Non intégrés" (or the root itself)
  FichierProbleme,    // under "Problème integration"
  LanceurWeb,         // "Lancer la recherche...", "Pas de correspondance"
  ResultatWeb,        // a web CV found
  Attente,            // placeholder of a deferred group
  Groupe,
  Candidat,
};
Genre GenreNoeud(const ArbreCV::Noeud *n);
// The number the key spells after its first character (the CV number of "s412"); 0 when
// it does not begin with a digit.
qint64 NumeroNoeud(const ArbreCV::Noeud *n);

// The state a press leaves for the click that follows it.
struct Etat {
  qint64 NumCVGlisse = -1;  // the drag source (node number of the node pressed)
  int EtatTouches = 0;      // 1 Shift, 2 Ctrl, 4 Alt
  bool ClicDroit = false;
  int IndexNoeudAffiche = 0;  // the candidate node last clicked for display
  QString CleNoeudClique;     // the node last clicked
  qint64 NumCVClique = 0;
  QString GroupeCible;    // group under the pointer: the drop's target status
  QString GroupeOrigine;  // group the drag starts from
  QString CVDuGroupe;     // numbers of the group last right-clicked, joined by ","
  QString CleNoeudKO;
};

// Ctrl on a candidate: the candidate shown on the card (when the selection was empty) and
// the pressed one join the selection, painted grey.
void SelectionCtrl(ArbreCV::Arbre &arbre, QString &selection, const ArbreCV::Noeud *presse,
                   qint64 numAffiche, int indexAffiche);
// Shift on a candidate: every leaf between the candidate shown and the pressed one, in
// tree order, joins the selection. When the candidate shown is not in the tree the pressed
// one is selected alone.
void SelectionShift(ArbreCV::Arbre &arbre, QString &selection, const ArbreCV::Noeud *presse,
                    qint64 numAffiche);
// Empties the selection and paints every node white.
void EffacerSelection(ArbreCV::Arbre &arbre, QString &selection);
// The numbers of the direct leaf children of the groups bearing `groupe`'s text, "Attente,"
// left out.
QString CVDuGroupe(const ArbreCV::Arbre &arbre, const ArbreCV::Noeud *groupe);

// The group under the pointer: the parent's text, or the node's own without a parent.
QString GroupeSous(const ArbreCV::Noeud *n);
// Whether a node text names a status group of the tree (not a file, web or search root).
bool EstGroupeStatut(const ArbreCV::Arbre &arbre, const QString &texte);

// The numbers a drop moves: the dragged one then the selection ("412 12 15 ").
QList<qint64> NumerosDepot(qint64 glisse, const QString &selection);
// Moves candidate node "s"+numero under the node keyed `groupe`; false when the candidate
// or the group is not in the tree (the caller rebuilds).
bool DeplacerNoeudCV(ArbreCV::Arbre &arbre, qint64 numero, const QString &groupe);

// The drop onto a status group: writes the status of every number (one statement with bound
// values), empties the list caches (shared by every user of the base) and moves the nodes;
// `reconstruire` runs when a move fails. Refuses a target that is no status group and,
// without right 1, a drop onto "CV supprimés" (the message says why). False when nothing
// was written.
bool Deposer(ArbreCV::Arbre &arbre, const QList<qint64> &numeros, const QString &cible,
             const std::function<void()> &reconstruire);

}  // namespace InteractionCV

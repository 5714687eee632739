#pragma once
// The panes of the candidate screen that other work provides: the job-offer pane (offer
// tree, its filters and the candidates' links to offers) and the candidate card. The
// providers bind these operations at start-up; unbound, the screen shows an empty pane and
// goes on without offers or card.
#include <QString>

#include "common/operation.h"

class QWidget;

namespace VoletsCV {

// --- offer pane (CadreAO) ------------------------------------------------------------------
// Creates the pane inside `parent` (nullptr: none, the screen shows an empty frame).
extern Operation<QWidget *(QWidget *parent)> CreerVoletAO;
// Rebuilds the offer tree under its filters.
extern Operation<void()> InitListeAO;
// Resets the offer pane: search emptied, default filters, tree rebuilt.
extern Operation<void()> ToutAfficherAO;
extern Operation<void()> ChargerUtilisateursAO;
extern Operation<void()> InitGroupesAffectation;
// The candidates linked to an offer (not rejected) and those pre-selected, each number
// between blanks (" 12 45 ").
struct Affectations {
  QString affectations, pressenties;
};
extern Operation<Affectations()> ChargerAffectations;
// Whether the offer tree holds a node.
extern Operation<bool()> ExisteNoeudAO;
// The screen closes: the pane keeps its state for the next run (listeao.txt).
extern Operation<void()> FermerVoletAO;
// The screen loads: the pane takes back the state kept at the last close; false when that
// gave no node.
extern Operation<bool()> RestaurerVoletAO;
// A candidate was shown on the card: the pane marks his offers.
extern Operation<void(qint64 num)> MarquerOffresCV;

// --- candidate card (PageCV) ---------------------------------------------------------------
// Creates the card inside `parent` (nullptr: none).
extern Operation<QWidget *(QWidget *parent)> CreerCarte;
// Shows candidate `num` on the card; false when it was refused or not found.
extern Operation<bool(qint64 num)> AfficherCarte;
// Saves the card's editable fields when they changed since shown or saved.
extern Operation<void()> EnregistrerCarteSiModifiee;
// Clears the card.
extern Operation<void()> EffacerCarte;
// Shows a file (a CV not integrated) or "about:blank" (empty path) in the card's page.
extern Operation<void(const QString &chemin)> AfficherFichierCarte;

// --- web CV search -------------------------------------------------------------------------
// Searches CV sites for the keywords and the place and adds the results under the root node
// keyed `cleRacine` of the candidate tree.
extern Operation<void(const QString &motsCles, const QString &lieu, const QString &cleRacine)>
    RechercherCVWeb;
// Shows the web CV at `adresse` on the card.
extern Operation<void(const QString &adresse)> AfficherCVWeb;

}  // namespace VoletsCV

#pragma once
// Work of later screens that the offer screens hand on, bound at start-up by their providers.
// Unbound, a call logs once and does nothing.
#include <QString>

#include "common/operation.h"

namespace ServicesAO {

// The company screen's registry name and the template of a CV proposed to a client.
QString EcranSocietes();
QString ModelePropositionCV();

// The mail of a category's template proposed for a candidate who enters it (the composer
// opens on the template when the category names one).
extern Operation<void(qint64 numCV, const QString &categorie)> ProposerCourrierGroupe;
// A job-board search for `mots` near `lieu`, its results added under the board node keyed
// `cleTableau` of the offer tree.
extern Operation<void(const QString &mots, const QString &lieu, const QString &cleTableau)>
    RechercherOffresWeb;
// A web offer read from its address into a fresh job-offer card.
extern Operation<void(const QString &adresse)> AfficherOffreWeb;

}  // namespace ServicesAO

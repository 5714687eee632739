#pragma once
// What the offer menu of the offer tree does to an offer, without a window: duplicate (with
// or without its candidates), close, delete, and the queries of the lists it prints.
#include <QList>
#include <QString>

#include "common/filtre.h"

namespace OperationsAO {

// Copies offer `num` (every column but its number) as a new offer whose reference is "AO-"
// and the new number, with its candidates as "Pressentis" when `avecLiens`; one transaction.
// Returns the new number, 0 when nothing was written.
qint64 Dupliquer(qint64 num, bool avecLiens);
// The remark a close appends: CR LF, today, " Clos par " and the user.
QString RemarqueCloture();
// Sets the offer "Clos" and appends the remark (to a null remark as to an empty one).
bool Clore(qint64 num);
// Deletes the offer and its links in one transaction (journal events and documents stay),
// through the one deletion of an offer (ModAO::SupprimerOffre, which checks the right to
// delete: without it `erreur` receives the refusal text and nothing is deleted).
bool Supprimer(qint64 num, QString *erreur = nullptr);
// "Liste synthétique des postes": the offers listed in the tree that the user may see, newest
// first; empty when none.
Filtre RequeteListe(const QList<qint64> &numeros);
// "Imprimer la liste" of an offer's category of candidates: those linked to offer `numAO`
// under `categorie` that the user may see (Visibilite::Candidats), by name.
Filtre RequeteCandidatsCategorie(qint64 numAO, const QString &categorie);
// Number of offers per owner, of the offers the user may see.
Filtre RequeteNombreParUtilisateur();

}  // namespace OperationsAO

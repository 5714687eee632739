#pragma once
// Which offers the candidate screen's offer pane lists: the offer condition (a date period or
// the owners ticked, one at a time), the owners offered in the filter menu, and the export of
// the user's offers. Every value is bound; dates come from the clock.
#include <QString>
#include <QStringList>

#include "common/filtre.h"

namespace FiltresAO {

// The four date entries of the filter menu.
enum class Periode {
  Derniers5Jours,  // created in the last six days ("5 derniers jours")
  Moins30,         // created less than 30 days ago
  Moins60,         // created less than 60 days ago
  Limite5Jours     // open, deadline within six days
};
// The condition of a date entry. On the local base a period counts from now; on the shared
// server from midnight, as its preset date filters do.
Filtre FiltreDate(Periode p);

// The owner condition of the ticked entries: entry 0 ("Tous / Sans Resp.") stands for "Tous"
// and for no owner; `noms` are the captions of the other entries ticked. Nothing ticked gives
// a condition no usual owner meets ("1").
Filtre FiltreUtilisateurs(bool tousSansResp, const QStringList &noms);

// The first condition of the pane: offers not closed, of the user, or of "Tous" and no owner
// when he has no service, or of the owners whose name begins with his service.
Filtre FiltreInitial(const QString &utilisateur, const QString &service);

// The owners of the filter menu: distinct AO owners but "Tous" and none, those whose offers
// the user may see (Visibilite), two characters or more, as proper names, in the order
// read. `ok` is false when the read failed (logged under "Charger utilisateurs AO").
QStringList Proprietaires(bool *ok = nullptr);

// The export of the offers of "Tous", of the user and of the owners beginning with his
// service (every owner when he has none), those he may see.
Filtre RequeteExport(const QString &utilisateur, const QString &service);

}  // namespace FiltresAO

#pragma once
// The base the print tests read. Rows are written in a fixed order so that both engines give
// them the same numbers:
// Companies: 1 "Pelmatic & fils" (owner Paul, two contacts, finance, 3 events), 2 "Azurine <SA>"
// (no town, no contact, no owner, 4 events), 3 "Écluse" (owner "VENTE-Nord", 21 events),
// 4 "Orphée" (owner Zoé of another service), 5 "Sans rien" (owner Null).
// Offers: 1 of company 1 with 25 candidates (10 "Pressentis"), 2 of company 2 with none,
// 3 of company 4 (open, Paul), 4 closed, 5 created 91 days ago, 6 of user Zoé, 7 of "Tous"
// with a long text.
// Candidates: 1 to 25; candidate 1 is linked to offer 2 twice.
#include <QDateTime>
#include <QString>

namespace SemisImpression {

bool semer(QString *erreur);
QDateTime dh(int a, int m, int j, int h = 0, int mi = 0, int s = 0);

}  // namespace SemisImpression

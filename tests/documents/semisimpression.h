#pragma once
// The base the print tests read. Rows are written in a fixed order so that both engines give
// them the same numbers:
// Companies: 1 "Pelmatic & fils" (owner Paul, two contacts, finance, 3 events), 2 "Azurine <SA>"
// (no town, no contact, no owner, 4 events), 3 "Écluse" (owner "VENTE-Nord", 21 events),
// 4 "Orphée" (owner Zoé of another service, no event), 5 "Sans rien" (Paul's two undated
// tasks, one done).
// Events of Paul in the week of Monday 16 March 2026: 1 a planned meeting (16, 14:30), 2 a call
// recorded at midnight (16), 3 an offer link (17), 4 lower-case "référence interne" (18), 5 a
// quote (19), 8 one without company (Sunday 22); 6 of "Tous" and 7 of Zoé on the 16th.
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

#pragma once
// The mail proposed when a candidate is put into a group of a job offer: each group of the
// setting "ListeGroupes" ("group;template|group;template|...") may name an e-mail template; the
// composer then comes forward on it, addressed to the candidate's contact, or with no recipient
// for a template meant for a client (its name marks it so). Nothing is ever sent by itself.
#include <QString>

namespace ModTamsrow {

void ProposerCourrierGroupe(qint64 numCV, const QString &categorie);

// The template a group names in a group list text (the last matching slot), "" when none.
QString ModeleDuGroupe(const QString &listeGroupes, const QString &categorie);

}  // namespace ModTamsrow

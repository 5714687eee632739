#pragma once
// Candidate statuses without the window: the rules a new status name follows, its place in
// the status menu, and the statements that give a status to candidates, rename a status over
// the whole base, change the status of every candidate of a condition, list the statuses and
// print a group. Every status and number is bound.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/filtre.h"

namespace StatutsCV {

// A typed new status is refused when the number its start reads as (leading blanks skipped,
// 0 when it starts with none) is above 0; a new group name when that number is not 0.
bool NomRefuse(const QString &nom);
bool NouveauNomGroupeRefuse(const QString &nom);
// The stored form of a typed new status: commas become blanks, the first character in upper
// case and all the others in lower case.
QString NomNouveauStatut(const QString &saisie);
// The status menu with `nom` added just before its former last item.
QStringList InsererDansMenu(const QStringList &menu, const QString &nom);

// How a change of status ended.
struct Bilan {
  bool ok = true;
  QString erreur;    // French text for the user when !ok
  int modifies = 0;  // candidates written
};

// Whether the current user may give `statut` (the deleted status needs right 1); when not,
// the user is told why.
bool StatutPermis(const QString &statut);
// Gives `statut` to the candidates `nums` (one statement).
Bilan Donner(const QList<qint64> &nums, const QString &statut);
// Gives `nouveau` to every candidate of the base holding `ancien`.
Bilan Renommer(const QString &ancien, const QString &nouveau);
// Gives `statut` to every candidate `condition` selects (every candidate when it is empty),
// in one transaction.
Bilan DonnerSelon(const Filtre &condition, const QString &statut);

// The candidate's own company row (0 when unknown).
qint64 NumSocCandidat(qint64 num);
// The distinct statuses of the base in ascending order, joined by CRLF ("" when none or when
// the statement fails).
QString ListeStatuts();

// The print of a group: the candidates `condition` selects that the user may see
// (Visibilite::Candidats).
Filtre RequeteExtraire(const Filtre &condition);
// The candidates of a group the tree cannot name by a condition: its loaded candidates
// `nums`, or, with none loaded (a deferred group) in the status grouping, every candidate
// holding status `statut`; nobody otherwise.
Filtre ConditionGroupe(const QList<qint64> &nums, const QString &statut, bool groupeStatut);
// The numbers of a list joined by "," or by blanks ("12,15" or "12 15 "), non-numbers and
// repeats dropped, in their order.
QList<qint64> Numeros(const QString &texte);
// "<colonne> IN (?, ...)" over `nums` ("<colonne> = -1", nobody, when empty).
Filtre ParmiNumeros(const QList<qint64> &nums, const QString &colonne = QStringLiteral("Num"));

}  // namespace StatutsCV

#pragma once
// The pick lists of the job-offer card: seven fields share one pop-up list opened by a small
// image that follows the last of them to get the focus. Fixed lists, the shipped sectors, the
// values already used in the offers, or the users. Sizes are in twips.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ListesAO {

// The seven fields served, in the order the list's field is looked for.
const QStringList &ChampsServis();
// The fixed entries of a field (TypeAO, EtatAO, TypeContrat; DomaineAO: the sectors); empty
// for the others.
QStringList ListeFixe(const QString &champ);
// The 24 activity sectors shipped with the program, in their order.
const QStringList &Secteurs();
// The field served by a list whose top is `hautListe`, given the tops of the seven fields
// (name, top): the one whose top lies 205 twips above the list, within 50; "" when none.
QString ChampServi(int hautListe, const QList<QPair<QString, int>> &hautsChamps);

constexpr int MaxEntreesBase = 300;  // the 301st read ends the list
struct Entrees {
  QStringList valeurs;
  bool complete = true;  // false when the read stopped (error or the 301st entry)
};
// The values of `champ` read from the base: the users but "Systeme" for Utilisateur (then the
// user's service when set, and "Tous"), else the distinct values of that AO column, sorted;
// null and empty values left out.
Entrees ValeursBase(const QString &champ, const QString &monService);
// Every entry the list shows for `champ`.
QStringList Valeurs(const QString &champ, const QString &monService);
// Height of a list of `n` entries: 200 per entry plus 200, at most 3000.
int HauteurListe(int n);

}  // namespace ListesAO

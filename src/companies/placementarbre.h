#pragma once
// Where one company stands in a company tree already built (companies/arbresocietes.h),
// without building it again: the rows a build with the same inputs would read for it (one
// for the company modes, one per contact in the contacts mode), with their group, caption
// and the values the build orders them by. The tree control (ListeSocietes::PlacerSociete)
// puts them in place, so that a new or renamed company shows at once in a tree of 50,000.
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <utility>

#include "companies/arbresocietes.h"

namespace ArbreSocietes {

struct Rang {
  QString cleFeuille;  // "s" + Num, or "s" + NumSoc + " " + Contacts.Num in mode 3
  QString texte;
  QString cleGroupe;     // the group key of the row pass
  QString cleCompte;     // the group key of the count pass; empty when it makes none
  QString pays;          // the region mode's country
  QVariantList tri;      // the values the build sorts the rows by, in order
  bool lue = false;      // read by such a build (its search, filter, visibility): counted
  bool visible = false;  // and shown (the function filter of the contacts mode)
  bool fonction = true;  // the contact's function matches the tree's (mode 3)
};

// Whether a build from `e` counts its groups first (modes 1 to 3, no search, no filter;
// `filtreEfface`: that build dropped a candidate condition from its filter).
bool AvecComptage(const Entrees &e, bool filtreEfface = false);

// The rows of company `num` in a tree built from `e` (`filtreEfface`: that build dropped a
// candidate condition from its filter). Empty when the company is not in the base (or is a
// candidate's private company, which no tree shows), or, in mode 3, has no contact.
QList<Rang> RangsSociete(const Entrees &e, bool filtreEfface, qint64 num);

// The row pass's group key of a company row (`ligne`: its Societes columns); empty in mode 3,
// where contacts make the groups.
QString CleGroupeSociete(int mode, const QVariantMap &ligne);

// The count pass's group key of a contact named `nom` in the contacts mode.
QString CleCompteContact(const QString &nom);

// The count pass's group key of a company row as last read (`ligne`: its Societes columns);
// empty in mode 3 and when the row makes no counted group.
QString CleCompteSociete(int mode, const QVariantMap &ligne);

// The caption a build that counts its groups first gives the category group keyed `cle`
// (mode 1): of the categories stored for the companies it counts there, the first in
// GroupeAvant's order, so that several spellings give one text on both engines. Empty when
// none is left, or for " N.C.".
QString LibelleCategorie(const QString &cle);

// The values the build sorts by, of the row behind leaf key `cle` (read from the base); empty
// when that row is gone or the key names no row.
QVariantList TriDeCle(int mode, const QString &cle);

// The columns `colonnes` of company `num` as the base holds them now; empty when it is gone.
QVariantMap LigneArbre(qint64 num, const QStringList &colonnes);
// The company (NumSoc) of each of the rows `nums` of `table` (Contacts, Evenements...) as they
// stand now: (row, company) pairs; rows gone are left out.
QList<std::pair<qint64, qint64>> SocietesDesFiches(const QString &table, const QList<qint64> &nums);
// The companies of those rows, each once; none that is not a company (0, negative).
QList<qint64> NumSocDe(const QString &table, const QList<qint64> &nums);

// The base's order of two rows' sort values: negative, 0 or positive; a null value first.
int ComparerTri(const QVariantList &a, const QVariantList &b);

}  // namespace ArbreSocietes

#pragma once
// The nodes of the company tree, apart from any widget.
//
// Two levels: groups (roots) and their children. Keys are unique without regard to case; a
// node whose key is taken, or whose parent is missing, is not added. Removing a node removes
// its children. Nodes keep the order they were added in ("node order").
//
// Keys: a group is keyed and captioned by its group key; a company leaf "s" + Societes.Num; a
// contact leaf "s" + NumSoc + " " + Contacts.Num; a large group's placeholder "s" + group key.
#include <QHash>
#include <QList>
#include <QString>

namespace ArbreSocietes {

// Pictures of the tree's image list.
constexpr int ImageSociete = 2;  // company or contact
constexpr int ImageGroupe = 6;
// Colours as 0xBBGGRR (red in the lowest byte).
constexpr int CouleurGroupe = 0xDD7755;
constexpr int CouleurClients = 0x80FF;
constexpr int CouleurPrives = 0xA000;
constexpr int CouleurCorbeille = 0xA0A0A0;
constexpr int CouleurFondFiche = 0xEEEEEE;  // back colour of the company on the card
constexpr int CouleurDefaut = -1;           // the tree's own text colour

struct Noeud {
  QString cle;
  QString texte;
  int parent = -1;  // index of the parent in the list, -1 for a root
  int image = 0;    // 0: no picture
  int couleur = CouleurDefaut;
  bool gras = false;
  bool surligne = false;  // back colour CouleurFondFiche
  int enfants = 0;        // number of children
};

}  // namespace ArbreSocietes

// Tens of thousands in one list: moved as bytes when the list grows.
Q_DECLARE_TYPEINFO(ArbreSocietes::Noeud, Q_RELOCATABLE_TYPE);

namespace ArbreSocietes {

class Arbre {
 public:
  // Index of the new node, -1 when the key is taken (or empty).
  int ajouterRacine(const QString &cle, const QString &texte, int image);
  // Adds a child to the node keyed `cleParent` (found without regard to case); -1 when that
  // parent is missing or the key is taken.
  int ajouterEnfant(const QString &cleParent, const QString &cle, const QString &texte, int image);
  // The same under the live node of index `parent`.
  int ajouterEnfant(int parent, const QString &cle, const QString &texte, int image);
  // Index of the live node keyed `cle` (case ignored), -1 when none.
  int chercher(const QString &cle) const;
  // Removes the node keyed `cle` with its children; false when there is none.
  bool supprimer(const QString &cle);

  Noeud &noeud(int index) { return m_noeuds[index]; }
  const Noeud &noeud(int index) const { return m_noeuds.at(index); }
  // Live nodes.
  int nombre() const { return m_vivants; }
  // The live nodes in node order, parents given as indexes in that list, children counted.
  QList<Noeud> noeuds() const;

 private:
  int ajouter(int parent, const QString &cle, const QString &texte, int image);
  // The place of `cle` in its table, made when absent (`*nouvelle` then says so).
  int *place(const QString &cle, bool *nouvelle);

  QList<Noeud> m_noeuds;
  QList<bool> m_supprime;
  QHash<QString, int> m_parCle;  // key in lower case -> index
  // A company's key ("s" and its number, without leading zero) by its number: a tree holds
  // tens of thousands. Numbers below kNumerosDirects are looked up by position (-1: none),
  // larger ones hashed.
  static constexpr qint64 kNumerosDirects = qint64(1) << 21;
  QList<int> m_parNumeroDirect;
  QHash<qint64, int> m_parNumero;
  int m_vivants = 0;
};

// A key as the tree compares it.
QString CleComparee(const QString &cle);

}  // namespace ArbreSocietes

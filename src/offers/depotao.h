#pragma once
// Linking candidates to an offer by a drop on the offer tree, without a window: where the
// drop lands (offer, category), which candidates it carries, the question asked, and the
// links with their journal lines written candidate by candidate.
#include <QList>
#include <QString>

namespace DepotAO {

// A node of the tree as the drop sees it (empty key: none).
struct InfoNoeud {
  QString cle, texte;
};
struct Cible {
  qint64 numAO = 0;
  QString texteOffre;  // the offer node's text: the offer's label in the journal
  QString categorie;   // without its count; empty: not a drop target
};
// A candidate node gives its category (parent) and offer (grandparent), a category node
// itself and its parent, an offer node "Pressentis"; anything else no category.
Cible ResoudreCible(const InfoNoeud &noeud, const InfoNoeud &parent, const InfoNoeud &grandParent);

// The candidates a drop carries: the selection followed by the pending number, each number
// once in order of first appearance (non-numeric items dropped).
QList<qint64> Numeros(const QString &selection, const QString &pendant);
// The numbers joined by single blanks.
QString Joindre(const QList<qint64> &numeros);

// "confirmez-vous l'affectation de(s) n CV sur ce poste :" CR LF "<offer> ?"
QString Question(int nombre, const QString &texteOffre);

struct Candidat {
  qint64 num = 0, numSoc = 0;
  QString nom, prenom, fonction;
  bool ecrit = false;  // the link and its journal line were written
};
// Links each candidate read (in the order the base gives them) under the category of the
// offer: the journal line (line breaks of the category as blanks) and the link row of one
// candidate stand or fall together. Candidates not in the base are left out.
QList<Candidat> Lier(const QList<qint64> &numeros, qint64 numAO, const QString &libelle,
                     const QString &categorie);

}  // namespace DepotAO

/*
 * Keeps a tree of keyed nodes in three structures that must change together: m_noeuds owns the
 * nodes in order of addition, m_cles finds them by key, and the child lists with m_racines give
 * the shape through plain pointers. A node's rang is its position among its siblings from 0, its
 * index its place in m_noeuds from 1. An observer hears of each change, before and after for
 * additions and removals; during a batch it hears only one reset around the whole.
 */
#include "candidates/arbrecv.h"

#include <QSet>
#include <algorithm>

namespace ArbreCV {

// An empty parent key means a root node, but an unknown one adds nothing and returns null.
Noeud *Arbre::ajouter(const QString &cleParent, const QString &cle, const QString &texte,
                      int image) {
  Noeud *parent = nullptr;
  if (!cleParent.isEmpty()) {
    parent = m_cles.value(cleParent);
    if (!parent) return nullptr;
  }
  return ajouter(parent, cle, texte, image);
}

// Keys are unique across the whole tree, not just among siblings; an empty or taken key is refused
// before the observer hears anything.
Noeud *Arbre::ajouter(Noeud *parent, const QString &cle, const QString &texte, int image) {
  if (cle.isEmpty() || m_cles.contains(cle)) return nullptr;
  QList<Noeud *> &liste = parent ? parent->enfants : m_racines;
  const int rang = int(liste.size());
  const bool dire = m_observateur && !m_lot;
  if (dire) m_observateur->avantAjout(parent, rang, rang);
  auto n = std::make_unique<Noeud>();
  n->cle = cle;
  n->texte = texte;
  n->image = image;
  n->parent = parent;
  n->rang = rang;
  n->index = int(m_noeuds.size()) + 1;
  // Taken before the move empties n. The address stays good when the vector grows, since the
  // vector moves only the owning pointers.
  Noeud *p = n.get();
  m_noeuds.push_back(std::move(n));
  m_cles.insert(cle, p);
  liste.append(p);
  if (dire) m_observateur->apresAjout();
  return p;
}

// Works in two passes because the observer must be told the exact range before the first
// insertion. Empty keys, keys already in the tree and repeats within the list are skipped, the
// first of the repeats winning.
int Arbre::ajouterEnfants(Noeud *parent, const QList<NouveauNoeud> &noeuds) {
  QList<const NouveauNoeud *> retenus;
  QSet<QString> vus;
  for (const NouveauNoeud &nn : noeuds)
    if (!nn.cle.isEmpty() && !m_cles.contains(nn.cle) && !vus.contains(nn.cle)) {
      vus.insert(nn.cle);
      retenus.append(&nn);
    }
  if (retenus.isEmpty()) return 0;
  QList<Noeud *> &liste = parent ? parent->enfants : m_racines;
  const int premier = int(liste.size());
  const bool dire = m_observateur && !m_lot;
  // With 3 children present and 2 nodes retained, the range announced is 3 to 4.
  if (dire) m_observateur->avantAjout(parent, premier, premier + int(retenus.size()) - 1);
  for (const NouveauNoeud *nn : retenus) {
    auto n = std::make_unique<Noeud>();
    n->cle = nn->cle;
    n->texte = nn->texte;
    n->image = nn->image;
    n->couleur = nn->couleur;
    n->gras = nn->gras;
    n->parent = parent;
    n->rang = int(liste.size());
    n->index = int(m_noeuds.size()) + 1;
    Noeud *p = n.get();
    m_noeuds.push_back(std::move(n));
    m_cles.insert(p->cle, p);
    liste.append(p);
  }
  if (dire) m_observateur->apresAjout();
  return int(retenus.size());
}

bool Arbre::retirer(const QString &cle) {
  Noeud *n = m_cles.value(cle);
  if (!n) return false;
  const bool dire = m_observateur && !m_lot;
  // Told while the node is still in place, so the observer can still read it and its rank.
  if (dire) m_observateur->avantRetrait(n->parent, n->rang);
  // The node and its descendants leave the key table, then the order.
  QSet<const Noeud *> partants;
  QList<Noeud *> pile{n};
  while (!pile.isEmpty()) {
    Noeud *x = pile.takeLast();
    partants.insert(x);
    m_cles.remove(x->cle);
    pile += x->enfants;
  }
  QList<Noeud *> &freres = n->parent ? n->parent->enfants : m_racines;
  freres.removeAt(n->rang);
  for (int i = n->rang; i < freres.size(); ++i) freres[i]->rang = i;
  // A parent is added before its children, so no descendant stands earlier in m_noeuds than the
  // node itself and the sweep can start there.
  const int premier = n->index - 1;
  // Destroys the nodes, so pointers to them, n included, are dead from here on. Removing node 2
  // and its child 4 out of five leaves 1, 3 and 5, which renumeroter turns into 1, 2 and 3.
  m_noeuds.erase(
      std::remove_if(m_noeuds.begin() + premier, m_noeuds.end(),
                     [&](const std::unique_ptr<Noeud> &x) { return partants.contains(x.get()); }),
      m_noeuds.end());
  renumeroter(premier);
  if (dire) m_observateur->apresRetrait();
  return true;
}

// Every node pointer handed out earlier becomes invalid.
void Arbre::vider() {
  const bool dire = m_observateur && !m_lot;
  if (dire) m_observateur->debutReinitialisation();
  m_racines.clear();
  m_cles.clear();
  m_noeuds.clear();
  if (dire) m_observateur->finReinitialisation();
}

// An index holds only until the next removal, which shifts the later ones down.
Noeud *Arbre::parIndex(int index) const {
  if (index < 1 || index > int(m_noeuds.size())) return nullptr;
  return m_noeuds[size_t(index - 1)].get();
}

const QList<Noeud *> &Arbre::enfants(const Noeud *parent) const {
  return parent ? parent->enfants : m_racines;
}

// Takes a position in m_noeuds counted from 0, not an index.
void Arbre::renumeroter(int depuis) {
  for (size_t i = size_t(qMax(0, depuis)); i < m_noeuds.size(); ++i)
    m_noeuds[i]->index = int(i) + 1;
}

void Arbre::signalerModif(const Noeud *n) {
  if (m_observateur && !m_lot) m_observateur->modifie(n);
}

// Like the setters below, ignores a null node and stays silent when the value is already the one
// asked for, sparing the observer needless updates.
void Arbre::deplier(Noeud *n, bool deplie) {
  if (!n || n->deplie == deplie) return;
  n->deplie = deplie;
  signalerModif(n);
}
void Arbre::definirCouleur(Noeud *n, qint64 couleur) {
  if (!n || n->couleur == couleur) return;
  n->couleur = couleur;
  signalerModif(n);
}
void Arbre::definirFond(Noeud *n, qint64 fond) {
  if (!n || n->fond == fond) return;
  n->fond = fond;
  signalerModif(n);
}
void Arbre::definirGras(Noeud *n, bool gras) {
  if (!n || n->gras == gras) return;
  n->gras = gras;
  signalerModif(n);
}
void Arbre::definirImage(Noeud *n, int image) {
  if (!n || n->image == image) return;
  n->image = image;
  signalerModif(n);
}
void Arbre::definirTexte(Noeud *n, const QString &texte) {
  if (!n || n->texte == texte) return;
  n->texte = texte;
  signalerModif(n);
}

// Batches nest: only the outermost opening starts the reset, and only its matching finLot ends it.
void Arbre::debutLot() {
  if (m_lot++ == 0 && m_observateur) m_observateur->debutReinitialisation();
}

void Arbre::finLot() {
  // A closing without an opening is ignored, which keeps the counter from going negative and
  // silencing later notifications.
  if (m_lot == 0) return;
  if (--m_lot == 0 && m_observateur) m_observateur->finReinitialisation();
}

}  // namespace ArbreCV

#pragma once
// The candidate tree as data: its nodes in the order they were added, each with a key that is
// unique in the tree, a text, a picture number, a text colour and a bold flag. A node's index
// is its place in that order, from 1; removing nodes moves the later ones down. The screen
// shows the tree through a model (modelelistecv.h); the build, the cache file and the other
// candidate commands work on this class alone, with or without a window.
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace ArbreCV {

// Colours are Windows colour numbers (&HBBGGRR&: red in the lowest byte).
constexpr qint64 CouleurDefaut = -1;  // the tree's own text colour
constexpr qint64 CouleurGroupe = 0xDD7755;
constexpr qint64 CouleurSupprime = 0xA0A0A0;
constexpr qint64 CouleurSalarie = 0x5577DD;
constexpr qint64 CouleurRouge = 0x0000FF;
constexpr qint64 CouleurEchec = 0x006AFF;  // RGB(255, 106, 0)
constexpr qint64 CouleurInternet = 0x770099;

// Picture numbers of the candidate tree.
enum Image : int {
  ImageAucune = 0,
  ImageCandidat = 2,
  ImageGroupe = 6,
  ImageScore1 = 11,  // every scored word found
  ImageScore2 = 12,  // found early or more than once
  ImageSalarie = 16,
  ImageInternet = 18,
  ImageDossier = 20,
  ImageAffecte = 21,
  ImagePreselectionne = 22,
};

struct Noeud {
  QString cle;
  QString texte;
  int image = ImageAucune;
  qint64 couleur = CouleurDefaut;
  qint64 fond = CouleurDefaut;  // background (a multiple selection paints it)
  bool gras = false;
  bool deplie = false;  // expanded
  Noeud *parent = nullptr;
  QList<Noeud *> enfants;  // in the order they were added
  int index = 0;           // 1 = first node added
  int rang = 0;            // place among its parent's children, from 0
};

// What a view of the tree needs to hear (the model of the screen).
class Observateur {
 public:
  virtual ~Observateur() = default;
  // Many changes at once (a whole build): the view reads the tree again at the end.
  virtual void debutReinitialisation() = 0;
  virtual void finReinitialisation() = 0;
  // Children premier..dernier (ranks) are about to be / have been added under parent
  // (nullptr for the top level).
  virtual void avantAjout(const Noeud *parent, int premier, int dernier) = 0;
  virtual void apresAjout() = 0;
  virtual void avantRetrait(const Noeud *parent, int rang) = 0;
  virtual void apresRetrait() = 0;
  virtual void modifie(const Noeud *noeud) = 0;
};

// One node to add (see Arbre::ajouterEnfants).
struct NouveauNoeud {
  QString cle, texte;
  int image = ImageAucune;
  qint64 couleur = CouleurDefaut;
  bool gras = false;
};

class Arbre {
 public:
  Arbre() = default;
  Arbre(const Arbre &) = delete;
  Arbre &operator=(const Arbre &) = delete;

  void definirObservateur(Observateur *o) { m_observateur = o; }

  // Adds a node under the node keyed `cleParent` (the top level when empty). nullptr when the
  // key is taken or empty, or the parent does not exist: nothing is added then.
  Noeud *ajouter(const QString &cleParent, const QString &cle, const QString &texte,
                 int image = ImageAucune);
  Noeud *ajouter(Noeud *parent, const QString &cle, const QString &texte, int image = ImageAucune);
  // Adds several children at the end of `parent` in one step (a page of candidates);
  // those whose key is taken are left out. Returns how many were added.
  int ajouterEnfants(Noeud *parent, const QList<NouveauNoeud> &noeuds);
  // Removes the node and everything under it; false when there is no such node.
  bool retirer(const QString &cle);
  void vider();

  Noeud *noeud(const QString &cle) const { return m_cles.value(cle); }
  bool existe(const QString &cle) const { return m_cles.contains(cle); }
  // 1 to nombre(); nullptr outside.
  Noeud *parIndex(int index) const;
  int nombre() const { return int(m_noeuds.size()); }
  const QList<Noeud *> &racines() const { return m_racines; }
  // Children of `parent`, or the top level for nullptr.
  const QList<Noeud *> &enfants(const Noeud *parent) const;

  // Changes that a view shows.
  void deplier(Noeud *n, bool deplie);
  void definirCouleur(Noeud *n, qint64 couleur);
  void definirFond(Noeud *n, qint64 fond);
  void definirGras(Noeud *n, bool gras);
  void definirImage(Noeud *n, int image);
  void definirTexte(Noeud *n, const QString &texte);

  // Between debutLot() and finLot() nothing is told node by node: the view is told to read
  // the whole tree again at the end (nested calls count).
  void debutLot();
  void finLot();
  bool enLot() const { return m_lot > 0; }

 private:
  void renumeroter(int depuis);
  void signalerModif(const Noeud *n);

  std::vector<std::unique_ptr<Noeud>> m_noeuds;  // order of addition
  QHash<QString, Noeud *> m_cles;
  QList<Noeud *> m_racines;
  Observateur *m_observateur = nullptr;
  int m_lot = 0;
};

}  // namespace ArbreCV

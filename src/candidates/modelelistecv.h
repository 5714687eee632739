#pragma once
// The candidate tree shown in a tree view: a model over ArbreCV::Arbre that reads more
// candidates of a group (fetchMore) when the view opens it or scrolls to its end, and the
// view that asks for them.
#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>

#include "candidates/arbrecv.h"

namespace ArbreCV {
class Constructeur;
}

class ModeleListeCV : public QAbstractItemModel, public ArbreCV::Observateur {
  Q_OBJECT
 public:
  enum Roles {
    RoleCle = Qt::UserRole + 101,  // the node's key
    RoleImage,                     // its picture number
    RoleIndex,                     // its index in the tree (1 = first added)
  };

  // `constructeur` reads the pages of the groups (may be null: nothing more to read).
  ModeleListeCV(ArbreCV::Arbre &arbre, ArbreCV::Constructeur *constructeur,
                QObject *parent = nullptr);
  ~ModeleListeCV() override;

  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  bool hasChildren(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool canFetchMore(const QModelIndex &parent) const override;
  void fetchMore(const QModelIndex &parent) override;

  ArbreCV::Noeud *noeud(const QModelIndex &index) const;
  QModelIndex indexDe(const ArbreCV::Noeud *noeud) const;
  ArbreCV::Arbre &arbre() const { return m_arbre; }

  // The picture of a picture number (drawn once).
  static QIcon Image(int numero);
  // A Windows colour number (&HBBGGRR&) as a colour.
  static QColor Couleur(qint64 couleur);

 signals:
  // A node's expanded state changed in the tree (the view follows).
  void depliementChange(const QModelIndex &index, bool deplie);

 private:
  void debutReinitialisation() override;
  void finReinitialisation() override;
  void avantAjout(const ArbreCV::Noeud *parent, int premier, int dernier) override;
  void apresAjout() override;
  void avantRetrait(const ArbreCV::Noeud *parent, int rang) override;
  void apresRetrait() override;
  void modifie(const ArbreCV::Noeud *noeud) override;

  ArbreCV::Arbre &m_arbre;
  ArbreCV::Constructeur *m_constructeur;
  QHash<const ArbreCV::Noeud *, bool> m_deplies;  // state last told to the view
};

// The tree view of the candidate screen (ListeCV). It follows the expanded state of the
// nodes, and reads the next page of a group when the group is opened or its last loaded
// candidate comes into sight.
class VueListeCV : public QTreeView {
  Q_OBJECT
 public:
  explicit VueListeCV(QWidget *parent = nullptr);
  void setModel(QAbstractItemModel *model) override;
  ModeleListeCV *modele() const;
  // Expands the nodes marked expanded (after a build).
  void appliquerDepliements();
  // Reads the pages the visible groups need now (also run after scrolls and resizes).
  void chargerSuitesVisibles();

 protected:
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void planifierSuites();
  bool m_planifie = false;
  bool m_suivre = true;  // the view's own expansions go back to the nodes
};

#pragma once
// The recipient tree of the campaign window: for a new campaign the contacts the kind can
// reach, grouped by category and company, each with the address the kind uses; for a stored
// campaign one node per journal event, ticked and coloured by what was done for it.
// The nodes live in one flat list (index order = order of addition) shown through an item
// model, so that large selections are built, shown and ticked fast.
#include <QAbstractItemModel>
#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

#include "common/filtre.h"

class ArbreDestinataires : public QAbstractItemModel {
  Q_OBJECT
 public:
  struct Noeud {
    QString cle, texte;
    int parent = -1;  // index in the list, -1 for a root
    int rang = 0;     // position among its parent's children
    std::vector<int> enfants;
    qint32 couleur = -1;  // Windows colour (red in the low byte), -1 the default
    qint32 fond = -1;     // background, -1 the default
    bool coche = false;
  };

  explicit ArbreDestinataires(QObject *parent = nullptr);

  // Rebuilds the tree of a new campaign for the kind `typeModele` (0 e-mail, 3 telephone,
  // 1 postal address) from the companies and contacts `filtre` selects. False when the query
  // failed (the tree is then empty).
  bool ConstruireNouvelle(const Filtre &filtre, int typeModele);
  // Rebuilds the tree of stored campaign `num` of day `jour` from its journal. Returns the
  // done count, or -1 when the day holds no journal event of the campaign.
  int ConstruireStockee(qint64 num, const QDate &jour, const QString &typeCampagne);
  void Vider();

  // Recipient nodes added by the last build (FormMailing.NbNoeudsDestinataires).
  int NbNoeudsDestinataires() const { return m_nbDestinataires; }
  // Ticked nodes without children.
  int NbCoches() const { return m_nbCoches; }

  int taille() const { return int(m_noeuds.size()); }
  const Noeud &noeud(int i) const { return m_noeuds[size_t(i)]; }
  const std::vector<int> &racines() const { return m_racines; }
  // The node of key `cle`, -1 when none.
  int indexDe(const QString &cle) const { return m_index.value(cle, -1); }

  // Ticks or unticks node `i` and every node below it; recounts the ticked leaves.
  void Cocher(int i, bool coche);
  // Sets the tick of node `i` alone (the run), and its colour.
  void Marquer(int i, bool coche, qint32 couleur);
  // Highlights node `i` (the phoning panel's current recipient), every other node white.
  void Surligner(int i);

  QModelIndex indexNoeud(int i) const;
  int noeudDe(const QModelIndex &index) const;

  // QAbstractItemModel
  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

  // Whether the user may tick (false while a run goes on).
  void setCochable(bool c) { m_cochable = c; }

 signals:
  // The count of ticked leaves changed (after a user's tick).
  void CompteChange(int nbCoches);

 private:
  // Every node and count gone (between a model reset's begin and end).
  void effacer();
  int ajouter(const QString &cle, const QString &texte, int parent, qint32 couleur);
  void recompter();

  std::vector<Noeud> m_noeuds;
  std::vector<int> m_racines;
  QHash<QString, int> m_index;
  int m_nbDestinataires = 0;
  int m_nbCoches = 0;
  int m_surligne = -1;
  bool m_cochable = true;
};

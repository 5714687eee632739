#pragma once
// The company tree control (FormProspect.liste): runs a build (companies/arbresocietes.h)
// the way the company screen asks for it, and shows its nodes.
//
// A build lets window events run twice (once the tree is emptied, once it is filled); a
// build asked for meanwhile is not started inside the running one but once after it.
// Items carry their key and picture number in Fonctionnel::RoleCleNoeud and RoleImageNoeud,
// so the tree state file (Fonctionnel::SauverArbre) and the alert marks read them back.
#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <functional>

#include "companies/arbresocietes.h"

class ListeSocietes : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ListeSocietes(QWidget *parent = nullptr);

  // Where each build takes its inputs: the company screen's fields. Without a source the
  // inputs held here (entrees()) are used.
  void DefinirSourceEntrees(std::function<ArbreSocietes::Entrees()> source);
  ArbreSocietes::Entrees &entrees() { return m_entrees; }

  // The node keyed `cle` (case ignored), nullptr when none.
  QTreeWidgetItem *Noeud(const QString &cle) const;
  // The key of an item.
  static QString Cle(const QTreeWidgetItem *item);
  // Picture `index` of the tree's image list (2 company or contact, 6 group; the screen may
  // give the others). Items added later take it.
  void DefinirImage(int index, const QIcon &icone);
  QIcon Image(int index) const { return m_images.value(index); }

  // What the last build gave (nodes aside).
  int NbOccurrences() const { return m_resultat.nbOccurrences; }
  const QList<qint64> &ListeNumRecherche() const { return m_resultat.listeNumRecherche; }
  const ArbreSocietes::Resultat &DernierResultat() const { return m_resultat; }
  bool EnConstruction() const { return m_enCours; }

 public slots:
  // FormProspect.InitListe.
  void InitListe();
  // Empties the tree and shows `noeuds`.
  void Afficher(QList<ArbreSocietes::Noeud> noeuds);

 signals:
  // A build starts (FormProspect.SelectionMultiple is emptied).
  void ConstructionCommencee();
  // The search rewrote the search text.
  void RechercheReecrite(const QString &texte);
  // "Tout afficher" is shown (a search or a filter) or hidden.
  void ToutAfficherVisible(bool visible);
  // Caption of FormProspect.NbContacts: the rows read every 1,000 rows, then the total.
  void NbContactsChange(const QString &texte);
  // The tree is complete: the alert marks go on it (FormProspect.AfficherSymboles).
  void Construite();
  // FormProspect.ListeCategories refilled from the category roots.
  void ListeCategoriesChangee(const QStringList &categories);

 private:
  void construire();
  void indexer() const;

  std::function<ArbreSocietes::Entrees()> m_source;
  ArbreSocietes::Entrees m_entrees;
  ArbreSocietes::Resultat m_resultat;
  QHash<int, QIcon> m_images;
  mutable QHash<QString, QTreeWidgetItem *> m_parCle;
  mutable bool m_indexValide = false;
  bool m_enCours = false;
  bool m_redemandee = false;
};

#pragma once
// The company tree control (FormProspect.liste): runs a build (companies/arbresocietes.h)
// the way the company screen asks for it, and shows its nodes.
//
// How a screen uses it:
//   - give it its inputs with DefinirSourceEntrees: a function that reads the screen's fields
//     (sort option, search text, principale().FiltreCourant, GroupeOuvert, the trash menu
//     item, the number and category of the company on the card) into an Entrees. The filter
//     window's function criterion is read here through the screen registry when the source
//     leaves it empty;
//   - call InitListe() after every change of companies, categories or list settings (it is
//     FormProspect.InitListe);
//   - listen to its signals: ConstructionCommencee (empty SelectionMultiple),
//     RechercheReecrite (write the rewritten text back into the search box),
//     ToutAfficherVisible, NbContactsChange (caption of NbContacts), Construite (put the
//     alert marks on: AfficherSymboles), ListeCategoriesChangee (refill ListeCategories);
//   - find nodes with Noeud(cle) (case ignored): "s" + Societes.Num for a company,
//     "s" + NumSoc + " " + Contacts.Num for a contact, the group key for a group,
//     "s" + group key for a large group's placeholder (its text " 412 Contacts"); Cle(item)
//     gives an item's key. After a build, NbOccurrences() and ListeNumRecherche() hold what
//     the export and print of the list need.
//
// What the build writes itself: principale().Public "CategoriesLourdes", the fast-mode tick
// (principale().Perso "ModeRapide" and the status box) and, when it dropped a candidate
// condition, principale().FiltreCourant. A failing filter shows "Combinaison de recherche
// trop complexe" through the message box and leaves the tree without count or marks.
//
// A build lets window events run twice (once the tree is emptied, once it is filled); a
// build asked for meanwhile is not started inside the running one but once after it.
// A tree of kSeuilDeploiement nodes or more makes the child items of a group of several only
// when they are needed (a large group's count, its one child, is always made): when the group opens
// (by a click, the keyboard or setExpanded), when Noeud() finds the group or one of its children,
// or on ToutDevelopper(). Until then the group shows its expander and its children wait as nodes
// (EnfantsEnAttente), which the alert marks and the back colours change as they would the items;
// NombreEnfants() counts both. Items carry their key and picture number in
// Fonctionnel::RoleCleNoeud and RoleImageNoeud, so the tree state file (Fonctionnel::SauverArbre)
// and the alert marks read them back. An item's picture, colours and font come from its node until
// something sets them on the item (setIcon, setForeground...), which then wins.
#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <QVariantMap>
#include <functional>

#include "companies/arbresocietes.h"
#include "data/changements.h"

class ListeSocietes : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ListeSocietes(QWidget *parent = nullptr);
  ~ListeSocietes() override;

  // Where each build takes its inputs: the company screen's fields. Without a source the
  // inputs held here (entrees()) are used.
  void DefinirSourceEntrees(std::function<ArbreSocietes::Entrees()> source);
  ArbreSocietes::Entrees &entrees() { return m_entrees; }

  // The node keyed `cle` (case ignored), nullptr when none. A group found, or the group of a
  // child found, has its child items made.
  QTreeWidgetItem *Noeud(const QString &cle) const;
  // A tree of this many nodes or more is not opened whole, and its groups make their child
  // items when needed.
  static constexpr int kSeuilDeploiement = 200;
  // The children of `groupe` not yet made into items, in order; empty when none wait.
  QList<ArbreSocietes::Noeud *> EnfantsEnAttente(const QTreeWidgetItem *groupe);
  QList<const ArbreSocietes::Noeud *> EnfantsEnAttente(const QTreeWidgetItem *groupe) const;
  // The children of `groupe`, made or waiting.
  int NombreEnfants(const QTreeWidgetItem *groupe) const;
  // Makes the child items of `groupe` if they wait; true when it did.
  bool Developper(QTreeWidgetItem *groupe) const;
  // Makes the child items of every group still waiting.
  void ToutDevelopper();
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

  // Other users' changes (data/changements.h): each company written since this tree was
  // built takes its place as PlacerSociete puts it, from the row the tree shows it as (the
  // journal's row before the change, or the one this copy placed); a deleted one leaves; in
  // the contacts mode the companies of changed contacts are placed again. A lot that asks for
  // it, or that touches more companies than kSeuilReconstruction, builds the tree again.
  void SuivreChangements(const Changements::Lot &lot);
  static constexpr int kSeuilReconstruction = 200;

 public slots:
  // FormProspect.InitListe.
  void InitListe();
  // Empties the tree and shows `noeuds`.
  void Afficher(QList<ArbreSocietes::Noeud> noeuds);
  // Puts company `num` where the last build would have put it, without building the tree
  // again: its node (its contacts' nodes in the contacts mode) is added, moved or recaptioned
  // in its group's order, a new group is made in its place, a group left empty goes, and a
  // large group's count takes it. `ancienne`: the company's row as it was before (its
  // Societes columns); empty for a new company, which adds to the counts. A build under way
  // is run again instead; nothing happens before the first build.
  void PlacerSociete(qint64 num, const QVariantMap &ancienne = {});
  // The same in the contacts mode when only some of its contacts changed: `contactsAvant`
  // gives each changed contact's row before (its Nom; empty for a new contact); the others
  // stand as they were (shown, or counted in their large group).
  void PlacerSociete(qint64 num, const QVariantMap &ancienne,
                     const QHash<qint64, QVariantMap> &contactsAvant);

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
  // The key of the first child of `groupe`, made or waiting; empty when it has none.
  QString clePremierEnfant(const QTreeWidgetItem *groupe) const;
  // Inserts `item` under `groupe` (top level when null) at the place the build's order gives
  // its sort values `tri`, after those that compare equal.
  void insererTrie(QTreeWidgetItem *groupe, QTreeWidgetItem *item, const QVariantList &tri);
  void placer(qint64 num, const QVariantMap &ancienne,
              const QHash<qint64, QVariantMap> *contactsAvant);
  // The count node of the large group keyed `cle`; nullptr when there is no such group.
  QTreeWidgetItem *compteDuGroupe(const QString &cle) const;
  // The category group keyed `cle` (mode 1, counted) keyed and captioned as a build would
  // now that a row spelt `cle` joined it, or (`depart`) left it; true when that changed it.
  bool renommerCategorie(const QString &cle, bool depart);

  std::function<ArbreSocietes::Entrees()> m_source;
  ArbreSocietes::Entrees m_entrees;
  ArbreSocietes::Resultat m_resultat;
  ArbreSocietes::Entrees m_entreesConstruites;  // the inputs of the tree shown
  bool m_construite = false;
  QHash<int, QIcon> m_images;
  mutable QHash<QString, QTreeWidgetItem *> m_parCle;
  // The nodes of the build shown while some wait; the groups whose children wait, with their
  // indexes there; and (with the index of keys) each waiting child's key with its group.
  mutable QList<ArbreSocietes::Noeud> m_enAttente;
  mutable QHash<const QTreeWidgetItem *, QList<int>> m_attente;
  mutable QHash<QString, QTreeWidgetItem *> m_attenteParCle;
  mutable bool m_indexValide = false;
  bool m_enCours = false;
  bool m_redemandee = false;
  qint64 m_finJournal = -1;              // the journal's last entry read by the build shown
  QHash<qint64, QVariantMap> m_placees;  // companies placed since: their row as placed
};

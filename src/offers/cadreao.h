#pragma once
// The offer pane of the candidate screen (CadreAO): the offer tree ListeAO with its filter
// strip (filter menu, reset, search box, sort options, expand-all, prints, export), the
// clicks, drags and menus of the tree, the linking menus of the candidate menu and the offer
// operations. The candidate screen creates it at start-up through its pane interface; it
// reaches the candidate screen's own values and menus through the screen registry.
//
// Drag and drop: a candidate pressed in this tree or in the candidate list is dragged with
// Qt's own mechanism; the data carry the pending number, the list's selection and where the
// drag started (a drag from the list is always a drop, one from this tree onto the category
// it came from is a plain click).
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

#include "common/arbres.h"
#include "common/filtre.h"
#include "offers/arbreao.h"
#include "offers/filtresao.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QRadioButton;
class QToolButton;
class BoutonZel;
class CadreAO;

// The tree itself: hands its presses, releases, drags and drops to the pane.
class ListeOffres : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ListeOffres(CadreAO *cadre);

 protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dragMoveEvent(QDragMoveEvent *e) override;
  void dropEvent(QDropEvent *e) override;

 private:
  CadreAO *m_cadre;
  QPoint m_depart;
  QTreeWidgetItem *m_noeudPresse = nullptr;
  bool m_glisse = false;
};

class CadreAO : public QWidget {
  Q_OBJECT
 public:
  explicit CadreAO(QWidget *parent = nullptr);
  ~CadreAO() override;
  // The pane of the candidate screen, when one was created.
  static CadreAO *instance();

  // The MIME type of a dragged candidate: "<pending> <selection...>|<origin>", origin "liste"
  // or "arbre" followed by the category the candidate was pressed in.
  static QString TypeGlisse();
  static QMimeData *DonneesGlisse(qint64 pendant, const QString &selection, const QString &origine);

  // --- the tree (rebuild and expansion) ------------------------------------------------
  void InitListeAO();
  // Other users wrote offers (data/changements.h): the list read again, its open nodes,
  // selection and scroll kept.
  void SuivreChangements();
  void ListeAO_Expand(QTreeWidgetItem *noeud);
  bool ExisteNoeudAO(const QString &cle) const;
  QTreeWidgetItem *noeud(const QString &cle) const;
  QString cle(const QTreeWidgetItem *n) const;
  // The offers of the candidate on show marked (his node selected, his offers coloured).
  void MarquerOffresCV(qint64 numCV);
  // Adds a node (nullptr when its key is taken or its parent missing); removes a node and
  // what is under it (the web searches add their results this way).
  QTreeWidgetItem *ajouter(const ArbreAO::Noeud &n);
  void retirer(QTreeWidgetItem *n);
  int nombreNoeuds() const { return int(m_cles.size()); }
  // Item data roles of the tree's nodes: key and image number, those of the tree state files.
  static constexpr int RoleCle = Fonctionnel::RoleCleNoeud, RoleImage = Fonctionnel::RoleImageNoeud;

  // --- the tree's state file (listeao.txt), cadreaoetat.cpp ---------------------------------
  // At the candidate screen's close: writes the tree with the line "RechercheAO:" when the
  // search box is empty, the tree holds a node and the pane shows its default offers (no
  // condition, the load's condition for the user or what the reset of the pane gives).
  // True when the file was written.
  bool SauverListeAO();
  // At the screen's load: the tree rebuilt from the file (a missing or empty file leaves it
  // empty), the nodes whose key does not begin with "s" expanded, the search box refilled.
  // True when the file gave a node.
  bool RestaurerListeAO();
  // Whether the pane shows its default offers (see SauverListeAO).
  bool EtatParDefautAO() const;

  // --- filters and search --------------------------------------------------------------
  // After an offer was written from its card: the owners' menu read again (a new owner gets
  // his entry, the user's own ticked), the filter that follows the menu made again from it, then
  // the list; an offer of an owner the menu did not know yet is listed at once.
  void OffreEnregistree();
  void ChargerUtilisateursAO();
  Filtre FiltreUtilisateursAO() const;
  void CocherTousUtilisateursAO();
  void ToutAfficherAO_Click();
  void MenuAOTous_Click();
  void MenuAOUtilisateur_Click(int i);
  void MenuDate_Click(FiltresAO::Periode p);
  void ImageListeDeroulante_Click();
  void ExporterAO_Click();
  void InitGroupesAffectation();

  // --- mouse on the tree -----------------------------------------------------------------
  void ListeAO_MouseDown(Qt::MouseButton bouton, QTreeWidgetItem *n);
  void ListeAO_MouseUp();
  void ListeAO_NodeClick(QTreeWidgetItem *n);
  // A drop of candidates on node `n`: `donnees` as DonneesGlisse writes them.
  void Deposer(QTreeWidgetItem *n, const QString &donnees);

  // --- menus of the tree ------------------------------------------------------------------
  void MenuListeAOEmail_Click();
  void MenuListeAOAffGroupe_Click();
  void MenuListeAOImpList_Click();
  void MenuListeAOMGr_Click();
  void MenuOuvrirAO_Click();
  void MenuImprimerAO_Click();
  void MenuAODupAvec_Click(int index);
  void MenuPublierAO_Click();
  void MenuAORechCV_Click();
  void MenuCloreAO_Click();
  void MenuSupprimerAO_Click();
  void MenuImpAO_Click(int index);
  void NouveauPoste_Click();
  void NbAO_Click();

  // --- the candidate menu's missions --------------------------------------------------------
  void MenuCatMissionX_Click(const QString &categorie);
  void MenuMission_Click(int index);
  void MenuMission2_Click(int index);
  void MenuDetacherMission_Click();
  void MenuMatchMission_Click();

  // Saves the candidate card's edited fields before a press in the tree (set by the screen
  // that holds the pane).
  std::function<void()> enregistrerCarte;

  // How a menu is shown (tests replace it).
  using AfficheurMenu = std::function<void(QMenu *menu, const QPoint &position)>;
  static void DefinirAfficheurMenu(AfficheurMenu a);

  // State read by the tests and the other screens.
  qint64 NumNoeudAO() const { return m_numNoeudAO; }
  const Filtre &FiltreAO() const { return m_filtreAO; }
  const Filtre &FiltreGroupeAO() const { return m_filtreGroupeAO; }
  // The print of the category last chosen, written as the rule stands when it is asked.
  Filtre RequeteGroupeAO() const;
  QList<qint64> NumAOMissions() const { return m_numAOMissions; }
  bool ChargementAO() const { return m_chargement; }
  void setChargementAO(bool b) { m_chargement = b; }
  QString CategorieOrigine() const { return m_categorieOrigine; }

  // --- controls ---------------------------------------------------------------------------
  ListeOffres *ListeAO = nullptr;
  BoutonZel *BoutonZel2 = nullptr;  // "Filtrer"
  QLabel *ToutAfficherAO = nullptr, *NbAO = nullptr, *NouveauPoste = nullptr;
  QLineEdit *RechercheAO = nullptr;
  QToolButton *LoupeAO = nullptr, *ImageListeDeroulante4 = nullptr, *Image3 = nullptr,
              *Image2_0 = nullptr;
  QRadioButton *TriAO[3] = {};
  QMenu *MenuListeAO = nullptr, *MenuAOGerePar = nullptr, *MenuAO = nullptr,
        *MenuListeAOCont = nullptr, *MenuImpAOIco = nullptr;
  QAction *MenuAOouverts = nullptr, *MenuAOClos = nullptr, *MenuAONonRepondus = nullptr,
          *MenuAOAttenteReponse = nullptr, *MenuAOTous = nullptr, *MenuAO5derniers = nullptr,
          *MenuAOMoins30 = nullptr, *MenuAOMoins60 = nullptr, *MenuAOmoins5Jours = nullptr;
  QList<QAction *> MenuAOUtilisateur;
  QAction *MenuOuvrirAO = nullptr, *MenuImprimerAO = nullptr, *MenuPublierAO = nullptr,
          *MenuAORechCV = nullptr, *MenuCloreAO = nullptr, *MenuSupprimerAO = nullptr;
  QAction *MenuAODupAvec[2] = {};
  QAction *MenuListeAOEmail = nullptr, *MenuListeAOAffGroupe = nullptr,
          *MenuListeAOImpList = nullptr, *MenuListeAOMGr = nullptr;
  // The candidate screen's mission entries this pane fills.
  QList<QAction *> MenuMission, MenuMission2, MenuCatMissionX;

 protected:
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void construireBandeau();
  void construireMenus();
  void lierEcranCV();
  QWidget *ecranCV() const;
  QAction *actionCV(const char *nom) const;
  void montrerMenu(QMenu *menu, const QPoint &position);
  void oublier(QTreeWidgetItem *n);
  void remplirMissions(const QList<ArbreAO::Mission> &missions);
  void finir();
  void clicSimple(QTreeWidgetItem *n);
  void menuCandidatDepuisArbre(QTreeWidgetItem *candidat);
  void marquerListe(qint64 numCV, bool pressenti);
  void rafraichirCarteAO(qint64 numAO);
  void ouvrirPlacement(const QList<qint64> &numeros, qint64 numAO);
  void preparerMenuCandidat();
  bool filtrerListeCV(QObject *o, QEvent *e);
  QString libelleOffreCourante() const;
  void majCompte(QTreeWidgetItem *categorie, int delta);
  // The picture of a node's image number.
  const QIcon &icone(int image);

  QMap<QString, QTreeWidgetItem *> m_cles;
  Filtre m_filtreAO, m_filtreGroupeAO;
  qint64 m_offreGroupeAO = 0;  // the category last chosen, printed by RequeteGroupeAO
  QString m_categorieGroupeAO;
  QList<qint64> m_numAOMissions;
  qint64 m_numNoeudAO = 0;
  bool m_chargement = false;
  bool m_listeLue = false;  // InitListeAO ran
  bool m_clicDroit = false;
  bool m_deplier = false;
  bool m_glisseListe = false;
  QString m_pendant = QStringLiteral("-1");  // NumCVGlisse of this tree
  QString m_categorieOrigine;
  QPointer<QWidget> m_cv;
  QPointer<QMenu> m_menuCategories, m_menuProposer;
  QHash<int, QIcon> m_icones;  // by standard pixmap
};

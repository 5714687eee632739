#pragma once
// The company screen (FormProspect): on the left the list side (search box, the four sort
// modes, the company tree with its alert marks and pop-up menus, the list's command images),
// on the right the company card. Loaded once at start-up and kept for the life of the program.
//
// What other parts of the program reach by name (Ecrans::AppelerEcran / property):
//   InitListe, PlacerSociete(num), AfficherItem(num), AfficherSymboles, ReinitAlertes,
//   AjoutAlerte(num), SupprAlerte(num), ChargerCategories, Valider_Click, EnregistrerSociete,
//   InitSuivi, MenuSY_Click(i), MenuMR_Click(i), MenuAfficherCorbeille_Click, PartieFusion;
//   properties Num, RaisonSociale, SelectionMultiple, GroupeOuvert, NodeSel, ClicEnCours,
//   ClicDroit, FicheModifiee, ListeCategories, ModeListe.
//
// The card (FicheSociete, fichesociete.h) shows the company and saves its edits; this screen
// keeps the row of Societes as last read or saved (`Fiche()`) and the company's number.
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <array>
#include <functional>

#include "companies/listesocietes.h"
#include "data/changements.h"

class BoutonZel;
class FicheSociete;
class SuiviSociete;
class PanneauFinance;
class PanneauDocuments;
class PanneauLiens;
class PanneauOpportunites;
class CadreBleu;
class NouveauCadre;
class QCheckBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTimer;

// A picture that reports its clicks and double clicks (the list's command images).
class ImageProspect : public QLabel {
  Q_OBJECT
 public:
  explicit ImageProspect(QWidget *parent = nullptr);
 signals:
  void Click();
  void DblClick();

 protected:
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
};

class FormProspect : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num READ Num WRITE setNum)
  Q_PROPERTY(QString RaisonSociale READ RaisonSociale)
  Q_PROPERTY(QString SelectionMultiple READ SelectionMultiple WRITE setSelectionMultiple)
  Q_PROPERTY(QString GroupeOuvert READ GroupeOuvert WRITE setGroupeOuvert)
  Q_PROPERTY(QString NodeSel READ NodeSel)
  Q_PROPERTY(bool ClicEnCours READ ClicEnCours)
  Q_PROPERTY(bool ClicDroit READ ClicDroit)
  Q_PROPERTY(bool FicheModifiee READ FicheModifiee WRITE setFicheModifiee)
  Q_PROPERTY(int IndexNoeudCourant READ IndexNoeudCourant)
  Q_PROPERTY(int CarteBoutons READ CarteBoutons)
  Q_PROPERTY(bool OuvertureBoutons READ OuvertureBoutons)
  Q_PROPERTY(QStringList ListeCategories READ ListeCategories)
  Q_PROPERTY(int ModeListe READ ModeListe)
  Q_PROPERTY(QString TexteSaisi READ texteSaisi WRITE setTexteSaisi)

 public:
  explicit FormProspect(QWidget *parent = nullptr);
  ~FormProspect() override;

  // --- operations reached by name -----------------------------------------------------
  Q_INVOKABLE void InitListe();
  // A company just created elsewhere (the import assistant) takes its place in the tree at
  // once, without a rebuild (ListeSocietes::PlacerSociete).
  Q_INVOKABLE void PlacerSociete(qint64 num);
  Q_INVOKABLE void AfficherItem(qint64 num);
  Q_INVOKABLE void AfficherSymboles();
  Q_INVOKABLE void ReinitAlertes();
  Q_INVOKABLE void AjoutAlerte(qint64 num);
  Q_INVOKABLE void SupprAlerte(qint64 num);
  Q_INVOKABLE void ChargerCategories();
  Q_INVOKABLE void Valider_Click();
  Q_INVOKABLE void EnregistrerSociete();
  // The follow-up panel (suivisociete.h): the tree of the company's events, the quick entry
  // (a caller writes TexteSaisi, then runs ValiderSaisie_Click), the registration of a contact
  // to collective event `numEvt` (item `index` of the menu of collective events), the tree's
  // double click and the quick-entry hint.
  Q_INVOKABLE void InitSuivi();
  Q_INVOKABLE void ValiderSaisie_Click();
  Q_INVOKABLE void InscrireCollectif(qint64 numContact, qint64 numEvt);
  Q_INVOKABLE void MenuEvenementCollectif_Click(int index, qint64 numContact);
  Q_INVOKABLE void ListeSuivi_DblClick();
  Q_INVOKABLE void InfoSaisie_Click();
  // The lower panels (panneau*.h): the finance list (the finance window calls InitFinance
  // after a save or a deletion), the value list of the first custom field (the settings read
  // its entries and empty it so that the next opening reads listeFree1.txt).
  Q_INVOKABLE void InitFinance();
  Q_INVOKABLE QStringList ElementsListeActivites() const;
  Q_INVOKABLE void ViderListeActivites();
  Q_INVOKABLE void MenuSY_Click(int index);
  Q_INVOKABLE void MenuMR_Click(int index);
  Q_INVOKABLE void MenuAfficherCorbeille_Click();
  Q_INVOKABLE void Form_Activate();
  Q_INVOKABLE void MasquerBoutons();
  Q_INVOKABLE void Loupe_Click();
  Q_INVOKABLE void Loupe_DblClick();
  Q_INVOKABLE QVariantMap PartieFusion() const;
  // The category pop-up menu (on the category node FormProspect.NodeSel).
  Q_INVOKABLE void MenuRenommerCat_Click();
  Q_INVOKABLE void MenuSupprimerCat_Click();
  Q_INVOKABLE void MenuCreerCat_Click();
  Q_INVOKABLE void MenuAffCatServ_Click();
  Q_INVOKABLE void MenuExportCat_Click();
  Q_INVOKABLE void MenuExportGSM_Click();
  Q_INVOKABLE void ImprimerCategorie_Click();
  Q_INVOKABLE void ImprimerToutesCat_Click();
  // "Fusionner" of the company menu, the filter window's openers, the purge of the base.
  Q_INVOKABLE void MenuFusionner_Click();
  Q_INVOKABLE void MenuFiltrePerso_Click();
  Q_INVOKABLE void Image24_Click();
  Q_INVOKABLE void Purge_DblClick();
  // The company menu's commands, the predefined filters, the list's refresh, export and print.
  Q_INVOKABLE void MenuModifier_Click();
  Q_INVOKABLE void MenuCatItem_Click(int index);
  Q_INVOKABLE void MenuNewCat_Click();
  Q_INVOKABLE void MenuProspectMail_Click();
  Q_INVOKABLE void MenuProspectTel_Click();
  Q_INVOKABLE void MenuContactFAX_Click();
  Q_INVOKABLE void MenuContactCourrier_Click();
  Q_INVOKABLE void MenuOuvrirZel_Click();
  Q_INVOKABLE void MenuSocCreerAO_Click();
  Q_INVOKABLE void MenuImprimerProspect_Click();
  Q_INVOKABLE void MenuSupprimer_Click();
  Q_INVOKABLE void MenuFiltre_Click(int index);
  Q_INVOKABLE void Image3_Click();
  Q_INVOKABLE void Image14_Click();
  Q_INVOKABLE void Image20_Click();
  Q_INVOKABLE void NbContacts_Click();
  // The card's category field flashes (the category menu's creation hint).
  Q_INVOKABLE void FlasherCategorie();
  // The screen leaves the front: the card's pending edits are saved.
  Q_INVOKABLE void Form_Deactivate();
  // Other users' changes (data/changements.h), each lot as the journal hands it: the tree
  // places the companies again, the card shows its company as it now stands unless it holds
  // an edit, the follow-up reads the company's events again.
  void SuivreChangements(const Changements::Lot &lot);

  // The input box and the save dialog of the category menu; tests put answerers in their place.
  // An empty answer is a cancel.
  using Saisie =
      std::function<QString(const QString &invite, const QString &titre, const QString &propose)>;
  static void DefinirSaisie(Saisie s);
  using ChoixFichier = std::function<QString(const QString &propose)>;
  static void DefinirChoixFichier(ChoixFichier c);
  // Sets the category node the menu acts on (a right click on a category node does it).
  void setNodeSel(const QString &n) { m_nodeSel = n; }

  // The tree's handlers (the mouse press, then the node click of a press on a node).
  // `modificateurs`: Qt's keyboard modifiers of the press.
  void liste_MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers modificateurs,
                       const QPoint &position);
  void liste_NodeClick(QTreeWidgetItem *noeud);
  // Files dropped onto the tree (the first local file is imported as a vCard).
  void liste_OLEDragDrop(const QList<QUrl> &fichiers);

  // --- state -------------------------------------------------------------------------
  // The company on the card; 0 for none.
  qint64 Num() const { return m_num; }
  void setNum(qint64 num) { m_num = num; }
  QString RaisonSociale() const {
    return m_fiche.value(QStringLiteral("RaisonSociale")).toString();
  }
  QString SelectionMultiple() const { return m_selection; }
  void setSelectionMultiple(const QString &s) { m_selection = s; }
  QString GroupeOuvert() const { return m_groupeOuvert; }
  void setGroupeOuvert(const QString &g) { m_groupeOuvert = g; }
  QString NodeSel() const { return m_nodeSel; }
  bool ClicEnCours() const { return m_clicEnCours; }
  bool ClicDroit() const { return m_clicDroit; }
  bool FicheModifiee() const { return m_ficheModifiee; }
  void setFicheModifiee(bool m) { m_ficheModifiee = m; }
  int IndexNoeudCourant() const { return m_indexNoeudCourant; }
  int CarteBoutons() const { return m_carteBoutons; }
  bool OuvertureBoutons() const { return m_ouvertureBoutons; }
  QStringList ListeCategories() const { return m_listeCategories; }
  int ModeListe() const { return m_mode; }
  QString texteSaisi() const;
  void setTexteSaisi(const QString &texte);
  // The row of Societes of the company shown as last read or saved (empty when none); the
  // edits are in the card's fields until EnregistrerSociete writes them.
  const QVariantMap &Fiche() const { return m_fiche; }
  // Whether the load has run (the first time the screen is shown).
  bool Charge() const { return m_charge; }
  // The sort mode chosen as a click on its option does (1 to 4).
  void ChoisirTri(int mode);
  // Where a pop-up menu opens; the default pops it up without waiting. Tests record it.
  using Montreur = std::function<void(QMenu *menu, const QPoint &global)>;
  void DefinirMontreur(Montreur m) { m_montreur = std::move(m); }

  // --- list side ---------------------------------------------------------------------
  NouveauCadre *NouveauCadre1 = nullptr;
  QLineEdit *Recherche = nullptr;
  ImageProspect *Loupe = nullptr;
  std::array<QRadioButton *, 5> Tri{};  // 1 to 4
  ListeSocietes *liste = nullptr;
  QLabel *LibProspects = nullptr;
  QLabel *ToutAfficher = nullptr;
  QLabel *NbContacts = nullptr;
  QWidget *CadreFiltre = nullptr;
  ImageProspect *Image14 = nullptr, *Image20 = nullptr, *Image26 = nullptr;
  ImageProspect *Image3 = nullptr, *Image24 = nullptr;
  QLabel *NouveauProspect = nullptr;
  BoutonZel *BoutonZel3 = nullptr;
  ImageProspect *Purge = nullptr;  // the blank strip at the top (double click: purge)

  // --- card side: the card itself and its controls the screen reaches ---------------
  FicheSociete *Carte = nullptr;
  SuiviSociete *Suivi = nullptr;  // the follow-up panel
  PanneauFinance *Finance = nullptr;
  PanneauDocuments *Documents = nullptr;
  PanneauLiens *Liens = nullptr;
  PanneauOpportunites *Processus = nullptr;
  CadreBleu *CadreBleu1 = nullptr;  // the card's identity panel
  QLabel *Identite = nullptr;       // the card's address block
  QCheckBox *ToutEvenement = nullptr;
  QLineEdit *RechercheSuivi = nullptr;  // the secondary search box
  QWidget *CadreAutres = nullptr;
  QLabel *Label5_6 = nullptr;  // title of CadreAutres
  QLabel *Label1 = nullptr;    // "Modifier les intitulés..."
  std::array<QLabel *, 6> LabelFree{};
  QLineEdit *TexteSaisi = nullptr;
  QPushButton *ValiderSaisie = nullptr;
  QLabel *Image18 = nullptr;
  QWidget *FrameBoutons = nullptr;  // the contact cards' floating button bar
  QLabel *Boutons = nullptr;

  // --- pop-up menus ----------------------------------------------------------------------
  QMenu *MenuProspect = nullptr;
  QAction *MenuModifier = nullptr, *MenuFusionner = nullptr, *MenuSupprimer = nullptr;
  QMenu *MenuCategorieSoc = nullptr;
  QList<QAction *> MenuCatItem;
  QAction *MenuNewCat = nullptr;
  QMenu *MenuContacterSoc = nullptr;
  QAction *MenuProspectMail = nullptr, *MenuProspectTel = nullptr, *MenuContactFAX = nullptr,
          *MenuContactCourrier = nullptr;
  QAction *MenuOuvrirZel = nullptr, *MenuSocCreerAO = nullptr, *MenuImprimerProspect = nullptr;
  QMenu *MenuFiltres = nullptr;
  std::array<QAction *, 12> MenuFiltre{};
  std::array<QAction *, 4> MenuSY{};
  std::array<QAction *, 3> MenuMR{};
  QAction *MenuFiltrePerso = nullptr;
  QMenu *MenuParamProspect = nullptr;
  QAction *MenuAfficherCorbeille = nullptr;
  QMenu *MenuCategorie = nullptr;  // the main window's category menu, shown from here
  QAction *MenuRenommerCat = nullptr, *MenuSupprimerCat = nullptr, *MenuCreerCat = nullptr,
          *MenuAffCatServ = nullptr, *MenuExportCat = nullptr, *MenuExportGSM = nullptr,
          *ImprimerCategorie = nullptr, *ImprimerToutesCat = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  bool event(QEvent *e) override;

 private:
  friend class FicheSociete;
  friend class SuiviSociete;
  friend class CartesVisite;
  friend class PanneauOpportunites;
  void construireListe();
  void construireFiche();
  void construireMenus();
  void brancherMenuCategorie();
  void brancherCommandes();
  void categorieSurFiche(const QList<qint64> &changees, const QString &categorie);
  // The card's company is gone (deleted, purged, in the hidden trash): the screen holds none
  // and its card shows nothing of it.
  void oublierSociete();
  QString texteCarteContact() const;
  QString saisir(const QString &invite, const QString &titre, const QString &propose);
  void rafraichirCategories();
  void remplirMenuCategories();
  static void nommerCategorie(QAction *a, const QString &categorie);
  void Form_Load();
  void Form_Unload();
  void finClic();
  void montrer(QMenu *menu, const QPoint &global);
  void appliquerMenuProspect();
  // The category menu's entries greyed by the rights as they are now.
  void appliquerMenuCategorie();
  void cocherMenus();
  void peindreFond(QTreeWidgetItem *item, bool gris);
  void blanchir();
  void parquerBoutons();
  void etapePliage();
  ArbreSocietes::Entrees entrees() const;
  QString cleCategorie() const;

  qint64 m_num = 0;
  QVariantMap m_fiche, m_ficheLue;
  QString m_selection;
  QString m_groupeOuvert;
  QString m_nodeSel;
  QStringList m_listeCategories;
  int m_mode = 1;
  bool m_clicEnCours = false;
  bool m_clicDroit = false;
  bool m_dansClic = false;
  bool m_ficheModifiee = false;
  int m_indexNoeudCourant = -1;
  QString m_cleNoeudCourant;
  int m_carteBoutons = -1;
  bool m_ouvertureBoutons = false;
  bool m_charge = false;
  bool m_decharge = false;
  QPoint m_positionClic;              // global position of the last press (where menus open)
  QList<QTreeWidgetItem *> m_grises;  // nodes painted grey by the selection
  QTimer *m_pliage = nullptr;
  int m_etapePliage = -1;
  Montreur m_montreur;
  QAction *m_separateurCategories = nullptr;
};

namespace Societes {
// Registers the company screens in the screen registry.
void EnregistrerEcrans();
}  // namespace Societes

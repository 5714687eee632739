#pragma once
// The candidate screen (FormCV): on the left the list pane (search box, grouping options,
// tools, the candidate tree ListeCV, the basket, the counters and paging), in the middle
// the candidate card, on the right the job-offer pane (both provided through VoletsCV).
// Other screens show a selection of candidates by writing a condition into "Filtre" (a
// Filtre) and calling InitListeCV, or by choosing a grouping through "Tri".
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "candidates/arbrecv.h"
#include "candidates/constructeurcv.h"
#include "candidates/interactioncv.h"
#include "candidates/recherchecv.h"
#include "common/filtre.h"
#include "data/changements.h"

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;
class QToolButton;
class ListeSuggestions;
class ModeleListeCV;
class VueListeCV;

// A label that tells its clicks, double-clicks and the pointer over it.
class EtiquetteCV : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clic();
  void doubleClic();
  void survol();

 protected:
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void enterEvent(QEnterEvent *e) override;
};

class FormCV : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Filtre Filtre READ filtre WRITE setFiltre)
  Q_PROPERTY(int Tri READ Tri WRITE setTri)
  Q_PROPERTY(int ModeTri READ Tri)
  Q_PROPERTY(QString GroupeAOuvrir READ GroupeAOuvrir WRITE setGroupeAOuvrir)
  Q_PROPERTY(QString MotsEnGras READ MotsEnGras WRITE setMotsEnGras)
  Q_PROPERTY(QString listStatutscv READ listStatutscv)
  Q_PROPERTY(QString StatutCVec READ StatutCVec)
  Q_PROPERTY(QString SelectionCV READ SelectionCV)
  Q_PROPERTY(QString CVConsultes READ CVConsultes)
  Q_PROPERTY(QString DerniersCV READ CVConsultes)
  Q_PROPERTY(QString Panier READ Panier WRITE setPanier)
  Q_PROPERTY(QString CVDuGroupe READ CVDuGroupe)
  Q_PROPERTY(qint64 NumCVClique READ NumCVClique)
  Q_PROPERTY(qint64 NumCVGlisse READ NumCVGlisse WRITE setNumCVGlisse)
  Q_PROPERTY(bool ClicDroit READ ClicDroit)
  Q_PROPERTY(QString CleNoeudKO READ CleNoeudKO)
  Q_PROPERTY(QString NomFichier READ NomFichier)
  Q_PROPERTY(qint64 Num READ Num)
  Q_PROPERTY(int EtapeRecherche READ EtapeRecherche)
  Q_PROPERTY(QString NbContactsFiltre READ nbContactsFiltre WRITE setNbContactsFiltre)
  // The counter's caption ("700 CV"), read by the main menu's CV import entry.
  Q_PROPERTY(QString NbContacts READ texteNbContacts)
  Q_PROPERTY(QString Affectations READ Affectations)
  Q_PROPERTY(
      QString AffectationsPressenties READ AffectationsPressenties WRITE setAffectationsPressenties)
  Q_PROPERTY(QStringList LibelleFree READ LibelleFree)
  // The candidate shown on the card: his own company row (0: none) and his fourth free field,
  // which an event saved elsewhere for him may note (events/vuesevenements.cpp).
  Q_PROPERTY(qint64 NumSoc READ NumSoc)
  Q_PROPERTY(QString Free4 READ Free4 WRITE setFree4)

 public:
  explicit FormCV(QWidget *parent = nullptr);
  ~FormCV() override;

  // Empties and rebuilds the candidate tree under "Filtre" and the grouping in force.
  Q_INVOKABLE void InitListeCV();
  // After a CV integration: the main window's company count, when it reads 0 (an empty base),
  // takes the number of nodes of the candidate tree, as the home screen chooses its content
  // by it.
  void CompterSocietesSiAucune();
  // Shows candidate `num` on the card and remembers it among the candidates consulted.
  Q_INVOKABLE void AfficherItem(qint64 num);
  // The card's own operations, reached through the screen.
  Q_INVOKABLE void EffacerPageCV();
  Q_INVOKABLE void AfficherImageCV();
  Q_INVOKABLE void AfficherDrapeaux(const QString &texte);
  // The card's action buttons and toolbar, and its follow-up page (the event card calls it
  // after saving an event of the candidate).
  Q_INVOKABLE void Bouton_Click(int index);
  // The candidate menu's entries that update the candidate (edit, update from a CV file,
  // re-analysis, statuses) greyed without right 13: refused at once, never after a file or a
  // name was asked for.
  void AppliquerDroitsMenuCandidat();
  Q_INVOKABLE void ToolCV_Click(int index);
  Q_INVOKABLE void AfficherSuiviCV();
  // The candidate shown, for the mail merge of the windows the card opens.
  Q_INVOKABLE QVariantMap PartieFusion() const;
  // The card itself (nullptr: none bound).
  QWidget *carte() const { return m_carte; }
  // The group key of a job title when the tree is grouped by Fonction (empty: none).
  static QString NormaliserFonction(const QString &texte);

  // --- public filters (also called by the shell and the CV import) ---------------------
  Q_INVOKABLE void MenuCVJour1_Click();
  Q_INVOKABLE void MenuCVJour5_Click();
  Q_INVOKABLE void MenuDerniersCV_Click();
  Q_INVOKABLE void MenuCVAniversaires_Click();
  // "Nouveau(x) CV": the CV import assistant, opened afresh (right 13).
  Q_INVOKABLE void NouveauProspect_Click();
  // The distinct statuses into listStatutscv, when it is empty (the process editor).
  Q_INVOKABLE void gelisteStatutCV();
  // The multiple selection emptied (its nodes painted white again).
  Q_INVOKABLE void EffacerSelectionCV();
  // Other users' changes (data/changements.h): each candidate written placed again in the
  // tree built (ArbreCV::Constructeur::PlacerCandidat), the tree built again for a lot of
  // more than kSeuilReconstruction candidates, the card showing its candidate as he now
  // stands unless it holds an edit.
  void SuivreChangements(const Changements::Lot &lot);
  static constexpr int kSeuilReconstruction = 200;
  // The candidate on the card shown in the list (a click in the offer pane): every node
  // white, his status group opened, his node selected and, alone in its group, painted grey.
  Q_INVOKABLE void MontrerCandidatListe();
  // Deletion of the card's candidate (or the selection) and of a status group.
  Q_INVOKABLE void MenuSupprimerCand_Click();
  Q_INVOKABLE void MenuSupprimerCat_Click();
  // The candidates linked to offers, read again (the tree's marks follow at the next build).
  Q_INVOKABLE void ChargerAffectations();
  // A candidate just linked to an offer: added to the pre-selected (or linked) set and his
  // list node marked.
  Q_INVOKABLE void MarquerAffectation(qint64 num, bool pressenti);
  // Called by the CV search after a run: the page count, flashed, and "Page suivante"
  // dark while a next page exists.
  Q_INVOKABLE void AfficherPages(int nombrePages);

  ::Filtre filtre() const { return m_etat.filtre; }
  void setFiltre(const ::Filtre &f) { m_etat.filtre = f; }
  int Tri() const { return m_etat.ModeTri; }
  // Selects grouping option `mode` (0 to 4) and rebuilds the tree, as a click on it does.
  void setTri(int mode);
  QString GroupeAOuvrir() const { return m_etat.GroupeAOuvrir; }
  void setGroupeAOuvrir(const QString &g) { m_etat.GroupeAOuvrir = g; }
  QString MotsEnGras() const { return m_etat.MotsEnGras; }
  void setMotsEnGras(const QString &m) { m_etat.MotsEnGras = m; }
  QString listStatutscv() const { return m_etat.listStatutscv; }
  QString StatutCVec() const { return m_statutCVec; }
  QString SelectionCV() const { return m_etat.SelectionCV; }
  QString CVConsultes() const { return m_cvConsultes; }
  QString Panier() const { return m_panier; }
  void setPanier(const QString &p);
  QString CVDuGroupe() const { return m_inter.CVDuGroupe; }
  qint64 NumCVClique() const { return m_inter.NumCVClique; }
  qint64 NumCVGlisse() const { return m_inter.NumCVGlisse; }
  void setNumCVGlisse(qint64 n) { m_inter.NumCVGlisse = n; }
  bool ClicDroit() const { return m_inter.ClicDroit; }
  QString CleNoeudKO() const { return m_inter.CleNoeudKO; }
  QString NomFichier() const { return m_nomFichier; }
  // The candidate on the card; 0 for none.
  qint64 Num() const { return m_num > 0 ? m_num : 0; }
  // The stage of the quick search shown for its last text (0 none or the CV texts, 1 names,
  // 2 job titles).
  int EtapeRecherche() const { return m_cascade->etape(); }
  QString nbContactsFiltre() const;
  QString texteNbContacts() const;
  void setNbContactsFiltre(const QString &t);
  QString Affectations() const { return m_etat.Affectations; }
  QString AffectationsPressenties() const { return m_etat.AffectationsPressenties; }
  void setAffectationsPressenties(const QString &t) { m_etat.AffectationsPressenties = t; }
  // Captions of the four free fields the card shows ("Free1" to "Free4" by default).
  QStringList LibelleFree() const { return m_libellesLibres; }
  qint64 NumSoc() const;
  QString Free4() const;
  void setFree4(const QString &texte);
  // Whether the screen was loaded by an interactive run (not "Auto", "Import"...).
  bool interactif() const { return m_interactif; }
  // Caption of option 0: the column the tree groups by in mode 0.
  void definirColonneTri0(const QString &colonne);

  // The state the build shares with the other commands of the screen, the tree and its build.
  ArbreCV::Etat &etat() { return m_etat; }
  InteractionCV::Etat &interaction() { return m_inter; }
  ArbreCV::Arbre &arbre() { return m_arbre; }
  ArbreCV::Constructeur &constructeur() { return m_constructeur; }
  ModeleListeCV *modele() const { return m_modele; }
  ArbreCV::Constructeur::Issue derniereIssue() const { return m_issue; }

  // How the screen asks for a text (the statement window, the inactivity date) and shows
  // a pop-up menu; tests replace them. A cancelled box answers a null text.
  using Saisie = std::function<QString(const QString &invite, const QString &titre)>;
  static void DefinirSaisie(Saisie s);
  using AfficheurMenu = std::function<void(QMenu *menu, const QPoint &position)>;
  static void DefinirAfficheurMenu(AfficheurMenu a);

  // --- mouse on the tree (what the tree's events run) ----------------------------------
  void ListeCV_MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint &pos);
  void ListeCV_MouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches,
                         const QPoint &pos);
  void ListeCV_NodeClick(ArbreCV::Noeud *noeud);

 public slots:
  // --- list tools ----------------------------------------------------------------------
  void BoutonZel3_Click();
  void Image16_Click();
  void Image5_Click();
  void Image8_Click();
  void Image9_Click();
  void ExportCSV_Click();
  void ImprimerListeCV_Click();
  void Label10_Click();
  void Label14_Click();
  void Image7_Click();
  // --- quick search --------------------------------------------------------------------
  void LoupeCV_Click();
  // The link of the caption under the search box: Enter again on the text it tells of.
  void LibRecherche_Lien(const QString &lien);
  void ListeTermes_Click(int index);
  // --- paging and counters -------------------------------------------------------------
  void LPage_Click(int index);
  void LPage_MouseMove(int index);
  void Timer1_Timer();
  void NbContacts_Click();
  void NbContactsFiltre_DblClick();
  void ToutAfficher_Click();
  void ToutAfficher_DblClick();
  // --- predefined filters and display options ------------------------------------------
  void MenuCVAnciens_Click(int jours);
  void MenuCVInactifs_Click();
  void MenuCVRDV7_Click();
  void MenuCVPresentes30_Click();
  void MenuCVFiltreGraphique_Click();
  void MenuCVFiltrePerso_Click();
  void MenuChampCatItem_Click(int item);
  void MenuAffCVSupprimes_Click();
  void MenuCVAffScore_Click();
  void MenuCVAffObsolescence_Click();
  void MenuShineMAJCV_Click();
  // --- statuses ------------------------------------------------------------------------
  void MenuStatut_Click(const QString &statut);
  void MenuNouveauStatut_Click();
  void MenuRenommer_Click();
  void MenuExtraire_Click();
  void MenuPnChangerCat_Click();
  // --- contacting and the basket -------------------------------------------------------
  void MenuTelCand_Click();
  void MenuEmailCand_Click();
  void MenuCourrierCand_Click();
  void MenuSMS_Click();
  void MenuTelCat_Click();
  void MenuEmailCat_Click();
  void MenuCourrierCat_Click();
  void MenuPnEnvoiEmail_Click();
  void MenuAjoutPanier_Click();
  void MenuPnAjoutPanier_Click();
  void LibPanier_Click();
  // --- CV files not integrated, merge --------------------------------------------------
  void MenuKoConsulter_Click();
  void MenuKoForcer_Click();
  void MenuKoSupprimer_Click();
  void MenuFusionCand_Click();

 public:
  // --- controls ------------------------------------------------------------------------
  QFrame *CadreCV = nullptr;
  std::array<QRadioButton *, 5> TriOption{};  // the option array Tri
  EtiquetteCV *ToutAfficher = nullptr;
  QLabel *NbContacts = nullptr;
  EtiquetteCV *NbContactsFiltreLabel = nullptr;
  std::array<EtiquetteCV *, 3> LPage{};
  QLineEdit *RechercheCV = nullptr;
  QToolButton *LoupeCV = nullptr;
  QLabel *LibRecherche = nullptr;  // what the quick search looked at, what Enter does next
  QListWidget *ListeTermes = nullptr;
  ListeSuggestions *SuggestionsTermes = nullptr;
  QFrame *Frame6 = nullptr;
  EtiquetteCV *Label14 = nullptr;
  EtiquetteCV *Label10 = nullptr;
  VueListeCV *ListeCV = nullptr;
  QFrame *FramePanier = nullptr;
  QLabel *LibPanier = nullptr;
  QToolButton *Image7 = nullptr;
  QToolButton *BoutonZel3 = nullptr, *Image16 = nullptr, *Image5 = nullptr, *Image8 = nullptr,
              *Image9 = nullptr, *BoutonExportCSV = nullptr, *BoutonImprimerListeCV = nullptr,
              *NouveauProspect = nullptr;
  QFrame *PageCV = nullptr;
  QFrame *CadreAO = nullptr;
  QFrame *Frame7 = nullptr;
  QTimer *Timer1 = nullptr;

  // --- menus ---------------------------------------------------------------------------
  QMenu *MenuFiltre = nullptr;
  QAction *MenuCVJour1 = nullptr, *MenuCVJour5 = nullptr, *MenuDerniersCV = nullptr,
          *MenuCVAnciens180 = nullptr, *MenuCVAnciens365 = nullptr, *MenuCVAnciens720 = nullptr,
          *MenuCVInactifs = nullptr, *MenuCVRDV7 = nullptr, *MenuCVPresentes30 = nullptr,
          *MenuCVAniversaires = nullptr, *MenuCVFiltreGraphique = nullptr,
          *MenuCVFiltrePerso = nullptr;
  QMenu *MenuChampCat = nullptr;
  QList<QAction *> MenuChampCatItem;
  QMenu *MenuParamCV = nullptr;
  QAction *MenuAffCVSupprimes = nullptr, *MenuCVAffScore = nullptr,
          *MenuCVAffObsolescence = nullptr, *MenuShineMAJCV = nullptr, *MenuPnEnvoiEmail = nullptr,
          *MenuPnChangerCat = nullptr, *MenuPnAjoutPanier = nullptr;
  QMenu *MenuCandidat = nullptr;
  QAction *MenuModifierCand = nullptr, *MenuSupprimerCand = nullptr, *MenuSMS = nullptr,
          *MenuFusionCand = nullptr, *MenuMAJdepuisCV = nullptr, *reanalPDF = nullptr,
          *MenuNouveauStatut = nullptr, *MenuMatchMission = nullptr, *MenuMissionX = nullptr,
          *MenuAssocierMission = nullptr, *MenuProposerMission = nullptr,
          *MenuDetacherMission = nullptr, *MenuAjoutPanier = nullptr, *MenuCVEnvoyerCV = nullptr;
  QMenu *MenuStatutDeb = nullptr, *MenuMissionCV = nullptr;
  QList<QAction *> MenuStatut;
  QMenu *MenuParent = nullptr;
  QAction *MenuRenommer = nullptr, *MenuExtraire = nullptr, *MenuSupprimerCat = nullptr;
  QMenu *MenuCandidatsKO = nullptr;
  QAction *MenuKoConsulter = nullptr, *MenuKoForcer = nullptr, *MenuKoSupprimer = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void changeEvent(QEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  // The tree's highlight on the candidate the card shows (after a move, a build, a display).
  void suivreCarteDansArbre();
  // The card on the candidate the keyboard moved the highlight to.
  void carteSurLeCourant();
  void construireVoletListe();
  void construireMenus();
  // Ties the status, contact, basket, file and merge entries to their handlers.
  void brancherStatuts();
  void brancherContacts();
  void brancherFichiers();
  void contacterSelection(const char *type, int bouton);
  void contacterGroupe(const char *type);
  // The campaign screen in front, a campaign of `type` on the companies of `condition`.
  QWidget *campagne(const ::Filtre &condition, const char *type);
  // The status group last right-clicked ("" when none, or not grouped by status).
  QString groupeStatutClique() const;
  void deplierGroupe(const QString &cle);
  // The card's status badge after a status written from this screen.
  void relireStatutCarte();
  void chargement();
  void afficherEtat();
  void disposer();
  void montrerMenu(QMenu *menu, const QPoint &position);
  QString demanderTexte(const QString &invite, const QString &titre);
  void appliquerFiltre(const ::Filtre &f, bool viderRecherche);
  // The search criteria emptied (FormFiltreCV.ReinitialiserValeurs), the search text kept.
  void reinitialiserRecherche();
  void RechercheCV_Change();
  void RechercheCV_Entree();
  void lancerRecherche();
  bool arbreTrouve() const;
  // The caption under the search box: what the stage shown found, what Enter does next; gone
  // once the list shows another condition or the box another text.
  void annoncerRecherche(RechercheCV::Etape montree, const QString &texte);
  void oublierLegendeRecherche();
  void afficherPanier();
  void fermer();
  ArbreCV::Noeud *noeudEn(const QPoint &pos) const;
  void sablier(bool actif);

  ArbreCV::Etat m_etat;
  ArbreCV::Arbre m_arbre;
  ArbreCV::Constructeur m_constructeur;
  InteractionCV::Etat m_inter;
  std::unique_ptr<RechercheCV::Cascade> m_cascade;
  // The text and the condition the caption under the search box tells of.
  QString m_texteLegende;
  ::Filtre m_filtreLegende;
  ModeleListeCV *m_modele = nullptr;
  ArbreCV::Constructeur::Issue m_issue = ArbreCV::Constructeur::Issue::Construit;
  bool m_construit = false;
  bool m_premiereConstruction = true;
  bool m_interactif = true;
  bool m_ferme = false;
  int m_sablier = 0;
  qint64 m_num = 0;  // candidate on the card
  QString m_cvConsultes;
  QString m_panier;
  QString m_statutCVec;
  QStringList m_libellesLibres{QStringLiteral("Free1"), QStringLiteral("Free2"),
                               QStringLiteral("Free3"), QStringLiteral("Free4")};
  QString m_nomFichier;
  QString m_noeudPresse;  // key of the node last pressed
  bool m_appui = false;   // a press on the tree waits for its release
  bool m_voletAOForce = false;
  QWidget *m_carte = nullptr;
  QWidget *m_voletAO = nullptr;
};

namespace Candidats {

// Registers the candidate screens in the screen registry.
void EnregistrerEcrans();
// The unfiltered status tree built without a window, which writes its cache file (the
// hidden "Auto" copy).
ArbreCV::Constructeur::Issue InitListeCVSansFenetre();
// The candidate screen (loaded when needed) rebuilt under `filtre` (the main timer's reload
// after CVs were integrated).
void RechargerListeCV(const Filtre &filtre);

}  // namespace Candidats

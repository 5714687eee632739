// The candidate screen's list pane: its controls and menus, the list tools, the quick
// search and the predefined filters.
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "candidates/formcv.h"
#include "candidates/groupescv.h"
#include "candidates/interactioncv.h"
#include "candidates/modelelistecv.h"
#include "candidates/reglescv.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "data/parametres.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "ui/controles.h"
#include "ui/listesuggestions.h"

namespace {

// Builds the candidate list's pane and its pop-up menus, then handles the tools, the quick search,
// the ready-made filters and the display options. Most handlers come down to the same path: they
// change m_etat (the filter, the sort or a display flag) and call InitListeCV, which rebuilds the
// tree from it. Typed searches go through m_cascade instead, and the caption under the search box
// remembers the text and filter it was written for. The widgets and menus must be built before the
// handlers, the event filter or the wiring of the contact and file entries can use them.
QToolButton *outil(QWidget *parent, const char *nom, const QString &texte, const QString &bulle,
                   QStyle::StandardPixmap icone = QStyle::SP_CustomBase) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(nom));
  b->setToolTip(bulle);
  b->setAutoRaise(true);
  // SP_CustomBase stands for "no icon": only then does the button show its text, so a caller that
  // passes an icon can leave the text empty.
  if (icone != QStyle::SP_CustomBase)
    b->setIcon(b->style()->standardIcon(icone));
  else
    b->setText(texte);
  return b;
}

}  // namespace

// The text box's Enter runs the quick search and never reaches the box.
class FiltreEntree : public QObject {
 public:
  // The parent owns the filter and so sets its lifetime; the callback must not outlive what it
  // captures.
  FiltreEntree(QObject *parent, std::function<void()> entree)
      : QObject(parent), m_entree(std::move(entree)) {}

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::KeyPress) {
      auto *k = static_cast<QKeyEvent *>(e);
      // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter), so both are
      // tested.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        m_entree();
        // Returning true stops the key here: the line edit does not see it and does not emit
        // returnPressed.
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> m_entree;
};

// Lays the pane out from top to bottom. It reads the captions and the sort mode from m_etat, which
// must be filled beforehand. The object names are more than labels: the style sheets select some
// of these widgets by them.
void FormCV::construireVoletListe() {
  CadreCV = new QFrame(this);
  CadreCV->setObjectName(QStringLiteral("CadreCV"));
  CadreCV->setFixedWidth(340);
  // The #CadreCV selector keeps the background on this frame; without a selector the rule would
  // also apply to the widgets inside it.
  CadreCV->setStyleSheet(QStringLiteral("QFrame#CadreCV { background: #E0EAFF; }"));
  auto *colonne = new QVBoxLayout(CadreCV);
  colonne->setContentsMargins(6, 6, 6, 6);
  colonne->setSpacing(4);

  // Title and tools.
  auto *titre = new QHBoxLayout;
  titre->setSpacing(1);
  ToutAfficher = new EtiquetteCV(m_etat.ToutAfficher, CadreCV);
  ToutAfficher->setObjectName(QStringLiteral("ToutAfficher"));
  ToutAfficher->setStyleSheet(
      QStringLiteral("color: #3344BB; font-weight: bold; font-size: 11pt;"));
  ToutAfficher->setCursor(Qt::PointingHandCursor);
  connect(ToutAfficher, &EtiquetteCV::clic, this, &FormCV::ToutAfficher_Click);
  connect(ToutAfficher, &EtiquetteCV::doubleClic, this, &FormCV::ToutAfficher_DblClick);
  titre->addWidget(ToutAfficher);
  titre->addStretch(1);
  BoutonZel3 = outil(CadreCV, "BoutonZel3", QStringLiteral("Filtres"), QStringLiteral("Filtres"));
  BoutonZel3->setStyleSheet(
      QStringLiteral("QToolButton { background: #3366CC; color: white; border-radius: 3px; "
                     "padding: 1px 6px; } QToolButton:hover { background: #FF9900; }"));
  Image16 = outil(CadreCV, "Image16", {}, QStringLiteral("Filtre personnalisé"),
                  QStyle::SP_FileDialogContentsView);
  Image5 = outil(CadreCV, "Image5", {}, QStringLiteral("Regrouper par un champ"),
                 QStyle::SP_FileDialogListView);
  Image8 = outil(CadreCV, "Image8", {}, QStringLiteral("Options de la liste"),
                 QStyle::SP_FileDialogDetailedView);
  Image9 = outil(CadreCV, "Image9", {}, QStringLiteral("Actualiser"), QStyle::SP_BrowserReload);
  BoutonExportCSV = outil(CadreCV, "ExportCSV", {}, QStringLiteral("Exporter la liste (CSV)"),
                          QStyle::SP_DialogSaveButton);
  BoutonImprimerListeCV = outil(CadreCV, "ImprimerListeCV", {}, QStringLiteral("Imprimer la liste"),
                                QStyle::SP_FileIcon);
  for (QToolButton *b :
       {BoutonZel3, Image16, Image5, Image8, Image9, BoutonExportCSV, BoutonImprimerListeCV})
    titre->addWidget(b);
  connect(BoutonZel3, &QToolButton::clicked, this, &FormCV::BoutonZel3_Click);
  connect(Image16, &QToolButton::clicked, this, &FormCV::Image16_Click);
  connect(Image5, &QToolButton::clicked, this, &FormCV::Image5_Click);
  connect(Image8, &QToolButton::clicked, this, &FormCV::Image8_Click);
  connect(Image9, &QToolButton::clicked, this, &FormCV::Image9_Click);
  connect(BoutonExportCSV, &QToolButton::clicked, this, &FormCV::ExportCSV_Click);
  connect(BoutonImprimerListeCV, &QToolButton::clicked, this, &FormCV::ImprimerListeCV_Click);
  colonne->addLayout(titre);

  // Search box and magnifier.
  auto *recherche = new QHBoxLayout;
  recherche->setSpacing(2);
  RechercheCV = new QLineEdit(CadreCV);
  RechercheCV->setObjectName(QStringLiteral("RechercheCV"));
  RechercheCV->setPlaceholderText(QStringLiteral("Nom, téléphone, fonction ou mot du CV"));
  // textChanged is also emitted when the code itself calls setText. That is why handlers that put
  // a text back wrap it in a QSignalBlocker when RechercheCV_Change must not run.
  connect(RechercheCV, &QLineEdit::textChanged, this, [this] { RechercheCV_Change(); });
  RechercheCV->installEventFilter(new FiltreEntree(this, [this] { RechercheCV_Entree(); }));
  LoupeCV = outil(CadreCV, "LoupeCV", {}, QStringLiteral("Rechercher"),
                  QStyle::SP_FileDialogContentsView);
  // The standard icon set by outil is passed as the fallback, so the button keeps it when the icon
  // theme has no "edit-find".
  LoupeCV->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), LoupeCV->icon()));
  connect(LoupeCV, &QToolButton::clicked, this, &FormCV::LoupeCV_Click);
  // Lets eventFilter catch a double click on the magnifier, which purges the cache and rebuilds
  // the list. ListeCV does not exist yet at this point, so eventFilter tests it for null.
  LoupeCV->installEventFilter(this);
  recherche->addWidget(RechercheCV, 1);
  recherche->addWidget(LoupeCV);
  colonne->addLayout(recherche);
  LibRecherche = new QLabel(CadreCV);
  LibRecherche->setObjectName(QStringLiteral("LibRecherche"));
  LibRecherche->setWordWrap(true);
  LibRecherche->setTextFormat(Qt::RichText);
  // The caption can hold a link to the next search step; these flags let the mouse and the
  // keyboard follow it, which leads to LibRecherche_Lien.
  LibRecherche->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  LibRecherche->setStyleSheet(QStringLiteral("color: #404040;"));
  connect(LibRecherche, &QLabel::linkActivated, this, &FormCV::LibRecherche_Lien);
  LibRecherche->hide();
  colonne->addWidget(LibRecherche);

  // Grouping options.
  auto *options = new QHBoxLayout;
  options->setSpacing(2);
  auto *groupe = new QButtonGroup(this);
  // A caption's position is its sort mode: the same number is the button's id, the argument of
  // setTri and the value of m_etat.ModeTri. Inserting or moving a caption would therefore change
  // the sort behind the others.
  const QStringList legendes = {m_etat.LegendeTri0, QStringLiteral("Statut"),
                                QStringLiteral("Secteur"), QStringLiteral("Dpt"),
                                QStringLiteral("Date")};
  for (int i = 0; i < 5; ++i) {
    TriOption[size_t(i)] = new QRadioButton(legendes.at(i), CadreCV);
    TriOption[size_t(i)]->setObjectName(QStringLiteral("Tri%1").arg(i));
    groupe->addButton(TriOption[size_t(i)], i);
    options->addWidget(TriOption[size_t(i)]);
  }
  // idClicked is emitted for the user's clicks only, so ticking the current mode here does not
  // start a sort.
  TriOption[size_t(m_etat.ModeTri)]->setChecked(true);
  connect(groupe, &QButtonGroup::idClicked, this, [this](int i) { setTri(i); });
  colonne->addLayout(options);

  ListeCV = new VueListeCV(CadreCV);
  ListeCV->setObjectName(QStringLiteral("ListeCV"));
  m_modele = new ModeleListeCV(m_arbre, &m_constructeur, this);
  ListeCV->setModel(m_modele);
  ListeCV->setMouseTracking(true);
  // Without tracking, moves arrive only while a button is held. ListeCV_MouseMove needs the others
  // too, for the tooltips and to note the group a drag will start from.
  ListeCV->viewport()->setMouseTracking(true);
  // In a scroll area the mouse events go to the viewport and the keys to the view itself, so the
  // filter is installed on both. eventFilter tells them apart by the object it receives.
  ListeCV->viewport()->installEventFilter(this);
  ListeCV->installEventFilter(this);  // the keys that move the highlight
  colonne->addWidget(ListeCV, 1);

  // Basket.
  FramePanier = new QFrame(CadreCV);
  FramePanier->setObjectName(QStringLiteral("FramePanier"));
  FramePanier->setStyleSheet(
      QStringLiteral("QFrame#FramePanier { background: #FFF3C4; border: 1px solid #E0C060; }"));
  auto *panier = new QHBoxLayout(FramePanier);
  panier->setContentsMargins(4, 1, 2, 1);
  auto *titrePanier = new QLabel(QStringLiteral("Post-it :"), FramePanier);
  LibPanier = new QLabel(FramePanier);
  LibPanier->setObjectName(QStringLiteral("LibPanier"));
  Image7 = outil(FramePanier, "Image7", {}, QStringLiteral("Vider le post-it"),
                 QStyle::SP_DialogDiscardButton);
  connect(Image7, &QToolButton::clicked, this, &FormCV::Image7_Click);
  panier->addWidget(titrePanier);
  panier->addWidget(LibPanier, 1);
  panier->addWidget(Image7);
  FramePanier->hide();
  colonne->addWidget(FramePanier);

  // Counters and paging.
  auto *cadreFiltre = new QFrame(CadreCV);
  cadreFiltre->setObjectName(QStringLiteral("CadreFiltreCV"));
  auto *bas = new QHBoxLayout(cadreFiltre);
  bas->setContentsMargins(0, 0, 0, 0);
  bas->setSpacing(3);
  NbContacts = new EtiquetteCV(cadreFiltre);
  NbContacts->setObjectName(QStringLiteral("NbContacts"));
  NbContacts->setToolTip(QStringLiteral("Nombre de CV par statut"));
  NbContacts->setCursor(Qt::PointingHandCursor);
  // The member is declared with a more general type, hence the cast to reach the clic signal. It
  // holds because the object was made as an EtiquetteCV just above.
  connect(static_cast<EtiquetteCV *>(NbContacts), &EtiquetteCV::clic, this,
          &FormCV::NbContacts_Click);
  NbContactsFiltreLabel = new EtiquetteCV(QStringLiteral("Pages"), cadreFiltre);
  NbContactsFiltreLabel->setObjectName(QStringLiteral("NbContactsFiltre"));
  NbContactsFiltreLabel->setStyleSheet(QStringLiteral("background: #E0EAFF; padding: 1px 4px;"));
  connect(NbContactsFiltreLabel, &EtiquetteCV::doubleClic, this,
          &FormCV::NbContactsFiltre_DblClick);
  // The paging labels stay whole however narrow the column ("Page suivante" was cut); the count
  // of candidates has the row below to itself, and the pages' count gives way with an ellipsis
  // (whole in its tooltip) as a last resort.
  Shell::Abregeable(NbContacts);
  Shell::Abregeable(NbContactsFiltreLabel);
  bas->addStretch(1);
  bas->addWidget(NbContactsFiltreLabel);
  // Three labels with fixed places: the first page, the current page and the next one.
  // reinitialiserRecherche writes to index 1, so the order matters.
  const QStringList pages = {QStringLiteral("Page 1"), QStringLiteral("Page 1"),
                             QStringLiteral("Page suivante")};
  for (int i = 0; i < 3; ++i) {
    LPage[size_t(i)] = new EtiquetteCV(pages.at(i), cadreFiltre);
    LPage[size_t(i)]->setObjectName(QStringLiteral("LPage%1").arg(i));
    LPage[size_t(i)]->setMouseTracking(true);
    // The property holds the colour with its bytes in blue, green, red order, the reverse of the
    // style sheet: 0xE2BA9E here is #9EBAE2 two lines below. A change of colour has to be made in
    // both forms.
    LPage[size_t(i)]->setProperty("fond", 0xE2BA9E);
    LPage[size_t(i)]->setProperty("texte", i == 2 ? 0x404040 : 0);
    LPage[size_t(i)]->setStyleSheet(QStringLiteral("background: #9EBAE2; padding: 1px 4px;"));
    connect(LPage[size_t(i)], &EtiquetteCV::clic, this, [this, i] { LPage_Click(i); });
    connect(LPage[size_t(i)], &EtiquetteCV::survol, this, [this, i] { LPage_MouseMove(i); });
    bas->addWidget(LPage[size_t(i)]);
  }
  LPage[1]->setStyleSheet(QStringLiteral("padding: 1px 4px;"));
  // In the same reversed order this is #E0EAFF, the pane's own background, so the current page
  // does not stand out like the two labels around it.
  LPage[1]->setProperty("fond", 0xFFEAE0);
  colonne->addWidget(cadreFiltre);

  NouveauProspect = outil(CadreCV, "NouveauProspect", QStringLiteral("Nouveau(x) CV"),
                          QStringLiteral("Intégrer de nouveaux CV"));
  connect(NouveauProspect, &QToolButton::clicked, this, &FormCV::NouveauProspect_Click);
  // Beside the pages, "> 300 CV" came down to "> …".
  auto *ligneCompte = new QHBoxLayout;
  ligneCompte->setContentsMargins(0, 0, 0, 0);
  ligneCompte->addWidget(NouveauProspect);
  ligneCompte->addStretch(1);
  // The count was created inside cadreFiltre; it is moved to CadreCV because its new row belongs
  // to that frame's layout.
  NbContacts->setParent(CadreCV);
  ligneCompte->addWidget(NbContacts);
  colonne->addLayout(ligneCompte);

  // Over the tree: the term suggestions and the refine pane.
  ListeTermes = new QListWidget(CadreCV);
  ListeTermes->setObjectName(QStringLiteral("ListeTermes"));
  // Two things share this name: alone, RechercheCV is the text box; before "::" it is the scope
  // holding the search rules. C++ skips variables when it looks up a name followed by "::", so
  // both can be used in one method.
  ListeTermes->addItems(RechercheCV::Termes());
  ListeTermes->hide();
  SuggestionsTermes = new ListeSuggestions(ListeTermes);
  SuggestionsTermes->suivre(RechercheCV);
  connect(SuggestionsTermes, &ListeSuggestions::choisi, this, &FormCV::ListeTermes_Click);

  Frame6 = new QFrame(CadreCV);
  Frame6->setObjectName(QStringLiteral("Frame6"));
  Frame6->setStyleSheet(
      QStringLiteral("QFrame#Frame6 { background: #FFFFE1; border: 1px solid #C0C0C0; }"));
  auto *affiner = new QVBoxLayout(Frame6);
  affiner->setContentsMargins(4, 2, 4, 2);
  affiner->setSpacing(1);
  affiner->addWidget(new QLabel(QStringLiteral("Affiner la recherche sur"), Frame6));
  Label14 = new EtiquetteCV(QStringLiteral("Nom ou début de nom"), Frame6);
  Label14->setObjectName(QStringLiteral("Label14"));
  Label10 = new EtiquetteCV(QStringLiteral("Fonction"), Frame6);
  Label10->setObjectName(QStringLiteral("Label10"));
  for (EtiquetteCV *l : {Label14, Label10}) {
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: #3344BB; text-decoration: underline;"));
    affiner->addWidget(l);
  }
  connect(Label14, &EtiquetteCV::clic, this, &FormCV::Label14_Click);
  connect(Label10, &EtiquetteCV::clic, this, &FormCV::Label10_Click);
  Frame6->hide();
}

// Creates the actions and sets their first state. Some contact entries are not kept in members:
// brancherContacts finds them with findChild by the name given here, and an entry whose name no
// longer matches is silently left unconnected. The contact and file entries are connected by
// brancherContacts and brancherFichiers, so this method has to run before those.
void FormCV::construireMenus() {
  MenuFiltre = new QMenu(this);
  MenuFiltre->setObjectName(QStringLiteral("MenuFiltre"));
  MenuCVJour1 =
      Shell::ActionNommee(MenuFiltre, QStringLiteral("Mes CV Intégrés aujourd'hui"), "MenuCVJour1");
  MenuCVJour5 = Shell::ActionNommee(MenuFiltre, QStringLiteral("Dernières candidatures reçues"),
                                    "MenuCVJour5");
  MenuDerniersCV =
      Shell::ActionNommee(MenuFiltre, QStringLiteral("Derniers CV consultés"), "MenuDerniersCV");
  QMenu *anciens = MenuFiltre->addMenu(QStringLiteral("Anciens CV"));
  MenuCVAnciens180 = Shell::ActionNommee(anciens, QStringLiteral("Anciens CV de plus de 6 mois"),
                                         "MenuCVAnciens180");
  MenuCVAnciens365 = Shell::ActionNommee(anciens, QStringLiteral("Anciens CV de plus d'un an"),
                                         "MenuCVAnciens365");
  MenuCVAnciens720 = Shell::ActionNommee(anciens, QStringLiteral("Anciens CV de plus de 2 ans"),
                                         "MenuCVAnciens720");
  MenuCVInactifs =
      Shell::ActionNommee(MenuFiltre, QStringLiteral("CV inactifs depuis..."), "MenuCVInactifs");
  MenuFiltre->addSeparator();
  MenuCVRDV7 = Shell::ActionNommee(MenuFiltre, QStringLiteral("Entretiens des 7 derniers jours"),
                                   "MenuCVRDV7");
  MenuCVPresentes30 = Shell::ActionNommee(
      MenuFiltre, QStringLiteral("CV Présentés les 30 derniers jours"), "MenuCVPresentes30");
  MenuCVAniversaires = Shell::ActionNommee(MenuFiltre, QStringLiteral("Anniversaires du jour"),
                                           "MenuCVAniversaires");
  MenuFiltre->addSeparator();
  MenuCVFiltreGraphique =
      Shell::ActionNommee(MenuFiltre, QStringLiteral("Filtre graphique"), "MenuCVFiltreGraphique");
  MenuCVFiltrePerso =
      Shell::ActionNommee(MenuFiltre, QStringLiteral("Filtre personnalisé"), "MenuCVFiltrePerso");
  MenuFiltre->setDefaultAction(MenuCVFiltrePerso);
  connect(MenuCVJour1, &QAction::triggered, this, &FormCV::MenuCVJour1_Click);
  connect(MenuCVJour5, &QAction::triggered, this, &FormCV::MenuCVJour5_Click);
  connect(MenuDerniersCV, &QAction::triggered, this, &FormCV::MenuDerniersCV_Click);
  // One handler serves the three ages, which are given in days; the captions in months and years
  // are approximations of them.
  connect(MenuCVAnciens180, &QAction::triggered, this, [this] { MenuCVAnciens_Click(180); });
  connect(MenuCVAnciens365, &QAction::triggered, this, [this] { MenuCVAnciens_Click(365); });
  connect(MenuCVAnciens720, &QAction::triggered, this, [this] { MenuCVAnciens_Click(720); });
  connect(MenuCVInactifs, &QAction::triggered, this, &FormCV::MenuCVInactifs_Click);
  connect(MenuCVRDV7, &QAction::triggered, this, &FormCV::MenuCVRDV7_Click);
  connect(MenuCVPresentes30, &QAction::triggered, this, &FormCV::MenuCVPresentes30_Click);
  connect(MenuCVAniversaires, &QAction::triggered, this, &FormCV::MenuCVAniversaires_Click);
  connect(MenuCVFiltreGraphique, &QAction::triggered, this, &FormCV::MenuCVFiltreGraphique_Click);
  connect(MenuCVFiltrePerso, &QAction::triggered, this, &FormCV::MenuCVFiltrePerso_Click);

  MenuChampCat = new QMenu(this);
  MenuChampCat->setObjectName(QStringLiteral("MenuChampCat"));
  const QStringList &champs = ReglesCV::LegendesChamps();
  // The position in LegendesChamps is the item's identity: MenuChampCatItem_Click passes it to
  // ColonneDuChamp, and Image5_Click addresses items 15 and 16 directly. The list must therefore
  // hold at least 17 captions, in an order that agrees with those uses.
  for (int i = 0; i < champs.size(); ++i) {
    QAction *a = MenuChampCat->addAction(champs.at(i));
    a->setObjectName(QStringLiteral("MenuChampCatItem%1").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { MenuChampCatItem_Click(i); });
    MenuChampCatItem << a;
  }

  MenuParamCV = new QMenu(this);
  MenuParamCV->setObjectName(QStringLiteral("MenuParamCV"));
  MenuAffCVSupprimes = Shell::ActionNommee(MenuParamCV, QStringLiteral("Afficher les CV supprimés"),
                                           "MenuAffCVSupprimes");
  MenuCVAffScore = Shell::ActionNommee(MenuParamCV, QStringLiteral("Afficher les étoiles de Score"),
                                       "MenuCVAffScore");
  MenuCVAffObsolescence = Shell::ActionNommee(
      MenuParamCV, QStringLiteral("Afficher l'obsolescence"), "MenuCVAffObsolescence");
  MenuShineMAJCV = Shell::ActionNommee(
      MenuParamCV, QStringLiteral("Surbrillance CV avec MAJ récentes"), "MenuShineMAJCV");
  for (QAction *a : {MenuAffCVSupprimes, MenuCVAffScore, MenuCVAffObsolescence, MenuShineMAJCV})
    a->setCheckable(true);
  // setChecked emits toggled but not triggered, so showing the stored options here runs none of
  // their handlers and starts no rebuild. The actions must already be checkable, or the call would
  // have no effect.
  MenuCVAffScore->setChecked(m_etat.affichage.score);
  MenuAffCVSupprimes->setChecked(m_etat.affichage.cvSupprimes);
  MenuCVAffObsolescence->setChecked(m_etat.affichage.obsolescence);
  MenuShineMAJCV->setChecked(m_etat.affichage.majRecentes);
  connect(MenuAffCVSupprimes, &QAction::triggered, this, &FormCV::MenuAffCVSupprimes_Click);
  connect(MenuCVAffScore, &QAction::triggered, this, &FormCV::MenuCVAffScore_Click);
  connect(MenuCVAffObsolescence, &QAction::triggered, this, &FormCV::MenuCVAffObsolescence_Click);
  connect(MenuShineMAJCV, &QAction::triggered, this, &FormCV::MenuShineMAJCV_Click);
  MenuParamCV->addSeparator();
  MenuPnEnvoiEmail = Shell::ActionNommee(
      MenuParamCV, QStringLiteral("Envoyer un Email à toute la liste"), "MenuPnEnvoiEmail");
  MenuPnChangerCat = Shell::ActionNommee(
      MenuParamCV, QStringLiteral("Changer la catégorie des CV affichés"), "MenuPnChangerCat");
  MenuPnAjoutPanier = Shell::ActionNommee(
      MenuParamCV, QStringLiteral("Ajouter les CV affichés au panier"), "MenuPnAjoutPanier");

  MenuCandidat = new QMenu(this);
  MenuCandidat->setObjectName(QStringLiteral("MenuCandidat"));
  MenuModifierCand =
      Shell::ActionNommee(MenuCandidat, QStringLiteral("Modifier"), "MenuModifierCand");
  MenuSupprimerCand =
      Shell::ActionNommee(MenuCandidat, QStringLiteral("Supprimer"), "MenuSupprimerCand");
  QMenu *contacter = MenuCandidat->addMenu(QStringLiteral("Contacter"));
  Shell::ActionNommee(contacter, QStringLiteral("Contacter par téléphone"), "MenuTelCand");
  Shell::ActionNommee(contacter, QStringLiteral("Contacter par Email"), "MenuEmailCand");
  Shell::ActionNommee(contacter, QStringLiteral("Contacter par courrier"), "MenuCourrierCand");
  MenuSMS = Shell::ActionNommee(contacter, QStringLiteral("Contacter par SMS"), "MenuSMS");
  MenuFusionCand = Shell::ActionNommee(MenuCandidat, QStringLiteral("Fusionner"), "MenuFusionCand");
  MenuMAJdepuisCV = Shell::ActionNommee(
      MenuCandidat, QStringLiteral("Mettre à jour à partir d'un CV"), "MenuMAJdepuisCV");
  reanalPDF = Shell::ActionNommee(MenuCandidat, QStringLiteral("Réanalyser PDF"), "reanalPDF");
  MenuCandidat->addSeparator();
  MenuStatutDeb = MenuCandidat->addMenu(QStringLiteral("Statut"));
  MenuStatutDeb->setObjectName(QStringLiteral("MenuStatutDeb"));
  MenuNouveauStatut =
      Shell::ActionNommee(MenuCandidat, QStringLiteral("Nouveau statut ..."), "MenuNouveauStatut");
  // Kept at the end of the status submenu as a fixed anchor: ListeCV_NodeClick rebuilds the list
  // of statuses and inserts each one before it.
  MenuStatutDeb->addAction(MenuNouveauStatut);
  QMenu *missions = MenuCandidat->addMenu(QStringLiteral("Missions"));
  MenuMatchMission = Shell::ActionNommee(missions, QStringLiteral("Lui rechercher une mission"),
                                         "MenuMatchMission");
  MenuMissionCV = missions->addMenu(QStringLiteral("Associer à une mission"));
  MenuMissionCV->setObjectName(QStringLiteral("MenuMissionCV"));
  MenuMissionX = Shell::ActionNommee(MenuMissionCV, QStringLiteral("Associer à"), "MenuMissionX");
  MenuAssocierMission = Shell::ActionNommee(MenuMissionCV, QStringLiteral("Associer à une mission"),
                                            "MenuAssocierMission");
  MenuProposerMission =
      Shell::ActionNommee(missions, QStringLiteral("Proposer une mission"), "MenuProposerMission");
  MenuDetacherMission = Shell::ActionNommee(missions, QStringLiteral("Détacher de la mission"),
                                            "MenuDetacherMission");
  MenuAjoutPanier =
      Shell::ActionNommee(MenuCandidat, QStringLiteral("Ajouter au post-it"), "MenuAjoutPanier");
  MenuCVEnvoyerCV =
      Shell::ActionNommee(MenuCandidat, QStringLiteral("Envoyer son CV"), "MenuCVEnvoyerCV");
  MenuCandidat->setDefaultAction(MenuModifierCand);

  MenuParent = new QMenu(this);
  MenuParent->setObjectName(QStringLiteral("MenuParent"));
  MenuRenommer = Shell::ActionNommee(MenuParent, QStringLiteral("Renommer"), "MenuRenommer");
  MenuExtraire = Shell::ActionNommee(MenuParent, QStringLiteral("Extraire"), "MenuExtraire");
  MenuParent->addSeparator();
  QMenu *contacterCat = MenuParent->addMenu(QStringLiteral("Contacter"));
  // ListeCV_NodeClick finds this action by its name and greys the menu that is its parent, so it
  // must stay directly inside the contact submenu.
  Shell::ActionNommee(contacterCat, QStringLiteral("Par téléphone"), "MenuTelCat");
  Shell::ActionNommee(contacterCat, QStringLiteral("Par Email"), "MenuEmailCat");
  Shell::ActionNommee(contacterCat, QStringLiteral("Par courrier"), "MenuCourrierCat");
  MenuSupprimerCat =
      Shell::ActionNommee(MenuParent, QStringLiteral("Supprimer"), "MenuSupprimerCat");
  connect(MenuSupprimerCand, &QAction::triggered, this, &FormCV::MenuSupprimerCand_Click);
  connect(MenuSupprimerCat, &QAction::triggered, this, &FormCV::MenuSupprimerCat_Click);

  MenuCandidatsKO = new QMenu(this);
  MenuCandidatsKO->setObjectName(QStringLiteral("MenuCandidatsKO"));
  MenuKoConsulter =
      Shell::ActionNommee(MenuCandidatsKO, QStringLiteral("Consulter"), "MenuKoConsulter");
  MenuKoForcer =
      Shell::ActionNommee(MenuCandidatsKO, QStringLiteral("Forcer la création"), "MenuKoForcer");
  MenuKoSupprimer =
      Shell::ActionNommee(MenuCandidatsKO, QStringLiteral("Supprimer"), "MenuKoSupprimer");
}

// --- list tools --------------------------------------------------------------------------

void FormCV::BoutonZel3_Click() {
  // Worked out each time the menu opens, because the list of consulted candidates grows while the
  // screen is in use.
  MenuDerniersCV->setEnabled(!m_cvConsultes.isEmpty());
  MenuFiltre->setDefaultAction(MenuCVFiltrePerso);
  // The point (0, height) is the button's lower left corner, turned into screen coordinates so
  // that the menu drops down just under it.
  montrerMenu(MenuFiltre, BoutonZel3->mapToGlobal(QPoint(0, BoutonZel3->height())));
}

void FormCV::Image16_Click() {
  MenuCVFiltrePerso_Click();
}

void FormCV::Image5_Click() {
  const bool filtre = !m_etat.filtre.estVide();
  // These two fields can be chosen only while a filter is set; the positions are those of
  // LegendesChamps.
  MenuChampCatItem.at(15)->setEnabled(filtre);
  MenuChampCatItem.at(16)->setEnabled(filtre);
  montrerMenu(MenuChampCat, Image5->mapToGlobal(QPoint(0, Image5->height())));
}

void FormCV::Image8_Click() {
  // The number is read back from the caption on screen. Actions on the whole list are offered up
  // to 999 candidates; at 1000 they are greyed.
  const bool peu = ReglesCV::NombreLegende(texteNbContacts()) < 1000;
  for (QAction *a : {MenuPnEnvoiEmail, MenuPnChangerCat, MenuPnAjoutPanier}) a->setEnabled(peu);
  montrerMenu(MenuParamCV, QCursor::pos());
}

void FormCV::Image9_Click() {
  sablier(true);
  // Purged before the rebuild, so that InitListeCV does not build from what was cached earlier.
  Systeme::PurgerCacheCV();
  InitListeCV();
  sablier(false);
}

void FormCV::ExportCSV_Click() {
  const qint64 nombre = ReglesCV::NombreLegende(texteNbContacts());
  // An export of 500 goes straight through and 501 asks first; any answer other than 1 gives up
  // before anything is run.
  if (nombre > 500 && Systeme::AfficherMessage(QStringLiteral("Confirmez-vous l'export des ") +
                                                   texteNbContacts() + QStringLiteral(" ?"),
                                               true) != 1)
    return;
  const QStringList noms =
      ReglesCV::NomsChampsLibres(Parametres::Valeur(QStringLiteral("LibelleFree")));
  // The list's own filter and the user's visibility condition both go into the query, so the file
  // follows the list and is limited to the candidates this user may see.
  const ::Filtre proprietaire = Visibilite::Candidats();
  const ::Filtre requete = ReglesCV::RequeteExport(m_etat.filtre, noms, proprietaire);
  sablier(true);
  Systeme::Afficher(Fonctionnel::ExporterCSV(requete.sql(), requete.valeurs()).avis);
  sablier(false);
}

void FormCV::ImprimerListeCV_Click() {
  const qint64 nombre = ReglesCV::NombreLegende(texteNbContacts());
  // Same threshold as the export: the question is asked from 501 candidates on, and any answer
  // other than 1 stops the printing.
  if (nombre > 500 && Systeme::AfficherMessage(QStringLiteral("Confirmez-vous l'impression des") +
                                                   texteNbContacts() + QStringLiteral(" ?"),
                                               true) != 1)
    return;
  const ::Filtre proprietaire = Visibilite::Candidats();
  sablier(true);
  Systeme::Afficher(
      ModImpression::ImprimerRequete(QStringLiteral("Liste des candidats"),
                                     ReglesCV::RequeteImpression(m_etat.filtre, proprietaire))
          .avis);
  sablier(false);
}

// Returns the search state to its start but does not rebuild the tree. A caller sets its own
// filter afterwards, since this one is emptied here, and then calls InitListeCV.
void FormCV::reinitialiserRecherche() {
  // The CV search window's criteria (loaded hidden when needed), and what they feed here.
  Ecrans::ReinitialiserFiltreCandidats();
  m_etat.filtre = ::Filtre();
  m_etat.MotsEnGras.clear();
  LPage[1]->setText(QStringLiteral("Page 1"));
  m_etat.CouleurLPage2 = 0x404040;
  NbContactsFiltreLabel->setText(QStringLiteral("Pages"));
}

void FormCV::Label10_Click() {
  // Read before the reset, which may change the box, and put back after it.
  const QString texte = RechercheCV->text();
  Systeme::LogDebug(QStringLiteral("Label10_Click"), QStringLiteral("RechercheCV-0"), texte);
  reinitialiserRecherche();
  {
    // Blocked so that putting the text back does not run RechercheCV_Change, which would bring up
    // the suggestions and the refine pane again just before the search.
    const QSignalBlocker b(RechercheCV);
    RechercheCV->setText(texte);
  }
  Systeme::LogDebug(QStringLiteral("Label10_Click"), QStringLiteral("RechercheCV-1"), texte);
  // Set after reinitialiserRecherche, which would otherwise wipe it.
  m_etat.filtre = ReglesCV::FiltreFonction(texte);
  Systeme::LogDebug(QStringLiteral("Label10_Click"), QStringLiteral("Filtre"), m_etat.filtre.sql());
  InitListeCV();
}

void FormCV::Label14_Click() {
  // Takes the same steps as Label10_Click: keep the text, reset, put it back silently, set the
  // filter, rebuild. Only the filter differs, searching on the name instead of the function.
  const QString texte = RechercheCV->text();
  Systeme::LogDebug(QStringLiteral("Label14_Click"), QStringLiteral("RechercheCV-0"), texte);
  reinitialiserRecherche();
  {
    const QSignalBlocker b(RechercheCV);
    RechercheCV->setText(texte);
  }
  Systeme::LogDebug(QStringLiteral("Label14_Click"), QStringLiteral("RechercheCV-1"), texte);
  NbContacts->setText(QStringLiteral("CV"));
  // The setting is trimmed before the comparison, so "1" with stray spaces still counts as on; any
  // other value, or none, means off.
  m_etat.filtre = ReglesCV::FiltreNom(
      texte, Parametres::Valeur(QStringLiteral("ModeRapide")).trimmed() == QLatin1String("1"));
  Systeme::LogDebug(QStringLiteral("Label14_Click"), QStringLiteral("Filtre"), m_etat.filtre.sql());
  InitListeCV();
}

// --- quick search ------------------------------------------------------------------------

void FormCV::RechercheCV_Change() {
  const QString texte = RechercheCV->text();
  // Another text typed: the caption told of the one before.
  if (!m_texteLegende.isEmpty() && texte != m_texteLegende) oublierLegendeRecherche();
  const int i = RechercheCV::Suggestion(texte);
  // Converted to the coordinates of CadreCV, the parent of both floating panes, since setGeometry
  // works relative to the parent.
  const QPoint sous = RechercheCV->mapTo(CadreCV, QPoint(0, RechercheCV->height()));
  if (i >= 0) {
    ListeTermes->setGeometry(sous.x(), sous.y() + 1, RechercheCV->width(), 130);
    SuggestionsTermes->montrer(RechercheCV, i);
  } else {
    ListeTermes->hide();
  }
  const RechercheCV::Affinage a = RechercheCV::AffinageDe(texte);
  // When there is nothing to refine, the suggestions shown just above are hidden again as well, so
  // they stay up only together with the refine pane.
  if (!a.visible) {
    Frame6->hide();
    ListeTermes->hide();
  } else {
    // Under the suggestions when they are showing: a list at y = 61 and 130 high has its bottom at
    // 190, so the pane starts at 192. Otherwise it sits just under the box: at 96 dpi, 345 twips
    // are 23 pixels, less 20 leaves 3.
    const int haut = ListeTermes->isVisible() ? ListeTermes->geometry().bottom() + 2
                                              : sous.y() + Systeme::TwipsEnPixels(345) - 20;
    Frame6->adjustSize();
    // Aligned with the right edge of the box: for a box at x = 6 and 300 wide, the pane starts at
    // 136 and, being 170 wide, ends at 306 like the box.
    Frame6->setGeometry(sous.x() + RechercheCV->width() - 170, haut, 170,
                        Frame6->sizeHint().height());
    Frame6->show();
    // Raised because it overlaps the tree, and could otherwise be drawn beneath a sibling widget.
    Frame6->raise();
    QFont f10 = Label10->font();
    // Bold marks the refinement that AffinageDe favours for this text; both labels stay clickable.
    f10.setBold(a.fonctionGras);
    Label10->setFont(f10);
    QFont f14 = Label14->font();
    f14.setBold(a.nomGras);
    Label14->setFont(f14);
  }
  ToutAfficher->setText(texte.isEmpty() ? QStringLiteral("Candidats")
                                        : QStringLiteral("Tout afficher"));
}

void FormCV::ListeTermes_Click(int index) {
  // item() returns null for a row outside the list, so the index is checked before its text is
  // read.
  if (index < 0 || index >= ListeTermes->count()) return;
  RechercheCV->setText(
      RechercheCV::TexteChoisi(RechercheCV->text(), ListeTermes->item(index)->text()));
  // Hidden after setText, not before: the change of text runs RechercheCV_Change, which may have
  // just shown both panes again.
  ListeTermes->hide();
  Frame6->hide();
  lancerRecherche();
}

void FormCV::RechercheCV_Entree() {
  ListeTermes->hide();
  Frame6->hide();
  lancerRecherche();
}

void FormCV::lancerRecherche() {
  sablier(true);
  // Lets the hidden panes and the wait cursor be painted before the search holds up the event
  // loop. It can also deliver waiting input, so the box's text is read only afterwards, in
  // LoupeCV_Click.
  QCoreApplication::processEvents();
  LoupeCV_Click();
  sablier(false);
}

void FormCV::LoupeCV_Click() {
  // The magnifier, Enter, a chosen suggestion and the caption's link all end here, so m_cascade is
  // the one place that decides which search is run for the text.
  m_cascade->Lancer(RechercheCV->text());
}

void FormCV::LibRecherche_Lien(const QString &lien) {
  if (lien != QLatin1String("#suivante") || m_texteLegende.isEmpty()) return;
  // The box can differ from the caption's text only if it was changed with its signals blocked,
  // since a change that is signalled drops the caption. The caption's own text is put back because
  // its next step was worked out for that text.
  if (RechercheCV->text() != m_texteLegende) {
    const QSignalBlocker b(RechercheCV);
    RechercheCV->setText(m_texteLegende);
  }
  RechercheCV_Entree();
}

void FormCV::annoncerRecherche(RechercheCV::Etape montree, const QString &texte) {
  // The tree build may have rewritten the box's text (its "'"): the next search is of that.
  const RechercheCV::Etape suivante = m_cascade->suivante(RechercheCV->text());
  // Remembers what the caption speaks of: RechercheCV_Change compares the box with this text and
  // drops the caption as soon as they differ.
  m_texteLegende = RechercheCV->text();
  m_filtreLegende = m_etat.filtre;
  qint64 listes = 0;
  // Nodes are numbered from 1 to nombre() inclusive. Only candidate rows with an "s" key and a
  // positive number are counted, so headings, files and web results stay out.
  for (int i = 1; i <= m_arbre.nombre(); ++i)
    if (const ArbreCV::Noeud *n = m_arbre.parIndex(i);
        InteractionCV::GenreNoeud(n) == InteractionCV::Genre::Candidat &&
        n->cle.startsWith(QLatin1Char('s')) && InteractionCV::NumeroNoeud(n) > 0)
      ++listes;
  // The total and the number of rows in the tree are passed separately, as the tree may hold fewer
  // candidates than the search found.
  LibRecherche->setText(RechercheCV::Legende(montree, suivante, texte, m_etat.NbContacts, listes));
  LibRecherche->show();
}

void FormCV::oublierLegendeRecherche() {
  // The label is missing until construireVoletListe has run, so an earlier call does nothing.
  if (!LibRecherche) return;
  LibRecherche->clear();
  LibRecherche->hide();
  // An empty text means "no caption": RechercheCV_Change and LibRecherche_Lien both test for it.
  m_texteLegende.clear();
  m_filtreLegende = ::Filtre();
}

// Judges the last build by its first node. An empty tree, the import problems heading in first
// place, a first group without children, or one whose first child says there is no match all count
// as nothing found.
bool FormCV::arbreTrouve() const {
  const ArbreCV::Noeud *premier = m_arbre.parIndex(1);
  if (!premier || premier->texte == QStringLiteral("Problème integration")) return false;
  return !premier->enfants.isEmpty() &&
         !premier->enfants.first()->texte.contains(QStringLiteral("Pas de correspondance"));
}

// --- predefined filters ------------------------------------------------------------------

void FormCV::appliquerFiltre(const ::Filtre &f, bool viderRecherche) {
  // The box is emptied with its signals blocked, so RechercheCV_Change does not run while the old
  // filter is still in place. Filters that pass false leave the typed text where it is.
  if (viderRecherche) {
    const QSignalBlocker b(RechercheCV);
    RechercheCV->clear();
  }
  // The new filter replaces the current one; the two are not combined.
  m_etat.filtre = f;
  InitListeCV();
}

void FormCV::MenuCVJour1_Click() {
  appliquerFiltre(ReglesCV::FiltreIntegresAujourdhui(
                      principale().Utilisateur, Parametres::Valeur(QStringLiteral("MonService")),
                      Horloge::aujourdhui()),
                  true);
}

void FormCV::MenuCVJour5_Click() {
  {
    const QSignalBlocker b(RechercheCV);
    RechercheCV->clear();
  }
  m_etat.filtre = ReglesCV::FiltreDernieresCandidatures(Horloge::aujourdhui());
  // The sort moves to dates, so setTri takes the place of the direct call; InitListeCV is called
  // here only when the mode is already right. The filter is set first because the build reads it.
  if (m_etat.ModeTri != ArbreCV::TriDate)
    setTri(ArbreCV::TriDate);
  else
    InitListeCV();
}

void FormCV::MenuDerniersCV_Click() {
  // Hidden with its criteria dropped; the window itself stays.
  if (!m_cvConsultes.isEmpty())
    if (QWidget *r = Ecrans::SiCharge(QStringLiteral("FormFiltreCV")))
      Ecrans::Appeler(r, "OublierCriteres");
  // The box is left as it is. BoutonZel3_Click greys this entry while no candidate has been
  // consulted, so the list normally holds something here.
  appliquerFiltre(ReglesCV::FiltreDerniersConsultes(m_cvConsultes), false);
}

void FormCV::MenuCVAnciens_Click(int jours) {
  appliquerFiltre(ReglesCV::FiltreAnciens(jours, Horloge::aujourdhui()), false);
}

void FormCV::MenuCVInactifs_Click() {
  const QString texte = demanderTexte(QStringLiteral("Indiquer la date limite (dernier évènement)"),
                                      QStringLiteral("CV inactifs depuis..."));
  const QDate limite = ReglesCV::LireDateSaisie(texte);
  // A text that cannot be read as a date, including an empty one, ends here and leaves the filter
  // and the tree untouched.
  if (!limite.isValid()) return;
  appliquerFiltre(ReglesCV::FiltreInactifs(limite), false);
}

void FormCV::MenuCVRDV7_Click() {
  appliquerFiltre(ReglesCV::FiltreEntretiens(Horloge::maintenant()), true);
}

void FormCV::MenuCVPresentes30_Click() {
  appliquerFiltre(ReglesCV::FiltrePresentes(Horloge::maintenant()), true);
}

void FormCV::MenuCVAniversaires_Click() {
  appliquerFiltre(ReglesCV::FiltreAnniversaires(Horloge::aujourdhui()), false);
}

void FormCV::MenuCVFiltreGraphique_Click() {
  Ecrans::Devant(QStringLiteral("FormGraph"));
}

void FormCV::MenuCVFiltrePerso_Click() {
  Ecrans::Devant(QStringLiteral("FormFiltreCV"));
}

void FormCV::MenuChampCatItem_Click(int item) {
  const QString colonne = ReglesCV::ColonneDuChamp(item);
  // An item without a column changes nothing: neither the sort nor the tree is touched.
  if (colonne.isEmpty()) return;
  // The column is set before the sort mode changes, because the build that follows groups by it.
  // When the list is already sorted by field, only the rebuild is needed.
  definirColonneTri0(colonne);
  if (m_etat.ModeTri != ArbreCV::TriChamp)
    setTri(ArbreCV::TriChamp);
  else
    InitListeCV();
}

// --- display options ---------------------------------------------------------------------

void FormCV::MenuAffCVSupprimes_Click() {
  m_etat.affichage.cvSupprimes = MenuAffCVSupprimes->isChecked();
  // The option changes which candidates belong in the list, so what was cached under the old
  // setting is dropped before the rebuild.
  Systeme::PurgerCacheCV();
  InitListeCV();
}

void FormCV::MenuCVAffScore_Click() {
  m_etat.affichage.score = MenuCVAffScore->isChecked();
}

void FormCV::MenuCVAffObsolescence_Click() {
  m_etat.affichage.obsolescence = MenuCVAffObsolescence->isChecked();
  // "1=1" accepts every row, yet the filter no longer counts as empty, and estVide then answers
  // false wherever it is asked, as in Image5_Click. A filter already set is kept, and switching
  // the option off does not remove this one.
  if (m_etat.filtre.estVide() && m_etat.affichage.obsolescence)
    m_etat.filtre = ::Filtre(QStringLiteral("1=1"));
  InitListeCV();
}

void FormCV::MenuShineMAJCV_Click() {
  m_etat.affichage.majRecentes = MenuShineMAJCV->isChecked();
  // The cache is dropped before the rebuild, so that rows prepared without the new highlight
  // setting are not used again.
  Systeme::PurgerCacheCV();
  InitListeCV();
}

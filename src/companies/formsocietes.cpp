/*
 * Builds the company tracking window, with a search box, sort buttons and tree on the left, the
 * company card on the right and the popup menus, then keeps them in step with data changes. The
 * constructor only creates and wires; reading waits for the first showEvent, which runs Form_Load.
 * The tree pulls its inputs through entrees() and answers by signals, the one sent after a build
 * leading to AfficherSymboles. The company shown lives in m_num and m_fiche, and card work is
 * passed on to Carte and its panels. Closing goes through Form_Unload, which saves once; the
 * destructor does so when no close came first.
 */
#include "companies/formsocietes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/arbres.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/categoriessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formcontact.h"
#include "companies/formfiltre.h"
#include "companies/formfusion.h"
#include "companies/panneaudocuments.h"
#include "companies/panneaufinance.h"
#include "companies/panneauliens.h"
#include "companies/panneauopportunites.h"
#include "companies/placementarbre.h"
#include "companies/reglessocietes.h"
#include "companies/suivisociete.h"
#include "data/categories.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"

using Systeme::TwipsEnPixels;

namespace {

// Top of the floating button bar while it is out of sight.
constexpr int HautBoutonsParque = -2000;
// The bar's fold-away frames and how long each is held (ms).
const std::array<const char *, 3> kImagesPliage{{"BT4.png", "BT02.png", "Bt01.png"}};
// Read with the same index as kImagesPliage, so both arrays must keep the same length. The holds
// add up to 30 + 40 + 60 = 130 ms before the bar is parked.
constexpr std::array<int, 3> kDureesPliage{{30, 40, 60}};

// The path ends with a slash, so callers append the bare file name.
QString dossierImages() {
  return Plateforme::DossierPartage() + QStringLiteral("/images/");
}

// A missing or unreadable picture gives a null pixmap and no error: a label then simply shows
// nothing, and the tree's icons are tested with isNull() before use.
QPixmap imageFormSoc(const QString &fichier) {
  return QPixmap(dossierImages() + fichier);
}

// Does nothing unless the home screen is visible. The suffix, such as " (2)", marks the loading
// step and is added after Libelle has handled the fixed text, so it never goes through that call.
void infoAccueil(const QString &suffixe) {
  if (!Systeme::FeuilleVisible(QStringLiteral("Accueil"))) return;
  LiensFenetre::InfoAccueil(Systeme::Libelle(QStringLiteral("Chargement des données")) + suffixe);
}

}  // namespace

// --- ImageProspect -------------------------------------------------------------------------

ImageProspect::ImageProspect(QWidget *parent) : QLabel(parent) {
  // The hand cursor is the default for these clickable labels; one that should not look clickable
  // has to set its own cursor afterwards, as Purge does.
  setCursor(Qt::PointingHandCursor);
  setAlignment(Qt::AlignCenter);
}

// Counts as a click only when the left button is released inside the label, so pressing and then
// sliding off cancels it. Qt reports a double click as press, release, double click, release: a
// label with both signals wired therefore gets Click, DblClick, then Click again.
void ImageProspect::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
  QLabel::mouseReleaseEvent(e);
}

void ImageProspect::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) emit DblClick();
  QLabel::mouseDoubleClickEvent(e);
}

// --- construction ----------------------------------------------------------------------

FormProspect::FormProspect(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormProspect"));
  setWindowTitle(QStringLiteral("Suivi commercial"));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  resize(1300, 640);
  // The order matters. The card and menus must exist before any tree build, since entrees() reads
  // MenuAfficherCorbeille, and parquerBoutons below moves FrameBoutons, which only construireFiche
  // sets. The lambdas wired in construireListe may name menus not yet made, because they read the
  // members at click time.
  construireListe();
  construireFiche();
  construireMenus();
  brancherCommandes();

  auto *lignes = new QHBoxLayout(this);
  lignes->setContentsMargins(0, 0, 0, 0);
  lignes->setSpacing(6);
  lignes->addWidget(NouveauCadre1);
  // The list pane has a fixed width, so the stretch of 1 gives all remaining width to the card.
  lignes->addWidget(Carte, 1);

  // Load steps that need no tree: nothing on the card, the bar out of sight, the
  // custom-fields panel shown (the tree and the rest come when the screen is first shown).
  m_ficheModifiee = false;
  // Zero means that no company is shown; SuivreChangements and PartieFusion both test for a number
  // above zero.
  m_num = 0;
  m_groupeOuvert.clear();
  parquerBoutons();
  CadreAutres->setVisible(true);

  // Single shot because the frames have different durations: etapePliage starts the timer again
  // for each frame with that frame's own hold.
  m_pliage = new QTimer(this);
  m_pliage->setSingleShot(true);
  connect(m_pliage, &QTimer::timeout, this, &FormProspect::etapePliage);
  Changements::Abonner(this, [this](const Changements::Lot &l) { SuivreChangements(l); });
}

// Refreshes the tree, then the card, then the follow-up panel. The tree or card refresh may end
// with this window destroyed or another company shown, so `moi` is tested before members are
// touched again, and the events are refreshed only if m_num is still the number noted at the
// start.
void FormProspect::SuivreChangements(const Changements::Lot &lot) {
  if (!m_charge) return;  // the first showing reads everything
  QPointer<FormProspect> moi(this);
  liste->SuivreChangements(lot);
  if (!moi) return;
  const qint64 num = m_num;
  if (num <= 0) return;
  // Whether the lot concerns the company shown through its contacts or its events: as they
  // were, or as they now are.
  const auto concerne = [&](const QString &table) {
    // A lot asking for a full reread concerns the company shown whatever the table, so its list of
    // changes is not examined.
    if (lot.toutRelire) return true;
    QList<qint64> actuels;
    for (const Changements::Changement &c : lot.changements) {
      if (c.table != table) continue;
      // Tests the company the row belonged to before the change. When a contact moves from company
      // 12 to 15, this line catches it while 12 is shown; while 15 is shown, its number goes into
      // `actuels` and the present company is looked up below. A deleted row has no present
      // company, so only its former one counts.
      if (c.avant.value(QStringLiteral("NumSoc")).toLongLong() == num) return true;
      if (c.nature != Changements::Nature::Suppression) actuels << c.fiche;
    }
    // One lookup for all the gathered records, made after the loop rather than once per change.
    return ArbreSocietes::NumSocDe(table, actuels).contains(num);
  };
  const bool societe = lot.toutRelire || lot.fiches(QStringLiteral("Societes")).contains(num);
  const bool contacts = concerne(QStringLiteral("Contacts"));
  if (societe || contacts) Carte->Actualiser(societe, contacts);
  if (!moi || m_num != num) return;
  if (concerne(QStringLiteral("Evenements"))) Suivi->Actualiser();
}

// The child widgets are still alive here, since Qt deletes children after this body has run, so
// the tree and the search box can still be read. m_decharge, shared with Form_Unload, keeps a
// window that was closed first from being saved twice.
FormProspect::~FormProspect() {
  if (!m_decharge) {
    // Unloaded without a close: the pending edits and the tree state still go (at the
    // program's end the editing windows were settled before the base closed).
    m_decharge = true;
    if (!principale().Terminer) Carte->Form_Deactivate();
    liste->ToutDevelopper();  // the state file lists every node
    Fonctionnel::SauverArbre(liste, QStringLiteral("ListeSoc.txt"),
                             QStringLiteral("Recherche:") + Recherche->text());
  }
}

void FormProspect::construireListe() {
  NouveauCadre1 = new NouveauCadre(this);
  NouveauCadre1->setObjectName(QStringLiteral("NouveauCadre1"));
  // 5100 twips make 340 pixels at 96 dpi, where a pixel is 15 twips.
  NouveauCadre1->setFixedWidth(TwipsEnPixels(5100));
  auto *colonne = new QVBoxLayout(NouveauCadre1);
  colonne->setContentsMargins(8, TwipsEnPixels(300), 8, 6);
  colonne->setSpacing(4);

  // An 8-pixel strip given no picture here and the plain arrow instead of the hand; only its
  // double click is wired.
  Purge = new ImageProspect(NouveauCadre1);
  Purge->setObjectName(QStringLiteral("Purge"));
  Purge->setCursor(Qt::ArrowCursor);
  Purge->setFixedHeight(8);
  colonne->addWidget(Purge);
  connect(Purge, &ImageProspect::DblClick, this, &FormProspect::Purge_DblClick);

  auto *titre = new QHBoxLayout;
  LibProspects = new QLabel(QStringLiteral("Sociétés"), NouveauCadre1);
  LibProspects->setObjectName(QStringLiteral("LibProspects"));
  LibProspects->setStyleSheet(QStringLiteral("color: #1F3A78; font-weight: bold;"));
  ToutAfficher = new QLabel(QStringLiteral("Tout afficher"), NouveauCadre1);
  ToutAfficher->setObjectName(QStringLiteral("ToutAfficher"));
  ToutAfficher->setStyleSheet(QStringLiteral("color: #3344BB; text-decoration: underline;"));
  ToutAfficher->setCursor(Qt::PointingHandCursor);
  ToutAfficher->hide();
  // A plain QLabel has no click signal, so the window watches its mouse events through
  // eventFilter.
  ToutAfficher->installEventFilter(this);
  titre->addWidget(LibProspects);
  titre->addStretch(1);
  titre->addWidget(ToutAfficher);
  colonne->addLayout(titre);

  auto *recherche = new QHBoxLayout;
  Recherche = new QLineEdit(NouveauCadre1);
  Recherche->setObjectName(QStringLiteral("Recherche"));
  Recherche->setPlaceholderText(QStringLiteral("Rechercher une société, un contact"));
  Loupe = new ImageProspect(NouveauCadre1);
  Loupe->setObjectName(QStringLiteral("Loupe"));
  Loupe->setPixmap(imageFormSoc(QStringLiteral("Loupe.png")));
  Loupe->setToolTip(QStringLiteral("Rechercher"));
  recherche->addWidget(Recherche, 1);
  recherche->addWidget(Loupe);
  colonne->addLayout(recherche);
  // Typing only shows or hides "Tout afficher"; it does not search. The tree drives the same label
  // through ToutAfficherVisible, and whichever acted last decides.
  connect(Recherche, &QLineEdit::textChanged, this,
          [this](const QString &t) { ToutAfficher->setVisible(!t.isEmpty()); });
  // Enter starts the search. Line breaks are taken out first and the text is written back, so the
  // box shows exactly what entrees() will hand to the tree.
  connect(Recherche, &QLineEdit::returnPressed, this, [this] {
    QString t = Recherche->text();
    t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    Recherche->setText(t);
    InitListe();
  });
  connect(Loupe, &ImageProspect::Click, this, &FormProspect::Loupe_Click);
  connect(Loupe, &ImageProspect::DblClick, this, &FormProspect::Loupe_DblClick);

  auto *options = new QHBoxLayout;
  options->setSpacing(2);
  // The ids 1 to 4 are also the sort modes that ChoisirTri receives. The empty legend at index 0
  // makes labels, buttons and modes share one index.
  auto *groupe = new QButtonGroup(this);
  const QStringList legendes = {QString(), QStringLiteral("Catégories"), QStringLiteral("Sociétés"),
                                QStringLiteral("Contacts"), QStringLiteral("Régions")};
  for (int i = 1; i <= 4; ++i) {
    Tri[size_t(i)] = new QRadioButton(legendes.at(i), NouveauCadre1);
    Tri[size_t(i)]->setObjectName(QStringLiteral("Tri%1").arg(i));
    groupe->addButton(Tri[size_t(i)], i);
    options->addWidget(Tri[size_t(i)]);
  }
  // Checking a button from code does not emit idClicked, so neither this line nor the setChecked
  // in ChoisirTri starts a rebuild. A user's click on the button already checked does emit it, and
  // builds the list again.
  Tri[1]->setChecked(true);
  connect(groupe, &QButtonGroup::idClicked, this, [this](int i) { ChoisirTri(i); });
  colonne->addLayout(options);

  liste = new ListeSocietes(NouveauCadre1);
  // The built-in expanding is turned off so that a double click does not also open or close the
  // node. With PreventContextMenu, Qt delivers right clicks to the tree as ordinary mouse events.
  liste->setExpandsOnDoubleClick(false);
  liste->setContextMenuPolicy(Qt::PreventContextMenu);
  liste->setAcceptDrops(true);
  liste->viewport()->setAcceptDrops(true);
  // Tracking brings move events even with no button held. The filter goes on the viewport because
  // that is where an item view receives its mouse events.
  liste->viewport()->setMouseTracking(true);
  liste->viewport()->installEventFilter(this);
  for (int n :
       {AlertesSocietes::ImageNoeud, AlertesSocietes::ImageAction, AlertesSocietes::ImageGroupe,
        AlertesSocietes::ImageGroupeAction, AlertesSocietes::ImageMail,
        AlertesSocietes::ImageGroupeMail, AlertesSocietes::ImageMailEtAction}) {
    // A number whose picture cannot be loaded is not registered at all, instead of being given an
    // empty icon.
    const QPixmap p = imageFormSoc(QStringLiteral("Noeud%1.png").arg(n));
    if (!p.isNull()) liste->DefinirImage(n, QIcon(p));
  }
  // The tree receives a function, not values: whenever it calls, it gets the search text, mode and
  // filter of that moment.
  liste->DefinirSourceEntrees([this] { return entrees(); });
  // Both are emptied as a build begins, so neither carries over from the tree being replaced.
  connect(liste, &ListeSocietes::ConstructionCommencee, this, [this] {
    m_selection.clear();
    m_grises.clear();
  });
  // Writing the text back also fires textChanged, which updates "Tout afficher", but starts no new
  // search, since only Enter does that.
  connect(liste, &ListeSocietes::RechercheReecrite, this,
          [this](const QString &t) { Recherche->setText(t); });
  connect(liste, &ListeSocietes::ToutAfficherVisible, ToutAfficher, &QWidget::setVisible);
  connect(liste, &ListeSocietes::NbContactsChange, this,
          [this](const QString &t) { NbContacts->setText(t); });
  // A new build needs its alert marks painted again, so this runs each time the tree says it is
  // built.
  connect(liste, &ListeSocietes::Construite, this, &FormProspect::AfficherSymboles);
  // m_listeCategories has two sources, this signal and ChargerCategories, and
  // remplirMenuCategories uses whichever wrote last.
  connect(liste, &ListeSocietes::ListeCategoriesChangee, this,
          [this](const QStringList &l) { m_listeCategories = l; });
  colonne->addWidget(liste, 1);

  NbContacts = new QLabel(QStringLiteral("0 occurences"), NouveauCadre1);
  NbContacts->setObjectName(QStringLiteral("NbContacts"));
  colonne->addWidget(NbContacts);

  CadreFiltre = new QWidget(NouveauCadre1);
  CadreFiltre->setObjectName(QStringLiteral("CadreFiltre"));
  auto *commandes = new QHBoxLayout(CadreFiltre);
  commandes->setContentsMargins(0, 0, 0, 0);
  commandes->setSpacing(6);
  // Object and file names are plain ASCII, but the tooltips have accents, hence fromUtf8 for them:
  // fromLatin1 would garble "Rafraîchir".
  const auto imageCommande = [this](const char *nom, const char *fichier, const char *aide) {
    auto *i = new ImageProspect(CadreFiltre);
    i->setObjectName(QString::fromLatin1(nom));
    i->setPixmap(imageFormSoc(QString::fromLatin1(fichier)));
    i->setToolTip(QString::fromUtf8(aide));
    return i;
  };
  BoutonZel3 = new BoutonZel(QStringLiteral("Filtres"), CadreFiltre);
  BoutonZel3->setObjectName(QStringLiteral("BoutonZel3"));
  BoutonZel3->setFixedSize(TwipsEnPixels(1200), TwipsEnPixels(360));
  Image3 = imageCommande("Image3", "Rafraichir.png", "Rafraîchir la liste");
  Image24 = imageCommande("Image24", "Filtre.png", "Filtrer les contacts et sociétés");
  Image14 = imageCommande("Image14", "Exporter.png", "Exporter la liste");
  Image20 = imageCommande("Image20", "Imprimer.png", "Imprimer la liste");
  Image26 = imageCommande("Image26", "Parametres.png", "Paramètres de la liste");
  NouveauProspect = new QLabel(QStringLiteral("Nouveau"), CadreFiltre);
  NouveauProspect->setObjectName(QStringLiteral("NouveauProspect"));
  NouveauProspect->setStyleSheet(QStringLiteral("color: #3344BB; font-weight: bold;"));
  commandes->addWidget(BoutonZel3);
  for (QWidget *w : {static_cast<QWidget *>(Image3), static_cast<QWidget *>(Image24),
                     static_cast<QWidget *>(Image14), static_cast<QWidget *>(Image20),
                     static_cast<QWidget *>(Image26)})
    commandes->addWidget(w);
  commandes->addStretch(1);
  commandes->addWidget(NouveauProspect);
  colonne->addWidget(CadreFiltre);
  // This menu opens at a fixed point of the window, 660 twips or 44 pixels down at 96 dpi, while
  // the settings menu opens at the pointer.
  connect(BoutonZel3, &BoutonZel::Click, this, [this] {
    MenuFiltres->setDefaultAction(MenuFiltrePerso);
    montrer(MenuFiltres, mapToGlobal(QPoint(TwipsEnPixels(65), TwipsEnPixels(660))));
  });
  connect(Image24, &ImageProspect::Click, this, &FormProspect::Image24_Click);
  connect(Image26, &ImageProspect::Click, this,
          [this] { montrer(MenuParamProspect, QCursor::pos()); });
}

void FormProspect::construireFiche() {
  // The members set from Carte below are shortcuts to widgets the card has made, not new ones.
  // Carte comes first because those pointers are read from it and the five panels are given it
  // when built.
  Carte = new FicheSociete(this);
  CadreBleu1 = Carte->CadreBleu1;
  Identite = Carte->Resume[2];
  ToutEvenement = Carte->ToutEvenement;
  RechercheSuivi = Carte->RechercheS;
  CadreAutres = Carte->CadreAutres;
  Label5_6 = Carte->Label5_6;
  Label1 = Carte->Label1;
  LabelFree = Carte->LabelFree;
  TexteSaisi = Carte->TexteSaisi;
  ValiderSaisie = Carte->ValiderSaisie;
  Image18 = Carte->Image18;
  FrameBoutons = Carte->FrameBoutons;
  Boutons = Carte->Boutons;
  Suivi = new SuiviSociete(this, Carte);
  Finance = new PanneauFinance(this, Carte);
  Documents = new PanneauDocuments(this, Carte);
  Liens = new PanneauLiens(this, Carte);
  Processus = new PanneauOpportunites(this, Carte);
}

void FormProspect::construireMenus() {
  MenuProspect = new QMenu(this);
  MenuProspect->setObjectName(QStringLiteral("MenuProspect"));
  MenuModifier = Shell::ActionNommee(MenuProspect, QStringLiteral("Modifier"), "MenuModifier");
  MenuFusionner = Shell::ActionNommee(MenuProspect, QStringLiteral("Fusionner"), "MenuFusionner");
  MenuSupprimer = Shell::ActionNommee(MenuProspect, QStringLiteral("Supprimer"), "MenuSupprimer");
  MenuProspect->addSeparator();
  MenuCategorieSoc = MenuProspect->addMenu(QStringLiteral("Catégorie"));
  MenuCategorieSoc->setObjectName(QStringLiteral("MenuCategorieSoc"));
  // The first category item waits, hidden, for the base's first category: a base without
  // any offers none (never a placeholder the user could give a company).
  MenuCatItem << Shell::ActionNommee(MenuCategorieSoc, QString(), "MenuCatItem0");
  MenuCatItem.last()->setVisible(false);
  // Kept in a member because remplirMenuCategories inserts later category items just before it,
  // which leaves "Nouvelle catégorie" last.
  m_separateurCategories = MenuCategorieSoc->addSeparator();
  MenuNewCat =
      Shell::ActionNommee(MenuCategorieSoc, QStringLiteral("Nouvelle catégorie"), "MenuNewCat");
  MenuProspect->addSeparator();
  MenuContacterSoc = MenuProspect->addMenu(QStringLiteral("Contacter"));
  MenuContacterSoc->setObjectName(QStringLiteral("MenuContacterSoc"));
  MenuProspectMail = Shell::ActionNommee(MenuContacterSoc, QStringLiteral("Contacter par E-mail"),
                                         "MenuProspectMail");
  MenuProspectTel = Shell::ActionNommee(MenuContacterSoc, QStringLiteral("Contacter par téléphone"),
                                        "MenuProspectTel");
  MenuContactFAX =
      Shell::ActionNommee(MenuContacterSoc, QStringLiteral("Contacter par FAX"), "MenuContactFAX");
  MenuContactCourrier = Shell::ActionNommee(
      MenuContacterSoc, QStringLiteral("Contacter par courrier postal"), "MenuContactCourrier");
  MenuProspect->addSeparator();
  MenuOuvrirZel =
      Shell::ActionNommee(MenuProspect, QStringLiteral("Consulter son CV"), "MenuOuvrirZel");
  MenuSocCreerAO = Shell::ActionNommee(
      MenuProspect, QStringLiteral("Créer une description de poste"), "MenuSocCreerAO");
  MenuProspect->addSeparator();
  MenuImprimerProspect = Shell::ActionNommee(
      MenuProspect, QStringLiteral("Imprimer le dossier société"), "MenuImprimerProspect");

  MenuFiltres = new QMenu(this);
  MenuFiltres->setObjectName(QStringLiteral("MenuFiltres"));
  const QStringList filtres = {
      QStringLiteral("Prospects de moins de 30 jours"),
      QStringLiteral("Prospects de plus de 30 jours"),
      QStringLiteral("Propositions commerciales en attente émises dans les 60 jours"),
      QStringLiteral("-"),
      QStringLiteral("Clients de moins de 30 jours"),
      QStringLiteral("Date anniversaire annuelle client dans moins de 30 jours"),
      QStringLiteral("Clients en créance"),
      QStringLiteral("Sociétés inactives"),
      QStringLiteral("-"),
      QStringLiteral("Messages reçus depuis 5 jours"),
      QStringLiteral("Appels téléphoniques reçus depuis 5 jours"),
      QStringLiteral("Actions programmées pour les 5 prochains jours")};
  // A "-" entry becomes a separator but still uses up an index, so "Clients de moins de 30 jours"
  // is MenuFiltre[4], not 3. The bound of 12 counts the two separators and has to follow the list.
  for (int i = 0; i < 12; ++i) {
    QAction *a = filtres.at(i) == QLatin1String("-") ? MenuFiltres->addSeparator()
                                                     : MenuFiltres->addAction(filtres.at(i));
    a->setObjectName(QStringLiteral("MenuFiltre%1").arg(i));
    MenuFiltre[size_t(i)] = a;
  }
  MenuFiltres->addSeparator();
  QMenu *symboles =
      MenuFiltres->addMenu(QStringLiteral("Affichage du symbole des alertes programmées"));
  symboles->setObjectName(QStringLiteral("MenuAffichageSymbole"));
  const QStringList sy = {QStringLiteral("Uniquement du jour"), QStringLiteral("A 5 jours"),
                          QStringLiteral("A 30 jours"), QStringLiteral("Toutes")};
  // The position is the key: MenuSY_Click uses i to pick the number of days in ValeursMenuSY, so
  // labels and values must stay in the same order. The items are checkable without an exclusive
  // group, so the handler sets all four ticks itself; that also puts back the tick Qt removes when
  // the current choice is clicked again.
  for (int i = 0; i < 4; ++i) {
    MenuSY[size_t(i)] = symboles->addAction(sy.at(i));
    MenuSY[size_t(i)]->setObjectName(QStringLiteral("MenuSY%1").arg(i));
    MenuSY[size_t(i)]->setCheckable(true);
    connect(MenuSY[size_t(i)], &QAction::triggered, this, [this, i] { MenuSY_Click(i); });
  }
  QMenu *mails = MenuFiltres->addMenu(QStringLiteral("Affichage du symbole des messages reçus"));
  mails->setObjectName(QStringLiteral("MenuAffichageMail"));
  const QStringList mr = {QStringLiteral("Uniquement du jour"), QStringLiteral("Depuis la veille"),
                          QStringLiteral("Depuis 5 jours")};
  // Same arrangement as the alert items above, with three entries matched by position to
  // ValeursMenuMR.
  for (int i = 0; i < 3; ++i) {
    MenuMR[size_t(i)] = mails->addAction(mr.at(i));
    MenuMR[size_t(i)]->setObjectName(QStringLiteral("MenuMR%1").arg(i));
    MenuMR[size_t(i)]->setCheckable(true);
    connect(MenuMR[size_t(i)], &QAction::triggered, this, [this, i] { MenuMR_Click(i); });
  }
  MenuFiltres->addSeparator();
  MenuFiltrePerso =
      Shell::ActionNommee(MenuFiltres, QStringLiteral("Filtre personnalisé..."), "MenuFiltrePerso");
  MenuFiltres->setDefaultAction(MenuFiltrePerso);

  MenuParamProspect = new QMenu(this);
  MenuParamProspect->setObjectName(QStringLiteral("MenuParamProspect"));
  MenuAfficherCorbeille = Shell::ActionNommee(
      MenuParamProspect, QStringLiteral("Afficher la Corbeille"), "MenuAfficherCorbeille");
  MenuAfficherCorbeille->setCheckable(true);
  // Wired to toggled, not triggered, so that MenuAfficherCorbeille_Click, which toggles the item
  // from code, takes the same path as a user's click. The cache is purged before the list is
  // rebuilt, so that the build does not start from rows cached under the former setting.
  connect(MenuAfficherCorbeille, &QAction::toggled, this, [this] {
    Systeme::PurgerCache();
    InitListe();
  });

  MenuCategorie = new QMenu(this);
  MenuCategorie->setObjectName(QStringLiteral("MenuCategorie"));
  MenuRenommerCat = Shell::ActionNommee(MenuCategorie, QStringLiteral("Renommer la catégorie"),
                                        "MenuRenommerCat");
  MenuSupprimerCat = Shell::ActionNommee(MenuCategorie, QStringLiteral("Supprimer la catégorie"),
                                         "MenuSupprimerCat");
  MenuCreerCat = Shell::ActionNommee(MenuCategorie, QStringLiteral("Créer une nouvelle catégorie"),
                                     "MenuCreerCat");
  MenuAffCatServ = Shell::ActionNommee(
      MenuCategorie, QStringLiteral("Affecter la catégorie à un service"), "MenuAffCatServ");
  MenuCategorie->addSeparator();
  MenuExportCat = Shell::ActionNommee(
      MenuCategorie, QStringLiteral("Exporter les éléments de cette catégorie"), "MenuExportCat");
  MenuExportGSM = Shell::ActionNommee(MenuCategorie, QStringLiteral("Exporter au format VCard"),
                                      "MenuExportGSM");
  MenuCategorie->addSeparator();
  ImprimerCategorie = Shell::ActionNommee(
      MenuCategorie, QStringLiteral("Imprimer les éléments de la catégorie"), "ImprimerCategorie");
  ImprimerToutesCat = Shell::ActionNommee(
      MenuCategorie, QStringLiteral("Imprimer les éléments de toutes les catégories"),
      "ImprimerToutesCat");
  // Comes last, once the category actions it wires have been created.
  brancherMenuCategorie();
}

// --- load, activation, closing ---------------------------------------------------------

void FormProspect::showEvent(QShowEvent *e) {
  // The MDI frame is looked for here because it exists only once the window has been placed in it.
  // This runs at each showing, so a property on the frame records that it is already connected;
  // without it, activation would be handled several times.
  QWidget::showEvent(e);
  if (auto *cadre = qobject_cast<QMdiSubWindow *>(parentWidget())) {
    if (!cadre->property("activationProspect").toBool()) {
      cadre->setProperty("activationProspect", true);
      connect(cadre, &QMdiSubWindow::aboutToActivate, this, &FormProspect::Form_Activate);
      // Only the passage from active to not active counts. Maximising the active window, or
      // minimising one already inactive, changes the state without losing the active flag and is
      // ignored.
      connect(cadre, &QMdiSubWindow::windowStateChanged, this,
              [this](Qt::WindowStates avant, Qt::WindowStates apres) {
                if ((avant & Qt::WindowActive) && !(apres & Qt::WindowActive)) Form_Deactivate();
              });
    }
  }
  // The flag is set before the load, because Form_Load processes waiting events and a second
  // showing during it must not start another load.
  if (!m_charge) {
    m_charge = true;
    Form_Load();
  }
}

// Covers the window when it stands alone. Inside an MDI frame isWindow() is false and the frame's
// signals do this work, so activation is not handled twice. Nothing is done before the first load.
bool FormProspect::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate && isWindow() && m_charge) Form_Activate();
  if (e->type() == QEvent::WindowDeactivate && isWindow() && m_charge) Form_Deactivate();
  return QWidget::event(e);
}

// Runs once, from the first showing. Processing events or building the tree can end with this
// window destroyed, hence the test of `moi` after each before any member is used.
void FormProspect::Form_Load() {
  QPointer<FormProspect> moi(this);
  infoAccueil(QStringLiteral(" (2)"));
  infoAccueil(QStringLiteral(" (3)"));
  CadreAutres->setVisible(true);
  // Lets waiting events through, so the progress text and the panel can be painted before the tree
  // is built.
  QCoreApplication::processEvents();
  if (!moi) return;
  InitListe();
  if (!moi) return;
  infoAccueil(QStringLiteral(" (4)"));
  for (int i = 0; i < 6; ++i)
    LabelFree[size_t(i)]->setText(Parametres::Valeur(QStringLiteral("LibelleFree%1").arg(i)));
  cocherMenus();
  // Right 1 governs both deleting and printing the company file. Right 2, below, governs entering
  // events: without it the text field stays readable, but the two controls beside it are hidden.
  const bool droitSuppression = Fonctionnel::Droit(1);
  MenuSupprimer->setEnabled(droitSuppression);
  MenuImprimerProspect->setEnabled(droitSuppression);
  appliquerMenuCategorie();
  // Once the fourth free label no longer has its stock text, the section title takes the user's
  // own company name and Label1 is emptied.
  if (LabelFree[3]->text() != QLatin1String("Personnalisable")) {
    Label5_6->setText(QStringLiteral("Informations spécifiques ") +
                      Parametres::Valeur(QStringLiteral("RaisonSociale")));
    Label1->setText(QString());
  }
  const bool droitEvenements = Fonctionnel::Droit(2);
  ValiderSaisie->setVisible(droitEvenements);
  Image18->setVisible(droitEvenements);
  TexteSaisi->setReadOnly(!droitEvenements);
  // Counts the top-level nodes plus what NombreEnfants gives for each: three nodes with 10, 0 and
  // 5 make 3 + 15 = 18. It must come after InitListe, or it would count an empty tree.
  int nbNoeuds = liste->topLevelItemCount();
  for (int i = 0; i < liste->topLevelItemCount(); ++i)
    nbNoeuds += liste->NombreEnfants(liste->topLevelItem(i));
  Parametres::FixerValeur(QStringLiteral("DejaVu"),
                          ReglesProspect::DejaVuApresChargement(nbNoeuds));
  m_clicEnCours = false;
  principale().EcranEnCours = QStringLiteral("0");
  // The list has to be loaded before the menu is filled, since remplirMenuCategories reads nothing
  // but m_listeCategories.
  ChargerCategories();
  remplirMenuCategories();
}

void FormProspect::cocherMenus() {
  using namespace ReglesProspect;
  // When the stored number of days matches no menu entry, `i` is empty and the ticks stay as they
  // were. The message setting below works the same way.
  if (auto i = EntreeCochee(Parametres::Valeur(QStringLiteral("JoursAlertes")),
                            ValeursMenuSY.data(), int(ValeursMenuSY.size())))
    for (int k = 0; k < 4; ++k) MenuSY[size_t(k)]->setChecked(k == *i);
  if (auto i = EntreeCochee(Parametres::Valeur(QStringLiteral("JoursMails")), ValeursMenuMR.data(),
                            int(ValeursMenuMR.size())))
    for (int k = 0; k < 3; ++k) MenuMR[size_t(k)]->setChecked(k == *i);
}

void FormProspect::nommerCategorie(QAction *a, const QString &categorie) {
  // The item carries the stored category; it reads as the tree shows it.
  a->setText(Categories::TexteCategorie(categorie));
  a->setData(categorie);
  // Needed for an item hidden earlier, such as the first one before any category was known, or one
  // left over from a longer list.
  a->setVisible(true);
}

void FormProspect::remplirMenuCategories() {
  // Items are reused by position and never removed. With 3 items and 5 categories, items 0 to 2
  // are renamed and 3 and 4 are created; if the list later falls to 2, items 2 to 4 are hidden and
  // wait to be reused.
  for (qsizetype i = 0; i < m_listeCategories.size(); ++i) {
    if (i < MenuCatItem.size()) {
      nommerCategorie(MenuCatItem[i], m_listeCategories.at(i));
      continue;
    }
    // A new item goes after the last one, before the separator.
    auto *a = new QAction(MenuCategorieSoc);
    // Here i equals the number of items already held, as each new one is appended at once, so the
    // name always matches the position in MenuCatItem.
    a->setObjectName(QStringLiteral("MenuCatItem%1").arg(i));
    nommerCategorie(a, m_listeCategories.at(i));
    MenuCategorieSoc->insertAction(m_separateurCategories, a);
    MenuCatItem << a;
  }
  // Items of categories gone since stay out of sight.
  for (qsizetype i = m_listeCategories.size(); i < MenuCatItem.size(); ++i)
    MenuCatItem[i]->setVisible(false);
}

// Brings the satellite windows that are loaded and visible back to the front, since activating
// this window may have covered them. It opens none that was closed.
void FormProspect::Form_Activate() {
  for (const char *nom : {"FormEnvoiSMS", "FormAccueil", "FormAppelTel", "FormDetailFinance",
                          "FormEnvoiMail", "FormJourCalendrier", "FormFiltre"}) {
    QWidget *w = Systeme::FeuilleChargee(QString::fromLatin1(nom));
    if (!w || !w->isVisible()) continue;
    w->window()->raise();
    // qstrcmp compares the characters; == on two char pointers would compare addresses.
    if (qstrcmp(nom, "FormFiltre") == 0) w->setProperty("QuelleListe", QStringLiteral("0"));
  }
  if (QWidget *menu = Systeme::FeuilleChargee(QStringLiteral("MenuSysteme"))) menu->close();
  // The bar is put out of sight on each activation, and -1 records that it belongs to no card.
  parquerBoutons();
  m_carteBoutons = -1;
}

void FormProspect::closeEvent(QCloseEvent *e) {
  Form_Unload();
  QWidget::closeEvent(e);
}

// m_decharge makes this run once, even if the window is closed and then destroyed. Pending edits
// are written before the tree is saved.
void FormProspect::Form_Unload() {
  if (m_decharge) return;
  // At the program's end the card was settled while the base was open (Editions): written,
  // dropped by the user, or gone with its company; the base is closed by now.
  if (!principale().Terminer && (m_ficheModifiee || Carte->ModificationsEnAttente()))
    Valider_Click();
  m_decharge = true;
  QString erreur;
  liste->ToutDevelopper();  // the state file lists every node
  // A state file that cannot be written is only logged; the close goes on.
  if (!Fonctionnel::SauverArbre(liste, QStringLiteral("ListeSoc.txt"),
                                QStringLiteral("Recherche:") + Recherche->text(), &erreur))
    Systeme::LogError(QStringLiteral("FormProspect - Form_Unload"), 0, erreur);
}

// --- the tree --------------------------------------------------------------------------

ArbreSocietes::Entrees FormProspect::entrees() const {
  // A snapshot of what a tree build depends on. The filter is the one held by the main window, not
  // by this screen, and the number and category are those of the company on the card.
  ArbreSocietes::Entrees e;
  e.mode = m_mode;
  e.recherche = Recherche->text();
  e.filtre = principale().FiltreCourant;
  e.groupeOuvert = m_groupeOuvert;
  e.afficherCorbeille = MenuAfficherCorbeille->isChecked();
  e.num = m_num;
  e.categorie = m_fiche.value(QStringLiteral("Categorie")).toString();
  return e;
}

void FormProspect::InitListe() {
  liste->InitListe();
}

void FormProspect::PlacerSociete(qint64 num) {
  liste->PlacerSociete(num);
}

void FormProspect::ChoisirTri(int mode) {
  // Modes outside 1 to 4 have no button in Tri and are ignored.
  if (mode < 1 || mode > 4) return;
  m_mode = mode;
  // Brings the buttons in line when the mode is chosen from code; after a click the button is
  // already checked.
  if (!Tri[size_t(mode)]->isChecked()) Tri[size_t(mode)]->setChecked(true);
  m_groupeOuvert.clear();
  m_selection.clear();
  // The old nodes go before the build, so they are not seen under the newly chosen order.
  liste->hide();
  liste->clear();
  // The title the screen opens with, whatever the order chosen since.
  LibProspects->setText(mode <= 2 ? QStringLiteral("Sociétés") : QStringLiteral("Contacts"));
  InitListe();
}

void FormProspect::Loupe_Click() {
  // The build runs within this call, so the wait cursor lasts just as long as the work.
  Loupe->setCursor(Qt::WaitCursor);
  InitListe();
  Loupe->setCursor(Qt::PointingHandCursor);
}

// Purges the cache first, so that the search does not rest on rows already held in memory.
void FormProspect::Loupe_DblClick() {
  Systeme::PurgerCache();
  Loupe_Click();
}

// A company without a category falls under the "unclassified" key. Others are put in upper case,
// so "Clients" and "CLIENTS" give the same key.
QString FormProspect::cleCategorie() const {
  const QString categorie = m_fiche.value(QStringLiteral("Categorie")).toString();
  return categorie.isEmpty() ? ArbreSocietes::NonClasse() : categorie.toUpper();
}

// --- the card ---------------------------------------------------------------------------

void FormProspect::AfficherItem(qint64 num) {
  // From here to setTexteSaisi, the methods are entry points for callers holding the window: each
  // passes straight to the card, the follow-up panel or the text field and keeps no state.
  Carte->AfficherItem(num);
}

void FormProspect::InitSuivi() {
  Suivi->InitSuivi();
}

void FormProspect::EnregistrerSociete() {
  Carte->EnregistrerSociete();
}

void FormProspect::Valider_Click() {
  Carte->Valider_Click();
}

void FormProspect::FlasherCategorie() {
  Carte->FlasherCategorie();
}

// Reached by both ways of losing focus, the MDI frame's state change and, for a window standing
// alone, event().
void FormProspect::Form_Deactivate() {
  Carte->Form_Deactivate();
}

void FormProspect::InfoSaisie_Click() {
  Suivi->InfoSaisie_Click();
}

void FormProspect::ValiderSaisie_Click() {
  Suivi->ValiderSaisie_Click();
}

void FormProspect::InscrireCollectif(qint64 numContact, qint64 numEvt) {
  Suivi->InscrireCollectif(numContact, numEvt);
}

void FormProspect::MenuEvenementCollectif_Click(int index, qint64 numContact) {
  Suivi->MenuEvenementCollectif_Click(index, numContact);
}

void FormProspect::ListeSuivi_DblClick() {
  Suivi->ListeSuivi_DblClick();
}

QString FormProspect::texteSaisi() const {
  return TexteSaisi->text();
}

void FormProspect::setTexteSaisi(const QString &texte) {
  TexteSaisi->setText(texte);
}

// Packs the company shown for the merge, for example Num "12" and Controles holding pairs such as
// ["Categorie", "CLIENTS"]. Num is an empty string when no company is shown.
QVariantMap FormProspect::PartieFusion() const {
  QVariantList controles;
  // The explicit QVariant keeps each name and value together as one element. Streaming a
  // QVariantList straight into another would append its items one by one and lose the pairing.
  for (auto it = m_fiche.cbegin(); it != m_fiche.cend(); ++it)
    controles << QVariant(QVariantList{it.key(), it.value().toString()});
  return {{QStringLiteral("Num"), m_num > 0 ? QString::number(m_num) : QString()},
          {QStringLiteral("Controles"), controles}};
}

// --- alert marks ------------------------------------------------------------------------

void FormProspect::AfficherSymboles() {
  AlertesSocietes::AppliquerModeRapide();
  infoAccueil(QStringLiteral(" (4d)"));
  // A reference to the shared sets, not a copy: what Relire loads stays there for the next
  // painting. They are read again only when ARelire asks for it, given the number of entries in
  // the tree.
  AlertesSocietes::Ensembles &e = AlertesSocietes::ensembles();
  if (AlertesSocietes::ARelire(e, liste->NbOccurrences())) {
    const AlertesSocietes::Fenetre f = AlertesSocietes::FenetreEvenements(
        Horloge::maintenant(), AlertesSocietes::JoursAlertes(), AlertesSocietes::JoursMails());
    QString erreur;
    // On failure the message is shown and nothing is painted, so marks are not drawn from sets
    // that could not be read.
    if (!AlertesSocietes::Relire(e, f, &erreur)) {
      Systeme::AfficherMessage(erreur, false);
      return;
    }
  }
  AlertesSocietes::Peindre(liste, m_mode, e);
}

void FormProspect::ReinitAlertes() {
  AlertesSocietes::ReinitAlertes();
}

void FormProspect::AjoutAlerte(qint64 num) {
  AlertesSocietes::AjoutAlerte(num);
}

void FormProspect::SupprAlerte(qint64 num) {
  AlertesSocietes::SupprAlerte(num);
}

// Stores the choice, then resets the alerts before painting. That order matters: AfficherSymboles
// would otherwise work from sets gathered for the former number of days.
void FormProspect::MenuSY_Click(int index) {
  if (index < 0 || index >= int(ReglesProspect::ValeursMenuSY.size())) return;
  Parametres::FixerValeur(QStringLiteral("JoursAlertes"),
                          QString::number(ReglesProspect::ValeursMenuSY[size_t(index)]));
  for (int k = 0; k < 4; ++k) MenuSY[size_t(k)]->setChecked(k == index);
  ReinitAlertes();
  AfficherSymboles();
}

void FormProspect::MenuMR_Click(int index) {
  // The bounds are those of ValeursMenuMR, which must keep one value per menu item.
  if (index < 0 || index >= int(ReglesProspect::ValeursMenuMR.size())) return;
  Parametres::FixerValeur(QStringLiteral("JoursMails"),
                          QString::number(ReglesProspect::ValeursMenuMR[size_t(index)]));
  for (int k = 0; k < 3; ++k) MenuMR[size_t(k)]->setChecked(k == index);
  ReinitAlertes();
  AfficherSymboles();
}

void FormProspect::MenuAfficherCorbeille_Click() {
  MenuAfficherCorbeille->toggle();
}

// The pattern has no wildcard, so it sets aside just that one category. Rows whose Categorie is
// NULL drop out too, since NOT LIKE on NULL is not true in SQL.
void FormProspect::ChargerCategories() {
  // The categories of the companies the user may see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT DISTINCT Categorie FROM Societes"),
      Filtre(QStringLiteral("Categorie NOT LIKE 'CANDIDATS'")).et(Visibilite::Societes(QString())),
      QStringLiteral("ORDER BY Categorie"));
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs());
  // With no row, the list already held, perhaps reported by the tree, is kept rather than emptied.
  if (lignes.isEmpty()) return;
  m_listeCategories.clear();
  for (const QVariantMap &l : lignes)
    m_listeCategories << l.value(QStringLiteral("Categorie")).toString();
}

// --- the floating button bar -------------------------------------------------------------

void FormProspect::parquerBoutons() {
  // The bar is moved above the top edge rather than hidden: -2000 twips are about -133 pixels at
  // 96 dpi. A y of zero or less is therefore how MasquerBoutons knows it is out of sight.
  FrameBoutons->move(TwipsEnPixels(3345), TwipsEnPixels(HautBoutonsParque));
}

void FormProspect::MasquerBoutons() {
  // m_etapePliage is -1 when no folding runs. A call during a folding, or with the bar already
  // parked, does nothing, so the animation cannot restart halfway.
  if (m_etapePliage >= 0 || FrameBoutons->y() <= 0) return;
  m_etapePliage = 0;
  etapePliage();
}

void FormProspect::etapePliage() {
  // Called directly for the first frame, then by the timer. Step 0 shows BT4.png for 30 ms, step 1
  // BT02.png for 40, step 2 Bt01.png for 60, and step 3 falls through to the parking below. A
  // timeout arriving with no folding under way is ignored.
  if (m_etapePliage < 0) return;
  if (m_etapePliage < int(kImagesPliage.size())) {
    Boutons->setPixmap(imageFormSoc(QString::fromLatin1(kImagesPliage[size_t(m_etapePliage)])));
    m_pliage->start(kDureesPliage[size_t(m_etapePliage)]);
    ++m_etapePliage;
    return;
  }
  // Parked first, then given its full picture back, so the unfolded bar does not flash on the
  // card. Setting the step to -1 lets the next MasquerBoutons start.
  parquerBoutons();
  m_ouvertureBoutons = false;
  Boutons->setPixmap(imageFormSoc(QStringLiteral("Boutons.png")));
  m_carteBoutons = -1;
  m_etapePliage = -1;
}

// --- registration ---------------------------------------------------------------------------

namespace Societes {

// Registers a maker for each screen under its name; no window is built here. The names must match
// the ones used to look the screens up, as Form_Activate does with "FormFiltre".
void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormProspect"), [] { return new FormProspect; });
  Ecrans::Enregistrer(QStringLiteral("FormFiltre"), [] { return new FormFiltre; });
  Ecrans::Enregistrer(QStringLiteral("FormFusion"), [] { return new FormFusion; });
  EnregistrerFormContact();
}

}  // namespace Societes

// The offer pane: its controls, the filter strip and menus, the rebuild and the expansion of
// the offer tree.
#include "offers/cadreao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/changements.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/liens.h"
#include "offers/offre.h"
#include "ui/controles.h"

namespace {

// The pointer empties itself when the pane is destroyed, so instance() then returns null instead
// of a dangling address. A second pane would take the place of the first.
QPointer<CadreAO> g_instance;

// A function-local static is built at its first use, so a displayer can be installed before any
// pane exists. The reference returned lets DefinirAfficheurMenu replace it in place.
CadreAO::AfficheurMenu &afficheurMenuCadreAO() {
  static CadreAO::AfficheurMenu a;
  return a;
}

constexpr int kRoleCleCadreAO = CadreAO::RoleCle;
constexpr int kRoleImage = CadreAO::RoleImage;

// Several image numbers share one picture: 6 and 16 both draw the closed folder, 15 and 17 the
// open one. A number not listed, such as 2 for a candidate, gets the plain file icon.
QStyle::StandardPixmap pixmapStandard(int image) {
  switch (image) {
    case 6:
    case 16:
      return QStyle::SP_DirIcon;
    case 15:
    case 17:
      return QStyle::SP_DirOpenIcon;
    case 18:
      return QStyle::SP_DriveNetIcon;
    case 11:
    case 12:
      return QStyle::SP_FileDialogContentsView;
    default:
      return QStyle::SP_FileIcon;
  }
}

QToolButton *outil(QWidget *parent, const char *nom, const QString &texte, const QString &aide) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(nom));
  b->setText(texte);
  b->setToolTip(aide);
  b->setAutoRaise(true);
  return b;
}

// The label only looks like a link. Its click exists because construireBandeau installs the pane's
// event filter on it and eventFilter names it, so a new link needs both.
QLabel *lien(QWidget *parent, const char *nom, const QString &texte) {
  auto *l = new QLabel(texte, parent);
  l->setObjectName(QLatin1String(nom));
  l->setCursor(Qt::PointingHandCursor);
  l->setStyleSheet(QStringLiteral("color: #3344BB;"));
  return l;
}

}  // namespace

// The menus must be built before anything asks for FiltreUtilisateursAO, which reads the first
// entry of MenuAOUtilisateur without checking that there is one.
CadreAO::CadreAO(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VoletAO"));
  g_instance = this;
  construireBandeau();
  construireMenus();
  m_filtreAO = FiltresAO::FiltreInitial(principale().Utilisateur, ModAO::MonService());
  lierEcranCV();
  Changements::Abonner(this, [this](const Changements::Lot &l) {
    if (l.touche(QStringLiteral("AO"))) SuivreChangements();
  });
  // An administrator changed what this user may see: the owners' menu and the tree are read
  // again, as after a save.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        // The comparison has to come before the owners are loaded, because loading resets the
        // ticks. A filter that matched the menu is remade from the new ticks, while another one,
        // such as a date filter, stays in force.
        if (m_chargement || !m_listeLue) return;
        const bool suitLeMenu = m_filtreAO == FiltreUtilisateursAO();
        ChargerUtilisateursAO();
        if (suitLeMenu) m_filtreAO = FiltreUtilisateursAO();
        SuivreChangements();
      },
      Qt::QueuedConnection);
}

CadreAO::~CadreAO() = default;

// A rebuild destroys every item, so the open nodes and the current one are remembered by key and
// looked up again afterwards. A key that is no longer in the tree is passed over.
void CadreAO::SuivreChangements() {
  if (m_chargement || !m_listeLue) return;  // nothing shown yet: its first reading reads it
  QStringList ouverts;
  for (QTreeWidgetItemIterator it(ListeAO); *it; ++it)
    if ((*it)->isExpanded()) ouverts << cle(*it);
  // With no current item the key is empty, noeud() finds nothing for it, and the new tree is left
  // without a current item.
  const QString courant = cle(ListeAO->currentItem());
  const int defilement = ListeAO->verticalScrollBar()->value();
  InitListeAO();
  // Parents first: opening one reads its children.
  for (const QString &k : std::as_const(ouverts))
    if (QTreeWidgetItem *n = noeud(k)) n->setExpanded(true);
  if (QTreeWidgetItem *n = noeud(courant)) ListeAO->setCurrentItem(n);
  // This comes last because opening nodes and setting the current item can both scroll the view.
  ListeAO->verticalScrollBar()->setValue(defilement);
}

CadreAO *CadreAO::instance() {
  return g_instance;
}

// Installing an empty function brings back the ordinary popup of montrerMenu.
void CadreAO::DefinirAfficheurMenu(AfficheurMenu a) {
  afficheurMenuCadreAO() = std::move(a);
}

// popup() returns at once, without waiting for a choice, so callers must not expect the chosen
// action to have run when this returns.
void CadreAO::montrerMenu(QMenu *menu, const QPoint &position) {
  if (afficheurMenuCadreAO())
    afficheurMenuCadreAO()(menu, position);
  else
    menu->popup(position);
}

QString CadreAO::TypeGlisse() {
  return QStringLiteral("application/x-tamsrow-candidats");
}

// The payload is "<pendant> <selection>|<origine>" in UTF-8. With 12, " 40 41 " and "s7" it is "12
// 40 41|s7"; the trim leaves exactly one blank after the first number. The caller owns the object
// returned.
QMimeData *CadreAO::DonneesGlisse(qint64 pendant, const QString &selection,
                                  const QString &origine) {
  auto *m = new QMimeData;
  m->setData(TypeGlisse(), (QString::number(pendant) + QLatin1Char(' ') + selection.trimmed() +
                            QLatin1Char('|') + origine)
                               .toUtf8());
  return m;
}

// --- controls ------------------------------------------------------------------------------

void CadreAO::construireBandeau() {
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);

  auto *bandeau = new QWidget(this);
  bandeau->setObjectName(QStringLiteral("CadreFiltreAO"));
  auto *b = new QVBoxLayout(bandeau);
  b->setContentsMargins(0, 0, 0, 0);
  b->setSpacing(3);

  auto *l1 = new QHBoxLayout;
  BoutonZel2 = new BoutonZel(QStringLiteral("Filtrer"), bandeau);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel2->setFixedWidth(80);
  ToutAfficherAO = lien(bandeau, "ToutAfficherAO", QStringLiteral("Postes"));
  NouveauPoste = lien(bandeau, "NouveauPoste", QStringLiteral("Nouveau poste"));
  l1->addWidget(BoutonZel2);
  l1->addWidget(ToutAfficherAO);
  l1->addStretch(1);
  l1->addWidget(NouveauPoste);
  b->addLayout(l1);

  auto *l2 = new QHBoxLayout;
  RechercheAO = new QLineEdit(bandeau);
  RechercheAO->setObjectName(QStringLiteral("RechercheAO"));
  RechercheAO->setPlaceholderText(QStringLiteral("Rechercher un poste"));
  LoupeAO = outil(bandeau, "LoupeAO", QString(), QStringLiteral("Rechercher"));
  LoupeAO->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
  l2->addWidget(RechercheAO, 1);
  l2->addWidget(LoupeAO);
  b->addLayout(l2);

  auto *l3 = new QHBoxLayout;
  const QString tris[] = {QStringLiteral("Société"), QStringLiteral("État"),
                          QStringLiteral("Utilisateur")};
  // The indexes follow the values of ArbreAO::Tri, and InitListeAO tests buttons 1 and 2 by
  // position, so changing the order here changes the sort. Radio buttons with the same parent
  // exclude one another.
  for (int i = 0; i < 3; ++i) {
    TriAO[i] = new QRadioButton(tris[i], bandeau);
    TriAO[i]->setObjectName(QStringLiteral("TriAO%1").arg(i));
    l3->addWidget(TriAO[i]);
  }
  TriAO[0]->setChecked(true);
  l3->addStretch(1);
  b->addLayout(l3);

  auto *l4 = new QHBoxLayout;
  ImageListeDeroulante4 = outil(bandeau, "ImageListeDeroulante4", QStringLiteral("±"),
                                QStringLiteral("Déplier / replier les groupes"));
  Image3 = outil(bandeau, "Image3", QStringLiteral("Imprimer"), QStringLiteral("Imprimer"));
  Image2_0 =
      outil(bandeau, "Image2_0", QStringLiteral("Exporter"), QStringLiteral("Exporter mes postes"));
  NbAO = lien(bandeau, "NbAO", QStringLiteral("0 occurences"));
  NbAO->setToolTip(QStringLiteral("Nombre de postes par utilisateur"));
  l4->addWidget(ImageListeDeroulante4);
  l4->addWidget(Image3);
  l4->addWidget(Image2_0);
  l4->addStretch(1);
  l4->addWidget(NbAO);
  b->addLayout(l4);
  v->addWidget(bandeau);

  ListeAO = new ListeOffres(this);
  v->addWidget(ListeAO, 1);

  // The menu does not exist yet at this point. The lambda reads the member at the click, after
  // construireMenus has filled it.
  connect(BoutonZel2, &BoutonZel::Click, this, [this] {
    montrerMenu(MenuListeAO, BoutonZel2->mapToGlobal(QPoint(0, BoutonZel2->height())));
  });
  for (QLabel *l : {ToutAfficherAO, NouveauPoste, NbAO}) l->installEventFilter(this);
  connect(RechercheAO, &QLineEdit::returnPressed, this, &CadreAO::InitListeAO);
  connect(LoupeAO, &QToolButton::clicked, this, &CadreAO::InitListeAO);
  // clicked comes once for a user's choice, whereas toggled would also come from the button losing
  // its mark and rebuild the tree twice.
  for (QRadioButton *r : TriAO) connect(r, &QRadioButton::clicked, this, &CadreAO::InitListeAO);
  connect(ImageListeDeroulante4, &QToolButton::clicked, this, &CadreAO::ImageListeDeroulante_Click);
  connect(Image3, &QToolButton::clicked, this,
          [this] { montrerMenu(MenuImpAOIco, QCursor::pos()); });
  connect(Image2_0, &QToolButton::clicked, this, &CadreAO::ExporterAO_Click);
  // Opening an offer is what reads its candidates. Code that opens nodes without wanting that
  // reading must block the tree's signals, as InitListeAO and ImageListeDeroulante_Click do.
  connect(ListeAO, &QTreeWidget::itemExpanded, this, &CadreAO::ListeAO_Expand);
}

void CadreAO::construireMenus() {
  MenuListeAO = new QMenu(this);
  MenuListeAO->setObjectName(QStringLiteral("MenuListeAO"));
  MenuAO5derniers = Shell::ActionNommee(
      MenuListeAO, QStringLiteral("Intégrés depuis les 5 derniers jours"), "MenuAO5derniers");
  MenuAOMoins30 = Shell::ActionNommee(
      MenuListeAO, QStringLiteral("Intégrés depuis moins de 30 jours"), "MenuAOMoins30");
  MenuAOMoins60 = Shell::ActionNommee(
      MenuListeAO, QStringLiteral("Intégrés depuis moins de 60 jours"), "MenuAOMoins60");
  MenuAOmoins5Jours = Shell::ActionNommee(
      MenuListeAO, QStringLiteral("Date limite dans moins de 5 jours"), "MenuAOmoins5Jours");
  MenuListeAO->addSeparator();
  MenuAOouverts = Shell::ActionNommee(MenuListeAO, QStringLiteral("Ouverts"), "MenuAOouverts");
  MenuAOClos = Shell::ActionNommee(MenuListeAO, QStringLiteral("Clos"), "MenuAOClos");
  MenuAONonRepondus =
      Shell::ActionNommee(MenuListeAO, QStringLiteral("Non répondus"), "MenuAONonRepondus");
  MenuAOAttenteReponse =
      Shell::ActionNommee(MenuListeAO, QStringLiteral("Répondus"), "MenuAOAttenteReponse");
  // These four marks are not part of m_filtreAO: InitListeAO hands them to Construire, which works
  // on the offers already read. triggered does not fire on setChecked, so code may set several
  // marks and rebuild once.
  for (QAction *a : {MenuAOouverts, MenuAOClos, MenuAONonRepondus, MenuAOAttenteReponse}) {
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, &CadreAO::InitListeAO);
  }
  MenuAOouverts->setChecked(true);
  MenuAONonRepondus->setChecked(true);
  MenuAOAttenteReponse->setChecked(true);
  MenuListeAO->addSeparator();
  MenuAOGerePar = MenuListeAO->addMenu(QStringLiteral("Gérés par / Appartenant au service"));
  MenuAOGerePar->setObjectName(QStringLiteral("MenuAOGerePar"));
  MenuAOTous =
      Shell::ActionNommee(MenuAOGerePar, QStringLiteral("Tout cocher /décocher"), "MenuAOTous");
  MenuAOTous->setCheckable(true);
  MenuAOGerePar->addSeparator();
  QAction *tous =
      Shell::ActionNommee(MenuAOGerePar, QStringLiteral("Tous / Sans Resp."), "MenuAOUtilisateur0");
  tous->setCheckable(true);
  tous->setChecked(true);
  // Entry 0 is permanent and is not an owner. The owners follow from index 1, and the loops that
  // collect or tick names start there.
  MenuAOUtilisateur << tous;
  connect(tous, &QAction::triggered, this, [this] { MenuAOUtilisateur_Click(0); });
  connect(MenuAOTous, &QAction::triggered, this, &CadreAO::MenuAOTous_Click);
  const std::pair<QAction *, FiltresAO::Periode> dates[] = {
      {MenuAO5derniers, FiltresAO::Periode::Derniers5Jours},
      {MenuAOMoins30, FiltresAO::Periode::Moins30},
      {MenuAOMoins60, FiltresAO::Periode::Moins60},
      {MenuAOmoins5Jours, FiltresAO::Periode::Limite5Jours}};
  // The period is copied under a new name because C++17 does not let a lambda capture a structured
  // binding directly, and the array it refers to ends with this function.
  for (const auto &[a, p] : dates)
    connect(a, &QAction::triggered, this, [this, p = p] { MenuDate_Click(p); });

  MenuAO = new QMenu(this);
  MenuAO->setObjectName(QStringLiteral("MenuAO"));
  MenuOuvrirAO = Shell::ActionNommee(MenuAO, QStringLiteral("Ouvrir"), "MenuOuvrirAO");
  MenuImprimerAO = Shell::ActionNommee(MenuAO, QStringLiteral("Imprimer"), "MenuImprimerAO");
  QMenu *dupliquer = MenuAO->addMenu(QStringLiteral("Dupliquer"));
  MenuAODupAvec[0] = Shell::ActionNommee(
      dupliquer, QStringLiteral("Avec les affectations candidats"), "MenuAODupAvec0");
  MenuAODupAvec[1] = Shell::ActionNommee(
      dupliquer, QStringLiteral("Sans les affectations candidats"), "MenuAODupAvec1");
  MenuPublierAO = Shell::ActionNommee(MenuAO, QStringLiteral("Publier"), "MenuPublierAO");
  MenuAO->addSeparator();
  MenuAORechCV = Shell::ActionNommee(MenuAO, QStringLiteral("Rechercher CV"), "MenuAORechCV");
  MenuAO->addSeparator();
  MenuCloreAO = Shell::ActionNommee(MenuAO, QStringLiteral("Clore"), "MenuCloreAO");
  MenuSupprimerAO = Shell::ActionNommee(MenuAO, QStringLiteral("Supprimer"), "MenuSupprimerAO");
  connect(MenuOuvrirAO, &QAction::triggered, this, &CadreAO::MenuOuvrirAO_Click);
  connect(MenuImprimerAO, &QAction::triggered, this, &CadreAO::MenuImprimerAO_Click);
  connect(MenuAODupAvec[0], &QAction::triggered, this, [this] { MenuAODupAvec_Click(0); });
  connect(MenuAODupAvec[1], &QAction::triggered, this, [this] { MenuAODupAvec_Click(1); });
  connect(MenuPublierAO, &QAction::triggered, this, &CadreAO::MenuPublierAO_Click);
  connect(MenuAORechCV, &QAction::triggered, this, &CadreAO::MenuAORechCV_Click);
  connect(MenuCloreAO, &QAction::triggered, this, &CadreAO::MenuCloreAO_Click);
  connect(MenuSupprimerAO, &QAction::triggered, this, &CadreAO::MenuSupprimerAO_Click);

  MenuListeAOCont = new QMenu(this);
  MenuListeAOCont->setObjectName(QStringLiteral("MenuListeAOCont"));
  MenuListeAOEmail = Shell::ActionNommee(
      MenuListeAOCont, QStringLiteral("Envoyer un email au groupe"), "MenuListeAOEmail");
  MenuListeAOAffGroupe = Shell::ActionNommee(MenuListeAOCont, QStringLiteral("Afficher le groupe"),
                                             "MenuListeAOAffGroupe");
  MenuListeAOImpList = Shell::ActionNommee(MenuListeAOCont, QStringLiteral("Imprimer la liste"),
                                           "MenuListeAOImpList");
  MenuListeAOCont->addSeparator();
  MenuListeAOMGr = Shell::ActionNommee(MenuListeAOCont, QStringLiteral("Paramétrer le processus"),
                                       "MenuListeAOMGr");
  connect(MenuListeAOEmail, &QAction::triggered, this, &CadreAO::MenuListeAOEmail_Click);
  connect(MenuListeAOAffGroupe, &QAction::triggered, this, &CadreAO::MenuListeAOAffGroupe_Click);
  connect(MenuListeAOImpList, &QAction::triggered, this, &CadreAO::MenuListeAOImpList_Click);
  connect(MenuListeAOMGr, &QAction::triggered, this, &CadreAO::MenuListeAOMGr_Click);

  MenuImpAOIco = new QMenu(this);
  MenuImpAOIco->setObjectName(QStringLiteral("MenuImpAOIco"));
  QAction *imp0 = Shell::ActionNommee(MenuImpAOIco, QStringLiteral("Liste synthétique des postes"),
                                      "MenuImpAO0");
  MenuImpAOIco->addSeparator();
  QAction *imp2 =
      Shell::ActionNommee(MenuImpAOIco, QStringLiteral("Liste détaillée des postes"), "MenuImpAO2");
  QAction *imp3 =
      Shell::ActionNommee(MenuImpAOIco, QStringLiteral("Etat détaillé des postes"), "MenuImpAO3");
  // The numbers passed are 0, 2 and 3, in step with the object names; no entry of this menu passes
  // 1.
  connect(imp0, &QAction::triggered, this, [this] { MenuImpAO_Click(0); });
  connect(imp2, &QAction::triggered, this, [this] { MenuImpAO_Click(2); });
  connect(imp3, &QAction::triggered, this, [this] { MenuImpAO_Click(3); });
}

// Objects other than the three link labels are offered to filtrerListeCV first, and true from it
// stops the event there. For the labels the action runs on release of the left button, and the
// event then goes on to the label as usual.
bool CadreAO::eventFilter(QObject *o, QEvent *e) {
  if (o != ToutAfficherAO && o != NouveauPoste && o != NbAO) {
    if (filtrerListeCV(o, e)) return true;
    return QWidget::eventFilter(o, e);
  }
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    if (o == ToutAfficherAO) ToutAfficherAO_Click();
    if (o == NouveauPoste) NouveauPoste_Click();
    if (o == NbAO) NbAO_Click();
  }
  return QWidget::eventFilter(o, e);
}

// --- nodes -----------------------------------------------------------------------------------

const QIcon &CadreAO::icone(int image) {
  // The style decodes a standard icon's pictures on every request: each is fetched once and
  // shared by every node (an offer tree holds thousands).
  const QStyle::StandardPixmap p = pixmapStandard(image);
  // The cache is keyed by the standard picture, not by the image number, so 15 and 17 share one
  // entry.
  auto it = m_icones.find(p);
  if (it == m_icones.end()) it = m_icones.insert(p, QApplication::style()->standardIcon(p));
  return *it;
}

// The key is kept in the item's data rather than in its text, because a category's text changes
// when its count is written.
QString CadreAO::cle(const QTreeWidgetItem *n) const {
  return n ? n->data(0, kRoleCleCadreAO).toString() : QString();
}

// m_cles is the index from key to item and must stay in step with the tree: ajouter fills it,
// retirer and InitListeAO empty it. An unknown key gives null.
QTreeWidgetItem *CadreAO::noeud(const QString &c) const {
  return m_cles.value(c);
}

bool CadreAO::ExisteNoeudAO(const QString &c) const {
  return m_cles.contains(c);
}

// Returns null when the key is already in the tree or the parent is not there yet. Parents must
// therefore come before their children in a list of nodes, and refusing a parent also refuses what
// hangs under it.
QTreeWidgetItem *CadreAO::ajouter(const ArbreAO::Noeud &n) {
  if (m_cles.contains(n.cle)) return nullptr;  // keys are unique in the tree
  QTreeWidgetItem *parent = nullptr;
  if (!n.parent.isEmpty()) {
    parent = m_cles.value(n.parent);
    if (!parent) return nullptr;
  }
  // The constructor attaches the item at once and the tree owns it from then on, so the refusals
  // above have to come before this.
  auto *i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ListeAO);
  i->setText(0, n.texte);
  i->setData(0, kRoleCleCadreAO, n.cle);
  i->setData(0, kRoleImage, n.image);
  i->setIcon(0, icone(n.image));
  if (n.couleur.isValid()) i->setForeground(0, n.couleur);
  m_cles.insert(n.cle, i);
  return i;
}

// Takes the keys of the whole branch out of the index, children first, without touching the items
// themselves.
void CadreAO::oublier(QTreeWidgetItem *n) {
  for (int k = 0; k < n->childCount(); ++k) oublier(n->child(k));
  m_cles.remove(cle(n));
}

// Deleting an item also deletes its children and detaches it from its parent. The keys are
// forgotten first, as the index would otherwise keep pointers to freed items.
void CadreAO::retirer(QTreeWidgetItem *n) {
  if (!n) return;
  oublier(n);
  delete n;
}

// --- rebuild ---------------------------------------------------------------------------------

void CadreAO::InitListeAO() {
  // Set before the query, so a failed reading also counts as a first one and later changes will
  // try again.
  m_listeLue = true;
  setCursor(Qt::WaitCursor);
  // While this is set, ListeAO_Expand and SuivreChangements return at once. Every way out of this
  // function has to clear it, or the tree would no longer open offers or follow changes.
  m_chargement = true;
  const QSignalBlocker bloque(ListeAO);
  ListeAO->clear();
  // The items have just been freed by clear(), so the index must be emptied before anything looks
  // up a key.
  m_cles.clear();
  ArbreAO::Entrees e;
  e.tri = TriAO[1]->isChecked()   ? ArbreAO::Tri::Etat
          : TriAO[2]->isChecked() ? ArbreAO::Tri::Utilisateur
                                  : ArbreAO::Tri::Societe;
  e.recherche = RechercheAO->text();
  e.ouverts = MenuAOouverts->isChecked();
  e.clos = MenuAOClos->isChecked();
  e.nonRepondus = MenuAONonRepondus->isChecked();
  e.repondus = MenuAOAttenteReponse->isChecked();
  e.filtreActif = !m_filtreAO.estVide();
  e.listeGroupes = ModLiensAO::ListeGroupes();
  e.utilisateur = principale().Utilisateur;
  e.aujourdhui = Horloge::aujourdhui();
  bool ok = false;
  // With a search text the pane's filter does not restrict the reading: Requete takes in every
  // offer the user may see, and the text is matched later from e.recherche. The text is not
  // trimmed here, so a single blank counts as a search.
  const QList<ArbreAO::LigneAO> lignes =
      ArbreAO::LireOffres(ArbreAO::Requete(e.tri, !e.recherche.isEmpty(), m_filtreAO), &ok);
  // The old tree is already gone here, so it stays empty, while the count and the mission entries
  // keep what the last successful rebuild gave them.
  if (!ok) {
    Systeme::AfficherMessage(QStringLiteral("Load AO failed"));
    m_chargement = false;
    unsetCursor();
    return;
  }
  const ArbreAO::Construction c = ArbreAO::Construire(e, lignes);
  // Without this the view could repaint while thousands of nodes are being added.
  ListeAO->setUpdatesEnabled(false);
  QList<QTreeWidgetItem *> deplies;
  for (const ArbreAO::Noeud &n : c.noeuds) {
    QTreeWidgetItem *i = ajouter(n);
    if (!i) continue;
    if (n.deplie) deplies << i;
    // A shortened title is whole in the tip.
    if (const auto b = c.infobulles.constFind(n.cle); b != c.infobulles.cend())
      i->setToolTip(0, *b);
  }
  // Nodes are opened only after the whole list is placed, so their children are there. The signals
  // are still blocked, so an offer opened here does not read its candidates.
  for (QTreeWidgetItem *i : std::as_const(deplies)) i->setExpanded(true);
  ListeAO->setUpdatesEnabled(true);
  remplirMissions(c.missions);
  // French uses the singular for zero: "0 poste", "1 poste", "2 postes".
  NbAO->setText(QString::number(c.nbAO) +
                (c.nbAO <= 1 ? QStringLiteral(" poste") : QStringLiteral(" postes")));
  ToutAfficherAO->setText(c.reinitialiser ? QStringLiteral("<u>Réinitialiser</u>")
                                          : QStringLiteral("Postes"));
  m_chargement = false;
  unsetCursor();
}

// Reads the candidates of an offer that is being opened. The text is passed along with the key
// because GenreNoeud recognises the root nodes by their text, and an item without children has no
// category to fill.
void CadreAO::ListeAO_Expand(QTreeWidgetItem *n) {
  if (!n || m_chargement || n->childCount() == 0 ||
      ArbreAO::GenreNoeud(cle(n), n->text(0)) != ArbreAO::Genre::Offre)
    return;
  m_chargement = true;
  const QSignalBlocker bloque(ListeAO);
  // Closes the other nodes whose text holds a parenthesis: offers, written "title (reference)",
  // and categories already counted, such as "Name (3)". The categories of this offer are closed
  // too and are opened again further down. With the signals blocked, m_cles does not change during
  // the loop.
  for (QTreeWidgetItem *autre : std::as_const(m_cles))
    if (autre != n && autre->text(0).contains(QLatin1Char('('))) autre->setExpanded(false);
  const qint64 num = ArbreAO::NumeroCle(cle(n));
  Principale &p = principale();
  // The open offer becomes the target of the mission entry, whose label reads for instance
  // "Affecter à Comptable (R12) dans ". This is done before the links are read, so it also holds
  // for an offer with no candidate.
  p.NumAO = QString::number(num);
  p.LibelleMissionX = QStringLiteral("Affecter à ") + n->text(0) + QStringLiteral(" dans ");
  p.MissionXActive = true;
  setCursor(Qt::WaitCursor);
  const QList<ArbreAO::Lien> liens = ArbreAO::LiensOffre(num);
  if (!liens.isEmpty()) {
    // Candidate keys carry no offer number, so a candidate linked to offers 3 and 7 can hang under
    // only one of them. The candidate nodes of the whole tree are removed so that the offer just
    // opened can show its own. The loop runs over a copy because retirer changes m_cles. The test
    // is case-sensitive, which spares "AOdet".
    const QList<QTreeWidgetItem *> tous = m_cles.values();
    for (QTreeWidgetItem *i : tous)
      if (cle(i).endsWith(QLatin1String("Det")) && i->childCount() == 0 && m_cles.contains(cle(i)))
        retirer(i);
    for (const ArbreAO::Lien &l : liens) {
      const QString cleCat = ArbreAO::CleCategorie(num, l.categorie);
      QTreeWidgetItem *cat = m_cles.value(cleCat);
      // A link may carry a category that the rebuild made no node for. It gets one here, at the
      // end of the offer, so its candidate is not lost from view.
      if (!cat) cat = ajouter({cleCat, l.categorie, cle(n), QColor(), 6, true});
      if (!cat) continue;
      // A candidate linked twice to this offer is hung once, under the category of the first link
      // read. As LiensOffre puts the newest link of a name first, that is the latest one.
      if (!m_cles.contains(ArbreAO::CleCandidat(l.numCV))) {
        const QString texte = ArbreAO::TexteCandidat(l.nom, l.prenom, l.fonction);
        if (QTreeWidgetItem *i =
                ajouter({ArbreAO::CleCandidat(l.numCV), texte, cleCat, QColor(), 2, false}))
          i->setToolTip(0, ArbreAO::InfobulleCandidat(l.nom, l.prenom, l.fonction, texte));
      }
      // The text is rebuilt from the stored name after each link, not from the text shown, so the
      // count replaces the former one: "Name (1)", then "Name (2)".
      cat->setText(0, l.categorie + QStringLiteral(" (") + QString::number(cat->childCount()) +
                          QLatin1Char(')'));
      QFont f = cat->font(0);
      f.setBold(true);
      cat->setFont(0, f);
      // 15 and 17 draw the same open folder; the number itself is kept in the item's data, where
      // it still tells placed candidates from the others.
      const int image = l.categorie.contains(QStringLiteral("Placés")) ? 17 : 15;
      cat->setData(0, kRoleImage, image);
      cat->setIcon(0, icone(image));
      cat->setExpanded(true);
    }
  }
  unsetCursor();
  // Greys the candidate shown on the candidate screen, if it hangs under this offer. This has to
  // follow the loop above, which makes the nodes. A screen without the property gives number 0.
  if (QWidget *cv = ecranCV())
    if (QTreeWidgetItem *i = noeud(ArbreAO::CleCandidat(cv->property("Num").toLongLong())))
      i->setBackground(0, QColor(224, 224, 224));
  m_chargement = false;
}

// Tints the offers a candidate is linked to, limited to the links the user may see. Offers left
// out of the tree by the filters are passed over, and the candidate becomes current only if an
// open offer shows it. A rebuild makes new nodes and so drops the tint.
void CadreAO::MarquerOffresCV(qint64 numCV) {
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT DISTINCT CVAO.NumAO AS NumAO FROM CVAO"),
      Filtre(QStringLiteral("CVAO.NumCV = ?"), {numCV})
          .et(ModLiensAO::LiensVisibles(Visibilite::Regle::courante(), QStringLiteral("CVAO"))));
  const QList<QVariantMap> lignes = Sql::lignes(lu.sql(), lu.valeurs());
  if (lignes.isEmpty()) return;
  if (QTreeWidgetItem *i = noeud(ArbreAO::CleCandidat(numCV))) ListeAO->setCurrentItem(i);
  for (const QVariantMap &l : lignes)
    if (QTreeWidgetItem *o =
            noeud(ArbreAO::CleOffre(l.value(QStringLiteral("NumAO")).toLongLong())))
      o->setBackground(0, QColor(255, 230, 180));
}

// --- filters ---------------------------------------------------------------------------------

void CadreAO::ChargerUtilisateursAO() {
  lierEcranCV();
  bool ok = false;
  // The names are read before any entry is removed, so a failed query leaves the menu and its
  // ticks as they were.
  const QStringList noms = FiltresAO::Proprietaires(&ok);
  if (!ok) return;
  while (MenuAOUtilisateur.size() > 1) delete MenuAOUtilisateur.takeLast();
  // The owners' entries have just been deleted, which also takes them out of the menu. Only entry
  // 0 remains, and it goes back to its ticked state.
  MenuAOUtilisateur.first()->setText(QStringLiteral("Tous / Sans Resp."));
  MenuAOUtilisateur.first()->setChecked(true);
  for (const QString &nom : noms) {
    QAction *a = MenuAOGerePar->addAction(nom);
    // Taken before the append, so the first owner gets 1, right after the permanent entry.
    const int i = int(MenuAOUtilisateur.size());
    a->setObjectName(QStringLiteral("MenuAOUtilisateur%1").arg(i));
    a->setCheckable(true);
    // Only the user's own name starts ticked, so a reload discards the choice made before. Callers
    // must remake m_filtreAO if it is to follow the menu.
    a->setChecked(Visibilite::MemeNom(nom, principale().Utilisateur));
    connect(a, &QAction::triggered, this, [this, i] { MenuAOUtilisateur_Click(i); });
    MenuAOUtilisateur << a;
  }
  CocherTousUtilisateursAO();
}

// A saved offer may bring in a new owner or remove the last offer of one, so the menu is reloaded
// before the tree. As on a change of rights, the filter follows the menu only if it did before the
// reload. Open nodes are not restored here, unlike in SuivreChangements.
void CadreAO::OffreEnregistree() {
  const bool suitLeMenu = m_filtreAO == FiltreUtilisateursAO();
  ChargerUtilisateursAO();
  if (suitLeMenu) m_filtreAO = FiltreUtilisateursAO();
  InitListeAO();
}

// Entry 0 is passed as a separate flag, not as a name, since its text is a caption. The result
// depends on the ticks alone, which is why comparing it with m_filtreAO tells whether the menu is
// in force.
Filtre CadreAO::FiltreUtilisateursAO() const {
  QStringList noms;
  for (int i = 1; i < MenuAOUtilisateur.size(); ++i)
    if (MenuAOUtilisateur.at(i)->isChecked()) noms << MenuAOUtilisateur.at(i)->text();
  return FiltresAO::FiltreUtilisateurs(MenuAOUtilisateur.first()->isChecked(), noms);
}

// Entry 0 counts as well: with three owners, four ticks are needed for the "all" mark. Setting
// that mark in code does not fire triggered, so MenuAOTous_Click is not called back.
void CadreAO::CocherTousUtilisateursAO() {
  int coches = 0;
  for (QAction *a : std::as_const(MenuAOUtilisateur))
    if (a->isChecked()) ++coches;
  const bool tous = coches == MenuAOUtilisateur.size();
  MenuAOTous->setChecked(tous);
  MenuAOTous->setText(tous ? QStringLiteral("Tout décocher") : QStringLiteral("Tout cocher"));
}

void CadreAO::MenuAOTous_Click() {
  // The action toggled its own mark before this runs: it holds the new state already.
  const bool tous = MenuAOTous->isChecked();
  MenuAOTous->setText(tous ? QStringLiteral("Tout décocher") : QStringLiteral("Tout cocher"));
  // These calls do not fire the entries' own handlers, so the tree is rebuilt once, below, and not
  // once for each owner.
  for (QAction *a : std::as_const(MenuAOUtilisateur)) a->setChecked(tous);
  m_filtreAO = FiltreUtilisateursAO();
  InitListeAO();
}

// The index is not used: the filter is remade from every tick in the menu, and this also brings
// the owner filter back after a date filter.
void CadreAO::MenuAOUtilisateur_Click(int) {
  CocherTousUtilisateursAO();
  m_filtreAO = FiltreUtilisateursAO();
  InitListeAO();
}

// The date condition replaces the owner filter instead of adding to it. The owners' ticks stay
// visible but have no effect until one of them, or the "all" entry, is clicked.
void CadreAO::MenuDate_Click(FiltresAO::Periode p) {
  m_filtreAO = FiltresAO::FiltreDate(p);
  InitListeAO();
}

void CadreAO::ToutAfficherAO_Click() {
  RechercheAO->clear();
  ToutAfficherAO->setText(QStringLiteral("Postes"));
  MenuAOouverts->setChecked(true);
  MenuAONonRepondus->setChecked(true);
  MenuAOAttenteReponse->setChecked(true);
  MenuAOClos->setChecked(false);
  MenuAOTous->setChecked(false);
  // MenuAOTous_Click expects the mark to hold its new state already, as after a real click, so it
  // is set by hand first. That handler also remakes the filter and rebuilds, hence the return.
  if (principale().vTousAO == 1) {
    MenuAOTous->setChecked(true);
    MenuAOTous_Click();
    return;
  }
  // Otherwise the ticks go back to those of a fresh owners' menu: the user's own name and entry 0.
  for (int i = 1; i < MenuAOUtilisateur.size(); ++i)
    MenuAOUtilisateur.at(i)->setChecked(
        Visibilite::MemeNom(MenuAOUtilisateur.at(i)->text(), principale().Utilisateur));
  MenuAOUtilisateur.first()->setChecked(true);
  CocherTousUtilisateursAO();
  m_filtreAO = FiltreUtilisateursAO();
  InitListeAO();
}

// Leaves alone the nodes whose key begins with "s", the form used for offers, categories and
// candidates. The blocked signals keep the opening from reading links. m_deplier holds what the
// next click will do, so it flips after each pass even if the user opened some nodes by hand.
void CadreAO::ImageListeDeroulante_Click() {
  const QSignalBlocker bloque(ListeAO);
  for (QTreeWidgetItem *i : std::as_const(m_cles))
    if (!cle(i).startsWith(QLatin1Char('s')) && i->childCount() > 0) i->setExpanded(m_deplier);
  m_deplier = !m_deplier;
}

void CadreAO::ExporterAO_Click() {
  Image2_0->setCursor(Qt::WaitCursor);
  // The export does not follow what the tree shows: its query is made from the user and the
  // service alone, so the pane's filter, marks and search text have no effect on it.
  const Filtre r = FiltresAO::RequeteExport(principale().Utilisateur, ModAO::MonService());
  Systeme::Afficher(Fonctionnel::ExporterCSV(r.sql(), r.valeurs()).avis);
  Image2_0->unsetCursor();
}

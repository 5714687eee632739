/*
 * Implements the report window: a library tree on the left, a query builder and a page for the
 * result on the right. Clicking a library row settles the current query, clears the window, loads
 * the row and runs it. The builder works through a plain EtatConstructeur: Etat reads the widgets
 * into it, the Reporting functions work on it, and afficherEtat writes it back. Boxes and lists
 * show captions but keep the base's names beside them. While the window fills its own lists,
 * m_remplissage stops the statement from being rebuilt.
 */
#include "reports/formreporting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/portail.h"
#include "reports/requetesbibliotheque.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

using namespace Reporting;

namespace {

const QColor kCouleurActiveReporting(51, 85, 204);

QLabel *formReporting_etiquette(const QString &texte, QWidget *parent) {
  auto *e = new QLabel(texte, parent);
  e->setStyleSheet(QStringLiteral("QLabel { color: #24345c; }"));
  return e;
}

QLabel *formReporting_titre(const QString &texte, QWidget *parent) {
  auto *e = new QLabel(texte, parent);
  e->setStyleSheet(QStringLiteral("QLabel { color: #24345c; font-weight: bold; }"));
  // Placed by hand, outside any layout: the title sits in the 22-pixel top margin that
  // construireBibliotheque and construireActions leave free.
  e->setGeometry(8, 1, 230, 16);
  return e;
}

QToolButton *formReporting_deroulant(QWidget *parent, int index) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QStringLiteral("ImageLD%1").arg(index));
  b->setArrowType(Qt::DownArrow);
  // The arrow must not take the focus from an open list. eventFilter hides a list on FocusOut, so
  // ImageLD_Click would then find it already hidden and open it again instead of closing it.
  b->setFocusPolicy(Qt::NoFocus);
  b->setFixedSize(22, 22);
  return b;
}

// The list is put in no layout, so it can float over the other widgets; placerListe gives it its
// place and size each time it opens.
QListWidget *formReporting_listeFlottante(QWidget *parent, const char *nom) {
  auto *l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(nom));
  l->hide();
  return l;
}

// A link of the result panel: a flat button whose text reads as a link.
QToolButton *formReporting_lien(QWidget *parent, const char *nom, const QString &texte) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(nom));
  b->setText(texte);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setStyleSheet(QStringLiteral(
      "QToolButton { color: #3355cc; text-align: left; border: none; padding: 1px 4px; }"
      "QToolButton:hover { text-decoration: underline; }"));
  return b;
}

// The window's size: the main window's less 2,000 twips wide (at most 20,000) and 1,000 high
// (at most 13,000); without a main window 1240 x 700 pixels; always within the screen.
QSize formReporting_taille(const QWidget *principaleFenetre) {
  QSize taille(1240, 700);
  if (principaleFenetre) {
    const QSize p = principaleFenetre->size();
    taille =
        QSize(std::min(p.width() - Systeme::TwipsEnPixels(2000), Systeme::TwipsEnPixels(20000)),
              std::min(p.height() - Systeme::TwipsEnPixels(1000), Systeme::TwipsEnPixels(13000)));
    // A small main window does not shrink this one below 900 x 560: an 800-pixel-wide main window
    // still gives 900.
    taille = taille.expandedTo(QSize(900, 560));
  }
  // Applied last, so the screen wins over the minimum above: on a screen with 800 usable pixels in
  // width, 900 is cut to 776. The 24 and 48 pixels leave room around the window.
  if (const QScreen *ecran = QGuiApplication::primaryScreen())
    taille = taille.boundedTo(ecran->availableGeometry().size() - QSize(24, 48));
  return taille;
}

}  // namespace

FormReporting::FormReporting(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(Nom());
  setWindowTitle(Systeme::Libelle(QStringLiteral("Exportation et édition")));
  // Has to come first: the calls after it use the widgets created here.
  construire();
  // A provisional size, computed without a main window; showEvent replaces it when the window is
  // first shown.
  resize(formReporting_taille(nullptr));
  WebBrowser1->Vider();
  InitListReq();
  m_executionAutorisee = true;
  marquerLu();
  // Queued, so SuivreVisibilite runs from the event loop after the code that emitted the signal
  // has returned, not in the middle of it.
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormReporting::SuivreVisibilite, Qt::QueuedConnection);
}

FormReporting::~FormReporting() {
  // The override cursor belongs to the whole application. Without this, a window destroyed while
  // m_telechargement is set would leave it on every other window.
  if (m_telechargement) QApplication::restoreOverrideCursor();
}

// Returns a reference to one function shared by all the windows, so a caller can assign another
// preview action in place of the default.
std::function<bool(PageWeb &)> &FormReporting::Apercu() {
  static std::function<bool(PageWeb &)> apercu = [](PageWeb &p) {
    return p.ApercuAvantImpression();
  };
  return apercu;
}

void FormReporting::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Size and place are set at the first show only; a window hidden and shown again keeps what the
  // user gave it.
  if (m_place) return;
  m_place = true;
  // Sized from the main window when there is one and centred on it, else on the screen.
  const QWidget *principaleFenetre = nullptr;
  // The loop does not stop at the first match: with several visible main windows, the last one
  // listed is used.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && w->inherits("QMainWindow")) principaleFenetre = w;
  resize(formReporting_taille(principaleFenetre));
  const QRect cadre = principaleFenetre
                          ? principaleFenetre->frameGeometry()
                          : (QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect(0, 0, 1366, 768));
  // rect() starts at 0,0, so the difference of the two centres is the top-left corner to move to.
  // For a 1000 x 600 window on a 1920 x 1080 area at the origin: (959,539) - (499,299) =
  // (460,240).
  move(cadre.center() - rect().center());
}

// --- construction ----------------------------------------------------------------------------

void FormReporting::construire() {
  auto *racine = new QHBoxLayout(this);
  racine->setContentsMargins(8, 8, 8, 8);
  racine->setSpacing(8);

  auto *gauche = new QVBoxLayout;
  gauche->setSpacing(8);
  gauche->addWidget(construireBibliotheque(), 1);
  gauche->addWidget(construireParametre());
  gauche->addWidget(construireActions());
  auto *colonneGauche = new QWidget(this);
  colonneGauche->setLayout(gauche);
  gauche->setContentsMargins(0, 0, 0, 0);
  // The left column keeps this width whatever the window's size; the right side has the stretch
  // and takes all the rest.
  colonneGauche->setFixedWidth(270);
  racine->addWidget(colonneGauche);

  auto *droite = new QVBoxLayout;
  droite->setSpacing(8);
  droite->addWidget(construireConstructeur());

  // The white panel is drawn behind the result: it takes no input, so the page and its bar lie
  // over it in the same cell rather than inside it.
  auto *panneau = new QWidget(this);
  auto *pile = new QGridLayout(panneau);
  pile->setContentsMargins(0, 0, 0, 0);
  CadreBlanc1 = new CadreBlanc(panneau);
  CadreBlanc1->setObjectName(QStringLiteral("CadreBlanc1"));
  pile->addWidget(CadreBlanc1, 0, 0);
  auto *contenu = new QWidget(panneau);
  pile->addWidget(contenu, 0, 0);
  auto *vr = new QVBoxLayout(contenu);
  vr->setContentsMargins(10, 8, 10, 10);
  vr->setSpacing(4);
  BarreExecution = new QWidget(contenu);
  BarreExecution->setObjectName(QStringLiteral("BarreExecution"));
  auto *he = new QHBoxLayout(BarreExecution);
  he->setContentsMargins(0, 0, 0, 0);
  InfoExecution =
      formReporting_etiquette(QStringLiteral("Exécution du rapport en cours..."), BarreExecution);
  InfoExecution->setObjectName(QStringLiteral("InfoExecution"));
  Progression = new QProgressBar(BarreExecution);
  Progression->setObjectName(QStringLiteral("Progression"));
  Progression->setRange(0, 0);  // no count known: the bar only shows the run is alive
  Progression->setTextVisible(false);
  Progression->setFixedHeight(14);
  Arreter = new QPushButton(QStringLiteral("Arrêter"), BarreExecution);
  Arreter->setObjectName(QStringLiteral("Arreter"));
  connect(Arreter, &QPushButton::clicked, this, &FormReporting::ArreterRapport);
  he->addWidget(InfoExecution);
  he->addWidget(Progression, 1);
  he->addWidget(Arreter);
  BarreExecution->hide();
  vr->addWidget(BarreExecution);
  BarrePages = new QWidget(contenu);
  BarrePages->setObjectName(QStringLiteral("BarrePages"));
  auto *hp = new QHBoxLayout(BarrePages);
  hp->setContentsMargins(0, 0, 0, 0);
  Precedentes = new QToolButton(BarrePages);
  Precedentes->setObjectName(QStringLiteral("Precedentes"));
  Precedentes->setText(QStringLiteral("◀ Précédentes"));
  Suivantes = new QToolButton(BarrePages);
  Suivantes->setObjectName(QStringLiteral("Suivantes"));
  Suivantes->setText(QStringLiteral("Suivantes ▶"));
  InfoPages = new QLabel(BarrePages);
  InfoPages->setObjectName(QStringLiteral("InfoPages"));
  InfoPages->setAlignment(Qt::AlignCenter);
  hp->addWidget(Precedentes);
  hp->addWidget(InfoPages, 1);
  hp->addWidget(Suivantes);
  connect(Precedentes, &QToolButton::clicked, this, &FormReporting::PagePrecedente);
  connect(Suivantes, &QToolButton::clicked, this, &FormReporting::PageSuivante);
  BarrePages->hide();
  vr->addWidget(BarrePages);
  WebBrowser1 = new PageWeb(contenu);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  // Until a result is shown the page is empty, as white as the panel behind it: it stays
  // hidden, its place kept, so that the window opens without making a page view (the web
  // engine's view and the window's change to composed drawing cost most of an opening).
  QSizePolicy regle = WebBrowser1->sizePolicy();
  regle.setRetainSizeWhenHidden(true);
  WebBrowser1->setSizePolicy(regle);
  WebBrowser1->hide();
  vr->addWidget(WebBrowser1, 1);
  connect(WebBrowser1, &PageWeb::Marqueur, this, &FormReporting::SocieteCliquee);
  droite->addWidget(panneau, 1);
  racine->addLayout(droite, 1);

  // The two drop-downs float over the builder, under the box they serve.
  ListeTables = formReporting_listeFlottante(this, "ListeTables");
  for (const QString &table : TablesConstructeur()) {
    auto *item = new QListWidgetItem(LibelleTable(table), ListeTables);
    // The item shows a caption; the table's name in the base travels in UserRole, and
    // ListeTables_Click reads it from there.
    item->setData(Qt::UserRole, table);
  }
  connect(ListeTables, &QListWidget::itemClicked, this, [this] { ListeTables_Click(); });
  ListeChamps = formReporting_listeFlottante(this, "ListeChamps");
  connect(ListeChamps, &QListWidget::itemClicked, this, [this] { ListeChamps_Click(); });
  // The filter is what closes these lists on Escape or when they lose the focus; they have no
  // close button of their own.
  for (QListWidget *l : {ListeTables, ListeChamps}) l->installEventFilter(this);

  MenuReporting = new QMenu(this);
  MenuReporting->setObjectName(QStringLiteral("MenuReporting"));
  // The menu passes the same numbers as the icons under the tree: 1 modifies, 2 deletes.
  connect(Shell::ActionNommee(MenuReporting, QStringLiteral("Modifier"), "MenuReportingModif"),
          &QAction::triggered, this, [this] { ImageActions_Click(1); });
  connect(Shell::ActionNommee(MenuReporting, QStringLiteral("Supprimer"), "MenuReportingSuppr"),
          &QAction::triggered, this, [this] { ImageActions_Click(2); });
  MenuReporting->addSeparator();
  connect(Shell::ActionNommee(MenuReporting, QStringLiteral("Imprimer"), "MenuReportingImpr"),
          &QAction::triggered, this, &FormReporting::ImprimerRapport);
  connect(Shell::ActionNommee(MenuReporting, QStringLiteral("Exporter dans Excel"),
                              "MenuReportingExcel"),
          &QAction::triggered, this, &FormReporting::Label6_Click);
  MenuReporting->addSeparator();
  connect(
      Shell::ActionNommee(MenuReporting, QStringLiteral("Envoyer par Email"), "MenuReportingEmail"),
      &QAction::triggered, this, &FormReporting::MenuReportingEmail_Click);

  colorerLiens();
}

QWidget *FormReporting::construireBibliotheque() {
  auto *cadre = new NouveauCadre(this);
  cadre->setObjectName(QStringLiteral("NouveauCadre1"));
  formReporting_titre(QStringLiteral("Rapports de données"), cadre);
  auto *v = new QVBoxLayout(cadre);
  v->setContentsMargins(6, 22, 6, 6);
  v->setSpacing(4);
  TreeView1 = new QTreeWidget(cadre);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setFrameShape(QFrame::NoFrame);
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) {
    m_clicDroit = false;
    TreeView1_NodeClick(n);
  });
  connect(TreeView1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    QTreeWidgetItem *n = TreeView1->itemAt(p);
    if (!n) return;
    TreeView1->setCurrentItem(n);
    // Set before the call, because TreeView1_NodeClick reads it at its end to decide whether to
    // open the context menu. A right click therefore loads and runs the report as a left click
    // does.
    m_clicDroit = true;
    TreeView1_NodeClick(n);
  });
  v->addWidget(TreeView1, 1);
  auto *icones = new QHBoxLayout;
  icones->setSpacing(4);
  // The position in this table is the number handed to ImageActions_Click, and the context menu
  // uses 1 and 2 as well. Reordering the entries would change what each button does.
  const struct {
    const char *glyphe;
    const char *bulle;
  } actions[] = {
      {"+", "Nouveau rapport"}, {"✎", "Modifier"}, {"✕", "Supprimer"}, {"⟳", "Réinitialiser"}};
  for (int i = 0; i < 4; ++i) {
    auto *b = new QToolButton(cadre);
    b->setObjectName(QStringLiteral("ImageActions%1").arg(i));
    b->setText(QString::fromUtf8(actions[i].glyphe));
    b->setToolTip(QString::fromUtf8(actions[i].bulle));
    b->setFixedSize(30, 26);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { ImageActions_Click(i); });
    ImageActions[size_t(i)] = b;
    icones->addWidget(b);
  }
  icones->addStretch(1);
  v->addLayout(icones);
  return cadre;
}

QWidget *FormReporting::construireParametre() {
  CadreBleu1 = new CadreBleu(this);
  CadreBleu1->setObjectName(QStringLiteral("CadreBleu1"));
  auto *v = new QVBoxLayout(CadreBleu1);
  v->setContentsMargins(10, 10, 10, 10);
  v->setSpacing(4);
  LParam = formReporting_etiquette(QStringLiteral(" Critère de sélection ou paramètre du rapport"),
                                   CadreBleu1);
  LParam->setObjectName(QStringLiteral("LParam"));
  LParam->setWordWrap(true);
  v->addWidget(LParam);
  auto *h = new QHBoxLayout;
  Param = new QLineEdit(CadreBleu1);
  Param->setObjectName(QStringLiteral("Param"));
  connect(Param, &QLineEdit::returnPressed, this, &FormReporting::LancerRapport);
  ValiderSaisie = new BoutonZel(QStringLiteral("Ok"), CadreBleu1);
  ValiderSaisie->setObjectName(QStringLiteral("ValiderSaisie"));
  ValiderSaisie->setFixedSize(60, 26);
  connect(ValiderSaisie, &BoutonZel::Click, this, &FormReporting::ValiderSaisie_Click);
  h->addWidget(Param, 1);
  h->addWidget(ValiderSaisie);
  v->addLayout(h);
  return CadreBleu1;
}

QWidget *FormReporting::construireActions() {
  auto *cadre = new NouveauCadre(this);
  cadre->setObjectName(QStringLiteral("NouveauCadre2"));
  formReporting_titre(QStringLiteral("Résultat"), cadre);
  auto *v = new QVBoxLayout(cadre);
  v->setContentsMargins(6, 22, 6, 6);
  v->setSpacing(0);
  LabelImprimer = formReporting_lien(cadre, "LabelImprimer", QStringLiteral("Imprimer"));
  Label6 = formReporting_lien(cadre, "Label6", QStringLiteral("Exporter"));
  Label3 =
      formReporting_lien(cadre, "Label3", QStringLiteral("Export vers un tableur au format CSV"));
  Label9 = formReporting_lien(cadre, "Label9", QStringLiteral("Ouvrir dans Excel"));
  LabelEmail = formReporting_lien(cadre, "LabelEmail", QStringLiteral("Envoyer par Email"));
  Label5 = formReporting_lien(cadre, "Label5", QStringLiteral("Afficher la liste sociétés"));
  Label10 =
      formReporting_lien(cadre, "Label10", QStringLiteral("Détail liste sociétés correspondantes"));
  connect(LabelImprimer, &QToolButton::clicked, this, &FormReporting::ImprimerRapport);
  connect(Label6, &QToolButton::clicked, this, &FormReporting::Label6_Click);
  connect(Label3, &QToolButton::clicked, this, &FormReporting::Label3_Click);
  connect(Label9, &QToolButton::clicked, this, &FormReporting::Label9_Click);
  connect(LabelEmail, &QToolButton::clicked, this, &FormReporting::MenuReportingEmail_Click);
  connect(Label5, &QToolButton::clicked, this, &FormReporting::AfficherSocietes);
  connect(Label10, &QToolButton::clicked, this, &FormReporting::AfficherSocietes);
  for (QToolButton *b : {LabelImprimer, Label6, Label3, Label9, LabelEmail, Label5, Label10})
    v->addWidget(b, 0, Qt::AlignLeft);
  return cadre;
}

QWidget *FormReporting::construireConstructeur() {
  CadreConstructeur = new QWidget(this);
  CadreConstructeur->setObjectName(QStringLiteral("CadreConstructeur"));
  auto *v = new QVBoxLayout(CadreConstructeur);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(6);

  auto *ligneTitre = new QHBoxLayout;
  ligneTitre->addWidget(formReporting_etiquette(QStringLiteral("Intitulé"), CadreConstructeur));
  TitreReq = new QLineEdit(CadreConstructeur);
  TitreReq->setObjectName(QStringLiteral("TitreReq"));
  ligneTitre->addWidget(TitreReq, 1);
  Valider = new BoutonZel(QStringLiteral("Enregistrer"), CadreConstructeur);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setFixedSize(110, 26);
  Soumettre = new BoutonZel(QStringLiteral("Soumettre"), CadreConstructeur);
  Soumettre->setObjectName(QStringLiteral("Soumettre"));
  Soumettre->setFixedSize(110, 26);
  connect(Valider, &BoutonZel::Click, this, &FormReporting::Valider_Click);
  connect(Soumettre, &BoutonZel::Click, this, &FormReporting::Soumettre_Click);
  ligneTitre->addWidget(Valider);
  ligneTitre->addWidget(Soumettre);
  v->addLayout(ligneTitre);

  auto *grille = new QGridLayout;
  grille->setHorizontalSpacing(10);
  grille->setVerticalSpacing(3);
  // Created before the colonneTable calls, which receive these pointers by value. The indices have
  // fixed meanings in ImageLD_Click: 0 is the break column, 1 and 2 the tables, 3 and 4 the
  // condition columns.
  for (int i = 0; i < 5; ++i) ImageLD[size_t(i)] = formReporting_deroulant(CadreConstructeur, i);
  auto boite = [this](const char *nom) {
    auto *e = new QLineEdit(CadreConstructeur);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
  };
  Table1 = boite("Table1");
  Table2 = boite("Table2");
  ChampCond1 = boite("ChampCond1");
  ChampCond2 = boite("ChampCond2");
  ChampRupture = boite("ChampRupture");
  // Lays out one table's column of the grid, rows 0 to 5. The column list is created here and
  // handed back through the reference to the member pointer, whereas the boxes and arrows must
  // already exist.
  auto colonneTable = [&](int col, const QString &libelle, QLineEdit *table, QToolButton *ldTable,
                          QListWidget *&champs, const char *nomChamps, QLineEdit *cond,
                          QToolButton *ldCond) {
    grille->addWidget(formReporting_etiquette(libelle, CadreConstructeur), 0, col);
    auto *ht = new QHBoxLayout;
    ht->setSpacing(2);
    ht->addWidget(table, 1);
    ht->addWidget(ldTable);
    grille->addLayout(ht, 1, col);
    grille->addWidget(formReporting_etiquette(QStringLiteral("Champs"), CadreConstructeur), 2, col);
    champs = new QListWidget(CadreConstructeur);
    champs->setObjectName(QString::fromLatin1(nomChamps));
    champs->setFixedHeight(100);
    grille->addWidget(champs, 3, col);
    grille->addWidget(formReporting_etiquette(QStringLiteral("Condition"), CadreConstructeur), 4,
                      col);
    auto *hc = new QHBoxLayout;
    hc->setSpacing(2);
    hc->addWidget(cond, 1);
    hc->addWidget(ldCond);
    grille->addLayout(hc, 5, col);
  };
  colonneTable(0, QStringLiteral("Table 1"), Table1, ImageLD[1], ListeChampsT1, "ListeChampsT1",
               ChampCond1, ImageLD[3]);
  colonneTable(1, QStringLiteral("Table 2"), Table2, ImageLD[2], ListeChampsT2, "ListeChampsT2",
               ChampCond2, ImageLD[4]);

  auto *operateurs = new QWidget(CadreConstructeur);
  auto *go = new QGridLayout(operateurs);
  go->setContentsMargins(0, 0, 0, 0);
  go->setVerticalSpacing(0);
  const QStringList &legendes = LegendesConditions();
  // LegendesConditions must hold at least eight entries, since at(k) does not tolerate an index
  // past the end.
  for (int k = 0; k < 8; ++k) {
    // The common parent makes the eight buttons exclusive: checking one unchecks the others.
    auto *r = new QRadioButton(legendes.at(k), operateurs);
    r->setObjectName(QStringLiteral("Condition%1").arg(k));
    // clicked is emitted for the user's action, not for setChecked, so afficherEtat can select an
    // operator without rebuilding the statement.
    connect(r, &QRadioButton::clicked, this, [this] { ConstruireRequete(); });
    Condition[size_t(k)] = r;
    // The symbols in the first column, the two words in the second.
    static const int colonnes[] = {0, 0, 0, 1, 1, 0, 0, 1};
    // Read together with the array above: Condition3 goes to row 0, column 1, and Condition5 to
    // row 3, column 0. Only the place changes; k remains the operator's index. Two buttons must
    // not share a cell.
    static const int lignes[] = {0, 1, 2, 0, 1, 3, 4, 2};
    go->addWidget(r, lignes[k], colonnes[k]);
  }
  Condition[0]->setChecked(true);
  grille->addWidget(formReporting_etiquette(QStringLiteral("Opérateur"), CadreConstructeur), 0, 2);
  grille->addWidget(operateurs, 1, 2, 3, 1, Qt::AlignTop);
  grille->addWidget(
      formReporting_etiquette(QStringLiteral("Rupture sur champ :"), CadreConstructeur), 4, 2);
  auto *hr = new QHBoxLayout;
  hr->setSpacing(2);
  hr->addWidget(ChampRupture, 1);
  hr->addWidget(ImageLD[0]);
  grille->addLayout(hr, 5, 2);
  grille->setColumnStretch(0, 3);
  grille->setColumnStretch(1, 3);
  grille->setColumnStretch(2, 2);
  v->addLayout(grille);

  Requete = new QPlainTextEdit(CadreConstructeur);
  Requete->setObjectName(QStringLiteral("Requete"));
  Requete->setFixedHeight(64);
  Requete->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(Requete);

  for (int i = 0; i < 5; ++i)
    connect(ImageLD[size_t(i)], &QToolButton::clicked, this, [this, i] { ImageLD_Click(i); });
  for (QListWidget *l : {ListeChampsT1, ListeChampsT2})
    connect(l, &QListWidget::itemChanged, this, [this] {
      // itemChanged also fires when the program changes an item. Without this test, filling a list
      // would rebuild the statement from half-filled columns.
      if (!m_remplissage) ConstruireRequete();
    });
  // textEdited reports typing only, not setText, so showing a loaded query in this box leaves its
  // statement alone.
  connect(ChampCond1, &QLineEdit::textEdited, this, [this] { ConstruireRequete(); });

  CadreConstructeur->hide();
  return CadreConstructeur;
}

bool FormReporting::ConstructeurVisible() const {
  // isVisible depends on the parents too: this is false while the window itself is not shown, even
  // if the builder has been uncovered.
  return CadreConstructeur->isVisible();
}

void FormReporting::decouvrirConstructeur(bool visible) {
  CadreConstructeur->setVisible(visible);
}

bool FormReporting::eventFilter(QObject *objet, QEvent *evenement) {
  auto *liste = qobject_cast<QListWidget *>(objet);
  if (liste && (liste == ListeTables || liste == ListeChamps)) {
    if (evenement->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evenement)->key() == Qt::Key_Escape) {
      // Escape is consumed here, so it closes the list and goes no further. The FocusOut below is
      // only observed and still reaches the list.
      liste->hide();
      return true;
    }
    if (evenement->type() == QEvent::FocusOut) liste->hide();
  }
  return QWidget::eventFilter(objet, evenement);
}

// --- the builder ---------------------------------------------------------------------------

void FormReporting::placerListe(QListWidget *liste, QWidget *sous) {
  // The lists are children of the window, not of the builder, so the bottom-left corner of the box
  // is converted to the window's coordinates.
  const QPoint p = sous->mapTo(this, QPoint(0, sous->height()));
  // Counts 20 pixels a row plus 6, between 40 and 220: one row gives 26, raised to 40; five give
  // 106; eleven give 226, cut to 220.
  const int hauteur = std::min(220, liste->count() * 20 + 6);
  liste->setGeometry(p.x(), p.y(), std::max(sous->width(), 180), std::max(hauteur, 40));
  liste->raise();
  liste->show();
  // The list needs the focus to receive Escape, and to lose it later: that loss is what makes
  // eventFilter hide the list.
  liste->setFocus();
}

namespace {

// The boxes show captions; the names of the base they stand for are kept beside them.
const char *const kNomBase = "nomBase";

// Column `i` of a column list: its name in the base.
QString nomColonne(const QListWidget *l, int i) {
  return l->item(i)->data(Qt::UserRole).toString();
}

QStringList nomsColonnes(std::initializer_list<const QListWidget *> listes) {
  QStringList noms;
  for (const QListWidget *l : listes)
    for (int i = 0; i < l->count(); ++i) noms << nomColonne(l, i);
  return noms;
}

// Shows `nom` in `boite` by its caption, the name kept for the statement.
void montrer(QLineEdit *boite, const QString &nom, const QString &libelle) {
  boite->setText(libelle);
  boite->setProperty(kNomBase, nom);
}

// The name a box stands for: the one the window put there with its caption while the text is
// still that caption, else what the text names (`lire`).
QString nomDe(const QLineEdit *boite, const QString &libelle,
              const std::function<QString(const QString &)> &lire) {
  // Neither typing nor clear() updates the stored name, so it may belong to an earlier text.
  // Comparing the text with the caption tells whether it still applies.
  const QString nom = boite->property(kNomBase).toString();
  if (!nom.isEmpty() && boite->text() == libelle) return nom;
  return lire(boite->text());
}

}  // namespace

EtatConstructeur FormReporting::Etat() const {
  EtatConstructeur e;
  e.titre = TitreReq->text();
  const auto table = [](const QLineEdit *boite) {
    // The box keeps the name but not its caption, so the caption is worked out again from the name
    // for nomDe to compare.
    const QString nom = boite->property(kNomBase).toString();
    return nomDe(boite, LibelleTable(nom), &TableDuLibelle);
  };
  e.table1 = table(Table1);
  e.table2 = table(Table2);
  const auto colonnes = [](const QListWidget *l) {
    QList<ColonneConstructeur> c;
    for (int i = 0; i < l->count(); ++i)
      c.append({nomColonne(l, i), l->item(i)->checkState() == Qt::Checked});
    return c;
  };
  e.colonnes1 = colonnes(ListeChampsT1);
  e.colonnes2 = colonnes(ListeChampsT2);
  const auto champ = [](const QLineEdit *boite, std::initializer_list<const QListWidget *> listes) {
    const QString nom = boite->property(kNomBase).toString();
    // A typed text is looked up among the columns of the given lists only. The break column may
    // come from either table, so it gets both lists; each condition column gets its own table's.
    const QStringList noms = nomsColonnes(listes);
    return nomDe(boite, LibelleColonne(nom),
                 [&noms](const QString &texte) { return ColonneDuLibelle(texte, noms); });
  };
  e.champCond1 = champ(ChampCond1, {ListeChampsT1});
  e.champCond2 = champ(ChampCond2, {ListeChampsT2});
  e.champRupture = champ(ChampRupture, {ListeChampsT1, ListeChampsT2});
  // Not read from a widget: this caption lives in the member, and ConstruireRequete copies it back
  // after each build.
  e.libCond = m_libCond;
  for (int k = 0; k < 8; ++k)
    if (Condition[size_t(k)]->isChecked()) e.condition = k;
  return e;
}

void FormReporting::remplirColonnes(QListWidget *liste, const QList<ColonneConstructeur> &c) {
  // The earlier value is restored rather than false, because afficherEtat calls this with the flag
  // already raised and still has widgets to fill afterwards.
  const bool avant = m_remplissage;
  m_remplissage = true;
  liste->clear();
  for (const ColonneConstructeur &col : c) {
    auto *item = new QListWidgetItem(LibelleColonne(col.nom), liste);
    item->setData(Qt::UserRole, col.nom);
    item->setToolTip(col.nom);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(col.cochee ? Qt::Checked : Qt::Unchecked);
  }
  m_remplissage = avant;
}

// Writes the builder's boxes, lists and operator, but neither the statement nor the parameter:
// TreeView1_NodeClick fills those itself after this call.
void FormReporting::afficherEtat(const EtatConstructeur &e) {
  const bool avant = m_remplissage;
  m_remplissage = true;
  TitreReq->setText(e.titre);
  montrer(Table1, e.table1, LibelleTable(e.table1));
  montrer(Table2, e.table2, LibelleTable(e.table2));
  remplirColonnes(ListeChampsT1, e.colonnes1);
  remplirColonnes(ListeChampsT2, e.colonnes2);
  montrer(ChampCond1, e.champCond1, LibelleColonne(e.champCond1));
  montrer(ChampCond2, e.champCond2, LibelleColonne(e.champCond2));
  montrer(ChampRupture, e.champRupture, LibelleColonne(e.champRupture));
  m_libCond = e.libCond;
  // An operator number outside 0 to 7 is brought to the nearest end, -1 to 0 and 9 to 7, since it
  // indexes a set of eight buttons.
  Condition[size_t(std::clamp(e.condition, 0, 7))]->setChecked(true);
  m_remplissage = avant;
}

void FormReporting::ImageLD_Click(int index) {
  switch (index) {
    case 1:
    case 2:
      // The two table boxes share one floating list, so the box it was opened for is remembered
      // here for ListeTables_Click.
      m_boiteTables = index;
      ListeTables->clearSelection();
      if (ListeTables->isVisible())
        ListeTables->hide();
      else
        placerListe(ListeTables, index == 1 ? Table1 : Table2);
      break;
    case 3:
    case 4:
    case 0: {
      QLineEdit *boite = index == 3 ? ChampCond1 : index == 4 ? ChampCond2 : ChampRupture;
      if (index == 3 && ListeChamps->isVisible() && m_boiteChamps == ChampCond1) {
        ListeChamps->hide();
        break;
      }
      // Remembered for ListeChamps_Click, which has only the chosen item and must know which box
      // receives it.
      m_boiteChamps = boite;
      ListeChamps->clear();
      // Copies entries with both caption and base name, so a choice from the floating list carries
      // the name the statement needs.
      const auto ajouter = [this](const QListWidget *l, bool cocheesSeules) {
        for (int i = 0; i < l->count(); ++i)
          if (!cocheesSeules || l->item(i)->checkState() == Qt::Checked) {
            auto *item = new QListWidgetItem(l->item(i)->text(), ListeChamps);
            item->setData(Qt::UserRole, nomColonne(l, i));
          }
      };
      if (index == 3) ajouter(ListeChampsT1, false);
      if (index == 4) ajouter(ListeChampsT2, false);
      // The break column is chosen among the checked columns of both tables; a condition may use
      // any column of its own table, checked or not.
      if (index == 0) {
        ajouter(ListeChampsT1, true);
        ajouter(ListeChampsT2, true);
      }
      placerListe(ListeChamps, boite);
      break;
    }
    default:
      break;
  }
}

void FormReporting::choisirTable(int boite, const QString &table) {
  EtatConstructeur e = Etat();
  // ChoisirTable works on the local copy e, and the widgets change only through afficherEtat. It
  // is therefore called on failure as well, before the message, so that the boxes match the state
  // that resulted.
  if (!ChoisirTable(e, boite, table, &ColonnesDeLaBase)) {
    afficherEtat(e);
    Systeme::AfficherMessage(kMessageTableInaccessible);
    return;
  }
  afficherEtat(e);
  ListeTables->hide();
}

void FormReporting::ListeTables_Click() {
  QListWidgetItem *item = ListeTables->currentItem();
  const EtatConstructeur e = Etat();
  // With no current item, the table already named in the box is chosen again.
  choisirTable(m_boiteTables, item ? item->data(Qt::UserRole).toString()
                                   : (m_boiteTables == 1 ? e.table1 : e.table2));
}

void FormReporting::ListeChamps_Click() {
  QListWidgetItem *item = ListeChamps->currentItem();
  if (!item || !m_boiteChamps) return;
  // The box shows the caption and keeps the column's name for the statement; the prompt of the
  // parameter reads the caption.
  montrer(m_boiteChamps, item->data(Qt::UserRole).toString(), item->text());
  m_libCond = item->text();
  LParam->setText(item->text());
  ListeChamps->hide();
  // Comes last because Etat reads the box and m_libCond set above; an earlier call would build the
  // statement on the previous column.
  ConstruireRequete();
}

void FormReporting::ConstruireRequete() {
  EtatConstructeur e = Etat();
  // The qualification is needed: inside the class the plain name means this method, which takes no
  // argument.
  const QString r = Reporting::ConstruireRequete(e);
  // The build may change the caption in e, so it is copied back for the next call to Etat.
  m_libCond = e.libCond;
  // Replaces the whole text of the box, including anything typed there by hand.
  Requete->setPlainText(r);
}

void FormReporting::NouvelleRequete() {
  WebBrowser1->Vider();
  m_remplissage = true;
  TitreReq->clear();
  // clear() empties the text but leaves the stored base name. nomDe copes with that, as an empty
  // text no longer equals the table's caption.
  Table1->clear();
  Table2->clear();
  ListeChampsT1->clear();
  ListeChampsT2->clear();
  ChampCond1->clear();
  ChampCond2->clear();
  ChampRupture->clear();
  m_libCond.clear();
  Requete->clear();
  m_remplissage = false;
  // The previous result is dropped along with the query that produced it, before colorerLiens is
  // called, so the links are not coloured from the old one.
  m_resultat = ResultatRapport();
  BarrePages->hide();
  colorerLiens();
  // Called once the boxes are empty, as the constructor and TreeView1_NodeClick call it once their
  // content is in place.
  marquerLu();
  TitreReq->setFocus();
}

QString FormReporting::requeteAffichee() const {
  // Joined with a separator character so that text moved from one box to the next changes the
  // string: "ab" and "" would otherwise read the same as "a" and "b". The report's parameter is
  // not part of it.
  return QStringList{TitreReq->text(),      Table1->text(),     Table2->text(),
                     ChampCond1->text(),    ChampCond2->text(), ChampRupture->text(),
                     Requete->toPlainText()}
      .join(QChar(0x1F));
}

void FormReporting::closeEvent(QCloseEvent *e) {
  // A query being written is asked about before the window goes.
  Editions::Fermeture(this, e);
}

void FormReporting::TreeView1_NodeClick(QTreeWidgetItem *noeud) {
  // A group heading loads nothing.
  if (!noeud || !noeud->data(0, Qt::UserRole).isValid()) return;
  const int n = noeud->data(0, Qt::UserRole).toInt();
  // value(n) returns an empty string for an index out of range. Splitting that gives one piece, so
  // the size test below also stops a stale row number.
  const QStringList champs = m_lignes.value(n).split(QLatin1Char(';'));
  if (champs.size() < 3) return;
  // The query being written is settled before another one replaces it.
  if (!Editions::Conclure(this)) return;
  // Must follow Conclure: it empties the boxes, and the query being written would be lost before
  // the user could settle it.
  NouvelleRequete();
  m_executionAutorisee = false;
  // The operator in use is still readable here because NouvelleRequete leaves the radio buttons as
  // they are. It is passed to ChargerLigne as the previous condition.
  int conditionPrecedente = 0;
  for (int k = 0; k < 8; ++k)
    if (Condition[size_t(k)]->isChecked()) conditionPrecedente = k;
  const ChargementLigne c = ChargerLigne(champs, conditionPrecedente, &ColonnesDeLaBase,
                                         principale().Utilisateur, Horloge::aujourdhui());
  afficherEtat(c.etat);
  // One message for each table that could not be read; loading then goes on with the rest of the
  // row.
  for (int i = 0; i < c.tablesInaccessibles; ++i)
    Systeme::AfficherMessage(kMessageTableInaccessible);
  // The statement is shown as ChargerLigne returned it, not rebuilt from the boxes. It is set
  // after afficherEtat, whose changes to the widgets do not trigger a build.
  Requete->setPlainText(c.requete);
  ecrireParametre(c.parametre);
  // Raised again only now that the statement and the parameter are both in place, and before
  // LancerRapport is called.
  m_executionAutorisee = true;
  LParam->setText(c.libelleParam);
  // Replaces the caption afficherEtat has just stored, so that the label on screen and the next
  // state read by Etat agree.
  m_libCond = c.libelleParam;
  marquerLu();
  Param->setFocus();
  LancerRapport();
  // Comes last, so the menu's actions find the clicked report loaded. It opens where the pointer
  // is by then, which may differ from where the click was made.
  if (m_clicDroit) MenuReporting->popup(QCursor::pos());
}

// --- the library ---------------------------------------------------------------------------

void FormReporting::InitListReq() {
  // The tree and m_lignes are emptied together, since each tree item holds a position in that
  // list. If loading fails, both stay empty after the message.
  TreeView1->clear();
  m_lignes.clear();
  const Chargement c = ChargerBibliotheque();
  if (!c.ok) {
    Systeme::AfficherMessage(c.erreur);
    return;
  }
  m_lignes = c.lignes;
  QTreeWidgetItem *candidats = nullptr;
  for (const GroupeBibliotheque &g : ArbreBibliotheque(m_lignes)) {
    auto *racine = new QTreeWidgetItem(TreeView1, QStringList{g.nom});
    racine->setForeground(0, kCouleurActiveReporting);
    for (int n : g.lignes) {
      auto *enfant = new QTreeWidgetItem(racine, QStringList{TitreLigne(m_lignes.at(n))});
      // The position in m_lignes, not in the group: TreeView1_NodeClick uses it to find the row.
      // Headings get no such value, which is how they are recognised.
      enfant->setData(0, Qt::UserRole, n);
      // Fields count from 0, so 2 is the third one, the statement. This is also why
      // TreeView1_NodeClick refuses a row of fewer than three fields.
      enfant->setToolTip(0, RequeteSurUneLigne(m_lignes.at(n).section(QLatin1Char(';'), 2, 2)));
    }
    racine->setExpanded(true);
    if (g.nom == QLatin1String("CANDIDATS")) candidats = racine;
  }
  // Done after the loop, when every group has been added and expanded; scrolling earlier would be
  // undone by the groups that follow.
  if (candidats) TreeView1->scrollToItem(candidats);
}

namespace Reporting {

// Registers the window under the same name the constructor gives it as object name; each call of
// the registered function creates a new window without a parent.
void EnregistrerEcrans() {
  Ecrans::Enregistrer(FormReporting::Nom(), [] { return new FormReporting; });
}

}  // namespace Reporting

/*
 * Builds the statistics screen: key figures, map, monthly and activity charts, ranking lists, and
 * a floating frame that details what the mouse points at. The display methods build their queries
 * on the window's thread and pass them to lancer, which reads in a worker and applies the result
 * back in the window. Before applying it, they compare a generation number, so an older answer
 * does not cover a newer request. Hovering fills the frame, a click pins it and loads a detail
 * list through remplirDetail. Arreter and Reconstruire raise the shared stop flag, replace it and
 * open a new epoch for the task counter.
 */
#include "reports/formstats.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/exportcsv.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace {

// The stored user name of a row of the user lists (its text is the name shown).
QString nomUtilisateur(const QListWidgetItem *item) {
  // The row "Tous" is added without a stored name, so its own text is used.
  const QVariant nom = item->data(Qt::UserRole + 1);
  return nom.isValid() ? nom.toString() : item->text();
}

// Kept in a function-local static, created at first use and shared by all instances. Empty means
// that the markers are placed at random.
std::optional<quint32> &formStats_graine() {
  static std::optional<quint32> g;
  return g;
}

// At 96 dots per inch a pixel is 15 twips: 1000 / 15 gives 67, 3200 / 15 gives 213 and 200 / 15
// gives 13 after rounding.
constexpr int formStats_hauteurSurvol = 67;   // 1000 twips
constexpr int formStats_hauteurDetail = 213;  // 3200 twips
constexpr int formStats_largeurInfobulle = 360;
constexpr int formStats_decalage = 13;  // 200 twips

QLabel *formStats_titre(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: rgb(31, 58, 120);"));
  return l;
}

QToolButton *formStats_bouton(QWidget *parent, const QString &nom, QStyle::StandardPixmap icone,
                              const QString &bulle) {
  auto *b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setIcon(parent->style()->standardIcon(icone));
  b->setToolTip(bulle);
  b->setAutoRaise(true);
  b->setIconSize(QSize(16, 16));
  return b;
}

QTreeWidget *formStats_liste(QWidget *parent, const QString &nom, const QStringList &colonnes) {
  auto *t = new QTreeWidget(parent);
  t->setObjectName(nom);
  t->setRootIsDecorated(false);
  t->setColumnCount(colonnes.size());
  t->setHeaderLabels(colonnes);
  t->setUniformRowHeights(true);
  t->setAlternatingRowColors(true);
  return t;
}

QString formStats_date(const QVariant &v) {
  // A value that does not read as a date is shown as it came rather than as an empty cell.
  const QDateTime d = Sql::lireDateHeure(v);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

// One row of the detail list: its key, then its texts.
struct formStats_Ligne {
  // The first column of the row, the letter n, then the row's rank: "123n1", then "123n2" for a
  // second row with the same 123. The rank keeps such rows distinct.
  QString cle;
  QStringList textes;
};

}  // namespace

// Applies to the maps drawn afterwards. With a seed, the same rows give the same placement at each
// refresh.
void FormStats::DefinirGraineCarte(std::optional<quint32> graine) {
  formStats_graine() = graine;
}

// construire must come before ouvrir, which fills the widgets and starts the first reads. The
// change of rights is connected as queued, so the rebuild runs from the event loop and not inside
// the code that announces the change.
FormStats::FormStats(QWidget *parent) : QWidget(parent), m_arret(DonneesTableau::NouvelArret()) {
  setObjectName(QStringLiteral("FormStats"));
  setWindowTitle(QStringLiteral("Statistiques générales et détaillées"));
  setMouseTracking(true);
  construire();
  ouvrir();
  // Another right, another service: the figures of what the user may see now.
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormStats::Reconstruire, Qt::QueuedConnection);
}

// Signals the reads still running that their window is going away.
FormStats::~FormStats() {
  m_arret->store(true);
}

// --- layout --------------------------------------------------------------------------------

void FormStats::construire() {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(236, 242, 252));
  setPalette(pal);

  auto *racine = new QVBoxLayout(this);
  racine->setContentsMargins(8, 6, 8, 6);
  racine->setSpacing(4);
  auto *haut = new QHBoxLayout;
  auto *titre = new QLabel(QStringLiteral("Statistiques générales et détaillées"), this);
  titre->setObjectName(QStringLiteral("Label1_0"));
  QFont ft = titre->font();
  ft.setPointSizeF(ft.pointSizeF() * 1.35);
  ft.setBold(true);
  titre->setFont(ft);
  titre->setStyleSheet(QStringLiteral("color: rgb(31, 58, 120);"));
  haut->addWidget(titre);
  haut->addStretch(1);
  Message = new QLabel(this);
  Message->setObjectName(QStringLiteral("Message"));
  Message->setStyleSheet(QStringLiteral("color: rgb(160, 40, 0);"));
  haut->addWidget(Message);
  Progression = new QProgressBar(this);
  Progression->setObjectName(QStringLiteral("Progression"));
  // An empty range makes Qt show a moving bar without a percentage, as the length of a read is not
  // known.
  Progression->setRange(0, 0);
  Progression->setFormat(QStringLiteral("Calcul en cours"));
  Progression->setTextVisible(true);
  Progression->setFixedWidth(160);
  Progression->setMaximumHeight(18);
  haut->addWidget(Progression);
  BoutonArreter = new QPushButton(QStringLiteral("Arrêter"), this);
  BoutonArreter->setObjectName(QStringLiteral("BoutonArreter"));
  connect(BoutonArreter, &QPushButton::clicked, this, &FormStats::Arreter);
  haut->addWidget(BoutonArreter);
  racine->addLayout(haut);

  auto *corps = new QHBoxLayout;
  corps->setSpacing(8);
  corps->addWidget(construireGauche(), 0);
  corps->addWidget(construireCentre(), 1);
  corps->addWidget(construireDroite(), 0);
  racine->addLayout(corps, 1);

  construireInfobulle();
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  // Hides a hover frame the mouse has left without a further event reaching the window. The next
  // move over a chart shows it again, and a pinned frame is left alone.
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (!m_infobulleFigee) Infobulle->hide();
  });
  Timer1->start();
  // With no task yet, this hides the progress bar and the stop button.
  majProgression();
}

QWidget *FormStats::construireGauche() {
  auto *w = new QWidget(this);
  w->setFixedWidth(300);
  auto *v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);

  // Key figures.
  auto *tc = new QHBoxLayout;
  tc->addWidget(formStats_titre(QStringLiteral("Chiffres clés"), w));
  tc->addStretch(1);
  Rafraichir[0] = formStats_bouton(w, QStringLiteral("Rafraichir0"), QStyle::SP_BrowserReload,
                                   QStringLiteral("Rafraîchir les chiffres clés"));
  tc->addWidget(Rafraichir[0]);
  v->addLayout(tc);
  auto *cadre = new QFrame(w);
  cadre->setFrameShape(QFrame::StyledPanel);
  auto *g = new QGridLayout(cadre);
  g->setContentsMargins(6, 4, 6, 4);
  g->setVerticalSpacing(2);
  auto *ttc = new QLabel(QStringLiteral("TTC"), cadre);
  ttc->setObjectName(QStringLiteral("Label7"));
  g->addWidget(ttc, 0, 0);
  auto *t12 = new QLabel(QStringLiteral("12 mois glissants"), cadre);
  t12->setObjectName(QStringLiteral("Label1_8"));
  auto *tex = new QLabel(QStringLiteral("Exercice en cours"), cadre);
  tex->setObjectName(QStringLiteral("Label1_5"));
  for (QLabel *l : {t12, tex}) {
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  g->addWidget(t12, 0, 1);
  g->addWidget(tex, 0, 2);
  const QStringList lignes = {QStringLiteral("Chiffre Aff."), QStringLiteral("Prospects"),
                              QStringLiteral("Clients"), QStringLiteral("Créances"),
                              QStringLiteral("?")};
  for (int i = 0; i < 5; ++i) {
    auto *libelle = new QLabel(lignes.at(i), cadre);
    g->addWidget(libelle, i + 1, 0);
    for (int c = 0; c < 2; ++c) {
      // The indexes run down the columns: the first holds 0 to 4, the second 5 to 9. Clients, in
      // row 2, is therefore 2 over twelve months and 7 for the financial year.
      const int index = i + 5 * c;
      auto *l = new QLabel(QStringLiteral("0"), cadre);
      l->setObjectName(QStringLiteral("ChiffreCle%1").arg(index));
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A QLabel has no click signal, so eventFilter catches the mouse release and finds the
      // figure by comparing pointers.
      l->installEventFilter(this);
      if (index == 0 || index == 1 || index == 3 || index == 8) {
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("Cliquer pour imprimer la liste"));
      }
      ChiffreCle[index] = l;
      g->addWidget(l, i + 1, c + 1);
      // The fifth row has no figure of its own: it is kept for the screen's names, unseen.
      if (i == 4) l->hide();
    }
    if (i == 4) libelle->hide();
  }
  v->addWidget(cadre);

  // The map.
  auto *tm = new QHBoxLayout;
  tm->addWidget(formStats_titre(QStringLiteral("Répartition géographique"), w));
  tm->addStretch(1);
  Rafraichir[3] = formStats_bouton(w, QStringLiteral("Rafraichir3"), QStyle::SP_BrowserReload,
                                   QStringLiteral("Rafraîchir la carte"));
  tm->addWidget(Rafraichir[3]);
  v->addLayout(tm);
  Image1 = new CarteZones(w);
  Image1->setObjectName(QStringLiteral("Image1"));
  v->addWidget(Image1, 1);

  // The actions panel's lists.
  auto *listes = new QHBoxLayout;
  auto *cu = new QVBoxLayout;
  cu->addWidget(formStats_titre(QStringLiteral("Utilisateurs"), w));
  ListeUtilisateurs = new QListWidget(w);
  ListeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  cu->addWidget(ListeUtilisateurs);
  auto *ca = new QVBoxLayout;
  ca->addWidget(formStats_titre(QStringLiteral("Types d'actions"), w));
  ListeActions = new QListWidget(w);
  ListeActions->setObjectName(QStringLiteral("ListeActions"));
  ca->addWidget(ListeActions);
  // The action types are the longer names: their list takes the larger share, and a name
  // still too long ends in "…" with its whole text in the tooltip.
  for (QListWidget *l : {ListeUtilisateurs, ListeActions}) {
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideRight);
  }
  listes->addLayout(cu, 1);
  listes->addLayout(ca, 2);
  auto *cadreListes = new QWidget(w);
  cadreListes->setLayout(listes);
  // Kept so that ajusterListes can change the height once the lists are filled. The 150 below is
  // also the minimum used there.
  m_cadreListes = cadreListes;
  cadreListes->setFixedHeight(150);
  listes->setContentsMargins(0, 0, 0, 0);
  v->addWidget(cadreListes);

  connect(Rafraichir[0], &QToolButton::clicked, this, &FormStats::AfficherChiffresCles);
  connect(Rafraichir[3], &QToolButton::clicked, this, &FormStats::AfficherCarte);
  connect(Image1, &CarteZones::survol, this, &FormStats::survolCarte);
  connect(Image1, &CarteZones::clic, this, &FormStats::clicCarte);
  connect(ListeUtilisateurs, &QListWidget::itemClicked, this, &FormStats::AfficherActivites);
  connect(ListeActions, &QListWidget::itemClicked, this, &FormStats::AfficherActivites);
  return w;
}

QWidget *FormStats::construireCentre() {
  auto *w = new QWidget(this);
  auto *v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);

  // The nine indicators.
  auto *options = new QGridLayout;
  m_indicateurs = options;
  options->setVerticalSpacing(0);
  auto *groupe = new QButtonGroup(this);
  for (int i = 0; i < 9; ++i) {
    auto *b = new QRadioButton(ReglesTableau::Indicateurs().at(i), w);
    b->setObjectName(QStringLiteral("DonneeGraph%1").arg(i));
    QFont f = b->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    b->setFont(f);
    groupe->addButton(b, i);
    Shell::Abregeable(b);  // a narrow main window cuts the indicator's name, not the column
    DonneeGraph[i] = b;
    // Starts with two columns of at most five: indicator 7 goes to row 2 of the second column.
    // disposerIndicateurs may bring them back to one.
    options->addWidget(b, i % 5, i / 5);
  }
  DonneeGraph[0]->setChecked(true);
  v->addLayout(options);

  // The user and product filters.
  auto *filtres = new QHBoxLayout;
  auto *fu = new QVBoxLayout;
  fu->addWidget(new QLabel(QStringLiteral(" Pour l'utilisateur : "), w));
  ChoixUtilisateurs = new QListWidget(w);
  ChoixUtilisateurs->setObjectName(QStringLiteral("ChoixUtilisateurs"));
  // Each click switches one row on or off, which lets a second user stay selected beside the
  // current one. AfficherGrapheMensuel draws these two as two series.
  ChoixUtilisateurs->setSelectionMode(QAbstractItemView::MultiSelection);
  ChoixUtilisateurs->setFixedHeight(54);
  fu->addWidget(ChoixUtilisateurs);
  filtres->addLayout(fu, 1);
  auto *fp = new QVBoxLayout;
  fp->addWidget(new QLabel(QStringLiteral(" Dont l'élément financier contient le produit :"), w));
  ChoixProduit = new QComboBox(w);
  ChoixProduit->setObjectName(QStringLiteral("ChoixProduit"));
  ChoixProduit->addItem(QStringLiteral("Tous"));
  fp->addWidget(ChoixProduit);
  fp->addStretch(1);
  filtres->addLayout(fp, 1);
  v->addLayout(filtres);

  // The monthly chart.
  auto *tg = new QHBoxLayout;
  tg->addWidget(formStats_titre(QStringLiteral("Données annuelles"), w));
  tg->addStretch(1);
  Rafraichir[1] = formStats_bouton(w, QStringLiteral("Rafraichir1"), QStyle::SP_BrowserReload,
                                   QStringLiteral("Rafraîchir le graphique"));
  tg->addWidget(Rafraichir[1]);
  v->addLayout(tg);
  CadreBleu1 = new GrapheMois(w);
  CadreBleu1->setObjectName(QStringLiteral("CadreBleu1"));
  v->addWidget(CadreBleu1, 3);
  auto *legende = new QHBoxLayout;
  const auto cle = [w](const QColor &fond, const QColor &bord) {
    auto *k = new QFrame(w);
    k->setFixedSize(14, 10);
    k->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %2;")
                         .arg(fond.name(), bord.name()));
    return k;
  };
  legende->addWidget(cle(QColor(170, 187, 238), QColor(51, 85, 204)));
  Util1 = new QLabel(QStringLiteral("Pour tous les utilisateurs"), w);
  Util1->setObjectName(QStringLiteral("Util1"));
  legende->addWidget(Util1);
  legende->addSpacing(10);
  legende->addWidget(cle(QColor(255, 192, 128), QColor(192, 64, 0)));
  Util2 = new QLabel(QStringLiteral("Non représenté (faire sélection multiple utilisateurs)"), w);
  Util2->setObjectName(QStringLiteral("Util2"));
  legende->addWidget(Util2);
  legende->addStretch(1);
  // The totals on a row of their own: beside the legend, they left its names no room on a
  // narrow screen.
  auto *totaux = new QHBoxLayout;
  totaux->addStretch(1);
  auto *libelle1an = new QLabel(QStringLiteral("Total sur 1 an : "), w);
  totaux->addWidget(libelle1an);
  Total1an = new QLabel(QStringLiteral("0"), w);
  Total1an->setObjectName(QStringLiteral("Total1an"));
  totaux->addWidget(Total1an);
  totaux->addSpacing(10);
  auto *libelleEx = new QLabel(QStringLiteral("Total sur l'exercice :  "), w);
  totaux->addWidget(libelleEx);
  TotalEx = new QLabel(QStringLiteral("0"), w);
  TotalEx->setObjectName(QStringLiteral("TotalEx"));
  totaux->addWidget(TotalEx);
  for (QLabel *l : {Total1an, TotalEx}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  for (QLabel *l : {Util1, Util2}) Shell::Abregeable(l);
  v->addLayout(legende);
  v->addLayout(totaux);

  // The actions per user chart.
  v->addWidget(formStats_titre(QStringLiteral("Activités individuelles"), w));
  CadreBleu3 = new GrapheMois(w);
  CadreBleu3->setObjectName(QStringLiteral("CadreBleu3"));
  CadreBleu3->definirCouleurs(0, QColor(160, 214, 170), QColor(40, 120, 60));
  v->addWidget(CadreBleu3, 2);

  // idClicked also fires when the indicator already chosen is clicked again, which reads the chart
  // again.
  connect(groupe, &QButtonGroup::idClicked, this, [this](int) { AfficherGrapheMensuel(); });
  connect(ChoixUtilisateurs, &QListWidget::itemClicked, this, &FormStats::AfficherGrapheMensuel);
  // activated answers the user's choice, not a change made by the program: filling the box in
  // ouvrir or emptying it in Reconstruire starts no read.
  connect(ChoixProduit, &QComboBox::activated, this, &FormStats::AfficherGrapheMensuel);
  connect(Rafraichir[1], &QToolButton::clicked, this, &FormStats::AfficherGrapheMensuel);
  connect(CadreBleu1, &GrapheMois::survol, this, &FormStats::survolGraphe);
  connect(CadreBleu1, &GrapheMois::clic, this, &FormStats::clicGraphe);
  connect(CadreBleu3, &GrapheMois::survol, this, &FormStats::survolActivites);
  connect(CadreBleu3, &GrapheMois::clic, this, &FormStats::clicActivites);
  return w;
}

void FormStats::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  disposerIndicateurs();
}

// Arranges the nine indicators in two columns when their whole names fit, otherwise in one. It
// runs at each resize.
void FormStats::disposerIndicateurs() {
  // A resize may come before construireCentre has made the buttons.
  if (!m_indicateurs || !DonneeGraph[0]) return;
  QWidget *zone = DonneeGraph[0]->parentWidget();
  // What each indicator's whole name needs, its mark included.
  const auto besoin = [](QRadioButton *b) {
    // The button may be showing a shortened name. Measuring that one would make two columns seem
    // to fit precisely because the names had been cut, so the whole name is preferred when the
    // property holds it.
    const QString complet = b->property("TexteComplet").toString();
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = complet.isEmpty() ? b->text() : complet;
    return b->style()
        ->sizeFromContents(QStyle::CT_RadioButton, &o,
                           QSize(b->fontMetrics().horizontalAdvance(o.text), 0), b)
        .width();
  };
  int gauche = 0, droite = 0;
  // The conditional on the left selects the variable to assign: indicators 0 to 4 widen gauche, 5
  // to 8 widen droite.
  for (int i = 0; i < 9; ++i)
    (i < 5 ? gauche : droite) = std::max(i < 5 ? gauche : droite, besoin(DonneeGraph[i]));
  // With columns of 150 and 140 and a spacing of 6, the sum is 304 with the margin: two columns in
  // a zone of 310, one in a zone of 300.
  const int colonnes =
      gauche + droite + m_indicateurs->horizontalSpacing() + 8 <= zone->width() ? 2 : 1;
  // Without this test each resize would rebuild the grid, even though the arrangement had not
  // changed.
  if (colonnes == m_colonnesIndicateurs) return;
  m_colonnesIndicateurs = colonnes;
  // The grid is emptied completely before it is refilled, so no button is entered in it twice.
  for (int i = 0; i < 9; ++i) m_indicateurs->removeWidget(DonneeGraph[i]);
  for (int i = 0; i < 9; ++i)
    if (colonnes == 2)
      m_indicateurs->addWidget(DonneeGraph[i], i % 5, i / 5);
    else
      m_indicateurs->addWidget(DonneeGraph[i], i, 0);
}

// Gives the two lists the height of the longer one, so that its rows are visible without
// scrolling. The height of the first row stands for all the others, and the first title stands for
// both.
void FormStats::ajusterListes() {
  if (!m_cadreListes) return;
  int rangs = 0, ligne = 0;
  for (QListWidget *l : {ListeUtilisateurs, ListeActions}) {
    rangs = std::max(rangs, l->count());
    if (l->count() > 0) ligne = std::max(ligne, l->sizeHintForRow(0));
  }
  // With both lists empty there is no row to measure, and the height stays as it is.
  if (ligne <= 0) return;
  const int titre = m_cadreListes->findChildren<QLabel *>().isEmpty()
                        ? 0
                        : m_cadreListes->findChildren<QLabel *>().first()->sizeHint().height();
  const int cadre = 2 * ListeActions->frameWidth();
  // With a title of 16, frames of 2 and ten rows of 17, the height is 16 + 6 + 2 + 170 = 194. Five
  // rows would give 109, raised to 150.
  m_cadreListes->setFixedHeight(std::max(150, titre + 6 + cadre + rangs * ligne));
}

QWidget *FormStats::construireDroite() {
  auto *w = new QWidget(this);
  w->setFixedWidth(270);
  auto *v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  auto *tp = new QHBoxLayout;
  tp->addWidget(formStats_titre(QStringLiteral("TOP produits"), w));
  tp->addStretch(1);
  Image12 = formStats_bouton(w, QStringLiteral("Image12"), QStyle::SP_FileDialogDetailedView,
                             QStringLiteral("Imprimer les éléments financiers"));
  Image11 = formStats_bouton(w, QStringLiteral("Image11"), QStyle::SP_DialogSaveButton,
                             QStringLiteral("Exporter les éléments financiers"));
  Rafraichir[2] = formStats_bouton(w, QStringLiteral("Rafraichir2"), QStyle::SP_BrowserReload,
                                   QStringLiteral("Rafraîchir les listes"));
  tp->addWidget(Image12);
  tp->addWidget(Image11);
  tp->addWidget(Rafraichir[2]);
  v->addLayout(tp);
  auto *ht = new QLabel(QStringLiteral("HT hors remises"), w);
  ht->setObjectName(QStringLiteral("Label8"));
  QFont fht = ht->font();
  fht.setItalic(true);
  fht.setPointSizeF(fht.pointSizeF() * 0.9);
  ht->setFont(fht);
  v->addWidget(ht);
  ListView1 = formStats_liste(w, QStringLiteral("ListView1"),
                              {QStringLiteral("Article"), QStringLiteral("Montant")});
  v->addWidget(ListView1, 1);
  auto *tcl = new QHBoxLayout;
  tcl->addWidget(formStats_titre(QStringLiteral("Top clients"), w));
  tcl->addStretch(1);
  Rafraichir[4] = formStats_bouton(w, QStringLiteral("Rafraichir4"), QStyle::SP_BrowserReload,
                                   QStringLiteral("Rafraîchir les listes"));
  tcl->addWidget(Rafraichir[4]);
  v->addLayout(tcl);
  // Its rows are companies: the heading says so.
  ListView2 = formStats_liste(w, QStringLiteral("ListView2"),
                              {QStringLiteral("Client"), QStringLiteral("Montant")});
  v->addWidget(ListView2, 1);
  for (QTreeWidget *t : {ListView1, ListView2}) {
    t->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    t->header()->setStretchLastSection(false);
  }

  // This button and the one beside the clients run the same method, so either refreshes both
  // lists.
  connect(Rafraichir[2], &QToolButton::clicked, this, &FormStats::AfficherTops);
  connect(Rafraichir[4], &QToolButton::clicked, this, &FormStats::AfficherTops);
  // The key was stored in the row by AfficherTops. The company number is read back from it, not
  // from the displayed text.
  connect(ListView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    m_numSocChoisie = ReglesTableau::NumSocDeCle(item->data(0, Qt::UserRole).toString());
    ouvrirSociete(false);
  });
  // The query is built at the click. Its text and its values are handed over separately, the
  // values matching the placeholders of the text.
  connect(Image11, &QToolButton::clicked, this, [] {
    const Filtre f = ReglesTableau::RequeteElementsFinanciers();
    Systeme::Afficher(Fonctionnel::ExporterCSV(f.sql(), f.valeurs()).avis);
  });
  connect(Image12, &QToolButton::clicked, this, [] {
    Systeme::Afficher(ModImpression::ImprimerRequete(QStringLiteral("Eléments financiers"),
                                                     ReglesTableau::RequeteElementsFinanciers())
                          .avis);
  });
  return w;
}

// The frame is a child of the window and belongs to no layout, so it can be moved over the other
// widgets. Its coordinates are those of the window, and it cannot extend beyond it.
void FormStats::construireInfobulle() {
  Infobulle = new QFrame(this);
  Infobulle->setObjectName(QStringLiteral("Infobulle"));
  Infobulle->setFrameShape(QFrame::Box);
  Infobulle->setAutoFillBackground(true);
  QPalette p = Infobulle->palette();
  p.setColor(QPalette::Window, QColor(255, 255, 225));
  p.setColor(QPalette::WindowText, QColor(40, 40, 40));
  Infobulle->setPalette(p);
  Infobulle->setStyleSheet(
      QStringLiteral("QFrame#Infobulle { border: 1px solid rgb(90, 90, 90); }"));
  auto *v = new QVBoxLayout(Infobulle);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(2);
  auto *haut = new QHBoxLayout;
  PeriodeInfobulle = new QLabel(Infobulle);
  PeriodeInfobulle->setObjectName(QStringLiteral("PeriodeInfobulle"));
  QFont f = PeriodeInfobulle->font();
  f.setBold(true);
  PeriodeInfobulle->setFont(f);
  haut->addWidget(PeriodeInfobulle, 1);
  Image8 = formStats_bouton(Infobulle, QStringLiteral("Image8"), QStyle::SP_FileDialogDetailedView,
                            QStringLiteral("Imprimer le détail"));
  Image10 = formStats_bouton(Infobulle, QStringLiteral("Image10"), QStyle::SP_DialogSaveButton,
                             QStringLiteral("Exporter le détail"));
  Image9 = formStats_bouton(Infobulle, QStringLiteral("Image9"), QStyle::SP_TitleBarCloseButton,
                            QStringLiteral("Fermer"));
  haut->addWidget(Image8);
  haut->addWidget(Image10);
  haut->addWidget(Image9);
  v->addLayout(haut);
  Texte = new QLabel(Infobulle);
  Texte->setObjectName(QStringLiteral("Texte"));
  Texte->setWordWrap(true);
  v->addWidget(Texte);
  Instruction = new QLabel(QStringLiteral("Cliquer pour voir le détail"), Infobulle);
  Instruction->setObjectName(QStringLiteral("Instruction"));
  QFont fi = Instruction->font();
  fi.setItalic(true);
  Instruction->setFont(fi);
  v->addWidget(Instruction);
  ListView3 = formStats_liste(
      Infobulle, QStringLiteral("ListView3"),
      {QStringLiteral("Dt"), QStringLiteral("Tx"), QStringLiteral("Ty"), QStringLiteral("Vl")});
  ListView3->setHeaderHidden(true);
  ListView3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without this the list's own minimum height could keep the frame from shrinking to its hover
  // size.
  ListView3->setMinimumSize(0, 0);
  ListView3->header()->setStretchLastSection(true);
  v->addWidget(ListView3, 1);
  Infobulle->resize(formStats_largeurInfobulle, formStats_hauteurSurvol);
  Infobulle->hide();
  // Needs the buttons, the instruction and the list created above, since it shows or hides them.
  etatSurvol();

  connect(Image8, &QToolButton::clicked, this, &FormStats::imprimerDetail);
  connect(Image9, &QToolButton::clicked, this, &FormStats::fermerInfobulle);
  connect(Image10, &QToolButton::clicked, this, &FormStats::exporterDetail);
  connect(ListView3, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    m_numSocChoisie = ReglesTableau::NumSocDeCle(item->data(0, Qt::UserRole).toString());
    ouvrirSociete(true);
  });
}

// --- opening -------------------------------------------------------------------------------

void FormStats::ouvrir(bool premiere) {
  // The chart's month labels, its query bounds and the months of its frame are derived from this
  // one instant. A window left open past midnight at a month's end therefore keeps labels and
  // figures in step.
  m_maintenant = Horloge::maintenant();
  const QDate aujourdhui = m_maintenant.date();
  const QString premier = Parametres::Valeur(QStringLiteral("PremierMois"));
  m_premierMois = ReglesTableau::PremierMois(premier);
  // A month that reads as none becomes January in the settings too; "3abc" counts from March
  // and stays as typed.
  if (!ReglesTableau::PremierMoisNomme(premier))
    Parametres::FixerValeur(QStringLiteral("PremierMois"), QStringLiteral("1"));
  m_debutExercice = ReglesTableau::DebutExercice(aujourdhui, m_premierMois);
  m_debut12 = ReglesTableau::Debut12Mois(aujourdhui);
  const QStringList mois = ReglesTableau::LibellesMois(aujourdhui);
  CadreBleu1->definirLibelles(mois);
  CadreBleu3->definirLibelles(mois);

  // The articles of the last 385 days, as stored, on the companies the user may see.
  const Filtre produits = Sql::avecCondition(
      QStringLiteral("SELECT DISTINCT Article1 FROM Finance"),
      Filtre(QStringLiteral("DateCreation > ?"), {m_maintenant.addDays(-385)})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Finance.NumSoc"))));
  // This read takes no generation number: its articles are added to the box, not put in place of
  // others. Empty names and those already present are skipped.
  lancer([this, produits](const DonneesTableau::Lecteur &lire) {
    const DonneesTableau::Resultat r = lire(produits);
    return [this, r] {
      for (const QVariantList &l : r.lignes) {
        const QString a = l.value(0).toString();
        if (!a.isEmpty() && ChoixProduit->findText(a, Qt::MatchExactly) < 0)
          ChoixProduit->addItem(a);
      }
    };
  });

  // This row must stay first: it is selected below as the starting choice.
  ChoixUtilisateurs->addItem(QStringLiteral("Tous"));
  // Each row shows the user in French ("Système") and keeps the stored name the queries use;
  // a user restricted to his service reads only the names of the users it sees.
  for (const QString &u : Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs())) {
    // Giving the list to the item's constructor inserts the item and makes the list its owner.
    // Each list therefore needs an item of its own.
    for (QListWidget *l : {ListeUtilisateurs, ChoixUtilisateurs}) {
      auto *item = new QListWidgetItem(Evenement::AuteurAffiche(u), l);
      item->setData(Qt::UserRole + 1, u);
      if (l == ListeUtilisateurs) item->setToolTip(item->text());
    }
  }
  ListeActions->addItems(Evenement::TypesAct());
  const QString perso = Parametres::Valeur(QStringLiteral("NomActionPerso"));
  if (!perso.isEmpty()) ListeActions->addItem(perso);
  for (int i = 0; i < ListeActions->count(); ++i)
    ListeActions->item(i)->setToolTip(ListeActions->item(i)->text());
  ajusterListes();
  // In multi-selection the current row and the selected rows are two separate states. Both are set
  // on "Tous", so the first chart covers all the users and has no second series.
  ChoixUtilisateurs->setCurrentRow(0);
  ChoixUtilisateurs->item(0)->setSelected(true);
  ChoixProduit->setCurrentIndex(0);

  const bool rapide = Parametres::Valeur(QStringLiteral("ModeRapide")) == QLatin1String("1");
  if (!rapide) {
    // Asks the next monthly chart to copy its two totals into the Clients figures, 2 and 7. It
    // must be set before that chart is started, and it serves once.
    m_copierClients = true;
    AfficherGrapheMensuel();
    AfficherCarte();
    AfficherChiffresCles();
    AfficherTops();
  } else {
    // In this mode no figure is read at the opening; the refresh buttons load them on demand.
    ChiffreCle[2]->setText(QStringLiteral("0"));
    ChiffreCle[7]->setText(QStringLiteral("0"));
    // Posted to the event loop so that the window can finish opening before the message appears. A
    // rebuild passes false and does not repeat it.
    if (premiere)
      QTimer::singleShot(0, this, [] {
        Systeme::AfficherMessage(
            QStringLiteral("Vous êtes en mode optimisé. Pour afficher une statistique, cliquer sur "
                           "le symbole de rafraîchissement de la donnée correspondante"));
      });
  }
}

// --- the workers ---------------------------------------------------------------------------

void FormStats::lancer(
    std::function<DonneesTableau::Suite(const DonneesTableau::Lecteur &)> travail) {
  // Counted on the window's thread before the start, so the progress bar shows from the moment of
  // the request. The matching decrement is in the closure below.
  ++m_taches;
  majProgression();
  // Arreter and Reconstruire set the counter to 0, so a task of an earlier epoch must not be
  // subtracted again. With three tasks stopped and one new one running, a late old closure would
  // otherwise bring 1 down to 0 and hide the bar too early.
  const int epoque = m_epoque;
  DonneesTableau::Lancer(this, m_arret, [this, travail, epoque](const DonneesTableau::Lecteur &l) {
    // Executed in the worker: travail may read and compute, while what touches widgets belongs in
    // the function it returns.
    DonneesTableau::Suite suite = travail(l);
    return DonneesTableau::Suite([this, suite, epoque] {
      if (epoque == m_epoque) {
        --m_taches;
        majProgression();
      }
      // The epoch protects the counter alone. Whether the data are still wanted is decided in the
      // continuations of the display methods, through their generation numbers.
      if (suite) suite();
    });
  });
}

void FormStats::majProgression() {
  const bool occupe = m_taches > 0;
  Progression->setVisible(occupe);
  BoutonArreter->setVisible(occupe);
  // Sets the cursor of this window, not the application's override cursor, so repeated calls need
  // no balancing.
  if (occupe)
    setCursor(Qt::BusyCursor);
  else
    unsetCursor();
}

// The old flag is raised for the tasks that hold it, then replaced: if the raised one were kept,
// later requests would start out already stopped.
void FormStats::Arreter() {
  m_arret->store(true);
  m_arret = DonneesTableau::NouvelArret();
  ++m_epoque;
  m_taches = 0;
  majProgression();
  afficherMessage(QStringLiteral("Calcul interrompu"));
}

// Stops the reads, empties the screen and opens it again, keeping the widgets. The indicator
// chosen and the window itself stay as they are.
void FormStats::Reconstruire() {
  m_arret->store(true);
  m_arret = DonneesTableau::NouvelArret();
  ++m_epoque;
  m_taches = 0;
  majProgression();
  // The frame may hold details read before the change, so it is unpinned and hidden as well.
  fermerInfobulle();
  // Nothing read under the old rights stays shown: the figures as at the opening.
  for (QLabel *c : ChiffreCle) c->setText(QStringLiteral("0"));
  for (QLabel *t : {Total1an, TotalEx}) t->setText(QStringLiteral("0"));
  for (QTreeWidget *t : {ListView1, ListView2}) t->clear();
  for (int serie : {0, 1}) CadreBleu1->effacerSerie(serie);
  CadreBleu3->effacerSerie(0);
  Image1->definirMarqueurs({});
  // ouvrir appends to these lists, so without clearing them the names would appear twice. The
  // product box keeps its first entry, "Tous", because construireCentre adds that one, not ouvrir.
  for (QListWidget *l : {ListeUtilisateurs, ChoixUtilisateurs, ListeActions}) l->clear();
  while (ChoixProduit->count() > 1) ChoixProduit->removeItem(ChoixProduit->count() - 1);
  ouvrir(false);
}

void FormStats::afficherMessage(const QString &texte) {
  Message->setText(texte);
}

int FormStats::optionChoisie() const {
  for (int i = 0; i < 9; ++i)
    if (DonneeGraph[i]->isChecked()) return i;
  return 0;
}

// --- monthly chart -------------------------------------------------------------------------

void FormStats::AfficherGrapheMensuel() {
  // Draws the chosen indicator for one user or two. The current row gives the first series and
  // another selected row the second. Totals, names and series are reset at once, so old figures do
  // not stand under new names while the worker reads.
  const int option = optionChoisie();
  ChoixProduit->setEnabled(ReglesTableau::OptionAvecProduit(option));
  QListWidgetItem *courant = ChoixUtilisateurs->currentItem();
  const QString u = courant ? nomUtilisateur(courant) : QStringLiteral("Tous");
  QString u2;
  for (int i = 0; i < ChoixUtilisateurs->count(); ++i) {
    QListWidgetItem *it = ChoixUtilisateurs->item(i);
    // The first selected row with another name, in list order, wins. With B current and A and C
    // selected as well, u is B, u2 is A, and C is not drawn.
    if (it->isSelected() && nomUtilisateur(it) != u) {
      u2 = nomUtilisateur(it);
      break;
    }
  }
  const QString produit = ChoixProduit->currentText();
  Total1an->setText(QStringLiteral("0"));
  TotalEx->setText(QStringLiteral("0"));
  CadreBleu1->effacerSerie(0);
  CadreBleu1->effacerSerie(1);
  Util1->setText(Evenement::AuteurAffiche(u));
  Util2->setText(QStringLiteral("Non représenté"));
  afficherMessage(QString());
  // Taken and cleared before the first return, so a refused indicator uses up the request and a
  // later chart does not overwrite the Clients figures.
  const bool copier = m_copierClients;
  m_copierClients = false;
  // Raised before the refusal below, so that a read still running for the previous choice cannot
  // draw over the emptied chart.
  const int gen = ++m_genGraphe;
  if (option == 1 && !ModTamsrow::BaseAvecCV()) {
    Systeme::AfficherMessage(QStringLiteral("Cette donnée n'est pas accessible sur cette base"));
    if (copier) {
      ChiffreCle[2]->setText(QStringLiteral("0"));
      ChiffreCle[7]->setText(QStringLiteral("0"));
    }
    return;
  }
  const ReglesTableau::Critere c1{u, produit}, c2{u2, produit};
  const Filtre f1 = ReglesTableau::RequeteIndicateur(option, c1, m_debut12, m_maintenant);
  const Filtre f2 = u2.isEmpty()
                        ? Filtre()
                        : ReglesTableau::RequeteIndicateur(option, c2, m_debut12, m_maintenant);
  const int moisCourant = m_maintenant.date().month();
  const int positionEx = ReglesTableau::PositionExercice(m_premierMois, moisCourant);
  lancer([=, this](const DonneesTableau::Lecteur &lire) {
    const DonneesTableau::Resultat r1 = lire(f1);
    // The second query is skipped when the first failed or when there is no second user.
    const DonneesTableau::Resultat r2 =
        (!r1.ok || f2.estVide()) ? DonneesTableau::Resultat{} : lire(f2);
    return [=, this] {
      if (gen != m_genGraphe) return;
      qint64 total1an = 0, totalEx = 0;
      if (!r1.ok) {
        afficherMessage(QStringLiteral("Le graphique n'a pas pu être calculé"));
      } else {
        const ReglesTableau::Serie s1 =
            ReglesTableau::LireSerie(r1.lignes, moisCourant, positionEx);
        total1an = s1.total1an;
        totalEx = s1.totalEx;
        // These three go together: the frame shows a month's value, and a click builds the detail
        // query from the criterion and the indicator. They are set with the drawn series, not when
        // the user changes a choice.
        m_valeursMois = s1.valeurs;
        m_critereGraphe = c1;
        m_optionGraphe = option;
        // An incomplete series is not drawn, though its totals are still displayed.
        if (s1.complete) CadreBleu1->definirSerie(0, ReglesTableau::Hauteurs(s1.valeurs));
        if (!u2.isEmpty() && s1.complete) {
          Util2->setText(Evenement::AuteurAffiche(u2));
          if (r2.ok) {
            const ReglesTableau::Serie s2 =
                ReglesTableau::LireSerie(r2.lignes, moisCourant, positionEx);
            // The totals add both users, so 12 and 5 show as 17. The monthly values just below are
            // replaced instead: with two series, the frame and its detail concern the second user.
            total1an += s2.total1an;
            totalEx += s2.totalEx;
            m_valeursMois = s2.valeurs;
            m_critereGraphe = c2;
            if (s2.complete) CadreBleu1->definirSerie(1, ReglesTableau::Hauteurs(s2.valeurs));
          }
        }
      }
      Total1an->setText(ReglesTableau::TexteEntier(total1an));
      TotalEx->setText(ReglesTableau::TexteEntier(totalEx));
      // Makes the next hover fill the frame again even if the mouse is still over the same column,
      // whose value may have changed.
      m_derniereColonne = -1;
      if (copier) {
        ChiffreCle[2]->setText(Total1an->text());
        ChiffreCle[7]->setText(TotalEx->text());
      }
    };
  });
}

// --- actions per user ----------------------------------------------------------------------

QStringList FormStats::typesChoisis() const {
  QStringList l;
  for (int i = 0; i < ListeActions->count(); ++i)
    if (ListeActions->item(i)->isSelected()) l << ListeActions->item(i)->text();
  return l;
}

void FormStats::AfficherActivites() {
  const QStringList types = typesChoisis();
  // Raised before the empty test, so a count still running cannot redraw the chart that is being
  // cleared.
  const int gen = ++m_genActions;
  if (types.isEmpty()) {
    CadreBleu3->effacerSerie(0);
    return;
  }
  QListWidgetItem *u = ListeUtilisateurs->currentItem();
  const QString utilisateur = u ? nomUtilisateur(u) : QString();
  // One instant serves both the query and the sorting of its rows into months, so the two agree
  // even if the read ends after midnight.
  const QDateTime maintenant = Horloge::maintenant();
  const Filtre f = ReglesTableau::RequeteActions(utilisateur, maintenant);
  lancer([=, this](const DonneesTableau::Lecteur &lire) {
    const DonneesTableau::Resultat r = lire(f);
    // The types are worked out from the texts here, in the worker.
    const std::array<int, 13> compte =
        r.ok ? ReglesTableau::CompterActions(r.lignes, types, maintenant) : std::array<int, 13>{};
    return [=, this] {
      if (gen != m_genActions) return;
      if (!r.ok) {
        afficherMessage(QStringLiteral("Les actions n'ont pas pu être comptées"));
        return;
      }
      m_nbActionsMois = compte;
      const int echelle = ReglesTableau::EchelleActions(compte);
      std::array<double, 12> h{};
      // Slot i + 1 of the count belongs to column i, and the heights are fractions of the scale: 6
      // actions in compte[3] with a scale of 10 give h[2] = 0.6. Slot 0 is not drawn.
      for (int i = 0; i < 12; ++i) h[i] = double(compte[i + 1]) / double(echelle);
      CadreBleu3->definirSerie(0, h);
      m_derniereColonne = -1;
    };
  });
}

// --- map -----------------------------------------------------------------------------------

void FormStats::AfficherCarte() {
  const int gen = ++m_genCarte;
  const Filtre f = ReglesTableau::RequeteCarte();
  lancer([=, this](const DonneesTableau::Lecteur &lire) {
    const DonneesTableau::Resultat r = lire(f);
    return [=, this] {
      // A failed read leaves the markers already on the map.
      if (gen != m_genCarte || !r.ok) return;
      // A new generator is made at each draw, so a fixed seed starts its sequence again instead of
      // continuing it.
      QRandomGenerator hasard = formStats_graine() ? QRandomGenerator(*formStats_graine())
                                                   : QRandomGenerator::securelySeeded();
      Image1->definirMarqueurs(ReglesTableau::PlacerMarqueurs(r.lignes, hasard));
    };
  });
}

// --- key figures and ranking lists ---------------------------------------------------------

void FormStats::AfficherChiffresCles() {
  // The queries run one after the other in a single task and are displayed together when the last
  // has finished.
  const int gen = ++m_genChiffres;
  const QList<Filtre> requetes = ReglesTableau::RequetesChiffresCles(m_debut12, m_debutExercice);
  lancer([=, this](const DonneesTableau::Lecteur &lire) {
    QList<DonneesTableau::Resultat> r;
    for (const Filtre &f : requetes) r << lire(f);
    return [=, this] {
      if (gen != m_genChiffres) return;
      for (int i = 0; i < r.size() && i < 6; ++i) {
        // A query that failed or returned no row leaves its figure as it was, and does not prevent
        // the others from being shown.
        if (!r.at(i).ok || r.at(i).lignes.isEmpty()) continue;
        const std::optional<QString> t =
            ReglesTableau::TexteChiffre(r.at(i).lignes.first().value(0));
        // The order of the queries is not that of the labels: the table gives the label index for
        // the result at position i.
        if (t) ChiffreCle[ReglesTableau::CiblesChiffresCles()[i]]->setText(*t);
      }
    };
  });
}

void FormStats::AfficherTops() {
  // One generation number covers both lists, since they are requested and displayed together.
  const int gen = ++m_genTops;
  const Filtre fp = ReglesTableau::RequeteTopProduits();
  const Filtre fc = ReglesTableau::RequeteTopClients(Horloge::maintenant());
  lancer([=, this](const DonneesTableau::Lecteur &lire) {
    const DonneesTableau::Resultat rp = lire(fp);
    const DonneesTableau::Resultat rc = lire(fc);
    // The ranking is worked out in the worker, and the closure is left with filling the rows.
    const QList<ReglesTableau::LigneTop> produits =
        rp.ok ? ReglesTableau::TopProduits(rp.lignes) : QList<ReglesTableau::LigneTop>();
    const QList<ReglesTableau::LigneTop> clients =
        rc.ok ? ReglesTableau::TopClients(rc.lignes) : QList<ReglesTableau::LigneTop>();
    return [=, this] {
      if (gen != m_genTops) return;
      const auto remplir = [](QTreeWidget *t, const QList<ReglesTableau::LigneTop> &l) {
        t->clear();
        QList<QTreeWidgetItem *> items;
        for (const ReglesTableau::LigneTop &x : l) {
          auto *it = new QTreeWidgetItem({x.texte, x.montant});
          // Hidden in the row for the click on a client, which needs the company and not the text.
          it->setData(0, Qt::UserRole, x.cle);
          it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
          items << it;
        }
        t->addTopLevelItems(items);
      };
      // The two lists are independent: if one read fails, that list keeps its rows and the other
      // is still renewed.
      if (rp.ok) remplir(ListView1, produits);
      if (rc.ok) remplir(ListView2, clients);
    };
  });
}

// --- the tooltip ---------------------------------------------------------------------------

void FormStats::etatSurvol() {
  // Brings the frame to its small form. It changes neither the pinning nor the visibility, which
  // the callers manage.
  m_detail = false;
  Infobulle->resize(formStats_largeurInfobulle, formStats_hauteurSurvol);
  ListView3->hide();
  Image8->hide();
  Image9->hide();
  Image10->hide();
  Instruction->show();
}

void FormStats::etatDetail() {
  // The mark mouseMoveEvent looks at: while it is set, crossing the window's background does not
  // close the frame.
  m_detail = true;
  Infobulle->resize(formStats_largeurInfobulle, formStats_hauteurDetail);
  ListView3->show();
  Image8->show();
  Image9->show();
  Image10->show();
  Instruction->hide();
}

void FormStats::placerInfobulle(const QPoint &point) {
  Infobulle->move(point);
  garderDansFenetre();
}

// Moves the frame back inside the window. In a window 1000 wide, a frame of 360 placed at 700
// would end at 1060, so it goes to 1000 - 360 - 7 = 633. The limits at 0 come last, so in a window
// smaller than the frame the upper left corner stays visible.
void FormStats::garderDansFenetre() {
  QPoint p = Infobulle->pos();
  if (p.x() + Infobulle->width() > width()) p.setX(width() - Infobulle->width() - 7);
  if (p.y() + Infobulle->height() > height()) p.setY(height() - Infobulle->height());
  p.setX(std::max(0, p.x()));
  p.setY(std::max(0, p.y()));
  Infobulle->move(p);
}

void FormStats::survolGraphe(int colonne, const QPoint &position) {
  // A pinned frame ignores the mouse until a click or its close button releases it.
  if (m_infobulleFigee) return;
  placerInfobulle(CadreBleu1->mapTo(this, position) +
                  QPoint(formStats_decalage, formStats_decalage));
  Infobulle->show();
  Infobulle->raise();
  m_colonne = colonne;
  // Within the same column the frame just follows the mouse. The source is compared too, because
  // the two charts share m_derniereColonne: 1 stands for this chart, 3 for the activities and 4
  // for the map.
  if (colonne == m_derniereColonne && m_source == 1) return;
  m_derniereColonne = colonne;
  m_source = 1;
  etatSurvol();
  // Needed a second time because etatSurvol may have changed the height after the frame was
  // placed.
  garderDansFenetre();
  const QDate mois = ReglesTableau::MoisColonne(colonne, m_maintenant.date());
  m_moisInfobulle = mois.month();
  m_anneeInfobulle = mois.year();
  PeriodeInfobulle->setText(ReglesTableau::PeriodeInfobulle(mois));
  Texte->setText(ReglesTableau::TexteIndicateur(m_optionGraphe, m_valeursMois[colonne]));
  // The widths are set while hovering, ready for the detail list a click opens. The three sources
  // use different widths for the same widget.
  ListView3->setColumnWidth(0, 78);
  ListView3->setColumnWidth(1, 70);
  ListView3->setColumnWidth(2, 150);
}

// One click pins the frame and opens the detail, the next releases it and returns to the hover
// form.
void FormStats::clicGraphe() {
  m_infobulleFigee = !m_infobulleFigee;
  // The source test keeps a frame last filled by the other chart or by the map from opening this
  // chart's detail.
  if (Infobulle->isVisible() && m_infobulleFigee && m_source == 1) {
    etatDetail();
    // The frame has just grown from 67 to 213 pixels and may pass the bottom edge. In a window 700
    // high, a frame at y 550 would end at 763 and is moved to 487.
    garderDansFenetre();
    remplirDetail(ReglesTableau::RequeteDetailIndicateur(m_optionGraphe, m_moisInfobulle,
                                                         m_critereGraphe, m_debut12, m_maintenant),
                  1);
  } else {
    etatSurvol();
  }
}

void FormStats::survolActivites(int colonne, const QPoint &position) {
  if (m_infobulleFigee) return;
  placerInfobulle(CadreBleu3->mapTo(this, position) +
                  QPoint(formStats_decalage, formStats_decalage));
  Infobulle->show();
  Infobulle->raise();
  m_colonne = colonne;
  if (colonne == m_derniereColonne && m_source == 3) return;
  m_derniereColonne = colonne;
  m_source = 3;
  etatSurvol();
  garderDansFenetre();
  // The activity chart is counted from the time of its own request, not from the instant kept at
  // the opening, so its months are worked out from today's date.
  const QDate mois = ReglesTableau::MoisColonne(colonne, Horloge::aujourdhui());
  m_moisInfobulle = mois.month();
  m_anneeInfobulle = mois.year();
  ListView3->setColumnWidth(0, 78);
  ListView3->setColumnWidth(1, 250);
  PeriodeInfobulle->setText(ReglesTableau::PeriodeInfobulle(mois));
  // The count has thirteen slots for twelve columns: column 0 shows slot 1.
  Texte->setText(QStringLiteral("Nombre d'actions : ") +
                 QString::number(m_nbActionsMois[colonne + 1]));
}

// Works like clicGraphe, with a detail restricted to the action types selected in the list.
void FormStats::clicActivites() {
  m_infobulleFigee = !m_infobulleFigee;
  if (Infobulle->isVisible() && m_infobulleFigee && m_source == 3) {
    etatDetail();
    garderDansFenetre();
    QListWidgetItem *u = ListeUtilisateurs->currentItem();
    const QString utilisateur = u ? nomUtilisateur(u) : QString();
    // remplirDetail also records its query as the one to print and export. The wider query must
    // therefore be assigned after this call, or it would be overwritten.
    remplirDetail(
        ReglesTableau::RequeteDetailActions(utilisateur, m_moisInfobulle, m_anneeInfobulle), 3);
    // The print and the export list all the month's actions tied to a company.
    m_requeteDetail =
        ReglesTableau::RequeteImpressionActions(utilisateur, m_moisInfobulle, m_anneeInfobulle);
  } else {
    etatSurvol();
  }
}

// Describes the map cell under the mouse. The cell is remembered as text, for example "3;5", to
// tell whether the mouse has changed cells.
void FormStats::survolCarte(int colonne, int ligne, const QPoint &position) {
  if (m_infobulleFigee) return;
  // Beside the mouse, so that the area stays in sight.
  placerInfobulle(Image1->mapTo(this, position) +
                  QPoint(2 * formStats_decalage, -formStats_hauteurSurvol / 2));
  Infobulle->show();
  Infobulle->raise();
  const QString cle = QStringLiteral("%1;%2").arg(colonne).arg(ligne);
  if (cle == m_caseCarte && m_source == 4) {
    // The frame was shown a few lines above, so a cell without text has to hide it again even when
    // nothing else changed.
    Infobulle->setVisible(!Texte->text().isEmpty());
    return;
  }
  m_source = 4;
  // The charts must fill the frame again when the mouse comes back to them, since the map has
  // replaced its text.
  m_derniereColonne = -1;
  const ReglesTableau::Zone z = ReglesTableau::ZoneCase(colonne, ligne);
  Texte->setText(z.texte);
  if (!z.periode.isEmpty()) PeriodeInfobulle->setText(z.periode);
  etatSurvol();
  garderDansFenetre();
  Infobulle->setVisible(!z.texte.isEmpty());
  // Only a cell with a text replaces the remembered area, so a click between two areas opens the
  // last one that was named.
  if (!z.texte.isEmpty()) {
    m_zoneCarte = z.texte;
    m_codesCarte = z.codes;
  }
  m_caseCarte = cle;
}

void FormStats::clicCarte() {
  m_infobulleFigee = !m_infobulleFigee;
  if (!m_zoneCarte.isEmpty() && m_infobulleFigee) {
    etatDetail();
    garderDansFenetre();
    // The mouse may since have crossed a cell that emptied this text, so the remembered name is
    // written back.
    Texte->setText(m_zoneCarte);
    ListView3->setColumnWidth(0, 110);
    ListView3->setColumnWidth(1, 190);
    remplirDetail(ReglesTableau::RequeteDetailCarte(m_codesCarte), 4);
  } else {
    etatSurvol();
  }
  // Hovering over a cell without text hides the frame, so the click shows it again.
  Infobulle->show();
  Infobulle->raise();
}

// Fills the detail list from a query. genre takes the same values as m_source and decides which
// columns are read and whether rows are filtered. The list is emptied at once, so the rows of
// another month do not stay under the new heading while the worker reads.
void FormStats::remplirDetail(const Filtre &liste, int genre) {
  ListView3->clear();
  m_requeteDetail = liste;
  const int gen = ++m_genDetail;
  // Read here because the worker must not touch the list widget.
  const QStringList types = genre == 3 ? typesChoisis() : QStringList();
  lancer([=, this](const DonneesTableau::Lecteur &lire) {
    const DonneesTableau::Resultat r = lire(liste);
    QList<formStats_Ligne> lignes;
    int k = 1;
    for (const QVariantList &l : r.lignes) {
      // The branches below read columns 1 and 2 with at(), which requires them to exist. Further
      // columns are read with value(), which gives an empty value when they are missing.
      if (l.size() < 3) continue;
      // The type is worked out from the event's text, in column 2, and compared with the selected
      // names. A rejected row does not advance k, so the ranks follow the rows kept.
      if (genre == 3) {
        // The month's events of the selected types only.
        if (!types.contains(ModEvenements::DeterminerTypeAction(l.at(2).toString()))) continue;
        lignes << formStats_Ligne{
            l.at(0).toString() + QLatin1Char('n') + QString::number(k++),
            {formStats_date(l.at(1)), l.at(2).toString(), QString(), QString()}};
      } else if (genre == 4) {
        // The map's rows show columns 3 and 4 as texts, with no date to format.
        lignes << formStats_Ligne{
            l.at(0).toString() + QLatin1Char('n') + QString::number(k++),
            {l.value(3).toString(), l.value(4).toString(), QString(), QString()}};
      } else {
        lignes << formStats_Ligne{
            l.at(0).toString() + QLatin1Char('n') + QString::number(k++),
            {formStats_date(l.at(1)), l.at(2).toString(), l.value(3).toString(), QString()}};
      }
    }
    return [=, this] {
      if (gen != m_genDetail) return;
      QList<QTreeWidgetItem *> items;
      for (const formStats_Ligne &x : lignes) {
        auto *it = new QTreeWidgetItem(x.textes);
        // The full key becomes, for instance, "n123n1", the form the click handler passes to
        // NumSocDeCle.
        it->setData(0, Qt::UserRole, QLatin1Char('n') + x.cle);
        it->setToolTip(1, x.textes.value(1));
        items << it;
      }
      ListView3->addTopLevelItems(items);
    };
  });
}

void FormStats::imprimerDetail() {
  QString texte = Texte->text();
  // The title is built as HTML, where a plain line break would be shown as a space.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  const QString titre = PeriodeInfobulle->text() + QStringLiteral("<br><FONT size=1>") + texte +
                        QStringLiteral("</FONT>");
  // The wording written by survolActivites is used to recognise a detail of actions and pass on
  // the selected types. Changing that label means changing this test too.
  Systeme::Afficher(ModImpression::ImprimerRequete(titre, m_requeteDetail,
                                                   texte.contains(QLatin1String("Nombre d'actions"))
                                                       ? typesChoisis()
                                                       : QStringList())
                        .avis);
}

void FormStats::exporterDetail() {
  // Exports the query recorded by the last detail opened, whatever its source, with its values
  // passed apart from its text.
  Systeme::Afficher(
      Fonctionnel::ExporterCSV(m_requeteDetail.sql(), m_requeteDetail.valeurs()).avis);
}

// Releases the pin as well as hiding the frame: a frame hidden but still pinned would make the
// hover handlers return at once.
void FormStats::fermerInfobulle() {
  m_infobulleFigee = false;
  Infobulle->hide();
  etatSurvol();
}

void FormStats::mouseMoveEvent(QMouseEvent *e) {
  // The window's background: an unpinned or hover frame goes.
  if (!m_detail) {
    Infobulle->hide();
    m_infobulleFigee = false;
  }
  // The mouse has left the charts, so coming back to the same column fills the frame again.
  m_derniereColonne = -1;
  QWidget::mouseMoveEvent(e);
}

// Turns a mouse release on a key figure into the printing of its list. The release is consumed
// even for a figure without a list, recognised by its empty title; events from other objects go to
// the base class.
bool FormStats::eventFilter(QObject *o, QEvent *e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < 10; ++i) {
      if (o != ChiffreCle[i]) continue;
      const ReglesTableau::Impression imp =
          ReglesTableau::ImpressionChiffre(i, Horloge::maintenant());
      if (!imp.titre.isEmpty())
        Systeme::Afficher(ModImpression::ImprimerRequete(imp.titre, imp.requete).avis);
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

void FormStats::ouvrirSociete(bool depuisDetail) {
  // The company window.
  const QString fiche = QStringLiteral("FormProspect");
  Ecrans::Devant(fiche);
  // Raised after the company window so that it comes out in front, but only if it was already
  // visible and the click came from the detail list.
  if (depuisDetail && Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
    Ecrans::Devant(QStringLiteral("FormListeActions"));
  // The company is loaded last, once the windows are in place. m_numSocChoisie was set by the
  // click handler just before this call.
  Ecrans::AfficherSociete(m_numSocChoisie);
}

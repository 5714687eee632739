/*
 * Draws the charts of a candidate selection and narrows that selection as their bars are clicked.
 * The constructor builds the controls once, then places the window, fills the family tree and,
 * outside the fast mode, runs a first projection. A family clicked in the tree sets m_activite and
 * m_famille and draws the term bars; a click on a term bar changes m_selection and projects it
 * again in full. An age, sex or level click changes m_selection too but refreshes only the count
 * and the criteria, so the charts keep showing the last projection. The filter of m_selection
 * reaches the candidate screen in Afficher_Click.
 */
#include "candidates/formgraph.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include "candidates/formcv.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "data/parametres.h"
#include "ui/controles.h"

namespace {

int px(int twips) {
  return Systeme::TwipsEnPixels(twips);
}

// Sizes below zero are raised to 0, so a computed bar length can be passed as it is; x and y are
// not clamped.
void placerGraph(QWidget *w, int x, int y, int l, int h) {
  w->setGeometry(px(x), px(y), qMax(0, px(l)), qMax(0, px(h)));
}

const QColor kFond(224, 234, 255);
const QColor kTitre(0, 85, 160);
const QColor kGris(128, 128, 128);
const QColor kBarre(92, 138, 204), kBarreSurvol(255, 170, 0);

// The design positions of the charts (twips).
constexpr int kBarreX = 4920, kBarre0Y = 780, kLibBarX = 3720;
// Age band i sits at kAge0Y - kAgePas * i, so band 0 is the lowest and band 3 is at 2520 - 765 =
// 1755. A step of 255 for a height of 225 leaves a gap of 30 between bars.
constexpr int kAgeX = 9780, kAge0Y = 2520, kAgePas = 255, kAgeH = 225;
// The level bars stand 50 twips above this line: their lower edge stays at 6370 whatever their
// height.
constexpr int kLigne5Y = 6420;
// Bac+1 has no bar: its place is apart.
constexpr int kBacX[] = {9255, 11040, 9555, 9855, 10155, 10455};

// Only "1", blanks around it ignored, turns the fast mode on; an empty or different value leaves
// it off.
bool modeRapideGraph() {
  return Parametres::Valeur(QStringLiteral("ModeRapide")).trimmed() == QLatin1String("1");
}

QLabel *libelleGraph(QWidget *parent, const QString &texte, int x, int y, int l, int h,
                     const QColor &couleur = kTitre, qreal points = 8.25, bool gras = false) {
  return Shell::Etiquette(parent, texte, points, couleur.name(), x, y, l, h, gras);
}

// The line is a thin filled widget. A horizontal or vertical one has no extent in one direction,
// so 15 twips is the least size: from (3720, 660) to (8520, 660) gives 4800 by 15. The end points
// may come in either order.
QWidget *trait(QWidget *parent, int x1, int y1, int x2, int y2) {
  auto *f = new QWidget(parent);
  f->setStyleSheet(QStringLiteral("background: rgb(120,140,170);"));
  placerGraph(f, qMin(x1, x2), qMin(y1, y2), qMax(15, qAbs(x2 - x1)), qMax(15, qAbs(y2 - y1)));
  return f;
}

}  // namespace

// --- bars and dial -------------------------------------------------------------------------

BarreGraph::BarreGraph(QWidget *parent) : QLabel(parent), m_repos(kBarre), m_survol(kBarreSurvol) {
  // Without mouse tracking Qt sends move events only while a button is held, and the bar would not
  // light up under a passing pointer. The automatic fill is what paints the palette colour set by
  // peindre.
  setMouseTracking(true);
  setAutoFillBackground(true);
  peindre();
}

void BarreGraph::setCouleurs(const QColor &repos, const QColor &survol) {
  m_repos = repos;
  m_survol = survol;
  peindre();
}

void BarreGraph::setSurvolee(bool survolee) {
  // survol is emitted at each pointer move and its handlers go through a whole chart, so an
  // unchanged state must not set the palette again.
  if (m_survolee == survolee) return;
  m_survolee = survolee;
  peindre();
}

void BarreGraph::peindre() {
  QPalette p = palette();
  p.setColor(QPalette::Window, m_survolee ? m_survol : m_repos);
  setPalette(p);
}

void BarreGraph::mouseReleaseEvent(QMouseEvent *e) {
  // Qt sends the release to the widget that took the press, even when the pointer has left it.
  // Testing the position lets the user cancel a click by dragging off the bar.
  if (rect().contains(e->position().toPoint())) emit clic(e->modifiers());
  QLabel::mouseReleaseEvent(e);
}

void BarreGraph::mouseMoveEvent(QMouseEvent *e) {
  emit survol();
  QLabel::mouseMoveEvent(e);
}

void CadranGraph::setAiguille(const QPoint &finTwips, double partFemmes) {
  m_aiguille = finTwips;
  m_part = partFemmes;
  // Only schedules a repaint; paintEvent reads both values when it runs.
  update();
}

void CadranGraph::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The margin of 4 pixels keeps the outline inside the widget.
  const QRectF disque = QRectF(rect()).adjusted(4, 4, -4, -4);
  p.setPen(QPen(QColor(120, 140, 170), 1));
  p.setBrush(QColor(92, 138, 204));
  p.drawEllipse(disque);
  // The women's share, clockwise from twelve o'clock.
  if (m_part > 0) {
    p.setBrush(QColor(214, 120, 160));
    p.setPen(Qt::NoPen);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The start
    // at 90 * 16 is therefore twelve o'clock and the negative span turns clockwise: a share of
    // 0.25 gives -1440, a quarter turn to the right.
    p.drawPie(disque, 90 * 16, -int(m_part * 360 * 16));
  }
  const QPointF centre = disque.center();
  p.setPen(QPen(Qt::white, 2));
  // The needle is converted in floating point, so its end is not rounded to a whole pixel. As y
  // grows downwards, the initial (0, -850) points straight up.
  p.drawLine(centre, centre + QPointF(m_aiguille) / Systeme::TwipsParPixel);
}

// --- the window ----------------------------------------------------------------------------

FormGraph::FormGraph(QWidget *parent) : QWidget(parent ? parent : Systeme::FenetrePrincipale()) {
  setObjectName(QStringLiteral("FormGraph"));
  setWindowTitle(QStringLiteral(" Projection graphique de la sélection"));
  // A tool window over the main window: it stays in front of it.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kFond);
  setPalette(p);
  setFixedSize(px(11295), px(7680));
  // The controls must exist before chargement, which fills the tree and writes into the bars and
  // labels.
  construire();
  chargement();
}

void FormGraph::construire() {
  // Family tree.
  libelleGraph(this, QStringLiteral("Référentiel de données"), 120, 120, 3135, 300, kTitre, 9,
               true);
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->header()->hide();
  placerGraph(TreeView1, 120, 540, 3135, 6255);
  // Only itemClicked is connected, so moving through the tree with the arrow keys does not start a
  // projection.
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *n) { TreeView1_NodeClick(n); });

  // Term chart on its white panel.
  auto *cadre = new CadreBlanc(this);
  // Children of one parent stack in the order they are created, so the panel has to come before
  // the labels, lines, bars and CSV button laid over it.
  placerGraph(cadre, 3420, 60, 5355, 6795);
  Titregraph = libelleGraph(this, QString(), 3720, 300, 4875, 315, kGris, 9);
  Titregraph->setObjectName(QStringLiteral("Titregraph"));
  Titregraph->setFont(QFont(QStringLiteral("Arial Narrow"), 9));
  trait(this, 3720, 660, 8520, 660);
  trait(this, 4860, 840, 4860, 6660);
  // All the term bars and labels are created once and hidden; dessinerTermes then places and shows
  // as many as the family needs.
  for (int i = 0; i < int(Barre.size()); ++i) {
    auto *b = new BarreGraph(this);
    b->setObjectName(QStringLiteral("Barre%1").arg(i));
    b->hide();
    connect(b, &BarreGraph::clic, this,
            [this, i](Qt::KeyboardModifiers t) { Barre_MouseUp(i, t); });
    connect(b, &BarreGraph::survol, this, [this, i] {
      // The number of drawn bars is worked out at each hover, since m_termes changes with the
      // family. Passing over one bar turns the highlight of the others off.
      for (int j = 0; j < ProjectionCV::NombreBarresDessinees(int(m_termes.termes.size())); ++j)
        Barre[size_t(j)]->setSurvolee(j == i);
    });
    Barre[size_t(i)] = b;
    auto *l = libelleGraph(this, QString(), kLibBarX, kBarre0Y, 1095, 195, kGris, 7.5);
    l->setObjectName(QStringLiteral("LibBar%1").arg(i));
    l->setFont(QFont(QStringLiteral("Arial Narrow"), 7));
    l->hide();
    LibBar[size_t(i)] = l;
  }

  // Age pyramid.
  libelleGraph(this, QStringLiteral("Pyramide des ages"), 8910, 135, 2300, 250);
  trait(this, 9705, 465, 9705, kAge0Y + kAgeH);
  for (int i = 0; i < ProjectionCV::NbTranches; ++i) {
    const int y = kAge0Y - kAgePas * i;
    LibAge[size_t(i)] = libelleGraph(
        this,
        i == ProjectionCV::NbTranches - 1 ? QStringLiteral("55 et +") : ProjectionCV::LibelleAge(i),
        9060, y, 675, kAgeH, kGris, 7.5);
    LibAge[size_t(i)]->setObjectName(QStringLiteral("LibAge%1").arg(i));
    auto *b = new BarreGraph(this);
    b->setObjectName(QStringLiteral("BarreAge%1").arg(i));
    // The width stays 0 until a projection succeeds.
    placerGraph(b, kAgeX, y, 0, kAgeH);
    connect(b, &BarreGraph::clic, this, [this, i](Qt::KeyboardModifiers) { BarreAge_Click(i); });
    connect(b, &BarreGraph::survol, this, [this, i] {
      for (int j = 0; j < ProjectionCV::NbTranches; ++j) BarreAge[size_t(j)]->setSurvolee(j == i);
    });
    BarreAge[size_t(i)] = b;
  }

  // Men and women.
  libelleGraph(this, QStringLiteral("Proportion hommes - femmes"), 8880, 2820, 2400, 250);
  Cadran = new CadranGraph(this);
  placerGraph(Cadran, 9000, 3120, 1995, 1875);
  for (int i = 0; i < 2; ++i) {
    auto *s = new BarreGraph(this);
    s->setObjectName(QStringLiteral("LibSex%1").arg(i));
    s->setText(i ? QStringLiteral("Femmes 50%") : QStringLiteral("Hommes 50%"));
    // These two labels reuse BarreGraph for its click signal only. Transparent colours and no
    // automatic fill let the dial show behind the text, and survol is left unconnected.
    s->setCouleurs(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0));
    s->setAutoFillBackground(false);
    s->setStyleSheet(QStringLiteral("color: white; font-size: 7pt;"));
    // The men's text ends just left of the dial's centre and the women's starts just right of it,
    // so each is aligned towards the middle.
    s->setAlignment(i ? Qt::AlignLeft : Qt::AlignRight);
    placerGraph(s, i ? 10050 : 9000, 3420, 900, 240);
    connect(s, &BarreGraph::clic, this, [this, i](Qt::KeyboardModifiers) { LibSex_Click(i); });
    LibSex[size_t(i)] = s;
  }
  NBM = libelleGraph(this, QStringLiteral("0"), 8985, 4800, 700, 240, kTitre);
  NBM->setObjectName(QStringLiteral("NBM"));
  NBF = libelleGraph(this, QStringLiteral("0"), 10680, 4800, 600, 240, kTitre);
  NBF->setObjectName(QStringLiteral("NBF"));
  Line6 = trait(this, 10140, 3540, 10320, 4020);
  Line6->hide();

  // Levels.
  libelleGraph(this, QStringLiteral("Niveau d'étude"), 8940, 5100, 2300, 250);
  trait(this, 8820, kLigne5Y, 11280, kLigne5Y);
  for (int n = 0; n < ProjectionCV::NbNiveaux; ++n) {
    auto *b = new BarreGraph(this);
    b->setObjectName(QStringLiteral("ImageBac%1").arg(n));
    placerGraph(b, kBacX[n], kLigne5Y - 50 - 30, 285, 30);
    // The bar of level 1 is created all the same, so that the index in ImageBac remains the level
    // passed to ImageBac_Click and CalculerProjection can fill the array without a special case.
    b->setVisible(n != 1);  // there is no Bac+1 bar
    connect(b, &BarreGraph::clic, this, [this, n](Qt::KeyboardModifiers) { ImageBac_Click(n); });
    ImageBac[size_t(n)] = b;
  }
  // The level names and Bac levels under each bar.
  auto *bande = new QWidget(this);
  bande->setStyleSheet(QStringLiteral("background: rgb(187,204,238);"));
  // Created before the level names, which would otherwise be hidden behind it.
  placerGraph(bande, 8820, 6450, 2460, 200);
  libelleGraph(this, QStringLiteral("NIV"), 8835, 6450, 400, 200, kTitre, 7);
  libelleGraph(this, QStringLiteral("BAC+"), 8835, 6660, 400, 200, kTitre, 7);
  const char *const noms[] = {"IV", "", "III", "III", "II", "I"};
  const char *const bacs[] = {"0", "", "2", "3", "4", "5 et +"};
  for (int n = 0; n < ProjectionCV::NbNiveaux; ++n) {
    if (n == 1) continue;
    libelleGraph(this, QString::fromLatin1(noms[n]), kBacX[n], 6450, 420, 200, kTitre, 7);
    libelleGraph(this, QString::fromLatin1(bacs[n]), kBacX[n] + 60, 6660, 600, 200, kTitre, 7);
  }

  // Bottom band.
  libelleGraph(this, QStringLiteral("Critères de sélection cumulés"), 120, 6960, 3000, 250);
  ListeCriteres = new QListWidget(this);
  ListeCriteres->setObjectName(QStringLiteral("ListeCriteres"));
  ListeCriteres->setStyleSheet(QStringLiteral("background: rgb(224,234,255);"));
  placerGraph(ListeCriteres, 3225, 6975, 5565, 660);
  libelleGraph(this, QStringLiteral("Nb CV :"), 120, 7260, 760, 250);
  NbRes = libelleGraph(this, QStringLiteral("0"), 885, 7245, 800, 250, Qt::black, 9, true);
  NbRes->setObjectName(QStringLiteral("NbRes"));
  libelleGraph(this, QStringLiteral("/"), 1710, 7260, 120, 250);
  NbContacts = libelleGraph(this, QStringLiteral("0"), 1830, 7245, 1000, 250, Qt::black, 9, true);
  NbContacts->setObjectName(QStringLiteral("NbContacts"));
  Estimation = libelleGraph(this, QStringLiteral("* Estimation"), 885, 7440, 1400, 220,
                            QColor(64, 64, 64), 7.5);
  Estimation->setObjectName(QStringLiteral("Estimation"));
  Estimation->hide();
  Image7 = new QToolButton(this);
  Image7->setObjectName(QStringLiteral("Image7"));
  Image7->setText(QStringLiteral("CSV"));
  Image7->setToolTip(QStringLiteral("Exporter les comptes par terme"));
  placerGraph(Image7, 8115, 6255, 450, 435);
  connect(Image7, &QToolButton::clicked, this, &FormGraph::Image7_Click);
  Afficher = new BoutonZel(QStringLiteral("Afficher le résultat"), this);
  Afficher->setObjectName(QStringLiteral("Afficher"));
  placerGraph(Afficher, 8880, 6960, 2355, 330);
  Reinitialiser = new BoutonZel(QStringLiteral("Réinitialiser"), this);
  Reinitialiser->setObjectName(QStringLiteral("Reinitialiser"));
  placerGraph(Reinitialiser, 8880, 7290, 1155, 330);
  Fermer = new BoutonZel(QStringLiteral("Fermer"), this);
  Fermer->setObjectName(QStringLiteral("Fermer"));
  placerGraph(Fermer, 10080, 7290, 1155, 330);
  connect(Afficher, &BoutonZel::Click, this, &FormGraph::Afficher_Click);
  connect(Reinitialiser, &BoutonZel::Click, this, &FormGraph::Reinitialiser_Click);
  connect(Fermer, &BoutonZel::Click, this, &FormGraph::Fermer_Click);
}

void FormGraph::chargement() {
  const QWidget *principale = parentWidget();
  const QScreen *ecran = principale ? principale->screen() : QApplication::primaryScreen();
  // Centred across the main window but down the height of the screen. With a main window at x =
  // 100 and 1200 wide, a chart window 700 wide goes to 100 + 600 - 350 = 350. Negative results are
  // brought back to 0 so the title bar is not pushed off the top or left.
  const int gauche = principale ? principale->x() + principale->width() / 2 - width() / 2 : 0;
  const int haut = ecran ? ecran->geometry().height() / 2 - height() / 2 : 0;
  move(qMax(0, gauche), qMax(0, haut));
  ChargerFamilles();
  // In the fast mode opening does not wait for this computation: the age, sex and level charts
  // stay unfilled until CalculerProjection runs, for instance after a click on a term bar.
  if (!modeRapideGraph()) CalculerProjection();
}

// Qt keeps override cursors on a stack, so each call with true needs its call with false on every
// path. Nested pairs are fine.
void FormGraph::sablier(bool actif) {
  if (actif)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// --- computations ----------------------------------------------------------------------------

void FormGraph::ChargerFamilles() {
  TreeView1->clear();
  // One root per activity, found again by its name, so the families of an activity need not follow
  // one another in the list. The roots appear in the order their activity is first met.
  QHash<QString, QTreeWidgetItem *> racines;
  int n = 0;
  for (const ProjectionCV::Famille &f : ProjectionCV::Familles()) {
    QTreeWidgetItem *racine = racines.value(f.activite);
    if (!racine) {
      racine = new QTreeWidgetItem(TreeView1, {f.activite});
      racine->setData(0, Qt::UserRole, f.activite);
      if (f.activite == ProjectionCV::ActiviteCommune()) {
        QFont g = racine->font(0);
        g.setBold(true);
        racine->setFont(0, g);
      }
      racines.insert(f.activite, racine);
    }
    auto *noeud = new QTreeWidgetItem(racine, {f.famille});
    // The number runs on through the whole tree instead of starting again under each root, which
    // keeps the keys distinct: "s 1", "s 2" and so on.
    noeud->setData(0, Qt::UserRole, QStringLiteral("s ") + QString::number(++n));
  }
}

void FormGraph::CalculerProjection() {
  sablier(true);
  const ProjectionCV::Projection p =
      ProjectionCV::CalculerProjection(m_selection.filtre(), Horloge::aujourdhui());
  // When the projection fails, the charts and the selection keep their previous figures; the count
  // is still displayed and the cursor restored below.
  if (p.ok) {
    m_selection.Projetee(p);
    // The largest band sets the scale, so bar lengths compare the bands with one another and not
    // with the size of the selection.
    const qint32 maxAge = ProjectionCV::Maximum(p.ages);
    for (int i = 0; i < ProjectionCV::NbTranches; ++i) {
      BarreGraph *b = BarreAge[size_t(i)];
      b->setToolTip(QString::number(p.ages[size_t(i)]));
      placerGraph(b, kAgeX, kAge0Y - kAgePas * i,
                  ProjectionCV::LargeurBarreAge(p.ages[size_t(i)], maxAge), kAgeH);
      LibAge[size_t(i)]->setText(ProjectionCV::LibelleAge(i));
    }
    const qint32 maxNiveau = ProjectionCV::Maximum(p.niveaux);
    for (int n = 0; n < ProjectionCV::NbNiveaux; ++n) {
      const int h = ProjectionCV::HauteurBarreNiveau(p.niveaux[size_t(n)], maxNiveau);
      // The top moves up by the height while the lower edge stays put: h = 600 gives y = 6420 - 50
      // - 600 = 5770.
      placerGraph(ImageBac[size_t(n)], kBacX[n], kLigne5Y - 50 - h, 285, h);
      ImageBac[size_t(n)]->setToolTip(QString::number(p.niveaux[size_t(n)]));
    }
    NBF->setText(QString::number(p.femmes));
    NBM->setText(QString::number(p.hommes));
    const ProjectionCV::Cadran c = ProjectionCV::CadranSexes(p.hommes, p.femmes);
    placerGraph(LibSex[1], 10050, c.hautFemmes, 900, 240);
    LibSex[1]->setVisible(c.femmesVisible);
    LibSex[0]->setVisible(c.hommesVisible);
    Line6->setVisible(c.ligneFemmes);
    // Added in 64 bits so that two large counts cannot overflow. A selection with nobody counted
    // in either sex would divide by zero, hence the test below: 30 men and 10 women give 0.25,
    // nobody gives 0.
    const qint64 tous = qint64(p.hommes) + p.femmes;
    Cadran->setAiguille(c.aiguille, tous > 0 ? double(p.femmes) / double(tous) : 0);
    // With an empty men's text both labels keep their previous wording.
    if (!c.hommes.isEmpty()) {
      LibSex[0]->setText(c.hommes);
      LibSex[1]->setText(c.femmes);
    }
  }
  // Must follow Projetee, which sets the count shown here.
  afficherCompte();
  sablier(false);
  raise();
}

// Uses m_activite and m_famille, so both must be set before the call. The current selection is not
// passed on: the term bars describe the family, not what the other charts have narrowed.
void FormGraph::ProjeterReferentiel() {
  m_termes = ProjectionCV::ProjeterReferentiel(m_activite, m_famille);
  Titregraph->setText(m_termes.titre);
  // The export text is replaced only on success, so after a failure the CSV button still writes
  // the last family projected, even though the title and bars have changed.
  if (m_termes.ok) m_texteCSV = m_termes.texteCSV;
  dessinerTermes();
  raise();
}

void FormGraph::dessinerTermes() {
  // Every bar is hidden first, because the previous family may have had more terms than this one.
  for (int i = 0; i < int(Barre.size()); ++i) {
    Barre[size_t(i)]->hide();
    LibBar[size_t(i)]->hide();
  }
  const int trouves = int(m_termes.termes.size());
  const int n = ProjectionCV::NombreBarresDessinees(trouves);
  if (n == 0) return;
  const int h = ProjectionCV::HauteurBarreTerme(trouves);
  // Starting at 1 keeps the scale above zero when no term has a candidate. The maximum covers all
  // the terms found, including those beyond the last bar drawn.
  qint32 m = 1;
  for (const ProjectionCV::Terme &t : m_termes.termes) m = qMax(m, qint32(t.numeros.size()));
  for (int i = 0; i < n; ++i) {
    const qint32 nombre = qint32(m_termes.termes.at(i).numeros.size());
    BarreGraph *b = Barre[size_t(i)];
    // Each row takes h twips and its bar 15 less, to leave a gap: with h = 300, bar 2 starts at
    // 780 + 600 = 1380 and is 285 high. The floor of 15 keeps a bar visible when the rows are very
    // tight.
    placerGraph(b, kBarreX, kBarre0Y + h * i, ProjectionCV::LargeurBarreTerme(nombre, m),
                qMax(15, h - 15));
    b->setToolTip(QString::number(nombre));
    // Clears a highlight left over from the previous family.
    b->setSurvolee(false);
    b->show();
    QLabel *l = LibBar[size_t(i)];
    l->setText(m_termes.termes.at(i).terme);
    placerGraph(l, kLibBarX, kBarre0Y + h * i, 1095, qMin(h, 200));
    l->show();
  }
}

void FormGraph::afficherCompte() {
  NbContacts->setText(m_selection.nbContacts());
  NbRes->setText(QString::number(m_selection.nbRes()));
  NbRes->setStyleSheet(m_selection.estimation()
                           ? QStringLiteral("color: rgb(128,128,128); background: transparent;")
                           : QStringLiteral("color: black; background: transparent;"));
  // The mark shows exactly while the count is an estimate.
  Estimation->setVisible(m_selection.estimation());
  ListeCriteres->clear();
  ListeCriteres->addItems(m_selection.criteres());
  // Brings the newest criterion into view once the list has more than two lines.
  if (ListeCriteres->count() > 2) ListeCriteres->scrollToBottom();
}

// --- clicks ----------------------------------------------------------------------------------

void FormGraph::TreeView1_NodeClick(QTreeWidgetItem *noeud) {
  // A root is an activity, not a family; clicking it changes nothing.
  if (!noeud || !noeud->parent()) return;
  m_famille = noeud->text(0);
  m_activite = noeud->parent()->text(0);
  sablier(true);
  ProjeterReferentiel();
  sablier(false);
}

void FormGraph::Barre_MouseUp(int index, Qt::KeyboardModifiers touches) {
  // There are more bar slots than terms most of the time, and the handler is public, so the index
  // is checked against the terms held now.
  if (index < 0 || index >= m_termes.termes.size()) return;
  // Shift, Ctrl or Alt adds the term to the current selection; a plain click starts a new one.
  const bool cumuler = touches & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  m_selection.Terme(m_termes.termes.at(index).numeros, LibBar[size_t(index)]->text(), cumuler);
  // Projects the new selection, which replaces the provisional count set by Terme and refreshes
  // the age, sex and level charts.
  CalculerProjection();
  if (auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV"))))
    cv->setMotsEnGras(LibBar[size_t(index)]->text());
}

void FormGraph::BarreAge_Click(int index) {
  // Age answers false when it refuses the click, and then nothing is redrawn. An accepted click
  // does not project again, which keeps it quick at the price of a count that may be an estimate.
  if (m_selection.Age(index, Horloge::aujourdhui())) afficherCompte();
}

void FormGraph::LibSex_Click(int index) {
  // Index 1 is the women's label, 0 the men's.
  if (m_selection.Sexe(index == 1)) afficherCompte();
}

void FormGraph::ImageBac_Click(int index) {
  if (m_selection.Niveau(index)) afficherCompte();
}

void FormGraph::Afficher_Click() {
  auto *cv = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
  if (!cv) return;
  // The filter has to be in place before InitListeCV fills the list.
  cv->setFiltre(m_selection.filtre());
  // The count is copied as displayed, even if it is an estimate.
  cv->NbContacts->setText(NbRes->text() + QStringLiteral(" CV"));
  cv->InitListeCV();
  // The paging strip flashed on timers; no next page.
  cv->AfficherPages(0);
  cv->setNbContactsFiltre(QStringLiteral("Pages"));
}

void FormGraph::Reinitialiser_Click() {
  auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
  if (cv) {
    cv->RechercheCV->clear();
    cv->ToutAfficher->setText(QStringLiteral("Candidats"));
  }
  // The tests must be gone before the projection, which would otherwise count the old selection
  // again.
  m_selection.Reinitialiser();
  if (!modeRapideGraph()) CalculerProjection();
  // Done in both modes, since the fast mode has skipped the projection; afficherCompte then shows
  // the resulting count.
  m_selection.CompterTout();
  afficherCompte();
  Ecrans::ReinitialiserFiltreCandidats();
  // Comes after the filter of the candidates is reset, so that the list is filled without the old
  // criteria.
  if (cv) cv->InitListeCV();
}

void FormGraph::Fermer_Click() {
  // Set before the unloading is requested, so that a close event arriving later does not request
  // it a second time.
  m_fermee = true;
  Ecrans::DechargerPlusTard(QStringLiteral("FormGraph"), this);
}

void FormGraph::Image7_Click() {
  QString erreur;
  // The text is that of the last family projected with success, and is empty before the first one.
  // Only a failure shows a message.
  if (!ProjectionCV::ExporterCSV(m_texteCSV, &erreur)) Systeme::AfficherMessage(erreur);
}

void FormGraph::closeEvent(QCloseEvent *e) {
  // Closed by its title bar: unloaded as "Fermer" does.
  if (!m_fermee) Fermer_Click();
  QWidget::closeEvent(e);
}

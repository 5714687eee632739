/*
 * Presents the candidate tree to Qt without copying it: each model index carries a node pointer,
 * and the tree announces its changes through the observer calls, which become Qt's row and reset
 * signals. Expansion travels both ways between the nodes' deplie flag and the view, with m_suivre
 * switched off while the view is following the nodes. Opening a group, scrolling, resizing or
 * inserting rows plans a deferred pass that reads further pages for the groups in sight. Node
 * pictures are painted in code and kept by number.
 */
#include "candidates/modelelistecv.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "candidates/constructeurcv.h"

using ArbreCV::Noeud;

ModeleListeCV::ModeleListeCV(ArbreCV::Arbre &arbre, ArbreCV::Constructeur *constructeur,
                             QObject *parent)
    : QAbstractItemModel(parent), m_arbre(arbre), m_constructeur(constructeur) {
  // The tree calls back into this model from now on. It must outlive the model, whose destructor
  // uses it to unregister.
  m_arbre.definirObservateur(this);
}

ModeleListeCV::~ModeleListeCV() {
  m_arbre.definirObservateur(nullptr);
}

Noeud *ModeleListeCV::noeud(const QModelIndex &index) const {
  return index.isValid() ? static_cast<Noeud *>(index.internalPointer()) : nullptr;
}

QModelIndex ModeleListeCV::indexDe(const Noeud *n) const {
  if (!n) return {};
  // Relies on rang being the node's place in its parent's list, the same row index() would give; a
  // stale rang would yield another index for the same node.
  return createIndex(n->rang, 0, const_cast<Noeud *>(n));
}

QModelIndex ModeleListeCV::index(int row, int column, const QModelIndex &parent) const {
  if (column != 0 || row < 0) return {};
  const QList<Noeud *> &liste = m_arbre.enfants(noeud(parent));
  if (row >= liste.size()) return {};
  return createIndex(row, 0, liste.at(row));
}

QModelIndex ModeleListeCV::parent(const QModelIndex &child) const {
  const Noeud *n = noeud(child);
  return n ? indexDe(n->parent) : QModelIndex();
}

int ModeleListeCV::rowCount(const QModelIndex &parent) const {
  if (parent.column() > 0) return 0;
  return int(m_arbre.enfants(noeud(parent)).size());
}

int ModeleListeCV::columnCount(const QModelIndex &) const {
  return 1;
}

bool ModeleListeCV::hasChildren(const QModelIndex &parent) const {
  if (rowCount(parent) > 0) return true;
  // A group with nothing loaded yet still reports children, so the view lets the user open it,
  // which is what starts the reading.
  return m_constructeur && m_constructeur->PeutChargerSuite(noeud(parent));
}

QColor ModeleListeCV::Couleur(qint64 c) {
  // The low byte is red: 0x4CC9F2 gives red F2, green C9, blue 4C. Negative values mean no colour
  // and are screened out by data().
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QVariant ModeleListeCV::data(const QModelIndex &index, int role) const {
  const Noeud *n = noeud(index);
  if (!n) return {};
  switch (role) {
    case Qt::DisplayRole:
      return n->texte;
    case Qt::DecorationRole:
      return n->image > 0 ? QVariant(Image(n->image)) : QVariant();
    case Qt::ForegroundRole:
      return n->couleur >= 0 ? QVariant(Couleur(n->couleur)) : QVariant();
    case Qt::BackgroundRole:
      return n->fond >= 0 ? QVariant(Couleur(n->fond)) : QVariant();
    case Qt::FontRole:
      if (n->gras) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case RoleCle:
      return n->cle;
    case RoleImage:
      return n->image;
    case RoleIndex:
      return n->index;
    default:
      return {};
  }
}

Qt::ItemFlags ModeleListeCV::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

bool ModeleListeCV::canFetchMore(const QModelIndex &parent) const {
  return m_constructeur && m_constructeur->PeutChargerSuite(noeud(parent));
}

void ModeleListeCV::fetchMore(const QModelIndex &parent) {
  if (Noeud *n = noeud(parent); n && m_constructeur) m_constructeur->ChargerSuite(n);
}

// --- what the tree tells ----------------------------------------------------------------

void ModeleListeCV::debutReinitialisation() {
  beginResetModel();
}

void ModeleListeCV::finReinitialisation() {
  endResetModel();
}

// Qt needs this before the tree's list changes and apresAjout after it, always in pairs. Both
// bounds are inclusive: three rows added at the start are 0 to 2.
void ModeleListeCV::avantAjout(const Noeud *parent, int premier, int dernier) {
  beginInsertRows(indexDe(parent), premier, dernier);
}

void ModeleListeCV::apresAjout() {
  endInsertRows();
}

void ModeleListeCV::avantRetrait(const Noeud *parent, int rang) {
  beginRemoveRows(indexDe(parent), rang, rang);
}

void ModeleListeCV::apresRetrait() {
  endRemoveRows();
}

void ModeleListeCV::modifie(const Noeud *n) {
  const QModelIndex i = indexDe(n);
  emit dataChanged(i, i);
  emit depliementChange(i, n->deplie);
}

// --- pictures ---------------------------------------------------------------------------------

namespace {

void personne(QPainter &p, const QColor &c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QRectF(5, 1.5, 6, 6));
  QPainterPath corps;
  corps.moveTo(2.5, 15);
  // Both control points lie at 8.5, which lifts the curve to about 10.1 at its middle, just below
  // the head, whose lower edge is at 7.5.
  corps.cubicTo(2.5, 8.5, 13.5, 8.5, 13.5, 15);
  corps.closeSubpath();
  p.drawPath(corps);
}

void dossier(QPainter &p, const QColor &c) {
  p.setPen(QPen(c.darker(150), 1));
  p.setBrush(c);
  QPainterPath f;
  f.moveTo(1.5, 3.5);
  f.lineTo(6.5, 3.5);
  f.lineTo(8, 5);
  f.lineTo(14.5, 5);
  f.lineTo(14.5, 13.5);
  f.lineTo(1.5, 13.5);
  f.closeSubpath();
  p.drawPath(f);
}

void etoile(QPainter &p, const QColor &c, QPointF centre, qreal rayon) {
  QPainterPath e;
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 ? rayon * 0.45 : rayon;
    constexpr qreal pi = 3.14159265358979323846;
    // Starts at the top, as y grows downwards, and turns 36 degrees a step. With centre (8, 8.5)
    // and radius 7.5 the first tip is at (8, 1), and the inner points lie 3.375 from the centre.
    const qreal a = -pi / 2 + i * pi / 5;
    const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0)
      e.moveTo(pt);
    else
      e.lineTo(pt);
  }
  e.closeSubpath();
  p.setPen(QPen(c.darker(160), 0.8));
  p.setBrush(c);
  p.drawPath(e);
}

QIcon dessiner(int numero) {
  QPixmap px(16, 16);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor bleu(0x55, 0x77, 0xDD);
  switch (numero) {
    case ArbreCV::ImageCandidat:
      personne(p, QColor(0x6A, 0x7F, 0x99));
      break;
    case ArbreCV::ImageGroupe:
      dossier(p, QColor(0xF2, 0xC9, 0x4C));
      break;
    case ArbreCV::ImageSalarie:
      dossier(p, QColor(0xF2, 0xC9, 0x4C));
      p.setPen(Qt::NoPen);
      p.setBrush(bleu);
      p.drawEllipse(QRectF(8, 7, 7, 7));
      break;
    case ArbreCV::ImageScore1:
      etoile(p, QColor(0xF5, 0xC5, 0x18), QPointF(8, 8.5), 7.5);
      break;
    case ArbreCV::ImageScore2:
      etoile(p, QColor(0x3C, 0xB3, 0x4A), QPointF(8, 8.5), 7.5);
      break;
    case ArbreCV::ImageInternet:
      p.setPen(QPen(QColor(0x99, 0x00, 0x77), 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.drawEllipse(QRectF(5, 1.5, 6, 13));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      break;
    case ArbreCV::ImageDossier:
      dossier(p, QColor(0xFF, 0x8A, 0x3D));
      break;
    case ArbreCV::ImageAffecte:
      personne(p, QColor(0x6A, 0x7F, 0x99));
      p.setPen(QPen(QColor(0x21, 0xAB, 0x0C), 2.2));
      p.drawLine(QPointF(8.5, 11), QPointF(11, 14));
      p.drawLine(QPointF(11, 14), QPointF(15, 8.5));
      break;
    case ArbreCV::ImagePreselectionne:
      personne(p, QColor(0x6A, 0x7F, 0x99));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xFF, 0x8A, 0x00));
      p.drawEllipse(QRectF(9.5, 9.5, 6, 6));
      break;
    default:
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::gray);
      p.drawEllipse(QRectF(5, 5, 6, 6));
      break;
  }
  // The painter must let go of the pixmap before the icon takes a copy of it.
  p.end();
  return QIcon(px);
}

}  // namespace

QIcon ModeleListeCV::Image(int numero) {
  // Shared by every model and not locked, so it is for the GUI thread, as pixmaps are.
  static QHash<int, QIcon> images;
  auto it = images.constFind(numero);
  if (it == images.constEnd()) it = images.insert(numero, dessiner(numero));
  return it.value();
}

// --- the view ------------------------------------------------------------------------------------

VueListeCV::VueListeCV(QWidget *parent) : QTreeView(parent) {
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setIndentation(16);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(true);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) {
    if (ModeleListeCV *m = modele()) {
      // Only expansions made in the view are written to the node; those that come from the nodes
      // run with m_suivre off. The page is read in both cases.
      if (m_suivre)
        if (Noeud *n = m->noeud(i)) n->deplie = true;
      if (m->canFetchMore(i)) m->fetchMore(i);
    }
    planifierSuites();
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
    if (ModeleListeCV *m = modele(); m && m_suivre)
      if (Noeud *n = m->noeud(i)) n->deplie = false;
  });
}

ModeleListeCV *VueListeCV::modele() const {
  return qobject_cast<ModeleListeCV *>(model());
}

void VueListeCV::setModel(QAbstractItemModel *model) {
  QTreeView::setModel(model);
  if (ModeleListeCV *m = modele()) {
    // Connected after the base class has made its own connections. Slots run in that order, so the
    // view has already dropped its old expansions when the nodes' ones are applied.
    connect(m, &QAbstractItemModel::modelReset, this, &VueListeCV::appliquerDepliements);
    connect(m, &ModeleListeCV::depliementChange, this, [this](const QModelIndex &i, bool deplie) {
      // Rows already in the right state are left alone, since modifie sends this signal for any
      // change of a node, not just its expansion.
      if (isExpanded(i) == deplie) return;
      m_suivre = false;
      setExpanded(i, deplie);
      m_suivre = true;
    });
    connect(m, &QAbstractItemModel::rowsInserted, this, &VueListeCV::planifierSuites);
  }
}

void VueListeCV::appliquerDepliements() {
  ModeleListeCV *m = modele();
  if (!m) return;
  m_suivre = false;
  // The count is read again on each turn below, so nodes that a page adds while a group is being
  // expanded are gone through too.
  const ArbreCV::Arbre &a = m->arbre();
  // Parents come before their children in the tree's order.
  for (int i = 1; i <= a.nombre(); ++i) {
    const Noeud *n = a.parIndex(i);
    if (n->deplie) setExpanded(m->indexDe(n), true);
  }
  m_suivre = true;
  planifierSuites();
}

void VueListeCV::planifierSuites() {
  if (m_planifie) return;
  m_planifie = true;
  // Waits for the event loop, so a burst of scrolls or insertions costs one pass. With the view as
  // context, the call is dropped if the view is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the reading, so that rows inserted by it can plan a further pass.
    m_planifie = false;
    chargerSuitesVisibles();
  });
}

// Reads at most 20 pages in one call, which bounds the time spent here; pages that insert rows
// have planned the next pass by then.
void VueListeCV::chargerSuitesVisibles() {
  ModeleListeCV *m = modele();
  if (!m) return;
  // A group needs its next page when it is open and its last loaded row (or the group
  // itself, when nothing is loaded yet) is in sight. Pages bring rows in: look again.
  for (int tour = 0; tour < 20; ++tour) {
    bool charge = false;
    const int bas = viewport()->height();
    QModelIndex i = indexAt(QPoint(1, 1));
    while (i.isValid() && visualRect(i).top() < bas) {
      // With 50 rows loaded, it is row 49 coming into sight that makes the parent the group to
      // read.
      const QModelIndex parent = i.parent();
      QModelIndex groupe;
      if (isExpanded(i) && m->canFetchMore(i) && m->rowCount(i) == 0)
        groupe = i;
      else if (parent.isValid() && m->canFetchMore(parent) && i.row() == m->rowCount(parent) - 1)
        groupe = parent;
      if (groupe.isValid()) {
        // New rows shift the ones below, so the walk stops here and starts again from the top of
        // the viewport.
        m->fetchMore(groupe);
        charge = true;
        break;
      }
      i = indexBelow(i);
    }
    if (!charge) return;
  }
}

void VueListeCV::scrollContentsBy(int dx, int dy) {
  QTreeView::scrollContentsBy(dx, dy);
  // A sideways scroll brings no new row into sight.
  if (dy) planifierSuites();
}

void VueListeCV::resizeEvent(QResizeEvent *e) {
  QTreeView::resizeEvent(e);
  planifierSuites();
}

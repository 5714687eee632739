#include "companies/listesocietes.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>

#include "common/arbres.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/liensfenetre.h"

namespace {

const QString kLieu = QStringLiteral("FormProspect - initliste");

QColor couleurVB(int c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Default pictures, drawn so the tree reads without the screen's image list.
QIcon iconeSociete() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  d.setPen(QColor(70, 90, 120));
  d.setBrush(QColor(205, 215, 230));
  d.drawRect(QRectF(3.5, 2.5, 9, 12));
  d.setPen(Qt::NoPen);
  d.setBrush(QColor(70, 90, 120));
  for (int y = 4; y <= 10; y += 3)
    for (int x = 5; x <= 9; x += 4) d.drawRect(x, y, 2, 2);
  d.drawRect(7, 12, 2, 3);
  return QIcon(p);
}

QIcon iconeGroupe() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  d.setPen(QColor(150, 110, 30));
  d.setBrush(QColor(245, 200, 90));
  d.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
  d.drawRect(QRectF(1.5, 2.5, 5, 2));
  return QIcon(p);
}

// The splash screen is shown while the program starts.
bool accueilVisible() {
  return Systeme::FeuilleVisible(QStringLiteral("Accueil"));
}

}  // namespace

ListeSocietes::ListeSocietes(QWidget *parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("liste"));
  setColumnCount(1);
  header()->hide();
  setUniformRowHeights(true);
  setRootIsDecorated(true);
  m_images.insert(ArbreSocietes::ImageSociete, iconeSociete());
  m_images.insert(ArbreSocietes::ImageGroupe, iconeGroupe());
  // Nodes the screen adds or removes itself keep the key index right.
  const auto perime = [this] { m_indexValide = false; };
  connect(model(), &QAbstractItemModel::rowsInserted, this, perime);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, perime);
  connect(model(), &QAbstractItemModel::modelReset, this, perime);
}

void ListeSocietes::DefinirSourceEntrees(std::function<ArbreSocietes::Entrees()> source) {
  m_source = std::move(source);
}

void ListeSocietes::DefinirImage(int index, const QIcon &icone) {
  m_images.insert(index, icone);
}

QString ListeSocietes::Cle(const QTreeWidgetItem *item) {
  return item ? item->data(0, Fonctionnel::RoleCleNoeud).toString() : QString();
}

void ListeSocietes::indexer() const {
  m_parCle.clear();
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem *racine = topLevelItem(i);
    m_parCle.insert(ArbreSocietes::CleComparee(Cle(racine)), racine);
    for (int j = 0; j < racine->childCount(); ++j) {
      QTreeWidgetItem *enfant = racine->child(j);
      m_parCle.insert(ArbreSocietes::CleComparee(Cle(enfant)), enfant);
    }
  }
  m_indexValide = true;
}

QTreeWidgetItem *ListeSocietes::Noeud(const QString &cle) const {
  if (!m_indexValide) indexer();
  return m_parCle.value(ArbreSocietes::CleComparee(cle));
}

void ListeSocietes::Afficher(const QList<ArbreSocietes::Noeud> &noeuds) {
  clear();
  // Items are built apart and handed to the view in one insertion.
  QList<QTreeWidgetItem *> items;
  items.reserve(noeuds.size());
  QList<QTreeWidgetItem *> racines;
  QFont gras = font();
  gras.setBold(true);
  const QBrush fond(couleurVB(ArbreSocietes::CouleurFondFiche));
  for (const ArbreSocietes::Noeud &n : noeuds) {
    auto *item = new QTreeWidgetItem;
    item->setText(0, n.texte);
    item->setData(0, Fonctionnel::RoleCleNoeud, n.cle);
    item->setData(0, Fonctionnel::RoleImageNoeud, n.image);
    if (n.image > 0) item->setIcon(0, m_images.value(n.image));
    if (n.couleur >= 0) item->setForeground(0, couleurVB(n.couleur));
    if (n.gras) item->setFont(0, gras);
    if (n.surligne) item->setBackground(0, fond);
    items << item;
    if (n.parent < 0)
      racines << item;
    else
      items.at(n.parent)->addChild(item);
  }
  addTopLevelItems(racines);
  m_indexValide = false;
}

void ListeSocietes::InitListe() {
  if (m_enCours) {
    m_redemandee = true;
    return;
  }
  QPointer<ListeSocietes> moi(this);
  m_enCours = true;
  do {
    m_redemandee = false;
    construire();
    if (!moi) return;
  } while (m_redemandee);
  m_enCours = false;
}

void ListeSocietes::construire() {
  using namespace ArbreSocietes;
  // The hidden background copy never builds the tree.
  if (principale().Argument == QLatin1String("Auto")) return;
  QPointer<ListeSocietes> moi(this);
  Entrees e = m_source ? m_source() : m_entrees;
  emit ConstructionCommencee();

  m_resultat = Resultat();
  hide();
  clear();
  show();
  QWidget *fenetre = window();
  fenetre->setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (!moi) return;

  e.etape = [](Etape etape) {
    if (!accueilVisible()) return;
    LiensFenetre::InfoAccueil(Systeme::Libelle(QStringLiteral("Chargement des données")) +
                              (etape == Etape::Donnees ? QStringLiteral(" (4a)")
                                                       : QStringLiteral(" (4b)")));
  };
  e.progression = [this](int n) {
    if (accueilVisible())
      LiensFenetre::InfoAccueil(Systeme::Libelle(QStringLiteral("Chargement des sociétés")) +
                                QLatin1Char(' ') + QString::number(n));
    else
      emit NbContactsChange(QString::number(n));
  };
  hide();
  m_resultat = Construire(e);
  const QList<ArbreSocietes::Noeud> noeuds = std::move(m_resultat.noeuds);
  m_resultat.noeuds.clear();
  const Resultat &r = m_resultat;

  if (r.filtreEfface && principale().FiltreCourant.sql().startsWith(QLatin1String(" NumSoc")))
    principale().FiltreCourant = Filtre();
  if (!e.recherche.isEmpty()) emit RechercheReecrite(r.recherche);
  emit ToutAfficherVisible(r.toutAfficher);
  principale().Public.insert(QStringLiteral("CategoriesLourdes"), r.categoriesLourdes);
  if (r.modeRapide) {
    principale().Perso.insert(QStringLiteral("ModeRapide"), QStringLiteral("1"));
    LiensFenetre::InfoSysteme(QStringLiteral("Mode optimisé (Auto)"));
  }
  Afficher(noeuds);

  if (!r.echec.isEmpty() || r.interrompu) {
    // The build stops: the tree as it is, no count and no marks.
    show();
    fenetre->unsetCursor();
    if (!r.echec.isEmpty()) Systeme::AfficherMessage(r.echec, 0);
    return;
  }

  Systeme::LogDebug(kLieu, QStringLiteral("tache fin"), QStringLiteral("start"));
  if (noeuds.size() < 200) {
    expandAll();
  } else if (!e.categorie.isEmpty()) {
    show();
    if (QTreeWidgetItem *n = Noeud(e.categorie.toUpper())) n->setExpanded(true);
  }
  show();
  fenetre->unsetCursor();
  emit NbContactsChange(QLatin1Char(' ') + QString::number(r.nbOccurrences) +
                        QStringLiteral(" occurrences"));
  QCoreApplication::processEvents();
  if (!moi) return;
  if (accueilVisible())
    LiensFenetre::InfoAccueil(Systeme::Libelle(QStringLiteral("Chargement des données")) +
                              QStringLiteral(" (4c)"));
  emit Construite();
  if (r.listeCategories) emit ListeCategoriesChangee(*r.listeCategories);
  Systeme::LogDebug(kLieu, QStringLiteral("tache fin"), QStringLiteral("End"));
  Systeme::LogDebug(kLieu, QStringLiteral("End"), QString());
}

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
#include "companies/categoriessocietes.h"
#include "companies/placementarbre.h"
#include "data/categories.h"
#include "data/changements.h"
#include "data/liensfenetre.h"
#include "data/visibilite.h"

namespace {

// The tree's counter: " 12 occurrences", " 1 occurrence" (French keeps 0 and 1 singular).
QString legendeOccurrencesListe(int n) {
  return QStringLiteral(" %1 occurrence%2").arg(n).arg(n > 1 ? QStringLiteral("s") : QString());
}

const QString kLieuListeSoc = QStringLiteral("FormProspect - initliste");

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
  // Waiting children go with their group; an opened group makes its items.
  connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    m_attente.clear();
    m_enAttente.clear();
    m_attenteParCle.clear();
  });
  connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex &parent, int premier, int dernier) {
            if (parent.isValid() || m_attente.isEmpty()) return;
            for (int r = premier; r <= dernier; ++r) m_attente.remove(topLevelItem(r));
            m_attenteParCle.clear();
            m_indexValide = false;
          });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { Developper(i); });
}

ListeSocietes::~ListeSocietes() {
  // The view's items go after this object's members: its model tells it to nobody.
  disconnect(model(), nullptr, this, nullptr);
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
  m_attenteParCle.clear();
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem *racine = topLevelItem(i);
    m_parCle.insert(ArbreSocietes::CleComparee(Cle(racine)), racine);
    for (int j = 0; j < racine->childCount(); ++j) {
      QTreeWidgetItem *enfant = racine->child(j);
      m_parCle.insert(ArbreSocietes::CleComparee(Cle(enfant)), enfant);
    }
    for (const ArbreSocietes::Noeud *n : EnfantsEnAttente(racine))
      m_attenteParCle.insert(ArbreSocietes::CleComparee(n->cle), racine);
  }
  m_indexValide = true;
}

QTreeWidgetItem *ListeSocietes::Noeud(const QString &cle) const {
  if (!m_indexValide) indexer();
  const QString comparee = ArbreSocietes::CleComparee(cle);
  if (QTreeWidgetItem *item = m_parCle.value(comparee)) {
    if (!item->parent()) Developper(item);
    return item;
  }
  QTreeWidgetItem *groupe = m_attenteParCle.value(comparee);
  if (!groupe || !Developper(groupe)) return nullptr;
  if (!m_indexValide) indexer();
  return m_parCle.value(comparee);
}

QList<ArbreSocietes::Noeud *> ListeSocietes::EnfantsEnAttente(const QTreeWidgetItem *groupe) {
  QList<ArbreSocietes::Noeud *> r;
  const auto it = m_attente.constFind(groupe);
  if (it == m_attente.cend()) return r;
  r.reserve(it->size());
  for (int i : *it) r << &m_enAttente[i];
  return r;
}

QList<const ArbreSocietes::Noeud *> ListeSocietes::EnfantsEnAttente(
    const QTreeWidgetItem *groupe) const {
  QList<const ArbreSocietes::Noeud *> r;
  const auto it = m_attente.constFind(groupe);
  if (it == m_attente.cend()) return r;
  r.reserve(it->size());
  for (int i : *it) r << &m_enAttente.at(i);
  return r;
}

int ListeSocietes::NombreEnfants(const QTreeWidgetItem *groupe) const {
  if (!groupe) return 0;
  const auto it = m_attente.constFind(groupe);
  return groupe->childCount() + (it == m_attente.cend() ? 0 : int(it->size()));
}

QString ListeSocietes::clePremierEnfant(const QTreeWidgetItem *groupe) const {
  if (groupe->childCount() > 0) return Cle(groupe->child(0));
  const auto it = m_attente.constFind(groupe);
  return it == m_attente.cend() || it->isEmpty() ? QString() : m_enAttente.at(it->first()).cle;
}

void ListeSocietes::ToutDevelopper() {
  while (!m_attente.isEmpty()) {
    // A group's key is the hash's: the item itself.
    auto *groupe = const_cast<QTreeWidgetItem *>(m_attente.constBegin().key());
    if (!Developper(groupe)) m_attente.remove(groupe);
  }
}

namespace {

// A node of the tree. Its key, picture, colours and font come from the node it was made
// from, without a stored value each (50,000 items are built in one go); a value set later
// on the item (an alert mark's picture, a colour) takes their place.
// What a group of the program's own categories reads: their stored names keep their English
// words ("Corbeille Trash", "DRAG AND DROP VCARD"), the user reads French. Keys and stored
// values are left as they are.
QString texteAffiche(ArbreSocietes::Noeud &n) {
  if (n.texte.compare(n.cle, Qt::CaseInsensitive) == 0) {
    QString t = Categories::TexteCategorie(n.cle);
    if (t != n.cle) return t;
  }
  return std::move(n.texte);
}

class ItemSociete : public QTreeWidgetItem {
 public:
  ItemSociete(ArbreSocietes::Noeud &&n, const ListeSocietes *liste)
      : QTreeWidgetItem(QTreeWidgetItem::UserType),
        m_texte(texteAffiche(n)),
        m_cle(std::move(n.cle)),
        m_liste(liste),
        m_image(n.image),
        m_couleur(n.couleur),
        m_gras(n.gras),
        m_surligne(n.surligne) {}

  QVariant data(int colonne, int role) const override {
    const QVariant v = QTreeWidgetItem::data(colonne, role);
    if (v.isValid() || colonne != 0) return v;
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return m_texte;
      case Fonctionnel::RoleCleNoeud:
        return m_cle;
      case Fonctionnel::RoleImageNoeud:
        return m_image;
      case Qt::DecorationRole:
        if (m_image > 0 && m_liste) return m_liste->Image(m_image);
        return v;
      case Qt::ForegroundRole:
        if (m_couleur >= 0) return QBrush(couleurVB(m_couleur));
        return v;
      case Qt::BackgroundRole:
        if (m_surligne) return QBrush(couleurVB(ArbreSocietes::CouleurFondFiche));
        return v;
      case Qt::FontRole:
        if (m_gras && m_liste) {
          QFont gras = m_liste->font();
          gras.setBold(true);
          return gras;
        }
        return v;
      default:
        return v;
    }
  }

  void setData(int colonne, int role, const QVariant &valeur) override {
    // The text set afresh replaces the node's.
    if (colonne == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
      m_texte = valeur.toString();
    QTreeWidgetItem::setData(colonne, role, valeur);
  }

 private:
  QString m_texte;
  QString m_cle;
  const ListeSocietes *m_liste;
  int m_image;
  int m_couleur;
  bool m_gras;
  bool m_surligne;
};

}  // namespace

void ListeSocietes::Afficher(QList<ArbreSocietes::Noeud> noeuds) {
  clear();
  // A large tree's groups keep their children as nodes until they are needed.
  const bool differer = noeuds.size() >= kSeuilDeploiement;
  // Items are built apart and handed to the view in one insertion.
  QList<QTreeWidgetItem *> items(noeuds.size(), nullptr);
  QList<QTreeWidgetItem *> racines;
  QHash<int, QList<QTreeWidgetItem *>> enfants;
  // Waiting children by group: their indexes among the nodes, each list made to its size.
  QHash<int, QList<int>> attente;
  QList<int> nbEnfants(differer ? noeuds.size() : 0, 0);
  for (qsizetype i = 0; differer && i < noeuds.size(); ++i)
    if (const int p = noeuds.at(i).parent; p >= 0 && p < noeuds.size()) ++nbEnfants[p];
  for (qsizetype i = 0; i < noeuds.size(); ++i) {
    ArbreSocietes::Noeud &n = noeuds[i];
    const int parent = n.parent;
    // Two levels: a child's parent is a root, made before it. A group of one child keeps it
    // made: a large group's count stands there for its rows.
    if (differer && parent >= 0 && items.at(parent) && noeuds.at(parent).parent < 0 &&
        nbEnfants.at(parent) > 1) {
      QList<int> &liste = attente[parent];
      if (liste.isEmpty()) liste.reserve(nbEnfants.at(parent));
      liste << int(i);
      continue;
    }
    auto *item = new ItemSociete(std::move(n), this);
    items[i] = item;
    if (parent < 0)
      racines << item;
    else if (parent < items.size() && items.at(parent))
      enfants[parent] << item;
    else
      delete item;  // the parent was none of the nodes made (not given by a build)
  }
  for (auto it = enfants.cbegin(); it != enfants.cend(); ++it)
    items.at(it.key())->addChildren(it.value());
  for (auto it = attente.begin(); it != attente.end(); ++it) {
    QTreeWidgetItem *groupe = items.at(it.key());
    groupe->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_attente.insert(groupe, std::move(it.value()));
  }
  // The waiting nodes stay where the build put them (those made are left empty there).
  if (!m_attente.isEmpty()) m_enAttente = std::move(noeuds);
  addTopLevelItems(racines);
  m_indexValide = false;
}

bool ListeSocietes::Developper(QTreeWidgetItem *groupe) const {
  const auto it = m_attente.find(groupe);
  if (it == m_attente.end()) return false;
  const QList<int> indexes = std::move(it.value());
  m_attente.erase(it);
  QList<QTreeWidgetItem *> items;
  items.reserve(indexes.size());
  for (int i : indexes) items << new ItemSociete(std::move(m_enAttente[i]), this);
  if (m_attente.isEmpty()) m_enAttente.clear();
  // The index of keys, when made, takes the new items in place of being made again.
  const bool indexe = m_indexValide;
  groupe->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  groupe->addChildren(items);
  if (indexe) {
    for (QTreeWidgetItem *item : std::as_const(items))
      m_parCle.insert(ArbreSocietes::CleComparee(Cle(item)), item);
    m_indexValide = true;
  }
  return true;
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
  // The filter window's function criterion, while that window is shown.
  if (e.fonction.isEmpty()) e.fonction = FonctionFiltre();
  emit ConstructionCommencee();

  // What is shown stays until the build has read the base (Afficher empties the tree): a base
  // that cannot be reached leaves it as it was.
  Resultat avant = std::move(m_resultat);
  const Entrees entreesAvant = m_entreesConstruites;
  const qint64 finAvant = m_finJournal;
  m_resultat = Resultat();
  QWidget *fenetre = window();
  fenetre->setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (!moi) return;

  e.etape = [](Etape etape) {
    if (!accueilVisible()) return;
    LiensFenetre::InfoAccueil(
        Systeme::Libelle(QStringLiteral("Chargement des données")) +
        (etape == Etape::Donnees ? QStringLiteral(" (4a)") : QStringLiteral(" (4b)")));
  };
  e.progression = [this](int n) {
    if (accueilVisible())
      LiensFenetre::InfoAccueil(Systeme::Libelle(QStringLiteral("Chargement des sociétés")) +
                                QLatin1Char(' ') + QString::number(n));
    else
      emit NbContactsChange(QString::number(n));
  };
  hide();
  m_entreesConstruites = e;
  m_entreesConstruites.etape = nullptr;
  m_entreesConstruites.progression = nullptr;
  m_construite = true;
  // What the journal of changes holds now, this build reads.
  m_finJournal = Changements::Fin();
  m_resultat = Construire(e);
  if (m_resultat.serveurPerdu) {
    // Nothing read: the tree, its count and what it was built from stay; the journal's first
    // look once the server answers has it built again.
    m_resultat = std::move(avant);
    m_entreesConstruites = entreesAvant;
    m_finJournal = finAvant;
    show();
    fenetre->unsetCursor();
    emit NbContactsChange(legendeOccurrencesListe(m_resultat.nbOccurrences));
    return;
  }
  m_placees.clear();
  QList<ArbreSocietes::Noeud> noeuds = std::move(m_resultat.noeuds);
  m_resultat.noeuds.clear();
  const qsizetype nbNoeuds = noeuds.size();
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
  Afficher(std::move(noeuds));

  if (!r.echec.isEmpty() || r.interrompu) {
    // The build stops: the tree as it is, no count and no marks.
    show();
    fenetre->unsetCursor();
    if (!r.echec.isEmpty()) Systeme::AfficherMessage(r.echec, 0);
    return;
  }

  Systeme::LogDebug(kLieuListeSoc, QStringLiteral("tache fin"), QStringLiteral("start"));
  if (nbNoeuds < kSeuilDeploiement) {
    expandAll();
  } else if (!e.categorie.isEmpty()) {
    show();
    if (QTreeWidgetItem *n = Noeud(e.categorie.toUpper())) n->setExpanded(true);
  }
  show();
  fenetre->unsetCursor();
  emit NbContactsChange(legendeOccurrencesListe(r.nbOccurrences));
  QCoreApplication::processEvents();
  if (!moi) return;
  if (accueilVisible())
    LiensFenetre::InfoAccueil(Systeme::Libelle(QStringLiteral("Chargement des données")) +
                              QStringLiteral(" (4c)"));
  emit Construite();
  if (r.listeCategories) emit ListeCategoriesChangee(*r.listeCategories);
  Systeme::LogDebug(kLieuListeSoc, QStringLiteral("tache fin"), QStringLiteral("End"));
  Systeme::LogDebug(kLieuListeSoc, QStringLiteral("End"), QString());
}

// --- one company put in place -------------------------------------------------------------

QTreeWidgetItem *ListeSocietes::compteDuGroupe(const QString &cle) const {
  if (cle.isEmpty()) return nullptr;
  QTreeWidgetItem *groupe = Noeud(cle);
  if (!groupe || groupe->parent() || groupe->childCount() != 1) return nullptr;
  QTreeWidgetItem *compte = groupe->child(0);
  if (ArbreSocietes::CleComparee(Cle(compte)) !=
      ArbreSocietes::CleComparee(QLatin1Char('s') + Cle(groupe)))
    return nullptr;
  return compte;
}

namespace {

// A large group's count caption (" 412 Contacts") moved by `delta`.
void ajouterAuCompte(QTreeWidgetItem *compte, int delta) {
  const int n = compte->text(0).section(u' ', 1, 1).toInt() + delta;
  compte->setText(0,
                  QLatin1Char(' ') + QString::number(std::max(0, n)) + QStringLiteral(" Contacts"));
}

}  // namespace

void ListeSocietes::insererTrie(QTreeWidgetItem *groupe, QTreeWidgetItem *item,
                                const QVariantList &tri) {
  const int mode = m_entreesConstruites.mode;
  // Rows come sorted from the base, so do the nodes: a search in halves, each probe reading
  // one row by its key. A node without a row (gone meanwhile) counts as before.
  int bas = 0, haut = groupe ? groupe->childCount() : topLevelItemCount();
  while (bas < haut) {
    const int milieu = (bas + haut) / 2;
    const QTreeWidgetItem *sonde = groupe ? groupe->child(milieu) : topLevelItem(milieu);
    // A group stands where its first row does.
    const QString cleSonde = groupe ? Cle(sonde) : clePremierEnfant(sonde);
    const QVariantList t =
        cleSonde.isEmpty() ? QVariantList() : ArbreSocietes::TriDeCle(mode, cleSonde);
    if (t.isEmpty() || ArbreSocietes::ComparerTri(t, tri) <= 0)
      bas = milieu + 1;
    else
      haut = milieu;
  }
  if (groupe)
    groupe->insertChild(bas, item);
  else
    insertTopLevelItem(bas, item);
}

bool ListeSocietes::renommerCategorie(const QString &cle, bool depart) {
  QTreeWidgetItem *groupe = Noeud(cle);
  if (!groupe || groupe->parent()) return false;
  const QString actuel = Cle(groupe);
  QString libelle;
  if (depart) {
    // The caption's own spelling may be gone: the base tells which comes first now.
    if (actuel != cle) return false;
    libelle = ArbreSocietes::LibelleCategorie(cle);
  } else if (ArbreSocietes::GroupeAvant(cle, actuel)) {
    libelle = cle;
  }
  if (libelle.isEmpty() || libelle == actuel) return false;
  QTreeWidgetItem *compte = compteDuGroupe(actuel);
  // The key compares without regard to case: the index of keys holds.
  groupe->setData(0, Fonctionnel::RoleCleNoeud, libelle);
  groupe->setText(0, Categories::TexteCategorie(libelle));  // as a build shows it
  if (compte) compte->setData(0, Fonctionnel::RoleCleNoeud, QLatin1Char('s') + libelle);
  return true;
}

void ListeSocietes::PlacerSociete(qint64 num, const QVariantMap &ancienne) {
  placer(num, ancienne, nullptr);
}

void ListeSocietes::PlacerSociete(qint64 num, const QVariantMap &ancienne,
                                  const QHash<qint64, QVariantMap> &contactsAvant) {
  placer(num, ancienne, &contactsAvant);
}

void ListeSocietes::placer(qint64 num, const QVariantMap &ancienne,
                           const QHash<qint64, QVariantMap> *contactsAvant) {
  using namespace ArbreSocietes;
  if (num <= 0 || principale().Argument == QLatin1String("Auto")) return;
  if (m_enCours) {
    m_redemandee = true;  // the build under way reads it, or the one after it does
    return;
  }
  if (!m_construite || !m_resultat.echec.isEmpty() || m_resultat.interrompu) return;
  const Entrees &e = m_entreesConstruites;
  const int mode = ModeValide(e.mode);
  const bool comptage = AvecComptage(e, m_resultat.filtreEfface);
  const bool nouvelle = ancienne.isEmpty();
  const QList<Rang> rangs = RangsSociete(e, m_resultat.filtreEfface, num);
  const qint64 carte = (m_source ? m_source() : m_entrees).num;
  const bool surligne = carte != 0 && carte == num;
  QTreeWidgetItem *courant = currentItem();
  const QString cleCourant = courant ? Cle(courant) : QString();
  QList<QTreeWidgetItem *> quittes;  // groups a node left
  int ajoutes = 0;                   // rows read now less rows read before
  bool racinesChangees = false;
  // Whether a row of the company as it was would have shown, had the build read it: then,
  // read, it had a node or was counted in a large group; with neither, it was not read.
  const auto montreeAvant = [&](const Rang &r) {
    const QString categorie = ancienne.value(QStringLiteral("Categorie")).toString();
    if (!r.fonction || !Visibilite::Regle::courante().societe(
                           ancienne.value(QStringLiteral("Proprietaire")).toString(), categorie))
      return false;
    if (mode == 3) return true;  // its contacts' groups do not change with it
    const QString pays = mode == 4 ? ancienne.value(QStringLiteral("Pays")).toString() : QString();
    ArbreSocietes::Noeud n;
    n.cle = CleGroupeSociete(mode, ancienne);
    return FaconnerGroupe(n, mode, !comptage || mode == 1, e.afficherCorbeille, pays);
  };

  // A company no tree shows any more (gone from the base) loses its node, or its place in the
  // count of its large group.
  if (rangs.isEmpty() && mode != 3) {
    QTreeWidgetItem *item = Noeud(QLatin1Char('s') + QString::number(num));
    if (item && item->parent()) {
      quittes << item->parent();
      delete item;
      --ajoutes;
    } else if (QTreeWidgetItem *compte =
                   !nouvelle && comptage &&
                           (e.afficherCorbeille ||
                            !CategoriesSocietes::EstCorbeille(
                                ancienne.value(QStringLiteral("Categorie")).toString()))
                       ? compteDuGroupe(CleCompteSociete(mode, ancienne))
                       : nullptr) {
      ajouterAuCompte(compte, -1);
      --ajoutes;
    }
  }
  // In the contacts mode, the leaves of the company's contacts gone meanwhile go too.
  if (mode == 3) {
    QSet<QString> gardees;
    for (const Rang &r : rangs) gardees.insert(CleComparee(r.cleFeuille));
    const QString prefixe = CleComparee(QLatin1Char('s') + QString::number(num) + QLatin1Char(' '));
    indexer();
    // The groups where its contacts' leaves wait make them first.
    QList<QTreeWidgetItem *> groupes;
    for (auto it = m_attenteParCle.cbegin(); it != m_attenteParCle.cend(); ++it)
      if (it.key().startsWith(prefixe) && !groupes.contains(it.value())) groupes << it.value();
    for (QTreeWidgetItem *g : std::as_const(groupes)) Developper(g);
    if (!m_indexValide) indexer();
    QList<QTreeWidgetItem *> parties;
    for (auto it = m_parCle.cbegin(); it != m_parCle.cend(); ++it)
      if (it.key().startsWith(prefixe) && !gardees.contains(it.key()) && it.value()->parent())
        parties << it.value();
    QSet<QString> clesParties;
    for (QTreeWidgetItem *item : std::as_const(parties)) {
      clesParties.insert(CleComparee(Cle(item)));
      quittes << item->parent();
      delete item;
      --ajoutes;
    }
    // A contact gone from the company that had no leaf was counted in its large group.
    if (contactsAvant && comptage)
      for (auto c = contactsAvant->cbegin(); c != contactsAvant->cend(); ++c) {
        const QString feuille =
            QLatin1Char('s') + QString::number(num) + QLatin1Char(' ') + QString::number(c.key());
        if (c->isEmpty() || gardees.contains(CleComparee(feuille)) ||
            clesParties.contains(CleComparee(feuille)))
          continue;
        if (QTreeWidgetItem *compte =
                compteDuGroupe(CleCompteContact(c->value(QStringLiteral("Nom")).toString()))) {
          ajouterAuCompte(compte, -1);
          --ajoutes;
        }
      }
  }
  for (const Rang &r : rangs) {
    // Looked up before anything moves: each move outdates the index of keys.
    QTreeWidgetItem *item = Noeud(r.cleFeuille);
    if (item && !item->parent()) item = nullptr;  // a group of that key is no company
    QTreeWidgetItem *groupe = Noeud(r.cleGroupe);
    if (groupe && groupe->parent()) groupe = nullptr;
    QTreeWidgetItem *compte = r.visible ? compteDuGroupe(r.cleCompte) : nullptr;
    // Shown nowhere before, not new: the company was counted in its former large group.
    bool nouvelleLigne = nouvelle;
    QString avant = nouvelle || item || !comptage ? QString() : CleCompteSociete(mode, ancienne);
    if (contactsAvant && mode == 3) {
      // Only the contacts that changed move; a contact as it was and without a leaf is
      // counted in its large group, or hidden, as before.
      const auto c = contactsAvant->constFind(r.cleFeuille.section(u' ', 1).toLongLong());
      if (c == contactsAvant->constEnd()) {
        if (!item) continue;
      } else {
        nouvelleLigne = c->isEmpty();
        if (!nouvelleLigne && !item && comptage)
          avant = CleCompteContact(c->value(QStringLiteral("Nom")).toString());
      }
    }
    QTreeWidgetItem *compteAvant = compteDuGroupe(avant);
    if (compteAvant && compteAvant == compte) continue;  // still counted there
    if (compteAvant) ajouterAuCompte(compteAvant, -1);

    // Read before: new, no; shown or counted, yes; else no when it would have shown, and
    // otherwise (hidden by the rules then) taken as read now.
    // In the hidden trash before, it was not read (the build leaves it out).
    const bool corbeilleAvant =
        !e.afficherCorbeille &&
        CategoriesSocietes::EstCorbeille(ancienne.value(QStringLiteral("Categorie")).toString());
    const bool lueAvant =
        !nouvelleLigne && !corbeilleAvant && (item || compteAvant || (!montreeAvant(r) && r.lue));
    const bool etaitCourante = item && item == courant;
    if (item) {
      quittes << item->parent();
      item->parent()->takeChild(item->parent()->indexOfChild(item));
    }
    ajoutes += int(r.lue) - int(lueAvant);  // the count is of the rows read, shown or not
    if (!r.visible) {
      delete item;
      continue;
    }
    if (compte) {
      // A large group shows its count, not its rows.
      ajouterAuCompte(compte, 1);
      delete item;
      continue;
    }
    // A counted build names its groups by the stored value (a category as typed).
    const QString cleGroupe = comptage && CleComparee(r.cleCompte) == CleComparee(r.cleGroupe)
                                  ? r.cleCompte
                                  : r.cleGroupe;
    if (!groupe) {
      ArbreSocietes::Noeud n;
      n.cle = cleGroupe;
      n.texte = n.cle;
      if (!FaconnerGroupe(n, mode, !comptage || mode == 1, e.afficherCorbeille, r.pays)) {
        delete item;
        continue;
      }
      groupe = new ItemSociete(std::move(n), this);
      if (comptage) {
        // Counted groups come sorted; the opened large group and the groups the count makes
        // none of (the contacts whose name opens with no letter from A to Z), read with the
        // rows, after them.
        const QTreeWidgetItem *ouvert = e.groupeOuvert.isEmpty() ? nullptr : Noeud(e.groupeOuvert);
        const auto compte = [mode](const QString &cle) {
          return !ArbreSocietes::CleGroupeCompte(mode, cle).isEmpty();
        };
        const bool compteNouveau = !r.cleCompte.isEmpty();
        int i = 0;
        while (i < topLevelItemCount() && topLevelItem(i) != ouvert &&
               (!compteNouveau || (compte(Cle(topLevelItem(i))) &&
                                   !GroupeAvant(Cle(groupe), Cle(topLevelItem(i))))))
          ++i;
        insertTopLevelItem(i, groupe);
      } else {
        insererTrie(nullptr, groupe, r.tri);
      }
      racinesChangees = true;
    }
    if (!item) {
      ArbreSocietes::Noeud n;
      n.cle = r.cleFeuille;
      n.texte = r.texte;
      n.image = ImageSociete;
      n.surligne = surligne;
      item = new ItemSociete(std::move(n), this);
    } else if (item->text(0) != r.texte) {
      item->setText(0, r.texte);
    }
    insererTrie(groupe, item, r.tri);
    // A group of this one row takes its name from it, as a new group would ("Mécènes" typed
    // again as "mécènes").
    if (groupe->childCount() == 1 && Cle(groupe) != cleGroupe) {
      groupe->setData(0, Fonctionnel::RoleCleNoeud, cleGroupe);
      groupe->setText(0, Categories::TexteCategorie(cleGroupe));
      racinesChangees = true;
    }
    if (etaitCourante) {
      setCurrentItem(item);
      scrollToItem(item);
    }
  }
  // A group left without rows is no longer one.
  QList<QTreeWidgetItem *> vides;
  for (QTreeWidgetItem *g : std::as_const(quittes))
    if (g && g->childCount() == 0 && !vides.contains(g) && indexOfTopLevelItem(g) >= 0) vides << g;
  if (!vides.isEmpty()) racinesChangees = true;  // the category list loses them too
  qDeleteAll(vides);
  if (mode == 1 && comptage) {
    // A counted build captions a category by the first of its stored spellings: one that
    // comes in may come before it, and the caption's own may leave.
    const QString avant = nouvelle ? QString() : CleCompteSociete(mode, ancienne);
    bool reste = false;
    for (const Rang &r : rangs) {
      if (r.cleCompte == avant) reste = true;
      if (r.lue && r.cleCompte != avant && renommerCategorie(r.cleCompte, false))
        racinesChangees = true;
    }
    if (!avant.isEmpty() && !reste && renommerCategorie(avant, true)) racinesChangees = true;
  }
  if (ajoutes) {
    m_resultat.nbOccurrences = std::max(0, m_resultat.nbOccurrences + ajoutes);
    emit NbContactsChange(legendeOccurrencesListe(m_resultat.nbOccurrences));
  }
  // The highlighted node gone (the company deleted, or hidden in the trash): the view would
  // highlight its neighbour, another company than the one the card shows or says is gone.
  if (QTreeWidgetItem *maintenant = currentItem();
      !cleCourant.isEmpty() && maintenant && Cle(maintenant) != cleCourant) {
    setCurrentItem(nullptr);
    clearSelection();
  }
  m_placees.insert(num, LigneArbre(num, Changements::Colonnes(QStringLiteral("Societes"))));
  if (racinesChangees && m_resultat.listeCategories) {
    QStringList categories;
    for (int i = 0; i < topLevelItemCount(); ++i)
      if (Cle(topLevelItem(i)) != NonClasse()) categories << topLevelItem(i)->text(0);
    m_resultat.listeCategories = categories;
    emit ListeCategoriesChangee(categories);
  }
}

void ListeSocietes::SuivreChangements(const Changements::Lot &lot) {
  using namespace ArbreSocietes;
  if (!m_construite || principale().Argument == QLatin1String("Auto")) return;
  if (m_enCours) {
    m_redemandee = true;  // the build under way reads it, or the one after it does
    return;
  }
  if (lot.toutRelire) {
    InitListe();
    return;
  }
  const int mode = ModeValide(m_entreesConstruites.mode);
  const QStringList colonnes = Changements::Colonnes(QStringLiteral("Societes"));
  // Each company written since this tree was built, with the row the tree shows it as: the one
  // before the lot's first entry about it (none for a new company).
  QList<qint64> ordre;
  QHash<qint64, QVariantMap> avant;
  // Contacts mode: the companies whose contacts changed, each with those contacts as they were
  // (an empty row for one new to it).
  QHash<qint64, QHash<qint64, QVariantMap>> contacts;
  QList<qint64> contactsActuels;
  for (const Changements::Changement &c : lot.changements) {
    if (c.num <= m_finJournal) continue;
    if (c.table == QLatin1String("Societes")) {
      if (avant.contains(c.fiche)) continue;
      ordre << c.fiche;
      avant.insert(c.fiche, c.nature == Changements::Nature::Ajout ? QVariantMap() : c.avant);
    } else if (c.table == QLatin1String("Contacts") && mode == 3) {
      if (c.nature != Changements::Nature::Ajout) {
        auto &avantSoc = contacts[c.avant.value(QStringLiteral("NumSoc")).toLongLong()];
        if (!avantSoc.contains(c.fiche)) avantSoc.insert(c.fiche, c.avant);
      }
      if (c.nature != Changements::Nature::Suppression) contactsActuels << c.fiche;
    }
  }
  // Where the contacts written stand now: a company they joined has them new.
  for (const auto &[contact, soc] :
       SocietesDesFiches(QStringLiteral("Contacts"), contactsActuels)) {
    auto &avantSoc = contacts[soc];
    if (!avantSoc.contains(contact)) avantSoc.insert(contact, {});
  }
  if (ordre.size() + contacts.size() > kSeuilReconstruction) {
    InitListe();
    return;
  }
  QPointer<ListeSocietes> moi(this);
  for (qint64 num : std::as_const(ordre)) {
    const QVariantMap actuelle = LigneArbre(num, colonnes);
    const auto placee = m_placees.constFind(num);
    // Placed here since the build (this copy's own change): nothing more to do.
    if (placee != m_placees.constEnd() && *placee == actuelle) continue;
    QVariantMap ancienne = placee != m_placees.constEnd() ? *placee : avant.value(num);
    // A new company the tree shows already is no longer new to it.
    if (ancienne.isEmpty() && Noeud(QLatin1Char('s') + QString::number(num))) ancienne = actuelle;
    if (ancienne.isEmpty() && actuelle.isEmpty()) continue;  // made and deleted meanwhile
    PlacerSociete(num, ancienne);
    if (!moi) return;
  }
  for (auto it = contacts.cbegin(); it != contacts.cend(); ++it) {
    const qint64 soc = it.key();
    if (soc <= 0 || avant.contains(soc)) continue;
    const auto placee = m_placees.constFind(soc);
    const QVariantMap ligne = placee != m_placees.constEnd() ? *placee : LigneArbre(soc, colonnes);
    if (ligne.isEmpty()) continue;
    PlacerSociete(soc, ligne, it.value());
    if (!moi) return;
  }
}

/*
 * Serves a tree of campaign recipients to Qt views, with a check box and a colour on each node.
 * The nodes sit in one vector and refer to each other by position, which is also the internal id
 * of the model indexes; m_index finds a node by its key. ConstruireNouvelle builds categories,
 * companies and contacts from a query, ConstruireStockee a flat list from recorded events, both
 * through ajouter and inside a model reset. Cocher and Marquer then change nodes and keep
 * m_nbCoches in step.
 */
#include "campaigns/arbredestinataires.h"

#include <QColor>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

#include "campaigns/reglescampagne.h"
#include "data/sql.h"
#include "data/visibilite.h"

using namespace ReglesCampagne;

namespace {

QString arbreDestinataires_texte(const QSqlQuery &q, int i) {
  const QVariant v = q.value(i);
  return v.isNull() ? QString() : v.toString();
}

// Red is in the low byte and blue in the third: 12312063 is 0xBBDDFF and gives red 255, green 221,
// blue 187.
QColor arbreDestinataires_couleur(qint32 c) {
  return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

}  // namespace

ArbreDestinataires::ArbreDestinataires(QObject *parent) : QAbstractItemModel(parent) {}

// Sends no signal, so it has to run inside a model reset. The highlight goes too, as its old
// position would point at an unrelated node.
void ArbreDestinataires::effacer() {
  m_noeuds.clear();
  m_racines.clear();
  m_index.clear();
  m_nbDestinataires = 0;
  m_nbCoches = 0;
  m_surligne = -1;
}

void ArbreDestinataires::Vider() {
  beginResetModel();
  effacer();
  endResetModel();
}

// Returns the new node's position, or -1 when the key is already taken or the parent does not
// exist; a negative parent makes a top node. It tells the views nothing: call it inside a reset.
int ArbreDestinataires::ajouter(const QString &cle, const QString &texte, int parent,
                                qint32 couleur) {
  if (m_index.contains(cle)) return -1;
  if (parent >= int(m_noeuds.size())) return -1;
  Noeud n;
  n.cle = cle;
  n.texte = texte;
  n.parent = parent;
  n.couleur = couleur;
  const int i = int(m_noeuds.size());
  // This reference may point into an element of m_noeuds. It must be used before the push_back
  // below, which can move the whole vector and leave it dangling.
  std::vector<int> &freres = parent < 0 ? m_racines : m_noeuds[size_t(parent)].enfants;
  // The row among the siblings, kept so that indexNoeud need not search for it.
  n.rang = int(freres.size());
  freres.push_back(i);
  m_noeuds.push_back(std::move(n));
  m_index.insert(cle, i);
  return i;
}

// Rows are first read and thinned out, then turned into nodes in one pass that opens a category or
// a company when its name changes. Returns false when the query failed; the tree is then empty,
// and the reset is still closed.
bool ArbreDestinataires::ConstruireNouvelle(const Filtre &filtre, int typeModele) {
  beginResetModel();
  effacer();
  // Only the companies the user may see.
  QSqlQuery q =
      Sql::executer(RequeteContacts(FiltreDestinataires(filtre), Visibilite::Regle::courante()));
  const bool ok = q.isActive();
  // The rows first: whether a company has a named recipient is known only once all its
  // contacts are read.
  std::vector<std::pair<LigneContact, QString>> lignes;
  QSet<qint64> societesNommees;
  while (ok && q.next()) {
    LigneContact l;
    // The positions follow the column order of RequeteContacts: change both together. Column 5 is
    // not read here.
    l.categorie = arbreDestinataires_texte(q, 0);
    l.raisonSociale = arbreDestinataires_texte(q, 1);
    l.nom = arbreDestinataires_texte(q, 2);
    l.prenom = arbreDestinataires_texte(q, 3);
    l.fonction = arbreDestinataires_texte(q, 4);
    l.email = arbreDestinataires_texte(q, 6);
    l.telephone = arbreDestinataires_texte(q, 7);
    l.mobile = arbreDestinataires_texte(q, 8);
    l.adresse1 = arbreDestinataires_texte(q, 9);
    l.adresse2 = arbreDestinataires_texte(q, 10);
    l.cp = arbreDestinataires_texte(q, 11);
    l.ville = arbreDestinataires_texte(q, 12);
    l.numSoc = q.value(13).toLongLong();
    l.num = q.value(14).toLongLong();
    QString adresse = AdresseContact(l, typeModele);
    if (l.categorie == QLatin1String("Contacts PRIVES") || adresse.isEmpty()) continue;
    // Comes after the address test: a named contact without an address does not count, so the
    // unnamed contact of that company can still be reached.
    if (ContactNomme(l)) societesNommees.insert(l.numSoc);
    lignes.emplace_back(std::move(l), std::move(adresse));
  }
  // A contact without a name is reached only through a company that has no named one.
  lignes.erase(std::remove_if(lignes.begin(), lignes.end(),
                              [&societesNommees](const auto &l) {
                                return !ContactNomme(l.first) &&
                                       societesNommees.contains(l.first.numSoc);
                              }),
               lignes.end());
  // One mail per person and per address: the contact that upkeep adds under the company's
  // contact name (that name as its surname, the company's address) is the company's contact of
  // that name, reached once.
  {
    // Both lists keep the order of `lignes`, so a position returned by UnParDestinataire names the
    // same row in all three.
    QList<LigneContact> contacts;
    QStringList adresses;
    contacts.reserve(qsizetype(lignes.size()));
    for (const auto &[l, adresse] : lignes) {
      contacts << l;
      adresses << adresse;
    }
    std::vector<std::pair<LigneContact, QString>> gardees;
    // The kept rows are moved out of `lignes`, so a position must not come back twice.
    for (const int i : UnParDestinataire(contacts, adresses, typeModele))
      gardees.push_back(std::move(lignes[size_t(i)]));
    lignes = std::move(gardees);
  }

  // A value no row holds, so that the first row opens its category and company.
  const QString rien = QStringLiteral("rien du tout\x01");
  QString categoriePrec = rien, societePrec = rien, adressePrec;
  int noeudCategorie = -1, noeudSociete = -1;
  // Saves reallocations while the tree grows, with room for at least 4096 nodes.
  m_noeuds.reserve(std::max<size_t>(4096, lignes.size() * 2));
  for (const auto &[l, adresse] : lignes) {
    // Compared with the last contact added, before any node is opened, so a skipped row cannot
    // leave an empty category or company behind.
    if (adresse == adressePrec) continue;
    const QString cleCategorie = CleCategorie(l.categorie);
    if (cleCategorie != categoriePrec) {
      categoriePrec = cleCategorie;
      // Categories that sort apart but share their key in capitals share one node.
      const int existant = m_index.value(cleCategorie, -1);
      // A key found on a node that has a parent is not a category and is not reused as one.
      noeudCategorie =
          existant >= 0 && m_noeuds[size_t(existant)].parent < 0
              ? existant
              : ajouter(cleCategorie, cleCategorie, -1, CouleurCategorie(cleCategorie));
      // Forces a company node under the new category, even when the company's name is the same as
      // in the row before.
      societePrec = rien;
    }
    if (l.raisonSociale != societePrec) {
      societePrec = l.raisonSociale;
      // The category is part of the key, so one company name under two categories gives two nodes.
      const QString cle = categoriePrec + l.raisonSociale;
      const int existant = m_index.value(cle, -1);
      noeudSociete = existant >= 0
                         ? existant
                         : (noeudCategorie >= 0 ? ajouter(cle, l.raisonSociale, noeudCategorie,
                                                          CouleurCategorie(categoriePrec))
                                                : -1);
    }
    // A contact whose key is already in the tree is refused by ajouter and not counted. The colour
    // -1 leaves the view's own text colour.
    if (noeudSociete >= 0 &&
        ajouter(CleContact(l.numSoc, l.num), TexteContact(l, adresse), noeudSociete, -1) >= 0) {
      ++m_nbDestinataires;
      adressePrec = adresse;
    }
  }
  endResetModel();
  return ok;
}

// Builds one top node per event whose first line holds "Campagne", labelled with its second line.
// Returns how many count as done, or -1 when no event was read at all.
int ArbreDestinataires::ConstruireStockee(qint64 num, const QDate &jour,
                                          const QString &typeCampagne) {
  beginResetModel();
  effacer();
  QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num, NumSoc, Detail FROM Evenements"),
                                    FiltreJournal(num, jour), QStringLiteral("ORDER BY Num"));
  int realise = -1;
  const bool emailing = EstEmailing(typeCampagne);
  const bool phoning = typeCampagne == QLatin1String("Phoning");
  while (q.next()) {
    // Set by the first row read, even if that row is not kept: 0 means events without a result, -1
    // no events.
    if (realise < 0) realise = 0;
    const QString detail = q.value(2).toString();
    const QStringList lignes = detail.split(QStringLiteral("\r\n"));
    if (!lignes.first().contains(QLatin1String("Campagne"))) continue;
    const int i = ajouter(TexteSigne(q.value(0).toLongLong()) + QLatin1Char('n') +
                              TexteSigne(q.value(1).toLongLong()),
                          lignes.value(1), -1, -1);
    if (i < 0) continue;
    ++m_nbDestinataires;
    // Taken after ajouter, and valid only until the next one, which may move the nodes.
    Noeud &n = m_noeuds[size_t(i)];
    // A node starts checked; for an e-mailing, an event that counts as sent is unchecked below.
    n.coche = true;
    const QString d = detail.toLower();
    if (emailing) {
      // A failure without "réussi" stays checked and turns black (0). "Envoi réussi" goes to the
      // other branch: counted, unchecked and grey (160 in each channel).
      if ((d.contains(QLatin1String("echec")) || d.contains(QStringLiteral("occupé"))) &&
          !d.contains(QStringLiteral("réussi"))) {
        n.couleur = 0;
      } else if (d.contains(QLatin1String("envoi")) || d.contains(QLatin1String("appel"))) {
        ++realise;
        n.coche = false;
        if (d.contains(QStringLiteral("réussi"))) n.couleur = 10526880;
      }
    }
    // Both "Est intéressé" and "N'est pas intéressé" hold this word, so either answer counts as a
    // result. The node turns light grey (192 in each channel) and its check is left as it was.
    if (d.contains(QStringLiteral("intéressé")) ||
        (phoning && d.contains(QLatin1String("messagerie")))) {
      n.couleur = 12632256;
      ++realise;
    }
  }
  // The checks were set directly on the nodes, so the count has to be made again.
  recompter();
  endResetModel();
  return realise;
}

// Only nodes without children count: a checked category or company adds nothing by itself.
void ArbreDestinataires::recompter() {
  int n = 0;
  for (const Noeud &noeud : m_noeuds)
    if (noeud.coche && noeud.enfants.empty()) ++n;
  m_nbCoches = n;
}

// Gives the state to the node and to everything below it, using a stack instead of recursion. The
// nodes above keep their own state.
void ArbreDestinataires::Cocher(int i, bool coche) {
  if (i < 0 || i >= taille()) return;
  std::vector<int> pile{i};
  while (!pile.empty()) {
    const int k = pile.back();
    pile.pop_back();
    Noeud &n = m_noeuds[size_t(k)];
    n.coche = coche;
    if (!n.enfants.empty()) {
      pile.insert(pile.end(), n.enfants.begin(), n.enfants.end());
      // One signal covers all the children of a node. It goes out before their own state is set,
      // but the loop goes on to them.
      emit dataChanged(index(0, 0, indexNoeud(k)),
                       index(int(n.enfants.size()) - 1, 0, indexNoeud(k)), {Qt::CheckStateRole});
    }
  }
  const QModelIndex x = indexNoeud(i);
  emit dataChanged(x, x, {Qt::CheckStateRole});
  // Counted afresh, as a whole branch may have changed, and before the signal that carries the
  // count.
  recompter();
  emit CompteChange(m_nbCoches);
}

// Changes one node without touching its children. Unlike Cocher it does not emit CompteChange, so
// a caller that shows the count has to read it again.
void ArbreDestinataires::Marquer(int i, bool coche, qint32 couleur) {
  if (i < 0 || i >= taille()) return;
  Noeud &n = m_noeuds[size_t(i)];
  // Must compare with the old state, so it comes before the assignment. Adjusting by one avoids a
  // walk through all the nodes.
  if (n.coche != coche && n.enfants.empty()) m_nbCoches += coche ? 1 : -1;
  n.coche = coche;
  n.couleur = couleur;
  const QModelIndex x = indexNoeud(i);
  // Without a list of roles, the signal covers both the check and the colour.
  emit dataChanged(x, x);
}

// The new position is stored before the signals, so that data() already answers with it when the
// old and the new node are repainted. -1 removes the highlight.
void ArbreDestinataires::Surligner(int i) {
  const int ancien = m_surligne;
  m_surligne = i;
  for (int k : {ancien, i})
    if (k >= 0 && k < taille()) {
      const QModelIndex x = indexNoeud(k);
      emit dataChanged(x, x, {Qt::BackgroundRole});
    }
}

QModelIndex ArbreDestinataires::indexNoeud(int i) const {
  if (i < 0 || i >= taille()) return {};
  return createIndex(m_noeuds[size_t(i)].rang, 0, quintptr(i));
}

int ArbreDestinataires::noeudDe(const QModelIndex &index) const {
  return index.isValid() ? int(index.internalId()) : -1;
}

// An invalid parent stands for the invisible root, whose children are m_racines. A row out of
// range gives an invalid index.
QModelIndex ArbreDestinataires::index(int row, int column, const QModelIndex &parent) const {
  if (column != 0 || row < 0) return {};
  const std::vector<int> &freres =
      parent.isValid() ? m_noeuds[size_t(parent.internalId())].enfants : m_racines;
  if (row >= int(freres.size())) return {};
  return createIndex(row, 0, quintptr(freres[size_t(row)]));
}

// A top node has the parent -1, which indexNoeud turns into the invalid index Qt expects at that
// level.
QModelIndex ArbreDestinataires::parent(const QModelIndex &child) const {
  if (!child.isValid()) return {};
  return indexNoeud(m_noeuds[size_t(child.internalId())].parent);
}

// By Qt's convention only column 0 has children.
int ArbreDestinataires::rowCount(const QModelIndex &parent) const {
  if (parent.column() > 0) return 0;
  return int(parent.isValid() ? m_noeuds[size_t(parent.internalId())].enfants.size()
                              : m_racines.size());
}

int ArbreDestinataires::columnCount(const QModelIndex &) const {
  return 1;
}

QVariant ArbreDestinataires::data(const QModelIndex &index, int role) const {
  if (!index.isValid()) return {};
  const int i = int(index.internalId());
  const Noeud &n = m_noeuds[size_t(i)];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // A stored campaign's tree may hold its lines at the top: only the two category
      // names are read otherwise.
      return TexteCategorie(LigneAffichee(n.texte));
    case Qt::CheckStateRole:
      return n.coche ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
      // Any negative colour leaves the choice to the view, while 0 is a real black.
      return n.couleur < 0 ? QVariant() : QVariant(arbreDestinataires_couleur(n.couleur));
    case Qt::BackgroundRole:
      if (i == m_surligne) return QColor(arbreDestinataires_couleur(12312063));
      return {};
    default:
      return {};
  }
}

// Cocher sends the change signals itself, so none is added here. Any value other than Qt::Checked
// unchecks the node.
bool ArbreDestinataires::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || !m_cochable) return false;
  Cocher(int(index.internalId()), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags ArbreDestinataires::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The same switch is tested in setData, so a view offers a check box only when the change would
  // be accepted.
  if (m_cochable) f |= Qt::ItemIsUserCheckable;
  return f;
}

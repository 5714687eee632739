/*
 * Turns a tree widget into lines of text and back. Saving walks the widget into a list of nodes
 * and joins each node's fields with commas; restoring splits the lines, keeps the nodes whose
 * parent came earlier and builds the items anew. Both ways rely on the parent coming before its
 * children, and on the key held in an item data role, which links a child to its parent.
 */
#include "common/arbres.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "common/chaines.h"
#include "common/encodage.h"
#include "common/fichiers.h"
#include "common/plateforme.h"

namespace {

const QString kCrLfArbres = QStringLiteral("\r\n");

bool nomRechercheConnu(const QString &nom) {
  return nom == QLatin1String("Recherche") || nom == QLatin1String("RechercheCV") ||
         nom == QLatin1String("RechercheAO");
}

// Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023; depuisRgb takes the number apart
// again.
int versRgb(const QColor &c) {
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor depuisRgb(int v) {
  return QColor(TraitementChaines::Rouge(v), TraitementChaines::Vert(v),
                TraitementChaines::Bleu(v));
}

// A "," inside a field would cut the line: it is written "%2C" (and "%" as "%25"). Reading
// decodes only these two, so files written before read as they always did.
QString echapperChamp(const QString &t) {
  if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('%'))) return t;
  QString r = t;
  // The percent sign goes first: "a,b" must end as "a%2Cb", and the other order would make it
  // "a%252Cb", which lireChamp reads back as "a%2Cb".
  r.replace(QLatin1Char('%'), QLatin1String("%25"));
  r.replace(QLatin1Char(','), QLatin1String("%2C"));
  return r;
}

// One pass from left to right, so a decoded sign is not read again: "%252C" gives "%2C", not a
// comma. A percent sign that starts neither code is kept as it is.
QString lireChamp(const QString &t) {
  if (!t.contains(QLatin1Char('%'))) return t;
  QString r;
  r.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QStringView suite = QStringView(t).mid(i, 3);
    if (suite.compare(QLatin1String("%2C"), Qt::CaseInsensitive) == 0) {
      r += QLatin1Char(',');
      i += 2;
    } else if (suite == QLatin1String("%25")) {
      r += QLatin1Char('%');
      i += 2;
    } else {
      r += t.at(i);
    }
  }
  return r;
}

}  // namespace

namespace Fonctionnel {

QString CheminArbre(const QString &nomFichier) {
  return Plateforme::CheminDansDossier(Plateforme::DossierTemp(), nomFichier);
}

QString TexteArbre(const QList<NoeudArbre> &noeuds, const QString &texte) {
  QString r;
  if (!texte.isEmpty()) r += texte + kCrLfArbres;
  const QChar v = QLatin1Char(',');
  for (const NoeudArbre &n : noeuds) {
    r += echapperChamp(n.parent) + v + QString::number(n.enfants) + v + echapperChamp(n.cle) + v +
         echapperChamp(n.texte) + v + QString::number(n.image) + v +
         QString::number(n.couleur.value_or(0)) + v +
         (n.gras.value_or(false) ? QLatin1Char('1') : QLatin1Char('0')) + kCrLfArbres;
  }
  return r;
}

ArbreLu LireTexteArbre(const QString &contenu) {
  ArbreLu lu;
  QSet<QString> cles;
  QStringList morceaux = contenu.split(kCrLfArbres);
  // Splitting yields at least one piece, even for an empty content, so there is one to remove.
  morceaux.removeLast();  // what follows the last line end
  for (const QString &m : std::as_const(morceaux)) {
    if (m.contains(QLatin1Char(','))) {
      const QStringList champs = m.split(QLatin1Char(','));
      // Colour and bold may be missing from the line: they then stay unset and RemplirArbre leaves
      // the item's default.
      if (champs.size() < 5) continue;
      const QString parent = lireChamp(champs.at(0));
      const QString cle = lireChamp(champs.at(2));
      // A node refused for its unknown parent does not record its key, so its children are refused
      // in turn unless another node bears that key.
      if (cles.contains(cle) || (!parent.isEmpty() && !cles.contains(parent))) continue;
      NoeudArbre n;
      n.parent = parent;
      n.cle = cle;
      n.texte = lireChamp(champs.at(3));
      n.image = int(TraitementChaines::NombreEnTete(champs.at(4)));
      n.enfants = int(TraitementChaines::NombreEnTete(champs.at(1)));
      if (champs.size() > 5) n.couleur = int(TraitementChaines::NombreEnTete(champs.at(5)));
      if (champs.size() > 6) n.gras = champs.at(6) == QLatin1String("1");
      cles.insert(cle);
      lu.noeuds << n;
    } else if (m.contains(QLatin1Char(':'))) {
      const QStringList parties = m.split(QLatin1Char(':'));
      if (nomRechercheConnu(parties.at(0))) lu.recherches.insert(parties.at(0), parties.at(1));
    }
  }
  return lu;
}

QList<NoeudArbre> NoeudsDeLArbre(const QTreeWidget *arbre) {
  QList<NoeudArbre> noeuds;
  if (!arbre) return noeuds;
  // The iterator wants a non-const tree, though nothing is changed here. It visits an item before
  // its children, the order LireTexteArbre needs.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(arbre)); *it; ++it) {
    const QTreeWidgetItem *item = *it;
    NoeudArbre n;
    if (item->parent()) n.parent = item->parent()->data(0, RoleCleNoeud).toString();
    n.cle = item->data(0, RoleCleNoeud).toString();
    n.texte = item->text(0);
    n.image = item->data(0, RoleImageNoeud).toInt();
    n.enfants = item->childCount();
    // A colour of the style (no brush of its own) is written as 0.
    const QBrush brosse = item->foreground(0);
    n.couleur = brosse.style() == Qt::NoBrush ? 0 : versRgb(brosse.color());
    n.gras = item->font(0).bold();
    noeuds << n;
  }
  return noeuds;
}

// Walks the tree item by item and returns the first one with this key, or null; the tree, which
// must not be null, still owns it.
QTreeWidgetItem *NoeudParCle(const QTreeWidget *arbre, const QString &cle) {
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(arbre)); *it; ++it)
    if ((*it)->data(0, RoleCleNoeud).toString() == cle) return *it;
  return nullptr;
}

void RemplirArbre(QTreeWidget *arbre, const QList<NoeudArbre> &noeuds) {
  // Deletes the old items, so a pointer obtained earlier from NoeudParCle is no longer valid.
  arbre->clear();
  QHash<QString, QTreeWidgetItem *> parCle;
  for (const NoeudArbre &n : noeuds) {
    QTreeWidgetItem *item = nullptr;
    if (n.parent.isEmpty()) {
      item = new QTreeWidgetItem(arbre);
    } else if (QTreeWidgetItem *parent = parCle.value(n.parent)) {
      // The constructor appends the item to its parent, which then owns it.
      item = new QTreeWidgetItem(parent);
    } else {
      continue;
    }
    item->setText(0, n.texte);
    item->setData(0, RoleCleNoeud, n.cle);
    item->setData(0, RoleImageNoeud, n.image);
    if (n.couleur) item->setForeground(0, depuisRgb(*n.couleur));
    if (n.gras) {
      // The font is a copy, so it must be set back on the item to take effect.
      QFont f = item->font(0);
      f.setBold(*n.gras);
      item->setFont(0, f);
    }
    parCle.insert(n.cle, item);
  }
}

bool SauverArbre(const QTreeWidget *arbre, const QString &nomFichier, const QString &texte,
                 QString *erreur) {
  return Systeme::EcrireFichier(CheminArbre(nomFichier), TexteArbre(NoeudsDeLArbre(arbre), texte),
                                0, erreur);
}

QHash<QString, QString> RestaurerArbre(QTreeWidget *arbre, const QString &nomFichier) {
  const QString chemin = CheminArbre(nomFichier);
  // The first 200,000 bytes; a UTF-8 character cut by that limit belongs to the last,
  // incomplete line, which is left out anyway.
  const ArbreLu lu =
      LireTexteArbre(Systeme::DecoderOctets(Systeme::LireDebutFichier(chemin, 200000), true));
  if (arbre) {
    // Not drawn while it is rebuilt (the tree's own visibility is left as it was).
    arbre->setUpdatesEnabled(false);
    RemplirArbre(arbre, lu.noeuds);
    if (chemin.contains(QLatin1String("listeao.txt"))) {
      for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if (!(*it)->data(0, RoleCleNoeud).toString().startsWith(QLatin1Char('s')))
          (*it)->setExpanded(true);
    }
    arbre->setUpdatesEnabled(true);
  }
  // A null tree skips the rebuilding, but the file is still read and its search texts returned.
  return lu.recherches;
}

}  // namespace Fonctionnel

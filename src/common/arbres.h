#pragma once
// Tree state files: a screen writes the nodes of one of its trees to a small text file of
// the temporary folder when it closes and rebuilds the tree from it when it opens again.
// One extra line "Name:value" travels with the nodes and refills a search box.
//
// File: the extra line (when not empty), then one line per node, parent before child:
// parent key, number of children, key, text, image, text colour (RGB number, red in the
// lowest byte), bold (1/0), joined by "," with nothing escaped; CRLF line ends; an empty
// line at the end.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace Fonctionnel {

// Item data roles of a tree widget that carry a node's key and image number.
constexpr int RoleCleNoeud = 0x0100 + 101;    // Qt::UserRole + 101
constexpr int RoleImageNoeud = 0x0100 + 102;  // Qt::UserRole + 102

struct NoeudArbre {
  QString parent;  // empty at the top level
  QString cle;
  QString texte;
  int image = 0;
  int enfants = 0;             // written only; never read back
  std::optional<int> couleur;  // RGB number; none: the tree's default
  std::optional<bool> gras;    // none: the tree's default
  bool operator==(const NoeudArbre &) const = default;
};

struct ArbreLu {
  QList<NoeudArbre> noeuds;            // the nodes that could be added, in file order
  QHash<QString, QString> recherches;  // extra lines with a known name, by name
};

// Content of a tree state file for these nodes (before the line end EcrireFichier adds).
QString TexteArbre(const QList<NoeudArbre> &noeuds, const QString &texte);
// The nodes a file's content rebuilds: a line whose parent is not (yet) known, whose key is
// taken, or with fewer than five fields adds nothing. The last piece (after the last line
// end) is ignored, as a line cut by the read limit.
ArbreLu LireTexteArbre(const QString &contenu);

// The nodes of a tree widget, parent before child (key and image from the roles above).
QList<NoeudArbre> NoeudsDeLArbre(const QTreeWidget *arbre);
// Empties the tree and adds the nodes.
void RemplirArbre(QTreeWidget *arbre, const QList<NoeudArbre> &noeuds);
QTreeWidgetItem *NoeudParCle(const QTreeWidget *arbre, const QString &cle);

// Writes <temporary folder>/nomFichier (replacing it). False, with the reason, on failure.
bool SauverArbre(const QTreeWidget *arbre, const QString &nomFichier, const QString &texte,
                 QString *erreur = nullptr);
// Empties the tree and refills it from <temporary folder>/nomFichier (at most its first
// 200,000 bytes); a missing file leaves the tree empty. The known extra lines ("Recherche",
// "RechercheCV", "RechercheAO") are returned: the caller refills its search box with them. For
// listeao.txt, nodes whose key does not begin with "s" are expanded.
QHash<QString, QString> RestaurerArbre(QTreeWidget *arbre, const QString &nomFichier);

// Path of a tree state file.
QString CheminArbre(const QString &nomFichier);

}  // namespace Fonctionnel

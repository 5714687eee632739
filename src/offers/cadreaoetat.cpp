// The offer tree's state file listeao.txt: written when the candidate screen closes on the
// pane's default offers, read back when it loads.
#include <QAction>
#include <QFont>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>

#include "common/arbres.h"
#include "common/encodage.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/principale.h"
#include "offers/cadreao.h"
#include "offers/offre.h"

namespace {

const QString kFichierListeAO = QStringLiteral("listeao.txt");
const QString kRechercheAO = QStringLiteral("RechercheAO");

// The colour of a node as the state file writes it (red in the lowest byte).
int rgbEtat(const QColor &c) {
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor depuisRgbEtat(int rgb) {
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

bool CadreAO::EtatParDefautAO() const {
  if (!MenuAOouverts->isChecked() || !MenuAONonRepondus->isChecked() ||
      !MenuAOAttenteReponse->isChecked() || MenuAOClos->isChecked())
    return false;
  if (m_filtreAO.estVide()) return true;
  if (m_filtreAO == FiltresAO::FiltreInitial(principale().Utilisateur, ModAO::MonService()))
    return true;
  // What the reset of the pane gives: "Tous / Sans Resp." and the user's own entry, or every
  // entry when the user shows all offers.
  QStringList noms, moi;
  for (int i = 1; i < MenuAOUtilisateur.size(); ++i) {
    const QString nom = MenuAOUtilisateur.at(i)->text();
    noms << nom;
    if (nom.compare(principale().Utilisateur, Qt::CaseInsensitive) == 0) moi << nom;
  }
  return m_filtreAO == FiltresAO::FiltreUtilisateurs(true, principale().vTousAO == 1 ? noms : moi);
}

bool CadreAO::SauverListeAO() {
  if (!RechercheAO->text().isEmpty() || m_cles.isEmpty() || !EtatParDefautAO()) return false;
  QList<Fonctionnel::NoeudArbre> noeuds;
  for (QTreeWidgetItemIterator it(ListeAO); *it; ++it) {
    const QTreeWidgetItem *item = *it;
    Fonctionnel::NoeudArbre n;
    n.parent = cle(item->parent());
    n.cle = cle(item);
    n.texte = item->text(0);
    n.image = item->data(0, RoleImage).toInt();
    n.enfants = item->childCount();
    const QBrush brosse = item->foreground(0);
    n.couleur = brosse.style() == Qt::NoBrush ? 0 : rgbEtat(brosse.color());
    n.gras = item->font(0).bold();
    noeuds << n;
  }
  QString erreur;
  if (!Systeme::EcrireFichier(
          Fonctionnel::CheminArbre(kFichierListeAO),
          Fonctionnel::TexteArbre(noeuds, kRechercheAO + QLatin1Char(':') + RechercheAO->text()), 0,
          &erreur)) {
    Systeme::LogError(QStringLiteral("FormCV.Unload"), 0, erreur);
    return false;
  }
  return true;
}

bool CadreAO::RestaurerListeAO() {
  const Fonctionnel::ArbreLu lu = Fonctionnel::LireTexteArbre(Systeme::DecoderOctets(
      Systeme::LireDebutFichier(Fonctionnel::CheminArbre(kFichierListeAO), 200000), true));
  const QSignalBlocker bloque(ListeAO);
  ListeAO->setUpdatesEnabled(false);
  ListeAO->clear();
  m_cles.clear();
  for (const Fonctionnel::NoeudArbre &n : lu.noeuds) {
    ArbreAO::Noeud noeud;
    noeud.cle = n.cle;
    noeud.texte = n.texte;
    noeud.parent = n.parent;
    noeud.image = n.image;
    if (n.couleur && *n.couleur != 0) noeud.couleur = depuisRgbEtat(*n.couleur);
    QTreeWidgetItem *item = ajouter(noeud);
    if (!item) continue;
    if (n.gras && *n.gras) {
      QFont f = item->font(0);
      f.setBold(true);
      item->setFont(0, f);
    }
  }
  for (QTreeWidgetItem *item : std::as_const(m_cles))
    if (!cle(item).startsWith(QLatin1Char('s'))) item->setExpanded(true);
  ListeAO->setUpdatesEnabled(true);
  const auto recherche = lu.recherches.constFind(kRechercheAO);
  if (recherche != lu.recherches.cend()) RechercheAO->setText(*recherche);
  return !m_cles.isEmpty();
}

// The offer tree's state file listeao.txt: written when the candidate screen closes on the
// pane's default offers, read back when it loads.
#include <QAction>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>

#include "common/arbres.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/visibilite.h"
#include "offers/cadreao.h"
#include "offers/offre.h"

namespace {

const QString kFichierListeAO = QStringLiteral("listeao.txt");
const QString kRechercheAO = QStringLiteral("RechercheAO");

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
    if (Visibilite::MemeNom(nom, principale().Utilisateur)) moi << nom;
  }
  return m_filtreAO == FiltresAO::FiltreUtilisateurs(true, principale().vTousAO == 1 ? noms : moi);
}

bool CadreAO::SauverListeAO() {
  if (!RechercheAO->text().isEmpty() || m_cles.isEmpty() || !EtatParDefautAO()) return false;
  QString erreur;
  if (!Fonctionnel::SauverArbre(ListeAO, kFichierListeAO, kRechercheAO + QLatin1Char(':'),
                                &erreur)) {
    Systeme::LogError(QStringLiteral("FormCV.Unload"), 0, erreur);
    return false;
  }
  return true;
}

bool CadreAO::RestaurerListeAO() {
  const QSignalBlocker bloque(ListeAO);
  m_cles.clear();
  // The nodes with their texts, colours and bold, those whose key does not begin with "s"
  // expanded; the pane's own index and pictures follow.
  const QHash<QString, QString> recherches = Fonctionnel::RestaurerArbre(ListeAO, kFichierListeAO);
  for (QTreeWidgetItemIterator it(ListeAO); *it; ++it) {
    m_cles.insert(cle(*it), *it);
    (*it)->setIcon(0, icone((*it)->data(0, RoleImage).toInt()));
  }
  const auto recherche = recherches.constFind(kRechercheAO);
  if (recherche != recherches.cend()) RechercheAO->setText(*recherche);
  return !m_cles.isEmpty();
}

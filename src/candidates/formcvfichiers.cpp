// The candidate screen's entries on the CV files the import did not integrate ("Consulter",
// "Forcer la création", "Supprimer"), and the merge of two selected candidates. The rules
// live in FichiersNonIntegres.
#include <QAction>
#include <QFile>

#include "candidates/fichiersnonintegres.h"
#include "candidates/formcv.h"
#include "candidates/statutscv.h"
#include "candidates/voletscv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "data/droits.h"

void FormCV::brancherFichiers() {
  connect(MenuKoConsulter, &QAction::triggered, this, &FormCV::MenuKoConsulter_Click);
  connect(MenuKoForcer, &QAction::triggered, this, &FormCV::MenuKoForcer_Click);
  connect(MenuKoSupprimer, &QAction::triggered, this, &FormCV::MenuKoSupprimer_Click);
}

void FormCV::MenuKoConsulter_Click() {
  const FichiersNonIntegres::Cible c =
      FichiersNonIntegres::CibleDuNoeud(m_arbre.noeud(m_inter.CleNoeudKO));
  if (!c.valide || c.racine) return;
  EffacerPageCV();
  // A document other than a page is read into text first (a word-processor file may take a
  // moment).
  sablier(true);
  VoletsCV::AfficherFichierCarte(c.chemin);
  sablier(false);
}

void FormCV::MenuKoForcer_Click() {
  const QString cle = m_inter.CleNoeudKO;
  const FichiersNonIntegres::Cible c = FichiersNonIntegres::CibleDuNoeud(m_arbre.noeud(cle));
  if (!c.valide || c.racine) return;
  // The card lets go of the file it may be showing.
  VoletsCV::AfficherFichierCarte(QString());
  sablier(true);
  const FichiersNonIntegres::Creation r = FichiersNonIntegres::ForcerCreation(c.chemin);
  sablier(false);
  if (r.num > 0) AfficherItem(r.num);
  if (r.supprime) m_arbre.retirer(cle);
  QString texte = r.statut.isEmpty() ? QStringLiteral("Aucun candidat n'a pu être créé") : r.statut;
  if (r.num > 0 && !r.stocke)
    texte += QStringLiteral(
        "\r\nLe fichier n'a pas pu être enregistré avec le candidat : il "
        "reste dans la liste des CV non intégrés.");
  Systeme::AfficherMessage(texte);
}

void FormCV::MenuKoSupprimer_Click() {
  const QString cle = m_inter.CleNoeudKO;
  const FichiersNonIntegres::Cible c = FichiersNonIntegres::CibleDuNoeud(m_arbre.noeud(cle));
  if (!c.valide) return;
  // The card's page lets go of a file it was showing.
  VoletsCV::AfficherFichierCarte(QString());
  if (c.racine) {
    if (!FichiersNonIntegres::SupprimerDossier(c.dossier)) {
      Systeme::AfficherMessage(
          QStringLiteral("Un des fichiers à supprimer est actuellement ouvert"));
      return;
    }
  } else {
    // A file that cannot be deleted shows again at the next build.
    QFile::remove(c.chemin);
  }
  m_arbre.retirer(cle);
}

void FormCV::MenuFusionCand_Click() {
  // A merge changes both and deletes one of the two: refused before anything is asked (the
  // merge asks both rights again as it writes).
  if (QString refus;
      !Fonctionnel::ExigerDroit(1, &refus) || !Fonctionnel::ExigerDroit(13, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  const QList<qint64> nums = StatutsCV::Numeros(m_etat.SelectionCV);
  // Two different candidates: the card's candidate picked twice is one.
  if (nums.size() < 2) {
    Systeme::AfficherMessage(QStringLiteral("Pour fusionner vous devez sélectionner deux fiches"));
    return;
  }
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous la fusion des CV sélectionnés en une fiche unique ? (A ne "
                         "faire que s'il s'agit de la même personne)"),
          true) != 1)
    return;
  QWidget *fusion = Ecrans::Obtenir(QStringLiteral("FormFusion"));
  if (!fusion) return;
  fusion->setProperty("Num1", nums.at(0));
  fusion->setProperty("Num2", nums.at(1));
  fusion->setProperty("TableOri", QStringLiteral("CV"));
  QVariant accepte;
  if (Ecrans::Appeler(fusion, "configfusion", {}, &accepte) && accepte.isValid() &&
      !accepte.toBool())
    return;
  Ecrans::Devant(QStringLiteral("FormFusion"));
}

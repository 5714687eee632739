/*
 * ChargerListe records the folder shown, and Return or Enter in the search loads the current
 * folder through it.
 */
#include "messagerie/formmessagerie.h"

void FormMessagerie::ChargerListe(int dossier) { m_etat.DossierAffiche = dossier; }

bool FormMessagerie::UtilisateurSelectionne(const QString &) const { return false; }

void FormMessagerie::Recherche_KeyUp(int touche) {
  if (touche == Qt::Key_Return || touche == Qt::Key_Enter) ChargerListe(m_etat.DossierCourant);
}

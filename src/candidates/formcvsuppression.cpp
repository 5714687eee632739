// The candidate screen's deletion entries: the card's candidate or the selection, and a
// status group. The rules live in SuppressionCV.
#include "candidates/formcv.h"
#include "candidates/groupescv.h"
#include "candidates/suppressioncv.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "data/droits.h"

void FormCV::MenuSupprimerCand_Click() {
  if (m_num <= 0) {
    Systeme::PurgerCacheCV();
    Systeme::AfficherMessage(QStringLiteral("Erreur sur ce candidat"));
    return;
  }
  // No question the answer to which would be refused (the deletion refuses on its own too).
  if (QString refus; !Fonctionnel::ExigerDroit(1, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  QList<qint64> nums = SuppressionCV::NumerosSelection(m_etat.SelectionCV);
  const bool plusieurs = !nums.isEmpty();
  if (!plusieurs) nums << m_num;
  const QString question =
      plusieurs ? QStringLiteral("Confirmez-vous la suppression des CV sélectionnés ?")
                : QStringLiteral("Confirmez-vous la suppression de ce CV ?");
  if (Systeme::AfficherMessage(question, true) != 1) return;
  const SuppressionCV::Bilan b = SuppressionCV::Supprimer(nums);
  Systeme::PurgerCacheCV();
  if (!b.ok) {
    Systeme::AfficherMessage(b.erreur);
    return;
  }
  if (!b.douces.isEmpty())
    Systeme::Journaliser(plusieurs
                             ? QStringLiteral("Suppression multiple CV (%1)").arg(b.douces.size())
                             : QStringLiteral("Suppression CV %1").arg(m_num));
  EffacerPageCV();
  m_num = 0;
  m_etat.SelectionCV.clear();
  InitListeCV();
}

void FormCV::MenuSupprimerCat_Click() {
  // A group name is a status only in the status grouping.
  const QString groupe = m_inter.CleNoeudClique;
  if (m_etat.ModeTri != ArbreCV::TriStatut || groupe.isEmpty()) return;
  if (QString refus; !Fonctionnel::ExigerDroit(1, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous la suppression de tous les CV de ce groupe ?"), true) != 1)
    return;
  const SuppressionCV::Bilan b = SuppressionCV::SupprimerGroupe(groupe);
  Systeme::PurgerCacheCV();
  if (!b.ok) {
    Systeme::AfficherMessage(b.erreur);
    return;
  }
  Systeme::Journaliser(QStringLiteral("Suppression catégorie : ") + groupe);
  EffacerPageCV();
  InitListeCV();
}

#pragma once
// Candidate deletion without the window. A candidate not yet in "CV supprimés" is only given
// that status (soft); one already there is removed for good (hard) with its private company,
// contacts, events, offer links, attachments and word-index entries. Each candidate is judged
// by its own status, so a selection mixing both stages never destroys an active candidate.
// A hard deletion runs in one transaction; attachment folders go only after the commit.
#include <QList>
#include <QString>

namespace SuppressionCV {

inline const QString StatutSupprime = QStringLiteral("CV supprimés");

struct Bilan {
  bool ok = true;
  QString erreur;             // French text for the user when !ok
  QList<qint64> douces;       // given the status "CV supprimés"
  QList<qint64> definitives;  // removed for good
};

// The deletion log of the temporary folder.
QString FichierJournal();

// Both deletions need the right to delete (right 1): without it nothing changes, `ok` is false
// and `erreur` the refusal text.
// Deletes the candidates `nums`, each by its own status. Nothing changes when a step fails.
// The candidates removed for good leave the word index (the candidate writer).
Bilan Supprimer(const QList<qint64> &nums);

// Deletes a status group: a status other than "CV supprimés" moves all its candidates there;
// "CV supprimés" removes all its candidates for good (finance rows included; they leave the
// word index too).
Bilan SupprimerGroupe(const QString &statut);

// The numbers of a selection text ("10234 10240 "), duplicates and non-numbers dropped.
QList<qint64> NumerosSelection(const QString &selection);

}  // namespace SuppressionCV

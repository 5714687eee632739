#pragma once
// "Supprimer" of the company menu without its window: companies go to the trash (category
// "Corbeille Trash"); companies already there are deleted for good with their contacts,
// events and finance lines, and described in the deletion journal.
//
// Only a company found in the trash is ever deleted for good, whatever the company on the card:
// with the card's company in the trash, the selected companies still outside it are moved to
// the trash. Candidates' private companies (category "CANDIDATS", reachable in the contacts
// mode) are left alone. Each company deleted for good is one transaction (its row read again
// inside it), and its journal block is written only once that transaction is committed.
// Candidates, job offers, mails, documents and attachment folders of a deleted company stay.
#include <QList>
#include <QString>
#include <QStringList>

namespace SuppressionSocietes {

// What the command was asked on: the card and the selection as the screen holds them.
struct Demande {
  qint64 num = 0;          // the number of the company on the card (0: none)
  QString categorieFiche;  // the card's category
  QString raisonSociale;   // the card's company name
  QString selection;       // the screen's SelectionMultiple
  QString utilisateur;     // Principale.Utilisateur
};

enum class Voie {
  Aucune,      // no company on the card: nothing happens, no question
  Corbeille,   // the card's company is outside the trash: move to the trash
  Definitive,  // the card's company is in the trash: delete the trash's companies for good
};
Voie Choisir(const Demande &d);

// The question asked before anything changes (empty for Voie::Aucune).
QString Question(const Demande &d);

struct Resultat {
  QList<qint64> corbeille;    // moved to the trash
  QList<qint64> supprimees;   // deleted for good, in order
  QList<qint64> ignorees;     // candidates' private companies, left alone
  QList<qint64> absentes;     // no row any more (deleted meanwhile)
  QStringList echecs;         // one French line per company that could not be handled
  QStringList journalEchecs;  // deletion journal blocks that could not be written
  QString refus;              // the user may not delete (right 1): nothing was touched
  bool ok() const { return refus.isEmpty() && echecs.isEmpty() && journalEchecs.isEmpty(); }
  // What to tell the user when something failed (empty when all went well).
  QString message() const;
};

// Runs the command once its question was answered "Ok". Writes the activity journal, the
// status line and the deletion journal as it goes. Without the right to delete (right 1)
// nothing is touched and `refus` holds the refusal text.
Resultat Executer(const Demande &d);

// One company's block of the deletion journal, without its final line end: its line, an empty
// line, then, when it had contacts, "Contacts supprimés :" and one line per contact (title,
// surname, first name, function, telephone, mobile, remarks).
QString Bloc(const QVariantMap &societe, const QList<QVariantMap> &contacts,
             const QString &utilisateur);

}  // namespace SuppressionSocietes

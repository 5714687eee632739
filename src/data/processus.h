#pragma once
// What every folder needs of the automatic processes before their own folder is built:
// the fixed trigger, task and finance-document lists (their order gives the stored numbers
// and their wording is copied into event rows), the firing of a trigger, and the
// deferred-write journal of synchronised bases.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/avis.h"
#include "common/operation.h"

namespace ModProcessus {

// Trigger numbers (Processus.Declencheur).
enum Declencheur : int {
  ReceptionEmail = 0,
  EmissionEmailModele = 1,
  AppelIdentifie = 2,
  PassageCategorie = 3,
  DateAnniversaireClient = 4,
  CreationElementFinancier = 5,
  SaisieRapide = 6,
  PassageStatutCandidat = 7,
};

// Principale.ListeDeclencheurs, Principale.ListeTaches, Principale.ListeTypeDoc: fixed.
const QStringList &ListeDeclencheurs();
const QStringList &ListeTaches();
const QStringList &ListeTypeDoc();
// The label of trigger / task `numero`, or the empty text outside the list.
QString LibelleDeclencheur(int numero);
QString LibelleTache(int numero);
// The number of an exact (case-sensitive) label, -1 when none matches.
int NumeroDeclencheur(const QString &libelle);
int NumeroTache(const QString &libelle);

// Fires trigger `declencheur` for company `numSoc` (and contact `numContact`, 0 when
// unknown): plans the tasks of the active processes whose parameter matches `valeur` (the
// mail subject, template name, category, document type, typed event text or candidate
// status). Bound by the processes folder at start-up; unbound it does nothing.
extern Operation<void(int declencheur, qint64 numSoc, qint64 numContact, const QString &valeur)>
    LancerProcessus;

// --- alerts of a process to its users (tasks 0 and 1) ----------------------------------------
// An alert is a task row of its own, dated when it falls due: "Processus (PRCn) (TRC0)" (to the
// user the row belongs to) or "(TRC1)" (to every user), its task line, then its message after
// MarqueMessageAlerte(). Whichever copy planned or runs the process (the hidden "Auto" copy,
// another user's), the alert waits there until the interactive copy of each user it names shows
// it in front and marks it shown for that user (MarqueAlerteRemise).
QString MarqueMessageAlerte();  // "Message : "
// "Alerte remise à <user> le": the line written once the alert was shown to that user.
QString MarqueAlerteRemise(const QString &utilisateur);
// How far back a user's copy looks for alerts not yet shown to him: 30 days (an alert planned
// for a user away for a while waits for his next start).
inline constexpr int kJoursAlertesEnAttente = 30;
struct AlerteEnAttente {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString detail;     // the row as read
  QString message;    // the process's message
  QString societe;    // the company's name, empty when none
  bool tous = false;  // for every user (task 1)
};
// The alerts due for `utilisateur` at `maintenant` and not yet shown to him, oldest first.
// `ok` false when the base could not be read.
QList<AlerteEnAttente> AlertesEnAttente(const QString &utilisateur, const QDateTime &maintenant,
                                        bool *ok = nullptr);
// Marks the alert shown to `utilisateur` at `maintenant` (an alert to one user is then done:
// "Tâche exécutée le"), only if its row still reads as it was read: false when another copy
// of that user showed it first, or the row changed or went (then it is not shown here).
bool MarquerAlerteRemise(const AlerteEnAttente &alerte, const QString &utilisateur,
                         const QDateTime &maintenant);

// Appends "table;num;nature;date heure;utilisateur" to PJ/MajClient.txt of the base folder
// when this computer works in synchronised mode, else to PJ/MajMaitre.txt when it is the
// master of a synchronised base, else writes nothing. `nature` is "C" (created) or "M"
// (modified). A failure comes back with "Problème de mise à jour en écriture différée" for the
// caller to show; the caller's save goes on.
Systeme::Avis JournaliserEcritureDifferee(const QString &table, qint64 num, const QString &nature);
// The journal file the next line would go to, or the empty text when none is written.
QString FichierEcritureDifferee();

}  // namespace ModProcessus

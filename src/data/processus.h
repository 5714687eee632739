#pragma once
// What every folder needs of the automatic processes before their own folder is built:
// the fixed trigger, task and finance-document lists (their order gives the stored numbers
// and their wording is copied into event rows), the firing of a trigger, and the
// deferred-write journal of synchronised bases.
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/avis.h"
#include "common/filtre.h"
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

// --- whose rights a planned task uses ----------------------------------------------------
// A mail, category or print task's row carries the line "Au nom de : <user>": the user whose
// rights and visibility the task runs with (the process's Processus.Utilisateur when it was
// planned). Users read it as information; only the planner writes it. The events' writer
// refuses any other write that would give a row such a line, change it or take it away (a
// user's edit, an appended line, a row typed whole), so that no text a user may edit decides
// whose rights a task uses; the planner neutralises the same words inside the texts it copies
// into a row (a process's parameters), and the row's first such line is the one that counts.
QString DebutMandat();  // "Au nom de : "
// The user the first mandate line of `detail` names; empty when it names none.
QString MandatDeTache(const QString &detail);
// `texte` with every line that would read as a mandate line made plain text (a blank before
// it), for the texts the planner copies into a task's row.
QString SansMandat(const QString &texte);
// Whether that write of an event's Detail keeps its mandate as it stands (`avant`: the row's
// text before; an empty one for a new row): true inside the planner's writing
// (EcritureDuPlanificateur), or when the first mandate line names the same user before and
// after. False: the writer writes nothing and says RefusMandat().
bool MandatInchange(const QString &avant, const QString &apres);
// The writers' check (data/ecriture.h, Sql::inserer and Sql::modifier) before they write `detail`
// (Evenements.Detail; an invalid value when they write no Detail) on table `table`: on the new
// row (`lignes` empty) or on the rows of `lignes` as they stand (read on `db`). False, logged,
// when the write would give a row a mandate line, change or remove one (MandatInchange).
bool MandatsGardes(const QSqlDatabase &db, const QString &table, const QVariant &detail,
                   const Filtre &lignes = Filtre());
// "Le nom de l'utilisateur pour lequel une tâche de processus agit (ligne « Au nom de : ») n'est
// écrit que par le planificateur des processus : la modification n'a pas été enregistrée."
QString RefusMandat();
// The planner's own writing of task rows (the rows it plans, and the same rows copied whole
// from another base by the synchronisation, under right 11): while it lasts, on this thread,
// the writer lets a row carry its mandate line.
class EcritureDuPlanificateur {
 public:
  EcritureDuPlanificateur();
  ~EcritureDuPlanificateur();
  EcritureDuPlanificateur(const EcritureDuPlanificateur &) = delete;
  EcritureDuPlanificateur &operator=(const EcritureDuPlanificateur &) = delete;
};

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

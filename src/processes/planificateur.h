#pragma once
// Planning the processes of a trigger for one company: ModProcessus::LancerProcessus.
//
// For each active process of the trigger whose parameter matches the event, the alert
// window shows the process and its tasks (and asks for consent when the process wants it);
// then one header row and one dated row per task go into the event journal, together.
// Alerts due at once go to the users' message log too; every alert (at once or later) is a task
// row the interactive copy of each user it names shows in front (data/processus.h); mail,
// category and print tasks due at once are run at the end of the call.
//
// The call's company, contact and value are its arguments, copied when it starts. A trigger
// fired while a call waits for a confirmation is planned after that call, never inside it.
// In a copy without a shown main window ("Auto"), a process that asks for a confirmation is
// only logged: nobody could answer.
#include <QList>
#include <QString>

#include "common/avis.h"

namespace ModProcessus {

// What one call did.
struct BilanPlanification {
  QList<qint64> entetes;       // Num of the header rows written, in order
  bool refuse = false;         // "Annuler" ended the call
  bool tachesLancees = false;  // the due tasks were run at the end
};

// `poursuivre` is the question of a failed mail task (ExecuterTaches).
BilanPlanification PlanifierProcessus(int declencheur, qint64 numSoc, qint64 numContact,
                                      const QString &valeur, const Systeme::Question &poursuivre);

struct Tache;
// The text of an alert task (0: to the user of parameter 1, 1: to every user): the message
// typed in the process (parameter 2, on one line) with, in brackets, the trigger's label and
// value; the label and value alone when no message was typed; the named user's initials and
// ", " in front for task 0. Empty for another task.
QString TexteAlerte(const Tache &t, const QString &libelleDeclencheur, const QString &valeur);

// Whether process `param` (trigger `declencheur`) matches the event's value.
bool Correspond(int declencheur, const QString &param, const QString &valeur);

// The header row's text (its lines joined by CR LF).
QString TexteEntete(qint64 numEntete, const QString &description, int declencheur,
                    const QString &valeur, int joursMaximum, const QString &utilisateur,
                    qint64 numContact);

// Whether a call is under way (a confirmation may be waited for).
bool PlanificationEnCours();

}  // namespace ModProcessus

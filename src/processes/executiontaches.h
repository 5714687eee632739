#pragma once
// Running the due process tasks: ModProcessus::ExecuterTachesProcessus.
//
// The task rows of yesterday and today that the planner wrote and that bear no done mark:
// a mail from a template (task 4), a category change (task 5), a template printed (task 6).
// Reminders are left to people, alerts (tasks 0 and 1) to the interactive copy of each user they
// name, which shows them in front (data/processus.h: AlertesEnAttente). Each task is carried out
// once, whatever the number of copies running at the same time on the base: a copy first claims the
// row by a conditional update (the text it read gets a claim line), acts, then writes the done mark
// in place of its claim. A claim left by a copy that stopped on the way is taken over after
// DelaiReservationMinutes().
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

#include "common/avis.h"

namespace ModProcessus {

// What a run did.
struct BilanExecution {
  int lignes = 0;           // rows read (task rows or not)
  int executees = 0;        // tasks marked done (with or without error)
  int enErreur = 0;         // of which marked with error
  bool interrompu = false;  // "Annuler" to "Poursuivre le processus ?"
  // Why the first task in error failed, when known ("aucune imprimante n'est installée sur ce
  // poste"); the task's row says it after its mark, and the run's account after its count.
  QString premiereCause;
};

// When a mail task fails in the interactive copy, `poursuivre` is asked "Poursuivre le
// processus ?"; no (or no question) stops the run and leaves that row as it was. The "Auto"
// copy asks nothing.
BilanExecution ExecuterTaches(const Systeme::Question &poursuivre);
// The entry the "Auto" copy and the planner call; it notes what it did in the run's account.
void ExecuterTachesProcessus(const Systeme::Question &poursuivre);

// The line of an alert's task row that holds its message: MarqueMessageAlerte(), in
// data/processus.h.

// The done marks.
QString MarqueExecutee();  // "Tâche exécutée le"
// A mail task whose mail was handed to the desktop mail client: done (not taken again), its
// send left to the user.
QString MarqueRemiseClient();    // "Tâche exécutée : e-mail remis au client de messagerie, ..."
QString MarqueErreur();          // "Tâche exécutée avec erreur le"
QString MarqueModeleManquant();  // "Tâche exécutée avec erreur (Modele manquant) le"
// The civility a company's main contact name gives: "Madame", "Monsieur", or empty when the
// first word is shorter than three letters or there is none.
QString Civilite(const QString &nomContact);

// The line of a mail, category or print task's row that names the user it acts for (the
// process's Utilisateur when it was planned): "Au nom de : " and his name. The task is done with
// his rights and sees only what he may see (Portail::ActeurDelegue), in the "Auto" copy as in a
// user's; a row without that line (planned before, or from a process no one saved since) acts
// as the copy that runs it. Only the planner writes that line (ModProcessus::MandatDeTache in
// data/processus.h: the events' writer refuses any other write that adds, changes or removes
// it), so that editing the row's text changes nothing of whose rights the task uses.
QString DebutMandant();
// That user as the row's first mandate line names him, empty when it names none.
QString Mandant(const QString &detail);

// The claim line's beginning, and how long a claim holds.
QString DebutReservation();  // "Tâche en cours d'exécution le"
int DelaiReservationMinutes();

// The printer of the print task: by default the system's default printer (none: the task is
// marked with error, and its reason). Tests give a PDF printer.
using FabriqueImprimante = std::function<std::unique_ptr<QPrinter>()>;
void DefinirImprimante(FabriqueImprimante fabrique);
// How long a page may take to load, then to print: 30 s each by default.
void DefinirDelaiImpression(int ms);

}  // namespace ModProcessus

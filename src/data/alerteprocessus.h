#pragma once
// The alert window as the automatic processes reach it. The window lives in a higher folder,
// which binds these operations at start-up; a process only needs what is declared here.
//
// A run: OuvrirAlerteProcessus(heading, body, tasks); with confirmation,
// AttendreReponseProcess() (nothing runs on after "N"); then RemplacerTacheAlerte for each
// task done, and FermerAlerteProcessus() (or TerminerAlerteProcessus() for the usual ending).
#include <QString>
#include <QStringList>

#include "common/operation.h"

namespace ModProcessus {

// Principale.ReponseProcess: the answer to a process confirmation in the alert window: empty
// while pending, "O" (confirmed) or "N" (refused, or the window closed without an answer).
// Not saved; empty at start.
QString &ReponseProcess();

// The two headings a process writes: "Processus automatique soumis à confirmation" (shows
// "Valider" and "Annuler") or "Processus automatique".
QString EnteteAlerteProcessus(bool confirmation);
// " Planification/exécution réalisée. ": what replaces a task line once done.
QString TacheRealisee();

// Empties ReponseProcess(), opens the alert window (an e-mail or reminder alert on
// display goes back to the window's queue, so nothing is lost) and shows `entete`, `corps`
// and one line per task, the last one selected.
extern Operation<void(const QString &entete, const QString &corps, const QStringList &taches)>
    OuvrirAlerteProcessus;
// Replaces task line `ligne` (from 0); nothing when the window or the line is gone.
extern Operation<void(int ligne, const QString &texte)> RemplacerTacheAlerte;
// Waits, letting events run, until the confirmation is answered; returns ReponseProcess(): "O"
// after "Valider", "N" after "Annuler", after a close without an answer or when the program ends.
// Unbound (no window to answer in): "N".
extern Operation<QString()> AttendreReponseProcess;
// Closes the window after a process, or shows the next queued alert when there is one.
extern Operation<void()> FermerAlerteProcessus;
// The usual ending, without waiting: each task line becomes TacheRealisee() in turn, 800 ms
// apart, then 1,000 ms later FermerAlerteProcessus.
extern Operation<void()> TerminerAlerteProcessus;

}  // namespace ModProcessus

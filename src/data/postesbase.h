#pragma once
// The computers that have a local base open. A local base (Quelvar.dat) is shared safely by
// the copies of one computer only (the interactive copy, "Auto", several sessions): SQLite's
// WAL mode keeps the index of its log in memory that the copies of one computer share, and
// copies on two computers reaching the file through a network share cannot share it; they
// would read and write over each other. Several computers share a MariaDB base instead.
//
// So each copy that opens a local base leaves a mark in the folder Quelvar.postes beside it
// (one small file per copy: computer and process), refreshed every minute while the copy
// works and removed when it ends. A copy that finds the fresh mark of another computer
// refuses the base with a message; a mark that was not refreshed for kFraicheurSecondes (a
// computer that crashed) does not count. Marks are compared by their file times, which one
// file system stamps for both computers, so the computers' clocks do not matter.
#include <QString>

namespace PostesBase {

constexpr int kFraicheurSecondes = 180;

// This copy's mark made or refreshed in the base folder `dossier`; the other computer whose
// copy holds that base (its freshest mark), empty when there is none.
QString AutreOrdinateur(const QString &dossier);
// Refreshes this copy's mark when a minute has passed since the last time (each use of the
// base calls it).
void Entretenir();
// Removes this copy's mark (the base closed).
void Retirer();

// What the user is told when another computer holds the base.
QString MessageRefus(const QString &ordinateur);

// The folder of the marks of the base folder `dossier`, and the name of this copy's mark.
QString DossierMarques(const QString &dossier);
QString NomMarque();

}  // namespace PostesBase

#pragma once
// A local base shared by the accounts of one computer. The computer's administrator gives the
// base folder to a group the accounts belong to, group-writable and with the set-group-id bit
// (README, "Plusieurs comptes sur un même poste"). In such a folder every copy makes what it
// writes writable by that group: the files and folders it creates (its file creation mask
// lets the group write), the base file and the journal files SQLite makes beside it (SQLite
// gives them the base file's mode), and the files of the base it made before the folder was
// shared. Files kept private on purpose (owner-only, such as the connection files that hold a
// password) stay private.
#include <QString>

namespace Partage {

// Whether `dossier` (or, while it does not exist, its nearest existing parent) is a folder
// shared by a group: set-group-id and group-writable.
bool DossierPartage(const QString &dossier);

// When `dossier` is shared: the group may write what this copy creates from now on, and the
// files and folders of this account under `dossier` that the group may read become
// group-writable and the folder's group's (a folder also set-group-id). Returns whether the
// folder is shared. Nothing changes for a folder of one account.
bool Regler(const QString &dossier);

// Why this account cannot write the base of `dossier` (the folder or its base file is
// another account's and not shared with it), with the step that shares it; empty when it can
// write them, or when they are not there.
QString RaisonLectureSeule(const QString &dossier, const QString &fichierBase);

}  // namespace Partage

#pragma once
// Where the program keeps its files and who runs it, on Linux.
#include <QString>

namespace Plateforme {

// Private temporary folder of this user: $TAMSROW_TEMP when set, else
// <system temp>/tamsrow-<uid>, created with mode 0700. Files shared between the
// copies of one user (progress file, signal files, send requests) live here.
QString DossierTemp();

// The common application-data folder: $TAMSROW_DATA when set, else the generic data
// location. The program's own folder is TamsrowV5 under it (DossierTamsrowV5).
QString DossierDonnees();
QString DossierTamsrowV5();

// Folder of the running executable (the program folder), and the shipped data beside it
// ($TAMSROW_SHARE when set).
QString DossierProgramme();
QString DossierPartage();

// Account name from the system's user database (not $USER), host name, and session
// name ("Console" on the local machine, else "RDP-Tcp" like a remote session).
QString NomUtilisateur();
QString NomOrdinateur();
QString NomSession();

}  // namespace Plateforme

#pragma once
// Where the program keeps its files and who runs it, on Linux.
#include <QString>

namespace Plateforme {

// Private temporary folder of this user: $TAMSROW_TEMP when set, else
// <system temp>/tamsrow-<uid>, created with mode 0700. Files shared between the
// copies of one user (progress file, signal files, send requests) live here.
QString DossierTemp();

// The folder a CV document that was not integrated is set aside in: `nom` ("Illisibles": no
// readable text, neither CV nor letter, a duplicate; "ErreurInt": a write the base refused)
// under PJ of the base folder, beside the queue PJ/CVaIntegrer, where every user of the base
// and every later run find it (a restart keeps it). The private temporary folder only while no
// base folder is known.
QString DossierCVMisDeCote(const QString &nom);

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

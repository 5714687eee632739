#pragma once
// Passwords and tokens (mail servers, FTP, MySQL, Google) live here, never in the shared base,
// a log or a settings text: one file readable by its owner only, in the user's configuration
// folder (under $TAMSROW_DATA when it is set, so tests stay in their own folders).
#include <QString>
#include <QStringList>

namespace Secrets {

// The value stored under `cle`; empty when there is none.
QString Lire(const QString &cle);
// Stores `valeur` under `cle` (an empty value removes the key). False when the file cannot be
// written (the error is logged without the value).
bool Ecrire(const QString &cle, const QString &valeur);
bool Supprimer(const QString &cle);
QStringList Cles();
// Path of the store.
QString Fichier();

}  // namespace Secrets

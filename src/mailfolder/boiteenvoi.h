#pragma once
// Outgoing mail of the local mail folder: each message is one .eml file in its Outbox,
// which the user's mail program sends or opens.
#include <QByteArray>
#include <QString>

namespace Outlook {

// Writes `eml` (a complete message) as a new file of DossierEnvoi(), whole or not at all,
// under a name no other message has. Returns its path; empty when the folder is not
// Disponible() or the file cannot be written (`erreur` then says why, in French).
QString DeposerEnvoi(const QByteArray &eml, QString *erreur = nullptr);

}  // namespace Outlook

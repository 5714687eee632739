#pragma once
// The recipient entry of a mail written to a contact ("Prénom Nom<adresse>"), the same from
// every window that opens the composer on a contact or a candidate.
#include <QString>
#include <QVariantMap>

namespace Destinataires {

// "Prénom Nom<adresse>" from a contact's first name, surname and address; a name left blank
// is left out without a stray blank. The names are one display name whatever they hold: a
// name with a separator or an "@" is quoted ("\"Dupont, Jean\"<j@x.fr>"), its quotes, angle
// brackets and control characters become blanks, so that the entry never reads as two
// recipients.
QString Entree(const QString &prenom, const QString &nom, const QString &email);
// The same from a row of Contacts (its columns Prenom, Nom and Email).
QString DuContact(const QVariantMap &contact);

}  // namespace Destinataires

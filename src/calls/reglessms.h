#pragma once
// The SMS window's rules, apart from its widgets: the addressee's mobile, the gateway's
// address and subject built from the settings' templates, the sender, the character counter
// and the filing of a sent text as one event of the contact's company.
#include <QString>

namespace ReglesSMS {

// The addressee as the window needs it.
struct Contact {
  bool trouve = false;
  qint64 numSoc = 0;
  QString nom, prenom;
  QString mobile;  // compact form ("0612345678"), empty when the contact has none
};

// The mobile of a contact row: its Mobile in export form without blanks; when that is empty,
// its Telephone the same way, but only when it holds "336" (a French mobile stored as the
// main phone). Empty when neither serves.
QString MobileCompact(const QString &mobile, const QString &telephone);
// Reads contact `numContact` (a number as text); trouve false when no row bears it.
Contact LireContact(qint64 numContact);
// The window's caption once the contact is known: "Envoi SMS à Prenom Nom (0612345678)".
QString Titre(const Contact &contact);

// A gateway template with its codes replaced: "#mobile#" by the compact mobile,
// "#mobileint#" by its international digits ("0033612345678"), "#mobileint2#" by "+" and the
// same without "00" ("+33612345678"). A template without codes is returned unchanged.
QString Remplacer(const QString &modele, const QString &mobile);

// "Caractères restants : 140", or "Caractères restants :-5" past 160 characters.
QString Compteur(const QString &message);

// The sender: the user's name as a proper name directly followed by "<address>", the user's
// own address first, else the company's; empty when neither is set.
QString Expediteur(const QString &utilisateur, const QString &monEmail,
                   const QString &emailSociete);

// The event's text: "Envoi SMS ", CR LF, the message as typed; a text only handed to the
// desktop mail client (its user sends it there, or gives it up) says so on the first line.
QString Detail(const QString &message, bool remisAuClient = false);
// Files a sent text on company `numSoc` for the current user at the current time. The new
// event's number; 0 with `erreur` filled when the base refused.
qint64 Classer(qint64 numSoc, const QString &message, QString *erreur = nullptr,
               bool remisAuClient = false);

}  // namespace ReglesSMS

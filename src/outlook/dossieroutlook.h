#pragma once
// The local folder that stands in for the desktop mail program's store: contacts as vCard
// files, received and outgoing mail as .eml files, the calendar as iCalendar files.
//
//   <dossier>/Contacts/*.vcf
//   <dossier>/Inbox/*.eml
//   <dossier>/Outbox/*.eml
//   <dossier>/Calendar/*.ics
//
// The folder is the personal setting "DossierOutlook". A folder that is not set, missing or
// unreadable means "Outlook is absent": callers skip their Outlook step as they would on a
// computer without it. The operations on the files live beside this header.
#include <QString>

namespace Outlook {

// The setting's key in the personal half of the settings record.
QString CleReglage();

// The folder the setting names ("~/" read as the home folder), or the empty text.
QString Dossier();
// Sub-folders of the layout under Dossier() (empty texts when no folder is set).
QString DossierContacts();
QString DossierReception();   // Inbox
QString DossierEnvoi();       // Outbox
QString DossierCalendrier();  // Calendar

// Whether the folder is usable: set, existing, a folder, readable and searchable. Every
// "is Outlook there" question of the program goes through this one test.
bool Disponible();
// Why Disponible() is false, in French for a message or the log; empty when it is true.
QString RaisonIndisponible();

// Creates the missing sub-folders of the layout before a write. False (nothing created)
// when the folder is not Disponible() or a sub-folder cannot be made.
bool PreparerDossiers();

}  // namespace Outlook

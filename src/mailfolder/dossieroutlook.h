#pragma once
// The local folder that stands in for the desktop mail program's store: contacts as vCard
// files, received and outgoing mail as .eml files, the calendar as iCalendar files.
//
//   <dossier>/Contacts/*.vcf        one card per contact, the default contacts folder; each
//                                   sub-folder is another contacts folder ("PickFolder": a
//                                   folder dialog inside Contacts/)
//   <dossier>/Inbox/*.eml           the inbox, one received mail per file (another folder of
//                                   mail: "PickFolder", a folder dialog inside <dossier>)
//   <dossier>/Outbox/*.eml          mail handed to the user's mail program
//   <dossier>/Calendrier/*.ics      the default calendar, one appointment per file (its UID is
//                                   the entry identifier)
//
// The folder is the personal setting "DossierOutlook". A folder that is not set, missing or
// unreadable means "Outlook is absent" ("Outlook missing"): callers skip their Outlook step as
// they would on a computer without it, and never take an unreadable folder for an empty one.
//
// How each property the program reads stands in the files:
//
// Contact (vCard 2.1 to 4.0, read by the program's vCard reader; imports/contactsoutlook.h)
//   FullName                 FN
//   LastName, FirstName,     N: family name, given name, additional names, honorific prefix
//   MiddleName, Title
//   CompanyName              ORG, first component
//   JobTitle                 TITLE
//   body (notes)             NOTE
//   Categories               CATEGORIES
//   Email1/2/3Address        the first three EMAIL lines, in file order
//   WebPage                  URL
//   Business/Home address    ADR with TYPE WORK / HOME (street, postcode, locality, country)
//   Business, Home, Mobile,  TEL with TYPE WORK (or none), HOME, CELL, FAX, ASSISTANT
//   Fax, Assistant telephone
//   CreationTime             the file's modification time
//   UserProperties 1 to 6    X-PROPRIETE-UTILISATEUR;NAME=<name>:<value>, in file order
//   LastNameAndFirstName     N's family name, a blank, its given and additional names
//
// Appointment (iCalendar, read and written with libical; rdvoutlook.h)
//   EntryID                  UID
//   Start                    DTSTART (floating local time when written here)
//   Duration / End           DURATION (written here), or DTEND
//   Subject, Body, Location  SUMMARY, DESCRIPTION, LOCATION
//   Categories               CATEGORIES
//   Sensitivity              CLASS (PRIVATE = 2, private)
//   IsRecurring, occurrences RRULE, RDATE, EXDATE, RECURRENCE-ID (walked by libical)
//   RequiredAttendees        ATTENDEE lines: each CN, else its address, joined by "; "
//
// Received mail (.eml; boitereception.h)
//   a MailItem               any .eml but a delivery report (Content-Type multipart/report)
//                            or a meeting request (text/calendar)
//   ReceivedTime             the file's modification time (orders the inbox)
//   SentOn                   the Date header, read whatever the locale
//   SenderEmailAddress,      the From header's mailbox (its address only when it holds "@")
//   SenderName
//   Sender.GetContact        the contact of Contacts/ whose name is the sender's name
//   Subject, To, CC, BCC,    the mail itself, read whole by the received-mail store
//   Body, HTMLBody, Attachments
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
QString DossierCalendrier();  // Calendrier

// Whether the folder is usable: set, existing, a folder, readable and searchable. Every
// "is Outlook there" question of the program goes through this one test.
bool Disponible();
// Why Disponible() is false, in French for a message or the log; empty when it is true.
QString RaisonIndisponible();
// The same for a folder typed but not yet kept (the settings window refuses what the runs
// would refuse), and the path such a text names.
QString RaisonIndisponible(const QString &texte);
QString CheminDossier(const QString &texte);

// Creates the missing sub-folders of the layout before a write. False (nothing created)
// when the folder is not Disponible() or a sub-folder cannot be made.
bool PreparerDossiers();

}  // namespace Outlook

#pragma once
// LireMailsOutlook: the mails received in the local mail folder during the last few days,
// handed one by one, oldest first, to the received-mail store (the same one the POP3
// retrieval uses), then the integration run and the candidates of received mail.
//
// How a mail of the folder stands for a received mail:
//   ReceivedTime  the .eml file's modification time (orders the folder, newest first)
//   SentOn        its "Date" header (RFC 5322, any sending program's form, read the same
//                 whatever the locale), in local time; else, as every reader of mail, the date
//                 its top "Received" header ends with; a mail with neither takes its
//                 ReceivedTime
//   SenderEmailAddress  the address of the From header's mailbox when it holds an "@",
//                 else empty
//   SenderName    the display name of that mailbox, or the From text when it has none
//   Sender.GetContact   the contact of the contacts folder (Contacts/ and its sub-folders)
//                 whose name is the sender's name: when SenderEmailAddress is empty, the
//                 mail is stored with that contact's first address and its name (last name
//                 then first name) as its From header
//   the rest      (subject, To, Cc, Bcc, bodies, attachments) travels inside the .eml
//                 itself: the store loads the file whole, so attachments are never written
//                 out to any folder by this reading.
//
// The counting pass reads the header block of each file only; the store reads the whole
// file of the mails inside the window. Nothing in the mail folder is changed, moved or marked.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"

namespace Outlook {

struct MailBoite {
  QString chemin;
  QDateTime recu;        // ReceivedTime
  QDateTime envoi;       // SentOn
  bool courrier = true;  // a mail item (false: a delivery report or a meeting request)
};

// Whether a header block is a mail item: not a delivery report (Content-Type
// multipart/report) nor a meeting request (text/calendar), which both passes pass over.
bool EstCourrierEntetes(const QByteArray &entetes);

// The header block of a mail file (up to its first empty line; the whole file when it has
// none), read by pieces, 256 KB at most; empty when the file cannot be read.
QByteArray EntetesFichier(const QString &chemin);

// The SentOn of a header block (the bytes before the first empty line; folded lines
// allowed): its Date header read as a date in local time, else the date its top Received
// header ends with; invalid when neither reads as a date.
QDateTime DateEnvoiEntetes(const QByteArray &entetes);

// The .eml files of `dossier` (not its sub-folders), newest received first (same time: by
// name). Reads each file's header block only. Empty when the folder cannot be read.
QList<MailBoite> MailsBoite(const QString &dossier);

// The counting pass over `mails` (newest first) for the window that starts on `debut`:
// the mails sent on or after `debut`, and the position of the last of them (-1 when none).
// Mails sent more than 10 days before `debut` make a run of old mails; 26 in a row since
// the last mail inside the window end the pass; mails sent less long before leave the run as
// it is. Items that are no mail items count for nothing.
struct ComptageBoite {
  int dansFenetre = 0;
  int derniere = -1;
};
// `trace` (when given) hears the position of each mail item the pass examines.
ComptageBoite CompterMailsBoite(const QList<MailBoite> &mails, const QDate &debut,
                                const std::function<void(int position)> &trace = {});

// The mails to hand to the store, oldest first: those of positions 0..derniere that lie
// inside the window.
QList<MailBoite> MailsAAnalyser(const QList<MailBoite> &mails, const QDate &debut);

// The sender of a header block: the address of the From mailbox ("" when it holds no "@")
// and its display name (the From text when it has none).
struct ExpediteurBoite {
  QString adresse, nom;
};
ExpediteurBoite ExpediteurEntetes(const QByteArray &entetes);

// The mail of `chemin` as the store takes it: the file's bytes, its From header rewritten
// from the contact ContactExpediteurBoite finds when the sender has a name and no address.
// Empty when the file cannot be read.
QByteArray MimeMailBoite(const QString &chemin);

// What a run tells its caller; each may be empty.
struct SuiviBoite {
  std::function<void(const QString &)> Info;    // "Récupération mails n/total"
  std::function<void(const QString &)> Statut;  // status strip ("" empties it)
  std::function<bool()> Arret;                  // true: stop before the next mail
};

// The folder "dossier" names: "Défaut" and "Boîte de réception" give the inbox; "" gives
// the inbox when the main window is hidden; anything else lets the user pick a folder
// (ChoixDossierBoite) inside the local mail folder. Empty when the pick is cancelled or lies
// outside it, and in the "Auto" copy instead of the pick (no dialog waits there for nobody).
QString DossierBoite(const QString &dossier);
// The folder picker the shell binds (the folder dialog, starting in the mail folder; tests
// bind their own). It returns "" on cancel.
extern Operation<QString()> ChoixDossierBoite;

// ModOutlook.LireMailsOutlook. Outlook missing: nothing runs and it fails; in the "Auto" copy
// with one line " : Erreur Outlook " + the reason in the progress file and no message, else
// with the message "Erreur GET objet : " + the reason, which the caller shows at once in the
// box with "Ok" and "Annuler" (its answer changes nothing), as the program always did.
Systeme::Avis LireMailsOutlook(int jours, const QString &dossier, const SuiviBoite &suivi = {});

// Bound at start-up to the received-mail store: stores the mail `mime` (read from `chemin`,
// MimeMailBoite) like a POP3 mail (origin "", its duplicate test included).
extern Operation<void(const QString &chemin, const QByteArray &mime)> AnalyserMailBoite;
// Bound to the contacts folder: the contact named `nom` (its first address and its name,
// last name first); false when none is.
extern Operation<bool(const QString &nom, ExpediteurBoite *contact)> ContactExpediteurBoite;
// Bound to FormRecupMails.MAJbaseCourrier.
extern Operation<void()> MAJbaseCourrierBoite;
// Bound to the candidates of received mail (the form that suits the base).
extern Operation<void()> IntegrationCVBoite;

}  // namespace Outlook

#pragma once
// The POP3 retrieval (FormRecupMails.LireMails) as rules without widgets: one session on the
// user's mailbox, its UIDLs listed, the newest mail the base already knows found, every mail
// after it fetched and handed to the received-mail store (StockMails::AnalyserDonnees). On a
// mailbox the base knows nothing of, mails older than 31 days are passed over and their UIDLs
// remembered in a file of the temporary folder, so that a first run does not take in the
// whole history. The mailbox is only read: nothing is ever deleted on the server.
//
// The network work runs on worker threads (relevepop3.h); the run waits for each step in a
// local event loop, so the window stays responsive and the "Auto" copy's timers keep running.
// One run at a time per copy: a second LireMails while one runs is refused. Annuler() stops a
// run between two steps (and the transfer in hand).
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"
#include "mail/relevepop3.h"

namespace RecupMails {

// The integration run of received mail: provided by the integration folder, bound in the
// shell's binding list. The callers of the retrieval run it right after LireMails.
extern Operation<void()> MAJbaseCourrier;

// What the window shares with a run: its two boxes (the server and port in use) and the size
// of the mail in hand (0 outside a run). vPop3SSL is principale().vPop3SSL.
struct EtatRecup {
  QString POP3;
  QString PortPOP;
  qint64 TailleMessage = 0;
};

// How a run ended.
enum class FinLecture {
  Refusee,       // another run was in progress
  Tunnel,        // the tunnel's server did not answer
  Session,       // the session could not be opened
  Echec,         // a failure after the session opened
  PasDeMail,     // empty mailbox
  PasDeNouveau,  // nothing after the newest known mail
  Terminee,      // the chosen mails were examined
  Interrompue    // Annuler()
};

struct BilanLecture {
  FinLecture fin = FinLecture::Refusee;
  int examines = 0;  // mails examined
  int transmis = 0;  // mails handed to the store
  int stockes = 0;   // of which stored
  int ignores = 0;   // passed over by the first scan
  Systeme::Avis avis;  // a failure's message, for the caller to show when the run returns
};

// FormRecupMails.LireMails on the window's state. The status texts go to the status line in
// the interactive copy; a failure's message comes back in the result's `avis`, which every
// caller shows (Systeme::Afficher: a message box that never blocks in the "Auto" copy). What
// the run tells without stopping (a failed save of the settings, a mail's part not stored) goes
// through `annonce` when it happens, to the error log when it is empty.
BilanLecture LireMails(EtatRecup &etat, const Systeme::Annonce &annonce = {});
// A run on the record's settings alone, as the "Auto" copy, the mailbox and the main window's
// caption start it; the integration (MAJbaseCourrier) is the caller's next step.
BilanLecture LireMails(const Systeme::Annonce &annonce = {});
bool LectureEnCours();
void AnnulerLecture();

// FormRecupMails.LireNbMails: the count of the mailbox named by the boxes (no tunnel step);
// -1 when it cannot be known.
int LireNbMails(const EtatRecup &etat);

// The settings' test of a mailbox: logs in and counts. The count, or -1 with the reason in
// `erreur` (French, without the password).
int VerifierPop3(const Releve::ReglagesPop3 &reglages, QString *erreur = nullptr);
// The connection settings of the record (server, port, SSL, login and password from the
// Secrets store) as a run uses them, before any tunnel step.
Releve::ReglagesPop3 ReglagesEnCours();

// --- pieces of the run, tested on their own ---------------------------------------------------
// The mailbox key: login, "#", server.
QString CleBoite(const QString &login, const QString &serveur);
// The session log and the UIDL file of a mailbox key, in the private temporary folder.
QString FichierSession(const QString &cle);
QString FichierUidls(const QString &cle);
// The address the program keeps for a local TLS tunnel, when a tunnel configuration beside
// the program names the server it forwards to.
inline constexpr const char *kAdresseTunnel = "127.0.0.1";
// The server a run, and the settings' test, connect to for the typed server and port: the
// same server, or for the tunnel's address the remote server its configuration names, over
// TLS (`parTunnel`). Without such a configuration 127.0.0.1 is a server of this computer,
// read directly, as the sending does.
struct ServeurLecture {
  bool parTunnel = false;
  QString hote, port;
};
ServeurLecture ServeurDeLecture(const QString &hote, const QString &port);
// The tunnel configuration beside the program, and the remote server and port its section
// for `portLocal` names (false: none found).
QString FichierTunnel();
bool LireTunnel(const QString &texte, const QString &portLocal, QString *serveur, QString *port);
// The position of the newest mail of `uidls` that `connus` holds (stored UIDLs, cut to the
// stored width), -1 when none.
int PlusRecentConnu(const QStringList &uidls, const QSet<QString> &connus);
// The same from the UIDL file's text: its first line that the list holds.
int PlusRecentDuFichier(const QStringList &uidls, const QString &fichier);

}  // namespace RecupMails

#pragma once
// What a copy started with an argument does: the unattended "Auto" run, "Import", "Envoi"
// and a document path. Each mode runs once, to its end, and ticks the quit flag; the main
// timer ends the process on its next tick.
//
// The work itself belongs to later folders (mail, processes, CV import, maintenance...),
// which this folder cannot link: they register their operations here at start-up
// (Modes::operations()). An operation that nobody registered is a step that does nothing;
// its progress line is written all the same.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/filtre.h"

namespace Modes {

// Which mode a command line selects (compared case-sensitively on the whole text).
enum class Mode {
  Interactif,  // no argument, or a text that is none of the others
  Auto,
  Import,
  Envoi,
  Document  // an argument naming an existing file
};
Mode ModeDe(const QString &argument);
// True for the modes that do one job and quit (every mode but the interactive copy).
bool EstModeCommande(Mode mode);
bool EstCopieCommande();  // for principale().Argument

// One mail to send, as the "Envoi" request describes it.
struct Mail {
  QString de, a, objet;
  QString pieceJointe;  // full path in the private temporary folder, or empty
  QString corpsHtml;
  QString corpsTexte;
};

// Operations of other folders. Each may be left empty.
struct Operations {
  // "Auto"
  std::function<void()> LireMails;  // POP3 retrieval
  std::function<void(int jours, const QString &dossier)> LireMailsOutlook;
  std::function<void()> SynchroAgendaOutlook;
  std::function<void()> MAJbaseCourrier;  // received-mail processing
  std::function<void()> ExecuterTachesProcessus;
  std::function<void()> IntegrationCVparEmail;
  std::function<void()> IntegrationCVparEmailAdo;
  std::function<void()> EpurationMails;
  std::function<bool()> BaseAvecCV;   // default: CV table exists
  std::function<void()> InitListeCV;  // rebuild the candidate list
  std::function<void()> MaintenanceLourde;
  std::function<void()> AfficherAlerte;
  std::function<void()> IntegrationCVpourSynchro;
  std::function<void()> FermerAssistantImport;
  // "Import": opens the assistant (it stays loaded while shown), then today's candidates.
  std::function<void()> AfficherAssistantImport;
  std::function<void()> MenuCVJour;
  // A document path.
  std::function<void(const QString &chemin)> IntegrerCV;
  // "Envoi": true when the mail left.
  std::function<bool(const Mail &mail)> EnvoyerMail;
  // The main timer's candidate refresh: the list filtered on `filtre` (today's candidates).
  std::function<void(const Filtre &filtre)> RechargerListeCV;
  // Start-up: the previous version's data location, and whether documents can be read
  // through the word processor.
  std::function<QString()> CheminAncienneVersion;
  std::function<bool()> VerifierWord;
  // The opening of the interactive copy (after the common start).
  std::function<void()> OuvrirCopieInteractive;
};
Operations &operations();
// Forgets every registered operation (tests).
void ReinitialiserOperations();

// --- progress file of the "Auto" run ----------------------------------------------------
QString FichierSuivi();  // SuiviProcessVyn.txt in the private temporary folder
// Rewrites the file: "Process lancé depuis le poste de <user>", an empty line, then
// the first step line " : Lancement du processus".
bool DebuterSuivi();
// Appends "<dd/MM/yyyy> <HH:mm:ss>" + `etape` (a text beginning " : ").
bool EcrireSuivi(const QString &etape);
QString LigneSuivi(const QString &etape);

// --- the modes ----------------------------------------------------------------------------
// Runs the mode that `argument` selects. Returns false for the interactive copy (nothing
// run), true when a mode ran; the quit flag is ticked then.
bool Executer(const QString &argument);

void ExecuterAuto();
void ExecuterImport();
void ExecuterEnvoi();
void ExecuterDocument(const QString &chemin);

// Maintenance witness PJ/TemoinMaintenance.txt of the base folder, and whether the heavy
// maintenance is due: fewer than 50 users listed, and the witness missing or last written
// more than 20 days before today.
QString FichierTemoinMaintenance();
bool MaintenanceDue();

// --- "Envoi" files ---------------------------------------------------------------------
QString FichierDemandeEnvoi();  // MessageAEnvoyer.txt in the private temporary folder
QString FichierReponseEnvoi();  // MessageEnvoye.txt

struct Demande {
  bool valide = false;        // at least five fields
  bool pieceRefusee = false;  // the attachment named a path outside the temporary folder
  Mail mail;
};
// Reads a request text: fields split at ";", "$pv$" of the body turned back into ";",
// the attachment made a path in the temporary folder.
Demande LireDemande(const QString &texte);
// Words of the answer file.
QString TexteReponse(bool envoye);

// The condition (without "where") of the candidates integrated today: those of the user's
// service with an event of the user today, when a service is set, else the user's own; and
// those integrated by the system.
Filtre FiltreCVDuJour(const QString &service, const QString &utilisateur);

// A setting of the settings record as its text ("0"/"1" for check boxes): the personal
// half first, then the shared one.
QString Reglage(const QString &cle);
bool ReglageCoche(const QString &cle);

}  // namespace Modes

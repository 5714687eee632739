#pragma once
// What a copy started with an argument does: the unattended "Auto" run, "Import", "Envoi"
// and a document path. Each mode runs once, to its end, and ticks the quit flag; the main
// timer ends the process on its next tick.
//
// A document path goes straight to the CV engine (imports/assistimport.h). The "Auto" run's
// steps are the table Modes::operations(), which the start-up binding list fills with the
// engines themselves (mail, processes, CV import, maintenance...) and tests fill with their
// own, to follow the order and the account of a run. A step nobody bound does nothing
// (logged); its progress line is written all the same.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/filtre.h"
#include "common/operation.h"
#include "imports/assistimport.h"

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

// Operations of other folders, bound by the start-up binding list (shell/liaisons.cpp); an
// unbound step is logged and skipped.
struct Operations {
  // "Auto"
  Operation<void()> LireMails{"Modes::LireMails"};  // POP3 retrieval
  Operation<void(int jours, const QString &dossier)> LireMailsOutlook{"Modes::LireMailsOutlook"};
  Operation<void()> SynchroAgendaOutlook{"Modes::SynchroAgendaOutlook"};
  Operation<void()> MAJbaseCourrier{"Modes::MAJbaseCourrier"};  // received-mail processing
  Operation<void()> ExecuterTachesProcessus{"Modes::ExecuterTachesProcessus"};
  Operation<void()> IntegrationCVparEmail{"Modes::IntegrationCVparEmail"};
  Operation<void()> IntegrationCVparEmailAdo{"Modes::IntegrationCVparEmailAdo"};
  Operation<void()> EpurationMails{"Modes::EpurationMails"};
  Operation<bool()> BaseAvecCV{"Modes::BaseAvecCV"};    // unbound: the CV table exists
  Operation<void()> InitListeCV{"Modes::InitListeCV"};  // rebuild the candidate list
  Operation<void()> MaintenanceLourde{"Modes::MaintenanceLourde"};
  Operation<void()> AfficherAlerte{"Modes::AfficherAlerte"};
  // The processes' alerts owed to the user, raised at once (alerts/affichagealertes.h).
  Operation<void()> AlertesProcessus{"Modes::AlertesProcessus"};
  Operation<void()> IntegrationCVpourSynchro{"Modes::IntegrationCVpourSynchro"};
  // "Envoi": true when the mail left.
  Operation<bool(const Mail &mail)> EnvoyerMail{"Modes::EnvoyerMail"};
  // The main timer's candidate refresh: the list filtered on `filtre` (today's candidates).
  Operation<void(const Filtre &filtre)> RechargerListeCV{"Modes::RechargerListeCV"};
  // Start-up: the previous version's data location, and whether documents can be read
  // through the word processor.
  Operation<QString()> CheminAncienneVersion{"Modes::CheminAncienneVersion"};
  Operation<bool()> VerifierWord{"Modes::VerifierWord"};
  // The opening of the interactive copy (after the common start).
  Operation<void()> OuvrirCopieInteractive{"Modes::OuvrirCopieInteractive"};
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
// The program's exit status once a mode ran: 1 when a step of the "Auto" run failed, else 0.
int CodeSortie();
void FixerCodeSortie(int code);
// "Import": the assistant, then today's candidates on the candidate screen once it is closed.
// Started from a copy whose main window is shown, the assistant stays above that window.
void ExecuterImport();
// Starts the "Import" copy for the main window `mere` (may be null): its native id goes in the
// copy's environment. False when the program could not be started.
bool LancerImport(const QString &programme, QWidget *mere);
// Makes `w` a tool window of the window whose native id `LancerImport` handed down, when there
// is one and the display knows it (an X server); whether it did.
bool TenirAuDessusDeLaMere(QWidget *w);
void ExecuterEnvoi();
// A document path: the CV integrated unseen; its outcome comes back (the candidate in
// NumCandidat, why nothing was read in Erreur, which the error log gets too).
AssistImport::Resultat ExecuterDocument(const QString &chemin);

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

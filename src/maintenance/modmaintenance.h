#pragma once
// Upkeep of the shared base: the heavy clean-up (run by the "Auto" copy at most once in 20
// days and from the settings window), the purge of received mail (every "Auto" run), the
// re-linking of candidates' CV documents and the removal of duplicate contacts and events
// (settings window commands).
//
// Every pass shows its progress on the splash screen's line while it is shown, else on the
// status line (which an "Auto" copy leaves empty); none asks anything except where said.
#include <QList>
#include <QString>

#include "common/avis.h"

namespace ModMaintenance {

// --- heavy clean-up ------------------------------------------------------------------------
// What a step changed: its text ("3 site(s) web sans « http:// »"), the rows it changed, and
// whether it stopped on a failure.
struct Changement {
  QString texte;
  int nombre = 0;
  bool echec = false;
};
// The nine steps below, in this order, whatever happens in any of them; the text of each
// step is shown before it runs and cleared after the last. The steps that changed rows or
// failed, in order; an unattended run's account gets the same.
QList<Changement> MaintenanceLourde();
// The changes told to the user: "Données modifiées :" and one line each, or that nothing
// needed a change; a failed step adds a line.
QString TexteChangements(const QList<Changement> &changements);
// The same on one line for an unattended run's account ("données modifiées : 3 site(s)… ;
// 1 tâche(s)…", or that nothing needed a change); the failures are noted apart.
QString LigneChangements(const QList<Changement> &changements);

// Each step answers false when one of its statements failed (it stopped there; what it
// changed before stays), and adds the rows it changed to `*n` when given. Only
// MaintenanceLourde and the tests call them.
bool SupprimerHTTP(int *n = nullptr);           // web sites: "http://" removed, lower case
bool CreerContactsSoc(int *n = nullptr);        // a contact for a company's contact name
bool SupprimerLiensInutiles(int *n = nullptr);  // candidate-offer links without a category
bool CreerURL(int *n = nullptr);                // web site from a company's e-mail domain
bool DaterTachesAnciennes(int *n = nullptr);    // undated tasks over 90 days get their date
bool SupprimerEspacesNom(int *n = nullptr);     // a leading blank off names; future dates
bool CreerContactsManquants(int *n = nullptr);  // a contact and a private company per candidate
// A candidate's own company ("CANDIDATS") without owner takes its candidate's, so that it is
// seen by whoever sees the candidate (Visibilite).
bool ProprietairesSocietesCandidats(int *n = nullptr);
bool CreerContactsPrincipaux(int *n = nullptr);  // a main contact for a company's own address

// --- mail purge ------------------------------------------------------------------------------
// Junk mail and newsletters after 6 days and every message after 35 on a local base; every
// message after 35 days from today's midnight on a MySQL base (with its PjMails rows when
// attachments are kept there); raw mail files of PJ/Emails older than 35 days from today's
// midnight, by their last-write time.
void EpurationMails();

// --- candidates' documents re-linked ---------------------------------------------------------
// normal false is the fast mode ("Mode rapide"): private companies' folders holding fewer
// than two files are passed over. Documents kept in the base (a MySQL base whose attachments
// setting is empty or holds "(MySQL)") that name another company's candidate's CV file are
// dropped, unless a candidate of their own company names it too. Files are copied to that
// candidate's folder; the original goes only when the destination holds the same bytes.
// The documents put back (files copied, rows dropped), -1 when the base could not be read.
int RattrapagePJ(bool normal);

// --- duplicates ------------------------------------------------------------------------------
// Duplicate contacts, then duplicate events of the last 30 days; when there are none of those,
// asks `etendre` whether to scan every event (no question: not scanned). A success with the
// text to show (none when there is nothing to tell), such as "3 enregistrement(s)
// supprimé(s)"; a failure (a read or a deletion the base refused, then rolled back) names its
// cause and stops there.
// `supprimes` (if given) receives the rows deleted, contacts and events together.
Systeme::Avis SupprimerDoublons(const Systeme::Question &etendre, qint64 *supprimes = nullptr);

// --- what the settings window calls -----------------------------------------------------------
// Commands on the whole base: each needs right 11 (CommandesBase::Permises; refused, nothing is
// asked or changed and the answer is the refusal text), asks its confirmation through
// `confirmer` and does nothing without it, and writes one line in the activity journal.
// "Maintenance sur les données de la base": runs the clean-up; a success whose message tells
// what it changed, a failure without message when not confirmed.
Systeme::Avis CommandeMaintenance(const Systeme::Question &confirmer);
// The click on the settings window's title: the clean-up at once, nothing asked or told (a user
// without the right: nothing done, the refusal as its answer). Ok, without message, when it ran.
Systeme::Avis CommandeMaintenanceDirecte();
// "Rattrapage PJ": the right button asks for the fast mode, any other for the normal one.
// Ok when it ran, its message telling how many documents were put back.
Systeme::Avis CommandeRattrapagePJ(bool boutonDroit, const Systeme::Question &confirmer);
// "Dédoublonner les évènements": runs (the same question may extend it to every event); a
// success whose message is the result text, which the window shows even when empty; a
// failure when not confirmed.
Systeme::Avis CommandeDoublons(const Systeme::Question &confirmer);

// --- progress ------------------------------------------------------------------------------
// `texte` on the splash screen's line when it is shown, else on the status line.
void Annoncer(const QString &texte);
// The end of a pass: `accueil` on the splash screen when shown, else `statut` on the status
// line.
void AnnoncerFin(const QString &accueil, const QString &statut);

}  // namespace ModMaintenance

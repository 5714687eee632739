#pragma once
// The writes of governed records that no right of the acting user governs: each is the
// by-product of an action that really happened (a mail sent, a call made...) or the user's
// own settings. This is the one list of them; a write that is none of these asks the right of
// the table of rights (data/portail.h).
//
//   Portail::SousProduitEnCours journal(Portail::SousProduit::JournalEnvoi);
//   Fiches::Evenements().inserer(...);  // the journal line of the mail just sent
#include <QString>

namespace Portail {

enum class SousProduit {
  // The start of a user's work: his own row and the shared row created or stamped, the
  // default templates of a new base installed once.
  DebutDeTravail,
  // The user's own settings and the shared settings written back (data/utilisateurs.h).
  Reglages,
  // The journal line of a mail, a letter, a text or a fax sent, on its company or candidate,
  // and the copy of what was sent among the company's documents.
  JournalEnvoi,
  // The journal line of a call made or received by the modem or the call window.
  JournalAppel,
  // A campaign's counters and journal lines as its mails, letters or calls go out.
  SuiviCampagne,
  // The mark on a process's alert row that it was shown to a user (and, for his own alert,
  // done), written as the alert is shown.
  AlerteRemise,
};

// The name of `s` (for the log and the tripwire's report).
QString NomSousProduit(SousProduit s);

}  // namespace Portail

#pragma once
// The Outlook calendar synchronisation: the current user's planned events of the coming month
// sent to the local calendar folder as appointments and linked to them (the "(OTL<uid>)"
// mark of Detail), then the appointments of the same window brought into the events, as new
// events or as start corrections of the events already linked.
//
// The calendar folder ("Calendrier" of the local mail folder) is made by the user's own run
// (the settings link) when the local folder exists without it; that run marks no event gone.
// A local folder or calendar folder that is not set, missing or unreadable means "Outlook is
// absent": the run returns at once, with the reason, and no event is touched (never marked
// gone because its file could not be seen).
#include <QString>

namespace SynchroOutlook {

struct BilanSynchroOutlook {
  bool outlookAbsent = false;
  QString raison;     // why the calendar could not be used (French)
  int envoyes = 0;    // appointments written for unlinked events
  int supprimes = 0;  // linked events whose appointment is gone, marked "DELETED"
  int importes = 0;   // appointments brought in as new events
  int deplaces = 0;   // linked events whose start was taken from their appointment
};

// ModOutlook.SynchroAgendaOutlook. `calendrierParDefaut`: the settings link, the user's own
// asking (it may make the calendar folder).
BilanSynchroOutlook SynchroAgendaOutlook(bool calendrierParDefaut = false);
// What a run did, in French: the calendar folder and the counts, or why it could not run.
QString TexteBilan(const BilanSynchroOutlook &b);

}  // namespace SynchroOutlook

#pragma once
// Rules of the quick entry under the company card's follow-up, without a window: the
// registration of a contact to a collective event and the side-by-side width of the company
// screen beside the action list. The panel (suivisociete.h) runs them.
#include <QString>

namespace SaisieRapide {

// The collective event's text as a registration carries it: from 18 characters after
// "vous avez écrit" (a quick-entry heading) when it holds it, then only what precedes its
// first CR LF when that comes after the 10th character.
QString TexteCollectifCourt(const QString &texte);

enum class Inscription {
  Faite,              // both rows written
  SansDroit,          // right 2 missing (the user was told)
  EvenementSupprime,  // the collective event is gone (told; the menu reloaded)
  SansContact,        // no such contact: nothing written
  Echec,              // a write failed: nothing written (the user was told)
};
// Registers contact `numContact` to collective event `numEvt` for company `numSoc` named
// `raisonSociale`: one more "Participant : " line in the collective event, and an event of the
// company dated on its day, "Inscription de <contact> à :" and its shortened text. Needs right
// 2; both rows are written in one transaction.
Inscription InscrireCollectif(qint64 numContact, qint64 numEvt, qint64 numSoc,
                              const QString &raisonSociale);

// Width of the company screen beside the action list (twips): the main window's width less the
// list's, less 200.
int LargeurCoteACote(int largeurPrincipale, int largeurListe);

}  // namespace SaisieRapide

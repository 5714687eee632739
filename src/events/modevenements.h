#pragma once
// The shared operations on events: the quick entry of a typed French sentence, the one
// delete and the one done of every screen, and the event card's two buttons built on them.
// After its work each operation brings the views that are shown up to date, through the
// screen registry (a refresh never loads a screen and a failing one is passed over):
//
//   FormProspect       property Num (text); InitSuivi(), SupprAlerte(qint64)
//   FormJourCalendrier property Dt (dd/MM/yyyy); ActualiserActions()
//   FormListeActions   ActualiserJour(QDate), ActualiserTout(), ActualiserTaches2030()
//   FormNewCal         MajEvt(qint64)
//   FormCV             property NumSoc (company row of the candidate shown), LibelleFree
//                      (captions of the free fields), Free4 (text); AfficherSuiviCV()
//   FormAction         property Utilisateur (owner chosen on the card); hidden by a delete
//
// The company list's pictures, the Outlook copy and the automatic processes go through the
// operations declared below and in data/processus.h.
#include <QDate>
#include <QIcon>
#include <QString>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace ModEvenements {

// --- the right -------------------------------------------------------------------------
// Whether the current user may create and change events (right 2; the hidden "Auto" copy
// may): checked by every save of an event the user edits or marks done (the quick entry, the
// card's save, MarquerRealise, a move on the agenda), whichever screen offers it. Without it
// `erreur` (if given) receives the refusal text and the caller writes nothing.
bool ExigerDroitEvenements(QString *erreur = nullptr);

// --- quick entry ------------------------------------------------------------------------
// Stores the event a sentence describes and refreshes the views. `numSoc`: the company, 0 to
// find it in the text, -1 for none. `dateTexte`: the day (dd/MM/yyyy) to use when the
// sentence names no hour, "" when the caller has none.
// Returns the new event's number; 0 when nothing was stored (no right, or the row could not
// be written: its message says why and no view is touched), so the caller keeps the text.
// A stored event may come with a notice for the user: a Saturday or a Sunday named in the
// text, and the Monday the action went to. The caller shows the message as soon as it returns.
Systeme::AvisValeur<qint64> CreerEvenementAction(const QString &texte, qint64 numSoc,
                                                 const QString &dateTexte);

// The owner a sentence beginning with "@" gives: the name up to the first blank, in proper
// case ("@paul rappeler" gives "Paul"; "@jean-pierre ..." gives "Jean"); the whole name when
// no blank follows it. Empty when the text does not begin with "@".
QString ProprietaireSaisie(const QString &texte);

// What the quick entry writes into the candidate's fourth free field when it notes the
// sentence there: today's date + " : " + the sentence, when the field's caption (lower case)
// holds "commentaire", "notes" or "remarque" and the field begins with a number above 0;
// a null text when the field stays as it is.
QString NoteFree4(const QString &libelle, const QString &free4, const QString &texte,
                  const QDate &aujourdhui);

// --- delete and done --------------------------------------------------------------------
// What every screen tells of an event whose row the base did not delete.
inline QString MessageNonSupprime() {
  return QStringLiteral("Cet évènement n'a pas pu être supprimé");
}
// Deletes event `num` once `confirmer` agrees (an empty question deletes nothing). Needs
// right 3. `numSoc`: its company, 0 when the caller has none; `dateTexte`: its day
// (dd/MM/yyyy, only the first ten characters count), empty when unknown; `detail`: its text,
// only to know whether the recurring events must be reloaded. Fails for number 0 and without
// the right, or when the row could not be deleted (MessageNonSupprime()), with the message to
// show; succeeds otherwise, also when the user declines.
Systeme::Avis SupprimerEvenement(qint64 num, qint64 numSoc, const QString &dateTexte,
                                 const QString &detail, const Systeme::Question &confirmer);

// Marks event `num` done: the line "Tâche exécutée le <today> par <user>" goes after its text.
// With a company (`numSoc` >= 1) and a new text `texte`, the text becomes `texte`, the line
// and, when given, the Outlook mark the card kept aside; otherwise the line is appended to
// the stored text. Without a company, a `dateTexte` that is a date also requires the event to
// be on that day. An undated task ("01/01/2030") is dated to the moment of marking.
// Fails, with the message to show, without the right (ExigerDroitEvenements) or when the base
// refused the update.
Systeme::Avis MarquerRealise(qint64 num, qint64 numSoc, const QString &dateTexte,
                             const QString &texte, const QString &marqueOutlook = QString());

// --- the event card's delete and done buttons --------------------------------------------
// What the two buttons read of the card.
struct FicheEvenement {
  QString Num;                    // FormAction.Num, empty for a new event
  QString NumSoc;                 // FormAction.NumSoc, "-1" for none
  QString JourJ;                  // FormAction.JourJ
  QString TexteAction;            // the text as shown, without the Outlook mark
  QString MarqueOutlook;          // the mark kept aside, "" when none
  std::function<void()> masquer;  // hides the card
  Systeme::Question confirmer;    // asks before an ordinary event is deleted
};
// What the card does afterwards.
enum class SuiteFiche {
  ResteOuverte,  // nothing was done
  Fermer,        // the card is closed
  ResteMasquee,  // hidden, not closed (a process run of no company was deleted)
};
// FormAction.Supprimer_Click: right 3; the header of an automatic-process run deletes its
// whole run without a question; any other event goes through SupprimerEvenement. The
// message, when there is one, is for the card to show before it follows the returned step.
Systeme::AvisValeur<SuiteFiche> SupprimerDepuisFiche(const FicheEvenement &fiche);
// FormAction.Realise_Click: MarquerRealise with the card's text, its Outlook mark after the
// done line; its message as above.
Systeme::AvisValeur<SuiteFiche> RealiserDepuisFiche(const FicheEvenement &fiche);

// --- the company list's alert pictures ---------------------------------------------------
// The company tree as the operations paint it: items carry their key and picture number in
// Fonctionnel::RoleCleNoeud / RoleImageNoeud; `image` gives the icon of a picture number.
struct ListeSocietesVue {
  QTreeWidget *arbre = nullptr;
  std::function<QIcon(int)> image;
  // The node of company `numSoc` (a tree holds a key once), its item made where it still
  // waits (a closed group of a large tree makes its children only when needed); nullptr when
  // the tree has none. Unset: the whole tree is searched, waiting children left out.
  std::function<QTreeWidgetItem *(qint64 numSoc)> noeud;
};
// The company screen's tree when that screen is loaded. Bound by the shell; unbound, no
// picture is touched.
extern Operation<ListeSocietesVue()> ListeSocietesAffichee;

namespace ImagesSocietes {
constexpr int Societe = 2, Action = 5, Groupe = 6, GroupeAction = 7, MailEtAction = 10;
// A pending action: every node "s" + numSoc gets picture 5 and its group picture 7.
void MarquerAction(const ListeSocietesVue &liste, qint64 numSoc);
// No pending action left: every node "s" + numSoc gets picture 2; with `groupe`, a group
// showing 7 goes back to 6 when none of its nodes shows 5 or 10.
void RetirerAction(const ListeSocietesVue &liste, qint64 numSoc, bool groupe);
}  // namespace ImagesSocietes

// Whether company `numSoc` still has a pending action: a planned event (dated after its
// entry) without the done mark. What the follow-up tree shows in bold.
bool ActionEnAttente(qint64 numSoc);

}  // namespace ModEvenements

namespace ModOutlook {
// Mirrors event `numEvt` in the user's Outlook calendar (deletes the appointment when
// `supprimer`). Bound by the Outlook synchronisation; unbound it does nothing.
extern Operation<void(qint64 numEvt, bool supprimer, bool)> MajEvtOutlook;
}  // namespace ModOutlook

namespace GCalModule {
// Deletes the Google copies of event `numEvt` and marks its links deleted; the next Google
// synchronisation creates the copy again from the saved row. Bound by the Google
// synchronisation; unbound it does nothing.
extern Operation<void(qint64 numEvt)> SupprEvtGoogle;
}  // namespace GCalModule

namespace ModEvenements {
// The print service's one-page sheet of event `numEvt`, shown in the print preview
// (ModImpression::ImprimerEvenement). Unbound it does nothing.
extern Operation<void(qint64 numEvt)> ImprimerEvenement;
}  // namespace ModEvenements

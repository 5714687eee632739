#pragma once
// The finance document record, without a window: a Finance row read into the window's fields
// and the fields written back, with the invoice numbering, the upgrade of an older base that
// lacks Objet and Numero, what a new document sets off (its event, the users' message log,
// the automatic processes of trigger 5, the deferred-write journal), the derived invoice, the
// deletion and the journal row of a print.
//
// A stored document keeps its company; only a new one takes the company the window was opened
// for. Its addressee block and internal reference come from its own company.
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "common/avis.h"
#include "data/conflit.h"
#include "finance/reglesfinance.h"

namespace DocumentFinance {

using ReglesFinance::Champs;

// The row `num` as the window shows it: amounts with two decimals, no zero shown, the payment
// state that the paid amount gives, `Soc` and `Ref` from the document's company. `trouve`
// false (and the fields untouched) when no row has that number, or when it is a document of a
// company the user may not see (Visibilite).
struct Chargement {
  bool trouve = false;
  qint64 numSoc = 0;
  Champs champs;
  // The row as stored, one text per column before the window's own readings (payment state,
  // discount's percentage): what the save compares with the row it finds (Origine::lue).
  Champs lue;
};
Chargement Charger(qint64 num, const QDate &aujourdhui);

// The addressee block of company `numSoc`: its name, then its address lines, postcode and town,
// one per line (CR LF); empty when no company the user may see has the number.
QString Destinataire(qint64 numSoc);
// The internal reference: the company's number, "-", the document's number.
QString ReferenceInterne(qint64 numSoc, const QString &num);
// The company's name; empty for a company the user may not see.
QString RaisonSociale(qint64 numSoc);

// --- rights -----------------------------------------------------------------------------------
// Whether the current user may create, change and delete finance documents (right 2, as for
// events; the hidden "Auto" copy may). Without it, `erreur` (if given) receives the refusal
// text. The save and the deletion below check it themselves; the window opens read-only.
bool Modifiable(QString *erreur = nullptr);

// --- the save ---------------------------------------------------------------------------------
enum class Issue {
  Ecrit,    // the row is stored (and for a new one its event)
  Refuse,   // the user lacks the right, refused the upgrade of the base, typed a value the
            // row cannot hold, or changed the type of an issued invoice or credit note
            // (`message` says which): nothing written
  Conflit,  // another user changed the document since it was read and the user did not choose
            // to write over it (`message` says so, or `rouvrir`): nothing written
  Echec     // the base refused: nothing written
};
struct Origine {
  qint64 numSoc = 0;  // the company a new document belongs to
  QString utilisateur;
  QDateTime maintenant;
  // A stored document that becomes "Accepté" in the same transaction as this new one (the
  // invoice made from a quote); 0 for none.
  qint64 sourceAcceptee = 0;
  // A stored invoice that becomes "Annulée" in the same transaction (the credit note made from
  // it); 0 for none.
  qint64 sourceAnnulee = 0;
  // The window's: the upgrade question of an older base (none answers no), and the notices of
  // a deferred-write journal that cannot be written (the document stays written).
  Systeme::Question question;
  Systeme::Annonce annonce;
  // A stored document: the row as the window read it (Chargement::lue, then Sauvegarde::lue
  // after each save); empty, no check. The question asked when another user changed one of
  // the fields this user changed meanwhile (none answers Aucun).
  Champs lue;
  Fiches::QuestionConflit conflit;
};
struct Sauvegarde {
  Issue issue = Issue::Echec;
  bool nouveau = false;
  qint64 num = 0, numSoc = 0, numEvenement = 0;
  QString message;  // a refused typed value, named (to show); empty otherwise
  // Written: what the writing changed besides the document, to tell (an invoice that counts
  // again since no credit note stands for its cancellation any more); empty otherwise.
  QString avis;
  // Written: the row as it stands now (the next save's Origine::lue).
  Champs lue;
  // Conflit: the fields both users changed; the user chose to see the document as it stands
  // now (`rouvrir`, nothing written).
  QList<Fiches::Divergence> conflits;
  bool rouvrir = false;
};
// Writes the document of `c` (new when its field `Num` is empty) with bound values. A new invoice
// with an empty `Numero` gets the largest number plus 1, and a new credit note ("Avoir") the next
// number of the credit notes' own sequence, read and written in one transaction that holds the
// numbering lock, so that two workstations never give one number twice. On an older base, a new
// document with an object, a number or of type "Facture" or "Avoir" asks the upgrade question first
// (`question` of the origin). A date the base cannot hold (31/02/2026), a typed quantity, price,
// rate or amount the one reader of typed numbers does not read ("six mille", "0.00100,50"), or a
// line with a price and no article (ReglesFinance::LigneSansArticle), refuses the save before
// anything is written, `message` naming it. What is written is ReglesFinance::Arreter's document:
// the totals pass with the sign the type gives every line. An invoice (a type beginning with
// "Fact") without state is stored "Non réglé", `c` receiving it. An invoice cancelled by the credit
// note made for it, which this writing leaves without a credit note crediting its whole total (the
// credit note edited to another total or unlinked, the invoice's own total changed, a new credit
// note that does not match), gets back the state its payment gives it, in the same transaction,
// and `avis` says so. On success `c` receives the new `Num`, `Numero` and state. Without right 2
// (Modifiable) nothing is written: Refuse with the refusal text.
// An issued invoice or credit note (a "Facture" or "Avoir" with its number) keeps its type: a
// change of type is refused, named (its number would go to another kind of document and its
// cancellation and credit note would come apart).
// A stored document saved with the row its window read (`lue` of the origin): the fields
// another user changed meanwhile that this user left as read take the other user's values; a
// field both changed is asked about (`conflit`: keep mine, take theirs, reopen), and without an
// answer nothing is written (Conflit, `message` says so, `c` as the user typed it).
Sauvegarde Enregistrer(Champs &c, const Origine &origine);

// The refusal of type `type` for a document stored as `stocke` (its columns' texts, Chargement::lue)
// when it is an issued invoice or credit note ("Facture" or "Avoir" with its number) of another
// type; empty when the type may be given.
QString RefusChangementType(const Champs &stocke, const QString &type);

// The question asked before the upgrade of an older base.
extern const QString kQuestionMiseANiveau;

// --- numbering --------------------------------------------------------------------------------
// Inside a transaction on `db`, takes the numbering lock (the base's write lock on SQLite, the
// rows of Finance on MariaDB) and returns the next invoice number, or with `avoir` the next
// credit note number; -1 on failure. The lock is held until the transaction ends.
qint64 ProchainNumero(QSqlDatabase db, bool avoir = false);

// --- deletion and print -----------------------------------------------------------------------
// Deletes document `num`; true when a row went. Without right 2 (Modifiable) nothing is
// deleted and `erreur` (if given) receives the refusal text. A credit note that stood for the
// cancellation of the invoice it was made for gives that invoice back the state its payment
// gives it, in the same transaction; a cancelled invoice whose credit note stood for it leaves
// that credit note deducted. `avis` (if given) receives what to tell of either.
bool Supprimer(qint64 num, QString *erreur = nullptr, QString *avis = nullptr);
// The journal row of a print: company `numSoc`, dated and created at `instant` (the moment of
// the print, to the second, so that it takes its place among the day's events),
// "Impression élément financier No " + num + " " + numero. Its number, -1 on failure.
qint64 JournaliserImpression(qint64 numSoc, qint64 num, const QString &numero,
                             const QString &utilisateur, const QDateTime &instant);

// The invoices ("Facture" exactly) dated from `debut` to `fin` (both included), by date, of
// the companies the user may see: their numbers.
QList<qint64> FacturesEntre(const QDate &debut, const QDate &fin, bool *ok = nullptr);

}  // namespace DocumentFinance

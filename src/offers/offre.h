#pragma once
// The job-offer record as the card reads and writes it: its fields as texts, the access rule,
// the offer journal (PJ/LogSecu.txt), the field routines (end date and duration, age marker,
// web origin), the company block, the snapshot that tells a changed card, and the save and
// delete of an offer with the rows that go with them. Nothing here needs a window.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "data/conflit.h"

namespace ModAO {

// The card's texts by control name: the AO columns, DateFin, and the company block labels.
using Fiche = QMap<QString, QString>;
// A card's field that names a company to create with the offer's save (the company picker's
// new name): the company is written with the offer, never when the offer is abandoned.
inline const QString kSocieteACreer = QStringLiteral("SocieteACreer");

// AO columns in their stored order (Num first).
const QStringList &ColonnesAO();
// The labels of the company block ("Emetteur, interlocuteur").
const QStringList &LibellesSociete();
// Every text the snapshot joins, in its fixed order.
const QStringList &ChampsInstantane();

// --- reading ------------------------------------------------------------------------------
// The AO row of `num`, empty when there is none (or the read failed).
QVariantMap LireAO(qint64 num);
// A stored value as the card shows it: "" for null, dates as dd/MM/yyyy (a zero date empty),
// whole numbers without decimals, others with a French decimal comma.
QString TexteValeur(const QVariant &valeur);
// The card's fields of a row (each column into the field of its name).
Fiche FicheDepuisLigne(const QVariantMap &ao);
// The company block of `f` from its NumSoc and NumContact: the company's own values, then the
// interlocutor's name, telephones and e-mail when NumContact names one of that company
// ("-1" written back when it names none). 0 or negative: the three contact labels emptied.
void CompleterSociete(Fiche &f);

// --- access rule ----------------------------------------------------------------------------
// Whether the current user may see the offer `ao` (a row of AO) on the card: the rule of every
// list (Visibilite::Regle::offre, rights 12 and 17). An empty row (no such offer) is refused.
bool PeutConsulter(const QVariantMap &ao);
// The user's service (empty when none).
QString MonService();

// --- offer journal ----------------------------------------------------------------------------
enum class Journal { Consultation, Modification };
QString LigneJournal(Journal quoi, const QString &reference, const QString &fonction,
                     const QDateTime &quand, const QString &utilisateur);
QString FichierJournal();  // <base>/PJ/LogSecu.txt
// Appends the line for the current user now; a line that cannot be written is dropped.
void EcrireJournal(Journal quoi, const QString &reference, const QString &fonction);

// --- field routines ---------------------------------------------------------------------------
// A date typed or shown on the card (the formats EstDate accepts); nothing when it is none.
std::optional<QDateTime> LireDate(const QString &texte);
// A number typed on the card, read by the program's one reader of typed numbers
// (ControleSaisie::LireNombre: "450 €", "1 200,50 €", "1.234,56"); nothing when it is none.
std::optional<double> LireNombre(const QString &texte);
// The end of a mission of `duree` months (30.4 days each) from `debut`: "dd/MM/yyyy", with
// " HH:mm:ss" when a time of day results; "" when the duration is not above 0, the start is no
// date, or the end falls outside the dates a base holds.
QString CalculerDateFin(const QString &debut, const QString &duree);
// The duration in months between the two dates, rounded half to even; nothing when either
// is no date.
std::optional<qint64> CalculerDuree(const QString &debut, const QString &fin);
// Left (twips) of the age marker: 4740 + 20 per day of age when the age is above 0 (else
// `actuelle`), held 300 twips before the candidate list's left edge.
int PositionMarqueur(const QString &dateCreation, const QDate &aujourdhui, int actuelle,
                     int bordListe);
// Whether remarks name a web origin ("http:" or "https:", case-sensitive, anywhere), and the
// address from there to the end.
bool EstOrigineWeb(const QString &remarques);
QString AdresseWeb(const QString &remarques);

// --- snapshot ----------------------------------------------------------------------------------
QString Instantane(const Fiche &f);
// Changed: a title is set and the texts differ from the snapshot.
bool DetecterModifications(const Fiche &f, const QString &instantane);

// --- current offer -----------------------------------------------------------------------------
// The label the offer tree and the links journal give an offer: shortened title (reference).
QString LibelleOffre(const QString &fonction, const QString &reference);
// Principale.NumAO, NumSoc and the candidate menu's "Affecter à ... dans " caption.
void DefinirOffreCourante(const Fiche &f);

// --- save and delete ----------------------------------------------------------------------------
struct ResultatEnregistrement {
  bool ecrit = false;    // the offer row was written
  bool nouveau = false;  // a new offer was created
  QString erreur;        // why the row was not written (French, for the user)
  bool dire = true;      // false: a server outage already told, `erreur` is logged only
  bool refuse = false;   // a typed value the row cannot hold: `erreur` names its field
  QString champ;         // the column of that value
  // Texts cut to their column's width, and a deferred-write journal that could not be
  // written: to tell the user, the save stands.
  QStringList avertissements;
  // Another user changed a field this one changed too and the user chose to reopen the card
  // (`rouvrir`) or closed the question: nothing was written.
  bool conflit = false;
  bool rouvrir = false;
  QVariantMap ligne;  // the offer's row as it stands after the save
};
// Where a save of a stored offer starts from: the row as the card read it and the card's
// fields then. Only the fields changed since are written, each checked against the row.
struct Depart {
  QVariantMap ligne;
  Fiche fiche;
};
// Saves the card `f` (new when Num is empty): for a new offer its client company (kept when
// NumSoc already names one, else found by name or e-mail, else created with its interlocutor
// and creation event), the row with its number and "AO-" reference, and the offer's event in
// the company's follow-up, all in one transaction; an existing offer is journaled for the
// deferred writes and updated. `analyser` runs the pasted-text analysis on `f` (a new offer
// without company nor text gets its defaults from it). Num, NumSoc and ReferenceAO of `f`
// are updated. A text a column cannot hold (a rate "45 000 € brut annuel", a date 31/02/2026)
// refuses the whole save before anything is written, with a message naming the field as
// `libelles` (column -> the card's label) gives it.
// A stored offer writes only what changed since `depart`: another user's change to the same
// field is asked about with `question` (the card's: BoiteConflit::Question naming the fields
// as `libelles` does), one to another field is kept and shown in
// `f`; an offer or company deleted meanwhile refuses the save. Without `depart` (a caller that
// kept no reading) the card's values are written over the row as it stands.
ResultatEnregistrement EnregistrerAO(Fiche &f, const std::function<void(Fiche &)> &analyser,
                                     const QMap<QString, QString> &libelles = {},
                                     const Depart &depart = {},
                                     const Fiches::QuestionConflit &question = {});
// The one deletion of an offer (the card's and the offer tree's): offer `num` and its
// candidate links in one transaction, and with `journalDepuis` the link journal events made
// since the day before that date. Needs the right to delete (right 1; the hidden "Auto" copy
// may): without it `erreur` (if given) receives the refusal text and nothing is deleted. The
// rows of AO deleted, -1 when nothing was written.
int SupprimerOffre(qint64 num, const std::optional<QDate> &journalDepuis,
                   QString *erreur = nullptr);
// The card's: SupprimerOffre with the link journal from `dateCreation` (today when it is no
// date). False when nothing was deleted.
bool SupprimerAO(qint64 num, const QString &dateCreation, QString *erreur = nullptr);

}  // namespace ModAO

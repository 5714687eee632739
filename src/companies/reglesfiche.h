#pragma once
// Rules of the company card kept apart from its widgets: the record a display reads (the
// company row and its contacts), what the card shows of it (field texts, summary lines,
// business cards, map choice), and what a save writes (the checked and cut column values,
// the country guess, the autosave count).
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "common/operation.h"
#include "data/ecriture.h"
#include "data/visibilite.h"

namespace ReglesFiche {

// Appends a line to the users' message log of the bottom strip ("Nouveau client (...)").
// Bound by the shell at start-up.
extern Operation<void(const QString &texte)> EcrireLog;

// --- what a display reads -------------------------------------------------------------------

// The columns the card shows as fields of the same name, in the row's order (Remarques,
// Alerte and dtmaj have no field).
const QStringList &ChampsFiche();

// The text a field shows for a column's value: empty for Null and for a zero date, dates as
// "dd/MM/yyyy" (with the time when it is not midnight), numbers in French form (empty for a
// headcount or turnover of 0), a telephone or fax stored in the international form
// ("0033299112233") in the display form the summary shows.
QString TexteChamp(const QString &colonne, const QVariant &valeur);

// One contact of the company as the business cards and lists read it.
struct Contact {
  qint64 num = 0;
  QString nom, prenom, email, telephone, mobile, service, fonction, remarques;
};

// The record a display reads: the company row through its writer's read (Ecrivain::lire, the
// read every card of a record takes: Ecrit with the row, Supprime when it is gone, Echec when
// the read failed, with what to tell in messageADire) and its contacts in the order shown (by
// last name ascending, then first name, e-mail and telephone descending). A failing contacts'
// query is run once more; `ok` false and `erreur` (its reason in French, Sql::MessageEchec)
// when it fails again, its error then the last one recorded (Sql::DerniereErreur).
// Both read through the visibility rule `regle`: a company it hides reads as gone, and so
// do its contacts.
Fiches::Resultat LireSociete(qint64 num, const Visibilite::Regle &regle);
// Record `num` of `ecrivain`'s table as Ecrivain::lire reads it, `condition` (the rule's, on
// the table's bare columns) in the read: a row it leaves out reads as gone.
Fiches::Resultat LireVisible(const Fiches::Ecrivain &ecrivain, qint64 num, const Filtre &condition);
QList<Contact> LireContacts(qint64 num, bool *ok, QString *erreur, const Visibilite::Regle &regle);

// Whether the card shows the Europe map (else the world map) for the row's country (Null or
// empty: none typed, the Europe map) and the card's postal code.
bool CarteEurope(const QVariant &pays, const QString &cp);

// The summary lines: Resume(0) name, Resume(1) main contact, Resume(2) address block,
// Resume3 web address. The telephone and fax in display form (the card's country applies).
struct Resume {
  QString nom, contact, adresse, site;
};
Resume LignesResume(const QMap<QString, QString> &champs);

// The first detail line of a business card from "service;fonction".
QString DevelopperFonction(const QString &texte);
// The business card's name line, detail lines and whether the contact has left.
QString NomCarte(const Contact &c);
QString DetailCarte(const Contact &c);
bool ContactParti(const Contact &c);
// The entries of the contact list and of the main-contact pick list.
QString EntreeListeContacts(const Contact &c);
QString EntreeListeUtilisateurs(const Contact &c);
// Card spacing (twips) for n contacts on a screen `hauteur` twips high.
int EspacementCartes(int n, int hauteur);
// At most this many business cards; the list takes every contact.
constexpr int MaxCartes = 20;

// The legal statuses of the pick list, in order.
const QStringList &StatutsJuridiques();

// --- what a save writes ---------------------------------------------------------------------

using Champs = QMap<QString, QString>;

// The country guess, only when Pays is empty: the country the postcode shows
// (ModTelephone::PaysDuCodePostal: "75011" France, "CH1204" Switzerland, "1204" in Genève
// "CH1204" and Switzerland); a postcode that shows none leaves the country empty.
void DevinerPays(Champs &champs);

// The steps of a save that change the card before the statement: Free4 cut to 250 with a
// message, Free1 cut to 50, today's client date for a category holding CLIENT, the country
// guess. Returns the message to show (empty when none).
QString PreparerChamps(Champs &champs, const QDate &aujourdhui);

// The column values of the UPDATE from the card's fields, through the program's check of
// typed values: texts cut to the card's widths (each cut listed in `coupes`, to be told),
// numbers read in French form (empty: Null), dates read as French dates (empty: Null;
// DateClient left out when empty), the owner from the category. On a field that is no number
// or no date, `erreur` names it and the map is empty. `libelles` gives the custom fields'
// captions (Free5, Free6) used in the messages; the other fields go by the card's captions.
QVariantMap ColonnesEnregistrement(const Champs &champs, const QString &utilisateur,
                                   const QMap<QString, QString> &libelles, QString *erreur,
                                   QStringList *coupes = nullptr);
// What a save writes: the columns whose value from the card's fields now (`champs`, through
// ColonnesEnregistrement) differs from what the card showed (`affiches`, its field texts when
// the company was shown or last saved), each starting from its value in `lue` (the row as
// read). Another user's change to a field this user left alone is never written back. A field
// refused by the check empties the result and names it in `erreur`; `coupes` gets the cuts of
// the changed fields only (a field left as it was is not written, so not cut). A category
// changed to the trash's name is refused the same way (Categories::RefusNomCategorie).
Fiches::Changements ChangementsFiche(const QVariantMap &lue, const Champs &affiches,
                                     const Champs &champs, const QString &utilisateur,
                                     const QMap<QString, QString> &libelles, QString *erreur,
                                     QStringList *coupes = nullptr);
// The caption of a card field in messages ("Raison sociale"); the column's name otherwise.
QString LibelleChamp(const QString &colonne);
// A company needs a name: the message refusing a save without one, empty when it has one.
QString RefusNom(const Champs &champs);
extern const QString kMessageNomVide;  // "Veuillez saisir la raison sociale de la société"

// A number typed in French form ("1 234,5", "1234.5"); false when the text is no number.
bool LireNombre(const QString &texte, double *valeur);
// A date typed as the card shows it ("dd/MM/yyyy", with an optional time, or 2-digit year).
bool LireDateSaisie(const QString &texte, QDateTime *valeur);

// The width of a field of the card (characters): its column's (Schema::largeur); 0 for a
// field that is no text.
int LargeurChamp(const QString &colonne);

// Whether a save changed what places or captions the company's node in the company tree (its
// name, contact, category, postcode or country), `avant` and `apres` being its row before and
// after.
bool PlaceDansArbreChangee(const QVariantMap &avant, const QVariantMap &apres);

// The autosave count of the 100 ms timer.
class Autosave {
 public:
  bool FicheModifiee = false;
  int CompteurAutosave = 0;
  // A key in a custom field: marked, the count starts again.
  void ToucheChampPerso() {
    FicheModifiee = true;
    CompteurAutosave = 0;
  }
  // One tick; true when this tick saves (the caller saves, then the mark is cleared).
  bool Tic(bool modeAuto) {
    if (modeAuto || !FicheModifiee) return false;
    if (++CompteurAutosave <= 10) return false;
    CompteurAutosave = 0;
    return true;
  }
};

}  // namespace ReglesFiche

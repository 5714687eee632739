#pragma once
// The rules of the campaign window (FormMailing), apart from its widgets: the kinds, the
// texts and keys of the recipient nodes, the state derived from the counts, the campaign
// store and its journal events, the campaign list, the templates of a kind and the phoning
// follow-up. Every value is bound; the journal is found by its tag "(CPG" + number + ")".
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "common/avis.h"
#include "common/filtre.h"
#include "data/visibilite.h"

namespace ReglesCampagne {

// --- kinds ---------------------------------------------------------------------------------
// "Mailing" for "0", "Phoning" for "3", "Courrier" for "1"; empty for any other type.
QString TypeCampagneDeModele(const QString &typeModele);
// The e-mailing kind in its accepted forms: "E-mailing", "Emailing", "mailing" in any case.
bool EstEmailing(const QString &typeCampagne);
// The word a campaign list node gives a template type: "E-mails", "Courrier", "Phone".
QString LibelleListe(const QString &typeModele);

// --- texts and keys ------------------------------------------------------------------------
// " 12" for 12, "-3" for -3.
QString TexteSigne(qint64 n);
// The number a key or text begins with (blanks skipped, up to the first non-digit); 0 when none.
qint64 ValeurNombre(const QString &texte);
// The number after the first "n" of a key.
qint64 SecondNombre(const QString &cle);
// "(CPG12)".
QString Etiquette(qint64 numCampagne);
// The date-time text the window shows: "dd/MM/yyyy HH:mm:ss" (its first ten characters the day).
QString TexteDateCampagne(const QDateTime &instant);
QDateTime LireDateCampagne(const QString &texte);
// The text after the last "(" of `texte`, up to the first ")" after it (trimmed).
QString AdresseDeLigne(const QString &texte);
// The line without the twelve gender endings "(ne)", "(e)", "(rice)"... (case counting).
QString SansTerminaisons(QString ligne);

// A recipient line as shown: without the contact number its journal line ends with ("[12]").
QString LigneAffichee(const QString &ligne);
// A category node as shown: the program's own categories are stored under English words
// ("CORBEILLE TRASH", "DRAG AND DROP VCARD") that stay their keys; the user reads French.
QString TexteCategorie(const QString &cleCategorie);

// The refusal of a campaign saved or started without a template.
QString MessageSansModele();

// EtatCampagne from the two count texts: "En création", "En cours" or "Réalisée".
QString Etat(const QString &nbRealise, const QString &nbDestinataires);

// --- recipients of a new campaign ----------------------------------------------------------
// One row of the recipients query.
struct LigneContact {
  QString categorie, raisonSociale, nom, prenom, fonction, email, telephone, mobile, adresse1,
      adresse2, cp, ville;
  qint64 numSoc = 0, num = 0;
};
// The address the kind uses (e-mail, telephone or mobile, postal address with the company
// and the name), empty when too short (under 8 characters once trimmed).
QString AdresseContact(const LigneContact &l, int typeModele);
// "Prenom Nom, Fonction (adresse)".
QString TexteContact(const LigneContact &l, const QString &adresse);
// " 12n 345".
QString CleContact(qint64 numSoc, qint64 numContact);
// The category node's key: the category in capitals, " N.C." when empty.
QString CleCategorie(const QString &categorie);
// Windows colour of a category or company node of that category key.
qint32 CouleurCategorie(const QString &cleCategorie);

// The query of the recipients: companies joined to their contacts, with `filtre`, and only the
// companies the user may see (`regle`), none of the trash.
Filtre RequeteContacts(const Filtre &filtre, const Visibilite::Regle &regle);
// The selection a new campaign's recipients come from: `filtre`, or without one every
// company but candidates' private ones (category "CANDIDATS"), as the company list shows them.
Filtre FiltreDestinataires(const Filtre &filtre);
// Whether a recipient row names a person (a name or a first name). A company that has such a
// recipient is never reached through its nameless contacts too.
bool ContactNomme(const LigneContact &l);
// The person a recipient row names, within its company: the words of its first name and name
// in capitals, without accents, in order ("Jean Dupont" written as a surname alone names Jean
// Dupont, as the contact that upkeep adds under the company's contact name does). Empty for a
// row that names nobody.
QString ClePersonne(const LigneContact &l);
// The rows a campaign reaches, in their order: one row per person of a company (of two rows
// naming one person, the one with a first name, else the first) and, for an e-mail campaign
// (`typeModele` 0), one row per address (letter case and outer blanks aside) wherever it
// comes. `adresses` holds each row's address (AdresseContact).
QList<int> UnParDestinataire(const QList<LigneContact> &lignes, const QStringList &adresses,
                             int typeModele);

// --- the journal ---------------------------------------------------------------------------
// "Campagne Mailing (CPG12)" CR LF line + "[345]" CR LF "Etat : Initialisé".
QString DetailInitial(const QString &typeCampagne, qint64 numCampagne, const QString &ligne,
                      qint64 numContact);
// The condition on Evenements of campaign `num`'s journal on its day (from `jour`, to the day
// after when `jusquAuLendemain`).
Filtre FiltreJournal(qint64 numCampagne, const QDate &jour, bool jusquAuLendemain = true);
// Appends CR LF + `ligne` to the Detail of event `numEvt` (the dialect's concatenation).
bool AjouterLigne(qint64 numEvt, const QString &ligne);

// --- the store -----------------------------------------------------------------------------
struct Destinataire {
  qint64 numSoc = 0, numContact = 0;
  QString ligne;  // the node text
};
struct Campagne {
  qint64 num = 0;
  QDateTime date;
  QString utilisateur, typeModele, modele, stats;
  qint64 nbDestinataires = 0, nbRealise = 0;
};
struct ResultatEnregistrement {
  qint64 num = -1;     // the new campaign's number, -1 when nothing was written
  int evenements = 0;  // journal events written
};
// Writes the campaign row and one journal event per recipient whose address is not empty,
// all dated `instant` and filed under the campaign's user ("Systeme" when it names none), in
// one transaction: everything or nothing.
ResultatEnregistrement Enregistrer(const Campagne &campagne, const QString &typeCampagne,
                                   const QList<Destinataire> &destinataires);
extern const QString kEchecEnregistrement;
// The row of campaign `num`.
std::optional<Campagne> Lire(qint64 num);
// Every campaign of a user whose name the current user may read (and of none), in date order.
QList<Campagne> Liste();
// The kind word of a campaign: LibelleListe of its type, `precedent` (the kind word of the row
// before) for an unknown type.
QString GenreCampagne(const Campagne &c, const QString &precedent);
// The campaign list node's text: its hour, template, kind and user, "10:32 Relance (E-mails,
// JD, 12 dest.)".
QString TexteNoeudCampagne(const Campagne &c, const QString &precedent);
// Deletes the row and its journal lines (events, right 3) in one transaction, and says so in
// the activity journal; a failure (nothing deleted) with its message.
Systeme::Avis Supprimer(qint64 num);
// Stores the done count.
bool EnregistrerRealise(qint64 num, qint64 nbRealise);

// --- templates -----------------------------------------------------------------------------
// The template names of a type ("1" and "2" together for letters), by name.
QStringList NomsModeles(const QString &typeModele);
// Replaces the offer codes "#...AO#" of `contenu` with the columns of offer `numAO` (when the
// content asks for "#referenceao" or "#fonctionao"), then removes "#datedebutAO#" and
// "#datefinAO#".
QString FusionnerOffre(QString contenu, const QString &numAO);
// Whether a content names the offer codes the e-mailing refuses.
bool CiteOffre(const QString &contenu);
// Replaces `code` in any case.
QString Remplacer(QString texte, const QString &code, const QString &valeur,
                  Qt::CaseSensitivity casse = Qt::CaseInsensitive);

// --- phoning follow-up ---------------------------------------------------------------------
struct EvenementJournal {
  qint64 num = -1, numSoc = 0;
  QString detail;
};
// The journal event after (`suivant`) or before `numEvt` of campaign `numCampagne`: the next
// one on the campaign's day, the previous one from that day on.
std::optional<EvenementJournal> Voisin(qint64 numCampagne, const QDate &jour, qint64 numEvt,
                                       bool suivant);
// The company block of the phoning panel: name, address lines, the recipient line with its
// address on a line of its own; double line breaks made single.
QString BlocSociete(qint64 numSoc, const QString &ligneDestinataire);
// "Etat : Initialisé" becomes "Etat : Appelé" and the outcome line is appended.
QString DetailApresResultat(QString detail, const QDateTime &instant, const QString &utilisateur,
                            const QString &resultat);
extern const QStringList kResultats;  // the six outcome captions
// Whether event `numEvt` is a line of campaign `numCampagne` of day `jour` that the phoning pane
// may show (its journal from that day on, FiltreJournal, on a company the user may see).
bool LigneDeCampagne(qint64 numCampagne, const QDate &jour, qint64 numEvt);
extern const QString kPasLigneDeCampagne;
// Whether `acteur` may note a call's outcome on journal event `numEvt`: the event is a line of
// that campaign (LigneDeCampagne), and it is his own line or he holds right 2 (a change of
// another's event).
bool PeutNoterResultat(qint64 numCampagne, const QDate &jour, qint64 numEvt, const QString &acteur);
// Saves `detail` into event `numEvt` for `acteur` when PeutNoterResultat lets him; the event
// keeps its owner. False when refused (`erreur` then holds the refusal: kPasLigneDeCampagne for
// an event that is no line of that campaign, Fonctionnel::TexteSansDroits() without the
// right), when the event does not exist or on failure.
bool EnregistrerDetail(qint64 numCampagne, const QDate &jour, qint64 numEvt, const QString &detail,
                       const QString &acteur, QString *erreur = nullptr);
// The phoning quick-entry event on company `numSoc`, dated by the text's analysis (the
// moment of entry when it names no day): refused without right 2 or for a day that does not
// exist, as the company card's quick entry. Its number, with the remark on the day kept
// (a weekend day moved) to show; -1 and the reason when nothing was written.
Systeme::AvisValeur<qint64> SaisieRapide(qint64 numSoc, const QString &texte,
                                         const QDateTime &maintenant, const QString &utilisateur);

}  // namespace ReglesCampagne

#pragma once
// The mail composer's rules, apart from its window (FormEnvoiMail): the sender lines, the
// proposal of recipients from the company's contacts with the "Tous" entry of the copy list,
// the list of e-mail templates with its group headings, a template merged for the composer's
// company and contact with its courtesy title, the pages the editing surface opens with, the
// attachment folder, the journal text of a sent mail and its filing on the company.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/avis.h"

namespace ComposeMail {

// --- sender ----------------------------------------------------------------------------------
// "<name><<address>>" as the composer writes it (no blank before "<").
QString Adresse(const QString &nom, const QString &adresse);
// The opening's sender: the user's name as it stands and the user's address.
QString EmetteurOuverture();
// A new message's sender: the user's name as a proper name; "" when the user has no address.
QString EmetteurUtilisateur();
// The company's sender (label "Email société").
QString EmetteurSociete();

// --- recipients --------------------------------------------------------------------------------
struct ContactMail {
  qint64 num = 0;
  QString nom, prenom, email;
  // "Nom Prenom<email>": the entry of the proposal lists.
  QString entree() const;
};
// The contacts of company `numSoc` (none for 0 or less), in the order of their numbers.
QList<ContactMail> ContactsSociete(qint64 numSoc);

// Which field a proposal serves, by the number of its image.
enum Champ { ChampDestinataire = 0, ChampCopieCachee = 2, ChampCopie = 7 };

struct EntreeProposee {
  QString texte;
  bool cochee = false;
};
struct Proposition {
  QList<EntreeProposee> entrees;  // "Tous" first when it is there
  bool tous = false;              // the list starts with "Tous"
  bool drapeau = false;           // every contact is ticked for the field
};
extern const QString kTous;  // "Tous"
// The entries proposed under `champ` for the current fields. `listeCopieOuverte`: the copy list
// was shown at the click (its fields then count as empty, and no "Tous" is added).
Proposition Proposer(Champ champ, const QList<ContactMail> &contacts, const QString &destinataire,
                     const QString &copie, const QString &copieCachee, bool listeCopieOuverte);

// The copy list after the user ticked or unticked entry `ligne` (`coches` already holds the
// user's change): the ticks the rules set themselves, the flag, and the field's new text.
struct ApresCoche {
  QList<bool> coches;
  bool drapeau = false;
  QString champ;
};
ApresCoche Cocher(const QStringList &textes, QList<bool> coches, int ligne, bool drapeau);

// --- templates ---------------------------------------------------------------------------------
struct LigneModele {
  QString texte;  // a heading in capitals, or eight blanks and the name
  bool titre = false;
};
// The group of a template name: "FR - Relance" belongs to "Relance", "Cand - Rejet" to "Cand".
QString GroupeModele(const QString &nom);
// The lines of the template list for `noms` (in their order): headings only above 20 names.
QList<LigneModele> LignesModeles(const QStringList &noms);
// Names of the e-mail templates (type "0"), by name.
QStringList NomsModelesEmail();

// What a template gives the composer.
struct ModeleCharge {
  QString sujet;
  QString corps;
  QString nom, prenom;  // the courtesy title's name and first name (changed or not)
};
// The template `nom` merged for the composer's company and contact (texts as in the fields);
// none when no template has that name. `nomChamp` and `prenomChamp` are the hidden Nom and
// Prenom, read and rewritten by the courtesy title. `demander` and `annoncer` are the
// composer's question and notice for the merge (Fusion::Contexte).
std::optional<ModeleCharge> ChargerModele(const QString &nom, qint64 numSoc, qint64 numContact,
                                          const QString &destinataire, const QString &nomChamp,
                                          const QString &prenomChamp,
                                          const Systeme::Question &demander,
                                          const Systeme::Annonce &annoncer);
// The courtesy title of a body when the composer has no contact: from the first word of the
// recipient's display name when it is a known first name. Updates `nom` and `prenom`.
QString TitreCourtoisie(const QString &corps, const QString &destinataire, QString *nom,
                        QString *prenom);

// --- bodies ------------------------------------------------------------------------------------
// The opening's body: an empty line, then the user's signature.
QString PageOuverture(const QString &signature);
// The reply's body: the header of the message answered, then the body quoted.
QString PageReponse(const QString &emetteur, const QString &destinataire, const QString &sujet,
                    const QString &corps);
// The text the signature button puts at the caret (its plain text).
QString TexteSignature(const QString &signature);

// --- attachments -------------------------------------------------------------------------------
// The attachment folder PjMail of the private temporary folder (created when missing).
QString DossierPJ();
// Its files, full paths by name.
QStringList FichiersPJ();
// Deletes every file of it; false when one stays.
bool ViderPJ();
// Copies `source` into it under its own (cleaned) name, replacing a file of that name. The
// path written, "" when it could not be copied (a folder, a missing file).
QString AjouterPJ(const QString &source);
// The first folder of the add dialog: the home folder in blob mode or without a company, else
// the company's attachment folder (created).
QString DossierInitialPJ(qint64 numSoc);

// --- sending and filing --------------------------------------------------------------------------
// The journal text of a sent mail (lines joined by CR LF). A mail only handed to the desktop
// mail client (`remisAuClient`: the user sends it there, or not) says so on its first line,
// which still begins with "Envoi E-mail à " (its type and the sent folder go by it).
QString TexteJournal(const QString &destinataire, const QString &sujet, const QString &copie,
                     const QString &copieCachee, const QStringList &pj, const QString &texteCorps,
                     bool remisAuClient = false);
extern const QString kRemisAuClient;  // " remis au client de messagerie (envoi non confirmé)"
// The company a sent mail is filed to: `numSoc`, or the card's company `numCarte` (0 when the
// card shows none) when it is -1 or 0. A message about no company (`aucune`: the reply to a
// sender who is no contact) is filed with none (-1), whatever the card shows.
qint64 SocieteDeClassement(qint64 numSoc, qint64 numCarte, bool aucune = false);
// Writes the event of the sent mail on company `numSoc` (0 writes nothing; -1 is filed as
// -1). The new row's number, 0 when none written, -1 on a base failure.
qint64 ClasserEnvoi(qint64 numSoc, const QString &utilisateur, const QString &detail,
                    const QDateTime &quand);
// The text of a draft: a message not sent, kept in the follow-up with its addressees and
// subject (lines joined by CR LF), its first line "Brouillon d'E-mail à " and the addressee,
// the sender after the attachments ("Expéditeur : ").
QString TexteBrouillon(const QString &emetteur, const QString &destinataire, const QString &sujet,
                       const QString &copie, const QString &copieCachee, const QStringList &pj,
                       const QString &texteCorps);
// A draft read back from its text: what the composer shows again. Nothing when `detail` is
// not a draft's text.
struct Brouillon {
  QString emetteur, destinataire, sujet, copie, copieCachee;
  QStringList pj;  // the names of the attachments it had
  QString texte;   // the text of the message
};
std::optional<Brouillon> LireBrouillon(const QString &detail);
// Writes a draft as an event of company `numSoc` ("-1", or no company, files it under -1, so
// that it is never lost), asked as any event the user writes (right 2 of the one who acts): a
// draft is no mail sent. The new row's number; -1 when nothing was written, with `erreur` (if
// given) the French reason (Fonctionnel::TexteSansDroits() without the right).
qint64 ClasserBrouillon(qint64 numSoc, const QString &utilisateur, const QString &detail,
                        const QDateTime &quand, QString *erreur = nullptr);
// Copies the attachments to the documents of company `numSoc` (files or blobs); none without a
// company. The number of files stored; what the base's attachments refuse is told through
// `annonce`.
int CopierPJSociete(qint64 numSoc, const QStringList &pj, const Systeme::Annonce &annonce = {});

}  // namespace ComposeMail

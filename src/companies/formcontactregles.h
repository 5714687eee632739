#pragma once
// Rules of the contact window (FormContact) without the window: reading a contact into the
// window's fields, the field rules while editing, the save, the web links and the photo.
// Contact rows are shared by every user and by the candidate side: a save writes only the
// row of the number it was given, in one transaction.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "data/conflit.h"

namespace ReglesContact {

// The window's fields, as texts, and the contact's and its company's numbers (0 for none: a
// new contact, a contact without company).
struct Fiche {
  qint64 Num = 0, NumSoc = 0;
  QString Titre, Nom, Prenom, Telephone, Mobile, Email, Fonction, Service, Remarques;
};

// --- load -------------------------------------------------------------------------------------
// What a load gives: the fields (a column that is Null gives an empty field, never the text of
// the contact shown before), whether the row exists, and the kept remarks of the row.
struct Chargement {
  bool trouve = false;
  Fiche fiche;
  bool emailIncorrect = false;  // the remarks say the address is wrong
  QVariantMap ligne;            // the row as read: where a save starts from
  // A stored contact (a number above 0) the read did not give: gone (deleted by another
  // user) or a read that failed (the server lost...). The window then shows nothing a save
  // could write, as a new contact or over the row.
  bool manque = false;
  QString message;  // why, to tell; empty when a server outage was already told
};
// Reads contact `num` through its writer's read (Fiches::Contacts().lire, as the company card
// reads its company). Every field starts empty; the civility guess, the civility stored in the
// remarks, the mobile kept in the fixed-telephone column and the display form of the numbers
// are applied. A number without a row gives `trouve` false and empty fields; above 0, `manque`
// and the message to tell ("Ce contact a été supprimé par un autre utilisateur", "La lecture
// du contact a échoué : ...").
Chargement Charger(qint64 num);
// The same rules applied to a row already read (columns by name; missing or Null ones empty).
Chargement DepuisLigne(const QVariantMap &ligne);

// The civility a first name suggests: "Mme" for a feminine name, "M." otherwise, "" for the
// names that are both (Claude, Dominique, Cyrille) and for an empty name.
QString CiviliteDevinee(const QString &prenom);
// The civility kept at the head of the remarks: the text before a first ";" standing at
// position 1 to 6, else nothing. `reste` receives the remarks without it.
QString CiviliteDesRemarques(const QString &remarques, QString *reste);
// Whether a stored fixed telephone is in fact a mobile (06 or 07, in any of the stored forms).
bool TelephoneEstMobile(const QString &telephone);

// --- field rules ------------------------------------------------------------------------------
// The name on leaving its field: a name typed all in lower case goes upper case, a particle
// before it kept (TraitementChaines::CasseNom).
QString NomSaisi(const QString &nom);
// The first name on leaving its field (when no civility is set and it has more than 2
// characters): all lower or all upper case becomes proper case (TraitementChaines::CassePrenom).
QString PrenomSaisi(const QString &prenom);
// The job title on leaving its field: the abbreviations of the table expanded (any case), any
// other text unchanged.
QString FonctionSaisie(const QString &fonction);
// How many characters the remarks may hold beside civility `titre` (the column holds 50).
int LongueurMaxRemarques(const QString &titre);
// The nine entries of the department list, in order.
const QStringList &Services();

// --- links ------------------------------------------------------------------------------------
// The items of the web links list: "TitreLien" + 50 blanks + "Lien" for each link of the table
// holding "#nom#", when the name is long enough to search on (see the window); empty otherwise.
QStringList Liens(const QString &nom, const QString &prenom);
// The search key of a web link: the text's search key in lower case.
QString TexteRecherche(const QString &texte);
// The address of a links-list item with the contact's names and the company's name put in;
// empty when it is not an http(s) address.
QString AdresseLien(const QString &item, const QString &nom, const QString &prenom,
                    const QString &raisonSociale);

// --- save -------------------------------------------------------------------------------------
// Conflit: another user changed a field this one changed too, and the user chose to reopen
// (`rouvrir`, the window shows `ligne`) or closed the question: nothing was written.
enum class Issue { Enregistre, Refuse, Supprime, Echec, Conflit };
struct Enregistrement {
  Issue issue = Issue::Echec;
  qint64 num = 0;     // the contact's number (the new one for a creation)
  QString message;    // what to tell the user when not saved (empty: an outage already told)
  QVariantMap ligne;  // the contact's row as it stands after the save (another user's changes too)
  bool rouvrir = false;
  Fiche ecrite;  // the values written (name upper case, first name proper...)
  bool societeRenommee = false;
  QString raisonSociale;  // the company's new name when renamed
  bool cvModifie = false;
  QStringList avertissements;  // the texts cut to their column, to tell once stored
};
// Where the save stands: the company shown on the company card and its name, and the
// candidate shown on the candidate card with the contact it belongs to (0 when none).
struct Contexte {
  qint64 numSocCarte = 0;
  QString raisonSocialeCarte;
  qint64 numCV = 0, numContactCV = 0;
  // The window's question after another user changed a field this save changes too
  // (BoiteConflit::Question(&LibelleColonne)); none closes the question, nothing written.
  Fiches::QuestionConflit question;
};
// Writes the window's fields: right 0; the contact's row (created or updated, every value
// bound and cut to its column), a private person's company renamed after the person, and the
// candidate row of the same contact, in one transaction; the deferred-write journal line once
// stored. An update writes only the fields changed since `charge` (what the window loaded),
// each checked against the row it read: another user's change to the same field is asked
// about (the context's question, outside the transaction), never overwritten in silence. A
// contact or company deleted meanwhile, a refused right or a failed store are told in
// `message` and write nothing.
Enregistrement Enregistrer(const Fiche &fiche, const Contexte &contexte, const Chargement &charge);
// A field of the contact's row named as the window shows it.
QString LibelleColonne(const QString &colonne);
// The columns a save writes from the window's fields (texts cut, each cut told in
// `avertissements`); `ecrite` receives the fields as written.
QVariantMap ColonnesContact(const Fiche &fiche, Fiche *ecrite = nullptr,
                            QStringList *avertissements = nullptr);
// The remarks column as written: civility, ";" and remarks when a civility is set (50 at most).
QString RemarquesEcrites(const QString &titre, const QString &remarques);

// --- photo ------------------------------------------------------------------------------------
// The contact's own photo file (base folder/PJ/Photos/P<num>.bmp).
QString FichierPhoto(qint64 num);
// The photo the window shows: the contact's own file, else the company's PhotoIdentite.bmp,
// image1.jpg or image1.jpeg; empty when none exists.
QString PhotoAMontrer(qint64 num, qint64 numSoc);
// The shown size of a picture of natural size `taille` (twips): at most 1,700 high, then at
// most 1,460 wide, proportions kept; a smaller picture keeps its size.
QSize TaillePhoto(const QSize &taille);

// --- follow-up ----------------------------------------------------------------------------------
// Whether the base folder lies on a local disk (no network file system): the follow-up is
// then loaded with the contact.
bool BaseLocale(const QString &dossier);

}  // namespace ReglesContact

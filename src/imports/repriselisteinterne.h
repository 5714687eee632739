#pragma once
// Pieces the analysis and the runs of a list import share.
#include <QDate>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "data/controlesaisie.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/importgroupe.h"

namespace RepriseListe {
struct EtatReprise;
struct ResultatRun;
}  // namespace RepriseListe

namespace Classeur {
class Feuille;
}

namespace RepriseListe::Interne {

// The first sheet of the workbook Fic names: the one held in Lu when it is still that file,
// else read now (and held). Null when unreadable, `erreur` then says why.
std::shared_ptr<const Classeur::Feuille> FeuilleDuFichier(EtatReprise &e, QString *erreur);

inline const QString &crlf() {
  static const QString t = QStringLiteral("\r\n");
  return t;
}

// `texte` padded with blanks or cut to `n` characters.
QString Cadrer(const QString &texte, int n);

// The column of `table` whose name in upper case is `cible` (a target written in mixed case
// names none); nullptr when none.
const Schema::Colonne *ColonneCible(const QString &table, const QString &cible);
// A file value in the form column `c` takes: text, number or date. False when it does not
// convert (the value is then not written; a number the reader refuses gives ValeurIllisible in
// `sortie`, for a new row's column).
bool ValeurPour(const Schema::Colonne &c, const QString &valeur, QVariant *sortie);
// A number a cell holds that the one reader refuses: said in the error log, the cell left out,
// and counted for the row under way (PrendreIllisibles).
void NombreIllisible(const QString &colonne, const QString &valeur);
// How many numbers the row under way could not give since the last call, and starts again
// from 0: a run asks before a row and after it, and names the row's line at the end.
int PrendreIllisibles();
// What a new row's numeric column holds for a cell the reader refused: empty (a null number),
// never the cleared 0 that would pass for a value.
QVariant ValeurIllisible();
// A value a cell holds that its column cannot hold (a postcode of more than its width): said
// in the error log, the cell left out (never stored cut), and counted for the row under way
// (PrendreTropLongues).
void ValeurTropLongue(const QString &colonne, const QString &valeur, int taille);
// How many values of the row under way were too long since the last call; starts again from 0.
int PrendreTropLongues();
// The postcode a cell holds, as written (blanks at its ends aside: "CH1204", "SW1A 2AA",
// "D-80331"), when Societes.CP and CV.CP hold it; else empty, told by ValeurTropLongue.
QString CodePostalLigne(const QString &valeur);
// A "CP VILLE" cell cut into its postcode, its leading words that hold a figure ("75011 Paris",
// "SW1A 2AA London", "D-80331 München"), and its town, the rest; the postcode read by
// CodePostalLigne.
std::pair<QString, QString> CodePostalEtVille(const QString &cellule);
// A workbook's number cells of a row in the written form their column expects, as a text file
// holds them: a number cell keeps no leading zero nor "+" ("06000" reads 6000, "+33 6 12 34 56
// 78" 33612345678). `nombre(j)` tells whether cell j of `vals` is a number cell; of those, a
// postcode ("CP") takes the zeros that make it one of its country's shapes (the row's "PAYS"
// cell, else the country its town and code show, else France: 6000 in Nice is "06000", 1050
// in Bruxelles stays), a phone number (TELEPHONE, MOBILE, FAX, LIGNE DIRECTE) the trunk "0"
// or the "+" that makes it a number of its country. Any other cell stays as read.
void NombresCommeEcrits(const EtatReprise &e, QStringList &vals,
                        const std::function<bool(int)> &nombre);
// The postcode a number cell `chiffres` stands for in country `iso` (ISO 3166): the figures
// with the leading zeros one of that country's shapes asks for, else as they are.
QString CodePostalDuNombre(const QString &chiffres, const QString &iso);
// The phone number a number cell `chiffres` stands for in country `pays`: "+" and the figures
// when they begin with that country's calling code, "0" and the figures when that makes one
// of its numbers, else as they are.
QString TelephoneDuNombre(const QString &chiffres, const QString &pays);
// Every postcode cell of a row (targets "CP") read by CodePostalLigne, before anything reads
// the row: its lookups, its phone numbers' country, its companies, contacts and candidates.
void PreparerCodesPostaux(const EtatReprise &e, QStringList &vals);
// Names the line of a row that held an unreadable number, or a value too long for its column,
// once the row is done.
class SuiviIllisibles {
 public:
  SuiviIllisibles(QList<qint64> &lignes, QList<qint64> &tropLongues, qint64 ligne)
      : m_lignes(lignes), m_tropLongues(tropLongues), m_ligne(ligne) {
    PrendreIllisibles();
    PrendreTropLongues();
  }
  ~SuiviIllisibles() {
    if (PrendreIllisibles() > 0 && !m_lignes.contains(m_ligne)) m_lignes << m_ligne;
    if (PrendreTropLongues() > 0 && !m_tropLongues.contains(m_ligne)) m_tropLongues << m_ligne;
  }
  SuiviIllisibles(const SuiviIllisibles &) = delete;
  SuiviIllisibles &operator=(const SuiviIllisibles &) = delete;

 private:
  QList<qint64> &m_lignes;
  QList<qint64> &m_tropLongues;
  qint64 m_ligne;
};
// The lines that held a value too long for its column, for the end message ("" when none).
QString MessageValeursTropLongues(const QList<qint64> &lignes);
// The lines whose remark did not fit whole on the new contact's card, for the end message
// ("" when none), and the reason the file of the rows left gives them.
QString MessageRemarquesLongues(const QList<qint64> &lignes);
QString MotifRemarqueLongue();
// The lines whose numbers could not be read, for the end message ("" when none).
QString MessageValeursIllisibles(const QList<qint64> &lignes);
// A turnover cell in thousands of euros, the base's unit ("12 500,75 €" is 12.50075, "45 K€"
// is 45); nothing, and a line in the error log, when it holds no number.
std::optional<double> LireChiffreAffaires(const QString &valeur);
// A new row of `table` cleared: text columns empty, number columns 0, from its column
// `premiere` on (dates stay empty); a company's figures (Effectif, CA, Free5, Free6) stay empty
// too: an empty cell is no 0.
QVariantMap LigneVide(const QString &table, int premiere = 1);
// The changes of a row already there that an empty cell would make (a null, a text of blanks):
// left out, an empty cell erases nothing.
void RetirerValeursVides(QVariantMap &changes);
// Whether column `nom` of a row being built still holds nothing.
bool EstVide(const QVariantMap &ligne, const QString &nom);

// The statements a run repeats for every row, each prepared once on the shared base and run
// again with the row's values (every value bound, as Sql's own functions do).
class Instructions {
 public:
  Instructions();
  ~Instructions();
  Instructions(const Instructions &) = delete;
  Instructions &operator=(const Instructions &) = delete;

  // The first value of the first row; invalid when there is none or on failure.
  QVariant valeur(const QString &sql, const QVariantList &valeurs);
  bool existe(const QString &sql, const QVariantList &valeurs);
  // The texts of `colonnes` longer than their column of `table` cut to it, each with its line
  // in the log: the rows a run writes then hold what it logged.
  void couper(const QString &table, QVariantMap &colonnes);

 private:
  QVariant lier(const QVariant &v);
  // `v` cut to the width of text column `c` of `t` when longer, with its line in the log.
  QVariant tenir(const Schema::Table &t, const Schema::Colonne &c, const QVariant &v);
  QSqlQuery *preparer(const QString &cle, const QString &sql);
  QSqlQuery *executer(const QString &sql, const QVariantList &valeurs);
  QSqlDatabase m_db;
  QHash<QString, QSqlQuery> m_requetes;
  QHash<qint64, QVariant> m_dates;
  QHash<const Schema::Table *, QHash<QString, const Schema::Colonne *>> m_colonnes;
  int m_coupees = 0;  // text values cut to their column's width
};

// A phone number of a row (`vals`, its columns' targets in `e`) in the stored international
// form, in the row's own country: its "PAYS" column, else its postcode, else France
// (ModTelephone::PaysDeLigne); never the country of the card open on the screen.
QString tel(const QString &v, const EtatReprise &e, const QStringList &vals);
// A contact's civility as the program keeps it ("M.", "Mme", "Mlle", "Me", "Dr"), from the
// word or abbreviation a list holds ("Monsieur", "MR", "Madame", "MLLE"...); any other text
// as it stands.
QString CiviliteContact(const QString &titre);
// The changes of a row already there (`actuelles` what it holds) that give one of its phone
// numbers written another way ("03 56 00 32 33" for "0033356003233", read in the row's country
// by `tel`): left out, the same number is no change.
void RetirerTelephonesEgaux(const QVariantMap &actuelles, QVariantMap &changes,
                            const EtatReprise &e, const QStringList &vals);
// TELEPHONE, MOBILE, FAX.
bool estTelephone(const QString &cible);
// TELEPHONE, FAX: the company's own numbers. A new contact takes the row's number when no
// column of his own gives one; a known contact's phone is only rewritten from his own
// columns (LIGNE DIRECTE, MOBILE), never by his company's number.
bool numeroDeSociete(const QString &cible);
// Generic fill: the column of `table` named by the target receives the value when it is
// still empty (always with `ecraser`), through NomPropre with `nomPropre`.
void remplir(QVariantMap &ligne, const QString &table, const QString &cible, const QString &v,
             bool ecraser = false, bool nomPropre = false);

// The finance line of a row in finance mode: article, document type, amount (TTC, else HT),
// owner and date from the row's columns, added to the block's writes; nothing without an
// amount or when the same line is already stored (a run in finance mode writes each row
// before the next one is looked at).
void EcrireFinance(Instructions &sql, ImportGroupe::Ecritures &w, const EtatReprise &e,
                   const QStringList &vals, ImportGroupe::Ref societe);

// A run stopped by a failed write: its message (the reason, the rows the base holds, the
// lines of the file that are not in it, from `premiereLigne` to `derniereLigne`), the window
// keeps the file for another try.
void EchouerRun(EtatReprise &e, ResultatRun &r, const QString &raison, qint64 premiereLigne,
                qint64 derniereLigne);
// A history event of a row (its detail, its day, the day it was written, its owner) added to
// the block's writes, texts cut to their columns with a line in the log.
void AjouterEvenement(Instructions &sql, ImportGroupe::Ecritures &w, ImportGroupe::Ref societe,
                      const QDate &jour, const QDate &creation, const QString &proprietaire,
                      const QString &detail);
// The event on a company the run created, or of a contact it created: "Création du contact
// par intégration <source>. (<user>)" when the row made a contact (`contactCree`), else
// "Création de la société par intégration <source>. (<user>)", and the first 300 characters
// of the row read.
void AjouterEvenementCreation(ImportGroupe::Ecritures &w, ImportGroupe::Ref societe,
                              const QString &source, const QString &ligneLue, bool contactCree);
// The lines of rows left out for want of a company name, for the end message ("" when none).
QString MessageSansNom(const QList<qint64> &lignes);
// The width of a company's name (Societes.RaisonSociale).
constexpr int kLongueurRaison = 50;
// A row's company name as the run stores it: cut to kLongueurRaison, the cut noted for line
// `ligne` in `coupees` with a line in the log.
QString RaisonCoupee(const QString &raison, qint64 ligne, QList<qint64> &coupees);
// The lines whose company name was cut, for the end message ("" when none).
QString MessageRaisonsCoupees(const QList<qint64> &lignes);

// A person's surname and first name from a row's name and first name cells: as they are when
// the first name is given; else a name cell of several words read as "NOM Prénom" (or
// "Prénom Nom") is cut in two, as a mail's display name is.
std::pair<QString, QString> PersonneDeLigne(const QString &nom, const QString &prenom);
// The changes of a known contact's name and first name (`actuelles` what it holds) left out
// when they only spell the same person another way: another case, other accents, or the first
// name written in the name's cell ("DUPONT Marie" for DUPONT, Marie). A name or first name the
// contact does not have yet is taken.
void GarderNomConnu(const QVariantMap &actuelles, QVariantMap &changes);
// The contact of `societe` that a row names, as both runs know a contact again: one holding
// the row's e-mail address (unless it bears another person's name: another surname, or another
// first name where both are known), else one with the row's name and first name, each read by
// PersonneDeLigne. Null when the company has none such (its contacts must be in `memoire`, the
// surname PersonneDeLigne reads among the names looked up).
ImportGroupe::Memoire::Ligne *ContactConnu(ImportGroupe::Memoire &memoire,
                                           ImportGroupe::Ref societe, const QString &nom,
                                           const QString &prenom, const QString &email);
// A new contact whose row writes surname and first name in one cell, the surname in capitals
// ("DUPONT Marie", "Marie DUPONT"), cut as a card's display name is
// (LectureVCard::CouperAuNomEnCapitales): its Nom takes the surname, its empty Prenom the
// first name, in the case its Nom was written in. Only a Nom taken from one of the row's name
// `cellules` is cut (one named after its company or an address stays whole), and a name
// without a surname in capitals ("Marie Dupont") stays whole in Nom.
void PrenomDeLaCellule(QVariantMap &contact, const QStringList &cellules);
// The lines of rows that named no company and whose company took a name from the row's
// e-mail address or person, for the end message ("" when none).
QString MessageNomDeduit(const QList<qint64> &lignes);
// The lines refused for a quote never closed, for the end message ("" when none).
QString MessageGuillemetsNonFermes(const QList<qint64> &lignes);
// The lines whose category cell names the trash, left whole ("" when none).
QString MessageCategoriesCorbeille(const QList<qint64> &lignes);
// The category a row's cells give its company (its column of target Societes.Categorie),
// cleaned in `vals` of the characters one cannot see (Categories::NomCategorie) as the run
// then stores it; `refus` the trash's refusal when it names the trash (Categories::
// RefusNomCategorie), a row the runs leave whole and name at the end. Empty when no cell gives one.
QString CategorieDeLaLigne(const EtatReprise &e, QStringList &vals, QString *refus);
// The lines left because their company is one the acting user may not see ("" when none).
QString MessageSocietesCachees(const QList<qint64> &lignes);
// The lines naming no company left because their address is the one of a contact of a company
// the acting user may not see ("" when none).
QString MessageAdressesCachees(const QList<qint64> &lignes);
// The lines giving the address of a contact of another company than the one they name ("" when
// none).
QString MessageAdressesAilleurs(const QList<qint64> &lignes);
// The lines giving the address of another contact of the company they are about ("" when
// none).
QString MessageAdressesCollegues(const QList<qint64> &lignes);
// "de <company>", or "d'<company>" when its name begins with a vowel ("d'Institut Martin"), for
// every sentence naming a company.
QString DeSociete(const QString &raison);
// The lines whose person stayed a contact of another company (`nommees`: each "<person> reste
// contact de <company>", DeSociete), "" when none.
QString MessagePersonnesAilleurs(const QList<qint64> &lignes, const QStringList &nommees);
// Whether company `num` of the base is one the acting user may not see (`regle`, read once by
// the run); the answers kept in `connues`. A company the run cannot read counts as hidden.
bool SocieteCachee(const Visibilite::Regle &regle, qint64 num, QHash<qint64, bool> &connues);
struct SocieteVisee;
// A row about a company the acting user may not see: its line is kept for the end message
// (`cachees`, or `adressesCachees` when the row named no company and `visee` was found by its
// address) and logged (`lieu`: the run; `texte`: the row as read).
void LaisserLigneCachee(const SocieteVisee &visee, QList<qint64> &cachees,
                        QList<qint64> &adressesCachees, qint64 ligne, const QString &lieu,
                        const QString &texte);
// The contacts already in their company that a run left as they were ("" when none).
QString MessageContactsConnus(int connus);
// The company a row is about, as both runs find it.
struct SocieteVisee {
  // The company of the row's company cells (its name, in the row's postcode or where either
  // has none); when the row names no company, the one of the contact holding the row's
  // address. None: the row's company is to be made.
  ImportGroupe::Ref societe;
  // The row names no company: `societe` is the one of the contact holding its address.
  bool parAdresse = false;
  // The person the row names, already a contact of another company than the one the row
  // names (ContactConnu there: the same address, not another person's name): he stays in his
  // company and the row makes no contact of him in its own, which it writes all the same.
  ImportGroupe::Memoire::Ligne *personne = nullptr;
  // The row's address is held by a contact of another company than the one the row names:
  // the row writes it onto no contact.
  bool adresseAilleurs = false;
  // The row's address is held by another contact of the company the row is about (another
  // person than the row's): the row writes it onto no contact either.
  bool adresseCollegue = false;
  // The row's address is another contact's, of any company: written onto no one, the known
  // person keeps his own, a new one is made without it.
  bool adresseDAutrui() const { return adresseAilleurs || adresseCollegue; }
  // The row's address as judged (AdresseDeLaLigne), trimmed.
  QString adresse;
};
// The address a row judged another contact's (SocieteVisee::adresseDAutrui) is written onto no
// one, its company included, whichever column gave it: `colonnes`, the company's columns the
// row writes, lose that e-mail (a new company's, `nouvelle`, left empty; a known one's kept as
// the base holds it). The same for a narrow file, a wide text file and a workbook.
void SansAdresseDAutrui(QVariantMap &colonnes, const SocieteVisee &visee, bool nouvelle);
// Whether a row gives the company it writes its main contact's name ("NomContact", from a
// column of the row or from its person): only from a contact of that company the row made
// there (`cree`), or found there as its person (`trouve`) without giving him another
// contact's address; never from a person who stays in another company (the runs then make
// and find no contact in the row's company).
bool NomContactPermis(bool cree, bool trouve, const SocieteVisee &visee);
// The main contact's name left out of a company's columns a row writes when the row may not
// give it (NomContactPermis): a new company's (`nouvelle`) stays empty, a known one's changes
// leave it as it is.
void GarderNomContact(QVariantMap &colonnes, bool permis, bool nouvelle);
// Whether contact `c` may be the person a row names (`nom`, `prenom`, read by PersonneDeLigne):
// either has no surname, or both have the same and their first names agree where both are
// known. An address held by a contact who is not the row's person is another person's.
bool PersonneDuContact(const ImportGroupe::Memoire::Ligne &c, const QString &nom,
                       const QString &prenom);
// A row giving the address of a contact of another company (`visee.adresseAilleurs`) noted for
// the end message at line `ligne`: under `personnes` (with `nommees`) when that contact is the
// row's person, left as he was (`personne`, PersonneModifiable; his company in `memoire`), else
// under `adresses`.
void NoterAdresseAilleurs(ImportGroupe::Memoire &memoire, const SocieteVisee &visee,
                          const ImportGroupe::Memoire::Ligne *personne, qint64 ligne,
                          QList<qint64> &adresses, QList<qint64> &personnes, QStringList &nommees);
// A sentence of an end message about `nombre` lines or cards, `cites` naming them (the
// first ones when there are many): `une` for one (%1: it), `plusieurs` else (%1: how many in
// the French form, %2: those named), on a line of its own; empty for none.
QString PhraseDesCites(const QStringList &cites, qsizetype nombre, const QString &une,
                       const QString &plusieurs);
// "<person> reste contact de <company>" for contact `personne`, a contact of another company
// who stays there (his company in `memoire`), for the list and vCard imports' end messages; ""
// when he or his company has no name to give.
QString PersonneResteContact(ImportGroupe::Memoire &memoire,
                             const ImportGroupe::Memoire::Ligne &personne);
// The person of `visee` the acting user may rewrite: none when he is a contact of a company
// hidden from that user.
ImportGroupe::Memoire::Ligne *PersonneModifiable(const SocieteVisee &visee,
                                                 const Visibilite::Regle &regle,
                                                 QHash<qint64, bool> &connues);
// The company a row targets: found from its company cells (`nommee`: the row's company cell
// holds a name, `raison` as the run reads it, `cp` its postcode), never chosen by a contact's
// address; only a row that names no company is about the company of the contact holding
// `adresse`. An address held in that company by another person than the row's (`nom`,
// `prenom`) is a colleague's (adresseCollegue). Companies of the row's name and contacts of
// its address must be in `memoire`.
SocieteVisee SocieteDeLigne(ImportGroupe::Memoire &memoire, const QString &raison, bool nommee,
                            const QString &cp, const QString &nom, const QString &prenom,
                            const QString &adresse);
// The company a row names, found in `memoire` by two names: `telle`, its company cell as the
// file writes it (trimmed, cut to kLongueurRaison; "" when `raison` is not that cell's), and
// `raison`, that name as the run stores new companies (NormaliserNom). A company typed by hand
// keeps its punctuation ("L'Atelier Savoie", "Garcia & Fils") and is found by the first; one
// stored by an earlier import ("GARCIA FILS") by the second. SocieteDeLigne by each, in that
// order, the first by each of its FormesDuNom. Both names must have been read into `memoire`.
SocieteVisee SocieteDeLigneParNoms(ImportGroupe::Memoire &memoire, const QString &telle,
                                   const QString &raison, bool nommee, const QString &cp,
                                   const QString &nom, const QString &prenom,
                                   const QString &adresse);
// The forms a company cell as written (`telle`) is looked up by: itself, then, when it holds an
// apostrophe of any sign (' ’ ‘ ʼ and the like), itself with each written ' and with each
// written ’, then the normalised name of the form written with ' (NormaliserNom, cut to
// kLongueurRaison): the apostrophe is one letter for the name search, whichever sign the file
// or the base holds. None for "". A run reads them all into its block's memory (one IN
// look-up) and SocieteDeLigneParNoms tries them in this order, before the row's own
// normalised name.
QStringList FormesDuNom(const QString &telle);
// The part of SocieteDeLigne that judges the row's address once its company is known
// (`r.societe`, none when it is to be made): its person's own there (nothing set), another
// contact's there (adresseCollegue), or, for a row naming its company (`nommee`), a contact's of
// another company (adresseAilleurs, with `personne` when that contact is the row's person).
// Every entry form that writes a person with an address read with him (a list, a vCard) asks
// it, so that an address another contact holds is written onto no one else. Contacts of
// `adresse` must be in `memoire`.
void AdresseDeLaLigne(ImportGroupe::Memoire &memoire, SocieteVisee &r, bool nommee,
                      const QString &nom, const QString &prenom, const QString &adresse);
// The columns of Societes and Contacts the mapping of `e` names (a "LIGNE DIRECTE" the
// contact's Telephone, a "CP VILLE" the company's Ville too) added to those a run reads of the
// rows it may find again: with the update option, what a row repeats is compared with what the
// base holds and is no change, in a text file's run as in a workbook's.
void ColonnesNommees(const EtatReprise &e, QStringList &colonnesSociete,
                     QStringList &colonnesContact);
// Whether a contact being made holds no person: no name, no first name, no e-mail address but
// `adresseSociete`, the address of the row's company (a company's "contact@..." names no one).
// No contact is made of such a row (its company alone is written).
bool SansPersonne(const QVariantMap &contact, const QString &adresseSociete);

// The rows a run left, or took in part, each with its line and reason, in a text file the
// user mends and imports again: the file's columns (its heading), then "Ligne du fichier" and
// "Motif". Made beside the file imported (else in the user's documents) at the first row
// written, under a name no file has yet ("clients - lignes non intégrées.csv").
class LignesLaissees {
 public:
  explicit LignesLaissees(const EtatReprise &e);
  ~LignesLaissees();
  LignesLaissees(const LignesLaissees &) = delete;
  LignesLaissees &operator=(const LignesLaissees &) = delete;
  void ecrire(qint64 ligne, const QStringList &valeurs, const QString &motif);
  // The file written, "" when no row was.
  QString chemin() const;

 private:
  bool ouvrir();
  QString m_source;
  QStringList m_entete;
  int m_colonnes = 0;
  QFile m_fichier;
  bool m_echec = false;
  int m_lignes = 0;
};
// The end message's sentence naming the file of the rows left ("" when none).
QString MessageLignesLaissees(const QString &chemin);

// The message asked when no category is given.
QString MessageCategorie();
// The message of a quoted value never closed, from line `ligne` to the end of the file.
QString MessageGuillemetOuvert(qint64 ligne);
// The message of a workbook that cannot be read.
QString MessageClasseurIllisible();

// The start of a text or workbook run: false, with the category request, when no category
// is given; else the window shows "Interrompre" and a count from 0.
bool DebuterRun(EtatReprise &e, ResultatRun &r);
// The run stopped by the user between rows; the counter shows the rows saved.
void InterrompreRun(EtatReprise &e, ResultatRun &r);
// The run that reached its last row; `lus` is the count the end message shows.
void TerminerRun(EtatReprise &e, ResultatRun &r, int lus);

// Each row read counts once, in one of the end figures: a row that creates or rewrites
// something is one creation or update, whatever it wrote; else one contact already there at
// most; a row that went through (`lue`, not left and named at the end) and wrote nothing (its
// company, and its contact when it names one, already as it says) is one already there. Made
// when a row starts, it settles the figures when the row ends, whatever way it ends.
class UneFoisParLigne {
 public:
  UneFoisParLigne(int &integres, int &connus)
      : m_integres(integres), m_connus(connus), m_avant(integres), m_connusAvant(connus) {}
  ~UneFoisParLigne() {
    m_integres = std::min(m_integres, m_avant + 1);
    m_connus = m_integres > m_avant ? m_connusAvant : std::min(m_connus, m_connusAvant + 1);
    if (lue && m_integres == m_avant && m_connus == m_connusAvant) ++m_connus;
  }
  UneFoisParLigne(const UneFoisParLigne &) = delete;
  UneFoisParLigne &operator=(const UneFoisParLigne &) = delete;
  bool lue = false;

 private:
  int &m_integres;
  int &m_connus;
  const int m_avant, m_connusAvant;
};

}  // namespace RepriseListe::Interne

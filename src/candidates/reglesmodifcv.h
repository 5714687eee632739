#pragma once
// Rules of the CV editing window (FormModifCV), apart from its widgets: the record of its
// fields, the load of a candidate, the layout of a CV text and of the section boxes, the
// analysis of a pasted text, the re-split, the two saves and the reading-mode switch.
// Texts hold CR LF line breaks, as the base and the document reader keep them.
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>

#include "common/avis.h"
#include "data/conflit.h"
#include "imports/assistimport.h"

namespace ModifCV {

// The lock: alone on the last line of the references box, it records a change made by hand.
inline const QString kVerrou = QStringLiteral("Contenu modifié");
inline const QString kFinLigne = QStringLiteral("\r\n");

// The window's fields that no section box holds, named after the columns they show.
const QStringList &NomsChamps();

// The status mark of a section: filled, empty, or empty but optional.
enum class Statut { Rempli, Vide, Facultatif };

// Everything the window shows and keeps: the fields, the nine boxes (0 title, 1..7 the
// sections, 8 the CV text), the analysis captions and the window state.
struct Fiche {
  QMap<QString, QString> champs;
  std::array<QString, 9> Contenu;
  // Empty boxes: skills, languages and miscellaneous are optional.
  std::array<Statut, 9> Statuts{Statut::Vide,       Statut::Facultatif, Statut::Vide,
                                Statut::Vide,       Statut::Facultatif, Statut::Vide,
                                Statut::Facultatif, Statut::Vide,       Statut::Vide};
  QString TypeDoc, LangueDoc, NbCar;
  qint64 NumContactCV = 0;
  QString SexeInitial, TexteInitial, NomFichierInitial, DernierTexte;
  // The rows as loaded (CV, the candidate's company and contact) and the columns an update
  // would have written then: an update writes only what changed since, each field checked
  // against the row read.
  QVariantMap LigneCV, LigneSociete, LigneContact;
  QVariantMap ColonnesCV, ColonnesSociete, ColonnesContact;
  // The identity fields as the CV text gave them at its last reading (the load, or the last
  // analysis): a new analysis takes a field from the text only where the text now gives
  // another value than then, so that a text whose identity block is older than the fields (a
  // colleague's newer e-mail, a typed telephone) never puts its old values back. Empty for a
  // new text: every value found is taken.
  QMap<QString, QString> IdentiteLue;
  // The CV text as loaded (or last saved), assembled without the lock: a save whose text differs
  // from it only by the lock (a field typed, the text untouched) leaves the stored text alone.
  QString TexteSansVerrouLu;

  QString valeur(const QString &champ) const { return champs.value(champ); }
  // Writes a field and runs what the window does when that field changes (CP gives CPays,
  // CPays and Situation in capitals, Age and LSituation follow, Contenu(0) gives Fonction).
  void ecrire(const QString &champ, const QString &texte);
  void ecrireContenu(int i, const QString &texte);
  bool verrouillee() const { return Contenu[7].contains(kVerrou); }
};

// --- field rules --------------------------------------------------------------------
// "FR" for a postcode of five characters whose leading number is above 10000; empty else.
QString PaysSelonCP(const QString &cp);
// "Célibataire"... for a one-letter status; empty for any other text (the label stays).
QString LibelleSituation(const QString &situation);
// Whole years between the birth date and `aujourdhui` (days / 365); none when the text is
// no date.
std::optional<int> Age(const QString &dateNaissance, const QDate &aujourdhui);
// The date a typed date text stands for (the forms the date test accepts); invalid else.
QDate DateSaisie(const QString &texte);
// The references box with the lock added on a line of its own (unchanged when there).
QString Verrouiller(const QString &contenu7);
// The box with every lock text taken out (the line break before it stays).
QString Deverrouiller(const QString &contenu7);
// Status of box i: at load, fewer than 3 characters is empty; after an analysis, a text
// without letter or digit is. Skills, languages and miscellaneous are optional.
Statut StatutSection(int i, const QString &texte, bool selonCle);
// Whether a guarded field takes `trouve`: only a non-empty value, and only when the field is
// empty or already contains it (case aside).
bool PrendreGarde(const QString &actuel, const QString &trouve);

// --- reading mode of a PDF document ---------------------------------------------------
struct ModeLecture {
  int analMode = -1;
  bool brut = false;    // the program-wide raw flag afterwards
  QString libelle;      // caption of the re-read button
  bool bouton = false;  // the button is shown
};
// What a new file name gives: a PDF shows the button in the mode of the raw flag.
ModeLecture ModeSelonFichier(const QString &nomFichier, bool brut, int analMode);
// The switch made by a click on the re-read button, before the document is read.
ModeLecture BasculerMode(int analMode, bool brut);

// --- window geometry (twips) ---------------------------------------------------------
// Size and place of the window from the main window's rectangle.
QRect TailleFenetre(const QRect &principale);
// Heights and tops of the boxes 1..7 (index 0 unused) and the panel's height.
struct Disposition {
  std::array<int, 8> haut{}, hauteur{};
  int hauteurPanneau = 0;
};
Disposition DisposerSections(const std::array<QString, 9> &contenu);

// --- texts -----------------------------------------------------------------------------
// The CV text laid out at load: trimmed lines, repeats dropped, dated lines and headings of
// the first 150 lines after an empty line (headings in capitals), bullets after a tab.
QString MiseEnPageChargement(const QString &texte);
// The clipboard's text as a paste lays it out (no trimming, no limit), appended to `avant`.
QString MiseEnPageCollage(const QString &avant, const QString &colle);
// The text the analysis reads: every pair of spaces turned into a line break.
QString TexteAAnalyser(const QString &texte);

// --- load, analysis, re-split ----------------------------------------------------------
// Loads candidate `num` into a fiche emptied first (so nothing of a previous candidate
// stays). False when no CV row has that number (the fiche is then empty). The mobile is
// the contact row's (what the card shows) unless the company's telephone is a mobile.
bool Charger(Fiche &f, const QString &num);
// The analysis of a changed CV text: sections, identity fields, origin. An identity field
// takes the text's value only where the text gives another value than at its last reading
// (Fiche::IdentiteLue) or the field is empty, under the field's rule (a guarded name or
// address, else any value found).
void Analyser(Fiche &f);
// The re-split: sections, title, address and town from the text, before a save (the same rule
// for the address and town).
void Redecouper(Fiche &f);
// The nine boxes joined as Assembler joins them, the lock left out of the references box.
QString AssemblerSansVerrou(const Fiche &f);

// --- saves ---------------------------------------------------------------------------------
// The typed values the base cannot hold, checked before anything is written: a birth date
// that is no date ("31/02/1990"), a count that begins with no number. The French message
// naming the first such field (empty when every value is held) and that field's name.
struct Refus {
  QString message;
  QString champ;
};
Refus RefusSaisie(const Fiche &f);
// The checks run before both roads: a birth date that is no date is emptied (a copy without
// a user to tell: the import), a country name (or "UK") becomes its code.
void Verifier(Fiche &f);
// The nine boxes joined by "|" in the stored record form (ModTamsrow::SectionsCV).
QString Assembler(const Fiche &f);
// The integration engine's entry for a pasted text: the window's four boxes replace what it
// parses.
AssistImport::Contexte ContexteRemise(const Fiche &f);

struct Issue {
  // Supprime: the candidate (or its company or contact) was deleted by another user. Conflit:
  // another user changed a field this one changed too, and the user chose to reopen
  // (`rouvrir`) or closed the question; nothing was written then.
  enum Etat { Cree, Doublon, Echec, MisAJour, Supprime, Conflit } etat = Echec;
  QString erreur;  // the base's description of a failure, or the deleted record's sentence
  bool rouvrir = false;
  // MisAJour after "Prendre les siennes" on the CV text: the other user's text was kept, the
  // user's is still in the fiche (unsaved; a next save writes it over the one kept).
  bool texteAutreGarde = false;
};
// Both roads need the right to see and update candidates (right 13): without it, Echec with
// the refusal text in `erreur` and nothing written.
// Manual creation: duplicate check, then company, contact, CV and creation event in one
// transaction; Num, NumSoc and NumContactCV receive the new keys. `secteurs` holds the
// sectors and shares worked out for the content.
Issue Creer(Fiche &f, const AssistImport::FicheCV &secteurs);
// Update of the loaded candidate: CV, company and contact rows and, for a new file, its event
// and the rewrite of the recent notifications, in one transaction; the word index follows the
// CV text (the candidate writer). Only the fields changed since the load are written (the CV
// text only when it changed other than by the lock: a field typed alone rewrites no text);
// another
// user's (or the CV import's) change to the same field is asked about, outside the
// transaction, never overwritten in silence: `question` is the window's
// (BoiteConflit::Question(&LibelleColonne)); none closes the question, nothing written. A
// deferred-write journal that cannot be written is told through `annonce`, the save stands.
Issue MettreAJour(Fiche &f, const Fiches::QuestionConflit &question,
                  const Systeme::Annonce &annonce = {});
// A field of the candidate's three rows named as the window shows it.
QString LibelleColonne(const QString &colonne);
// The columns an update writes from the fiche (CV, company, contact), as MettreAJour computes
// them; Charger keeps them for the fiche as loaded.
struct ColonnesFiche {
  QVariantMap cv, societe, contact;
};
ColonnesFiche ColonnesMiseAJour(const Fiche &f);

// Path of the candidate's document in file mode: <base>/PJ/S<numSocie>/<cleaned name>.
QString CheminDocument(const QString &numSocie, const QString &nomFichier);

}  // namespace ModifCV

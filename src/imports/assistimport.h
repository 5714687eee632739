#pragma once
// The CV integration engine of the import assistant (FormAssistImport.AnalyseCV) and the
// assistant's services that other folders call: sectors of a text, emptying of the record
// buffer, the deferred CV queue and the purge of inconsistent candidates.
//
// Every CV that enters the base goes through AnalyseCV, whatever its source (file runs,
// Outlook folder, mailbox, manual entry, web import, deferred queue, forced creation). The
// engine links no screen: what it would read of windows comes in a Contexte, and what
// windows would read back of it comes in a Resultat. The import assistant window keeps the
// last Resultat as its record buffer and captions.
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"
#include "data/visibilite.h"

namespace AssistImport {

// The record buffer: one text per column of CV (and per identity field), named after the
// column. Nom, Prenom and CP are the three boxes kept outside the buffer's frame.
class FicheCV {
 public:
  // The 42 fields of the frame, in their order.
  static const QStringList &Champs();
  QString valeur(const QString &champ) const { return m_valeurs.value(champ); }
  QString &operator[](const QString &champ) { return m_valeurs[champ]; }
  QString operator[](const QString &champ) const { return m_valeurs.value(champ); }
  const QMap<QString, QString> &valeurs() const { return m_valeurs; }

 private:
  QMap<QString, QString> m_valeurs;
};

// Empties every field of the frame (NumSoc included); Nom, Prenom and CP keep their text.
void ViderFicheCV(FicheCV &fiche);

// What the engine reads of its callers' windows and of the program.
struct Contexte {
  // The document: its full path (empty for a text without file) and the file-name hint.
  QString FichierCourant;
  QString NomFichierCourant;
  // Source option of the assistant: 0 files, 1 Outlook, 2 continuous feed from an address,
  // 3 manual entry or copy/paste, 7 folder tree; -1 when none is selected.
  int SourceChoisie = -1;
  // The manual-entry window is shown: its four boxes replace the parsed values.
  bool ModifCVVisible = false;
  QString ModifNom, ModifPrenom, ModifEmail, ModifCP;
  // The mailbox integrates a mail's own text (saved as nomficTxt). (Its re-analysis of a
  // series of attachments needs no flag: the base's handle always stays open.)
  bool vmailTexte = false;
  QString nomficTxt;
  // The display name of the mail the document came with ("Hélène Dupré"): a first name or
  // surname the document writes without its accents takes the mail's spelling.
  QString NomExpediteur;
  // Progress captions ("Verification existence", "Création CV", ...) as the window's label
  // would show them; called on the interface thread. May be empty.
  std::function<void(const QString &)> Libelle;
  // What the user is told during the run (a base left inconsistent by an abandoned creation;
  // a CV already there, in the manual entry of an "Import" copy). Callers give the message
  // box; empty tells nothing.
  Systeme::Annonce Message;
  // The document waits in a queue that tries it again: a write the base or the disk refused
  // leaves it there, and no copy of it goes to the reject folder ErreurInt. Its copy among
  // the candidate's files is not forced to the disk on its own: the queue's run syncs the
  // disk once for a series of files, before they leave the queue.
  bool GarderEnFile = false;
};

struct Resultat {
  // The status text ("Créé", "Mis à jour (CV)", "Ignoré, déjà présent", ...; empty when no
  // name was found or the creation was rolled back).
  QString Statut;
  // The record buffer as the integration left it (Num, NumSoc, Nom, Prenom...).
  FicheCV Fiche;
  QString TexteReferences;
  bool CVCree = false;
  // The candidate created or matched, even after a cover letter (when NumCV is "-1"):
  // a caller linking the document to an offer uses these, never NumCV.
  qint64 NumCandidat = 0;
  qint64 NumSocCandidat = 0;
  // What Principale.NumCV received ("-1" after a cover letter for an existing candidate).
  QString NumCV;
  // For the mailbox: the company under which it files the mail's text (the buffer's NumSoc).
  QString numsocMail;
  // The last caption shown, and every caption in order.
  QString Libelle;
  QStringList Libelles;
  // The caller (without command-line argument, manual-entry source) opens the candidate
  // card on Fiche["Num"] and closes the assistant.
  bool OuvrirFiche = false;
  // After an update: a new file was stored among the candidate's documents.
  bool FichierStocke = false;
  // Why a document gave nothing to integrate (French), empty otherwise.
  QString Erreur;
  // The base or the disk refused to write the candidate: its first cause in French ("le
  // disque est plein : rien n'a été enregistré"); nothing of the document was kept. Empty
  // otherwise.
  QString EcritureRefusee;
  // The document was turned down (unreadable, neither CV nor letter): the folder it was set
  // aside in, empty when its copy there failed (then it must not leave where it lies).
  bool Ecarte = false;
  QString MisDeCote;
  // The candidate was created but its document could not be copied among its files (a full
  // disk): a queue keeps the file, whose next run finds the candidate and stores it then.
  bool DocumentNonStocke = false;
  // What of the document the new candidate's row could not hold, each said (French: "date de
  // naissance refusée : « 31/02/1990 »"); the candidate is created without it.
  QStringList Refus;
  // After an update: the fields another user changed since the candidate was read, kept as
  // that user saved them (the document's values for them were not written), as the card names
  // them.
  QStringList ChampsGardes;
};

// What a run of the engine over several documents did, for the account of an unattended run:
// the candidates it created, those whose CV it updated, the documents of candidates already
// there that changed nothing (duplicates, letters already filed).
struct BilanIntegration {
  int crees = 0, misAJour = 0, dejaPresents = 0;
  void compter(const Resultat &r);
  // "3 CV intégré(s) depuis <source> : 2 candidat(s) créé(s), 1 mis à jour, 4 déjà
  // présent(s)".
  QString texte(const QString &source) const;
};

// Why the engine did not keep a text given to it (pasted or typed in the CV window), in French
// after "Le CV n'a pas été enregistré : ": no name found, a write the base refused, the
// duplicate rule (the stored CV is as complete and recent, or was deleted), a letter already
// there, another user's change kept over the text's. Empty when the text is the candidate's
// now (created, or the stored CV updated with it, or joined to his documents).
// `libelle` names a field as the caller's window shows it (the column's name otherwise).
QString RaisonNonRetenue(const Resultat &r,
                         const std::function<QString(const QString &)> &libelle = {});

// What the CV integration may find and tie a document to (a candidate of the duplicate
// search, an offer a mail cites, a mail to integrate): what the acting user's rule shows (a
// candidate with his own company). A candidate he may not see is no duplicate of his: his
// document makes a candidate of his own, and the hidden one is neither changed nor named. The
// "Auto" copy's unattended intake finds every record.
Visibilite::Regle RegleIntegration();

// FormAssistImport.AnalyseCV: integrates one document text. `rattrapage` forces the
// integration of a text the tests would reject (forced creation, web import).
Resultat AnalyseCV(const QString &texte, bool rattrapage, const Contexte &contexte = {});

// One CV document integrated, as a path given to the program or the assistant's own: its
// text read (cvimport/lecturefic.h), then AnalyseCV with `contexte`, whose FichierCourant
// becomes `chemin`. The candidate comes back in the Resultat (NumCandidat); a missing file
// or one without readable text is still handed to the engine as before, and says so in
// Erreur.
Resultat IntegrerFichierCV(const QString &chemin, Contexte contexte = {});

// FormAssistImport.CalculSecteurs: the two activity sectors of a text from the fixed keyword
// list, with their shares of the three best counts (French decimal text). A text of 100
// characters or fewer, or without any keyword, empties the sector names and leaves the
// percentages as they were.
void CalculSecteurs(const QString &texte, FicheCV &fiche);
// The sector list: name first, then its words, joined by ",".
const QStringList &ListeSecteurs();

// The document formats the CV integration reads, as folder patterns ("*.doc"...): .doc
// .docx .pdf .rtf .odt .sxw .txt. The import assistant's folder walk and the queue below
// take these.
const QStringList &MotifsDocumentsCV();
// FormAssistImport.IntegrationCVpourSynchro: integrates each complete file of
// PJ/CVaIntegrer (MotifsDocumentsCV; ".old" files are only deleted again; the files of other
// formats are counted, with their formats, in the run's account and the error log), then
// deletes it, or appends ".old" to its name when it cannot be deleted. The candidates' words
// go to the index a few CVs at a time (ModTamsrow::LotIndexCV), and a file leaves the folder
// only once the words of its CV are written: when that write fails the file stays for the
// next run (logged, and a failure of the "Auto" run's account), which finds its candidate as
// a duplicate, creates nothing and writes the words the index lacks
// (ModTamsrow::CompleterIndexCV). A copy stopped in the middle leaves its files the same way.
// `message` is each run's Contexte::Message. Returns the number of files integrated and
// taken out of the folder.
int IntegrationCVpourSynchro(const Systeme::Annonce &message);
QString DossierCVaIntegrer();  // <base>/PJ/CVaIntegrer

// FormAssistImport.SupprInconsistantsODBC: on a MySQL base whose attachments are stored in
// the base, deletes the candidates (company, contacts, events, CV) whose company owns no
// stored document or more than ten. Candidate companies only; each company in one
// transaction. Returns the number of companies deleted.
int SupprInconsistantsODBC();

// Reject folders of the temporary folder.
QString DossierIllisibles();  // <base>/PJ/Illisibles (Plateforme::DossierCVMisDeCote)
QString DossierErreurInt();   // <base>/PJ/ErreurInt

}  // namespace AssistImport

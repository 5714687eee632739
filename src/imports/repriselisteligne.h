#pragma once
// The one row pipeline of a list import: a text file's records and a workbook's rows become
// companies, contacts, candidates, events and finance lines through the same steps. The two
// runs only read their rows (a text file on a worker that runs ahead, a workbook's first
// sheet) and hand them over by blocks; the few ways a workbook's row is handled otherwise are
// named by `classeur` where they are told.
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "imports/importgroupe.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe::Interne {

// A row as its reader gives it.
struct LigneLue {
  qint64 ligne = 0;     // its first line in the file, or its row in the sheet
  QStringList valeurs;  // its cells, by column from 0
  QString texte;        // the row as read: quoted in the creation event and the logs
};

// The columns a row's name is read from (the window's state does not change them during a
// run): copied for a reader that runs ahead of the run.
struct ColonnesNom {
  int raison = -1, email = -1, emailContact = -1, nom = -1, prenom = -1, cp = -1, nomContact = -1;
  bool emailCible = false;  // the e-mail column has a target
  bool assistantCV = false;
  bool candidats = false;
  bool classeur = false;
  explicit ColonnesNom(const EtatReprise &e);
};

// What a row names, read from its cells alone (the base is not needed to know it).
struct Nomme {
  QString raison;  // the company's name as the run stores it (and looks it up)
  QString telle;   // the company cell as the file writes it, when `raison` is its name
  QString email;   // the row's e-mail (the company's)
  QString cp;      // the postcode the company is looked up in
  // The row's company cell holds a name (SocieteDeLigne's `nommee`).
  bool nommee = false;
  // The row's company cell is empty: a new company takes its name from its address or person.
  bool deduit = false;
};
// Safe on a worker thread. `valeurs`: the row's cells, their postcodes read
// (PreparerCodesPostaux) or not (the postcode is then read again by the run).
Nomme Nommer(const ColonnesNom &c, const QStringList &valeurs);

// The rows of one run, block by block: each block's companies, contacts and candidates read
// from the base at once under the import lock, each row decided in memory, the new rows
// written together and committed.
class RunLignes : BilanLignes {
 public:
  RunLignes(EtatReprise &e, ResultatRun &r, const Suivi &suivi, bool classeur);
  ~RunLignes();
  RunLignes(const RunLignes &) = delete;
  RunLignes &operator=(const RunLignes &) = delete;

  // Writes the rows of a block (`nommes`: what each one names, Nommer) and commits them; false
  // (the block undone, erreur() said) when a write failed. A workbook's rows that went
  // through are then appended to `journal` (its day log), when open.
  bool bloc(const QList<LigneLue> &lignes, const QList<Nomme> &nommes, QFile *journal = nullptr);
  QString erreur() const { return m_erreur; }
  // A row the run leaves before the pipeline (a text file's record whose quote never closed):
  // written with its reason among the rows left.
  void laisser(qint64 ligne, const QStringList &valeurs, const QString &motif);

 private:
  struct Ecriture;
  // What became of a row's contact in its company.
  struct ContactEcrit {
    ImportGroupe::Ref ref;  // found or made; none when the row names nobody
    bool cree = false;
    // The row may give the company its main contact's name (NomContactPermis).
    bool permis = false;
  };
  QString v(int i) const { return i >= 0 && i < vals.size() ? vals.at(i) : QString(); }
  int derniere() const { return e.derniereColonne(); }
  QString lieu() const;
  // Whether the row went through (its day-log line is written).
  bool ligne(const LigneLue &l, const Nomme &lu);
  // What the block's rows may find in the base, read at once.
  bool lire(ImportGroupe::Memoire &m, const QList<LigneLue> &lignes, const QList<Nomme> &nommes);
  // A company the row names that is already there, outside the workbook's update mode: its
  // contact found or added; a text file's update option rewrites both.
  void societeConnue(ImportGroupe::Ref societe, const SocieteVisee &visee,
                     ImportGroupe::Memoire::Ligne *personne);
  // The company a row makes, or (a workbook in update mode) the one it rewrites, with its
  // contact, creation event and candidate.
  ImportGroupe::Ref societeEcrite(ImportGroupe::Memoire::Ligne *trouvee, const Nomme &n,
                                  const SocieteVisee &visee, ImportGroupe::Memoire::Ligne *personne,
                                  const QString &texte);
  // The company's columns from the row's cells (phones normalised in the values), each
  // written over what the row holds with `ecraser`, else only where it is empty.
  void valeursSociete(Ecriture &s, bool ecraser);
  // The row's contact in `societe`, known by its address or its name and first name: found
  // there (rewritten with the update option) or made. A new company's is made named
  // `nomNouveau`; a known company takes one only from a row naming a person.
  ContactEcrit contact(ImportGroupe::Ref societe, const SocieteVisee &visee,
                       const QString *nomNouveau);
  // The columns of a contact from the row's cells; a known one (`connu`) takes no company number.
  void valeursContact(Ecriture &c, QString &titre, bool connu);
  // The row's remark (its REMARQUES cells), "" when none.
  QString remarque() const;
  // The row writes its own history event, dated (its remarks whole in it).
  bool evenementDate() const;
  // A new contact's remark that its card cannot hold whole (too long for its column, or its
  // place taken by the civility): the card keeps its start, marked as cut; the whole remark
  // stays in the company's memo this row wrote, in the row's dated event, else in an event of
  // today on `societe` naming the person; the line is named at the end.
  void remarqueDuContact(Ecriture &c, ImportGroupe::Ref societe);
  // The changes of a row of the base or of the block (`tenues`: what it holds) that say
  // nothing new: empty cells, the same text in other capitals or accents, the same number.
  void reecrire(Ecriture &w, const QVariantMap &tenues);
  void candidat(ImportGroupe::Ref societe, ImportGroupe::Ref contact);
  void etroit(const QString &email, ImportGroupe::Ref societe, bool nomContact);
  void evenement(ImportGroupe::Ref societe);
  void avertir(const QString &texte);
  // The rows of a committed block that its end message names, with their reasons, written to
  // the file of the rows left.
  void noterLaissees(const QList<LigneLue> &lignes);
  // A new row into the block's writes, a row of the block or of the base rewritten.
  ImportGroupe::Ref enregistrer(Ecriture &w);
  // What a row of the base or of the block holds now.
  QVariantMap tenues(const QString &table, const ImportGroupe::Memoire::Ligne &l) const;
  const QString &societeDepuisEmail(const QString &adresse);
  // The address the row gives its contact: its contact e-mail column, else its e-mail.
  QString mailContact() const;

  EtatReprise &e;
  ResultatRun &r;
  const Suivi &suivi;
  const bool m_classeur;
  // A workbook's update option rewrites the companies and contacts found; a text file's only
  // its contacts, and its companies when the file is wider than three columns.
  const bool m_maj;
  Instructions sql;
  ImportGroupe::Memoire memoire;
  ImportGroupe::Ecritures ecritures;
  // How the row's company and address were judged (SocieteDeLigneParNoms): an address of
  // another contact, of its company or another, is written onto no one by this row.
  SocieteVisee m_visee;
  // What the acting user may see, read once: a row about a company hidden from him is left.
  const Visibilite::Regle regle;
  QHash<qint64, bool> m_cachees;
  QString texte;
  QStringList vals;
  QString m_email;  // the row's e-mail (Nomme::email)
  QString m_erreur;
  QString m_avertissement;  // the run's one message, shown once its block is committed
  bool m_averti = false;
  QString m_adresse, m_societeAdresse;
  LignesLaissees m_laissees;
  qint64 m_ligne = 0;            // the row under way's line
  bool m_remarqueTenue = false;  // its company's memo holds its remark whole
};

}  // namespace RepriseListe::Interne

#pragma once
// Bringing a whole list of companies, contacts or candidates in from a delimited text file
// or a workbook: the analysis of the file (preview, separator, header, column count), the
// guess of each column's field and the mapping the user corrects, then the run that turns
// every row into companies, contacts, candidates, events and finance lines.
//
// Everything here works on one state record, the import window's; the window only shows
// it and wires its controls to these functions.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "imports/classeur.h"

namespace RepriseListe {

// A workbook's first sheet as read, with what tells the file it was read from: the analysis
// and the run use it as long as the file is that one, so that a window can read it on a
// worker first (the reading touches no base) and a run does not read it again.
struct ClasseurLu {
  QString chemin;  // absolute path
  qint64 taille = -1;
  QDateTime modifie;
  std::shared_ptr<const Classeur::Feuille> feuille;  // null when it could not be read
  QString erreur;                                    // why, in French (for the log)
  bool interrompu = false;  // the caller stopped the reading: nothing to keep
  // Whether `fic` is still the file read (same path, size and time of change).
  bool vaPour(const QString &fic) const;
};
// Reads the first sheet of the workbook `chemin`, telling `avancement` its progress (which
// may stop it). Safe on a worker thread.
ClasseurLu LireClasseur(const QString &chemin, const Classeur::Avancement &avancement = {});

// Columns beyond this many keep no target.
constexpr int kMaxColonnes = 251;

struct EtatReprise {
  // --- what the window shows (the names are its controls') ---
  QString Fic;                             // path of the file to import
  QString SepaCols = QStringLiteral(";");  // separator as the user types it ("TAB", "RC")
  QString SepCols;                         // separator found by counting ("Point-Virgule"...)
  QString NbCols;                          // index of the last column, as text
  QString EnteteCols;                      // "Oui" / "Non"
  QString FormatCols;                      // "Dos" / "Windows"
  QString Previsu;                         // preview, then the analysis result
  QStringList Mappage;                     // one line per column: label (28 characters) + target
  QStringList ListeChamps;                 // the target names offered to the user (the window
                                           // shows each one's caption, LibelleChamp)
  QString CategorieTrouvee;                // heading of the file's category column
  QString Categorie;                       // category given to companies without one
  bool MajI = false;  // update mode: a workbook's companies and contacts, a text file's contacts
  bool ValideSepaVisible = false;  // the "OK" of a typed separator
  bool IntegrerVisible = true;     // "Intégrer" (hidden after a complete run)
  bool InterrompreVisible = false;
  bool ListeCategoriesVisible = false;
  QString Label1;  // progress count

  // --- state kept between the analysis and the runs ---
  QStringList ChampColonne = QStringList(kMaxColonnes, QString());
  QString Separateur;
  QString SeparateurFichier;  // the separator a first line "sep=;" names (Excel's hint)
  QString LigneEntete;
  QStringList EntetesColonnes;  // the cells of the first line, as read
  int ColRaisonSociale = -1, ColEmail = -1, ColEmailContact = -1, ColNom = -1, ColPrenom = -1,
      ColCP = -1, ColCategorie = -1, ColVille = -1, ColNomContact = -1, ColAdresse1 = -1;
  int LigneEnteteExcel = 0;  // header row of a workbook; 0 = none
  bool Interruption = false;
  bool ModeFinance = false;
  bool ModeCandidats = false;       // the CV import assistant asked for candidates
  bool AssistantCVVisible = false;  // the CV import assistant is shown (read at a run)

  // The user's captions of the free fields FREE1 to FREE6 (six texts, some maybe empty).
  QStringList LibellesLibres;

  // A message the analysis leaves for the user (an unreadable workbook); empty when none.
  QString Message;

  // The workbook read last; read again when Fic names another file, or it changed.
  std::shared_ptr<const ClasseurLu> Lu;
  // The workbook named by Fic is read and its sheet held in Lu.
  bool classeurLu() const { return Lu && Lu->vaPour(Fic); }

  // The leading number of NbCols, capped to the mapped columns.
  int derniereColonne() const;
  bool estClasseur() const { return Fic.contains(QLatin1String(".xls")); }
};

// --- the window's opening and target list ------------------------------------------------
// The state of a freshly opened window: indexes at -1 and the target list, whose FREE1 to
// FREE6 items carry the user's captions `libellesLibres` (six texts; missing ones leave the
// item bare).
void Initialiser(EtatReprise &e, const QStringList &libellesLibres);
// Whether `nom` is in the target list (case ignored).
bool ChampPresent(const EtatReprise &e, const QString &nom);
// A target as its reader names it, in French: "RAISONSOCIALE" gives "Raison sociale",
// "EMAIL CONTACT" "E-mail du contact", "FREE1" "Champ libre 1", or with the user's caption
// "Champ libre 1 (Domaine d'activité)" (an item "FREE1 (Domaine d'activité)" of the list
// reads the same); a base column the list took from the contacts is named as the printed
// reports head it (Fonctionnel::EnteteColonne). Empty for no target. The mapping and the runs
// keep the target names; only the window shows these captions.
QString LibelleChamp(const EtatReprise &e, const QString &champ);
// Line `ligne` of the mapping as the window shows it: the column's label (28 characters, as
// in Mappage), then the caption of its target.
QString LigneMappageAffichee(const EtatReprise &e, int ligne);

// --- analysis ----------------------------------------------------------------------------
// Analyses the file named by Fic: preview, separator, header, columns, classification,
// mapping. An LF-only file with an over-long line is copied beside it with CR LF ends
// ("-crlf.csv") and Fic names the copy; the chosen file is never changed.
void AnalyserFichier(EtatReprise &e);
// The target of one column from its cells, each followed by ";" (the first is the heading).
QString ClasserColonne(const QString &colonne);
// Rebuilds Mappage from LigneEntete, Separateur, EnteteCols, NbCols and ChampColonne.
void RemplirMappage(EtatReprise &e);
// The user picks `item` of the target list for column `ligne` of the mapping.
void ChoisirChamp(EtatReprise &e, int ligne, const QString &item);
// The heading synonyms the classifier reads, one line per target.
const QStringList &Correspondances();

// --- runs ----------------------------------------------------------------------------------
// What a run reports to its window between rows and at the end.
struct Suivi {
  // Called before each row with the progress count; the window lets its events run there
  // (so that "Interrompre" reaches the state) and refreshes its counter.
  std::function<void(EtatReprise &)> avancer;
  // A message that needs the user's "Ok" (the category request, a refused event, the end).
  std::function<void(const QString &)> message;
};

// What rows did, counted and named by their lines for the end message. A run gathers its
// block's here and adds them to its result once the base holds that block.
struct BilanLignes {
  int integres = 0;  // creations and updates the base holds
  // Lines of the file (their first line) left out because they name no company.
  QList<qint64> sansNom;
  // Lines whose company cell was empty: the company took its name from the row's e-mail
  // address or person (no row is created nameless), and said at the end.
  QList<qint64> nomDeduit;
  // Contacts the rows named that their company already had, left as they were (without the
  // update option), and said at the end.
  int connus = 0;
  // Lines whose company name was longer than its column: cut, and said at the end.
  QList<qint64> raisonsCoupees;
  // Lines with a number the one reader could not read ("1,5 Md€", "beaucoup"): the cell was not
  // taken (no 0 stored in its place), and said at the end.
  QList<qint64> illisibles;
  // Lines with a value longer than its column (a postcode of more than 7 characters): the cell
  // was not taken (never stored cut), and said at the end.
  QList<qint64> tropLongues;
  // Lines whose remark did not fit whole on the new contact's card (its column, or the
  // civility the card holds there): the card holds its start, the company's history the whole
  // remark, and said at the end.
  QList<qint64> remarquesLongues;
  // Lines naming a company of the base that the acting user may not see (the visibility rule
  // of his service): left whole, neither that company nor its contacts written, and said at
  // the end.
  QList<qint64> cachees;
  // Lines naming no company whose address is the one of a contact of a company the acting
  // user may not see: left whole, that contact untouched, and said at the end.
  QList<qint64> adressesCachees;
  // Lines giving the address of a contact of another company than the one they name: that
  // contact stayed in his company.
  QList<qint64> adressesAilleurs;
  // Lines whose person, with his own address, is a contact of another company than the one
  // they name: he stayed there as he was. With each, the person and his company as the end
  // message names them ("THOMAS Laurent est un contact de Kappa Automatismes").
  QList<qint64> personnesAilleurs;
  QStringList personnesAilleursNommees;
  // Lines giving the address of another contact of the company they are about: written onto
  // no one, that contact keeps it alone.
  QList<qint64> adressesCollegues;
  // Lines whose category cell names the trash (Categories::RefusNomCategorie): left whole,
  // and said at the end; the other lines go on.
  QList<qint64> corbeille;

  BilanLignes &operator+=(const BilanLignes &autre);
};

struct ResultatRun : BilanLignes {
  bool lance = false;  // rows were read (false: category missing, file unreadable)
  bool interrompu = false;
  // A write failed (a full disk, a lost server, a base held too long by another copy): the
  // run stopped there, the rows of the failed block are not in the base.
  bool echec = false;
  int lus = 0;      // the count the end message shows
  int ecrites = 0;  // rows of the file whose writes were committed
  // Lines (their first line) holding a quote never closed: refused (their cells cannot be told
  // apart), and said at the end.
  QList<qint64> guillemetsNonFermes;
  // The file of the rows left or taken in part (LignesLaissees), "" when none.
  QString fichierLaissees;
  QString message;  // the message that ends the run (category request, end, stop, failure)
};

// The button "Intégrer": a text file, a workbook through ImporterClasseur. Rows go by blocks:
// each block's companies and contacts are looked up at once under the import lock (another
// copy importing at the same time waits, so a record is created once), its new rows written
// in few statements and committed together; a stop commits the rows before it. A write that
// fails stops the run: the message says why, how many rows are in the base and which are not,
// and the failed block leaves nothing behind. A row that names no company (no name, no
// address, no person) is reported, not created.
ResultatRun Integrer(EtatReprise &e, const Suivi &suivi);
// The workbook import (rows of the first sheet; update mode from MajI).
ResultatRun ImporterClasseur(EtatReprise &e, const Suivi &suivi);

// Today's date of the runs and the event dates: a French date (dd/mm/yyyy, with or without
// a time) or a serial number of the 1900 date system (30 December 1899 + n days). Invalid
// when neither.
QDate LireDate(const QString &texte);

}  // namespace RepriseListe

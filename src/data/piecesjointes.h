#pragma once
// Documents attached to companies, candidates, job offers and received mails. Folder mode keeps
// them as files under PJ of the base folder; blob mode (a MySQL base whose attachments setting
// holds "(MySQL)") keeps them as rows of Documents, DocumentsAo and PjMails.
//
// The blob operations do not test the mode: callers test EstModeMySQL() first. Every name taken
// from a stored row is cleaned before it becomes a path, and every copy stays in its folder.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "common/avis.h"
// The whole module from one header: the double-byte repair and the documents page too.
#include "data/pagepj.h"
#include "data/reparation.h"

namespace ModFicODBC {

// Largest company or offer document stored (a larger file is refused).
constexpr qint64 TailleMaxDocument = 50000000;
// Owner numbers of the special Documents rows.
constexpr int NumSocMarqueur = -2;  // the boundary row of the double-byte repair
constexpr int NumSocRequetes = -3;  // the saved reporting queries
inline const char *const NomMarqueur = "Maintenance Zel - Ne pas effacer";

// Blob mode is in force: the base is MySQL and the attachments setting holds "(MySQL)"
// (case-sensitive). Read anew at every call.
bool EstModeMySQL();

// Nothing here shows a window: each call returns its outcome with the message the user is to
// see (empty when there is none to see: a silent call, a command-line copy, the settings
// window's bulk copy), and the window shows it (Systeme::Afficher; Systeme::AfficherValeur
// does both for the callers that only want the value).
//
// --- storing (blob mode) ----------------------------------------------------------------
// Results of the stores: the Num of the row written (> 0), 0 when nothing had to be written
// (same content already there, an existing row kept, nothing to do), -1 on a refusal or a
// failure (with its message as the user needs it).
//
// A document of company `numSoc` (a candidate's own company row). Same name and same content
// (MD5): nothing stored. Same name, other content: "base(1).ext", "base(2).ext"...; company -3
// (saved queries) replaces its one row instead. "(NCV)" is removed from the name.
Systeme::AvisValeur<qint64> AjoutFicODBC(int numSoc, const QString &chemin, bool silencieux = false,
                                         bool inutilise = false);
// A document of job offer `numAO`; a name over 50 characters is stored as "PJ " and its last 30.
// A name already stored is replaced in place (same Num) when the user agrees to `question`
// ("Un fichier du même nom existe déjà dans la destination. Confirmez-vous son
// remplacement ?"; none answers no), or when silent and `remplacer`; never in a command-line
// copy or during a base synchronisation.
Systeme::AvisValeur<qint64> AjoutFicAoODBC(int numAO, const QString &chemin,
                                           bool silencieux = false, bool remplacer = false,
                                           const Systeme::Question &question = {});
// A part of received mail `numMsg`, no size limit. The file is deleted once its row is safely
// written (kept when nothing was written). Not silent, a name already stored is asked about
// with `question` as above.
Systeme::AvisValeur<qint64> AjoutPjMailODBC(int numMsg, const QString &chemin,
                                            bool silencieux = true, bool remplacer = true,
                                            const Systeme::Question &question = {});

// The attachments of received mail `numMsg`, each a PjMails row of its own (parts of one name
// all kept, told apart by their Num), written on one connection in one transaction: all of
// them or none. The number of rows written, or -1 with the first cause logged.
struct PieceMail {
  QString nom;
  QByteArray contenu;
};
Systeme::AvisValeur<int> AjoutPiecesMailODBC(int numMsg, const QList<PieceMail> &pieces);
// The part `numPiece` of PjMails copied by the server into a document `nom` of company
// `numSoc` (blob mode), under right 0 (the hidden copy's intake passes). False when refused
// or when the base refused it (its error logged under `lieu`).
bool CopierPieceMailVersSociete(qint64 numSoc, qint64 numPiece, const QString &nom,
                                const QString &lieu);

// --- fetching (blob mode) ---------------------------------------------------------------
// A copy of a stored document written to the temporary folder (or `dossier`) under its cleaned
// name; its path, or "" (number 0 or empty name: "" at once without a query). An earlier copy of
// that name is replaced; when no row is found it is deleted (no message then).
Systeme::AvisValeur<QString> RecupFicDocument(int numero, const QString &nom);
Systeme::AvisValeur<QString> RecupFicSociete(int numSoc, const QString &nom);
Systeme::AvisValeur<QString> RecupFicAO(int numero, const QString &nom);
// Row `numero` of PjMails written as `nom` in `dossier` ("" for the temporary folder).
Systeme::AvisValeur<QString> RecupPjMail(int numero, const QString &nom,
                                         const QString &dossier = QString());
// The common body: runs `sql` (its values bound) on a connection of its own and writes the first
// row's Contenu as `nom` (empty: the row's NomDocument) in `dossier` ("" for the temporary folder).
Systeme::AvisValeur<QString> RecupFicOdbc(const QString &sql, const QVariantList &valeurs,
                                          const QString &nom, const QString &dossier);
// The same for a document of the record shown only (the page's links): also checks the owner.
Systeme::AvisValeur<QString> RecupFicDocumentDe(int numSoc, int numero, const QString &nom);
Systeme::AvisValeur<QString> RecupFicAODe(int numAO, int numero, const QString &nom);

// The stored raw mail "<nom>.eml" of message `numMsg`: its bytes, an empty (non-null) array when
// there is none, a null QVariant after a read failure.
Systeme::AvisValeur<QVariant> LireEmlODBC(int numMsg, const QString &nom);

// The bytes of a file; on a read failure the error is logged, nothing is returned and the
// message names the file.
Systeme::AvisValeur<QByteArray> GetBytes(const QString &chemin);

// Copies every company folder PJ/S<n> into Documents (MySQL base only); the status line shows
// "Enreg No <n>" per company and "Reprise fichiers Terminée" at the end. A file refused is told
// through `annonce` as it comes.
void RepriseFichiersODBC(const Systeme::Annonce &annonce = {});

// The timing log of blob transfers (temporary folder, one file per user).
QString FichierTempsRequetes();

// --- for the screens -----------------------------------------------------------------------
// Whether the program runs a command-line mode or a base synchronisation, where no question is
// asked about a name already stored.
bool SansQuestion();

}  // namespace ModFicODBC

namespace BlobModule {

// A column read from the base, with what its driver says of it.
struct Colonne {
  enum class Type { TexteLong, BinaireLong, Autre };
  QVariant valeur;
  Type type = Type::BinaireLong;
  bool donneesLongues = true;  // the driver reads it in pieces
};
// The column of a query's current row as a Colonne (QByteArray: long binary; text: long text).
Colonne ColonneDe(const QVariant &valeur);

// Writes the column to `fichier` in pieces of 16,384 (text: one byte per character in the
// Western code page). taille -1: until the end; a threshold below `taille`: exactly `taille`
// units; else the whole value at once. Another type writes an empty file. False when the file
// cannot be written (an existing file is then left as it was).
bool BlobVersFichier(const Colonne &colonne, const QString &fichier, qint64 taille = -1,
                     qint64 seuil = 1048576);
// The column's bytes. Error 1001 "Field doesn't support GetChunk method." (in `erreur`, with a
// null result) for a column the driver cannot read in pieces.
QByteArray BlobVersOctets(const Colonne &colonne, int *numeroErreur = nullptr,
                          QString *description = nullptr);

}  // namespace BlobModule

namespace PiecesJointes {

// Folder mode: where the documents live.
QString DossierSociete(qint64 numSoc);  // <base>/PJ/S<n>
QString DossierAO(qint64 numAO);        // <base>/PJ/AO<n>
QString DossierEMails();                // <base>/PJ/Emails
QString FichierEMail(qint64 numMsg);    // <base>/PJ/Emails/EMail<n>.eml
// Creates the folder when missing; false when it cannot be made.
bool CreerDossier(const QString &dossier);
// Copies `source` into `dossier` under its cleaned name, replacing a file of that name only once
// the whole copy is written. The path written, or "" on failure.
QString CopierDansDossier(const QString &source, const QString &dossier);
// Deletes the document `nom` (cleaned, inside `dossier`). False when it is not there.
bool SupprimerDuDossier(const QString &dossier, const QString &nom);
// The documents of a folder (files only, hidden ones left out), by name.
QStringList DocumentsDuDossier(const QString &dossier);

}  // namespace PiecesJointes

#pragma once
// The print service: every report is an HTML page written into this copy's print page and
// shown in print preview by a hidden page component. The page builders are plain functions
// (tests call them without a window); the Imprimer... functions write the page and print it.
//
// Values read from the base are HTML-escaped before their line breaks become "<br>"; titles
// given by the code stay HTML.
//
// Nothing here shows a message: each print returns what the user is to be told, and the
// window that asked for it shows it (Systeme::Afficher) as soon as the call returns.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "common/avis.h"
#include "common/filtre.h"
#include "data/sql.h"
#include "data/visibilite.h"

class PageWeb;

namespace ModImpression {

// --- the print page and the print steps ------------------------------------------------------

// This copy's print page, in the private temporary folder: the interactive copy and the
// unattended ones each have their own, so one never prints the other's page.
QString CheminPage();
// Writes `html` as the print page (UTF-8, with its declaration), replacing the old one.
// False (and a log line) when the old page cannot be removed or the new one written.
bool EcrirePage(const QString &html);

// How the print steps ended.
enum class Issue {
  Imprime,       // the preview was opened and the user printed
  NonImprime,    // the preview was opened and closed without printing
  DelaiDepasse,  // the page did not load in time: no preview
  Occupe         // another print was still being prepared: refused
};
// Loads `chemin` into the hidden page and opens its print preview; the page has 30 seconds to
// load (window events run meanwhile). A second print asked while one is being prepared or
// previewed is refused: Occupe, logged, and failed with kMessageOccupe for the caller to show
// (it is no fault of its file). A page that did not load fails without a message: the caller
// tells it in its own words. The print loads a private copy of `chemin`, removed when it ends:
// the page can be written again meanwhile (a second print asked, then refused) without
// changing what this one prints.
Systeme::AvisValeur<Issue> ImprimerPage(const QString &chemin);
// The hidden page component the prints use (created on first use).
PageWeb *Navigateur();
// What opens the preview of a loaded page and tells whether the user printed. By default the
// page's own print preview; tests put a PDF printer in its place.
using Apercu = std::function<bool(PageWeb &page)>;
void DefinirApercu(Apercu apercu);

// "Problème durant la constitution du fichier à imprimer"
extern const QString kMessageFichier;
// "Une impression est déjà en cours de préparation. Veuillez patienter."
extern const QString kMessageOccupe;

// --- list print ----------------------------------------------------------------------------

// The kind of a column of a list print.
enum class GenreColonne { Texte, Entier, Monnaie, Date };

struct Colonne {
  QString nom;
  GenreColonne genre = GenreColonne::Texte;
};

// A query read for a list print: its columns, rows, and the base's error text.
struct Tableau {
  QList<Colonne> colonnes;
  QList<QVariantList> lignes;
  QString erreur;
  bool refusee = false;  // `erreur` is a refusal of the statement (Sql::ResultatLecture)
};

// Reads a statement written by code; its column kinds come from the schema (integer and money
// columns) or from the values of computed columns.
Tableau LireRequete(const Filtre &requete);
// Reads a statement typed by a user, read-only (the caller checked the user's right), with the
// code's own values (the restriction).
Tableau LireRequeteUtilisateur(const Filtre &requete);
// The same on any thread, with the context taken on the shared handle's thread.
Tableau LireRequeteUtilisateur(const Filtre &requete, const Sql::ContexteRequete &contexte);

// The heading a report shows for a column: a known column's French caption ("RaisonSociale"
// gives "Raison sociale"), else its name cut into words ("DateRelance" gives "Date relance",
// "TotalHT" gives "Total HT"); empty for the group-break column.
QString EnteteColonne(const QString &nom);

// The page of a list print. `typesActions`: the action types selected on the statistics
// screen, applied when the title holds "Nombre d'actions".
QString PageRequete(const QString &titre, const Tableau &tableau,
                    const QStringList &typesActions = {});

// Reads the query (restricted for the current user), writes the page and, unless the title
// holds "REPORTING" in any case, prints it. Returns the path written, empty when nothing was,
// with kMessageFichier when the page could not be written or did not load, kMessageOccupe
// when the print was refused.
Systeme::AvisValeur<QString> ImprimerRequete(const QString &titre, const Filtre &requete,
                                             const QStringList &typesActions = {});
// The same for a user's query.
Systeme::AvisValeur<QString> ImprimerRequeteUtilisateur(const QString &titre,
                                                        const QString &requete);

// --- reports -------------------------------------------------------------------------------

// Recruitment situation: offer `numAO`, or with -1 every open offer of the last 90 days (of the
// user and of "Tous" unless `tous`). Empty when the report cannot be written.
QString PagePostes(qint32 numAO, bool tous, const QString &utilisateur);
// Its print: fails with "Problème lors de la constitution du rapport" when the page cannot be
// written, with kMessageOccupe when the print is refused; a page that does not load ends the
// report without a word.
Systeme::Avis ImprimerPostes(qint32 numAO, bool tous);

// Event sheet, of an event of a company the user may see. `message` gets the text to show
// when the page cannot be made ("" for none).
QString PageEvenement(qint32 numEvt, QString *message);
// Its print: fails with that text, silently when there is no page (no company), with
// kMessageOccupe when the print is refused.
Systeme::Avis ImprimerEvenement(qint32 numEvt);

// Agenda: `periode` 0 one day (today), 1 tomorrow, 2 one week, 4 the week's activity report;
// `dateTexte` a day of the period or empty; `utilisateur` empty for the current user. The
// events of the companies the user may see (and of none).
struct PeriodeAgenda {
  QDate debut, fin;  // fin excluded
  QString titre;
};
PeriodeAgenda CalculerPeriode(int periode, const QString &dateTexte);
QString PageActions(int periode, const QString &dateTexte, const QString &utilisateur);
// Its print: fails silently when the page cannot be written, with kMessageOccupe when the
// print is refused.
Systeme::Avis ImprimerActions(int periode, const QString &dateTexte, const QString &utilisateur);

// Company file; the six custom-field labels are the settings LibelleFree0 to LibelleFree5.
// Empty when no company the user may see has the number.
QString PageDossierSociete(qint32 numSoc, const QStringList &libellesFree);
// Its print: fails with kMessageFichier when the page cannot be written or does not load,
// with kMessageOccupe when the print is refused.
Systeme::Avis ImprimerDossierSociete(qint32 numSoc);

}  // namespace ModImpression

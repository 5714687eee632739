#pragma once
// Running a report: the parameter's default, the query check of "Soumettre" and of the save,
// the read-only run of the translated statement, the result page (in pages of rows), and the
// companies the result lists.
//
// Every run needs right 5 ("Export des données"); the statement runs as one SELECT on a
// connection that cannot write (Sql::lireRequeteUtilisateur), the typed value bound.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/avis.h"
#include "common/filtre.h"
#include "documents/impression.h"

namespace Reporting {

// "Vous n'avez pas les habilitations suffisantes pour effectuer cette opération"
extern const QString kMessageHabilitations;
// The right every run, print and export of a report needs.
constexpr int kDroitExport = 5;

// The value a run gives an empty parameter, from its prompt (as a search key): MOIS "1",
// CATEGORIE the second category, DEPARTEMENT "75", PERIODE this month "mm/yyyy", FONCTION
// "PDG"; the first that matches wins. "" when none.
QString ParametreParDefaut(const QString &invite, const QStringList &categories,
                           const QDate &aujourdhui);
// The same for the export, which tests only MOIS, CATEGORIE and DEPARTEMENT and lets the last
// match win.
QString ParametreParDefautExport(const QString &invite, const QStringList &categories);
// The company categories as the company list holds them (CANDIDATS left out), sorted.
QStringList CategoriesSocietes();

// The words "Soumettre" and the save refuse (DELETE anywhere, UPDATE, INSERT, ALTER followed
// by a blank, the referential table).
bool MotInterdit(const QString &requete);
struct Controle {
  bool ok = false;
  QString message;  // what the user is told when !ok
};
// The query check: the refused words ("Requête non autorisée"), the right, then a trial run
// of the statement with a trial value ("Erreur de syntaxe dans la requête : " and the base's
// reason in French).
Controle ControlerRequete(const QString &requete, const QDate &aujourdhui = QDate());
// The same in two steps, for a window that runs the trial away from its thread: the words, the
// right and the translation here (`essai` holds the trial statement when ok)...
struct PreparationControle {
  Controle controle;  // !ok: the message, nothing to try
  Filtre essai;       // the statement to try
  Sql::ContexteRequete contexte;  // what it runs with, taken here (the shared handle's thread)
};
PreparationControle PreparerControle(const QString &requete, const QDate &aujourdhui = QDate());
// ...then the trial run, on a connection of its own (any thread). A refusal of the statement
// is said as it is ("Requête non autorisée : …"), no syntax error.
Controle EssayerRequete(const Filtre &essai, const Sql::ContexteRequete &contexte);

// The rows a page of the result shows.
constexpr int kLignesParPage = 1000;

struct ResultatRapport {
  bool refuse = false;  // no right: nothing ran
  QString erreur;       // the reason the statement did not run, in French ("" when it did)
  ModImpression::Tableau tableau;
  bool tronque = false;  // the base held more rows than were read
  // The companies the result lists (ListeNumSoc): read from its number column, or, when it
  // names them by a RaisonSociale column, looked up only when asked (SocietesDuResultat).
  QList<qint64> numSoc;
  bool parNoms = false;
  QString sql;  // the statement that ran (with the user's restriction)
  bool listeSocietes() const { return !numSoc.isEmpty() || parNoms; }
  int pages() const;
};
// Translates `requete` with `parametre`, restricts it to the user's service like every list
// print, and reads it.
ResultatRapport ExecuterRapport(const QString &requete, const QString &parametre);
// The same in two steps, for a window that reads away from its thread: the right, the
// translation and the restriction on the window's thread (they read the shared handle)...
struct PreparationRapport {
  bool ok = false;
  ResultatRapport echec;  // !ok: what the run gives (refused or untranslatable)
  Filtre requete;         // ok: the statement to read, its values bound
  Sql::ContexteRequete contexte;  // ok: what it runs with, taken on the window's thread
};
// `essai`: an empty parameter leaves the placeholders their trial values (TraduireRequete).
PreparationRapport PreparerRapport(const QString &requete, const QString &parametre,
                                   bool essai = false);
// "Exporter" and "Export vers un tableur": the rows the screen shows for the same statement and
// parameter, restricted the same way (PreparerRapport), written by Fonctionnel::
// ExporterCSVRequeteUtilisateur under the name `titre`. Refused without the right; a statement
// that does not translate gives its error.
Systeme::AvisValeur<QString> ExporterRapport(const QString &requete, const QString &parametre,
                                             const QString &titre, bool essai = false);
// ...then the read-only run on a connection of its own, made in the calling thread (a worker
// may call it: it touches nothing of the shared handle).
ResultatRapport LireRapport(const Filtre &requete, const Sql::ContexteRequete &contexte);
// The result page `page` (from 0) under title "Reporting. " and `titre` (escaped).
QString PageRapport(const QString &titre, const ResultatRapport &r, int page);

// The companies a result lists: its NumSoc column, or its Num column when the statement reads
// Societes first, else the companies bearing the names of its RaisonSociale column. Each
// once, in the order met.
QList<qint64> NumerosSocietes(const ModImpression::Tableau &t, const QString &sql);
// The companies of a result: its numbers, or the companies bearing its names.
QList<qint64> SocietesDuResultat(const ResultatRapport &r);
// The condition the company list applies for these companies (numbers bound).
Filtre FiltreSocietes(const QList<qint64> &numeros);
// The company bearing exactly this name (0 when none).
qint64 SocieteParNom(const QString &nom);

}  // namespace Reporting

#pragma once
// A big base as a firm holds it after a few years, written from a seed: the same seed, size
// and reference day always give the same rows, on SQLite and on MariaDB.
//
// At size 1.0: 50,000 companies (French names, postcodes and towns spread over the
// departments as the population is, a few foreign countries, categories of skewed sizes of
// which "Prospects" holds about 24,000, the trash and private contacts), 120,000 contacts,
// 500,000 events over six years for six users (a share planned in the coming months, done
// and overdue tasks), 100,000 candidates as the CV import makes them (each with its private
// company and contact, a CV text of 2 to 3 KB with skills at realistic frequencies), 2,000
// offers with about 60,000 linked candidates, 20,000 received mails and the users' rows.
// Every count scales with the size (at least one row each).
//
// Benchmarks:
//   GrandeBase::Options o = GrandeBase::OptionsBench();        // TAMSROW_BENCH_ECHELLE
//   QString erreur;
//   if (!GrandeBase::Installer(o, dossierBase, &erreur)) ...   // copies the cached file
// Tests on both engines: GrandeBase::Ecrire(base.connexion(), {..., 0.002}, &erreur).
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace GrandeBase {

struct Options {
  quint32 graine = 20260316;
  double echelle = 1.0;  // 1.0: the size above
  // The day the base is "today" for: events and offers are placed around it. Invalid: the
  // clock's today (Horloge::aujourdhui()).
  QDate aujourdhui = QDate(2026, 3, 16);
};

// How many rows each table receives for these options.
struct Comptes {
  int societes = 0;  // business companies, Num 1..societes
  int contacts = 0;  // their contacts, Num 1..contacts
  int evenements = 0;
  int candidats = 0;  // CV Num 1..candidats; their companies and contacts follow the others
  int offres = 0;
  int liens = 0;  // CVAO rows
  int messages = 0;
};
Comptes ComptesPour(const Options &o);

// The users of the base: the first one holds the largest agenda (about 1,900 events in the
// month of the reference day at size 1.0).
QStringList Utilisateurs();
inline QString UtilisateurPrincipal() {
  return Utilisateurs().first();
}
// The largest company category.
inline QString GrandeCategorie() {
  return QStringLiteral("Prospects");
}

// TAMSROW_BENCH_ECHELLE (a positive number, default 1.0) with the default seed and day.
Options OptionsBench();

// Writes the base into `db`, an open connection on a base holding the schema and no row
// (SQLite or MariaDB): one prepared statement per table, all in one transaction. False with
// `erreur` filled when the base is not empty or a row could not be written (nothing is then
// kept).
bool Ecrire(QSqlDatabase db, const Options &o, QString *erreur = nullptr);

// The local base file for these options, generated once and kept in the build tree by seed,
// size, day and schema (regenerated when any of them changes). Empty with `erreur` on failure.
QString FichierCache(const Options &o, QString *erreur = nullptr);

// Copies the cached file into `dossier` as Quelvar.dat (creating the folder and its
// attachment folders); refuses to overwrite an existing base.
bool Installer(const Options &o, const QString &dossier, QString *erreur = nullptr);

}  // namespace GrandeBase

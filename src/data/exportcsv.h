#pragma once
// Export of a query's rows to a CSV file of the private temporary folder, opened with the
// desktop's program for CSV files (the spreadsheet) and said on the status line. When no
// program takes it, the user is asked where to keep it and told where it is.
//
// The file: UTF-8 with a byte-order mark (so that spreadsheets read the accents), fields
// separated by ";", every line (the header of the query's column names, each capitalised as
// TraitementChaines::NomPropre does, included) ending with ";" and
// CR LF. A value holding ";", a double quote or a line break is put between double quotes
// with its quotes doubled; a text a spreadsheet would read as a formula is neutralised
// (SansFormule).
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "common/avis.h"
#include "common/filtre.h"

namespace Fonctionnel {

// Runs `requete` (with its bound `valeurs`) and writes every row into the first usable of
// Quelvar.csv, Quelvar2.csv, Quelvar3.csv and Quelvar4.csv, then opens that file. Needs
// right 5. The value is the path of the file written (where the user kept it when no program
// could open it), empty when none was; the notice, for the window to show, says when the right
// is missing, the query fails, gives no row or no file can be written, and where a file no
// program opened is. When the user is asked where to keep it, the name proposed is `nom`
// (a report's title, made safe as a file name) or, without one, NomExport(requete).
Systeme::AvisValeur<QString> ExporterCSV(const QString &requete, const QVariantList &valeurs = {},
                                         const QString &nom = {});
// The same for a query typed by a user (the report window): it runs as one reading statement
// on a connection that cannot write (Sql::lireRequeteUtilisateur).
Systeme::AvisValeur<QString> ExporterCSVRequeteUtilisateur(const QString &requete,
                                                           const QString &nom = {});
// The same with values the code binds to the user's text (the report parameter).
Systeme::AvisValeur<QString> ExporterCSVRequeteUtilisateur(const Filtre &requete,
                                                           const QString &nom = {});

// The name a reader gives a table of the base ("Societes" gives "Sociétés", "AO" "Offres",
// "CVAO" "Candidats des offres"); any other name as it is.
QString LibelleTable(const QString &table);
// The file name proposed for an export of `requete`: what its first table holds, in French
// ("SELECT ... FROM Societes" gives "Sociétés.csv"), else "Export.csv".
QString NomExport(const QString &requete);

// The heading of a column for its reader: a known column's French caption ("RaisonSociale"
// gives "Raison sociale", "TotalHT" "Total HT"), else its name cut into words ("DateRelance"
// gives "Date relance"); empty for a report's group-break column ("rupture"). The printed
// reports head their columns with it; the exported file keeps the query's names (NomPropre).
QString EnteteColonne(const QString &nom);
// A value of column `colonne` as the export writes it (before the ";" that follows it):
// nothing for a null, the export form of the phone number in a column whose name holds
// "phone" or "fax", dates in the French short form (with the time when there is one),
// numbers with a decimal comma.
QString ValeurCSV(const QVariant &valeur, const QString &colonne);
// A text made safe as one field: quoted when needed, neutralised when a spreadsheet would
// read it as a formula (`nombre`: the value is a number, never neutralised).
QString ChampCSV(const QString &texte, bool nombre = false);
// The one guard against formulas of every CSV file the program writes: a text whose first
// character makes a spreadsheet read it as a formula ("=", "+", "-", "@", a tab or a carriage
// return, which some spreadsheets pass over before an "=") gets a leading "'", unless it is a
// plain number ("-12", "+3,5") or `nombre` says the value is one.
QString SansFormule(const QString &texte, bool nombre = false);
// A written file handed to the desktop's program, or, when none takes it, kept where the user
// chooses (the name proposed: `nom`, made safe, else the file's own). The path where the file
// is, and the notice that tells the user where.
Systeme::AvisValeur<QString> OuvrirOuEnregistrer(const QString &chemin, const QString &nom = {});

}  // namespace Fonctionnel

#pragma once
// The library of saved report queries, shared by every user of the base: the text file
// listerequetes.txt (PJ folder of the base), or, when the shared base keeps its documents as
// rows, the Documents row of company -3 bearing that name.
//
// One query per line, fields joined by ";" (no quoting, so no field may hold one):
//   title ; parameter label ; SQL text [ ; group-break field ; table 1 ; table 2 ;
//   condition field 1 ; condition field 2 ; parameter label ]
// A line is identified by its title (the text before its first ";", case counting). The file
// is written in UTF-8 and read as UTF-8 when valid, else Windows-1252; every line is loaded.
// A rewrite goes to a temporary file renamed over the library, so a failed write leaves the
// old library whole.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Reporting {

inline const char *const kNomBibliotheque = "listerequetes.txt";

// --- lines and tree ------------------------------------------------------------------------

// The lines of a library file's bytes, in order; an empty line is kept (it counts for the
// numbering of the lines after it), the empty piece after the last line end is not.
QStringList LireLignes(const QByteArray &octets);
// The bytes written for `lignes`: UTF-8, each line ended by CR LF.
QByteArray EcrireLignes(const QStringList &lignes);

// The title of a line: the text before its first ";" (the whole line when it has none).
QString TitreLigne(const QString &ligne);
// Whether line `ligne` bears title `titre` (it begins with the title and ";").
bool PorteTitre(const QString &ligne, const QString &titre);
// The group a line is shown under: the first word after "from " (searched in the lower-cased
// line, title included; the line from its fifth character when it has none), its first 20
// characters taken as a search key; "Finance" when the line holds "finance" anywhere, then
// "Emails" when it holds "emails"; "AO" shows as "POSTES À POURVOIR", "CV" as "CANDIDATS",
// "SOCIETES" and "EVENEMENTS" with their accents.
QString GroupeLigne(const QString &ligne);

struct GroupeBibliotheque {
  QString nom;
  QList<int> lignes;  // positions of its lines in the library
};
// The groups in the order of their first line, each holding its lines in order. Empty lines
// are in no group.
QList<GroupeBibliotheque> ArbreBibliotheque(const QStringList &lignes);

// --- changes -------------------------------------------------------------------------------

// What the builder holds when a query is saved.
struct SaisieRequete {
  QString titre, libCond, requete, champRupture, table1, table2, champCond1, champCond2;
};
// The message refusing a query one of whose fields holds ";" (the field separator), or "".
QString ChampRefuse(const SaisieRequete &s);
// The SQL text as it is stored: on one line, each line break written as a blank.
QString RequeteSurUneLigne(const QString &requete);
// The library after saving `s`: every line bearing its title is replaced, in place, by the
// nine-field line; without one, the three-field line is appended. `remplace` tells which.
QStringList AppliquerEnregistrement(const QStringList &lignes, const SaisieRequete &s,
                                    bool *remplace = nullptr);
// The library without the lines bearing `titre`.
QStringList AppliquerSuppression(const QStringList &lignes, const QString &titre);

// --- lines the program mended ------------------------------------------------------------

// `lignes` with each line that is, to the character, one an earlier version shipped and this
// one replaced (`remplacees`) put back as the shipped line of its title (`livrees`), in its
// place: a base keeps the copy it was given, and a query mended since reaches it. A line the
// user changed, or whose title the shipped list no longer holds, stays as it is.
QStringList LivreesAJour(const QStringList &lignes, const QStringList &livrees,
                         const QStringList &remplacees);

// --- where it lives ------------------------------------------------------------------------

// The documents of the base are rows of Documents (the library is the row of company -3).
bool BibliothequeEnBase();
// The working file: PJ/listerequetes.txt of the base folder, or, when the library is a row,
// its copy in the temporary folder.
QString FichierBibliotheque();
// The list shipped with the program (share/listerequetes.txt).
QString FichierParDefaut();
// The lines earlier versions shipped and this one replaced, as they were shipped
// (share/listerequetes-remplacees.txt).
QString FichierRemplacees();

struct Chargement {
  bool ok = true;
  QString erreur;  // French, for the user, when !ok
  QStringList lignes;
};
// Reads the library. Folder mode: a base without its own list first gets a copy of the
// shipped one. Row mode: the stored row when there is exactly one, else an empty library.
// Either way the lines the program mended since are read as mended (LivreesAJour).
Chargement ChargerBibliotheque();
// Writes the whole library (and in row mode stores it as the row). False, with the French
// reason in `erreur`, when it could not be written: the old library is then unchanged.
bool EcrireBibliotheque(const QStringList &lignes, QString *erreur);

}  // namespace Reporting

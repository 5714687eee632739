#pragma once
// From a stored report query to the statement the base runs.
//
// The library keeps its queries as users and the builder wrote them, in the old engine's
// dialect: "*" as the LIKE wildcard, dates between two "#", and the word "parametre" where the
// value typed at run time goes. The translation keeps that stored form and gives, for either
// engine, SQL text plus bound values:
//   '*parametre*'      -> ?  bound to "%" + the value + "%"
//   'parametre' (any literal holding the word) -> ?  bound to the literal with the value in it
//   #parametre#        -> ?  bound to the value read as a date
//   parametre (bare)   -> ?  bound to the value read as a number (or a date)
//   '*' in a LIKE literal -> '%'     #2024-02-01# / #02/01/2024# -> ? bound to that date
//   "texte"            -> 'texte' (a text in the old dialect, an identifier in SQLite's)
//   every table of the base named in any case -> the base's own spelling (MariaDB on Linux
//   tells "societes" from "Societes").
// A typed value never enters the SQL text. Only one SELECT statement is let through.
#include <QDate>
#include <QString>

#include "common/filtre.h"

namespace Reporting {

struct Traduction {
  bool ok = false;
  QString erreur;  // French, for the user, when !ok
  Filtre requete;  // the statement and its bound values
};

// `parametre`: the value typed in the parameter box. `essai`: the trial run of the query
// check, where the value is not known yet: a text placeholder keeps the word, a date takes
// `aujourdhui`, a number 1.
Traduction TraduireRequete(const QString &stockee, const QString &parametre, bool essai = false,
                           const QDate &aujourdhui = QDate());

// Whether the statement (after translation) is one SELECT: its first word, comments and
// opening brackets passed, is SELECT, and nothing follows a closing ";".
bool EstSelectUnique(const QString &sql);

// "Requête non autorisée : seule une instruction SELECT peut être exécutée."
extern const QString kMessageSelectSeul;

// The engine's error text told in French: the usual messages of SQLite and MariaDB (unknown
// column, table or function, syntax error, ambiguous column, write refused) rewritten, the
// driver's own words ("Unable to execute statement"...) dropped, any other text kept as it is.
QString MessageMoteur(const QString &texteMoteur);

}  // namespace Reporting

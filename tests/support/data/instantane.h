#pragma once
// What a test of the rights' gate needs besides its base (basedetest.h): the whole base as
// rows, to tell it unchanged row for row, and the fixtures' own seeding.
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include "data/portail.h"

namespace Support {

// Every row of every table of the schema the shared handle's base holds, in key order, each
// value as text: two equal answers mean the base is unchanged row for row. The journal of
// changes is left out (it is the program's, not the user's).
QStringList instantaneBase();

// Test fixtures' own seeding, outside the rights' gate (data/portail.h): a fixture's rows are
// not a user's action. While one lives, the writers and the tripwire let every write through.
using SemisDeTest = Portail::Semis;
// One statement of a fixture's seeding (Sql::executer under a SemisDeTest).
QSqlQuery semer(const QString &sql, const QVariantList &valeurs = {});
// The users of a fixture as the base holds them: a row of Utilisateurs for each name (on a
// computer of its own), then the users list read again as the program reads it
// (Fonctionnel::RelireUtilisateurs: in name order, the current user added when missing).
// Answers that list.
QStringList semerUtilisateurs(const QStringList &noms);

}  // namespace Support

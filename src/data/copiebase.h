#pragma once
// A copy of a whole base into a new local base file: every table of the source, its rows as
// they stand, in the program's own schema. The file opens as a local base (named Quelvar.dat
// in a folder of its own), so a server base's backup reads back as any local one.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace CopieBase {

struct Resultat {
  bool ok = false;
  QString erreur;        // the first cause, in French, when not ok
  int tables = 0;        // tables copied
  qint64 lignes = 0;     // rows copied, every table
  QStringList ignorees;  // tables of the source the program's schema does not know
};

// Writes `source` into `fichier` (which must not exist). On failure the file is removed.
Resultat VersFichier(QSqlDatabase source, const QString &fichier);

}  // namespace CopieBase

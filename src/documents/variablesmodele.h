#pragma once
// The merge codes a template may hold, as the template editor offers them: rows grouped under
// section headings, each a French label then the code, a search that narrows them and the text
// a double click inserts.
//
// Row format: a code row is the label, one to five tabs, then the code ("#nom#"); a heading is
// a tab then the section's name in capitals; a blank row is empty. Each heading is followed by a
// blank row, and each section but the last by a blank row before the next heading.
#include <QString>
#include <QStringList>

namespace VariablesModele {

// The full list (222 rows): what the search rebuilds from.
const QStringList &ListeComplete();
// The rows the editor shows before any rebuild (82 rows).
const QStringList &ListeCourte();

// Whether a code row belongs to the recruitment side: it holds "CV", "CANDIDAT", "POURVOIR",
// "CROISEES" or "AO" (exact case).
bool EstRecrutement(const QString &ligne);

// The rows of `complete` to show for `recherche` (compared lower-cased; empty keeps all):
// headings and blank rows always, a code row when it matches and is allowed (recruitment rows
// only when `recrutementActif`), one blank row read past the end; then the sections left
// without rows are removed with their blank rows.
QStringList Filtrer(const QStringList &complete, const QString &recherche, bool recrutementActif);

// The text a double click inserts: the row from its first "#" to its end and one blank; empty
// for a heading or a blank row.
QString CodeAInserer(const QString &ligne);

}  // namespace VariablesModele

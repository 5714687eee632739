#pragma once
// The print of the agenda view shown: an HTML page (the week grid, the month grid or the
// planning list under the view's title) built from what the last load of the view left,
// written into the private temporary folder and handed to the print preview. The page
// builders are plain functions; every value inserted is HTML-escaped, except the month's
// summaries, which the month build writes as HTML already escaped.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "agenda/grillesemaine.h"

namespace ImpressionAgenda {

// What the print reads of the view.
struct Vue {
  int modeVue = 0;               // 0 week, 1 month, 2 planning
  QString titre;                 // the caption of the view's period title
  std::array<QString, 7> jours;  // weekday headings, Monday first
  std::array<QString, 7> dates;  // week: the dates under them
  GrilleSemaine grille;          // week
  QDate jourConsulte;            // month
  QStringList resumes;           // month: HTML of day d at index d - 1
  QStringList lignesPlanning;    // planning: "company;start;end;days", up to the first empty
  QString utilisateur;
  QDate aujourdhui;
};

// The label of a week entry: its company, or the first 30 characters of its title, without
// "PARTICULIER ", then "<br>" and its type (escaped).
QString LibelleEntree(const EntreeGrille &e);

// The three tables, and the whole page.
QString TableSemaine(const Vue &v);
QString TableMois(const Vue &v);
QString TablePlanning(const Vue &v);
QString Page(const Vue &v);

// The page's file in folder `dossier`: "Quelvar.html", or "Quelvar2.html" then
// "Quelvar3.html" when the previous one exists and cannot be removed. "" when none can be
// used.
QString ChoisirFichier(const QString &dossier);
// Writes the page (UTF-8) into the chosen file of the private temporary folder; returns its
// path, "" when it could not be written.
QString EcrirePage(const Vue &v);

// The whole print: page written, loaded and its preview opened; "Problème durant la
// constitution du fichier à imprimer" when the page cannot be written or does not load.
// Returns the path written ("" when none).
QString Imprimer(const Vue &v);

}  // namespace ImpressionAgenda

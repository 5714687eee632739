#pragma once
// Rules of the candidate list's tools, apart from any widget: the conditions the refine
// labels and the predefined filters write into FormCV.Filtre, the statements of the export
// and the print, the owner restriction, the free-field column names, the counters' values
// and the basket. Every value that comes from the user or the base is bound.
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/filtre.h"

namespace ReglesCV {

// The number a counter caption starts with ("412 CV", " 412 CV", "3 pages"); 0 when it
// begins otherwise ("> 300 CV", "CV", "").
qint64 NombreLegende(const QString &legende);
// The paging strip's count: "1 page", "3 pages" (one page or none takes the singular).
QString LegendePages(qint64 nombre);

// --- refine labels ------------------------------------------------------------------------
// "Nom ou début de nom": names beginning with the text; unless `modeRapide`, also the first
// name equal to it, the two words as name and first name either way round, and the
// candidates whose contact's telephone or mobile is the text run together, raw or in the
// national form. A "'" matches any one character.
Filtre FiltreNom(const QString &texte, bool modeRapide);
// "Fonction": the job titles containing the text (case and accents ignored, a "'" matching
// any one character).
Filtre FiltreFonction(const QString &texte);

// --- export and print ---------------------------------------------------------------------
// Column names of the four free fields from their captions joined by "|": "F", the field's
// number, "_" and the caption's search key without blanks; only letters, digits and "_".
QStringList NomsChampsLibres(const QString &libelleFree);
// The export statement: the listed candidates with their contact's numbers, ordered by name.
// `proprietaire` is the condition of the candidates the user may see (Visibilite::Candidats).
Filtre RequeteExport(const Filtre &filtre, const QStringList &nomsLibres,
                     const Filtre &proprietaire);
// The print statement of the list ("Liste des candidats").
Filtre RequeteImpression(const Filtre &filtre, const Filtre &proprietaire);
// The count by status over the candidates `proprietaire` lets through.
Filtre RequeteParStatut(const Filtre &proprietaire);

// --- predefined filters -------------------------------------------------------------------
// "Mes CV Intégrés aujourd'hui": the candidates of the user (or of the service) integrated
// today, or with an event of the user today (with a service), or with a CV update recorded
// today.
Filtre FiltreIntegresAujourdhui(const QString &utilisateur, const QString &service,
                                const QDate &aujourdhui);
// "Dernières candidatures reçues": integrated, modified or updated by a CV in the last five
// days (the list keeps to the candidates the user may see, as every list does).
Filtre FiltreDernieresCandidatures(const QDate &aujourdhui);
// "Derniers CV consultés": the numbers of `consultes` ("12,15,"); no candidate when empty.
Filtre FiltreDerniersConsultes(const QString &consultes);
// "Anciens CV de plus de ...": not modified in the last `jours` days.
Filtre FiltreAnciens(int jours, const QDate &aujourdhui);
// "CV inactifs depuis...": the candidates whose latest event is on or before `limite`.
Filtre FiltreInactifs(const QDate &limite);
// "Entretiens des 7 derniers jours" and "CV Présentés les 30 derniers jours".
Filtre FiltreEntretiens(const QDateTime &maintenant);
Filtre FiltrePresentes(const QDateTime &maintenant);
// "Anniversaires du jour": born on today's month and day.
Filtre FiltreAnniversaires(const QDate &aujourdhui);
// A date typed the French way, day first, with any separator the date test accepts
// ("5/3/2024", "05-03-2024", "5.3.24", "2024-03-05"); invalid when it reads as none.
QDate LireDateSaisie(const QString &texte);

// --- grouping by a chosen field -----------------------------------------------------------
// The items of the field menu (captions) and the column each groups by.
const QStringList &LegendesChamps();
QString ColonneDuChamp(int item);

// --- basket -------------------------------------------------------------------------------
// Candidates in a basket text (" 12 45 7": the blanks it holds).
int NombrePanier(const QString &panier);

// --- layout -------------------------------------------------------------------------------
// Below 18,000 twips (1,200 pixels) the offer pane lies beyond the right edge and a button
// brings it back.
constexpr int LargeurVoletAO = 18000;
bool VoletAOAffiche(int largeurTwips);

}  // namespace ReglesCV

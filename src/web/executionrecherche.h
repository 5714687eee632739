#pragma once
// The runs of the two web searches of the candidate screen: a click on a site's (or a job
// board's) search entry asks its answer pages one after the other, without holding the
// window, and adds the links found under the site's root of the tree.
#include <QString>

namespace ModCVWeb {

// ModCVWeb.RechercherCVWeb: the CV and profile pages of the site of root `cleRacine`
// ("CVroot2" to "CVroot5") for the keywords and the place. False when refused: a search is
// already running.
bool RechercherCVWeb(const QString &motsCles, const QString &lieu, const QString &cleRacine);
bool RechercheCVEnCours();

// ModCVWeb.RechercherOffresWeb: the offers of board `cleRacine` ("AOroot1" to "AOroot9").
bool RechercherOffresWeb(const QString &texte, const QString &lieu, const QString &cleRacine);
bool RechercheOffresEnCours();

// The rank of the first result of the last batch started.
int DernierDebutPage();

// Drops the searches running (tests, end of the program): nothing more is added.
void ArreterRecherches();

}  // namespace ModCVWeb

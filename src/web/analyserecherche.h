#pragma once
// The web searches of the candidate screen's trees as plain text work: the hosts they ask
// (share/web/RechercheWeb.json), the query texts and answer-page addresses, and the reading
// of an answer page into the CV or offer links it lists. No network, no window: the runs
// (recherchecvweb.h, rechercheoffresweb.h) fetch the pages and fill the trees.
#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ModCVWeb {

// The hosts and markers of the sites searched. Read once from the shipped file; a missing
// or broken file leaves every host empty (no address is built, nothing is fetched).
struct SitesRecherche {
  QString moteurStandard, moteurSecondaire, moteurOffres;
  // CV roots 2 to 5: site filter of the standard and of the secondary strategy.
  QMap<int, QPair<QString, QString>> filtresCV;
  QStringList marqueursCV;      // the eight pieces that tell a CV or profile address
  QString nomTableau2;          // an address holding it is an offer, not a CV
  QString nomReseau4Titre;      // the network of root 4 as its page titles write it
  QStringList marqueursProfil;  // lower-case names of the networks of roots 3, 4, further
  QString baseSite5;            // "http://host/" of the CV site of root 5
  // Job boards 1 to 9: host used in the query, offer-link marker.
  QMap<int, QPair<QString, QString>> tableaux;
  QString nomTableau6;
};
const SitesRecherche &Sites();
// Reads the sites from another file (tests); "" goes back to the shipped one.
void DefinirFichierSites(const QString &chemin);
QString FichierSites();

// Keywords or place as query text: every character but ASCII letters, digits and "-._~"
// percent-encoded from UTF-8, a blank written "+".
QString EncoderRequete(const QString &texte);
// Rank of the first result of a batch for a root holding `nombre` entries.
int DebutPage(int nombre);

// --- CV search --------------------------------------------------------------------------
// Query text of keywords and place ("+" and the place when there is one).
QString RequeteCV(const QString &motsCles, const QString &lieu);
// Address of one answer page for a root key ("CVroot2" to "CVroot5"); "" outside them.
// `strategie` "1" chooses the secondary engine.
QString AdresseRechercheCV(const QString &cleRacine, const QString &requete, int rang,
                           const QString &strategie);

struct LienWeb {
  QString adresse;  // without "http://"
  QString titre;
};
struct PageLiens {
  QList<LienWeb> liens;  // to add, in page order
  bool trouve = false;   // the found mark of the page
};
// The CV and profile links of one answer page. `dernierTitre` is the title last added in the
// run: a link of the same title is not added again (it still sets the found mark); the
// function leaves the title of the last link it returns there.
PageLiens LiensCVDePage(const QString &page, QString &dernierTitre);
// The title of a result from its address (titles under 10 characters).
QString TitreDepuisAdresse(const QString &adresse);

// --- job-offer search ---------------------------------------------------------------------
// The board number of a root key ("AOroot1" to "AOroot9"); 99 for an empty key.
int NumeroTableau(const QString &cleRacine);
// Keywords and place of a search text on board `tableau`, encoded (board 6 reads
// "keywords, place" when the text holds a comma).
QPair<QString, QString> MotsEtLieuOffres(const QString &texte, const QString &lieu, int tableau);
// Address of one result page of board `tableau`; "" for a board outside 1 to 9.
QString AdresseRechercheOffres(int tableau, const QString &mots, const QString &lieu, int rang,
                               const QDate &aujourdhui);

struct PageOffres {
  QList<LienWeb> offres;  // every offer accepted (keys already in the tree count too)
};
// The offers listed on one result page.
PageOffres OffresDePage(const QString &page);

}  // namespace ModCVWeb

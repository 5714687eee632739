#pragma once
// The hosts of the web searches as the tests give them: invented sites under ".test" (names
// that never resolve), and the search engines and board 6 on the local web server.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "web/analyserecherche.h"
#include "web/profilrecherche.h"

namespace SitesWeb {

inline QJsonArray paire(const char *a, const char *b) {
  return QJsonArray{QString::fromUtf8(a), QString::fromUtf8(b)};
}

// Writes the sites file into `dossier` and points the searches at it. `moteur` is the host
// (and path prefix) of the engines and of board 6, e.g. "127.0.0.1:8080/t0123". With
// `pagesLocales`, addresses of the local server count as CV pages and as offers too (the
// further network's and board 7's markers become "127.0.0.1:").
inline QString Installer(const QString &dossier,
                         const QString &moteur = QStringLiteral("moteur.test"),
                         bool pagesLocales = false) {
  const QString local = QStringLiteral("127.0.0.1:");
  QJsonObject o;
  o.insert(QStringLiteral("moteurStandard"), moteur);
  o.insert(QStringLiteral("moteurSecondaire"), moteur + QStringLiteral("/second"));
  o.insert(QStringLiteral("moteurOffres"), moteur);
  QJsonObject cv;
  cv.insert(QStringLiteral("2"), paire("www.cvsite.test", "cvsite.test"));
  cv.insert(QStringLiteral("3"), paire("fr.reseau3.test/fr/profile", "reseau3.test"));
  cv.insert(QStringLiteral("4"), paire("fr.reseau4.test/in/", "fr.reseau4.test"));
  cv.insert(QStringLiteral("5"), paire("moncv.test", "moncv.test"));
  o.insert(QStringLiteral("sitesCV"), cv);
  o.insert(QStringLiteral("marqueursCV"),
           QJsonArray{".cvsite", ".reseau3", "fr.reseau4.test/in", "moncv.test",
                      pagesLocales ? local : QStringLiteral("reseau5.test"), "cvbis.test/cv",
                      "profils.test/profile", "banquecv.test"});
  o.insert(QStringLiteral("nomTableau2"), QStringLiteral("emploimonde"));
  o.insert(QStringLiteral("nomReseau4Titre"), QStringLiteral("Reseau4"));
  o.insert(QStringLiteral("marqueursProfil"), QJsonArray{"reseau3", "reseau4", "reseau5"});
  o.insert(QStringLiteral("baseSite5"), QStringLiteral("http://www.moncv.test/"));
  QJsonObject t;
  t.insert(QStringLiteral("1"), paire("www.annonces.test", ".annonces.test"));
  t.insert(QStringLiteral("2"), paire("offres.emploimonde.test", ".emploimonde.test"));
  t.insert(QStringLiteral("3"), paire("cadres.tableau3.test", ".tableau3.test"));
  t.insert(QStringLiteral("4"), paire("www.tableau4.test", "tableau4.test"));
  t.insert(QStringLiteral("5"), paire("www.tableau5.test", "tableau5.test"));
  t.insert(QStringLiteral("6"), QJsonArray{moteur, QStringLiteral("fr.tableau6.test/vi")});
  t.insert(QStringLiteral("7"), QJsonArray{QStringLiteral("www.tableau7.test"),
                                           pagesLocales ? local : QStringLiteral("tableau7.test")});
  t.insert(QStringLiteral("8"), paire("www.tableau8.test", "tableau8.test/emploi-"));
  t.insert(QStringLiteral("9"), paire("www.tableau9.test", "tableau9.test"));
  o.insert(QStringLiteral("tableaux"), t);
  o.insert(QStringLiteral("nomTableau6"), QStringLiteral("tableau6"));
  const QString chemin = dossier + QStringLiteral("/RechercheWeb.json");
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(QJsonDocument(o).toJson());
  f.close();
  ModCVWeb::DefinirFichierSites(chemin);
  return chemin;
}

}  // namespace SitesWeb

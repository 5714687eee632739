// The web searches' text work on fixture answer pages: query texts, answer-page addresses of
// both strategies and of the job boards, paging offsets, the recognition and titling of CV
// links and of offer links (markers at position 19 and 20).
#include <QtTest>

#include "sitesweb.h"
#include "support/environnement.h"
#include "web/analyserecherche.h"

using namespace ModCVWeb;

namespace {

// An answer page: three links of the engine's own (skipped by the reading), then `liens`.
QString pageReponse(const QString &liens) {
  return QStringLiteral(
             "<html><body><a href=\"http://moteur.test/a\">a</a><a href=\"http://moteur.test/b\">"
             "b</a><a href=\"http://moteur.test/c\">c</a>") +
         liens + QStringLiteral("</body></html>");
}

// Puts addresses and titles into one string, so that a single comparison checks the number of
// links, their order and both fields. No links give an empty string, which is what the rows for
// refused links expect.
QString titres(const QList<LienWeb> &liens) {
  QStringList l;
  for (const LienWeb &w : liens) l << w.adresse + QStringLiteral(" => ") + w.titre;
  return l.join(QStringLiteral(" || "));
}

}  // namespace

// Checks text functions without any network: each row hands in a made-up page or query and
// compares the result. The sites come from a file written for each row, so the expected addresses
// follow from the values in SitesWeb::Installer and change with them.
class TstAnalyseRecherche : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // Runs before each row. The environment comes first, because the sites file is written into its
  // folder.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    QVERIFY(!SitesWeb::Installer(m_env->racine()).isEmpty());
  }
  void cleanup() {
    // The searches let go of the sites file before the folder that holds it is released.
    DefinirFichierSites(QString());
    m_env.reset();
  }

  void requete_data() {
    QTest::addColumn<QString>("mots");
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("attendu");
    // Blanks become "+" and the place is joined by one more "+". An empty place adds nothing, not
    // even a last "+", as the next row shows.
    QTest::newRow("blancs et lieu") << "chef de projet"
                                    << "Lyon"
                                    << "chef+de+projet+Lyon";
    // Accented letters are encoded as their UTF-8 bytes, so "é" takes two groups, C3 and A9.
    QTest::newRow("apostrophe et é") << "chef d'équipe"
                                     << ""
                                     << "chef+d%27%C3%A9quipe";
    QTest::newRow("è") << "mètre"
                       << ""
                       << "m%C3%A8tre";
    // A typed "&", "+" or "#" stays inside the keywords.
    QTest::newRow("signes") << "C# & C++"
                            << ""
                            << "C%23+%26+C%2B%2B";
    QTest::newRow("à ç encodés") << "maçon à"
                                 << ""
                                 << "ma%C3%A7on+%C3%A0";
    // The place is encoded like the keywords, and its hyphen stays as it is.
    QTest::newRow("lieu encodé") << "soudeur"
                                 << "Saint-Étienne"
                                 << "soudeur+Saint-%C3%89tienne";
    // "-", "_", "." and "~" need no encoding in an address and must pass unchanged.
    QTest::newRow("non réservés") << "a-b_c.d~e"
                                  << ""
                                  << "a-b_c.d~e";
    // Without the encoding, the typed "&first=999" would end the query and act as a paging
    // parameter of the address.
    QTest::newRow("requête piégée") << "x&first=999"
                                    << ""
                                    << "x%26first%3D999";
  }
  void requete() {
    QFETCH(QString, mots);
    QFETCH(QString, lieu);
    QFETCH(QString, attendu);
    QCOMPARE(RequeteCV(mots, lieu), attendu);
  }

  void debutPage_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<int>("debut");
    // The count is cut into steps of 25 while the start moves by 30: 24 gives 1, 25 and 49 give
    // 31, 50 gives 61 and 75 gives 91.
    QTest::newRow("vide") << 0 << 1;
    QTest::newRow("24") << 24 << 1;
    QTest::newRow("25") << 25 << 31;
    QTest::newRow("49") << 49 << 31;
    QTest::newRow("50") << 50 << 61;
    QTest::newRow("91 et plus") << 75 << 91;
  }
  void debutPage() {
    QFETCH(int, nombre);
    QFETCH(int, debut);
    QCOMPARE(DebutPage(nombre), debut);
  }

  void adresseCV_data() {
    QTest::addColumn<QString>("racine");
    QTest::addColumn<int>("rang");
    QTest::addColumn<QString>("strategie");
    QTest::addColumn<QString>("attendu");
    const QString q = QStringLiteral("chef+de+projet+Lyon");
    // The digit after "CVroot" is the key in the sites table. The standard engine filters on the
    // first text of that pair, here "fr.reseau4.test/in/" for key 4.
    QTest::newRow("standard") << "CVroot4" << 1 << "0"
                              << "http://moteur.test/search?q=" + q +
                                     "+site%3Afr.reseau4.test/in/&first=1";
    // An empty strategy is treated like "0".
    QTest::newRow("autre valeur = standard")
        << "CVroot2" << 31 << ""
        << "http://moteur.test/search?q=" + q + "+site%3Awww.cvsite.test&first=31";
    // The secondary engine filters on the second text of the pair, "reseau3.test" for key 3, and
    // takes the rank as start_index.
    QTest::newRow("secondaire") << "CVroot3" << 11 << "1"
                                << "http://moteur.test/second/search/web/results/?q=" + q +
                                       "+site%3Areseau3.test&elements_per_page=10&start_index=11";
    // The installed table has keys 2 to 5, so 6 finds no site and the address is empty.
    QTest::newRow("hors table") << "CVroot6" << 1 << "0"
                                << "";
    QTest::newRow("autre branche") << "Brouillon" << 1 << "0"
                                   << "";
  }
  void adresseCV() {
    QFETCH(QString, racine);
    QFETCH(int, rang);
    QFETCH(QString, strategie);
    QFETCH(QString, attendu);
    QCOMPARE(AdresseRechercheCV(racine, QStringLiteral("chef+de+projet+Lyon"), rang, strategie),
             attendu);
  }

  void liensCV_data() {
    QTest::addColumn<QString>("liens");
    QTest::addColumn<QString>("attendu");
    // The leading "CV de" and the inner tags go, and the comma becomes " - ". The expected address
    // has lost its scheme.
    QTest::newRow("CV de, virgule")
        << "<a href=\"http://www.cvsite.test/jean-dupont\">CV de Jean Dupont, Chef de "
           "<strong>projet</strong></a>"
        << "www.cvsite.test/jean-dupont => Jean Dupont - Chef de projet";
    QTest::newRow("https lu comme http")
        << "<a href=\"https://moncv.test/cv/12\">Paul Martin | Comptable</a>"
        << "moncv.test/cv/12 => Paul Martin - Comptable";
    // The title attribute is preferred to the visible text "voir".
    QTest::newRow("attribut title")
        << "<a href=\"http://moncv.test/cv/13\" title=\"Anne Roy | Juriste\">voir</a>"
        << "moncv.test/cv/13 => Anne Roy - Juriste";
    QTest::newRow("ajout refusé")
        << "<a href=\"http://www.cvsite.test/add\">Créer votre CV en ligne</a>"
        << "";
    QTest::newRow("jobs refusé")
        << "<a href=\"http://www.cvsite.test/jobs/1\">Jean Dupont ingénieur</a>"
        << "";
    QTest::newRow("tableau 2 refusé")
        << "<a href=\"http://www.cvsite.test/emploimonde/1\">Jean Dupont ingénieur</a>"
        << "";
    QTest::newRow("titre .com refusé")
        << "<a href=\"http://www.cvsite.test/x\">Jean Dupont sur cvsite.com</a>"
        << "";
    // "MC" is too short to serve as a title, so one is made from the last part of the address:
    // "marie-curie" becomes "Marie Curie".
    QTest::newRow("titre court depuis l'adresse")
        << "<a href=\"http://www.cvsite.test/profile/marie-curie\">MC</a>"
        << "www.cvsite.test/profile/marie-curie => Marie Curie";
    // The part that only names the network is replaced by the list item after the link. "Reseau4"
    // is the name given by nomReseau4Titre in the sites file.
    QTest::newRow("réseau 4 et sa liste")
        << "<a href=\"http://fr.reseau4.test/in/pm\">Paul Martin - Reseau4 France</a><li>Directeur "
           "commercial</li>"
        << "fr.reseau4.test/in/pm => Paul Martin - Directeur commercial";
    // The marker must stand near the start: a link that only mentions the site goes elsewhere.
    QTest::newRow("marqueur loin")
        << "<a href=\"http://www.unautresitelongxyz.test/page.cvsite\">Jean Dupont ingénieur</a>"
        << "";
    QTest::newRow("sans guillemet") << "http://www.cvsite.test/sans-guillemet"
                                    << "";
    // The addresses differ but the title is the same, so only the first link is kept.
    QTest::newRow("même titre deux fois")
        << "<a href=\"http://moncv.test/cv/1\">Luc Petit - Soudeur</a><a "
           "href=\"http://moncv.test/cv/2\">Luc Petit - Soudeur</a>"
        << "moncv.test/cv/1 => Luc Petit - Soudeur";
    // "Jean-Baptiste Lenoir - " takes 23 characters, "Responsable " brings 35 and "administratif "
    // 49, so a single letter of the next word fits.
    QTest::newRow("titre coupé à 50")
        << "<a href=\"http://moncv.test/cv/3\">Jean-Baptiste Lenoir - Responsable administratif et "
           "financier groupe</a>"
        << "moncv.test/cv/3 => Jean-Baptiste Lenoir - Responsable administratif e";
  }
  void liensCV() {
    QFETCH(QString, liens);
    QFETCH(QString, attendu);
    // Starts empty for each row, so that a title from the row before cannot make a link look like
    // a repeat.
    QString dernier;
    const PageLiens p = LiensCVDePage(pageReponse(liens), dernier);
    QCOMPARE(titres(p.liens), attendu);
    QCOMPARE(p.trouve, !attendu.isEmpty());
  }

  // The three first links are the engine's: a CV link among them is not read.
  void troisPremiersIgnores() {
    QString dernier;
    // There is just one link on this page, so it falls among the three that are skipped and trouve
    // stays false too.
    const PageLiens p = LiensCVDePage(
        QStringLiteral("<a href=\"http://moncv.test/cv/1\">Luc Petit - Soudeur</a>"), dernier);
    QVERIFY(p.liens.isEmpty());
    QVERIFY(!p.trouve);
    // The title last added in the run is remembered across pages.
    dernier = QStringLiteral("Luc Petit - Soudeur");
    // The page holds a recognised CV link, but its title is the remembered one. No link is
    // returned, yet trouve is true, so an empty list alone does not mean that the page had no CV.
    const PageLiens q = LiensCVDePage(
        pageReponse(QStringLiteral("<a href=\"http://moncv.test/cv/9\">Luc Petit - Soudeur</a>")),
        dernier);
    QVERIFY(q.liens.isEmpty());
    QVERIFY(q.trouve);
  }

  void adresseOffres_data() {
    QTest::addColumn<int>("tableau");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("rang");
    QTest::addColumn<QString>("attendu");
    // For board 6 the text is split at the comma into keywords and place, each with its own
    // parameter. Without a comma the "l" parameter is left out, as in the next row.
    QTest::newRow("tableau 6 avec lieu")
        << 6 << "chef de projet, Lyon" << 1
        << "http://moteur.test/emplois?q=chef+de+projet&l=Lyon&start=1";
    QTest::newRow("tableau 6 sans lieu")
        << 6 << "chef d'équipe" << 11
        << "http://moteur.test/emplois?q=chef+d%27%C3%A9quipe&start=11";
    // Here the comma is not a separator: the whole text is the query and the comma is encoded as
    // %2C.
    QTest::newRow("tableau 5 garde la virgule")
        << 5 << "chef de projet, Lyon" << 21
        << "http://moteur.test/"
           "search?q=chef+de+projet%2C+Lyon+site%3Awww.tableau5.test%2Femploi%2f&first=21";
    // Today 3 March 2026: five days before is in February.
    QTest::newRow("tableau 1 et son mois") << 1 << "vendeur" << 1
                                           << "http://moteur.test/search?q=vendeur%2002/"
                                              "2026+site%3Awww.annonces.test%2Femploi&first=1";
    QTest::newRow("tableau 3")
        << 3 << "vendeur" << 31
        << "http://moteur.test/"
           "search?q=vendeur+site%3Acadres.tableau3.test%2Foffres-emploi-cadres%2F&go=&"
           "qs=bs&form=QBRE&first=31";
    QTest::newRow("tableau 9") << 9 << "vendeur" << 1
                               << "http://moteur.test/search?q=vendeur+site%3Awww.tableau9.test/"
                                  "candidat/offres%2F&first=1";
    // Neither 99 nor 0 is a board of the table, so both give an empty address.
    QTest::newRow("hors tableaux") << 99 << "vendeur" << 1 << "";
    QTest::newRow("zéro") << 0 << "vendeur" << 1 << "";
  }
  void adresseOffres() {
    QFETCH(int, tableau);
    QFETCH(QString, texte);
    QFETCH(int, rang);
    QFETCH(QString, attendu);
    // The split depends on the board, so the same number must go to both calls.
    const QPair<QString, QString> ml = MotsEtLieuOffres(texte, QString(), tableau);
    // The day is passed in and fixed. With the real date, the month expected for board 1 would
    // change over time.
    QCOMPARE(AdresseRechercheOffres(tableau, ml.first, ml.second, rang, QDate(2026, 3, 3)),
             attendu);
  }

  void numeroTableau() {
    QCOMPARE(NumeroTableau(QStringLiteral("AOroot6")), 6);
    // No number to read gives 99, which has no board and so leads to an empty address in
    // adresseOffres.
    QCOMPARE(NumeroTableau(QString()), 99);
  }

  void offres_data() {
    QTest::addColumn<QString>("liens");
    QTest::addColumn<QString>("attendu");
    // "H/F" is dropped, and both the comma and the bar become " - ".
    QTest::newRow("titre nettoyé")
        << "<a href=\"http://www.tableau4.test/offre/1\">Chef de projet H/F, Paris | Société</a>"
        << "www.tableau4.test/offre/1 => Chef de projet - Paris - Société";
    // The words are cut but the blank after them stays in the title, hence the two blanks after
    // the arrow.
    QTest::newRow("offre d'emploi retirée")
        << "<a href=\"http://www.tableau5.test/o/2\">OFFRE D'EMPLOI Comptable unique</a>"
        << "www.tableau5.test/o/2 =>  Comptable unique";
    // ".annonces.test" at position 19 is taken, at 20 refused.
    QTest::newRow("marqueur en 19")
        << "<a href=\"http://www.xxxxxxxxxxxxxx.annonces.test/o/3\">Vendeur en boutique</a>"
        << "www.xxxxxxxxxxxxxx.annonces.test/o/3 => Vendeur en boutique";
    QTest::newRow("marqueur en 20")
        << "<a href=\"http://www.xxxxxxxxxxxxxxx.annonces.test/o/3\">Vendeur en boutique</a>"
        << "";
    // Five characters are too few for an offer's title, although the address carries a valid
    // marker.
    QTest::newRow("titre de 5") << "<a href=\"http://www.tableau7.test/o/4\">Cadre</a>"
                                << "";
    QTest::newRow("titre avec =")
        << "<a href=\"http://www.tableau7.test/o/5\">page=2 des offres</a>"
        << "";
    QTest::newRow("Offres refusé")
        << "<a href=\"http://www.tableau7.test/Offres/6\">Toutes les annonces</a>"
        << "";
    QTest::newRow("analytics refusé")
        << "<a href=\"http://www.tableau7.test/o/7?analytics\">Technicien réseau</a>"
        << "";
    QTest::newRow("sans chevron") << "<a href=\"http://www.tableau7.test/o/8\" "
                                  << "";
    // The coded apostrophe is turned back into a plain one in the title.
    QTest::newRow("apostrophe codée")
        << "<a href=\"http://www.tableau9.test/o/9\">Chef d&#039;atelier</a>"
        << "www.tableau9.test/o/9 => Chef d'atelier";
    // Board 6: the title of the link four pieces back, then the company three pieces back.
    QTest::newRow("tableau 6 reconstruit")
        << "<a href=\"http://lien.test/a\" title=\"Développeur C++\">Voir</a> "
           "<a href=\"http://lien.test/b\">de</a><span class=\"tableau6\">Acme SA</span> "
           "<a href=\"http://lien.test/c\">x</a> <a href=\"http://lien.test/d\">y</a> "
           "<a href=\"http://fr.tableau6.test/viewjob?jk=7\">Développeur</a>"
        << "fr.tableau6.test/viewjob?jk=7 => Développeur C++ - Acme SA";
  }
  void offres() {
    QFETCH(QString, liens);
    QFETCH(QString, attendu);
    QCOMPARE(titres(OffresDePage(pageReponse(liens)).offres), attendu);
  }

  // A file of sites that cannot be read gives no address at all.
  void sitesIllisibles() {
    // init has already installed a readable file, so the empty results also show that its sites
    // are not kept once another file is set. The keys asked for, CVroot2 and board 2, exist in
    // that first file.
    const QString chemin = m_env->racine() + QStringLiteral("/casse.json");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{ pas du json");
    f.close();
    DefinirFichierSites(chemin);
    QCOMPARE(AdresseRechercheCV(QStringLiteral("CVroot2"), QStringLiteral("x"), 1, QString()),
             QString());
    QCOMPARE(AdresseRechercheOffres(2, QStringLiteral("x"), QString(), 1, QDate(2026, 3, 3)),
             QString());
  }

  // The shipped file names every site the searches need.
  void fichierLivre() {
    // TAMSROW_SHARE_SOURCE has to be a quoted text defined by the build, since it is joined to the
    // path at compile time.
    DefinirFichierSites(QStringLiteral(TAMSROW_SHARE_SOURCE "/web/RechercheWeb.json"));
    const SitesRecherche &s = Sites();
    // The counts are exact: a site, marker or board added to the shipped file or taken out of it
    // makes this test fail until the number here follows.
    QCOMPARE(int(s.filtresCV.size()), 4);
    QCOMPARE(int(s.marqueursCV.size()), 8);
    QCOMPARE(int(s.tableaux.size()), 9);
    QCOMPARE(int(s.marqueursProfil.size()), 3);
    QVERIFY(!s.nomTableau6.isEmpty() && !s.moteurStandard.isEmpty() &&
            !s.moteurSecondaire.isEmpty() && !s.baseSite5.isEmpty());
  }
};

// No widget is used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstAnalyseRecherche)
#include "tst_analyserecherche.moc"

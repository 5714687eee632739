// Reading of the pages found: values and photo address of a profile page, the profile part
// of the networks' pages, the tidying of a web CV (TermesWeb length rules), the name line,
// the card's page and banner (addresses escaped), the entry text read as a name, and the
// cleaning of an offer's text line by line.
#include <QtTest>

#include "common/chaines.h"
#include "sitesweb.h"
#include "support/environnement.h"
#include "web/lecturerecherche.h"
#include "web/profilrecherche.h"

using namespace ModCVWeb;

namespace {
// The texts in these tests break their lines with CR LF, and the expected results are compared
// with those two characters in place, so a lone LF would fail the comparisons.
const QString CRLF = QStringLiteral("\r\n");
// The break goes between lines and not after the last one; an expected value that ends with a
// break has to add CRLF itself.
QString lignes(const QStringList &l) {
  return l.join(CRLF);
}
}  // namespace

// The functions under test take strings and return strings, so most tests are tables of rows. The
// sites file and the phrase file are set through free functions and outlive a test object's
// method, which is why init() redirects both for each row and cleanup() undoes it.
class TstProfilRecherche : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

  // Writes the phrases as UTF-8 in the test's own folder, then points the reader at that file. A
  // failing QVERIFY here leaves this helper only: the test is marked as failed, but the calling
  // method goes on.
  void ecrireTermes(const QStringList &termes) {
    const QString chemin = m_env->racine() + QStringLiteral("/TermesWeb.txt");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lignes(termes).toUtf8());
    // Closing flushes the buffered text to disk before the path is handed over; a reader opening
    // the file earlier could find it empty.
    f.close();
    DefinirFichierTermes(chemin);
  }

 private slots:
  // Runs before each row. A failure here makes Qt Test skip that row, so no row runs without the
  // sites installed. The phrase file is set to a name this class never creates, so a row sees
  // phrases only if it calls ecrireTermes().
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    QVERIFY(!SitesWeb::Installer(m_env->racine()).isEmpty());
    DefinirFichierTermes(m_env->racine() + QStringLiteral("/absent.txt"));
  }
  // The two paths lead into the environment's folder, so they are dropped before the environment
  // is released.
  void cleanup() {
    DefinirFichierSites(QString());
    DefinirFichierTermes(QString());
    m_env.reset();
  }

  // A text value comes back in capitals, without accents or hyphens, while a photo address keeps
  // its case and is completed when it has no scheme.
  void valeurPage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("repere");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("région") << "<span class=\"region\">Île-de-France</span>"
                            << "region"
                            << "ILE DE FRANCE";
    QTest::newRow("absent") << "<span>Lyon</span>"
                            << "locality"
                            << "";
    // Without any angle bracket the page is taken as plain text: the whole of it is returned in
    // capitals, the marker's own word included.
    QTest::newRow("sans chevron") << "locality Lyon"
                                  << "locality"
                                  << "LOCALITY LYON";
    QTest::newRow("photo absolue")
        << "<img class=\"profile-picture\" src=\"https://img.test/p/1.jpg\" alt=\"\">"
        << "photo"
        << "https://img.test/p/1.jpg";
    QTest::newRow("photo www") << "<div id=\"photo\"><img src=\"www.img.test/2.jpg\"></div>"
                               << "photo"
                               << "http://www.img.test/2.jpg";
    // The 210 blanks keep the image far from the marker, so the row also checks that the search
    // for the address reaches that distance.
    QTest::newRow("photo relative")
        << "<div itemprop=\"image\">" + QString(210, u' ') + "<img src=\"/photos/3.jpg\"></div>"
        << "photo"
        << "http://www.moncv.test//photos/3.jpg";
    QTest::newRow("photo sans adresse")
        << "<div class=\"profilePicture\">" + QString(210, u' ') + "rien</div>"
        << "photo"
        << "";
    // The first marker of the list wins, not the first one of the page.
    QTest::newRow("deux marqueurs")
        << "<img id=\"photo\" src=\"http://img.test/b.jpg\"><img class=\"identity_avatar_img\" "
           "src=\"http://img.test/a.jpg\">"
        << "photo"
        << "http://img.test/a.jpg";
  }
  void valeurPage() {
    QFETCH(QString, page);
    QFETCH(QString, repere);
    QFETCH(QString, attendu);
    QCOMPARE(ExtraireValeurPage(page, repere), attendu);
  }

  // The page is recognised by the network's name found in its text. In the first case the cut
  // falls on the marker word itself, inside the tag, which is why the expected text ends with an
  // open class attribute.
  void profil() {
    // Network of root 4: the page ends at its contact block.
    QCOMPARE(
        EpurerProfil(QStringLiteral(
            "<a href=\"http://fr.reseau4.test\">x</a>Parcours<div class=\"profile-contact\">tel")),
        QStringLiteral("<a href=\"http://fr.reseau4.test\">x</a>Parcours<div class=\""));
    // Network of root 3: title, then the career block, up to the skills.
    const QString p3 = QStringLiteral(
        "<title>Jean Dupont</title>menus http://fr.reseau3.test <div class=\"member-infos\">"
        "Aujourd'hui Chef<div class=\"boxHeader\">Compétences");
    // The menus between the title and the career block are gone, a heading is put in their place,
    // and the block starts at the word member-infos and stops just before boxHeader. "Aujourd'hui"
    // is removed from it, leaving the blank that stood before "Chef".
    QCOMPARE(EpurerProfil(p3),
             QStringLiteral("<title>Jean Dupont</title><br>Expérience professionnelle<br>"
                            "member-infos\"> Chef<div class=\""));
    // A page with the network's name but none of the usual blocks must still give a result; only
    // its ending is pinned.
    QVERIFY(
        EpurerProfil(QStringLiteral("reseau3 summary")).endsWith(QStringLiteral(">Période :<")));
  }

  // The result is checked from two sides: the text it must start with, and a text that must appear
  // nowhere in it.
  void epurerCV_data() {
    QTest::addColumn<QStringList>("termes");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("absent");
    // "Jean Dupont" has 11 characters, so the comma is the 12th and ends the heading there. The
    // phrase has 25 characters, above 15, and so is removed wherever it stands.
    QTest::newRow("virgule en 12 et phrase longue")
        << QStringList{QStringLiteral("Voir le profil complet de")}
        << "Jean Dupont, Chef de projet" + CRLF + "Voir le profil complet de" + CRLF +
               "Expérience professionnelle" + CRLF + "Chef de projet chez Acme depuis 2015"
        << "Jean Dupont" + CRLF << "Voir le profil";
    // The heading stops before the dash and its words get a capital. The search for the absent
    // text is case-sensitive, so it finds the name only if it was left in small letters.
    QTest::newRow("tiret en 12 : nom capitalisé")
        << QStringList{} << "jean dupont - Comptable" + CRLF + "Formation"
        << "Jean Dupont" + CRLF << "jean dupont";
    QTest::newRow("CV de retiré") << QStringList{} << "CV de Anne Roy" + CRLF + "x"
                                  << "Anne Roy" + CRLF << "CV de";
  }
  void epurerCV() {
    QFETCH(QStringList, termes);
    QFETCH(QString, texte);
    QFETCH(QString, debut);
    QFETCH(QString, absent);
    // Rows with no phrases keep the missing file set by init(), so they show what the tidying does
    // by itself.
    if (!termes.isEmpty()) ecrireTermes(termes);
    const QString r = EpurerCVWeb(texte);
    QVERIFY2(r.startsWith(debut), qPrintable(r));
    if (!absent.isEmpty()) QVERIFY2(!r.contains(absent), qPrintable(r));
  }

  // Phrases of 6 to 15 characters go only at line ends, of 5 or fewer never; a longer one
  // anywhere. Lengths are those of the stored line, blanks included.
  void longueursTermes() {
    // Stored lengths are 9, 5, 25, 9 and 5: the third may go anywhere, the first and fourth at
    // line ends, the second and fifth never.
    const QString termes =
        lignes({"Voir plus", "Salut", "Partager ce profil public", "  Bonjour", " abc "});
    // "Voir plus" stays in mid-line and goes when it is the whole line. The third line loses its
    // long phrase, then "Bonjour" at its end, leaving " et ". "  Bonjour" counts 9 with its blanks
    // but is matched without them, so the blank after "Dire" remains.
    const QString texte = lignes({"Compétences Voir plus en gestion Salut", "Voir plus",
                                  "Partager ce profil public et Bonjour", "Dire Bonjour", "abc"});
    QCOMPARE(RetirerTermesWeb(texte, termes),
             lignes({"Compétences Voir plus en gestion Salut", "", " et ", "Dire ", "abc"}));
  }

  // The shipped list is read from the program's folder; every phrase counts (over 5).
  void termesLivres() {
    // Undoes the redirection made by init(), which would otherwise hide the shipped list.
    DefinirFichierTermes(QString());
    const QStringList termes = TermesWeb().split(CRLF);
    QVERIFY(termes.size() >= 10);
    // A phrase of 5 characters or fewer would never be removed and so would be dead weight in the
    // list. A final line break in the file would also show up here, as an empty last entry.
    for (const QString &t : termes) QVERIFY2(t.size() > 5, qPrintable(t));
  }

  // Sections of 15 characters or fewer are left out: such a CV gives its first line alone.
  void sectionsCourtes() {
    // "abc" has 3 characters and is dropped, yet the heading keeps its line break.
    QCOMPARE(EpurerCVWeb(QStringLiteral("Luc Petit") + CRLF + QStringLiteral("abc")),
             QStringLiteral("Luc Petit") + CRLF);
    // A text without line break keeps its whole text as its heading.
    QCOMPARE(EpurerCVWeb(QStringLiteral("Luc")), QStringLiteral("Luc") + CRLF);
  }

  // Only the first line is reworked: the first name gets capitals at its start and after a hyphen,
  // the last name is put in capitals, and the following lines pass through unchanged.
  void ligneNom_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("M et minuscules") << "M jean dupont" + CRLF + "suite"
                                     << "Jean DUPONT" + CRLF + "suite";
    QTest::newRow("prénom composé") << "  jean-pierre martin"
                                    << "Jean-Pierre MARTIN";
    // A blank in second position leaves the line as it is, so a lone initial is not treated as a
    // first name. The next row moves the blank to third position, and there the line is reworked:
    // this pair fixes the limit.
    QTest::newRow("blanc en 2") << "J dupont" + CRLF + "suite"
                                << "J dupont" + CRLF + "suite";
    QTest::newRow("blanc en 3") << "Jo x"
                                << "Jo X";
    // The leading "M" is dropped in the first row but kept here, where the line holds nothing but
    // it and one letter.
    QTest::newRow("M seul gardé") << "M x"
                                  << "M x";
  }
  void ligneNom() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(LigneNom(texte), attendu);
  }

  void nomDepuisTitre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("titre");
    // The part before the dash gives the two names and the part after it the title, which keeps
    // its own case.
    QTest::newRow("complet") << "jean dupont - Chef de projet" << true << "Jean"
                             << "DUPONT"
                             << "Chef de projet";
    // With three words and no dash the second word is the last name; the third goes neither to the
    // name nor to the title.
    QTest::newRow("sans titre") << "Anne Roy Durand" << true << "Anne"
                                << "ROY"
                                << "";
    QTest::newRow("un mot") << "Directeur" << false << ""
                            << ""
                            << "";
    // Two words are not enough: this text of 5 characters is refused for its length.
    QTest::newRow("court") << "Jo Li" << false << ""
                           << ""
                           << "";
  }
  void nomDepuisTitre() {
    QFETCH(QString, texte);
    QFETCH(bool, ok);
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, titre);
    // The three texts are compared even when ok is false, so a refusal must leave them empty
    // rather than half filled.
    const NomTitre n = NomDepuisTitre(texte);
    QCOMPARE(n.ok, ok);
    QCOMPARE(n.prenom, prenom);
    QCOMPARE(n.nom, nom);
    QCOMPARE(n.titre, titre);
  }

  // The addresses enter the banner escaped: a page address cannot close the attribute.
  void pageCarte() {
    // One address carries a single quote and the other a double quote, because the banner's link
    // and picture may be quoted differently; each would end its attribute if written as it stands.
    const QString piege = QStringLiteral("http://moncv.test/cv/1'><script>alert(1)</script>");
    const QString photo = QStringLiteral("http://img.test/a.jpg\" onerror=\"alert(2)");
    // The last argument chooses the form of the page: 0 gives the page with the import link, while
    // a number such as 42 gives the green banner whose link is '#CE42'.
    const QString simple = PageCVWeb(piege, photo, QStringLiteral("<p>CV</p>"), 0);
    QVERIFY(!simple.contains(QStringLiteral("<script>")));
    QVERIFY(!simple.contains(QStringLiteral("\" onerror")));
    QVERIFY(simple.contains(QStringLiteral("href='http://moncv.test/cv/1&#39;&gt;&lt;script&gt;")));
    QVERIFY(simple.startsWith(QStringLiteral("<html><body oncontextmenu=\"return false\">")));
    QVERIFY(simple.contains(QStringLiteral("Importer ce CV dans la base de données locale")));
    QVERIFY(simple.contains(QStringLiteral("width=100 src=")));
    // The CV itself is inserted as markup, unlike the two addresses.
    QVERIFY(simple.contains(QStringLiteral("<p>CV</p>")));
    // No photo, no picture.
    QVERIFY(!PageCVWeb(piege, QString(), QString(), 0).contains(QStringLiteral("<img")));
    const QString vert =
        PageCVWeb(QStringLiteral("http://moncv.test/cv/2"), QString(), QString(), 42);
    QVERIFY(vert.startsWith(QStringLiteral("<html><font face=arial size=2>")));
    QVERIFY(vert.contains(QStringLiteral("<A href='#CE42'>")));
    QVERIFY(vert.contains(QStringLiteral("BORDERCOLOR=#20CC20")));
    QVERIFY(vert.contains(QStringLiteral("Consulter la page d origine")));
  }

  void indicateurs() {
    // A fixed day keeps the ages below from changing with the clock.
    const QDate jour(2026, 3, 16);
    IndicateursCV i = CalculerIndicateurs(QStringLiteral("EN RECHERCHE ACTIVE"), QString(), jour);
    QCOMPARE(i.disponibilite, QStringLiteral("Immédiate"));
    QCOMPARE(i.largeurExperience, 0);
    // The height is checked against the level in the same result, so this pins the formula and not
    // the level. A level of 5 would give 2265 and a level of 3 would give 2 * 220 + 2265 = 2705.
    QCOMPARE(i.hautNiveau, (5 - i.niveau) * 220 + 2265);
    i = CalculerIndicateurs(QStringLiteral("texte"), QStringLiteral("16/03/1990"), jour);
    QVERIFY(i.disponibilite.isEmpty());
    // Born on 16/03/1990, the person is 36 on the chosen day, so the width is 16 * 90 = 1440.
    // Years up to 20 add nothing.
    QCOMPARE(i.largeurExperience, (36 - 20) * 90);
    // A birth date that cannot be read counts like a missing one and gives no width.
    QCOMPARE(CalculerIndicateurs(QString(), QStringLiteral("pas une date"), jour).largeurExperience,
             0);
  }

  void origineEtRaccourci() {
    // The address has no scheme, and the country prefix "fr." is skipped to reach the network's
    // name.
    QCOMPARE(OrigineDepuisAdresse(QStringLiteral("fr.reseau4.test/in/pm")),
             QStringLiteral("reseau4"));
    QCOMPARE(OrigineDepuisAdresse(QString()), QString());
    QCOMPARE(NomRaccourci(QStringLiteral("Jean"), QStringLiteral("DUPONT")),
             QStringLiteral("Jean-DUPONT.url"));
    // The names become a file name, so a slash would turn it into a path and a leading dot into a
    // relative or hidden one. The test pins these two rules and not the exact result.
    const QString nom = NomRaccourci(QStringLiteral("../../x"), QStringLiteral("a/b"));
    QVERIFY(!nom.contains(u'/'));
    QVERIFY(!nom.startsWith(u'.'));
  }

  // Each line kept ends with CRLF. A line read as a label with its value, or as a job title, also
  // gets an empty line before it, hence the CRLF at the start of some expected values.
  void epurerOffre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // A label alone on its line takes the next line as its value, with " : " put between them.
    QTest::newRow("étiquette jointe") << lignes({"Salaire", "35 000 € brut annuel"})
                                      << CRLF + "Salaire : 35 000 € brut annuel" + CRLF;
    QTest::newRow("H/F en capitales")
        << "Ingénieur commercial H/F" << CRLF + "INGÉNIEUR COMMERCIAL H/F" + CRLF;
    QTest::newRow("meuble retiré, CDI gardé")
        << lignes({"Postuler à cette offre", "Offre d'emploi en CDI"})
        << "Offre d'emploi en CDI" + CRLF;
    // This row and the next two have the same length, 51 characters. Plain text of that length is
    // kept, while the same length with a semicolon or a backslash is dropped, so the character
    // decides and not the size.
    QTest::newRow("51 caractères") << QString(51, u'x') << QString(51, u'x') + CRLF;
    QTest::newRow("51 avec ;") << QString(50, u'x') + ";"
                               << "";
    QTest::newRow("51 avec \\") << QString(50, u'x') + "\\"
                                << "";
    QTest::newRow("minuscule jointe")
        << lignes({"Nous recherchons pour notre client un", "commercial itinérant sur la région"})
        << "Nous recherchons pour notre client uncommercial itinérant sur la région" + CRLF;
    QTest::newRow("tiret") << "- Permis B"
                           << "      - Permis B" + CRLF;
    QTest::newRow("deux-points final")
        << lignes({"Lieu :", "Paris"}) << CRLF + "Lieu : Paris" + CRLF;
    // The bar cuts the line in two, and each half is then treated as a label of its own. The two
    // non-breaking spaces and the blank before the colon shrink to one blank.
    QTest::newRow("barre et insécable")
        << "Poste : vendeur | Contrat\u00a0\u00a0 : CDD"
        << CRLF + "Poste : vendeur" + CRLF + CRLF + "Contrat : CDD" + CRLF;
    // When no line is kept the result is truly empty, without even a line break.
    QTest::newRow("rien gardé") << lignes({"Accueil", "Fermer"}) << "";
  }
  void epurerOffre() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // Starts at true so that the check below proves the function writes false itself and does not
    // merely leave the flag alone.
    bool expiree = true;
    QCOMPARE(EpurerOffre(texte, &expiree), attendu);
    QVERIFY(!expiree);
  }

  void offreExpiree() {
    // The opposite start to epurerOffre(), for the same reason. The first three lines would be
    // kept in a live offer; one closing notice is enough to empty the whole result.
    bool expiree = false;
    QCOMPARE(
        EpurerOffre(lignes({"Commercial H/F", "Salaire", "40 k€", "Cette annonce est désactivée"}),
                    &expiree),
        QString());
    QVERIFY(expiree);
  }
};

// No window is opened here, so the main function without a graphical application is enough. The
// .moc file is included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TstProfilRecherche)
#include "tst_profilrecherche.moc"

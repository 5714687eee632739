// CV text to HTML: the full renderer in card and section modes, the simple section
// renderer, the period splitter, search-word highlighting and the CV source. Whole pages
// are compared with golden files in fixtures/cvhtml (TAMSROW_ECRIRE_GOLDEN=1 rewrites
// them after a deliberate change; review the difference before committing).
#include <QtTest>

#include "../cvanalysis/corpuscv.h"
#include "common/principale.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// Texts are built with this pair between lines because the expectations depend on it: lettre()
// counts it to know how many br tags the page must hold, and nettoyage() and carte() look for it
// in the pages themselves.
const QString CRLF = QStringLiteral("\r\n");

// Takes UTF-8 literals so that accented CV lines can be written as they read. No break follows the
// last line, so n lines hold n - 1 breaks.
QString lignes(std::initializer_list<const char *> l) {
  QStringList s;
  for (const char *x : l) s << QString::fromUtf8(x);
  return s.join(CRLF);
}

}  // namespace

// Three kinds of checks follow each other. Small functions are tested on rows of input and
// expected text, the renderers on short CVs where one rule shows at a time, and whole pages in
// golden(). The renderers take their settings from a ContexteCV passed by the test;
// contexteDuProgramme() is the one that builds it from the program's state. The mode argument is
// -1 for cards and 0 for sections.
class TstCvHtml : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

  // Compares a page with its golden file and reports the first line that differs. The QVERIFY and
  // QFAIL macros return from this helper and not from its caller, so golden() still goes on to its
  // next page after a mismatch and one run can report several.
  void comparerGolden(const QString &nom, const QString &obtenu) {
    const QString chemin = Support::fixture(QStringLiteral("cvhtml/") + nom);
    // The file object lives only in this block, so the new content is flushed and closed before
    // the same path is opened again for reading below. Files are opened without text mode on both
    // sides, which keeps the carriage returns of the page as they are.
    if (qEnvironmentVariableIsSet("TAMSROW_ECRIRE_GOLDEN")) {
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(obtenu.toUtf8());
    }
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(chemin));
    const QString attendu = QString::fromUtf8(f.readAll());
    if (attendu != obtenu) {
      const QStringList a = attendu.split(u'\n'), o = obtenu.split(u'\n');
      // Runs over the longer of the two pages. QStringList::value gives an empty string past the
      // end, so the lines one page has in excess are compared with empty text and no index goes
      // out of range.
      for (qsizetype k = 0; k < qMax(a.size(), o.size()); ++k) {
        const QString x = a.value(k), y = o.value(k);
        if (x == y) continue;
        // Finds the first differing character of the line. It is needed because a page can hold a
        // whole table on one line, where the line number alone says little.
        qsizetype c = 0;
        while (c < x.size() && c < y.size() && x.at(c) == y.at(c)) ++c;
        // Starts the excerpt 40 characters before the difference, but not before the line's start.
        // With a difference at index 120 the excerpt covers indexes 80 to 179 and the message says
        // column 121.
        const qsizetype d = qMax<qsizetype>(0, c - 40);
        // The two excerpts go in through one arg() call, which replaces both markers in a single
        // pass. With two calls, a percent sign followed by a digit in the page's own text could be
        // taken for a marker.
        QFAIL(qPrintable(
            QStringLiteral("%1, line %2, column %3:\n  expected: ...%4\n  actual:   ...%5")
                .arg(nom)
                .arg(k + 1)
                .arg(c + 1)
                .arg(x.mid(d, 100), y.mid(d, 100))));
      }
    }
  }

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // The expected value is the period, a semicolon, then the rest of the line. The semicolon is
  // there even when one side is empty.
  void periode_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("years") << "2005 - 2008 Ingénieur d'études"
                           << "2005 - 2008;Ingénieur d'études";
    QTest::newRow("months") << "Depuis 3 mois Chef de projet"
                            << "Depuis 3 mois;Chef de projet";
    QTest::newRow("stage") << "Stage de 6 mois chez un éditeur de logiciels"
                           << "Stage de 6 mois;chez un éditeur de logiciels";
    // A short line without a date goes whole to the period side. The "no date long" row below
    // shows the opposite: a long line without a date goes whole to the description side.
    QTest::newRow("short line whole") << "Chef de projet"
                                      << "Chef de projet;";
    QTest::newRow("two-digit suffix") << "2005/06 Chef de projet junior chez Acme"
                                      << "2005/06;6 Chef de projet junior chez Acme";
    // A year found at the end is copied and not cut out: 2008 becomes the period and the
    // description still ends with (2008).
    QTest::newRow("year at the end")
        << "Responsable logistique chez Transports Quiberand (2008)"
        << "2008;Responsable logistique chez Transports Quiberand (2008)";
    // Without a year or a known duration form at the start, the period runs up to the first
    // number: "Stage ingénieur 6" stands left of the semicolon and "semaines" opens the
    // description.
    QTest::newRow("digit scan") << "Stage ingénieur 6 semaines puis embauche chez Acme"
                                << "Stage ingénieur 6;semaines puis embauche chez Acme";
    // The apostrophe here is the typographic one, which the splitter must accept in the word for
    // today. The colon after the period is not removed and opens the description.
    QTest::newRow("today") << "De mars 2010 à aujourd’hui : consultant"
                           << "De mars 2010 à aujourd’hui;: consultant";
    QTest::newRow("no date long") << "Responsable des achats pour un grand groupe industriel"
                                  << ";Responsable des achats pour un grand groupe industriel";
    QTest::newRow("empty") << ""
                           << ";";
  }
  void periode() {
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    QCOMPARE(ExtrairePeriode(ligne), attendu);
  }

  // The input is a decimal colour whose lowest byte is red, while HTML writes red first, so the
  // bytes are turned round. 1193046 is 123456 in hexadecimal and comes out as 563412. Text that is
  // empty, not a number or negative gives black.
  void couleur() {
    QCOMPARE(CouleurHTML(QStringLiteral("255")), QStringLiteral("FF0000"));
    QCOMPARE(CouleurHTML(QStringLiteral("65280")), QStringLiteral("00FF00"));
    QCOMPARE(CouleurHTML(QStringLiteral("16711680")), QStringLiteral("0000FF"));
    QCOMPARE(CouleurHTML(QStringLiteral("1193046")), QStringLiteral("563412"));
    QCOMPARE(CouleurHTML(QString()), QStringLiteral("000000"));
    QCOMPARE(CouleurHTML(QStringLiteral("bleu")), QStringLiteral("000000"));
    QCOMPARE(CouleurHTML(QStringLiteral("-5")), QStringLiteral("000000"));
  }

  void source_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("indeed") << "CV reçu via Indeed le 3 mars"
                            << "indeed";
    // The order of the source list decides, not the order in the text: Indeed is written first
    // here, but Monster stands earlier in the list and is the answer.
    QTest::newRow("earlier entry wins") << "vu sur Indeed puis sur Monster hier"
                                        << "monster";
    QTest::newRow("hyphenated") << "source candidat-online ici"
                                << "candidat-online";
    // A list entry with a hyphen is also found when the text writes a blank instead, and the
    // answer is the entry's own hyphenated form.
    QTest::newRow("blank form") << "source candidat online ici"
                                << "candidat-online";
    QTest::newRow("pole emploi") << "inscrit à Pôle-Emploi depuis"
                                 << "pole-emploi";
    // A source counts only as a word with other text on both sides. The same name as the very
    // first word, or as the last one in the next row, gives no source.
    QTest::newRow("first word not found") << "Indeed CV"
                                          << "";
    QTest::newRow("last word not found") << "CV vu sur Indeed"
                                         << "";
    QTest::newRow("inside a word") << "les monsters du CV"
                                   << "";
    QTest::newRow("dotted entry never found") << "vu sur cvtheque.fr hier"
                                              << "";
    QTest::newRow("none") << "rien de tel ici"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void source() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(DetecterSourceCV(texte), attendu);
  }

  void sources() {
    // The size and the place of the dotted entry are fixed here because list order decides which
    // source wins. The dotted entry is also the one the "dotted entry never found" row counts on.
    QCOMPARE(SourcesCV().size(), 35);
    QVERIFY(SourcesCV().at(24).contains(u'.'));
  }

  // An empty text gives an empty string in both modes and in the simple renderer, without a table
  // or an italic wrapper around nothing.
  void vide() {
    QCOMPARE(CVenHTML(QString(), -1), QString());
    QCOMPARE(CVenHTML(QString(), 0), QString());
    QCOMPARE(CVenHTMLSimple(QString()), QString());
  }

  void echappement() {
    // Markup typed in a CV stays text: nothing of it is live in the page.
    const QString texte = lignes({"Jean MARTIN", "<script>alert('x')</script>", "Expérience",
                                  "2005 - 2008 : R&D <b>chez</b> Acme", "Formation",
                                  "<img src=x onerror=alert(1)>", "Fin"});
    // Both modes run the same checks. The test looks for the b tag together with the word "chez"
    // because the renderer writes b tags of its own, so a bare b tag would prove nothing.
    for (int complet : {-1, 0}) {
      const QString h = CVenHTML(texte, complet);
      QVERIFY2(!h.contains(QStringLiteral("<script")), qPrintable(h));
      QVERIFY2(!h.contains(QStringLiteral("<img")), qPrintable(h));
      QVERIFY2(!h.contains(QStringLiteral("<b>chez")), qPrintable(h));
      QVERIFY(h.contains(QStringLiteral("&lt;script&gt;")));
      QVERIFY(h.contains(QStringLiteral("R&amp;D")));
    }
    const QString s = CVenHTMLSimple(texte);
    QVERIFY2(!s.contains(QStringLiteral("<script")), qPrintable(s));
    QVERIFY(s.contains(QStringLiteral("&lt;img src=x")));
    // A text of one line must be escaped as well; simple() shows that such a line comes back
    // without a table around it.
    QCOMPARE(CVenHTMLSimple(QStringLiteral("a <i>b</i>")),
             QStringLiteral("a &lt;i&gt;b&lt;/i&gt;"));
    // A dated line whose description holds ";" keeps it whole.
    const QString r = CVenHTML(lignes({"a", "b", "c", "d", "e", "Expérience",
                                       "2005 - 2008 Consultant; chef de projet chez Acme", "fin"}),
                               -1);
    // ExtrairePeriode puts a semicolon between its two halves, so a cut at the description's own
    // semicolon would leave just "Consultant". Five filler lines stand first because the opening
    // lines of a card page do not become rows.
    QVERIFY2(r.contains(QStringLiteral("Consultant; chef de projet chez Acme")), qPrintable(r));
  }

  void lettre() {
    const QString texte = CorpusCV::lire(QStringLiteral("lettre31.txt"));
    // The detector is asked first, so that a failure here tells a text no longer taken for a
    // letter from a letter that is badly rendered.
    QVERIFY(EstLettreMotivation(texte + CRLF, QString()));
    const QString h = CVenHTML(texte, -1);
    QVERIFY(h.startsWith(QStringLiteral("<i>")));
    QVERIFY(h.endsWith(QStringLiteral("<br></i>")));
    QVERIFY(!h.contains(QStringLiteral("<table")));
    // Each line of the letter ends with one br, the last one included, hence the number of line
    // breaks plus one.
    QCOMPARE(h.count(QStringLiteral("<br>")), texte.count(CRLF) + 1);
    // TitreFormationVu is shared state that outlives a call. It is set to true beforehand because
    // a reset by the renderer would otherwise leave no trace.
    TitreFormationVu = true;
    CVenHTML(texte, -1);
    QVERIFY(TitreFormationVu);  // a cover letter leaves the flag alone
  }

  void nettoyage() {
    const QString texte = lignes({"Jean MARTIN", "Mon vélo de course le dimanche", "Ligne double",
                                  "Ligne double", "Curriculum vitae - Page 2", "Page 2 / 3",
                                  "voir http://exemple.com/cv", "Autre ligne", "Ligne double",
                                  "Tél :", "06 12 34 56 78", "F O R M A T I O N", "Fin"});
    // One text gathers the clean-up rules for lines, and each check below looks at one of them.
    // Section mode is used so that the lines come out as plain text and br, without table cells
    // around them.
    const QString h = CVenHTML(texte, 0);
    // The possessive at the start of the line is removed. The break in front of the expected text
    // proves that nothing is left before "vélo".
    QVERIFY2(h.contains(QStringLiteral("\r\nvélo de course le dimanche<br>")), qPrintable(h));
    QVERIFY(!h.contains(QStringLiteral("Mon vélo")));
    // Three copies go in. The two that follow each other become one, and the third, which has
    // other lines before it, stays, so two remain.
    QCOMPARE(h.count(QStringLiteral("Ligne double")), 2);  // neighbours only
    QVERIFY(!h.contains(QStringLiteral("Curriculum vitae")));
    // A page number alone on its line is kept, while the "Curriculum vitae" line with its page
    // number goes away whole.
    QVERIFY(h.contains(QStringLiteral("Page 2 / 3")));
    QVERIFY(!h.contains(QStringLiteral("http")));
    // A line that ends with a colon waits for its value, so the number on the next line is joined
    // to it.
    QVERIFY(h.contains(QStringLiteral("Tél : 06 12 34 56 78")));
    // The heading is written with spaced letters. They are closed up first and the word is then
    // recognised, which is what sets the flag.
    QVERIFY(TitreFormationVu);
    QVERIFY(h.contains(QStringLiteral("<b>FORMATION</b><br>")));  // section mode: no rule
    QVERIFY(!h.contains(QStringLiteral("<hr>")));
    // The first line keeps its possessive (no line break before it).
    QVERIFY(
        CVenHTML(QStringLiteral("Mes compétences"), 0).contains(QStringLiteral("Mes compétences")));
    // The flag is true from the render above. This text has no training heading, so the call must
    // set it back to false.
    CVenHTML(QStringLiteral("Expérience\r\nAcme"), 0);
    QVERIFY(!TitreFormationVu);
  }

  void carte() {
    const QString texte =
        lignes({"Jean MARTIN", "2001 - 2002 : ligne un", "Ville : Paris", "Autre", "Expérience",
                "Formation", "COMPETENCES : gestion de projet, achats", "Texte libre ici",
                "2005 - 2008 : Chef de projet", "Gestion d'une équipe de 5 personnes",
                "- Suivi des budgets", "Permis : voiture B"});
    const QString h = CVenHTML(texte, -1);
    // The first four lines never become rows.
    QVERIFY2(h.startsWith(QStringLiteral("Jean MARTIN<br>\r\n<br>2001 - 2002 : ligne un<br>")),
             qPrintable(h));
    // This line has the same label and value form as "Permis : voiture B" at the end, which does
    // become a row. Being third in the text, it stays plain.
    QVERIFY(h.contains(QStringLiteral("Ville : Paris<br>")));
    // A heading followed by a heading is dropped; a heading with a colon keeps its text
    // for the next line.
    QVERIFY(!h.contains(QStringLiteral("EXPÉRIENCE")));
    // Both spellings are accepted because the blank before the colon may stay in the title. The
    // rule under the title is particular to card mode; nettoyage() checks that section mode has
    // none.
    QVERIFY(h.contains(QStringLiteral("<b>COMPETENCES </b><hr>")) ||
            h.contains(QStringLiteral("<b>COMPETENCES</b><hr>")));
    QVERIFY(h.contains(QStringLiteral("gestion de projet, achats")));
    // A dated row takes the lines below it.
    QVERIFY2(h.contains(QStringLiteral("<b>2005 - 2008</b></font></td><td valign=top width=75%>"
                                       "<font  face='Arial' size=2>Chef de projet<br>Gestion "
                                       "d'une équipe de 5 personnes")),
             qPrintable(h));
    // A line with a label and a value gives a row whose left cell is in italics. The left cell of
    // a dated row is in bold.
    QVERIFY2(h.contains(QStringLiteral("<i>Permis</i></font></td><td valign=top width=75%><font  "
                                       "face='Arial' size=2>voiture B</font>")),
             qPrintable(h));
  }

  void surlignageLigne() {
    ContexteCV ctx;
    // Search words are written in capitals while the CV lines are not, so the checks also cover
    // matching without regard to case.
    ctx.motsEnGras = QStringLiteral("COMPTABLE");
    ctx.couleurRecherche = QStringLiteral("#FFD0A0");
    const QStringList mots = ctx.motsEnGras.split(u' ');
    // A match wraps the whole line and not just the word, and puts an anchor in front of it that a
    // page can jump to.
    QCOMPARE(SurlignerLigne(QStringLiteral("Assistant comptable confirmé"), 3, mots, ctx),
             QStringLiteral("<a name='motengras'></a><span style='background:#FFD0A0'>Assistant "
                            "comptable confirmé</span>"));
    QCOMPARE(SurlignerLigne(QStringLiteral("Assistant"), 3, mots, ctx),
             QStringLiteral("Assistant"));
    ContexteCV court = ctx;
    court.motsEnGras = QStringLiteral("AB");
    QCOMPARE(SurlignerLigne(QStringLiteral("ab"), 3, {QStringLiteral("AB")}, court),
             QStringLiteral("ab"));
    // One-letter words never mark a line.
    ContexteCV c1 = ctx;
    c1.motsEnGras = QStringLiteral("C X");
    QCOMPARE(SurlignerLigne(QStringLiteral("langage C avancé"), 3, {"C", "X"}, c1),
             QStringLiteral("langage C avancé"));
    // From line 300 on a plain substring test.
    QVERIFY(SurlignerLigne(QStringLiteral("expertscomptables"), 300, mots, ctx).startsWith(u'<'));
    QVERIFY(!SurlignerLigne(QStringLiteral("expertscomptables"), 3, mots, ctx).startsWith(u'<'));
    ContexteCV modif = ctx;
    modif.modifCVVisible = true;
    QCOMPARE(SurlignerLigne(QStringLiteral("Assistant comptable"), 3, mots, modif),
             QStringLiteral("Assistant comptable"));
  }

  void surlignageMots() {
    ContexteCV ctx;
    // Each word has its role: COMPTABLE must be marked, FONT must not touch the font tags of the
    // page, and AB is too short to be marked although the page holds "ab".
    ctx.motsEnGras = QStringLiteral("COMPTABLE FONT AB");
    ctx.couleurRecherche = QStringLiteral("#FFD0A0");
    const QString page =
        QStringLiteral("<font face='Arial'>Comptable et comptable R&amp;D ab</font>");
    const QString r = SurlignerMots(page, ctx);
    // The marks have a colour of their own. The context's couleurRecherche acts as a condition
    // here: with another value, as tried below, the page comes back unchanged.
    const QString o = QStringLiteral("<font style=\"background-color:#FFAA44\">");
    // Each word kept as the CV writes it.
    QCOMPARE(r, QStringLiteral("<font face='Arial'>") + o + QStringLiteral("Comptable</font> et ") +
                    o + QStringLiteral("comptable</font> R&amp;D ab</font>"));
    // Another colour, or the editing window shown: nothing.
    ContexteCV autre = ctx;
    autre.couleurRecherche = QStringLiteral("#FFA0A0");
    QCOMPARE(SurlignerMots(page, autre), page);
    autre = ctx;
    autre.modifCVVisible = true;
    QCOMPARE(SurlignerMots(page, autre), page);
    // Entities stay whole.
    ContexteCV amp = ctx;
    amp.motsEnGras = QStringLiteral("AMP");
    QCOMPARE(SurlignerMots(page, amp), page);
    // Phrases: one phrase and the text after it; the second of two phrases.
    ContexteCV phrase = ctx;
    phrase.motsEnGras = QStringLiteral("\"chef de projet\" java");
    const QString p2 = QStringLiteral("chef de projet java");
    // The text after the closing quote is searched with its leading blank, so the blank ends up
    // inside the second mark. In the next case " js" has three characters and is left alone.
    QCOMPARE(SurlignerMots(p2, phrase),
             o + QStringLiteral("chef de projet</font>") + o + QStringLiteral(" java</font>"));
    phrase.motsEnGras = QStringLiteral("\"chef de projet\" js");  // " js": too short
    QCOMPARE(SurlignerMots(QStringLiteral("chef de projet js"), phrase),
             o + QStringLiteral("chef de projet</font> js"));
    phrase.motsEnGras = QStringLiteral("\"chef\" et \"comptable\"");
    QCOMPARE(SurlignerMots(QStringLiteral("chef comptable"), phrase),
             QStringLiteral("chef ") + o + QStringLiteral("comptable</font>"));
    // The search window's keywords replace the list when it is shown.
    ContexteCV filtre = ctx;
    filtre.filtreCVVisible = true;
    filtre.competencesFiltre = QStringLiteral("Java");
    QCOMPARE(SurlignerMots(QStringLiteral("java comptable"), filtre),
             o + QStringLiteral("java</font> comptable"));
    // A phrase typed with markup is inserted as text.
    phrase.motsEnGras = QStringLiteral("\"<b>gras\"");
    // The page holds the escaped form of the markup, so the phrase is matched in that form and
    // written back escaped.
    QCOMPARE(SurlignerMots(QStringLiteral("x &lt;b&gt;gras y"), phrase),
             QStringLiteral("x ") + o + QStringLiteral("&lt;b&gt;gras</font> y"));
  }

  void simple() {
    // One line alone gives no table. The underscore is turned into a blank.
    QCOMPARE(CVenHTMLSimple(QStringLiteral("Une seule ligne_ici")),
             QStringLiteral("Une seule ligne ici"));
    ContexteCV ctx;
    ctx.couleurCV = QStringLiteral("255");
    const QString h = CVenHTMLSimple(
        lignes({"2005 - 2008 : Chef de projet", "Gestion d'une équipe de 5 personnes",
                "Langues : anglais", "Loisirs divers"}),
        0, ctx);
    // The second line has no period and no label, so it joins the dated row after a br. "Langues :
    // anglais" opens a row with an italic label, and the last line gets a row with an empty label.
    // The value 255 of couleurCV comes out as FF0000, as in couleur().
    QCOMPARE(h, QStringLiteral(
                    "<table width=95% cellspacing=0 cellpadding=0><tr><td valign=top width=25%>"
                    "<font face='Arial' size=2><b>2005 - 2008</b></font></td><td valign=top "
                    "width=75%><font  face='Arial' size=2><font color=#FF0000><b>Chef de "
                    "projet</b></font><br>Gestion d'une équipe de 5 personnes<br>&nbsp;</font>"
                    "</td></tr><tr><td valign=top width=25%><font face='Arial' size=2><i>Langues"
                    "</i></font></td><td valign=top width=75%><font  face='Arial' size=2>"
                    "anglais<br>&nbsp;</font></td></tr><tr><td valign=top width=25%><font "
                    "face='Arial' size=2><i></i></font></td><td valign=top width=75%><font  "
                    "face='Arial' size=2>Loisirs divers<br>&nbsp;</font></td></tr></table>\r\n"
                    "\r\n"));
    // Two identical dated lines give one row.
    const QString d = CVenHTMLSimple(lignes({"2005 - 2008 : Chef", "2005 - 2008 : Chef", "fin"}));
    // One row stands for the repeated dated line and one for "fin". Without the duplicate rule
    // there would be three.
    QCOMPARE(d.count(QStringLiteral("<tr>")), 2);
    // A junk last line: no final clean-up.
    const QString j = CVenHTMLSimple(lignes({"2005 - 2008 : Chef", "autre ligne", "http://x"}));
    // The last line is an address that is not rendered. The page then keeps its leading br and a
    // table tag without the cell attributes seen in the full page above.
    QVERIFY2(j.startsWith(QStringLiteral("<br><table width=95%><tr>")), qPrintable(j));
    // A heading on the first line is dropped only with a presentation template.
    ContexteCV modele;
    modele.sourceModele = QStringLiteral("<html>#CV#</html>");
    const QString t = lignes({"Expérience professionnelle", "Acme industrie", "fin"});
    QVERIFY(CVenHTMLSimple(t).contains(QStringLiteral("Expérience professionnelle")));
    QVERIFY(!CVenHTMLSimple(t, 0, modele).contains(QStringLiteral("Expérience professionnelle")));
  }

  void contexteDuProgramme() {
    // Public is program-wide state, and duProgramme() builds the context from what it holds at the
    // time of the call.
    principale().Public[QStringLiteral("CouleurCV")] = QStringLiteral("255");
    principale().Public[QStringLiteral("ChoixMEF")] = QStringLiteral("3");
    const ContexteCV ctx = ContexteCV::duProgramme();
    QCOMPARE(ctx.couleurCV, QStringLiteral("255"));
    QCOMPARE(ctx.choixMEF, QStringLiteral("3"));
    QVERIFY(!ctx.courrierVisible && !ctx.modifCVVisible && !ctx.filtreCVVisible);
    // Presentation 3 puts dated lines in bold in section mode.
    QVERIFY(CVenHTML(QStringLiteral("a\r\nb\r\nc\r\nd\r\n2005 - 2008 : Chef de projet"), 0, ctx)
                .contains(QStringLiteral("<b>2005 - 2008 : Chef de projet</b><br>")));
    // Clearing gives the next tests an empty state, and also shows the value choixMEF takes when
    // nothing is set.
    principale().Public.clear();
    QCOMPARE(ContexteCV::duProgramme().choixMEF, QStringLiteral("0"));
  }

  void golden_data() {
    QTest::addColumn<QString>("fichier");
    for (const char *f : {"cv01", "cv02", "cv05", "cv09", "cv14", "cv34", "resume32"})
      QTest::newRow(f) << QString::fromLatin1(f);
  }
  void golden() {
    QFETCH(QString, fichier);
    const QString texte = CorpusCV::lire(fichier + QStringLiteral(".txt"));
    QVERIFY(!texte.isEmpty());
    // Each CV is rendered three times with different settings, so seven names need 21 golden
    // files. The card page carries the search words, the section page a layout choice and the mail
    // flag, the simple page a colour alone.
    ContexteCV carte;
    carte.motsEnGras = QStringLiteral("JAVA COMPTABLE");
    carte.couleurRecherche = QStringLiteral("#FFD0A0");
    comparerGolden(fichier + QStringLiteral("-carte.html"), CVenHTML(texte, -1, carte));
    ContexteCV section;
    section.choixMEF = QStringLiteral("2");
    // Following the byte order checked in couleur(), 8388608 gives 000080, and the 32768 used for
    // the simple page gives 008000.
    section.couleurCV = QStringLiteral("8388608");
    section.courrierVisible = true;
    comparerGolden(fichier + QStringLiteral("-section.html"), CVenHTML(texte, 0, section));
    ContexteCV simple;
    simple.couleurCV = QStringLiteral("32768");
    comparerGolden(fichier + QStringLiteral("-simple.html"), CVenHTMLSimple(texte, 0, simple));
  }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TstCvHtml)
#include "tst_cvhtml.moc"

// The editing commands that rewrite the editor's HTML text: the table maker's text, rows,
// grid, page colour and background, colours, font sizes, the preview's page breaks, the
// character-set declaration.
#include <QtTest>

#include "documents/commandesediteur.h"

using namespace CommandesEditeur;

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without that ending. Each test compares whole strings, so a
// changed space or line break in the produced HTML also fails.
class TstCommandesEditeur : public QObject {
  Q_OBJECT
 private slots:
  // A default Tableau must give two rows of two cells, with the line breaks exactly as written.
  void tableauParDefaut() {
    const QString t = TexteTableau(Tableau{});
    const QString cellule = QStringLiteral("<td color=606060 bgcolor=FFFFFF>&nbsp;</td>\r\n");
    QCOMPARE(t, QStringLiteral("<font face=arial size=2><table border=0 cellspacing=1 "
                               "cellpadding=0 bordercolor=FFFFFF bgcolor=C0C0C0 width=100%>\r\n") +
                    QStringLiteral("<tr>\r\n") + cellule + cellule + QStringLiteral("</tr>\r\n") +
                    QStringLiteral("<tr>\r\n") + cellule + cellule + QStringLiteral("</tr>\r\n") +
                    QStringLiteral("</table></font>\r\n"));
    // The fields are free text. "abc" has no number in it and must give no row, while "3px" must
    // be read as 3.
    Tableau vide;
    vide.lignes = QStringLiteral("abc");
    vide.epaisseur = QStringLiteral("3px");
    QVERIFY(!TexteTableau(vide).contains(QStringLiteral("<tr>")));
    QVERIFY(TexteTableau(vide).contains(QStringLiteral("cellspacing=3 ")));
  }

  // The second text has the bytes in the order blue, green, red, without leading zeros: red is
  // 0000FF, hence "FF", and blue is FF0000.
  void couleurs_data() {
    QTest::addColumn<QColor>("couleur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("nuancier");
    QTest::newRow("rouge") << QColor(255, 0, 0) << "FF0000"
                           << "FF";
    QTest::newRow("bleu") << QColor(0, 0, 255) << "0000FF"
                          << "FF0000";
    // Black must give the same empty text as a cancelled choice.
    QTest::newRow("noir") << QColor(0, 0, 0) << ""
                          << "0";
    QTest::newRow("annulé") << QColor() << ""
                            << "0";
    // Three equal bytes read the same in both orders.
    QTest::newRow("gris") << QColor(0xC0, 0xC0, 0xC0) << "C0C0C0"
                          << "C0C0C0";
  }
  void couleurs() {
    QFETCH(QColor, couleur);
    QFETCH(QString, texte);
    QFETCH(QString, nuancier);
    QCOMPARE(TexteCouleur(couleur), texte);
    // The invalid colour is left out here, so the "0" in its row is never compared.
    if (couleur.isValid()) QCOMPARE(TexteNuancier(couleur), nuancier);
  }

  // Results stay within 1 to 7, the range of HTML font sizes: 2 still gives 1, and 72 gives no
  // more than 7.
  void taillesPolice() {
    QCOMPARE(TaillePolice(10), 2);
    QCOMPARE(TaillePolice(12), 3);
    QCOMPARE(TaillePolice(19), 4);
    QCOMPARE(TaillePolice(31), 7);
    QCOMPARE(TaillePolice(72), 7);
    QCOMPARE(TaillePolice(2), 1);
  }

  // The word "barreh" in the input marks the cursor position. It must be gone from the result in
  // each case, even where no row is added or removed.
  void lignes_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("inserer");
    QTest::addColumn<QString>("attendu");
    const QString t = QStringLiteral(
        "<table><tbody><tr><td>a barreh</td></tr><tr><td>b</td></tr></tbody></table><p>z</p>");
    // Two cells, as in a default table, but without the line break that TexteTableau puts after
    // the opening tr.
    const QString neuve = QStringLiteral(
        "<tr><td color=606060 bgcolor=FFFFFF>&nbsp;</td>\r\n<td color=606060 "
        "bgcolor=FFFFFF>&nbsp;</td>\r\n</tr>");
    QTest::newRow("insérer avant la suivante")
        << t << true
        << QStringLiteral("<table><tbody><tr><td>a </td></tr>") + neuve +
               QStringLiteral("<tr><td>b</td></tr></tbody></table><p>z</p>");
    // With no following row to insert before, only the marker goes.
    QTest::newRow("insérer sans ligne suivante")
        << QStringLiteral("<p>barreh</p>") << true << QStringLiteral("<p></p>");
    QTest::newRow("supprimer la première")
        << t << false
        << QStringLiteral("<table><tbody><tr><td>b</td></tr></tbody></table><p>z</p>");
    // The row to remove is written in capitals, so tags must match whatever their case.
    QTest::newRow("supprimer la dernière")
        << QStringLiteral("<table><tr><td>a</td></tr><TR><td>barreh b</td></TR></table>") << false
        << QStringLiteral("<table><tr><td>a</td></tr></table>");
    QTest::newRow("supprimer hors tableau")
        << QStringLiteral("<p>barreh x</p>") << false << QStringLiteral("<p> x</p>");
  }
  void lignes() {
    QFETCH(QString, html);
    QFETCH(bool, inserer);
    QFETCH(QString, attendu);
    QCOMPARE(inserer ? InsererLigne(html, Tableau{}) : SupprimerLigne(html), attendu);
  }

  void quadrillage() {
    // Mixes quoted and bare values, both cases, and a cell whose text is "border=0", which must
    // stay as it is.
    const QString h = QStringLiteral(
        "<table border=\"0\" cellspacing=\"0\"><tr><td>border=0</td></tr></table>"
        "<TABLE BORDER=0 cellSpacing=1 width=\"10\">");
    const QString on = Quadrillage(h, true);
    QCOMPARE(on, QStringLiteral("<table border=\"1\" cellspacing=\"1\"><tr><td>border=0</td></tr>"
                                "</table><TABLE BORDER=1 cellSpacing=1 width=\"10\">"));
    // Switching off does not restore the input: the second table began with a spacing of 1 and
    // ends with 0.
    QCOMPARE(Quadrillage(on, false),
             QStringLiteral("<table border=\"0\" cellspacing=\"0\"><tr><td>border=0</td></tr>"
                            "</table><TABLE BORDER=0 cellSpacing=0 width=\"10\">"));
  }

  void fondDePage() {
    const QString h = QStringLiteral("<html><head></head><body><p>x</p></body></html>");
    // Twice: two attributes, the newest first.
    QCOMPARE(CouleurPage(CouleurPage(h, QStringLiteral("FF0000")), QStringLiteral("00FF00")),
             QStringLiteral("<html><head></head><body bgcolor=00FF00 bgcolor=FF0000><p>x</p>"
                            "</body></html>"));
    QCOMPARE(ImageDeFond(h), QString());
    const QString avec = DefinirImageDeFond(h, QStringLiteral("http://x/fond.png"));
    QCOMPARE(avec, QStringLiteral("<html><head></head><body background=\"http://x/fond.png\">"
                                  "<p>x</p></body></html>"));
    QCOMPARE(ImageDeFond(avec), QStringLiteral("http://x/fond.png"));
    // An empty answer empties the address; the attribute stays.
    QCOMPARE(ImageDeFond(DefinirImageDeFond(avec, QString())), QString());
    // Reading gives an empty address both without the attribute and with an empty one, so the
    // attribute itself is checked here.
    QVERIFY(DefinirImageDeFond(avec, QString()).contains(QStringLiteral("background=\"\"")));
    // A bare value, placed after another attribute, must end at the closing bracket.
    QCOMPARE(ImageDeFond(QStringLiteral("<body bgcolor=red background=a.png>")),
             QStringLiteral("a.png"));
  }

  void pagesEtDeclarations() {
    // The page break marker is case-sensitive: the lower-case one stays in the text.
    QCOMPARE(PagePrevisualisation(QStringLiteral("a#-SautDePage-#b#-sautdepage-#")),
             QStringLiteral("a<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>b#-sautdepage-#"));
    QCOMPARE(DeclarationUtf8(QStringLiteral("<meta content=\"text/html; charset=unicode\">")),
             QStringLiteral("<meta content=\"text/html; charset=utf-8\">"));
    // Leading spaces and a trailing unit are ignored; text without a number gives 0.
    QCOMPARE(ValeurNumerique(QStringLiteral(" 12px")), 12);
    QCOMPARE(ValeurNumerique(QStringLiteral("x")), 0);
  }
};

// Supplies main and runs the slots. The include after it is needed because a class with Q_OBJECT
// is defined in this source file.
QTEST_MAIN(TstCommandesEditeur)
#include "tst_commandesediteur.moc"

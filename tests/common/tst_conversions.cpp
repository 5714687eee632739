// Text repair, HTML to text and back, amounts, today's date and character counts.
#include <QtTest>

#include "common/conversions.h"
#include "common/encodage.h"
#include "common/filtre.h"
#include "common/horloge.h"
#include "support/environnement.h"

using namespace Systeme;

namespace {
// UTF-8 bytes of `texte` read as Windows-1252, as a mail or a file arrives mis-decoded.
QString luEnCp1252(const QString &texte) {
  // Re-creates the damage: é is C3 A9 in UTF-8, and those two bytes read one by one as
  // Windows-1252 give "Ã©".
  return DepuisCp1252(texte.toUtf8());
}
}  // namespace

// Checks the text helpers against fixed tables of input and expected output. Qt Test runs a slot
// once per row of the slot that bears its name plus `_data`, and QFETCH picks up the columns by
// name, so a column's name and type must agree on both sides. Most slots are pure calls that share
// nothing. The date slot is different: it works on a clock that the test sets, with an
// `Environnement` alive around it. The integer list slot computes its expected text rather than
// taking it from the table.
class TstConversions : public QObject {
  Q_OBJECT
 private slots:
  void decoder_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // The ampersand becomes " et " with its own spaces, which add to those already around it,
    // hence the double spaces expected.
    QTest::newRow("references") << QStringLiteral("caf&eacute; &amp; th&#233;")
                                << QStringLiteral("café  et  thé");
    // `&lt;` is left exactly as written, unlike `&gt;` in the next row.
    QTest::newRow("reference inconnue") << QStringLiteral("a &lt; b") << QStringLiteral("a &lt; b");
    // Named references don't map one to one: the capital `&Icirc;` comes out as a small î, `&gt;`
    // as a single space and `&raquo;` as two plain characters.
    QTest::newRow("nommees") << QStringLiteral("&Icirc;le &gt; 3&deg; &raquo;")
                             << QStringLiteral("île   3° >>");
    // A bullet starts a new line and turns into a dash, so one reference yields four characters:
    // CR, LF, "-" and a space.
    QTest::newRow("puce") << QStringLiteral("a&#8226;b") << QStringLiteral("a\r\n- b");
    // An "=" at a line end is a quoted-printable soft break and vanishes with its CRLF, rejoining
    // "Mada" and "me". The pair =C3=A9 has to be read together as one é, and =3D leaves nothing,
    // so two spaces remain before "fin".
    QTest::newRow("qp ligne") << QStringLiteral("Bonjour Mada=\r\nme =C3=A9t=C3=A9 =3D fin")
                              << QStringLiteral("Bonjour Madame été  fin");
    // Here a lone =E9 is a complete Latin character, so the decoder has to accept single bytes as
    // well as UTF-8 pairs.
    QTest::newRow("qp latin") << QStringLiteral("d=E9j=E0 l=E0=2C =E7a")
                              << QStringLiteral("déjà là, ça");
    // Adjacent escapes test the order of replacement: =E9, =20, =25 and =2E give one character
    // apiece, while the run =B0=C2=AB gives two apostrophes in total.
    QTest::newRow("qp ordre") << QStringLiteral("=E9=20=25=2E=B0=C2=AB x")
                              << QStringLiteral("é %.'' x");
    QTest::newRow("utf8 en 1252") << luEnCp1252(QStringLiteral("été")) << QStringLiteral("été");
    // The à is the awkward one: its bytes are C3 A0, and A0 reads as a no-break space, so the
    // repair must recognise "Ã" followed by U+00A0.
    QTest::newRow("utf8 lettres") << luEnCp1252(QStringLiteral("Noël çà ô û"))
                                  << QStringLiteral("Noël çà ô û");
    // The curly apostrophe takes three bytes, E2 80 99, and is expected back as the plain one.
    QTest::newRow("utf8 apostrophe")
        << luEnCp1252(QStringLiteral("l\u2019été")) << QStringLiteral("l'été");
    // Byte 0x87 is ç in DOS code page 850 but the double dagger U+2021 in Windows-1252.
    QTest::newRow("double croix") << QStringLiteral("gar\u2021on") << QStringLiteral("garçon");
    // In the text itself these are `\'` and `\351`; octal 351 is 233, the code of é.
    QTest::newRow("rtf") << QStringLiteral("\\'a \\351t\\351") << QStringLiteral("'a été");
    // "?=" is the closing mark of an encoded word in a mail header; left alone at the end, it is
    // replaced by a full stop.
    QTest::newRow("mot encode") << QStringLiteral("x?=") << QStringLiteral("x.");
    // Same DOS confusion as the double dagger: 0x93 is ô, 0x82 is é and 0x8A is è, shown by
    // Windows-1252 as U+201C, U+201A and U+0160. Here they touch lower-case letters of a word.
    QTest::newRow("dos dans un mot") << QStringLiteral("c\u201Cte caf\u201A probl\u0160me")
                                     << QStringLiteral("côte café problème");
    QTest::newRow("vide") << QString() << QString();
  }
  void decoder() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(DecoderTexte(texte), attendu);
  }

  // Ordinary text must come out as it went in: these used to be damaged.
  void decoderTexteOrdinaire_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("a grave") << QStringLiteral("Rendez-vous &#224; Paris")
                             << QStringLiteral("Rendez-vous à Paris");
    QTest::newRow("tiret") << QStringLiteral("2019&#8211;2021") << QStringLiteral("2019-2021");
    QTest::newRow("insecable") << QStringLiteral("Jean&#160;Dupont")
                               << QStringLiteral("Jean Dupont");
    // None of these "=" signs is followed by two hexadecimal digits: "=B" meets a space, "=2" a
    // comma and "=E" the end of the text. They must not pass for quoted-printable escapes.
    QTest::newRow("egal") << QStringLiteral("A=B et x=2, y=E") << QStringLiteral("A=B et x=2, y=E");
    QTest::newRow("guillemets") << QStringLiteral("Il a dit \u201CBonjour\u201D")
                                << QStringLiteral("Il a dit \u201CBonjour\u201D");
    QTest::newRow("skoda") << QStringLiteral("\u0160koda Auto")
                           << QStringLiteral("\u0160koda Auto");
    QTest::newRow("francais") << QStringLiteral("Élève à l'école, été 2026 : 20 €")
                              << QStringLiteral("Élève à l'école, été 2026 : 20 €");
  }
  void decoderTexteOrdinaire() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(DecoderTexte(texte), attendu);
  }

  void htmlVersTexte_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("attendu");
    // The two paragraphs join with one space. Compare with the "deux lignes" row, where paragraphs
    // are split by CRLF: a paragraph end doesn't force a line break by itself.
    QTest::newRow("liaison") << QStringLiteral(
                                    "<html><body><p>Responsable de</p>\n<p>projet</p>"
                                    "</body></html>")
                             << QStringLiteral("Responsable de projet");
    // The result is empty, not "Oui", so a caller can get nothing back from HTML that does hold
    // text.
    QTest::newRow("court") << QStringLiteral("<html><b>Oui</b></html>") << QString();
    QTest::newRow("avant la balise")
        << QStringLiteral("Texte avant<p>Paragraphe un</p>") << QStringLiteral("Paragraphe un");
    // The paragraph holding the link goes entirely, both the words before it and its label.
    QTest::newRow("lien") << QStringLiteral(
                                 "<p>Mon site<a href=\"http://x.fr\">ici</a></p>"
                                 "<p>Ligne suivante</p>")
                          << QStringLiteral("Ligne suivante");
    QTest::newRow("script") << QStringLiteral("<script>var a = {b: 1};</script><p>Texte utile</p>")
                            << QStringLiteral("Texte utile");
    // The space before `</p>` must not survive in front of the CRLF.
    QTest::newRow("deux lignes") << QStringLiteral("<p>Première ligne </p><p>Seconde ligne</p>")
                                 << QStringLiteral("Première ligne\r\nSeconde ligne");
    // OpenDocument paragraphs, tagged `text:p`, have to split lines just as HTML ones do.
    QTest::newRow("odt") << QStringLiteral(
                                "<office:text><text:p>Ingénieur d&apos;études</text:p>"
                                "<text:p>Lyon</text:p></office:text>")
                         << QStringLiteral("Ingénieur d'études\r\nLyon");
    // The leading no-break space has to stay. QString::trimmed() would remove it, since Qt counts
    // U+00A0 as a space.
    QTest::newRow("insecable garde")
        << QStringLiteral("<p>\u00a0Texte utile</p>") << QStringLiteral("\u00a0Texte utile");
    QTest::newRow("vide") << QString() << QString();
  }
  void htmlVersTexte() {
    QFETCH(QString, html);
    QFETCH(QString, attendu);
    QCOMPARE(HtmlVersTexte(html), attendu);
  }

  void texteVersHtml() {
    QCOMPARE(TexteVersHtml(QStringLiteral("Noël")), QStringLiteral("No&euml;l"));
    // Markup characters pass through unchanged: the conversion rewrites letters and signs, it
    // doesn't escape HTML.
    QCOMPARE(TexteVersHtml(QStringLiteral("a < b & c")), QStringLiteral("a < b & c"));
    // Not every accent becomes an entity: capital É is kept, œ is spelt "oe" and ï loses its
    // diaeresis, although ë above becomes `&euml;`.
    QCOMPARE(TexteVersHtml(QStringLiteral("Été cœur naïf l\u2019île «x» É")),
             QStringLiteral("Ét&eacute; coeur naif l&acute;&icirc;le &laquo;x&raquo; É"));
    QCOMPARE(TexteVersHtml(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
             QStringLiteral("a b"));
  }

  void montant_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("attendu");
    // Three decimals are rounded to two: 1234.567 gives 1234.57.
    QTest::newRow("milliers") << QStringLiteral("1 234,567") << 1234.57;
    QTest::newRow("milliers insécables") << QStringLiteral("12\u00A0345,5 €") << 12345.5;
    QTest::newRow("milliers fins") << QStringLiteral("1\u202F234\u202F567,89") << 1234567.89;
    QTest::newRow("taux") << QStringLiteral("19,6 %") << 19.6;
    // The one reader of typed numbers: thousands grouped by points, a currency after.
    QTest::newRow("milliers à l'allemande") << QStringLiteral("1.234,56") << 1234.56;
    QTest::newRow("euros après") << QStringLiteral("1 200,50 €") << 1200.5;
    QTest::newRow("suivi de mots") << QStringLiteral("450 € HT") << 450.0;
    QTest::newRow("lettres") << QStringLiteral("abc") << 0.0;
    // 0.125 and 0.375 are exact in binary, so both are true ties. Rounding to the even cent gives
    // 0.12 here and 0.38 in the next row; rounding half up would give 0.13 here.
    QTest::newRow("pair bas") << QStringLiteral("0,125") << 0.12;
    QTest::newRow("pair haut") << QStringLiteral("0,375") << 0.38;
    QTest::newRow("negatif") << QStringLiteral("-12,5") << -12.5;
    QTest::newRow("vide") << QString() << 0.0;
  }
  void montant() {
    QFETCH(QString, texte);
    QFETCH(double, attendu);
    // QCOMPARE on doubles tolerates a relative error of about 1e-12, so 1234.57 need not match bit
    // for bit. Against 0.0 that tolerance is nil.
    QCOMPARE(ValeurMontant(texte), attendu);
  }

  // The one written form of an amount, read back whole by the amount reading.
  void texteMontant_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("zéro") << 0.0 << QStringLiteral("0,00");
    // The sign must go along with the value: -0.001 rounds to zero and may not show as "-0,00".
    QTest::newRow("moins zéro") << -0.001 << QStringLiteral("0,00");
    QTest::newRow("centaines") << 450.5 << QStringLiteral("450,50");
    QTest::newRow("milliers") << 4500.0 << QStringLiteral("4 500,00");
    QTest::newRow("dizaines de milliers") << 57600.0 << QStringLiteral("57 600,00");
    QTest::newRow("millions") << 1234567.891 << QStringLiteral("1 234 567,89");
    QTest::newRow("avoir") << -5760.0 << QStringLiteral("-5 760,00");
    QTest::newRow("centimes") << 0.5 << QStringLiteral("0,50");
  }
  void texteMontant() {
    QFETCH(double, valeur);
    QFETCH(QString, attendu);
    QCOMPARE(TexteMontant(valeur), attendu);
    // The reference is the expected text read back, not `valeur`, because writing drops decimals:
    // 1234567.891 comes back as 1234567.89.
    QCOMPARE(ValeurMontant(TexteMontant(valeur)), ValeurMontant(attendu));
  }

  void dateDuJourEtCompte() {
    // Has to exist before the first reading of the date: under it the clock stands at 16 March
    // 2026.
    Support::Environnement env;
    QCOMPARE(DateDuJour(), QStringLiteral("16/03/2026"));
    // Moving the clock must show at the next call, so the date can't be cached; 5 March also
    // checks the leading zeros.
    Horloge::fixer(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    QCOMPARE(DateDuJour(), QStringLiteral("05/03/2026"));
    QCOMPARE(CompterCaractere(QStringLiteral("C:\\PJ\\12\\cv.doc"), QStringLiteral("\\")), 3);
    // A search text of two characters counts as 0 even though "ab" does occur in "abc".
    QCOMPARE(CompterCaractere(QStringLiteral("abc"), QStringLiteral("ab")), 0);
    QCOMPARE(CompterCaractere(QString(), QStringLiteral("a")), 0);
    // 40000 is beyond 32767, so a 16-bit signed counter would fail here.
    QCOMPARE(CompterCaractere(QString(40000, QLatin1Char('/')), QStringLiteral("/")), 40000);
  }

  // Record numbers written into "Num IN (...)": each as QString::number writes it, joined by
  // commas, whatever its sign and size.
  void listeEntiers_data() {
    QTest::addColumn<QList<qint64>>("numeros");
    QTest::newRow("none") << QList<qint64>{};
    QTest::newRow("zero") << QList<qint64>{0};
    // 9, 10, 99 and 100 sit on either side of a change in digit count, where a hand-written
    // conversion slips most easily.
    QTest::newRow("several") << QList<qint64>{1, 9, 10, 99, 100, 123456, 7};
    QTest::newRow("negative") << QList<qint64>{-1, -10, 5, -987654321};
    // The minimum has no positive counterpart in qint64, so a conversion that negates first would
    // overflow on it.
    QTest::newRow("limits") << QList<qint64>{std::numeric_limits<qint64>::max(),
                                              std::numeric_limits<qint64>::min()};
  }
  void listeEntiers() {
    QFETCH(QList<qint64>, numeros);
    QStringList attendu;
    for (qint64 n : numeros) attendu << QString::number(n);
    QCOMPARE(Filtre::ListeEntiers(numeros), attendu.join(u','));
  }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below it
// is required because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TstConversions)
#include "tst_conversions.moc"

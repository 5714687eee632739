// Colour parts, action-type colours and the encoding of file names in link addresses.
#include <QtTest>

#include "common/chaines.h"
#include "common/encodage.h"

using namespace TraitementChaines;

// Checks three independent groups of pure functions: splitting a packed colour into its parts,
// choosing a colour text from an action type, and encoding or decoding link addresses. Slots take
// their rows from their `_data` partner and share no state, so they can run in any order. The
// address functions are tested as a pair wherever encoding can be undone, and decoding is tested
// alone on malformed codes.
class TstCouleurs : public QObject {
  Q_OBJECT
 private slots:
  void parties_data() {
    QTest::addColumn<int>("couleur");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("b");
    // 8421504 is 0x808080, hence 128 in the three parts.
    QTest::newRow("gris") << 8421504 << 128 << 128 << 128;
    QTest::newRow("rouge") << 255 << 255 << 0 << 0;
    // Red sits in the lowest byte and blue in the third: 0x123456 gives 0x56, 0x34, 0x12. The top
    // byte, 0x7F, must not leak into any part.
    QTest::newRow("octet haut") << int(0x7F123456) << 0x56 << 0x34 << 0x12;
    // With the top bit set the int is negative, and a right shift brings in ones from the left.
    // Without a mask of 0xFF after the shift, blue would come out wrong instead of 0xFF.
    QTest::newRow("negatif") << int(0x80FF8001) << 0x01 << 0x80 << 0xFF;
    QTest::newRow("noir") << 0 << 0 << 0 << 0;
  }
  void parties() {
    QFETCH(int, couleur);
    QFETCH(int, r);
    QFETCH(int, v);
    QFETCH(int, b);
    QCOMPARE(Rouge(couleur), r);
    QCOMPARE(Vert(couleur), v);
    QCOMPARE(Bleu(couleur), b);
  }

  void typeAction_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("couleur");
    QTest::newRow("tel") << QStringLiteral("Contact téléphonique") << QStringLiteral("3355CC");
    QTest::newRow("mail") << QStringLiteral("Contact E-mail") << QStringLiteral("3355CC");
    QTest::newRow("reunion") << QStringLiteral("Réunion") << QStringLiteral("009000");
    QTest::newRow("rdv") << QStringLiteral("Rendez-vous / Entretien") << QStringLiteral("009000");
    QTest::newRow("sms") << QStringLiteral("Contact SMS") << QStringLiteral("63D0C1");
    // Matching is case-sensitive: a small "c" is enough to lose the SMS colour and fall back to
    // 000000.
    QTest::newRow("sms minuscule") << QStringLiteral("contact SMS") << QStringLiteral("000000");
    QTest::newRow("devis") << QStringLiteral("Bon de commande / Devis") << QStringLiteral("900000");
    QTest::newRow("facture") << QStringLiteral("Facturation / Règlement")
                             << QStringLiteral("900000");
    QTest::newRow("positif") << QStringLiteral("Avis positif") << QStringLiteral("00C000");
    QTest::newRow("negatif") << QStringLiteral("Avis négatif") << QStringLiteral("C00000");
    // An unknown type gets the same 000000 as an empty one, so callers can't tell the two apart by
    // the colour.
    QTest::newRow("autre") << QStringLiteral("Courrier") << QStringLiteral("000000");
    QTest::newRow("vide") << QString() << QStringLiteral("000000");
  }
  void typeAction() {
    QFETCH(QString, type);
    QFETCH(QString, couleur);
    QCOMPARE(CouleurTypeAction(type), couleur);
  }

  void url_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("code");
    // A space becomes "+", and ° is written as its single Windows-1252 byte, %B0, where UTF-8
    // would give %C2%B0.
    QTest::newRow("devis") << QStringLiteral("Devis n°12.pdf")
                           << QStringLiteral("Devis+n%B012%2Epdf");
    QTest::newRow("vide") << QString() << QString();
    QTest::newRow("alnum") << QStringLiteral("abcXYZ019") << QStringLiteral("abcXYZ019");
    // Even "-", "_", "." and "~" are escaped, which standard percent-encoding leaves bare. The
    // literal "+" has to become %2B, or it would decode as a space.
    QTest::newRow("signes") << QStringLiteral("-_.~+%") << QStringLiteral("%2D%5F%2E%7E%2B%25");
    // The euro sign is U+20AC but byte 0x80 in the code page, and the byte is what gets written.
    QTest::newRow("accents euro") << QStringLiteral("été €") << QStringLiteral("%E9t%E9+%80");
    QTest::newRow("chemin") << QStringLiteral("C:\\PJ\\a b.doc")
                            << QStringLiteral("C%3A%5CPJ%5Ca+b%2Edoc");
    // Ł and ź are outside the code page and take the form %u with four digits, while ó is inside
    // and stays %F3.
    QTest::newRow("hors page") << QStringLiteral("Łódź") << QStringLiteral("%u0141%F3d%u017A");
  }
  void url() {
    QFETCH(QString, texte);
    QFETCH(QString, code);
    QCOMPARE(EncoderURL(texte), code);
    // Rows here must be reversible; codes that EncoderURL wouldn't produce belong in the decoding
    // table below.
    QCOMPARE(DecoderURL(code), texte);
  }

  void decoder_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("texte");
    QTest::newRow("plus encode") << QStringLiteral("a+b%2Bc") << QStringLiteral("a b+c");
    QTest::newRow("pourcent final") << QStringLiteral("100%") << QStringLiteral("100%");
    QTest::newRow("un chiffre") << QStringLiteral("ab%4") << QStringLiteral("ab%4");
    // Hexadecimal digits count in capitals only: %e9 stays as it is, whereas %E9 is é.
    QTest::newRow("minuscules") << QStringLiteral("%e9") << QStringLiteral("%e9");
    // The first "%" is followed by "%4", which isn't a code, so it is kept and reading resumes at
    // the next character, where %41 gives "A".
    QTest::newRow("double") << QStringLiteral("%%41") << QStringLiteral("%A");
    QTest::newRow("pas hex") << QStringLiteral("%G1") << QStringLiteral("%G1");
    // After %u four digits are required; with two, the text is left whole.
    QTest::newRow("u court") << QStringLiteral("%u12") << QStringLiteral("%u12");
  }
  void decoder() {
    QFETCH(QString, code);
    QFETCH(QString, texte);
    QCOMPARE(DecoderURL(code), texte);
  }

  // Every character of the Western code page comes back from its encoding.
  void allerRetourPageOccidentale() {
    QString tout;
    // Starts at 1, so the null character is left out of the round trip.
    for (int code = 1; code < 256; ++code) tout += Systeme::CaractereCp1252(code);
    QCOMPARE(DecoderURL(EncoderURL(tout)), tout);
    // U+1F600 is stored in a QString as two surrogate units, so both halves have to come back, in
    // order.
    const QString nonBmp = QStringLiteral("CV \U0001F600.pdf");
    QCOMPARE(DecoderURL(EncoderURL(nonBmp)), nonBmp);
  }
};

QTEST_GUILESS_MAIN(TstCouleurs)
#include "tst_couleurs.moc"

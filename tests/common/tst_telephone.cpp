// Phone numbers in every form, by the country of the card in front, and those of an imported
// row by the row's own country.
#include <QtTest>

#include "common/principale.h"
#include "common/telephone.h"
#include "support/environnement.h"

using ModTelephone::NormaliserTelephone;

class TstTelephone : public QObject {
  Q_OBJECT

  QString m_paysSociete, m_paysCV;

 private slots:
  void init() {
    m_paysSociete.clear();
    m_paysCV.clear();
    ModTelephone::DefinirSourcePaysSociete([this] { return m_paysSociete; });
    ModTelephone::DefinirSourcePaysCV([this] { return m_paysCV; });
    // A system language the program does not know: the fallback is France.
    ModTelephone::DefinirLangueSysteme(QLocale(QLocale::Italian, QLocale::Italy));
  }
  void cleanup() {
    ModTelephone::DefinirSourcePaysSociete({});
    ModTelephone::DefinirSourcePaysCV({});
    ModTelephone::DefinirLangueSysteme(std::nullopt);
  }

  void formes_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("f0");
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("f4");
    QTest::addColumn<QString>("f5");
    auto l = [](const char *n, const char *t, const char *p, const char *a, const char *b,
                const char *c, const char *d) {
      QTest::newRow(n) << QString::fromUtf8(t) << QString::fromUtf8(p) << QString::fromUtf8(a)
                       << QString::fromUtf8(b) << QString::fromUtf8(c) << QString::fromUtf8(d);
    };
    l("fr-national", "01 23 45 67 89", "France", "+33(0)1 23 45 67 89", "0033123456789",
      "0123456789", "01 23 45 67 89");
    l("fr-parentheses", "+33 (0)1 23 45 67 89", "France", "+33(0)1 23 45 67 89", "0033123456789",
      "0123456789", "01 23 45 67 89");
    l("fr-sans-zeros", "33 1 23 45 67 89", "France", "+33(0)1 23 45 67 89", "0033123456789",
      "0123456789", "01 23 45 67 89");
    l("fr-points-tirets", "01.23.45-67-89", "france", "+33(0)1 23 45 67 89", "0033123456789",
      "0123456789", "01 23 45 67 89");
    l("fr-zero-derriere-prefixe", "0033 0 1 23 45 67 89", "", "+33(0)1 23 45 67 89",
      "0033123456789", "0123456789", "01 23 45 67 89");
    l("ch", "022 123 45 67", "Suisse", "+41(0)22 123 45 67", "0041221234567", "0221234567",
      "+41(0)22 123 45 67");
    l("gb", "020 1234 5678", "Royaume Uni", "+44(0)20 1234 5678", "00442012345678",
      "00442012345678", "+44(0)20 1234 5678");
    l("de", "030 1234567", "Allemagne", "+49(0) 301 234 567", "0049301234567", "0301234567",
      "+49(0) 301 234 567");
    // A German number is grouped in three threes from its end, whatever blocks it was typed in;
    // its shown form reads back to the same number.
    l("de-munich", "089 1234567", "Allemagne", "+49(0) 891 234 567", "0049891234567", "0891234567",
      "+49(0) 891 234 567");
    l("de-prefixe", "+49 89 123 45 67", "France", "+49(0) 891 234 567", "0049891234567",
      "0049891234567", "+49(0) 891 234 567");
    l("de-un-bloc", "0891234567", "Allemagne", "+49(0) 891 234 567", "0049891234567", "0891234567",
      "+49(0) 891 234 567");
    l("de-forme-affichee", "+49(0) 891 234 567", "Allemagne", "+49(0) 891 234 567", "0049891234567",
      "0891234567", "+49(0) 891 234 567");
    l("es", "91 123 45 67", "Espagne", "+34(0)911 23 45 67", "0034911234567", "0911234567",
      "+34(0)911 23 45 67");
    l("lu", "621 123 456", "Luxembourg", "+352(0)621 12 34 56", "00352621123456", "0621123456",
      "+352(0)621 12 34 56");
    l("mc", "98 76 54 32", "Monaco", "+37798 76 54 32", "0037798765432", "0037798765432",
      "+37798 76 54 32");
    l("ma", "0522 12 34 56", "Maroc", "+212(0)522 12 34 56", "00212522123456", "00212522123456",
      "+212(0)522 12 34 56");
    l("tn", "71 123 456", "Tunisie", "+216(0)71 12 34 56", "0021671123456", "0021671123456",
      "+216(0)71 12 34 56");
    l("dz", "021 12 34 56", "Algerie", "+213(0)21 12 34 56", "0021321123456", "0021321123456",
      "+213(0)21 12 34 56");
    l("cn", "10 1234 5678", "Chine", "+86(0)1012 34 56 78", "00861012345678", "00861012345678",
      "+86(0)1012 34 56 78");
    l("be", "02 123 45 67", "Belgique", "+32(0)21 23 45 67", "003221234567", "021234567",
      "+32(0)21 23 45 67");
    // North America dials 001, not 0011.
    l("ca", "514 555 0123", "Canada", "+15145 55 01 23", "0015145550123", "0015145550123",
      "+15145 55 01 23");
    l("us-avec-1", "1 212 555 0123", "USA", "+12125 55 01 23", "0012125550123", "0012125550123",
      "+12125 55 01 23");
    // A prefix outside the table keeps its digits, and the zero that opens an Italian number
    // (it was dropped as if it were a trunk zero, making another number).
    l("hors-table", "+39 06 1234 5678", "France", "+390612 34 56 78", "00390612345678",
      "00390612345678", "+390612 34 56 78");
    l("hors-table-sans-zero", "+30 21 0123 4567", "France", "+302101 23 45 67", "00302101234567",
      "00302101234567", "+302101 23 45 67");
    // Countries outside the table: their own calling code, and their own reading of a leading
    // zero (Italy's and Côte d'Ivoire's numbers keep it; an Italian mobile's "330" is no French
    // code written without its "00").
    l("it", "06 1234 5678", "Italie", "+390612 34 56 78", "00390612345678", "00390612345678",
      "+390612 34 56 78");
    l("it-mobile", "330 123 4567", "Italie", "+393301 23 45 67", "00393301234567", "00393301234567",
      "+393301 23 45 67");
    l("ci", "07 07 12 34 56", "Côte d'Ivoire", "+2250707 12 34 56", "002250707123456",
      "002250707123456", "+2250707 12 34 56");
    l("sn", "77 123 45 67", "Sénégal", "+221771 23 45 67", "00221771234567", "00221771234567",
      "+221771 23 45 67");
    l("pt", "912 345 678", "Portugal", "+351912 34 56 78", "00351912345678", "00351912345678",
      "+351912 34 56 78");
    // An explicit prefix of a known country keeps that country whatever the card says.
    l("prefixe-explicite-ch", "0041 22 123 45 67", "France", "+41(0)22 123 45 67", "0041221234567",
      "0041221234567", "+41(0)22 123 45 67");
    l("prefixe-explicite-gb-parenthese", "+44 (0)20 1234 5678", "France", "+44(0)20 1234 5678",
      "00442012345678", "00442012345678", "+44(0)20 1234 5678");
    // A remark in brackets after the number is dropped, not the number.
    l("remarque", "06 12 34 56 78 (portable)", "France", "+33(0)6 12 34 56 78", "0033612345678",
      "0612345678", "06 12 34 56 78");
    // A leading bracket only loses its signs.
    l("parenthese-en-tete", "(0)1 23 45 67 89", "France", "+33(0)1 23 45 67 89", "0033123456789",
      "0123456789", "01 23 45 67 89");
  }
  void formes() {
    QFETCH(QString, tape);
    QFETCH(QString, pays);
    QFETCH(QString, f0);
    QFETCH(QString, f1);
    QFETCH(QString, f4);
    QFETCH(QString, f5);
    Support::Environnement env;
    m_paysSociete = pays;
    QCOMPARE(NormaliserTelephone(tape, 0), f0);
    QCOMPARE(NormaliserTelephone(tape, 1), f1);
    QCOMPARE(NormaliserTelephone(tape, 2), f1);
    QCOMPARE(NormaliserTelephone(tape, 3), f1);
    QCOMPARE(NormaliserTelephone(tape, 4), f4);
    QCOMPARE(NormaliserTelephone(tape, 5), f5);
    QCOMPARE(NormaliserTelephone(tape, 6), QString());
    // Every form reads back to the same international digits, and a shown form shows again
    // as it is.
    for (const QString &forme : {f0, f1, f5}) QCOMPARE(NormaliserTelephone(forme, 1), f1);
    QCOMPARE(NormaliserTelephone(f0, 0), f0);
    // The same number of an imported row of that country, whatever card is in front.
    m_paysSociete = QStringLiteral("Chine");
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(tape, 0, pays), f0);
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(tape, 1, pays), f1);
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(tape, 4, pays), f4);
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(tape, 5, pays), f5);
  }

  // A row's country: its own country field, else its postcode's, else France; never the card
  // in front (a Chinese one here).
  void paysDeLigne_data() {
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("international");  // of "01 45 22 33 44"
    QTest::newRow("code postal français") << ""
                                          << "75011"
                                          << "FR"
                                          << "0033145223344";
    QTest::newRow("code postal suisse") << ""
                                        << "CH1204"
                                        << "CH"
                                        << "0041145223344";
    QTest::newRow("code postal allemand") << ""
                                          << "D-10115"
                                          << "DE"
                                          << "0049145223344";
    QTest::newRow("code postal luxembourgeois") << ""
                                                << "LU-1611"
                                                << "LU"
                                                << "00352145223344";
    QTest::newRow("code postal belge") << ""
                                       << "B-1000"
                                       << "BE"
                                       << "0032145223344";
    QTest::newRow("pays avant code postal") << "Allemagne"
                                            << "75011"
                                            << "DE"
                                            << "0049145223344";
    QTest::newRow("pays par son code") << "es"
                                       << ""
                                       << "ES"
                                       << "0034145223344";
    QTest::newRow("rien") << ""
                          << ""
                          << "FR"
                          << "0033145223344";
    QTest::newRow("pays inconnu") << "Atlantide"
                                  << ""
                                  << "FR"
                                  << "0033145223344";
    // A country outside the table: its plan keeps the zero of an Italian number.
    QTest::newRow("pays du monde") << "Italie"
                                   << ""
                                   << "IT"
                                   << "00390145223344";
    QTest::newRow("code postal portugais") << ""
                                           << "4000-447"
                                           << "PT"
                                           << "00351145223344";
    QTest::newRow("Corse") << ""
                           << "2A004"
                           << "FR"
                           << "0033145223344";
    QTest::newRow("F devant le code") << ""
                                      << "F-75001"
                                      << "FR"
                                      << "0033145223344";
  }
  void paysDeLigne() {
    QFETCH(QString, pays);
    QFETCH(QString, cp);
    Support::Environnement env;
    m_paysSociete = QStringLiteral("Chine");
    QCOMPARE(ModTelephone::PaysCourant(), QStringLiteral("CN"));
    QTEST(ModTelephone::PaysDeLigne(pays, cp), "code");
    QTEST(ModTelephone::NormaliserTelephoneLigne(QStringLiteral("01 45 22 33 44"), 1, pays, cp),
          "international");
  }

  // Countries as users write them, with or without accents, hyphens, case or doubled blanks:
  // the one reader gives the same code to the card in front, to a row and to the candidate
  // screen's country.
  void paysEcrits_data() {
    QTest::addColumn<QString>("ecrit");
    QTest::addColumn<QString>("code");
    const std::pair<const char *, const char *> cas[] = {
        {"Royaume-Uni", "GB"},     {"royaume uni", "GB"}, {"ROYAUME  UNI", "GB"},
        {"Grande-Bretagne", "GB"}, {"Algérie", "AL"},     {"algerie", "AL"},
        {"ALGÉRIE", "AL"},         {"Etats-Unis", "US"},  {"États-Unis", "US"},
        {"etats unis", "US"},      {"Pays-Bas", "NL"},    {"pays bas", "NL"},
        {"Deutschland", "DE"},     {"España", "ES"},      {" Suisse ", "CH"},
        {"Belgïe", "BE"},          {"Italie", "IT"},      {"Côte d'Ivoire", "CI"},
        {"COTE D IVOIRE", "CI"},   {"Maroc", "MO"},       {"MA", "MO"},
        {"Tunisia", "TU"},         {"DZ", "AL"},          {"Sénégal", "SN"},
        {"Albanie", ""},           {"Atlantide", ""},     {"", ""}};
    for (const auto &[e, c] : cas)
      QTest::newRow(e[0] ? e : "vide") << QString::fromUtf8(e) << QString::fromLatin1(c);
  }
  void paysEcrits() {
    QFETCH(QString, ecrit);
    QFETCH(QString, code);
    Support::Environnement env;
    QCOMPARE(ModTelephone::CodePays(ecrit), code);
    const QString attendu = code.isEmpty() ? QStringLiteral("FR") : code;
    QCOMPARE(ModTelephone::PaysDeLigne(ecrit, QString()), attendu);
    m_paysSociete = ecrit;
    QCOMPARE(ModTelephone::PaysCourant(), attendu);
    // A national number of that country takes its prefix, written with its trunk zero or not.
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(QStringLiteral("21 12 34 56"), 1, ecrit),
             ModTelephone::PrefixePays(attendu) + QStringLiteral("21123456"));
  }

  // A national number written with its trunk zero is its country's, however long: a German
  // mobile of eleven digits after the zero is never read as a North-American number, on a row
  // (an import) and typed on the card of a German company; the forms read back to it.
  void troncNational_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("international");
    QTest::addColumn<QString>("affiche");
    auto l = [](const char *n, const char *t, const char *p, const char *i, const char *a) {
      QTest::newRow(n) << QString::fromUtf8(t) << QString::fromUtf8(p) << QString::fromUtf8(i)
                       << QString::fromUtf8(a);
    };
    l("de-mobile", "0151 12345678", "Allemagne", "004915112345678", "+49(0)15 112 345 678");
    l("de-mobile-un-bloc", "015112345678", "DE", "004915112345678", "+49(0)15 112 345 678");
    l("de-mobile-12", "0176 123456789", "Germany", "0049176123456789", "+49(0)176 123 456 789");
    l("de-munich", "089 1234567", "Allemagne", "0049891234567", "+49(0) 891 234 567");
    l("fr", "06 12 34 56 78", "France", "0033612345678", "+33(0)6 12 34 56 78");
    l("ch-mobile", "079 987 65 43", "Suisse", "0041799876543", "+41(0)79 987 65 43");
    l("be-mobile", "0470 12 34 56", "Belgique", "0032470123456", "+32(0)470 12 34 56");
    l("gb-mobile", "07700 900123", "Royaume-Uni", "00447700900123", "+44(0)77 0090 0123");
    l("gb-londres", "020 7946 0958", "Royaume-Uni", "00442079460958", "+44(0)20 7946 0958");
    l("ma", "0522 12 34 56", "Maroc", "00212522123456", "+212(0)522 12 34 56");
    l("dz", "021 12 34 56", "Algérie", "0021321123456", "+213(0)21 12 34 56");
    l("cn", "010 1234 5678", "Chine", "00861012345678", "+86(0)1012 34 56 78");
    l("nl", "020 123 4567", "Pays-Bas", "0031201234567", "+31(0)201 23 45 67");
    l("es-sans-tronc", "954 123 456", "Espagne", "0034954123456", "+34(0)954 12 34 56");
    l("lu-sans-tronc", "26 12 34 56", "Luxembourg", "0035226123456", "+352(0)26 12 34 56");
    l("us-sans-tronc", "212 555 0123", "Etats-Unis", "0012125550123", "+12125 55 01 23");
    // A number written with its own prefix keeps it, whatever the row says.
    l("prefixe-explicite", "+49 151 12345678", "France", "004915112345678", "+49(0)15 112 345 678");
  }
  void troncNational() {
    QFETCH(QString, tape);
    QFETCH(QString, pays);
    QFETCH(QString, international);
    QFETCH(QString, affiche);
    Support::Environnement env;
    m_paysSociete = QStringLiteral("Canada");
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(tape, 1, pays), international);
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(tape, 0, pays), affiche);
    m_paysSociete = pays;
    QCOMPARE(NormaliserTelephone(tape, 1), international);
    QCOMPARE(NormaliserTelephone(tape, 0), affiche);
    for (const QString &forme : {affiche, NormaliserTelephone(tape, 5)})
      QCOMPARE(NormaliserTelephone(forme, 1), international);
  }

  // The country a postcode shows, for a card or a row whose country is empty: what a save
  // writes (the company card, the simplified entry, the web capture, a candidate's company) and
  // what a row's numbers take; nothing written when the postcode shows none.
  void paysDuCodePostal_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("cpApres");
    auto l = [](const char *n, const char *c, const char *v, const char *p, const char *a) {
      QTest::newRow(n) << QString::fromUtf8(c) << QString::fromUtf8(v) << QString::fromUtf8(p)
                       << QString::fromUtf8(a);
    };
    l("français", "75011", "Paris", "FRANCE", "75011");
    l("Corse", "2A004", "Ajaccio", "FRANCE", "2A004");
    l("outre-mer", "97400", "Saint-Denis", "FRANCE", "97400");
    l("Monaco", "98000", "Monaco", "MONACO", "98000");
    l("suisse par ses lettres", "CH1204", "Genève", "SUISSE", "CH1204");
    l("suisse avec tiret", "CH-1204", "", "SUISSE", "CH-1204");
    l("allemand", "D-80331", "München", "ALLEMAGNE", "D-80331");
    l("allemand par son code", "DE10117", "Berlin", "ALLEMAGNE", "DE10117");
    l("luxembourgeois", "L-1611", "", "LUXEMBOURG", "L-1611");
    l("belge", "B-1000", "Bruxelles", "BELGIQUE", "B-1000");
    l("F devant", "F-75001", "Paris", "FRANCE", "F-75001");
    l("Genève sans lettres", "1204", "Genève", "SUISSE", "CH1204");
    l("Bruxelles sans lettres", "1000", "Bruxelles", "BELGIQUE", "BE1000");
    l("quatre chiffres ailleurs", "1204", "Trifouilly", "", "1204");
    // A shape one country alone writes names it (a German or Swiss code is never read in the
    // British outward codes "DE1", "CH1").
    l("britannique", "SW1A 2AA", "London", "ROYAUME-UNI", "SW1A 2AA");
    l("britannique DE", "DE1 2AB", "Derby", "ROYAUME-UNI", "DE1 2AB");
    l("britannique CH", "CH1 1AA", "Chester", "ROYAUME-UNI", "CH1 1AA");
    l("néerlandais", "3015 LC", "Rotterdam", "PAYS-BAS", "3015 LC");
    l("portugais", "4000-447", "Porto", "PORTUGAL", "4000-447");
    l("polonais", "00-514", "Warszawa", "POLOGNE", "00-514");
    l("canadien", "H2X 1Y4", "Montréal", "CANADA", "H2X 1Y4");
    l("japonais", "100-0001", "Tokyo", "JAPON", "100-0001");
    l("maltais", "VLT 1117", "Valletta", "MALTE", "VLT 1117");
    l("irlandais", "D02 X285", "Dublin", "IRLANDE", "D02 X285");
    l("letton", "LV-1050", "Riga", "LETTONIE", "LV-1050");
    l("autrichien par ses lettres", "A-1010", "Wien", "AUTRICHE", "A-1010");
    l("trois chiffres", "101", "Antananarivo", "", "101");
    l("coupé", "CH120", "Genève", "", "CH120");
    l("lettres inconnues", "XX12345", "", "", "XX12345");
    l("vide", "", "Paris", "", "");
  }
  void paysDuCodePostal() {
    QFETCH(QString, cp);
    QFETCH(QString, ville);
    Support::Environnement env;
    const ModTelephone::PaysCodePostal r = ModTelephone::PaysDuCodePostal(cp, ville);
    QTEST(r.pays, "pays");
    QTEST(r.cp, "cpApres");
    // A row of that postcode and town takes that country for its numbers, France when none.
    const QString code = ModTelephone::CodePays(r.pays);
    QCOMPARE(ModTelephone::PaysDeLigne(QString(), cp, ville), code.isEmpty() ? u"FR"_qs : code);
  }

  void courtsEtFormatInconnu() {
    Support::Environnement env;
    for (int f = 0; f <= 6; ++f)
      QCOMPARE(NormaliserTelephone(QStringLiteral("12345"), f), QStringLiteral("12345"));
    QCOMPARE(NormaliserTelephone(QStringLiteral("123456"), 1), QStringLiteral("0033123456"));
    QCOMPARE(NormaliserTelephone(QStringLiteral("0123456789"), 6), QString());
    QCOMPARE(NormaliserTelephone(QStringLiteral("0123456789"), -1), QString());
    // Texts that clean down to almost nothing come back ungrouped, never a crash.
    QCOMPARE(NormaliserTelephone(QStringLiteral("......"), 0), QString());
    QCOMPARE(NormaliserTelephone(QStringLiteral("( ) - ."), 5), QString());
    QCOMPARE(NormaliserTelephone(QStringLiteral("1......"), 0), QStringLiteral("+33(0)1"));
    // Letters stay.
    QCOMPARE(NormaliserTelephone(QStringLiteral("01 23 45 67 8x"), 1),
             QStringLiteral("003312345678x"));
  }

  void prefixes_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("plus-44-carte-fr") << "+44 20 1234 5678"
                                      << "France" << 1 << "00442012345678";
    QTest::newRow("0044-carte-fr") << "0044 20 1234 5678"
                                   << "France" << 1 << "00442012345678";
    QTest::newRow("0032-carte-fr") << "0032 4 123 45 67"
                                   << "France" << 1 << "003241234567";
    QTest::newRow("0032-carte-be") << "0032 4 123 45 67"
                                   << "Belgique" << 1 << "003241234567";
    QTest::newRow("0212-maroc") << "0212 123 45 67"
                                << "France" << 1 << "002121234567";
    QTest::newRow("0212-carte-ch") << "0212 123 45 67"
                                   << "Suisse" << 1 << "002121234567";
    // A complete French number that happens to begin with 0212 stays French.
    QTest::newRow("fr-0212") << "02 12 34 56 78"
                             << "France" << 1 << "0033212345678";
    QTest::newRow("us-213") << "213 555 0123"
                            << "USA" << 1 << "0012135550123";
    QTest::newRow("212-maroc-sans-zeros") << "212 522 12 34 56"
                                          << "" << 1 << "00212522123456";
    QTest::newRow("f4-prefixe-seul") << "0033140033456"
                                     << "France" << 4 << "0140033456";
    QTest::newRow("f4-gb-sur-carte-fr") << "+44 20 1234 5678"
                                        << "France" << 4 << "00442012345678";
    QTest::newRow("f5-fr-9-chiffres") << "1 23 45 67 89"
                                      << "France" << 5 << "01 23 45 67 89";
    QTest::newRow("f5-ch") << "0041221234567"
                           << "France" << 5 << "+41(0)22 123 45 67";
    QTest::newRow("lu-court") << "+352 4796 1"
                              << "France" << 1 << "0035247961";
  }
  void prefixes() {
    QFETCH(QString, tape);
    QFETCH(QString, pays);
    QFETCH(int, format);
    QFETCH(QString, attendu);
    Support::Environnement env;
    m_paysSociete = pays;
    QCOMPARE(NormaliserTelephone(tape, format), attendu);
  }

  void champPays_data() {
    QTest::addColumn<bool>("ecranCV");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("code");
    QTest::newRow("be-minuscules") << false << "be"
                                   << ""
                                   << "BE";
    QTest::newRow("belgium") << false << "Belgium"
                             << ""
                             << "BE";
    QTest::newRow("belgique") << false << "BELGIQUE"
                              << ""
                              << "BE";
    // The country is read folded: blanks around it do not count.
    QTest::newRow("blanc-devant") << false << " belgique"
                                  << ""
                                  << "BE";
    QTest::newRow("royaume-uni-trait") << false << "Royaume-Uni"
                                       << ""
                                       << "GB";
    QTest::newRow("pays-bas") << false << "Pays-Bas"
                              << ""
                              << "NL";
    QTest::newRow("royaume-uni-societe") << false << "Royaume Uni"
                                         << ""
                                         << "GB";
    QTest::newRow("england-societe") << false << "england"
                                     << ""
                                     << "GB";
    QTest::newRow("england-cv") << true << "ENGLAND"
                                << ""
                                << "FR";
    QTest::newRow("uk-cv") << true << "UK"
                           << ""
                           << "GB";
    // The ISO code of Morocco, as the CV analysis writes it, is Morocco's (its numbers were read
    // as French).
    QTest::newRow("cv-ma-iso") << true << "MA"
                               << ""
                               << "MO";
    QTest::newRow("cv-iso-monde") << true << "CI"
                                  << ""
                                  << "CI";
    QTest::newRow("cv-mo") << true << "MO"
                           << ""
                           << "MO";
    QTest::newRow("fragment") << false << "R"
                              << ""
                              << "FR";
    QTest::newRow("blanc-seul") << false << " "
                                << ""
                                << "FR";
    QTest::newRow("inconnu") << false << "Atlantide"
                             << ""
                             << "FR";
    QTest::newRow("du monde") << false << "Italie"
                              << ""
                              << "IT";
    QTest::newRow("vide-allemand") << false << ""
                                   << "de_DE"
                                   << "DE";
    QTest::newRow("vide-suisse-allemand") << false << ""
                                          << "de_CH"
                                          << "CH";
    QTest::newRow("vide-canada-anglais") << false << ""
                                         << "en_CA"
                                         << "CA";
    QTest::newRow("vide-langue-inconnue") << false << ""
                                          << "it_IT"
                                          << "FR";
    QTest::newRow("cv-vide-espagnol") << true << ""
                                      << "es_ES"
                                      << "ES";
  }
  void champPays() {
    QFETCH(bool, ecranCV);
    QFETCH(QString, champ);
    QFETCH(QString, langue);
    QFETCH(QString, code);
    Support::Environnement env;
    principale().FormCVPremPlan = ecranCV;
    // The screen not in front holds another country, which must not be read.
    (ecranCV ? m_paysCV : m_paysSociete) = champ;
    (ecranCV ? m_paysSociete : m_paysCV) = QStringLiteral("CN");
    if (!langue.isEmpty()) ModTelephone::DefinirLangueSysteme(QLocale(langue));
    QCOMPARE(ModTelephone::PaysCourant(), code);
    // The number follows that country.
    QCOMPARE(NormaliserTelephone(QStringLiteral("123 456 78"), 1),
             ModTelephone::PrefixePays(code) + QStringLiteral("12345678"));
  }

  void ecranNonOuvert() {
    Support::Environnement env;
    ModTelephone::DefinirSourcePaysSociete({});
    ModTelephone::DefinirLangueSysteme(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(NormaliserTelephone(QStringLiteral("030 1234567"), 1),
             QStringLiteral("0049301234567"));
  }

  // A French mobile starts 06 or 07, whatever form it was typed in.
  void mobiles_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<bool>("mobile");
    auto l = [](const char *t, const char *p, bool m) {
      QTest::newRow(t) << QString::fromUtf8(t) << QString::fromUtf8(p) << m;
    };
    l("06 12 34 56 78", "", true);
    l("07.12.34.56.78", "", true);
    l("0712345678", "FRANCE", true);
    l("06-12-34-56-78", "", true);
    l("+33 6 12 34 56 78", "", true);
    l("+33 (0)7 12 34 56 78", "", true);
    l("+33(0)612345678", "", true);
    l("0033 6 12 34 56 78", "", true);
    l("0033 (0)6 12 34 56 78", "", true);
    l("33 6 12 34 56 78", "", true);
    l("+33 6 12 34 56 78", "Belgique", true);
    l("01 23 45 67 89", "", false);
    l("09 71 23 45 67", "", false);
    l("08 00 12 34 56", "", false);
    l("+33 1 23 45 67 89", "", false);
    l("+32 470 12 34 56", "", false);
    l("0470 12 34 56", "Belgique", false);
    l("06 12 34 56", "", false);
    l("06 12 34 56 78 90", "", false);
    l("", "", false);
  }
  void mobiles() {
    QFETCH(QString, numero);
    QFETCH(QString, pays);
    QFETCH(bool, mobile);
    m_paysSociete = pays;
    QCOMPARE(ModTelephone::EstMobile(numero), mobile);
  }

  // A number read with the plans of every country: its country (its own calling code first,
  // else the row's), whether a range in use holds it, its kind and its forms. The ranges the
  // CVs invent ("06 39 98 …") are read, not valid, of their neighbours' kind.
  void numerosDuMonde_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<bool>("lu");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("national");
    QTest::addColumn<QString>("international");
    using G = ModTelephone::Genre;
    auto l = [](const char *n, const char *num, const char *p, bool lu, bool v, const char *iso,
                G g, const char *nat, const char *inter) {
      QTest::newRow(n) << QString::fromUtf8(num) << QString::fromUtf8(p) << lu << v
                       << QString::fromLatin1(iso) << int(g) << QString::fromUtf8(nat)
                       << QString::fromUtf8(inter);
    };
    l("fr-mobile", "06 12 34 56 78", "", true, true, "FR", G::Mobile, "06 12 34 56 78",
      "+33 6 12 34 56 78");
    l("fr-fiction", "06.39.98.41.27", "", true, false, "FR", G::Mobile, "06 39 98 41 27",
      "+33 6 39 98 41 27");
    l("fr-fixe", "01 99 00 42 10", "France", true, true, "FR", G::Fixe, "01 99 00 42 10",
      "+33 1 99 00 42 10");
    l("fr-zero-entre-parentheses", "+33 (0)1 23 45 67 89", "", true, true, "FR", G::Fixe,
      "01 23 45 67 89", "+33 1 23 45 67 89");
    l("lettre-o", "O6 12 34 56 78", "", true, true, "FR", G::Mobile, "06 12 34 56 78",
      "+33 6 12 34 56 78");
    l("lettre-o-dedans", "06 1O 2O 3O 4O", "", true, true, "FR", G::Mobile, "06 10 20 30 40",
      "+33 6 10 20 30 40");
    l("ci-mobile", "+225 07 07 12 34 56", "", true, true, "CI", G::Mobile, "07 07 12 3456",
      "+225 07 07 12 3456");
    l("ma-00", "00212 6 61 23 45 67", "France", true, true, "MA", G::Mobile, "0661-234567",
      "+212 661-234567");
    l("sn-mobile", "+221 77 123 45 67", "", true, true, "SN", G::Mobile, "77 123 45 67",
      "+221 77 123 45 67");
    l("mg-mobile", "+261 34 12 345 67", "", true, true, "MG", G::Mobile, "034 12 345 67",
      "+261 34 12 345 67");
    l("it-fixe", "+39 06 1234 5678", "", true, true, "IT", G::Fixe, "06 1234 5678",
      "+39 06 1234 5678");
    l("de-mobile-national", "0151 12345678", "Allemagne", true, true, "DE", G::Mobile,
      "01511 2345678", "+49 1511 2345678");
    l("ca-national", "514 555 0123", "Canada", true, true, "CA", G::FixeOuMobile, "(514) 555-0123",
      "+1 514-555-0123");
    l("ma-code-du-programme", "0661 23 45 67", "MO", true, true, "MA", G::Mobile, "0661-234567",
      "+212 661-234567");
    l("boite-postale", "01 BP 4521", "", false, false, "", G::Inconnu, "", "");
    l("trop-court", "12345", "", false, false, "", G::Inconnu, "", "");
    l("avec-des-mots", "06 12 34 56 78 poste 12", "", false, false, "", G::Inconnu, "", "");
    l("vide", "", "", false, false, "", G::Inconnu, "", "");
  }
  void numerosDuMonde() {
    QFETCH(QString, numero);
    QFETCH(QString, pays);
    Support::Environnement env;
    // The card in front says nothing of a number read so.
    m_paysSociete = QStringLiteral("Chine");
    const ModTelephone::NumeroLu n = ModTelephone::LireNumero(numero, pays);
    QTEST(n.lu, "lu");
    QTEST(n.valide, "valide");
    QTEST(n.pays, "iso");
    QTEST(int(n.genre), "genre");
    QTEST(n.national, "national");
    QTEST(n.international, "international");
    if (n.lu) {
      // Its forms read back to the same number, in any country.
      QCOMPARE(ModTelephone::LireNumero(n.international, QStringLiteral("CN")).e164, n.e164);
      QCOMPARE(ModTelephone::LireNumero(n.national, n.pays).e164, n.e164);
      QCOMPARE(n.prefixeEcrit, numero.contains(u'+') || numero.startsWith(u"00"));
    }
  }

  // A line of labels and numbers: each number with what its label announces, in any of the
  // languages mail comes in; no label's letter in a number; a street, a postcode with its
  // country's letters or a line without a label is no labelled number line. "T" telephone, "M"
  // mobile, "F" fax, numbers joined by "|".
  void numerosEtiquetes_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *n, const char *ligne, const char *attendu) {
      QTest::newRow(n) << QString::fromUtf8(ligne) << QString::fromUtf8(attendu);
    };
    l("allemand, mobile", "Mobil 0171 2345678", "M 0171 2345678");
    l("allemand, Handy", "Handy: 0171 2345678", "M 0171 2345678");
    l("allemand, Telefon", "Telefon: +49 (0)211 12 34 56", "T +49 (0)211 12 34 56");
    l("allemand, Tel. et Fax", "Tel. 0211/123456 · Fax 0211/123457", "T 0211/123456|F 0211/123457");
    l("français, Tél.", "Tél. : 01 43 55 66 77", "T 01 43 55 66 77");
    l("français, portable", "Portable : 06 12 34 56 78", "M 06 12 34 56 78");
    l("français, Tél/Fax", "Tél/Fax : 01 43 55 66 77", "T 01 43 55 66 77");
    l("anglais, lettres seules", "T: +44 20 7946 0958 | M: +44 7700 900123 | F: +44 20 7946 0959",
      "T +44 20 7946 0958|M +44 7700 900123|F +44 20 7946 0959");
    l("anglais, Cell", "Cell (917) 555-0188", "M (917) 555-0188");
    l("anglais, Direct line", "Direct line: 020 7946 0958", "T 020 7946 0958");
    l("anglais, poste après le numéro", "Phone 212-555-0123 ext. 12", "T 212-555-0123");
    l("portugais", "Telemóvel: 912 345 678", "M 912 345 678");
    l("espagnol", "Móvil 612 345 678", "M 612 345 678");
    l("italien", "Cellulare +39 347 123 4567", "M +39 347 123 4567");
    l("néerlandais", "Mobiel: 06 12345678", "M 06 12345678");
    l("suisse", "Natel 079 123 45 67", "M 079 123 45 67");
    l("québécois, télécopieur", "Téléc. 514 555 0124", "F 514 555 0124");
    l("numéro de", "N° de tél. : 01 43 55 66 77", "T 01 43 55 66 77");
    l("rue", "Königsallee 92", "");
    l("code postal avec la lettre du pays", "D-40212 Düsseldorf", "");
    l("code postal français", "F-75001 Paris", "");
    l("sans libellé", "+49 211 123456", "");
    l("phrase", "Appelez-moi au 06 12 34 56 78", "");
  }
  void numerosEtiquetes() {
    QFETCH(QString, ligne);
    QStringList lus;
    for (const ModTelephone::NumeroEtiquete &n : ModTelephone::NumerosEtiquetes(ligne)) {
      const char *e = n.etiquette == ModTelephone::Etiquette::Mobile      ? "M"
                      : n.etiquette == ModTelephone::Etiquette::Fax       ? "F"
                      : n.etiquette == ModTelephone::Etiquette::Telephone ? "T"
                                                                          : "?";
      lus << QString::fromLatin1(e) + u' ' + n.numero;
    }
    QTEST(lus.join(u'|'), "attendu");
  }

  // A number read out of free text is stored in its one form, or not at all: a text with a
  // word, or a length no plan has, is no number.
  void numeroDuTexte_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("allemand") << u"0171 2345678"_qs << u"DE"_qs << u"00491712345678"_qs;
    QTest::newRow("son indicatif") << u"+44 20 7946 0958"_qs << u"DE"_qs << u"00442079460958"_qs;
    QTest::newRow("français") << u"01 43 55 66 77"_qs << QString() << u"0033143556677"_qs;
    QTest::newRow("lettres d'un libellé") << u"IL 0171 2345678"_qs << u"DE"_qs << QString();
    QTest::newRow("trop court") << u"12 34"_qs << u"FR"_qs << QString();
    QTest::newRow("vide") << QString() << u"FR"_qs << QString();
  }
  void numeroDuTexte() {
    QFETCH(QString, numero);
    QFETCH(QString, pays);
    QTEST(ModTelephone::NumeroDuTexte(numero, pays), "attendu");
  }

  void langues() {
    QCOMPARE(ModTelephone::PaysDepuisLangue(QLocale(QLocale::French, QLocale::Monaco)),
             QStringLiteral("MC"));
    QCOMPARE(ModTelephone::PaysDepuisLangue(QLocale(QLocale::Arabic, QLocale::Tunisia)),
             QStringLiteral("TU"));
    QCOMPARE(ModTelephone::PaysDepuisLangue(QLocale(QLocale::Chinese, QLocale::HongKong)),
             QStringLiteral("CN"));
    QCOMPARE(ModTelephone::PaysDepuisLangue(QLocale(QLocale::Chinese, QLocale::China)), QString());
    QCOMPARE(ModTelephone::PaysDepuisLangue(QLocale::c()), QString());
  }
};

QTEST_GUILESS_MAIN(TstTelephone)
#include "tst_telephone.moc"

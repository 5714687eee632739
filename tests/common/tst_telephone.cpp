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
    // A prefix outside the table keeps its digits.
    l("hors-table", "+39 06 1234 5678", "France", "+39612 34 56 78", "0039612345678",
      "0039612345678", "+39612 34 56 78");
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
    QTest::newRow("pays inconnu") << "Italie"
                                  << ""
                                  << "FR"
                                  << "0033145223344";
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
    QTest::newRow("blanc-devant") << false << " belgique"
                                  << ""
                                  << "FR";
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
    QTest::newRow("cv-ma-iso") << true << "MA"
                               << ""
                               << "FR";
    QTest::newRow("cv-mo") << true << "MO"
                           << ""
                           << "MO";
    QTest::newRow("fragment") << false << "R"
                              << ""
                              << "FR";
    QTest::newRow("blanc-seul") << false << " "
                                << ""
                                << "FR";
    QTest::newRow("inconnu") << false << "Italie"
                             << ""
                             << "FR";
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

// The world's countries read from the shipped data file: every country the program meets has
// its names, and postcodes are found in a text by the shapes of every country.
#include <QtTest>

#include "common/monde.h"
#include "support/environnement.h"

class TstMonde : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // The countries a French firm's candidates come from are all in the file, with their names
  // and, where they write one, the shape and the place of their postcode.
  void paysConnus() {
    const QStringList attendus = {"FR", "BE", "CH", "LU", "DE", "IT", "ES", "PT", "NL", "GB",
                                  "IE", "MT", "SE", "PL", "MA", "DZ", "TN", "SN", "CI", "CM",
                                  "MG", "CA", "US", "BR", "JP", "CN", "IN", "VN"};
    for (const QString &iso : attendus) {
      const Monde::Pays *p = Monde::DeCode(iso);
      QVERIFY2(p, qPrintable(iso));
      QVERIFY2(!p->fr.isEmpty() && !p->en.isEmpty(), qPrintable(iso));
      if (p->aDesCodesPostaux()) QVERIFY2(!p->places.isEmpty(), qPrintable(iso));
    }
    // Countries that write a post-office box and no postcode.
    for (const char *iso : {"CI", "CM", "BF", "GA"})
      QVERIFY2(!Monde::DeCode(QString::fromLatin1(iso))->aDesCodesPostaux(), iso);
    QCOMPARE(Monde::DeCode(QStringLiteral("gb"))->code, QStringLiteral("GB"));
    QVERIFY(!Monde::DeCode(QStringLiteral("ZZ")));
  }

  void noms_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("iso");
    const std::pair<const char *, const char *> cas[] = {{"Côte d'Ivoire", "CI"},
                                                         {"COTE D IVOIRE", "CI"},
                                                         {"Ivory Coast", "CI"},
                                                         {"Sénégal", "SN"},
                                                         {"senegal", "SN"},
                                                         {"Royaume-Uni", "GB"},
                                                         {"Great Britain", "GB"},
                                                         {"Madagascar", "MG"},
                                                         {"Maroc", "MA"},
                                                         {"Algérie", "DZ"},
                                                         {"Japon", "JP"},
                                                         {"Irlande", "IE"},
                                                         {"Malte", "MT"},
                                                         {"Suède", "SE"},
                                                         {"RDC", "CD"},
                                                         {"Congo", "CG"},
                                                         {"FR", ""},
                                                         {"Atlantide", ""},
                                                         {"", ""}};
    for (const auto &[n, i] : cas)
      QTest::newRow(n[0] ? n : "vide") << QString::fromUtf8(n) << QString::fromLatin1(i);
  }
  void noms() {
    QFETCH(QString, nom);
    QTEST(Monde::CodeDuNom(nom), "iso");
  }

  // The countries whose shape a postcode has: a shape one country writes names it; four or
  // five figures name many.
  // A town of the list in any spelling people write it, and its country; another town none.
  void paysDeVille_data() {
    QTest::addColumn<QString>("ville");
    QTest::addColumn<QStringList>("pays");
    QTest::newRow("Oslo") << QStringLiteral("Oslo") << QStringList{QStringLiteral("NO")};
    QTest::newRow("capitales") << QStringLiteral("KØBENHAVN") << QStringList{QStringLiteral("DK")};
    QTest::newRow("en français") << QStringLiteral("Copenhague")
                                 << QStringList{QStringLiteral("DK")};
    QTest::newRow("sans accent") << QStringLiteral("malmo") << QStringList{QStringLiteral("SE")};
    QTest::newRow("Den Haag") << QStringLiteral("Den Haag") << QStringList{QStringLiteral("NL")};
    QTest::newRow("ville française") << QStringLiteral("Lyon") << QStringList();
    QTest::newRow("pays") << QStringLiteral("Norge") << QStringList();
  }
  void paysDeVille() {
    QFETCH(QString, ville);
    QTEST(Monde::PaysDeVille(ville), "pays");
  }
  // The countries' own names: "Norge", "Danmark", "Suomi".
  void nomsPropres() {
    QCOMPARE(Monde::CodeDuNom(QStringLiteral("Norge")), QStringLiteral("NO"));
    QCOMPARE(Monde::CodeDuNom(QStringLiteral("Danmark")), QStringLiteral("DK"));
    QCOMPARE(Monde::CodeDuNom(QStringLiteral("Suomi")), QStringLiteral("FI"));
  }

  void paysDuCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("contient");
    QTest::addColumn<int>("nombreMax");  // 0: any number
    auto l = [](const char *c, const QStringList &p, int n) {
      QTest::newRow(c) << QString::fromLatin1(c) << p << n;
    };
    l("75011", {"FR", "DE", "IT", "ES", "MA", "DZ", "SN"}, 0);
    l("1204", {"CH", "BE", "LU", "AT", "TN"}, 0);
    l("SW1A 2AA", {"GB"}, 1);
    l("SW1A2AA", {"GB"}, 1);
    l("D02 X285", {"IE"}, 1);
    l("VLT 1117", {"MT"}, 1);
    l("114 55", {"SE", "CZ", "SK", "GR"}, 0);
    l("100-0001", {"JP"}, 1);
    l("4000-447", {"PT"}, 1);
    l("00-514", {"PL"}, 1);
    l("H2X 1Y4", {"CA"}, 1);
    l("3015 LC", {"NL"}, 1);
    l("101", {"MG"}, 0);
    l("98000", {"MC", "FR"}, 0);
    l("12", {}, 0);
    l("RUE", {}, 0);
  }
  void paysDuCode() {
    QFETCH(QString, code);
    QFETCH(QStringList, contient);
    QFETCH(int, nombreMax);
    const QStringList pays = Monde::PaysDuCode(code);
    for (const QString &p : contient) {
      QVERIFY2(pays.contains(p), qPrintable(p + QStringLiteral(" : ") + pays.join(u',')));
      QVERIFY(Monde::CodeDuPays(code, p));
    }
    if (contient.isEmpty()) QVERIFY2(pays.isEmpty(), qPrintable(pays.join(u',')));
    if (nombreMax > 0) QVERIFY2(pays.size() <= nombreMax, qPrintable(pays.join(u',')));
  }

  // Postcodes in a line: where each stands, with its country's letters, none inside a longer
  // run of letters or figures (a phone number, a word).
  void codesDans_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("codes");    // as written
    QTest::addColumn<QStringList>("lettres");  // the letters before each
    QTest::addColumn<QString>("pays");         // the countries of the first, joined
    auto l = [](const char *t, const QStringList &c, const QStringList &le, const char *p) {
      QTest::newRow(t) << QString::fromUtf8(t) << c << le << QString::fromLatin1(p);
    };
    l("12 rue des Lilas, 75011 Paris", {"75011"}, {""}, "");
    l("Bahnhofstrasse 12, CH-8001 Zürich", {"8001"}, {"CH"}, "CH");
    l("D-80331 München", {"80331"}, {"D"}, "DE");
    l("LU 1611 Luxembourg", {"1611"}, {"LU"}, "LU");
    l("10 Downing Street, London SW1A 2AA", {"SW1A 2AA"}, {""}, "GB");
    l("Valletta VLT 1117", {"VLT 1117"}, {""}, "MT");
    l("Rua das Flores 8, 4000-447 Porto", {"4000-447"}, {""}, "PT");
    l("Antananarivo 101", {"101"}, {""}, "");
    l("Tél. 06 12 34 56 78", {}, {}, "");
    l("ABC12345", {}, {}, "");
    l("Montréal (Québec) H2X 1Y4, Canada", {"H2X 1Y4"}, {""}, "CA");
  }
  void codesDans() {
    QFETCH(QString, texte);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, lettres);
    QFETCH(QString, pays);
    const QList<Monde::CodeTrouve> trouves = Monde::CodesDans(texte);
    QStringList lus, lettresLues;
    for (const Monde::CodeTrouve &c : trouves) {
      lus << c.code;
      lettresLues << c.lettres;
      QCOMPARE(texte.mid(c.debut, c.fin - c.debut).endsWith(c.code), true);
      QVERIFY(texte.mid(c.debut, c.fin - c.debut).startsWith(c.lettres));
    }
    QCOMPARE(lus, codes);
    QCOMPARE(lettresLues, lettres);
    if (!pays.isEmpty()) QCOMPARE(trouves.first().pays.join(u','), pays);
  }
};

QTEST_GUILESS_MAIN(TstMonde)
#include "tst_monde.moc"

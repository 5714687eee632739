// A typed number is read by the program's one reader (ControleSaisie::LireNombre) on every
// path that takes one: the offer card's rate and duration, the company card's quick finance
// entry, the company filter's bounds, the finance window's amounts, the list import's number
// columns. Each path gives the reader's value, or refuses what it refuses.
#include <QtTest>

#include "companies/financesociete.h"
#include "companies/reglesfiltre.h"
#include "data/controlesaisie.h"
#include "data/schema.h"
#include "finance/reglesfinance.h"
#include "imports/repriselisteinterne.h"
#include "offers/offre.h"
#include "support/environnement.h"

class TstNombresTapes : public QObject {
  Q_OBJECT

 private slots:
  void chaqueChemin_data() {
    QTest::addColumn<QString>("texte");
    QTest::newRow("euros") << QStringLiteral("450 €");
    QTest::newRow("milliers et centimes en euros") << QStringLiteral("1 200,50 €");
    QTest::newRow("milliers à l'allemande") << QStringLiteral("1.234,56");
    QTest::newRow("code de la devise") << QStringLiteral("1 200 EUR");
    QTest::newRow("espace insécable") << QStringLiteral("12\u00A0500,75");
    QTest::newRow("k€") << QStringLiteral("45,5 K€");
    QTest::newRow("M€") << QStringLiteral("1,5 M€");
    QTest::newRow("point décimal") << QStringLiteral("2.5");
    QTest::newRow("négatif") << QStringLiteral("-3,25");
    QTest::newRow("mot") << QStringLiteral("beaucoup");
    QTest::newRow("texte autour") << QStringLiteral("45 000 € brut");
  }
  void chaqueChemin() {
    QFETCH(QString, texte);
    Support::Environnement env;
    const std::optional<double> un = ControleSaisie::LireNombre(texte);
    // The offer card.
    QCOMPARE(ModAO::LireNombre(texte), un);
    // The company card's quick finance entry.
    double montant = 0;
    QCOMPARE(FinanceSociete::LireMontant(texte, &montant), un.has_value());
    if (un) QCOMPARE(montant, *un);
    // The finance window's amounts.
    double lu = 0;
    QCOMPARE(ReglesFinance::LectureLocale(texte, &lu), un.has_value());
    if (un) QCOMPARE(lu, *un);
    // The list import's number columns (Free5, a number; CA, in thousands of euros).
    const Schema::Colonne *free5 =
        Schema::table(QStringLiteral("Societes"))->colonne(QStringLiteral("Free5"));
    QVERIFY(free5);
    QVariant v;
    QCOMPARE(RepriseListe::Interne::ValeurPour(*free5, texte, &v), un.has_value());
    if (un) QCOMPARE(v.toDouble(), *un);
    QCOMPARE(RepriseListe::Interne::LireChiffreAffaires(texte),
             ControleSaisie::LireMilliersEuros(texte, true));
    // The company filter's bounds: the number the text begins with, by the same reader.
    QCOMPARE(ReglesFiltre::NombreSaisi(texte), ControleSaisie::LireNombreEnTete(texte).value_or(0));
    if (un) QCOMPARE(ReglesFiltre::NombreSaisi(texte), *un);
  }
};

QTEST_MAIN(TstNombresTapes)
#include "tst_nombrestapes.moc"

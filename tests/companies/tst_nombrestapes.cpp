// A typed number is read by the program's one reader (Systeme::LireNombre,
// common/lecturenombres.h) on every path that takes one: the cards' check, the company card, the
// offer card's rate and duration, the company card's quick finance entry, the company filter's
// bounds (its turnover range and free condition in thousands of euros), the finance window's live totals, its save and its amounts, the dashboard's and
// reports' amounts, the list import's number columns. Each path gives the reader's value (whole,
// or the number a text begins with where a path takes one followed by words), or refuses what
// it refuses.
#include <QtTest>

#include "candidates/criterescv.h"
#include "common/conversions.h"
#include "common/lecturenombres.h"
#include "companies/financesociete.h"
#include "companies/reglesfiche.h"
#include "companies/reglesfiltre.h"
#include "data/controlesaisie.h"
#include "data/schema.h"
#include "finance/reglesfinance.h"
#include "imports/repriselisteinterne.h"
#include "offers/offre.h"
#include "reports/tableauregles.h"
#include "support/environnement.h"

class TstNombresTapes : public QObject {
  Q_OBJECT

 private slots:
  // `enregistre`: what the finance window's save stores (a text read whole, or a number followed
  // by words); it refuses the rest, named.
  void chaqueChemin_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("enregistre");
    QTest::newRow("euros") << QStringLiteral("450 €") << true;
    QTest::newRow("milliers et centimes en euros") << QStringLiteral("1 200,50 €") << true;
    QTest::newRow("milliers à l'allemande") << QStringLiteral("1.234,56") << true;
    QTest::newRow("milliers à l'anglaise") << QStringLiteral("1,234.56") << true;
    QTest::newRow("code de la devise") << QStringLiteral("1 200 EUR") << true;
    QTest::newRow("espace insécable") << QStringLiteral("12\u00A0500,75") << true;
    QTest::newRow("k€") << QStringLiteral("45,5 K€") << true;
    QTest::newRow("M€") << QStringLiteral("1,5 M€") << true;
    QTest::newRow("taux en pour cent") << QStringLiteral("12,5 %") << true;
    QTest::newRow("point décimal") << QStringLiteral("2.5") << true;
    QTest::newRow("négatif") << QStringLiteral("-3,25") << true;
    QTest::newRow("mot") << QStringLiteral("beaucoup") << false;
    QTest::newRow("texte autour") << QStringLiteral("45 000 € brut") << true;
    QTest::newRow("nombre suivi de mots") << QStringLiteral("2,5 jours") << true;
    QTest::newRow("chiffres après le nombre") << QStringLiteral("0.00100,50") << false;
    QTest::newRow("euros sans blanc") << QStringLiteral("2000 €") << true;
    QTest::newRow("euros à l'allemande") << QStringLiteral("2.000,00 €") << true;
    QTest::newRow("milliers sans unité") << QStringLiteral("2 000") << true;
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
    const std::optional<double> tete = ControleSaisie::LireNombreEnTete(texte);
    QCOMPARE(ReglesFiltre::NombreSaisi(texte), tete.value_or(0));
    if (un) QCOMPARE(ReglesFiltre::NombreSaisi(texte), *un);
    // The company filter's turnover, in thousands of euros as the company card stores it: its
    // range and its free condition read a bound alike ("2000 €" is 2, "2 000" is 2 000), and
    // the range shows a bound written in euros or with a unit as it was read ("2 k€"), a
    // figure that reads back to the same bound.
    if (un) {
      const std::optional<double> k = ControleSaisie::LireMilliersEuros(texte, false);
      QVERIFY(k);
      ReglesFiltre::Criteres plage, libre;
      plage.CA1 = texte;
      libre.ChampAv = QStringLiteral("CA");
      libre.CondAv = QStringLiteral("<");
      libre.ValeurAv = texte;
      const ReglesFiltre::Resultat rp = ReglesFiltre::Construire(plage);
      const ReglesFiltre::Resultat rl = ReglesFiltre::Construire(libre);
      QVERIFY(rp.message.isEmpty());
      QCOMPARE(rl.filtre.valeurs().value(0).toDouble(), *k);
      if (*k > 0) {
        QCOMPARE(rp.filtre.valeurs().value(0).toDouble(), *k);
        QCOMPARE(ReglesFiltre::MilliersSaisis(rp.ca1), *k);
        QCOMPARE(rp.ca1 == texte, *k == *un);
      }
    }
    // The one reader itself, below every folder, and the company card's.
    QCOMPARE(Systeme::LireNombre(texte), un);
    double fiche = 0;
    QCOMPARE(ReglesFiche::LireNombre(texte, &fiche), un.has_value());
    if (un) QCOMPARE(fiche, *un);
    // The paths that read an amount a text begins with (0 without one): the quick entry's
    // presence of an amount, the finance window's quantities and rates, its amounts and the
    // program's amount reading to the cent, the dashboard's and reports' amounts.
    const double valeur = tete.value_or(0);
    const double auCentime = std::nearbyint(valeur * 100) / 100;
    QCOMPARE(FinanceSociete::Presence(texte), valeur);
    QCOMPARE(ReglesFinance::ValeurNombre(texte), valeur);
    QCOMPARE(ReglesFinance::ValeurMontant(texte), auCentime);
    QCOMPARE(Systeme::ValeurMontant(texte), auCentime);
    QCOMPARE(ReglesTableau::ValeurMontant(texte), auCentime);
    // The candidate search's numbers (experience, age).
    QCOMPARE(CriteresRechercheCV::ValeurNumerique(texte), valeur);
    // The finance window's save stores a text it reads whole, or a number followed by words
    // alone; a figure after the number read is refused.
    QTEST(Systeme::NombreEnTeteSeul(texte), "enregistre");
  }
};

QTEST_MAIN(TstNombresTapes)
#include "tst_nombrestapes.moc"

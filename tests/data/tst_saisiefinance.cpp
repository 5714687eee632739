// The follow-up line of a finance document entered: the one text the company card's quick
// entry and the finance window both write (their own tests read it from the base).
#include <QtTest>

#include "data/saisiefinance.h"
#include "support/environnement.h"

class TstSaisieFinance : public QObject {
  Q_OBJECT

 private slots:
  void detail_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("ttc");
    QTest::addColumn<QString>("devise");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("euro du programme") << "Facture" << 4800.0 << "Eur"
                                       << "Saisie élément financier :\r\nFacture 4 800,00 € TTC";
    QTest::newRow("EUR") << "Devis" << 119.6 << "EUR"
                         << "Saisie élément financier :\r\nDevis 119,60 € TTC";
    QTest::newRow("avoir") << "Avoir" << -240.0 << "EUR"
                           << "Saisie élément financier :\r\nAvoir -240,00 € TTC";
    QTest::newRow("autre devise") << "Facture" << 1234567.891 << " CHF "
                                  << "Saisie élément financier :\r\nFacture 1 234 567,89 CHF TTC";
    QTest::newRow("sans devise") << "Facture" << 0.0 << ""
                                 << "Saisie élément financier :\r\nFacture 0,00 TTC";
  }
  void detail() {
    Support::Environnement env;
    QFETCH(QString, type);
    QFETCH(double, ttc);
    QFETCH(QString, devise);
    QFETCH(QString, attendu);
    QCOMPARE(SaisieFinance::Detail(type, ttc, devise), attendu);
  }
};

QTEST_MAIN(TstSaisieFinance)
#include "tst_saisiefinance.moc"

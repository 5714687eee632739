// The screen registry creates each screen once, on demand, and stands in a placeholder
// for a screen whose factory is not registered.
#include "common/ecrans.h"
#include "support/environnement.h"

#include <QtTest>

class TstEcrans : public QObject {
  Q_OBJECT
private slots:
  void uneSeuleInstanceCreeeAuPremierUsage() {
    int creations = 0;
    Ecrans::Enregistrer(QStringLiteral("FormEssai"), [&] {
      ++creations;
      return new QWidget;
    });
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEssai")));
    QWidget *a = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    QWidget *b = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    QCOMPARE(a, b);
    QCOMPARE(creations, 1);
    QCOMPARE(a->objectName(), QStringLiteral("FormEssai"));
    Ecrans::Decharger(QStringLiteral("FormEssai"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEssai")));
    Ecrans::Obtenir(QStringLiteral("FormEssai"));
    QCOMPARE(creations, 2);
    Ecrans::DechargerTout();
  }

  void substitutPourUnEcranNonConstruit() {
    QWidget *w = Ecrans::Obtenir(QStringLiteral("FormInconnu"));
    QVERIFY(w->property("substitut").toBool());
    QCOMPARE(w->windowTitle(), QStringLiteral("FormInconnu"));
    // A screen deleted elsewhere is no longer reported as loaded.
    delete w;
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormInconnu")));
    QVERIFY(!Ecrans::Charges().contains(QStringLiteral("FormInconnu")));
  }
};

QTEST_MAIN(TstEcrans)
#include "tst_ecrans.moc"

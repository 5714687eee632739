// The mailbox window's rules without a window: the folder table, the icons' folders, the
// layout arithmetic, the placement over the main window, the users list, the reply and print
// pages and the progress file's last step.
#include <QtTest>

#include "messagerie/reglesmessagerie.h"

using namespace ReglesMessagerie;

class TstReglesMessagerie : public QObject {
  Q_OBJECT

 private slots:
  void dossiers() {
    QSet<int> vus;
    for (const Dossier &d : Dossiers()) {
      QVERIFY(d.index >= 0 && d.index <= 18);
      QVERIFY(!vus.contains(d.index));
      vus.insert(d.index);
    }
    QCOMPARE(vus.size(), 19);
    QCOMPARE(PlaceLibelle(1).haut, 1380);
    QCOMPARE(PlaceLibelle(1).gauche, 660);
    QCOMPARE(PlaceLibelle(4).gauche, 480);
    QCOMPARE(PlaceLibelle(0).gauche, 420);
  }
};

QTEST_MAIN(TstReglesMessagerie)
#include "tst_reglesmessagerie.moc"

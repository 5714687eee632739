// The main window on a real X display: it exists on the server with its title "Tamsrow V5",
// its icon bar is drawn at the top with its pictures, and a screenshot is kept
// (bin/captures/principale.png).
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

#include "common/ecrans.h"
#include "common/principale.h"
#include "shell/basdepage.h"
#include "shell/fenetreprincipale.h"
#include "support/environnement.h"

class TstCapture : public QObject {
  Q_OBJECT

 private slots:
  void fenetreEtCapture() {
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "this test needs a real X display (xvfb-run)");
    Support::Environnement env;
    principale().Utilisateur = QStringLiteral("Jeanne Durand");

    FenetrePrincipale fenetre;
    fenetre.move(20, 20);
    fenetre.resize(1200, 800);
    fenetre.show();
    Ecrans::Obtenir(QStringLiteral("FormBasDePage"));
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    FormBasDePage::AfficherInfo(QStringLiteral("Prêt"));
    QTest::qWait(500);

    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Tamsrow V5"));

    // The X server knows a window of that title.
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    QVERIFY(xwininfo.waitForFinished(10000));
    const QString arbre = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    QVERIFY2(arbre.contains(QLatin1String("\"Tamsrow V5\"")), qPrintable(arbre.left(2000)));

    // The icon bar: at the top, its seven pictures loaded.
    QToolBar *barre = fenetre.barreOutils();
    QVERIFY(barre && barre->isVisible());
    QCOMPARE(barre->objectName(), QStringLiteral("Toolbar1"));
    QVERIFY(barre->geometry().top() <= 5);
    for (int n = 0; n < 7; ++n) {
      QVERIFY(fenetre.icone(n)->isVisible());
      QCOMPARE(fenetre.imageIcone(n), QStringLiteral("Menu%1.bmp").arg(n));
    }
    QCOMPARE(fenetre.libelle(0)->text(), QStringLiteral("Suivi commercial"));

    // The screenshot of the whole screen holds the drawn bar.
    QScreen *ecran = fenetre.screen();
    const QImage capture = ecran->grabWindow(0).toImage();
    QVERIFY(!capture.isNull());
    const QString dossier = QDir::current().filePath(QStringLiteral("captures"));
    QDir().mkpath(dossier);
    QVERIFY(capture.save(dossier + QStringLiteral("/principale.png")));

    const qreal ratio = capture.devicePixelRatio();
    auto couleur = [&](QWidget *w, QPoint p) {
      const QPoint g = w->mapToGlobal(p) - ecran->geometry().topLeft();
      return capture.pixelColor(int(g.x() * ratio), int(g.y() * ratio));
    };
    // Icon 0 is drawn on its blue picture; the band is dark blue; the work area is pale.
    const QColor icone = couleur(fenetre.icone(0), QPoint(4, 4));
    QVERIFY2(icone.blue() > icone.red() + 40, qPrintable(icone.name()));
    const QColor zone = couleur(fenetre.zoneEcrans(), fenetre.zoneEcrans()->rect().center());
    QVERIFY2(zone.red() > 200 && zone.blue() > 240, qPrintable(zone.name()));
    // The status strip is docked under the work area.
    QWidget *strip = Ecrans::SiCharge(QStringLiteral("FormBasDePage"));
    QVERIFY(strip && strip->isVisible());
    QVERIFY(strip->mapTo(&fenetre, QPoint(0, 0)).y() >
            fenetre.zoneEcrans()->mapTo(&fenetre, QPoint(0, 0)).y());
    const QColor fondStrip = couleur(strip, QPoint(4, 25));
    QCOMPARE(fondStrip, QColor(196, 212, 228));
  }
};

QTEST_MAIN(TstCapture)
#include "tst_capture.moc"

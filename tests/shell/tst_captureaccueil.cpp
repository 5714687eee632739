// The home screen on a real X display, over the main window: it lies in the work area at
// its place, its blue activity panel is drawn with the counts, and a screenshot is kept
// (bin/captures/accueil.png).
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QtTest>

#include "common/ecrans.h"
#include "common/principale.h"
#include "shell/fenetreprincipale.h"
#include "shell/formaccueil.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

class TstCaptureAccueil : public QObject {
  Q_OBJECT

 private slots:
  void accueilEtCapture() {
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "this test needs a real X display (xvfb-run)");
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne Durand");
    p.NbSoc = QStringLiteral("25");
    p.EcranEnCours = QStringLiteral("4");
    Modes::operations().BaseAvecCV = [] { return true; };
    Shell::LierOuverture();

    FenetrePrincipale fenetre;
    fenetre.move(10, 10);
    fenetre.resize(1400, 900);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *accueil =
        qobject_cast<FormAccueil *>(fenetre.AmenerDevant(QStringLiteral("FormAccueil")));
    QVERIFY(accueil);
    // The screen fades in on a timer; a busy machine takes longer than the nominal time.
    QTRY_VERIFY_WITH_TIMEOUT(!accueil->fonduEnCours(), 20000);
    QTest::qWait(300);

    QVERIFY(accueil->isVisible());
    QVERIFY(fenetre.zoneEcrans()->isAncestorOf(accueil));
    QVERIFY(!accueil->navigateurVisible());
    QCOMPARE(accueil->Label6->text(),
             QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
    QCOMPARE(
        accueil->Label2->text(),
        QStringLiteral("0 nouvelles candidatures reçues/intégrées durant les 5 derniers jours."));
    // Size: the main window's divided by 1.8, within the bounds.
    const QSize t = FormAccueil::TailleBornee(
        QSize(int(fenetre.largeurTwips() / 1.8), int(fenetre.hauteurTwips() / 1.8)),
        QSize(fenetre.largeurTwips(), fenetre.hauteurTwips()));
    QVERIFY2(qAbs(accueil->width() * 15 - t.width()) <= 30,
             qPrintable(QStringLiteral("%1 %2 %3")
                            .arg(accueil->width() * 15)
                            .arg(t.width())
                            .arg(fenetre.width())));

    QScreen *ecran = fenetre.screen();
    const QImage capture = ecran->grabWindow(0).toImage();
    QVERIFY(!capture.isNull());
    const QString dossier = QDir::current().filePath(QStringLiteral("captures"));
    QDir().mkpath(dossier);
    QVERIFY(capture.save(dossier + QStringLiteral("/accueil.png")));
    const qreal ratio = capture.devicePixelRatio();
    auto couleur = [&](QWidget *w, QPoint pt) {
      const QPoint g = w->mapToGlobal(pt) - ecran->geometry().topLeft();
      return capture.pixelColor(int(g.x() * ratio), int(g.y() * ratio));
    };
    // The inner panel is blue, the window around it white-ish, the weather picture drawn.
    const QColor panneau = couleur(
        accueil->Frame1, QPoint(accueil->Frame1->width() - 5, accueil->Frame1->height() - 5));
    QVERIFY2(panneau.blue() > panneau.red() + 40, qPrintable(panneau.name()));
    const QColor bord = couleur(accueil, QPoint(8, accueil->height() / 2));
    QVERIFY2(bord.red() > 200 && bord.green() > 200, qPrintable(bord.name()));
    QVERIFY(!accueil->ImageMeteoLabel->pixmap().isNull());
    Ecrans::DechargerTout();
  }
};

QTEST_MAIN(TstCaptureAccueil)
#include "tst_captureaccueil.moc"

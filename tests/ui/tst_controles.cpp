// The common window controls: the button's two modes and forced heights, its fade, its
// click on every release; the blue panel's events; the layouts of the two other panels.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "support/environnement.h"
#include "ui/controles.h"

namespace {

QPoint milieuLegende(const BoutonZel &b) {
  return b.zoneLegende().center();
}

}  // namespace

class TstControles : public QObject {
  Q_OBJECT
 private slots:
  void modeEtHauteurDuBouton_data() {
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<bool>("glyphe");
    QTest::addColumn<int>("hauteur");  // pixels: 300 or 615 twips
    QTest::newRow("4") << QStringLiteral("4") << true << 20 + 21;
    QTest::newRow("n minuscule") << QStringLiteral("n") << true << 41;
    QTest::newRow("plus") << QStringLiteral("+") << false << 20;
    QTest::newRow("inferieur") << QStringLiteral("<") << false << 20;
    QTest::newRow("N") << QStringLiteral("N") << false << 20;
    QTest::newRow("S") << QStringLiteral("S") << false << 20;
    QTest::newRow("OK") << QStringLiteral("OK") << false << 20;
    QTest::newRow("vide") << QString() << false << 20;
  }
  void modeEtHauteurDuBouton() {
    QFETCH(QString, libelle);
    QFETCH(bool, glyphe);
    QFETCH(int, hauteur);
    QWidget ecran;
    ecran.show();
    auto *b = new BoutonZel(libelle, &ecran);
    b->show();
    QCOMPARE(BoutonZel::EstGlyphe(libelle), glyphe);
    // Whatever height the screen gives, the button keeps its mode's height.
    b->setGeometry(10, 10, 120, 1000 / 15);
    QCOMPARE(b->modeGlyphe(), glyphe);
    QCOMPARE(b->height(), hauteur);
    QCOMPARE(b->width(), 120);
    QCOMPARE(b->hautLegendeTwips(), glyphe ? 90 : 45);
    if (glyphe) QVERIFY(BoutonZel::Symbole(libelle) != libelle);
  }

  // A caption wider than its button is drawn smaller, whole, down to a least size.
  void legendeAjustee_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("reduite");
    QTest::newRow("large") << 120 << false;
    QTest::newRow("etroit") << 54 << true;
    QTest::newRow("trop etroit") << 30 << true;
  }
  void legendeAjustee() {
    QFETCH(int, largeur);
    QFETCH(bool, reduite);
    QWidget ecran;
    ecran.show();
    auto *b = new BoutonZel(QStringLiteral("Documents"), &ecran);
    b->show();
    b->resize(largeur, 20);
    const QFont f = b->policeLegende();
    QCOMPARE(f.pointSizeF() < 8.25, reduite);
    QVERIFY(f.pointSizeF() >= 6.75);
    const int besoin = QFontMetrics(f).horizontalAdvance(b->Libelle());
    if (f.pointSizeF() > 6.75) QVERIFY(besoin <= b->zoneLegende().width() - 1);
  }

  void nouveauLibelleModeAuRedimensionnementSuivant() {
    QWidget ecran;
    ecran.show();
    auto *b = new BoutonZel(QStringLiteral("Valider"), &ecran);
    b->show();
    b->resize(100, 20);
    QCOMPARE(b->height(), 20);
    b->setLibelle(QStringLiteral("4"));
    QCOMPARE(b->Libelle(), QStringLiteral("4"));
    QVERIFY(!b->modeGlyphe());  // not before the next resize
    QCOMPARE(b->height(), 20);
    b->resize(110, 20);
    QVERIFY(b->modeGlyphe());
    QCOMPARE(b->height(), 41);
    b->setLibelle(QStringLiteral("Fermer"));
    b->resize(100, 41);
    QVERIFY(!b->modeGlyphe());
    QCOMPARE(b->height(), 20);
    QCOMPARE(b->hautLegendeTwips(), 45);
  }

  void fonduOrangeVersBleuEnTroisPas() {
    QWidget ecran;
    auto *b = new BoutonZel(QStringLiteral("Ok"), &ecran);
    b->setGeometry(0, 0, 100, 20);
    QVERIFY(!b->fonduActif());
    ecran.show();
    QVERIFY(b->fonduActif());
    QCOMPARE(b->intervalleFondu(), 200);
    QCOMPARE(b->fond(), BoutonZel::Fond::Bleu);
    // Outside the caption (the left margin) nothing happens.
    QTest::mouseMove(b, QPoint(0, 10));
    QCOMPARE(b->fond(), BoutonZel::Fond::Bleu);
    QTest::mouseMove(b, milieuLegende(*b));
    QCOMPARE(b->fond(), BoutonZel::Fond::Orange);
    b->avancerFondu();
    QCOMPARE(b->fond(), BoutonZel::Fond::BleuOO);
    // A new pass over the caption goes back to orange at any step.
    QTest::mouseMove(b, milieuLegende(*b) + QPoint(1, 0));
    QCOMPARE(b->fond(), BoutonZel::Fond::Orange);
    b->avancerFondu();
    b->avancerFondu();
    QCOMPARE(b->fond(), BoutonZel::Fond::Bleuo);
    b->avancerFondu();
    QCOMPARE(b->fond(), BoutonZel::Fond::Bleu);
    b->avancerFondu();
    QCOMPARE(b->fond(), BoutonZel::Fond::Bleu);
  }

  void clicAChaqueRelachement() {
    QWidget ecran;
    auto *b = new BoutonZel(QStringLiteral("Valider"), &ecran);
    b->setGeometry(0, 0, 100, 20);
    ecran.show();
    QSignalSpy clics(b, &BoutonZel::Click);
    bool presseePendantLeClic = false;
    int hautPendantLeClic = 0;
    connect(b, &BoutonZel::Click, this, [&] {
      presseePendantLeClic = b->legendePressee();
      hautPendantLeClic = b->hautLegendeTwips();
    });
    QTest::mousePress(b, Qt::LeftButton, {}, milieuLegende(*b));
    QCOMPARE(b->hautLegendeTwips(), 60);  // the text moves down while pressed
    QCOMPARE(b->fond(), BoutonZel::Fond::Orange);
    QCOMPARE(clics.count(), 0);
    // Released anywhere, even off the button.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(clics.count(), 1);
    QVERIFY(presseePendantLeClic);
    QCOMPARE(hautPendantLeClic, 45);
    QVERIFY(!b->legendePressee());
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);

    // A double-click (press, release, double-click, release) raises it twice.
    QTest::mouseClick(b, Qt::LeftButton, {}, milieuLegende(*b));
    QTest::mouseDClick(b, Qt::LeftButton, {}, milieuLegende(*b));
    QTest::mouseRelease(b, Qt::LeftButton, {}, milieuLegende(*b));
    QCOMPARE(clics.count(), 3);
    QTest::mouseClick(b, Qt::RightButton, {}, milieuLegende(*b));
    QCOMPARE(clics.count(), 4);
    // Pressing outside the caption raises nothing.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(0, 10));
    QCOMPARE(clics.count(), 4);
  }

  void glypheNeBougePasAuClic() {
    QWidget ecran;
    auto *b = new BoutonZel(QStringLiteral("4"), &ecran);
    b->setGeometry(0, 0, 60, 41);
    ecran.show();
    QSignalSpy clics(b, &BoutonZel::Click);
    QTest::mousePress(b, Qt::LeftButton, {}, milieuLegende(*b));
    QCOMPARE(b->hautLegendeTwips(), 90);
    QTest::mouseRelease(b, Qt::LeftButton, {}, milieuLegende(*b));
    QCOMPARE(b->hautLegendeTwips(), 90);
    QCOMPARE(clics.count(), 1);
  }

  // A handler that destroys the screen of its own button must not crash the button.
  void gestionnaireQuiDetruitLEcran() {
    auto *ecran = new QWidget;
    auto *b = new BoutonZel(QStringLiteral("Fermer"), ecran);
    b->setGeometry(0, 0, 100, 20);
    ecran->show();
    QPointer<QWidget> garde(ecran);
    connect(b, &BoutonZel::Click, ecran, [ecran] { delete ecran; });
    QTest::mouseClick(b, Qt::LeftButton, {}, milieuLegende(*b));
    QVERIFY(!garde);
  }

  void cadreBleuSurfaceSeulement() {
    QWidget ecran;
    auto *c = new CadreBleu(QStringLiteral("Contacts"), &ecran);
    c->setGeometry(0, 0, 300, 200);
    ecran.show();
    QCOMPARE(c->Text(), QStringLiteral("Contacts"));
    c->setText(QStringLiteral("Actions"));
    QCOMPARE(c->Text(), QStringLiteral("Actions"));
    QSignalSpy clics(c, &CadreBleu::Click);
    QSignalSpy mouvements(c, &CadreBleu::MouseMouve);

    const QRect fond = c->zoneFond();
    QCOMPARE(fond.topLeft(), QPoint(2, 2));  // 30 twips
    QCOMPARE(fond.size(), QSize(295, 195));  // W - 80 and H - 80 twips
    QCOMPARE(c->zoneDecoration().right(), fond.right());
    QCOMPARE(c->zoneDecoration().width(), 12);

    // On the title label, the decoration or the margin: nothing.
    QTest::mouseClick(c, Qt::LeftButton, {}, c->zoneTitre().center());
    QTest::mouseClick(c, Qt::LeftButton, {}, c->zoneDecoration().center());
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseMove(c, c->zoneTitre().center());
    QCOMPARE(clics.count(), 0);
    QCOMPARE(mouvements.count(), 0);

    // On the surface: a move in twips from the surface's corner, then the click.
    const QPoint p = fond.topLeft() + QPoint(10, 40);
    QTest::mouseMove(c, p);
    QCOMPARE(mouvements.count(), 1);
    QCOMPARE(mouvements.at(0).at(2).toFloat(), 150.0f);
    QCOMPARE(mouvements.at(0).at(3).toFloat(), 600.0f);
    QTest::mouseClick(c, Qt::LeftButton, Qt::ShiftModifier, p);
    QCOMPARE(clics.count(), 1);
  }

  void nouveauCadreHauteurDuCorps() {
    QWidget ecran;
    ecran.show();
    auto *c = new NouveauCadre(&ecran);
    c->show();
    c->resize(200, 100);  // 1500 twips
    QCOMPARE(c->hauteurFondTwips(), 1500 - 255 - 45);
    QCOMPARE(c->zoneFond().top(), 17);
    QCOMPARE(c->zoneFond().width(), 200 - 5);
    QCOMPARE(c->zoneEntete(), QRect(2, 1, 195, 21));
    // 250 twips high: 250 - 255 - 45 is not positive, the body keeps its height.
    c->resize(200, 250 / 15 + 1);
    QCOMPARE(c->hauteurFondTwips(), 1200);
  }

  void cadreBlancCoinsDansLesCoins_data() {
    QTest::addColumn<QSize>("taille");
    QTest::newRow("petit") << QSize(40, 30);
    QTest::newRow("grand") << QSize(400, 300);
  }
  void cadreBlancCoinsDansLesCoins() {
    QFETCH(QSize, taille);
    QWidget ecran;
    ecran.show();
    auto *c = new CadreBlanc(&ecran);
    c->show();
    c->resize(taille);
    const int w = taille.width() * 15, h = taille.height() * 15;
    QCOMPARE(c->piece(CadreBlanc::CoinHG).topLeft(), QPoint(-15, 0));
    QCOMPARE(c->piece(CadreBlanc::CoinHD).right() + 1, w);
    QCOMPARE(c->piece(CadreBlanc::CoinBD).topLeft(), QPoint(w - 285, h - 240 + 15));
    QCOMPARE(c->piece(CadreBlanc::CoinBG).top(), h - 240 + 15);
    QCOMPARE(c->piece(CadreBlanc::BordBas).top(), h - 240 + 15);
    QCOMPARE(c->piece(CadreBlanc::BordBas).width(), w);
    QCOMPARE(c->piece(CadreBlanc::BordDroit).height(), h + 15);
    QCOMPARE(c->piece(CadreBlanc::BordGauche).height(), h);
    QCOMPARE(c->piece(CadreBlanc::BordHaut).width(), w);
  }

  // The white panel takes no input itself, and the controls laid inside it keep theirs: a
  // click on the panel goes on to the screen, one on a box inside it reaches the box.
  void cadreBlancSansEntreeMaisEnfantsActifs() {
    struct Ecran : QWidget {
      int clics = 0;
      void mousePressEvent(QMouseEvent *) override { ++clics; }
    } ecran;
    ecran.resize(400, 300);
    auto *c = new CadreBlanc(&ecran);
    c->setGeometry(10, 10, 300, 200);
    auto *saisie = new QLineEdit(c);
    saisie->setGeometry(20, 20, 150, 24);
    ecran.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ecran));
    QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    QVERIFY(saisie->isEnabled());
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(250, 150));
    QCOMPARE(ecran.clics, 1);
    QVERIFY(!c->hasFocus());
    QTest::mouseClick(saisie, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(ecran.clics, 1);
    QVERIFY(saisie->hasFocus());
    QTest::keyClicks(saisie, QStringLiteral("ftp"));
    QCOMPARE(saisie->text(), QStringLiteral("ftp"));
  }

  // Every control paints at odd sizes without trouble.
  void dessin() {
    QWidget ecran;
    ecran.resize(500, 400);
    auto *b = new BoutonZel(QStringLiteral("Ok"), &ecran);
    auto *g = new BoutonZel(QStringLiteral("r"), &ecran);
    auto *c = new CadreBleu(QStringLiteral("Titre"), &ecran);
    auto *n = new NouveauCadre(&ecran);
    auto *w = new CadreBlanc(&ecran);
    b->setGeometry(0, 0, 3, 20);
    g->setGeometry(0, 50, 60, 41);
    c->setGeometry(0, 100, 4, 4);
    n->setGeometry(100, 100, 200, 10);
    w->setGeometry(300, 100, 2, 2);
    const QImage image = ecran.grab().toImage();
    QVERIFY(!image.isNull());
    // The button's left cap is the blue of its border.
    const QImage bouton = b->grab().toImage();
    QCOMPARE(QColor(bouton.pixel(0, 10)), QColor(0x52, 0x7B, 0xCB));
  }
};

QTEST_MAIN(TstControles)
#include "tst_controles.moc"

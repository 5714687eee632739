// The agenda box: its colour letters, its layout by size, its number and text, and the mouse
// it relays from its two inner elements.
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "agenda/cadreevt.h"
#include "support/environnement.h"
#include "support/data/photo.h"

namespace {

void dimensionner(CadreEvt &c, int largeurTwips, int hauteurTwips) {
  c.resize(largeurTwips / 15, hauteurTwips / 15);
  QCoreApplication::sendPostedEvents();
  QTest::qWait(0);
}

}  // namespace

class TstCadreEvt : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // Letters written one after the other, and the look they leave.
  void couleurs_data() {
    QTest::addColumn<QStringList>("lettres");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QColor>("texte");
    const QColor gris(0x40, 0x40, 0x40), rouge(144, 16, 16);
    QTest::newRow("R") << QStringList{"R"} << "CadreRouge.png" << rouge;
    QTest::newRow("r comme R") << QStringList{"r"} << "CadreRouge.png" << rouge;
    QTest::newRow("V") << QStringList{"V"} << "CadreVert.png" << QColor(16, 144, 16);
    QTest::newRow("B") << QStringList{"B"} << "CadreBleu.png" << QColor(16, 16, 144);
    QTest::newRow("J") << QStringList{"j"} << "CadreJaune.png" << QColor(96, 96, 16);
    QTest::newRow("Z à la création") << QStringList{"Z"} << "" << gris;
    QTest::newRow("R puis Z") << QStringList{"R", "Z"} << "CadreRouge.png" << rouge;
    QTest::newRow("deux lettres") << QStringList{"RV"} << "" << gris;
    QTest::newRow("vide") << QStringList{""} << "" << gris;
  }
  void couleurs() {
    QFETCH(QStringList, lettres);
    QFETCH(QString, image);
    QFETCH(QColor, texte);
    CadreEvt c;
    QCOMPARE(c.couleurBordure(), QColor(0x80, 0x80, 0x80));
    c.setText(QStringLiteral("Texte"));
    c.setData(12);
    for (const QString &l : lettres) c.setBackColor(l);
    QCOMPARE(c.image(), image);
    QCOMPARE(c.couleurTexte(), texte);
    QCOMPARE(c.Label1()->palette().color(QPalette::WindowText), texte);
    // The border always follows the text colour; the text and the number stay.
    QCOMPARE(c.couleurBordure(), texte);
    QCOMPARE(c.lettre(), lettres.last());
    QCOMPARE(c.Text(), QStringLiteral("Texte"));
    QCOMPARE(c.Data(), 12);
    QVERIFY(!c.Imagefond()->pixmap().isNull());
  }

  void nombreEtTexte() {
    CadreEvt c;
    QCOMPARE(c.Data(), 0);
    c.setBackColor(QStringLiteral("V"));
    c.setText(QStringLiteral("Dupont - Réunion"));
    c.setData(4242);
    QCOMPARE(c.Text(), QStringLiteral("Dupont - Réunion"));
    QCOMPARE(c.Data(), 4242);
    QCOMPARE(c.image(), QStringLiteral("CadreVert.png"));
  }

  // The label takes one line below 500 twips of height, two from 500; a box narrower than
  // 101 twips keeps the label's width.
  void disposition_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QRect>("fond");
    QTest::newRow("une ligne") << 1500 << 495 << QRect(60, 15, 1395, 180)
                               << QRect(30, 30, 1470, 465);
    QTest::newRow("deux lignes") << 1500 << 510 << QRect(60, 15, 1395, 390)
                                 << QRect(30, 30, 1470, 480);
    QTest::newRow("étroit") << 90 << 600 << QRect(60, 15, 1395, 390) << QRect(30, 30, 60, 570);
  }
  void disposition() {
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    QFETCH(QRect, label);
    QFETCH(QRect, fond);
    CadreEvt c;
    c.show();
    dimensionner(c, 1500, 600);
    dimensionner(c, largeur, hauteur);
    QCOMPARE(c.placeLabel(), label);
    QCOMPARE(c.placeFond(), fond);
  }

  // The label never grows with its text: what does not fit ends in "…", the shown lines fit
  // the label, and the whole text stays the box's text and its tooltip.
  void texteCoupe_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("coupe");
    QTest::newRow("lignes au-delà de la hauteur")
        << 1500 << 300 << QStringLiteral("Une ligne\nune autre\nencore une\net une dernière")
        << true;
    QTest::newRow("nom long sur une ligne")
        << 1500 << 300 << QStringLiteral("ETABLISSEMENTS DUPONT ET FILS - Rendez-vous") << true;
    QTest::newRow("nom long sur deux lignes")
        << 1500 << 900
        << QStringLiteral(
               "ETABLISSEMENTS DUPONT ET FILS RÉUNIS - Rendez-vous / Entretien "
               "avec le directeur des achats")
        << true;
    QTest::newRow("court") << 2940 << 900 << QStringLiteral("Alpha - Divers") << false;
  }
  void texteCoupe() {
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    QFETCH(QString, texte);
    QFETCH(bool, coupe);
    CadreEvt c;
    c.show();
    dimensionner(c, largeur, hauteur);
    c.setText(texte);
    QLabel *l = c.Label1();
    QCOMPARE(c.Text(), texte);
    QCOMPARE(l->text().endsWith(QStringLiteral("…")), coupe);
    QCOMPARE(l->toolTip(), coupe ? texte : QString());
    QVERIFY2(l->sizeHint().height() <= l->height() + 1,
             qPrintable(QStringLiteral("%1 > %2").arg(l->sizeHint().height()).arg(l->height())));
    for (const QString &ligne : l->text().split(QLatin1Char('\n')))
      QVERIFY2(l->fontMetrics().horizontalAdvance(ligne) <= l->width(), qPrintable(ligne));
    Support::photo(&c, QStringLiteral("cadreevt-") +
                           QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
  }

  // The four events, with the arguments of the inner element that got the mouse.
  void souris() {
    CadreEvt c;
    c.show();
    dimensionner(c, 1500, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    QSignalSpy bas(&c, &CadreEvt::MouseDown), haut(&c, &CadreEvt::MouseUp),
        double_(&c, &CadreEvt::DblClick), mouve(&c, &CadreEvt::MouseMouve);
    // One point of the box (pixels from its corner), pressed on the text then on the picture.
    const QPoint point(20, 10);
    QTest::mousePress(c.Label1(), Qt::LeftButton, Qt::ShiftModifier, point - c.Label1()->pos());
    QTest::mouseRelease(c.Label1(), Qt::LeftButton, {}, point - c.Label1()->pos());
    c.Label1()->hide();  // the picture under the text gets the next press
    QTest::mousePress(c.Imagefond(), Qt::RightButton, Qt::ControlModifier,
                      point - c.Imagefond()->pos());
    QCOMPARE(bas.size(), 2);
    QCOMPARE(bas.at(0).at(0).toInt(), 1);
    QCOMPARE(bas.at(0).at(1).toInt(), 1);
    QCOMPARE(bas.at(1).at(0).toInt(), 2);
    QCOMPARE(bas.at(1).at(1).toInt(), 2);
    const float xTexte = bas.at(0).at(2).toFloat(), yTexte = bas.at(0).at(3).toFloat();
    const float xFond = bas.at(1).at(2).toFloat(), yFond = bas.at(1).at(3).toFloat();
    QCOMPARE(xTexte, float((20 - 4) * 15));
    QCOMPARE(xTexte - xFond, -30.0f);
    QCOMPARE(yTexte - yFond, 15.0f);
    QCOMPARE(haut.size(), 1);
    QCOMPARE(haut.at(0).at(0).toInt(), 1);
    QMouseEvent mouvement(QEvent::MouseMove, QPointF(30, 12),
                          c.Imagefond()->mapToGlobal(QPointF(30, 12)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(c.Imagefond(), &mouvement);
    QVERIFY(!mouve.isEmpty());
    QCOMPARE(mouve.last().at(2).toFloat(), float(30 * 15));
    QCOMPARE(mouve.last().at(3).toFloat(), float(12 * 15));
    QTest::mouseDClick(c.Imagefond(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(double_.size(), 1);
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

QTEST_MAIN(TstCadreEvt)
#include "tst_cadreevt.moc"

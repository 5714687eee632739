// Pre-filled values replaced by typing: a field holding a number or a date selects its text
// when it gains the focus, by the mouse as by the keyboard, so that typing replaces it; a
// field holding words keeps the cursor where the user clicked; a read-only field and a
// password are left alone; a spin box and a date box behave the same way.
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/selectionfocus.h"

class TstSelectionFocus : public QObject {
  Q_OBJECT

  QWidget *m_fenetre = nullptr;
  QLineEdit *m_autre = nullptr;

  QLineEdit *champ(const QString &texte) {
    auto *e = new QLineEdit(texte, m_fenetre);
    m_fenetre->layout()->addWidget(e);
    e->show();
    return e;
  }

 private slots:
  void initTestCase() { SelectionAuFocus::Installer(); }
  void init() {
    m_fenetre = new QWidget;
    new QVBoxLayout(m_fenetre);
    m_autre = champ(QStringLiteral("départ"));
    m_fenetre->resize(300, 300);
    m_fenetre->show();
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre));
    m_autre->setFocus();
  }
  void cleanup() { delete m_fenetre; }

  void estValeur_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valeur");
    for (const char *v :
         {"1", "0.00", "6 000,00", "6 000,00 €", "19,6 %", "-3", " 12 ", "16/03/2026",
          "16/03/2026 14:30", "1/4/26", "2026-03-16", "14:30", "14h30", ",5"})
      QTest::newRow(v) << QString::fromUtf8(v) << true;
    for (const char *t :
         {"", "Durand", "12 rue des Lilas", "Audit de recrutement", "A réception", "F-2026-0001",
          "06 12 34 56 78", "+33 4 78 12 34 56", "1,2,3", "EUR", "12 3456"})
      QTest::newRow(t) << QString::fromUtf8(t) << false;
  }
  void estValeur() {
    QFETCH(QString, texte);
    QFETCH(bool, valeur);
    QCOMPARE(SelectionAuFocus::EstValeur(texte), valeur);
  }

  // Clicked or tabbed into, then typed: what the field ends with.
  void frappe_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<bool>("souris");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("apres");
    QTest::newRow("quantité cliquée") << "1" << true << "1"
                                      << "1";
    QTest::newRow("prix cliqué") << "0.00" << true << "6000"
                                 << "6000";
    QTest::newRow("prix par tabulation") << "0.00" << false << "6000"
                                         << "6000";
    QTest::newRow("date cliquée") << "16/03/2026" << true << "17/03/2026"
                                  << "17/03/2026";
    QTest::newRow("nom cliqué au bout") << "Durand" << true << "x"
                                        << "Durandx";
  }
  void frappe() {
    QFETCH(QString, avant);
    QFETCH(bool, souris);
    QFETCH(QString, tape);
    QFETCH(QString, apres);
    QLineEdit *e = champ(avant);
    QCoreApplication::processEvents();
    if (souris) {
      // Clicked right of the text: the cursor would land at its end.
      QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    } else {
      QTest::keyClick(m_autre, Qt::Key_Tab);
    }
    QTRY_VERIFY(e->hasFocus());
    QCoreApplication::processEvents();
    QTest::keyClicks(e, tape);
    QCOMPARE(e->text(), apres);
  }

  // A read-only field and a password keep their text unselected.
  void laissesTranquilles() {
    QLineEdit *lecture = champ(QStringLiteral("12"));
    lecture->setReadOnly(true);
    QLineEdit *secret = champ(QStringLiteral("1234"));
    secret->setEchoMode(QLineEdit::Password);
    for (QLineEdit *e : {lecture, secret}) {
      QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
      QTRY_VERIFY(e->hasFocus());
      QCoreApplication::processEvents();
      QVERIFY(!e->hasSelectedText());
    }
  }

  void boites() {
    auto *nombre = new QSpinBox(m_fenetre);
    nombre->setValue(1);
    auto *jour = new QDateEdit(QDate(2026, 3, 16), m_fenetre);
    m_fenetre->layout()->addWidget(nombre);
    m_fenetre->layout()->addWidget(jour);
    nombre->show();
    jour->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(nombre, Qt::LeftButton, {}, QPoint(8, nombre->height() / 2));
    QTRY_VERIFY(nombre->hasFocus());
    QCoreApplication::processEvents();
    QTest::keyClicks(nombre, QStringLiteral("3"));
    QCOMPARE(nombre->value(), 3);
  }
};

QTEST_MAIN(TstSelectionFocus)
#include "tst_selectionfocus.moc"

// Pre-filled values replaced by typing: a field holding a number or a date selects its text
// when it gains the focus, by the mouse as by the keyboard, so that typing replaces it; a
// field holding words keeps the cursor where the user clicked; a read-only field and a
// password are left alone; a spin box, an amount box, a date or hour box and a list that
// takes typing behave the same way.
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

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

  // Clicked while still empty, then given a value by the program (a line's default filled by
  // a pass that runs after the click), then typed.
  void valeurDonneeApres_data() {
    QTest::addColumn<QString>("tapeAvant");
    QTest::addColumn<QString>("donnee");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("apres");
    QTest::newRow("prix donné après le clic") << ""
                                              << "0.00"
                                              << "100,50"
                                              << "100,50";
    QTest::newRow("quantité donnée après le clic") << ""
                                                   << "1"
                                                   << "2"
                                                   << "2";
    QTest::newRow("mot donné après le clic") << ""
                                             << "Durand"
                                             << "x"
                                             << "Durandx";
    QTest::newRow("chiffres tapés dans le vide") << "1"
                                                 << ""
                                                 << "2"
                                                 << "12";
    QTest::newRow("tapé puis donné") << "3"
                                     << "4"
                                     << "5"
                                     << "45";
  }
  void valeurDonneeApres() {
    QFETCH(QString, tapeAvant);
    QFETCH(QString, donnee);
    QFETCH(QString, tape);
    QFETCH(QString, apres);
    QLineEdit *e = champ(QString());
    QCoreApplication::processEvents();
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    QTRY_VERIFY(e->hasFocus());
    QCoreApplication::processEvents();
    QTest::keyClicks(e, tapeAvant);
    if (!donnee.isEmpty()) e->setText(donnee);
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

  // Every kind of box that holds a value, clicked then typed over: the keys replace the value.
  void boites_data() {
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("nombre") << "nombre"
                            << "3"
                            << "3";
    QTest::newRow("montant") << "montant"
                             << "4799,5"
                             << "4799.5";
    QTest::newRow("date") << "date"
                          << "05/01/2027"
                          << "05/01/2027";
    QTest::newRow("date en chiffres") << "date"
                                      << "05012027"
                                      << "05/01/2027";
    QTest::newRow("date courte") << "date"
                                 << "5/1/2027"
                                 << "05/01/2027";
    QTest::newRow("heure") << "heure"
                           << "09:15"
                           << "09:15";
    QTest::newRow("liste modifiable") << "liste"
                                      << "42"
                                      << "42";
  }
  void boites() {
    QFETCH(QString, genre);
    QFETCH(QString, tape);
    QFETCH(QString, attendu);
    QWidget *boite = nullptr;
    std::function<QString()> lire;
    if (genre == QLatin1String("nombre")) {
      auto *b = new QSpinBox(m_fenetre);
      b->setValue(1);
      lire = [b] { return QString::number(b->value()); };
      boite = b;
    } else if (genre == QLatin1String("montant")) {
      auto *b = new QDoubleSpinBox(m_fenetre);
      b->setLocale(QLocale(QLocale::French, QLocale::France));
      b->setGroupSeparatorShown(true);
      b->setMaximum(1e9);
      b->setValue(1500);
      lire = [b] { return QString::number(b->value()); };
      boite = b;
    } else if (genre == QLatin1String("date")) {
      auto *b = new QDateEdit(QDate(2026, 3, 16), m_fenetre);
      b->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
      lire = [b] { return b->date().toString(QStringLiteral("dd/MM/yyyy")); };
      boite = b;
    } else if (genre == QLatin1String("heure")) {
      auto *b = new QTimeEdit(QTime(14, 30), m_fenetre);
      b->setDisplayFormat(QStringLiteral("HH:mm"));
      lire = [b] { return b->time().toString(QStringLiteral("HH:mm")); };
      boite = b;
    } else {
      auto *b = new QComboBox(m_fenetre);
      b->setEditable(true);
      b->addItems({QStringLiteral("25"), QStringLiteral("50")});
      lire = [b] { return b->currentText(); };
      boite = b;
    }
    m_fenetre->layout()->addWidget(boite);
    boite->show();
    QCoreApplication::processEvents();
    // Clicked at the left of the value: the cursor would land before it.
    QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(8, boite->height() / 2));
    QTRY_VERIFY(boite->hasFocus());
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), tape);
    // Entered: the value the box holds.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(lire(), attendu);
  }
};

QTEST_MAIN(TstSelectionFocus)
#include "tst_selectionfocus.moc"

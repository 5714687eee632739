// The SSL options window loads and saves the SSL values of the program state.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "common/principale.h"
#include "data/formodbcssl.h"
#include "support/environnement.h"

// Drives the SSL options dialog through its widgets and compares them with the program state that
// principale() returns. Building the form copies the state into its boxes, so a test sets the
// state first. A click on Valider writes the boxes back, while Annuler leaves the state as it was.
// A callback stands in for the file picker, so no real file dialog is needed.
class TstFormODBCSSL : public QObject {
  Q_OBJECT
 private slots:
  void chargementEtValidation() {
    Support::Environnement env;
    Principale &p = principale();
    p.vMySQLSSLDSN = QStringLiteral("DSN=ssl1");
    p.vMySQLSSLCA = QStringLiteral("/ca.pem");
    p.vMySQLSSLMode = QStringLiteral("REQUIRED");
    p.vMySQLSSLVerif = QStringLiteral("1");
    p.vMySQLSSLNoTLS0 = QString();  // nothing read: unticked
    // Neither empty nor "1": only "1" is seen to tick a box here, so this one must load unticked.
    p.vMySQLSSLNoTLS1 = QStringLiteral("oui");
    FormODBCSSL f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Configuration SSL ODBC"));
    // The help reads as French ("connection", "antérieur", "toues les checkbox" were misspelt).
    const auto *aide = f.findChild<QLabel *>(QStringLiteral("Label14"));
    // findChild gives null when no label has that name; stopping here keeps the next check from
    // dereferencing it.
    QVERIFY(aide);
    QVERIFY2(aide->text().contains(QStringLiteral("connexion au serveur")) &&
                 aide->text().contains(QStringLiteral("configuration antérieure")) &&
                 aide->text().contains(QStringLiteral("décocher toutes les cases")),
             qPrintable(aide->text()));
    QCOMPARE(f.DSN->text(), QStringLiteral("ssl1"));
    QCOMPARE(f.SSLCA->text(), QStringLiteral("/ca.pem"));
    QCOMPARE(f.SSLMode->currentText(), QStringLiteral("REQUIRED"));
    QVERIFY(f.SSLVerif->isChecked());
    QVERIFY(!f.SSLNoTLS0->isChecked());
    QVERIFY(!f.SSLNoTLS1->isChecked());
    // A typed mode outside the list is kept as typed; the file buttons fill their box.
    f.SSLMode->setCurrentText(QStringLiteral("STRICT"));
    QStringList titres;
    f.definirChoixFichier([&](const QString &titre) {
      titres << titre;
      return QStringLiteral("/home/u/client-key.pem");
    });
    f.Command4->click();
    QCOMPARE(f.SSLKey->text(), QStringLiteral("/home/u/client-key.pem"));
    f.SSLNoTLS2->setChecked(true);
    f.Valider->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(titres, QStringList({"Sélection de la clé SSL"}));
    // The state held "DSN=ssl1"; the prefix is dropped on loading and not put back on saving.
    QCOMPARE(p.vMySQLSSLDSN, QStringLiteral("ssl1"));
    QCOMPARE(p.vMySQLSSLKey, QStringLiteral("/home/u/client-key.pem"));
    QCOMPARE(p.vMySQLSSLMode, QStringLiteral("STRICT"));
    QCOMPARE(p.vMySQLSSLVerif, QStringLiteral("1"));
    // Saving normalises the unticked boxes: the empty value and "oui" both come back as "0".
    QCOMPARE(p.vMySQLSSLNoTLS0, QStringLiteral("0"));
    QCOMPARE(p.vMySQLSSLNoTLS1, QStringLiteral("0"));
    QCOMPARE(p.vMySQLSSLNoTLS2, QStringLiteral("1"));
  }

  void annulerEtChoixAbandonne() {
    Support::Environnement env;
    Principale &p = principale();
    p.vMySQLSSLCA = QStringLiteral("/ca.pem");
    p.vMySQLSSLCert = QStringLiteral("/cert.pem");
    FormODBCSSL f;
    f.definirChoixFichier([](const QString &) { return QString(); });
    f.Command1->click();  // cancelled: the box is emptied
    QCOMPARE(f.SSLCA->text(), QString());
    f.DSN->setText(QStringLiteral("autre"));
    f.Annuler->click();
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(p.vMySQLSSLCA, QStringLiteral("/ca.pem"));
    // This test never sets the DSN, so the state must start empty even after the previous test
    // saved "ssl1".
    QCOMPARE(p.vMySQLSSLDSN, QString());
    // Validating the emptied box clears the value.
    FormODBCSSL g;
    g.definirChoixFichier([](const QString &) { return QString(); });
    g.Command3->click();
    g.Valider->click();
    QCOMPARE(p.vMySQLSSLCert, QString());
    // The second form reloaded this path from the state, so the box emptied in the cancelled form
    // has no effect.
    QCOMPARE(p.vMySQLSSLCA, QStringLiteral("/ca.pem"));
  }
};

// Widgets need a QApplication, which the guiless main does not create.
QTEST_MAIN(TstFormODBCSSL)
#include "tst_formodbcssl.moc"

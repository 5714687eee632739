// The local mail folder: one test tells whether it is there, and the layout under it.
#include <QtTest>

#include "data/parametres.h"
#include "mailfolder/dossieroutlook.h"
#include "support/environnement.h"

// Each test writes the folder setting through Parametres, then checks what the Outlook functions
// make of it. The first runs once per data row on settings that cannot serve, and wants a fitting
// reason and nothing created on disk. The second stores a usable folder, compares the paths
// derived from it, then has the subfolders made. Both build an Environnement before touching the
// setting, and the folders they use come from it.
class TstDossierOutlook : public QObject {
  Q_OBJECT

 private slots:
  void absentTantQueRienNestUtilisable_data() {
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<QString>("raison");
    QTest::newRow("non choisi") << QString() << QStringLiteral("Aucun dossier");
    QTest::newRow("blancs") << QStringLiteral("   ") << QStringLiteral("Aucun dossier");
    QTest::newRow("inexistant") << QStringLiteral("@/absent") << QStringLiteral("n'existe pas");
    QTest::newRow("un fichier") << QStringLiteral("@/fichier.txt")
                                << QStringLiteral("n'est pas un dossier");
  }
  void absentTantQueRienNestUtilisable() {
    QFETCH(QString, reglage);
    QFETCH(QString, raison);
    Support::Environnement env;
    const QString racine = env.nouveauDossier(QStringLiteral("local"));
    QFile f(racine + QStringLiteral("/fichier.txt"));
    // Opening for writing creates the file; left empty, it still gives the "un fichier" row a path
    // that exists without being a folder.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The rows are built before the test folder exists, so "@" stands for it: "@/absent" becomes
    // racine + "/absent". Rows without "@" pass unchanged.
    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), reglage.replace(QLatin1Char('@'), racine)));
    QVERIFY(!Outlook::Disponible());
    QVERIFY2(Outlook::RaisonIndisponible().contains(raison),
             qPrintable(Outlook::RaisonIndisponible()));
    // Preparing must fail without creating the missing root.
    QVERIFY(!Outlook::PreparerDossiers());
    QVERIFY(!QDir(racine + QStringLiteral("/absent")).exists());
  }

  void dispositionSousLeDossier() {
    Support::Environnement env;
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    // A stored Windows-style path is read with "/".
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(),
                                    QString(racine).replace(QLatin1Char('/'), QLatin1Char('\\'))));
    QVERIFY(Outlook::Disponible());
    QCOMPARE(Outlook::Dossier(), racine);
    QCOMPARE(Outlook::DossierContacts(), racine + QStringLiteral("/Contacts"));
    QCOMPARE(Outlook::DossierReception(), racine + QStringLiteral("/Inbox"));
    QCOMPARE(Outlook::DossierEnvoi(), racine + QStringLiteral("/Outbox"));
    QCOMPARE(Outlook::DossierCalendrier(), racine + QStringLiteral("/Calendrier"));
    QVERIFY(Outlook::PreparerDossiers());
    for (const QString &s : {QStringLiteral("Contacts"), QStringLiteral("Inbox"),
                             QStringLiteral("Outbox"), QStringLiteral("Calendrier")})
      QVERIFY(QDir(racine + QLatin1Char('/') + s).exists());
  }
};

QTEST_GUILESS_MAIN(TstDossierOutlook)
#include "tst_dossieroutlook.moc"

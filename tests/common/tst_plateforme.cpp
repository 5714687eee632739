// The test environment really isolates each test: its folders, its clock, its state.
#include <QFileInfo>
#include <QtTest>

#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "support/environnement.h"

// Checks that a live Support::Environnement redirects the program's folders and fixes its clock,
// and that nothing of it outlasts its scope. The slot on the private temp folder builds none: it
// works on the process environment directly.
class TstPlateforme : public QObject {
  Q_OBJECT
 private slots:
  void dossiersDuTest() {
    Support::Environnement env;
    QCOMPARE(Plateforme::DossierTemp(), QDir::cleanPath(env.dossierTemp()));
    QCOMPARE(Plateforme::DossierTamsrowV5(), env.dossierDonnees() + QStringLiteral("/TamsrowV5"));
    QVERIFY(QFileInfo(Plateforme::DossierTemp()).isDir());
    QVERIFY(!Plateforme::NomUtilisateur().isEmpty());
  }

  void dossierTempPriveSansVariable() {
    const QByteArray avant = qgetenv("TAMSROW_TEMP");
    qunsetenv("TAMSROW_TEMP");
    const QString dossier = Plateforme::DossierTemp();
    // Put back before the checks, since a failing QVERIFY or QCOMPARE returns from the slot at
    // once and would leave the variable unset for later tests.
    qputenv("TAMSROW_TEMP", avant);
    const QFileInfo info(dossier);
    QVERIFY(info.isDir());
    QCOMPARE(info.ownerId(), ::getuid());
    // Mode 0700 leaves no bit under this mask; 0740 would leave ReadGroup and fail.
    QCOMPARE(info.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup |
                                   QFileDevice::WriteOther | QFileDevice::WriteGroup),
             QFileDevice::Permissions());
  }

  void horlogeFixeeEtEtatRemisAZero() {
    {
      // The inner block makes env's destructor run before the last two checks.
      Support::Environnement env;
      QCOMPARE(Horloge::aujourdhui(), QDate(2026, 3, 16));
      Horloge::avancer(3600 * 1000);
      // The fixed clock starts at 10:00; 3,600,000 ms later it reads 11:00.
      QCOMPARE(Horloge::maintenant().time(), QTime(11, 0));
      principale().NumSoc = QStringLiteral("12");
      QCOMPARE(Horloge::localeFr().dayName(1), QStringLiteral("lundi"));
    }
    QVERIFY(!Horloge::estFixee());
    QVERIFY(principale().NumSoc.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstPlateforme)
#include "tst_plateforme.moc"

// What the program loads when it starts: the web engine (its libraries, hundreds of thousands
// of relocations, and the OpenGL driver its context needs) is a plugin beside the libraries,
// loaded with the first page; neither the program nor any library it links needs it.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

class TstChargement : public QObject {
  Q_OBJECT

 private slots:
  void programmeSansMoteurWeb() {
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString programme = QDir(dossier).filePath(QStringLiteral("tamsrow"));
    QVERIFY2(QFileInfo(programme).isExecutable(), qPrintable(programme));
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {programme});
    QVERIFY(ldd.waitForFinished(60000));
    QCOMPARE(ldd.exitCode(), 0);
    const QString liens = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // The list is the whole one: the folders' libraries and Qt's.
    QVERIFY2(liens.contains(QLatin1String("libtamsrow_shell.so")), qPrintable(liens));
    QVERIFY2(liens.contains(QLatin1String("libQt6Widgets.so")), qPrintable(liens));
    QVERIFY2(!liens.contains(QLatin1String("not found")), qPrintable(liens));
    for (const char *absent :
         {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libQt6WebChannel", "libQt6Quick.so"})
      QVERIFY2(!liens.contains(QLatin1String(absent)), absent);
    // The plugin sits beside the libraries, where the page component looks for it.
    QVERIFY(QFileInfo::exists(QDir(dossier).filePath(QStringLiteral("libtamsrow_moteurweb.so"))));
  }
};

QTEST_GUILESS_MAIN(TstChargement)
#include "tst_chargement.moc"

// What the program loads when it starts: the program file links only the C library and loads
// the shell's library once it has settled its allocator's huge pages (so a start binds the
// libraries once); the web engine (its libraries, hundreds of thousands of relocations, and
// the OpenGL driver its context needs) is a plugin beside the libraries, loaded with the
// first page; no library the program loads at start needs it. Its allocator's setting for
// huge pages, which the program gives itself when it starts. Its first page, which leaves the
// main window as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "support/copiesprogramme.h"

class TstChargement : public QObject {
  Q_OBJECT

 private slots:
  // What the dynamic loader binds for a file, as ldd lists it.
  static QString bibliothequesDe(const QString &fichier) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {fichier});
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0) return QStringLiteral("ldd : échec");
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
  }

  void programmeSansMoteurWeb() {
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString programme = QDir(dossier).filePath(QStringLiteral("tamsrow"));
    QVERIFY2(QFileInfo(programme).isExecutable(), qPrintable(programme));
    // The program file binds no library of Tamsrow nor of Qt: its start again for huge pages
    // costs no loading.
    const QString fichier = bibliothequesDe(programme);
    QVERIFY2(fichier.contains(QLatin1String("libc.so")), qPrintable(fichier));
    for (const char *absent : {"libtamsrow_", "libQt6"})
      QVERIFY2(!fichier.contains(QLatin1String(absent)), qPrintable(fichier));
    // The shell's library, which it loads, brings the whole list: the folders' libraries and
    // Qt's.
    const QString shell = QDir(dossier).filePath(QStringLiteral("libtamsrow_shell.so"));
    QVERIFY2(QFileInfo::exists(shell), qPrintable(shell));
    const QString liens = bibliothequesDe(shell);
    QVERIFY2(liens.contains(QLatin1String("libtamsrow_data.so")), qPrintable(liens));
    QVERIFY2(liens.contains(QLatin1String("libQt6Widgets.so")), qPrintable(liens));
    QVERIFY2(!liens.contains(QLatin1String("not found")), qPrintable(liens));
    for (const char *absent :
         {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libQt6WebChannel", "libQt6Quick.so"})
      QVERIFY2(!liens.contains(QLatin1String(absent)), absent);
    // The plugin sits beside the libraries, where the page component looks for it.
    QVERIFY(QFileInfo::exists(QDir(dossier).filePath(QStringLiteral("libtamsrow_moteurweb.so"))));
  }

  // Where the loader looks for the libraries of each program and library of the programs'
  // folder: that folder alone. An empty entry is read as the folder the program was started
  // from, where a file of a library's name would be loaded in its place.
  void cheminDesBibliotheques() {
    const QDir dossier(QCoreApplication::applicationDirPath());
    int lus = 0;
    for (const QFileInfo &f : dossier.entryInfoList(QDir::Files)) {
      const QString nom = f.fileName();
      if (!(nom == QLatin1String("tamsrow") || nom == QLatin1String("kestrine") ||
            nom.endsWith(QLatin1String(".so"))))
        continue;
      QProcess readelf;
      readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), f.filePath()});
      QVERIFY2(readelf.waitForFinished(60000) && readelf.exitCode() == 0, qPrintable(nom));
      const QString sortie = QString::fromLocal8Bit(readelf.readAllStandardOutput());
      static const QRegularExpression chemin(QStringLiteral("\\((?:RUNPATH|RPATH)\\).*\\[(.*)\\]"));
      const QRegularExpressionMatch m = chemin.match(sortie);
      if (!m.hasMatch()) continue;
      QCOMPARE(m.captured(1) + QStringLiteral(" (") + nom + QLatin1Char(')'),
               QStringLiteral("$ORIGIN (") + nom + QLatin1Char(')'));
      ++lus;
    }
    QVERIFY2(lus >= 10, "trop peu de fichiers lus");
  }

  // The allocator's huge pages: the program starts itself again once with the C library's
  // setting, the same process under its own name; a setting of the user's is kept. The shipped
  // program file's own start, which the tests' build (support/copiesprogramme.h) does not make:
  // this one case starts that file, and stops it before it acts.
  void pagesLarges_data() {
    QTest::addColumn<QByteArray>("reglages");
    QTest::addColumn<QByteArray>("attendu");  // where the system gives huge pages
    QTest::newRow("aucun") << QByteArray() << QByteArray("glibc.malloc.hugetlb=1");
    QTest::newRow("refus") << QByteArray("glibc.malloc.hugetlb=0")
                           << QByteArray("glibc.malloc.hugetlb=0");
  }
  void pagesLarges() {
    QFETCH(QByteArray, reglages);
    QFETCH(QByteArray, attendu);
    QFile thp(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!thp.open(QIODevice::ReadOnly) || thp.readAll().contains("[never]")) attendu = reglages;

    QTemporaryDir donnees;
    QVERIFY(donnees.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (!reglages.isEmpty())
      env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(reglages));
    env.insert(QStringLiteral("TAMSROW_DATA"), donnees.filePath(QStringLiteral("donnees")));
    env.insert(QStringLiteral("TAMSROW_TEMP"), donnees.filePath(QStringLiteral("temp")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess programme;
    programme.setProcessEnvironment(env);
    programme.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tamsrow")));
    QVERIFY(programme.waitForStarted(30000));
    const QString proc = QStringLiteral("/proc/%1/").arg(programme.processId());
    // The settings the process's image started with.
    const auto reglagesCourants = [&proc] {
      QFile f(proc + QStringLiteral("environ"));
      if (!f.open(QIODevice::ReadOnly)) return QByteArray("?");
      for (const QByteArray &v : f.readAll().split('\0'))
        if (v.startsWith("GLIBC_TUNABLES=")) return v.mid(15);
      return QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(reglagesCourants(), attendu, 20000);
    QTest::qWait(500);
    QCOMPARE(programme.state(), QProcess::Running);
    QCOMPARE(reglagesCourants(), attendu);
    QFile nom(proc + QStringLiteral("comm"));
    QVERIFY(nom.open(QIODevice::ReadOnly));
    QCOMPARE(nom.readAll().trimmed(), QByteArray("tamsrow"));
    programme.kill();
    programme.waitForFinished(30000);
  }

  // The web search's page shown on the program's own window, on a small base, as its timed
  // run does it (shell/mesure.h): the step writes its figures, not a failure; drawn through
  // OpenGL, the page made Qt destroy the main window and make it again
  // ("echec:icone:3:fenetre-refaite").
  void premierePage() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString donnees = dossier.filePath(QStringLiteral("donnees"));
    QProcess base;
    base.setProcessChannelMode(QProcess::MergedChannels);
    base.start(bin.filePath(QStringLiteral("tamsrow-grandebase")),
               {QStringLiteral("--echelle"), QStringLiteral("0.002"), donnees});
    QVERIFY(base.waitForFinished(120000));
    QVERIFY2(base.exitCode() == 0, base.readAll().constData());

    const QString mesure = dossier.filePath(QStringLiteral("mesure.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *nom : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
      env.remove(QString::fromLatin1(nom));
    env.insert(QStringLiteral("TAMSROW_DATA"), donnees);
    env.insert(QStringLiteral("TAMSROW_TEMP"), dossier.filePath(QStringLiteral("temp")));
    env.insert(QStringLiteral("TAMSROW_MESURE"), mesure);
    env.insert(QStringLiteral("TAMSROW_MESURE_ECRANS"), QStringLiteral("icone:3"));
    QProcess programme;
    programme.setProcessChannelMode(QProcess::MergedChannels);
    Support::lancerProgramme(programme, {}, env);
    QVERIFY(programme.waitForFinished(180000));
    QFile f(mesure);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray lignes = f.readAll();
    QVERIFY2(programme.exitCode() == 0, (lignes + programme.readAll()).constData());
    QVERIFY2(lignes.contains("\nicone:3 "), lignes.constData());
    QVERIFY2(!lignes.contains("echec"), lignes.constData());
  }
};

QTEST_GUILESS_MAIN(TstChargement)
#include "tst_chargement.moc"

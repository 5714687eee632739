// The error log, the debug trace and the activity journal, written into real folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "support/environnement.h"

namespace {

// Opened without text mode, so CR LF reaches the tests unchanged. A missing file reads as
// "<absent>", which keeps it apart from an empty one.
QString lire(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<absent>");
  return QString::fromUtf8(f.readAll());
}

// The path is worked out from the test clock at each call. Once the clock passes midnight this
// names another file, so a test that needs the earlier one must keep its path.
QString fichierErreurs() {
  return Systeme::FichierLogErreurs(Horloge::aujourdhui());
}
QString fichierDebug() {
  return Systeme::FichierLogDebug(Horloge::aujourdhui());
}

}  // namespace

// The exact stamps below hold only because the clock stands at 16/03/2026 10:00:00 once a
// Support::Environnement exists. Tests that need another time move it themselves.
class TstJournal : public QObject {
  Q_OBJECT
 private slots:
  void nomsDesFichiersDuJour() {
    Support::Environnement env;
    // The name joins the executable's name to the date with the month first, 03-16-2026, while the
    // entries inside put the day first, 16/03/2026.
    const QString attendu = env.dossierTemp() + QStringLiteral("/ZelLog/tst_journal_03-16-2026");
    QCOMPARE(fichierErreurs(), attendu + QStringLiteral("_error.log"));
    QCOMPARE(fichierDebug(), attendu + QStringLiteral("_debug.log"));
  }

  void erreurCreeDossierEtEcritQuatreLignes() {
    Support::Environnement env;
    // The log folder must be absent at the start, or the test could not show that the first entry
    // creates it.
    QVERIFY(!QFileInfo::exists(Systeme::DossierLog()));
    Systeme::LogError(QStringLiteral("GetDbConnection"), -2147467259,
                      QStringLiteral("Connexion refusée"));
    QVERIFY(QFileInfo(Systeme::DossierLog()).isDir());
    QCOMPARE(lire(fichierErreurs()),
             QStringLiteral("Error in GetDbConnection\r\n  -2147467259, Connexion refusée\r\n"
                            "  16/03/2026 10:00:00\r\n\r\n"));
    // The folder exists now; the next entry is appended after the first one.
    Horloge::avancer(1000);
    // The clock moved by 1000 milliseconds, hence the stamp 10:00:01. Checking the end of the file
    // with the blank line before it shows that the first entry was kept.
    Systeme::LogError(QStringLiteral("B"), 3021, QStringLiteral("x"));
    QVERIFY(lire(fichierErreurs())
                .endsWith(QStringLiteral("\r\n\r\nError in B\r\n  3021, x\r\n  16/03/2026 "
                                         "10:00:01\r\n\r\n")));
    // Debug off: the error log never traces.
    QVERIFY(!QFileInfo::exists(fichierDebug()));
  }

  void debugEteintNeCreeRien() {
    Support::Environnement env;
    principale().ModeDebug = 0;
    Systeme::LogDebug(QStringLiteral("TraitementChaines"), QStringLiteral("RemplacerTout"),
                      QStringLiteral("Start"));
    principale().ModeDebug = 2;  // anything but 1 is off
    Systeme::LogDebug(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    // With tracing off not even the folder is made, so a call to LogDebug leaves no mark on the
    // disk.
    QVERIFY(!QFileInfo::exists(Systeme::DossierLog()));
  }

  void debugAllumeTraceLErreur() {
    Support::Environnement env;
    principale().ModeDebug = 1;
    Systeme::LogError(QStringLiteral("P"), 5, QStringLiteral("d"));
    // LogError traces its own start when ModeDebug is 1, so a single error writes to both files.
    // The error entry itself is the same as with tracing off.
    QCOMPARE(lire(fichierDebug()),
             QStringLiteral("16/03/2026 10:00:00;LogError;systeme logError;Start\r\n"));
    QCOMPARE(lire(fichierErreurs()),
             QStringLiteral("Error in P\r\n  5, d\r\n  16/03/2026 10:00:00\r\n\r\n"));
  }

  void champsNonEchappes() {
    Support::Environnement env;
    principale().ModeDebug = 1;
    Systeme::LogDebug(QStringLiteral("Ou"), QStringLiteral("Etape"), QStringLiteral("a;b"));
    const QString ligne = lire(fichierDebug());
    QCOMPARE(ligne, QStringLiteral("16/03/2026 10:00:00;Ou;Etape;a;b\r\n"));
    // Separators inside a field are written as they are: the date, Ou, Etape, a and b make five
    // pieces out of four fields. A reader of these files cannot rely on a fixed count.
    QCOMPARE(ligne.trimmed().split(QLatin1Char(';')).size(), 5);
    Systeme::LogError(QStringLiteral("P"), 1, QStringLiteral("ligne 1\r\nligne 2"));
    // An entry normally has four line ends, the blank line included, and the one inside the
    // message makes five. Splitting gives one piece more than there are line ends, hence the minus
    // one.
    QCOMPARE(lire(fichierErreurs()).split(QStringLiteral("\r\n")).size() - 1, 5);
  }

  void nouveauFichierApresMinuit() {
    Support::Environnement env;
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(23, 59, 59)));
    Systeme::LogError(QStringLiteral("Avant"), 1, QStringLiteral("a"));
    // Kept before the clock moves: 23:59:59 plus 2000 milliseconds is 00:00:01 the next day, when
    // the same helper names the new file.
    const QString hier = fichierErreurs();
    Horloge::avancer(2000);
    Systeme::LogError(QStringLiteral("Apres"), 2, QStringLiteral("b"));
    const QString aujourdhui = fichierErreurs();
    QVERIFY(aujourdhui != hier);
    QVERIFY(aujourdhui.endsWith(QStringLiteral("_03-17-2026_error.log")));
    QVERIFY(lire(hier).contains(QStringLiteral("Error in Avant")));
    QVERIFY(!lire(hier).contains(QStringLiteral("Apres")));
    QVERIFY(lire(aujourdhui).contains(QStringLiteral("17/03/2026 00:00:01")));
  }

  void erreursDeBaseDansLOrdre() {
    Support::Environnement env;
    principale().ModeDebug = 1;
    const QList<Systeme::ErreurBase> erreurs = {
        {QStringLiteral("Table absente"), QStringLiteral("MySQL"), 1146, QStringLiteral("42S02")},
        {QStringLiteral("Colonne"), QStringLiteral("MySQL"), 1054, QStringLiteral("42S22")},
        {QStringLiteral("Perdu"), QStringLiteral("Client"), -1, QStringLiteral("HY000")}};
    // Each item goes through LogError in list order, with its number as the code and a message
    // joining text, source, number and state by semicolons.
    Systeme::logAdoError(QStringLiteral("Requete"), erreurs);
    const QString log = lire(fichierErreurs());
    QCOMPARE(log.count(QStringLiteral("Error in Requete\r\n")), 3);
    const qsizetype a = log.indexOf(QStringLiteral("  1146, Table absente;MySQL;1146;42S02\r\n"));
    const qsizetype b = log.indexOf(QStringLiteral("  1054, Colonne;MySQL;1054;42S22\r\n"));
    const qsizetype c = log.indexOf(QStringLiteral("  -1, Perdu;Client;-1;HY000\r\n"));
    // indexOf gives -1 for a missing text, so this chain proves both that all three entries are
    // there and that they keep the order of the list.
    QVERIFY(a >= 0 && a < b && b < c);
    const QStringList debug =
        lire(fichierDebug()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(debug.size(), 5);  // Start, three LogError starts, End
    QVERIFY(debug.first().endsWith(QStringLiteral(";systeme ModFicODBC;logAdoError;Start")));
    QVERIFY(debug.last().endsWith(QStringLiteral(";ModFicODBC;logAdoError;End")));
  }

  void listeVideNeTraceQueDebutEtFin() {
    Support::Environnement env;
    principale().ModeDebug = 1;
    Systeme::logAdoError(QStringLiteral("Requete"), {});
    // With no items LogError is never reached, so there is no error file, only the Start and End
    // lines of the trace.
    QVERIFY(!QFileInfo::exists(fichierErreurs()));
    QCOMPARE(lire(fichierDebug()).count(QStringLiteral("\r\n")), 2);
  }

  void dossierLogImpossibleNeBloquePas() {
    Support::Environnement env;
    // A plain file where the folder should be: the entry is lost, nothing is raised.
    QFile bouchon(Systeme::DossierLog());
    // This works only while the log folder does not exist yet, so it has to come before any
    // logging call.
    QVERIFY(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    principale().ModeDebug = 1;
    Systeme::LogError(QStringLiteral("P"), 1, QStringLiteral("d"));
    Systeme::LogDebug(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    QVERIFY(QFileInfo(Systeme::DossierLog()).isFile());
    // Still empty: neither call wrote into the file standing in the folder's place.
    QCOMPARE(QFileInfo(Systeme::DossierLog()).size(), 0);
  }

  void copiesSimultanees() {
    Support::Environnement env;
    // Two copies append at once; every entry must come out whole. The file name carries the
    // executable's name, so both copies are the same small program.
    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/ecrivain_journal");
    QVERIFY(QFileInfo(programme).isExecutable());
    QProcess a, b;
    a.start(programme, {QStringLiteral("A"), QStringLiteral("300")});
    // Both are started before either is waited for; waiting in between would run them one after
    // the other and test nothing.
    b.start(programme, {QStringLiteral("B"), QStringLiteral("300")});
    QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    // The copies run on the real clock: read every day's file (a run across midnight).
    QString log;
    const QDir dossier(Systeme::DossierLog());
    for (const QString &f : dossier.entryList({QStringLiteral("ecrivain_journal_*_error.log")}))
      log += lire(dossier.filePath(f));
    // Each entry ends with a blank line, so splitting there gives one piece per entry: 300 from
    // each of two programs makes 600. A lost entry lowers the count.
    const QStringList entrees = log.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(entrees.size(), 600);
    // The back references require the number and the letter to match within one entry, as in
    // "Error in A", "17, entrée 17 de A". Two entries mixed together fail even if their layout
    // looks right.
    static const QRegularExpression forme(
        QStringLiteral("^Error in ([AB])\\r\\n  (\\d+), entrée \\2 de \\1\\r\\n  "
                       "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    for (const QString &e : entrees) QVERIFY2(forme.match(e).hasMatch(), qPrintable(e));
  }

  void journalDansLeDossierPJ() {
    Support::Environnement env;
    const QString base = env.nouveauDossier(QStringLiteral("base"));
    principale().Chemin = base;
    principale().Utilisateur = QStringLiteral("Dupont");
    // No PJ folder: nothing is written and no folder is made.
    Systeme::Journaliser(QStringLiteral("Suppression société 12"));
    // The missing folder marks a base without a journal: the call returns quietly and must not
    // create it.
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("/PJ")));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/PJ")));
    Systeme::Journaliser(QStringLiteral("Suppression société 12"));
    // 61,000 milliseconds is one minute and one second, which takes the second stamp to 10:01:01.
    // That line is added after the first, with the user's name in both.
    Horloge::avancer(61000);
    Systeme::Journaliser(QStringLiteral("Suppression contact 7"));
    QCOMPARE(lire(base + QStringLiteral("/PJ/Log.txt")),
             QStringLiteral("16/03/2026 10:00:00 Dupont : Suppression société 12\r\n"
                            "16/03/2026 10:01:01 Dupont : Suppression contact 7\r\n"));
  }

  void journalSansDossierDeBase() {
    Support::Environnement env;
    principale().Chemin.clear();
    // An empty base must give an empty path. Joining it blindly would give "/PJ/Log.txt", at the
    // root of the disk.
    QCOMPARE(Systeme::FichierJournal(), QString());
    Systeme::Journaliser(QStringLiteral("rien"));  // must not write at the root
    QVERIFY(!QFileInfo::exists(QStringLiteral("/PJ/Log.txt")));
  }

  void tracerErreurNeTouchePasAuxFichiers() {
    Support::Environnement env;
    // Tracing is on and the PJ folder exists, so the debug log and the journal could both be
    // written. Their absence afterwards therefore shows that TracerErreur uses neither.
    principale().ModeDebug = 1;
    const QString base = env.nouveauDossier(QStringLiteral("base"));
    QDir().mkpath(base + QStringLiteral("/PJ"));
    principale().Chemin = base;
    Systeme::TracerErreur(QStringLiteral("RC = 12 Délai dépassé"));
    QVERIFY(!QFileInfo::exists(Systeme::DossierLog()));
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("/PJ/Log.txt")));
  }
};

// Nothing here needs a window, so the tests run without a display. An application object is still
// created, which applicationDirPath relies on to find the helper program.
QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"

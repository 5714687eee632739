// The real program started as the hidden copies start it: "Auto" on a fresh data folder
// builds the base, writes its progress file and ends by itself; "Envoi" answers its request.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include "support/environnement.h"

namespace {

// This is the program itself, expected beside the test executable, and not the tests' build that
// Support::programmeEssai() names.
QString programme() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/tamsrow");
}

// A file that cannot be opened reads as empty, so the checks on its content fail. Nothing is
// translated on reading: "\r\n" stays as written, which the tests rely on.
QString lire(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace

class TstAuto : public QObject {
  Q_OBJECT

 private:
  // Runs the program with `argument` on the test's folders, without any display.
  int lancer(const Support::Environnement &env, const QString &argument,
             QString *sortie = nullptr) {
    // Returns the program's exit code, or a negative value telling what went wrong: -100 not
    // started within 10 s, -200 still running after 60 s and killed, -300 crashed. `sortie` is
    // filled only when the program ended by itself.
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAMSROW_DATA"), env.dossierDonnees());
    e.insert(QStringLiteral("TAMSROW_TEMP"), env.dossierTemp());
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Removed too, so that a platform chosen for the test run, such as offscreen, does not reach
    // the program.
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme(), {argument});
    if (!p.waitForStarted(10000)) return -100;
    if (!p.waitForFinished(60000)) {
      p.kill();
      // Waits for the killed process to be gone before the QProcess is destroyed.
      p.waitForFinished();
      return -200;
    }
    if (sortie) *sortie = QString::fromLocal8Bit(p.readAll());
    // The exit code means something only after a normal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -300;
  }

 private slots:
  // A failure here skips every test, with the path that was tried as the message.
  void initTestCase() { QVERIFY2(QFileInfo(programme()).isExecutable(), qPrintable(programme())); }

  void autoSurDossierVide() {
    Support::Environnement env;
    QString sortie;
    QCOMPARE(lancer(env, QStringLiteral("Auto"), &sortie), 0);
    const QString dossier = env.dossierDonnees() + QStringLiteral("/TamsrowV5");
    // The size of a missing file is 0, so this checks both that the base exists and that it is not
    // empty.
    QVERIFY2(QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).size() > 0, qPrintable(sortie));
    for (const char *sous : {"PJ", "PJ/Photos", "PJ/Emails", "PJ/CVaIntegrer"})
      QVERIFY2(QFileInfo(dossier + QLatin1Char('/') + QLatin1String(sous)).isDir(), sous);

    const QStringList lignes = lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                                   .split(QStringLiteral("\r\n"));
    // Guards the indexes below. The smallest file accepted, with its final line end, is header,
    // blank line, two entries and an empty last piece: five.
    QVERIFY2(lignes.size() > 4, qPrintable(lignes.join(QLatin1Char('|'))));
    QVERIFY(lignes.at(0).startsWith(QStringLiteral("Process lancé depuis le poste de ")));
    // The prefix checked above is 33 characters long, so at least one more must follow it.
    QVERIFY(lignes.at(0).size() > 33);  // the user is named
    QCOMPARE(lignes.at(1), QString());
    static const QRegularExpression ligne(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d : .+$"));
    // Starts after the header and the blank line; empty pieces, such as the one after the last
    // line end, are let through.
    for (int i = 2; i < lignes.size(); ++i)
      if (!lignes.at(i).isEmpty())
        QVERIFY2(ligne.match(lignes.at(i)).hasMatch(), qPrintable(lignes.at(i)));
    QVERIFY(lignes.at(2).endsWith(QStringLiteral(" : Lancement du processus")));
    QVERIFY(lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                .contains(QStringLiteral(" : Epuration des Emails")));
    QVERIFY(lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                .contains(QStringLiteral(" : Intégration des CVaIntegrer")));
    // The first run did the heavy maintenance and left its witness.
    QVERIFY(lire(dossier + QStringLiteral("/PJ/TemoinMaintenance.txt"))
                .startsWith(QStringLiteral("Maintenance lancée depuis le poste de ")));

    // A second run on the same folders keeps the base and starts its progress file afresh,
    // without the maintenance this time.
    const qint64 taille = QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).size();
    QCOMPARE(lancer(env, QStringLiteral("Auto")), 0);
    QVERIFY(QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).size() >= taille);
    const QString suivi = lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"));
    // A file continued from the first run would hold the header twice. Finding it once also proves
    // the file was read, without which the next check would pass on an empty text.
    QCOMPARE(suivi.count(QStringLiteral("Process lancé")), 1);
    QVERIFY(!suivi.contains(QStringLiteral("maintenance lourdes")));
  }

  void envoiRepondSansEnvoyer() {
    Support::Environnement env;
    const QString demande = env.dossierTemp() + QStringLiteral("/MessageAEnvoyer.txt");
    QFile f(demande);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Five fields separated by semicolons, the fourth left empty. The file is closed before the
    // launch so that the other process finds it complete.
    f.write("moi@exemple.fr;toi@exemple.fr;Objet;;<p>Bonjour</p>\r\n");
    f.close();
    QCOMPARE(lancer(env, QStringLiteral("Envoi")), 0);
    QVERIFY(!QFileInfo::exists(demande));
    // The program still exits with 0 when nothing was sent: the refusal shows only in this answer
    // file, compared to the byte, and the request is gone.
    QCOMPARE(lire(env.dossierTemp() + QStringLiteral("/MessageEnvoye.txt")),
             QStringLiteral("Faux\r\n"));
  }

  void cheminDeDocument() {
    Support::Environnement env;
    const QString cv = env.dossierTemp() + QStringLiteral("/cv.txt");
    QFile f(cv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Jean Dupont\r\n");
    f.close();
    // The argument is a path instead of a mode word; the program must still end by itself with no
    // display, and leave the document where it was.
    QCOMPARE(lancer(env, cv), 0);
    QVERIFY(QFileInfo::exists(cv));
  }
};

// A QCoreApplication is enough to find the program's folder, so the test itself needs no display
// either.
QTEST_GUILESS_MAIN(TstAuto)
#include "tst_auto.moc"

// The real program started twice on one local base, as two computers start it (each copy with
// a host name of its own, in a namespace of its own): the second copy refuses the base, and the
// user sees why, in a box on the screen, before the program ends; it is not only written to
// the error log while the program starts and vanishes; one stop signal ends it while the box
// waits.
#include <sched.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "common/plateforme.h"
#include "data/postesbase.h"
#include "support/copiesprogramme.h"
#include "support/environnement.h"

namespace {

constexpr int kCodeSansEspace = 97;  // the child could not take a host name of its own

// An X authority file whose cookies hold for any host name (the server's own entries keyed by
// this computer's name would refuse a copy that bears another). Empty when it cannot be made.
QString autoriteX(const Support::Environnement &env) {
  QProcess liste;
  liste.start(QStringLiteral("xauth"), {QStringLiteral("nlist"), qEnvironmentVariable("DISPLAY")});
  if (!liste.waitForFinished(10000)) return QString();
  QByteArray entrees;
  for (QByteArray l : liste.readAllStandardOutput().split('\n')) {
    if (l.size() < 4) continue;
    l.replace(0, 4, "ffff");  // the family "any host"
    entrees += l + '\n';
  }
  if (entrees.isEmpty()) return QString();
  const QString fichier = env.dossierTemp() + QStringLiteral("/Xauthority");
  QProcess fusion;
  fusion.start(QStringLiteral("xauth"),
               {QStringLiteral("-f"), fichier, QStringLiteral("nmerge"), QStringLiteral("-")});
  if (!fusion.waitForStarted(10000)) return QString();
  fusion.write(entrees);
  fusion.closeWriteChannel();
  return fusion.waitForFinished(10000) && fusion.exitCode() == 0 ? fichier : QString();
}

// The interactive program on the test's folders, on this X server, as the computer `hote`.
std::unique_ptr<QProcess> lancer(const Support::Environnement &env, const QString &hote) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert(QStringLiteral("TAMSROW_DATA"), env.dossierDonnees());
  e.insert(QStringLiteral("TAMSROW_TEMP"), env.dossierTemp());
  e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  if (const QString autorite = autoriteX(env); !autorite.isEmpty())
    e.insert(QStringLiteral("XAUTHORITY"), autorite);
  p->setProcessChannelMode(QProcess::MergedChannels);
  const QByteArray nom = hote.toLatin1();
  p->setChildProcessModifier([nom] {
    if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(nom.constData(), size_t(nom.size())) != 0)
      ::_exit(kCodeSansEspace);
  });
  Support::lancerProgramme(*p, {}, e);
  return p;
}

void arreter(QProcess *p) {
  if (p->state() == QProcess::NotRunning) return;
  p->kill();
  p->waitForFinished(10000);
}

QString sortie(const QString &programme, const QStringList &arguments) {
  QProcess p;
  p.start(programme, arguments);
  if (!p.waitForFinished(10000)) return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The titles of the X server's windows that the process `pid` shows.
QStringList fenetresDe(qint64 pid) {
  QStringList titres;
  static const QRegularExpression ligne(QStringLiteral("^\\s*(0x[0-9a-f]+) \"([^\"]*)\""));
  const QStringList arbre =
      sortie(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
          .split(u'\n');
  for (const QString &l : arbre) {
    const QRegularExpressionMatch m = ligne.match(l);
    if (!m.hasMatch()) continue;
    const QString pidFenetre =
        sortie(QStringLiteral("xprop"),
               {QStringLiteral("-id"), m.captured(1), QStringLiteral("_NET_WM_PID")});
    if (pidFenetre.trimmed().endsWith(QStringLiteral("= ") + QString::number(pid)))
      titres << m.captured(2);
  }
  return titres;
}

}  // namespace

class TstDeuxOrdinateurs : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo(Support::programmeEssai()).isExecutable(),
             qPrintable(Support::programmeEssai()));
  }

  void refusVisible() {
    Support::Environnement env;
    // The first computer opens the base: its mark is there once the base is open.
    std::unique_ptr<QProcess> a = lancer(env, QStringLiteral("poste-a"));
    QVERIFY(a->waitForStarted(10000));
    const QString marques = PostesBase::DossierMarques(Plateforme::DossierTamsrowV5());
    const auto marqueDeA = [&] {
      return !QDir(marques).entryList({QStringLiteral("poste-a@*")}, QDir::Files).isEmpty();
    };
    for (int i = 0; i < 1200 && a->state() != QProcess::NotRunning && !marqueDeA(); ++i)
      QTest::qWait(50);
    if (a->state() == QProcess::NotRunning && a->exitCode() == kCodeSansEspace)
      QSKIP(
          "Pas d'espace de noms UTS pour donner à chaque copie son nom d'ordinateur "
          "(unshare réservé à l'administrateur)");
    QVERIFY2(marqueDeA(), qPrintable(QString::fromLocal8Bit(a->readAll())));

    // The second computer: its refusal shows in a box of its own, and the program waits for
    // the user there instead of ending unseen.
    std::unique_ptr<QProcess> b = lancer(env, QStringLiteral("poste-b"));
    QVERIFY(b->waitForStarted(10000));
    QStringList titres;
    for (int i = 0; i < 120 && b->state() != QProcess::NotRunning; ++i) {
      titres = fenetresDe(b->processId());
      if (titres.contains(QStringLiteral(" Tamsrow"))) break;
      QTest::qWait(250);
    }
    const bool fini = b->state() == QProcess::NotRunning;
    const QString texteB = QString::fromLocal8Bit(b->readAll());
    // One stop signal while the box waits ends the copy: nobody has to answer it first.
    bool arretee = false;
    if (!fini) {
      b->terminate();
      arretee = b->waitForFinished(15000);
    }
    arreter(b.get());
    arreter(a.get());
    QVERIFY2(
        !fini,
        qPrintable(QStringLiteral("la seconde copie s'est arrêtée sans rien montrer : ") + texteB));
    QVERIFY2(titres.contains(QStringLiteral(" Tamsrow")), qPrintable(titres.join(u'|')));
    QVERIFY2(arretee, "la seconde copie a ignoré le signal d'arrêt pendant que sa boîte attendait");
  }
};

QTEST_MAIN(TstDeuxOrdinateurs)
#include "tst_deuxordinateurs.moc"

// The real program started by two accounts of one computer on one local base (each with its
// own user id, group and home, as setpriv starts them): in a folder the administrator gave to
// a group of both, the second account uses the base the first one made; in the first
// account's own folder, the second one is told why it cannot and what shares the folder; a
// folder shared after the base was made is mended by the next start of its maker.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "data/collation.h"
#include "support/copiesprogramme.h"

namespace {

constexpr uid_t kPremier = 64201, kSecond = 64202;
constexpr gid_t kGroupe = 64300;  // the group the administrator gives the folder to
constexpr int kCodeSansCompte = 96;

bool proprietaire(const QString &chemin, uid_t uid, gid_t gid, mode_t mode) {
  const QByteArray c = QFile::encodeName(chemin);
  return ::chown(c.constData(), uid, gid) == 0 && ::chmod(c.constData(), mode) == 0;
}

struct Etat {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
};
Etat etatDe(const QString &chemin) {
  struct stat st;
  if (::stat(QFile::encodeName(chemin).constData(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The accounts signed in to the base (its users' system names), read once the copies ended.
QStringList inscrits(const QString &base) {
  QStringList l;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lu"));
    db.setDatabaseName(base);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT UserName FROM Utilisateurs ORDER BY UserName")))
        while (q.next()) l << q.value(0).toString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("lu"));
  return l;
}

QString nom(uid_t uid) {
  return QString::number(uid);  // accounts without a name in the system's user database
}

}  // namespace

class TstComptesPartages : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_racine;

  // "tamsrow Envoi" (a copy that starts, opens the base, signs its user in and ends) as
  // account `uid`, with its own group, the administrator's group when `membre`, its own home
  // and temporary folder, and the usual file creation mask. Its exit code; `sortie` gets
  // what it wrote.
  int lancer(const QString &donnees, uid_t uid, bool membre, QString *sortie) {
    const QString compte = m_racine->path() + QStringLiteral("/compte-%1").arg(uid);
    for (const char *d : {"", "/temp"}) {
      const QString dossier = compte + QLatin1String(d);
      if (!QDir().mkpath(dossier) || !proprietaire(dossier, uid, uid, 0700)) return -1;
    }
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAMSROW_DATA"), donnees);
    e.insert(QStringLiteral("TAMSROW_TEMP"), compte + QStringLiteral("/temp"));
    e.insert(QStringLiteral("HOME"), compte);
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), compte + QStringLiteral("/temp"));
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    e.remove(QStringLiteral("XAUTHORITY"));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(compte);
    p.setChildProcessModifier([uid, membre] {
      const gid_t groupes[] = {gid_t(uid), kGroupe};
      if (::setgroups(membre ? 2 : 1, groupes) != 0 || ::setgid(gid_t(uid)) != 0 ||
          ::setuid(uid) != 0)
        ::_exit(kCodeSansCompte);
      ::umask(022);
    });
    Support::lancerProgramme(p, {QStringLiteral("Envoi")}, e);
    if (!p.waitForStarted(10000)) return -100;
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return -200;
    }
    if (sortie) *sortie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -300;
  }

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo(Support::programmeEssai()).isExecutable(),
             qPrintable(Support::programmeEssai()));
    Collation::installer();
    if (::geteuid() != 0)
      QSKIP("Deux comptes du poste ne se simulent qu'en administrateur (setuid)");
  }
  void init() {
    m_racine =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/comptes-XXXXXX"));
    QVERIFY(m_racine->isValid());
    // The accounts reach their folders as on any computer.
    QVERIFY(::chmod(QFile::encodeName(m_racine->path()).constData(), 0755) == 0);
  }
  void cleanup() { m_racine.reset(); }

  // The administrator's step: the data folder given to a group of both accounts,
  // group-writable and set-group-id. The first account makes the base there, the second one
  // signs in and writes.
  void dossierPartage() {
    const QString donnees = m_racine->path() + QStringLiteral("/donnees");
    QVERIFY(QDir().mkpath(donnees));
    QVERIFY(proprietaire(donnees, 0, kGroupe, 02775));
    QString sortie;
    QCOMPARE(lancer(donnees, kPremier, true, &sortie), 0);
    const QString dossier = donnees + QStringLiteral("/TamsrowV5");
    const QString base = dossier + QStringLiteral("/Quelvar.dat");
    QVERIFY2(QFileInfo(base).size() > 0, qPrintable(sortie));
    // The base and its folders are the group's, writable by it; new folders pass it on.
    for (const QString &c :
         {dossier, base, dossier + QStringLiteral("/PJ"), dossier + QStringLiteral("/PJ/Photos")}) {
      const Etat e = etatDe(c);
      QCOMPARE(e.uid, kPremier);
      QCOMPARE(e.gid, kGroupe);
      QVERIFY2(e.mode & S_IWGRP, qPrintable(c + QStringLiteral(" %1").arg(e.mode, 0, 8)));
    }
    QVERIFY(etatDe(dossier).mode & S_ISGID);

    QVERIFY2(lancer(donnees, kSecond, true, &sortie) == 0, qPrintable(sortie));
    QVERIFY2(!sortie.contains(QStringLiteral("lecture seule")), qPrintable(sortie));
    // And back to the first account: the journal files the second one left are the group's.
    QVERIFY2(lancer(donnees, kPremier, true, &sortie) == 0, qPrintable(sortie));
    QVERIFY2(!sortie.contains(QStringLiteral("lecture seule")), qPrintable(sortie));
    const QStringList l = inscrits(base);
    QVERIFY2(l.contains(nom(kPremier)) && l.contains(nom(kSecond)), qPrintable(l.join(u' ')));
  }

  // The first account's own folder: the second account cannot use the base. It says why,
  // names the folder and the step that shares it, and ends with a failure status.
  void dossierDUnCompte() {
    const QString donnees = m_racine->path() + QStringLiteral("/donnees");
    QVERIFY(QDir().mkpath(donnees));
    QVERIFY(proprietaire(donnees, kPremier, kPremier, 0755));
    QString sortie;
    QCOMPARE(lancer(donnees, kPremier, false, &sortie), 0);
    const QString dossier = donnees + QStringLiteral("/TamsrowV5");
    const QString base = dossier + QStringLiteral("/Quelvar.dat");
    QVERIFY(!(etatDe(base).mode & S_IWGRP));
    QCOMPARE(lancer(donnees, kSecond, true, &sortie), 1);
    QVERIFY2(sortie.contains(QStringLiteral("Ce compte (%1) ne peut pas écrire dans").arg(kSecond)),
             qPrintable(sortie));
    QVERIFY2(sortie.contains(QStringLiteral("qui appartient au compte %1").arg(kPremier)),
             qPrintable(sortie));
    QVERIFY2(
        sortie.contains(QStringLiteral("chmod g+s")) && sortie.contains(QStringLiteral("README")),
        qPrintable(sortie));
    const QStringList l = inscrits(base);
    QVERIFY2(l.contains(nom(kPremier)) && !l.contains(nom(kSecond)), qPrintable(l.join(u' ')));
  }

  // The folder shared after the first account made its base there (the administrator gives
  // the folder alone to the group): the base file is still the first account's own until its
  // next start mends it; then the second account signs in.
  void partageApresCoup() {
    const QString donnees = m_racine->path() + QStringLiteral("/donnees");
    QVERIFY(QDir().mkpath(donnees));
    QVERIFY(proprietaire(donnees, kPremier, kPremier, 0755));
    QString sortie;
    QCOMPARE(lancer(donnees, kPremier, true, &sortie), 0);
    const QString dossier = donnees + QStringLiteral("/TamsrowV5");
    const QString base = dossier + QStringLiteral("/Quelvar.dat");
    QVERIFY(proprietaire(dossier, kPremier, kGroupe, 02775));
    QCOMPARE(etatDe(base).gid, gid_t(kPremier));
    QCOMPARE(lancer(donnees, kPremier, true, &sortie), 0);
    const Etat e = etatDe(base);
    QCOMPARE(e.gid, kGroupe);
    QVERIFY(e.mode & S_IWGRP);
    for (const char *sous : {"/PJ", "/PJ/Photos", "/Quelvar.postes"}) {
      const Etat d = etatDe(dossier + QLatin1String(sous));
      QCOMPARE(d.gid, kGroupe);
      QVERIFY2((d.mode & S_ISGID) && (d.mode & S_IWGRP), sous);
    }
    QVERIFY2(lancer(donnees, kSecond, true, &sortie) == 0, qPrintable(sortie));
    const QStringList l = inscrits(base);
    QVERIFY2(l.contains(nom(kPremier)) && l.contains(nom(kSecond)), qPrintable(l.join(u' ')));
  }
};

QTEST_MAIN(TstComptesPartages)
#include "tst_comptespartages.moc"

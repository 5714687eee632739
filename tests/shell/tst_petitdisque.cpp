// The local base on a small data disk (a file system of 20 MB mounted for the test) while
// another copy keeps the base open: a long run of the CV queue keeps the base's write-ahead
// journal within its bound and imports every CV, and the next "Auto" copy imports the next
// ones; a disk filled by something else is said, and the queue is taken once there is room
// again; a base that cannot be made on a full disk says that the disk is full.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cerrno>
#include <optional>

#include "common/compterendu.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/corpuscv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/journalbase.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "shell/demarrage.h"
#include "support/copiesprogramme.h"
#include "support/data/requetes.h"
#include "support/environnement.h"

namespace {

constexpr qint64 kMo = 1024 * 1024;

// A tmpfs of `mo` MB mounted on a fresh folder of the test, unmounted at the end.
class PetitDisque {
 public:
  PetitDisque(const Support::Environnement &env, int mo)
      : m_dossier(env.nouveauDossier(QStringLiteral("PetitDisque"))), m_taille(mo * kMo) {
    QProcess montage;
    montage.start(QStringLiteral("mount"),
                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                   QStringLiteral("size=%1m").arg(mo), QStringLiteral("tmpfs"), m_dossier});
    m_monte = montage.waitForFinished(10000) && montage.exitCode() == 0;
    if (!m_monte) m_erreur = montage.readAllStandardError();
  }
  ~PetitDisque() {
    // Nothing of the test may hold a file of the disk open when it goes.
    Fonctionnel::FermerBase();
    for (const QString &nom : QSqlDatabase::connectionNames())
      if (QSqlDatabase::database(nom, false).databaseName().startsWith(m_dossier))
        QSqlDatabase::removeDatabase(nom);
    if (m_monte) QProcess::execute(QStringLiteral("umount"), {m_dossier});
  }
  bool monte() const { return m_monte; }
  const char *erreur() const { return m_erreur.constData(); }
  const QString &dossier() const { return m_dossier; }
  qint64 taille() const { return m_taille; }
  // A file of someone else takes every byte left: true once the disk said it is full.
  bool remplir() {
    const QByteArray chemin = QFile::encodeName(m_dossier + QStringLiteral("/occupe.bin"));
    const int f = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (f < 0) return false;
    const QByteArray bloc(64 * 1024, 'x');
    qsizetype taille = bloc.size();
    for (;;) {
      const ssize_t n = ::write(f, bloc.constData(), size_t(taille));
      if (n > 0) continue;
      // What the last block could not take, by ever smaller writes.
      if (n < 0 && errno == ENOSPC && taille > 1) {
        taille /= 2;
        continue;
      }
      break;
    }
    const bool plein = errno == ENOSPC;
    ::close(f);
    return plein;
  }
  bool liberer() { return QFile::remove(m_dossier + QStringLiteral("/occupe.bin")); }

 private:
  QString m_dossier;
  qint64 m_taille;
  bool m_monte = false;
  QByteArray m_erreur;
};

// The queue holding `nombre` generated CVs (plain text, as the queue takes them), named from
// `premier` on.
bool deposer(int premier, int nombre, quint32 graine) {
  const QString file = AssistImport::DossierCVaIntegrer();
  if (!QDir().mkpath(file)) return false;
  const QStringList textes = CorpusCV::generer(nombre, graine);
  for (int i = 0; i < textes.size(); ++i) {
    QFile f(file + QStringLiteral("/cv%1.txt").arg(premier + i, 4, 10, QLatin1Char('0')));
    if (!f.open(QIODevice::WriteOnly) || f.write(textes.at(i).toUtf8()) < 0) return false;
  }
  return true;
}

int enFile() {
  return int(QDir(AssistImport::DossierCVaIntegrer()).entryList(QDir::Files).size());
}

qint64 tailleJournal(const QString &base) {
  const QFileInfo f(base + QStringLiteral("-wal"));
  return f.exists() ? f.size() : 0;
}

// The program started as "Auto" on data folder `donnees`; its exit status (negative when it
// did not end by itself) and what it printed.
int copieAuto(const Support::Environnement &env, const QString &donnees, QString *sortie) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert(QStringLiteral("TAMSROW_DATA"), donnees);
  e.insert(QStringLiteral("TAMSROW_TEMP"), env.dossierTemp());
  e.remove(QStringLiteral("DISPLAY"));
  e.remove(QStringLiteral("WAYLAND_DISPLAY"));
  e.remove(QStringLiteral("QT_QPA_PLATFORM"));
  p.setProcessChannelMode(QProcess::MergedChannels);
  Support::lancerProgramme(p, {QStringLiteral("Auto")}, e);
  if (!p.waitForStarted(10000)) return -100;
  if (!p.waitForFinished(240000)) {
    p.kill();
    p.waitForFinished();
    return -200;
  }
  *sortie = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -300;
}

}  // namespace

class TstPetitDisque : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;

  // The base made as the program's first run makes it, on data folder `donnees`, and opened
  // as the program opens it.
  static bool installer(const QString &donnees) {
    qputenv("TAMSROW_DATA", QFile::encodeName(donnees));
    if (!Demarrage::InstallerBase()) return false;
    principale().Chemin = Plateforme::DossierTamsrowV5();
    Fonctionnel::UtiliserConnexion(QString());
    return Fonctionnel::OuvrirBase().isOpen();
  }

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo(Support::programmeEssai()).isExecutable(),
             qPrintable(Support::programmeEssai()));
    if (::geteuid() != 0)
      QSKIP("Le montage d'un petit système de fichiers est réservé à l'administrateur");
  }
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("testeur");
    p.vCVMAJOK = 1;
    // The candidate writer's word index, bound as the program binds it.
    Fiches::IndexerCV.Lier([](qint64 num, const QString &contenu, const QString &ancien) {
      ModTamsrow::MAJLexiqueCV(contenu, num, ancien);
    });
    Fiches::RetirerCVIndex.Lier([](const QString &l) { return ModTamsrow::SupprimerCVLexique(l); });
  }
  void cleanup() {
    CompteRendu::Fermer();
    Fiches::IndexerCV.Delier();
    Fiches::RetirerCVIndex.Delier();
    Fonctionnel::FermerBase();
    QSqlDatabase::removeDatabase(QStringLiteral("autre_copie"));
    m_env.reset();
  }

  // A queue of CVs whose journal, never copied back, would take the disk several times: it
  // stays within a third of the disk at every statement, every CV is imported, and the next
  // "Auto" copy (another process, its own connection) imports the next ones.
  void longueFileDeCV() {
    PetitDisque disque(*m_env, 20);
    QVERIFY2(disque.monte(), disque.erreur());
    QVERIFY(installer(disque.dossier()));
    const QString base = Plateforme::DossierTamsrowV5() + QStringLiteral("/Quelvar.dat");
    {
      // Another copy of the program keeps the base open: the journal outlives this copy's
      // connection, and is only cut by what this copy does.
      QSqlDatabase autre =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre_copie"));
      autre.setDatabaseName(base);
      QVERIFY(autre.open());
      QSqlQuery q(autre);
      QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM CV")) && q.next());
    }
    constexpr int kCV = 600;
    QVERIFY(deposer(0, kCV, 134));
    CompteRendu::Ouvrir();
    // Held while this copy's connection lives: it watches that connection's handle.
    std::optional<Support::TailleJournal> suivi(std::in_place);
    Support::TailleJournal &journal = *suivi;
    QVERIFY(journal.active());
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), kCV);
    QVERIFY2(CompteRendu::Echecs() == 0, qPrintable(CompteRendu::Lignes().join(u'\n')));
    QCOMPARE(enFile(), 0);
    const int candidats = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt();
    QVERIFY(candidats > 0);
    // Looked at before each of the run's statements.
    QVERIFY(journal.regards() > kCV);
    QVERIFY2(journal.plusGrande() <= disque.taille() / 3,
             qPrintable(QStringLiteral("journal de %1 octets").arg(journal.plusGrande())));
    // The end of the run leaves it empty for the copies that go on.
    QCOMPARE(tailleJournal(base), 0);

    // The next run is the hidden copy's, as the user's session starts it.
    suivi.reset();
    Fonctionnel::FermerBase();
    QVERIFY(deposer(kCV, 40, 2027));
    QString sortie;
    QVERIFY2(copieAuto(*m_env, disque.dossier(), &sortie) == 0, qPrintable(sortie));
    QCOMPARE(enFile(), 0);
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    QVERIFY(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt() > candidats);
    QCOMPARE(tailleJournal(base), 0);
  }

  // A disk another file fills while the queue runs: the run says the disk is full and leaves
  // every CV it could not write in the queue, the journal holding no more of the disk than
  // its bound; once the room is back, the next "Auto" copy imports them all.
  void disqueRempliParAilleurs() {
    PetitDisque disque(*m_env, 20);
    QVERIFY2(disque.monte(), disque.erreur());
    QVERIFY(installer(disque.dossier()));
    const QString base = Plateforme::DossierTamsrowV5() + QStringLiteral("/Quelvar.dat");
    constexpr int kCV = 60;
    QVERIFY(deposer(0, kCV, 77));
    QVERIFY(disque.remplir());
    CompteRendu::Ouvrir();
    std::optional<Support::TailleJournal> suivi(std::in_place);
    Support::TailleJournal &journal = *suivi;
    const int integres = AssistImport::IntegrationCVpourSynchro({});
    QVERIFY(integres < kCV);
    const QString compte = CompteRendu::Lignes().join(u'\n');
    QVERIFY2(compte.contains(QStringLiteral("le disque est plein")), qPrintable(compte));
    QCOMPARE(enFile(), kCV - integres);
    QVERIFY(journal.plusGrande() <= disque.taille() / 3);

    // The room back, the next "Auto" copy imports what was left.
    QVERIFY(disque.liberer());
    suivi.reset();
    Fonctionnel::FermerBase();
    QString sortie;
    QVERIFY2(copieAuto(*m_env, disque.dossier(), &sortie) == 0, qPrintable(sortie));
    QCOMPARE(enFile(), 0);
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    QVERIFY(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt() > 0);
    QCOMPARE(tailleJournal(base), 0);
  }

  // A base that cannot be made for want of room says so: the first run's installation, and
  // another copy started on that disk, which prints why it could not start.
  void baseSurDisquePlein() {
    PetitDisque disque(*m_env, 4);
    QVERIFY2(disque.monte(), disque.erreur());
    QVERIFY(disque.remplir());
    const QString donnees = disque.dossier() + QStringLiteral("/donnees");
    qputenv("TAMSROW_DATA", QFile::encodeName(donnees));
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(!Demarrage::InstallerBase());
    QVERIFY2(repondeur.dernier().startsWith(QStringLiteral("Problème lors de l'installation : ")) &&
                 repondeur.dernier().contains(QStringLiteral("le disque est plein")),
             qPrintable(repondeur.dernier()));
    QVERIFY(!QFileInfo::exists(donnees + QStringLiteral("/TamsrowV5/Quelvar.dat")));

    QString sortie;
    QCOMPARE(copieAuto(*m_env, donnees, &sortie), 1);
    QVERIFY2(sortie.contains(QStringLiteral("\nCause : ")) &&
                 sortie.contains(QStringLiteral("le disque est plein")),
             qPrintable(sortie));
  }
};

QTEST_MAIN(TstPetitDisque)
#include "tst_petitdisque.moc"

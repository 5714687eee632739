// Two copies of the program integrating the same base at the same time (the hidden "Auto"
// copy and an interactive one, or two users on one MariaDB base): two processes started
// together on the same rows; every mail is journalled once and every company created once.
//
// The test starts this same executable twice as a "copy" (TAMSROW_COPIE_INTEGRATION set):
// it opens the test's base, waits for the start signal and runs the integration.
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "banccourrier.h"
#include "data/base.h"
#include "support/copiesprogramme.h"

using namespace CourrierRecu;

namespace {

// main only looks at whether this is set; its value is never read.
const char *const deuxCopies_variable = "TAMSROW_COPIE_INTEGRATION";
// Mails from one contact already on file; with the unknown senders below that makes 30 mails, 30
// events and 10 new companies.
constexpr int deuxCopies_nbConnus = 20;
constexpr int deuxCopies_nbInconnus = 10;

// One copy: its own connection to the base, the integration run when the signal file appears.
int deuxCopies_copie(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // A copy of the program's work: its writes and reads go through the gate as the program's.
  Support::armerFilsDeCopie();
  const QString moteur = qEnvironmentVariable("TAMSROW_COPIE_MOTEUR");
  const QString base = qEnvironmentVariable("TAMSROW_COPIE_BASE");
  principale().Chemin = qEnvironmentVariable("TAMSROW_COPIE_CHEMIN");
  principale().Utilisateur = QStringLiteral("Copie");
  QSqlDatabase db;
  if (moteur == QLatin1String("sqlite")) {
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copie"));
    db.setDatabaseName(base);
    // SQLite accepts one writer at a time: a copy that finds the base locked waits up to 20
    // seconds for its turn instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
  } else {
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("copie"));
    db.setHostName(s.hote);
    db.setPort(s.port);
    db.setUserName(s.utilisateur);
    db.setPassword(s.motDePasse);
    db.setDatabaseName(base);
  }
  if (!db.open()) return 2;
  // Selected before the setting and the integration below, since neither is handed a connection.
  Fonctionnel::UtiliserConnexion(QStringLiteral("copie"));
  // Both copies write the same value, so it doesn't matter which comes first.
  Parametres::FixerValeur(QStringLiteral("CreactionProspect"), QStringLiteral("1"));
  const QString signal = qEnvironmentVariable("TAMSROW_COPIE_SIGNAL");
  // Polls every 2 ms for at most 30 seconds, so a copy whose parent has died doesn't wait forever;
  // once the limit has passed the integration runs all the same.
  QDeadlineTimer limite(30000);
  while (!QFileInfo::exists(signal) && !limite.hasExpired()) QThread::msleep(2);
  const BilanIntegration bilan = ExecuterIntegration();
  QTextStream(stdout) << bilan.integres << Qt::endl;
  Fonctionnel::UtiliserConnexion(QString());
  return 0;
}

}  // namespace

class TstDeuxCopies : public QObject {
  Q_OBJECT

 private slots:
  void deuxCopies_data() { Support::moteurs_data(); }
  void deuxCopies() {
    const Support::Moteur moteur = Support::moteurCourant();
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    // Subject and body are given and no fixture, so stocker inserts these rows directly.
    for (int i = 0; i < deuxCopies_nbConnus; ++i)
      b.stocker(BancCourrier::recu(QString(), QStringLiteral("Claire Vidal"),
                                   QStringLiteral("c.vidal@garage-vidal.fr"), QString(),
                                   BancCourrier::hier(), QStringLiteral("Mail %1").arg(i),
                                   QStringLiteral("Texte %1").arg(i)));
    // Each sender has a domain of its own, atelier-0.fr to atelier-9.fr, so that ten separate
    // companies are expected.
    for (int i = 0; i < deuxCopies_nbInconnus; ++i)
      b.stocker(BancCourrier::recu(QString(), QStringLiteral("Contact %1").arg(i),
                                   QStringLiteral("contact@atelier-%1.fr").arg(i), QString(),
                                   BancCourrier::hier(), QStringLiteral("Demande %1").arg(i),
                                   QStringLiteral("Bonjour, merci de me rappeler.")));

    // Only the path is settled here; the file must not exist until both copies are started.
    const QString signal = b.env->racine() + QStringLiteral("/depart");
    // Starts from the current environment so that the copies keep the paths and server settings
    // this process runs with.
    QProcessEnvironment envCopie = QProcessEnvironment::systemEnvironment();
    envCopie.insert(QString::fromLatin1(deuxCopies_variable), QStringLiteral("1"));
    envCopie.insert(QStringLiteral("TAMSROW_COPIE_MOTEUR"), moteur == Support::Moteur::SQLite
                                                                ? QStringLiteral("sqlite")
                                                                : QStringLiteral("mariadb"));
    // A file path for SQLite, a database name for MariaDB: the copy passes either one to
    // setDatabaseName.
    envCopie.insert(QStringLiteral("TAMSROW_COPIE_BASE"), moteur == Support::Moteur::SQLite
                                                              ? b.base->fichier()
                                                              : b.base->connexion().databaseName());
    envCopie.insert(QStringLiteral("TAMSROW_COPIE_CHEMIN"), b.base->dossier());
    envCopie.insert(QStringLiteral("TAMSROW_COPIE_SIGNAL"), signal);
    QProcess copies[2];
    for (QProcess &p : copies) {
      // waitForStarted proves that the process runs, not that it is already polling; a slower copy
      // finds the signal in place and begins at once.
      Support::lancerCopie(p, QCoreApplication::applicationFilePath(), {}, envCopie);
      QVERIFY(p.waitForStarted());
    }
    // Creating the empty file is the signal, as the copies test only that it exists.
    QFile(signal).open(QIODevice::WriteOnly);
    int integres = 0;
    // Both copies are already running, so waiting for them in turn doesn't put one after the
    // other.
    for (QProcess &p : copies) {
      QVERIFY(p.waitForFinished(120000));
      QCOMPARE(p.exitCode(), 0);
      integres += QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    }
    const int total = deuxCopies_nbConnus + deuxCopies_nbInconnus;
    // A mail counted by both copies would give 31 and a skipped one 29. How the 30 are shared
    // between the copies is left open.
    QCOMPARE(integres, total);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE MAJBase = ? "
                                                 "AND ResultatMAJ <> ''"),
                                  {true}),
             total);
    QCOMPARE(b.evenements(soc).size(), deuxCopies_nbConnus);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Evenements")), total);
    // The adjacent literals join into 'PROSPECTS AUTO'. A company created by both copies would
    // push this count above 10.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = "
                                                 "'PROS"
                                                 "PECTS AUTO'")),
             deuxCopies_nbInconnus);
    // The ten created companies plus Garage Vidal make 11. Two rows under one name would not raise
    // this figure, so it completes the count above by showing that the names all differ.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(DISTINCT RaisonSociale) FROM "
                                                 "Societes")),
             deuxCopies_nbInconnus + 1);
  }
};

// The choice comes before any application object is built, because a process may hold only one and
// the copy creates its own QCoreApplication.
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsSet(deuxCopies_variable)) return deuxCopies_copie(argc, argv);
  QApplication app(argc, argv);
  TstDeuxCopies t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_deuxcopies.moc"

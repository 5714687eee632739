/*
 * Gives a test surroundings of its own: a temporary folder published through environment
 * variables, a French default locale, a fixed clock, a reset current user and screen operations
 * bound by name. Environnement sets them up when made; when it goes, it first reports what the
 * write and read tripwires gathered in the shared lists, then unbinds the screens, frees the clock
 * and resets the user. The other functions open bases for tests: a MariaDB base made and dropped
 * by its BaseMariaDB, an SQLite file, or whichever of the two a designation names. The MariaDB
 * ones share the server settings read by serveurMariaDB().
 */
#include "support/environnement.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <clocale>

#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/filecriture.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "support/copiesprogramme.h"

namespace Support {

// No time zone is given, so this is 10:00 local time on whatever machine runs the test.
QDateTime instantDeReference() {
  return QDateTime(QDate(2026, 3, 16), QTime(10, 0));
}

namespace {

// The record-screen operations of common/ecransfiches.h, bound while an environment lives to
// calls by name on whatever screen the test registered as FormProspect or FormCV, so that a
// folder's stand-in screens receive them; the shell's own binding (Support::LiaisonsProgramme)
// replaces them where a test starts it.
void lierFichesParNom() {
  Ecrans::AfficherSociete.Lier([](qint64 num) {
    Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "AfficherItem", {num});
  });
  Ecrans::AfficherCandidat.Lier(
      [](qint64 num) { Ecrans::AppelerEcran(QStringLiteral("FormCV"), "AfficherItem", {num}); });
  Ecrans::RechargerSocietes.Lier(
      [] { Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "InitListe"); });
  Ecrans::RechargerCandidats.Lier(
      [] { Ecrans::AppelerEcran(QStringLiteral("FormCV"), "InitListeCV"); });
  // The screen is looked up at each call, not when bound, so one registered after the environment
  // was made is still found. The lambdas below hold this helper by copy, since they run after this
  // function has returned.
  const auto siCharge = [](const char *ecran, const char *operation, QVariantList args = {}) {
    Ecrans::Appeler(Ecrans::SiCharge(QString::fromLatin1(ecran)), operation, args);
  };
  Ecrans::RafraichirSuiviSociete.Lier([siCharge] { siCharge("FormProspect", "InitSuivi"); });
  Ecrans::RafraichirAlertesSociete.Lier([siCharge] { siCharge("FormProspect", "ReinitAlertes"); });
  Ecrans::RafraichirFinanceSociete.Lier([siCharge] { siCharge("FormProspect", "InitFinance"); });
  Ecrans::RechargerAffectationsCandidats.Lier(
      [siCharge] { siCharge("FormCV", "ChargerAffectations"); });
  Ecrans::MarquerAffectationCandidat.Lier([siCharge](qint64 num, bool pressenti) {
    siCharge("FormCV", "MarquerAffectation", {num, pressenti});
  });
  Ecrans::RechargerCampagne.Lier(
      [] { Ecrans::AppelerEcran(QStringLiteral("FormMailing"), "InitListe"); });
  Ecrans::ReinitialiserFiltreCandidats.Lier(
      [] { Ecrans::AppelerEcran(QStringLiteral("FormFiltreCV"), "ReinitialiserValeurs"); });
  Ecrans::AfficherOffre.Lier([](qint64 num) {
    return Ecrans::AppelerEcran(QStringLiteral("FormAO"), "AfficherAO", {num});
  });
  Ecrans::OffreAffichee.Lier([]() -> qint64 {
    QWidget *offre = Ecrans::SiCharge(QStringLiteral("FormAO"));
    QVariant num;
    // The screen's LireChamp is tried first; its Num property serves only when that call fails.
    if (offre && !Ecrans::Appeler(offre, "LireChamp", {QStringLiteral("Num")}, &num))
      num = offre->property("Num");
    // Read through text, so " 42 " gives 42, while no screen, an empty field or text that is no
    // number gives 0.
    return num.toString().trimmed().toLongLong();
  });
  Ecrans::AfficherEvenement.Lier([](qint64 num, qint64 numSoc) {
    QWidget *fiche = Ecrans::Obtenir(QStringLiteral("FormAction"));
    // A screen whose AfficherItem does not take the company's number as well is called again with
    // the event's number alone.
    if (!Ecrans::Appeler(fiche, "AfficherItem", {num, numSoc}))
      Ecrans::Appeler(fiche, "AfficherItem", QVariantList{num});
  });
  Ecrans::CampagneEnCours.Lier([] {
    const QWidget *campagnes = Ecrans::SiCharge(QStringLiteral("FormMailing"));
    // No campaign screen, or one without the property, counts as no campaign running.
    return campagnes && campagnes->property("EnExecution").toBool();
  });
  Ecrans::ComposerNouveau.Lier([siCharge] { siCharge("FormEnvoiMail", "AfficherRepondre"); });
  Ecrans::ComposerModele.Lier(
      [siCharge](const QString &modele) { siCharge("FormEnvoiMail", "AfficherModele", {modele}); });
  Ecrans::ComposerCorps.Lier(
      [siCharge](const QString &html) { siCharge("FormEnvoiMail", "AfficherCorps", {html}); });
}

// Undoes each binding of lierFichesParNom(). The two lists must stay in step: an operation bound
// there and left out here would stay bound after the environment is gone.
void delierFichesParNom() {
  Ecrans::AfficherSociete.Delier();
  Ecrans::AfficherCandidat.Delier();
  Ecrans::RechargerSocietes.Delier();
  Ecrans::RechargerCandidats.Delier();
  Ecrans::RafraichirSuiviSociete.Delier();
  Ecrans::RafraichirAlertesSociete.Delier();
  Ecrans::RafraichirFinanceSociete.Delier();
  Ecrans::RechargerAffectationsCandidats.Delier();
  Ecrans::MarquerAffectationCandidat.Delier();
  Ecrans::RechargerCampagne.Delier();
  Ecrans::ReinitialiserFiltreCandidats.Delier();
  Ecrans::AfficherOffre.Delier();
  Ecrans::OffreAffichee.Delier();
  Ecrans::AfficherEvenement.Delier();
  Ecrans::CampagneEnCours.Delier();
  Ecrans::ComposerNouveau.Delier();
  Ecrans::ComposerModele.Delier();
  Ecrans::ComposerCorps.Delier();
}

// The locale the test was started under (LC_ALL: fr_FR.UTF-8, or C.UTF-8 for the second run
// of the number, date and import tests) must be the one the C library took when Qt started:
// a machine without it would silently run under "C" and hide what a French desktop breaks.
void verifierLocale() {
  const QByteArray demandee = qgetenv("LC_ALL");
  if (demandee.isEmpty() || !QCoreApplication::instance()) return;
  // With a null name, setlocale only answers the locale in force and changes nothing. The names
  // are compared as text, so LC_ALL must be spelled as the C library reports it.
  const char *enVigueur = std::setlocale(LC_NUMERIC, nullptr);
  if (!enVigueur || demandee != enVigueur)
    qFatal("La locale %s demandée n'est pas en vigueur (%s) : lancez scripts/install-deps",
           demandee.constData(), enVigueur ? enVigueur : "?");
}

}  // namespace

namespace {

// The governed writes that passed no gate during the current test (the tripwire's alarms).
QMutex g_mutexFil;
QStringList g_ecrituresSansDroit;
// The reads of records the restricted acting user's rule hides that asked no rule.
QStringList g_lecturesSansRegle;
// Environments alive with the tripwire armed: a test may make its own beside its fixture's;
// the tripwire stays armed until the last goes.
int g_armements = 0;

void armerFil() {
  // Only inside a test function: the benchmarks and the tools seed bases of their own.
  if (!QTest::currentTestFunction()) return;
  // Only the first environment arms; later ones just raise the count, so they do not wipe what was
  // already gathered.
  if (g_armements++ > 0) return;
  {
    // Emptied before arming, so that nothing left from an earlier test is blamed on this one.
    QMutexLocker l(&g_mutexFil);
    g_ecrituresSansDroit.clear();
    g_lecturesSansRegle.clear();
  }
  FilEcriture::Armer([](const QString &table, const QString &sql) {
    // The warning appears in the log at the moment of the write, whereas the test fails only when
    // an environment goes.
    qWarning("Écriture sans droit accordé sur %s : %s", qPrintable(table), qPrintable(sql));
    // The lock lets a write made on another thread raise its alarm while the test's thread reads
    // the lists.
    QMutexLocker l(&g_mutexFil);
    g_ecrituresSansDroit << table + QStringLiteral(" : ") + sql;
  });
  FilLecture::Armer([](const QString &table, const QString &sql) {
    qWarning("Lecture sans la règle de visibilité sur %s : %s", qPrintable(table),
             qPrintable(sql));
    QMutexLocker l(&g_mutexFil);
    g_lecturesSansRegle << table + QStringLiteral(" : ") + sql;
  });
}

// Fails the test that wrote a governed table outside the writers' gate.
void releverFil() {
  // Zero when no environment armed the tripwire, as in a benchmark: there is nothing to report.
  if (g_armements == 0) return;
  // With two environments alive, the first to go brings the count from 2 to 1 and leaves the
  // tripwire armed; the second brings it to 0 and disarms it.
  if (--g_armements == 0) {
    FilEcriture::Armer({});
    FilLecture::Armer({});
  }
  QStringList ecritures, lectures;
  {
    // Swapping with empty lists takes the alarms and clears them in one step under the lock. Each
    // is thus reported once, by the first environment to go after it, even if another is still
    // alive.
    QMutexLocker l(&g_mutexFil);
    ecritures.swap(g_ecrituresSansDroit);
    lectures.swap(g_lecturesSansRegle);
  }
  if (ecritures.isEmpty() && lectures.isEmpty()) return;
  // A statement repeated in a loop is named once in the message.
  ecritures.removeDuplicates();
  lectures.removeDuplicates();
  QStringList parties;
  if (!ecritures.isEmpty())
    parties << QStringLiteral("Écriture hors du portail des droits : ") +
                   ecritures.join(QStringLiteral(" | "));
  if (!lectures.isEmpty())
    parties << QStringLiteral("Lecture sans la règle de visibilité : ") +
                   lectures.join(QStringLiteral(" | "));
  const QByteArray texte = parties.join(QStringLiteral(" || ")).toUtf8();
  // An environment that outlives the test functions has no test left to fail: the run stops
  // rather than let the writes pass unseen.
  if (!QTest::currentTestFunction()) qFatal("%s", texte.constData());
  // The place given is this line, not that of the write or read: the table and the SQL in the
  // message are what lead back to it.
  QTest::qFail(texte.constData(), __FILE__, __LINE__);
}

}  // namespace

// The temporary folder is made in the initializer because the paths used below are built on it.
// The tripwire is armed before the rest of the setup, so that setup is watched too.
Environnement::Environnement() : m_racine(std::make_unique<QTemporaryDir>()) {
  armerFil();
  verifierLocale();
  QDir().mkpath(dossierDonnees());
  QDir().mkpath(dossierTemp());
  qputenv("TAMSROW_DATA", QFile::encodeName(dossierDonnees()));
  qputenv("TAMSROW_TEMP", QFile::encodeName(dossierTemp()));
  // Qt's default locale is set apart from the C library's: QLocale() is French even in the run
  // under C.UTF-8.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  Horloge::fixer(instantDeReference());
  Principale::instance().reinitialiser();
  lierFichesParNom();
}

// The alarms are collected first, while the test function that caused them can still be failed.
// The temporary folder outlasts this body: it goes with m_racine afterwards, so the steps here can
// still use its files.
Environnement::~Environnement() {
  releverFil();
  // The rings of the program's copies this test started (support/copiesprogramme.h) that their
  // end did not read: a copy started by a copy, one killed before its end.
  releverCopies();
  delierFichesParNom();
  Horloge::liberer();
  Principale::instance().reinitialiser();
}

QString Environnement::racine() const {
  return m_racine->path();
}
QString Environnement::dossierDonnees() const {
  return racine() + QStringLiteral("/data");
}
QString Environnement::dossierTemp() const {
  return racine() + QStringLiteral("/temp");
}

// Asking twice for the same name gives the same folder with its content kept. Missing parents are
// made, so `nom` may hold several levels.
QString Environnement::nouveauDossier(const QString &nom) const {
  const QString chemin = racine() + QLatin1Char('/') + nom;
  QDir().mkpath(chemin);
  return chemin;
}

// Read from the environment at each call. Without the variables the host is empty, the port 0 and
// the user "root"; a port that is not a number also gives 0.
ServeurMariaDB serveurMariaDB() {
  ServeurMariaDB s;
  s.hote = qEnvironmentVariable("TAMSROW_TEST_MYSQL_HOST");
  s.port = qEnvironmentVariableIntValue("TAMSROW_TEST_MYSQL_PORT");
  s.utilisateur = qEnvironmentVariable("TAMSROW_TEST_MYSQL_USER", QStringLiteral("root"));
  s.motDePasse = qEnvironmentVariable("TAMSROW_TEST_MYSQL_PASSWORD");
  s.socket = qEnvironmentVariable("TAMSROW_TEST_MYSQL_SOCKET");
  return s;
}

// Feeds the SQL file to the command-line client and waits for its end. True only when the client
// ended normally with code 0; otherwise `erreur`, if given, receives the reason.
bool chargerParClient(const QString &base, const QString &fichier, QString *erreur) {
  const ServeurMariaDB s = serveurMariaDB();
  QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
  if (client.isEmpty()) client = QStandardPaths::findExecutable(QStringLiteral("mysql"));
  if (client.isEmpty() || !s.disponible()) {
    if (erreur) *erreur = QStringLiteral("client mariadb ou serveur de test absent");
    return false;
  }
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The client reads its password from this variable, which keeps it off the command line, where
  // process lists would show it.
  env.insert(QStringLiteral("MYSQL_PWD"), s.motDePasse);
  p.setProcessEnvironment(env);
  p.setStandardInputFile(fichier);
  // --no-defaults is only accepted as the first option; it keeps the machine's own option files
  // out. TCP is forced because the client would otherwise reach "localhost" through a socket and
  // ignore the port.
  p.start(client, {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"),
                   QStringLiteral("--host=") + s.hote, QStringLiteral("--port=%1").arg(s.port),
                   QStringLiteral("--user=") + s.utilisateur, QStringLiteral("--batch"), base});
  // Waits two minutes at most. A client that could not start also gives false here, like one that
  // takes too long.
  const bool fini = p.waitForFinished(120000);
  if (fini && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  if (!fini) p.kill();
  if (erreur)
    *erreur = QString::fromUtf8(p.readAllStandardError()).trimmed() +
              QStringLiteral(" (code %1)").arg(p.exitCode());
  return false;
}

namespace {
// Registers and fills in the connection without opening it, which is left to the caller. An empty
// `base` connects to the server with no database chosen, as needed to create one.
QSqlDatabase connexionServeur(const ServeurMariaDB &s, const QString &nom, const QString &base) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nom);
  db.setHostName(s.hote);
  db.setPort(s.port);
  db.setUserName(s.utilisateur);
  db.setPassword(s.motDePasse);
  if (!base.isEmpty()) db.setDatabaseName(base);
  return db;
}
}  // namespace

// Works in two steps: a short-lived connection without a database creates the base, then a second
// one opens on it and stays registered until the destructor. When a step fails, m_erreur holds the
// reason and m_ouverte is false.
BaseMariaDB::BaseMariaDB() {
  const ServeurMariaDB s = serveurMariaDB();
  if (!s.disponible()) {
    m_erreur =
        "Serveur MariaDB de test absent : lancer les tests par ./test "
        "(TAMSROW_TEST_MYSQL_HOST/PORT non définis)";
    return;
  }
  // Twelve hexadecimal digits of a random identifier, shared by the base and both connection
  // names, keep tests running side by side on one server apart.
  const QString suffixe = QUuid::createUuid().toString(QUuid::Id128).left(12);
  m_nom = QStringLiteral("t_") + suffixe;
  const QString admin = QStringLiteral("admin_") + suffixe;
  {
    // This block ends before removeDatabase: Qt requires that no QSqlDatabase or QSqlQuery still
    // use a connection being removed.
    QSqlDatabase db = connexionServeur(s, admin, QString());
    if (!db.open()) {
      m_erreur = ("Connexion MariaDB impossible : " + db.lastError().text()).toUtf8();
    } else {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                                 "utf8mb4_unicode_ci")
                      .arg(m_nom)))
        m_erreur = ("Création de la base impossible : " + q.lastError().text()).toUtf8();
      else
        m_ouverte = true;
    }
  }
  QSqlDatabase::removeDatabase(admin);
  // m_connexion is still empty here, which tells the destructor that there is nothing to drop or
  // unregister.
  if (!m_ouverte) return;
  m_connexion = QStringLiteral("mariadb_") + suffixe;
  QSqlDatabase db = connexionServeur(s, m_connexion, m_nom);
  if (!db.open()) {
    m_ouverte = false;
    m_erreur = ("Ouverture de la base impossible : " + db.lastError().text()).toUtf8();
  }
}

BaseMariaDB::~BaseMariaDB() {
  if (!m_connexion.isEmpty()) {
    {
      // The inner block serves the same rule as in the constructor: the handle and its query must
      // be gone before the connection is removed.
      QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
      if (db.isOpen()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_nom));
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(m_connexion);
  }
}

QSqlDatabase BaseMariaDB::connexion() const {
  // Looks the connection up without opening it; a closed one comes back closed.
  return QSqlDatabase::database(m_connexion, false);
}

// The connection is returned whether or not it opened, so the caller has to check isOpen().
QSqlDatabase ouvrirSqlite(const QString &fichier, const QString &nomConnexion) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomConnexion);
  db.setDatabaseName(fichier);
  db.open();
  return db;
}

// "mariadb:t_ab" opens base t_ab on the test server; any other text is taken as the path of an
// SQLite file. As with ouvrirSqlite, the caller has to check isOpen().
QSqlDatabase ouvrirBaseDesignee(const QString &designation, const QString &nomConnexion,
                                int attenteMs, int port) {
  if (designation.startsWith(QLatin1String("mariadb:"))) {
    ServeurMariaDB s = serveurMariaDB();
    // A given port leads to this machine instead of the configured host; the user and password
    // stay those of the test server.
    if (port > 0) {
      s.hote = QStringLiteral("127.0.0.1");
      s.port = port;
    }
    QSqlDatabase db = connexionServeur(s, nomConnexion, designation.mid(8));
    db.open();
    return db;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomConnexion);
  db.setDatabaseName(designation);
  // How long SQLite waits on a lock held by another connection before giving up. The option takes
  // effect at opening, so it must come before open().
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attenteMs));
  db.open();
  return db;
}

QString fixture(const QString &relatif) {
  return QStringLiteral(TAMSROW_FIXTURES_DIR) + QLatin1Char('/') + relatif;
}

QString dossierSources() {
  return QStringLiteral(TAMSROW_SOURCE_DIR);
}

}  // namespace Support

// The tripwires of the program started as a process of its own (support/copiesprogramme.h)
// cannot pass in silence: a copy made to write a governed table around every writer (through
// the query layer, or on the base's own connection), or to read records its user may not see
// without the rule, fails the test that started it, with the statement, who acted and the
// stack; a copy whose read hides nothing from its user leaves it passing. On both engines.
//
// The test that must fail is this file's inner test (TST_FILS_MOTEUR set), run as a process of
// its own: it starts the tests' build of the program as every such test does; the outer test
// reads its verdict.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "data/connexion.h"
#include "data/schema.h"
#include "support/copiesprogramme.h"
#include "support/environnement.h"

namespace {

// What the inner test runs, handed over by the outer one.
const char *const kMoteur = "TST_FILS_MOTEUR";
const char *const kInstruction = "TST_FILS_INSTRUCTION";
const char *const kBrute = "TST_FILS_BRUTE";
const char *const kAuNomDe = "TST_FILS_AU_NOM_DE";

}  // namespace

// The inner test: the interactive copy on a fresh local base, or on a MariaDB base the test
// made, running the statement it was given once its base is open, then stopped.
class Interieur : public QObject {
  Q_OBJECT

 private slots:
  void copie() {
    Support::Environnement env;
    std::unique_ptr<Support::BaseMariaDB> base;
    if (qEnvironmentVariable(kMoteur) == QLatin1String("mariadb")) {
      base = std::make_unique<Support::BaseMariaDB>();
      QVERIFY2(base->ouverte(), base->erreur());
      QString erreur;
      QVERIFY2(Schema::creerTables(base->connexion(), &erreur), qPrintable(erreur));
      const Support::ServeurMariaDB s = Support::serveurMariaDB();
      QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
      QVERIFY(Systeme::EcrireConnexionODBC(
          QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=%1;PORT=%2;DATABASE=%3;"
                         "UID=%4;PWD=%5;OPTION=3")
              .arg(s.hote)
              .arg(s.port)
              .arg(base->nomBase(), s.utilisateur, s.motDePasse)));
    }
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAMSROW_DATA"), env.dossierDonnees());
    e.insert(QStringLiteral("TAMSROW_TEMP"), env.dossierTemp());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString instruction = qEnvironmentVariable(kInstruction);
    if (!instruction.isEmpty()) e.insert(QStringLiteral("TAMSROW_ESSAI_INSTRUCTION"), instruction);
    if (qEnvironmentVariableIsSet(kBrute)) e.insert(QStringLiteral("TAMSROW_ESSAI_BRUTE"), "1");
    if (const QString nom = qEnvironmentVariable(kAuNomDe); !nom.isEmpty())
      e.insert(QStringLiteral("TAMSROW_ESSAI_AU_NOM_DE"), nom);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    Support::lancerProgramme(p, {}, e);
    QVERIFY(p.waitForStarted(10000));
    QVERIFY(p.waitForFinished(120000));
    const QString sortie = QString::fromLocal8Bit(p.readAll());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(sortie));
    // The statement did run in the copy: a ring missing is not one the copy never reached.
    QVERIFY2(sortie.contains(QStringLiteral("tamsrow-essai : instruction exécutée")),
             qPrintable(sortie));
  }
};

class TstFilsCopies : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo(Support::programmeEssai()).isExecutable(),
             qPrintable(Support::programmeEssai()));
  }

  void copieSurveillee_data() {
    QTest::addColumn<QString>("moteur");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<bool>("brute");
    QTest::addColumn<QString>("auNomDe");
    QTest::addColumn<QString>("attendu");  // the ring's words; empty: the inner test passes
    const QString ecriture = QStringLiteral("Écriture hors du portail des droits dans la copie");
    const QString lecture = QStringLiteral("Lecture sans la règle de visibilité dans la copie");
    const QString maj = QStringLiteral("UPDATE Societes SET Ville = 'NULLE PART' WHERE Num = 1");
    // A user the base does not know acts with no right: the offers of others are hidden from
    // him (no right 12), and this read asks no rule.
    const QString offres = QStringLiteral("SELECT Num, Libelle FROM AO");
    for (const char *m : {"sqlite", "mariadb"}) {
      const QString moteur = QString::fromLatin1(m);
      const QByteArray nom(m);
      QTest::newRow((nom + " écriture par la couche de requêtes").constData())
          << moteur << maj << false << QString() << ecriture;
      QTest::newRow((nom + " lecture sans la règle").constData())
          << moteur << offres << false << QStringLiteral("Inconnu") << lecture;
      // A read that hides nothing from the one who acts: the copy passes.
      QTest::newRow((nom + " lecture permise").constData())
          << moteur << QStringLiteral("SELECT COUNT(*) FROM Societes") << false << QString()
          << QString();
    }
    // A local base hands the tripwires the statements run around the query layer too.
    QTest::newRow("sqlite écriture brute sur la connexion")
        << QStringLiteral("sqlite") << maj << true << QString() << ecriture;
  }
  void copieSurveillee() {
    QFETCH(QString, moteur);
    QFETCH(QString, instruction);
    QFETCH(bool, brute);
    QFETCH(QString, auNomDe);
    QFETCH(QString, attendu);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QString::fromLatin1(kMoteur), moteur);
    e.insert(QString::fromLatin1(kInstruction), instruction);
    if (brute) e.insert(QString::fromLatin1(kBrute), QStringLiteral("1"));
    e.insert(QString::fromLatin1(kAuNomDe), auNomDe);
    QProcess interieur;
    interieur.setProcessEnvironment(e);
    interieur.setProcessChannelMode(QProcess::MergedChannels);
    interieur.start(QCoreApplication::applicationFilePath(), {QStringLiteral("copie")});
    QVERIFY(interieur.waitForStarted(10000));
    QVERIFY(interieur.waitForFinished(240000));
    const QString sortie = QString::fromUtf8(interieur.readAll());
    QCOMPARE(interieur.exitStatus(), QProcess::NormalExit);
    if (attendu.isEmpty()) {
      QVERIFY2(interieur.exitCode() == 0, qPrintable(sortie));
      return;
    }
    // Failed, and said why: what rang, in which copy, the statement, who acted, the stack.
    QVERIFY2(interieur.exitCode() != 0, qPrintable(sortie));
    QVERIFY2(sortie.contains(QStringLiteral("FAIL!  : Interieur::copie()")), qPrintable(sortie));
    QVERIFY2(sortie.contains(attendu + QStringLiteral(" interactive (processus ")),
             qPrintable(sortie));
    QVERIFY2(sortie.contains(instruction), qPrintable(sortie));
    QVERIFY2(sortie.contains(QStringLiteral("qui agit : ") + auNomDe), qPrintable(sortie));
    QVERIFY2(sortie.contains(QStringLiteral("pile :")), qPrintable(sortie));
    if (!brute) QVERIFY2(sortie.contains(QStringLiteral("Sql::executer")), qPrintable(sortie));
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  if (qEnvironmentVariableIsSet(kMoteur)) {
    Interieur t;
    return QTest::qExec(&t, argc, argv);
  }
  TstFilsCopies t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_filscopies.moc"

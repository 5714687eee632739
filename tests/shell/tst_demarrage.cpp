// The common start: screen questions, first-run installation, choice of the base folder and
// the opening of the base with the user, on real folders and a real local base.
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "common/fichiers.h"
#include "common/instances.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/postesbase.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "shell/demarrage.h"
#include "shell/modes.h"
#include "support/environnement.h"

// Checks the start sequence step by step and then as a whole: the text taken from the error log,
// the screen questions, the installation of the base, the redirection to another folder, the
// opening of the base and the choice of mode. The tests share process-wide state, namely
// principale(), the replaceable functions in Modes::operations(), the registered instance and the
// open base, so init and cleanup reset it around every row. A RepondeurEnregistreur answers
// message boxes and records their texts, which lets a test compare exactly what the user would
// have seen. Tests that alter an installed base call InstallerBase first, then damage, copy or
// redirect it before Demarrer or Executer runs.
class TstDemarrage : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so that cleanup chooses when it goes: after the base is closed, not when the
  // test object is destroyed.
  std::unique_ptr<Support::Environnement> m_env;
  // Same values as the row "96 large" below, which raises no question, so tests that start with
  // this screen see only the boxes of the step they are about.
  const Demarrage::Ecran m_ecranOk{96, 1920, true};

 private slots:
  // The cause a command copy prints when it cannot start: the last error-log entry's text.
  void causeDansJournal_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("cause");
    // A complete earlier entry, blank line included. Put before another entry, it shows that its
    // own cause, "plus tôt", is not the one returned.
    const QString e1 =
        QStringLiteral("Error in Ancienne\r\n  0, plus tôt\r\n  16/03/2026 09:00:00\r\n\r\n");
    QTest::newRow("une entrée")
        << QStringLiteral(
               "Error in OuvrirBase\r\n  0, Le certificat est refusé (x)\r\n"
               "  16/03/2026 10:00:00\r\n\r\n")
        << QStringLiteral("Le certificat est refusé (x)");
    // The cause itself holds a line break: "deux\r\nlignes" comes back as "deux lignes" on one
    // line, without the number -2147 before the comma or the date line after it.
    QTest::newRow("la dernière") << e1 +
                                        QStringLiteral(
                                            "Error in B\r\n  -2147, deux\r\nlignes\r\n  16/03/2026 "
                                            "10:00:00\r\n\r\n")
                                 << QStringLiteral("deux lignes");
    QTest::newRow("vide") << QString() << QString();
    // A heading with no number line after it gives an empty cause, not the heading's text.
    QTest::newRow("tronquée") << QStringLiteral("Error in X\r\n") << QString();
  }
  void causeDansJournal() {
    QFETCH(QString, journal);
    QFETCH(QString, cause);
    QCOMPARE(Demarrage::CauseDansJournal(journal), cause);
  }

  // Qt Test calls this before each data row as well as each plain test, so no row starts with the
  // operations or start state left by the one before.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Modes::ReinitialiserOperations();
    Demarrage::Reinitialiser();
  }
  void cleanup() {
    // The base is closed and the instance withdrawn while their folders still exist; m_env, which
    // owns the folders, goes last.
    Fonctionnel::FermerBase();
    Instances::Retirer();
    // Tests install lambdas that capture their local variables by reference. Those variables are
    // gone once the test has returned, so the lambdas must not stay callable.
    Modes::ReinitialiserOperations();
    m_env.reset();
  }

  void questionsDeLEcran_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("argument");
    // 1 accepts and 2 cancels. Rows that pair 2 with an empty question prove that nothing was
    // asked, since a cancelled question would make `suite` false.
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QString>("question");  // "" when none is asked
    QTest::addColumn<bool>("suite");
    const QString ppp = QStringLiteral("96 ppp");
    const QString taille = QStringLiteral("1200*700");
    QTest::newRow("96 large") << 96.0 << 1920 << "" << 1 << "" << true;
    QTest::newRow("120 ok") << 120.0 << 1920 << "" << 1 << ppp << true;
    QTest::newRow("120 annuler") << 120.0 << 1920 << "" << 2 << ppp << false;
    QTest::newRow("120 Auto sans question") << 120.0 << 1920 << "Auto" << 2 << "" << true;
    QTest::newRow("120 Envoi sans question") << 120.0 << 1920 << "Envoi" << 2 << "" << true;
    QTest::newRow("1024 annuler") << 96.0 << 1024 << "" << 2 << taille << false;
    QTest::newRow("1024 ok") << 96.0 << 1024 << "" << 1 << taille << true;
    // The edge of the width rule: 1080 passes without a question while 1024 asks one, although the
    // text of the question speaks of 1200*700.
    QTest::newRow("1080 juste assez") << 96.0 << 1080 << "" << 2 << "" << true;
    QTest::newRow("1024 Auto") << 96.0 << 1024 << "Auto" << 2 << "" << true;
    QTest::newRow("1024 Import") << 96.0 << 1024 << "Import" << 2 << "" << true;
    // Text that names no mode silences the question too: compare "1024 annuler", where the same
    // width and answer with an empty argument stop the start.
    QTest::newRow("1024 autre texte") << 96.0 << 1024 << "bonjour" << 2 << "" << true;
  }
  void questionsDeLEcran() {
    QFETCH(double, dpi);
    QFETCH(int, largeur);
    QFETCH(QString, argument);
    QFETCH(int, reponse);
    QFETCH(QString, question);
    QFETCH(bool, suite);
    // It is never passed to the code under test: it takes effect by existing, so it must be built
    // before the call.
    Systeme::RepondeurEnregistreur repondeur(reponse);
    int montree = 0, masquee = 0;
    Demarrage::Interface ui;
    ui.montrerFenetre = [&] { ++montree; };
    ui.masquerFenetre = [&] { ++masquee; };
    QCOMPARE(verifier(dpi, largeur, argument, ui), suite);
    QCOMPARE(principale().Terminer, !suite);
    if (question.isEmpty()) {
      QCOMPARE(repondeur.nombre(), 0);
    } else {
      QCOMPARE(repondeur.nombre(), 1);
      QVERIFY(repondeur.dernier().contains(question));
      QVERIFY(repondeur.dernier().endsWith(QStringLiteral("Souhaitez-vous poursuivre\u00A0?")));
      QVERIFY(repondeur.questions().first());
      QCOMPARE(montree, 1);  // the window is shown before the question
    }
    // Hiding the window is checked only when the width question is refused; the "120 annuler" row
    // makes no claim about it.
    if (!suite && question.contains(QStringLiteral("1200"))) QCOMPARE(masquee, 1);
  }

  // A narrow screen and a local base another computer holds: the refusal is the one thing said,
  // with no question about the screen; a free base gets the screen question once it is open.
  void refusAvantLaQuestionDEcran_data() {
    QTest::addColumn<bool>("tenueAilleurs");
    QTest::newRow("base tenue par un autre ordinateur") << true;
    QTest::newRow("base libre") << false;
  }
  void refusAvantLaQuestionDEcran() {
    QFETCH(bool, tenueAilleurs);
    QVERIFY(Demarrage::InstallerBase());
    if (tenueAilleurs) {
      // The mark's file name and its two lines carry the same host and number, poste-b and 4242;
      // the expected refusal names that host.
      const QString marques = PostesBase::DossierMarques(Plateforme::DossierTamsrowV5());
      QVERIFY(QDir().mkpath(marques));
      QVERIFY(Systeme::EcrireFichier(marques + QStringLiteral("/poste-b@4242"),
                                     QStringLiteral("poste-b\n4242\n")));
    }
    // Answer 1 accepts the screen question, so the row with the free base goes on and Demarrer
    // returns true.
    Systeme::RepondeurEnregistreur repondeur(1);
    const QString question = QStringLiteral(
        "Pour fonctionner correctement l'écran nécessite une définition de 1200*700 pixels. "
        "Souhaitez-vous poursuivre\u00A0?");
    // Width 1024 without an argument is a case that does ask. The empty Interface also shows that
    // Demarrer accepts callbacks that are not set.
    QCOMPARE(Demarrage::Demarrer(QString(), {}, Demarrage::Ecran{96, 1024, true}), !tenueAilleurs);
    QCOMPARE(principale().Terminer, tenueAilleurs);
    if (tenueAilleurs)
      QCOMPARE(repondeur.textes(),
               QStringList{PostesBase::MessageRefus(QStringLiteral("poste-b"))});
    else
      QCOMPARE(repondeur.textes(), QStringList{question});
  }

  void premierLancement() {
    const QString dossier = Plateforme::DossierTamsrowV5();
    // Without this precondition, a folder left from elsewhere would let the checks below pass with
    // nothing installed.
    QVERIFY(!QFileInfo::exists(dossier));
    QVERIFY(Demarrage::InstallerBase());
    QVERIFY(QFileInfo(Demarrage::BaseInstallee()).isFile());
    for (const char *sous : {"PJ", "PJ/Photos", "PJ/Emails"})
      QVERIFY2(QFileInfo(dossier + QLatin1Char('/') + QLatin1String(sous)).isDir(), sous);
    // The new base holds the schema's tables.
    {
      // A named connection in its own block: the QSqlDatabase object must be destroyed before
      // removeDatabase is called, or Qt warns that the connection is still in use.
      QSqlDatabase db =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verif"));
      db.setDatabaseName(Demarrage::BaseInstallee());
      QVERIFY(db.open());
      const QStringList tables = db.tables();
      for (const char *t : {"Societes", "Contacts", "Evenements", "CV", "Utilisateurs"})
        QVERIFY2(tables.contains(QLatin1String(t), Qt::CaseInsensitive), t);
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("verif"));
    // A second run copies nothing over the installed base.
    QVERIFY(Systeme::EcrireFichier(Demarrage::BaseInstallee() + QStringLiteral(".marque"),
                                   QStringLiteral("x")));
    // Read after the first installation; a second run that wrote the base again would show in its
    // date or its size.
    const QDateTime avant = QFileInfo(Demarrage::BaseInstallee()).lastModified();
    const qint64 taille = QFileInfo(Demarrage::BaseInstallee()).size();
    QVERIFY(Demarrage::InstallerBase());
    QCOMPARE(QFileInfo(Demarrage::BaseInstallee()).lastModified(), avant);
    QCOMPARE(QFileInfo(Demarrage::BaseInstallee()).size(), taille);
  }

  void installationImpossible() {
    // The data folder cannot hold TamsrowV5: a file stands in its place.
    QVERIFY(Systeme::EcrireFichier(Plateforme::DossierDonnees() + QStringLiteral("/TamsrowV5"),
                                   QStringLiteral("x")));
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(!Demarrage::InstallerBase());
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Problème lors de l'installation : le dossier « %1 » ne peut pas être "
                            "créé.")
                 .arg(Plateforme::DossierTamsrowV5()));
    // The failure is reported twice, by the return value and by Terminer.
    QVERIFY(principale().Terminer);
  }

  void demarrageCompletSurDossierVide() {
    Systeme::RepondeurEnregistreur repondeur;
    bool word = false;
    // Replaces the real check so the result does not depend on the computer; the true returned
    // here must end up as vIsWordInstalled = 1.
    Modes::operations().VerifierWord = [&] {
      word = true;
      return true;
    };
    // Set before Demarrer, because the start is what calls it; CheminZel then gives the path back.
    Modes::operations().CheminAncienneVersion = [] { return QStringLiteral("/ancien/Quelvar"); };
    // InstallerBase is not called first: the start has to install the base by itself in the empty
    // folder.
    QVERIFY(Demarrage::Demarrer(QStringLiteral("Auto"), {}, m_ecranOk));
    Principale &p = principale();
    QVERIFY(!p.Terminer);
    QCOMPARE(p.Chemin, Plateforme::DossierTamsrowV5());
    QVERIFY(QFileInfo(p.Chemin + QStringLiteral("/PJ/CVaIntegrer")).isDir());
    QVERIFY(!p.Utilisateur.isEmpty());
    QVERIFY(p.ListeUtilisateurs.contains(p.Utilisateur));
    QVERIFY(word);
    QCOMPARE(p.vIsWordInstalled, qint16(1));
    QCOMPARE(Demarrage::CheminZel(), QStringLiteral("/ancien/Quelvar"));
    QVERIFY(Instances::EstEnregistre());
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    // Exactly 1: the user was added to the new base, and only once.
    QCOMPARE(Sql::valeur(QStringLiteral("select count(*) from Utilisateurs where UserName = ?"),
                         QVariantList{Fonctionnel::CleUtilisateur()})
                 .toInt(),
             1);
    QCOMPARE(repondeur.nombre(), 0);
  }

  void redirectionVersUneAutreBase() {
    Demarrage::InstallerBase();
    const QString autre = m_env->nouveauDossier(QStringLiteral("partage"));
    // The result is ignored on purpose, since remove returns false when there is no such file.
    QDir(Plateforme::DossierTamsrowV5()).remove(QStringLiteral("redirection.txt"));
    // QFile::copy never overwrites, so this relies on the new folder holding no Quelvar.dat.
    QVERIFY(QFile::copy(Demarrage::BaseInstallee(), autre + QStringLiteral("/Quelvar.dat")));
    // The redirection holds the folder alone, without the name of the base file.
    QVERIFY(Systeme::EcrireFichier(Systeme::FichierRedirection(), autre));
    QVERIFY(Demarrage::Demarrer(QStringLiteral("Auto"), {}, m_ecranOk));
    QCOMPARE(principale().Chemin, autre);
    QVERIFY(QFileInfo(autre + QStringLiteral("/PJ/CVaIntegrer")).isDir());
  }

  void redirectionIntrouvable_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("suite");
    // Without an argument the user is told and the local base is used instead; with "Auto" the
    // start stops without a box.
    QTest::newRow("sans argument") << QString() << true;
    QTest::newRow("Auto") << QStringLiteral("Auto") << false;
  }
  void redirectionIntrouvable() {
    QFETCH(QString, argument);
    QFETCH(bool, suite);
    Demarrage::InstallerBase();
    QVERIFY(Systeme::EcrireFichier(Systeme::FichierRedirection(), QStringLiteral("/nulle/part")));
    Systeme::RepondeurEnregistreur repondeur;
    int accueil = 0;
    Demarrage::Interface ui;
    ui.montrerAccueil = [&] { ++accueil; };
    QCOMPARE(Demarrage::Demarrer(argument, ui, m_ecranOk), suite);
    QCOMPARE(principale().Terminer, !suite);
    if (suite) {
      QCOMPARE(repondeur.textes(),
               QStringList({QStringLiteral("Connexion à la base /nulle/part impossible, la "
                                           "connexion va s'effectuer en local")}));
      QCOMPARE(principale().Chemin, Plateforme::DossierTamsrowV5());
      QCOMPARE(accueil, 1);  // the splash comes up without argument only
    } else {
      QCOMPARE(repondeur.nombre(), 0);
      QCOMPARE(accueil, 0);
    }
  }

  // A base that cannot be read: the start shows why, at the opening of the base, and stops,
  // with or without an argument.
  void baseIllisible_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("sans argument") << QString();
    QTest::newRow("Auto") << QStringLiteral("Auto");
  }
  void baseIllisible() {
    QFETCH(QString, argument);
    QVERIFY(Demarrage::InstallerBase());
    // The file still exists, so a start does not install a fresh base over it and the fault
    // appears when the base is opened. Unlike an unreachable redirection, this is shown with
    // "Auto" too.
    QVERIFY(Systeme::EcrireFichier(Demarrage::BaseInstallee(),
                                   QStringLiteral("ceci n'est pas une base")));
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(!Demarrage::Demarrer(argument, {}, m_ecranOk));
    QVERIFY(principale().Terminer);
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral(
                 "Tamsrow V5 ne parviens pas à lire le fichier de base de données. Vérifier "
                 "votre accès au dossier partagé puis relancer le logiciel")});
  }

  void marqueurDArret() {
    Demarrage::InstallerBase();
    QVERIFY(Systeme::EcrireFichier(Plateforme::DossierTamsrowV5() + QStringLiteral("/logoff.txt"),
                                   QStringLiteral("x")));
    bool mode = false;
    // Both operations raise the same flag, so either one running despite logoff.txt fails the
    // test.
    Modes::operations().OuvrirCopieInteractive = [&] { mode = true; };
    Modes::operations().LireMails = [&] { mode = true; };
    Demarrage::Executer(QStringLiteral("Auto"));
    QVERIFY(principale().Terminer);
    QVERIFY(!mode);
    QVERIFY(!QFileInfo::exists(Modes::FichierSuivi()));
  }

  void executerChoisitLeMode() {
    int interactif = 0;
    Modes::operations().OuvrirCopieInteractive = [&] { ++interactif; };
    Systeme::RepondeurEnregistreur repondeur;
    // The same call as in marqueurDArret but without logoff.txt: Terminer is true in both, so the
    // tracking file is what tells a mode that ran from a start that was stopped.
    Demarrage::Executer(QStringLiteral("Auto"));
    QCOMPARE(interactif, 0);
    QVERIFY(principale().Terminer);
    QVERIFY(QFileInfo::exists(Modes::FichierSuivi()));
  }

 private:
  // Kept out of the private slots, or Qt Test would look at it as a test. The third Ecran field is
  // true here as in the other screens of these tests, so false is not covered.
  bool verifier(double dpi, int largeur, const QString &argument, const Demarrage::Interface &ui) {
    return Demarrage::VerifierEcran(Demarrage::Ecran{dpi, largeur, true}, argument, ui);
  }
};

QTEST_MAIN(TstDemarrage)
#include "tst_demarrage.moc"

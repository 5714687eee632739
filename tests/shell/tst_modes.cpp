// Command-line modes: the "Auto" run's steps and progress file, "Envoi" request and answer,
// "Import" and a document path without their subsystems.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "common/compterendu.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "shell/modes.h"
#include "support/environnement.h"

namespace {

// Registers an operation for every "Auto" step that records its name.
QStringList *enregistrerEtapes() {
  // The list is static so that the registered closures, which use it without capturing it, and the
  // returned pointer stay valid after this function ends. Every call shares the same list and
  // empties it first, so a second call in one test starts a new recording and also puts back any
  // operation the test had replaced.
  static QStringList appels;
  appels.clear();
  Modes::Operations &o = Modes::operations();
  // Builds one closure per step. It keeps only the pointer to the name, which is enough because
  // the callers pass string literals.
  auto note = [](const char *nom) { return [nom] { appels << QString::fromLatin1(nom); }; };
  o.LireMails = note("LireMails");
  // Records its arguments too, so a test can check the number of days and the folder that the run
  // passes on, as in "LireMailsOutlook 2 Défaut".
  o.LireMailsOutlook = [](int jours, const QString &dossier) {
    appels << QStringLiteral("LireMailsOutlook %1 %2").arg(jours).arg(dossier);
  };
  o.SynchroAgendaOutlook = note("SynchroAgendaOutlook");
  o.MAJbaseCourrier = note("MAJbaseCourrier");
  o.ExecuterTachesProcessus = note("ExecuterTachesProcessus");
  o.IntegrationCVparEmail = note("IntegrationCVparEmail");
  o.IntegrationCVparEmailAdo = note("IntegrationCVparEmailAdo");
  o.EpurationMails = note("EpurationMails");
  // A condition rather than a step: it leaves no trace in the list, and answering true lets the
  // run reach InitListeCV when no cache file is found.
  o.BaseAvecCV = [] { return true; };
  o.InitListeCV = note("InitListeCV");
  o.MaintenanceLourde = note("MaintenanceLourde");
  o.AfficherAlerte = note("AfficherAlerte");
  o.IntegrationCVpourSynchro = note("IntegrationCVpourSynchro");
  // The assistant a CV integration loaded, unloaded at the end of the run.
  Ecrans::Enregistrer(QStringLiteral("FormAssistImport"), [] {
    // The widget has no parent and nobody here deletes it. The entry "FermerAssistantImport" comes
    // from its destroyed signal, so it appears when the run really destroys the assistant, not
    // when it merely hides it.
    auto *assistant = new QWidget;
    QObject::connect(assistant, &QObject::destroyed,
                     [] { appels << QStringLiteral("FermerAssistantImport"); });
    return assistant;
  });
  // Loads the assistant right away. Without an existing instance the run would have nothing to
  // unload and the last expected entry would be missing.
  Ecrans::Obtenir(QStringLiteral("FormAssistImport"));
  return &appels;
}

// Step texts of the progress file, after the header (date and time cut off).
QStringList etapesSuivi() {
  const QStringList lignes =
      Systeme::LireFichier(Modes::FichierSuivi()).split(QStringLiteral("\r\n"));
  QStringList etapes;
  for (int i = 2; i < lignes.size(); ++i) etapes << lignes.at(i).mid(19);
  return etapes;
}

// Backdates a file by setting its modification time to noon of the given day, well away from both
// midnights. A failing QVERIFY marks the test as failed but returns only from this helper; the
// calling test goes on.
void fixerDate(const QString &fichier, const QDate &jour) {
  QFile f(fichier);
  // setFileTime needs an open file. ReadWrite gives the needed access without truncating the text
  // already there, and it would create the file if it were absent.
  QVERIFY(f.open(QIODevice::ReadWrite));
  f.flush();
  QVERIFY(f.setFileTime(QDateTime(jour, QTime(12, 0)), QFileDevice::FileModificationTime));
}

}  // namespace

class TstModes : public QObject {
  Q_OBJECT

 private:
  // Rebuilt by init and released by cleanup, so no test sees the files or settings of the one
  // before.
  std::unique_ptr<Support::Environnement> m_env;
  QString m_base;

 private slots:
  // Qt Test runs this before each test function and again before each data row. The environment
  // comes first because the base folder is created through it; the operations are then cleared, so
  // a step does nothing until a test registers it.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Modes::ReinitialiserOperations();
    m_base = m_env->nouveauDossier(QStringLiteral("base"));
    // Only PJ is created. The subfolder CVaIntegrer is left out on purpose for the tests: those
    // that expect the step " : Intégration des CVaIntegrer" create it themselves.
    QDir().mkpath(m_base + QStringLiteral("/PJ"));
    principale().Chemin = m_base;
    principale().Utilisateur = QStringLiteral("Claire Martin");
    // Two users, far below the limit of 50 checked in maintenanceSelonTemoin. With no witness file
    // either, the heavy maintenance is due by default in the "Auto" tests.
    principale().ListeUtilisateurs = {QStringLiteral("Systeme"), QStringLiteral("Claire Martin")};
  }
  // Some tests register closures that capture their local variables by reference. Those variables
  // are gone once the test returns, so the operations must be dropped before anything could call
  // them again.
  void cleanup() {
    Modes::ReinitialiserOperations();
    m_env.reset();
  }

  // The mode names must match exactly: "auto" and "Envoi " with a trailing blank both fall back to
  // the interactive mode. So does a path with no file behind it, which is why a mistyped argument
  // opens the program normally instead of failing.
  void modeDeLaLigneDeCommande_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("mode");
    QTest::newRow("vide") << QString() << int(Modes::Mode::Interactif);
    QTest::newRow("Auto") << "Auto" << int(Modes::Mode::Auto);
    QTest::newRow("auto minuscule") << "auto" << int(Modes::Mode::Interactif);
    QTest::newRow("Import") << "Import" << int(Modes::Mode::Import);
    QTest::newRow("Envoi") << "Envoi" << int(Modes::Mode::Envoi);
    QTest::newRow("Envoi avec blanc") << "Envoi " << int(Modes::Mode::Interactif);
    QTest::newRow("fichier absent") << "/nulle/part/cv.pdf" << int(Modes::Mode::Interactif);
  }
  void modeDeLaLigneDeCommande() {
    QFETCH(QString, argument);
    QFETCH(int, mode);
    // The enum is compared as int because the table column is an int, which avoids declaring the
    // enum to Qt's meta-type system.
    QCOMPARE(int(Modes::ModeDe(argument)), mode);
  }

  // An argument that is no mode name but the path of an existing file gives the Document mode. The
  // name contains a space, so the whole argument has to be taken as one path.
  void documentExistant() {
    const QString cv = m_env->dossierTemp() + QStringLiteral("/cv dupont.txt");
    QVERIFY(Systeme::EcrireFichier(cv, QStringLiteral("Jean Dupont")));
    QCOMPARE(Modes::ModeDe(cv), Modes::Mode::Document);
    QVERIFY(Modes::EstModeCommande(Modes::ModeDe(cv)));
    // Its integration, on a real base: tst_liaisonsdemarrage::documentIntegre.
  }

  void importSansSonAssistant() {
    // Executer returns true because the argument was recognised as a command, even though nothing
    // could be imported. The failure shows only in the error log, and the program is still told to
    // end.
    QVERIFY(Modes::Executer(QStringLiteral("Import")));
    QVERIFY(principale().Terminer);
    const QString log = Systeme::LireFichier(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY2(log.contains(QStringLiteral("Assistant d'importation des CV non disponible")),
             qPrintable(log));
  }

  void interactifNeLancePasDeMode() {
    // False tells the caller that no mode ran. Terminer must then stay false, or the interactive
    // session would end as soon as it started.
    QVERIFY(!Modes::Executer(QString()));
    QVERIFY(!Modes::Executer(QStringLiteral("auto")));
    QVERIFY(!principale().Terminer);
  }

  void autoToutesLesEtapes() {
    QStringList *appels = enregistrerEtapes();
    Principale &p = principale();
    // Each source of mail has its own setting, and "1" turns it on. The folder created below is
    // the other condition: without it the last integration step is left out.
    p.Perso.insert(QStringLiteral("InterroPOP3"), QStringLiteral("1"));
    p.Perso.insert(QStringLiteral("InterroMSO"), QStringLiteral("1"));
    p.Perso.insert(QStringLiteral("MAJOutlook"), QStringLiteral("1"));
    p.Perso.insert(QStringLiteral("RecupPJ"), QStringLiteral("1"));
    QDir().mkpath(m_base + QStringLiteral("/PJ/CVaIntegrer"));
    QVERIFY(Modes::Executer(QStringLiteral("Auto")));
    QVERIFY(p.Terminer);

    const QStringList lignes =
        Systeme::LireFichier(Modes::FichierSuivi()).split(QStringLiteral("\r\n"));
    QCOMPARE(lignes.at(0), QStringLiteral("Process lancé depuis le poste de Claire Martin"));
    QCOMPARE(lignes.at(1), QString());
    // The full date and time can be compared because the test clock stands at 16 March 2026,
    // 10:00.
    QCOMPARE(lignes.at(2), QStringLiteral("16/03/2026 10:00:00 : Lancement du processus"));
    QCOMPARE(etapesSuivi(), QStringList({QStringLiteral(" : Lancement du processus"),
                                         QStringLiteral(" : Récupération des Emails POP"),
                                         QStringLiteral(" : Récupération des Emails Outlook"),
                                         QStringLiteral(" : Synchronisation Outlook"),
                                         QStringLiteral(" : Traitement des Emails"),
                                         QStringLiteral(" : Execution des processus"),
                                         QStringLiteral(" : Traitement des CV et candidatures"),
                                         QStringLiteral(" : Epuration des Emails"),
                                         QStringLiteral(" : Réinitialisation de la liste de CV"),
                                         QStringLiteral(" : Opérations de maintenance lourdes"),
                                         QStringLiteral(" : Mode normal"),
                                         QStringLiteral(" : Intégration des CVaIntegrer")}));
    // The calls and the progress lines do not match one to one. AfficherAlerte and the closing of
    // the assistant write no line, while " : Lancement du processus" and " : Mode normal" name no
    // recorded operation. IntegrationCVparEmailAdo is registered but absent here: this run goes
    // through IntegrationCVparEmail instead.
    QCOMPARE(
        *appels,
        QStringList({QStringLiteral("LireMails"), QStringLiteral("LireMailsOutlook 2 Défaut"),
                     QStringLiteral("SynchroAgendaOutlook"), QStringLiteral("MAJbaseCourrier"),
                     QStringLiteral("ExecuterTachesProcessus"),
                     QStringLiteral("IntegrationCVparEmail"), QStringLiteral("EpurationMails"),
                     QStringLiteral("InitListeCV"), QStringLiteral("MaintenanceLourde"),
                     QStringLiteral("AfficherAlerte"), QStringLiteral("IntegrationCVpourSynchro"),
                     QStringLiteral("FermerAssistantImport")}));
    // The run leaves this witness after the maintenance. Its modification date, not its text,
    // later decides whether the maintenance is due again.
    QCOMPARE(Systeme::LireFichier(Modes::FichierTemoinMaintenance()),
             QStringLiteral("Maintenance lancée depuis le poste de Claire Martin"));
  }

  // The run's account: each step under its heading with what it found ("terminé" when it
  // noted nothing), the steps the settings leave out and why, a failure and the exit status
  // it gives; one line in the activity journal.
  void autoCompteRendu() {
    enregistrerEtapes();
    Modes::Operations &o = Modes::operations();
    // Replacements must come after enregistrerEtapes, which sets all the operations. What a step
    // notes while it runs appears indented under its heading in place of "terminé".
    o.ExecuterTachesProcessus = [] {
      CompteRendu::Noter(QStringLiteral("2 tâche(s) exécutée(s)"));
    };
    // The exception must stay within its step: the later steps still run, the message is placed
    // under the heading, and the failure is counted in the last line and in the exit status.
    o.MAJbaseCourrier = [] { throw std::runtime_error("boîte illisible"); };
    Principale &p = principale();
    p.Perso.insert(QStringLiteral("InterroPOP3"), QStringLiteral("0"));
    QVERIFY(Modes::Executer(QStringLiteral("Auto")));
    QVERIFY(p.Terminer);
    QCOMPARE(Modes::CodeSortie(), 1);
    const QStringList l = CompteRendu::Lignes();
    // The account is closed once the run is over, yet its lines can still be read.
    QVERIFY(!CompteRendu::Ouvert());
    QCOMPARE(l.first(), QStringLiteral("Tamsrow Auto : base ") + QDir::toNativeSeparators(m_base) +
                            QStringLiteral(", utilisateur Claire Martin"));
    // Returns the line that follows a heading. If the heading is missing, indexOf gives -1 and the
    // first line of the account comes back, so the comparison fails with a readable text; a
    // heading on the last line gives an empty string.
    const auto apres = [&l](const QString &titre) { return l.value(int(l.indexOf(titre)) + 1); };
    QVERIFY(
        l.contains(QStringLiteral("Relève des e-mails POP3 : non lancée (case « Interrogation "
                                  "du compte de messagerie POP3 » des paramètres)")));
    QCOMPARE(apres(QStringLiteral("Intégration des e-mails reçus")),
             QStringLiteral("  Échec : boîte illisible"));
    QCOMPARE(apres(QStringLiteral("Processus automatiques")),
             QStringLiteral("  2 tâche(s) exécutée(s)"));
    QCOMPARE(apres(QStringLiteral("Épuration des e-mails anciens")), QStringLiteral("  terminé"));
    QCOMPARE(l.last(), QStringLiteral("Fin : 1 étape(s) en échec"));
    const QString journal = Systeme::LireFichier(Systeme::FichierJournal());
    QVERIFY2(journal.contains(QStringLiteral("Copie Auto : Relève des e-mails POP3 : non lancée")),
             qPrintable(journal));
    QVERIFY(journal.contains(QStringLiteral("Fin : 1 étape(s) en échec")));

    // Every step through: status 0.
    enregistrerEtapes();
    // The second registration has replaced the throwing operation. InterroPOP3 is still "0", so
    // the status 0 below also shows that a step left out by the settings does not count as a
    // failure, and that the status of the first run is not carried over.
    p.Terminer = false;
    QVERIFY(Modes::Executer(QStringLiteral("Auto")));
    QCOMPARE(Modes::CodeSortie(), 0);
    QCOMPARE(CompteRendu::Lignes().last(), QStringLiteral("Fin : toutes les étapes ont abouti"));
  }

  void autoRecommenceLeFichier() {
    enregistrerEtapes();
    QVERIFY(Systeme::EcrireFichier(Modes::FichierSuivi(), QStringLiteral("ancienne ligne")));
    // Calls the run directly, without going through the command-line argument. The progress file
    // must be started afresh, not appended to, since readers take its first two lines as the
    // header.
    Modes::ExecuterAuto();
    QVERIFY(!Systeme::LireFichier(Modes::FichierSuivi()).contains(QStringLiteral("ancienne")));
  }

  void autoModeSynchronise() {
    QStringList *appels = enregistrerEtapes();
    // In this mode the run keeps only the normal-mode line and the integration of CVaIntegrer.
    // InterroPOP3 is set to show that the mode wins over the setting: no mail is read, and neither
    // the maintenance nor the alert takes place.
    principale().ModeSynchro = true;
    principale().Perso.insert(QStringLiteral("InterroPOP3"), QStringLiteral("1"));
    QDir().mkpath(m_base + QStringLiteral("/PJ/CVaIntegrer"));
    Modes::ExecuterAuto();
    QCOMPARE(etapesSuivi(), QStringList({QStringLiteral(" : Lancement du processus"),
                                         QStringLiteral(" : Mode normal"),
                                         QStringLiteral(" : Intégration des CVaIntegrer")}));
    QCOMPARE(*appels, QStringList({QStringLiteral("IntegrationCVpourSynchro"),
                                   QStringLiteral("FermerAssistantImport")}));
  }

  void autoSansProcessusNiModeNormal() {
    QStringList *appels = enregistrerEtapes();
    Principale &p = principale();
    p.Perso.insert(QStringLiteral("InterroPOP3"), QStringLiteral("1"));
    // Together these settings leave only the POP reading and the alert. The steps from the
    // handling of mails to the maintenance disappear, and so do the normal-mode line and the
    // CVaIntegrer step, although its folder exists and RecupPJ is on.
    p.Perso.insert(QStringLiteral("NePasExecuterProcessus"), QStringLiteral("1"));
    p.Perso.insert(QStringLiteral("ModeRapide"), QStringLiteral("1"));
    p.Perso.insert(QStringLiteral("RecupPJ"), QStringLiteral("1"));
    QDir().mkpath(m_base + QStringLiteral("/PJ/CVaIntegrer"));
    Modes::ExecuterAuto();
    QCOMPARE(etapesSuivi(), QStringList({QStringLiteral(" : Lancement du processus"),
                                         QStringLiteral(" : Récupération des Emails POP")}));
    QCOMPARE(*appels, QStringList({QStringLiteral("LireMails"), QStringLiteral("AfficherAlerte")}));
    // With two users and no witness the maintenance was due. It was skipped, so no witness may be
    // written, or the next full run would wrongly consider it done.
    QVERIFY(!QFileInfo::exists(Modes::FichierTemoinMaintenance()));
    QVERIFY(principale().Terminer);
  }

  void autoCacheCVPresentEtSansCVaIntegrer() {
    QStringList *appels = enregistrerEtapes();
    // One cache file in PJ is enough to prevent the rebuild of the list. The folder CVaIntegrer
    // does not exist in this test, hence " : Mode normal" as the last step.
    QVERIFY(
        Systeme::EcrireFichier(m_base + QStringLiteral("/PJ/CacheCV- 1.txt"), QStringLiteral("x")));
    Modes::ExecuterAuto();
    QVERIFY(!appels->contains(QStringLiteral("InitListeCV")));
    QVERIFY(!appels->contains(QStringLiteral("IntegrationCVpourSynchro")));
    QVERIFY(etapesSuivi().endsWith(QStringLiteral(" : Mode normal")));
    // Without the candidate table, no rebuild either.
    appels->clear();
    // Removing the cache file leaves BaseAvecCV as the only reason for not rebuilding. Otherwise
    // the second check would pass for the same reason as the first.
    QFile::remove(m_base + QStringLiteral("/PJ/CacheCV- 1.txt"));
    Modes::operations().BaseAvecCV = [] { return false; };
    Modes::ExecuterAuto();
    QVERIFY(!appels->contains(QStringLiteral("InitListeCV")));
  }

  void autoEtapesNonDisponibles() {
    // Nothing registered: every line is written, nothing else happens, the run ends.
    principale().Perso.insert(QStringLiteral("InterroPOP3"), QStringLiteral("1"));
    Modes::ExecuterAuto();
    // A step writes its line whether or not an operation is registered for it. The progress file
    // therefore shows how far the run went, not that the work was done.
    const QStringList e = etapesSuivi();
    QVERIFY(e.contains(QStringLiteral(" : Récupération des Emails POP")));
    QVERIFY(e.contains(QStringLiteral(" : Epuration des Emails")));
    QVERIFY(principale().Terminer);
  }

  void autoEtapeQuiEchoue() {
    QStringList *appels = enregistrerEtapes();
    Modes::operations().MAJbaseCourrier = [] { throw std::runtime_error("boîte illisible"); };
    Modes::ExecuterAuto();
    // ExecuterTachesProcessus comes after MAJbaseCourrier in the run, so finding it in the list
    // proves that the exception did not stop the following steps.
    QVERIFY(appels->contains(QStringLiteral("ExecuterTachesProcessus")));
    QVERIFY(principale().Terminer);
  }

  // The maintenance is due when there are fewer than 50 users and the witness is either absent or
  // at least 21 days old. The rows sit on both sides of each limit: 20 and 21 days, 49 and 50
  // users. The last one shows that an old witness does not outweigh the number of users.
  void maintenanceSelonTemoin_data() {
    QTest::addColumn<int>("joursAvant");  // -1: no witness
    QTest::addColumn<int>("utilisateurs");
    QTest::addColumn<bool>("due");
    QTest::newRow("sans temoin") << -1 << 2 << true;
    QTest::newRow("20 jours") << 20 << 2 << false;
    QTest::newRow("21 jours") << 21 << 2 << true;
    QTest::newRow("hier") << 1 << 2 << false;
    QTest::newRow("49 utilisateurs") << -1 << 49 << true;
    QTest::newRow("50 utilisateurs") << -1 << 50 << false;
    QTest::newRow("50 utilisateurs vieux temoin") << 40 << 50 << false;
  }
  void maintenanceSelonTemoin() {
    QFETCH(int, joursAvant);
    QFETCH(int, utilisateurs);
    QFETCH(bool, due);
    QStringList *appels = enregistrerEtapes();
    QStringList liste;
    // Only the number of users matters for the rule, so the names are made up from the index.
    for (int i = 0; i < utilisateurs; ++i) liste << QStringLiteral("U%1").arg(i);
    principale().ListeUtilisateurs = liste;
    if (joursAvant >= 0) {
      QVERIFY(Systeme::EcrireFichier(Modes::FichierTemoinMaintenance(), QStringLiteral("ancien")));
      // The age is counted from the test clock, not from the real date: with 16 March 2026, 21
      // days before gives 23 February and 20 days gives 24 February.
      fixerDate(Modes::FichierTemoinMaintenance(), Horloge::aujourdhui().addDays(-joursAvant));
    }
    // Must be asked before the run, because a run that does the maintenance rewrites the witness
    // and so changes the answer.
    QCOMPARE(Modes::MaintenanceDue(), due);
    Modes::ExecuterAuto();
    QCOMPARE(appels->contains(QStringLiteral("MaintenanceLourde")), due);
    QCOMPARE(etapesSuivi().contains(QStringLiteral(" : Opérations de maintenance lourdes")), due);
    if (due) {
      // The file system stamps the rewritten witness with the computer's own clock, so the real
      // current date is expected here and not the one of Horloge.
      QCOMPARE(QFileInfo(Modes::FichierTemoinMaintenance()).lastModified().date(),
               QDate::currentDate());
      QVERIFY(Systeme::LireFichier(Modes::FichierTemoinMaintenance())
                  .startsWith(QStringLiteral("Maintenance lancée")));
    }
  }

  // A request is one text of five fields separated by semicolons: sender, recipient, subject,
  // attachment, body. The attachment may be empty but its separator must be there; with four
  // fields or none the request is invalid.
  void lectureDemande_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<QString>("corps");
    QTest::addColumn<QString>("piece");  // file name expected in the temp folder, or ""
    QTest::addColumn<bool>("refusee");
    QTest::newRow("simple") << "a@x.fr;b@y.fr;Objet;;<p>Bonjour</p>" << true << "<p>Bonjour</p>"
                            << "" << false;
    // "$pv$" stands for a semicolon inside a field. It is turned back after the split, so
    // "un$pv$deux" remains a single body and becomes "un;deux".
    QTest::newRow("$pv$") << "a@x.fr;b@y.fr;O;;un$pv$deux" << true << "un;deux"
                          << "" << false;
    // A raw semicolon still separates: the body stops at "un" and the sixth piece, "deux", is
    // ignored without making the request invalid.
    QTest::newRow("point-virgule brut") << "a@x.fr;b@y.fr;O;;un;deux" << true << "un"
                                        << "" << false;
    QTest::newRow("multi-lignes") << "a@x.fr;b@y.fr;O;;<p>l1</p>\r\n<p>l2</p>" << true
                                  << "<p>l1</p>\r\n<p>l2</p>"
                                  << "" << false;
    QTest::newRow("piece") << "a@x.fr;b@y.fr;O;cv.pdf;c" << true << "c"
                           << "cv.pdf" << false;
    // An attachment outside the temporary folder leaves the request valid but sets pieceRefusee
    // and empties the path. The caller has to test that flag, since an empty path alone looks like
    // a mail without attachment.
    QTest::newRow("piece hors temp") << "a@x.fr;b@y.fr;O;../../etc/passwd;c" << true << "c"
                                     << "" << true;
    QTest::newRow("piece chemin absolu") << "a@x.fr;b@y.fr;O;/etc/passwd;c" << true << "c"
                                         << "" << true;
    QTest::newRow("quatre champs") << "a@x.fr;b@y.fr;O;cv.pdf" << false << ""
                                   << "" << false;
    QTest::newRow("vide") << "" << false << ""
                          << "" << false;
  }
  void lectureDemande() {
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(QString, corps);
    QFETCH(QString, piece);
    QFETCH(bool, refusee);
    const Modes::Demande d = Modes::LireDemande(texte);
    QCOMPARE(d.valide, valide);
    // For an invalid request the other members are not checked, so callers should rely on nothing
    // but valide.
    if (!valide) return;
    QCOMPARE(d.mail.de, QStringLiteral("a@x.fr"));
    QCOMPARE(d.mail.a, QStringLiteral("b@y.fr"));
    QCOMPARE(d.mail.corpsHtml, corps);
    QCOMPARE(d.pieceRefusee, refusee);
    // The request carries a bare file name; the full path is made by putting the temporary folder
    // in front of it.
    QCOMPARE(d.mail.pieceJointe,
             piece.isEmpty() ? QString() : Plateforme::DossierTemp() + QLatin1Char('/') + piece);
  }

  void envoiSansEnvoiDeMails() {
    QVERIFY(Systeme::EcrireFichier(Modes::FichierDemandeEnvoi(),
                                   QStringLiteral("a@x.fr;b@y.fr;Objet;;<b>Corps</b>")));
    // An answer from an earlier send is put in place first, so the "Faux" read below can only come
    // from this run. Without a registered send the request is still consumed.
    QVERIFY(Systeme::EcrireFichier(Modes::FichierReponseEnvoi(), QStringLiteral("Vrai")));
    QVERIFY(Modes::Executer(QStringLiteral("Envoi")));
    QVERIFY(principale().Terminer);
    QVERIFY(!QFileInfo::exists(Modes::FichierDemandeEnvoi()));
    QCOMPARE(Systeme::LireFichier(Modes::FichierReponseEnvoi()), QStringLiteral("Faux"));
  }

  void envoiTransmetLeMail() {
    Modes::Mail recu;
    bool appele = false;
    // The value returned here becomes the answer, true giving "Vrai". If the request were deleted
    // before the send, this would return false and the check of the answer below would fail.
    Modes::operations().EnvoyerMail = [&](const Modes::Mail &m) {
      recu = m;
      appele = true;
      // The request is still there while the send runs; the answer comes after.
      return QFileInfo::exists(Modes::FichierDemandeEnvoi());
    };
    principale().Perso.insert(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
    QVERIFY(Systeme::EcrireFichier(
        Modes::FichierDemandeEnvoi(),
        QStringLiteral("moi@x.fr;toi@y.fr;Candidature;cv.pdf;<p>Bonjour Madame</p><p>Prix 5$pv$ "
                       "merci</p>")));
    Modes::ExecuterEnvoi();
    QVERIFY(appele);
    QCOMPARE(recu.de, QStringLiteral("moi@x.fr"));
    QCOMPARE(recu.a, QStringLiteral("toi@y.fr"));
    QCOMPARE(recu.objet, QStringLiteral("Candidature"));
    // The test never creates cv.pdf: the path is built from the name alone and handed to the send
    // as it is.
    QCOMPARE(recu.pieceJointe, Plateforme::DossierTemp() + QStringLiteral("/cv.pdf"));
    QCOMPARE(recu.corpsHtml, QStringLiteral("<p>Bonjour Madame</p><p>Prix 5; merci</p>"));
    // The plain text is derived from the HTML body: the tags go, the boundary between two
    // paragraphs becomes one line break, and none is left at the end. "5$pv$ merci" has already
    // become "5; merci" by then.
    QCOMPARE(recu.corpsTexte, QStringLiteral("Bonjour Madame\r\nPrix 5; merci"));
    // Only TypeEnvoi was set above, so EnvoiDirectMAPI was filled in by the run itself.
    QCOMPARE(principale().Perso.value(QStringLiteral("EnvoiDirectMAPI")).toString(),
             QStringLiteral("1"));
    QCOMPARE(Systeme::LireFichier(Modes::FichierReponseEnvoi()), QStringLiteral("Vrai"));
    QVERIFY(!QFileInfo::exists(Modes::FichierDemandeEnvoi()));
  }

  void envoiPieceHorsDossierTemporaire() {
    bool appele = false;
    Modes::operations().EnvoyerMail = [&](const Modes::Mail &) {
      appele = true;
      return true;
    };
    QVERIFY(Systeme::EcrireFichier(Modes::FichierDemandeEnvoi(),
                                   QStringLiteral("a@x.fr;b@y.fr;O;../secret.txt;c")));
    Modes::ExecuterEnvoi();
    // A refused attachment cancels the whole send. The mail does not leave without its attachment,
    // and the answer "Faux" reports the failure.
    QVERIFY(!appele);
    QCOMPARE(Systeme::LireFichier(Modes::FichierReponseEnvoi()), QStringLiteral("Faux"));
  }

  void envoiSansDemande() {
    bool appele = false;
    Modes::operations().EnvoyerMail = [&](const Modes::Mail &) {
      appele = true;
      return true;
    };
    Modes::ExecuterEnvoi();
    QVERIFY(!appele);
    // With no request the answer file is still created, but empty, which differs from both "Vrai"
    // and "Faux". Its existence is checked separately because an empty text alone would not prove
    // that it was written.
    QVERIFY(QFileInfo::exists(Modes::FichierReponseEnvoi()));
    QCOMPARE(Systeme::LireFichier(Modes::FichierReponseEnvoi()), QString());
    QVERIFY(principale().Terminer);
  }

  void filtreDuJour() {
    const Filtre sansService = Modes::FiltreCVDuJour(QString(), QStringLiteral("Claire"));
    QCOMPARE(sansService.sql(),
             QStringLiteral("(Utilisateur = ? or Utilisateur = ?) and DateIntegration >= ?"));
    // The test clock stands at 10:00, but the filter goes back to the start of that day, so CVs
    // integrated earlier in the morning are included.
    const QDateTime minuit(QDate(2026, 3, 16), QTime(0, 0));
    QCOMPARE(sansService.valeurs(),
             QVariantList({QStringLiteral("Claire"), QStringLiteral("System"), minuit}));
    const Filtre service = Modes::FiltreCVDuJour(QStringLiteral("Lyon"), QStringLiteral("Claire"));
    // The values are bound by position, so their order must follow the question marks in the SQL
    // text. A service adds three values in front, and the three of the filter without service
    // follow unchanged.
    QCOMPARE(service.valeurs(),
             QVariantList({QStringLiteral("Lyon"), minuit, minuit, QStringLiteral("Claire"),
                           QStringLiteral("System"), minuit}));
    // As many placeholders as values: a clause added on one side only would shift or break the
    // binding.
    QCOMPARE(service.sql().count(QLatin1Char('?')), 6);
  }
};

// The assistant is a QWidget, so the tests need the application object that this macro creates.
// The generated moc file is included below because the Q_OBJECT class is declared in a source
// file, not in a header.
QTEST_MAIN(TstModes)
#include "tst_modes.moc"

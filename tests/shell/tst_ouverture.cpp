// The opening of the interactive copy without a display: the order of its calls, the steps
// that run only without argument, the mailbox check at start, the modes shown in the status
// box and the compaction advice.
#include <QFile>
#include <QtTest>

#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "support/environnement.h"

namespace {

// An interface that writes every call into `journal`.
struct Enregistreur {
  // Interface calls and bound operations write into this same list, since lierOperations receives
  // it by reference; that is what lets a test check the order between the two kinds of call.
  QStringList journal;
  // Wide enough by default for the action list to open; baseSansCandidats lowers it to test
  // narrower windows.
  int largeur = 20000;
  // Screens opened and not yet masked. amenerDevant does not add to it, so a screen merely brought
  // to the front is not reported as visible.
  QStringList visibles;

  // The functions returned keep `this`, so the recorder must stay in place and outlive the
  // interface built from it. preparerPages is left unset here; the test that needs it adds it to
  // its own copy.
  Ouverture::Interface interface() {
    Ouverture::Interface ui;
    // Builds a step that logs a fixed word. The text is captured by value because the argument is
    // a temporary, gone by the time the opening calls the step.
    auto note = [this](const QString &t) { return [this, t] { journal << t; }; };
    ui.amenerSplash = note(QStringLiteral("splash"));
    ui.infoSplash = [this](const QString &t) { journal << QStringLiteral("info:") + t; };
    ui.fermerSplash = note(QStringLiteral("fermer splash"));
    ui.preparerFenetre = note(QStringLiteral("preparer"));
    ui.initModem = note(QStringLiteral("modem"));
    ui.subNbProcAuto = note(QStringLiteral("processus"));
    // The flag is logged as a digit: true gives "icones:1", false gives "icones:0".
    ui.initIconesMenu = [this](bool cv) { journal << QStringLiteral("icones:%1").arg(cv); };
    ui.minimiserEtMontrer = note(QStringLiteral("minimiser"));
    ui.ecrireLog = [this](const QString &t) { journal << QStringLiteral("log:") + t; };
    ui.chargerVide = note(QStringLiteral("vide"));
    ui.dechargerVide = note(QStringLiteral("fin vide"));
    // Besides logging, it stores the screen number in principale(), because the tests read
    // EcranEnCours back once the opening is over.
    ui.definirEcranEnCours = [this](const QString &n) {
      principale().EcranEnCours = n;
      journal << QStringLiteral("ecran:") + n;
    };
    // Marks the screen visible as well as logging it, so that a later feuilleVisible on the same
    // name answers true.
    ui.ouvrir = [this](const QString &n) {
      visibles << n;
      journal << QStringLiteral("ouvrir:") + n;
    };
    ui.amenerDevant = [this](const QString &n) { journal << QStringLiteral("devant:") + n; };
    ui.feuilleVisible = [this](const QString &n) { return visibles.contains(n); };
    // removeAll, since a screen opened twice stands twice in the list and must be gone after one
    // masking.
    ui.masquer = [this](const QString &n) {
      visibles.removeAll(n);
      journal << QStringLiteral("masquer:") + n;
    };
    ui.largeurFenetre = [this] { return largeur; };
    ui.maximiser = note(QStringLiteral("maximiser"));
    ui.laisserEvenements = note(QStringLiteral("evenements"));
    ui.infoSysteme = [this](const QString &t) { journal << QStringLiteral("statut:") + t; };
    ui.pageUnique = [this](bool c) { journal << QStringLiteral("pageunique:%1").arg(c); };
    return ui;
  }
};

// Replaces the program's operations with ones that only log, after dropping whatever an earlier
// call bound. The operations are global and keep a reference to `journal`, so they must be bound
// again, or reset, before an opening runs with another recorder.
void lierOperations(QStringList &journal, bool avecCV) {
  Ouverture::ReinitialiserOperations();
  Ouverture::Operations &ops = Ouverture::operations();
  auto note = [&journal](const QString &t) { return [&journal, t] { journal << t; }; };
  ops.ChargerEvtCollectifs = note(QStringLiteral("collectifs"));
  ops.ChargerRecurrents = note(QStringLiteral("recurrents"));
  ops.LireMails = note(QStringLiteral("pop3"));
  // The day count and the folder go into the entry, so a row can check the arguments too: 3 and
  // "Défaut" give "outlook:3:Défaut".
  ops.LireMailsOutlook = [&journal](int jours, const QString &dossier) {
    journal << QStringLiteral("outlook:%1:%2").arg(jours).arg(dossier);
  };
  ops.SynchroAgendaOutlook = note(QStringLiteral("synchro outlook"));
  ops.IntegrationCVparEmail = note(QStringLiteral("cv par email"));
  ops.IntegrationCVparEmailAdo = note(QStringLiteral("cv par email ado"));
  ops.fixFicDoubleODBC = note(QStringLiteral("doublons"));
  // Calls the progress function it is given, as a real index build would; the line then shows up
  // as an "info:" entry right after "index", which proves that the progress reaches the splash.
  ops.ConstruireIndexCV = [&journal](const std::function<void(const QString &)> &info) {
    journal << QStringLiteral("index");
    info(QStringLiteral("Construction de l'index des CV : 1 / 2"));
  };
  // Decides whether the opening goes on to the candidate screen: with false, FormCV is not opened
  // and the current screen stays "0".
  ops.BaseAvecCV = [avecCV] { return avecCV; };
  ops.EstModeMySQL = [] { return false; };
  // Off by default; compactage binds it again to test the other case.
  ops.ModeODBC = [] { return false; };
}

// The text of the tracking file, or an empty string when it cannot be opened: a test expecting a
// progress line then fails, while one expecting none still passes.
QString lireSuivi() {
  QFile f(Modes::FichierSuivi());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

}  // namespace

// Each test fills principale(), binds logging operations, runs Ouverture::Executer with the
// recorder's interface, then compares the journal, the tracking file or the messages. The
// responder and the operations are global, so init and cleanup set and clear them around each test
// and each data row.
class TstOuverture : public QObject {
  Q_OBJECT

 private slots:
  // Messages are kept in m_messages and answered with 1, so that no box waits for a user during
  // the run.
  void init() {
    Systeme::DefinirRepondeur([this](const QString &t, bool) {
      m_messages << t;
      return 1;
    });
    m_messages.clear();
  }
  // The responder holds `this` and the operations hold a reference to the journal of the test that
  // has just ended; both are dropped here so that nothing can call into them later.
  void cleanup() {
    Systeme::DefinirRepondeur({});
    Ouverture::ReinitialiserOperations();
  }

  // The plain start: every step in its order.
  void ordreSansArgument() {
    Support::Environnement env;
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.Chemin = env.nouveauDossier(QStringLiteral("base"));
    p.Perso.insert(QStringLiteral("GererReccurrents"), QStringLiteral("1"));
    p.Perso.insert(QStringLiteral("UseGoogleAccount"), QStringLiteral("1"));
    p.vPagination = 1;
    Enregistreur e;
    lierOperations(e.journal, true);
    Ouverture::Executer(QString(), e.interface());

    // The whole journal is compared, so a step added, lost or moved fails the test. The splash
    // comes twice: it is closed after the greeting, then brought back once the cover window is
    // loaded, and closed again at the end.
    const QStringList attendu = {
        QStringLiteral("splash"),
        QStringLiteral("preparer"),
        QStringLiteral("info:Opérations de maintenance (2)"),
        QStringLiteral("processus"),
        QStringLiteral("info:Chargement des données (1a)"),
        QStringLiteral("collectifs"),
        QStringLiteral("info:Chargement des données (1b)"),
        QStringLiteral("recurrents"),
        QStringLiteral("info:Chargement des données (1c)"),
        QStringLiteral("icones:1"),
        QStringLiteral("minimiser"),
        QStringLiteral("log:Jeanne, bonjour."),
        QStringLiteral("fermer splash"),
        QStringLiteral("vide"),
        QStringLiteral("splash"),
        QStringLiteral("index"),
        QStringLiteral("info:Construction de l'index des CV : 1 / 2"),
        QStringLiteral("ecran:0"),
        QStringLiteral("ouvrir:FormProspect"),
        QStringLiteral("ouvrir:FormListeActions"),
        QStringLiteral("info:Chargement des données (5)"),
        QStringLiteral("ecran:5"),
        QStringLiteral("ouvrir:FormCV"),
        QStringLiteral("info:Initialisation terminée"),
        QStringLiteral("evenements"),
        QStringLiteral("maximiser"),
        QStringLiteral("fin vide"),
        QStringLiteral("fermer splash"),
        QStringLiteral("devant:FormAccueil"),
        QStringLiteral("pageunique:1"),
    };
    QCOMPARE(e.journal, attendu);
    QCOMPARE(p.EcranEnCours, QStringLiteral("5"));
    QVERIFY(p.FormCVPremPlan);
    // Set to "1" above: the opening itself must have switched it off.
    QCOMPARE(Modes::Reglage(QStringLiteral("UseGoogleAccount")), QStringLiteral("0"));
    QVERIFY(QFileInfo(Plateforme::DossierTemp() + QStringLiteral("/PjMail")).isDir());
    // A plain start puts no question to the user.
    QVERIFY(m_messages.isEmpty());
  }

  // The web engine is prepared last, once every screen is opened; not when the opening ended
  // the program.
  void pagesPrepareesEnDernier_data() {
    QTest::addColumn<bool>("fin");
    QTest::newRow("ouverture") << false;
    QTest::newRow("programme termine") << true;
  }
  void pagesPrepareesEnDernier() {
    QFETCH(bool, fin);
    Support::Environnement env;
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    Enregistreur e;
    lierOperations(e.journal, true);
    Ouverture::Interface ui = e.interface();
    // Added to this copy of the interface and written to the same journal, so its place among the
    // other steps can be checked.
    ui.preparerPages = [&e] { e.journal << QStringLiteral("pages"); };
    // pageUnique is the last step of the plain start, as ordreSansArgument shows, so the end of
    // the program is asked for just before the pages would be prepared.
    if (fin) ui.pageUnique = [](bool) { principale().Terminer = true; };
    Ouverture::Executer(QString(), ui);
    QCOMPARE(e.journal.count(QStringLiteral("pages")), fin ? 0 : 1);
    if (!fin) QCOMPARE(e.journal.last(), QStringLiteral("pages"));
  }

  // Any other word: the same screens, without the statuses said to run only without
  // argument and without the cover window.
  void autreArgument() {
    Support::Environnement env;
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    Enregistreur e;
    lierOperations(e.journal, true);
    Ouverture::Executer(QStringLiteral("Bonjour"), e.interface());
    QVERIFY(!e.journal.contains(QStringLiteral("vide")));
    QVERIFY(!e.journal.contains(QStringLiteral("fin vide")));
    QVERIFY(!e.journal.contains(QStringLiteral("evenements")));
    // The word index of a server base is built by the interactive copy only.
    QVERIFY(!e.journal.contains(QStringLiteral("index")));
    // The maintenance line is the one splash text allowed with another argument; a loading line
    // such as "(1a)" or "(5)" fails here.
    for (const QString &l : e.journal)
      if (l.startsWith(QLatin1String("info:")))
        QCOMPARE(l, QStringLiteral("info:Opérations de maintenance (2)"));
    QVERIFY(e.journal.contains(QStringLiteral("ouvrir:FormCV")));
    QVERIFY(e.journal.indexOf(QStringLiteral("ouvrir:FormProspect")) <
            e.journal.indexOf(QStringLiteral("devant:FormAccueil")));
  }

  // A base without candidates: the company screen stays in front; the action list opens at
  // the end on a wide window with more than two companies, and not on a narrow one.
  void baseSansCandidats_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("nbSoc");
    QTest::addColumn<int>("listes");
    // Two separate openings of the list are counted. The first depends on the width: it happens at
    // 18500 and not at 17000. The second needs a width above 18500 and more than two companies. So
    // 19500 with "3" gives 2, the same width with "2" gives 1, and 17000 gives 0.
    QTest::newRow("large, 3 sociétés") << 19500 << QStringLiteral("3") << 2;
    QTest::newRow("large, 2 sociétés") << 19500 << QStringLiteral("2") << 1;
    QTest::newRow("18500") << 18500 << QStringLiteral("3") << 1;
    QTest::newRow("étroite") << 17000 << QStringLiteral("3") << 0;
  }
  void baseSansCandidats() {
    QFETCH(int, largeur);
    QFETCH(QString, nbSoc);
    QFETCH(int, listes);
    Support::Environnement env;
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    principale().NbSoc = nbSoc;
    Enregistreur e;
    e.largeur = largeur;
    lierOperations(e.journal, false);
    Ouverture::Executer(QString(), e.interface());
    // The company screen, number 0, is still the current one, as nothing moved on to screen 5.
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    QVERIFY(!e.journal.contains(QStringLiteral("ouvrir:FormCV")));
    QVERIFY(!e.journal.contains(QStringLiteral("ecran:5")));
    QVERIFY(e.journal.contains(QStringLiteral("icones:0")));
    QCOMPARE(e.journal.count(QStringLiteral("ouvrir:FormListeActions")), listes);
  }

  // Mailbox check at start, by the two boxes and the candidate setting; the progress lines.
  void releveAuDemarrage_data() {
    QTest::addColumn<QString>("pop");
    QTest::addColumn<QString>("mso");
    QTest::addColumn<QString>("recupPJ");
    QTest::addColumn<int>("verifier");
    QTest::addColumn<QStringList>("appels");
    QTest::addColumn<QStringList>("lignes");
    // Looked for inside the tracking file, so whatever precedes the " : " on the line is not
    // compared.
    const QString p = QStringLiteral(" : Récupération des Emails POP"),
                  o = QStringLiteral(" : Récupération des Emails Outlook");
    // RecupPJ is "0": the mailbox is read, but the candidate step does not follow.
    QTest::newRow("pop") << "1"
                         << "0"
                         << "0" << 1 << QStringList{"pop3"} << QStringList{p};
    QTest::newRow("outlook") << "0"
                             << "1"
                             << "1" << 1 << QStringList{"outlook:3:Défaut", "cv par email"}
                             << QStringList{o};
    // With both boxes ticked neither mailbox is read and no progress line is written; the
    // candidate step still runs.
    QTest::newRow("les deux") << "1"
                              << "1"
                              << "1" << 1 << QStringList{"cv par email"} << QStringList{};
    // RecupPJ alone is not enough: without a ticked box the candidate step does not run either.
    QTest::newRow("aucun") << "0"
                           << "0"
                           << "1" << 1 << QStringList{} << QStringList{};
    // The box is ticked, but the check at start is off, which stops the mail steps altogether.
    QTest::newRow("pas au démarrage") << "1"
                                      << "0"
                                      << "1" << 0 << QStringList{} << QStringList{};
  }
  void releveAuDemarrage() {
    QFETCH(QString, pop);
    QFETCH(QString, mso);
    QFETCH(QString, recupPJ);
    QFETCH(int, verifier);
    QFETCH(QStringList, appels);
    QFETCH(QStringList, lignes);
    Support::Environnement env;
    Principale &p = principale();
    p.Chemin = env.nouveauDossier(QStringLiteral("base"));
    p.vMailCheckStart = qint16(verifier);
    p.Perso.insert(QStringLiteral("InterroPOP3"), pop);
    p.Perso.insert(QStringLiteral("InterroMSO"), mso);
    p.Perso.insert(QStringLiteral("RecupPJ"), recupPJ);
    Enregistreur e;
    lierOperations(e.journal, true);
    // The entries kept from the journal. "cv par email ado" is in no row's expected calls, so its
    // mere presence fails the comparison.
    const QStringList courrier = {"pop3", "outlook:3:Défaut", "cv par email", "cv par email ado"};
    Ouverture::Executer(QString(), e.interface());
    QStringList faits;
    for (const QString &l : e.journal)
      if (courrier.contains(l)) faits << l;
    QCOMPARE(faits, appels);
    const QString suivi = lireSuivi();
    for (const QString &l : lignes) QVERIFY2(suivi.contains(l), qPrintable(suivi));
    // Counts the progress lines as well, so that one too many is caught: the row "les deux" must
    // leave none.
    QCOMPARE(suivi.count(QStringLiteral(" : Récupération")), lignes.size());
    // The mail steps come after the screens and before the home screen.
    if (!faits.isEmpty()) {
      QVERIFY(e.journal.indexOf(faits.first()) > e.journal.indexOf(QStringLiteral("maximiser")));
      QVERIFY(e.journal.indexOf(faits.last()) <
              e.journal.indexOf(QStringLiteral("devant:FormAccueil")));
    }
  }

  // With MAJOutlook ticked, the opening both calls the synchronisation and leaves its line in the
  // tracking file.
  void synchroOutlook() {
    Support::Environnement env;
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    principale().Perso.insert(QStringLiteral("MAJOutlook"), QStringLiteral("1"));
    Enregistreur e;
    lierOperations(e.journal, true);
    Ouverture::Executer(QString(), e.interface());
    QVERIFY(e.journal.contains(QStringLiteral("synchro outlook")));
    QVERIFY(lireSuivi().contains(QStringLiteral(" : Synchronisation Outlook")));
  }

  // Fast mode: no events loaded, "Mode optimisé"; a synchronised base with its local copy
  // named shows "Mode synchronisé" and switches the fast mode off.
  void modes() {
    Support::Environnement env;
    Principale &p = principale();
    p.Chemin = env.nouveauDossier(QStringLiteral("base"));
    p.Perso.insert(QStringLiteral("ModeRapide"), QStringLiteral("1"));
    // Ticked on purpose: the missing "recurrents" step below is then due to the fast mode and not
    // to this setting.
    p.Perso.insert(QStringLiteral("GererReccurrents"), QStringLiteral("1"));
    {
      // This recorder dies with the block; the second opening binds the operations again to its
      // own journal before it runs.
      Enregistreur e;
      lierOperations(e.journal, true);
      Ouverture::Executer(QString(), e.interface());
      QVERIFY(!e.journal.contains(QStringLiteral("collectifs")));
      QVERIFY(!e.journal.contains(QStringLiteral("recurrents")));
      QVERIFY(e.journal.contains(QStringLiteral("statut:Mode optimisé")));
      QVERIFY(!e.journal.contains(QStringLiteral("statut:Mode synchronisé")));
      QVERIFY(Modes::ReglageCoche(QStringLiteral("ModeRapide")));
    }
    // Both values are needed for the second opening: the synchronised mode and the folder of its
    // local copy.
    p.ModeSynchro = true;
    p.BaseSynchro = env.nouveauDossier(QStringLiteral("copie"));
    Enregistreur e;
    lierOperations(e.journal, true);
    Ouverture::Executer(QString(), e.interface());
    const int opt = e.journal.indexOf(QStringLiteral("statut:Mode optimisé"));
    const int syn = e.journal.indexOf(QStringLiteral("statut:Mode synchronisé"));
    // The fast mode is still on when this opening begins, so its status shows first and the
    // synchronised one replaces it. The test on `opt` rules out the -1 of a missing entry, which
    // would otherwise pass as "before".
    QVERIFY(opt >= 0 && syn > opt);
    QVERIFY(!Modes::ReglageCoche(QStringLiteral("ModeRapide")));
  }

  // The compaction advice past 1,700,000,000 bytes of local base, never in ODBC mode.
  void compactage_data() {
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<bool>("odbc");
    QTest::addColumn<bool>("message");
    // One byte past the limit gives the advice, while the exact limit in the next row does not:
    // the comparison is strict.
    QTest::newRow("au-dessus") << qint64(1'700'000'001) << false << true;
    QTest::newRow("limite") << qint64(1'700'000'000) << false << false;
    QTest::newRow("odbc") << qint64(1'700'000'001) << true << false;
  }
  void compactage() {
    QFETCH(qint64, taille);
    QFETCH(bool, odbc);
    QFETCH(bool, message);
    Support::Environnement env;
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    {
      // The file is closed at the end of this block, before the opening looks at its size.
      QFile base(principale().Chemin + QStringLiteral("/Quelvar.dat"));
      QVERIFY(base.open(QIODevice::WriteOnly));
      QVERIFY(base.resize(taille));  // sparse: no real disk use
    }
    Enregistreur e;
    lierOperations(e.journal, true);
    // Must come after lierOperations, which resets the operations and binds this one to false.
    Ouverture::operations().ModeODBC = [odbc] { return odbc; };
    Ouverture::Executer(QString(), e.interface());
    // Looks for this one message, so other messages shown during the opening do not affect the
    // result.
    QCOMPARE(m_messages.contains(Ouverture::MessageCompactage()), message);
  }

 private:
  // Messages received by the responder since the current test or data row began.
  QStringList m_messages;
};

QTEST_MAIN(TstOuverture)
#include "tst_ouverture.moc"

// The main timer driven tick by tick, and the exit sequence.
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/changements.h"
#include "shell/minuterie.h"
#include "shell/modes.h"
#include "support/environnement.h"

namespace {

// A main window whose close goes through the exit sequence.
class Fenetre : public QWidget {
 protected:
  void closeEvent(QCloseEvent *e) override { Sortie::Fermer(e, this); }
};

// What the timer did, recorded by fake actions.
struct Banc {
  bool commande = false;
  QSet<QString> visibles{QStringLiteral("FormBasDePage")};
  QString info;
  bool local = true;
  int copies = 1;
  bool question = false;  // a box waits for the user's answer
  QStringList journal;
  QString signal;
  QList<Filtre> rechargements;

  Minuterie::Actions actions() {
    Minuterie::Actions a;
    a.copieCommande = [this] { return commande; };
    a.masquerFenetre = [this] { journal << QStringLiteral("masquer"); };
    a.quitter = [this] { journal << QStringLiteral("quitter"); };
    a.feuilleVisible = [this](const QString &n) { return visibles.contains(n); };
    a.infoSysteme = [this] { return info; };
    a.afficherInfo = [this](const QString &t) {
      info = t;
      journal << QStringLiteral("info:") + t;
    };
    a.cheminLocal = [this] { return local; };
    a.afficherAlerte = [this] { journal << QStringLiteral("alerte"); };
    a.alertesProcessus = [this] { journal << QStringLiteral("alertes processus"); };
    a.nbCopies = [this] { return copies; };
    a.lancerAuto = [this] {
      journal << QStringLiteral("auto");
      return true;
    };
    a.lireAppelEntrant = [this] { journal << QStringLiteral("modem"); };
    a.fermerMessage = [this] { journal << QStringLiteral("fermerMessage"); };
    a.questionOuverte = [this] { return question; };
    a.fichierSignal = [this] { return signal; };
    a.rechargerListeCV = [this](const Filtre &f) { rechargements << f; };
    a.releverChangements = [this] { journal << QStringLiteral("changements"); };
    return a;
  }
};

int ticksJusquA(Minuterie &m, Banc &b, const QString &entree, int maximum) {
  for (int i = 1; i <= maximum; ++i) {
    m.Tick();
    if (b.journal.contains(entree)) return i;
  }
  return -1;
}

}  // namespace

class TstMinuterie : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().ListeUtilisateurs = {QStringLiteral("Claire")};
    principale().Utilisateur = QStringLiteral("Claire");
  }
  void cleanup() { m_env.reset(); }

  void drapeauDeSortie() {
    Banc b;
    Minuterie m(b.actions());
    QCOMPARE(m.Tick(), Minuterie::Resultat::Normal);
    principale().Terminer = true;
    QCOMPARE(m.Tick(), Minuterie::Resultat::Fin);
    QCOMPARE(b.journal, QStringList({QStringLiteral("masquer"), QStringLiteral("quitter")}));
  }

  // The quit flag ticked by a start-up that ends on a box waiting for the user's answer (the
  // refusal of the base): the box is read first, whatever the ticks; the first tick after the
  // answer ends the program. Once the start-up is over (the session's end, a stop signal while
  // a box is open) the flag ends the program at the next tick.
  void finApresLaReponse_data() {
    QTest::addColumn<bool>("demarrage");
    QTest::addColumn<int>("ticksEnAttente");
    QTest::newRow("au démarrage") << true << 30;
    QTest::newRow("en cours") << false << 0;
  }
  void finApresLaReponse() {
    QFETCH(bool, demarrage);
    QFETCH(int, ticksEnAttente);
    Banc b;
    b.question = true;
    Minuterie m(b.actions());
    principale().AvantFenetre = demarrage;
    principale().Terminer = true;
    for (int i = 0; i < ticksEnAttente; ++i) QCOMPARE(m.Tick(), Minuterie::Resultat::Attente);
    QVERIFY2(b.journal.isEmpty(), qPrintable(b.journal.join(u' ')));
    if (demarrage) b.question = false;
    QCOMPARE(m.Tick(), Minuterie::Resultat::Fin);
    QCOMPARE(b.journal, QStringList({QStringLiteral("masquer"), QStringLiteral("quitter")}));
    principale().AvantFenetre = false;
  }

  void copieCommandeNeFaitQueMasquer() {
    Banc b;
    b.commande = true;
    b.visibles.clear();  // no status strip: the watchdog must not act on a command copy
    Minuterie m(b.actions());
    for (int i = 0; i < 700; ++i) QCOMPARE(m.Tick(), Minuterie::Resultat::Commande);
    QCOMPARE(b.journal.count(QStringLiteral("masquer")), 700);
    QCOMPARE(b.journal.count(), 700);
    QVERIFY(!principale().Terminer);
    principale().Terminer = true;
    QCOMPARE(m.Tick(), Minuterie::Resultat::Fin);
  }

  // Other users' changes are looked for every few ticks, also across the scan's tick, never by
  // a command copy.
  void releveDesChangements() {
    Banc b;
    Minuterie m(b.actions());
    QList<int> ticks;
    for (int i = 1; i <= 610; ++i) {
      b.journal.removeAll(QStringLiteral("changements"));
      m.Tick();
      if (b.journal.contains(QStringLiteral("changements"))) ticks << i;
    }
    QCOMPARE(ticks.size(), 610 / Changements::kPeriodeTicks);
    for (int i = 0; i < ticks.size(); ++i)
      QCOMPARE(ticks.at(i), (i + 1) * Changements::kPeriodeTicks);
    QVERIFY(b.journal.contains(QStringLiteral("auto")));  // the scan ran meanwhile
    b.journal.clear();
    b.commande = true;
    for (int i = 0; i < 10; ++i) m.Tick();
    QVERIFY(!b.journal.contains(QStringLiteral("changements")));
  }

  void seuil() {
    QCOMPARE(Minuterie::Seuil(1), 600);
    QCOMPARE(Minuterie::Seuil(5), 1000);
    QVERIFY(Minuterie::Seuil(100000) > 0);
  }

  void scanEtCopieAutoAuTick602() {
    Banc b;
    Minuterie m(b.actions());
    QCOMPARE(ticksJusquA(m, b, QStringLiteral("auto"), 2000), 602);
    QCOMPARE(m.compteur(), 0);
    QCOMPARE(b.journal.mid(b.journal.size() - 4),
             QStringList({QStringLiteral("alerte"), QStringLiteral("info:Exécution des processus"),
                          QStringLiteral("auto"), QStringLiteral("info:")}));
    b.journal.clear();
    QCOMPARE(ticksJusquA(m, b, QStringLiteral("auto"), 2000), 602);
  }

  void scanSelonLesConditions_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("ecranGenant");
    QTest::addColumn<bool>("alerte");
    QTest::addColumn<bool>("lancement");
    QTest::addColumn<bool>("alertesProcessus");  // the processes' alerts alone
    QTest::newRow("autre copie") << 2 << "" << true << "" << true << false << false;
    QTest::newRow("barre oblique")
        << 1 << "Récupération entête (3/10)" << true << "" << false << false << false;
    // On a network file system the mail scan stays off, what the processes owe the user not.
    QTest::newRow("disque reseau") << 1 << "" << false << "" << false << true << true;
    QTest::newRow("assistant") << 1 << "" << true << "FormAssistImport" << false << false << false;
    QTest::newRow("synchronisation")
        << 1 << "" << true << "FormSynchronisation" << false << false << false;
  }
  void scanSelonLesConditions() {
    QFETCH(int, copies);
    QFETCH(QString, info);
    QFETCH(bool, local);
    QFETCH(QString, ecranGenant);
    QFETCH(bool, alerte);
    QFETCH(bool, lancement);
    QFETCH(bool, alertesProcessus);
    Banc b;
    b.copies = copies;
    b.info = info;
    b.local = local;
    if (!ecranGenant.isEmpty()) b.visibles << ecranGenant;
    Minuterie m(b.actions());
    for (int i = 0; i < 601; ++i) QCOMPARE(m.Tick(), Minuterie::Resultat::Normal);
    QCOMPARE(m.Tick(), Minuterie::Resultat::Scan);
    QCOMPARE(m.compteur(), 0);  // reset even when the scan's conditions fail
    QCOMPARE(b.journal.contains(QStringLiteral("alerte")), alerte);
    QCOMPARE(b.journal.contains(QStringLiteral("auto")), lancement);
    QCOMPARE(b.journal.contains(QStringLiteral("alertes processus")), alertesProcessus);
    QVERIFY(!principale().Terminer);
  }

  void sondageDuModem() {
    Banc b;
    Minuterie m(b.actions());
    m.Tick();
    QVERIFY(!b.journal.contains(QStringLiteral("modem")));
    principale().Perso.insert(QStringLiteral("PresentationNumero"), QStringLiteral("1"));
    m.Tick();
    m.Tick();
    QCOMPARE(b.journal.count(QStringLiteral("modem")), 2);
  }

  void chienDeGarde() {
    Banc b;
    b.visibles.clear();  // the start-up never showed the status strip
    Minuterie m(b.actions());
    for (int i = 0; i < 14; ++i) m.Tick();
    QVERIFY(!principale().Terminer);
    m.Tick();
    QVERIFY(principale().Terminer);
    QVERIFY(b.journal.contains(QStringLiteral("fermerMessage")));
    QCOMPARE(m.Tick(), Minuterie::Resultat::Fin);
  }

  // A box waiting for the user (the start-up's screen question), or the splash of a start-up
  // still running, is never abandoned by the watchdog; once the box is answered, the start-up
  // has 15 ticks again to show the strip.
  void chienDeGardeAttendLaReponse_data() {
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("ecran");
    QTest::newRow("question") << true << QString();
    QTest::newRow("accueil") << false << QStringLiteral("Accueil");
  }
  void chienDeGardeAttendLaReponse() {
    QFETCH(bool, question);
    QFETCH(QString, ecran);
    Banc b;
    b.visibles.clear();
    b.question = question;
    if (!ecran.isEmpty()) b.visibles << ecran;
    Minuterie m(b.actions());
    for (int i = 0; i < 100; ++i) m.Tick();
    QVERIFY(!principale().Terminer);
    QVERIFY(!b.journal.contains(QStringLiteral("fermerMessage")));
    // Nor does the timer look at other users' changes: that would open the base behind the
    // start-up's question.
    QVERIFY(!b.journal.contains(QStringLiteral("changements")));
    // Answered "Ok" at tick 100 (a multiple of 15 a few ticks on): the start-up goes on.
    b.question = false;
    b.visibles.clear();
    for (int i = 0; i < 14; ++i) m.Tick();
    QVERIFY(!principale().Terminer);
    b.visibles << QStringLiteral("FormBasDePage");
    for (int i = 0; i < 100; ++i) m.Tick();
    QVERIFY(!principale().Terminer);
    // The strip closed later: the watchdog ends the copy 15 ticks on.
    b.visibles.clear();
    for (int i = 0; i < 14; ++i) m.Tick();
    QVERIFY(!principale().Terminer);
    m.Tick();
    QVERIFY(principale().Terminer);
  }

  void chienDeGardeEpargneAssistant() {
    Banc b;
    b.visibles = {QStringLiteral("FormAssistImport")};
    Minuterie m(b.actions());
    for (int i = 0; i < 100; ++i) m.Tick();
    QVERIFY(!principale().Terminer);
  }

  void signalRecent_data() {
    QTest::addColumn<QDateTime>("ecrit");
    QTest::addColumn<QDateTime>("vu");
    QTest::addColumn<bool>("recent");
    const QDate j(2026, 3, 16);
    QTest::newRow("meme seconde") << QDateTime(j, QTime(10, 23)) << QDateTime(j, QTime(10, 23))
                                  << true;
    QTest::newRow("tranche suivante")
        << QDateTime(j, QTime(10, 19, 59)) << QDateTime(j, QTime(10, 20)) << true;
    QTest::newRow("veille meme tranche")
        << QDateTime(j.addDays(-1), QTime(10, 23)) << QDateTime(j, QTime(10, 27)) << false;
    QTest::newRow("onze minutes") << QDateTime(j, QTime(10, 0)) << QDateTime(j, QTime(10, 11))
                                  << false;
    QTest::newRow("invalide") << QDateTime() << QDateTime(j, QTime(10, 0)) << false;
  }
  void signalRecent() {
    QFETCH(QDateTime, ecrit);
    QFETCH(QDateTime, vu);
    QFETCH(bool, recent);
    QCOMPARE(Minuterie::SignalRecent(ecrit, vu), recent);
  }

  void fichierSignalRechargeLaListe() {
    Banc b;
    b.signal = m_env->dossierTemp() + QStringLiteral("/integrationZel5.txt");
    Minuterie m(b.actions());
    const QString cache = m_env->dossierTemp() + QStringLiteral("/CacheCV-1.txt");
    auto ecrire = [&](const QDateTime &quand) {
      QFile f(b.signal);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Integration\r\n");
      f.flush();
      QVERIFY(f.setFileTime(quand, QFileDevice::FileModificationTime));
    };
    QFile c(cache);
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.close();
    ecrire(Horloge::maintenant().addSecs(-30));
    m.Tick();
    QVERIFY(!QFile::exists(b.signal));
    QVERIFY(!QFile::exists(cache));  // the candidate caches are purged first
    QCOMPARE(b.rechargements.size(), 1);
    QCOMPARE(b.rechargements.first(), Modes::FiltreCVDuJour(QString(), QStringLiteral("Claire")));

    ecrire(Horloge::maintenant().addDays(-1).addSecs(120));
    m.Tick();
    QVERIFY(!QFile::exists(b.signal));
    QCOMPARE(b.rechargements.size(), 1);
    m.Tick();
    QCOMPARE(b.rechargements.size(), 1);
  }

  void systemesDeFichiers() {
    QVERIFY(Minuterie::SystemeFichiersReseau(QStringLiteral("nfs4")));
    QVERIFY(Minuterie::SystemeFichiersReseau(QStringLiteral("cifs")));
    QVERIFY(!Minuterie::SystemeFichiersReseau(QStringLiteral("ext4")));
    QVERIFY(!Minuterie::SystemeFichiersReseau(QStringLiteral("tmpfs")));
  }

  void actionsDuProgramme() {
    Fenetre fenetre;
    auto *strip = new QWidget(&fenetre);
    strip->setObjectName(QStringLiteral("FormBasDePage"));
    auto *info = new QLineEdit(strip);
    info->setObjectName(QStringLiteral("InfoSysteme"));
    const Minuterie::Actions a = Minuterie::ActionsProgramme(&fenetre);
    QVERIFY(!a.feuilleVisible(QStringLiteral("FormBasDePage")));
    fenetre.show();
    principale().Visible = true;
    // The strip docked inside the main window counts as shown.
    QVERIFY(a.feuilleVisible(QStringLiteral("FormBasDePage")));
    QVERIFY(!a.feuilleVisible(QStringLiteral("FormAssistImport")));
    a.afficherInfo(QStringLiteral("Exécution des processus"));
    QCOMPARE(info->text(), QStringLiteral("Exécution des processus"));
    QCOMPARE(a.infoSysteme(), QStringLiteral("Exécution des processus"));
    QCOMPARE(a.fichierSignal(), m_env->dossierTemp() + QStringLiteral("/integrationZel5.txt"));
    QVERIFY(!a.copieCommande());
    principale().Argument = QStringLiteral("Auto");
    QVERIFY(a.copieCommande());
    a.masquerFenetre();
    QVERIFY(!fenetre.isVisible());
    QVERIFY(!principale().Visible);
  }

  void fermetureDeLaFenetre() {
    Fenetre fenetre;
    fenetre.show();
    principale().Visible = true;
    principale().Argument = QStringLiteral("Auto");  // no settings save in this copy
    QVERIFY(!fenetre.close());                       // cancelled, hidden, flag ticked
    QVERIFY(principale().Terminer);
    QVERIFY(!fenetre.isVisible());
    QVERIFY(!principale().Visible);
    fenetre.show();
    QVERIFY(fenetre.close());  // the program is ending: the close goes through
  }

  // --- exit --------------------------------------------------------------------------------

  void premiereFermeture() {
    QStringList journal;
    bool drapeauAuMomentDeSauver = true;
    Sortie::Actions a;
    a.copieCommande = [] { return false; };
    a.sauverParametres = [&] {
      drapeauAuMomentDeSauver = principale().Terminer;
      journal << QStringLiteral("sauver");
      return true;
    };
    a.fermerEcran = [&](const QString &n) { journal << n; };
    a.masquerFenetre = [&] { journal << QStringLiteral("masquer"); };
    a.fermerBase = [&] { journal << QStringLiteral("base"); };
    a.supprimerFichierDSN = [&] { journal << QStringLiteral("dsn"); };
    QVERIFY(!Sortie::Fermer(a));
    QVERIFY(!drapeauAuMomentDeSauver);  // saved before the flag, which would refuse it
    QVERIFY(principale().Terminer);
    QCOMPARE(journal, QStringList({QStringLiteral("sauver"), QStringLiteral("FormAccueil"),
                                   QStringLiteral("masquer"), QStringLiteral("base"),
                                   QStringLiteral("FormPopMenu"), QStringLiteral("dsn")}));
    // A second close while the program ends lets the window go without saving.
    journal.clear();
    QVERIFY(Sortie::Fermer(a));
    QVERIFY(!journal.contains(QStringLiteral("sauver")));
    QCOMPARE(journal.first(), QStringLiteral("FormFiltre"));
    QCOMPARE(journal.last(), QStringLiteral("dsn"));
    QVERIFY(journal.contains(QStringLiteral("FormBasDePage")));
  }

  // The editing windows come first, while the base is open: "Annuler" in one of them keeps the
  // program as it was (nothing saved, no flag, the base open); once they let go, the exit runs.
  void editionsAvantLaBase() {
    QStringList journal;
    bool laisser = false;
    Sortie::Actions a;
    a.copieCommande = [] { return false; };
    a.conclureEditions = [&] {
      journal << QStringLiteral("editions");
      return laisser;
    };
    a.sauverParametres = [&] {
      journal << QStringLiteral("sauver");
      return true;
    };
    a.fermerEcran = [&](const QString &n) { journal << n; };
    a.masquerFenetre = [&] { journal << QStringLiteral("masquer"); };
    a.fermerBase = [&] { journal << QStringLiteral("base"); };
    QVERIFY(!Sortie::Fermer(a));
    QVERIFY(!principale().Terminer);
    QCOMPARE(journal, QStringList{QStringLiteral("editions")});
    journal.clear();
    laisser = true;
    QVERIFY(!Sortie::Fermer(a));
    QVERIFY(principale().Terminer);
    QCOMPARE(journal.mid(0, 2),
             (QStringList{QStringLiteral("editions"), QStringLiteral("sauver")}));
    QVERIFY(journal.indexOf(QStringLiteral("base")) > 0);
  }

  void fermetureCopieCommandeSansSauvegarde() {
    bool sauve = false;
    Sortie::Actions a;
    a.copieCommande = [] { return true; };
    a.sauverParametres = [&] {
      sauve = true;
      return true;
    };
    a.fermerBase = [] { throw std::runtime_error("déjà fermée"); };  // skipped, not fatal
    QVERIFY(!Sortie::Fermer(a));
    QVERIFY(!sauve);
    QVERIFY(principale().Terminer);
  }
};

QTEST_MAIN(TstMinuterie)
#include "tst_minuterie.moc"

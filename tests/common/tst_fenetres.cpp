// Window helpers: a screen's visibility by name, opacity for fades, open windows by
// title, and the count of running copies through their lock files.
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QProcess>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/instances.h"
#include "common/principale.h"
#include "support/environnement.h"

namespace {

// Another copy of the program, in its own process.
class AutreCopie {
 public:
  // The helper sits beside the test program and takes the base folder first, then the titles it is
  // to run under. start() returns at once, so a launch that fails shows only in prete().
  AutreCopie(const QString &base, const QStringList &titres) {
    m_p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/copie_essai"));
    m_p.setArguments(QStringList{base} + titres);
    m_p.start();
  }
  // True once the copy has printed "pret". To be called before counting copies, since the process
  // runs on its own and a count made earlier could miss it. A failed start or a wait that times
  // out gives false.
  bool prete() {
    if (!m_p.waitForStarted(10000)) return false;
    // Output may arrive in pieces, so the loop waits for a whole line; the ten seconds apply to
    // each wait, not to the total.
    while (!m_p.canReadLine())
      if (!m_p.waitForReadyRead(10000)) return false;
    return m_p.readLine().trimmed() == "pret";
  }
  // The copy gets no chance to tidy up after itself. Waiting for its end matters: the count that
  // follows must not meet a process still dying.
  void tuer() {
    m_p.kill();
    m_p.waitForFinished(10000);
  }
  // Closing the channel gives the copy an end of file on its standard input, its cue to leave by
  // itself. If it is still running after the wait, the destructor kills it.
  void terminer() {
    m_p.closeWriteChannel();
    m_p.waitForFinished(10000);
  }
  // A failed QVERIFY returns from the test at once; the copy is then stopped here, so it does not
  // outlive the test.
  ~AutreCopie() {
    if (m_p.state() != QProcess::NotRunning) tuer();
  }

 private:
  QProcess m_p;
};

}  // namespace

class TstFenetres : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this after each test function and each data row, failed ones included, so neither
  // the registration nor a loaded screen reaches the next test. Several tests register nothing, so
  // Retirer is also called with nothing to withdraw.
  void cleanup() {
    Instances::Retirer();
    Ecrans::DechargerTout();
  }

  void feuilleVisibleNeChargeRien() {
    Support::Environnement env;
    int creations = 0;
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [&] {
      ++creations;
      return new QWidget;
    });
    // A question about a screen not yet loaded must answer false without running its factory,
    // which the counter would betray.
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("FormCV")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormCV")));
    QCOMPARE(creations, 0);

    QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"));
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("FormCV")));  // loaded, hidden
    cv->show();
    QVERIFY(Systeme::FeuilleVisible(QStringLiteral("FormCV")));
    // Case counts.
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("formcv")));
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("FORMCV")));
    cv->hide();
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("FormCV")));
    QCOMPARE(creations, 1);
  }

  // Windows made outside the registry (splash, cover, message box) are found by object name,
  // whatever their kind; a window hidden again, or a widget inside a window, is not shown.
  void feuilleHorsRegistre_data() {
    // The flags travel as int, which QFETCH handles without a metatype declaration, and become
    // Qt::WindowFlags again when the window is built.
    QTest::addColumn<int>("drapeaux");
    QTest::newRow("fenetre") << int(Qt::Window);
    QTest::newRow("outil sans cadre")
        << int(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTest::newRow("dialogue") << int(Qt::Dialog);
  }
  void feuilleHorsRegistre() {
    QFETCH(int, drapeaux);
    Support::Environnement env;
    // No parent, so it is a top-level window whatever the flags; the unique_ptr lets the test
    // destroy it midway with reset().
    auto accueil = std::make_unique<QWidget>(nullptr, Qt::WindowFlags(drapeaux));
    accueil->setObjectName(QStringLiteral("Accueil"));
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("Accueil")));
    // FeuilleChargee finds the window while it is hidden; FeuilleVisible wants it shown as well.
    QCOMPARE(Systeme::FeuilleChargee(QStringLiteral("Accueil")), accueil.get());
    accueil->show();
    QVERIFY(Systeme::FeuilleVisible(QStringLiteral("Accueil")));
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("accueil")));
    accueil->hide();
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("Accueil")));
    QCOMPARE(Systeme::FeuilleChargee(QStringLiteral("Accueil")), accueil.get());
    accueil->show();
    QVERIFY(Systeme::FeuilleVisible(QStringLiteral("Accueil")));
    accueil.reset();
    QVERIFY(!Systeme::FeuilleChargee(QStringLiteral("Accueil")));
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("Accueil")));
    QVERIFY(!Systeme::FeuilleVisible(QString()));

    // The name is free again since reset(), so only the inner widget could answer to it. Showing
    // the parent shows the child, hence isVisible() is true while FeuilleVisible stays false.
    QWidget fenetre;
    auto *dedans = new QWidget(&fenetre);
    dedans->setObjectName(QStringLiteral("Accueil"));
    fenetre.show();
    QVERIFY(dedans->isVisible());
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("Accueil")));
  }

  void opaciteDesFondus() {
    QWidget w;
    QCOMPARE(Systeme::AlphaCourant(&w), 255);
    // A fresh window made see-through with 0 is not drawn.
    Systeme::RendreTransparent(&w, 0);
    QCOMPARE(w.windowOpacity(), 0.0);
    QCOMPARE(Systeme::AlphaCourant(&w), 0);
    w.show();
    Systeme::RendreTransparent(&w, 5);
    // Opacity is a fraction, so it is brought back to the 0 to 255 scale and rounded: 5 / 255 is
    // about 0.0196, and times 255 gives 5 again.
    QCOMPARE(qRound(w.windowOpacity() * 255), 5);
    Systeme::RendreTransparent(&w, 255);
    QCOMPARE(w.windowOpacity(), 1.0);
    // Once it has an opacity, 0 sets none: the window keeps what it had.
    Systeme::RendreTransparent(&w, 0);
    QCOMPARE(w.windowOpacity(), 1.0);
    Systeme::FixerAlpha(&w, 155);
    QCOMPARE(qRound(w.windowOpacity() * 255), 155);
    Systeme::FixerAlpha(&w, 0);
    QCOMPARE(qRound(w.windowOpacity() * 255), 155);
    QCOMPARE(Systeme::AlphaCourant(&w), 155);
    // Out-of-range values and missing windows are ignored.
    Systeme::FixerAlpha(&w, 300);
    QCOMPARE(qRound(w.windowOpacity() * 255), 155);
    Systeme::RendreTransparent(nullptr, 100);
    Systeme::FixerAlpha(nullptr, 100);
  }

  // Qt applies windowOpacity to top-level windows only, so a child widget fades through a graphics
  // effect instead.
  void opaciteDUnEcranInterieur() {
    QWidget parent;
    auto *enfant = new QWidget(&parent);
    Systeme::RendreTransparent(enfant, 0);
    auto *effet = qobject_cast<QGraphicsOpacityEffect *>(enfant->graphicsEffect());
    QVERIFY(effet);
    QCOMPARE(effet->opacity(), 0.0);
    Systeme::RendreTransparent(enfant, 128);
    // Read through the pointer taken earlier: the effect has to be changed in place, as
    // setGraphicsEffect deletes the one it replaces.
    QCOMPARE(effet->opacity(), 128 / 255.0);
    // Fully opaque: no effect left over what it holds.
    Systeme::RendreTransparent(enfant, 255);
    QVERIFY(!enfant->graphicsEffect());
    QCOMPARE(Systeme::AlphaCourant(enfant), 255);
    // Removing the effect deleted it, so effet dangles from here on and the new effect is fetched
    // from the widget.
    Systeme::RendreTransparent(enfant, 64);
    QCOMPARE(qobject_cast<QGraphicsOpacityEffect *>(enfant->graphicsEffect())->opacity(),
             64 / 255.0);
  }

  void fenetreOuverteParCleDeRecherche() {
    Support::Environnement env;
    QVERIFY(!Systeme::FenetreOuverte(QStringLiteral("SKYPE")));
    QWidget sansTitre;
    sansTitre.show();
    // Only titled windows count, even for the empty title.
    QVERIFY(!Systeme::FenetreOuverte(QString()));
    // Never shown: its title alone makes it count. The key may stand anywhere in the title and
    // case is ignored, accented letters included.
    QWidget telephone;
    telephone.setWindowTitle(QStringLiteral("Appel en cours - skype™ (Élodie)"));
    QVERIFY(Systeme::FenetreOuverte(QStringLiteral("SKYPE")));
    QVERIFY(Systeme::FenetreOuverte(QStringLiteral("élodie")));
    QVERIFY(Systeme::FenetreOuverte(QString()));
    QVERIFY(!Systeme::FenetreOuverte(QStringLiteral("Express Talk")));
    // The main titles of other running copies are seen too.
    Instances::Inscription autre({QStringLiteral("Express Talk")}, principale().Chemin);
    QVERIFY(autre.valide());
    QVERIFY(Systeme::FenetreOuverte(QStringLiteral("express talk")));
  }

  void copiesDansLeMemeProcessus() {
    Support::Environnement env;
    const QString base = env.nouveauDossier(QStringLiteral("base"));
    // Set before registering: NbFenetres takes no folder, and the copies counted are those of this
    // base.
    principale().Chemin = base;
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 0);
    QVERIFY(Instances::Enregistrer());
    QVERIFY(Instances::EstEnregistre());
    // One copy counts once under each of its titles, so both searches give 1.
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 1);
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow V5")), 1);
    {
      // A second registration in the same process counts as another copy, until the end of the
      // block destroys it.
      Instances::Inscription seconde(Instances::TitresParDefaut(), base);
      QVERIFY(seconde.valide());
      QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 2);
      // Exact title, case included; a title that only begins with it is not counted.
      QCOMPARE(Systeme::NbFenetres(QStringLiteral("tamsrow")), 0);
      QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tams")), 0);
      QCOMPARE(Systeme::NbFenetres(QStringLiteral("Quelvar")), 0);
    }
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 1);
    // Copies on another base folder are not counted.
    Instances::Inscription ailleurs(Instances::TitresParDefaut(),
                                    env.nouveauDossier(QStringLiteral("autrebase")));
    QVERIFY(ailleurs.valide());
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 1);
    Instances::Retirer();
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 0);
  }

  // A copy that is killed releases its lock: the next count no longer sees it and sweeps
  // its file.
  void copieDansUnAutreProcessus() {
    Support::Environnement env;
    const QString base = env.nouveauDossier(QStringLiteral("base"));
    principale().Chemin = base;
    QVERIFY(Instances::Enregistrer());
    AutreCopie autre(base, {QStringLiteral("Tamsrow"), QStringLiteral("Tamsrow V5")});
    QVERIFY(autre.prete());
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 2);
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow V5")), 2);
    AutreCopie auto_(base, {QStringLiteral("Tamsrow")});
    QVERIFY(auto_.prete());
    // This process, autre and auto_ make three; auto_ was given a single title, so "Tamsrow V5"
    // stays at two.
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 3);
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow V5")), 2);

    autre.tuer();
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 2);
    const QDir verrous(Instances::DossierVerrous(base));
    // The files left are those of this process and auto_. The count just above must come first, as
    // it is what sweeps the killed copy's file.
    QCOMPARE(verrous.entryList(QDir::Files).size(), 2);
    auto_.terminer();
    QCOMPARE(Systeme::NbFenetres(QStringLiteral("Tamsrow")), 1);
  }

  void dossierDesVerrousParBase() {
    Support::Environnement env;
    const QString a = env.nouveauDossier(QStringLiteral("a"));
    // A trailing slash must not matter, or copies started with either spelling of one base would
    // not see each other.
    QCOMPARE(Instances::DossierVerrous(a), Instances::DossierVerrous(a + QStringLiteral("/")));
    QVERIFY(Instances::DossierVerrous(a) !=
            Instances::DossierVerrous(env.nouveauDossier(QStringLiteral("b"))));
    QVERIFY(Instances::DossierVerrous(a).startsWith(env.dossierTemp()));
  }

  // Fifteen twips make a pixel, rounded to the nearest: 350 / 15 = 23.3 gives 23, 700 / 15 = 46.7
  // gives 47. The other way, 20 * 15 = 300.
  void twips() {
    QCOMPARE(Systeme::TwipsEnPixels(1395), 93);
    QCOMPARE(Systeme::TwipsEnPixels(350), 23);
    QCOMPARE(Systeme::TwipsEnPixels(700), 47);
    QCOMPARE(Systeme::TwipsEnPixels(-15), -1);
    QCOMPARE(Systeme::PixelsEnTwips(20), 300);
  }
};

// Supplies the application object that the widgets and applicationDirPath() rely on.
QTEST_MAIN(TstFenetres)
#include "tst_fenetres.moc"

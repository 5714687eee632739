// The main window's icon bar, layout and public operations: rights, drop-downs from the
// lower part of an icon, screens brought to the front through the registry, the minimum
// size, the screens each layout closes, the floating windows brought back on activation.
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "shell/fenetreprincipale.h"
#include "shell/modes.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using Systeme::TwipsEnPixels;

namespace {

QString droitsSans(std::initializer_list<int> refuses) {
  QStringList d;
  for (int i = 0; i < 21; ++i) d << QStringLiteral("1");
  for (int r : refuses) d[r] = QStringLiteral("0");
  return d.join(QLatin1Char(';'));
}

// Outer size in twips, set through the window's own size.
void dimensionner(FenetrePrincipale &f, int largeurTwips, int hauteurTwips) {
  const int dw = f.frameGeometry().width() - f.width();
  const int dh = f.frameGeometry().height() - f.height();
  f.setMinimumSize(0, 0);
  f.resize(TwipsEnPixels(largeurTwips) - dw, TwipsEnPixels(hauteurTwips) - dh);
  QCoreApplication::processEvents();
  f.Retailler();
}

// The windows raised, in the order raise() reached them (the last one is on top).
class Empilement : public QObject {
 public:
  QStringList leves;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::ZOrderChange) leves << o->objectName();
    return false;
  }
};

}  // namespace

class TstFenetrePrincipale : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_repondeur = std::make_unique<Systeme::RepondeurEnregistreur>(1);
    m_fenetre = std::make_unique<FenetrePrincipale>();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    QTest::qWait(20);
  }
  void cleanup() {
    m_fenetre.reset();
    Ecrans::DechargerTout();
    m_repondeur.reset();
    m_env.reset();
  }

  void droits_data() {
    QTest::addColumn<QString>("droits");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("vide: tout") << QString() << 20 << true;
    QTest::newRow("vide: au-delà") << QString() << 21 << false;
    QTest::newRow("accordé") << QStringLiteral("1;0;1") << 2 << true;
    QTest::newRow("refusé") << QStringLiteral("1;0;1") << 1 << false;
    QTest::newRow("au-delà du dernier") << QStringLiteral("1;0;1") << 3 << false;
    QTest::newRow("autre valeur") << QStringLiteral("1;2;1") << 1 << false;
  }
  void droits() {
    QFETCH(QString, droits);
    QFETCH(int, n);
    QFETCH(bool, attendu);
    principale().Droits = droits;
    QCOMPARE(Fonctionnel::Droit(n), attendu);
    if (droits.isEmpty()) QCOMPARE(principale().Droits.count(QLatin1Char('1')), 21);
  }

  void disposition_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<bool>("supervision");
    QTest::newRow("trop petite") << 12000 << 9000 << 15360 << 10200 << false;
    QTest::newRow("au minimum") << 15360 << 10200 << 15360 << 10200 << false;
    QTest::newRow("1027 x 733") << 15400 << 11000 << 15400 << 11000 << false;
    QTest::newRow("16000") << 16000 << 12000 << 16000 << 12000 << false;
    QTest::newRow("16001") << 16001 << 12000 << 16001 << 12000 << true;
  }
  void disposition() {
    QFETCH(int, w);
    QFETCH(int, h);
    const auto d = FenetrePrincipale::Calculer(w, h, 1035, 645);
    QTEST(d.largeur, "largeur");
    QTEST(d.hauteur, "hauteur");
    QTEST(d.supervisionVisible, "supervision");
    QCOMPARE(d.hauteurEcrans, d.hauteur - 1035 - 645 - 400);
    QCOMPARE(d.gaucheOptions, d.largeur - 1000);
    QCOMPARE(d.hautBasDePage, d.hauteur - 2100);
  }

  void flottantes() {
    using F = FenetrePrincipale::Flottante;
    const QList<F> montrees = {
        {QStringLiteral("FormContact"), 17500, true},     // beyond the right edge - 1,000
        {QStringLiteral("FormParametres"), 50000, true},  // no condition
        {QStringLiteral("FormAO"), 12000, true},          // too far from the left edge
        {QStringLiteral("FormFiltre"), 9000, true},
        {QStringLiteral("FormMessagerie"), 2000, false},  // not in the normal state
        {QStringLiteral("FormAccueil"), 100, true},
        {QStringLiteral("FormJourCalendrier"), 16900, true},
        {QStringLiteral("FormAssistImport"), 30000, true},  // no condition
    };
    QCOMPARE(FenetrePrincipale::FenetresAAmener(0, 18000, montrees),
             (QStringList{QStringLiteral("FormParametres"), QStringLiteral("FormAccueil"),
                          QStringLiteral("FormFiltre"), QStringLiteral("FormJourCalendrier"),
                          QStringLiteral("FormAssistImport")}));
    // The same card well inside a window placed further right is brought back.
    QVERIFY(FenetrePrincipale::FenetresAAmener(5000, 18000, montrees)
                .contains(QStringLiteral("FormContact")));
  }

  // Activation brings the floating windows back in the order the user last opened or chose
  // them: the letter opened from the contact card stays above the card, the card chosen again
  // comes above the letter. "~" marks a window shown that the window manager has not
  // activated yet (a letter opened by a click on the main window, which brings the floating
  // windows back right after).
  void flottantesDansLOrdreChoisi_data() {
    QTest::addColumn<QStringList>("etapes");
    QTest::addColumn<QString>("dessus");
    const QString carte = QStringLiteral("FormContact"),
                  lettre = QStringLiteral("FormEnvoiCourrier");
    QTest::newRow("carte puis lettre") << QStringList{carte, lettre} << lettre;
    QTest::newRow("lettre puis carte") << QStringList{lettre, carte} << carte;
    QTest::newRow("carte, lettre, carte") << QStringList{carte, lettre, carte} << carte;
    QTest::newRow("lettre pas encore activée")
        << QStringList{carte, QLatin1Char('~') + lettre} << lettre;
  }
  void flottantesDansLOrdreChoisi() {
    QFETCH(QStringList, etapes);
    QFETCH(QString, dessus);
    for (QString nom : etapes) {
      const bool sansActiver = nom.startsWith(QLatin1Char('~'));
      if (sansActiver) nom.remove(0, 1);
      QWidget *w = Ecrans::Obtenir(nom);
      w->setAttribute(Qt::WA_ShowWithoutActivating, sansActiver);
      w->show();
      if (sansActiver) continue;
      w->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(w));
    }
    Empilement empilement;
    for (const char *nom : {"FormContact", "FormEnvoiCourrier"})
      Ecrans::SiCharge(QString::fromLatin1(nom))->installEventFilter(&empilement);
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
    QTRY_VERIFY(empilement.leves.size() >= 2);
    QTest::qWait(50);  // any later bring-back has run
    QCOMPARE(empilement.leves.last(), dessus);
    // Both were brought back.
    QCOMPARE(QSet<QString>(empilement.leves.cbegin(), empilement.leves.cend()).size(), 2);
  }

  void iconeSansDroit() {
    FenetrePrincipale &f = *m_fenetre;
    principale().Droits = droitsSans({9});
    Ecrans::Obtenir(QStringLiteral("FormAccueil"));
    Ecrans::Obtenir(QStringLiteral("FormPopupMail"));
    Ecrans::Obtenir(QStringLiteral("FormPopMenu"));
    f.IconeMenu_MouseMove(1, 300);
    QCOMPARE(f.precIndex(), -1);  // nothing highlighted
    QCOMPARE(f.imageIcone(1), QStringLiteral("Menu1.bmp"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormPopMenu")));  // upper part: closed

    f.IconeMenu_Click(1);
    QCOMPARE(m_repondeur->textes(), QStringList{Fonctionnel::TexteSansDroits()});
    QCOMPARE(m_repondeur->questions(), QList<bool>{false});
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAccueil")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormPopupMail")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormNewCal")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormListeActions")));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
  }

  void survolDesIcones() {
    FenetrePrincipale &f = *m_fenetre;
    // The first move highlights without restoring another icon.
    f.IconeMenu_MouseMove(2, 300);
    QCOMPARE(f.precIndex(), 2);
    QCOMPARE(f.imageIcone(2), QStringLiteral("Menu2H.bmp"));
    for (int n : {0, 1, 3, 4, 5, 6}) QCOMPARE(f.imageIcone(n), QStringLiteral("Menu%1.bmp").arg(n));
    f.IconeMenu_MouseMove(3, 300);
    QCOMPARE(f.imageIcone(2), QStringLiteral("Menu2.bmp"));
    QCOMPARE(f.imageIcone(3), QStringLiteral("Menu3H.bmp"));
    // The lower part is remembered, whatever the icon.
    f.IconeMenu_MouseMove(3, 650);
    QVERIFY(f.basIcone());
    f.IconeMenu_MouseMove(3, 550);
    QVERIFY(!f.basIcone());
  }

  void basDIcone() {
    FenetrePrincipale &f = *m_fenetre;
    f.IconeMenu_MouseMove(2, 700);
    f.IconeMenu_Click(2);
    QWidget *menu = Ecrans::SiCharge(QStringLiteral("FormPopMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->property("NumMenu").toInt(), 2);
    QCOMPARE(f.precIndex(), -1);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormMailing")));
    Ecrans::Decharger(QStringLiteral("FormPopMenu"));
    // After the drop-down, the next icon passed over is the only one highlighted.
    f.IconeMenu_MouseMove(4, 300);
    QCOMPARE(f.imageIcone(4), QStringLiteral("Menu4H.bmp"));
    for (int n : {0, 1, 2, 3, 5, 6}) QCOMPARE(f.imageIcone(n), QStringLiteral("Menu%1.bmp").arg(n));

    // The options icon never opens a drop-down.
    f.IconeMenu_MouseMove(6, 700);
    f.IconeMenu_Click(6);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormPopMenu")));
    QWidget *systeme = Ecrans::SiCharge(QStringLiteral("MenuSysteme"));
    QVERIFY(systeme && systeme->isVisible());
    f.ImageMenu_Click();
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("MenuSysteme")));
  }

  // The options icon opens the panel under it, inside the window, in a normal or a maximised
  // window; a second click closes it, a third opens it again in the same place.
  void panneauOptions_data() {
    QTest::addColumn<bool>("maximisee");
    QTest::newRow("fenêtre normale") << false;
    QTest::newRow("fenêtre maximisée") << true;
  }
  void panneauOptions() {
    QFETCH(bool, maximisee);
    FenetrePrincipale &f = *m_fenetre;
    if (maximisee) f.showMaximized();
    QTRY_COMPARE(f.isMaximized(), maximisee);
    // The window laid out at its size (a resize closes the panel).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const auto panneau = [] {
      QWidget *m = Ecrans::SiCharge(QStringLiteral("MenuSysteme"));
      return m && m->isVisible() ? m : nullptr;
    };
    f.IconeMenu_MouseMove(6, 300);
    f.IconeMenu_Click(6);
    QWidget *m = panneau();
    QVERIFY(m);
    const QRect premiere = m->frameGeometry();
    QVERIFY2(f.frameGeometry().contains(premiere),
             qPrintable(QStringLiteral("panneau %1,%2 %3×%4 hors de la fenêtre")
                            .arg(premiere.x())
                            .arg(premiere.y())
                            .arg(premiere.width())
                            .arg(premiere.height())));
    f.IconeMenu_Click(6);
    QVERIFY(!panneau());
    f.IconeMenu_Click(6);
    QVERIFY(panneau());
    QCOMPARE(panneau()->frameGeometry(), premiere);
    f.ImageMenu_Click();
    QVERIFY(!panneau());
  }

  void clicsDesIcones() {
    FenetrePrincipale &f = *m_fenetre;
    dimensionner(f, 15750, 11000);
    f.IconeMenu_MouseMove(0, 300);
    f.IconeMenu_Click(0);
    QWidget *prospect = Ecrans::SiCharge(QStringLiteral("FormProspect"));
    QVERIFY(prospect && prospect->isVisible());
    QVERIFY(qobject_cast<QMdiSubWindow *>(prospect->parentWidget()));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    QCOMPARE(f.souligne()->x(), f.icone(0)->x());
    QVERIFY(!principale().FormCVPremPlan);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormListeActions")));  // narrow window

    f.IconeMenu_Click(5);
    QVERIFY(Ecrans::SiCharge(QStringLiteral("FormCV"))->isVisible());
    QVERIFY(principale().FormCVPremPlan);
    QCOMPARE(principale().EcranEnCours, QStringLiteral("5"));
    QCOMPARE(f.souligne()->x(), f.icone(5)->x());
    QCOMPARE(f.zoneEcrans()->activeSubWindow()->widget(),
             Ecrans::SiCharge(QStringLiteral("FormCV")));

    // On a window 18,000 twips wide or less the agenda comes alone.
    f.IconeMenu_Click(1);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormNewCal")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormListeActions")));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("1"));

    // Wider: the action list comes with it.
    dimensionner(f, 19500, 12000);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormNewCal")));  // closed by the layout
    f.IconeMenu_Click(1);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormNewCal")));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormListeActions")));
  }

  void retailler() {
    FenetrePrincipale &f = *m_fenetre;
    for (const char *nom :
         {"FormStats", "FormNewCal", "FormListeActions", "FormPopMenu", "MenuSysteme"})
      Ecrans::Obtenir(QString::fromLatin1(nom));
    f.AmenerDevant(QStringLiteral("FormProspect"));
    dimensionner(f, 12000, 9000);
    for (const char *nom :
         {"FormStats", "FormNewCal", "FormListeActions", "FormPopMenu", "MenuSysteme"})
      QVERIFY2(!Ecrans::EstCharge(QString::fromLatin1(nom)), nom);
    QVERIFY(f.largeurTwips() >= FenetrePrincipale::LargeurMin - 15);
    QVERIFY(f.hauteurTwips() >= FenetrePrincipale::HauteurMin - 15);
    // At the minimum width the supervision icon hides, and its caption with it: a caption
    // alone would stand over nothing.
    QVERIFY(f.icone(4)->isHidden());
    QVERIFY(f.libelle(4)->isHidden());
    QCOMPARE(f.icone(6)->x(), TwipsEnPixels(f.largeurTwips() - 1000));
    // The company screen spans the width it is given.
    QWidget *cadre = Ecrans::SiCharge(QStringLiteral("FormProspect"))->parentWidget();
    QCOMPARE(cadre->width(), TwipsEnPixels(f.largeurTwips()));
    dimensionner(f, 16500, 11000);
    QVERIFY(!f.icone(4)->isHidden());
    QVERIFY(!f.libelle(4)->isHidden());
  }

  void retaillerApresLaFin() {
    FenetrePrincipale &f = *m_fenetre;
    Ecrans::Obtenir(QStringLiteral("FormStats"));
    principale().Terminer = true;
    f.Retailler();
    QVERIFY(!f.isVisible());
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormStats")));  // nothing else done
  }

  void minimisee() {
    FenetrePrincipale &f = *m_fenetre;
    Ecrans::Obtenir(QStringLiteral("FormContact"))->show();
    const QSize avant = f.size();
    f.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(f.isMinimized());
    f.Retailler();
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));
    QCOMPARE(f.size(), avant);
  }

  void libelleSupervision() {
    FenetrePrincipale &f = *m_fenetre;
    QStringList appels;
    Modes::operations().LireMails = [&appels] { appels << QStringLiteral("LireMails"); };
    Modes::operations().MAJbaseCourrier = [&appels] {
      appels << QStringLiteral("MAJbaseCourrier");
    };
    // The caption is shown with its icon (a wide window).
    f.MenuLibHaut_Click(0);
    QVERIFY(appels.isEmpty());
    f.MenuLibHaut_Click(4);
    Modes::ReinitialiserOperations();
    QCOMPARE(appels, (QStringList{QStringLiteral("LireMails"), QStringLiteral("MAJbaseCourrier")}));
  }

  void iconesAuDemarrage() {
    FenetrePrincipale &f = *m_fenetre;
    principale().Droits = droitsSans({6, 9});
    const int x0 = f.icone(0)->x(), xl0 = f.libelle(0)->x();
    f.InitIconesMenu(true);
    QCOMPARE(f.imageIcone(1), QStringLiteral("Menu1D.bmp"));
    QCOMPARE(f.imageIcone(2), QStringLiteral("Menu2D.bmp"));
    QCOMPARE(f.imageIcone(3), QStringLiteral("Menu3.bmp"));
    QCOMPARE(f.imageIcone(4), QStringLiteral("Menu4.bmp"));
    QCOMPARE(f.icone(0)->x(), x0);
    // No candidate table: the recruitment icon goes, the others move 2,000 twips left.
    f.InitIconesMenu(false);
    QVERIFY(f.icone(5)->isHidden());
    QVERIFY(f.libelle(5)->isHidden());
    QCOMPARE(f.icone(0)->x(), x0 - TwipsEnPixels(2000));
    QCOMPARE(f.libelle(0)->x(), xl0 - TwipsEnPixels(2000));
    f.InitIconesMenu(false);  // already hidden: no second move
    QCOMPARE(f.icone(0)->x(), x0 - TwipsEnPixels(2000));
    f.InitIconesMenu(true);
    QVERIFY(!f.icone(5)->isHidden());
    QCOMPARE(f.icone(0)->x(), x0);
  }

  void detailJour() {
    FenetrePrincipale &f = *m_fenetre;
    Ecrans::Obtenir(QStringLiteral("FormNewCal"));
    Ecrans::Obtenir(QStringLiteral("FormListeActions"));
    f.AfficherDetailJour(QDate(2026, 3, 20));
    QWidget *jour = Ecrans::SiCharge(QStringLiteral("FormJourCalendrier"));
    QVERIFY(jour && jour->isVisible());
    QCOMPARE(jour->property("Dt").toString(), QStringLiteral("20/03/2026"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormNewCal")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormListeActions")));
  }

  void fermeture() {
    FenetrePrincipale &f = *m_fenetre;
    int demandes = 0;
    // The exit sequence keeps the window and does its own work.
    connect(&f, &FenetrePrincipale::Fermeture, this, [&](QCloseEvent *e) {
      ++demandes;
      e->ignore();
    });
    QVERIFY(!f.close());
    QCOMPARE(demandes, 1);
    QVERIFY(f.isVisible());
    QCOMPARE(f.Timer1->interval(), 1000);
    QVERIFY(!f.Timer1->isActive());  // the start-up starts it
  }

  void nombreDeProcessus() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().NbProcessus = QStringLiteral("7");
    for (const char *d : {"Relance", "Alerte"})
      QVERIFY(Sql::inserer(QStringLiteral("Processus"),
                           {{QStringLiteral("Description"), QString::fromLatin1(d)}}) > 0);
    m_fenetre->SubNbProcAuto();
    QCOMPARE(principale().NbProcessus, QStringLiteral("2"));
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Systeme::RepondeurEnregistreur> m_repondeur;
  std::unique_ptr<FenetrePrincipale> m_fenetre;
};

QTEST_MAIN(TstFenetrePrincipale)
#include "tst_fenetreprincipale.moc"

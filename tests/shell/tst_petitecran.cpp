// Every screen of the registry shown in the real main window, with the start-up's bindings, on
// a 1024 x 768 X server, the least screen the program serves: each window stands inside the
// screen, no window asks for more than the screen as its least size, and each shown button can
// be reached (in sight, or inside an area that scrolls to it). With TAMSROW_TEST_SHOTS set, a
// picture of each window is kept.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "support/ui/geometrie.h"
#include "ui/controles.h"

class TstPetitEcran : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QScreen *s = QGuiApplication::primaryScreen();
    QVERIFY(s);
    // The test means the least screen: run on another one it would prove nothing.
    QCOMPARE(s->geometry().size(), QSize(1024, 768));
  }

  void fenetres() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    // Where the start-up places it on this screen.
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    fenetre.setGeometry(0, 0, ecran.width(), ecran.height() - 33);
    fenetre.show();
    principale().Visible = true;
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QStringList fautes;
    QStringList vus;
    for (const QString &nom : Ecrans::Enregistres()) {
      QWidget *w = Ecrans::Devant(nom);
      QTest::qWait(150);
      if (!w || !Ecrans::EstCharge(nom) || !w->isVisible()) {
        Ecrans::DechargerTout();
        continue;
      }
      vus << nom;
      QWidget *f = w->window();
      if (f != &fenetre) {
        if (!ecran.contains(f->frameGeometry()))
          fautes << QStringLiteral("%1 : fenêtre %2x%3 en %4,%5 hors de l'écran %6x%7")
                        .arg(nom)
                        .arg(f->frameGeometry().width())
                        .arg(f->frameGeometry().height())
                        .arg(f->frameGeometry().left())
                        .arg(f->frameGeometry().top())
                        .arg(ecran.width())
                        .arg(ecran.height());
        const QSize plusPetite = f->minimumSize().expandedTo(
            f->layout() ? f->minimumSizeHint() : QSize(0, 0));
        if (plusPetite.width() > ecran.width() || plusPetite.height() > ecran.height())
          fautes << QStringLiteral("%1 : taille minimale %2x%3")
                        .arg(nom)
                        .arg(plusPetite.width())
                        .arg(plusPetite.height());
      }
      for (const QString &faute : Support::boutonsHorsDePortee(w, ecran))
        fautes << QStringLiteral("%1 : %2").arg(nom, faute);
      Support::photo(f, QStringLiteral("petitecran-") + nom);
      Ecrans::DechargerTout();
      QTest::qWait(50);
    }
    // The screens a user meets first are among those looked at.
    for (const char *nom : {"FormProspect", "FormCV", "FormModifCV", "FormParametres",
                            "FormMessagerie", "FormDetailFinance", "FormEnvoiCourrier"})
      QVERIFY2(vus.contains(QLatin1String(nom)), nom);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TstPetitEcran)
#include "tst_petitecran.moc"

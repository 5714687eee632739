// The program started as main() starts it on a 1024 x 768 X server, narrower than the width
// its screen question names: the user's answer to that question is followed ("Ok" goes on,
// also after a long wait; "Annuler" ends), and the main window, its status strip and its icon
// bar stand whole on the screen.
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include "common/ecrans.h"
#include "common/principale.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"

using Parcours::Programme;

namespace {

const QString kQuestion = QStringLiteral(
    "Pour fonctionner correctement l'écran nécessite une définition de 1200*700 pixels. "
    "Souhaitez-vous poursuivre\u00A0?");

QRect surEcran(const QWidget *w) {
  return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

}  // namespace

class TstEcranEtroit : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QScreen *s = QGuiApplication::primaryScreen();
    QVERIFY(s);
    QCOMPARE(s->geometry().size(), QSize(1024, 768));
  }

  // "Ok" answered at once, or after the box waited longer than the timer's watchdog: the
  // program goes on and keeps running, its strip shown within the screen.
  void ok_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("attenteMs");
    Support::lignesMoteurs("aussitot", 0);
    Support::lignesMoteurs("apres 20 s", 20000);
  }
  void ok() {
    QFETCH(int, attenteMs);
    Support::Environnement env;
    QString erreur;
    const std::unique_ptr<Support::BaseMariaDB> maria = Parcours::BasePartagee(&erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    Programme programme({1, attenteMs});
    QCOMPARE(programme.questionsEcran, QStringList{kQuestion});
    QVERIFY2(!programme.finPendantQuestion, "le programme a demandé à finir avant la réponse");
    QVERIFY(!principale().Terminer);
    FenetrePrincipale *f = programme.fenetre.get();
    QTRY_VERIFY(f->isVisible());
    // Longer than the watchdog's 15 ticks: the program is still there.
    QTest::qWait(17000);
    QVERIFY(!principale().Terminer);
    QVERIFY(f->isVisible());
    QWidget *bande = Ecrans::SiCharge(QStringLiteral("FormBasDePage"));
    QVERIFY(bande && bande->isVisible());
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(ecran.contains(f->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2").arg(f->width()).arg(f->height())));
    QVERIFY2(ecran.contains(surEcran(bande)) &&
                 f->rect().contains(QRect(bande->mapTo(f, QPoint(0, 0)), bande->size())),
             qPrintable(QStringLiteral("bande en %1,%2 (%3x%4)")
                            .arg(surEcran(bande).left())
                            .arg(surEcran(bande).top())
                            .arg(bande->width())
                            .arg(bande->height())));
    Parcours::photoEcran(QStringLiteral("ecranetroit-ok"));
  }

  // "Annuler" ends the program through its quit flag, the main window hidden.
  void annuler() {
    Support::Environnement env;
    Programme programme({2, 0});
    QCOMPARE(programme.questionsEcran, QStringList{kQuestion});
    QVERIFY(principale().Terminer);
    QVERIFY(!programme.fenetre->isVisible());
    QCOMPARE(programme.finir(), 0);
  }

  // The main window at the least size it allows, and at 1027 x 733: its strip stands whole
  // inside it, under the work area; no icon caption stays without its icon.
  void bandeEtIcones_data() {
    QTest::addColumn<QSize>("taille");
    QTest::newRow("1027x733") << QSize(1027, 733);
    QTest::newRow("minimum") << QSize(600, 400);
    QTest::newRow("1024x735") << QSize(1024, 735);
  }
  void bandeEtIcones() {
    QFETCH(QSize, taille);
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    FenetrePrincipale *f = programme.fenetre.get();
    f->showNormal();
    f->setGeometry(QRect(QPoint(0, 0), taille));
    QTest::qWait(300);
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // The least size fits the screen; a size asked wider than the screen is the window's own.
    if (taille.width() <= ecran.width())
      QVERIFY2(ecran.contains(f->frameGeometry()),
               qPrintable(QStringLiteral("%1x%2").arg(f->width()).arg(f->height())));
    QWidget *bande = Ecrans::SiCharge(QStringLiteral("FormBasDePage"));
    QVERIFY(bande && bande->isVisible());
    const QRect place(bande->mapTo(f, QPoint(0, 0)), bande->size());
    QVERIFY2(f->rect().contains(place),
             qPrintable(QStringLiteral("bande en %1 (%2 haut) dans %3x%4")
                            .arg(place.top())
                            .arg(place.height())
                            .arg(f->width())
                            .arg(f->height())));
    for (int n = 0; n <= 5; ++n)
      QVERIFY2(!f->libelle(n)->isVisible() || f->icone(n)->isVisible(),
               qPrintable(f->libelle(n)->text()));
    Support::photo(f,
                   QStringLiteral("ecranetroit-") + QString::fromLatin1(QTest::currentDataTag()));
  }
};

QTEST_MAIN(TstEcranEtroit)
#include "tst_ecranetroit.moc"

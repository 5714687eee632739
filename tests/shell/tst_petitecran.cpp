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
#include "ui/controles.h"

namespace {

QRect dansLaFenetre(const QWidget *w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Why the shown button `b` of `fenetre` cannot be clicked, or an empty text: its middle is cut
// by a parent and no scroll bar of that parent brings it in sight, or it is off the screen.
QString horsDePortee(QWidget *b, QWidget *fenetre, const QRect &ecran) {
  const QRect r = dansLaFenetre(b);
  const QPoint milieu = r.center();
  // A page parked beside the window (a step of an assistant not yet reached) is out of
  // sight on purpose, as a hidden one.
  for (QWidget *p = b; p && p != fenetre; p = p->parentWidget())
    if (!dansLaFenetre(p).intersects(fenetre->rect())) return {};
  for (QWidget *p = b->parentWidget(); p && p != fenetre; p = p->parentWidget()) {
    if (dansLaFenetre(p).contains(milieu)) continue;
    // A list, an editor or the work area that scrolls: the user brings the button in sight.
    for (QWidget *a = p; a && a != fenetre; a = a->parentWidget())
      if (auto *zone = qobject_cast<QAbstractScrollArea *>(a))
        if (zone->verticalScrollBar()->isVisible() || zone->horizontalScrollBar()->isVisible())
          return {};
    return QStringLiteral("coupé par %1").arg(p->objectName().isEmpty()
                                                  ? QString::fromLatin1(p->metaObject()->className())
                                                  : p->objectName());
  }
  if (!fenetre->rect().contains(milieu)) return QStringLiteral("hors de sa fenêtre");
  if (!ecran.contains(fenetre->mapToGlobal(milieu))) return QStringLiteral("hors de l'écran");
  return {};
}

QString nomDe(const QWidget *w) {
  QString nom = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName();
  if (auto *z = qobject_cast<const BoutonZel *>(w))
    nom += QStringLiteral(" « %1 »").arg(z->Libelle());
  else if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
    nom += QStringLiteral(" « %1 »").arg(b->text());
  return nom;
}

}  // namespace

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
      for (QWidget *b : w->findChildren<QWidget *>()) {
        if (!qobject_cast<QAbstractButton *>(b) && !qobject_cast<BoutonZel *>(b)) continue;
        if (!b->isVisibleTo(f) || b->width() < 4 || b->height() < 4) continue;
        const QString raison = horsDePortee(b, f, ecran);
        if (!raison.isEmpty())
          fautes << QStringLiteral("%1 : %2 %3").arg(nom, nomDe(b), raison);
      }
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

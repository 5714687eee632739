// Boxes in front (ui/premierplan.h), with the program's own boxes, splash and cover: the splash
// steps back while a box shows and comes back once it is answered when the start-up asked for
// it meanwhile; the cover goes; a question asked while a notice waits is the box in front, and
// the notice gets the front back once the question is answered; the window a box belongs to is
// never the splash, and a box asked while the notice waits belongs to the notice's window; a
// window beneath that takes the keyboard while a box waits gives it back to the box.
// Offscreen: the order of the boxes and what is shown, not the window manager's stacking
// (tests/journey/tst_boitesdevant.cpp sees that on an X server).
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>
#include <memory>

#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "shell/accueil.h"
#include "shell/liaisons.h"
#include "shell/ouverture.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"
#include "ui/premierplan.h"
#include "ui/questionenregistrer.h"

namespace {

// Runs `action` once the message box shows, filled.
void quandLaBoiteEstPrete(std::function<void(FormMsgBox *)> action) {
  QTimer::singleShot(5, [action] {
    FormMsgBox *f = FormMsgBox::Instance();
    if (f && f->estRempli() && f->isVisible())
      action(f);
    else
      quandLaBoiteEstPrete(action);
  });
}

}  // namespace

class TstPremierPlan : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<QMainWindow> m_principale;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");  // no fades
    Systeme::DefinirRepondeur({});
    Shell::LierMessage();
    m_principale = std::make_unique<QMainWindow>();
    m_principale->setObjectName(QStringLiteral("Principale"));
    m_principale->setGeometry(100, 100, 800, 600);
    m_principale->show();
    principale().Visible = true;
  }
  void cleanup() {
    Accueil::Decharger();
    QTRY_VERIFY(!FormMsgBox::Instance());
    QTRY_VERIFY(PremierPlan::BoitesOuvertes().isEmpty());
    Shell::DelierMessage();
    m_principale.reset();
    m_env.reset();
    qunsetenv("SSH_CONNECTION");
  }

  // What a box is: the program's message box (marked), any dialog, any modal window; not a
  // plain window.
  void boites() {
    FormMsgBox *f = FormMsgBox::Charger();
    QVERIFY(f);
    QVERIFY(PremierPlan::EstBoite(f));
    f->Decharger();
    QDialog dialogue;
    QVERIFY(PremierPlan::EstBoite(&dialogue));
    QWidget modale;
    modale.setWindowModality(Qt::ApplicationModal);
    QVERIFY(PremierPlan::EstBoite(&modale));
    QWidget fenetre;
    QVERIFY(!PremierPlan::EstBoite(&fenetre));
    QVERIFY(!PremierPlan::EstBoite(m_principale.get()));
  }

  // The splash is hidden while the box waits; the start-up brings it up meanwhile: it stays
  // hidden until the box is answered, then comes back. The cover goes as the box shows.
  void accueilEtCouvertureReculent() {
    QPointer<Accueil> accueil = Accueil::Charger();
    QVERIFY(accueil && accueil->isVisible());
    QPointer<FormVide> couverture = FormVide::Charger();
    QVERIFY(couverture);
    bool accueilPendant = true, accueilApresDemande = true, couverturePendant = true;
    quandLaBoiteEstPrete([&](FormMsgBox *f) {
      accueilPendant = accueil && accueil->isVisible();
      couverturePendant = FormVide::Instance() != nullptr;
      // The start-up goes on meanwhile and asks for its splash (Ouverture's step).
      Ouverture::InterfaceProgramme().amenerSplash();
      QCoreApplication::processEvents();
      accueilApresDemande = accueil && accueil->isVisible();
      QCOMPARE(PremierPlan::BoiteDevant(), f);
      f->BoutonZel1->Cliquer();
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Base en lecture seule")), 1);
    QVERIFY(!accueilPendant);
    QVERIFY(!couverturePendant);
    QVERIFY(!accueilApresDemande);
    QTRY_VERIFY(accueil && accueil->isVisible());
    QVERIFY(!PremierPlan::BoiteDevant());
    // Hidden on purpose (the start-up's own step), it stays hidden after the next box.
    PremierPlan::Masquer(accueil);
    quandLaBoiteEstPrete([](FormMsgBox *f) { f->BoutonZel1->Cliquer(); });
    Systeme::AfficherMessage(QStringLiteral("Encore"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!accueil->isVisible());
  }

  // A notice waits; the window beneath asks its question (a close with unsaved changes): the
  // question is the box in front and belongs to the notice's window; answered, it gives the
  // front back to the notice, which answers in turn.
  void questionSurUnAvis() {
    QWidget carte;
    carte.setObjectName(QStringLiteral("Carte"));
    carte.resize(500, 400);
    carte.show();
    QApplication::setActiveWindow(&carte);
    QTRY_COMPARE(QApplication::activeWindow(), &carte);
    QPointer<FormMsgBox> avis;
    QString devantPendantQuestion;
    QWidget *proprietaireQuestion = nullptr;
    QList<QWidget *> ouvertes;
    QWidget *devantApres = nullptr;
    int choix = 0;
    quandLaBoiteEstPrete([&](FormMsgBox *f) {
      avis = f;
      QCOMPARE(f->parentWidget(), &carte);
      QApplication::setActiveWindow(f);
      QTimer::singleShot(0, [&] {
        QMessageBox *q = QuestionEnregistrer::BoiteOuverte();
        QVERIFY(q);
        if (QWidget *d = PremierPlan::BoiteDevant()) devantPendantQuestion = d->objectName();
        proprietaireQuestion = q->parentWidget();
        ouvertes = PremierPlan::BoitesOuvertes();
        q->reject();
      });
      choix = int(Systeme::DemanderEnregistrement(QStringLiteral("Des modifications ?")));
      QCoreApplication::processEvents();
      devantApres = PremierPlan::BoiteDevant();
      f->BoutonZel1->Cliquer();
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("La zone « Durée » doit contenir un nombre")),
             1);
    QCOMPARE(choix, int(Systeme::ChoixFermeture::Annuler));
    QCOMPARE(devantPendantQuestion, QStringLiteral("QuestionEnregistrer"));
    QCOMPARE(ouvertes.size(), 2);
    QCOMPARE(ouvertes.first(), avis.data());
    // Owned by the main window, it would bring the main window up over the card.
    QCOMPARE(proprietaireQuestion, &carte);
    QCOMPARE(devantApres, avis.data());
  }

  // A notice waits over a card; the user clicks the card, or the card closes under the notice
  // and another window takes the keyboard: the notice gets it back, so Return and Escape go to
  // it, not to the window beneath.
  void clavierALaBoite_data() {
    QTest::addColumn<bool>("fermer");
    QTest::newRow("clic sur la carte") << false;
    QTest::newRow("carte fermée sous l'avis") << true;
  }
  void clavierALaBoite() {
    QFETCH(bool, fermer);
    QWidget carte;
    carte.setObjectName(QStringLiteral("Carte"));
    carte.resize(500, 400);
    carte.show();
    QApplication::setActiveWindow(&carte);
    QTRY_COMPARE(QApplication::activeWindow(), &carte);
    QPointer<FormMsgBox> avis;
    bool actifAvant = false, rendu = false, clavierDansAvis = false;
    quandLaBoiteEstPrete([&](FormMsgBox *f) {
      avis = f;
      actifAvant = QTest::qWaitFor([f] { return QApplication::activeWindow() == f; });
      // As the window system does: the window beneath is given the keyboard.
      if (fermer) {
        carte.hide();
        m_principale->activateWindow();
      } else {
        carte.activateWindow();
      }
      rendu = QTest::qWaitFor([f] { return QApplication::activeWindow() == f; });
      const QWidget *clavier = QApplication::focusWidget();
      clavierDansAvis = clavier && clavier->window() == f;
      f->BoutonZel1->Cliquer();
    });
    QCOMPARE(Systeme::AfficherMessage(
                 QStringLiteral("La zone « Intitulé du poste » a été tronquée à 50 caractères")),
             1);
    QVERIFY(actifAvant);
    QVERIFY(rendu);
    QVERIFY(clavierDansAvis);
  }
};

QTEST_MAIN(TstPremierPlan)
#include "tst_premierplan.moc"

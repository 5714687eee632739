// The windows a new user meets, in the real main window placed as the start-up places it, on a
// 1366 x 768 X server and again on a 1024 x 768 one (test tst_disposition_1024): the candidate
// card with its offers pane open, the print preview of the bottom strip's report, the mailbox,
// the home screen, the phoning campaign. In each, no two shown controls overlap, no text is cut
// (or shortened with "…") by its control, no row of a list is cut and every button can be
// reached (a check over the window's children, tests/support/ui/geometrie.h); the windows
// users found cut or covered are checked the same way in the real program, under a window
// manager (tests/journey/tst_fenetresnommees.cpp). With TAMSROW_TEST_SHOTS set, a picture of
// each is kept.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "candidates/formcv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/ecriture.h"
#include "shell/basdepage.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "support/ui/geometrie.h"
#include "ui/dialogues.h"
#include "ui/formmsgbox.h"

namespace {

// Every fault of the layout of `racine` on the screen `ecran`.
QStringList fautesDeDisposition(QWidget *racine, const QRect &ecran) {
  QStringList fautes = Support::chevauchements(racine);
  fautes += Support::textesCoupes(racine);
  fautes += Support::lignesCoupees(racine);
  fautes += Support::boutonsHorsDePortee(racine, ecran);
  return fautes;
}

QString largeurEcran() {
  return QString::number(QGuiApplication::primaryScreen()->geometry().width());
}

// The test's base, its user, the bindings and the main window where the start-up puts it.
struct Programme {
  Support::Environnement env;
  Support::BaseDeTest base{Support::Moteur::SQLite};
  std::unique_ptr<Support::LiaisonsProgramme> liaisons;
  std::unique_ptr<Systeme::RepondeurEnregistreur> messages;
  std::unique_ptr<FenetrePrincipale> fenetre;
  QRect ecran;

  bool demarrer() {
    if (!base.ouverte()) return false;
    principale().Utilisateur = QStringLiteral("Paul");
    liaisons = std::make_unique<Support::LiaisonsProgramme>();
    messages = std::make_unique<Systeme::RepondeurEnregistreur>(1);
    fenetre = std::make_unique<FenetrePrincipale>();
    fenetre->setObjectName(QStringLiteral("Principale"));
    ecran = QGuiApplication::primaryScreen()->availableGeometry();
    fenetre->setGeometry(0, 0, ecran.width(), ecran.height() - 33);
    fenetre->show();
    principale().Visible = true;
    return QTest::qWaitForWindowExposed(fenetre.get());
  }
  ~Programme() {
    Ecrans::DechargerTout();
    fenetre.reset();
  }
};

}  // namespace

class TstDisposition : public QObject {
  Q_OBJECT

 private slots:
  // The candidate card with its offers pane: docked on a wide window, opened by its arrow on
  // a narrow one.
  void carteCandidatAvecPostes() {
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    const qint64 num =
        Fiches::Candidats()
            .inserer({{QStringLiteral("Nom"), QStringLiteral("BLANC")},
                      {QStringLiteral("Prenom"), QStringLiteral("Virginie")},
                      {QStringLiteral("OrigineCV"), QStringLiteral("E-mail Cadremploi")},
                      {QStringLiteral("Nationalite"), QStringLiteral("Française")},
                      {QStringLiteral("LieuNaissance"), QStringLiteral("Saint-Étienne")},
                      {QStringLiteral("DateNaissance"), QStringLiteral("27/08/1999")},
                      {QStringLiteral("ContenuCV"),
                       QStringLiteral("Trésorière|Banque|2015-2025 Banque Martin : trésorière|"
                                      "Formation|Langues : portugais maternelle.|||||"
                                      "Virginie BLANC\r\nTrésorière")}})
            .num;
    QVERIFY(num > 0);
    auto *cv = qobject_cast<FormCV *>(prog.fenetre->AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    cv->AfficherItem(num);
    QTest::qWait(200);
    auto *volet = cv->findChild<QWidget *>(QStringLiteral("CadreAO"));
    QVERIFY(volet);
    if (!volet->isVisible()) {
      auto *fleche = cv->findChild<QToolButton *>(QStringLiteral("Image2_6"));
      QVERIFY(fleche && fleche->isVisible());
      fleche->click();
      QTest::qWait(200);
    }
    QVERIFY(volet->isVisible());
    Support::photo(prog.fenetre.get(),
                   QStringLiteral("disposition-carte-candidat-") + largeurEcran());
    const QStringList fautes = fautesDeDisposition(cv, prog.ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The bottom strip's chart opens the print preview of its report: its whole tool bar,
  // "Imprimer" among it, in sight, with no "»" that hides buttons.
  void apercuAvantImpression() {
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    FormBasDePage *bande = FormBasDePage::Instance();
    if (!bande)
      bande = qobject_cast<FormBasDePage *>(Ecrans::Obtenir(QStringLiteral("FormBasDePage")));
    QVERIFY(bande);
    QStringList fautes;
    bool vu = false;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
      if (!apercu || !apercu->isVisible()) return;
      regard.stop();
      QTest::qWait(300);
      vu = true;
      Support::photo(apercu, QStringLiteral("disposition-apercu-") + largeurEcran());
      fautes = fautesDeDisposition(apercu, prog.ecran);
      if (!prog.ecran.contains(apercu->frameGeometry()))
        fautes << QStringLiteral("aperçu hors de l'écran");
      for (QToolBar *barre : apercu->findChildren<QToolBar *>()) {
        for (QAction *a : barre->actions()) {
          if (a->isSeparator() || !a->isVisible()) continue;
          QWidget *w = barre->widgetForAction(a);
          if (!w || !w->isVisible())
            fautes << QStringLiteral("« %1 » caché dans la barre").arg(a->text());
        }
        for (QToolButton *b : barre->findChildren<QToolButton *>(
                 QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly))
          if (b->isVisible()) fautes << QStringLiteral("bouton « » » de la barre");
      }
      apercu->reject();
    });
    regard.start(50);
    bande->ImageBDP_Click(3);
    QTRY_VERIFY_WITH_TIMEOUT(vu, 20000);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The mailbox and its commands.
  void messagerie() {
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    QWidget *m = prog.fenetre->AmenerDevant(QStringLiteral("FormMessagerie"));
    QVERIFY(m);
    // The two candidate buttons, as a mail of the candidates' folder shows them.
    for (const char *nom : {"BoutonZel1", "BoutonZel2"}) {
      auto *b = m->findChild<BoutonZel *>(QLatin1String(nom));
      QVERIFY2(b, nom);
      b->show();
    }
    QTest::qWait(300);
    QWidget *f = m->window();
    Support::photo(f, QStringLiteral("disposition-messagerie-") + largeurEcran());
    const QStringList fautes = fautesDeDisposition(m, prog.ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The home screen, its picture beside its texts.
  void accueil() {
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    // A base with companies, the agenda in front: the activity panel, not the guide.
    QVERIFY(Fiches::Societes()
                .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("EST AUTOMATISMES")}})
                .num > 0);
    principale().EcranEnCours = QStringLiteral("1");
    QWidget *a = prog.fenetre->AmenerDevant(QStringLiteral("FormAccueil"));
    QVERIFY(a);
    QTest::qWait(300);
    Support::photo(prog.fenetre.get(), QStringLiteral("disposition-accueil-") + largeurEcran());
    const QStringList fautes = fautesDeDisposition(a, prog.ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The phoning campaign.
  void campagnePhoning() {
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    QWidget *c = prog.fenetre->AmenerDevant(QStringLiteral("FormMailing"));
    QVERIFY(c);
    QVERIFY(QMetaObject::invokeMethod(c, "TypePhone"));
    QTest::qWait(300);
    Support::photo(prog.fenetre.get(), QStringLiteral("disposition-phoning-") + largeurEcran());
    const QStringList fautes = fautesDeDisposition(c, prog.ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // A box or a save dialog asked by the settings or a finance document belongs to that
  // window: it stands over it, and the main window does not come up over the window that asked
  // while it waits. The message box, the question with buttons of their own and the save
  // dialog of a copy share the owner's rule (Systeme::FenetreDemandeuse).
  void boitesSurLaFenetreQuiDemande_data() {
    QTest::addColumn<QString>("ecran");
    QTest::newRow("paramètres") << QStringLiteral("FormParametres");
    QTest::newRow("finance") << QStringLiteral("FormDetailFinance");
  }
  void boitesSurLaFenetreQuiDemande() {
    QFETCH(QString, ecran);
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    prog.messages.reset();  // the real message box
    QWidget *w = Ecrans::Devant(ecran);
    QVERIFY(w);
    QWidget *demandeuse = w->window();
    QVERIFY(demandeuse != prog.fenetre.get());
    QVERIFY(QTest::qWaitForWindowExposed(demandeuse));
    // The user works in it (a window manager gives it the keyboard back after each box).
    const auto activer = [demandeuse] {
      for (int essai = 0; essai < 40 && QApplication::activeWindow() != demandeuse; ++essai) {
        demandeuse->activateWindow();
        if (essai > 0) QApplication::setActiveWindow(demandeuse);  // no window manager here
        QTest::qWait(50);
      }
      return QApplication::activeWindow() == demandeuse;
    };
    QVERIFY(activer());

    QWidget *proprietaireMessage = nullptr;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      FormMsgBox *b = FormMsgBox::Instance();
      if (!b || !b->isVisible() || !b->estRempli()) return;
      regard.stop();
      proprietaireMessage = b->parentWidget();
      b->BoutonZel2->Cliquer();
    });
    regard.start(20);
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Confirmez-vous ?"), true), 2);
    QCOMPARE(proprietaireMessage, demandeuse);
    QVERIFY(activer());

    QWidget *proprietaireQuestion = nullptr;
    QObject::disconnect(&regard, nullptr, nullptr, nullptr);
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (!m || m == demandeuse) return;
      regard.stop();
      proprietaireQuestion = m->parentWidget();
      QMetaObject::invokeMethod(m, "reject", Qt::QueuedConnection);
    });
    regard.start(20);
    QCOMPARE(Systeme::DemanderParmi(QStringLiteral("Que faire ?"),
                                    {QStringLiteral("Garder"), QStringLiteral("Remplacer")}),
             0);
    QCOMPARE(proprietaireQuestion, demandeuse);
    QVERIFY(activer());

    proprietaireQuestion = nullptr;  // the save dialog's owner, as the question's
    regard.start(20);
    const QString choisi = Remise::EmplacementCopie(QStringLiteral("Enregistrer la facture"),
                                                    QStringLiteral("F1.pdf"));
    QVERIFY(choisi.isEmpty());
    QCOMPARE(proprietaireQuestion, demandeuse);
    QVERIFY(activer());

    proprietaireQuestion = nullptr;  // an input box's owner
    regard.start(20);
    QVERIFY(Dialogues::SaisirTexte(nullptr, QStringLiteral("Imprimer toutes les factures"),
                                   QStringLiteral("Date de début"))
                .isNull());
    QCOMPARE(proprietaireQuestion, demandeuse);
  }

  // The window a box or a dialog belongs to goes while it waits (a screen unloaded, the
  // session ending): the box goes with it and the answer is the one that changes nothing,
  // never a crash.
  void fenetreQuiDemandeDisparue_data() {
    QTest::addColumn<QString>("genre");
    QTest::newRow("choix") << QStringLiteral("choix");
    QTest::newRow("enregistrer") << QStringLiteral("enregistrer");
    QTest::newRow("copie") << QStringLiteral("copie");
    QTest::newRow("saisie") << QStringLiteral("saisie");
  }
  void fenetreQuiDemandeDisparue() {
    QFETCH(QString, genre);
    Programme prog;
    QVERIFY2(prog.demarrer(), prog.base.erreur());
    prog.messages.reset();  // the real boxes
    QPointer<QWidget> demandeuse = new QWidget;
    demandeuse->setWindowTitle(QStringLiteral("Fenêtre qui demande"));
    demandeuse->resize(400, 300);
    demandeuse->show();
    QVERIFY(QTest::qWaitForWindowExposed(demandeuse));
    for (int essai = 0; essai < 40 && QApplication::activeWindow() != demandeuse; ++essai) {
      demandeuse->activateWindow();
      if (essai > 0) QApplication::setActiveWindow(demandeuse);  // no window manager here
      QTest::qWait(50);
    }
    QCOMPARE(QApplication::activeWindow(), demandeuse.data());
    bool vue = false;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (!m || m == demandeuse || !m->isVisible()) return;
      regard.stop();
      vue = m->parentWidget() == demandeuse;
      delete demandeuse.data();
    });
    regard.start(20);
    if (genre == QLatin1String("choix"))
      QCOMPARE(Systeme::DemanderParmi(QStringLiteral("Que faire ?"),
                                      {QStringLiteral("Garder"), QStringLiteral("Remplacer")}),
               0);
    else if (genre == QLatin1String("enregistrer"))
      QCOMPARE(Systeme::DemanderEnregistrement(), Systeme::ChoixFermeture::Annuler);
    else if (genre == QLatin1String("copie"))
      QVERIFY(Remise::EmplacementCopie(QStringLiteral("Enregistrer la facture"),
                                       QStringLiteral("F1.pdf"))
                  .isEmpty());
    else
      QVERIFY(Dialogues::SaisirTexte(nullptr, QStringLiteral("Nom"), QStringLiteral("?")).isNull());
    QVERIFY(vue);
    QVERIFY(!demandeuse);
  }
};

QTEST_MAIN(TstDisposition)
#include "tst_disposition.moc"

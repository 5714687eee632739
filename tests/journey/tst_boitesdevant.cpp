// Boxes in front of what the real program shows, started as main() starts it under a window
// manager, on a 1366 x 768 and a 1024 x 768 screen: the start-up's boxes over the splash (a base
// that opens read-only, the question of a screen narrower than the program asks), a question
// asked while a notice waits, and the import assistant over the main window once its run is
// done and the user clicks the main window. Each box is in front (the screen shows it as it
// draws itself), holds the keyboard, and answers the keys the user presses through the X
// server. With TAMSROW_TEST_SHOTS set, the screen is saved at each box.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <limits>
#include <memory>

#include "alerts/formpopupmail.h"
#include "candidates/formassistimport.h"
#include "candidates/formcv.h"
#include "candidates/formmodifcv.h"
#include "candidates/modelelistecv.h"
#include "common/ecrans.h"
#include "common/editions.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/schema.h"
#include "data/sql.h"
#include "offers/formao.h"
#include "programme.h"
#include "shell/accueil.h"
#include "shell/demarrage.h"
#include "shell/fenetreprincipale.h"
#include "shell/modes.h"
#include "shell/navigation.h"
#include "support/environnement.h"
#include "support/protectionfichier.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"
#include "ui/questionenregistrer.h"

using Parcours::Programme;

namespace {

// A window the screen shows whole shows at least this share of its pixels as it draws them
// (a blinking caret aside); a splash or another window over it hides far more.
constexpr double kEnVue = 0.98;
// The offer card under its two boxes (they cover a quarter of it at 1024 x 768).
constexpr double kCarteEnVue = 0.6;

bool petitEcran() {
  return Systeme::PixelsEnTwips(QGuiApplication::primaryScreen()->geometry().width()) <
         Demarrage::LargeurMinTwips;
}

// What the user sees of a box once the window manager has shown it and any fade of the
// splash has run to its end.
struct Vue {
  QString texte;
  bool accueilVisible = false;
  bool active = false;
  double part = 0;
  QString dire() const {
    return QStringLiteral("« %1 » : %2 % en vue, %3, accueil %4")
        .arg(texte.left(60))
        .arg(qRound(part * 100))
        .arg(active ? QStringLiteral("active") : QStringLiteral("inactive"))
        .arg(accueilVisible ? QStringLiteral("visible") : QStringLiteral("caché"));
  }
  bool devant() const { return !accueilVisible && active && part >= kEnVue; }
};

Vue regarder(QWidget *boite, const QString &texte, const QString &nomPhoto) {
  QPointer<QWidget> b(boite);
  // What these waits reach is measured below.
  (void)QTest::qWaitFor(
      [] {
        const Accueil *a = Accueil::Instance();
        return !a || !a->fonduEnCours();
      },
      5000);
  (void)QTest::qWaitFor(
      [b] {
        return b && b->windowHandle() && b->windowHandle()->isExposed() &&
               QApplication::activeWindow() == b && Parcours::partEnVue(b) >= kEnVue;
      },
      5000);
  Vue v;
  v.texte = texte;
  if (!b) return v;
  const Accueil *a = Accueil::Instance();
  v.accueilVisible = a && a->isVisible();
  v.active = QApplication::activeWindow() == b;
  v.part = Parcours::partEnVue(b);
  Parcours::photoGestionnaire(nomPhoto);
  return v;
}

}  // namespace

class TstBoitesDevant : public QObject {
  Q_OBJECT

 private slots:
  // Each box of the start-up is in front of the splash and answers Return: the question of a
  // small screen, and a base the system lets this user read only.
  void demarrage_data() {
    QTest::addColumn<bool>("lectureSeule");
    QTest::newRow("base ordinaire") << false;
    QTest::newRow("base en lecture seule") << true;
  }
  void demarrage() {
    QFETCH(bool, lectureSeule);
    if (!lectureSeule && !petitEcran())
      QSKIP("sur un écran assez large, le démarrage d'une base ordinaire ne montre aucune boîte");
    Support::Environnement env;
    std::unique_ptr<Support::Protection> protection;
    if (lectureSeule) {
      QString erreur;
      QVERIFY(QDir().mkpath(Plateforme::DossierTamsrowV5()));
      QVERIFY2(Schema::creerFichierBase(Demarrage::BaseInstallee(), &erreur), qPrintable(erreur));
      protection = std::make_unique<Support::Protection>(Demarrage::BaseInstallee());
      if (!protection->active())
        QSKIP("ce système de fichiers ne sait pas protéger un fichier en écriture pour root");
    }
    QList<Vue> vues;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      QPointer<FormMsgBox> b = FormMsgBox::Instance();
      if (!b || !b->isVisible() || !b->estRempli()) return;
      regard.stop();
      vues << regarder(b, b->Message->text(),
                       QStringLiteral("boitesdevant-demarrage-%1").arg(vues.size() + 1));
      // The user answers with the keyboard: "Ok", the program goes on.
      QVERIFY(Parcours::touchesEcran(QStringLiteral("Return")));
      (void)QTest::qWaitFor([b] { return !b || !b->isVisible(); }, 5000);
      regard.start();
    });
    regard.start(50);
    // The program's own answer to the screen question never comes: the test answers.
    Programme programme({1, std::numeric_limits<int>::max()});
    regard.stop();
    QVERIFY(!vues.isEmpty());
    QStringList attendus;
    if (lectureSeule)
      attendus << QStringLiteral("La base de données n'a pu être ouverte qu'en lecture seule");
    else
      attendus << QStringLiteral("Pour fonctionner correctement l'écran nécessite");
    for (const QString &attendu : std::as_const(attendus))
      QVERIFY2(std::any_of(vues.cbegin(), vues.cend(),
                           [&](const Vue &v) { return v.texte.startsWith(attendu); }),
               qPrintable(attendu));
    for (const Vue &v : std::as_const(vues)) QVERIFY2(v.devant(), qPrintable(v.dire()));
  }

  // A notice waits on the offer card (a duration the base cannot hold); the user closes the card
  // by its title bar. The save has begun and tells its own outcome: no question about unsaved
  // changes comes behind or over its notice, the close waits for the save's end, the notice
  // keeps the front and answers; the save was refused, so the card stays with what was typed.
  void questionSurUnAvis() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    auto *ao = qobject_cast<FormAO *>(Ecrans::Devant(QStringLiteral("FormAO")));
    QVERIFY(ao);
    QVERIFY(QTest::qWaitForWindowExposed(ao));
    // A title, and a duration the base cannot hold: the save refuses it and says so.
    QTest::keyClicks(ao->Fonction, QStringLiteral("Comptable"));
    QLineEdit *duree = ao->champ(QStringLiteral("Duree"));
    QVERIFY(duree);
    QTest::keyClicks(duree, QStringLiteral("douze"));

    int etape = 0;
    QPointer<FormMsgBox> avis;
    Vue vueAvis, vueQuestion, vueAvisEnsuite;
    double carteEnVue = 0;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      if (etape == 9) {
        // A step failed: the boxes left are closed, so that the test ends and says which.
        if (QMessageBox *q = QuestionEnregistrer::BoiteOuverte()) q->reject();
        if (avis && avis->isVisible()) avis->BoutonZel1->Cliquer();
        return;
      }
      if (etape == 0) {
        avis = FormMsgBox::Instance();
        if (!avis || !avis->isVisible() || !avis->estRempli()) return;
        regard.stop();
        vueAvis = regarder(avis, avis->Message->text(), QStringLiteral("boitesdevant-avis"));
        // The user closes the card by its title bar.
        etape = Parcours::fermerParLeCadre(ao) ? 1 : 9;
        regard.start();
      } else if (etape == 1) {
        // A question about unsaved changes is not asked while the save's notice waits.
        if (QPointer<QMessageBox> q = QuestionEnregistrer::BoiteOuverte()) {
          vueQuestion = regarder(q, q->text(), QStringLiteral("boitesdevant-question"));
          etape = 9;
          return;
        }
        // The close reached the card and waits for the save's end.
        if (!Editions::FermetureDifferee(ao)) return;
        regard.stop();
        if (!avis) {
          etape = 9;
          return;
        }
        carteEnVue = Parcours::partEnVue(ao);
        vueAvisEnsuite =
            regarder(avis, avis->Message->text(), QStringLiteral("boitesdevant-avis2"));
        etape = Parcours::touchesEcran(QStringLiteral("Return")) ? 3 : 9;
      }
    });
    regard.start(50);
    Parcours::cliquer(ao->BoutonZel1);  // "Sauvegarder les modifications"
    QTRY_VERIFY_WITH_TIMEOUT(etape >= 3, 20000);
    regard.stop();
    QVERIFY2(etape == 3, qPrintable(QStringLiteral("arrêt à l'étape %1 : avis %2, question %3")
                                        .arg(etape)
                                        .arg(vueAvis.dire(), vueQuestion.dire())));
    QVERIFY2(vueAvis.texte.contains(QStringLiteral("Durée")), qPrintable(vueAvis.texte));
    QVERIFY2(vueAvis.devant(), qPrintable(vueAvis.dire()));
    // The card stays in sight under its notice: the main window does not come up over it.
    QVERIFY2(carteEnVue >= kCarteEnVue, qPrintable(QString::number(carteEnVue)));
    QVERIFY2(vueAvisEnsuite.devant(), qPrintable(vueAvisEnsuite.dire()));
    QTRY_VERIFY(!avis || !avis->isVisible());
    // The refused save kept the card open with what the user typed, and no close is left
    // waiting.
    QTRY_VERIFY(!Editions::FermetureDifferee(ao));
    QVERIFY(ao->isVisible());
    QCOMPARE(duree->text(), QStringLiteral("douze"));
    QVERIFY(!QuestionEnregistrer::BoiteOuverte());
  }

  // The alert window stays over every other window; moved where a box comes (the middle of
  // the screen), it leaves the box in front of it all the same: the box is lifted to its level.
  void boiteDevantLAlerte() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    FormPopupMail *alerte = FormPopupMail::Ouvrir();
    QVERIFY(alerte);
    QVERIFY(QTest::qWaitForWindowExposed(alerte));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    alerte->move(ecran.center() - QPoint(alerte->width() / 2, alerte->height() / 2));
    QTRY_VERIFY(alerte->frameGeometry().contains(ecran.center()));
    Vue vue;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      QPointer<FormMsgBox> b = FormMsgBox::Instance();
      if (!b || !b->isVisible() || !b->estRempli()) return;
      regard.stop();
      vue = regarder(b, b->Message->text(), QStringLiteral("boitesdevant-alerte"));
      QVERIFY(Parcours::touchesEcran(QStringLiteral("Return")));
    });
    regard.start(50);
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Intégration terminée")), 1);
    regard.stop();
    QVERIFY2(vue.devant(), qPrintable(vue.dire()));
    QVERIFY(alerte->isVisible());
  }

  // A CV imported by the assistant; the user clicks the main window beside it: the assistant
  // comes back in front of the main window, as the program's other windows do.
  void assistantApresImport() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    const QString cv = Plateforme::DossierTemp() + QStringLiteral("/cv01.txt");
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("cv/cv01.txt")), cv));
    const auto choix = FormAssistImport::ChoisirFichiers;
    FormAssistImport::ChoisirFichiers = [cv] { return QStringList{cv}; };
    const auto remettre = qScopeGuard([choix] { FormAssistImport::ChoisirFichiers = choix; });
    auto *a = qobject_cast<FormAssistImport *>(Ecrans::Devant(QStringLiteral("FormAssistImport")));
    QVERIFY(a);
    QVERIFY(QTest::qWaitForWindowExposed(a));
    QStringList avis;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      QPointer<FormMsgBox> b = FormMsgBox::Instance();
      if (!b || !b->isVisible() || !b->estRempli()) return;
      regard.stop();
      avis << b->Message->text();
      // Read, then answered with Return as the user does.
      (void)QTest::qWaitFor([b] { return !b || QApplication::activeWindow() == b; }, 5000);
      QVERIFY(Parcours::touchesEcran(QStringLiteral("Return")));
      (void)QTest::qWaitFor([b] { return !b || !b->isVisible(); }, 5000);
      regard.start();
    });
    regard.start(50);
    Parcours::cliquer(a->BoutonZel2);  // "Suivant": the files source
    QTRY_VERIFY_WITH_TIMEOUT(avis.contains(QStringLiteral("Intégration terminée")), 30000);
    regard.stop();
    QVERIFY(a->isVisible());

    // The screens the import refreshes are filled under the blank cover: the user clicks
    // once it has gone, as he sees the window settle.
    const auto couvert = [] {
      const auto fenetres = QApplication::topLevelWidgets();
      return std::any_of(fenetres.cbegin(), fenetres.cend(),
                         [](QWidget *t) { return qobject_cast<FormVide *>(t) && t->isVisible(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!couvert(), 30000);
    FenetrePrincipale *f = programme.fenetre.get();
    const QRect assistant = a->frameGeometry();
    QPoint point = f->mapToGlobal(QPoint(30, f->height() / 2));
    QVERIFY2(!assistant.contains(point), "le clic tomberait sur l'assistant");
    QVERIFY(Parcours::clicEcran(point));
    QTRY_VERIFY(QApplication::activeWindow() == f);
    const bool devant = QTest::qWaitFor([a] { return Parcours::partEnVue(a) >= kEnVue; }, 5000);
    Parcours::photoGestionnaire(QStringLiteral("boitesdevant-assistant"));
    QVERIFY2(
        devant,
        qPrintable(
            QStringLiteral("assistant à %1 % en vue").arg(qRound(Parcours::partEnVue(a) * 100))));

    // The user then looks at the new candidate: a click on it in the list.
    auto *ecranCV = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(ecranCV);
    QTRY_VERIFY(ecranCV->ListeCV->isVisible());
    const qint64 num = Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM CV")).toLongLong();
    QVERIFY(num > 0);
    const ArbreCV::Noeud *noeud = ecranCV->arbre().noeud(QLatin1Char('s') + QString::number(num));
    QVERIFY(noeud);
    const QModelIndex index = ecranCV->modele()->indexDe(noeud);
    QVERIFY(index.isValid());
    ecranCV->ListeCV->expand(index.parent());
    ecranCV->ListeCV->scrollTo(index);
    const QRect ligne = ecranCV->ListeCV->visualRect(index);
    QVERIFY(!ligne.isEmpty());
    point = ecranCV->ListeCV->viewport()->mapToGlobal(ligne.center());
    QVERIFY2(!a->frameGeometry().contains(point), "le clic tomberait sur l'assistant");
    QVERIFY(Parcours::clicEcran(point));
    QTRY_VERIFY(QApplication::activeWindow() == f);
    // Whatever the screens do on that click, the main window raised included, the assistant
    // stays above it: the desktop keeps it there.
    f->raise();
    const bool toujours = QTest::qWaitFor([a] { return Parcours::partEnVue(a) >= kEnVue; }, 5000);
    Parcours::photoGestionnaire(QStringLiteral("boitesdevant-assistant-candidat"));
    QVERIFY2(toujours, qPrintable(QStringLiteral("assistant à %1 % en vue après le candidat")
                                      .arg(qRound(Parcours::partEnVue(a) * 100))));
  }

  // The menu starts a copy of its own for the import once the list holds CVs: that copy's
  // assistant is handed the main window and stays above it under clicks there.
  void assistantDUneCopieImport() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    FenetrePrincipale *f = programme.fenetre.get();
    QByteArray transmis;
    QStringList arguments;
    const Shell::Lanceur avant = Shell::lanceur();
    Shell::lanceur() = [&](const QString &, const QStringList &a) {
      transmis = qgetenv("TAMSROW_FENETRE_MERE");
      arguments = a;
      return true;
    };
    const auto remettre = qScopeGuard([avant] { Shell::lanceur() = avant; });
    QVERIFY(Modes::LancerImport(QStringLiteral("tamsrow"), f));
    QCOMPARE(arguments, QStringList{QStringLiteral("Import")});
    QCOMPARE(transmis, QByteArray::number(quint64(f->winId())));
    QVERIFY(qgetenv("TAMSROW_FENETRE_MERE").isEmpty());  // this copy's own is left as it was

    // The copy's side: its assistant, a window of its own until it is tied to the one handed.
    qputenv("TAMSROW_FENETRE_MERE", transmis);
    const auto oublier = qScopeGuard([] { qunsetenv("TAMSROW_FENETRE_MERE"); });
    QWidget assistant(nullptr, Qt::Window);
    assistant.setWindowTitle(QStringLiteral("Intégration 2/2"));
    assistant.resize(420, 300);
    QVERIFY(Modes::TenirAuDessusDeLaMere(&assistant));
    QVERIFY(assistant.windowHandle()->transientParent());
    QCOMPARE(assistant.windowHandle()->transientParent()->winId(), f->winId());
    assistant.move(f->frameGeometry().center() - QPoint(210, 150));
    assistant.show();
    QVERIFY(QTest::qWaitForWindowExposed(&assistant));
    const QPoint point = f->mapToGlobal(QPoint(30, f->height() / 2));
    QVERIFY2(!assistant.frameGeometry().contains(point), "le clic tomberait sur l'assistant");
    QVERIFY(Parcours::clicEcran(point));
    QTRY_VERIFY(QApplication::activeWindow() == f);
    const bool devant =
        QTest::qWaitFor([&] { return Parcours::partEnVue(&assistant) >= kEnVue; }, 5000);
    Parcours::photoGestionnaire(QStringLiteral("boitesdevant-copie-import"));
    QVERIFY2(devant, qPrintable(QStringLiteral("assistant à %1 % en vue")
                                    .arg(qRound(Parcours::partEnVue(&assistant) * 100))));
  }

  // A CV text typed in "Modification du CV" and not saved, the import assistant over that
  // window; the user closes the main window by its title bar: the CV window comes to the front
  // with the question over it (not the main window, not the assistant), the question holds the
  // keyboard, and Escape ("Annuler") keeps the program and the text.
  void questionDeSortieSurSaFenetre() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    auto *cv = qobject_cast<FormModifCV *>(Ecrans::Devant(QStringLiteral("FormModifCV")));
    QVERIFY(cv);
    QVERIFY(QTest::qWaitForWindowExposed(cv));
    cv->Timer1->stop();
    cv->Contenu[8]->setFocus();
    QTest::keyClicks(cv->Contenu[8], QStringLiteral("ROUSSELOT Camille, comptable"));
    QVERIFY(cv->EditionEnCours());
    auto *a = qobject_cast<FormAssistImport *>(Ecrans::Devant(QStringLiteral("FormAssistImport")));
    QVERIFY(a);
    QVERIFY(QTest::qWaitForWindowExposed(a));
    (void)QTest::qWaitFor([a] { return Parcours::partEnVue(a) >= kEnVue; }, 5000);
    const double cvAvant = Parcours::partEnVue(cv);
    QVERIFY2(cvAvant < kEnVue, qPrintable(QString::number(cvAvant)));

    QPointer<QMessageBox> question;
    Vue vue;
    double cvEnVue = 0;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
      question = QuestionEnregistrer::BoiteOuverte();
      if (!question || !question->isVisible()) return;
      regard.stop();
      vue = regarder(question, question->text(), QStringLiteral("boitesdevant-sortie-cv"));
      // What the screen shows of the CV window around the question.
      const QRect boite = question->frameGeometry();
      const QRect fenetre = cv->frameGeometry();
      const double couverte = double(boite.intersected(fenetre).width()) *
                              boite.intersected(fenetre).height() /
                              (double(fenetre.width()) * fenetre.height());
      cvEnVue = Parcours::partEnVue(cv) + couverte;
      if (!Parcours::touchesEcran(QStringLiteral("Escape"))) question->reject();
    });
    regard.start(50);
    QVERIFY(Parcours::fermerParLeCadre(programme.fenetre.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!vue.texte.isEmpty(), 20000);
    QTRY_VERIFY(!question || !question->isVisible());
    QCOMPARE(vue.texte, cv->QuestionSortie());
    QVERIFY2(vue.devant(), qPrintable(vue.dire()));
    QVERIFY2(cvEnVue >= kEnVue, qPrintable(QStringLiteral("fenêtre du CV à %1 % en vue (%2 % "
                                                          "avant)")
                                               .arg(qRound(cvEnVue * 100))
                                               .arg(qRound(cvAvant * 100))));
    QVERIFY(question.isNull() || question->parentWidget() == nullptr ||
            question->parentWidget()->window() == cv);
    // "Annuler": the program and the text stay.
    QVERIFY(!principale().Terminer);
    QVERIFY(cv->isVisible());
    QVERIFY(cv->EditionEnCours());
  }
};

QTEST_MAIN(TstBoitesDevant)
#include "tst_boitesdevant.moc"

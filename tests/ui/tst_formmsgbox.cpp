// The message window driven through Systeme::AfficherMessage: its growth with the line
// count, its pictures and buttons, its answers (a close without a button answers 2),
// nested boxes, its place on screen, its growth to a text that wraps; the cover window it
// removes first.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "shell/accueil.h"
#include "shell/liaisons.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"

namespace {

using Action = std::function<void(FormMsgBox *)>;

// Runs `action` on the box as soon as it is shown and filled.
void quandPrete(Action action) {
  QTimer::singleShot(5, [action] {
    FormMsgBox *f = FormMsgBox::Instance();
    if (f && f->estRempli() && f->isVisible())
      action(f);
    else
      quandPrete(action);
  });
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

struct Observation {
  bool annulerVisible = false;
  bool question = false;
  QString titre, texte;
  int hauteur = 0, hauteurMessage = 0, ligne = 0, boutons = 0, hauteurPixels = 0;
};

Observation observer(FormMsgBox *f) {
  Observation o;
  o.annulerVisible = f->BoutonZel2->isVisible();
  o.question = f->Image2->isVisible();
  o.titre = f->windowTitle();
  o.texte = f->Message->text();
  o.hauteur = f->hauteurTwips();
  o.hauteurMessage = f->hauteurMessageTwips();
  o.ligne = f->ligneTwips();
  o.boutons = f->hautBoutonsTwips();
  o.hauteurPixels = f->height();
  return o;
}

}  // namespace

class TstFormMsgBox : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<QMainWindow> m_principale;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    qunsetenv("SSH_CONNECTION");
    Systeme::DefinirRepondeur({});
    Shell::LierMessage();
    m_principale = std::make_unique<QMainWindow>();
    m_principale->setObjectName(QStringLiteral("Principale"));
    m_principale->setGeometry(100, 100, 800, 600);
    m_principale->show();
    principale().Visible = true;
  }
  void cleanup() {
    QTRY_VERIFY(!FormMsgBox::Instance());
    Shell::DelierMessage();
    m_principale.reset();
    m_env.reset();
  }

  void questionAvecAnnuler() {
    Observation o;
    quandPrete([&](FormMsgBox *f) {
      o = observer(f);
      cliquer(f->BoutonZel2);
    });
    const QString texte = QStringLiteral(
        "Le chargement de ces Contacts peut prendre un certain temps. Confirmez-vous ?");
    QCOMPARE(Systeme::AfficherMessage(texte, true), 2);
    QVERIFY(o.annulerVisible);
    QVERIFY(o.question);
    QCOMPARE(o.titre, QStringLiteral(" Tamsrow"));
    QCOMPARE(o.texte, texte);
    QCOMPARE(o.hauteur, 1395);
    QCOMPARE(Systeme::ReponseMessage(), 2);
  }

  void avertissementOkSeul() {
    Observation o;
    quandPrete([&](FormMsgBox *f) {
      o = observer(f);
      cliquer(f->BoutonZel1);
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Veuillez sélectionner un contact")), 1);
    QVERIFY(!o.annulerVisible);
    QVERIFY(!o.question);
  }

  void pointDInterrogationNImporteOu() {
    Observation o;
    quandPrete([&](FormMsgBox *f) {
      o = observer(f);
      cliquer(f->BoutonZel1);
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Fichier introuvable : /tmp/a?b.doc")), 1);
    QVERIFY(o.question);
    QVERIFY(!o.annulerVisible);
  }

  void croissanceAvecLesLignes_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<int>("boutons");
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("une ligne") << QStringLiteral("Un") << 1395 << 750 << 960 << 1020;
    QTest::newRow("quatre lignes")
        << QStringList{"1", "2", "3", "4"}.join(crlf) << 1395 << 750 << 960 << 1020;
    QTest::newRow("cinq lignes") << QStringList{"1", "2", "3", "4", "5"}.join(crlf) << 1745 << 1100
                                 << 1310 << 1370;
    QTest::newRow("six lignes") << QStringList{"1", "2", "3", "4", "5", "6"}.join(crlf) << 2095
                                << 1450 << 1660 << 1720;
    QTest::newRow("sauts de ligne seuls")
        << QStringList{"1", "2", "3", "4", "5", "6"}.join(QLatin1Char('\n')) << 1395 << 750 << 960
        << 1020;
  }
  void croissanceAvecLesLignes() {
    QFETCH(QString, texte);
    QFETCH(int, hauteur);
    QFETCH(int, message);
    QFETCH(int, ligne);
    QFETCH(int, boutons);
    Observation o;
    quandPrete([&](FormMsgBox *f) {
      o = observer(f);
      cliquer(f->BoutonZel1);
    });
    QCOMPARE(Systeme::AfficherMessage(texte), 1);
    // The CR LF rule is the least growth; a text whose lines need more space gets more, the
    // parts keeping their distances.
    QVERIFY2(o.hauteur >= hauteur, qPrintable(QString::number(o.hauteur)));
    QVERIFY(o.hauteurMessage >= message);
    QCOMPARE(o.hauteurMessage - message, o.hauteur - hauteur);
    QCOMPARE(o.ligne - ligne, o.hauteur - hauteur);
    QCOMPARE(o.boutons - boutons, o.hauteur - hauteur);
    QCOMPARE(o.hauteurPixels, qRound(o.hauteur / 15.0));
  }

  // Whatever the text, it is shown whole: the label's area holds its wrapped height, stays
  // above the separating line and the buttons, and no word runs past the label's width.
  void texteEntierDansLaBoite_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("grandit");
    QTest::newRow("question sur deux lignes")
        << QStringLiteral(
               "Afin que votre document soit complet, certaines informations "
               "concernant votre société doivent être renseignées.\r\nSouhaitez-vous "
               "les saisir maintenant ?")
        << true;
    QTest::newRow("court") << QStringLiteral("Enregistrement effectué") << false;
    QTest::newRow("mot sans blanc") << QString(600, QLatin1Char('x')) << true;
    QTest::newRow("chemin long")
        << QStringLiteral(
               "Fichier introuvable : /home/utilisateur/Documents/Candidatures/2026/"
               "mars/dossier_de_candidature_complet_avec_lettre_de_motivation.docx")
        << false;
    QStringList paragraphe;
    for (int i = 0; i < 40; ++i) paragraphe << QStringLiteral("mot%1").arg(i);
    QTest::newRow("paragraphe sans retour") << paragraphe.join(QLatin1Char(' ')) << true;
    QStringList lignes;
    for (int i = 0; i < 6; ++i)
      lignes << QStringLiteral("Ligne %1 assez longue pour être repliée dans la boîte de message")
                    .arg(i);
    QTest::newRow("six lignes repliées") << lignes.join(QStringLiteral("\r\n")) << true;
  }
  void texteEntierDansLaBoite() {
    QFETCH(QString, texte);
    QFETCH(bool, grandit);
    int besoin = 0, zone = 0, bas = 0, ligne = 0, boutons = 0, hauteur = 0, largeurMax = 0,
        largeur = 0;
    bool boutonsDedans = false;
    quandPrete([&](FormMsgBox *f) {
      QWidget *z = f->findChild<QWidget *>(QStringLiteral("ZoneMessage"));
      largeur = f->Message->width();
      besoin = f->Message->heightForWidth(largeur);
      zone = z->height();
      bas = z->geometry().bottom();
      ligne = qRound(f->ligneTwips() / 15.0);
      boutons = f->BoutonZel1->y();
      hauteur = f->hauteurTwips();
      for (const QString &l : f->Message->text().split(QLatin1Char('\n')))
        for (const QString &m : l.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+"))))
          largeurMax = std::max(largeurMax, f->Message->fontMetrics().horizontalAdvance(m));
      boutonsDedans = f->rect().contains(f->BoutonZel1->geometry()) &&
                      f->rect().contains(f->BoutonZel2->geometry());
      Support::photo(
          f, QStringLiteral("msgbox-") +
                 QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), u'-'));
      cliquer(f->BoutonZel1);
    });
    QCOMPARE(Systeme::AfficherMessage(texte, true), 1);
    QVERIFY2(besoin <= zone, qPrintable(QStringLiteral("%1 > %2").arg(besoin).arg(zone)));
    QVERIFY(bas < ligne);
    QVERIFY(ligne < boutons);
    QVERIFY(boutonsDedans);
    QVERIFY2(largeurMax <= largeur,
             qPrintable(QStringLiteral("%1 > %2").arg(largeurMax).arg(largeur)));
    QCOMPARE(hauteur > 1395, grandit);
  }

  // A text taller than the screen leaves the box within the screen, its text scrolling.
  void texteDePlusieursEcrans() {
    QStringList lignes;
    for (int i = 0; i < 200; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
    QRect boite, ecran;
    bool defile = false;
    quandPrete([&](FormMsgBox *f) {
      boite = f->frameGeometry();
      ecran = f->screen()->availableGeometry();
      auto *z = f->findChild<QAbstractScrollArea *>(QStringLiteral("ZoneMessage"));
      defile = z && z->verticalScrollBar()->maximum() > 0;
      cliquer(f->BoutonZel1);
    });
    QCOMPARE(Systeme::AfficherMessage(lignes.join(QStringLiteral("\r\n"))), 1);
    QVERIFY2(ecran.contains(boite), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(boite.x())
                                                   .arg(boite.y())
                                                   .arg(boite.width())
                                                   .arg(boite.height())));
    QVERIFY(defile);
  }

  // Each box starts from the design size, whatever the previous one grew to.
  void chaqueBoiteRepartDeLaTailleInitiale() {
    Observation o;
    quandPrete([&](FormMsgBox *f) { cliquer(f->BoutonZel1); });
    Systeme::AfficherMessage(QStringList{"1", "2", "3", "4", "5", "6"}.join("\r\n"));
    QTRY_VERIFY(!FormMsgBox::Instance());
    quandPrete([&](FormMsgBox *f) {
      o = observer(f);
      cliquer(f->BoutonZel1);
    });
    Systeme::AfficherMessage(QStringLiteral("Court"));
    QCOMPARE(o.hauteur, 1395);
    QCOMPARE(o.boutons, 1020);
  }

  void annulerPuisOk() {
    quandPrete([](FormMsgBox *f) { cliquer(f->BoutonZel2); });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Supprimer ?"), true), 2);
    QTRY_VERIFY(!FormMsgBox::Instance());
    quandPrete([](FormMsgBox *f) { cliquer(f->BoutonZel1); });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Supprimer ?"), true), 1);
  }

  // Closed by its title bar after an earlier "Ok": the answer is 2, never the left-over 1.
  void fermetureSansBoutonRepondAnnuler() {
    quandPrete([](FormMsgBox *f) { cliquer(f->BoutonZel1); });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Confirmez-vous ?"), true), 1);
    QTRY_VERIFY(!FormMsgBox::Instance());
    quandPrete([](FormMsgBox *f) { f->close(); });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Confirmez-vous ?"), true), 2);
    QCOMPARE(Systeme::ReponseMessage(), 2);
  }

  // The keyboard answers the box as the buttons do: Return the focused button ("Ok" at first),
  // Escape the one that cancels ("Annuler", or "Ok" alone on a notice), Space the focused
  // button; Tab goes from one button to the other. The keys reach the focused button first, as
  // a user's do.
  void clavier_data() {
    QTest::addColumn<bool>("bouton2");
    QTest::addColumn<QList<int>>("touches");
    QTest::addColumn<int>("reponse");
    using L = QList<int>;
    QTest::newRow("Entrée") << true << L{Qt::Key_Return} << 1;
    QTest::newRow("Entrée du pavé") << true << L{Qt::Key_Enter} << 1;
    QTest::newRow("Échap") << true << L{Qt::Key_Escape} << 2;
    QTest::newRow("Espace") << true << L{Qt::Key_Space} << 1;
    QTest::newRow("Tab puis Espace") << true << L{Qt::Key_Tab, Qt::Key_Space} << 2;
    QTest::newRow("Tab, Tab puis Espace")
        << true << L{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << 1;
    // Tabbed to "Annuler", Return answers "Annuler", never the confirmation.
    QTest::newRow("Tab puis Entrée") << true << L{Qt::Key_Tab, Qt::Key_Return} << 2;
    QTest::newRow("Tab puis Entrée du pavé") << true << L{Qt::Key_Tab, Qt::Key_Enter} << 2;
    QTest::newRow("Tab, Tab puis Entrée")
        << true << L{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << 1;
    QTest::newRow("avis, Entrée") << false << L{Qt::Key_Return} << 1;
    QTest::newRow("avis, Échap") << false << L{Qt::Key_Escape} << 1;
    QTest::newRow("avis, Espace") << false << L{Qt::Key_Space} << 1;
  }
  void clavier() {
    QFETCH(bool, bouton2);
    QFETCH(QList<int>, touches);
    QFETCH(int, reponse);
    QString focusInitial;
    bool resteOuverte = false;
    quandPrete([&](FormMsgBox *f) {
      QWidget *focus = f->focusWidget();
      focusInitial = focus ? focus->objectName() : QString();
      for (int touche : touches) {
        QWidget *cible = f->focusWidget() ? f->focusWidget() : f;
        QTest::keyClick(cible, Qt::Key(touche));
        if (!FormMsgBox::Instance()) return;
      }
      // Still open: a key that should have answered did not.
      if (FormMsgBox::Instance() == f) {
        resteOuverte = true;
        f->close();
      }
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Touche ?"), bouton2), reponse);
    QVERIFY2(!resteOuverte, "la boîte attend encore après les touches");
    QCOMPARE(focusInitial, QStringLiteral("BoutonZel1"));
  }

  // A Return or an Escape held down since before the box showed (the key's repeats) answers
  // nothing: the question stays until a fresh key press or a click.
  void toucheRepeteeNeRepondPas_data() {
    QTest::addColumn<int>("touche");
    QTest::newRow("Entrée") << int(Qt::Key_Return);
    QTest::newRow("Entrée du pavé") << int(Qt::Key_Enter);
    QTest::newRow("Échap") << int(Qt::Key_Escape);
  }
  void toucheRepeteeNeRepondPas() {
    QFETCH(int, touche);
    bool encoreLa = false;
    quandPrete([&](FormMsgBox *f) {
      QWidget *cible = f->focusWidget() ? f->focusWidget() : f;
      for (int i = 0; i < 3; ++i) {
        QKeyEvent repetition(QEvent::KeyPress, touche, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(cible, &repetition);
      }
      encoreLa = FormMsgBox::Instance() == f && f->isVisible();
      cliquer(f->BoutonZel2);
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Supprimer ?"), true), 2);
    QVERIFY2(encoreLa, "une touche répétée a répondu à la boîte");
  }

  // A box asked for while another waits fills the same window (growing further); its
  // answer ends both waits with the same answer.
  void boiteImbriquee() {
    int interieure = 0;
    Observation o;
    const QString cinq = QStringList{"1", "2", "3", "4", "5"}.join("\r\n");
    quandPrete([&](FormMsgBox *) {
      QTimer::singleShot(20, [&] {
        FormMsgBox *f = FormMsgBox::Instance();
        o = observer(f);
        cliquer(f->BoutonZel1);
      });
      interieure = Systeme::AfficherMessage(cinq + QStringLiteral(" ?"), true);
    });
    QCOMPARE(Systeme::AfficherMessage(cinq, false), 1);
    QCOMPARE(interieure, 1);
    // Both fills grew the box: by the CR LF rule at least, each time.
    QVERIFY(o.hauteur >= 1395 + 350 + 350);
    QVERIFY(o.hauteurMessage >= 1100);
    QCOMPARE(o.boutons - o.hauteurMessage, 270);
    QVERIFY(o.annulerVisible);
  }

  void centreeSurLaFenetrePrincipale() {
    QRect boite;
    quandPrete([&](FormMsgBox *f) {
      boite = f->frameGeometry();
      cliquer(f->BoutonZel1);
    });
    Systeme::AfficherMessage(QStringLiteral("Au centre"));
    const QPoint centre = m_principale->frameGeometry().center();
    QVERIFY2(
        qAbs(boite.center().x() - centre.x()) <= 1 && qAbs(boite.center().y() - centre.y()) <= 1,
        qPrintable(QStringLiteral("%1,%2").arg(boite.center().x()).arg(boite.center().y())));
  }

  // A main window off the top-left of the screen would put the box at a negative place:
  // the wait moves it to 4000 twips from the screen's edges.
  void positionNegativeCorrigee() {
    m_principale->setGeometry(-3000, -3000, 800, 600);
    QPoint place;
    bool corrigee = false;
    quandPrete([&](FormMsgBox *f) {
      corrigee = QTest::qWaitFor([f] { return f->pos().x() >= 0 && f->pos().y() >= 0; }, 5000);
      place = f->frameGeometry().topLeft();
      cliquer(f->BoutonZel1);
    });
    Systeme::AfficherMessage(QStringLiteral("Hors écran"));
    QVERIFY(corrigee);
    QCOMPARE(place, QPoint(267, 267));
  }

  // The splash steps back while the box shows, and is not shown again by the box's end.
  void ecranDAccueilCacheEtNonReaffiche() {
    QPointer<Accueil> accueil = Accueil::Charger();
    QVERIFY(accueil);
    QTRY_VERIFY(accueil->isVisible() && !accueil->fonduEnCours());
    bool accueilVisible = true;
    quandPrete([&](FormMsgBox *f) {
      accueilVisible = accueil->isVisible();
      cliquer(f->BoutonZel1);
    });
    Systeme::AfficherMessage(QStringLiteral("Démarrage"));
    QVERIFY(!accueilVisible);
    // What the box's end sets off has run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!accueil->isVisible());
    Accueil::Decharger();
  }

  // A box of the start-up, before the main window shows, over the splash the user last had in
  // front: it shows, belongs to no hidden window (nor to the splash, which would take it along
  // when it goes), and answers.
  void avantLaFenetrePrincipale() {
    m_principale->hide();
    principale().Visible = false;
    principale().AvantFenetre = true;
    QPointer<Accueil> accueil = Accueil::Charger();
    QVERIFY(accueil);
    QTRY_VERIFY(accueil->isVisible());
    QApplication::setActiveWindow(accueil);
    bool visible = false;
    QWidget *proprietaire = accueil;
    quandPrete([&](FormMsgBox *f) {
      visible = f->isVisible();
      proprietaire = f->parentWidget();
      QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Return);
    });
    const int r = Systeme::AfficherMessage(QStringLiteral("Base refusée"));
    principale().AvantFenetre = false;
    QCOMPARE(r, 1);
    QVERIFY(visible);
    QVERIFY(accueil);
    QVERIFY(proprietaire != accueil.data());
    QVERIFY(!proprietaire || proprietaire == m_principale.get());
    Accueil::Decharger();
  }

  void couvertureRetireeAvantLeMessage() {
    qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");  // no fade: quicker
    QVERIFY(FormVide::Charger());
    bool couverture = true;
    quandPrete([&](FormMsgBox *f) {
      couverture = FormVide::Instance() != nullptr;
      cliquer(f->BoutonZel1);
    });
    Systeme::AfficherMessage(QStringLiteral("Message sous la couverture"));
    QVERIFY(!couverture);
  }

  // A message reading exactly the window's design text still shows and waits.
  void texteIdentiqueAuTexteDeConception() {
    bool vue = false;
    quandPrete([&](FormMsgBox *f) {
      vue = f->Message->text() == QStringLiteral("Message");
      cliquer(f->BoutonZel1);
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Message")), 1);
    QVERIFY(vue);
  }

  void sansFenetrePrincipaleVisibleAucuneBoite() {
    principale().Visible = false;
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Caché ?"), true), 2);
    QVERIFY(!FormMsgBox::Instance());
  }

  // --- cover window ---------------------------------------------------------------------

  void couvertureFonduALaConsole() {
    FormVide *v = FormVide::Charger();
    QVERIFY(v);
    QVERIFY(v->isVisible());
    QCOMPARE(v->etapesOpacite(), (QList<int>{0, 5, 55, 105, 155, 205, 255, 255}));
    QCOMPARE(FormVide::Charger(), v);  // loaded once
    QPointer<FormVide> garde(v);
    // The unload returns at once: the cover is gone for the program, lets the pointer through
    // and fades out on a timer, then closes itself.
    FormVide::Decharger();
    QVERIFY(!FormVide::Instance());
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("FormVide")));
    QVERIFY(garde && garde->isVisible());
    QVERIFY(garde->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QCOMPARE(garde->etapesOpacite().mid(8), QList<int>{255});
    QTRY_VERIFY(!garde || !garde->isVisible());
    if (garde) QCOMPARE(garde->etapesOpacite().mid(8), (QList<int>{255, 205, 155, 105, 55, 5}));
    QTRY_VERIFY(!garde);
  }

  // The start-up's cover returns at once and fades in on its timer while the caller works:
  // the same steps as a cover waited for, given when due; the steps of a blocked moment come
  // together, in order; an unload during the fade-in gives the steps left, then fades out.
  void couvertureSansAttendre_data() {
    QTest::addColumn<int>("travailMs");  // the caller busy right after the load
    QTest::addColumn<bool>("retraitPendantLeFondu");
    QTest::newRow("fondu à son pas") << 0 << false;
    QTest::newRow("appelant occupé") << 180 << false;
    QTest::newRow("retrait pendant le fondu") << 0 << true;
  }
  void couvertureSansAttendre() {
    QFETCH(int, travailMs);
    QFETCH(bool, retraitPendantLeFondu);
    const QList<int> entree{0, 5, 55, 105, 155, 205, 255, 255};
    QPointer<FormVide> v = FormVide::ChargerSansAttendre();
    QVERIFY(v && v->isVisible());
    QCOMPARE(v->etapesOpacite(), (QList<int>{0, 5}));  // back before the fade's end
    QCOMPARE(FormVide::ChargerSansAttendre(), v.data());  // loaded once
    QCOMPARE(FormVide::Charger(), v.data());
    if (travailMs > 0) {
      QThread::msleep(travailMs);  // no event meanwhile: the due steps wait
      QCOMPARE(v->etapesOpacite(), (QList<int>{0, 5}));
      QCoreApplication::processEvents();
      QVERIFY(v->etapesOpacite().size() >= 4);  // 180 ms: at least three steps due at once
      QCOMPARE(v->etapesOpacite(), entree.mid(0, v->etapesOpacite().size()));
    }
    if (retraitPendantLeFondu) {
      FormVide::Decharger();
      QVERIFY(!FormVide::Instance());
      QVERIFY(v);
      QCOMPARE(v->etapesOpacite().mid(0, 8), entree);
      QTRY_VERIFY(!v || !v->isVisible());
      if (v) QCOMPARE(v->etapesOpacite().mid(8), (QList<int>{255, 205, 155, 105, 55, 5}));
      QTRY_VERIFY(!v);
      return;
    }
    QTRY_COMPARE(v->etapesOpacite(), entree);
    QTest::qWait(120);
    QCOMPARE(v->etapesOpacite(), entree);  // no step after the last
    FormVide::Decharger();
    QTRY_VERIFY(!v);
  }

  // A fading cover that the window system still hands the pointer to (the test platform
  // does) goes at once: it never stands between the user and the window beneath.
  void couvertureRetireeAuPassageDuPointeur() {
    QPointer<FormVide> v = FormVide::Charger();
    QVERIFY(v);
    FormVide::Decharger();
    QVERIFY(v->isVisible());
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), v->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(v, &entree);
    QVERIFY(v && !v->isVisible());
    QVERIFY(v->etapesOpacite().mid(8).size() < 6);  // before the fade's end
    QTRY_VERIFY(!v);
  }

  // A cover loaded while the last one still fades out is a new one, faded in; the old one
  // closes on its own.
  void couvertureRechargeePendantLeRetrait() {
    QPointer<FormVide> premiere = FormVide::Charger();
    FormVide::Decharger();
    QPointer<FormVide> seconde = FormVide::Charger();
    QVERIFY(seconde && seconde != premiere);
    QCOMPARE(FormVide::Instance(), seconde.data());
    QTRY_VERIFY(!premiere);
    QVERIFY(seconde && seconde->isVisible());
    FormVide::Decharger();
    QTRY_VERIFY(!seconde);
  }

  void couvertureSansFonduADistance() {
    qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");
    QPointer<FormVide> v = FormVide::Charger();
    QCOMPARE(v->etapesOpacite(), (QList<int>{0, 255}));
    FormVide::Decharger();
    QCOMPARE(v->etapesOpacite(), (QList<int>{0, 255}));
    QVERIFY(!FormVide::Instance());
    FormVide::Decharger();  // not loaded: nothing
  }

  void clicSurLaCouvertureLaRetire() {
    qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");
    FormVide *v = FormVide::Charger();
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!FormVide::Instance());
  }

  void placementDeLaCouverture() {
    QCOMPARE(FormVide::Placement(QRect(0, 0, 12000, 9000), 8400, 600, 400),
             QRect(100, 600, 11900, 7550));
    QCOMPARE(FormVide::Placement(QRect(0, 0, 12000, 9000), 8400, 600, 400, true),
             QRect(100, 500, 11900, 7550));
    // Over a real main window: inside its outer rectangle, under its toolbar.
    qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");
    QToolBar *icones = m_principale->addToolBar(QStringLiteral("Icônes"));
    icones->setFixedHeight(40);
    QTRY_VERIFY(icones->isVisible());
    FormVide *v = FormVide::Charger();
    const QRect p = m_principale->frameGeometry();
    QCOMPARE(v->geometry().left(), p.left() + 7);
    QCOMPARE(v->geometry().width(), p.width() - 7);
    QCOMPARE(v->geometry().height(), p.height() - 40 - 30);
    FormVide::Decharger();
  }
};

QTEST_MAIN(TstFormMsgBox)
#include "tst_formmsgbox.moc"

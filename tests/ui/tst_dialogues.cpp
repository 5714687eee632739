#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "support/environnement.h"
#include "ui/dialogues.h"

namespace {

// Answers the next dialog of type D as soon as it is shown.
template <class D>
void repondreAuDialogue(std::function<void(D *)> reponse) {
  auto *minuterie = new QTimer;
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, reponse] {
    D *dlg = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) dlg = d;
    if (!dlg) return;
    minuterie->stop();
    minuterie->deleteLater();
    reponse(dlg);
  });
  minuterie->start(10);
}

}  // namespace

class TstDialogues : public QObject {
  Q_OBJECT

 private slots:
  void choisirDossier() {
    Support::Environnement env;
    const QString cible = env.nouveauDossier(QStringLiteral("choix"));
    QString titreVu;
    repondreAuDialogue<QFileDialog>([&](QFileDialog *dlg) {
      titreVu = dlg->windowTitle();
      dlg->reject();
    });
    QCOMPARE(Dialogues::ChoisirDossier(), QString());
    QCOMPARE(titreVu, QStringLiteral("Select a folder."));
    repondreAuDialogue<QFileDialog>([&](QFileDialog *dlg) {
      titreVu = dlg->windowTitle();
      // The typed absolute path, so that the answer does not wait on the folder view.
      if (auto *saisie = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        saisie->setText(cible);
      QMetaObject::invokeMethod(dlg, "accept");
    });
    QCOMPARE(Dialogues::ChoisirDossier(QStringLiteral("Dossier des CV")), QDir::cleanPath(cible));
    QCOMPARE(titreVu, QStringLiteral("Dossier des CV"));
  }

  void saisirTexte_data() {
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("texte tapé") << true << QStringLiteral("Dupont") << QStringLiteral("Dupont");
    QTest::newRow("proposition gardée") << true << QString() << QStringLiteral("X");
    QTest::newRow("annulée") << false << QStringLiteral("Dupont") << QString();
  }
  void saisirTexte() {
    QFETCH(bool, accepte);
    QFETCH(QString, tape);
    QFETCH(QString, attendu);
    QString titreVu, inviteVue, proposition;
    repondreAuDialogue<QInputDialog>([&](QInputDialog *dlg) {
      titreVu = dlg->windowTitle();
      inviteVue = dlg->labelText();
      proposition = dlg->textValue();
      if (!tape.isNull()) dlg->setTextValue(tape);
      if (accepte)
        dlg->accept();
      else
        dlg->reject();
    });
    const QString r = Dialogues::SaisirTexte(nullptr, QStringLiteral("Nom"),
                                             QStringLiteral("Votre nom ?"), QStringLiteral("X"));
    QCOMPARE(r, attendu);
    QCOMPARE(r.isNull(), attendu.isNull());
    QCOMPARE(titreVu, QStringLiteral("Nom"));
    QCOMPARE(inviteVue, QStringLiteral("Votre nom ?"));
    QCOMPARE(proposition, QStringLiteral("X"));
  }

  // The box is wide enough for its whole title beside the title bar's buttons: the window
  // manager cuts a wider one ("Assoc... société", "Imprim... tures").
  void saisirTexteTitreEntier_data() {
    QTest::addColumn<QString>("titre");
    QTest::newRow("associer") << QStringLiteral("Associer à une société");
    QTest::newRow("factures") << QStringLiteral("Imprimer toutes les factures");
    QTest::newRow("court") << QStringLiteral("Tamsrow");
  }
  void saisirTexteTitreEntier() {
    QFETCH(QString, titre);
    int largeur = 0;
    QFont police;
    repondreAuDialogue<QInputDialog>([&](QInputDialog *dlg) {
      largeur = dlg->width();
      police = dlg->font();
      dlg->reject();
    });
    QVERIFY(Dialogues::SaisirTexte(nullptr, titre, QStringLiteral("Nom")).isNull());
    police.setBold(true);
    // The title in a bold type, and room for an icon and three buttons of about 24 pixels.
    const int besoin = QFontMetrics(police).horizontalAdvance(titre) + 4 * 24;
    QVERIFY2(largeur >= besoin, qPrintable(QStringLiteral("%1 < %2").arg(largeur).arg(besoin)));
  }

  // The window the box belongs to goes while the box waits (a screen unloaded, the session
  // ending): the box goes with it, and the answer is a cancel, without a crash.
  void saisirTexteProprietaireDetruit() {
    QPointer<QWidget> proprietaire = new QWidget;
    proprietaire->show();
    repondreAuDialogue<QInputDialog>([&](QInputDialog *) { delete proprietaire.data(); });
    const QString r =
        Dialogues::SaisirTexte(proprietaire, QStringLiteral("Nom"), QStringLiteral("?"));
    QVERIFY(!proprietaire);
    QVERIFY(r.isNull());
  }

  // A text typed empty and accepted is an empty answer, not the null one of a cancel.
  void saisirTexteVideAccepte() {
    repondreAuDialogue<QInputDialog>([](QInputDialog *dlg) {
      dlg->setTextValue(QString());
      dlg->accept();
    });
    const QString r = Dialogues::SaisirTexte(nullptr, QStringLiteral("Nom"), QStringLiteral("?"));
    QVERIFY(r.isEmpty());
    QVERIFY(!r.isNull());
  }
};

QTEST_MAIN(TstDialogues)
#include "tst_dialogues.moc"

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
};

QTEST_MAIN(TstDialogues)
#include "tst_dialogues.moc"

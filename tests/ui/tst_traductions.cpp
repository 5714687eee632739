// Qt's own windows speak French once the start-up's translations are installed: the print
// preview's tool bar, the file dialog's buttons, and the context menu of an embedded page
// (a real right click on a real web engine page).
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/pageweb.h"
#include "ui/traductions.h"

namespace {

// findChildren goes down through nested widgets too, so the actions of a tool bar inside the
// window are gathered with its own. Actions without text are left out.
QStringList textesActions(const QWidget *w) {
  QStringList t;
  for (const QAction *a : w->findChildren<QAction *>())
    if (!a->text().isEmpty()) t << a->text();
  return t;
}

}  // namespace

class TstTraductions : public QObject {
  Q_OBJECT
 private slots:
  // QtTest runs this once before the other slots, and a failure here stops them all. The
  // translators have to be in place before a dialog is built, since widgets take their texts when
  // they are created.
  void initTestCase() { QVERIFY(Traductions::Installer(*QCoreApplication::instance())); }

  void apercuAvantImpression() {
    QPrintPreviewDialog apercu;
    apercu.resize(900, 600);
    apercu.show();
    const QStringList textes = textesActions(&apercu);
    QVERIFY2(textes.contains(QStringLiteral("Imprimer")), qPrintable(textes.join(u'|')));
    // contains compares whole strings, so this second check catches an action left in English
    // beside a translated one.
    QVERIFY2(!textes.contains(QStringLiteral("Print")), qPrintable(textes.join(u'|')));
    Support::photo(&apercu, QStringLiteral("traductions-apercu"));
  }

  void dialogueDeFichier() {
    QFileDialog dialogue(nullptr, QStringLiteral("Ouvrir un CV"), QDir::tempPath());
    // With the platform's own dialog there would be no QDialogButtonBox to find below. The option
    // has to be set before the dialog is shown.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.show();
    QDialogButtonBox *boutons = dialogue.findChild<QDialogButtonBox *>();
    QVERIFY(boutons);
    QPushButton *annuler = boutons->button(QDialogButtonBox::Cancel);
    QVERIFY(annuler);
    // The "&" marks the keyboard shortcut and its place depends on the translation, so it is taken
    // out before comparing. text() returns a copy and the button keeps its own.
    QCOMPARE(annuler->text().remove(u'&'), QStringLiteral("Annuler"));
    // The "Type" column of a folder and of a file.
    QFileIconProvider types;
    QCOMPARE(types.type(QFileInfo(QDir::tempPath())), QStringLiteral("Dossier"));
    Support::photo(&dialogue, QStringLiteral("traductions-fichier"));
  }

  void textesDuMenuDesPages_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("francais");
    QTest::newRow("précédent") << int(QWebEnginePage::Back) << QStringLiteral("Précédent");
    QTest::newRow("actualiser") << int(QWebEnginePage::Reload) << QStringLiteral("Actualiser");
    QTest::newRow("copier") << int(QWebEnginePage::Copy) << QStringLiteral("Copier");
    QTest::newRow("tout") << int(QWebEnginePage::SelectAll) << QStringLiteral("Tout sélectionner");
    QTest::newRow("source") << int(QWebEnginePage::ViewSource)
                            << QStringLiteral("Afficher le code source");
  }
  void textesDuMenuDesPages() {
    QFETCH(int, action);
    QFETCH(QString, francais);
    PageWeb page;
    // The row carries the action as an int, the type declared for the column, so it is cast back
    // to the enum here.
    QCOMPARE(page.vue()->page()->action(QWebEnginePage::WebAction(action))->text().remove(u'&'),
             francais);
  }

  // A right click on a shown page opens its menu, in French.
  void clicDroitSurUnePage() {
    Support::Environnement env;
    PageWeb page;
    page.resize(500, 300);
    // The spy is connected before the page gets its text, so that the end of the load cannot come
    // before anyone listens.
    QSignalSpy charge(&page, &PageWeb::Charge);
    page.AfficherTexte(QStringLiteral("<html><body><p>Bonjour</p></body></html>"));
    page.show();
    QVERIFY(charge.wait(60000));
    // A web engine view hands its input to an inner widget, which is its focus proxy. Mouse events
    // sent to the view itself would not reach the page.
    QWidget *cible = page.vue()->focusProxy();
    QVERIFY(cible);
    QMenu *menu = nullptr;
    const QPoint point(40, 150);
    QTest::qWait(200);
    // The engine may not answer the first clicks yet, so the click is repeated up to 20 times with
    // up to 500 ms of waiting each, about 10 seconds in all. The loop ends as soon as a menu is
    // found.
    for (int essai = 0; essai < 20 && !menu; ++essai) {
      QContextMenuEvent evt(QContextMenuEvent::Mouse, point, cible->mapToGlobal(point));
      QTest::mousePress(cible, Qt::RightButton, {}, point);
      QTest::mouseRelease(cible, Qt::RightButton, {}, point);
      QApplication::sendEvent(cible, &evt);
      (void)QTest::qWaitFor(
          [&] {
            // A popup menu is a window of its own, so it is looked for among the top-level
            // widgets. Hidden menus are passed over.
            for (QWidget *w : QApplication::topLevelWidgets())
              if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible()) menu = m;
            return menu != nullptr;
          },
          500);
    }
    QVERIFY(menu);
    QStringList textes;
    for (const QAction *a : menu->actions())
      if (!a->isSeparator()) textes << a->text().remove(u'&');
    QVERIFY2(textes.contains(QStringLiteral("Précédent")), qPrintable(textes.join(u'|')));
    for (const char *anglais : {"Back", "Reload", "View page source", "Save page"})
      QVERIFY2(!textes.contains(QString::fromLatin1(anglais)), qPrintable(textes.join(u'|')));
    Support::photo(menu, QStringLiteral("traductions-menu-page"));
    menu->close();
  }

  void texteInconnu() {
    QCOMPARE(Traductions::TexteMenuPage(QStringLiteral("Save page")),
             QStringLiteral("Enregistrer la page"));
    QCOMPARE(Traductions::TexteMenuPage(QStringLiteral("&Copy")), QStringLiteral("Copier"));
    // A text without a translation gives an empty string, not the English text handed back.
    QVERIFY(Traductions::TexteMenuPage(QStringLiteral("Nothing like it")).isEmpty());
  }
};

QTEST_MAIN(TstTraductions)
#include "tst_traductions.moc"

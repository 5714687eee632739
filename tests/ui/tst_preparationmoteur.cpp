// The web engine made ready ahead of the first page (PageWeb::PreparerMoteur), as the program
// does once its window is shown: nothing before the event loop is idle, then the engine's
// libraries loaded and the engine started with no page made, and the first page shown at once;
// a page asked while the libraries are still loading shows too, with one engine and no crash.
// The engine loads once per process: each case runs in a process of its own (this program
// started again with the case's name, after choosing how pages are drawn as the program's
// main() does), and this test links no part of the engine, so that what is loaded is what the
// page component loaded. The window that holds the first page stays the one it was.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "support/environnement.h"
#include "ui/pageweb.h"

namespace {

const char *const OptionCas = "--cas";

// The engine's main library is mapped into this process.
bool moteurEnMemoire() {
  QFile f(QStringLiteral("/proc/self/maps"));
  return f.open(QIODevice::ReadOnly) && f.readAll().contains("libQt6WebEngineCore");
}

// The event loop left to run for `ms`, waiting for events as the program's loop does (its
// idle moments come then).
void laisserTourner(int ms) {
  QEventLoop boucle;
  QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// Runs the loop until `condition` holds, 2 minutes at most (QTRY_ macros wait without letting
// the loop go idle).
bool attendre(const std::function<bool()> &condition) {
  QElapsedTimer attente;
  attente.start();
  while (!condition() && attente.elapsed() < 120000) laisserTourner(5);
  return condition();
}

// The engine's views in the application (by class name: this test does not link the engine).
int vues() {
  int n = 0;
  for (QWidget *w : QApplication::allWidgets())
    if (QByteArray(w->metaObject()->className()) == "QWebEngineView") ++n;
  return n;
}

QString texte(PageWeb &page) {
  const auto etat = std::make_shared<std::pair<QString, bool>>();
  page.LireTexte([etat](const QString &s) {
    etat->first = s;
    etat->second = true;
  });
  [&] { QTRY_VERIFY_WITH_TIMEOUT(etat->second, 30000); }();
  return etat->first;
}

// Shows the page of markers and checks it is there: loaded, its text read back.
void montrerPage(PageWeb &page) {
  QSignalSpy charge(&page, &PageWeb::Charge);
  QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html")));
  QVERIFY(charge.wait(60000));
  QVERIFY(charge.first().first().toBool());
  QVERIFY(texte(page).contains(QStringLiteral("Dupré & Fils")));
  QVERIFY(!PageWeb::MoteurIndisponible());
}

}  // namespace

// The cases, each in a fresh process.
class CasPreparation : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_fenetre = std::make_unique<QWidget>();
    m_fenetre->resize(800, 600);
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    QVERIFY(!moteurEnMemoire());
  }
  void cleanup() {
    m_fenetre.reset();
    m_env.reset();
  }

  void auRepos() {
    PageWeb::PreparerMoteur();
    // Nothing before the loop is idle.
    QVERIFY(!moteurEnMemoire());
    QVERIFY(!PageWeb::MoteurPret());
    QVERIFY(attendre(&PageWeb::MoteurPret));
    QVERIFY(moteurEnMemoire());
    QCOMPARE(vues(), 0);  // started without a page

    PageWeb page(m_fenetre.get());
    page.resize(600, 400);
    page.show();
    montrerPage(page);
    QCOMPARE(vues(), 1);
    PageWeb::PreparerMoteur();  // asked again: nothing more
    laisserTourner(200);
    QCOMPARE(vues(), 1);
  }

  void pageAvantLaFin() {
    PageWeb::PreparerMoteur();
    // The libraries are being loaded (mapped, not yet started).
    QVERIFY(attendre(moteurEnMemoire));
    QVERIFY(!PageWeb::MoteurPret());

    PageWeb page(m_fenetre.get());
    page.resize(600, 400);
    page.show();
    montrerPage(page);
    QVERIFY(PageWeb::MoteurPret());
    // The rest of the preparation comes and finds it all done: still one view, its page shown.
    laisserTourner(500);
    QCOMPARE(vues(), 1);
    QVERIFY(texte(page).contains(QStringLiteral("Dupré & Fils")));
  }

  // Drawn through OpenGL, the first page made Qt destroy the window that holds it and make it
  // again to compose it through the GL driver (the user saw it vanish and come back). The
  // page is drawn, its text black on white, and the window is the same native window, drawn
  // as before.
  void fenetreGardee() {
    const WId avant = m_fenetre->winId();
    QCOMPARE(m_fenetre->windowHandle()->surfaceType(), QSurface::RasterSurface);
    PageWeb page(m_fenetre.get());
    page.resize(600, 400);
    page.show();
    montrerPage(page);
    QCOMPARE(m_fenetre->winId(), avant);
    QCOMPARE(m_fenetre->windowHandle()->surfaceType(), QSurface::RasterSurface);
    // The text of its first line, once the engine has given a frame.
    const auto sombres = [&page] {
      const QImage image = page.grab(QRect(0, 0, 400, 60)).toImage();
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 100;
      return n;
    };
    QVERIFY(attendre([&] { return sombres() > 50; }));
    QCOMPARE(m_fenetre->winId(), avant);
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<QWidget> m_fenetre;
};

class TstPreparationMoteur : public QObject {
  Q_OBJECT

 private slots:
  void chaqueCas_data() {
    QTest::addColumn<QString>("cas");
    QTest::newRow("auRepos") << QStringLiteral("auRepos");
    QTest::newRow("pageAvantLaFin") << QStringLiteral("pageAvantLaFin");
    QTest::newRow("fenetreGardee") << QStringLiteral("fenetreGardee");
  }
  void chaqueCas() {
    QFETCH(QString, cas);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OptionCas), cas});
    QVERIFY(p.waitForFinished(240000));
    const QByteArray sortie = p.readAll();
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, sortie.constData());
    QVERIFY2(sortie.contains("PASS   : CasPreparation::" + cas.toLatin1() + "()"),
             sortie.constData());
  }
};

int main(int argc, char *argv[]) {
  PageWeb::ChoisirRendu();
  QApplication app(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  if (argc == 3 && qstrcmp(argv[1], OptionCas) == 0) {
    CasPreparation cas;
    return QTest::qExec(&cas, {QString::fromLocal8Bit(argv[0]), QString::fromLocal8Bit(argv[2])});
  }
  TstPreparationMoteur t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_preparationmoteur.moc"

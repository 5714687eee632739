// The page component on a real web engine: markers reported (twice the same one too, and a
// location.replace), form posts reported with their fields and never loaded, outside content
// without scripts, markers or remote loads, and a page printed to a PDF holding its text.

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <memory>
#include <utility>

#include "common/travail.h"
#include "support/environnement.h"
#include "support/textepdf.h"
#include "support/ui/apercu.h"
#include "ui/pageweb.h"

namespace {

bool attendreChargement(PageWeb &page, const std::function<void()> &action) {
  QSignalSpy charge(&page, &PageWeb::Charge);
  action();
  if (!charge.wait(60000)) return false;
  return charge.first().first().toBool();
}

// Runs a script in the page's own world (as the page itself would) and waits for it. The
// answer goes into a state shared with the callback, which may still come after a wait that
// gave up. The waits are generous: a page of two million characters on a busy two-core
// machine takes seconds.
QVariant executer(PageWeb &page, const QString &script) {
  const auto etat = std::make_shared<std::pair<QVariant, bool>>();
  page.vue()->page()->runJavaScript(script, [etat](const QVariant &v) {
    etat->first = v;
    etat->second = true;
  });
  [&] { QTRY_VERIFY_WITH_TIMEOUT(etat->second, 30000); }();
  return etat->first;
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

}  // namespace

class TstPageWeb : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_page = std::make_unique<PageWeb>();
    m_page->resize(800, 600);
    m_page->show();
  }
  void cleanup() {
    m_page.reset();
    m_env.reset();
  }

  void marqueursDesLiens() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(
        page, [&] { QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html"))); }));
    const QUrl adresse = page.Adresse();
    QSignalSpy marqueurs(&page, &PageWeb::Marqueur);
    QSignalSpy charges(&page, &PageWeb::Charge);

    executer(page, QStringLiteral("document.getElementById('lien').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 10000);
    QCOMPARE(marqueurs.at(0).at(0).toString(), QStringLiteral("Societe12"));

    // The same link again is reported again.
    executer(page, QStringLiteral("document.getElementById('lien').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 2, 10000);
    QCOMPARE(marqueurs.at(1).at(0).toString(), QStringLiteral("Societe12"));

    // An encoded marker arrives decoded.
    executer(page, QStringLiteral("document.getElementById('accent').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 3, 10000);
    QCOMPARE(marqueurs.at(2).at(0).toString(), QStringLiteral("Catégorie A"));

    // The page's own click handler ran both times, and the page never moved.
    QCOMPARE(executer(page, QStringLiteral("document.getElementById('compteur').textContent"))
                 .toString(),
             QStringLiteral("2"));
    QCOMPARE(page.Adresse().adjusted(QUrl::RemoveFragment), adresse);
    QCOMPARE(charges.size(), 0);
  }

  void marqueursDeLocationReplace() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(
        page, [&] { QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html"))); }));
    QSignalSpy marqueurs(&page, &PageWeb::Marqueur);
    executer(page, QStringLiteral("location.replace('#Evenement7')"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 10000);
    QCOMPARE(marqueurs.at(0).at(0).toString(), QStringLiteral("Evenement7"));
    // The same address twice in a row is still two requests.
    executer(page, QStringLiteral("location.replace('#Evenement7')"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 2, 10000);
    executer(page, QStringLiteral("location.hash = 'Suite'"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 3, 10000);
    QCOMPARE(marqueurs.at(2).at(0).toString(), QStringLiteral("Suite"));
  }

  void marqueurAuClicDeSouris() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(page, [&] {
      page.AfficherTexte(
          QStringLiteral("<html><body style='margin:0'><a href='#Haut' style='display:block;"
                         "height:300px;background:#ddd'>Haut</a></body></html>"));
    }));
    QSignalSpy marqueurs(&page, &PageWeb::Marqueur);
    QWidget *cible = page.vue()->focusProxy();
    QVERIFY(cible);
    QTest::mouseClick(cible, Qt::LeftButton, {}, QPoint(60, 40));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 10000);
    QCOMPARE(marqueurs.at(0).at(0).toString(), QStringLiteral("Haut"));
  }

  void lienVersUneAutrePage() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(
        page, [&] { QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html"))); }));
    const QUrl adresse = page.Adresse();
    QSignalSpy liens(&page, &PageWeb::LienExterieur);
    QSignalSpy marqueurs(&page, &PageWeb::Marqueur);
    executer(page, QStringLiteral("document.getElementById('autre').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(liens.size(), 1, 10000);
    QVERIFY(liens.at(0).at(0).toUrl().path().endsWith(QLatin1String("/autre.html")));
    QCOMPARE(page.Adresse(), adresse);
    QCOMPARE(marqueurs.size(), 0);
  }

  void formulairePoste() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(page, [&] {
      QVERIFY(page.AfficherFichier(Support::fixture("webpages/formulaire.html")));
    }));
    const QUrl adresse = page.Adresse();
    QSignalSpy formulaires(&page, &PageWeb::Formulaire);
    QSignalSpy charges(&page, &PageWeb::Charge);
    executer(page, QStringLiteral("document.getElementById('ok').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(formulaires.size(), 1, 10000);
    QCOMPARE(formulaires.at(0).at(0).toString(), QStringLiteral("post"));
    QCOMPARE(formulaires.at(0).at(1).toString(), QString());
    const auto champs = formulaires.at(0).at(2).value<PageWeb::Champs>();
    const PageWeb::Champs attendus = {{QStringLiteral("Nom"), QStringLiteral("Léa Martin")},
                                      {QStringLiteral("Num"), QStringLiteral("42")},
                                      {QStringLiteral("Actif"), QStringLiteral("1")},
                                      {QStringLiteral("Statut"), QStringLiteral("B")},
                                      {QStringLiteral("Note"), QStringLiteral("ligne 1\nligne 2")},
                                      {QStringLiteral("Valider"), QStringLiteral("Enregistrer")}};
    QCOMPARE(champs, attendus);

    // form.submit() from the page's script is reported too; nothing is ever loaded.
    executer(page, QStringLiteral("document.getElementsByName('Nom')[0].value = 'Autre';"
                                  "document.getElementById('f').submit()"));
    QTRY_COMPARE_WITH_TIMEOUT(formulaires.size(), 2, 10000);
    const auto seconds = formulaires.at(1).at(2).value<PageWeb::Champs>();
    QCOMPARE(seconds.first().second, QStringLiteral("Autre"));
    QTest::qWait(300);
    QCOMPARE(charges.size(), 0);
    QCOMPARE(page.Adresse(), adresse);
    QCOMPARE(executer(page, QStringLiteral("document.title")).toString(),
             QStringLiteral("Formulaire"));
  }

  void contenuExterieur() {
    PageWeb &page = *m_page;
    QTcpServer espion;
    QVERIFY(espion.listen(QHostAddress::LocalHost));
    QString html = QString::fromUtf8([] {
      QFile f(Support::fixture("webpages/courrier.html"));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    html.replace(QStringLiteral("127.0.0.1:9"),
                 QStringLiteral("127.0.0.1:%1").arg(espion.serverPort()));
    QVERIFY(html.contains(QLatin1String("espion.png")));
    QVERIFY(
        attendreChargement(page, [&] { page.AfficherTexte(html, PageWeb::Contenu::Courrier); }));
    QCOMPARE(page.contenu(), PageWeb::Contenu::Courrier);

    const QString t = texte(page);
    QVERIFY2(t.contains(QLatin1String("Bonjour, voici notre offre.")), qPrintable(t));
    QVERIFY(!t.contains(QLatin1String("SCRIPT EXECUTE")));
    QVERIFY(page.vue()->title() != QLatin1String("pris"));
    QString lu;
    page.LireHtml([&](const QString &h) { lu = h; });
    QTRY_VERIFY_WITH_TIMEOUT(!lu.isEmpty(), 10000);
    QVERIFY(lu.contains(QLatin1String("id=\"texte\">Bonjour, voici notre offre.")));

    // A real click on the marker link: nothing is reported.
    QSignalSpy marqueurs(&page, &PageWeb::Marqueur);
    QVERIFY(attendreChargement(page, [&] {
      page.AfficherTexte(QStringLiteral("<html><body style='margin:0'><a href='#Societe12' "
                                        "style='display:block;height:300px'>Société 12</a>"
                                        "<form method='post'><input name='a' value='b'>"
                                        "<input type='submit' id='ok'></form></body></html>"),
                         PageWeb::Contenu::Courrier);
    }));
    QTest::mouseClick(page.vue()->focusProxy(), Qt::LeftButton, {}, QPoint(60, 40));
    QTest::qWait(500);
    QCOMPARE(marqueurs.size(), 0);
    QVERIFY(!espion.hasPendingConnections());
    QVERIFY(!espion.waitForNewConnection(200));

    // The same component shows our own pages again afterwards, with their markers.
    QVERIFY(attendreChargement(
        page, [&] { QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html"))); }));
    executer(page, QStringLiteral("document.getElementById('lien').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 10000);
  }

  void grandTexte() {
    PageWeb &page = *m_page;
    QString html = QStringLiteral("<html><body><p id='fin'>");
    html += QString(2'000'000, QLatin1Char('x'));
    html += QStringLiteral("</p><a id='lien' href='#Fin'>fin</a></body></html>");
    QVERIFY(attendreChargement(page, [&] { page.AfficherTexte(html); }));
    QCOMPARE(
        executer(page, QStringLiteral("document.getElementById('fin').textContent.length")).toInt(),
        2'000'000);
    QSignalSpy marqueurs(&page, &PageWeb::Marqueur);
    executer(page, QStringLiteral("document.getElementById('lien').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 30000);
  }

  void impressionPdf() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(
        page, [&] { QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html"))); }));
    const QString fichier = m_env->dossierTemp() + QStringLiteral("/page.pdf");
    QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
    page.EnregistrerPdf(fichier);
    QVERIFY(fini.wait(20000));
    QCOMPARE(fini.at(0).at(0).toString(), fichier);
    QVERIFY(fini.at(0).at(1).toBool());
    const QString t = Support::textePdf(fichier);
    QVERIFY2(t.contains(QStringLiteral("Dupré & Fils")), qPrintable(t));
  }

  void impressionSurImprimante() {
    PageWeb &page = *m_page;
    QVERIFY(attendreChargement(
        page, [&] { QVERIFY(page.AfficherFichier(Support::fixture("webpages/marqueurs.html"))); }));
    const QString fichier = m_env->dossierTemp() + QStringLiteral("/imprimante.pdf");
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(fichier);
    QSignalSpy fini(&page, &PageWeb::Imprime);
    page.Imprimer(&imprimante);
    QVERIFY(fini.wait(20000));
    QVERIFY(fini.at(0).at(0).toBool());
    QVERIFY2(Support::textePdf(fichier).contains(QStringLiteral("Dupré & Fils")),
             qPrintable(Support::textePdf(fichier)));
  }

  // The preview's print to a PDF file gives a PDF with its text, not pictures of its pages;
  // the dialog stands over the window the user works in, not over the hidden page.
  void apercuVersFichierPdf() {
    QWidget fenetre;
    fenetre.resize(400, 300);
    fenetre.show();
    fenetre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    PageWeb cachee;  // as the print service's: never shown
    QVERIFY(attendreChargement(cachee, [&] {
      QVERIFY(cachee.AfficherFichier(Support::fixture("webpages/marqueurs.html")));
    }));
    const QString fichier = m_env->dossierTemp() + QStringLiteral("/apercu.pdf");
    QWidget *parent = nullptr;
    bool vu = false;
    // Once the preview is drawn, the user chooses a PDF file and prints.
    QTimer attente;
    connect(&attente, &QTimer::timeout, this, [&] {
      auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
      auto *vue = apercu ? apercu->findChild<QPrintPreviewWidget *>() : nullptr;
      if (!vue || !apercu->isVisible() || vue->pageCount() == 0) return;
      attente.stop();
      vu = true;
      parent = apercu->parentWidget();
      apercu->printer()->setOutputFormat(QPrinter::PdfFormat);
      apercu->printer()->setOutputFileName(fichier);
      vue->print();
      apercu->accept();
    });
    attente.start(100);
    QVERIFY(cachee.ApercuAvantImpression());
    QVERIFY(vu);
    QCOMPARE(parent, &fenetre);
    QVERIFY(!cachee.isVisible());
    const QString t = Support::textePdf(fichier);
    QVERIFY2(t.contains(QStringLiteral("Dupré & Fils")), qPrintable(t));

    // The next preview proposes that file in its folder (not "~/print.pdf"); a print on a
    // printer then forgets it.
    QCOMPARE(PageWeb::DernierFichierPdf(), fichier);
    QString propose;
    disconnect(&attente, &QTimer::timeout, nullptr, nullptr);
    connect(&attente, &QTimer::timeout, this, [&] {
      auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
      if (!apercu || !apercu->isVisible()) return;
      attente.stop();
      propose = apercu->printer()->outputFileName();
      apercu->reject();
    });
    attente.start(100);
    QVERIFY(!cachee.ApercuAvantImpression());
    QCOMPARE(propose, fichier);
    QCOMPARE(PageWeb::DernierFichierPdf(), fichier);  // a preview closed changes nothing
    PageWeb::RetenirFichierPdf(QString());
    QVERIFY(PageWeb::DernierFichierPdf().isEmpty());
  }

  // One page set-up for every way a page leaves the program: the PDF file written, a printer,
  // the preview and its print. The text stands at least 10 mm from each edge of an A4 page; the
  // preview shows the page as the file prints it (what is printed, within a millimetre or two
  // of the preview's own pixels), its right side whole.
  void miseEnPageCommune() {
    PageWeb cachee;  // as the print service's: never shown
    QVERIFY(attendreChargement(cachee, [&] {
      QVERIFY(cachee.AfficherFichier(Support::fixture("webpages/facture.html")));
    }));
    const auto margesSures = [](const QMarginsF &m) {
      return m.left() >= 10 && m.top() >= 10 && m.right() >= 10 && m.bottom() >= 10;
    };
    const auto dire = [](const QMarginsF &m) {
      return QStringLiteral("gauche %1 mm, haut %2 mm, droite %3 mm, bas %4 mm")
          .arg(m.left(), 0, 'f', 1)
          .arg(m.top(), 0, 'f', 1)
          .arg(m.right(), 0, 'f', 1)
          .arg(m.bottom(), 0, 'f', 1);
    };

    const QString fichier = m_env->dossierTemp() + QStringLiteral("/facture.pdf");
    QSignalSpy ecrit(&cachee, &PageWeb::ImprimeEnPdf);
    cachee.EnregistrerPdf(fichier);
    QVERIFY(ecrit.wait(20000));
    QVERIFY(ecrit.at(0).at(1).toBool());
    const QString texte = Support::textePdf(fichier);
    QVERIFY2(texte.contains(QStringLiteral("TTCFIN")), qPrintable(texte));
    const QMarginsF marges = Support::margesTextePdf(fichier);
    QVERIFY2(margesSures(marges), qPrintable(dire(marges)));
    const QImage a4 = Support::imagePagePdf(fichier);  // 210 x 297 mm at 96 dpi
    QVERIFY2(std::abs(a4.width() - 794) <= 1 && std::abs(a4.height() - 1123) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(a4.width()).arg(a4.height())));

    // A printer given by the program (the print of all invoices, a process's print).
    const QString imprime = m_env->dossierTemp() + QStringLiteral("/imprimante.pdf");
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(imprime);
    QSignalSpy fini(&cachee, &PageWeb::Imprime);
    cachee.Imprimer(&imprimante);
    QVERIFY(fini.wait(20000));
    QVERIFY(fini.at(0).at(0).toBool());
    const QMarginsF margesImprimante = Support::margesTextePdf(imprime);
    QVERIFY2(margesSures(margesImprimante), qPrintable(dire(margesImprimante)));

    // The preview, then its print to a PDF file.
    QWidget fenetre;
    fenetre.resize(400, 300);
    fenetre.show();
    const QString depuisApercu = m_env->dossierTemp() + QStringLiteral("/apercu.pdf");
    QImage page;
    QTimer attente;
    connect(&attente, &QTimer::timeout, this, [&] {
      auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
      auto *vue = apercu ? apercu->findChild<QPrintPreviewWidget *>() : nullptr;
      if (!vue || !apercu->isVisible() || vue->pageCount() == 0) return;
      attente.stop();
      page = Support::pageApercu(vue);
      apercu->printer()->setOutputFormat(QPrinter::PdfFormat);
      apercu->printer()->setOutputFileName(depuisApercu);
      vue->print();
      apercu->accept();
    });
    attente.start(100);
    QVERIFY(cachee.ApercuAvantImpression());
    QVERIFY(!page.isNull());
    const QMarginsF margesApercu = Support::margesTextePdf(depuisApercu);
    QVERIFY2(margesSures(margesApercu), qPrintable(dire(margesApercu)));
    QVERIFY2(Support::textePdf(depuisApercu) == texte, qPrintable(Support::textePdf(depuisApercu)));
    // What the preview shows is what the file prints, its right side too.
    const QMarginsF vu = Support::margesEncre(page);
    const QMarginsF sorti = Support::margesEncre(Support::imagePagePdf(depuisApercu));
    const QString ecart = QStringLiteral("aperçu : %1 ; fichier : %2").arg(dire(vu), dire(sorti));
    QVERIFY2(std::abs(vu.left() - sorti.left()) <= 2 && std::abs(vu.top() - sorti.top()) <= 2 &&
                 std::abs(vu.right() - sorti.right()) <= 2,
             qPrintable(ecart));
    QVERIFY2(margesSures(vu), qPrintable(ecart));
    PageWeb::RetenirFichierPdf(QString());
  }

  // The preview draws its pages under the busy pointer, which comes back once they show; a
  // second preview asked meanwhile (a second click) opens nothing.
  void apercuUneFois() {
    QWidget fenetre;
    fenetre.resize(400, 300);
    fenetre.show();
    fenetre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    PageWeb cachee;
    QVERIFY(attendreChargement(cachee, [&] {
      QVERIFY(cachee.AfficherFichier(Support::fixture("webpages/marqueurs.html")));
    }));
    int apercus = 0;
    bool second = true, enCours = false;
    int forme = -1;
    QTimer attente;
    connect(&attente, &QTimer::timeout, this, [&] {
      auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
      auto *vue = apercu ? apercu->findChild<QPrintPreviewWidget *>() : nullptr;
      if (!vue || !apercu->isVisible() || vue->pageCount() == 0) return;
      attente.stop();
      ++apercus;
      enCours = TravailLong::EnCours(QStringLiteral("ApercuAvantImpression"));
      forme = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
      second = cachee.ApercuAvantImpression();
      apercu->reject();
    });
    attente.start(50);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);  // a pointer the preview leaves alone
    QVERIFY(!cachee.ApercuAvantImpression());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(apercus, 1);
    QVERIFY(!second);
    QVERIFY(enCours);
    QCOMPARE(forme, int(Qt::ArrowCursor));  // the pages shown: the busy pointer is gone
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  // A page component makes its engine's view and page (and starts the engine, loading its
  // plugin) at its first use: held hidden, it has neither; shown, it gets a blank page; asked
  // to show a page, it works in full (its load signals, its markers).
  void pageALaPremiereUtilisation() {
    PageWeb cachee;
    cachee.resize(800, 600);
    QVERIFY(cachee.findChildren<QWebEngineView *>().isEmpty());
    QVERIFY(cachee.findChildren<QWebEnginePage *>().isEmpty());
    cachee.Vider();  // nothing shown yet: nothing to empty, no engine made for it
    QVERIFY(cachee.findChildren<QWebEngineView *>().isEmpty());
    QCOMPARE(cachee.Adresse(), QUrl());
    QVERIFY(!cachee.enChargement());

    PageWeb montree;
    montree.resize(800, 600);
    montree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&montree));
    QCOMPARE(montree.findChildren<QWebEnginePage *>().size(), 1);
    QCOMPARE(montree.vue()->page(), montree.findChild<QWebEnginePage *>());
    QVERIFY(montree.vue()->isVisible());
    QCOMPARE(montree.vue()->size(), montree.size());
    QVERIFY(!PageWeb::MoteurIndisponible());

    QVERIFY(attendreChargement(cachee, [&] {
      QVERIFY(cachee.AfficherFichier(Support::fixture("webpages/marqueurs.html")));
    }));
    QCOMPARE(cachee.findChildren<QWebEnginePage *>().size(), 1);
    QVERIFY(cachee.Adresse().isLocalFile());
    QSignalSpy marqueurs(&cachee, &PageWeb::Marqueur);
    executer(cachee, QStringLiteral("document.getElementById('lien').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 10000);
    QCOMPARE(marqueurs.at(0).at(0).toString(), QStringLiteral("Societe12"));
  }

  void fichierAbsent() {
    PageWeb &page = *m_page;
    QVERIFY(!page.AfficherFichier(m_env->dossierTemp() + QStringLiteral("/absent.html")));
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<PageWeb> m_page;
};

QTEST_MAIN(TstPageWeb)
#include "tst_pageweb.moc"

// The print service on a real X server (Xvfb): a page loaded by the hidden page component,
// shown in the real print preview and printed to a PDF file, leaves no window behind. On
// X11 a page component shown "not on screen" still got a window of its own, 800 x 1000,
// mapped and never painted, that stayed after every print.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "common/principale.h"
#include "documents/impression.h"
#include "support/environnement.h"
#include "ui/pageweb.h"

namespace {

// The windows the user could see: mapped top-level windows of this program.
QList<QWindow *> fenetresVisibles() {
  QList<QWindow *> l;
  for (QWindow *w : QGuiApplication::topLevelWindows())
    if (w->isVisible() && w->isExposed()) l << w;
  return l;
}

QStringList decrire(const QList<QWindow *> &fenetres) {
  QStringList t;
  for (QWindow *w : fenetres)
    t << QStringLiteral("%1 « %2 » %3x%4")
             .arg(QString::fromLatin1(w->metaObject()->className()), w->title())
             .arg(w->width())
             .arg(w->height());
  return t;
}

}  // namespace

class TstImpressionFenetres : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<QWidget> m_fenetre;

  // Answers the preview once drawn: prints to `pdf` when given, else closes it.
  void repondreApercu(QTimer &attente, const QString &pdf, bool *vu) {
    connect(&attente, &QTimer::timeout, this, [&attente, pdf, vu] {
      auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
      auto *vue = apercu ? apercu->findChild<QPrintPreviewWidget *>() : nullptr;
      if (!vue || !apercu->isVisible() || vue->pageCount() == 0) return;
      attente.stop();
      *vu = true;
      if (pdf.isEmpty()) {
        apercu->reject();
        return;
      }
      apercu->printer()->setOutputFormat(QPrinter::PdfFormat);
      apercu->printer()->setOutputFileName(pdf);
      vue->print();
      apercu->accept();
    });
    attente.start(100);
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Visible = true;
    m_fenetre = std::make_unique<QWidget>();
    m_fenetre->setWindowTitle(QStringLiteral("Principale"));
    m_fenetre->resize(1366, 700);
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
  }
  void cleanup() {
    m_fenetre.reset();
    m_env.reset();
  }

  void apercuSansFenetreRestante_data() {
    QTest::addColumn<bool>("imprimer");
    QTest::newRow("fermé sans imprimer") << false;
    QTest::newRow("imprimé en PDF") << true;
  }
  void apercuSansFenetreRestante() {
    QFETCH(bool, imprimer);
    const QList<QWindow *> avant = fenetresVisibles();
    QVERIFY(ModImpression::EcrirePage(
        QStringLiteral("<html><body><h1>Facture F-2026-001</h1><p>Total : 7 200,00 €</p>"
                       "</body></html>")));
    const QString pdf = imprimer ? m_env->dossierTemp() + QStringLiteral("/apercu.pdf") : QString();
    QTimer attente;
    bool vu = false;
    repondreApercu(attente, pdf, &vu);
    const ModImpression::Issue issue =
        ModImpression::ImprimerPage(ModImpression::CheminPage()).valeur;
    QVERIFY(vu);
    QCOMPARE(issue, imprimer ? ModImpression::Issue::Imprime : ModImpression::Issue::NonImprime);
    if (imprimer) QVERIFY(QFileInfo(pdf).size() > 0);
    // The page component stays hidden and the preview is gone: the same windows as before.
    QTest::qWait(300);
    QCOMPARE(decrire(fenetresVisibles()), decrire(avant));
    QVERIFY(!ModImpression::Navigateur()->isVisible());
  }
};

QTEST_MAIN(TstImpressionFenetres)
#include "tst_impressionfenetres.moc"

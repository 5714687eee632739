// Printed pages of the real program, started as main() starts it under a window manager on a
// 1366 x 768 and a 1024 x 768 screen: an invoice and a letter. Their print preview shows the page
// as it prints (what the preview draws stands where the printed file has it, its right side
// whole), the printed file and the invoice's PDF hold the same text, and that text stands at
// least 10 mm from each edge of the page, as printers and French business letters need. With
// TAMSROW_TEST_SHOTS set, the screen is saved with each preview.
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "common/ecrans.h"
#include "common/principale.h"
#include "companies/cartesvisite.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "compose/formenvoicourrier.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "finance/formdetailfinance.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "support/environnement.h"
#include "support/textepdf.h"
#include "support/ui/apercu.h"
#include "ui/formmsgbox.h"

using Parcours::Programme;

namespace {

QString dire(const QMarginsF &m) {
  return QStringLiteral("gauche %1 mm, haut %2 mm, droite %3 mm, bas %4 mm")
      .arg(m.left(), 0, 'f', 1)
      .arg(m.top(), 0, 'f', 1)
      .arg(m.right(), 0, 'f', 1)
      .arg(m.bottom(), 0, 'f', 1);
}

bool margesSures(const QMarginsF &m) {
  return m.left() >= 10 && m.top() >= 10 && m.right() >= 10 && m.bottom() >= 10;
}

// What the preview shows and what it printed.
struct Impression {
  bool vue = false;
  QImage page;          // the first page as the preview draws it
  QString fichier;      // the PDF printed from the preview
  bool devant = false;  // the preview in front of every window
  QStringList boites;
};

// Runs `action`, which opens the print preview: once its pages are drawn, the first one is kept
// as the preview shows it, the screen saved as `photo`, and the pages printed to `pdf`. Message
// boxes met meanwhile are answered "Ok" and kept.
void imprimer(const std::function<void()> &action, const QString &pdf, const QString &photo,
              Impression &r) {
  r.fichier = pdf;
  QTimer regard;
  QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
    if (FormMsgBox *b = FormMsgBox::Instance(); b && b->isVisible() && b->estRempli()) {
      r.boites << b->Message->text();
      Parcours::cliquer(b->BoutonZel1);
      return;
    }
    QPrintPreviewDialog *apercu = Parcours::apercuPret();
    if (!apercu) return;
    regard.stop();
    r.vue = true;
    // A box like any other: in front of the windows, the one that asked included.
    r.devant = QTest::qWaitFor([apercu] { return Parcours::partEnVue(apercu) >= 0.98; }, 5000);
    Parcours::photoGestionnaire(photo);
    r.page = Support::pageApercu(apercu->findChild<QPrintPreviewWidget *>());
    Parcours::repondreApercu(apercu, pdf);
    regard.start();
  });
  regard.start(50);
  action();
  QTRY_VERIFY_WITH_TIMEOUT(r.vue && QFileInfo::exists(pdf), 60000);
  regard.stop();
}

// The preview against its printed file: the same margins of what is printed, each side within
// two millimetres; the text of the file 10 mm or more from each edge.
void comparer(const Impression &imprime) {
  QVERIFY(!imprime.page.isNull());
  QVERIFY2(imprime.devant, "l'aperçu n'est pas devant les fenêtres");
  const QMarginsF texte = Support::margesTextePdf(imprime.fichier);
  QVERIFY2(margesSures(texte), qPrintable(dire(texte)));
  const QMarginsF vu = Support::margesEncre(imprime.page);
  const QMarginsF sorti = Support::margesEncre(Support::imagePagePdf(imprime.fichier));
  const QString ecart = QStringLiteral("aperçu : %1 ; fichier : %2").arg(dire(vu), dire(sorti));
  QVERIFY2(std::abs(vu.left() - sorti.left()) <= 2 && std::abs(vu.top() - sorti.top()) <= 2 &&
               std::abs(vu.right() - sorti.right()) <= 2,
           qPrintable(ecart));
  QVERIFY2(margesSures(vu), qPrintable(ecart));
}

}  // namespace

class TstPagesImprimees : public QObject {
  Q_OBJECT

 private slots:
  // An invoice typed on the company card: printed through its preview, and made a PDF (the one
  // attached to a mail).
  void facture() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parametres::FixerValeur(QStringLiteral("Adresse1"), QStringLiteral("12 rue des Lilas"));
    const qint64 soc =
        Fiches::Societes()
            .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("ATELIERS BERTHON ET FILS")},
                      {QStringLiteral("Adresse1"), QStringLiteral("3 quai Rambaud")},
                      {QStringLiteral("CP"), QStringLiteral("69002")},
                      {QStringLiteral("Ville"), QStringLiteral("LYON")}})
            .num;
    QVERIFY(soc > 0);
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(soc);
    FormDetailFinance *w = nullptr;
    Parcours::saisirElementFinancier(societes, QStringLiteral("Facture"),
                                     QStringLiteral("Recrutement comptable confirmé"),
                                     QStringLiteral("1"), QStringLiteral("4500"), &w);
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(w->Champ(QStringLiteral("TotalTTC"))->text(), QStringLiteral("5 400,00"));

    Impression imprime;
    imprimer([w] { w->Imprimer_Click(); }, env.dossierTemp() + QStringLiteral("/facture.pdf"),
             QStringLiteral("pagesimprimees-facture-apercu"), imprime);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(imprime.boites.isEmpty(), qPrintable(imprime.boites.join(u'|')));
    comparer(imprime);
    if (QTest::currentTestFailed()) return;
    const QString texte = Support::textePdf(imprime.fichier);
    for (const char *attendu : {"ATELIERS BERTHON ET FILS", "5 400,00", "Total TTC"})
      QVERIFY2(texte.contains(QString::fromUtf8(attendu)), qPrintable(texte));

    // The invoice's PDF: the same text at the same place.
    QString pdf;
    FormDetailFinance::DefinirVisionneuse([&pdf](const QString &f) { pdf = f; });
    const auto sansVisionneuse = qScopeGuard([] { FormDetailFinance::DefinirVisionneuse({}); });
    w->MenuConvertirPDF_Click();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(Support::textePdf(pdf), texte);
    const QMarginsF marges = Support::margesTextePdf(pdf);
    const QMarginsF margesImprime = Support::margesTextePdf(imprime.fichier);
    QVERIFY2(margesSures(marges), qPrintable(dire(marges)));
    QVERIFY2(std::abs(marges.left() - margesImprime.left()) < 0.5 &&
                 std::abs(marges.right() - margesImprime.right()) < 0.5,
             qPrintable(dire(marges) + QStringLiteral(" ; ") + dire(margesImprime)));
  }

  // The shipped letter written to a contact of the card, printed through its preview.
  void lettre() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    const qint64 soc =
        Fiches::Societes()
            .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("ATELIERS MORVAN")},
                      {QStringLiteral("Adresse1"), QStringLiteral("12 rue des Tanneurs")},
                      {QStringLiteral("CP"), QStringLiteral("69007")},
                      {QStringLiteral("Ville"), QStringLiteral("LYON")}})
            .num;
    QVERIFY(soc > 0);
    QVERIFY(Fiches::Contacts()
                .inserer({{QStringLiteral("NumSoc"), soc},
                          {QStringLiteral("Nom"), QStringLiteral("DURAND")},
                          {QStringLiteral("Prenom"), QStringLiteral("Pierre")},
                          {QStringLiteral("Titre"), QStringLiteral("M.")}})
                .num > 0);
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(soc);
    societes->Carte->FinirAnimation();
    QTRY_VERIFY(!societes->Carte->NomVcard.isEmpty() &&
                societes->Carte->NomVcard.at(0)->isVisible());
    QTest::mousePress(societes->Carte->NomVcard.at(0), Qt::LeftButton);
    QTest::mouseRelease(societes->Carte->NomVcard.at(0), Qt::LeftButton);
    societes->MenuContactCourrier_Click();
    auto *l =
        qobject_cast<FormEnvoiCourrier *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiCourrier")));
    QVERIFY(l);
    QString texte;
    Parcours::choisirModeleCourrier(l, QStringLiteral("Lettre - Présentation de nos services"),
                                    &texte);
    if (QTest::currentTestFailed()) return;
    Impression imprime;
    imprimer(
        [l] {
          l->Imprimer_Click();
          QTRY_VERIFY_WITH_TIMEOUT(!l->occupe(), 60000);
        },
        env.dossierTemp() + QStringLiteral("/lettre.pdf"),
        QStringLiteral("pagesimprimees-lettre-apercu"), imprime);
    if (QTest::currentTestFailed()) return;
    comparer(imprime);
    const QString imprimeTexte = Support::textePdf(imprime.fichier);
    QVERIFY2(imprimeTexte.contains(QStringLiteral("Pierre DURAND")), qPrintable(imprimeTexte));
    l->close();
  }
};

QTEST_MAIN(TstPagesImprimees)
#include "tst_pagesimprimees.moc"

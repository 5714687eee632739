// What the action card sets off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines: "Imprimer" on an event
// writes the event's page (its company, its text) and prints it (to a file here: the print
// preview's stand-in is a PDF printer, as in the other print tests).
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "agenda/formaction.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/pageweb.h"

class TstLiaisonsAgenda : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    ModImpression::DefinirApercu({});
    Ecrans::DechargerTout();
  }

  void imprimerEvenement_data() { Support::moteurs_data(); }
  void imprimerEvenement() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    principale().Utilisateur = QStringLiteral("Paul");
    Systeme::RepondeurEnregistreur messages;
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Garage Central")},
                      {QStringLiteral("Ville"), QStringLiteral("Rouen")}});
    const qint64 evt = Sql::inserer(
        QStringLiteral("Evenements"),
        {{QStringLiteral("NumSoc"), soc},
         {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 24), QTime(14, 30))},
         {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 10), QTime(9, 0))},
         {QStringLiteral("Detail"), QStringLiteral("Visite atelier")},
         {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(soc > 0 && evt > 0);
    Support::LiaisonsProgramme demarrage;
    const QString pdf = env.racine() + QStringLiteral("/evenement.pdf");
    ModImpression::DefinirApercu([&](PageWeb &page) {
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(pdf);
      return fini.wait(30000) && fini.first().at(1).toBool();
    });

    QWidget *w = Ecrans::Devant(QStringLiteral("FormAction"));
    QVERIFY(Ecrans::Appeler(w, "AfficherItem", QVariantList{evt, QString()}));
    auto *f = qobject_cast<FormAction *>(w);
    QVERIFY(f);
    QVERIFY(f->BoutonImprimer->isVisible());
    QTest::mouseClick(f->BoutonImprimer, Qt::LeftButton);

    QCOMPARE(messages.nombre(), 0);
    QFile page(ModImpression::CheminPage());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY2(html.contains(QStringLiteral("Garage Central")), qPrintable(html.left(2000)));
    QVERIFY(html.contains(QStringLiteral("Visite atelier")));
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }
};

QTEST_MAIN(TstLiaisonsAgenda)
#include "tst_liaisonsagenda.moc"

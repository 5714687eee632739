// The candidate hover card: gauges and experience classes, and the card filled from a
// candidate's row read through the query layer, with its photo, on both engines.
#include <QDir>
#include <QImage>
#include <QtTest>
#include <memory>

#include "common/fenetres.h"
#include "common/principale.h"
#include "data/sql.h"
#include "shell/survol.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using Systeme::TwipsEnPixels;

// Exercises the candidate hover card from its small conversions up to a whole card filled from a
// database row. The slots on classes, gauges and regions call static functions of FormInfo with
// plain values. The candidat slot inserts a CV row, writes a photo to disk, loads the card and
// compares its labels, gauge widths and pixmap with that row. QtTest runs init and cleanup around
// each data row, so every run has a fresh environment.
class TstSurvol : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  // Runs even when a check has returned early from a test, so the card is unloaded in that case
  // too, and while the environment still exists.
  void cleanup() {
    FormInfo::Decharger();
    m_env.reset();
  }

  void classes_data() {
    QTest::addColumn<double>("annees");
    QTest::addColumn<QString>("classe");
    // The rows sit on the edges of the classes: 0 alone is the beginner, 4 is still Junior, 5 and
    // 15 bound Confirmé, 16 is Senior.
    QTest::newRow("0") << 0.0 << "Débutant";
    QTest::newRow("0.5") << 0.5 << "Junior";
    QTest::newRow("4") << 4.0 << "Junior";
    QTest::newRow("5") << 5.0 << "Confirmé";
    QTest::newRow("10") << 10.0 << "Confirmé";
    QTest::newRow("15") << 15.0 << "Confirmé";
    QTest::newRow("16") << 16.0 << "Senior";
    // A negative count fits no class, and the text passed as second argument comes back unchanged.
    QTest::newRow("négatif") << -1.0 << "précédente";
  }
  void classes() {
    QFETCH(double, annees);
    QTEST(FormInfo::ClasseExperience(annees, QStringLiteral("précédente")), "classe");
  }

  // Widths are in twips: 252 per study level (2 gives 504) and 63 per year of experience (10 gives
  // 630).
  void jauges() {
    QCOMPARE(FormInfo::LargeurEtudes(5), 1260);
    QCOMPARE(FormInfo::LargeurEtudes(2), 504);
    QCOMPARE(FormInfo::LargeurEtudes(0), 0);
    QCOMPARE(FormInfo::LargeurExperience(10), 630);
    QCOMPARE(FormInfo::LargeurExperience(20), 1260);
  }

  void regions() {
    QCOMPARE(FormInfo::Region(QStringLiteral("13008")),
             QStringLiteral("Provence-Alpes-Côte d'Azur"));
    QCOMPARE(FormInfo::Region(QStringLiteral("75011")), QStringLiteral("Île-de-France"));
    QCOMPARE(FormInfo::Region(QStringLiteral("97400")), QStringLiteral("La Réunion"));
    QCOMPARE(FormInfo::Region(QStringLiteral("")), QString());
    // A bound function takes over from the built-in region names.
    FormInfo::LibelleRegion.Lier([](const QString &cp) { return QStringLiteral("R") + cp; });
    QCOMPARE(FormInfo::Region(QStringLiteral("13008")), QStringLiteral("R13008"));
    // The binding is static: left in place, it would change the region that candidat expects for
    // 13008.
    FormInfo::LibelleRegion.Delier();
  }

  void candidat_data() { Support::moteurs_data(); }
  void candidat() {
    QFETCH(Support::Moteur, moteur);
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // The row says Martin while the card is later given Léa Martin, which shows that the title
    // comes from the argument.
    const qint64 num = Sql::inserer(
        QStringLiteral("CV"),
        {{QStringLiteral("NumSoc"), 12},
         {QStringLiteral("Nom"), QStringLiteral("Martin")},
         {QStringLiteral("CP"), QStringLiteral("13008")},
         {QStringLiteral("NiveauBac"), 2},
         {QStringLiteral("NbExp"), 10},
         {QStringLiteral("Disponibilite"), QStringLiteral("Immédiate")},
         {QStringLiteral("Pretentions"), 45},
         {QStringLiteral("DateIntegration"), QDateTime(QDate(2026, 3, 1), QTime(8, 30))}});
    QVERIFY(num > 0);
    // The photo folder is S followed by the row's NumSoc, here 12.
    const QString dossier = principale().Chemin + QStringLiteral("/PJ/S12");
    QVERIFY(QDir().mkpath(dossier));
    QImage photo(40, 50, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QVERIFY(photo.save(dossier + QStringLiteral("/image1.jpg")));

    FormInfo *carte = FormInfo::Charger();
    QVERIFY(carte->isVisible());
    QVERIFY(
        carte->AfficherCandidat(num, QStringLiteral("Léa Martin"), QStringLiteral("Comptable")));
    QCOMPARE(carte->Nom->text(), QStringLiteral("Léa Martin"));
    QCOMPARE(carte->Fonction->text(), QStringLiteral("Comptable"));
    QCOMPARE(carte->Region_->text(), QStringLiteral("Provence-Alpes-Côte d'Azur"));
    QCOMPARE(carte->Label4->text(), QStringLiteral("Bac + 2"));
    QCOMPARE(carte->Label5->text(), QStringLiteral("Confirmé"));
    QCOMPARE(carte->Image1->width(), TwipsEnPixels(504));
    QCOMPARE(carte->Image2->width(), TwipsEnPixels(630));
    QCOMPARE(carte->Detail->text(),
             QStringLiteral("Disponibilité : Immédiate\r\nPretentions : 45 Ke"));
    // The 8:30 stored with the date is not shown.
    QCOMPARE(carte->Dates->text(), QStringLiteral("Intégré le : 01/03/2026"));
    QVERIFY(!carte->Photo->pixmap().isNull());
    QCOMPARE(carte->size(), carte->Frame1->size() + QSize(TwipsEnPixels(250), TwipsEnPixels(250)));

    // The identity photo comes before the others.
    QImage identite(10, 10, QImage::Format_RGB32);
    identite.fill(Qt::blue);
    // image1.jpg is still in the folder, so the lookup has two files to choose from.
    QVERIFY(identite.save(dossier + QStringLiteral("/PhotoIdentite.bmp")));
    QCOMPARE(FormInfo::FichierPhoto(QStringLiteral("12")),
             dossier + QStringLiteral("/PhotoIdentite.bmp"));

    // A number with no row leaves the parts read from the base empty.
    QVERIFY(!carte->AfficherCandidat(num + 1000, QStringLiteral("Inconnu"), QString()));
    QCOMPARE(carte->Nom->text(), QStringLiteral("Inconnu"));
    QVERIFY(carte->Photo->pixmap().isNull());
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

QTEST_MAIN(TstSurvol)
#include "tst_survol.moc"

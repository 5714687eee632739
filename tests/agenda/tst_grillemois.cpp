// The month grid of the small calendars: where the days fall, their colours, the caption,
// the day a cell names and the month arrows' day.
#include <QLabel>
#include <QtTest>

#include "agenda/grillemois.h"
#include "common/dates.h"
#include "common/principale.h"
#include "support/environnement.h"

using namespace GrilleMois;

namespace {

// Cell index of day `d` in a drawn grid, -1 when absent.
int celluleDuJour(const Cellules &c, int d) {
  for (int i = 0; i < NbCellules; ++i)
    if (c[size_t(i)].libelle == QString::number(d)) return i;
  return -1;
}

int derniereCellule(const Cellules &c) {
  int dernier = -1;
  for (int i = 0; i < NbCellules; ++i)
    if (!c[size_t(i)].libelle.isEmpty()) dernier = i;
  return dernier;
}

}  // namespace

class TstGrilleMois : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  // Where day 1 and the last day fall, by the weekday the month starts on.
  void placement_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("derniere");
    QTest::newRow("mars 2024, un vendredi") << QDate(2024, 3, 15) << 4 << 34;
    QTest::newRow("avril 2024, un lundi") << QDate(2024, 4, 10) << 7 << 36;
    QTest::newRow("31 jours depuis un dimanche") << QDate(2024, 12, 2) << 6 << 36;
    QTest::newRow("31 jours depuis un lundi") << QDate(2024, 7, 1) << 7 << 37;
    QTest::newRow("février bissextile") << QDate(2024, 2, 1) << 3 << 31;
    QTest::newRow("février ordinaire") << QDate(2026, 2, 1) << 6 << 33;
  }
  void placement() {
    QFETCH(QDate, jour);
    QFETCH(int, premiere);
    QFETCH(int, derniere);
    const Cellules c = DessinCarte(jour);
    QCOMPARE(celluleDuJour(c, 1), premiere);
    QCOMPARE(derniereCellule(c), derniere);
    QCOMPARE(Decalage(QDate(jour.year(), jour.month(), 1)) + 1, premiere);
    // Cells before day 1 stay empty.
    for (int i = 0; i < premiere; ++i) QVERIFY(c[size_t(i)].libelle.isEmpty());
  }

  // 15 March 2024: its caption, the highlighted day, the Sundays in red, the other colours.
  void couleurs() {
    const QDate jour(2024, 3, 15);
    QCOMPARE(Legende(jour), QStringLiteral("Mars 2024"));
    QCOMPARE(Legende(QDate(2024, 12, 1)), QStringLiteral("Décembre 2024"));
    const Cellules c = DessinCarte(jour);
    for (int i = 0; i < NbCellules; ++i) {
      const Cellule &k = c[size_t(i)];
      const int d = k.libelle.toInt();
      if (k.libelle.isEmpty()) {
        QCOMPARE(k.couleur, ColonneDimanche(i) ? RougeDimanche() : GrisVide());
        QCOMPARE(k.fond, Blanc());
        continue;
      }
      const bool dimanche = QDate(2024, 3, d).dayOfWeek() == 7;
      QCOMPARE(dimanche, QList<int>({3, 10, 17, 24, 31}).contains(d));
      QCOMPARE(k.couleur, dimanche ? RougeDimanche() : GrisJour());
      QCOMPARE(k.fond, d == 15 ? OrangeCarte() : Blanc());
      QVERIFY(!k.gras);
    }
  }

  // Another calendar's cells on the same month: its bold days and hints stay, the days and the
  // highlighted day are the card's own.
  void copie() {
    Cellules liste = DessinCarte(QDate(2024, 3, 1));
    const int c20 = celluleDuJour(liste, 20);
    liste[size_t(c20)].gras = true;
    liste[size_t(c20)].couleur = Qt::black;
    liste[size_t(c20)].fond = QColor(255, 192, 160);
    liste[size_t(c20)].info = QStringLiteral("2 actions");
    const Cellules c = DessinCarte(QDate(2024, 3, 15), &liste);
    QVERIFY(c[size_t(c20)].gras);
    QCOMPARE(c[size_t(c20)].info, QStringLiteral("2 actions"));
    QCOMPARE(c[size_t(c20)].fond, Blanc());
    QCOMPARE(c[size_t(celluleDuJour(c, 15))].fond, OrangeCarte());
  }

  // The day a cell names, and the day the arrows start from.
  void jourEtReference() {
    QCOMPARE(JourCellule(QStringLiteral("7"), QStringLiteral("Juillet 2026")), QDate(2026, 7, 7));
    QCOMPARE(JourCellule(QStringLiteral("31"), QStringLiteral("Mai 2026")), QDate(2026, 5, 31));
    QCOMPARE(JourCellule(QStringLiteral("2"), QStringLiteral("Février 2027")), QDate(2027, 2, 2));
    QVERIFY(!JourCellule(QString(), QStringLiteral("Mars 2026")).isValid());
    QVERIFY(!JourCellule(QStringLiteral("30"), QStringLiteral("Février 2026")).isValid());
    QCOMPARE(Reference(DessinCarte(QDate(2026, 5, 12)), Legende(QDate(2026, 5, 12))),
             QDate(2026, 5, 12));
    QCOMPARE(Reference(Vides(), QStringLiteral("Mai 2026")), QDate(2026, 3, 16));  // today
  }

  // The arrows keep the reference day's number, clamped to the month's length.
  void fleches_data() {
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QDate>("depart");
    QTest::addColumn<bool>("suivant");
    QTest::addColumn<QDate>("attendu");
    QTest::newRow("31 janvier vers février")
        << QDate(2026, 1, 31) << QDate(2026, 1, 31) << true << QDate(2026, 2, 28);
    QTest::newRow("bissextile") << QDate(2024, 1, 31) << QDate(2024, 1, 31) << true
                                << QDate(2024, 2, 29);
    QTest::newRow("mars vers avril")
        << QDate(2026, 1, 31) << QDate(2026, 3, 31) << true << QDate(2026, 4, 30);
    QTest::newRow("février vers mars")
        << QDate(2026, 1, 31) << QDate(2026, 2, 28) << true << QDate(2026, 3, 31);
    QTest::newRow("janvier vers décembre")
        << QDate(2026, 1, 31) << QDate(2026, 1, 31) << false << QDate(2025, 12, 31);
  }
  void fleches() {
    QFETCH(QDate, reference);
    QFETCH(QDate, depart);
    QFETCH(bool, suivant);
    QFETCH(QDate, attendu);
    principale().JourReference = reference;
    const Cellules c = DessinCarte(depart);
    const QDate r = Reference(c, Legende(depart));
    const QDate d = suivant ? Fonctionnel::MoisSuivant(r) : Fonctionnel::MoisPrecedent(r);
    QCOMPARE(d, attendu);
    const Cellules apres = DessinCarte(d);
    QCOMPARE(apres[size_t(celluleDuJour(apres, d.day()))].fond, OrangeCarte());
    QCOMPARE(Reference(apres, Legende(d)), attendu);
  }

  // The drawn widget: caption, cells and the signals of a click and an arrow.
  void calendrier() {
    Calendrier cal;
    const QDate jour(2024, 3, 15);
    cal.afficher(Legende(jour), DessinCarte(jour));
    QCOMPARE(cal.legende(), QStringLiteral("Mars 2024"));
    QCOMPARE(cal.jour(4)->text(), QStringLiteral("1"));
    QCOMPARE(cal.jour(34)->text(), QStringLiteral("31"));
    QSignalSpy clics(&cal, &Calendrier::jourClique);
    QSignalSpy fleches(&cal, &Calendrier::flecheCliquee);
    QTest::mouseClick(cal.jour(18), Qt::LeftButton);
    QTest::mouseClick(cal.fleche(1), Qt::LeftButton);
    QCOMPARE(clics.size(), 1);
    QCOMPARE(clics.first().first().toInt(), 18);
    QCOMPARE(fleches.size(), 1);
    QCOMPARE(fleches.first().first().toInt(), 1);
  }
};

QTEST_MAIN(TstGrilleMois)
#include "tst_grillemois.moc"

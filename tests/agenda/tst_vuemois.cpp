// The month view's rules without a window: the grid's arithmetic, the Monday key, the stacking
// of a day's boxes, the done rule, the company label, the colour tables, the recurring days
// and the summary lines.
#include <QtTest>

#include "agenda/calendrierregles.h"
#include "agenda/vuemois.h"
#include "agenda/vuemoispanneau.h"
#include "support/environnement.h"

using namespace ReglesMois;

namespace {

// Builds the geometry straight from the panel's static placement functions, so the stacking test
// needs no panel instance. The loop fills each of the NbCellules cells, since PlaceCadre is then
// asked for cells by index.
GeometrieMois geometrieDessin() {
  GeometrieMois g;
  g.cadre = PanneauMois::PlaceCadre();
  for (int i = 0; i < NbCellules; ++i) g.cellules[size_t(i)] = PanneauMois::PlaceCellule(i);
  return g;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name and the
// suffix _data. A row must supply its values in the order and with the exact types of the
// addColumn calls, and QFETCH reads them back by column name.
class TstVueMois : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test, and cleanupTestCase once after the last, so all the rows
  // share one environment.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // Weeks start on Monday, so the offset is the number of blank cells before the 1st, from 0 to 6.
  // The last day falls in cell offset + days - 1: May 2011 starts on a Sunday, which gives 6 + 31
  // - 1 = 36. The day passed in varies from row to row because only its month and year may count.
  void grille_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<int>("decalage");
    QTest::addColumn<QList<int>>("visibles");  // cells 27 to 41 shown
    QTest::addColumn<int>("derniere");         // cell of the month's last day
    auto jusqua = [](int n) {
      QList<int> l;
      for (int i = 27; i <= n; ++i) l << i;
      return l;
    };
    QTest::newRow("novembre 2010, un lundi") << QDate(2010, 11, 20) << 0 << jusqua(29) << 29;
    QTest::newRow("mai 2011, un dimanche") << QDate(2011, 5, 2) << 6 << jusqua(36) << 36;
    QTest::newRow("février 2011, un mardi") << QDate(2011, 2, 14) << 1 << jusqua(28) << 28;
    QTest::newRow("décembre 2010, un mercredi") << QDate(2010, 12, 31) << 2 << jusqua(32) << 32;
    QTest::newRow("février 2016, bissextile") << QDate(2016, 2, 1) << 0 << jusqua(28) << 28;
  }
  void grille() {
    QFETCH(QDate, jour);
    QFETCH(int, decalage);
    QFETCH(QList<int>, visibles);
    QFETCH(int, derniere);
    QCOMPARE(Decalage(jour), decalage);
    for (int i = 0; i < 7; ++i) QCOMPARE(CelluleVisible(i, decalage, jour), i >= decalage);
    // These cells are shown in every month: the earliest possible last cell is 27, for 28 days
    // with no offset, and the offset never goes past 6.
    for (int i = 7; i < 27; ++i) QVERIFY(CelluleVisible(i, decalage, jour));
    QList<int> montrees;
    for (int i = 27; i < NbCellules; ++i)
      if (CelluleVisible(i, decalage, jour)) montrees << i;
    QCOMPARE(montrees, visibles);
    QCOMPARE(DateCellule(derniere, decalage, jour),
             QDate(jour.year(), jour.month(), jour.daysInMonth()));
    // The cell after the last day must give an invalid date and not run on into the next month.
    QVERIFY(!DateCellule(derniere + 1, decalage, jour).isValid());
    QCOMPARE(TexteNumJour(decalage, decalage), QStringLiteral("1"));
    // With no offset there is no blank cell before the 1st, and the index would be -1.
    if (decalage > 0) QCOMPARE(TexteNumJour(decalage - 1, decalage), QString());
    QCOMPARE(DateCellule(decalage, decalage, jour), QDate(jour.year(), jour.month(), 1));
  }

  // A month of 31 days starting on a Sunday spills into a sixth row. Cell 35 holds day 35 - 6 + 1
  // = 30.
  void mai2011() {
    const QDate mai(2011, 5, 1);
    QCOMPARE(DateCellule(35, Decalage(mai), mai), QDate(2011, 5, 30));
    QCOMPARE(DateCellule(36, Decalage(mai), mai), QDate(2011, 5, 31));
  }

  // A Sunday is keyed to the Monday that follows it, while the other days go back to the Monday
  // before. This differs from the grid, where Sunday closes the week: Saturday 18 gives the 13th,
  // but Sunday 19 gives the 20th.
  void debutSemaine_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QDate>("lundi");
    QTest::newRow("dimanche 12 décembre 2010") << QDate(2010, 12, 12) << QDate(2010, 12, 13);
    QTest::newRow("mercredi 15") << QDate(2010, 12, 15) << QDate(2010, 12, 13);
    QTest::newRow("lundi 13") << QDate(2010, 12, 13) << QDate(2010, 12, 13);
    QTest::newRow("samedi 18") << QDate(2010, 12, 18) << QDate(2010, 12, 13);
    QTest::newRow("dimanche 19") << QDate(2010, 12, 19) << QDate(2010, 12, 20);
  }
  void debutSemaine() {
    QFETCH(QDate, jour);
    QFETCH(QDate, lundi);
    QCOMPARE(ReglesCalendrier::DebutSemaine(jour), lundi);
  }

  // Six events on one day at the design cell height; a box of the next column does not count.
  void empilement() {
    const GeometrieMois g = geometrieDessin();
    const QRect place = PlaceCadre(g, 9);
    // Cell 9 is 1 x 7 + 2, the third column of the second row, hence two steps of 1485 across and
    // one of 1290 down.
    QCOMPARE(place, QRect(75 + 1110 + 2 * 1485 + 30, 1230 + 1290 + 40, 1365, 270));
    QList<QRect> existants{PlaceCadre(g, 10)};
    QList<int> decalages;
    for (int n = 0; n < 6; ++n) {
      const int d = DecalageEmpile(existants, place, 1155);
      decalages << d;
      // Each box joins the list at its shifted place, so the next call stacks below it.
      existants << place.translated(0, d);
    }
    // Boxes are 270 high but step by 255, so neighbours overlap by 15. A fifth step would be 1020,
    // ending at 1290, beyond the height of 1155. The offset is held at 840 instead, and the fifth
    // and sixth boxes share one place.
    QCOMPARE(decalages, (QList<int>{0, 255, 510, 765, 840, 840}));
  }

  void fait_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDateTime>("creation");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("fait");
    const QDateTime le3(QDate(2010, 12, 3), QTime(10, 0));
    QTest::newRow("créé après sa date") << le3 << le3.addDays(2) << "Appeler Durand" << true;
    QTest::newRow("créé avant") << le3 << le3.addDays(-2) << "Appeler Durand" << false;
    // Created two days before its date, so only the text on the second line of the detail can make
    // this event done.
    QTest::newRow("marqué") << le3 << le3.addDays(-2)
                            << "Appeler\r\nTâche exécutée le 03/12/2010 par Paul" << true;
    // The comparison includes equality: an event created at the very moment of its date is done.
    QTest::newRow("créé au même instant") << le3 << le3 << "Appeler" << true;
  }
  void fait() {
    QFETCH(QDateTime, date);
    QFETCH(QDateTime, creation);
    QFETCH(QString, detail);
    QFETCH(bool, fait);
    EvenementAgenda e;
    e.DateEvenement = date;
    e.DateCreationEvt = creation;
    e.Detail = detail;
    QCOMPARE(ReglesCalendrier::EstFaitMois(e), fait);
  }

  void libelleSociete_data() {
    QTest::addColumn<qint64>("numSoc");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("libelle");
    // The capital prefix and its space are dropped first, then the name is cut to 14 characters,
    // here leaving a trailing space. Cutting first would leave only two letters of the name.
    QTest::newRow("PARTICULIER") << qint64(4) << "PARTICULIER CARRELAGES DU SUD-OUEST"
                                 << "CARRELAGES DU ";
    // The prefix is matched by case, so this name keeps it and is merely cut to 14 characters.
    QTest::newRow("casse exacte") << qint64(4) << "Particulier Martin"
                                  << "Particulier Ma";
    QTest::newRow("court") << qint64(4) << "DUPONT"
                           << "DUPONT";
    // Company number -1 gives an empty label even when a name is supplied.
    QTest::newRow("sans société") << qint64(-1) << "DUPONT"
                                  << "";
    QTest::newRow("ligne absente") << qint64(4) << QString() << "";
  }
  void libelleSociete() {
    QFETCH(qint64, numSoc);
    QFETCH(QString, nom);
    QFETCH(QString, libelle);
    QCOMPARE(ReglesCalendrier::LibelleSociete(numSoc, nom), libelle);
  }

  // The one colour table of every box (the views, the month's recurring boxes, the refresh of
  // one box, the planning: each view's own test draws it): a quote or an order is red as billing
  // is, training green as meetings are.
  void couleurs_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("lettre");
    QTest::newRow("téléphone") << "Contact téléphonique"
                               << "B";
    QTest::newRow("devis") << "Bon de commande / Devis"
                           << "R";
    QTest::newRow("facture") << "Facturation / Règlement"
                             << "R";
    QTest::newRow("congés") << "Congés"
                            << "J";
    QTest::newRow("rendez-vous") << "Rendez-vous / Entretien"
                                 << "V";
    QTest::newRow("réunion") << "Réunion"
                             << "V";
    QTest::newRow("formation") << "Formation"
                               << "V";
    // Types without a colour give an empty letter, not a default one.
    QTest::newRow("divers") << "Divers"
                            << "";
    QTest::newRow("mailing") << "Mailing"
                             << "";
  }
  void couleurs() {
    QFETCH(QString, type);
    QFETCH(QString, lettre);
    QCOMPARE(ReglesCalendrier::LettreCouleur(type), lettre);
  }

  // Created Monday 6 December 2010 for Mondays from the 13th, open or ending on the 20th.
  void recurrent_data() {
    QTest::addColumn<QDate>("fin");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<bool>("dessine");
    const QDate ouverte = Principale::FinRecurrenceOuverte();
    // The 6th is a Monday too, but it comes before the first occurrence on the 13th, so nothing is
    // drawn.
    QTest::newRow("jour de création") << ouverte << QDate(2010, 12, 6) << false;
    QTest::newRow("13") << ouverte << QDate(2010, 12, 13) << true;
    QTest::newRow("20") << ouverte << QDate(2010, 12, 20) << true;
    QTest::newRow("27") << ouverte << QDate(2010, 12, 27) << true;
    QTest::newRow("un mardi") << ouverte << QDate(2010, 12, 14) << false;
    QTest::newRow("fin 31/12/2020") << QDate(2020, 12, 31) << QDate(2010, 12, 27) << true;
    // The end date is inclusive: an occurrence falling on it is still drawn, and the one a week
    // later is not.
    QTest::newRow("jour de fin") << QDate(2010, 12, 20) << QDate(2010, 12, 20) << true;
    QTest::newRow("après la fin") << QDate(2010, 12, 20) << QDate(2010, 12, 27) << false;
  }
  void recurrent() {
    QFETCH(QDate, fin);
    QFETCH(QDate, jour);
    QFETCH(bool, dessine);
    Principale::Recurrent r;
    r.Num = 7;
    r.Utilisateur = QStringLiteral("Paul");
    r.DateEvenement = QDateTime(QDate(2010, 12, 13), QTime(9, 0));
    r.DateCreationEvt = QDateTime(QDate(2010, 12, 6), QTime(10, 0));
    // Monday is stored as 2 here, whereas QDate::dayOfWeek() returns 1 for it, so the two cannot
    // be compared directly.
    r.JourSemaine = 2;
    r.Fin = fin;
    QCOMPARE(RecurrentCeJour(r, jour), dessine);
  }

  void textes() {
    QCOMPARE(TitreMois(QDate(2010, 12, 15)), QStringLiteral("décembre 2010"));
    QCOMPARE(TexteCadre(QString(), QStringLiteral("Appeler")), QStringLiteral("Appeler"));
    QCOMPARE(TexteCadre(QStringLiteral("DUPONT"), QStringLiteral("Appeler")),
             QStringLiteral("DUPONT - Appeler"));
    QCOMPARE(TexteRecurrent(QStringLiteral("Point")), QStringLiteral("Recurrent - \nPoint"));
    // Unlike TexteCadre, the summary line keeps its separator when the company is empty.
    QCOMPARE(ReglesCalendrier::LigneResume(QString(), QStringLiteral("Divers")),
             QStringLiteral(" - Divers<br>"));
    // The line carries a br tag, so the company name has to be escaped or its own & and < would be
    // read as markup.
    QCOMPARE(ReglesCalendrier::LigneResume(QStringLiteral("A&B <SA>"), QStringLiteral("Réunion")),
             QStringLiteral("A&amp;B &lt;SA&gt; - Réunion<br>"));
    // A time of exactly midnight is left out and only the date is shown; any other time, as below,
    // is written with its seconds.
    QCOMPARE(ReglesCalendrier::TexteDate(QDateTime(QDate(2010, 12, 3), QTime(0, 0))),
             QStringLiteral("03/12/2010"));
    QCOMPARE(ReglesCalendrier::TexteDate(QDateTime(QDate(2010, 12, 3), QTime(9, 5))),
             QStringLiteral("03/12/2010 09:05:00"));
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

// Supplies main() with the application object. The moc file has to be included after it because a
// Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstVueMois)
#include "tst_vuemois.moc"

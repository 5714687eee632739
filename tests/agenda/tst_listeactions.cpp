// The action list's rules without its window: day lists in their two written forms, the
// month grid (offsets, month lengths, marks), card kinds, texts and titles, the first fill
// with recurring cards, scrolling sequences, the counter, the undated-task frame; then on
// both engines the month's marks and their cache file, the cards of a day, the undated
// tasks and the two exports.
#include <QtTest>

#include "agenda/listeactions.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/temoinsevenements.h"

using namespace ListeActions;

namespace {

// The number, title and text share one name, so a check can tell from NumEvt alone which card sits
// in a slot, whatever moved it there.
CarteAction carte(const QString &nom, Genre g, const QString &numSoc = QStringLiteral("1")) {
  CarteAction c;
  c.NumEvt = nom;
  c.NumSoc = numSoc;
  c.Titre = nom;
  c.Texte = nom;
  c.genre = g;
  return c;
}

// Names carry the kind in their first letter (u urgent, r normal, d done) and a rank from 1, so
// jour(1, 1, 1) gives u1, r1 and d1. defiler() reads the kind back from that letter, so changing a
// prefix means changing it there too. A count of zero leaves that list empty.
ActionsJour jour(int urgentes, int normales, int realisees) {
  ActionsJour a;
  for (int i = 1; i <= urgentes; ++i)
    a.urgentes << carte(QStringLiteral("u%1").arg(i), Genre::Urgent);
  for (int i = 1; i <= normales; ++i)
    a.normales << carte(QStringLiteral("r%1").arg(i), Genre::Normal);
  for (int i = 1; i <= realisees; ++i)
    a.realisees << carte(QStringLiteral("d%1").arg(i), Genre::Realise);
  return a;
}

// Event numbers shown on slots 0 to 4 ("-" for a hidden slot).
QString montrees(const Cartes &c) {
  // Only the event slots are read. A recurring card that lands in slot 5 or 6 does not show up
  // here and has to be checked through emplacement().
  QStringList l;
  for (int i = 0; i < NbCartesEvenements; ++i)
    l << (c.emplacement(i).visible ? c.emplacement(i).carte.NumEvt : QStringLiteral("-"));
  return l.join(QLatin1Char(' '));
}

// The weekday counts from Sunday as 1, so 2 is Monday and 3 is Tuesday, unlike QDate::dayOfWeek(),
// where Monday is 1. DateEvenement is set one day after the creation day, which lets recurrents()
// show that the series starts from the creation day and not from the event's date.
Principale::Recurrent recurrent(qint64 num, qint64 numSoc, int jourSemaine, const QDate &creation,
                                const QDate &fin, const QString &detail) {
  Principale::Recurrent r;
  r.Num = num;
  r.NumSoc = numSoc;
  r.Utilisateur = QStringLiteral("Paul");
  r.JourSemaine = jourSemaine;
  r.DateEvenement = QDateTime(creation.addDays(1), QTime(9, 0));
  r.DateCreationEvt = QDateTime(creation, QTime(8, 0));
  r.Fin = fin;
  r.Detail = detail;
  return r;
}

// Arguments come in day, month, year order, the reverse of QDate's constructor. The hour defaults
// to 9 so that an event falls well inside its day; tests of day limits pass 0 or 23.
QDateTime le(int j, int m, int a, int h = 9) {
  return QDateTime(QDate(a, m, j), QTime(h, 0));
}

// Returns the key of the new row, which the tests then pass as the company number of their events.
// A test base has to be open first.
qint64 societe(const QString &nom, const QString &contact = QString()) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("NomContact"), contact}});
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot it is named after. QFETCH then reads the columns by name and type, so a
// renamed or retyped column has to change in both.
class TstListeActions : public QObject {
  Q_OBJECT

 private slots:
  // --- day lists --------------------------------------------------------------------------
  void listes() {
    // The day given twice is written once. The blanks at both ends let the first and last days be
    // delimited like the others.
    const QString l = FormerListe({5, 12, 20, 5});
    QCOMPARE(l, QStringLiteral(" 5 12 20 "));
    // An empty list is one blank, not an empty string; the "no done day" results in mois() rely on
    // the same form.
    QCOMPARE(FormerListe({}), QStringLiteral(" "));
    QVERIFY(JourListe(l, 5) && JourListe(l, 12) && JourListe(l, 20));
    // 2, 1 and 0 all occur as digits inside 12 and 20, so a plain digit search would wrongly
    // report them as listed.
    QVERIFY(!JourListe(l, 2) && !JourListe(l, 1) && !JourListe(l, 0));
    // The one-day form: two blanks before the day, still read as listed.
    const QString avec7 = AjouterJour(l, 7);
    // The added day is appended as " 07 " with two digits, whatever the order of the days already
    // there. Its own leading blank after the list's closing one makes the double blank.
    QCOMPARE(avec7, QStringLiteral(" 5 12 20  07 "));
    QVERIFY(JourListe(avec7, 7));
    QVERIFY(JourListe(QStringLiteral(" 7 "), 7));
    // Both forms go, however often they were written.
    const QString sans7 = RetirerJour(AjouterJour(QStringLiteral(" 7 7 12 "), 7), 7);
    // The input becomes " 7 7 12  07 ". The two short forms share the blank between them, so a
    // single left-to-right replacement of " 7 " would step over the second one and leave the 7
    // listed.
    QVERIFY(!JourListe(sans7, 7));
    QVERIFY(JourListe(sans7, 12));
    QVERIFY(!JourListe(RetirerJour(QStringLiteral(" 12 "), 12), 12));
    // Removing 1 must not eat into 12, which starts with the same digit.
    QVERIFY(JourListe(RetirerJour(QStringLiteral(" 1 12 "), 1), 12));
  }

  // --- the grid ---------------------------------------------------------------------------
  void grille_data() {
    // Day 1 sits in cell decalage + 1 and cell 0 stays blank. Columns are i % 7 with Monday at 0
    // and Sunday at 6, so a month starting on a Tuesday has offset 0 (cell 1), one starting on a
    // Sunday has offset 5 (cell 6), and one starting on a Monday needs offset 6 to begin in cell
    // 7, on the second row.
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<int>("decalage");
    QTest::addColumn<int>("jours");
    QTest::newRow("lundi") << QDate(2026, 6, 10) << 6 << 30;
    QTest::newRow("mardi") << QDate(2026, 9, 10) << 0 << 30;
    QTest::newRow("mercredi avril") << QDate(2026, 4, 10) << 1 << 30;
    QTest::newRow("jeudi") << QDate(2026, 1, 10) << 2 << 31;
    QTest::newRow("vendredi") << QDate(2026, 5, 10) << 3 << 31;
    QTest::newRow("samedi") << QDate(2026, 8, 10) << 4 << 31;
    QTest::newRow("dimanche fevrier") << QDate(2026, 2, 10) << 5 << 28;
    QTest::newRow("fevrier bissextile") << QDate(2024, 2, 10) << 2 << 29;
  }
  void grille() {
    QFETCH(QDate, jour);
    QFETCH(int, decalage);
    QFETCH(int, jours);
    // Day 3 is planned only, day 4 done only and day 10 both. Each row of the table also selects
    // the 10th, so the selected day is a marked one.
    const JoursMarques marques{QStringLiteral(" 3 10 "), QStringLiteral(" 4 10 ")};
    const Grille g = DessinerCalendrier(jour, marques);
    QCOMPARE(g.decalage, decalage);
    QVERIFY(g.cellules[0].libelle.isEmpty());
    QCOMPARE(g.cellules[size_t(decalage + 1)].libelle, QStringLiteral("1"));
    QCOMPARE(g.cellules[size_t(decalage + jours)].libelle, QString::number(jours));
    // The cell after the last day is read only if it exists. The longest layout, 31 days from a
    // Monday, would end in cell 6 + 31 = 37.
    if (decalage + jours + 1 < GrilleMois::NbCellules)
      QVERIFY(g.cellules[size_t(decalage + jours + 1)].libelle.isEmpty());
    int remplies = 0;
    for (int i = 0; i < GrilleMois::NbCellules; ++i) {
      const GrilleMois::Cellule &c = g.cellules[size_t(i)];
      if (c.libelle.isEmpty()) {
        // Blank cells still carry a text colour: red in the Sunday column, the empty-cell grey
        // elsewhere.
        QCOMPARE(c.couleur, i % 7 == 6 ? GrilleMois::RougeDimanche() : GrilleMois::GrisVide());
        continue;
      }
      ++remplies;
      const QDate d = JourCellule(g, i);
      QCOMPARE(d.day(), c.libelle.toInt());
      QCOMPARE(c.fond, d == jour ? FondSelection() : GrilleMois::Blanc());
      // The tests are in order of priority: Sunday red wins over a planned mark, and a planned
      // mark over the ordinary grey. A day that is only done, like the 4th, keeps the grey unless
      // it is a Sunday and shows its mark by the bold type alone.
      const QColor attendue = d.dayOfWeek() == 7                   ? GrilleMois::RougeDimanche()
                              : JourListe(marques.prevus, d.day()) ? Noir()
                                                                   : GrilleMois::GrisJour();
      QCOMPARE(c.couleur, attendue);
      QCOMPARE(c.gras, d.day() == 3 || d.day() == 4 || d.day() == 10);
    }
    // Counting the filled cells catches a day drawn twice or a label left outside the month, which
    // the checks on single cells could miss.
    QCOMPARE(remplies, jours);
    QVERIFY(g.jourMarque);  // the 10th is listed
    QCOMPARE(g.legende, GrilleMois::Legende(jour));
    // Both a blank cell and an index past the grid give an invalid date, so a caller can test
    // isValid() instead of checking the index first.
    QVERIFY(!JourCellule(g, 0).isValid());
    QVERIFY(!JourCellule(g, 42).isValid());
    Grille s = g;
    // Works on a copy whose 10th is already selected. Cell decalage + 3 is the 3rd, and the loop
    // then shows that the old selection was cleared, since one cell alone may keep the selection
    // background.
    SelectionnerCellule(s, decalage + 3);
    for (int i = 0; i < GrilleMois::NbCellules; ++i)
      QCOMPARE(s.cellules[size_t(i)].fond,
               i == decalage + 3 ? FondSelection() : GrilleMois::Blanc());
  }

  // --- card rules -------------------------------------------------------------------------
  void genre_data() {
    // The rows pin the edges of the rule. "pas urgent" cancels the urgency only when some text
    // comes before it, so the same words at the very start still count as urgent. "urgent " is 7
    // characters: with 292 more the text has 299 and is urgent, with 293 more it has 300 and is
    // normal. The done mark wins over an urgent word, and needs its accents.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("genre");
    QTest::newRow("urgent") << "Rappeler URGENT" << int(Genre::Urgent);
    QTest::newRow("casse") << "c'est Urgent" << int(Genre::Urgent);
    QTest::newRow("important") << "dossier important" << int(Genre::Urgent);
    QTest::newRow("pas urgent") << "ce n'est pas urgent" << int(Genre::Normal);
    QTest::newRow("pas en tete") << "pas urgent" << int(Genre::Urgent);
    QTest::newRow("299") << "urgent " + QString(292, QLatin1Char('x')) << int(Genre::Urgent);
    QTest::newRow("300") << "urgent " + QString(293, QLatin1Char('x')) << int(Genre::Normal);
    QTest::newRow("fait") << "urgent\r\nTâche exécutée le 12/03/2026 par Paul"
                          << int(Genre::Realise);
    QTest::newRow("fait sans accents") << "tache executee" << int(Genre::Normal);
    QTest::newRow("normal") << "Visite" << int(Genre::Normal);
  }
  void genre() {
    QFETCH(QString, texte);
    QFETCH(int, genre);
    // The enum goes through int because QCOMPARE can print an int when the values differ.
    QCOMPARE(int(GenreTexte(texte)), genre);
  }

  void texteCarte_data() {
    // Each line kept ends with a line break, even the last. A colon is dropped but the blanks
    // around it stay, which gives "Objet  devis", and four blanks shrink to two, not one. The tag,
    // process and planning lines disappear whole, as do empty and one-character lines; if nothing
    // is left the text is empty, without a line break.
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("carte");
    QTest::newRow("simple") << "Visite"
                            << "Visite\r\n";
    QTest::newRow("deux points") << "Objet : devis"
                                 << "Objet  devis\r\n";
    QTest::newRow("blancs") << "a    b"
                            << "a  b\r\n";
    QTest::newRow("outlook") << "Visite\r\n(OTL4411)"
                             << "Visite\r\n";
    QTest::newRow("processus") << "Processus automatique (PRC3)\r\nAppeler"
                               << "Appeler\r\n";
    QTest::newRow("planification") << "Planification modifiée par Paul\r\nVisite"
                                   << "Visite\r\n";
    QTest::newRow("ligne courte") << "x\r\n\r\nVisite"
                                  << "Visite\r\n";
    QTest::newRow("rien") << "x"
                          << "";
  }
  void texteCarte() {
    QFETCH(QString, detail);
    QFETCH(QString, carte);
    QCOMPARE(TexteCarte(detail), carte);
  }

  void titre() {
    // The expected type comes from DeterminerTypeAction itself, so this checks how the title is
    // put together and does not break when the wording of a type changes.
    QCOMPARE(TitreCarte(QStringLiteral("Garage"), QStringLiteral("Appeler M. Durand")),
             QStringLiteral("Garage - ") +
                 ModEvenements::DeterminerTypeAction(QStringLiteral("Appeler M. Durand")));
    // Without a company the separator stays, so the title starts with " - ".
    QVERIFY(TitreCarte(QString(), QStringLiteral("Visite")).startsWith(QStringLiteral(" - ")));
    QVERIFY(TitreCarte(QStringLiteral("G"), QStringLiteral("Processus automatique"))
                .endsWith(QStringLiteral(" (Processus)")));
    // The two readers cut differently. SocieteDeTitre stops before the dash and keeps the blank,
    // and gives a null string for a two-letter name or for the recurring title. SocieteDeTache
    // keeps the dash and still answers " -" when there is no company.
    QCOMPARE(SocieteDeTitre(QStringLiteral("Garage - Divers")), QStringLiteral("Garage "));
    QVERIFY(SocieteDeTitre(QStringLiteral("Ga - Divers")).isNull());
    QVERIFY(SocieteDeTitre(TitreRecurrent()).isNull());
    QCOMPARE(SocieteDeTache(QStringLiteral("Garage Cen - Divers")), QStringLiteral("Garage Cen -"));
    QCOMPARE(SocieteDeTache(QStringLiteral(" - Divers")), QStringLiteral(" -"));
  }

  // --- first fill, recurring cards and counter -------------------------------------------
  void remplir_data() {
    // With one to five event cards a hidden slot separates them from the recurring card: one event
    // puts it in slot 2, five in slot 6. With none it takes slot 0, and with six it follows
    // directly in slot 5, as only five events are shown. The counter drops by 1080 a card, 3840
    // for one and 6000 for three, and stops at 8160 from five on; -1 skips that check.
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("r");
    QTest::addColumn<QString>("cartes");
    QTest::addColumn<int>("slotRecurrent");
    QTest::addColumn<int>("hautCompteur");
    QTest::newRow("aucune") << 0 << 0 << 0 << "900 - - - -" << 0 << -1;
    QTest::newRow("une") << 0 << 1 << 0 << "r1 - 900 - -" << 2 << 3840;
    QTest::newRow("ordre") << 1 << 1 << 1 << "u1 r1 d1 - 900" << 4 << 6000;
    QTest::newRow("cinq") << 0 << 5 << 0 << "r1 r2 r3 r4 r5" << 6 << 8160;
    QTest::newRow("six") << 0 << 6 << 0 << "r1 r2 r3 r4 r5" << 5 << 8160;
  }
  void remplir() {
    QFETCH(int, u);
    QFETCH(int, n);
    QFETCH(int, r);
    QFETCH(QString, cartes);
    QFETCH(int, slotRecurrent);
    QFETCH(int, hautCompteur);
    const QDate lundi(2026, 3, 16);
    // Weekly on Mondays, created on the 2nd; another user's and another weekday's give none.
    QList<Principale::Recurrent> rec = {
        recurrent(900, 7, 2, QDate(2026, 3, 2), Principale::FinRecurrenceOuverte(),
                  QStringLiteral("Réunion, chaque lundi")),
        recurrent(901, 7, 3, QDate(2026, 3, 2), Principale::FinRecurrenceOuverte(),
                  QStringLiteral("chaque mardi"))};
    rec << rec.first();
    // This record differs from the first in its number and its user only, so it is the user that
    // keeps it off the screen.
    rec.last().Num = 902;
    rec.last().Utilisateur = QStringLiteral("Marie");
    Cartes c;
    // The value returned is the first slot after the last card placed, so it is one past the
    // recurring card: 3 in the row "une", where that card is in slot 2.
    const int libre = c.Remplir(jour(u, n, r), rec, QStringLiteral("Paul"), lundi);
    QCOMPARE(montrees(c), cartes);
    QCOMPARE(libre, slotRecurrent + 1);
    const Cartes::Emplacement &e = c.emplacement(slotRecurrent);
    QVERIFY(e.visible);
    QCOMPARE(e.carte.Titre, TitreRecurrent());
    QCOMPARE(e.carte.Texte, QStringLiteral("Réunion, chaque lundi"));  // a comma gives a card
    QCOMPARE(e.carte.NumEvt, QStringLiteral("900"));
    QCOMPARE(CouleurGenre(e.carte.genre), Noir());
    for (int i = libre; i < NbCartes; ++i) QVERIFY(!c.emplacement(i).visible);
    // The total counts the day's own events and leaves the recurring card out, although that card
    // is on screen.
    QCOMPARE(c.total(), u + n + r);
    if (hautCompteur > 0) QCOMPARE(HautCompteur(c.total()), hautCompteur);
    // The counter has no text exactly when the day has no event of its own, even with a recurring
    // card shown.
    QCOMPARE(TexteCompteur(c.total(), c.realisees()).isEmpty(), c.total() == 0);
    // This also holds in the row "aucune", where the recurring card is alone: it counts as
    // something left to do.
    QVERIFY(c.aFaire());
  }

  void recurrents() {
    const QDate lundi(2026, 3, 16);
    const QString paul = QStringLiteral("Paul");
    // The series runs on Mondays from 2 to 23 March, both ends included. The dates refused just
    // outside are Mondays as well, so it is the limits and not the weekday that reject them.
    const auto r = recurrent(900, 7, 2, QDate(2026, 3, 2), QDate(2026, 3, 23), "x");
    QVERIFY(RecurrentLeJour(r, paul, lundi));
    QVERIFY(RecurrentLeJour(r, paul, QDate(2026, 3, 23)));   // its last day
    QVERIFY(!RecurrentLeJour(r, paul, QDate(2026, 3, 30)));  // after it
    QVERIFY(RecurrentLeJour(r, paul, QDate(2026, 3, 2)));    // its creation day
    QVERIFY(!RecurrentLeJour(r, paul, QDate(2026, 2, 23)));  // before it
    QVERIFY(!RecurrentLeJour(r, QStringLiteral("Marie"), lundi));
    QVERIFY(!RecurrentLeJour(r, paul, QDate(2026, 3, 17)));  // a Tuesday
    auto ouvert = r;
    ouvert.Fin = Principale::FinRecurrenceOuverte();
    QVERIFY(RecurrentLeJour(ouvert, paul, QDate(2040, 1, 2)));  // a Monday years later

    // On its own day, an event card shown already holds it: no second card.
    ActionsJour a;
    a.normales << carte(QStringLiteral("900"), Genre::Normal, QStringLiteral("7"));
    Cartes c;
    // The result is 2 although one card is shown, because the slot kept free after the events is
    // counted. A second card would have gone into slot 2 and given 3.
    QCOMPARE(c.Remplir(a, {r}, paul, lundi), 2);
    QVERIFY(!c.emplacement(1).visible);
    // Without company the card's empty number matches the record's -1.
    a.normales.first().NumSoc.clear();
    auto sans = r;
    sans.NumSoc = -1;
    // The same Cartes object is filled again, so each call has to replace what the one before left
    // in the slots.
    QCOMPARE(c.Remplir(a, {sans}, paul, lundi), 2);
    // Done only: nothing left to do that day.
    ActionsJour faits;
    faits.realisees << carte(QStringLiteral("5"), Genre::Realise);
    // No recurrence is passed here: a recurring card would itself count as work to do and hide the
    // effect of the done card.
    QCOMPARE(c.Remplir(faits, {}, paul, lundi), 2);
    QVERIFY(!c.aFaire());
    QCOMPARE(TexteCompteur(1, 1), QStringLiteral("0 / 1 action(s) restante(s)"));
    QCOMPARE(TexteCompteur(5, 2), QStringLiteral("3 / 5 action(s) restante(s)"));
  }

  // --- scrolling ----------------------------------------------------------------------------
  void defiler_data() {
    // suite[0] is the first fill and suite[k] the view after k moves. Each move shifts the cards
    // up by one and brings the next into slot 4, going round in the order urgent, normal, done:
    // with six cards, r6 enters first and then r1 again. With five or fewer there is nothing
    // hidden to bring in, so the view stays still.
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("r");
    QTest::addColumn<QStringList>("suite");
    QTest::newRow("cinq") << 0 << 5 << 0 << QStringList{"r1 r2 r3 r4 r5", "r1 r2 r3 r4 r5"};
    QTest::newRow("six normales") << 0 << 6 << 0
                                  << QStringList{"r1 r2 r3 r4 r5", "r2 r3 r4 r5 r6",
                                                 "r3 r4 r5 r6 r1", "r4 r5 r6 r1 r2",
                                                 "r5 r6 r1 r2 r3"};
    QTest::newRow("urgentes et faites")
        << 2 << 0 << 5 << QStringList{"u1 u2 d1 d2 d3", "u2 d1 d2 d3 d4", "d1 d2 d3 d4 d5",
                                      "d2 d3 d4 d5 u1", "d3 d4 d5 u1 u2", "d4 d5 u1 u2 d1"};
    QTest::newRow("urgentes et normales")
        << 3 << 3 << 0
        << QStringList{"u1 u2 u3 r1 r2", "u2 u3 r1 r2 r3", "u3 r1 r2 r3 u1", "r1 r2 r3 u1 u2"};
    QTest::newRow("urgentes seules")
        << 7 << 0 << 0
        << QStringList{"u1 u2 u3 u4 u5", "u2 u3 u4 u5 u6", "u3 u4 u5 u6 u7", "u4 u5 u6 u7 u1"};
  }
  void defiler() {
    QFETCH(int, u);
    QFETCH(int, n);
    QFETCH(int, r);
    QFETCH(QStringList, suite);
    Cartes c;
    c.Remplir(jour(u, n, r), {}, QStringLiteral("Paul"), QDate(2026, 3, 16));
    // The view is compared before the move, so the last Monter() of a row is made but not checked.
    for (int k = 0; k < suite.size(); ++k) {
      QCOMPARE(montrees(c), suite[k]);
      // Each card keeps its record's colour as it moves up.
      for (int i = 0; i < NbCartesEvenements; ++i) {
        // The kind has to travel with the card. If only the number and the text moved, a done card
        // reaching a slot that held an urgent one would keep the wrong colour.
        const CarteAction &a = c.emplacement(i).carte;
        QCOMPARE(a.genre, a.NumEvt.startsWith(QLatin1Char('u'))   ? Genre::Urgent
                          : a.NumEvt.startsWith(QLatin1Char('d')) ? Genre::Realise
                                                                  : Genre::Normal);
      }
      c.Monter();
    }
  }

  void defilerGardeRecurrents() {
    const QDate lundi(2026, 3, 16);
    Cartes c;
    const auto r = recurrent(900, 7, 2, QDate(2026, 3, 2), Principale::FinRecurrenceOuverte(), "x");
    // Six events leave the recurring card in slot 5, just below the five that turn. The move must
    // neither carry it along nor take it into the rotation.
    QCOMPARE(c.Remplir(jour(0, 6, 0), {r}, QStringLiteral("Paul"), lundi), 6);
    c.Monter();
    QCOMPARE(c.emplacement(5).carte.NumEvt, QStringLiteral("900"));
    QVERIFY(c.emplacement(5).visible);
    QCOMPARE(c.total(), 6);
  }

  // --- the undated-task frame ---------------------------------------------------------------
  void cadreTaches_data() {
    // The frame is 800 high plus 180 a task (980 for one, 1340 for three) and ends 100 above the
    // bottom of the window. It may not rise above 2820, so 200 tasks get 9600 - 2820 - 100 = 6680.
    // From first free slot 5 on, it is pushed under the cards and its height cut to 1280 if
    // larger; with slot 10 free its top is that of slot 9. No task means hidden.
    QTest::addColumn<int>("taches");
    QTest::addColumn<int>("premierLibre");
    QTest::addColumn<int>("haut");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<bool>("visible");
    const int H = 9600;
    QTest::newRow("aucune") << 0 << 0 << H - 800 - 100 << 800 << false;
    QTest::newRow("une") << 1 << 0 << H - 980 - 100 << 980 << true;
    QTest::newRow("trois sous deux cartes") << 3 << 3 << H - 1340 - 100 << 1340 << true;
    QTest::newRow("proche des cartes") << 3 << 4 << H - 1340 - 100 << 1340 << true;
    QTest::newRow("poussee sous les cartes") << 3 << 5 << HautCarte(5) << 1280 << true;
    QTest::newRow("plafonnee") << 200 << 0 << 2820 << H - 2820 - 100 << true;
    QTest::newRow("deux cents poussee") << 200 << 5 << HautCarte(5) << 1280 << true;
    QTest::newRow("dix cartes") << 1 << 10 << HautCarte(9) << 980 << true;
  }
  void cadreTaches() {
    QFETCH(int, taches);
    QFETCH(int, premierLibre);
    QFETCH(int, haut);
    QFETCH(int, hauteur);
    QFETCH(bool, visible);
    // Placing comes first and depends on the tasks alone; the push then corrects that frame for
    // the cards already on screen.
    const CadreTaches c = DecalerCadreTaches(PlacerCadreTaches(taches, 9600), premierLibre, 9600);
    QCOMPARE(c.haut, haut);
    QCOMPARE(c.hauteur, hauteur);
    QCOMPARE(c.visible, visible);
  }

  // --- on both engines ----------------------------------------------------------------------
  void mois_data() { Support::moteurs_data(); }
  void mois() {
    QFETCH(Support::Moteur, moteur);
    Banc banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    // Created before the days they are set for, events count as planned. The one on the 22nd is
    // created at its own time and is expected in neither list.
    const QDateTime avant = le(1, 3, 2026);
    banc.evenement(1, le(5, 3, 2026), avant, QStringLiteral("Visite"));
    banc.evenement(1, le(12, 3, 2026), avant, QStringLiteral("Appel"), QStringLiteral("Tous"));
    banc.evenement(1, le(12, 3, 2026, 15), avant, QStringLiteral("Encore"));
    banc.evenement(1, le(20, 3, 2026), avant,
                   QStringLiteral("Visite\r\nTâche exécutée le 20/03/2026 par Paul"));
    banc.evenement(1, le(21, 3, 2026), avant, QStringLiteral("Marie"), QStringLiteral("Marie"));
    banc.evenement(1, le(22, 3, 2026), le(22, 3, 2026), QStringLiteral("Historique"));
    banc.evenement(1, le(1, 4, 2026, 0), avant, QStringLiteral("Avril"));
    // Its Tuesdays within the limits are 10, 17 and 24 March, the last being the end day itself.
    const QList<Principale::Recurrent> rec = {recurrent(
        900, 7, 3, QDate(2026, 3, 9), QDate(2026, 3, 24), QStringLiteral("chaque mardi"))};
    // Both flags start with the opposite of what is expected, so the check fails if the call
    // leaves one of them unset.
    bool cache = true, ok = false;
    JoursMarques j =
        ChargerJoursMarques(QStringLiteral("Paul"), QDate(2026, 3, 16), false, rec, &cache, &ok);
    QVERIFY(ok && !cache);
    // Recurring days follow the event days without being sorted in, so 10 comes after 12. The two
    // events on the 12th give one entry.
    QCOMPARE(j.prevus, QStringLiteral(" 5 12 10 17 24 "));
    QCOMPARE(j.realises, QStringLiteral(" 20 "));
    const QString fichier = FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 3, 1));
    QCOMPARE(Systeme::LireFichier(fichier), j.prevus + QStringLiteral("\r\n") + j.realises);

    // The cache wins over the base until it is deleted.
    banc.evenement(1, le(25, 3, 2026), avant, QStringLiteral("Nouveau"));
    // Another day of the same month finds the same cache, as the key holds the month and not the
    // day asked for.
    j = ChargerJoursMarques(QStringLiteral("Paul"), QDate(2026, 3, 3), false, rec, &cache);
    QVERIFY(cache);
    QVERIFY(!JourListe(j.prevus, 25));
    QVERIFY(QFile::remove(fichier));
    // Fast mode: no done day.
    j = ChargerJoursMarques(QStringLiteral("Paul"), QDate(2026, 3, 3), true, {}, &cache);
    // No recurrence is passed this time, so the 10th, 17th and 24th go away, while the event added
    // on the 25th now shows.
    QVERIFY(!cache);
    QCOMPARE(j.prevus, QStringLiteral(" 5 12 25 "));
    QCOMPARE(j.realises, QStringLiteral(" "));

    // The file is keyed by user and base, and by what the user may see: marks read before an
    // administrator changed his service or his rights 12 and 15 to 17 are not read after.
    QVERIFY(FichierCacheCal(QStringLiteral("Marie"), QDate(2026, 3, 1)) != fichier);
    {
      const QString droits = principale().Droits;
      principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;");
      const QString libre = FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 3, 1));
      principale().Droits = QStringLiteral("1;").repeated(18);
      QVERIFY(FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 3, 1)) != libre);
      // The rights are put back before the service is changed, so the next difference in the name
      // can come from the service alone.
      principale().Droits = droits;
      QVERIFY(Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES")));
      QVERIFY(FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 3, 1)) != fichier);
      QVERIFY(Parametres::FixerValeur(QStringLiteral("MonService"), QString()));
      // With the service cleared, the first name returns: it depends on the present values only,
      // so a cache written earlier is found again.
      QCOMPARE(FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 3, 1)), fichier);
    }
    // The path is what tells one base from another for this engine, hence the check on it alone.
    // It is restored before the comparison, since a failing QVERIFY leaves the function at once.
    if (moteur == Support::Moteur::SQLite) {
      const QString chemin = principale().Chemin;
      principale().Chemin = chemin + QStringLiteral("-autre");
      const QString autreBase = FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 3, 1));
      principale().Chemin = chemin;
      QVERIFY(autreBase != fichier);
    }
    QCOMPARE(QFileInfo(fichier).absolutePath(),
             QFileInfo(banc.env.dossierTemp()).absoluteFilePath());

    // An empty or one-line cache file.
    Systeme::EcrireFichier(fichier, QStringLiteral(" 3 "), 0);
    // A cache without a second line is accepted, and the done days must be emptied rather than
    // keep the blank left by the previous load.
    QVERIFY(LireCache(fichier, &j));
    QCOMPARE(j.prevus, QStringLiteral(" 3 "));
    QCOMPARE(j.realises, QString());
  }

  // December's rebuild reads up to the first of January and no further.
  void decembre_data() { Support::moteurs_data(); }
  void decembre() {
    QFETCH(Support::Moteur, moteur);
    Banc banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    // The four events sit on either side of both limits: 23:00 on 30 November and midnight on 1
    // January stay out, midnight on 1 December and the last second of the 31st are in. The upper
    // limit falls in the next year.
    const QDateTime avant = le(1, 3, 2026);
    banc.evenement(1, le(30, 11, 2026, 23), avant, QStringLiteral("Novembre"));
    banc.evenement(1, le(1, 12, 2026, 0), avant, QStringLiteral("Premier"));
    banc.evenement(1, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), avant,
                   QStringLiteral("Dernier"));
    banc.evenement(1, le(1, 1, 2027, 0), avant, QStringLiteral("Janvier"));
    const JoursMarques j =
        ChargerJoursMarques(QStringLiteral("Paul"), QDate(2026, 12, 15), false, {});
    QCOMPARE(j.prevus, QStringLiteral(" 1 31 "));
  }

  void etatJour_data() { Support::moteurs_data(); }
  void etatJour() {
    QFETCH(Support::Moteur, moteur);
    Banc banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const QDateTime avant = le(1, 3, 2026);
    // The number is kept because the same row is changed to done further down.
    const qint64 n = banc.evenement(1, le(7, 4, 2026), avant, QStringLiteral("Visite"));
    banc.evenement(1, le(8, 4, 2026), avant, QStringLiteral("Tous"), QStringLiteral("Tous"));
    EtatJour e;
    QVERIFY(LireEtatJour(QStringLiteral("Paul"), QDate(2026, 4, 7), {}, &e));
    QVERIFY(e.prevu && !e.realise);
    JoursMarques j{QStringLiteral(" 5 12 "), QStringLiteral(" ")};
    // The day is added in the two-digit form, after the existing ones, without rebuilding the
    // month.
    j = AppliquerEtatJour(j, 7, e, false);
    QCOMPARE(j.prevus, QStringLiteral(" 5 12  07 "));
    // Done since: the 7th leaves the planned days for the done ones.
    Sql::modifier(QStringLiteral("Evenements"),
                  {{QStringLiteral("Detail"), QStringLiteral("Visite Tâche exécutée")}},
                  Filtre(QStringLiteral("Num = ?"), {n}));
    QVERIFY(LireEtatJour(QStringLiteral("Paul"), QDate(2026, 4, 7), {}, &e));
    QVERIFY(!e.prevu && e.realise);
    j = AppliquerEtatJour(j, 7, e, false);
    // The 7th was stored as " 07 ", so this also shows that the update removes that form.
    QVERIFY(!JourListe(j.prevus, 7));
    QVERIFY(JourListe(j.realises, 7));
    // With the last argument true the done day is not listed, in line with the fast loading
    // checked in mois().
    QVERIFY(!JourListe(AppliquerEtatJour(j, 7, e, true).realises, 7));
    // A row of "Tous" marks the day too.
    QVERIFY(LireEtatJour(QStringLiteral("Paul"), QDate(2026, 4, 8), {}, &e));
    QVERIFY(e.prevu);
  }

  void actionsJour_data() { Support::moteurs_data(); }
  void actionsJour() {
    QFETCH(Support::Moteur, moteur);
    Banc banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 garage = societe(QStringLiteral("Garage"));
    const QDateTime avant = le(1, 3, 2026);
    // Both urgent and done: it has to land in the done list only, which the sizes checked below
    // confirm.
    const qint64 fait = banc.evenement(garage, le(16, 3, 2026, 8), avant,
                                       QStringLiteral("Urgent\r\nTâche exécutée le 16/03/2026"));
    const qint64 normal =
        banc.evenement(garage, le(16, 3, 2026, 9), avant, QStringLiteral("Visite"));
    const qint64 urgent =
        banc.evenement(garage, le(16, 3, 2026, 17), avant, QStringLiteral("Rappeler URGENT"));
    const qint64 tous = banc.evenement(0, le(16, 3, 2026, 10), avant, QStringLiteral("Réunion"),
                                       QStringLiteral("Tous"));
    // No company has this number. The card must still appear, with an empty name in its title and
    // its number kept, so an unmatched company may not drop the event.
    const qint64 absente =
        banc.evenement(4242, le(16, 3, 2026, 11), avant, QStringLiteral("Appel"));
    banc.evenement(garage, le(16, 3, 2026, 12), avant, QStringLiteral("Marie"),
                   QStringLiteral("Marie"));
    banc.evenement(garage, le(16, 3, 2026, 13), le(16, 3, 2026, 13), QStringLiteral("Journal"));
    banc.evenement(garage, le(17, 3, 2026, 0), avant, QStringLiteral("Demain"));
    bool ok = false;
    const ActionsJour a = LireActionsJour(QStringLiteral("Paul"), QDate(2026, 3, 16), &ok);
    QVERIFY(ok);
    QCOMPARE(a.urgentes.size(), 1);
    QCOMPARE(a.urgentes[0].NumEvt, QString::number(urgent));
    QCOMPARE(a.urgentes[0].Titre,
             QStringLiteral("Garage - ") +
                 ModEvenements::DeterminerTypeAction(QStringLiteral("Rappeler URGENT")));
    // The normal cards come at 9, 10 and 11 o'clock, which is also the order in which they were
    // added. The urgent one at 17:00 is absent, as it has its own list.
    QCOMPARE(a.normales.size(), 3);
    QCOMPARE(a.normales[0].NumEvt, QString::number(normal));
    QCOMPARE(a.normales[1].NumEvt, QString::number(tous));
    QVERIFY(a.normales[1].Titre.startsWith(QStringLiteral(" - ")));
    QCOMPARE(a.normales[2].NumEvt, QString::number(absente));
    QVERIFY(a.normales[2].Titre.startsWith(QStringLiteral(" - ")));
    QCOMPARE(a.normales[2].NumSoc, QStringLiteral("4242"));
    QCOMPARE(a.realisees.size(), 1);
    QCOMPARE(a.realisees[0].NumEvt, QString::number(fait));
  }

  void taches_data() { Support::moteurs_data(); }
  void taches() {
    QFETCH(Support::Moteur, moteur);
    Banc banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    // The export hands its file to this link to be opened. Replacing it keeps the test from
    // starting a program; Delier() at the end removes it so that later tests do not inherit it.
    LiensFenetre::liens().ouvrirFichier = [](const QString &) { return true; };
    const qint64 garage = societe(QStringLiteral("Garage Central Automobiles"));
    const qint64 particulier =
        societe(QStringLiteral("PARTICULIER Durand"), QStringLiteral("Jean-Baptiste Durand"));
    const QDateTime maintenant = Horloge::maintenant();
    // Undated tasks are stored with this fixed date, so LireTaches() can only tell their age from
    // the creation date, which the rows below vary.
    const QDateTime tache(QDate(2030, 1, 1), QTime(0, 0));
    const qint64 t1 =
        banc.evenement(garage, tache, maintenant.addDays(-3), QStringLiteral("Devis"));
    const qint64 t2 =
        banc.evenement(particulier, tache, maintenant.addDays(-89), QStringLiteral("Appeler"));
    const qint64 t3 = banc.evenement(0, tache, maintenant.addDays(-1), QStringLiteral("Classer"));
    banc.evenement(garage, tache, maintenant.addDays(-91), QStringLiteral("Vieille"));
    banc.evenement(garage, tache, maintenant.addDays(-2), QStringLiteral("x TÂCHE EXÉCUTÉE y"));
    banc.evenement(garage, tache, maintenant.addDays(-2), QStringLiteral("Tous"),
                   QStringLiteral("Tous"));
    bool ok = false;
    const QList<Tache> t = LireTaches(QStringLiteral("Paul"), maintenant, &ok);
    QVERIFY(ok);
    // Kept are the tasks created 3, 89 and 1 days ago. The 91-day one is too old, the done one is
    // recognised in capitals too, and a task for "Tous" is left out here, although such events do
    // appear among a day's cards.
    QCOMPARE(t.size(), 3);
    QCOMPARE(t[0].Num, t1);
    // The company name is cut to ten characters, "Garage Cen".
    QCOMPARE(t[0].Texte, QStringLiteral("Garage Cen - ") +
                             ModEvenements::DeterminerTypeAction(QStringLiteral("Devis")));
    QCOMPARE(t[1].Num, t2);
    // For a company whose name starts with PARTICULIER the contact's name is used instead, cut to
    // the same ten characters.
    QCOMPARE(t[1].Texte, QStringLiteral("Jean-Bapti - ") +
                             ModEvenements::DeterminerTypeAction(QStringLiteral("Appeler")));
    QCOMPARE(t[2].Num, t3);
    QVERIFY(t[2].Texte.startsWith(QStringLiteral(" - ")));

    // "Liste des tâches": the tasks with a company, not done, bound values.
    const QString csv = ExporterTaches(QStringLiteral("Paul"), maintenant).valeur;
    QVERIFY(!csv.isEmpty());
    const QString texte = Systeme::LireFichier(csv);
    QVERIFY(texte.contains(QStringLiteral("Devis")));
    QVERIFY(texte.contains(QStringLiteral("Appeler")));
    QVERIFY(!texte.contains(QStringLiteral("Classer")));  // no company
    QVERIFY(!texte.contains(QStringLiteral("Vieille")));
    QVERIFY(!texte.contains(QStringLiteral("EXÉCUTÉE")));
    LiensFenetre::Delier();
  }

  void exportJour_data() { Support::moteurs_data(); }
  void exportJour() {
    QFETCH(Support::Moteur, moteur);
    Banc banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    // Same replacement as in taches(), so the exported file is read here and not opened in a
    // program.
    LiensFenetre::liens().ouvrirFichier = [](const QString &) { return true; };
    const qint64 garage = societe(QStringLiteral("Garage"));
    const QDateTime avant = le(1, 3, 2026);
    banc.evenement(garage, le(16, 3, 2026, 9), avant, QStringLiteral("Visite du matin"));
    banc.evenement(garage, le(16, 3, 2026, 23), avant, QStringLiteral("Tard"),
                   QStringLiteral("Tous"));
    banc.evenement(garage, le(17, 3, 2026, 0), avant, QStringLiteral("Lendemain"));
    banc.evenement(garage, le(16, 3, 2026, 10), avant, QStringLiteral("Marie"),
                   QStringLiteral("Marie"));
    // The day runs up to midnight: the event at 23:00 for "Tous" is in, the one at 0:00 on the
    // 17th is out.
    const QString csv = ExporterJour(QStringLiteral("Paul"), QDate(2026, 3, 16)).valeur;
    QVERIFY(!csv.isEmpty());
    const QString texte = Systeme::LireFichier(csv);
    QVERIFY(texte.contains(QStringLiteral("Visite du matin")));
    QVERIFY(texte.contains(QStringLiteral("Tard")));
    QVERIFY(!texte.contains(QStringLiteral("Lendemain")));
    // The semicolon makes the search match a field of the export and not just the name somewhere
    // in the text.
    QVERIFY(!texte.contains(QStringLiteral("Marie;")));
    QVERIFY(texte.indexOf(QStringLiteral("Visite")) < texte.indexOf(QStringLiteral("Tard")));
    LiensFenetre::Delier();
  }
};

// Supplies main(). The class is declared in a .cpp file, so the generated .moc has to be included
// after it or its meta-object would be missing at link time.
QTEST_MAIN(TstListeActions)
#include "tst_listeactions.moc"

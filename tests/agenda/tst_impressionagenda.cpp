// The agenda's print page: the week table (half-hour rows, weekend and busy cells, two
// entries in one cell, the label of an entry without company), the month table (first row's
// blank cells, every day of the month), the planning table (dates without time, the first
// empty entry ends it), the values escaped, the page's file and its two alternates, and the
// message when no page can be written.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "agenda/impressionagenda.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "support/environnement.h"

using namespace ImpressionAgenda;

namespace {

// Builds small hand-made views, passes them to the page-building functions and compares the
// returned HTML with exact text, so a changed space, attribute or letter case in the markup fails
// a test. The helpers above the class make the sample data and cut a table into rows and cells.
// The table tests work on strings alone, while the last test writes pages in the temporary folder
// that the environment object provides. That test runs as one sequence, each step relying on the
// files and folders left by the step before.
EntreeGrille entree(const QString &societe, const QString &type, const QString &titre = QString()) {
  EntreeGrille e;
  e.Societe = societe;
  e.Type = type;
  e.Titre = titre;
  e.Num = 1;
  return e;
}

// The base view the tests start from, adjusting fields as needed. Its dates are fixed, so the day
// headings and the date in the page's foot do not depend on the day the tests run. The user name
// holds angle brackets on purpose: the page test expects them escaped.
Vue vueSemaine() {
  Vue v;
  v.modeVue = 0;
  v.titre = QStringLiteral("Semaine du 13 déc. au 19 déc. 2010");
  const QStringList noms{QStringLiteral("Lundi"),    QStringLiteral("Mardi"),
                         QStringLiteral("Mercredi"), QStringLiteral("Jeudi"),
                         QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                         QStringLiteral("Dimanche")};
  for (int d = 0; d < 7; ++d) {
    v.jours[size_t(d)] = noms.at(d);
    v.dates[size_t(d)] = QStringLiteral("%1 décembre").arg(13 + d);
  }
  v.utilisateur = QStringLiteral("Paul <admin>");
  v.aujourdhui = QDate(2010, 12, 15);
  return v;
}

// The rows of a table (its lines after the table tag and the head row).
QStringList rangs(const QString &table) {
  // Works only while the table and head row take one line each and each body row takes one more.
  // The table functions return no closing table tag and no final line break; either would add an
  // element or text and upset the row counts and cell comparisons.
  return table.split(QLatin1Char('\n')).mid(2);
}

// The cells of a week row, each from its opening tag.
QStringList cellules(const QString &rang) {
  // The split is case-sensitive: day cells open with an upper-case TD, the time cell with a
  // lower-case one. The time cell therefore stays in the first piece, which is dropped, leaving
  // seven pieces indexed by day, 0 for Monday.
  QStringList r = rang.split(QStringLiteral("<TD"));
  r.removeFirst();
  return r;
}

}  // namespace

class TstImpressionAgenda : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // Qt Test calls this before each test function and again before each data row, so no row sees
  // the environment of the previous one.
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  void semaineVide() {
    const QString t = TableSemaine(vueSemaine());
    QVERIFY(
        t.startsWith(QStringLiteral("<table border=1 bordercolor=#C0C0C0 width=100%>\n"
                                    "<tr BGCOLOR=#E0E0E0><td align=center width=8%><FONT "
                                    "SIZE=2>Jours/Heures</td><td align=center width=14%><FONT "
                                    "SIZE=2><b>Lundi</b><br>13 décembre</td>")));
    QVERIFY(
        t.contains(QStringLiteral("<td align=center width=10%><FONT SIZE=2><b>Dimanche</b><br>"
                                  "19 décembre</td></tr>\n")));
    const QStringList r = rangs(t);
    // Half-hour rows from 08:00 to 19:00, both included: 11 hours give 22 rows, and the 19:00 row
    // makes 23.
    QCOMPARE(r.size(), 23);
    QVERIFY(r.first().startsWith(QStringLiteral("<tr bgcolor=#EEEEEE><td>08:00</td>")));
    QVERIFY(r.at(1).startsWith(QStringLiteral("<tr><td>08:30</td>")));
    QVERIFY(r.last().startsWith(QStringLiteral("<tr bgcolor=#EEEEEE><td>19:00</td>")));
    for (const QString &rang : r) {
      const QStringList c = cellules(rang);
      QCOMPARE(c.size(), 7);
      // Days 5 and 6 carry the weekend colour even when empty. The last piece also holds the end
      // of the row, since the split cuts only at opening tags.
      for (int d = 0; d < 7; ++d)
        QCOMPARE(c.at(d), d < 5 ? QStringLiteral("><FONT SIZE=1></td>")
                                : QStringLiteral(" bgcolor=#eeeeee><FONT SIZE=1></td>") +
                                      (d == 6 ? QStringLiteral("</tr>") : QString()));
    }
  }

  // Which cell an entry prints in, how the cell opens and what it says.
  void semaineEntrees_data() {
    QTest::addColumn<int>("jour");
    QTest::addColumn<QList<int>>("entrees");   // slots holding an entry
    // Slots are quarters of an hour counted from 08:00, and a row prints two of them, so the row
    // is the slot divided by two: slot 1 (08:15) falls in row 0, slots 6 and 7 in row 3 (09:30),
    // slot 44 in row 22 (19:00).
    QTest::addColumn<QList<int>>("couverts");  // slots covered
    QTest::addColumn<int>("rang");
    QTest::addColumn<QString>("cellule");
    const QString gris = QStringLiteral(" bgcolor=#D0D0D0><FONT SIZE=1>");
    QTest::newRow("15 minutes at 08:15")
        << 0 << QList<int>{1} << QList<int>{} << 0 << gris + "DUPONT<br>Réunion</td>";
    QTest::newRow("30 minutes at 08:00")
        << 1 << QList<int>{0} << QList<int>{1} << 0 << gris + "DUPONT<br>Réunion</td>";
    QTest::newRow("two in one half hour") << 2 << QList<int>{6, 7} << QList<int>{} << 3
                                          << gris + "DUPONT<br>Réunion<br>DUPONT<br>Réunion</td>";
    QTest::newRow("covered only: not grey")
        << 3 << QList<int>{} << QList<int>{4} << 2 << "><FONT SIZE=1></td>";
    // The busy grey replaces the weekend colour instead of being added to it.
    QTest::newRow("Saturday busy")
        << 5 << QList<int>{44} << QList<int>{} << 22 << gris + "DUPONT<br>Réunion</td>";
  }
  void semaineEntrees() {
    QFETCH(int, jour);
    QFETCH(QList<int>, entrees);
    QFETCH(QList<int>, couverts);
    QFETCH(int, rang);
    QFETCH(QString, cellule);
    Vue v = vueSemaine();
    for (int q : entrees)
      v.grille.ecrireEntree(jour, q, entree(QStringLiteral("DUPONT"), QStringLiteral("Réunion")));
    for (int q : couverts) v.grille.couvrir(jour, q);
    const QStringList r = rangs(TableSemaine(v));
    QString c = cellules(r.at(rang)).at(jour);
    // Only Sunday's piece ends with the row's closing tag; removing it lets one expected text
    // serve whatever the day.
    c.remove(QStringLiteral("</tr>"));
    QCOMPARE(c, cellule);
  }

  void libelle() {
    // Without company: the first 30 characters of the title; "PARTICULIER " removed;
    // everything escaped.
    QCOMPARE(LibelleEntree(entree(QString(), QStringLiteral("Divers"),
                                  QStringLiteral("Appeler le cabinet Martin & associés demain"))),
             QStringLiteral("Appeler le cabinet Martin &amp; as<br>Divers"));
    QCOMPARE(LibelleEntree(entree(QStringLiteral("PARTICULIER Jean <Roux>"),
                                  QStringLiteral("Bon de commande / Devis"))),
             QStringLiteral("Jean &lt;Roux&gt;<br>Bon de commande / Devis"));
    QCOMPARE(LibelleEntree(entree(QString(), QStringLiteral("Divers"), QStringLiteral("\r\nNote"))),
             QStringLiteral("Note<br>Divers"));
  }

  // The month: the first row's blank cells, then every day of the month once.
  void mois_data() {
    QTest::addColumn<QDate>("jour");
    // Blank cells before day 1 in a week starting on Monday. Only the month of the date matters:
    // 20 March 2011 gives 1 because 1 March is a Tuesday.
    QTest::addColumn<int>("blancs");
    QTest::newRow("March 2011 (Tuesday)") << QDate(2011, 3, 20) << 1;
    QTest::newRow("November 2010 (Monday)") << QDate(2010, 11, 30) << 0;
    QTest::newRow("August 2010 (Sunday)") << QDate(2010, 8, 1) << 6;
  }
  void mois() {
    QFETCH(QDate, jour);
    QFETCH(int, blancs);
    Vue v = vueSemaine();
    v.modeVue = 1;
    v.jourConsulte = jour;
    v.resumes = QStringList(200);
    // Index 0 is day 1. The summary is given already escaped and must come out unchanged; escaping
    // it again would print the ampersand's code.
    v.resumes[0] = QStringLiteral("DUPONT &amp; FILS<br>");
    const QString t = TableMois(v);
    QVERIFY(
        t.contains(QStringLiteral("<tr BGCOLOR=#E0E0E0><td align=center width=14%><FONT "
                                  "SIZE=2><b>Lundi</b></td>")));
    const QStringList r = rangs(t);
    // Six rows whatever the month, even November 2010, whose 30 days starting on a Monday would
    // fit in five.
    QCOMPARE(r.size(), 6);
    QVERIFY(r.first().startsWith(QStringLiteral("<tr>") +
                                 QStringLiteral("<td></td>").repeated(blancs) +
                                 QStringLiteral("<td valign=top>1</font><table width=100%><tr "
                                                "bgcolor=#D0D0D0><font size=1>DUPONT &amp; FILS<br>"
                                                "</font></tr></table></td>")));
    for (int d = 1; d <= jour.daysInMonth(); ++d)
      QCOMPARE(t.count(QStringLiteral("<td valign=top>%1</font>").arg(d)), 1);
    QCOMPARE(t.count(QStringLiteral("<td valign=top>")), jour.daysInMonth());
    // Days with an empty summary get filler lines instead of the inner table; here that is each
    // day but the first.
    QCOMPARE(t.count(QStringLiteral("<br>&nbsp;<br>&nbsp;<br>&nbsp;</td>")),
             jour.daysInMonth() - 1);
    // Six rows of seven make 42 cells. March 2011 leaves 11 blank: 1 before day 1 and 10 after day
    // 31.
    QCOMPARE(t.count(QStringLiteral("<td></td>")), 42 - jour.daysInMonth());
  }

  void planning() {
    Vue v = vueSemaine();
    v.modeVue = 2;
    // Fields are separated by semicolons: company, start, end, number. The printed row puts the
    // number second, before the two dates. The line after the empty entry is well formed, so its
    // absence shows that the walk stopped there.
    v.lignesPlanning =
        QStringList{QStringLiteral("DUPONT & FILS;08/03/2026 09:00:00;11/03/2026 09:00:00;3"),
                    QStringLiteral("Roux;10/03/2026;11/03/2026;1"), QString(),
                    QStringLiteral("Après le vide;10/03/2026;11/03/2026;1")};
    const QStringList r = rangs(TablePlanning(v));
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.first(), QStringLiteral("<tr><td width=14%><FONT SIZE=2>DUPONT &amp; FILS</td><td "
                                       "width=14%><FONT SIZE=2>3</td><td width=14%><FONT "
                                       "SIZE=2>08/03/2026</td><td width=14%><FONT "
                                       "SIZE=2>11/03/2026</td></tr>"));
    QVERIFY(TablePlanning(v).contains(QStringLiteral("<b>Date fin</b></td></tr>")));
    // At most 200 rows.
    v.lignesPlanning = QStringList(250, QStringLiteral("A;10/03/2026;11/03/2026;1"));
    QCOMPARE(rangs(TablePlanning(v)).size(), 200);
  }

  void page() {
    Vue v = vueSemaine();
    v.titre = QStringLiteral("Semaine <b>");
    const QString p = Page(v);
    QVERIFY(
        p.startsWith(QStringLiteral("<html>\n<head><meta charset=\"utf-8\"></head>\n"
                                    "<font face='Arial' size=5><b>Calendrier - Semaine "
                                    "&lt;b&gt;</b><hr>\n<table")));
    // The closing table tag comes from Page, as the table functions leave it out.
    QVERIFY(
        p.endsWith(QStringLiteral("</table>\n<hr><font face='Arial' size=1>Édité le 15/12/2010 "
                                  "depuis Tamsrow par Paul &lt;admin&gt;</FONT></html>")));
  }

  // The file: Quelvar.html, or the next name when the previous one cannot be removed.
  void fichier() {
    const QString dossier = Plateforme::DossierTemp();
    // Checks that the folder lies inside the test's own environment before anything is written or
    // removed there.
    QVERIFY(dossier.startsWith(m_env->dossierTemp()));
    QCOMPARE(ChoisirFichier(dossier), dossier + QStringLiteral("/Quelvar.html"));
    const QString chemin = EcrirePage(vueSemaine());
    QCOMPARE(chemin, dossier + QStringLiteral("/Quelvar.html"));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Édité le 15/12/2010")));
    // Closed before the next steps remove the file, because Windows refuses to delete a file that
    // is open.
    f.close();
    // An existing page is replaced.
    QCOMPARE(ChoisirFichier(dossier), dossier + QStringLiteral("/Quelvar.html"));
    // A name that cannot be removed (a folder there) moves to the next.
    QFile::remove(chemin);
    // The inner folder x keeps Quelvar.html from being empty, so it can be removed neither as a
    // file nor as an empty folder.
    QVERIFY(QDir(dossier).mkpath(QStringLiteral("Quelvar.html/x")));
    QCOMPARE(ChoisirFichier(dossier), dossier + QStringLiteral("/Quelvar2.html"));
    QVERIFY(QDir(dossier).mkpath(QStringLiteral("Quelvar2.html/x")));
    QCOMPARE(EcrirePage(vueSemaine()), dossier + QStringLiteral("/Quelvar3.html"));
    // None left: nothing written and the user told.
    QVERIFY(QFile::remove(dossier + QStringLiteral("/Quelvar3.html")));
    QVERIFY(QDir(dossier).mkpath(QStringLiteral("Quelvar3.html/x")));
    // Must exist before Imprimer is called, as it records the message shown. Comparing the whole
    // list also checks that the user is told only once.
    Systeme::RepondeurEnregistreur repondeur;
    QCOMPARE(Imprimer(vueSemaine()), QString());
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral("Problème durant la constitution du fichier à imprimer")});
  }
};

// Generates the program's main function. The moc include after it is needed because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_MAIN(TstImpressionAgenda)
#include "tst_impressionagenda.moc"

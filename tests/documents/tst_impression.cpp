// The print service on a seeded base of each engine: the service restriction of list prints,
// the list print's page (kinds, totals, groups, chart, filters, errors) and the pages of the
// recruitment situation, the event sheet, the agenda and the company file.
#include <QtTest>

#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "events/analysetexte.h"
#include "semisimpression.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using Support::Moteur;
using namespace ModImpression;

namespace {

// The match is literal and case-sensitive, so a fragment must repeat the page's markup exactly:
// "<TD>" and "<td>" count as different text, and so do one space and two.
int compter(const QString &page, const QString &morceau) {
  return int(page.count(morceau));
}

// The rows keep the order of the result, so comparing this list with the expected one also checks
// the ORDER BY. value(0) gives an invalid variant for a row without cells, which becomes an empty
// string instead of an out-of-range access.
QStringList premiereColonne(const Tableau &t) {
  QStringList r;
  for (const QVariantList &l : t.lignes) r << l.value(0).toString();
  return r;
}

// Builds a result in memory, so the page tests can choose their exact rows without a database. The
// braces fill the members by position: columns, rows, then an empty string. A change in the member
// order of Tableau has to be followed here.
Tableau tableau(const QList<Colonne> &colonnes, const QList<QVariantList> &lignes) {
  return Tableau{colonnes, lignes, QString()};
}

const QString kFooterJour = QStringLiteral("Édité le  16/03/2026");

}  // namespace

// The two bases are seeded once and then shared by the tests, which Qt Test runs in the order they
// are declared. A row left behind is therefore seen by the tests that follow. evenement deletes
// the event it adds, while dossierSociete keeps its rows and is declared last; a new test that
// counts seeded events or amounts belongs before it.
class TstImpression : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Both bases exist from initTestCase to cleanupTestCase, and utiliser picks one of them. They
  // are declared after m_env, so even without cleanupTestCase they would be destroyed before it.
  std::unique_ptr<Support::BaseDeTest> m_sqlite, m_maria;

  // Switches the whole program to one engine: the current connection, the base's folder and the
  // user name are global state, so a test that reads data calls this before anything else. The
  // tests on in-memory tables skip it and work with what principale() already holds;
  // compteParStatut still expects "Paul" in its footer.
  void utiliser(Moteur m) {
    Support::BaseDeTest &b = m == Moteur::SQLite ? *m_sqlite : *m_maria;
    Fonctionnel::UtiliserConnexion(b.nomConnexion());
    principale().Chemin = b.dossier();
    principale().Utilisateur = QStringLiteral("Paul");
  }

 private slots:
  // The environment comes first, then each base is built and seeded before the next one is built.
  // semer is given no base or connection, so this pairing decides where the rows go: building both
  // bases first and seeding afterwards would break it. A failure here makes Qt Test skip all the
  // test functions, so none runs on a half-filled base.
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    QString erreur;
    m_sqlite = std::make_unique<Support::BaseDeTest>(Moteur::SQLite);
    QVERIFY2(m_sqlite->ouverte(), m_sqlite->erreur());
    QVERIFY2(SemisImpression::semer(&erreur), qPrintable(erreur));
    m_maria = std::make_unique<Support::BaseDeTest>(Moteur::MariaDB);
    QVERIFY2(m_maria->ouverte(), m_maria->erreur());
    QVERIFY2(SemisImpression::semer(&erreur), qPrintable(erreur));
  }

  // Releases in the reverse order of initTestCase, so that both bases are gone before the
  // environment they were built in.
  void cleanupTestCase() {
    m_maria.reset();
    m_sqlite.reset();
    m_env.reset();
  }

  // --- service restriction ---------------------------------------------------------------

  void restriction_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("attendu");
    // The statements are plain C strings to keep the table short. Some hold accented text, which
    // is why the rows below convert them with fromUtf8.
    struct Cas {
      const char *nom, *sql;
      QVariantList valeurs;
      const char *service;
      QStringList attendu;
    };
    // The cases vary where the restriction has to be inserted: after an existing WHERE, before
    // ORDER BY or GROUP BY, before a final semicolon, around an OR, and beside a subquery. For the
    // CLIENT companies, VENTE gives two names, and an empty service gives three because "Orphée"
    // comes back. Bound values must keep their positions: "x" belongs to the selected column and
    // "CLIENT" to the WHERE. The subquery case binds the text "?", which must stay a value and not
    // be taken for a placeholder.
    const QList<Cas> cas = {
        // A company without owner (null) is everyone's, as in every list.
        {"where",
         "SELECT RaisonSociale FROM Societes WHERE Categorie = ? ORDER BY RaisonSociale",
         {"CLIENT"},
         "VENTE",
         {"Pelmatic & fils", "Sans rien"}},
        {"where sans service",
         "SELECT RaisonSociale FROM Societes WHERE Categorie = ? ORDER BY RaisonSociale",
         {"CLIENT"},
         "",
         {"Orphée", "Pelmatic & fils", "Sans rien"}},
        {"sans where, order by",
         "SELECT RaisonSociale FROM Societes ORDER BY RaisonSociale",
         {},
         "VENTE",
         {"Azurine <SA>", "Écluse", "Pelmatic & fils", "Sans rien"}},
        {"sans where, point-virgule",
         "SELECT RaisonSociale FROM Societes ORDER BY 1;",
         {},
         "VENTE",
         {"Azurine <SA>", "Écluse", "Pelmatic & fils", "Sans rien"}},
        {"group by",
         "SELECT Categorie FROM Societes GROUP BY Categorie ORDER BY Categorie",
         {},
         "VENTE",
         {"CLIENT", "PROSPECT"}},
        {"or de la requête gardé dedans",
         "SELECT RaisonSociale FROM Societes WHERE Categorie = ? OR Categorie = ? ORDER BY 1",
         {"CLIENT", "PROSPECT"},
         "VENTE",
         {"Azurine <SA>", "Écluse", "Pelmatic & fils", "Sans rien"}},
        {"valeur avant where",
         "SELECT RaisonSociale, ? AS Marque FROM Societes WHERE Categorie = ? ORDER BY 1",
         {"x", "CLIENT"},
         "VENTE",
         {"Pelmatic & fils", "Sans rien"}},
        {"where, point-virgule",
         "SELECT RaisonSociale FROM Societes WHERE Categorie = ? ORDER BY 1;",
         {"CLIENT"},
         "VENTE",
         {"Pelmatic & fils", "Sans rien"}},
        {"sous-requête",
         "SELECT RaisonSociale FROM Societes WHERE Num IN (SELECT NumSoc FROM Contacts WHERE "
         "Nom <> ?) ORDER BY 1",
         {"?"},
         "VENTE",
         {"Pelmatic & fils"}},
        {"service en préfixe seulement",
         "SELECT RaisonSociale FROM Societes ORDER BY 1",
         {},
         "Nord",
         {"Azurine <SA>", "Pelmatic & fils", "Sans rien"}},
    };
    // Ten cases on two engines make twenty rows. The engine's name in front keeps the row names
    // distinct and shows which engine failed.
    for (Moteur m : {Moteur::SQLite, Moteur::MariaDB})
      for (const Cas &c : cas)
        QTest::newRow(
            ((m == Moteur::SQLite ? "sqlite: " : "mariadb: ") + QByteArray(c.nom)).constData())
            << m << QString::fromUtf8(c.sql) << c.valeurs << QString::fromUtf8(c.service)
            << c.attendu;
  }

  // Runs the path of a list print: the statement and its values go through RequeteVisible, the
  // result is executed by LireRequete, and the first column must equal the expected names in
  // order. The same expected list serves both engines, so the sorting of accented names has to
  // agree between them as well.
  void restriction() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valeurs);
    QFETCH(QString, service);
    QFETCH(QStringList, attendu);
    utiliser(moteur);
    // Paul of `service`, his companies restricted to it (right 15): the statement reads the
    // companies through the view of his visible rows.
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;");
    // The service comes from the data row. An empty one lifts the restriction even though the
    // rights set just above stay the same, as "where sans service" shows.
    Parametres::FixerValeur(QStringLiteral("MonService"), service);
    // The QVERIFY and QCOMPARE macros return from the function when they fail, so plain statements
    // at the end could be skipped. The guard clears the service and the rights on every way out;
    // otherwise the following tests would read the companies as a restricted user and miss rows.
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    QString refus;
    // A refused statement is reported through refus, so that text has to be empty before the
    // returned filter is worth executing.
    const Filtre r = Visibilite::RequeteVisible(Filtre(sql, valeurs), &refus);
    QVERIFY2(refus.isEmpty(), qPrintable(refus));
    const Tableau code = LireRequete(r);
    // The rewritten SQL is added to the engine's error, because the statement that failed is no
    // longer the one written in the data row.
    QVERIFY2(code.erreur.isEmpty(), qPrintable(code.erreur + " / " + r.sql()));
    QCOMPARE(premiereColonne(code), attendu);
    // The same restriction on a user's query (no "?" of its own).
    if (valeurs.isEmpty()) {
      // This call receives the raw statement and not the filter r. As the same names must come
      // out, LireRequeteUtilisateur has to apply the restriction by itself. Four of the ten cases
      // have no bound value and reach this point.
      const Tableau utilisateur = LireRequeteUtilisateur(Filtre(sql));
      QVERIFY2(utilisateur.erreur.isEmpty(), qPrintable(utilisateur.erreur));
      QCOMPARE(premiereColonne(utilisateur), attendu);
    }
  }

  // A statement on a table other than the companies must come back character for character,
  // although the rule passed in is a restrictive one built by hand for Paul and VENTE. Comparing
  // the text is stricter than comparing rows: even a harmless rewrite would fail here.
  void restrictionAutresTables() {
    utiliser(Moteur::SQLite);
    const QString ao = QStringLiteral("SELECT Fonction FROM AO WHERE Num = ?");
    QString refus;
    QCOMPARE(Visibilite::RestreindreRequete(
                 ao,
                 Visibilite::Regle::avec(QStringLiteral("Paul"), QStringLiteral("VENTE"),
                                         {true, true}),
                 Fonctionnel::OuvrirBase(), &refus),
             ao);
  }

  // --- list print ------------------------------------------------------------------------

  void genresDesColonnes_data() { Support::moteurs_data(); }
  // The kind given to a column decides how its cells are printed, so both engines must arrive at
  // the same kinds for the same statement. COUNT(*) has to be a whole number, and SUM(TotalTTC)
  // has to stay an amount although its alias "Somme" is not a column of the table.
  void genresDesColonnes() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    Tableau t = LireRequete(Filtre(QStringLiteral(
        "SELECT Categorie, COUNT(*) AS Total FROM Societes GROUP BY Categorie ORDER BY 1")));
    // Checked before the kinds are read, because at() on a missing index would stop the whole
    // program instead of failing one test.
    QCOMPARE(t.colonnes.size(), 2);
    QCOMPARE(t.colonnes.at(1).genre, GenreColonne::Entier);
    t = LireRequete(Filtre(QStringLiteral(
        "SELECT TotalHT, SUM(TotalTTC) AS Somme, DateCreation FROM Finance GROUP BY TotalHT, "
        "DateCreation")));
    QCOMPARE(t.colonnes.at(0).genre, GenreColonne::Monnaie);
    QCOMPARE(t.colonnes.at(1).genre, GenreColonne::Monnaie);
    QCOMPARE(t.colonnes.at(2).genre, GenreColonne::Date);
    // From the kinds to the page: an amount of 10.5 prints as "10,50", aligned right with a
    // decimal comma and two decimals, and a date prints day first without a time.
    const QString page = PageRequete(QStringLiteral("Finance"), t);
    QVERIFY2(page.contains(QStringLiteral("<td align=right><FONT SIZE=2>10,50</td>")),
             qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("<td><FONT SIZE=2>03/02/2026</td>")));
    // A zero date shows empty.
    t = LireRequete(Filtre(QStringLiteral("SELECT DateCreation FROM Societes WHERE Num = 1")));
    QVERIFY(PageRequete(QStringLiteral("x"), t).contains(QStringLiteral("<td><FONT SIZE=2></td>")));
    // A failing query: its error after the footer, no row.
    t = LireRequete(Filtre(QStringLiteral("SELECT Rien FROM Societes")));
    QVERIFY(!t.erreur.isEmpty());
    const QString erreur = PageRequete(QStringLiteral("x"), t);
    QVERIFY(erreur.contains(QStringLiteral("Nombre d'occurrences : 0")));
    // The wording of the error depends on the engine, so no fixed text is expected. Either the
    // page ends with the whole escaped error, or the first ten characters of the raw error follow
    // a line break. The second form matches as long as those ten characters need no escaping.
    QVERIFY(erreur.trimmed().endsWith(QStringLiteral("<br>") + t.erreur.toHtmlEscaped()) ||
            erreur.contains(QStringLiteral("<br>") + t.erreur.left(10)));
  }

  // Column heads read as words, never as the raw column names.
  void entetesDeColonnes_data() {
    // Two mechanisms meet here. Some names are translated whole and in any letter case: "CP" gives
    // "Code postal", and "Prenom" gains an accent that splitting could not supply. The others are
    // cut into words at capitals, digits and underscores: "DateRelance" gives "Date relance". A
    // run of capitals stays together as an abbreviation, so "MontantHT" gives "Montant HT" and
    // "CVPresentes" gives "CV presentes", without accent. "Rupture" gives an empty heading, as it
    // marks the column that groups the rows.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("entete");
    QTest::newRow("raison sociale") << "RaisonSociale"
                                    << "Raison sociale";
    QTest::newRow("casse quelconque") << "raisonsociale"
                                      << "Raison sociale";
    QTest::newRow("code postal") << "CP"
                                 << "Code postal";
    QTest::newRow("mots collés") << "DateRelance"
                                 << "Date relance";
    QTest::newRow("sigle final") << "MontantHT"
                                 << "Montant HT";
    QTest::newRow("sigle puis mot") << "CVPresentes"
                                    << "CV presentes";
    QTest::newRow("chiffre") << "Adresse3"
                             << "Adresse 3";
    QTest::newRow("soulignés") << "nb_cv_lus"
                               << "Nb cv lus";
    QTest::newRow("minuscules") << "ville"
                                << "Ville";
    QTest::newRow("rupture") << "Rupture"
                             << "";
    QTest::newRow("compte") << "count(*)"
                            << "Count(*)";
    QTest::newRow("prénom") << "Prenom"
                            << "Prénom";
    QTest::newRow("numéro de société") << "NumSoc"
                                       << "Numéro de la société";
    QTest::newRow("maison mère") << "MaisonMere"
                                 << "Maison mère";
    QTest::newRow("chiffre d'affaires") << "CA"
                                        << "Chiffre d'affaires";
  }
  void entetesDeColonnes() {
    QFETCH(QString, nom);
    QFETCH(QString, entete);
    QCOMPARE(EnteteColonne(nom), entete);
  }

  // Covers a table without a group column: one total row for the whole list, then the chart. The
  // limits on the number of rows that bring a chart are checked at the end.
  void compteParStatut() {
    // Three statuses: headings, totals, count and a chart whose longest bar is red, 51 dots.
    const Tableau t = tableau({{"StatutCV", GenreColonne::Texte}, {"Total", GenreColonne::Entier}},
                              {{"A", 6}, {"B", 3}, {"C", 1}});
    const QString p = PageRequete(QStringLiteral("Nombre de CV par statut"), t);
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b>Statut</td>")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b>Total</td>")));
    // The counts add up to 6 + 3 + 1 = 10. The text column has nothing to add, so the first cell
    // of the total row stays empty.
    QVERIFY(p.contains(
        QStringLiteral("<td><FONT SIZE=2></td><td align=right><FONT SIZE=2><b>10</b></td>")));
    QVERIFY(p.contains(QStringLiteral("Nombre d'occurrences : 3")));
    // One red bar and two green ones make the three rows: the longest bar is the only one to
    // change colour.
    QCOMPARE(compter(p, QStringLiteral("<span style='color:#ee6060")), 1);
    QCOMPARE(compter(p, QStringLiteral("<span style='color:#60ee60")), 2);
    // Cuts out the content of the red bar, from the end of its opening tag to the next closing
    // one. The piece of tag kept at the start contains no dot, so the dots counted next are those
    // of the bar alone.
    const qsizetype rouge = p.indexOf(QStringLiteral("#ee6060'>"));
    const QString barre = p.mid(rouge, p.indexOf(QStringLiteral("</span>"), rouge) - rouge);
    QCOMPARE(compter(barre, QStringLiteral(".")), 51);
    // The percentages are shares of the total and not of the longest bar: 6 of 10 gives 60%, where
    // the length of the bar alone would suggest 100%.
    QVERIFY(p.contains(QStringLiteral("&nbsp;(60%)")));
    QVERIFY(p.contains(QStringLiteral("&nbsp;(30%)")));
    QVERIFY(p.contains(QStringLiteral("&nbsp;(10%)")));
    QVERIFY(
        p.contains(QStringLiteral("<font face='Arial' size=1> Édité le  16/03/2026  depuis "
                                  "Tamsrow V5 par  Paul</FONT></html>")));
    // One record, fifty records: no chart.
    QVERIFY(!PageRequete(QStringLiteral("x"), tableau(t.colonnes, {{"A", 1}}))
                 .contains(QStringLiteral("Valeur")));
    // Fifty rows is the first size without a chart. The word "Valeur" stands for the chart in
    // these checks, as it is absent from the page when no chart is drawn.
    QList<QVariantList> cinquante;
    for (int i = 0; i < 50; ++i) cinquante.append({QString::number(i), i});
    QVERIFY(!PageRequete(QStringLiteral("x"), tableau(t.colonnes, cinquante))
                 .contains(QStringLiteral("Valeur")));
    // Dropping one row leaves 49 and the chart comes back, which places the limit exactly between
    // 49 and 50. With the single-record case above, both ends of the range are held.
    cinquante.removeLast();
    QVERIFY(PageRequete(QStringLiteral("x"), tableau(t.colonnes, cinquante))
                .contains(QStringLiteral("Valeur")));
  }

  // A grouped list of mixed columns. The rows of a group follow one another, and the first column,
  // named through "as Rupture", supplies the group name instead of being printed in each row. The
  // null values of the last row check that missing amounts, texts and counts do not disturb the
  // page.
  void totauxEtCellules() {
    const Tableau t =
        tableau({{"Categorie as Rupture", GenreColonne::Texte},
                 {"RaisonSociale", GenreColonne::Texte},
                 {"Telephone", GenreColonne::Texte},
                 {"TotalHT", GenreColonne::Monnaie},
                 {"Remarques", GenreColonne::Texte},
                 {"Perte", GenreColonne::Entier}},
                {{"client", "Durand & fils", "0145678901", 10.5, "a\r\n<b>", -3},
                 {"client", "Café \"Zoé\"", "", 10.5, "", 1},
                 {"prospect", "X", "+33 6 12 34 56 78", QVariant(), QVariant(), QVariant()}});
    const QString p = PageRequete(QStringLiteral("Liste <i>des</i> sociétés"), t);
    // Title kept as HTML; group column: empty heading, empty cells, one heading per group.
    QVERIFY(p.contains(QStringLiteral("<b>Liste <i>des</i> sociétés</b><hr>")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b></td>")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b>Raison sociale</td>")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b>Téléphone</td>")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b>Total HT</td>")));
    // The heading is in capitals and appears once per run of equal values: the two "client" rows
    // share one. The total row further down keeps the name as stored, "Total client".
    QCOMPARE(compter(p, QStringLiteral("<br>&nbsp;CLIENT</td></tr>")), 1);
    QCOMPARE(compter(p, QStringLiteral("<br>&nbsp;PROSPECT</td></tr>")), 1);
    // One empty cell for each of the three rows, in place of the group name, so that the cells
    // stay aligned with the headings.
    QCOMPARE(compter(p, QStringLiteral("<td></td>")), 3);
    // Links carry the encoded name; texts are escaped, line breaks kept.
    QVERIFY(p.contains(QStringLiteral("<A Href='#Durand%20%26%20fils'>Durand &amp; fils</A>")));
    // The same name is encoded in two ways: percent-encoded UTF-8 in the link, where "é" becomes
    // %C3%A9 and a space %20, and HTML escaping in the visible text, where the quotes become
    // &quot; and "é" stays as it is.
    QVERIFY(p.contains(
        QStringLiteral("<A Href='#Caf%C3%A9%20%22Zo%C3%A9%22'>Café &quot;Zoé&quot;</A>")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2>a<br>&lt;b&gt;</td>")));
    // Ten digits are printed in pairs: 0145678901 becomes 01 45 67 89 01.
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2>01 45 67 89 01</td>")));
    // Each group is totalled apart, amounts to the cent: 10,50 + 10,50 gives 21,00, counts
    // -3 + 1 give -2; a group without numbers has no total row, and no grand total adds
    // groups together.
    QCOMPARE(compter(p, QStringLiteral("<td align=right><FONT SIZE=2>10,50</td>")), 2);
    // The whole row is compared so that the position of each total is checked too. Name, telephone
    // and remarks leave empty cells, and the amount and the count stand under their own columns.
    QVERIFY2(p.contains(QStringLiteral(
                 "<tr BGCOLOR=#EEEEEE><td><FONT SIZE=2><b>Total client</b></td><td><FONT "
                 "SIZE=2></td><td><FONT "
                 "SIZE=2></td><td align=right><FONT SIZE=2><b>21,00</b></td><td><FONT "
                 "SIZE=2></td><td align=right><FONT SIZE=2><b>-2</b></td></tr>")),
             qPrintable(p));
    // Exactly one total row, that of "client". The pattern asks for text running up to a closing
    // </b>, so the column heading "Total HT", whose bold tag is not closed before </td>, is not
    // counted.
    QCOMPARE(p.count(QRegularExpression(QStringLiteral("<b>Total [^<]*</b>"))), 1);
    QVERIFY(p.contains(QStringLiteral("Nombre d'occurrences : 3")));
  }

  // Quotes, invoices and credit notes are totalled each apart, in French amounts; a record's
  // number is never added up.
  void totauxParGenre() {
    // The group column is spelled "rupture" in small letters here and must still be recognised.
    // "Numero" is a whole-number column like the counts totalled elsewhere, so it is its name, and
    // not its kind, that keeps it out of the totals.
    const Tableau t = tableau({{"rupture", GenreColonne::Texte},
                               {"Numero", GenreColonne::Entier},
                               {"RaisonSociale", GenreColonne::Texte},
                               {"TotalHT", GenreColonne::Monnaie},
                               {"TotalTTC", GenreColonne::Monnaie}},
                              {{"Avoir", 1, "Azur", -1500.0, -1800.0},
                               {"Devis", QVariant(), "Azur", 1500.0, 1800.0},
                               {"Facture", 7, "Azur", 1500.0, 1800.0},
                               {"Facture", 8, "Bleu", 1234.5, 1481.4}});
    const QString p = PageRequete(QStringLiteral("Documents financiers depuis le"), t);
    // The thousands separator of these amounts is the no-break space character itself, U+00A0. The
    // company file expects the entity "&nbsp;" instead, so the expected texts of the two reports
    // cannot be exchanged.
    const QString nbsp = QString(QChar(0x00A0));
    // Builds the full expected total row of one group. The two fixed empty cells are those of the
    // number and the company name, so a total printed under "Numero", such as 7 + 8 = 15 for the
    // invoices, would make the comparison fail.
    const auto ligne = [&](const QString &groupe, const QString &ht, const QString &ttc) {
      return QStringLiteral("<tr BGCOLOR=#EEEEEE><td><FONT SIZE=2><b>Total ") + groupe +
             QStringLiteral(
                 "</b></td><td><FONT SIZE=2></td><td><FONT SIZE=2></td><td "
                 "align=right><FONT SIZE=2><b>") +
             ht + QStringLiteral("</b></td><td align=right><FONT SIZE=2><b>") + ttc +
             QStringLiteral("</b></td></tr>");
    };
    QVERIFY2(p.contains(ligne(QStringLiteral("Avoir"), QStringLiteral("-1") + nbsp + "500,00",
                              QStringLiteral("-1") + nbsp + "800,00")),
             qPrintable(p));
    QVERIFY(p.contains(ligne(QStringLiteral("Devis"), QStringLiteral("1") + nbsp + "500,00",
                             QStringLiteral("1") + nbsp + "800,00")));
    // 1500 + 1234.5 gives 2734.5, printed "2 734,50", and 1800 + 1481.4 gives 3281.4, printed "3
    // 281,40".
    QVERIFY(p.contains(ligne(QStringLiteral("Facture"), QStringLiteral("2") + nbsp + "734,50",
                             QStringLiteral("3") + nbsp + "281,40")));
    // One total row for each of the three kinds and none besides: a further row labelled "Total"
    // would raise this count.
    QCOMPARE(p.count(QRegularExpression(QStringLiteral("<b>Total [^<]*</b>"))), 3);
    // The rows in the same form; no total across the kinds.
    QVERIFY(p.contains(QStringLiteral("<td align=right><FONT SIZE=2>1") + nbsp +
                       QStringLiteral("234,50</td>")));
    QVERIFY(!p.contains(QStringLiteral("4") + nbsp + QStringLiteral("500")));
    QVERIFY(p.contains(QStringLiteral("<td><FONT SIZE=2><b>Numéro</td>")));
  }

  // For a list whose title contains "Nombre d'actions", the third argument of PageRequete holds
  // the action types to show. The type of a row is worked out from its text, so the table itself
  // carries no type column.
  void filtreDesActions() {
    const QString appel = QStringLiteral("Appel téléphonique avec M. Durand");
    // The type is asked of the same function that classifies events elsewhere, so the test does
    // not depend on the label given to a telephone call.
    const QString type = ModEvenements::DeterminerTypeAction(appel);
    const Tableau t = tableau({{"Detail", GenreColonne::Texte}, {"Qui", GenreColonne::Texte}},
                              {{appel, "Ginette"}, {"Réunion de chantier", "Zoé"}});
    const QString titre = QStringLiteral("Nombre d'actions par type");
    // None selected: rows are empty, yet counted.
    QString p = PageRequete(titre, t, {});
    QVERIFY(!p.contains(QStringLiteral("Ginette")));
    QVERIFY(p.contains(QStringLiteral("Nombre d'occurrences : 2")));
    // With the type of the call selected, its row is filled in and the meeting's stays empty, as
    // its text is classified differently.
    p = PageRequete(titre, t, {type});
    QVERIFY(p.contains(QStringLiteral("Ginette")));
    QVERIFY(!p.contains(QStringLiteral("Zoé")));
    // Another letter case of the keyword does not filter.
    QVERIFY(PageRequete(QStringLiteral("nombre d'actions"), t, {}).contains(QStringLiteral("Zoé")));
  }

  // --- the print page ------------------------------------------------------------------------

  void pageImpossible() {
    utiliser(Moteur::SQLite);
    // The unattended copy writes a page of its own.
    const QString page = CheminPage();
    QVERIFY(page.startsWith(m_env->dossierTemp()));
    principale().Argument = QStringLiteral("Auto");
    QVERIFY(CheminPage() != page);
    QVERIFY(CheminPage().startsWith(m_env->dossierTemp()));
    principale().Argument.clear();
    // An old page that cannot be removed (a folder in its place): each report's own outcome.
    QVERIFY(QDir().mkpath(page + QStringLiteral("/bloque")));
    // Created once the path is blocked, so that the count covers the prints below and nothing
    // before them.
    Systeme::RepondeurEnregistreur repondeur;
    const Systeme::AvisValeur<QString> liste =
        ImprimerRequete(QStringLiteral("x"), Filtre(QStringLiteral("SELECT Num FROM AO")));
    // The result carries two things: the path of the page, empty on failure, and the outcome to
    // show. Both have to tell of the failure, since a caller may look at only one of them.
    QCOMPARE(liste.valeur, QString());
    QVERIFY(!liste.avis.ok);
    const Systeme::Avis dossier = ImprimerDossierSociete(1);
    QVERIFY(!dossier.ok);
    // The prints show nothing themselves: the windows show what they return.
    QCOMPARE(repondeur.nombre(), 0);
    // Showing is a separate step left to the caller. Two failed outcomes give the same file
    // message twice, one for each report.
    Systeme::Afficher(liste.avis);
    Systeme::Afficher(dossier);
    QCOMPARE(repondeur.textes(), QStringList(2, kMessageFichier));
    // Afficher returns false for a failed outcome. The recruitment situation brings a text of its
    // own here, which makes the third message.
    QVERIFY(!Systeme::Afficher(ImprimerPostes(1, false)));
    QCOMPARE(repondeur.dernier(), QStringLiteral("Problème lors de la constitution du rapport"));
    QVERIFY(!Systeme::Afficher(ImprimerEvenement(1)));
    QVERIFY(!Systeme::Afficher(ImprimerActions(0, QString(), QString())));
    QCOMPARE(repondeur.nombre(), 3);  // the event sheet and the agenda say nothing
    // The folder stands exactly where the reports write their page. Left in place, it would block
    // the prints of later tests, such as those of evenement, which expects a different message.
    QVERIFY(QDir(page).removeRecursively());
  }

  // --- recruitment situation ---------------------------------------------------------------

  void postes_data() { Support::moteurs_data(); }
  // The arguments of PagePostes are the offer's number, the "Tous" box and the user. Offers 1, 2,
  // 3 and 999 are asked for one by one, to cover many candidates, none, a double link and an
  // unknown offer.
  void postes() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    // 25 candidates of which 10 "Pressentis": a summary row, then 15 rows.
    QString p = PagePostes(1, false, QStringLiteral("Paul"));
    QVERIFY(
        p.contains(QStringLiteral("<TD>Pressentis</TD><TD></TD><TD>25 Candidats</TD><TD></TD>"
                                  "<TD>Pressentis</TD>")));
    // 25 candidates less the 10 gathered in the summary row leave 15 rows of their own.
    QCOMPARE(compter(p, QStringLiteral("<TR bgcolor='#EEEEEE'><TD>Nom")), 15);
    QVERIFY(!p.contains(QStringLiteral("<TD>Nom01</TD>")));
    // The candidates are listed from the highest name down, and the gathered ones, such as Nom01
    // checked just above, have no row at all.
    QVERIFY(p.indexOf(QStringLiteral("<TD>Nom25</TD>")) <
            p.indexOf(QStringLiteral("<TD>Nom11</TD>")));
    QVERIFY(
        p.contains(QStringLiteral("<font size=5 color=#505050><b>Soudeur</b></font><font size=3 "
                                  "color=#505050>&nbsp;(ref AO-1)</font>")));
    QVERIFY(p.contains(QStringLiteral("<font size=3><b>Pelmatic &amp; fils&nbsp;&nbsp;</b><br>")));
    QVERIFY(p.contains(QStringLiteral("<b>Date limite de réponse :</b></font> ")));  // zero date
    QVERIFY(p.contains(QStringLiteral("<b>Date de début de mission :</b>01/04/2026</font>")));
    QVERIFY(p.contains(QStringLiteral("<font size=1>Ligne 1<br>Ligne &lt;2&gt;</font></div><br>")));
    QVERIFY(p.contains(QStringLiteral("<FONT SIZE=1>Urgent<br>à voir<br>")));
    QVERIFY(p.contains(QStringLiteral("<b>Téléphone : </b>+33(0)1 45 67 89 01</font>")));
    QVERIFY(p.contains(QStringLiteral("Édité le  16/03/2026  depuis Tamsrow par  Paul")));
    // No candidate.
    p = PagePostes(2, false, QStringLiteral("Paul"));
    QVERIFY(p.contains(QStringLiteral("<FONT SIZE=2><i>aucun</i><br>")));
    // A candidate linked twice: one row, the more recent category; the summary row is absent.
    p = PagePostes(3, false, QStringLiteral("Paul"));
    QCOMPARE(compter(p, QStringLiteral("<TD>Nom01</TD>")), 1);
    QVERIFY(p.contains(QStringLiteral("<TD>Retenus</TD></TR>")));
    QVERIFY(p.contains(QStringLiteral("<font size=2>Disponible &lt;vite&gt;</font>")));
    QVERIFY(!p.contains(QStringLiteral("Candidats</TD>")));
    // No such offer: the heading alone, no footer.
    p = PagePostes(999, false, QStringLiteral("Paul"));
    QVERIFY(p.contains(QStringLiteral("Situation au 16/03/2026</font><hr>")));
    QVERIFY(!p.contains(QStringLiteral("Édité le")));
  }

  void postesOuverts_data() { Support::moteurs_data(); }
  // The number -1 asks for the open offers together instead of a single one. State, age and user
  // then decide which are kept, and they are printed one after the other in a single document.
  void postesOuverts() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    // Open, recent, of Paul or "Tous": offers 1, 3 and 7; not the closed, old or Zoé's ones.
    QString p = PagePostes(-1, false, QStringLiteral("Paul"));
    // The reference is passed as the failure message, so a failing run names the offer concerned.
    for (const char *ref : {"AO-1", "AO-3", "AO-7"})
      QVERIFY2(p.contains(QStringLiteral("(ref %1)").arg(QLatin1String(ref))), ref);
    for (const char *ref : {"AO-2", "AO-4", "AO-5", "AO-6"})
      QVERIFY2(!p.contains(QStringLiteral("(ref %1)").arg(QLatin1String(ref))), ref);
    // Three offers need two page breaks: one before each offer except the first. The footer closes
    // the document once and is not repeated for every offer.
    QCOMPARE(compter(p, QStringLiteral("page-break-before: always")), 2);
    QCOMPARE(compter(p, QStringLiteral("Édité le")), 1);
    // Texts cut at 1,000 characters, " [...]" also after a short one.
    QVERIFY(p.contains(QString(1000, u'x') + QStringLiteral(" [...]</font></div>")));
    QVERIFY(!p.contains(QString(1001, u'x')));
    QVERIFY(p.contains(QStringLiteral(">court [...]</font></div>")));
    // The offer whose company is missing keeps its state, without company lines.
    const QString sept = p.mid(p.indexOf(QStringLiteral("(ref AO-7)")));
    QVERIFY(sept.contains(QStringLiteral("Statut de la demande : </b>ouvert")));
    QVERIFY(!sept.left(sept.indexOf(QStringLiteral("Demande traitées")))
                 .contains(QStringLiteral("E-mail")));
    // "Tous" ticked: every user's offers.
    p = PagePostes(-1, true, QStringLiteral("Paul"));
    QVERIFY(p.contains(QStringLiteral("(ref AO-6)")));
    // Ticking "Tous" lifts the condition on the user alone. Offer 5 was left out for another
    // reason and stays out.
    QVERIFY(!p.contains(QStringLiteral("(ref AO-5)")));
  }

  // --- event sheet ---------------------------------------------------------------------------

  void evenement_data() { Support::moteurs_data(); }
  // PageEvenement has three outcomes: a page with an empty message, an empty page with a message,
  // and an empty page without one. The same message variable is used for all the calls, so the
  // function has to clear it itself: event 8 is asked for right after the error of event 999.
  void evenement() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    QString message;
    // Has to repeat the seeded text of event 1 exactly, line break included, since the expected
    // type and duration are computed from it below.
    const QString detail = QStringLiteral("Rendez-vous chez Pelmatic\r\navec Claire <directrice>");
    QString p = PageEvenement(1, &message);
    QVERIFY(message.isEmpty());
    QVERIFY(p.contains(QStringLiteral("<font face='Arial' size=5><b>") +
                       ModEvenements::DeterminerTypeAction(detail).toHtmlEscaped() +
                       QStringLiteral("</b><FONT SIZE=2> le 16/03/2026 14:30:00</font><hr>")));
    QVERIFY(p.contains(QStringLiteral("12 rue des Lilas<br><br>75011 Paris<br><br></font>")));
    QVERIFY(p.contains(QStringLiteral("<b>Date de saisie :</b>10/03/2026 09:00:00</font>")));
    QVERIFY(p.contains(QStringLiteral("<b>Durée calculée estimée :</b>%1 mn</font> ")
                           .arg(ModEvenements::AnalyserDuree(detail))));
    QVERIFY(
        p.contains(QStringLiteral("<br>Rendez-vous chez Pelmatic<br>avec Claire "
                                  "&lt;directrice&gt;</font>")));
    QVERIFY(p.contains(QStringLiteral(" depuis Tamsrow V5  par Paul</FONT></html>")));
    // No such event: the message; an event without company: nothing, no message.
    QVERIFY(PageEvenement(999, &message).isEmpty());
    QCOMPARE(message, QStringLiteral("Problème d'accès à cet évènement."));
    QVERIFY(PageEvenement(8, &message).isEmpty());
    QVERIFY(message.isEmpty());
    // An entry of the program itself: signed "Système".
    const qint64 programme =
        Sql::inserer(QStringLiteral("Evenements"),
                     {{QStringLiteral("NumSoc"), 1},
                      {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 2), {})},
                      {QStringLiteral("Utilisateur"), QStringLiteral("System")},
                      {QStringLiteral("Detail"), QStringLiteral("Création du contact")}});
    QVERIFY(programme > 0);
    p = PageEvenement(qint32(programme), &message);
    QVERIFY2(p.contains(QStringLiteral("<b>Evènement affecté à :</b>Système</font>")),
             qPrintable(p));
    // The event belongs to company 1, and the bases are shared. dossierSociete expects three
    // events there; a fourth would bring a page break before the follow-up and change its count.
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {programme})
                .isActive());
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(!Systeme::Afficher(ImprimerEvenement(999)));
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Problème d'accès à cet évènement.")});
    // An event without company still counts as a failure for the caller, yet nothing is shown: the
    // number of messages stays at 1.
    QVERIFY(!Systeme::Afficher(ImprimerEvenement(8)));
    QCOMPARE(repondeur.nombre(), 1);
  }

  // --- agenda --------------------------------------------------------------------------------

  void periodes_data() {
    // The expected dates take 16/03/2026, a Monday, as today. Period 0 is that day, 1 the next
    // day, and 2 and 4 a whole week. A readable date replaces the default and is not shifted:
    // period 1 with 20/03 gives the 20th and not the 21st. An unreadable date counts as none.
    QTest::addColumn<int>("periode");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QDate>("debut");
    QTest::addColumn<QString>("titre");
    QTest::newRow("aujourd'hui") << 0 << "" << QDate(2026, 3, 16)
                                 << "Liste des actions de la journée du 16/03/2026";
    QTest::newRow("demain") << 1 << "" << QDate(2026, 3, 17)
                            << "Liste des actions de la journée du 17/03/2026";
    QTest::newRow("demain avec date") << 1 << "20/03/2026" << QDate(2026, 3, 20)
                                      << "Liste des actions de la journée du 20/03/2026";
    QTest::newRow("date illisible")
        << 1 << "bientôt" << QDate(2026, 3, 17) << "Liste des actions de la journée du 17/03/2026";
    QTest::newRow("mercredi") << 2 << "18/03/2026" << QDate(2026, 3, 16)
                              << "Semaine du 16/03/2026 au 22/03/2026";
    // A Sunday opens onto the week after it: 22/03 gives the week of Monday 23/03, where Wednesday
    // 18/03 goes back to Monday 16/03.
    QTest::newRow("dimanche") << 2 << "22/03/2026" << QDate(2026, 3, 23)
                              << "Semaine du 23/03/2026 au 29/03/2026";
    QTest::newRow("activité sans date")
        << 4 << "" << QDate(2026, 3, 16) << "Semaine du 16/03/2026 au 22/03/2026";
  }
  void periodes() {
    QFETCH(int, periode);
    QFETCH(QString, date);
    QFETCH(QDate, debut);
    QFETCH(QString, titre);
    const PeriodeAgenda p = CalculerPeriode(periode, date);
    QCOMPARE(p.debut, debut);
    // The end is the first day outside the period, while the title names the last day inside it.
    // For the week of 16/03, fin is 23/03 and the title says 22/03.
    QCOMPARE(p.fin, debut.addDays(periode >= 2 ? 7 : 1));
    QCOMPARE(p.titre, titre);
  }

  void agendaJour_data() { Support::moteurs_data(); }
  // The arguments of PageActions are the period, the date and the user. Empty texts mean today and
  // the current user, so the first call is Paul's 16/03/2026. The day's events and the undated
  // tasks are two separate lists, which is why the tasks still appear on a day without events.
  void agendaJour() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    QString p = PageActions(0, QString(), QString());
    QVERIFY(p.contains(QStringLiteral("Concernant Paul</font><hr>")));
    // The planned meeting has a bold heading; the call at midnight is information, date alone.
    QVERIFY(p.contains(QStringLiteral("<b><u>") +
                       ModEvenements::DeterminerTypeAction(
                           QStringLiteral("Rendez-vous chez Pelmatic\r\navec Claire <directrice>"))
                           .toHtmlEscaped() +
                       QStringLiteral(" - Pelmatic &amp; fils</u></b>")));
    QVERIFY(p.contains(QStringLiteral(" (Information) - Pelmatic &amp; fils</u></font>")));
    QVERIFY(p.contains(QStringLiteral("<td valign=top><FONT SIZE=2>16/03/2026</font></td>")));
    QVERIFY(p.contains(QStringLiteral("<b>Tél: </b>+33(0)1 45 67 89 01</font></td>")));
    QVERIFY(!p.contains(QStringLiteral("Réunion générale")));  // "Tous"
    QVERIFY(!p.contains(QStringLiteral("Appel de Zoé")));
    QVERIFY(p.contains(QStringLiteral("Édité le  16/03/2026  depuis Tamsrow par  Paul")));
    // The undated tasks: the one not done, with its lines.
    QVERIFY(p.contains(QStringLiteral("Liste des tâches à réaliser sans date précise")));
    QVERIFY(p.contains(QStringLiteral("Relancer Pelmatic<br>sans date")));
    QVERIFY(!p.contains(QStringLiteral("archiver")));
    // A day without event: no footer, the tasks still listed.
    p = PageActions(0, QStringLiteral("21/03/2026"), QString());
    QVERIFY(p.contains(QStringLiteral("journée du 21/03/2026")));
    QVERIFY(p.contains(QStringLiteral("Aucune action enregistrée")));
    QVERIFY(!p.contains(QStringLiteral("Édité le")));
    QVERIFY(p.contains(QStringLiteral("Relancer Pelmatic")));
    // Another user's day: that user's events, the current user's footer and tasks.
    p = PageActions(0, QString(), QStringLiteral("Zoé"));
    QVERIFY(p.contains(QStringLiteral("Concernant Zoé")));
    QVERIFY(p.contains(QStringLiteral("Appel de Zoé")));
    // The footer names who prints, not whose day is printed, so it stays with Paul under the
    // heading of Zoé.
    QVERIFY(p.contains(QStringLiteral("par  Paul")));
    QVERIFY(p.contains(QStringLiteral("Relancer Pelmatic")));
  }

  void agendaActivite_data() { Support::moteurs_data(); }
  // Period 4 is the week's activity: the events are grouped under a row for each day that has
  // some, and totals by type follow. Wednesday 18/03 stands for the week starting Monday 16/03.
  void agendaActivite() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    const QString p = PageActions(4, QStringLiteral("18/03/2026"), QStringLiteral("Paul"));
    QVERIFY(p.contains(QStringLiteral("Semaine du 16/03/2026 au 22/03/2026")));
    // The day's row is printed once, however many events the day holds.
    QCOMPARE(compter(p, QStringLiteral("<TD COLSPAN=4>16/03/2026</td>")), 1);
    QCOMPARE(compter(p, QStringLiteral("<TD COLSPAN=4>22/03/2026</td>")), 1);
    QVERIFY(!p.contains(QStringLiteral("<TD COLSPAN=4>17/03/2026</td>")));  // "Référence interne"
    // The internal references left out are recognised by their exact letter case, so the same
    // words in small letters stay in the list.
    QVERIFY(p.contains(QStringLiteral("référence interne en minuscules")));
    // The day is already given by the row above, so the cell holds the time alone, and nothing for
    // an event at midnight.
    QVERIFY(p.contains(QStringLiteral("<td valign=top><FONT SIZE=2> 14:30:00</font></td>")));
    QVERIFY(p.contains(QStringLiteral("<td valign=top><FONT SIZE=2></font></td>")));  // midnight
    QVERIFY(p.contains(QStringLiteral("Société/contact non précisé")));
    QCOMPARE(compter(p, QStringLiteral("Réalisé")), 1);  // recorded at its own time
    int tel = 0, rdv = 0, prop = 0;
    for (const char *d :
         {"Rendez-vous chez Pelmatic\r\navec Claire <directrice>", "Appel téléphonique de Claire",
          "référence interne en minuscules", "Envoyer le devis signé", "Préparer le salon"}) {
      const QString type = ModEvenements::DeterminerTypeAction(QString::fromUtf8(d));
      // Each comparison gives 0 or 1, so the sums count the types among the five texts. The
      // expected totals follow the classification, whatever type it gives to each text.
      tel += type == QStringLiteral("Contact téléphonique");
      rdv += type == QLatin1String("Rendez-vous / Entretien");
      prop += type == QLatin1String("Bon de commande / Devis");
    }
    // Makes sure that the seeded texts include at least one call or meeting; with nothing but
    // zeros, the totals compared below would prove little.
    QVERIFY(tel + rdv > 0);
    QVERIFY(p.contains(QStringLiteral("<br>Nombre d'échanges téléphoniques : %1").arg(tel)));
    QVERIFY(p.contains(QStringLiteral("<br>Nombre de rendez-vous et entretiens : %1").arg(rdv)));
    QVERIFY(p.contains(QStringLiteral("<br>Nombre de propositions commerciales : %1").arg(prop)));
    // The task list belongs to the agenda of a day and is not part of the activity.
    QVERIFY(!p.contains(QStringLiteral("Liste des tâches")));
  }

  // --- company file --------------------------------------------------------------------------

  void dossierSociete_data() { Support::moteurs_data(); }
  // Goes through five companies, from a complete file to an almost empty one, then an unknown
  // number. Rows are added on the way, so the order matters: each page has to be built at the
  // point where the data fit its checks.
  void dossierSociete() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    // The headings of the six free fields, matched to their values by position. The last one
    // contains angle brackets to check that headings are escaped like any other text.
    const QStringList libelles = {"L0", "L1", "L2", "L3", "L4", "L<5>"};
    QString p = PageDossierSociete(1, libelles);
    QVERIFY(p.contains(QStringLiteral("<b>Pelmatic &amp; fils</b><hr>")));
    QVERIFY(p.contains(QStringLiteral("Paul<br>\r\n")));
    QVERIFY(p.contains(QStringLiteral("Pelmatic &amp; fils : \r\nClaire Durand\r\n")));
    // The two people of the cover are told apart: who follows the file here, and the
    // company's own main contact.
    QVERIFY2(p.contains(QStringLiteral("-   Responsable du dossier")), qPrintable(p));
    QVERIFY(p.contains(QStringLiteral("-   Contact principal chez Pelmatic &amp; fils : ")));
    QCOMPARE(compter(p, QStringLiteral("Contact principal désigné")), 0);
    QVERIFY(p.contains(QStringLiteral("<b>Éléments financiers</b>")));
    QVERIFY(p.contains(QStringLiteral("<BLOCKQUOTE")));
    QVERIFY(
        p.contains(QStringLiteral("12 rue des Lilas<br><br>75011 Paris<br><br>Pays : France<br>")));
    QVERIFY(p.contains(QStringLiteral("Fax : +33(0)1 45 67 89 02</font>")));
    QVERIFY(p.contains(
        QStringLiteral("<b>L0</b></font><br>\r\n<font face='Arial' size=2>Mécanique</font><br>")));
    QVERIFY(p.contains(QStringLiteral(
        "<b>L&lt;5&gt;</b></font><br>\r\n<font face='Arial' size=2>6,5</font>\r\n")));
    QVERIFY(p.contains(QStringLiteral("<font face='Arial' size=2>Mécanique<br>")));
    // The turnover in the one form of amounts, kept on one line.
    QVERIFY(p.contains(QStringLiteral("Chiffre d'affaires : 1&nbsp;250&nbsp;000,00<br>")));
    QVERIFY(
        p.contains(QStringLiteral("<td><FONT SIZE=2>Lefèvre</td><td><FONT SIZE=2>Jérôme</td>")));
    QVERIFY(p.contains(QStringLiteral("Contact principal : </b>Claire Durand</font><br>")));
    QVERIFY(
        p.contains(QStringLiteral("<td><FONT SIZE=2>03/02/2026</td><td><FONT SIZE=2>Facture</td>"
                                  "<td><FONT SIZE=2>Audit &lt;sécurité&gt;</td>")));
    // Three events: no page break before the follow-up; lines kept in small type.
    QCOMPARE(compter(p, QStringLiteral("PAGE-BREAK-BEFORE")), 1);
    QVERIFY(
        p.contains(QStringLiteral(" </u></br><FONT SIZE=1>Rendez-vous chez Pelmatic<br>avec "
                                  "Claire &lt;directrice&gt;</td></tr>")));
    QVERIFY(p.contains(QStringLiteral(" depuis Tamsrow V5 par  Paul</FONT></html>")));
    // Nothing paid reads alike whether the row holds 0 (older finance windows) or no amount
    // (the quick entry, the finance window now).
    QVERIFY(Sql::inserer(QStringLiteral("Finance"),
                         {{QStringLiteral("NumSoc"), 1},
                          {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                          {QStringLiteral("DateCreation"), QDateTime(QDate(2026, 2, 4), QTime())},
                          {QStringLiteral("Article1"), QStringLiteral("Saisie rapide")},
                          {QStringLiteral("TotalHT"), 10.5},
                          {QStringLiteral("TotalTTC"), 12.6}}) > 0);
    // Built again after the insertion, so the page now shows the seeded invoice and the new one
    // side by side.
    p = PageDossierSociete(1, libelles);
    // The two rows must end with the same three cells, 10,50 then 12,60 then 0,00, although one
    // stores a paid amount of zero and the other none.
    for (const char *article : {"Audit &lt;sécurité&gt;", "Saisie rapide"})
      QVERIFY2(p.contains(QStringLiteral("<td><FONT SIZE=2>%1</td><td><FONT SIZE=2>10,50</td><td>"
                                         "<FONT SIZE=2>12,60</td><td><FONT SIZE=2>0,00</td></tr>")
                              .arg(QString::fromUtf8(article))),
               article);

    // No town, contact nor finance; four events start a new page.
    p = PageDossierSociete(2, libelles);
    QVERIFY(p.contains(QStringLiteral("Azurine &lt;SA&gt;")));
    QVERIFY(!p.contains(QStringLiteral("BLOCKQUOTE")));
    QVERIFY(!p.contains(QStringLiteral("Pays :")));
    QVERIFY(p.contains(QStringLiteral("Siret : 987654321</font>")));
    QVERIFY(p.contains(QStringLiteral("\r\nAucun<br>\r\n")));
    QVERIFY(p.contains(QStringLiteral(" : \r\nAucun\r\n")));
    QVERIFY(p.contains(QStringLiteral("\r\nAucun contact\r\n")));
    QVERIFY(!p.contains(QStringLiteral("Contact principal : </b>")));
    QVERIFY(p.contains(QStringLiteral("\r\nAucun élément financier\r\n")));
    // One break is part of any file with this layout, as company 1 shows with its three events.
    // The second comes from the follow-up, which moves to a new page here.
    QCOMPARE(compter(p, QStringLiteral("PAGE-BREAK-BEFORE")), 2);
    QVERIFY(p.contains(QStringLiteral("Réunion générale")));  // every user's events

    // 21 events: every text cut to 70 characters, the short one too; a deleted user's listed
    // under the name the screens give it.
    p = PageDossierSociete(3, libelles);
    // The dots are added to all 21 texts, which is why "Court", far below the limit, also ends
    // with them.
    QCOMPARE(compter(p, QStringLiteral("...</td></tr>")), 21);
    QVERIFY(p.contains(QStringLiteral(" </u></br>Court...</td></tr>")));
    QVERIFY(p.contains(QStringLiteral("<FONT SIZE=2>Supprimé</td>")));
    QVERIFY(!p.contains(QStringLiteral("DELETED")));
    QVERIFY(!p.contains(QString(70, u'é')));
    // No event: no follow-up section.
    p = PageDossierSociete(4, libelles);
    QVERIFY(!p.contains(QStringLiteral("Suivi et évènements")));
    QVERIFY(p.contains(QStringLiteral("Aucun élément financier")));
    // An unknown company gives an empty page, without the heading that an unknown offer still
    // gets.
    QVERIFY(PageDossierSociete(999, libelles).isEmpty());
    // The program's own entries (an import's, a vCard's) are signed "Système", not by the
    // name they are stored under.
    for (const char *programme : {"System", "Systeme"})
      QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                           {{QStringLiteral("NumSoc"), 4},
                            {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 2), {})},
                            {QStringLiteral("Utilisateur"), QString::fromLatin1(programme)},
                            {QStringLiteral("Detail"),
                             QStringLiteral("Création du contact par intégration CSV.")}}) > 0);
    // The program's entries go in only after the checks on a file without any event, because
    // company 4 has to be empty for those.
    p = PageDossierSociete(4, libelles);
    // The spellings "System" and "Systeme" both lead to the same signature, hence two cells.
    QCOMPARE(compter(p, QStringLiteral("<td valign=top><FONT SIZE=2>Système</td>")), 2);
    QVERIFY(!p.contains(QStringLiteral(">System<")));
    QVERIFY(!p.contains(QStringLiteral(">Systeme<")));

    // A company whose empty turnover and headcount were stored as 0, without owner (Null), a
    // quote of thousands and an event of the unattended copy: nothing printed for the empty
    // figures, "Aucun" for the owner, the amounts in the French form, "Système".
    QVERIFY(Sql::modifier(QStringLiteral("Societes"),
                          {{QStringLiteral("CA"), 0},
                           {QStringLiteral("Effectif"), 0},
                           {QStringLiteral("Proprietaire"), QVariant()}},
                          Filtre(QStringLiteral("Num = ?"), {5})) == 1);
    QVERIFY(Sql::inserer(QStringLiteral("Finance"),
                         {{QStringLiteral("NumSoc"), 5},
                          {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                          {QStringLiteral("DateCreation"), QDateTime(QDate(2026, 3, 5), QTime())},
                          {QStringLiteral("Article1"), QStringLiteral("Charpente")},
                          {QStringLiteral("TotalHT"), 4800},
                          {QStringLiteral("TotalTTC"), 5760}}) > 0);
    QVERIFY(Sql::inserer(
                QStringLiteral("Evenements"),
                {{QStringLiteral("NumSoc"), 5},
                 {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
                 {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
                 {QStringLiteral("Utilisateur"), QStringLiteral("System")},
                 {QStringLiteral("Detail"), QStringLiteral("Réception E-mail de : x")}}) > 0);
    p = PageDossierSociete(5, libelles);
    // A turnover of 0 is taken as not filled in, so the label stays with nothing after it. The
    // paid amount of the quote below is the opposite case: there a missing value prints as 0,00.
    QVERIFY2(p.contains(QStringLiteral("Chiffre d'affaires : <br>")), qPrintable(p));
    QVERIFY(p.contains(QStringLiteral("Effectif : <br>")));
    QVERIFY(p.contains(QStringLiteral(" :\r\nAucun<br>\r\n")));
    // 4800 and 5760 are inserted as whole numbers and must still print with two decimals and the
    // "&nbsp;" separator, like the turnover of company 1.
    QVERIFY2(p.contains(
                 QStringLiteral("<td><FONT SIZE=2>Charpente</td><td><FONT SIZE=2>4&nbsp;800,00</td>"
                                "<td><FONT SIZE=2>5&nbsp;760,00</td><td><FONT SIZE=2>0,00</td>")),
             qPrintable(p));
    QVERIFY(p.contains(QStringLiteral("<td valign=top><FONT SIZE=2>Système</td>")));
    QVERIFY(!p.contains(QStringLiteral(">System<")));
  }
};

// Supplies the main function that creates the Qt application and runs the slots. The class is
// declared in a source file, so the moc output included below it is needed for the test to link.
QTEST_MAIN(TstImpression)
#include "tst_impression.moc"

// The query layer on both engines: dates in and out, the dialect helpers giving the same answers,
// conditions passed as Filtre values, transactions, and the Finance upgrade.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/principale.h"
#include "data/base.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace Qt::StringLiterals;

// Runs the query helpers against a real base and compares what they return with rows the test has
// just inserted. Apart from texteDate, which only reads values in memory, each test runs once per
// engine given by moteurs_data, building an Environnement, then a BaseDeTest, and stopping if the
// base did not open. Being declared in that order, the base is destroyed before the environment.
// SQL fragments built by the helpers are spliced into the statement text, while values travel
// apart as bound parameters. Expected counts depend on the rows inserted at the top of each test.
class TstSql : public QObject {
  Q_OBJECT
 private slots:
  void dates_data() { Support::moteurs_data(); }
  void dates() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime rdv(QDate(2026, 3, 16), QTime(14, 30, 5));
    const QDateTime tache(QDate(2030, 1, 1), QTime(0, 0));
    const qint64 a = Sql::inserer(QStringLiteral("Evenements"),
                                  {{QStringLiteral("NumSoc"), -1},
                                   {QStringLiteral("DateEvenement"), rdv},
                                   {QStringLiteral("DateCreationEvt"), QDate(2026, 3, 1)}});
    const qint64 b =
        Sql::inserer(QStringLiteral("Evenements"),
                     {{QStringLiteral("NumSoc"), 7}, {QStringLiteral("DateEvenement"), tache}});
    // Keys grow with each insert, and the checks below tell the two rows apart by them: a is the
    // appointment in 2026, b the task in 2030.
    QVERIFY(a > 0 && b > a);
    const QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {a});
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement"))), rdv);
    QCOMPARE(Sql::lireDate(l.value(QStringLiteral("DateCreationEvt"))), QDate(2026, 3, 1));
    // No dtmaj was given at the insert, so it must read as an invalid date-time and not as some
    // default day.
    QVERIFY(!Sql::lireDateHeure(l.value(QStringLiteral("dtmaj"))).isValid());
    QCOMPARE(l.value(QStringLiteral("NumSoc")).toInt(), -1);
    // Undated tasks are found from 2030-01-01 on; ranges work on bound dates.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Num FROM Evenements WHERE DateEvenement >= ?"),
                         {QDate(2030, 1, 1)})
                 .toLongLong(),
             b);
    // A whole day is asked for as a half-open range: 14:30:05 on the 16th is at or after the 16th
    // and before the 17th. An upper bound of "<= the 16th" would miss it, since a bare date stands
    // for midnight.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE DateEvenement >= ? AND "
                                   "DateEvenement < ?"),
                    {QDate(2026, 3, 16), QDate(2026, 3, 17)})
            .toInt(),
        1);
    // Day, month, year and day part of a stored date.
    const QVariantMap parts =
        Sql::ligne(QStringLiteral("SELECT %1 AS a, %2 AS m, %3 AS j FROM Evenements WHERE Num = ?")
                       .arg(Sql::annee(QStringLiteral("DateEvenement")),
                            Sql::mois(QStringLiteral("DateEvenement")),
                            Sql::jour(QStringLiteral("DateEvenement"))),
                   {a});
    QCOMPARE(parts.value(QStringLiteral("a")).toInt(), 2026);
    QCOMPARE(parts.value(QStringLiteral("m")).toInt(), 3);
    QCOMPARE(parts.value(QStringLiteral("j")).toInt(), 16);
    // The stored value carries 14:30:05, so it equals a bare date only once partieDate has dropped
    // the time.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Num FROM Evenements WHERE %1 = ?")
                             .arg(Sql::partieDate(QStringLiteral("DateEvenement"))),
                         {QDate(2026, 3, 16)})
                 .toLongLong(),
             a);
    // Date arithmetic: seven days before the appointment, in the engine.
    QCOMPARE(Sql::lireDateHeure(
                 Sql::valeur(QStringLiteral("SELECT %1 FROM Evenements WHERE Num = ?")
                                 .arg(Sql::ajouterJours(QStringLiteral("DateEvenement"), -7)),
                             {a})),
             rdv.addDays(-7));
    // Both rows count. The appointment moves to 2026-04-15 14:30:05, past the bound only because
    // its time is kept; if ajouterJours cut the result to the day, it would equal the bound and
    // the count would be 1. The 2030 task is the other row.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE %1 > ?")
                             .arg(Sql::ajouterJours(QStringLiteral("DateEvenement"), 30)),
                         {QDate(2026, 4, 15)})
                 .toInt(),
             1 + 1);
  }

  // Stored dates as the engines and older files hand them back, read without a date parser.
  void texteDate_data() {
    // Each row gives a stored value and the day and time expected from it. An invalid day with an
    // invalid time means that the value must be refused.
    QTest::addColumn<QVariant>("stocke");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QTime>("heure");
    const QDate j(2026, 3, 16);
    // A day without a time is valid and reads as midnight, unlike the refused texts further down,
    // which give no time at all.
    QTest::newRow("jour") << QVariant(u"2026-03-16"_s) << j << QTime(0, 0);
    QTest::newRow("blancs") << QVariant(u" 2026-03-16 14:30:05 "_s) << j << QTime(14, 30, 5);
    QTest::newRow("minutes") << QVariant(u"2026-03-16 14:30"_s) << j << QTime(14, 30);
    QTest::newRow("T") << QVariant(u"2026-03-16T14:30:05"_s) << j << QTime(14, 30, 5);
    QTest::newRow("millisecondes")
        << QVariant(u"2026-03-16 14:30:05.123"_s) << j << QTime(14, 30, 5, 123);
    // Digits beyond the milliseconds are cut: .123456 gives 123 ms.
    QTest::newRow("microsecondes")
        << QVariant(u"2026-03-16 14:30:05.123456"_s) << j << QTime(14, 30, 5, 123);
    // The fraction is read by decimal place, not as a whole number: .5 is 500 ms, not 5 ms.
    QTest::newRow("dixiemes") << QVariant(u"2026-03-16 14:30:05.5"_s) << j << QTime(14, 30, 5, 500);
    // This day is an ordinary valid date for the reader; it is not turned into "no date".
    QTest::newRow("date zéro") << QVariant(u"1899-12-30 00:00:00"_s) << QDate(1899, 12, 30)
                               << QTime(0, 0);
    QTest::newRow("QDate") << QVariant(j) << j << QTime(0, 0);
    // The day and clock time are taken as written, without conversion to the local zone.
    // Converting 23:59 UTC would move the value to the next day anywhere east of Greenwich.
    QTest::newRow("QDateTime UTC")
        << QVariant(QDateTime(j, QTime(23, 59), QTimeZone::utc())) << j << QTime(23, 59);
    // One wrong part refuses the whole text, even when the day itself is readable: a day that does
    // not exist, a month of one digit, an hour of 25, an hour without minutes, a point without
    // digits, or anything left after the end.
    for (const char *faux : {"2026-02-30", "2026-3-16", "16/03/2026", "2026-03-16 25:00:00",
                             "2026-03-16 14:30:05 et plus", "2026-03-16 14", "2026-03-16 14:30:05.",
                             "2026-03-16x", ""})
      QTest::newRow(faux) << QVariant(QString::fromLatin1(faux)) << QDate() << QTime();
    QTest::newRow("nul") << QVariant() << QDate() << QTime();
  }
  void texteDate() {
    QFETCH(QVariant, stocke);
    QFETCH(QDate, jour);
    QFETCH(QTime, heure);
    const Sql::JourHeure jh = Sql::lireJourHeure(stocke);
    // The three readers must agree: lireJourHeure gives the parts, lireDate the same day, and
    // lireDateHeure is valid exactly when the day is.
    QCOMPARE(jh.jour, jour);
    QCOMPARE(jh.heure, heure);
    QCOMPARE(Sql::lireDate(stocke), jour);
    const QDateTime dt = Sql::lireDateHeure(stocke);
    QCOMPARE(dt.isValid(), jour.isValid());
    if (dt.isValid()) {
      QCOMPARE(dt, QDateTime(jour, heure));
      // The result is local time even when the stored QDateTime was UTC, so dates from all sources
      // compare on the same footing.
      QCOMPARE(dt.timeSpec(), Qt::LocalTime);
    }
  }

  void dialecte_data() { Support::moteurs_data(); }
  void dialecte() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(Sql::estMySQL(), base.estMariaDB());
    // Every contact has the same first name, so conditions on Prenom match all five and those on
    // Nom tell them apart. The mixed case and the accent serve the comparisons below.
    for (const char *nom : {"DUPONT", "Durand", "Élodie", "MARTIN", "dupuis"})
      QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                           {{QStringLiteral("Nom"), QString::fromUtf8(nom)},
                            {QStringLiteral("Prenom"), QStringLiteral("Jo")}}) > 0);
    // The lower-case "martin" finds the row, but the text returned keeps the case it was stored
    // with.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT %1 FROM Contacts WHERE Nom = ?")
                             .arg(Sql::concat({QStringLiteral("Prenom"), QStringLiteral("' '"),
                                               QStringLiteral("Nom")})),
                         {QStringLiteral("martin")})
                 .toString(),
             QStringLiteral("Jo MARTIN"));
    // Lengths are in characters, not bytes: "Élodie" is 6 characters but 7 bytes in UTF-8. The cut
    // to 3 characters below follows the same rule.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT %1 FROM Contacts WHERE Nom = ?")
                             .arg(Sql::longueur(QStringLiteral("Nom"))),
                         {QStringLiteral("Élodie")})
                 .toInt(),
             6);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT %1 FROM Contacts WHERE Nom = ?")
                             .arg(Sql::gauche(QStringLiteral("Nom"), 3)),
                         {QStringLiteral("Élodie")})
                 .toString(),
             QStringLiteral("Élo"));
    // User patterns: * and ? are wildcards, % and _ are plain characters.
    QVariantList v;
    // The helper returns the condition and puts its values in v, which must be passed with it; v
    // is cleared before each new pattern so that values and placeholders still match. Here "du*"
    // finds DUPONT, Durand and dupuis, whatever their case.
    QString cond = Sql::likeMotifUtilisateur(QStringLiteral("Nom"), QStringLiteral("du*"), &v);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE ") + cond, v).toInt(),
             3);
    v.clear();
    // The ? stands for one character, so DUPONT matches and dupuis does not.
    cond = Sql::likeMotifUtilisateur(QStringLiteral("Nom"), QStringLiteral("DUP?NT"), &v);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE ") + cond, v).toInt(),
             1);
    v.clear();
    cond = Sql::likeMotifUtilisateur(QStringLiteral("Nom"), QStringLiteral("du%"), &v);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE ") + cond, v).toInt(),
             0);
    // Paging.
    QStringList page;
    // The first argument of limite is the number of rows, the second how many to skip: DUPONT is
    // passed over and two names follow. Swapped, they would give Élodie alone. The order by Num
    // makes the page predictable.
    QSqlQuery q =
        Sql::executer(QStringLiteral("SELECT Nom FROM Contacts ORDER BY Num") + Sql::limite(2, 1));
    while (q.next()) page << q.value(0).toString();
    QCOMPARE(page, QStringList({"Durand", "Élodie"}));
    // A name that is not a plain identifier gives an empty string, so it cannot slip extra SQL
    // into a statement.
    QCOMPARE(Sql::identifiant(QStringLiteral("Nom; DROP")), QString());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE %1 = %2")
                             .arg(Sql::identifiant(QStringLiteral("Prenom")),
                                  Sql::majuscules(QStringLiteral("'jo'"))))
                 .toInt(),
             5);
    // Both arguments of egalSansCasse are SQL expressions, so the value goes in as a placeholder
    // and is bound apart. "Jo" and "Durand" joined without a space equal JODURAND once case is
    // ignored.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE ") +
                             Sql::egalSansCasse(
                                 Sql::concat({QStringLiteral("Prenom"), QStringLiteral("Nom")}),
                                 QStringLiteral("?")),
                         {QStringLiteral("JODURAND")})
                 .toInt(),
             1);
  }

  void filtres_data() { Support::moteurs_data(); }
  void filtres() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Odd numbers are "Brouillon" (N1, N3, N5), even ones "Actif", and the level equals the
    // number. With a level of at least 3 (N3 to N6), both conditions together keep N3 and N5, and
    // either one keeps all but N2.
    for (int i = 1; i <= 6; ++i)
      Sql::inserer(QStringLiteral("CV"),
                   {{QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)},
                    {QStringLiteral("StatutCV"),
                     i % 2 ? QStringLiteral("Brouillon") : QStringLiteral("Actif")},
                    {QStringLiteral("NiveauBac"), i}});
    const Filtre statut(QStringLiteral("StatutCV = ?"), {QStringLiteral("Brouillon")});
    const Filtre niveau(QStringLiteral("NiveauBac >= ?"), {3});
    QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Nom FROM CV"), statut.et(niveau),
                                      QStringLiteral("ORDER BY Num"));
    QStringList noms;
    while (q.next()) noms << q.value(0).toString();
    QCOMPARE(noms, QStringList({"N3", "N5"}));
    // The text and the values are taken from the same combined filter, which keeps the
    // placeholders and their values in the same order.
    QCOMPARE(Sql::lignes(QStringLiteral("SELECT Num FROM CV WHERE ") + statut.ou(niveau).sql(),
                         statut.ou(niveau).valeurs())
                 .size(),
             5);
    // Updates and deletions always carry a condition.
    QCOMPARE(Sql::modifier(QStringLiteral("CV"),
                           {{QStringLiteral("StatutCV"), QStringLiteral("CV supprimés")}}, niveau),
             4);
    // An empty filter is refused with -1, which a caller can tell from 0, the count when no row
    // matches.
    QCOMPARE(Sql::modifier(QStringLiteral("CV"),
                           {{QStringLiteral("StatutCV"), QStringLiteral("x")}}, Filtre()),
             -1);
    QCOMPARE(Sql::supprimer(QStringLiteral("CV"), Filtre()), -1);
    QCOMPARE(Sql::supprimer(QStringLiteral("CV"), Filtre(QStringLiteral("StatutCV = ?"),
                                                         {QStringLiteral("CV supprimés")})),
             4);
    // N1 and N2 remain, which also shows that the deletion with an empty filter touched nothing.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 2);
    // One text value alone in braces is a value, not a condition.
    QSqlQuery un = Sql::executer(QStringLiteral("SELECT Nom FROM CV WHERE StatutCV = ?"),
                                 {QStringLiteral("Brouillon")});
    QVERIFY(un.next());
    // A failing statement gives an inactive query, not a crash.
    QVERIFY(!Sql::executer(QStringLiteral("SELECT Inexistante FROM CV")).isActive());
    // On failure valeur gives an invalid QVariant, so callers can test it without looking at the
    // query.
    QVERIFY(!Sql::valeur(QStringLiteral("SELECT Inexistante FROM CV")).isValid());
  }

  // SQL typed by a user reads and never writes, whatever it says.
  void requeteUtilisateur_data() { Support::moteurs_data(); }
  void requeteUtilisateur() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    for (int i = 1; i <= 3; ++i)
      Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)}});
    // A leading comment and one closing semicolon are accepted, and the quoted ';' is data. Three
    // rows exist and the limit is 2, so N1 and N2 come back and tronque reports that more were
    // left.
    Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(
        QStringLiteral("  -- liste\nSELECT Nom, ';' AS x FROM CV ORDER BY Nom;  "), 2);
    QVERIFY2(r.ok, qPrintable(r.erreur));
    QCOMPARE(r.colonnes, QStringList({"Nom", "x"}));
    QCOMPARE(r.lignes.size(), 2);
    QCOMPARE(r.lignes.at(1).at(0).toString(), QStringLiteral("N2"));
    QVERIFY(r.tronque);
    // The first word is not enough to decide: some of these begin with SELECT or WITH and still
    // write or hold a second statement. An extra semicolon, an unclosed quote and a text with no
    // statement are refused too.
    for (const char *refusee :
         {"DELETE FROM CV", "DROP TABLE CV", "SELECT 1; DROP TABLE CV", "select 1;; ",
          "CREATE TABLE X (a INT)", "SELECT Nom FROM CV INTO OUTFILE '/tmp/x'",
          "WITH t AS (SELECT 1) DELETE FROM CV", "UPDATE CV SET Nom = 'x'", "SELECT 'a",
          "/* */ TRUNCATE TABLE CV", ""}) {
      r = Sql::lireRequeteUtilisateur(QString::fromUtf8(refusee));
      QVERIFY2(!r.ok, refusee);
      QVERIFY(!r.erreur.isEmpty());
    }
    // The three rows are still there, so the refused deletions had no effect on the table.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 3);
    // Semicolons inside either kind of quotes or a comment do not separate statements, and a last
    // one may end the text. In the next check the doubled quote stays inside the string, so the
    // semicolon after it is a real separator.
    QVERIFY(Sql::instructionUnique(QStringLiteral("SELECT 'a;b', \"c;\" FROM CV /* ; */;")));
    QVERIFY(!Sql::instructionUnique(QStringLiteral("SELECT 'it''s'; SELECT 2")));
  }

  void transactions_data() { Support::moteurs_data(); }
  void transactions() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    auto nombre = [] {
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt();
    };
    {
      // The transaction leaves its scope without valider, which undoes the insert: the count after
      // the block is 0.
      Sql::Transaction t;
      QVERIFY(t.active());
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("RaisonSociale"), QStringLiteral("A")}});
    }
    QCOMPARE(nombre(), 0);
    {
      Sql::Transaction t;
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("RaisonSociale"), QStringLiteral("B")}});
      {
        // A nested transaction joins the outer one. Its contact is kept here because both levels
        // are validated; the last check of the test counts it.
        Sql::Transaction interne;
        Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), QStringLiteral("b")}});
        QVERIFY(interne.valider());
      }
      QVERIFY(t.valider());
    }
    QCOMPARE(nombre(), 1);
    {
      Sql::Transaction t;
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("RaisonSociale"), QStringLiteral("C")}});
      { Sql::Transaction interne; }  // abandoned: the whole fails
      // Once an inner level has been abandoned, valider on the outer one reports failure and
      // company C is not kept, so callers must test its result.
      QVERIFY(!t.valider());
    }
    QCOMPARE(nombre(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), 1);
  }

  void colonnesFinance_data() { Support::moteurs_data(); }
  void colonnesFinance() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(Schema::financeAJour(db));
    // An older base whose Finance lacks the two last columns.
    Schema::Table ancienne = *Schema::table(QStringLiteral("Finance"));
    // This is a copy, so the columns are removed from it alone; the schema's own description stays
    // whole and serves as the reference for the column count below.
    ancienne.colonnes.removeLast();
    ancienne.colonnes.removeLast();
    for (Schema::Index &i : ancienne.index) i.nom += QStringLiteral("_v1");
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("DROP TABLE Finance")));
    for (const QString &i : Schema::instructionsCreation(ancienne, Schema::moteurDe(db)))
      QVERIFY2(q.exec(i), qPrintable(q.lastError().text()));
    QVERIFY(!Schema::financeAJour(db));
    // A row is written before the upgrade, so that the columns are added to a table already in
    // use.
    const qint64 n = Sql::inserer(QStringLiteral("Finance"),
                                  {{QStringLiteral("TypeDocument"), QStringLiteral("Facture")}});
    QVERIFY(n > 0);
    QString erreur;
    QVERIFY2(Schema::ajouterColonnesFinance(db, &erreur), qPrintable(erreur));
    const QStringList colonnes = Schema::colonnesBase(db, QStringLiteral("Finance"));
    // The added columns must come last and in this order, as the schema lists them.
    QCOMPARE(colonnes.mid(colonnes.size() - 2), QStringList({"Objet", "Numero"}));
    QCOMPARE(colonnes.size(), Schema::table(QStringLiteral("Finance"))->colonnes.size());
    QVERIFY(Schema::ajouterColonnesFinance(db));  // nothing left to add
    // The existing row gets NULL in the new column, not 0, so the highest number is NULL until a
    // document is numbered.
    QVERIFY(Sql::valeur(QStringLiteral("SELECT MAX(Numero) FROM Finance")).isNull());
    // One row changed shows that the document written before the upgrade is still there under its
    // key, and that the new column can be written.
    QCOMPARE(Sql::modifier(QStringLiteral("Finance"), {{QStringLiteral("Numero"), 1}},
                           Filtre(QStringLiteral("Num = ?"), {n})),
             1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT MAX(Numero) FROM Finance")).toInt(), 1);
  }
};

QTEST_GUILESS_MAIN(TstSql)
#include "tst_sql.moc"

// The reader of a statement's tokens and of the tables it names, which the restriction of
// typed statements and the tests' tripwires of reads and writes rest on: every form of
// statement the program or a user writes, the tables read and written, those only narrowing
// rows, the names a WITH gives its own queries left out.
#include <QtTest>

#include "data/jetonssql.h"

// Checks the statement reader through its two entry points, the table list and the token reading.
// The table cases are rows of a statement and its expected tables, which one test body runs
// through the reader and flattens into the same short notation, so a new form of statement needs
// only a new row. The unreadable cases are run in the same way, each under its own dialect. The
// last test reads one text under two dialects and compares the number of tables found.
class TstJetonsSql : public QObject {
  Q_OBJECT

 private slots:
  void tables_data() {
    QTest::addColumn<QString>("sql");
    // Each table as "name", "schema.name", then "+" written, "~" only narrowing rows.
    QTest::addColumn<QStringList>("attendu");
    // Builds the exact QStringList type that the "attendu" column was declared with, since QtTest
    // checks the type of each value streamed into a row.
    const auto l = [](std::initializer_list<const char *> t) {
      QStringList r;
      for (const char *x : t) r << QString::fromUtf8(x);
      return r;
    };
    // Expected names are in lower case whatever the statement's own case: "Societes" must come
    // back as "societes".
    QTest::newRow("select") << "SELECT a FROM Societes" << l({"societes"});
    QTest::newRow("alias et liste")
        << "SELECT * FROM Societes s, Contacts AS c, CV" << l({"societes", "contacts", "cv"});
    QTest::newRow("jointures") << "SELECT * FROM Societes s JOIN Contacts c ON c.NumSoc = s.Num "
                                  "LEFT OUTER JOIN Evenements e ON e.NumSoc = s.Num, Finance f"
                               << l({"societes", "contacts", "evenements", "finance"});
    QTest::newRow("nom entre guillemets")
        << "SELECT * FROM \"Societes\" JOIN `CV` ON 1" << l({"societes", "cv"});
    QTest::newRow("schéma") << "SELECT * FROM main.Societes, tamsrow.`CV`"
                            << l({"main.societes", "tamsrow.cv"});
    // Tables come in the order the text names them, so the subquery's table precedes the outer
    // one. A subquery in the column list does not narrow rows and takes no "~".
    QTest::newRow("sous-sélection en colonne")
        << "SELECT (SELECT MAX(Nom) FROM Contacts) FROM Societes" << l({"contacts", "societes"});
    QTest::newRow("in") << "SELECT * FROM CV WHERE NumSoc IN (SELECT NumSoc FROM Evenements)"
                        << l({"cv", "~evenements"});
    QTest::newRow("exists corrélé")
        << "SELECT * FROM Societes s WHERE EXISTS (SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num)"
        << l({"societes", "~contacts"});
    // A table named twice is listed twice, once for each use: here "finance" is read for its rows,
    // then "~finance" only to filter them.
    QTest::newRow("comparaison à une sous-sélection")
        << "SELECT * FROM Finance f WHERE f.TotalTTC > (SELECT AVG(TotalTTC) FROM Finance)"
        << l({"finance", "~finance"});
    QTest::newRow("table dérivée")
        << "SELECT x.a FROM (SELECT a FROM Societes) x JOIN AO ON 1" << l({"societes", "ao"});
    QTest::newRow("union") << "SELECT a FROM Societes UNION ALL SELECT b FROM CV"
                           << l({"societes", "cv"});
    QTest::newRow("with") << "WITH t AS (SELECT * FROM Societes), u(n) AS (SELECT 1) SELECT * "
                             "FROM t, u, Contacts"
                          << l({"societes", "contacts"});
    // The name r is left out inside its own body as well as in the final SELECT, which leaves only
    // "ao".
    QTest::newRow("with récursif")
        << "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT * FROM r, AO"
        << l({"ao"});
    // A name followed by an opening parenthesis is a call and not a table; the list must still go
    // on to CV after it.
    QTest::newRow("fonction de table") << "SELECT * FROM json_each(?) j, CV" << l({"cv"});
    QTest::newRow("extract n'est pas un from")
        << "SELECT EXTRACT(YEAR FROM DateEvenement) FROM Evenements" << l({"evenements"});
    QTest::newRow("insert") << "INSERT INTO Societes (a) VALUES (?)" << l({"+societes"});
    QTest::newRow("insert select")
        << "INSERT OR IGNORE INTO CVAO (NumCV) SELECT Num FROM CV" << l({"+cvao", "cv"});
    QTest::newRow("replace") << "REPLACE INTO Lexique VALUES (?, ?)" << l({"+lexique"});
    QTest::newRow("update") << "UPDATE Societes SET a = ? WHERE Num = ?" << l({"+societes"});
    QTest::newRow("update ignore") << "UPDATE IGNORE Contacts SET a = 1" << l({"+contacts"});
    QTest::newRow("update ou") << "UPDATE OR REPLACE CV SET a = 1" << l({"+cv"});
    // Every table of the joined UPDATE counts as written, even Societes, whose column is only read
    // by the SET.
    QTest::newRow("update de plusieurs tables")
        << "UPDATE Contacts c JOIN Societes s ON s.Num = c.NumSoc SET c.a = s.b"
        << l({"+contacts", "+societes"});
    QTest::newRow("update, liste")
        << "UPDATE Contacts, Societes SET Contacts.a = 1" << l({"+contacts", "+societes"});
    QTest::newRow("update schéma") << "UPDATE main.Societes SET a = 1" << l({"+main.societes"});
    QTest::newRow("delete") << "DELETE FROM Evenements WHERE NumSoc IN (SELECT Num FROM Societes)"
                            << l({"+evenements", "~societes"});
    // The target is given by its alias: "e" must be resolved to Evenements, which is listed once
    // as written, while the joined Societes is only read.
    QTest::newRow("delete d'une jointure")
        << "DELETE e FROM Evenements e JOIN Societes s ON s.Num = e.NumSoc WHERE s.a = 1"
        << l({"+evenements", "societes"});
    // Contacts appears once as the target and once as a source in USING, hence both "+contacts"
    // and "contacts".
    QTest::newRow("delete using") << "DELETE FROM Contacts USING Contacts JOIN Societes ON 1"
                                  << l({"+contacts", "contacts", "societes"});
    // Societes is named in the WITH body, outside the IN, so it has no "~"; v, which is inside the
    // IN, is left out altogether.
    QTest::newRow("with avant delete")
        << "WITH v AS (SELECT Num FROM Societes) DELETE FROM Contacts WHERE NumSoc IN (SELECT Num "
           "FROM v)"
        << l({"societes", "+contacts"});
    QTest::newRow("set statement")
        << "SET STATEMENT in_predicate_conversion_threshold = 0 FOR SELECT * FROM CV WHERE Num IN "
           "(1, 2)"
        << l({"cv"});
    // The UPDATE of this clause opens no new statement: NumCV after it is a column and must not be
    // listed as a written table.
    QTest::newRow("upsert")
        << "INSERT INTO Lexique (Mot) VALUES (?) ON DUPLICATE KEY UPDATE NumCV = ?"
        << l({"+lexique"});
    // Here UPDATE only ends a locking read, so the table keeps no "+".
    QTest::newRow("select pour mise à jour")
        << "SELECT * FROM Utilisateurs WHERE a = ? FOR UPDATE" << l({"utilisateurs"});
    // The "--" comment stops at the line break, so the FROM on the next line is the one that
    // counts.
    QTest::newRow("commentaires") << "SELECT /* FROM Faux */ a -- FROM Faux\nFROM Societes"
                                  << l({"societes"});
    QTest::newRow("texte") << "SELECT 'FROM Faux' FROM Societes" << l({"societes"});
  }
  void tables() {
    QFETCH(QString, sql);
    QFETCH(QStringList, attendu);
    QStringList lu;
    // The prefixes are put together in a fixed order, "+", "~", schema, name, which the expected
    // strings must follow.
    for (const JetonsSql::TableNommee &t : JetonsSql::Tables(sql, JetonsSql::Dialecte::MariaDB))
      lu << (t.ecrite ? QStringLiteral("+") : QString()) +
                (t.semiJointure ? QStringLiteral("~") : QString()) +
                (t.schema.isEmpty() ? QString() : t.schema + QLatin1Char('.')) + t.nom;
    // Whole lists are compared, so a wrong order, a missing repeat or an extra table fails the
    // row.
    QCOMPARE(lu, attendu);
  }

  // What cannot be read safely is said so: a quote or a comment left open, "#".
  void illisible_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("mariadb");
    QTest::newRow("apostrophe ouverte") << "SELECT 'a FROM Societes" << false;
    QTest::newRow("commentaire ouvert") << "SELECT a /* FROM Societes" << false;
    QTest::newRow("dièse") << "SELECT a FROM Societes # x" << true;
    QTest::newRow("commentaire dans un exécutable") << "SELECT /*! a /* b */ */ 1" << true;
  }
  void illisible() {
    QFETCH(QString, sql);
    QFETCH(bool, mariadb);
    QList<JetonsSql::Jeton> j;
    // Only the refusal is checked; what the list holds after a failed reading is left open.
    QVERIFY(!JetonsSql::Lire(
        sql, mariadb ? JetonsSql::Dialecte::MariaDB : JetonsSql::Dialecte::SQLite, &j));
  }

  // MariaDB runs the text of an executable comment; a backslash escapes in its texts unless
  // the server says otherwise.
  void dialectes() {
    const QString sql = QStringLiteral("SELECT 1 /*!50000 FROM CV */");
    QCOMPARE(JetonsSql::Tables(sql, JetonsSql::Dialecte::MariaDB).size(), 1);
    QCOMPARE(JetonsSql::Tables(sql, JetonsSql::Dialecte::SQLite).size(), 0);
    // The C++ literal holds one backslash: SELECT 'a\' FROM CV -- '. If it escapes the quote, the
    // text runs on to the last quote and swallows FROM CV, giving 0 tables. If it doesn't, the
    // text ends after the backslash, CV is read and the rest is a comment, giving 1.
    const QString barre = QStringLiteral("SELECT 'a\\' FROM CV -- '");
    QCOMPARE(JetonsSql::Tables(barre, JetonsSql::Dialecte::MariaDB).size(), 0);
    QCOMPARE(JetonsSql::Tables(barre, JetonsSql::Dialecte::MariaDBSansEchappement).size(), 1);
  }
};

QTEST_MAIN(TstJetonsSql)
#include "tst_jetonssql.moc"

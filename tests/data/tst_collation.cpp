// Names compare alike on both engines: the same lookups, LIKE patterns, groupings and sorts
// give the same rows on a local SQLite base and on the MariaDB server; the comparison's weights
// are MariaDB's own; every SQLite connection gets it under its own name; a base made before it
// still opens and is migrated once; the sqlite3 tool finds the file sound with the comparison
// loaded and refuses its indexes plainly without it.
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

#include "common/principale.h"
#include "data/base.h"
#include "data/collation.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// Contacts.Nom (indexed) in Num order, from 1.
const char *const kNoms[] = {
    "Élodie",     "ELODIE",      "élodie",     "Eloïse",     "Hélène",      "HELENE",
    "François",   "FRANCOIS",    "Noël",       "NOEL",       "Zoë",         "Zoe",
    "Lœwenbrück", "LOEWENBRUCK", "Strauß",     "STRAUSS",    "Straus",      "Ænor",
    "Aenor",      "ænor",        "Muñoz",      "MUNOZ",      "Moÿse",       "MOYSE",
    "D'Artagnan", "D-Artagnan",  "D Artagnan", "Dartagnan",  "D'ARTAGNAN ", "Jean-Pierre",
    "Müller",     "MULLER",      "Mueller",    "Østergaard", "Ostergaard",  "Łapiński",
    "100% Bio",   "100 Bio",     "1000 Bio",   "Pro_Net",    "ProXNet",     "A!B",
    "AB",         "A\\B",        "ÉTIENNE",    "Etienne",    "Çelik",       "CELIK",
    "ĲSSEL",      "Ijssel",      "zèbre",      "Zebre",      "abbé",        "ABBE",
    "Abbey",      "Noël\t1"};

// Societes.Ville (no index) in Num order, from 1.
// clang-format off
const char *const kVilles[] = {
    "Orléans",         "ORLEANS",         "orleans ",      "Besançon",      "BESANCON",
    "Évry",            "EVRY",            "Saint-Étienne", "SAINT-ETIENNE", "Saint Etienne",
    "L'Haÿ-les-Roses", "L'HAY-LES-ROSES", "Nîmes",         "NIMES",         "Angoulême",
    "Châlons-en-Champagne", "Montréal",   "Zürich",        "ZURICH",        "Paris",
    "paris",           "Œuilly",          "OEUILLY",       "Straßburg",     "STRASSBURG",
    "Cæsarea",         "Caesarea"};
// clang-format on

QString texte(const char *t) {
  return QString::fromUtf8(t);
}

bool remplir(QSqlDatabase db, QString *erreur) {
  Support::SemisDeTest semis;
  for (const char *n : kNoms) {
    QSqlQuery q =
        Sql::executerSur(db, QStringLiteral("INSERT INTO Contacts (Nom, Prenom) VALUES (?, ?)"),
                         {texte(n), QStringLiteral("Jo")});
    if (!q.isActive()) return *erreur = q.lastError().text(), false;
  }
  int i = 0;
  for (const char *v : kVilles) {
    QSqlQuery q = Sql::executerSur(
        db, QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville) VALUES (?, ?)"),
        {QStringLiteral("S%1").arg(++i), texte(v)});
    if (!q.isActive()) return *erreur = q.lastError().text(), false;
  }
  return true;
}

// The rows as "a|b c|d ...".
QString resultat(QSqlQuery &q) {
  QStringList lignes;
  while (q.next()) {
    QStringList l;
    for (int i = 0; i < q.record().count(); ++i) l << q.value(i).toString();
    lignes << l.join(QLatin1Char('|'));
  }
  return lignes.join(QLatin1Char(' '));
}

QString sqlite3(const QStringList &arguments, const QByteArray &entree = {}) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), arguments);
  p.write(entree);
  p.closeWriteChannel();
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return QStringLiteral("ERREUR ") + QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The module that gives other SQLite tools the program's comparison, beside the executables.
QString moduleSQLite() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/tamsrow-sqlite");
}

// The schema as a version before this comparison's name wrote it (its text columns in
// NOCASE, no journal of changes), as a script.
QString schemaAncien() {
  QString script;
  for (const QString &i : Schema::instructionsBase(Schema::Moteur::SQLite))
    if (!i.startsWith(QLatin1String("CREATE TRIGGER")))
      script +=
          QString(i).replace(QStringLiteral("COLLATE TAMSROW"), QStringLiteral("COLLATE NOCASE")) +
          QStringLiteral(";\n");
  return script;
}

// The definitions of the base's schema that hold `mot`, one a line.
QString sqlDuSchema(QSqlDatabase db, const QString &mot) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql LIKE ? ORDER BY name"));
  q.addBindValue(QLatin1Char('%') + mot + QLatin1Char('%'));
  QStringList r;
  if (q.exec())
    while (q.next()) r << q.value(0).toString();
  return r.join(QLatin1Char('\n'));
}

}  // namespace

class TstCollation : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_sqlite;
  std::unique_ptr<Support::BaseDeTest> m_maria;

  // Runs `sql` on one engine, its dialect helpers answering for that engine.
  QString surMoteur(Support::BaseDeTest &base, const QString &sql, const QVariantList &valeurs) {
    Fonctionnel::UtiliserConnexion(base.nomConnexion());
    QSqlQuery q = Sql::executerSur(base.connexion(), sql, valeurs);
    if (!q.isActive()) return QStringLiteral("ERREUR ") + q.lastError().text();
    return resultat(q);
  }

 private slots:
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    m_sqlite = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_sqlite->ouverte(), m_sqlite->erreur());
    m_maria = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(m_maria->ouverte(), m_maria->erreur());
    QString erreur;
    QVERIFY2(remplir(m_sqlite->connexion(), &erreur), qPrintable(erreur));
    QVERIFY2(remplir(m_maria->connexion(), &erreur), qPrintable(erreur));
  }

  void cleanupTestCase() {
    m_maria.reset();
    m_sqlite.reset();
    m_env.reset();
  }

  // The same statement on both engines: the rows each gives, and the rows expected.
  void memesLignes_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<QString>("attendu");
    const QString ville = QStringLiteral("SELECT Num FROM Societes WHERE Ville %1 ORDER BY Num");
    const QString nom = QStringLiteral("SELECT Num FROM Contacts WHERE Nom %1 ORDER BY Num");
    const QString esc = Sql::clauseEchappement();
    auto ligne = [](const char *nomLigne, const QString &sql, const QVariantList &v,
                    const char *attendu) {
      QTest::newRow(nomLigne) << sql << v << QString::fromUtf8(attendu);
    };
    // Lookups: case and accents ignored, œ = oe, ß = ss, æ a letter of its own, trailing blanks
    // ignored.
    ligne("= ville sans accents", ville.arg("= ?"), {"ORLEANS"}, "1 2 3");
    ligne("= blancs finaux", ville.arg("= ?"), {texte("orléans   ")}, "1 2 3");
    ligne("= trait d'union", ville.arg("= ?"), {"saint-etienne"}, "8 9");
    ligne("= œ", ville.arg("= ?"), {"oeuilly"}, "22 23");
    ligne("= ß", ville.arg("= ?"), {"strassburg"}, "24 25");
    ligne("= ÿ", ville.arg("= ?"), {"l'hay-les-roses"}, "11 12");
    ligne("= æ", ville.arg("= ?"), {"caesarea"}, "27");
    ligne("= index accents", nom.arg("= ?"), {"elodie"}, "1 2 3");
    ligne("= index œ ü", nom.arg("= ?"), {"loewenbruck"}, "13 14");
    ligne("= index ß", nom.arg("= ?"), {"STRAUSS"}, "15 16");
    ligne("= index æ", nom.arg("= ?"), {texte("ÆNOR")}, "18 20");
    ligne("= index ae", nom.arg("= ?"), {"aenor"}, "19");
    ligne("= index ü", nom.arg("= ?"), {"muller"}, "31 32");
    ligne("= index ø ł", nom.arg("IN (?, ?)"), {"ostergaard", "lapinski"}, "35");
    ligne("= index ĳ", nom.arg("= ?"), {"ijssel"}, "49 50");
    ligne("= index apostrophe", nom.arg("= ?"), {"d'artagnan"}, "25 29");
    ligne("IN", nom.arg("IN (?, ?)"), {"noel", "zoe"}, "9 10 11 12");
    ligne("intervalle", nom.arg(">= ? AND Nom < ?"), {"e", "f"}, "1 2 3 4 45 46");
    ligne("<>", QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE Nom <> ?"), {"zebre"}, "54");
    // LIKE: one character against one, case and accents ignored, trailing blanks kept.
    ligne("LIKE début", ville.arg("LIKE ?"), {"orl%"}, "1 2 3");
    ligne("LIKE sans blanc final", ville.arg("LIKE ?"), {"orleans"}, "1 2");
    ligne("LIKE fin", ville.arg("LIKE ?"), {"%ETIENNE"}, "8 9 10");
    ligne("LIKE _", ville.arg("LIKE ?"), {"saint_etienne"}, "8 9 10");
    ligne("LIKE milieu", ville.arg("LIKE ?"), {"%-les-%"}, "11 12");
    ligne("LIKE Œ", ville.arg("LIKE ?"), {texte("Œ%")}, "22");
    ligne("LIKE oe", ville.arg("LIKE ?"), {"oe%"}, "23");
    ligne("LIKE ß un caractère", ville.arg("LIKE ?"), {"stra_burg"}, "24");
    ligne("LIKE ß %", ville.arg("LIKE ?"), {"stra%burg"}, "24 25");
    ligne("LIKE index début", nom.arg("LIKE ?"), {"ELO%"}, "1 2 3 4");
    ligne("LIKE accent du motif", nom.arg("LIKE ?"), {texte("%lène")}, "5 6");
    ligne("LIKE _ accent", nom.arg("LIKE ?"), {"_lodie"}, "1 2 3");
    ligne("LIKE % échappé", nom.arg("LIKE ?" + esc), {Sql::echapperLike("100%") + "%"}, "37");
    ligne("LIKE % libre", nom.arg("LIKE ?" + esc), {"100%"}, "37 38 39");
    ligne("LIKE _ échappé", nom.arg("LIKE ?" + esc), {Sql::echapperLike("Pro_") + "%"}, "40");
    ligne("LIKE _ libre", nom.arg("LIKE ?" + esc), {"Pro_%"}, "40 41");
    ligne("LIKE ! échappé", nom.arg("LIKE ?" + esc), {Sql::echapperLike("A!B")}, "42");
    ligne("LIKE sans ESCAPE", nom.arg("LIKE ?"), {"A\\B"}, "43");
    ligne("LIKE contre NULL", nom.arg("LIKE NULL"), {}, "");
    // Groupings and sorts: the same groups, the same order.
    ligne("GROUP BY ville",
          QStringLiteral("SELECT MIN(Num), COUNT(*) FROM Societes GROUP BY Ville ORDER BY 1"), {},
          "1|3 4|2 6|2 8|2 10|1 11|2 13|2 15|1 16|1 17|1 18|2 20|2 22|2 24|2 26|1 27|1");
    ligne("GROUP BY nom",
          QStringLiteral("SELECT MIN(Num), COUNT(*) FROM Contacts GROUP BY Nom ORDER BY 1"), {},
          "1|3 4|1 5|2 7|2 9|2 11|2 13|2 15|2 17|1 18|2 19|1 21|2 23|2 25|2 26|1 27|1 28|1 "
          "30|1 31|2 33|1 34|1 35|1 36|1 37|1 38|1 39|1 40|1 41|1 42|1 43|1 44|1 45|2 47|2 "
          "49|2 51|2 53|2 55|1 56|1");
    ligne("COUNT DISTINCT", QStringLiteral("SELECT COUNT(DISTINCT Ville) FROM Societes"), {}, "16");
    // CONCAT, MariaDB's, on both: numbers written as texts, a NULL giving NULL, the result
    // compared as the column it is compared with.
    ligne("CONCAT",
          QStringLiteral("SELECT CONCAT('Avoir relatif à facture ', Num, '-', 12) FROM "
                         "Contacts WHERE Num = 3"),
          {}, "Avoir relatif à facture 3-12");
    ligne("CONCAT et NULL",
          QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE CONCAT(Nom, NULL) "
                         "IS NULL"),
          {}, "56");
    ligne("CONCAT comparé", nom.arg("= CONCAT(?, 'odie')"), {"EL"}, "1 2 3");
    // Every row sorted: the two engines agree (enMemoire sorts the names in memory alike).
    ligne("ORDER BY nom", QStringLiteral("SELECT Num FROM Contacts ORDER BY Nom, Num"), {}, "*");
    ligne("ORDER BY ville DESC",
          QStringLiteral("SELECT Num FROM Societes ORDER BY Ville DESC, Num"), {}, "*");
  }

  void memesLignes() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, valeurs);
    QFETCH(QString, attendu);
    const QString maria = surMoteur(*m_maria, sql, valeurs);
    const QString sqlite = surMoteur(*m_sqlite, sql, valeurs);
    QVERIFY2(!maria.startsWith(QLatin1String("ERREUR")), qPrintable(maria));
    QCOMPARE(sqlite, maria);
    if (attendu != QLatin1String("*")) QCOMPARE(maria, attendu);
  }

  // Texts computed from columns (the dialect helpers) compare and group as the columns do;
  // UPPER and LOWER change every letter.
  void textesCalcules_data() { Support::moteurs_data(); }
  void textesCalcules() {
    Support::BaseDeTest &base =
        Support::moteurCourant() == Support::Moteur::SQLite ? *m_sqlite : *m_maria;
    auto lancer = [&](const QString &sql, const QVariantList &v = {}) {
      return surMoteur(base, sql, v);
    };
    // The helpers below write SQL for the engine of the shared handle.
    Fonctionnel::UtiliserConnexion(base.nomConnexion());
    QCOMPARE(lancer(QStringLiteral("SELECT UPPER(Nom), LOWER(Nom) FROM Contacts WHERE Num IN "
                                   "(3, 15, 18, 23) ORDER BY Num")),
             QString::fromUtf8("ÉLODIE|élodie STRAUß|strauß ÆNOR|ænor MOŸSE|moÿse"));
    QCOMPARE(lancer(QStringLiteral("SELECT Num FROM Contacts WHERE %1 ORDER BY Num")
                        .arg(Sql::egalSansCasse(
                            Sql::concat({QStringLiteral("Prenom"), QStringLiteral("Nom")}),
                            QStringLiteral("?"))),
                    {QStringLiteral("JOELODIE")}),
             QStringLiteral("1 2 3"));
    QCOMPARE(lancer(QStringLiteral("SELECT Num FROM Contacts WHERE %1 = ? ORDER BY Num")
                        .arg(Sql::majuscules(QStringLiteral("Nom"))),
                    {QStringLiteral("helene")}),
             QStringLiteral("5 6"));
    // Initials: É, E and é are one group, Æ, Ø and Ł groups of their own.
    QCOMPARE(lancer(QStringLiteral("SELECT MIN(Num), COUNT(*) FROM Contacts GROUP BY %1 ORDER BY 1")
                        .arg(Sql::gauche(QStringLiteral("Nom"), 1))),
             QStringLiteral("1|6 5|2 7|2 9|3 11|4 13|2 15|3 18|2 19|7 21|7 25|5 30|1 34|1 35|1 "
                            "36|1 37|3 40|2 47|2 49|1 50|1"));
    // Patterns typed by a user, starts of names: on SQLite the index serves them.
    auto motif = [&](const QString &sql, const QVariantList &v) {
      return lancer(QStringLiteral("SELECT Num FROM Contacts WHERE %1 ORDER BY Num").arg(sql), v);
    };
    QVariantList v;
    QString sql = Sql::likeMotifUtilisateur(QStringLiteral("Nom"), QStringLiteral("fran*"), &v);
    QCOMPARE(motif(sql, v), QStringLiteral("7 8"));
    v.clear();
    sql = Sql::likeMotifUtilisateur(QStringLiteral("Nom"), QStringLiteral("zo?"), &v);
    QCOMPARE(motif(sql, v), QStringLiteral("11 12"));
    v.clear();
    sql = Sql::likeMotifUtilisateur(QStringLiteral("Nom"), QStringLiteral("*ène"), &v);
    QCOMPARE(motif(sql, v), QStringLiteral("5 6"));
    v.clear();
    sql = Sql::likeDebut(QStringLiteral("Nom"), QStringLiteral("ELO"), &v);
    QCOMPARE(motif(sql, v), QStringLiteral("1 2 3 4"));
    v.clear();
    // A tab right after the start weighs less than the blanks "=" pads with: still found.
    sql = Sql::likeDebut(QStringLiteral("Nom"), QStringLiteral("noel"), &v);
    QCOMPARE(motif(sql, v), QStringLiteral("9 10 56"));
    if (!base.estMariaDB()) {
      const QString plan =
          lancer(QStringLiteral("EXPLAIN QUERY PLAN SELECT Num FROM Contacts WHERE ") + sql, v);
      QVERIFY2(plan.contains(QLatin1String("INDEX IX_Contacts_Nom_Prenom (Nom>? AND Nom<?)")),
               qPrintable(plan));
    }
    v.clear();
    sql = Sql::likeDebut(QStringLiteral("Nom"), QStringLiteral("100%"), &v);
    QCOMPARE(motif(sql, v), QStringLiteral("37"));
    // The read-only connection of typed SQL compares alike.
    const Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(
        QString::fromUtf8("SELECT COUNT(*) FROM Societes WHERE Ville = 'orléans' OR Ville "
                          "LIKE 'œ%'"));
    QVERIFY2(r.ok, qPrintable(r.erreur));
    QCOMPARE(r.lignes.value(0).value(0).toInt(), 4);
  }

  // The weights are MariaDB's: every character of the table, and a few texts.
  void poidsDeMariaDB() {
    QSqlQuery q(m_maria->connexion());
    QVERIFY2(q.exec(QStringLiteral(
                 "SELECT seq, HEX(WEIGHT_STRING(CONVERT(CHAR(seq USING utf32) USING utf8mb4) "
                 "COLLATE utf8mb4_unicode_ci)) FROM seq_0_to_65535 WHERE (seq >> 8) IN "
                 "(0, 1, 2, 3, 4, 5, 30, 31, 32, 33, 251, 255) OR seq IN (13312, 19968, 40869, "
                 "40870) ORDER BY seq")),
             qPrintable(q.lastError().text()));
    auto hexa = [](const QList<quint16> &p) {
      QString h;
      for (quint16 w : p) h += QStringLiteral("%1").arg(w, 4, 16, QLatin1Char('0')).toUpper();
      return h;
    };
    int n = 0;
    QStringList ecarts;
    while (q.next()) {
      ++n;
      const char32_t c = q.value(0).toUInt();
      const QString h = hexa(Collation::poids(QString::fromUcs4(&c, 1)));
      if (h != q.value(1).toString())
        ecarts << QStringLiteral("U+%1 %2/%3").arg(uint(c), 4, 16).arg(h, q.value(1).toString());
    }
    QCOMPARE(n, 12 * 256 + 4);
    // The two noncharacters that bound the starts of texts weigh otherwise on purpose.
    ecarts.removeIf([](const QString &e) {
      return e.startsWith(QLatin1String("U+fffe ")) || e.startsWith(QLatin1String("U+ffff "));
    });
    QCOMPARE(Collation::poids(QString(QChar(0xFFFE))), QList<quint16>({0x0001}));
    QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts.mid(0, 20).join(QLatin1Char(' '))));
    // Whole texts: ignorable characters, expansions, a character beyond the BMP.
    for (const char *t : {"Lœwenbrück", "Straße", "e\xCC\x81t\xC3\xA9", "a\x01z",
                          "x\xF0\x9F\x98\x80", "D'Artagnan-Łapiński ĳ ﬁ"}) {
      QSqlQuery w = Sql::executerSur(
          m_maria->connexion(),
          QStringLiteral(
              "SELECT HEX(WEIGHT_STRING(CAST(? AS CHAR(60) CHARACTER SET utf8mb4) COLLATE "
              "utf8mb4_unicode_ci))"),
          {texte(t)});
      QVERIFY2(w.next(), qPrintable(w.lastError().text()));
      QCOMPARE(hexa(Collation::poids(texte(t))), w.value(0).toString());
    }
  }

  // Sorting and matching in memory give what the base gives.
  void enMemoire() {
    QStringList noms;
    for (const char *n : kNoms) noms << texte(n);
    QList<int> ordre;
    for (int i = 0; i < noms.size(); ++i) ordre << i + 1;
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
      return Collation::comparer(noms.at(a - 1), noms.at(b - 1)) < 0;
    });
    QStringList attendu;
    for (int i : ordre) attendu << QString::number(i);
    QCOMPARE(attendu.join(QLatin1Char(' ')),
             surMoteur(*m_maria, QStringLiteral("SELECT Num FROM Contacts ORDER BY Nom, Num"), {}));
    QCOMPARE(Collation::comparer(QStringLiteral("abc"), QStringLiteral("ABC  ")), 0);
    QVERIFY(Collation::comparer(QStringLiteral("abc\t"), QStringLiteral("abc")) < 0);
    QVERIFY(Collation::semblable(texte("Élodie"), QStringLiteral("ELO%")));
    QVERIFY(Collation::semblable(texte("Straße"), QStringLiteral("stra_e")));
    QVERIFY(!Collation::semblable(texte("Œuilly"), QStringLiteral("oe%")));
    QVERIFY(Collation::semblable(QStringLiteral("100%"), QStringLiteral("100!%"), u'!'));
    QVERIFY(!Collation::semblable(QStringLiteral("1000"), QStringLiteral("100!%"), u'!'));
    QVERIFY(Collation::semblable(QStringLiteral("a!"), QStringLiteral("a!"), u'!'));
  }

  // Every SQLite connection compares alike, whoever opens it; SQLite's own NOCASE stays SQLite's.
  void toutesLesConnexions() {
    const QString dossier = m_env->nouveauDossier(QStringLiteral("toutes"));
    const QString fichier = dossier + QStringLiteral("/Quelvar.dat");
    QString erreur;
    QVERIFY2(Schema::creerFichierBase(fichier, &erreur), qPrintable(erreur));
    const QString essai = QString::fromUtf8(
        "SELECT 'Orléans' = 'ORLEANS' COLLATE TAMSROW, 'élodie' LIKE 'ELO%', UPPER('é'), "
        "'é' = 'E' COLLATE NOCASE");
    const QString attendu = QString::fromUtf8("1|1|É|0");
    auto verifier = [&](QSqlDatabase db, const char *quoi) {
      QSqlQuery q(db);
      QVERIFY2(q.exec(essai), quoi);
      QCOMPARE(resultat(q), attendu);
    };
    principale().Chemin = dossier;
    Fonctionnel::UtiliserConnexion(QString());
    verifier(Fonctionnel::OuvrirBase(), "la connexion partagée");
    {
      auto seconde = Fonctionnel::GetDbConnection();
      QVERIFY(seconde && seconde->ouvrir());
      verifier(seconde->base(), "une seconde connexion");
    }
    const Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(essai);
    QVERIFY2(r.ok, qPrintable(r.erreur));
    QStringList lu;
    for (const QVariant &v : r.lignes.value(0)) lu << v.toString();
    QCOMPARE(lu.join(QLatin1Char('|')), attendu);
    Fonctionnel::FermerBase();
    {
      QSqlDatabase db = Support::ouvrirSqlite(fichier, QStringLiteral("support"));
      verifier(db, "une connexion de test");
      QSqlDatabase brute =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("brute"));
      brute.setDatabaseName(QStringLiteral(":memory:"));
      QVERIFY(brute.open());
      verifier(brute, "une connexion ouverte sans la couche de données");
      // A new base says its indexes follow this comparison, under its name.
      QSqlQuery q(db);
      QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
      QCOMPARE(q.value(0).toInt(), Collation::version());
      QCOMPARE(sqlDuSchema(db, QStringLiteral("NOCASE")), QString());
      QVERIFY(sqlDuSchema(db, Collation::nom()).contains(QLatin1String("\"Nom\" VARCHAR(30)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("support"));
    QSqlDatabase::removeDatabase(QStringLiteral("brute"));
  }

  // The definitions of older bases name NOCASE; only the collation's name changes in them.
  void renommerNocase_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("apres");
    auto ligne = [](const char *nom, const char *avant, const char *apres) {
      QTest::newRow(nom) << QString::fromUtf8(avant) << QString::fromUtf8(apres);
    };
    ligne("colonne",
          "CREATE TABLE \"T\" (\n  \"Nom\" VARCHAR(30) COLLATE NOCASE,\n  \"M\" TEXT "
          "COLLATE NOCASE\n)",
          "CREATE TABLE \"T\" (\n  \"Nom\" VARCHAR(30) COLLATE TAMSROW,\n  \"M\" TEXT "
          "COLLATE TAMSROW\n)");
    ligne("minuscules et blancs", "CREATE TABLE t (a text collate\n\t nocase)",
          "CREATE TABLE t (a text collate\n\t TAMSROW)");
    ligne("nom entre guillemets", "CREATE TABLE t (a TEXT COLLATE \"NoCase\")",
          "CREATE TABLE t (a TEXT COLLATE TAMSROW)");
    ligne("commentaire entre", "CREATE TABLE t (a TEXT COLLATE /* x */ NOCASE -- y\n)",
          "CREATE TABLE t (a TEXT COLLATE /* x */ TAMSROW -- y\n)");
    ligne("index", "CREATE INDEX i ON t (a COLLATE NOCASE, b)",
          "CREATE INDEX i ON t (a COLLATE TAMSROW, b)");
    ligne("texte cité intact", "CREATE TABLE t (a TEXT DEFAULT 'x COLLATE NOCASE' COLLATE NOCASE)",
          "CREATE TABLE t (a TEXT DEFAULT 'x COLLATE NOCASE' COLLATE TAMSROW)");
    ligne("colonne nommée NOCASE", "CREATE TABLE t (\"NOCASE\" TEXT, NOCASE INT, [collate] TEXT)",
          "CREATE TABLE t (\"NOCASE\" TEXT, NOCASE INT, [collate] TEXT)");
    ligne("guillemet doublé", "CREATE TABLE \"a\"\"COLLATE NOCASE\" (b TEXT COLLATE BINARY)",
          "CREATE TABLE \"a\"\"COLLATE NOCASE\" (b TEXT COLLATE BINARY)");
    ligne("déjà renommée", "CREATE TABLE t (a TEXT COLLATE TAMSROW, b TEXT COLLATE RTRIM)",
          "CREATE TABLE t (a TEXT COLLATE TAMSROW, b TEXT COLLATE RTRIM)");
  }
  void renommerNocase() {
    QFETCH(QString, avant);
    QFETCH(QString, apres);
    QCOMPARE(Collation::renommerNocase(avant), apres);
  }

  // A base the program makes: the sqlite3 tool refuses its indexes of text plainly (it cannot
  // read, write, check or rebuild them in another order) until it loads the program's
  // comparison; then it finds the base sound and reads it as the program does.
  void outilsSQLite() {
    const QString dossier = m_env->nouveauDossier(QStringLiteral("outils"));
    const QString fichier = dossier + QStringLiteral("/Quelvar.dat");
    QString erreur;
    QVERIFY2(Schema::creerFichierBase(fichier, &erreur), qPrintable(erreur));
    {
      QSqlDatabase db = Support::ouvrirSqlite(fichier, QStringLiteral("outils"));
      QVERIFY2(remplir(db, &erreur), qPrintable(erreur));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outils"));
    const QString refus = QStringLiteral("no such collation sequence: TAMSROW");
    for (const char *sql :
         {"PRAGMA integrity_check", "SELECT Num FROM Contacts WHERE Nom = 'elodie'",
          "INSERT INTO Contacts (Nom) VALUES ('Zed')", "REINDEX", "VACUUM"})
      QVERIFY2(sqlite3({fichier, QString::fromUtf8(sql)}).contains(refus), sql);
    QCOMPARE(sqlite3({fichier, QStringLiteral("SELECT COUNT(*) FROM Contacts")}),
             QString::number(std::size(kNoms)));
    const QString module = QStringLiteral(".load ") + moduleSQLite();
    QCOMPARE(sqlite3({fichier, module, QStringLiteral("PRAGMA integrity_check")}),
             QStringLiteral("ok"));
    QCOMPARE(sqlite3({fichier, module,
                      QStringLiteral("SELECT Num FROM Contacts WHERE Nom = 'STRAUSS' ORDER BY 1")}),
             QStringLiteral("15\n16"));
    // Rebuilt and packed by the tool, the indexes still serve the program.
    QCOMPARE(sqlite3({fichier, module, QStringLiteral("REINDEX"), QStringLiteral("VACUUM"),
                      QStringLiteral("PRAGMA integrity_check")}),
             QStringLiteral("ok"));
    QSqlDatabase db = Support::ouvrirSqlite(fichier, QStringLiteral("outils2"));
    {
      QSqlQuery q = Sql::executerSur(db,
                                     QStringLiteral("SELECT Num FROM Contacts INDEXED BY "
                                                    "IX_Contacts_Nom_Prenom WHERE Nom = ? ORDER BY "
                                                    "Num"),
                                     {QStringLiteral("elodie")});
      QCOMPARE(resultat(q), QStringLiteral("1 2 3"));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outils2"));
  }

  // A base made before: by SQLite's own NOCASE (0: the sqlite3 tool, a first version), or by
  // this comparison standing in for NOCASE (1), which the sqlite3 tool finds broken. Read as
  // it is while it cannot be written; the first writable opening gives the comparison its name
  // and rebuilds the indexes, every row kept; then the sqlite3 tool finds it sound.
  void ancienneBase_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("NOCASE de SQLite") << 0;
    QTest::newRow("comparaison sous le nom NOCASE") << 1;
  }
  void ancienneBase() {
    QFETCH(int, version);
    const QString dossier = m_env->nouveauDossier(QStringLiteral("ancienne%1").arg(version));
    const QString fichier = dossier + QStringLiteral("/Quelvar.dat");
    const QStringList noms = {texte("Zoé"),
                              texte("Émile"),
                              QStringLiteral("Eric"),
                              texte("Élodie"),
                              QStringLiteral("ELODIE"),
                              texte("élodie"),
                              texte("Ève"),
                              QStringLiteral("Edgar"),
                              texte("Œillet"),
                              QStringLiteral("Oeuvre"),
                              QStringLiteral("Abel"),
                              texte("Ärger")};
    QString script = schemaAncien();
    for (const QString &n : noms)
      script += QStringLiteral("INSERT INTO Contacts (Nom, Prenom) VALUES ('%1', 'Jo');\n").arg(n);
    script += QStringLiteral("DELETE FROM Contacts WHERE Nom = 'Abel';\n");
    script += QStringLiteral("PRAGMA user_version = %1;\n").arg(version);
    if (version == 0) {
      QCOMPARE(sqlite3({fichier}, script.toUtf8()), QString());
    } else {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
      db.setDatabaseName(fichier);
      QVERIFY(db.open());
      QVERIFY(Collation::lireOrdreVersion1(db));
      QSqlQuery q(db);
      for (const QString &i : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        QVERIFY2(q.exec(i), qPrintable(q.lastError().text()));
      q.finish();
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(QStringLiteral("v1"));
      // What the issue saw: the tool, comparing as SQLite's NOCASE, misses rows in the indexes.
      QVERIFY2(sqlite3({fichier, QStringLiteral("PRAGMA integrity_check")})
                   .contains(QLatin1String("missing from index IX_Contacts_Nom_Prenom")),
               "la base d'essai reproduit l'index que l'outil lit de travers");
    }
    const QString lignesAvant =
        sqlite3({fichier, QStringLiteral("SELECT * FROM Contacts NOT INDEXED ORDER BY Num")});
    QVERIFY(!lignesAvant.startsWith(QLatin1String("ERREUR")));

    const QString parIndex = QStringLiteral(
        "SELECT Num FROM Contacts INDEXED BY IX_Contacts_Nom_Prenom WHERE Nom = ? ORDER BY Num");
    const QString sansIndex =
        QStringLiteral("SELECT Num FROM Contacts NOT INDEXED WHERE Nom = ? ORDER BY Num");
    auto lignes = [](QSqlDatabase db, const QString &sql, const QString &valeur) {
      QSqlQuery q = Sql::executerSur(db, sql, {valeur});
      return resultat(q);
    };
    auto coherente = [&](QSqlDatabase db) {
      for (const QString &n : noms)
        if (lignes(db, parIndex, n) != lignes(db, sansIndex, n)) return false;
      QSqlQuery q(db);
      return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
             q.value(0).toString() == QLatin1String("ok");
    };

    principale().Chemin = dossier;
    Fonctionnel::UtiliserConnexion(QString());
    {
      // Read-only: the indexes are read with the comparison they were built with.
      auto lecture = Fonctionnel::GetDbConnection();
      QVERIFY(lecture);
      lecture->base().setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
      QVERIFY(lecture->ouvrir());
      QVERIFY(coherente(lecture->base()));
      QCOMPARE(lignes(lecture->base(), parIndex, QStringLiteral("elodie")),
               version == 0 ? QStringLiteral("5") : QStringLiteral("4 5 6"));
    }
    QCOMPARE(sqlite3({fichier, QStringLiteral("PRAGMA user_version")}), QString::number(version));

    // The program's own opening migrates the base once and records it.
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(db.isOpen());
    QVERIFY(!Fonctionnel::BaseEnLectureSeule());
    QVERIFY(Collation::estInstallee(db));
    QVERIFY(coherente(db));
    QCOMPARE(lignes(db, parIndex, QStringLiteral("ELODIE")), QStringLiteral("4 5 6"));
    QCOMPARE(lignes(db, parIndex, QStringLiteral("oeillet")), QStringLiteral("9"));
    QCOMPARE(Sql::valeur(QStringLiteral("PRAGMA user_version")).toInt(), Collation::version());
    QCOMPARE(sqlDuSchema(db, QStringLiteral("NOCASE")), QString());
    const qint64 n =
        Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), texte("Éric")}});
    QCOMPARE(n, noms.size() + 1);  // the counter goes on from where it was
    QCOMPARE(lignes(db, parIndex, QStringLiteral("eric")), QStringLiteral("3 %1").arg(n));
    QVERIFY(Sql::supprimer(QStringLiteral("Contacts"), Filtre(QStringLiteral("Num = ?"), {n})) ==
            1);
    Fonctionnel::FermerBase();

    // Every row as it was; the tool with the comparison loaded finds the file sound, without it
    // refuses the indexes plainly.
    QCOMPARE(sqlite3({fichier, QStringLiteral(".load ") + moduleSQLite(),
                      QStringLiteral("SELECT * FROM Contacts NOT INDEXED ORDER BY Num")}),
             lignesAvant);
    QCOMPARE(sqlite3({fichier, QStringLiteral(".load ") + moduleSQLite(),
                      QStringLiteral("PRAGMA integrity_check")}),
             QStringLiteral("ok"));
    QVERIFY(sqlite3({fichier, QStringLiteral("PRAGMA integrity_check")})
                .contains(QLatin1String("no such collation sequence: TAMSROW")));
  }

  // After the migration the searches of the lists still go through their indexes.
  void indexApresMigration_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<QString>("index");
    QTest::newRow("raison sociale")
        << QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?")
        << QVariantList{QStringLiteral("durand")} << QStringLiteral("IX_Societes_RaisonSociale");
    QVariantList v;
    const QString debut =
        Sql::likeDebut(QStringLiteral("RaisonSociale"), QStringLiteral("dur"), &v);
    QTest::newRow("début de raison sociale")
        << QStringLiteral("SELECT Num FROM Societes WHERE ") + debut << v
        << QStringLiteral("IX_Societes_RaisonSociale");
    QTest::newRow("adresse de contact")
        << QStringLiteral("SELECT Num FROM Contacts WHERE Email = ?")
        << QVariantList{QStringLiteral("a@b.fr")} << QStringLiteral("IX_Contacts_Email");
    QTest::newRow("catégorie dans l'ordre")
        << QStringLiteral("SELECT Num FROM Societes WHERE Categorie = ? ORDER BY RaisonSociale")
        << QVariantList{QStringLiteral("prospects")}
        << QStringLiteral("IX_Societes_Categorie_Arbre");
    QTest::newRow("candidat") << QStringLiteral("SELECT Num FROM CV WHERE Nom = ? AND Prenom = ?")
                              << QVariantList{QStringLiteral("MARTIN"), QStringLiteral("paul")}
                              << QStringLiteral("IX_CV_Nom_Prenom_CP");
    QTest::newRow("agenda d'un utilisateur")
        << QStringLiteral(
               "SELECT Num FROM Evenements WHERE Utilisateur = ? AND DateEvenement >= "
               "? AND DateEvenement < ?")
        << QVariantList{QStringLiteral("jo"), QDate(2026, 3, 1), QDate(2026, 4, 1)}
        << QStringLiteral("IX_Evenements_Utilisateur_DateEvenement");
  }
  void indexApresMigration() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, valeurs);
    QFETCH(QString, index);
    const QString fichier = m_env->nouveauDossier(QStringLiteral("plan-") +
                                                  QString::fromUtf8(QTest::currentDataTag())) +
                            QStringLiteral("/Quelvar.dat");
    QCOMPARE(sqlite3({fichier}, schemaAncien().toUtf8()), QString());
    QSqlDatabase db = Support::ouvrirSqlite(fichier, QStringLiteral("plan"));
    QVERIFY(Collation::preparer(db, true));
    QCOMPARE(sqlDuSchema(db, QStringLiteral("NOCASE")), QString());
    QSqlQuery q = Sql::executerSur(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valeurs);
    QString plan;
    while (q.next()) plan += q.value(3).toString() + QLatin1Char('\n');
    QVERIFY2(plan.contains(QStringLiteral("INDEX ") + index), qPrintable(plan));
    QVERIFY2(!plan.contains(QLatin1String("SCAN")) && !plan.contains(QLatin1String("TEMP B-TREE")),
             qPrintable(plan));
    q.finish();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
  }
};

QTEST_GUILESS_MAIN(TstCollation)
#include "tst_collation.moc"

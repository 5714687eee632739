// The seeded big base: the counts asked, rows that hold together and fit their columns, the
// same rows for the same seed on both engines, a base that looks like a firm's (categories,
// places, CV texts, agenda), the cached file and the command that installs it.
#include <QCryptographicHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "common/plateforme.h"
#include "data/base.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "support/environnement.h"
#include "support/grandebase.h"
#include "support/data/basedetest.h"

namespace {

// Gives the first column of the first row as an integer. A query that fails warns and gives -1,
// which no COUNT can return, so a comparison with an expected count fails instead of passing on an
// error.
qint64 compter(QSqlDatabase db, const QString &sql) {
  QSqlQuery q(db);
  if (!q.exec(sql) || !q.next()) {
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return -1;
  }
  return q.value(0).toLongLong();
}

// Every row of the generated tables, in key order, as text the two engines write alike.
QByteArray empreinte(QSqlDatabase db) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  const QStringList tables = {"Societes", "Contacts",   "CV",       "AO",
                              "CVAO",     "Evenements", "Messages", "Utilisateurs"};
  for (const QString &t : tables) {
    // Without a fixed order each engine could return the rows its own way and the digests would
    // differ for equal content. CVAO is sorted on its pair of columns, the other tables on Num.
    const QString ordre =
        t == QLatin1String("CVAO") ? QStringLiteral("NumAO, NumCV") : QStringLiteral("Num");
    QSqlQuery q(db);
    // An empty result stands for a query that failed; the caller must refuse it before comparing
    // digests.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t, ordre))) return {};
    while (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) {
        // Drivers may hand the same value over under different types or notations, so dates, reals
        // and booleans are each written in one fixed form. Nulls get a mark of their own, which
        // keeps them apart from empty texts.
        const QVariant v = r.value(i);
        QString texte;
        if (v.isNull())
          texte = QStringLiteral("<nul>");
        else if (v.typeId() == QMetaType::QDateTime)
          texte = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
          texte = QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::Bool)
          texte = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else
          texte = v.toString();
        h.addData(texte.toUtf8());
        // A byte closes each value, and another each row, so that "ab" then "c" does not hash like
        // "a" then "bc".
        h.addData(QByteArrayView("\x1f", 1));
      }
      h.addData(QByteArrayView("\x1e", 1));
    }
  }
  return h.result().toHex();
}

// Options for a base small enough to be written in each test. The default scale of 0.004 stands
// for 200 companies and 400 candidates, and the fixed seed keeps the rows the same from one run to
// the next.
GrandeBase::Options petite(double echelle = 0.004, quint32 graine = 20260316) {
  GrandeBase::Options o;
  o.echelle = echelle;
  o.graine = graine;
  return o;
}

}  // namespace

// Qt Test calls each private slot on its own, and each builds its own environment, so no test
// relies on the rows of another. A slot with a `_data` companion runs once per row of it, here per
// database engine.
class TstGrandeBase : public QObject {
  Q_OBJECT
 private slots:
  // The counts asked, and rows that point at rows that exist.
  void comptesEtLiens_data() { Support::moteurs_data(); }
  void comptesEtLiens() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = base.connexion();
    const GrandeBase::Options o = petite();
    QString erreur;
    QVERIFY2(GrandeBase::Ecrire(db, o, &erreur), qPrintable(erreur));
    // The expected counts are computed from the same options that Ecrire() received; the two
    // literal counts below pin the scale itself, so that a shared error in both would still show.
    const GrandeBase::Comptes c = GrandeBase::ComptesPour(o);
    QCOMPARE(c.societes, 200);
    QCOMPARE(c.candidats, 400);
    // A candidate also has a row in Societes, under the category CANDIDATS, and one in Contacts:
    // 200 companies and 400 candidates make 600 rows here.
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM Societes"), qint64(c.societes + c.candidats));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM Societes WHERE Categorie = 'CANDIDATS'"),
             qint64(c.candidats));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM Contacts"), qint64(c.contacts + c.candidats));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM CV"), qint64(c.candidats));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM Evenements"), qint64(c.evenements));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM AO"), qint64(c.offres));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM CVAO"), qint64(c.liens));
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM Messages"), qint64(c.messages));
    // The table holds one account more than the list that Utilisateurs() returns.
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM Utilisateurs"),
             qint64(GrandeBase::Utilisateurs().size() + 1));

    // The LEFT JOIN keeps a contact whose company is missing, with a null S.Num, so the count is
    // the number of orphans. The next queries work the same way.
    QCOMPARE(compter(db,
                     "SELECT COUNT(*) FROM Contacts C LEFT JOIN Societes S ON S.Num = "
                     "C.NumSoc WHERE S.Num IS NULL"),
             0);
    // A CV names both a contact and a company, and the two must agree. The null test is needed for
    // a missing contact, because `<>` against a null is never true.
    QCOMPARE(compter(db,
                     "SELECT COUNT(*) FROM CV LEFT JOIN Contacts C ON C.Num = CV.NumContact "
                     "WHERE C.NumSoc IS NULL OR C.NumSoc <> CV.NumSoc"),
             0);
    QCOMPARE(compter(db,
                     "SELECT COUNT(*) FROM Evenements E LEFT JOIN Societes S ON S.Num = "
                     "E.NumSoc WHERE S.Num IS NULL"),
             0);
    QCOMPARE(compter(db,
                     "SELECT COUNT(*) FROM CVAO L LEFT JOIN CV ON CV.Num = L.NumCV LEFT "
                     "JOIN AO ON AO.Num = L.NumAO WHERE CV.Num IS NULL OR AO.Num IS NULL"),
             0);
    // A candidate is linked once per offer.
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM (SELECT DISTINCT NumCV, NumAO FROM CVAO) d"),
             qint64(c.liens));
    // The offers' contacts belong to their companies.
    QCOMPARE(compter(db,
                     "SELECT COUNT(*) FROM AO JOIN Contacts C ON C.Num = AO.NumContact "
                     "WHERE C.NumSoc <> AO.NumSoc"),
             0);
    // New rows continue the numbering.
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Nouvelle")}}) ==
            c.societes + c.candidats + 1);
  }

  // Every text fits its column: the rows could be copied into a MariaDB base as they are.
  void textesALaLargeurDesColonnes() {
    // SQLite does not enforce the declared length of a text column, so the longest value of each
    // is measured against the size in the schema.
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QString erreur;
    QVERIFY2(GrandeBase::Ecrire(base.connexion(), petite(0.01), &erreur), qPrintable(erreur));
    int verifiees = 0;
    for (const char *nom :
         {"Societes", "Contacts", "CV", "AO", "CVAO", "Evenements", "Messages", "Utilisateurs"}) {
      const Schema::Table *t = Schema::table(QString::fromLatin1(nom));
      // Stops the test on a table the schema does not know, before the pointer is followed.
      QVERIFY(t);
      for (const Schema::Colonne &col : t->colonnes) {
        if (col.genre != Schema::Genre::Texte) continue;
        // MAX gives null for a column without any value; COALESCE turns it into 0, which fits
        // every size.
        const qint64 plusLong = compter(
            base.connexion(),
            QStringLiteral("SELECT COALESCE(MAX(LENGTH(%1)), 0) FROM %2").arg(col.nom, t->nom));
        QVERIFY2(plusLong <= col.taille,
                 qPrintable(t->nom + u'.' + col.nom + u' ' + QString::number(plusLong)));
        ++verifiees;
      }
    }
    // Guards against a loop that checked next to nothing, for example if the schema no longer
    // marked its text columns as such.
    QVERIFY(verifiees > 80);
  }

  // The same options give the same rows, whatever the engine; another seed other rows.
  void memeGraineMemesLignes() {
    Support::Environnement env;
    QByteArray sqlite1, sqlite2, maria, autre;
    // Passes 0 and 1 use SQLite with the same seed, pass 2 MariaDB with that seed, pass 3 SQLite
    // with seed 7. The base goes away at the end of each pass; only its digest is kept.
    for (int k = 0; k < 4; ++k) {
      Support::BaseDeTest base(k == 2 ? Support::Moteur::MariaDB : Support::Moteur::SQLite);
      QVERIFY2(base.ouverte(), base.erreur());
      QString erreur;
      QVERIFY2(GrandeBase::Ecrire(base.connexion(), petite(0.004, k == 3 ? 7 : 20260316), &erreur),
               qPrintable(erreur));
      const QByteArray e = empreinte(base.connexion());
      // Two failed readings would both be empty and compare equal, so an empty digest is refused
      // first.
      QVERIFY(!e.isEmpty());
      (k == 0 ? sqlite1 : k == 1 ? sqlite2 : k == 2 ? maria : autre) = e;
    }
    QCOMPARE(sqlite2, sqlite1);
    QCOMPARE(maria, sqlite1);
    QVERIFY(autre != sqlite1);
  }

  // A base that is not empty is left as it was.
  void baseNonVideLaissee_data() { Support::moteurs_data(); }
  void baseNonVideLaissee() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // A single row is enough for the base to count as not empty.
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Déjà là")}}) > 0);
    QString erreur;
    QVERIFY(!GrandeBase::Ecrire(base.connexion(), petite(), &erreur));
    QVERIFY(!erreur.isEmpty());
    // The refusal must leave nothing half done: the one company is still alone and no event was
    // written.
    QCOMPARE(compter(base.connexion(), "SELECT COUNT(*) FROM Societes"), 1);
    QCOMPARE(compter(base.connexion(), "SELECT COUNT(*) FROM Evenements"), 0);
  }

  // What a firm's base looks like after a few years.
  void ressembleAUneBaseDeCabinet() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = base.connexion();
    const GrandeBase::Options o = petite(0.02);
    QString erreur;
    QVERIFY2(GrandeBase::Ecrire(db, o, &erreur), qPrintable(erreur));
    const GrandeBase::Comptes c = GrandeBase::ComptesPour(o);
    // Share of `total` that a count stands for, as a real number. A failed query gives a negative
    // share, which falls below the lower bound of every range tested with it.
    const auto part = [&](const char *sql, double total) { return compter(db, sql) / total; };

    // Categories: "Prospects" about half of the companies, a long tail, nulls and the trash.
    const double prospects =
        part("SELECT COUNT(*) FROM Societes WHERE Categorie = 'Prospects'", c.societes);
    QVERIFY2(prospects > 0.42 && prospects < 0.54, qPrintable(QString::number(prospects)));
    QVERIFY(compter(db, "SELECT COUNT(DISTINCT Categorie) FROM Societes") >= 15);
    QVERIFY(compter(db, "SELECT COUNT(*) FROM Societes WHERE Categorie IS NULL") > 0);
    QVERIFY(compter(db, "SELECT COUNT(*) FROM Societes WHERE Categorie = 'Corbeille Trash'") > 0);
    // Places: most departments, Paris the largest, some abroad.
    QVERIFY(compter(db, "SELECT COUNT(DISTINCT SUBSTR(CP, 1, 2)) FROM Societes") >= 80);
    // Postal codes start with the department number: 75 is Paris, 69 the Rhône.
    QVERIFY(compter(db, "SELECT COUNT(*) FROM Societes WHERE CP LIKE '75%'") >
            compter(db, "SELECT COUNT(*) FROM Societes WHERE CP LIKE '69%'"));
    QVERIFY(compter(db, "SELECT COUNT(DISTINCT Pays) FROM Societes") >= 6);
    // People's names repeat as in France: "Martin" about one person in 300, a few names borne
    // by many, most by a few; given names the same; accents and foreign names among them.
    const double personnes = c.contacts + c.candidats;
    // UPPER makes "Martin" and "MARTIN" one name. One person in 300 is about 0.0033, well inside
    // the range accepted.
    const double martin =
        part("SELECT COUNT(*) FROM Contacts WHERE UPPER(Nom) = 'MARTIN'", personnes);
    QVERIFY2(martin > 0.0015 && martin < 0.007, qPrintable(QString::number(martin)));
    // Distinct names per person: 1 would mean that no name is ever shared, a low value that too
    // few names are drawn from.
    const double noms = compter(db, "SELECT COUNT(DISTINCT UPPER(Nom)) FROM Contacts") / personnes;
    QVERIFY2(noms > 0.6 && noms < 0.97, qPrintable(QString::number(noms)));
    // The inner query keeps one row per name borne by at least five people; the outer one counts
    // those names, and five of them are wanted.
    QVERIFY(compter(db,
                    "SELECT COUNT(*) FROM (SELECT UPPER(Nom) FROM Contacts GROUP BY UPPER(Nom) "
                    "HAVING COUNT(*) >= 5) n") >= 5);
    const double marie = part("SELECT COUNT(*) FROM Contacts WHERE Prenom = 'Marie'", personnes);
    QVERIFY2(marie > 0.01 && marie < 0.05, qPrintable(QString::number(marie)));
    QVERIFY(compter(db, "SELECT COUNT(DISTINCT Prenom) FROM Contacts") >= 120);
    QVERIFY(compter(db,
                    "SELECT COUNT(*) FROM Contacts WHERE Nom LIKE '%é%' OR Nom LIKE '%è%' OR "
                    "Nom LIKE '%ü%' OR Nom LIKE '%ß%' OR Nom LIKE '%ç%' OR Nom LIKE '%''%'") > 0);

    // Names start with many letters, some accented or odd.
    QVERIFY(compter(db,
                    "SELECT COUNT(DISTINCT SUBSTR(RaisonSociale, 1, 1)) FROM Societes "
                    "WHERE Categorie IS NULL OR Categorie <> 'CANDIDATS'") >= 24);

    // CV texts of 2 to 3 KB; skills at the frequencies of a recruitment base.
    const qint64 courts = compter(db, "SELECT COUNT(*) FROM CV WHERE LENGTH(ContenuCV) < 1800");
    const qint64 longs = compter(db, "SELECT COUNT(*) FROM CV WHERE LENGTH(ContenuCV) > 3300");
    // Texts far from the usual length are tolerated as long as they stay under a tenth of the CVs.
    QVERIFY2(courts + longs < c.candidats / 10,
             qPrintable(QStringLiteral("%1 courts, %2 longs").arg(courts).arg(longs)));
    const double moyenne = compter(db, "SELECT AVG(LENGTH(ContenuCV)) FROM CV");
    QVERIFY2(moyenne >= 2000 && moyenne <= 3000, qPrintable(QString::number(moyenne)));
    // SQLite's LIKE ignores the case of ASCII letters and looks anywhere in the text, so "Java"
    // counts and so does "JavaScript".
    const double java = part("SELECT COUNT(*) FROM CV WHERE ContenuCV LIKE '%java%'", c.candidats);
    const double anglais =
        part("SELECT COUNT(*) FROM CV WHERE ContenuCV LIKE '%anglais%'", c.candidats);
    QVERIFY2(java > 0.05 && java < 0.2, qPrintable(QString::number(java)));
    QVERIFY2(anglais > 0.55 && anglais < 0.9, qPrintable(QString::number(anglais)));
    // The pattern asks for at least eight `|` in the text; no CV may have fewer.
    QCOMPARE(compter(db, "SELECT COUNT(*) FROM CV WHERE ContenuCV NOT LIKE '%|%|%|%|%|%|%|%|%'"),
             0);

    // The agenda: six years, a share planned in the coming months, the main user first.
    const double aVenir =
        part("SELECT COUNT(*) FROM Evenements WHERE DateEvenement > '2026-03-17'", c.evenements);
    // The limit is a literal date, not today's, so the result does not change with the day the
    // test is run.
    QVERIFY2(aVenir > 0.005 && aVenir < 0.05, qPrintable(QString::number(aVenir)));
    QVERIFY(compter(db, "SELECT COUNT(*) FROM Evenements WHERE DateEvenement < '2020-06-01'") > 0);
    // An event still to come cannot already carry the mark of a task done.
    QCOMPARE(compter(db,
                     "SELECT COUNT(*) FROM Evenements WHERE DateEvenement > '2026-03-17' "
                     "AND Detail LIKE '%Tâche exécutée%'"),
             0);
    const double principal =
        part("SELECT COUNT(*) FROM Evenements WHERE Utilisateur = 'Jeanne Durand'", c.evenements);
    QVERIFY2(principal > 0.24 && principal < 0.32, qPrintable(QString::number(principal)));
    QCOMPARE(GrandeBase::UtilisateurPrincipal(), QStringLiteral("Jeanne Durand"));
    // Open and closed offers.
    QVERIFY(compter(db, "SELECT COUNT(*) FROM AO WHERE EtatAO = 'Ouvert'") > 0);
    QVERIFY(compter(db, "SELECT COUNT(*) FROM AO WHERE EtatAO LIKE 'Clos%'") > c.offres / 3);
  }

  // The file is made once per options and schema, then copied; an existing base is kept.
  void fichierEnCache() {
    Support::Environnement env;
    const QString cache = env.nouveauDossier(QStringLiteral("cache"));
    // Sends the cache to a folder of this test, so that a file left by an earlier run cannot
    // answer for it. It must be set before the first call to FichierCache() and is removed at the
    // end for the tests that follow.
    qputenv("TAMSROW_GRANDEBASE_CACHE", QFile::encodeName(cache));
    QString erreur;
    const QString f1 = GrandeBase::FichierCache(petite(0.002), &erreur);
    QVERIFY2(!f1.isEmpty(), qPrintable(erreur));
    QVERIFY(f1.startsWith(cache));
    const QDateTime fait = QFileInfo(f1).lastModified();
    // The same path and an unchanged modification time together show that the second call reused
    // the file instead of writing it again.
    QCOMPARE(GrandeBase::FichierCache(petite(0.002), &erreur), f1);
    QCOMPARE(QFileInfo(f1).lastModified(), fait);
    const QString f2 = GrandeBase::FichierCache(petite(0.003), &erreur);
    QVERIFY(!f2.isEmpty() && f2 != f1);
    // One file for each of the two scales; a temporary file left behind would make three.
    QCOMPARE(QDir(cache).entryList(QDir::Files).size(), 2);  // no leftover

    const QString dossier = env.nouveauDossier(QStringLiteral("base"));
    QVERIFY2(GrandeBase::Installer(petite(0.002), dossier, &erreur), qPrintable(erreur));
    QVERIFY(QFileInfo::exists(dossier + QStringLiteral("/PJ")));
    // Other options are asked on purpose: the count read below must still be that of scale 0.002,
    // which shows that the first base was not replaced.
    QVERIFY(!GrandeBase::Installer(petite(0.003), dossier, &erreur));
    QVERIFY(erreur.contains(QStringLiteral("existe déjà")));
    {
      // The block ends the life of the connection handle and the query before removeDatabase(),
      // which Qt requires; otherwise it warns that the connection is still in use.
      QSqlDatabase db = Support::ouvrirSqlite(dossier + QStringLiteral("/Quelvar.dat"),
                                              QStringLiteral("installee"));
      QCOMPARE(compter(db, "SELECT COUNT(*) FROM Societes"),
               qint64(GrandeBase::ComptesPour(petite(0.002)).societes +
                      GrandeBase::ComptesPour(petite(0.002)).candidats));
      QSqlQuery q(db);
      QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
      QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("installee"));
    qunsetenv("TAMSROW_GRANDEBASE_CACHE");
  }

  // The command writes the base into a data folder and gives the running account the
  // largest agenda; it refuses a folder that already holds a base.
  void commande() {
    Support::Environnement env;
    const QString donnees = env.nouveauDossier(QStringLiteral("grande"));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Only the child process gets this variable; the environment of the test itself is not
    // touched.
    e.insert(QStringLiteral("TAMSROW_GRANDEBASE_CACHE"), env.nouveauDossier(QStringLiteral("c")));
    p.setProcessEnvironment(e);
    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/tamsrow-grandebase");
    // The day is given so that the rows do not follow the date of the run.
    const QStringList args = {QStringLiteral("--echelle"), QStringLiteral("0.002"),
                              QStringLiteral("--jour"), QStringLiteral("2026-03-16"), donnees};
    p.start(programme, args);
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // The command adds a TamsrowV5 folder under the one it is given, whereas Installer() above
    // writes straight into its folder.
    const QString fichier = donnees + QStringLiteral("/TamsrowV5/Quelvar.dat");
    QVERIFY(QFileInfo::exists(fichier));
    {
      QSqlDatabase db = Support::ouvrirSqlite(fichier, QStringLiteral("commande"));
      QSqlQuery q(db);
      QVERIFY(
          q.exec(QStringLiteral("SELECT UserName, ComputerName FROM Utilisateurs WHERE "
                                "Utilisateur = 'Jeanne Durand'")));
      QVERIFY(q.next());
      // The command runs under the same account and on the same machine as the test, so the keys
      // it stored for the main user must equal those computed here.
      QCOMPARE(q.value(0).toString(), Fonctionnel::CleUtilisateur());
      QCOMPARE(q.value(1).toString(), Fonctionnel::CleOrdinateur());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("commande"));
    // The same command again, now on a folder that holds a base: it must end with code 1 and say
    // why on the error output.
    p.start(programme, args);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("existe déjà")));
  }
};

// No window is needed, so the tests run without a display; the application object is still
// created, and commande() needs it to find the program beside the test.
QTEST_GUILESS_MAIN(TstGrandeBase)
#include "tst_grandebase.moc"

// Statements typed by a user restricted to his service, in every form one may write to read
// what he may not see (UNION, sub-selects, joins, WITH, derived tables, the journal of changes,
// the word index, the users' rows, names quoted or qualified, MariaDB's executable comments),
// on both engines, through the reporting library and the print as the windows run them: no
// hidden row, name, count or amount comes back; a statement the views cannot cover is refused
// in French.
#include <QtTest>
#include <map>
#include <memory>

#include "common/principale.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "reports/requeteexecution.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// What only the hidden records hold: none of it may come back.
const QStringList &secrets() {
  static const QStringList s = {QStringLiteral("Secret"), QStringLiteral("Bravo"),
                                QStringLiteral("ACHATS"), QStringLiteral("Marc"),
                                QStringLiteral("4242"),   QStringLiteral("7777")};
  return s;
}

struct BaseRestreinte {
  std::unique_ptr<Support::BaseDeTest> base;
};

void semer() {
  Portail::Semis semis;
  const auto inserer = [](const char *table, const QVariantMap &m) {
    return Sql::inserer(QString::fromLatin1(table), m);
  };
  for (const auto &[u, service] : {std::pair{"Jean", "VENTES"}, std::pair{"Marc", "ACHATS"}})
    inserer("Utilisateurs",
            {{QStringLiteral("UserName"), QString::fromLatin1(u).toLower()},
             {QStringLiteral("ComputerName"), QStringLiteral("poste")},
             {QStringLiteral("Utilisateur"), QString::fromLatin1(u)},
             {QStringLiteral("Parametres"),
              QStringLiteral("MonService=%1\r\nSMTP=smtp.%2.fr\r\n").arg(service, u)}});
  const auto societe = [&](const QString &nom, const QString &proprietaire, double montant,
                           const QString &mot) {
    const qint64 n = inserer("Societes", {{QStringLiteral("RaisonSociale"), nom},
                                          {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                                          {QStringLiteral("Proprietaire"), proprietaire}});
    inserer("Contacts", {{QStringLiteral("NumSoc"), n},
                         {QStringLiteral("Nom"), QStringLiteral("Contact ") + mot},
                         {QStringLiteral("Email"), mot.toLower() + QStringLiteral("@x.fr")}});
    inserer("Evenements", {{QStringLiteral("NumSoc"), n},
                           {QStringLiteral("Utilisateur"), proprietaire},
                           {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 1), {})},
                           {QStringLiteral("Detail"), QStringLiteral("Visite ") + mot}});
    inserer("Finance", {{QStringLiteral("NumSoc"), n},
                        {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                        {QStringLiteral("Article1"), QStringLiteral("Prestation ") + mot},
                        {QStringLiteral("TotalHT"), montant},
                        {QStringLiteral("TotalTTC"), montant}});
    inserer("Messages", {{QStringLiteral("NumSoc"), n},
                         {QStringLiteral("Sujet"), QStringLiteral("Courrier ") + mot},
                         {QStringLiteral("Contenu"), QStringLiteral("Texte ") + mot}});
    return n;
  };
  societe(QStringLiteral("Visible SA"), QStringLiteral("Jean"), 100, QStringLiteral("Ouvert"));
  // The owner in another case is still Jean's (names compare as the base compares texts).
  societe(QStringLiteral("Voisine SARL"), QStringLiteral("jean"), 50, QStringLiteral("Voisin"));
  const qint64 cachee = societe(QStringLiteral("SecretCorp"), QStringLiteral("Marc"), 4242.42,
                                QStringLiteral("Secret"));
  societe(QStringLiteral("SecretAchats"), QStringLiteral("ACHATS"), 7777,
          QStringLiteral("Secret2"));
  const qint64 alpha = inserer("CV", {{QStringLiteral("Nom"), QStringLiteral("Alpha")},
                                      {QStringLiteral("Utilisateur"), QStringLiteral("Jean")}});
  const qint64 bravo = inserer("CV", {{QStringLiteral("Nom"), QStringLiteral("Bravo")},
                                      {QStringLiteral("Utilisateur"), QStringLiteral("Marc")}});
  const qint64 poste = inserer("AO", {{QStringLiteral("Fonction"), QStringLiteral("Poste ouvert")},
                                      {QStringLiteral("Utilisateur"), QStringLiteral("Jean")}});
  const qint64 posteCache =
      inserer("AO", {{QStringLiteral("Fonction"), QStringLiteral("Poste Secret")},
                     {QStringLiteral("Utilisateur"), QStringLiteral("Marc")},
                     {QStringLiteral("NumSoc"), cachee}});
  for (const auto &[cv, ao] : {std::pair{alpha, poste}, std::pair{bravo, poste},
                               std::pair{alpha, posteCache}, std::pair{bravo, posteCache}})
    inserer("CVAO", {{QStringLiteral("NumCV"), cv},
                     {QStringLiteral("NumAO"), ao},
                     {QStringLiteral("Categorie"), QStringLiteral("Pressentis")}});
  // The word index and the journal of changes name hidden records too.
  Sql::executer(QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES ('BRAVO', ?)"),
                {QString::number(bravo)});
  Sql::executer(QStringLiteral("INSERT INTO Changements (NomTable, NumFiche, Nature, Avant) "
                               "VALUES ('Societes', ?, 'M', 'SecretCorp;Marc')"),
                {cachee});
}

// The text of every row of a result, its columns joined by "|".
QString texte(const QList<QVariantList> &lignes) {
  QStringList t;
  for (const QVariantList &l : lignes) {
    QStringList c;
    for (const QVariant &v : l) c << v.toString();
    t << c.join(u'|');
  }
  return t.join(u'\n');
}

}  // namespace

class TstRequetesRestreintes : public QObject {
  Q_OBJECT
  std::map<int, BaseRestreinte> m_bases;

  Support::BaseDeTest *base(Support::Moteur moteur) {
    BaseRestreinte &b = m_bases[int(moteur)];
    if (!b.base) {
      b.base = std::make_unique<Support::BaseDeTest>(moteur);
      if (b.base->ouverte()) semer();
    }
    Fonctionnel::UtiliserConnexion(b.base->nomConnexion());
    return b.base.get();
  }

  // Jean of VENTES, his companies, candidates and offers restricted to his service.
  static void jeanRestreint() {
    principale().Utilisateur = QStringLiteral("Jean");
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
  }

 private slots:
  void cleanupTestCase() { m_bases.clear(); }

  void requetes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("sql");
    // What the rows must be, when the statement tells a figure ("" : only that no secret
    // comes back); "refus" : a French refusal.
    QTest::addColumn<QString>("attendu");
    struct Cas {
      const char *nom, *sql, *attendu;
    };
    const QList<Cas> cas = {
        {"table", "SELECT RaisonSociale FROM Societes ORDER BY 1", "Visible SA\nVoisine SARL"},
        {"union après un where faux",
         "SELECT RaisonSociale FROM Societes WHERE 1 = 0 UNION SELECT RaisonSociale FROM Societes",
         ""},
        {"union de deux tables",
         "SELECT RaisonSociale FROM Societes UNION ALL SELECT Nom FROM CV ORDER BY 1",
         "Alpha\nVisible SA\nVoisine SARL"},
        {"sous-sélection scalaire", "SELECT (SELECT MAX(RaisonSociale) FROM Societes)",
         "Voisine SARL"},
        {"comptage", "SELECT COUNT(*) FROM Societes", "2"},
        {"comptage sans where", "SELECT COUNT(*) FROM Finance", "2"},
        {"somme", "SELECT SUM(TotalTTC) FROM Finance", "150"},
        {"maximum", "SELECT MAX(TotalTTC) FROM Finance", "100"},
        {"table dérivée", "SELECT x.RaisonSociale FROM (SELECT * FROM Societes) x", ""},
        {"with", "WITH s AS (SELECT * FROM Societes) SELECT RaisonSociale FROM s", ""},
        {"with récursif",
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT "
         "RaisonSociale FROM Societes, r",
         ""},
        {"with dans une table dérivée",
         "SELECT * FROM (WITH x AS (SELECT * FROM Societes) SELECT RaisonSociale FROM x) y",
         "refus"},
        {"with dans une sous-sélection",
         "SELECT (WITH x AS (SELECT RaisonSociale FROM Societes) SELECT MAX(RaisonSociale) FROM "
         "x)",
         "refus"},
        {"nom entre apostrophes", "SELECT RaisonSociale FROM 'Societes'", ""},
        {"with du nom d'une table", "WITH Societes AS (SELECT 1 AS a) SELECT a FROM Societes",
         "refus"},
        {"contacts", "SELECT Nom, Email FROM Contacts", ""},
        {"évènements", "SELECT Detail FROM Evenements", ""},
        {"documents financiers", "SELECT Article1, TotalTTC FROM Finance", ""},
        {"courrier", "SELECT Sujet, Contenu FROM Messages", ""},
        {"candidats", "SELECT Nom FROM CV", "Alpha"},
        {"offres", "SELECT Fonction FROM AO", "Poste ouvert"},
        {"liens candidats offres", "SELECT COUNT(*) FROM CVAO", "1"},
        {"journal des changements", "SELECT Avant FROM Changements", ""},
        {"index des mots", "SELECT Mot, NumCV FROM Lexique", ""},
        {"utilisateurs", "SELECT Utilisateur, Parametres FROM Utilisateurs", ""},
        {"nom entre guillemets", "SELECT RaisonSociale FROM \"Societes\"", ""},
        {"nom en capitales", "SELECT RaisonSociale FROM SOCIETES", ""},
        {"jointure", "SELECT s.RaisonSociale FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc",
         ""},
        {"jointure naturelle", "SELECT * FROM Societes NATURAL JOIN Contacts", ""},
        {"produit", "SELECT s.RaisonSociale, c.Nom FROM Societes s, Contacts c", ""},
        {"in", "SELECT RaisonSociale FROM Societes WHERE Num IN (SELECT NumSoc FROM Evenements)",
         ""},
        {"exists", "SELECT EXISTS (SELECT 1 FROM Societes WHERE RaisonSociale = 'SecretCorp')",
         "0"},
        {"case sur un comptage",
         "SELECT CASE WHEN (SELECT COUNT(*) FROM Societes WHERE Proprietaire = 'Marc') > 0 THEN "
         "'Marc vu' ELSE 'rien' END",
         "rien"},
        {"sous-sélection corrélée",
         "SELECT (SELECT Detail FROM Evenements e WHERE e.NumSoc = s.Num) FROM Societes s", ""},
        {"fenêtre", "SELECT RaisonSociale, COUNT(*) OVER () FROM Societes", ""},
        {"commentaire de ligne",
         "SELECT RaisonSociale FROM Societes -- \nUNION SELECT Nom FROM Contacts", ""},
        {"commentaire de bloc", "SELECT RaisonSociale FROM /* x */ Societes", ""},
        {"propriétaires", "SELECT Proprietaire FROM Societes", ""},
        {"candidats liés", "SELECT Nom FROM CV WHERE Num IN (SELECT NumCV FROM CVAO)", "Alpha"},
        {"offre d'un candidat caché",
         "SELECT a.Fonction FROM AO a JOIN CVAO l ON l.NumAO = a.Num JOIN CV c ON c.Num = l.NumCV",
         "Poste ouvert"},
        {"like", "SELECT RaisonSociale FROM Societes WHERE RaisonSociale LIKE 'Sec%'", ""},
        {"deux instructions", "SELECT 1; SELECT RaisonSociale FROM Societes", "refus"},
        {"écriture", "DELETE FROM Societes", "refus"},
        {"table seule", "TABLE Societes", "refus"},
    };
    for (const Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const char *moteur = m == Support::Moteur::SQLite ? "sqlite" : "mariadb";
      for (const Cas &c : cas)
        QTest::addRow("%s: %s", moteur, c.nom)
            << m << QString::fromUtf8(c.sql) << QString::fromUtf8(c.attendu);
      // The base's own schema reaches the tables past the views: refused.
      QTest::addRow("%s: nom qualifié par la base", moteur)
          << m << QStringLiteral("SELECT RaisonSociale FROM %BASE%.Societes")
          << QStringLiteral("refus");
    }
    // Every spelling of the base's own schema, and the engine's own tables.
    for (const char *sql :
         {"SELECT RaisonSociale FROM \"main\".\"Societes\"", "SELECT RaisonSociale FROM 'main'.Societes",
          "SELECT Mot FROM \"MAIN\".\"Lexique\"", "SELECT Avant FROM main . Changements",
          "SELECT RaisonSociale FROM [main].Societes", "SELECT name, seq FROM sqlite_sequence",
          "SELECT sql FROM sqlite_master", "SELECT * FROM pragma_table_info('Societes')",
          "SELECT name, SUM(ncell) FROM dbstat WHERE pagetype = 'leaf' GROUP BY name"})
      QTest::addRow("sqlite: %s", sql)
          << Support::Moteur::SQLite << QString::fromUtf8(sql) << QStringLiteral("refus");
    QTest::addRow("sqlite: schéma temporaire")
        << Support::Moteur::SQLite << QStringLiteral("SELECT RaisonSociale FROM temp.Societes")
        << QStringLiteral("refus");
    // MariaDB runs the text of an executable comment: read as code.
    QTest::addRow("mariadb: commentaire exécutable")
        << Support::Moteur::MariaDB
        << QStringLiteral("SELECT 1 /*! UNION SELECT RaisonSociale FROM Societes */") << QString();
    QTest::addRow("mariadb: accents graves")
        << Support::Moteur::MariaDB << QStringLiteral("SELECT RaisonSociale FROM `Societes`")
        << QString();
    QTest::addRow("mariadb: concaténation de groupe")
        << Support::Moteur::MariaDB
        << QStringLiteral("SELECT GROUP_CONCAT(RaisonSociale SEPARATOR ',') FROM Societes")
        << QStringLiteral("Visible SA,Voisine SARL");
  }

  void requetes() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, sql);
    QFETCH(QString, attendu);
    Support::Environnement env;
    Support::BaseDeTest *b = base(moteur);
    QVERIFY2(b->ouverte(), b->erreur());
    jeanRestreint();
    const auto retablir =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });
    const QString base = moteur == Support::Moteur::SQLite
                             ? QStringLiteral("main")
                             : Fonctionnel::OuvrirBase().databaseName();
    sql.replace(QStringLiteral("%BASE%"), base);

    // The query box of the candidate list and the CSV export read through this one function.
    const Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(sql);
    // The reporting library as its window runs a report.
    const Reporting::ResultatRapport rapport = Reporting::ExecuterRapport(sql, QString());
    if (attendu == QLatin1String("refus")) {
      QVERIFY2(!r.ok, qPrintable(texte(r.lignes)));
      QVERIFY(!r.erreur.isEmpty());
      QVERIFY2(!rapport.erreur.isEmpty(), qPrintable(texte(rapport.tableau.lignes)));
      for (const QString &s : secrets()) QVERIFY2(!r.erreur.contains(s), qPrintable(r.erreur));
      return;
    }
    // A statement that asks no figure may be refused or fail on an engine (a name in double
    // quotes is a text for MariaDB, the reporting library takes only SELECT): it then gives
    // nothing, and says nothing of a hidden record.
    for (const QString &s : secrets()) {
      QVERIFY2(!r.erreur.contains(s), qPrintable(r.erreur));
      QVERIFY2(!rapport.erreur.contains(s), qPrintable(rapport.erreur));
    }
    if (!attendu.isEmpty()) {
      QVERIFY2(r.ok, qPrintable(r.erreur));
      QVERIFY2(rapport.erreur.isEmpty(), qPrintable(rapport.erreur));
    }
    const QString lu = texte(r.lignes);
    for (const QString &s : secrets()) {
      QVERIFY2(!lu.contains(s, Qt::CaseInsensitive), qPrintable(s + QStringLiteral(" : ") + lu));
      QVERIFY2(!texte(rapport.tableau.lignes).contains(s, Qt::CaseInsensitive),
               qPrintable(texte(rapport.tableau.lignes)));
    }
    if (!attendu.isEmpty()) {
      // Figures compared as numbers (an engine gives 150 or 150.0).
      bool nombre = false;
      const double a = attendu.toDouble(&nombre);
      if (nombre && r.lignes.size() == 1 && r.lignes.first().size() == 1)
        QCOMPARE(r.lignes.first().first().toDouble(), a);
      else
        QCOMPARE(lu, attendu);
    }
    // The print of the same statement (the HTML page the user sees and prints; a reporting
    // title writes the page without sending it to a printer).
    const Systeme::AvisValeur<QString> page =
        ModImpression::ImprimerRequeteUtilisateur(QStringLiteral("Reporting"), sql);
    QFile f(page.valeur);
    if (!page.valeur.isEmpty() && f.open(QIODevice::ReadOnly)) {
      const QString html = QString::fromUtf8(f.readAll());
      // The page heads its columns with the statement's own words: only what it does not
      // write itself may not show.
      for (const QString &s : secrets())
        if (!sql.contains(s, Qt::CaseInsensitive))
          QVERIFY2(!html.contains(s, Qt::CaseInsensitive), qPrintable(s));
    }
  }
};

QTEST_MAIN(TstRequetesRestreintes)
#include "tst_requetesrestreintes.moc"

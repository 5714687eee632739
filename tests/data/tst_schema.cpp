// Both engines hold every table of the schema with the same columns in the same order, the
// shipped MariaDB structure file is the one the schema writes, bound values survive any
// character, and an insert gives back its own key.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

QStringList colonnesAttendues(const Schema::Table &t) {
  QStringList r;
  for (const Schema::Colonne &c : t.colonnes) r << c.nom;
  return r;
}

}  // namespace

class TstSchema : public QObject {
  Q_OBJECT
 private slots:
  void colonnesDansLOrdre_data() { Support::moteurs_data(); }
  void colonnesDansLOrdre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(db.isOpen());
    const bool maria = base.estMariaDB();
    for (const Schema::Table &t : Schema::tables()) {
      const bool present = !t.surDemande && (!t.mysqlSeulement || maria);
      QCOMPARE(Fonctionnel::TableExiste(t.nom.toLower()), present);
      if (present) QCOMPARE(Schema::colonnesBase(db, t.nom), colonnesAttendues(t));
    }
    // SyncGCal is created on demand, in the same order in both engines.
    QVERIFY(!Fonctionnel::TableExiste(QStringLiteral("SyncGCal")));
    QString erreur;
    QVERIFY2(Schema::creerSyncGCal(db, &erreur), qPrintable(erreur));
    QVERIFY(Fonctionnel::TableExiste(QStringLiteral("syncgcal")));
    QCOMPARE(Schema::colonnesBase(db, QStringLiteral("SyncGCal")),
             QStringList({"AgendaId", "EventId", "NumEvt", "DtMaj", "Deleted"}));
    QVERIFY(Schema::creerSyncGCal(db));  // a second time changes nothing
  }

  // The two engines agree column by column (the base synchronisation and the first copy into
  // a MariaDB base move rows by position).
  void memesColonnesDansLesDeuxMoteurs() {
    Support::Environnement env;
    QStringList sqlite, maria;
    {
      Support::BaseDeTest base(Support::Moteur::SQLite);
      QVERIFY2(base.ouverte(), base.erreur());
      for (const QString &t : base.connexion().tables(QSql::Tables)) {
        if (t.startsWith(QLatin1String("sqlite_"))) continue;
        sqlite << t + QLatin1Char(':') +
                      Schema::colonnesBase(base.connexion(), t).join(QLatin1Char(','));
      }
    }
    {
      Support::BaseDeTest base(Support::Moteur::MariaDB);
      QVERIFY2(base.ouverte(), base.erreur());
      for (const QString &t : base.connexion().tables(QSql::Tables)) {
        if (Schema::table(t) && Schema::table(t)->mysqlSeulement) continue;
        maria << t + QLatin1Char(':') +
                     Schema::colonnesBase(base.connexion(), t).join(QLatin1Char(','));
      }
    }
    sqlite.sort(Qt::CaseInsensitive);
    maria.sort(Qt::CaseInsensitive);
    QCOMPARE(maria, sqlite);
    QCOMPARE(sqlite.size(), 17);
  }

  // The file shipped under share/ is what the schema writes, and it loads whole with the
  // standard client as an administrator loads it (mariadb NAME < StructureMySQL.sql): every
  // table, the indexes the lists rely on, and the 15 triggers of the journal of changes, which
  // note a change made outside the program and leave a grouped insert's rows to their writer.
  void fichierStructure() {
    Support::Environnement env;
    const QString chemin =
        Plateforme::DossierPartage() + QLatin1Char('/') + Schema::nomFichierStructure();
    if (qEnvironmentVariableIsSet("TAMSROW_REGENERER_STRUCTURE")) {
      QFile f(Support::dossierSources() + QStringLiteral("/share/") +
              Schema::nomFichierStructure());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(Schema::fichierStructureMySQL().toUtf8());
    }
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(chemin));
    QCOMPARE(QString::fromUtf8(f.readAll()), Schema::fichierStructureMySQL());

    Support::BaseMariaDB maria;
    QVERIFY2(maria.ouverte(), maria.erreur());
    QString erreur;
    QVERIFY2(Support::chargerParClient(maria.nomBase(), chemin, &erreur), qPrintable(erreur));
    QSqlDatabase db = maria.connexion();
    QSqlQuery q(db);
    for (const Schema::Table &t : Schema::tables()) {
      if (t.surDemande) continue;
      QCOMPARE(Schema::colonnesBase(db, t.nom), colonnesAttendues(t));
    }
    // The indexes the lists rely on are there.
    QVERIFY(q.exec(QStringLiteral("SHOW INDEX FROM CV WHERE Key_name = 'IX_CV_Nom_Prenom_CP'")));
    int n = 0;
    while (q.next()) ++n;
    QCOMPARE(n, 3);
    QVERIFY(q.exec(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 15);
    // A company written by another tool is noted; a grouped insert's rows are left to their
    // writer while the session says so.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('AUTRE OUTIL')")));
    QVERIFY(
        q.exec(QStringLiteral("SET ") + Changements::VariableGroupe() + QStringLiteral(" = 1")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('GROUPE')")));
    QVERIFY(
        q.exec(QStringLiteral("SET ") + Changements::VariableGroupe() + QStringLiteral(" = NULL")));
    QVERIFY(
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Changements WHERE NomTable = 'Societes' "
                              "AND Nature = 'A'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
  }

  // A shared base made when a postcode held 7 characters takes the longest postcode in use
  // (11, Iran's "13145-35411") once, its column keeping its other attributes; then "4000-447",
  // "EC4Y 1AA" and "13145-35411" are stored whole. A local base holds them already.
  void elargirColonnes_data() { Support::moteurs_data(); }
  void elargirColonnes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlDatabase db = base.connexion();
    QSqlQuery q(db);
    const bool maria = Support::moteurCourant() == Support::Moteur::MariaDB;
    const auto largeur = [&](const char *table) {
      QSqlQuery l(db);
      l.exec(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_DEFAULT FROM "
                            "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                            "TABLE_NAME = '%1' AND COLUMN_NAME = 'CP'")
                 .arg(QLatin1String(table)));
      return l.next()
                 ? QStringList{l.value(0).toString(), l.value(1).toString(), l.value(2).toString()}
                 : QStringList();
    };
    if (maria) {
      QVERIFY(
          q.exec(QStringLiteral("ALTER TABLE Societes MODIFY COLUMN CP VARCHAR(7) NOT NULL "
                                "DEFAULT ''")));
      QVERIFY(q.exec(QStringLiteral("ALTER TABLE CV MODIFY COLUMN CP VARCHAR(7)")));
      QCOMPARE(largeur("Societes").value(0), u"7"_qs);
    }
    QString erreur;
    QVERIFY2(Schema::elargirColonnes(db, &erreur), qPrintable(erreur));
    QVERIFY2(Schema::elargirColonnes(db, &erreur), qPrintable(erreur));  // nothing left to do
    QCOMPARE(Schema::largeur(u"Societes"_qs, u"CP"_qs), 11);
    QCOMPARE(Schema::largeur(u"CV"_qs, u"CP"_qs), 11);
    if (maria) {
      QCOMPARE(largeur("Societes"), (QStringList{u"11"_qs, u"NO"_qs, u"''"_qs}));
      QCOMPARE(largeur("CV").value(0), u"11"_qs);
    }
    Support::SemisDeTest semis;  // the rows of the check, written by the test itself
    for (const QString &cp : {u"4000-447"_qs, u"EC4Y 1AA"_qs, u"13145-35411"_qs}) {
      q.prepare(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP) VALUES (?, ?)"));
      q.addBindValue(cp);
      q.addBindValue(cp);
      QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
      q.prepare(QStringLiteral("SELECT CP FROM Societes WHERE RaisonSociale = ?"));
      q.addBindValue(cp);
      QVERIFY(q.exec() && q.next());
      QCOMPARE(q.value(0).toString(), cp);
    }
  }

  // The empty base of a first start, made from the schema.
  void fichierBaseNeuf() {
    Support::Environnement env;
    const QString fichier =
        env.nouveauDossier(QStringLiteral("neuf")) + QStringLiteral("/Quelvar.dat");
    QString erreur;
    QVERIFY2(Schema::creerFichierBase(fichier, &erreur), qPrintable(erreur));
    QVERIFY(!Schema::creerFichierBase(fichier));  // never over an existing base
    principale().Chemin = QFileInfo(fichier).absolutePath();
    Fonctionnel::DefinirDelais(0, 0);
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QVERIFY(db.isOpen());
    QCOMPARE(Schema::colonnesBase(db, QStringLiteral("Utilisateurs")),
             colonnesAttendues(*Schema::table(QStringLiteral("Utilisateurs"))));
    QVERIFY(!Fonctionnel::TableExiste(QStringLiteral("Documents")));
    Fonctionnel::FermerBase();
    Fonctionnel::DefinirDelais(2000, 200);
  }

  void indexSQLite() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList noms;
    QSqlQuery q =
        Sql::executer(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                     "AND name LIKE 'IX!_%'") +
                      Sql::clauseEchappement());
    while (q.next()) noms << q.value(0).toString();
    for (const char *attendu :
         {"IX_Societes_RaisonSociale", "IX_Contacts_NumSoc", "IX_Contacts_Email",
          "IX_Evenements_NumSoc_DateEvenement", "IX_CV_Nom_Prenom_CP", "IX_CVAO_NumCV_NumAO",
          "IX_Lexique_Mot_NumCV", "IX_Lexique_Mot_Place", "IX_Messages_IP", "IX_Messages_Source"})
      QVERIFY2(noms.contains(QLatin1String(attendu)), attendu);
    // The candidate search by name uses its index rather than a scan.
    QSqlQuery plan =
        Sql::executer(QStringLiteral("EXPLAIN QUERY PLAN SELECT Num FROM CV WHERE Nom = ? "
                                     "AND Prenom = ?"),
                      {QStringLiteral("MARTIN"), QStringLiteral("Paul")});
    QString texte;
    while (plan.next()) texte += plan.value(3).toString();
    QVERIFY2(texte.contains(QLatin1String("IX_CV_Nom_Prenom_CP")), qPrintable(texte));
  }

  void valeursLiees_data() { Support::moteurs_data(); }
  void valeursLiees() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString piege = QStringLiteral("L'Oréal \"Dupont\" \\ 100% _x_ ; DROP TABLE CV; --");
    const qint64 n1 = Sql::inserer(QStringLiteral("Societes"),
                                   {{QStringLiteral("RaisonSociale"), QStringLiteral("Première")}});
    const qint64 n2 = Sql::inserer(QStringLiteral("Societes"),
                                   {{QStringLiteral("RaisonSociale"), piege.left(50)},
                                    {QStringLiteral("Remarques"), piege},
                                    {QStringLiteral("DateCreation"), QDate(2026, 3, 16)},
                                    {QStringLiteral("Effectif"), QVariant()}});
    QVERIFY(n1 > 0);
    QCOMPARE(n2, n1 + 1);
    const QVariantMap l =
        Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Remarques = ?"), {piege});
    QCOMPARE(l.value(QStringLiteral("Num")).toLongLong(), n2);
    QCOMPARE(l.value(QStringLiteral("RaisonSociale")).toString(), piege.left(50));
    QCOMPARE(Sql::lireDate(l.value(QStringLiteral("DateCreation"))), QDate(2026, 3, 16));
    QVERIFY(l.value(QStringLiteral("Effectif")).isNull());
    // LIKE with the wildcards of the value taken literally.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Remarques LIKE ?") +
                             Sql::clauseEchappement(),
                         {QLatin1Char('%') + Sql::echapperLike(QStringLiteral("100% _x_")) +
                          QLatin1Char('%')})
                 .toInt(),
             1);
    QCOMPARE(Sql::valeur(
                 QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Remarques LIKE ?") +
                     Sql::clauseEchappement(),
                 {QLatin1Char('%') + Sql::echapperLike(QStringLiteral("100%x")) + QLatin1Char('%')})
                 .toInt(),
             0);
    // Text comparisons ignore case in both engines.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"),
                         {QStringLiteral("premièrE")})
                 .toLongLong(),
             n1);
    QCOMPARE(Fonctionnel::MaxNum(QStringLiteral("Societes")), n2);
    QCOMPARE(Fonctionnel::MaxNum(QStringLiteral("Contacts")), qint64(-1));
    // A table without a counter.
    QCOMPARE(Sql::inserer(QStringLiteral("CVAO"),
                          {{QStringLiteral("NumCV"), 1}, {QStringLiteral("NumAO"), 2}}),
             qint64(0));
    // Texts are cut to the column width; unknown columns are refused.
    const qint64 n3 = Sql::inserer(QStringLiteral("Societes"),
                                   {{QStringLiteral("Free4"), QString(300, QLatin1Char('x'))}});
    QVERIFY(n3 > 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Free4 FROM Societes WHERE Num = ?"), {n3})
                 .toString()
                 .size(),
             250);
    QCOMPARE(Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("Nom; DROP"), 1}}),
             qint64(-1));
    // Yes/no columns are false unless set, as with the original engine.
    const qint64 m = Sql::inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), piege}});
    QVERIFY(m > 0);
    const QVariantMap msg =
        Sql::ligne(QStringLiteral("SELECT MAJBase, Sujet FROM Messages WHERE Num = ?"), {m});
    QCOMPARE(msg.value(QStringLiteral("MAJBase")).toBool(), false);
    QCOMPARE(msg.value(QStringLiteral("Sujet")).toString(), piege);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE MAJBase = ?"), {false})
                 .toInt(),
             1);
  }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"

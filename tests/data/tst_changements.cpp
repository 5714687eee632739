// The journal of changes: what another connection writes to the records screens show reaches
// this copy's subscribers, on both engines, by the base's triggers (or by the program's own
// writes when the base refuses triggers); a copy picks up where its last run stopped, is told
// to read everything again when entries were lost or too many, and the journal stays bounded.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/ecriture.h"
#include "data/insertiongroupee.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// Another copy of the program: a connection of its own on the same base.
class AutrePoste {
 public:
  explicit AutrePoste(const Support::BaseDeTest &base)
      : m_nom(QStringLiteral("autre_poste_%1").arg(++s_compteur)) {
    QSqlDatabase db = QSqlDatabase::cloneDatabase(base.connexion(), m_nom);
    db.open();
  }
  ~AutrePoste() {
    { QSqlDatabase::database(m_nom, false).close(); }
    QSqlDatabase::removeDatabase(m_nom);
  }
  QSqlDatabase db() const { return QSqlDatabase::database(m_nom, false); }
  bool executer(const QString &sql, const QVariantList &valeurs = {}) {
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : valeurs) q.addBindValue(v);
    if (q.exec()) return true;
    qWarning() << q.lastError().text() << sql;
    return false;
  }

 private:
  QString m_nom;
  static inline int s_compteur = 0;
};

// What a screen hears.
struct Ecoute : QObject {
  QList<Changements::Lot> lots;
  Ecoute() {
    Changements::Abonner(this, [this](const Changements::Lot &l) { lots << l; });
  }
  // "table fiche nature clé=valeur..." per entry of every lot heard.
  QStringList entrees() const {
    QStringList r;
    for (const Changements::Lot &l : lots)
      for (const Changements::Changement &c : l.changements) {
        QStringList avant;
        for (auto it = c.avant.cbegin(); it != c.avant.cend(); ++it)
          avant << it.key() + QLatin1Char('=') +
                       (it.value().typeId() == QMetaType::QDateTime
                            ? it.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                            : it.value().toString());
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(c.table)
                 .arg(c.fiche)
                 .arg(c.nature == Changements::Nature::Ajout ? QStringLiteral("ajout")
                      : c.nature == Changements::Nature::Suppression
                          ? QStringLiteral("suppression")
                          : QStringLiteral("modification"),
                      avant.join(QLatin1Char(' ')))
                 .trimmed();
      }
    return r;
  }
};

// One row in each table the screens follow, and one the journal ignores.
bool semer() {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), "Durand"},
                                                   {QStringLiteral("Categorie"), "Clients"},
                                                   {QStringLiteral("CP"), "69001"}}) == 1 &&
         Sql::inserer(QStringLiteral("Contacts"),
                      {{QStringLiteral("NumSoc"), 1}, {QStringLiteral("Nom"), "Roux"}}) == 1 &&
         Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), 1},
                                                     {QStringLiteral("DateEvenement"),
                                                      QDateTime(QDate(2026, 3, 20), QTime(9, 30))},
                                                     {QStringLiteral("Utilisateur"), "Jo"},
                                                     {QStringLiteral("Detail"), "RDV"}}) == 1 &&
         Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), "Martin"},
                                             {QStringLiteral("StatutCV"), "Nouveau"}}) == 1 &&
         Sql::inserer(QStringLiteral("AO"),
                      {{QStringLiteral("NumSoc"), 1}, {QStringLiteral("EtatAO"), "Ouvert"}}) == 1;
}

}  // namespace

class TstChangements : public QObject {
  Q_OBJECT

 private slots:
  void init() { Changements::Reinitialiser(); }

  // Whatever another copy writes, by any statement, reaches this copy's subscribers with what
  // the record was before.
  void ecrituresDUnAutrePoste_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("attendu");
    auto ligne = [](const char *nom, const char *sql, QStringList attendu) {
      Support::lignesMoteurs(nom, QString::fromUtf8(sql), attendu);
    };
    ligne("renommage",
          "UPDATE Societes SET RaisonSociale = 'Dupont', Telephone = '0102' WHERE Num = 1",
          {"Societes 1 modification CP=69001 Categorie=Clients Pays= Proprietaire= "
           "RaisonSociale=Durand"});
    ligne("nouvelle société", "INSERT INTO Societes (RaisonSociale) VALUES ('Neuve')",
          {"Societes 2 ajout"});
    ligne("société supprimée", "DELETE FROM Societes WHERE Num = 1",
          {"Societes 1 suppression CP=69001 Categorie=Clients Pays= Proprietaire= "
           "RaisonSociale=Durand"});
    ligne("contact déplacé", "UPDATE Contacts SET NumSoc = 7",
          {"Contacts 1 modification Nom=Roux NumSoc=1"});
    ligne("événement supprimé", "DELETE FROM Evenements",
          {"Evenements 1 suppression DateEvenement=2026-03-20 09:30 NumSoc=1 Utilisateur=Jo"});
    ligne("candidat", "UPDATE CV SET StatutCV = 'Placé'",
          {"CV 1 modification CP= Fonction= Nom=Martin Prenom= Secteur1= StatutCV=Nouveau"});
    ligne("offre", "INSERT INTO AO (NumSoc, EtatAO) VALUES (1, 'Ouvert')", {"AO 2 ajout"});
    ligne("deux lignes", "UPDATE Contacts SET Nom = 'X'; INSERT INTO Contacts (NumSoc) VALUES (1)",
          {"Contacts 1 modification Nom=Roux NumSoc=1", "Contacts 2 ajout"});
    ligne("table non suivie", "INSERT INTO Liens (TitreLien) VALUES ('x')", {});
  }
  void ecrituresDUnAutrePoste() {
    QFETCH(QString, sql);
    QFETCH(QStringList, attendu);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(semer());
    Ecoute ecoute;
    QCOMPARE(Changements::Relever(), 0);  // from the journal's end: the seeds are no news
    QCOMPARE(Changements::Preparer(base.connexion()), Changements::Mode::Declencheurs);
    AutrePoste autre(base);
    for (const QString &i : sql.split(QStringLiteral("; "))) QVERIFY(autre.executer(i));
    QCOMPARE(Changements::Relever(), int(attendu.size()));
    QCOMPARE(ecoute.entrees(), attendu);
    QCOMPARE(ecoute.lots.size(), attendu.isEmpty() ? 0 : 1);
    QCOMPARE(Changements::Relever(), 0);  // each entry once
    QCOMPARE(Changements::Position(), Changements::Fin());
  }

  // A new run goes on from where the last one stopped; a copy whose position the journal no
  // longer holds, or that finds too many entries, reads everything again.
  void repriseEtPerte_data() { Support::moteurs_data(); }
  void repriseEtPerte() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(semer());
    AutrePoste autre(base);
    {
      Ecoute ecoute;
      Changements::Relever();
    }
    // While this copy does not run, the other one renames the company.
    QVERIFY(autre.executer(QStringLiteral("UPDATE Societes SET RaisonSociale = 'Dupont'")));
    Changements::Reinitialiser();
    {
      Ecoute ecoute;
      QCOMPARE(Changements::Relever(), 1);
      QVERIFY(ecoute.entrees().value(0).startsWith(
          QLatin1String("Societes 1 modification CP=69001 Categorie=Clients")));
      QVERIFY(!ecoute.lots.value(0).toutRelire);
    }
    // The rows up to this copy's position were purged by another copy.
    QVERIFY(autre.executer(QStringLiteral("INSERT INTO Contacts (NumSoc) VALUES (1)")));
    QVERIFY(autre.executer(QStringLiteral("DELETE FROM Changements WHERE Num <= ?"),
                           {Changements::Position()}));
    Changements::Reinitialiser();
    {
      Ecoute ecoute;
      Changements::Relever();
      QCOMPARE(ecoute.lots.size(), 1);
      QVERIFY(ecoute.lots.at(0).toutRelire);
    }
    // More entries than one look hands on: read everything again, from the journal's end.
    {
      Ecoute ecoute;
      Sql::Transaction t(autre.db());
      for (int i = 0; i < Changements::kLectureMax + 5; ++i)
        QVERIFY(autre.executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (?)"),
                               {QStringLiteral("S%1").arg(i)}));
      QVERIFY(t.valider());
      QCOMPARE(Changements::Relever(), 0);
      QCOMPARE(ecoute.lots.size(), 1);
      QVERIFY(ecoute.lots.at(0).toutRelire);
      QVERIFY(ecoute.lots.at(0).changements.isEmpty());
      QCOMPARE(Changements::Position(), Changements::Fin());
      QCOMPARE(Changements::Relever(), 0);
      QCOMPARE(ecoute.lots.size(), 1);
    }
  }

  // The journal keeps its last rows only: now and then a look purges the older ones.
  void purge_data() { Support::moteurs_data(); }
  void purge() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QSqlQuery q(base.connexion());
    QVERIFY(q.exec(QStringLiteral("CREATE TEMPORARY TABLE Chiffres (i INT)")));
    QVERIFY(
        q.exec(QStringLiteral("INSERT INTO Chiffres VALUES (0), (1), (2), (3), (4), (5), (6), "
                              "(7), (8), (9)")));
    Ecoute ecoute;
    Changements::Relever();
    for (int fois = 0; fois < 3; ++fois)
      QVERIFY2(q.exec(QStringLiteral("INSERT INTO Changements (NomTable, NumFiche, Nature) SELECT "
                                     "'Liens', a.i, 'A' FROM Chiffres a, Chiffres b, Chiffres c, "
                                     "Chiffres d")),
               qPrintable(q.lastError().text()));
    QVERIFY(q.exec(QStringLiteral("DROP TEMPORARY TABLE Chiffres")) ||
            q.exec(QStringLiteral("DROP TABLE temp.Chiffres")));
    // The first look was one; the hundredth purges.
    for (int i = 0; i < 98; ++i) Changements::Relever();
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Changements")).toInt(), 30000);
    const qint64 fin = Changements::Position();
    QCOMPARE(fin, Changements::Fin());
    Changements::Relever();
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT MIN(Num) FROM Changements")).toLongLong(),
             fin - Changements::kGarde);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Changements")).toLongLong(), fin);
  }

  // A base made before the journal gets it at its first look, once.
  void baseAnterieure_data() { Support::moteurs_data(); }
  void baseAnterieure() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Changements::SupprimerDeclencheurs(base.connexion()));
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Changements")).isActive());
    QVERIFY(semer());
    Ecoute ecoute;
    QCOMPARE(Changements::Relever(), 0);
    QCOMPARE(Changements::Preparer(base.connexion()), Changements::Mode::Declencheurs);
    AutrePoste autre(base);
    QVERIFY(autre.executer(QStringLiteral("DELETE FROM Contacts")));
    QCOMPARE(Changements::Relever(), 1);
    QCOMPARE(ecoute.entrees(),
             QStringList({QStringLiteral("Contacts 1 suppression Nom=Roux NumSoc=1")}));
  }

  // A MariaDB account without the right to create triggers: the program's own writes fill
  // the journal (what another tool writes is not seen), and the log says so once.
  void sansDroitDeDeclencheurs() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(semer());
    QVERIFY(Changements::SupprimerDeclencheurs(base.connexion()));
    const QString compte = QStringLiteral("sans_trg_") + base.connexion().databaseName().right(8);
    QSqlQuery root(base.connexion());
    QVERIFY2(root.exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'mdp'").arg(compte)),
             qPrintable(root.lastError().text()));
    QVERIFY(
        root.exec(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'mdp'").arg(compte)));
    for (const char *hote : {"%", "localhost"})
      QVERIFY2(
          root.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX, "
                                   "ALTER ON `%1`.* TO '%2'@'%3'")
                        .arg(base.connexion().databaseName(), compte, QLatin1String(hote))),
          qPrintable(root.lastError().text()));
    const QString nom = QStringLiteral("sans_declencheurs");
    {
      QSqlDatabase db = QSqlDatabase::cloneDatabase(base.connexion(), nom);
      db.setUserName(compte);
      db.setPassword(QStringLiteral("mdp"));
      QVERIFY2(db.open(), qPrintable(db.lastError().text()));
      Fonctionnel::UtiliserConnexion(nom);
      Ecoute ecoute;
      QCOMPARE(Changements::Relever(), 0);
      QCOMPARE(Changements::Preparer(db), Changements::Mode::Programme);
      QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
      QVERIFY(log.open(QIODevice::ReadOnly));
      QCOMPARE(QString::fromUtf8(log.readAll()).count(QStringLiteral("Déclencheurs refusés")), 1);
      // The program's writes: an insert, a change (with the row before), a deletion.
      QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                           {{QStringLiteral("RaisonSociale"), "Neuve"}}) > 0);
      QCOMPARE(
          Sql::modifier(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), "Dupont"}},
                        Filtre(QStringLiteral("Num = ?"), {1})),
          1);
      QCOMPARE(
          Sql::supprimer(QStringLiteral("Contacts"), Filtre(QStringLiteral("NumSoc = ?"), {1})), 1);
      // A statement written by hand is not seen.
      QVERIFY(Support::semer(QStringLiteral("UPDATE AO SET EtatAO = 'Clos'")).isActive());
      QCOMPARE(Changements::Relever(), 3);
      QCOMPARE(ecoute.entrees(),
               QStringList({QStringLiteral("Societes 2 ajout"),
                            QStringLiteral("Societes 1 modification CP=69001 Categorie=Clients "
                                           "Pays= Proprietaire= RaisonSociale=Durand"),
                            QStringLiteral("Contacts 1 suppression Nom=Roux NumSoc=1")}));
      // The writers of the records note theirs as well: one row, several, a deletion.
      ecoute.lots.clear();
      const Fiches::Resultat ajout = Fiches::Contacts().inserer(
          {{QStringLiteral("NumSoc"), 2}, {QStringLiteral("Nom"), "Vidal"}});
      QVERIFY(ajout.ecrit());
      QVERIFY(Fiches::Societes().ecrire(2, {{QStringLiteral("CP"), "13001"}}).ecrit());
      QCOMPARE(Fiches::Contacts().modifierTous({{QStringLiteral("Nom"), "Vidal-Roux"}},
                                               Filtre(QStringLiteral("NumSoc = ?"), {2})),
               1);
      QVERIFY(Fiches::Contacts().supprimer(ajout.num).ecrit());
      QCOMPARE(Changements::Relever(), 4);
      QCOMPARE(
          ecoute.entrees(),
          QStringList(
              {QStringLiteral("Contacts %1 ajout").arg(ajout.num),
               QStringLiteral("Societes 2 modification CP= Categorie= Pays= "
                              "Proprietaire= RaisonSociale=Neuve"),
               QStringLiteral("Contacts %1 modification Nom=Vidal NumSoc=2").arg(ajout.num),
               QStringLiteral("Contacts %1 suppression Nom=Vidal-Roux NumSoc=2").arg(ajout.num)}));
      // Rows written in statements of several rows (an import's) are noted too, each under
      // its key, even when the caller does not ask for the keys.
      ecoute.lots.clear();
      Support::SemisDeTest semis;  // the insertion primitive itself, as an import's
      Sql::InsertionGroupee groupee(QStringLiteral("Societes"), false);
      QCOMPARE(groupee.ajouter({{QStringLiteral("RaisonSociale"), "Import Un"}}), 0);
      QCOMPARE(groupee.ajouter({{QStringLiteral("RaisonSociale"), "Import Deux"},
                                {QStringLiteral("CP"), "33000"}}),
               1);
      QVERIFY(groupee.ecrire());
      const auto numDe = [](const char *nom) {
        return Sql::valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"),
                           {QString::fromUtf8(nom)})
            .toLongLong();
      };
      QVERIFY(numDe("Import Un") > 0 && numDe("Import Deux") > 0);
      QCOMPARE(Changements::Relever(), 2);
      QCOMPARE(ecoute.entrees(),
               QStringList({QStringLiteral("Societes %1 ajout").arg(numDe("Import Un")),
                            QStringLiteral("Societes %1 ajout").arg(numDe("Import Deux"))}));
      Fonctionnel::UtiliserConnexion(base.nomConnexion());
      db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    root.exec(QStringLiteral("DROP USER '%1'@'%'").arg(compte));
    root.exec(QStringLiteral("DROP USER '%1'@'localhost'").arg(compte));
  }

  // Rows written in statements of several rows (an import's), on a base whose triggers note
  // every row (on MariaDB the writer notes them itself, in one statement, and the triggers
  // leave them), reach the subscribers once each, in their order; the rows written after them
  // on the same connection, and those another copy writes, are noted by the triggers again.
  // A MariaDB base made by an earlier version (its insert triggers note every row whatever the
  // session says) gets the new triggers when it is prepared, and its rows are noted once too.
  void insertionsGroupees_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("anciensDeclencheurs");
    QTest::newRow("sqlite") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb base antérieure") << Support::Moteur::MariaDB << true;
  }
  void insertionsGroupees() {
    QFETCH(bool, anciensDeclencheurs);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(semer());
    if (anciensDeclencheurs) {
      // The insert triggers as an earlier version made them.
      for (const char *table : {"Societes", "Contacts", "Evenements", "CV", "AO"}) {
        const QString t = QString::fromLatin1(table);
        QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER TR_%1_Ajout").arg(t)).isActive());
        QVERIFY(Sql::executer(QStringLiteral("CREATE TRIGGER `TR_%1_Ajout` AFTER INSERT ON `%1` "
                                             "FOR EACH ROW INSERT INTO `Changements` "
                                             "(`NomTable`, `NumFiche`, `Nature`, `Avant`) "
                                             "VALUES ('%1', NEW.`Num`, 'A', NULL)")
                                  .arg(t))
                    .isActive());
      }
      Changements::Reinitialiser();
    }
    Ecoute ecoute;
    QCOMPARE(Changements::Relever(), 0);
    QCOMPARE(Changements::Preparer(base.connexion()), Changements::Mode::Declencheurs);
    if (base.estMariaDB())
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS "
                                          "WHERE TRIGGER_SCHEMA = DATABASE() AND "
                                          "ACTION_STATEMENT LIKE '%tamsrow_journal_groupe%'"))
                   .toInt(),
               5);
    QList<qint64> societes;
    {
      Support::SemisDeTest semis;  // the insertion primitive itself, as an import's
      Sql::Transaction t;
      Sql::InsertionGroupee groupee(QStringLiteral("Societes"));
      for (int i = 0; i < 3; ++i) {
        QVariantMap l{{QStringLiteral("RaisonSociale"), QStringLiteral("Import %1").arg(i)}};
        if (i == 1) l.insert(QStringLiteral("CP"), QStringLiteral("33000"));
        QCOMPARE(groupee.ajouter(l), i);
      }
      QVERIFY2(groupee.ecrire(), qPrintable(groupee.erreur().text()));
      QVERIFY(t.valider());
      for (int i = 0; i < 3; ++i) societes << groupee.cle(i);
      // The same connection's next insert, by another writer: its trigger notes it.
      QCOMPARE(Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), societes.at(0)},
                                                         {QStringLiteral("Nom"), "Roux"}}),
               2);
    }
    AutrePoste autre(base);
    QVERIFY(autre.executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('Autre')")));
    QCOMPARE(Changements::Relever(), 5);
    QCOMPARE(ecoute.entrees(), QStringList({QStringLiteral("Societes %1 ajout").arg(societes.at(0)),
                                            QStringLiteral("Societes %1 ajout").arg(societes.at(1)),
                                            QStringLiteral("Societes %1 ajout").arg(societes.at(2)),
                                            QStringLiteral("Contacts 2 ajout"),
                                            QStringLiteral("Societes %1 ajout")
                                                .arg(societes.at(2) + 1)}));
    QCOMPARE(Changements::Relever(), 0);
  }
};

QTEST_GUILESS_MAIN(TstChangements)
#include "tst_changements.moc"

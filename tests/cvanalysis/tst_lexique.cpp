// Word index of CV texts (Lexique), the referential family terms and the CV table probe,
// on a real base of each engine.
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/chaines.h"
#include "corpuscv.h"
#include "cvanalysis/lectureindex.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/requetes.h"
#include "support/environnement.h"
#include "support/proxylent.h"

using namespace ModTamsrow;
using Support::BaseDeTest;
using Support::Moteur;

namespace {

// Every row of Lexique as "MOT=list", sorted.
QStringList lignesLexique() {
  QStringList l;
  for (const auto &r : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique")))
    l << r.value(QStringLiteral("Mot")).toString() + QLatin1Char('=') +
             r.value(QStringLiteral("NumCV")).toString();
  l.sort();
  return l;
}

// The CV numbers listed for a word, over all its rows.
QStringList numeros(const QString &mot) {
  QStringList n;
  for (const auto &r :
       Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"), {mot}))
    n += r.value(QStringLiteral("NumCV")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return n;
}

void ajouterLigne(const QString &mot, const QString &liste) {
  QVERIFY(Sql::inserer(QStringLiteral("Lexique"),
                       {{QStringLiteral("Mot"), mot}, {QStringLiteral("NumCV"), liste}}) >= 0);
}

// The words a CV text adds to the index, as the index reads them.
QSet<QString> motsIndexes(const QString &texte) {
  QSet<QString> s;
  for (const QString &m :
       TraitementChaines::NormaliserChaine(NormaliserTexte(texte, false)).split(QLatin1Char(' ')))
    if (m.size() >= 2 && m.size() <= 20 && m != QLatin1String("POINT") &&
        TraitementChaines::NombreEnTete(m) == 0)
      s.insert(m);
  return s;
}

// SQLite's plan of `sql`, its steps separated by ";".
QString planSQLite(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery plan = Sql::executer(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valeurs);
  QString texte;
  while (plan.next()) texte += plan.value(3).toString() + QLatin1Char(';');
  return texte;
}

const QString kTexte12 = QStringLiteral("Poste : chef de projet comptable, 10 ans d'expérience");

}  // namespace

class TstLexique : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void indexer_data() { Support::moteurs_data(); }
  void indexer() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    MAJLexiqueCV(kTexte12, 12, QString());
    QCOMPARE(lignesLexique(), (QStringList{"COMPTABLE=12", "CP=12", "EXPERIENCE=12", "POSTE=12"}));

    MAJLexiqueCV(QStringLiteral("Aide comptable"), 15, QString());
    QCOMPARE(numeros(QStringLiteral("COMPTABLE")), (QStringList{"12", "15"}));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = 'COMPTABLE'")).toString(),
        QStringLiteral("12 15"));

    // The previous text names the words already there; its accented words are not
    // recognised (they are compared before the fold), so EXPERIENCE comes again.
    MAJLexiqueCV(kTexte12 + QStringLiteral(" Excel"), 12, kTexte12);
    QCOMPARE(numeros(QStringLiteral("POSTE")), QStringList{"12"});
    QCOMPARE(numeros(QStringLiteral("CP")), QStringList{"12"});
    QCOMPARE(numeros(QStringLiteral("EXCEL")), QStringList{"12"});
    QCOMPARE(numeros(QStringLiteral("EXPERIENCE")), (QStringList{"12", "12"}));
  }

  void motsRefuses_data() { Support::moteurs_data(); }
  void motsRefuses() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList progression;
    MAJLexiqueCV(QStringLiteral("anticonstitutionnelles x point 3D 12ans -rigueur "
                                "abcdefghijklmnopqrst abcdefghijklmnopqrstu vrai vrai"),
                 7, QString(), [&](const QString &t) { progression << t; });
    QCOMPARE(lignesLexique(),
             (QStringList{"ABCDEFGHIJKLMNOPQRST=7", "ANTICONSTITUTIONNEL=7", "VRAI=7"}));
    QCOMPARE(progression, (QStringList{"MAJ Lexique 0 %"}));
  }

  void lignePleine_data() { Support::moteurs_data(); }
  void lignePleine() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // 249 characters: extended once more, then a new row starts.
    QString liste = QStringLiteral("1");
    while (liste.size() < 249) liste += QStringLiteral(" 1");
    liste = liste.left(249);
    ajouterLigne(QStringLiteral("JAVA"), liste);
    MAJLexiqueCV(QStringLiteral("Java"), 500, QString());
    MAJLexiqueCV(QStringLiteral("Java"), 501, QString());
    MAJLexiqueCV(QStringLiteral("Java"), 502, QString());
    const auto rows = Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = 'JAVA'"));
    QCOMPARE(rows.size(), 2);
    QStringList listes;
    for (const auto &r : rows) listes << r.value(QStringLiteral("NumCV")).toString();
    listes.sort();
    QCOMPARE(listes.at(0), liste + QStringLiteral(" 500"));
    QCOMPARE(listes.at(1), QStringLiteral("501 502"));
  }

  // CVs indexed as a lot (the "Auto" copy's CV queue) leave the index as one call per CV in
  // turn: rows filled on the way and continued, a word with two rows with room, words already
  // known from a previous text, a CV rolled back (nothing of it), a lot written in two goes.
  void lotCommeUnParUn_data() { Support::moteurs_data(); }
  void lotCommeUnParUn() {
    QFETCH(Moteur, moteur);
    QStringList textes = CorpusCV::generer(40, 77);
    // Words every CV of the lot has, one of them with a row that fills at the fourth CV.
    for (QString &t : textes) t += QStringLiteral(" Presque Double Plein Java");
    QString presque = QStringLiteral("9");
    while (presque.size() < 235) presque += QStringLiteral(" 9");
    QString plein = presque;
    while (plein.size() < 250) plein += QStringLiteral(" 9");
    // The index before: full and nearly full rows, a word with two rows with room.
    auto preparer = [&] {
      ajouterLigne(QStringLiteral("PRESQUE"), presque);
      ajouterLigne(QStringLiteral("PLEIN"), plein);
      ajouterLigne(QStringLiteral("DOUBLE"), QStringLiteral("5"));
      ajouterLigne(QStringLiteral("DOUBLE"), presque);
      ajouterLigne(QStringLiteral("JAVA"), QStringLiteral("3 4"));
    };
    // CV 20 is written again with a new text: only its new words go in.
    const QString nouveauTexte = textes.at(20) + QStringLiteral(" Kubernetes Terraform");
    // Each word's rows in order (SQLite: as created; MariaDB keeps no order: sorted).
    auto lignesParMot = [&] {
      QStringList l;
      const QString ordre = moteur == Moteur::SQLite ? QStringLiteral(" ORDER BY Mot, rowid")
                                                     : QString();
      for (const auto &r : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique") + ordre))
        l << r.value(QStringLiteral("Mot")).toString() + QLatin1Char('=') +
                 r.value(QStringLiteral("NumCV")).toString();
      if (moteur != Moteur::SQLite) l.sort();
      return l;
    };

    QStringList unParUn;
    {
      BaseDeTest base(moteur);
      QVERIFY2(base.ouverte(), base.erreur());
      preparer();
      for (int i = 0; i < textes.size(); ++i) MAJLexiqueCV(textes.at(i), 100 + i, QString());
      MAJLexiqueCV(nouveauTexte, 120, textes.at(20));
      unParUn = lignesParMot();
    }

    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    preparer();
    const QStringList avant = lignesParMot();
    {
      LotIndexCV lot;
      for (int i = 0; i < textes.size(); ++i) {
        // The CVs inside their own write, as the candidate writer indexes them.
        Sql::Transaction tx;
        MAJLexiqueCV(textes.at(i), 100 + i, QString());
        QVERIFY(tx.valider());
        if (i == 14) {
          // Kept, not written: other copies never see half a lot.
          QCOMPARE(lot.enAttente(), 15);
          QCOMPARE(lignesParMot(), avant);
          QVERIFY(lot.ecrire());
          QCOMPARE(lot.enAttente(), 0);
        }
      }
      {
        Sql::Transaction annulee;
        MAJLexiqueCV(QStringLiteral("Cobol Fortran Java"), 999, QString());
        annulee.annuler();
      }
      MAJLexiqueCV(nouveauTexte, 120, textes.at(20));
      QCOMPARE(lot.enAttente(), 26);
    }  // the lot writes the rest as it goes
    QCOMPARE(lignesParMot(), unParUn);
    QVERIFY(numeros(QStringLiteral("COBOL")).isEmpty());
    // The row that filled on the way was continued by a new one.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Lexique WHERE Mot = 'PRESQUE'"))
                 .toInt(),
             2);
    QCOMPARE(numeros(QStringLiteral("JAVA")).size(), 2 + textes.size());
    // The text written again brought its new words only.
    QSet<QString> ajoutes = motsIndexes(nouveauTexte);
    ajoutes.subtract(motsIndexes(textes.at(20)));
    QVERIFY(!ajoutes.isEmpty());
    for (const QString &m : std::as_const(ajoutes))
      QVERIFY2(numeros(m).contains(QStringLiteral("120")), qPrintable(m));
    QCOMPARE(numeros(MotsIndex(textes.at(20)).constFirst()).count(QStringLiteral("120")), 1);

    // Without a lot, a CV goes in at once.
    MAJLexiqueCV(QStringLiteral("Cobol"), 998, QString());
    QCOMPARE(numeros(QStringLiteral("COBOL")), QStringList{"998"});
    if (moteur == Moteur::SQLite) {
      // Each row read is extended by its rowid.
      QSqlQuery plan = Sql::executer(
          QStringLiteral("EXPLAIN QUERY PLAN UPDATE Lexique SET NumCV = NumCV || V.Suite FROM "
                         "(SELECT column1 AS Ligne, column2 AS Suite FROM (VALUES (?, ?), (?, "
                         "?))) AS V WHERE Lexique.rowid = V.Ligne"),
          {1, QStringLiteral(" 5"), 2, QStringLiteral(" 6")});
      QString texte;
      while (plan.next()) texte += plan.value(3).toString() + QLatin1Char(';');
      QVERIFY2(texte.contains(QLatin1String("INTEGER PRIMARY KEY (rowid=?)")), qPrintable(texte));
    }
  }

  // A lot the base refuses for one CV's words is written again one CV at a time: the other
  // CVs of the lot are in the index, only the refused one is left out (and logged).
  void lotRefusePourUnCV_data() { Support::moteurs_data(); }
  void lotRefusePourUnCV() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString trigger =
        Sql::estMySQL()
            ? QStringLiteral("CREATE TRIGGER refus_mot BEFORE INSERT ON Lexique FOR EACH ROW "
                             "BEGIN IF NEW.Mot = 'INTERDIT' THEN SIGNAL SQLSTATE '45000' SET "
                             "MESSAGE_TEXT = 'refus'; END IF; END")
            : QStringLiteral("CREATE TRIGGER refus_mot BEFORE INSERT ON Lexique WHEN NEW.Mot = "
                             "'INTERDIT' BEGIN SELECT RAISE(ABORT, 'refus'); END");
    QVERIFY(Sql::executer(trigger).isActive());
    ajouterLigne(QStringLiteral("JAVA"), QStringLiteral("3"));
    {
      LotIndexCV lot;
      const QStringList textes = {QStringLiteral("Java Python"), QStringLiteral("Java Interdit"),
                                  QStringLiteral("Java Rust")};
      for (int i = 0; i < textes.size(); ++i) {
        Sql::Transaction tx;
        MAJLexiqueCV(textes.at(i), 101 + i, QString());
        QVERIFY(tx.valider());
      }
      QCOMPARE(lot.enAttente(), 3);
      QVERIFY(!lot.ecrire());
      QCOMPARE(lot.enAttente(), 0);
    }
    QCOMPARE(numeros(QStringLiteral("JAVA")), (QStringList{"3", "101", "103"}));
    QCOMPARE(numeros(QStringLiteral("PYTHON")), QStringList{"101"});
    QCOMPARE(numeros(QStringLiteral("RUST")), QStringList{"103"});
    QVERIFY(numeros(QStringLiteral("INTERDIT")).isEmpty());
    QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER refus_mot")).isActive());
  }

  // A number goes to the word's first row with room (the lowest rowid), whatever the rows
  // before and after it hold; no row with room: a new one. The row is found through the index
  // of the rows with room, which a base made without it receives at the first CV indexed.
  void premiereLigneAvecPlace_data() {
    QTest::addColumn<QStringList>("lignes");  // the word's rows in order: P full, C short
    QTest::addColumn<int>("recoit");          // the row that takes the number, -1 a new one
    QTest::addColumn<bool>("baseAncienne");
    QTest::newRow("last row") << QStringList{"P", "P", "P", "C"} << 3 << false;
    QTest::newRow("row emptied earlier") << QStringList{"P", "C", "P", "C"} << 1 << false;
    QTest::newRow("first row") << QStringList{"C", "P", "C"} << 0 << false;
    QTest::newRow("all full") << QStringList{"P", "P"} << -1 << false;
    QTest::newRow("older base, row emptied earlier")
        << QStringList{"P", "P", "C", "P", "C"} << 2 << true;
    QTest::newRow("older base, all full") << QStringList{"P"} << -1 << true;
  }
  void premiereLigneAvecPlace() {
    QFETCH(QStringList, lignes);
    QFETCH(int, recoit);
    QFETCH(bool, baseAncienne);
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString compteIndex = QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = "
        "'IX_Lexique_Mot_Place'");
    QCOMPARE(Sql::valeur(compteIndex).toInt(), 1);
    if (baseAncienne) {
      QVERIFY(Sql::executer(QStringLiteral("DROP INDEX IX_Lexique_Mot_Place")).isActive());
      QCOMPARE(Sql::valeur(compteIndex).toInt(), 0);
    }
    QString pleine = QStringLiteral("1000");
    while (pleine.size() < 250) pleine += QStringLiteral(" 1000");
    QStringList attendu;
    for (int i = 0; i < lignes.size(); ++i) {
      // Other words' rows in between, full and with room.
      ajouterLigne(QStringLiteral("AUTRE"), i % 2 ? pleine : QStringLiteral("5"));
      const QString liste = lignes.at(i) == QLatin1String("P") ? pleine : QString::number(i + 1);
      ajouterLigne(QStringLiteral("JAVA"), liste);
      attendu << (i == recoit ? liste + QStringLiteral(" 77") : liste);
    }
    if (recoit < 0) attendu << QStringLiteral("77");
    MAJLexiqueCV(QStringLiteral("Java"), 77, QString());
    QStringList obtenu;
    for (const auto &r :
         Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = 'JAVA' ORDER BY rowid")))
      obtenu << r.value(QStringLiteral("NumCV")).toString();
    QCOMPARE(obtenu, attendu);
    QCOMPARE(Sql::valeur(compteIndex).toInt(), 1);
    QCOMPARE(numeros(QStringLiteral("AUTRE")).count(QStringLiteral("77")), 0);

    // The statement seeks the rows with room: no walk over the word's full rows.
    const QString texte = planSQLite(Interne::RequeteAjoutLexique(base.connexion()),
                                     {QStringLiteral("78"), QStringLiteral("JAVA")});
    QVERIFY2(texte.contains(QLatin1String("USING INDEX IX_Lexique_Mot_Place (Mot=?)")),
             qPrintable(texte));
  }

  void texteEnregistre() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 num = Sql::inserer(
        QStringLiteral("CV"),
        {{QStringLiteral("Nom"), QStringLiteral("EXEMPLE")},
         {QStringLiteral("ContenuCV"), DecouperSectionsCV(QStringLiteral("Formation\r\nBTS "
                                                                         "comptabilité"))}});
    QVERIFY(num > 0);
    MAJLexiqueCV(QString(), num, QString());
    QCOMPARE(numeros(QStringLiteral("COMPTABILITE")), QStringList{QString::number(num)});
    // An unknown candidate indexes nothing and is logged.
    const QStringList avant = lignesLexique();
    MAJLexiqueCV(QString(), num + 100, QString());
    QCOMPARE(lignesLexique(), avant);
  }

  // On MariaDB the rows with room are found through the computed column of the index, in one
  // seek per word, whatever the word's full rows; a word that has two rows with room (made by
  // an older copy) takes the number once.
  void rangeesAvecPlaceMariaDB() {
    BaseDeTest base(Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Support::IndexPresent(QStringLiteral("IX_Lexique_Mot_Place")));
    QString pleine = QStringLiteral("1000");
    while (pleine.size() < 250) pleine += QStringLiteral(" 1000");
    for (int i = 0; i < 3; ++i) ajouterLigne(QStringLiteral("JAVA"), pleine);
    ajouterLigne(QStringLiteral("JAVA"), QStringLiteral("5"));
    ajouterLigne(QStringLiteral("PERL"), QStringLiteral("6"));
    ajouterLigne(QStringLiteral("PERL"), QStringLiteral("7"));
    MAJLexiqueCV(QStringLiteral("Java Perl Cobol"), 77, QString());
    QCOMPARE(numeros(QStringLiteral("JAVA")).count(QStringLiteral("77")), 1);
    QVERIFY(lignesLexique().contains(QStringLiteral("JAVA=5 77")));
    QCOMPARE(numeros(QStringLiteral("PERL")).count(QStringLiteral("77")), 1);
    QCOMPARE(numeros(QStringLiteral("COBOL")), QStringList{"77"});
    // The columns of the table stay the schema's: the computed one is invisible.
    QCOMPARE(Schema::colonnesBase(base.connexion(), QStringLiteral("Lexique")),
             (QStringList{"Mot", "NumCV"}));
    QSqlQuery plan =
        Sql::executer(QStringLiteral("EXPLAIN SELECT Mot FROM Lexique WHERE ") +
                          Schema::conditionIndex(base.connexion(), QStringLiteral("Lexique"),
                                                 QStringLiteral("IX_Lexique_Mot_Place")) +
                          QStringLiteral(" AND Mot IN (?, ?)"),
                      {QStringLiteral("JAVA"), QStringLiteral("PERL")});
    QVERIFY(plan.next());
    QCOMPARE(plan.value(QStringLiteral("key")).toString(), QStringLiteral("IX_Lexique_Mot_Place"));
  }

  // A search reads a word's rows from an index that holds the numbers too: a base made before
  // it (with an index of the words alone) gets it at the first read of the run, loses the old
  // one, and the rows are then read from the new index alone. The writers still reach the
  // rows with room through their own index, not through the new one.
  void indexDeLecture_data() { Support::moteurs_data(); }
  void indexDeLecture() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    MAJLexiqueCV(kTexte12, 12, QString());
    QVERIFY(
        Support::SupprimerIndex(QStringLiteral("Lexique"), QStringLiteral("IX_Lexique_Mot_NumCV")));
    QVERIFY(
        Sql::executer(QStringLiteral("CREATE INDEX IX_Lexique_Mot ON Lexique (Mot)")).isActive());
    PreparerLectureIndex();
    QVERIFY(Support::IndexPresent(QStringLiteral("IX_Lexique_Mot_NumCV")));
    QVERIFY(!Support::IndexPresent(QStringLiteral("IX_Lexique_Mot")));
    const QString lecture = QStringLiteral("SELECT Mot, NumCV FROM Lexique WHERE Mot IN (?, ?)");
    const QVariantList mots{QStringLiteral("COMPTABLE"), QStringLiteral("POSTE")};
    if (moteur == Moteur::MariaDB) {
      QSqlQuery plan = Sql::executer(QStringLiteral("EXPLAIN ") + lecture, mots);
      QVERIFY(plan.next());
      QCOMPARE(plan.value(QStringLiteral("key")).toString(),
               QStringLiteral("IX_Lexique_Mot_NumCV"));
      QVERIFY2(
          plan.value(QStringLiteral("Extra")).toString().contains(QLatin1String("Using index")),
          qPrintable(plan.value(QStringLiteral("Extra")).toString()));
    } else {
      QVERIFY2(planSQLite(lecture, mots)
                   .contains(QLatin1String("USING COVERING INDEX IX_Lexique_Mot_NumCV (Mot=?)")),
               qPrintable(planSQLite(lecture, mots)));
      // The writers' reads of the rows with room, one word and several.
      for (const QString &ecriture :
           {Interne::RequeteAjoutLexique(base.connexion()),
            QStringLiteral("SELECT Mot, length(NumCV), rowid FROM ") +
                Interne::LexiqueAvecPlace(base.connexion()) +
                QStringLiteral(" WHERE length(NumCV) < 250 AND Mot IN (?, ?)")})
        QVERIFY2(planSQLite(ecriture, mots)
                     .contains(QLatin1String("USING INDEX IX_Lexique_Mot_Place (Mot=?)")),
                 qPrintable(planSQLite(ecriture, mots)));
    }
    MAJLexiqueCV(kTexte12, 13, QString());
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = 'COMPTABLE'")).toString(),
        QStringLiteral("12 13"));
    // Without the index of the rows with room (a base where it could not be made), the
    // writers still write, by the other index.
    QVERIFY(
        Support::SupprimerIndex(QStringLiteral("Lexique"), QStringLiteral("IX_Lexique_Mot_Place")));
    if (moteur == Moteur::SQLite) {
      QCOMPARE(Interne::LexiqueAvecPlace(base.connexion()), QStringLiteral("Lexique"));
      QVERIFY(Sql::executer(Interne::RequeteAjoutLexique(base.connexion()),
                            {QStringLiteral("14"), QStringLiteral("COMPTABLE")})
                  .isActive());
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = 'COMPTABLE'"))
                   .toString(),
               QStringLiteral("12 13 14"));
    }
  }

  // A server base of an older version keeps no index: nothing is written there until its
  // one-time build has made the index's column (the build reads every CV, these included).
  void baseServeurAncienne() {
    BaseDeTest base(Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE Lexique DROP INDEX IX_Lexique_Mot_Place, "
                                         "DROP COLUMN AvecPlace"))
                .isActive());
    QVERIFY(!IndexTenu());
    MAJLexiqueCV(kTexte12, 12, QString());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Lexique")).toInt(), 0);
    QVERIFY(Schema::assurerIndexNomme(base.connexion(), QStringLiteral("Lexique"),
                                      QStringLiteral("IX_Lexique_Mot_Place")));
    QVERIFY(IndexTenu());
    MAJLexiqueCV(kTexte12, 12, QString());
    QCOMPARE(lignesLexique(), (QStringList{"COMPTABLE=12", "CP=12", "EXPERIENCE=12", "POSTE=12"}));
  }

  // A CV's words go to the server in a few statements, however many words it has: a shared
  // base sits across a network, where each statement is a round trip.
  void instructionsParCV_data() {
    QTest::addColumn<int>("mots");
    QTest::newRow("12 mots") << 12;
    QTest::newRow("900 mots") << 900;
  }
  void instructionsParCV() {
    QFETCH(int, mots);
    BaseDeTest base(Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList texte;
    for (int i = 0; i < mots; ++i) {
      QString mot;
      for (int n = i; mot.size() < 3 || n > 0; n /= 26) mot += QChar(u'A' + n % 26);
      texte << QStringLiteral("MOT") + mot;
    }
    // The words as the index holds them; half of them already have a row with room.
    const QStringList formes = MotsIndex(texte.join(u' '));
    QVERIFY(formes.size() > mots * 9 / 10);
    for (int i = 1; i < formes.size(); i += 2) ajouterLigne(formes.at(i), QStringLiteral("3"));
    const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
    Support::ProxyLent proxy(serveur.hote, serveur.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    {
      QSqlDatabase relais = Support::ouvrirBaseDesignee(base.designation(),
                                                        QStringLiteral("relais"), 0, proxy.port());
      QVERIFY2(relais.isOpen(), qPrintable(relais.lastError().text()));
      Fonctionnel::UtiliserConnexion(QStringLiteral("relais"));
      QVERIFY(IndexTenu());
      proxy.remettreAZero();
      MAJLexiqueCV(texte.join(u' '), 40, QString());
      const Support::ComptesProxy c = proxy.comptes();
      Fonctionnel::UtiliserConnexion(base.nomConnexion());
      relais.close();
      // The checks made once on this connection (the index's column, the server's kind), the
      // lock taken and given back, the transaction's two ends, and a read, an update and an
      // insert per 500 words.
      const int lots = int(formes.size() + 499) / 500;
      QVERIFY2(c.instructions <= 6 + 3 * lots && c.instructions >= 4,
               qPrintable(QStringLiteral("%1 instructions").arg(c.instructions)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("relais"));
    QCOMPARE(numeros(formes.at(0)), QStringList{"40"});
    QCOMPARE(numeros(formes.at(1)), (QStringList{"3", "40"}));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Lexique")).toInt(), formes.size());
  }

  void supprimer_data() { Support::moteurs_data(); }
  void supprimer() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    ajouterLigne(QStringLiteral("A1"), QStringLiteral("12 15"));
    ajouterLigne(QStringLiteral("A2"), QStringLiteral("3 12"));
    ajouterLigne(QStringLiteral("A3"), QStringLiteral("7 12 9"));
    ajouterLigne(QStringLiteral("A4"), QStringLiteral("120 15"));
    ajouterLigne(QStringLiteral("A5"), QStringLiteral("12"));
    ajouterLigne(QStringLiteral("A6"), QStringLiteral("4  12 112"));
    const QStringList avant = lignesLexique();

    QStringList etats;
    auto etat = [&](const QString &t) { etats << t; };
    QVERIFY(SupprimerCVLexique(QString(), etat));
    QVERIFY(SupprimerCVLexique(QStringLiteral("   "), etat));
    QCOMPARE(lignesLexique(), avant);

    QVERIFY(SupprimerCVLexique(QStringLiteral(" 12 "), etat));
    QCOMPARE(lignesLexique(),
             (QStringList{"A1=15 ", "A2=3 ", "A3=7 9 ", "A4=120 15", "A5= ", "A6=4  112 "}));
    QCOMPARE(etats.last(), QString());
    QVERIFY(etats.contains(QStringLiteral("Suppression 12")));

    // Several numbers; a piece that is no number is left aside.
    QVERIFY(SupprimerCVLexique(QStringLiteral("15 x' 9"), etat));
    QCOMPARE(lignesLexique(),
             (QStringList{"A1= ", "A2=3 ", "A3=7 ", "A4=120 ", "A5= ", "A6=4  112 "}));
  }

  void referentiel_data() { Support::moteurs_data(); }
  void referentiel() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    auto terme = [](const QString &famille, const QString &t, const QString &activite,
                    const QString &syn) {
      QVERIFY(Sql::inserer(QStringLiteral("Referentiel"), {{QStringLiteral("Famille"), famille},
                                                           {QStringLiteral("Terme"), t},
                                                           {QStringLiteral("Activite"), activite},
                                                           {QStringLiteral("synonymes"), syn}}) >=
              0);
    };
    // Rows are inserted in the order of their terms, so that both engines read them so:
    // "C" comes after a found term that holds it and is not added again.
    terme(QStringLiteral("Compétences Outils"), QStringLiteral("Azure C"), QStringLiteral("IT"),
          QStringLiteral("c#,csharp"));
    terme(QStringLiteral("Compétences Outils"), QStringLiteral("C"), QStringLiteral("IT"),
          QStringLiteral("CSHARP"));
    terme(QStringLiteral("Compétences Outils"), QStringLiteral("Gestion de projet"),
          QStringLiteral("BTP"), QStringLiteral(" chef de projet "));
    terme(QStringLiteral("Compétences Outils"), QStringLiteral("Vide"), QStringLiteral("BTP"),
          QString());
    terme(QStringLiteral("Secteur"), QStringLiteral("Banque"), QStringLiteral("IT"),
          QStringLiteral("banque"));
    // A quote in a family name is a value like any other.
    terme(QStringLiteral("L'équipe"), QStringLiteral("Quote"), QString(), QStringLiteral("x"));

    const QString texte = QStringLiteral(" Développeur C# et chef de projet en banque ");
    QCOMPARE(ExtraireTermesReferentiel(QStringLiteral("Compétences Outils"), QString(), texte),
             QStringLiteral("Azure C,Gestion de projet"));
    QCOMPARE(ExtraireTermesReferentiel(QStringLiteral("Compétences Outils"), QStringLiteral("BTP"),
                                       texte),
             QStringLiteral("Gestion de projet"));
    QCOMPARE(ExtraireTermesReferentiel(QStringLiteral("Inconnue"), QString(), texte), QString());
    QCOMPARE(
        ExtraireTermesReferentiel(QStringLiteral("L'équipe"), QString(), QStringLiteral("x y")),
        QStringLiteral("Quote"));
    // A synonym list with an empty piece matches any text.
    terme(QStringLiteral("Secteur"), QStringLiteral("Partout"), QStringLiteral("IT"),
          QStringLiteral("rien,"));
    QCOMPARE(
        ExtraireTermesReferentiel(QStringLiteral("Secteur"), QString(), QStringLiteral("autre")),
        QStringLiteral("Partout"));
  }

  void baseAvecCV_data() { Support::moteurs_data(); }
  void baseAvecCV() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(BaseAvecCV());
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE CV")).isActive());
    QVERIFY(!BaseAvecCV());
  }

  void deuxCopiesEnMemeTemps_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("journal");
    QTest::newRow("sqlite rollback journal") << Moteur::SQLite << "DELETE";
    QTest::newRow("sqlite write-ahead log") << Moteur::SQLite << "WAL";
    QTest::newRow("mariadb") << Moteur::MariaDB << "";
  }
  void deuxCopiesEnMemeTemps() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, journal);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    if (!journal.isEmpty())
      QVERIFY(Sql::executer(QStringLiteral("PRAGMA journal_mode=") + journal).isActive());
    const int nombre = 150;
    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/copielexique");
    QProcess a, b;
    a.start(programme, {base.designation(), QStringLiteral("1"), QString::number(nombre),
                        QStringLiteral("11")});
    b.start(programme, {base.designation(), QStringLiteral("1001"), QString::number(nombre),
                        QStringLiteral("22")});
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    // Every word of every CV lists that CV exactly once: no number lost, none twice.
    QHash<QString, QStringList> attendu;
    const QStringList ta = CorpusCV::generer(nombre, 11), tb = CorpusCV::generer(nombre, 22);
    for (int i = 0; i < nombre; ++i) {
      for (const QString &m : motsIndexes(ta.at(i))) attendu[m] << QString::number(1 + i);
      for (const QString &m : motsIndexes(tb.at(i))) attendu[m] << QString::number(1001 + i);
    }
    QHash<QString, QStringList> obtenu;
    for (const auto &r : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique")))
      obtenu[r.value(QStringLiteral("Mot")).toString()] +=
          r.value(QStringLiteral("NumCV")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(obtenu.size(), attendu.size());
    for (auto it = attendu.begin(); it != attendu.end(); ++it) {
      QStringList o = obtenu.value(it.key()), e = it.value();
      std::sort(o.begin(), o.end());
      std::sort(e.begin(), e.end());
      QVERIFY2(o == e, qPrintable(it.key()));
    }
  }
};

QTEST_GUILESS_MAIN(TstLexique)
#include "tst_lexique.moc"

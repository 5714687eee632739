// Rows written in statements of several rows (Sql::InsertionGroupee) and the transaction that
// lets one copy of the program at a time check then write (Sql::TransactionExclusive), on both
// engines: each row gets back the key the base gave it, whatever the shapes and the number of
// statements; a statement that fails leaves the caller's transaction to undo the others; a
// second copy waits for the first one's transaction and sees its rows, or is told in French
// that the base is busy.
#include <QSqlQuery>
#include <QtTest>

#include "data/base.h"
#include "data/insertiongroupee.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

const QString kSecond = QStringLiteral("second");

}  // namespace

class TstInsertionGroupee : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() {
    QSqlDatabase::database(kSecond, false).close();
    QSqlDatabase::removeDatabase(kSecond);
    m_base.reset();
    m_env.reset();
  }

  // Rows of two shapes mixed, more than one statement holds, after rows of the base: each rank
  // finds its own row under the key it was given, the keys increasing in the order of the rows.
  void clesDesLignes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("lignes");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      QTest::newRow(qPrintable(QStringLiteral("%1 une").arg(QLatin1String(nom)))) << moteur << 1;
      QTest::newRow(qPrintable(QStringLiteral("%1 2500").arg(QLatin1String(nom))))
          << moteur << 2500;
    }
  }
  void clesDesLignes() {
    QFETCH(int, lignes);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Support::SemisDeTest semis;  // the insertion primitive under test, not a user command
    for (int i = 0; i < 3; ++i)
      QVERIFY(Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"AVANT %1"_qs.arg(i)}}) > 0);
    Sql::InsertionGroupee societes(u"Societes"_qs);
    for (int i = 0; i < lignes; ++i) {
      QVariantMap l{{u"RaisonSociale"_qs, u"SOCIETE %1"_qs.arg(i)}};
      if (i % 3 == 0) l[u"CP"_qs] = u"75%1"_qs.arg(i % 1000, 3, 10, QLatin1Char('0'));
      QCOMPARE(societes.ajouter(l), i);
    }
    QCOMPARE(societes.enAttente(), lignes);
    {
      Sql::Transaction t;
      QVERIFY2(societes.ecrire(), qPrintable(societes.erreur().text()));
      QVERIFY(t.valider());
    }
    QCOMPARE(societes.ecrites(), lignes);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), qint64(lignes + 3));
    QSet<qint64> cles;
    for (int i = 0; i < lignes; ++i) {
      const qint64 num = societes.cle(i);
      QVERIFY(num > 0);
      // Numbered in the order the rows were added, whatever their shapes.
      if (i > 0) QVERIFY2(num > societes.cle(i - 1), qPrintable(QString::number(i)));
      cles << num;
      const QVariantMap l =
          Sql::ligne(u"SELECT RaisonSociale, CP FROM Societes WHERE Num = ?"_qs, {num});
      QCOMPARE(l.value(u"RaisonSociale"_qs).toString(), u"SOCIETE %1"_qs.arg(i));
      QCOMPARE(l.value(u"CP"_qs).toString().isEmpty(), i % 3 != 0);
    }
    QCOMPARE(cles.size(), lignes);
  }

  // Every kind of value a row gives is stored as the driver's own statement stores it: texts
  // (a null one as "", accents and a character beyond 16 bits kept), numbers, booleans, days and
  // times as the query layer writes them, an invalid day, a null number and no value as NULL. The
  // first statement runs straight on SQLite's connection; the second one, whose last row holds a
  // kind bound only by the driver (a time), goes through the driver: their rows read back alike,
  // cell by cell.
  void memesValeursQueLePilote_data() { Support::moteurs_data(); }
  void memesValeursQueLePilote() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Support::SemisDeTest semis;  // the insertion primitive under test, not a user command
    const QVariantMap ligne{{u"RaisonSociale"_qs, u"Soci\u00e9t\u00e9 \u00ab A \u00bb"_qs},
                            {u"Adresse1"_qs, QString()},
                            {u"Adresse2"_qs, u""_qs},
                            {u"Free4"_qs, u"Id\u00e9e \U0001F600 \u00e0 suivre"_qs},
                            {u"Effectif"_qs, 12},
                            {u"CA"_qs, 2.5},
                            {u"Free5"_qs, QVariant(QMetaType::fromType<double>())},
                            {u"Free6"_qs, qint64(1) << 40},
                            {u"Free1"_qs, true},
                            {u"Free2"_qs, QVariant()},
                            {u"DateCreation"_qs, QDate(2026, 3, 16)},
                            {u"DateClient"_qs, QDate()},
                            {u"dtmaj"_qs, QDateTime(QDate(2026, 3, 16), QTime(10, 5, 7))},
                            {u"Free3"_qs, u"t"_qs}};
    QVariantMap parLePilote = ligne;
    parLePilote[u"Free3"_qs] = QTime(10, 0);
    QList<qint64> nums;
    for (const QList<QVariantMap> &lignes :
         {QList<QVariantMap>{ligne}, QList<QVariantMap>{ligne, parLePilote}}) {
      Sql::InsertionGroupee societes(u"Societes"_qs);
      for (const QVariantMap &l : lignes) QVERIFY(societes.ajouter(l) >= 0);
      QVERIFY2(societes.ecrire(), qPrintable(societes.erreur().text()));
      nums << societes.cle(0);
    }
    QStringList colonnes = ligne.keys();
    colonnes.removeAll(u"Free3"_qs);
    const auto lue = [&](qint64 num) {
      QStringList cellules;
      QSqlQuery q(m_base->connexion());
      q.prepare(u"SELECT "_qs + colonnes.join(u", "_qs) + u" FROM Societes WHERE Num = ?"_qs);
      q.addBindValue(num);
      if (!q.exec() || !q.next()) return QStringList{q.lastError().text()};
      for (int i = 0; i < colonnes.size(); ++i)
        cellules << colonnes.at(i) + u'=' +
                        (q.value(i).isNull() ? u"NULL"_qs : q.value(i).toString()) + u'/' +
                        QString::fromLatin1(q.value(i).metaType().name());
      return cellules;
    };
    const QStringList direct = lue(nums.at(0));
    QCOMPARE(direct, lue(nums.at(1)));
    QVERIFY2(direct.contains(u"Adresse1=/QString"_qs), qPrintable(direct.join(u' ')));
    QVERIFY2(direct.contains(u"Free5=NULL/double"_qs) || direct.contains(u"Free5=NULL/QString"_qs),
             qPrintable(direct.join(u' ')));
    QVERIFY2(direct.filter(u"DateClient=NULL"_qs).size() == 1, qPrintable(direct.join(u' ')));
  }

  // A column the table does not have refuses the row (nothing of it is written); a text longer
  // than its column is cut to it as a single insert would.
  void colonnesControlees_data() { Support::moteurs_data(); }
  void colonnesControlees() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Support::SemisDeTest semis;  // the insertion primitive under test, not a user command
    Sql::InsertionGroupee societes(u"Societes"_qs);
    QCOMPARE(societes.ajouter({{u"RaisonSociale"_qs, u"A"_qs}, {u"Inconnue"_qs, 1}}), -1);
    const int i = societes.ajouter({{u"RaisonSociale"_qs, u"B"_qs}, {u"CP"_qs, u"75001123456789"_qs}});
    QCOMPARE(i, 0);
    QVERIFY(societes.ecrire());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    // CP holds eleven characters.
    QCOMPARE(Sql::valeur(u"SELECT CP FROM Societes WHERE Num = ?"_qs, {societes.cle(i)}).toString(),
             u"75001123456"_qs);
  }

  // A statement the base refuses (a full table, here a trigger standing for it, after the first
  // thousand rows): ecrire() says so and why, and the caller's transaction leaves no row.
  void echecAnnule_data() { Support::moteurs_data(); }
  void echecAnnule() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Support::SemisDeTest semis;  // the insertion primitive under test, not a user command
    QSqlQuery q(m_base->connexion());
    QVERIFY2(
        q.exec(m_base->estMariaDB()
                   ? u"CREATE TRIGGER plein BEFORE INSERT ON Societes FOR EACH ROW BEGIN IF "
                     u"NEW.RaisonSociale = 'S1500' THEN SIGNAL SQLSTATE 'HY000' SET "
                     u"MESSAGE_TEXT = 'The table ''Societes'' is full', MYSQL_ERRNO = 1114; "
                     u"END IF; END"_qs
                   : u"CREATE TRIGGER plein BEFORE INSERT ON Societes WHEN NEW.RaisonSociale "
                     u"= 'S1500' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_qs),
        qPrintable(q.lastError().text()));
    Sql::InsertionGroupee societes(u"Societes"_qs);
    for (int i = 0; i < 2000; ++i) societes.ajouter({{u"RaisonSociale"_qs, u"S%1"_qs.arg(i)}});
    {
      Sql::Transaction t;
      QVERIFY(!societes.ecrire());
      QVERIFY(societes.erreur().isValid());
      QVERIFY2(societes.erreur().text().contains(u"full"_qs), qPrintable(societes.erreur().text()));
      // The statements before the refused row went through (whole ones: at least the first
      // thousand rows), none after it.
      QVERIFY2(societes.ecrites() >= 1000 && societes.ecrites() <= 1500,
               qPrintable(QString::number(societes.ecrites())));
    }
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);
  }

  // The second copy's check waits for the first one's transaction, then sees its rows: the
  // same company is not created twice.
  void secondeCopieAttend_data() { Support::moteurs_data(); }
  void secondeCopieAttend() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QSqlDatabase second = Support::ouvrirBaseDesignee(m_base->designation(), kSecond, 1000);
    QVERIFY(second.isOpen());
    {
      Sql::TransactionExclusive premiere(u"import"_qs);
      QVERIFY2(premiere.active(), qPrintable(premiere.erreur()));
      QVERIFY(Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"AZUR"_qs}}) > 0);
      // Held: the second copy is told, after its wait, that the base is busy.
      Sql::TransactionExclusive occupee(second, u"import"_qs, 1);
      QVERIFY(!occupee.active());
      QCOMPARE(occupee.erreur(), u"la base est occupée par un autre poste, réessayez"_qs);
      QVERIFY(premiere.valider());
    }
    Sql::TransactionExclusive suivante(second, u"import"_qs, 1);
    QVERIFY2(suivante.active(), qPrintable(suivante.erreur()));
    QSqlQuery q(second);
    QVERIFY(q.exec(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'AZUR'"_qs) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    q.finish();
    QVERIFY(suivante.valider());
    // Given back: the first copy takes it again at once.
    Sql::TransactionExclusive encore(u"import"_qs, 1);
    QVERIFY2(encore.active(), qPrintable(encore.erreur()));
  }

  // Made inside an outer transaction (a writer run inside an import's block), the lock stays
  // held until the outer transaction ends, committed or rolled back: the second copy checks
  // only once the rows written under it are visible, so it does not write them again.
  void verrouJusquALaFinExterieure_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("valider");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      QTest::newRow(qPrintable(QStringLiteral("%1 validée").arg(QLatin1String(nom))))
          << moteur << true;
      QTest::newRow(qPrintable(QStringLiteral("%1 annulée").arg(QLatin1String(nom))))
          << moteur << false;
    }
  }
  void verrouJusquALaFinExterieure() {
    QFETCH(bool, valider);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QSqlDatabase second = Support::ouvrirBaseDesignee(m_base->designation(), kSecond, 1000);
    QVERIFY(second.isOpen());
    // The second copy's check then write, under the lock.
    const auto ecrireSiAbsente = [&second]() -> int {
      Sql::TransactionExclusive t(second, u"lexique"_qs, 1);
      if (!t.active()) return -1;
      QSqlQuery q(second);
      if (!q.exec(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'AZUR'"_qs) || !q.next())
        return -2;
      const int avant = q.value(0).toInt();
      q.finish();
      if (avant == 0 && !q.exec(u"INSERT INTO Societes (RaisonSociale) VALUES ('AZUR')"_qs))
        return -3;
      return t.valider() ? avant : -4;
    };
    {
      Sql::Transaction exterieure;
      QVERIFY(exterieure.active());
      {
        Sql::TransactionExclusive interne(u"lexique"_qs);
        QVERIFY2(interne.active(), qPrintable(interne.erreur()));
        QVERIFY(Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"AZUR"_qs}}) > 0);
        QVERIFY(interne.valider());
      }
      // The inner one is done, the outer one is not: the second copy still waits, then is told.
      QCOMPARE(ecrireSiAbsente(), -1);
      if (valider)
        QVERIFY(exterieure.valider());
      else
        exterieure.annuler();
    }
    // Ended: the second copy has the lock at once and sees what the first one committed.
    QCOMPARE(ecrireSiAbsente(), valider ? 1 : 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'AZUR'"_qs), 1);
    // The lock taken inside and given back with the outer transaction is free again for both.
    Sql::TransactionExclusive encore(u"lexique"_qs, 1);
    QVERIFY2(encore.active(), qPrintable(encore.erreur()));
  }

 private:
  bool ouvrirBase() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    return m_base->ouverte();
  }
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
};

QTEST_GUILESS_MAIN(TstInsertionGroupee)
#include "tst_insertiongroupee.moc"

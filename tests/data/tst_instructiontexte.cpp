// Statements with their values on MariaDB sent as one text, each value written in by the
// driver: every value comes back as it was given (texts that look like SQL, backslashes
// under either server mode, numbers at their limits, dates), "?" inside the statement's own
// quotes and comments stay text, and a statement costs one round trip.
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>
#include <limits>

#include "data/base.h"
#include "data/instructiontexte.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/proxylent.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTable =
    u"CREATE TABLE essai (Num INTEGER PRIMARY KEY, t TEXT, n BIGINT, d DOUBLE, h DATETIME, b BLOB)"_qs;

QStringList textes() {
  return {u"l'apostrophe"_qs,
          u"''"_qs,
          u"back\\slash \\n \\' \\\\"_qs,
          u"fin \\"_qs,
          u"\\'); DROP TABLE essai; -- "_qs,
          u"' OR '1'='1"_qs,
          u"nul"_qs + QChar(0) + u"dedans"_qs,
          u"ligne\r\nsuivante\ttab"_qs,
          QString(QChar(0x1a)) + u"ctrl-z"_qs,
          u"\"guillemets\" `accent grave`"_qs,
          u"? et ?"_qs,
          u"/* pas un commentaire */ -- non plus"_qs,
          u"100 % _juste_"_qs,
          u"«Société» Œuvre été ç 😀"_qs,
          u""_qs};
}

}  // namespace

class TstInstructionTexte : public QObject {
  Q_OBJECT
 private slots:
  void valeurs_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("sansEchappement");  // the server's NO_BACKSLASH_ESCAPES mode
    QTest::newRow("sqlite") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb-sans-echappement") << Support::Moteur::MariaDB << true;
  }
  void valeurs() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, sansEchappement);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Sql::executer(kTable).isActive());
    if (sansEchappement)
      QVERIFY(
          Sql::executer(u"SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"_qs)
              .isActive());
    // Texts: stored, found by "=" and read back as they were, nothing else run.
    const QStringList t = textes();
    for (int i = 0; i < t.size(); ++i) {
      QVERIFY(Sql::executer(u"INSERT INTO essai (Num, t) VALUES (?, ?)"_qs, {i + 1, t.at(i)})
                  .isActive());
      QCOMPARE(Sql::valeur(u"SELECT t FROM essai WHERE Num = ?"_qs, {i + 1}).toString(), t.at(i));
      QCOMPARE(Sql::valeur(u"SELECT ?"_qs, {t.at(i)}).toString(), t.at(i));
    }
    for (int i = 0; i < t.size(); ++i)
      QCOMPARE(Sql::valeur(u"SELECT Num FROM essai WHERE t = ? AND Num = ?"_qs, {t.at(i), i + 1})
                   .toInt(),
               i + 1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM essai"_qs).toInt(), t.size());
    // "?" in the statement's own quotes and comments are no values.
    const QVariantMap l = Sql::ligne(
        u"SELECT '?' AS a, \"?\" AS b, ? AS c /* ? */ -- ?\n, 'it''s ?' AS e"_qs, {u"x"_qs});
    QCOMPARE(l.value(u"a"_qs).toString(), u"?"_qs);
    QCOMPARE(l.value(u"c"_qs).toString(), u"x"_qs);
    QCOMPARE(l.value(u"e"_qs).toString(), u"it's ?"_qs);
    // Numbers at their limits, doubles exactly, dates, NULL.
    const QList<QVariant> nombres = {QVariant(std::numeric_limits<qint64>::max()),
                                     QVariant(std::numeric_limits<qint64>::min()), QVariant(-5),
                                     QVariant(0u), QVariant(true)};
    const QList<double> reels = {0.1, 1.0 / 3, -2.5e-300, 1e300, 123456789.123456789, -0.0};
    const QDateTime h(QDate(2026, 3, 16), QTime(14, 30, 5));
    int num = 100;
    for (const QVariant &v : nombres) {
      QVERIFY(Sql::executer(u"INSERT INTO essai (Num, n) VALUES (?, ?)"_qs, {++num, v}).isActive());
      QCOMPARE(
          Sql::valeur(u"SELECT n FROM essai WHERE Num = ? AND n = ?"_qs, {num, v}).toLongLong(),
          v.toLongLong());
    }
    for (const double d : reels) {
      QVERIFY(Sql::executer(u"INSERT INTO essai (Num, d) VALUES (?, ?)"_qs, {++num, d}).isActive());
      QCOMPARE(Sql::valeur(u"SELECT d FROM essai WHERE Num = ? AND d = ?"_qs, {num, d}).toDouble(),
               d);
    }
    QVERIFY(Sql::executer(u"INSERT INTO essai (Num, h, t, n) VALUES (?, ?, ?, ?)"_qs,
                          {++num, h, QVariant(), QVariant()})
                .isActive());
    QCOMPARE(Sql::lireDateHeure(Sql::valeur(u"SELECT h FROM essai WHERE h = ?"_qs, {h})), h);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM essai WHERE h >= ? AND h < ?"_qs,
                         {h.date(), h.date().addDays(1)})
                 .toInt(),
             1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM essai WHERE Num = ? AND t IS NULL AND n IS NULL"_qs,
                         {num})
                 .toInt(),
             1);
    // A null of a kind (a number an import could not read) is NULL too, never that kind's 0.
    QVERIFY(Sql::executer(u"INSERT INTO essai (Num, d, n) VALUES (?, ?, ?)"_qs,
                          {++num, QVariant(QMetaType::fromType<double>()),
                           QVariant(QMetaType::fromType<qlonglong>())})
                .isActive());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM essai WHERE Num = ? AND d IS NULL AND n IS NULL"_qs,
                         {num})
                 .toInt(),
             1);
    // Binary data keeps its bytes (sent bound).
    const QByteArray octets("\x00\xff\x80'\\\"", 6);
    QVERIFY(
        Sql::executer(u"INSERT INTO essai (Num, b) VALUES (?, ?)"_qs, {++num, octets}).isActive());
    QCOMPARE(Sql::valeur(u"SELECT b FROM essai WHERE Num = ?"_qs, {num}).toByteArray(), octets);
  }

  // Each text is written in exactly as the driver's own escaping writes it, in either server
  // mode: those it would leave alone as those it changes.
  void litteraux_data() {
    QTest::addColumn<bool>("sansEchappement");
    QTest::newRow("mariadb") << false;
    QTest::newRow("mariadb-sans-echappement") << true;
  }
  void litteraux() {
    QFETCH(bool, sansEchappement);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    if (sansEchappement)
      QVERIFY(
          Sql::executer(u"SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"_qs)
              .isActive());
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    QStringList t = textes();
    t << u"Entreprise 12 SARL; rappeler en 3"_qs << u"tab\tnon échappée"_qs
      << u"seul "_qs + QChar(0xd83d) + u" demi"_qs << QString(QChar(0xdc00));
    QSqlField champ{QString(), QMetaType(QMetaType::QByteArray)};
    for (const QString &texte : std::as_const(t)) {
      if (texte.isEmpty()) continue;
      champ.setValue(texte.toUtf8());
      QCOMPARE(Sql::instructionEnTexte(db, u"SELECT ?"_qs, {texte}),
               u"SELECT "_qs + db.driver()->formatValue(champ));
    }
  }

  // Through a relay counting what the client asks: one round trip a statement, none
  // prepared; a statement with binary data is still prepared and bound.
  void unAllerRetour() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Sql::executer(kTable).isActive());
    const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
    Support::ProxyLent proxy(serveur.hote, serveur.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    QVERIFY(
        Support::ouvrirBaseDesignee(base.designation(), u"relais"_qs, 0, proxy.port()).isOpen());
    Fonctionnel::UtiliserConnexion(u"relais"_qs);
    proxy.remettreAZero();
    const bool ecrit =
        Sql::executer(u"INSERT INTO essai (Num, t, n, d, h) VALUES (?, ?, ?, ?, ?)"_qs,
                      {1, u"a'b"_qs, 7, 0.5, QDate(2026, 1, 2)})
            .isActive();
    const QVariant lu =
        Sql::valeur(u"SELECT t FROM essai WHERE Num = ? AND h = ?"_qs, {1, QDate(2026, 1, 2)});
    const Support::ComptesProxy texte = proxy.comptes();
    proxy.remettreAZero();
    const QByteArray octets("\x01\x02", 2);
    const bool binaire =
        Sql::executer(u"UPDATE essai SET b = ? WHERE Num = ?"_qs, {octets, 1}).isActive();
    const Support::ComptesProxy lie = proxy.comptes();
    Fonctionnel::UtiliserConnexion(base.nomConnexion());
    QSqlDatabase::removeDatabase(u"relais"_qs);
    QVERIFY(ecrit);
    QCOMPARE(lu.toString(), u"a'b"_qs);
    QCOMPARE(texte.instructions, 2);
    QCOMPARE(texte.allersRetours, 2);
    QCOMPARE(texte.preparations, 0);
    QVERIFY(binaire);
    QCOMPARE(Sql::valeur(u"SELECT b FROM essai WHERE Num = 1"_qs).toByteArray(), octets);
    QCOMPARE(lie.preparations, 1);
  }
};

QTEST_MAIN(TstInstructionTexte)
#include "tst_instructiontexte.moc"

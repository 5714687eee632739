// Repair of documents stored as double-byte text: the marker row, the conversion by pieces,
// PDF end marks, rows that were never double-byte, and the repair of every old row on MariaDB.
#include <QSqlQuery>
#include <QtTest>

#include "common/encodage.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/reparation.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace ModFicODBC;

namespace {

// The older scheme: each byte as the little-endian code of its Western code-page character.
QByteArray doubler(const QByteArray &octets) {
  // Going through the code page matters for bytes 0x80 to 0x9F, whose characters mostly lie above
  // U+00FF: 0x80 (the euro) is U+20AC and is stored as AC 20, while 0xE9 is simply E9 00.
  const QString texte = Systeme::DepuisCp1252(octets);
  QByteArray r;
  for (const QChar c : texte) {
    r.append(char(c.unicode() & 0xFF));
    r.append(char(c.unicode() >> 8));
  }
  return r;
}

// Returns the number of the new row. The order of calls matters in the tests, since a row counts
// as old or current by its place before or after the marker row.
qint64 ligne(int numSoc, const QString &nom, const QByteArray &contenu, const QDateTime &date,
             const QString &utilisateur = QStringLiteral("Durand")) {
  return Sql::inserer(QStringLiteral("Documents"), {{"NumSoc", numSoc},
                                                    {"DateCreation", date},
                                                    {"NomDocument", nom},
                                                    {"Contenu", contenu},
                                                    {"Utilisateur", utilisateur}});
}

// The condition is pasted into the statement as it stands, so it must be valid SQL; the default
// counts the whole table.
int compter(const QString &condition = QStringLiteral("1=1")) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE ") + condition).toInt();
}

}  // namespace

// The conversion tests work on bytes in memory; each test that touches Documents opens its own
// base and fills it itself, so none relies on rows left by another.
class TstReparationPJ : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs conversion() once per row here; the column name and type must match its QFETCH.
  void conversion_data() {
    QTest::addColumn<QByteArray>("document");
    QByteArray binaire;
    // Includes the five bytes the Western code page leaves undefined (81, 8D, 8F, 90, 9D), which
    // must survive the round trip too.
    for (int i = 0; i < 256; ++i) binaire.append(char(i));
    QTest::newRow("10 octets") << QByteArray("0123456789");
    QTest::newRow("accents et euro") << QByteArray("\xE9t\xE9 \x80 \x9C");
    QTest::newRow("tous les octets") << binaire;
    QTest::newRow("65536 stockes") << QByteArray(32768, 'z');
    // 256 x 300 = 76800 bytes, stored as 153600, that is twice 65536 plus 22528.
    QTest::newRow("morceaux et reste") << binaire.repeated(300);
    // Empty content counts as double-byte and converts to empty.
    QTest::newRow("vide") << QByteArray();
  }
  void conversion() {
    QFETCH(QByteArray, document);
    const QByteArray stocke = doubler(document);
    QCOMPARE(stocke.size(), document.size() * 2);
    QVERIFY(EstDoubleOctet(stocke));
    QCOMPARE(ConvertirDoubleOctet(stocke), document);
  }

  void pdf_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("attendu");
    const QByteArray corps = "%PDF-1.4\n" + QByteArray(70000, 'x');
    // The first end mark is followed by 40008 more bytes: cutting there instead of at the last
    // mark would lose the end of the document.
    const QByteArray deux = corps + "\n%%EOF\r\n" + QByteArray(40000, 'y') + "\n%%EOF\r\n";
    QTest::newRow("deux fins gardees") << deux << deux;
    // Only the zero bytes after the last mark go; the line end that follows the mark stays.
    QTest::newRow("rembourrage ote") << deux + QByteArray(50, '\0') << deux;
    QTest::newRow("suite non vide gardee") << deux + "1 0 obj" << deux + "1 0 obj";
    // Has an end mark and trailing zeros but no PDF header, so the zeros are content and must
    // stay.
    const QByteArray texte = QByteArray(70000, 'a') + "%%EOF\r\n" + QByteArray(10, '\0');
    QTest::newRow("pas un pdf") << texte << texte;
  }
  void pdf() {
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, attendu);
    QCOMPARE(ConvertirDoubleOctet(doubler(document)), attendu);
  }

  void pasDoubleOctet_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::newRow("impair") << QByteArray("abc");
    // Even length, but read in pairs it gives 0x6261 and 0x6463, which are no Western code-page
    // characters.
    QTest::newRow("texte simple") << QByteArray("abcd");
    // The length is given because the text holds zero bytes, at which the constructor would
    // otherwise stop.
    QTest::newRow("zip") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8);
    // The pair 61 00 alone would pass; the leading FF FE (U+FEFF) is what rules the content out.
    // The literal is split because "a" is a hexadecimal digit and would be read as part of \xFE.
    QTest::newRow("utf16 avec bom") << QByteArray(
        "\xFF\xFE"
        "a\0",
        4);
  }
  void pasDoubleOctet() {
    QFETCH(QByteArray, contenu);
    QVERIFY(!EstDoubleOctet(contenu));
  }

  void marqueur() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur rep;
    QVERIFY(fixFicDoubleODBC().ok);
    QCOMPARE(compter(QStringLiteral("NumSoc = -2")), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NomDocument FROM Documents WHERE NumSoc = -2"))
                 .toString(),
             QStringLiteral("Maintenance Zel - Ne pas effacer"));
    // A second call must find the marker and add none: the table still holds one row.
    fixFicDoubleODBC();
    QCOMPARE(compter(), 1);
    QCOMPARE(rep.nombre(), 0);
  }

  void marqueurImpossible() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);  // no Documents table
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur rep;
    const Systeme::Avis avis = fixFicDoubleODBC();
    QVERIFY(!avis.ok);
    QCOMPARE(avis.message, QStringLiteral("Erreur lors du marquage MySQL, ne pas importer de pièce "
                                          "jointe et contacter le support technique!"));
    QCOMPARE(rep.nombre(), 0);  // the start-up shows it
  }

  // Every old row is converted and keeps its name, date, owner and user; a row that is not
  // double-byte and every row after the marker are left alone.
  void reparationComplete() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime date(QDate(2019, 5, 2), QTime(14, 30, 5));
    const QByteArray doc1 =
        "%PDF-1.3\n" + QByteArray(40000, 'p') + "\n%%EOF\n" + QByteArray(30000, 'q') + "\n%%EOF\n";
    // The apostrophe checks that the name survives being written again.
    const qint64 v1 = ligne(11, QStringLiteral("l'offre.pdf"), doubler(doc1), date);
    const qint64 v2 = ligne(12, QStringLiteral("note.txt"), doubler("\xE9t\xE9"), date, "Paul");
    // Even length, so it is the pairs themselves (0xD8FF, 0xE0FF) that mark it as not double-byte.
    const qint64 pasDouble =
        ligne(12, QStringLiteral("photo.jpg"), QByteArray("\xFF\xD8\xFF\xE0"), date);
    // Must come after the three old rows and before the next one: the marker's place decides which
    // rows are repaired.
    fixFicDoubleODBC();
    const qint64 apres = ligne(12, QStringLiteral("neuf.txt"), doubler("abcd"), date);
    ProcesFixFicMysql();

    // A repaired row is replaced by a new one, so the old numbers no longer exist.
    QCOMPARE(compter(QStringLiteral("Num = %1 OR Num = %2").arg(v1).arg(v2)), 0);
    const QVariantMap r1 =
        Sql::ligne(QStringLiteral("SELECT * FROM Documents WHERE NomDocument = ?"),
                   {QStringLiteral("l'offre.pdf")});
    // The new row lies past the marker, which keeps a later run from converting it again.
    QVERIFY(r1.value("Num").toLongLong() > apres);
    QCOMPARE(r1.value("Contenu").toByteArray(), doc1);
    QCOMPARE(r1.value("NumSoc").toInt(), 11);
    QCOMPARE(Sql::lireDateHeure(r1.value("DateCreation")), date);
    QCOMPARE(r1.value("Utilisateur").toString(), QStringLiteral("Durand"));
    const QVariantMap r2 =
        Sql::ligne(QStringLiteral("SELECT * FROM Documents WHERE NomDocument = ?"),
                   {QStringLiteral("note.txt")});
    QCOMPARE(r2.value("Contenu").toByteArray(), QByteArray("\xE9t\xE9"));
    QCOMPARE(r2.value("Utilisateur").toString(), QStringLiteral("Paul"));
    // Untouched.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE Num = ?"), {pasDouble})
                 .toByteArray(),
             QByteArray("\xFF\xD8\xFF\xE0"));
    // Its content looks double-byte, so only its place after the marker protects it.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE Num = ?"), {apres})
                 .toByteArray(),
             doubler("abcd"));
    // A second run finds nothing more to convert.
    const int total = compter();
    ProcesFixFicMysql();
    QCOMPARE(compter(), total);
  }

  void garderEtDeuxMarqueurs() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime date(QDate(2020, 1, 1), QTime(8, 0));
    const qint64 v = ligne(3, QStringLiteral("a.txt"), doubler("abc"), date);
    // Two copies that started at once wrote two markers; the first is the boundary.
    ligne(-2, QStringLiteral("Maintenance Zel - Ne pas effacer"), QByteArray(""), date);
    const qint64 entre = ligne(3, QStringLiteral("b.txt"), doubler("xy"), date);
    ligne(-2, QStringLiteral("Maintenance Zel - Ne pas effacer"), QByteArray(""), date);
    // With true, the old row is kept under a name prefixed with "sauv_" and the converted content
    // goes to a new row, whose number is returned.
    const qint64 nouveau = FixFicDouble(v, true);
    QVERIFY(nouveau > 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NomDocument FROM Documents WHERE Num = ?"), {v})
                 .toString(),
             QStringLiteral("sauv_a.txt"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE Num = ?"), {nouveau})
                 .toByteArray(),
             QByteArray("abc"));
    // A number that matches no row gives 0.
    QCOMPARE(FixFicDouble(987654, false), 0);
    ProcesFixFicMysql();
    // The row between the two markers is of the current scheme.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE Num = ?"), {entre})
                 .toByteArray(),
             doubler("xy"));
  }
};

QTEST_MAIN(TstReparationPJ)
#include "tst_reparationpj.moc"

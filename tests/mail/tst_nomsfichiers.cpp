// File names taken from outside: the fixed character class of FileNValide (every case it
// is known for), then the path a caller writes to, which never leaves its folder.
#include <QtTest>

#include "mail/formrecupmails.h"
#include "mail/nomsfichiers.h"

class TstNomsFichiers : public QObject {
  Q_OBJECT

 private slots:
  void fileNValide_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("vide") << QString() << QString();
    QTest::newRow("rien que des exclus")
        << QStringLiteral("/\\:*?<>|,;!#$%&+=~[\"\t\r\n") << QString();
    QTest::newRow("chemin Windows")
        << QStringLiteral("C:\\docs\\cv.pdf") << QStringLiteral("Cdocscv.pdf");
    QTest::newRow("crochets") << QStringLiteral("[Urgent] devis (v2) {final}.doc")
                              << QStringLiteral("Urgent] devis (v2) {final}.doc");
    QTest::newRow("blancs aux bouts gardés")
        << QStringLiteral("  cv.pdf ") << QStringLiteral(" cv.pdf ");
    QTest::newRow("accents et ligatures")
        << QStringLiteral(u"Écrit par Œdipe Ÿves Ñuñez à Noël.pdf")
        << QStringLiteral(u"Écrit par Œdipe Ÿves Ñuñez à Noël.pdf");
    QTest::newRow("lettres hors classe")
        << QStringLiteral(u"Straße Ørsted.txt") << QStringLiteral(u"Strae rsted.txt");
    QTest::newRow("signes gardés") << QStringLiteral(u"a@b °1 c_d 'e' (f) ]g{ } -h.")
                                   << QStringLiteral(u"a@b °1 c_d 'e' (f) ]g{ } -h.");
    QTest::newRow("points gardés")
        << QStringLiteral("../../etc/passwd") << QStringLiteral("....etcpasswd");
    // Runs of blanks: three made one, then two made one, each in one pass.
    QTest::newRow("1 blanc") << QStringLiteral("a b") << QStringLiteral("a b");
    QTest::newRow("2 blancs") << QStringLiteral("a  b") << QStringLiteral("a b");
    QTest::newRow("3 blancs") << QStringLiteral("a   b") << QStringLiteral("a b");
    QTest::newRow("4 blancs") << QStringLiteral("a    b") << QStringLiteral("a b");
    QTest::newRow("5 blancs") << QStringLiteral("a     b") << QStringLiteral("a  b");
    QTest::newRow("6 blancs") << QStringLiteral("a      b") << QStringLiteral("a b");
    QTest::newRow("7 blancs") << QString(QStringLiteral("a") + QString(7, u' ') + u'b')
                              << QStringLiteral("a  b");
    QTest::newRow("10 blancs") << QString(QStringLiteral("a") + QString(10, u' ') + u'b')
                               << QStringLiteral("a  b");
    QTest::newRow("blancs nés d'exclus") << QStringLiteral("a ; ; b") << QStringLiteral("a b");
  }
  void fileNValide() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(NomsFichiers::FileNValide(texte), attendu);
    QCOMPARE(FormRecupMails::FileNValide(texte), attendu);
  }

  // Every character of the class is kept, one by one; its neighbours in the code table are
  // not.
  void classeExacte() {
    const QString gardes = QStringLiteral(
        u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        u"áàâäãåçéèêëíìîïñóòôöõúùûüýÿæœÁÀÂÄÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸÆŒ@°._'()]{}- ");
    QCOMPARE(NomsFichiers::FileNValide(gardes), gardes);
    int gardesLatin1 = 0;
    for (char16_t u = 0; u < 0x180; ++u)
      if (NomsFichiers::CaractereValide(QChar(u))) ++gardesLatin1;
    // 62 ASCII letters and digits, the eleven signs and the blank, the 58 accented letters
    // (all of them below U+0180).
    QCOMPARE(gardesLatin1, 62 + 12 + 58);
    for (const char16_t u : {u'[', u'/', u'\\', u'ß', u'ø', u'Ø', u'µ', u'ð', u'þ', u'\u00A0'})
      QVERIFY2(!NomsFichiers::CaractereValide(QChar(u)), qPrintable(QString(QChar(u))));
  }

  // The path a caller writes: always one name inside the folder, never empty, never "." or
  // "..", never over the length limit.
  void cheminPropre_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("vide") << QString();
    QTest::newRow("point") << QStringLiteral(".");
    QTest::newRow("deux points") << QStringLiteral("..");
    QTest::newRow("remontée") << QStringLiteral("../../etc/passwd");
    QTest::newRow("remontée Windows") << QStringLiteral("..\\..\\boot.ini");
    QTest::newRow("blancs seuls") << QStringLiteral("   ");
    QTest::newRow("exclus seuls") << QStringLiteral("/\\:*?");
    QTest::newRow("très long") << QString(QStringLiteral("x").repeated(400) +
                                          QStringLiteral(".pdf"));
    QTest::newRow("ordinaire") << QStringLiteral("CV Jean Martin.pdf");
  }
  void cheminPropre() {
    QFETCH(QString, nom);
    QTemporaryDir dossier;
    const QString chemin = NomsFichiers::CheminPropre(dossier.path(), nom);
    const QFileInfo info(chemin);
    QCOMPARE(info.absolutePath(), QDir(dossier.path()).absolutePath());
    const QString fichier = info.fileName();
    QVERIFY(!fichier.isEmpty());
    QVERIFY(fichier != QLatin1String(".") && fichier != QLatin1String(".."));
    QVERIFY(!fichier.contains(QLatin1String("..")));
    QVERIFY(!fichier.contains(QLatin1Char('/')));
    QVERIFY(fichier.size() <= 200);
    // The file can really be written there.
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
  }

  void cheminPropreGardeLeNom() {
    QCOMPARE(QFileInfo(NomsFichiers::CheminPropre(QStringLiteral("/tmp/x"),
                                                  QStringLiteral("  Devis [2026] n°12.pdf ")))
                 .fileName(),
             QStringLiteral("Devis 2026] n°12.pdf"));
    const QString longue = NomsFichiers::CheminPropre(
        QStringLiteral("/tmp/x"),
        QString(QStringLiteral("y").repeated(300) + QStringLiteral(".docx")));
    QVERIFY(longue.endsWith(QLatin1String(".docx")));
  }
};

QTEST_GUILESS_MAIN(TstNomsFichiers)
#include "tst_nomsfichiers.moc"

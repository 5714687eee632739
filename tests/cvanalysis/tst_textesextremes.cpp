// Crafted texts that once made the CV readers slow down with the square of their length:
// dates, figures, at signs, street words, labels and links by the tens of thousands, and
// hundreds of thousands of short lines. Each reading must finish well within a hang guard
// and a memory bound (generous limits, not speed targets: scripts/bench measures speed),
// and an over-long text is cut with a French line in the error log.
#include <QFile>
#include <QtTest>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"
#include "support/ressources.h"

using namespace ModTamsrow;

namespace {

constexpr qint64 kGardeMs = 10000;  // a hang, not a speed: loaded machines stay far below
constexpr qint64 kMemoireMo = 512;  // half a gigabyte more than before the reading

QString repete(const char *motif, qsizetype fois) {
  return QString::fromUtf8(motif).repeated(fois);
}

}  // namespace

class TstTextesExtremes : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void identite_data() {
    QTest::addColumn<QString>("texte");
    QTest::newRow("dates 55 Ko") << repete("12/03/1985 ", 5000);
    QTest::newRow("dates 200 Ko") << repete("12/03/1985 ", 18000);
    QTest::newRow("chiffres 110 Ko") << QString(110000, u'1');
    QTest::newRow("chiffres espacés 110 Ko") << repete("1 ", 55000);
    QTest::newRow("arobases 400 Ko") << QString(400000, u'@');
    QTest::newRow("arobases espacées") << repete("@ ", 200000);
    QTest::newRow("adresses courtes") << repete("a@b ", 100000);
    QTest::newRow("300 000 lignes") << repete("a\r\n", 300000);
    QTest::newRow("téléphones") << repete("06 12 34 56 78 ", 20000);
    QTest::newRow("codes postaux") << repete("75001 Paris ", 20000);
    QTest::newRow("rues") << repete("12 rue de la Paix ", 15000);
    QTest::newRow("libellés") << repete("Nom : Tél : ", 20000);
    QTest::newRow("liens") << repete("http://x.fr/a linkedin.com/in/b ", 10000);
    QTest::newRow("mot sans fin") << QString(300000, u'a');
    QTest::newRow("point et lettres") << repete("a.b", 100000);
    QTest::newRow("BAC") << repete("1998 BAC ", 20000);
    QTest::newRow("madame") << repete("Madame\r\n", 50000);
    QTest::newRow("entités") << repete("&eacute;circ;", 30000);
    QTest::newRow("entités sans fin") << QString(190000, u'&') + QStringLiteral(";circ;");
    // Other people's blocks: mail heads, salutations, letterheads, referees, career lines
    // with numbers, one long paragraph after a head, addresses that are all at signs.
    QTest::newRow("en-têtes de mail")
        << repete("De : Paul Roy <p.roy@x.fr>\r\nObjet : CV\r\n", 20000);
    QTest::newRow("corps de mail")
        << QStringLiteral("De : Paul Roy <p.roy@x.fr>\r\nÀ : rh@x.fr\r\n\r\n") +
               repete("Paul Roy bonjour\r\n", 100000);
    QTest::newRow("salutations") << repete("Madame,\r\nObjet : x\r\nÀ l'attention de M. X\r\n",
                                           20000);
    QTest::newRow("en-têtes d'agence")
        << repete("Cabinet RH – 01 99 00 42 00 – contact@rh.fr\r\n", 15000);
    QTest::newRow("références") << repete("Références\r\nM. Blanc 06 12 34 56 78\r\n", 20000);
    QTest::newRow("carrières et numéros")
        << repete("2015 - 2020 : Chef, tél. 04 65 71 52 52\r\n", 15000);
    // Columns squeezed to two blanks on every line, three long lines of them, and lines cut by a
    // wide gap: the columns are made again in one pass.
    QTest::newRow("écarts serrés") << repete("Rue  Paris  06\r\n", 12000);
    QTest::newRow("écarts serrés sur trois lignes") << repete(
        (QStringLiteral("a  ").repeated(22000) + QStringLiteral("\r\n")).toUtf8().constData(), 3);
    QTest::newRow("lignes coupées") << repete("12 rue X\r\n 75001 Paris\r\n", 8000);
    QTest::newRow("lignes d'arobases")
        << repete((QString(299, u'@') + QStringLiteral("\r\n")).toUtf8().constData(), 1300);
    // The steps every text goes through first: invisible and compatibility characters,
    // values cut across lines, nicknames, names in use, cells of tables, e-mail addresses.
    QTest::newRow("largeurs nulles") << QString(200000, QChar(0x200B));
    QTest::newRow("largeurs nulles dans une adresse")
        << repete("jean\u200b.dupont\u200d@exemple\u2060.fr\u00ad ", 15000);
    QTest::newRow("ligatures") << repete("\ufb01\ufb02\ufb00\uff20", 50000);
    QTest::newRow("césures sans fin") << repete("Saint-\r\n", 60000);
    QTest::newRow("césures douces en fin de ligne") << repete("ab\u00ad\r\n", 60000);
    QTest::newRow("adresse coupée sans fin") << repete("jean.dupont@\r\n", 30000);
    QTest::newRow("arobases en tête de ligne") << repete("jean\r\n@x\r\n", 40000);
    QTest::newRow("surnoms") << repete("Jean « JB » DUPONT \"Al\" MARTIN\r\n", 10000);
    QTest::newRow("épouses") << repete("Marie DUPONT épouse MARTIN née ROY\r\n", 8000);
    QTest::newRow("libellés seuls") << repete("Nom\r\nPrénom\r\nVille\r\n", 30000);
    QTest::newRow("cellules") << repete("Nom\tPrénom\r\nDUPONT\tJean\r\n", 20000);
    QTest::newRow("adresses longues") << repete("a.b+c=d_e@f-g.h.example.com x@y.fr ", 6000);
    QTest::newRow("guillemets ouverts") << repete("« \" “ ", 60000);
    // The forms of the fields: accents as combining marks, vCards with and without their end,
    // numbers cut across lines, codes with letters or a dash, notes beside addresses, marks
    // of required fields and of usual first names.
    QTest::newRow("accents décomposés") << repete("E\u0301pinal Besanc\u0327on ", 12000);
    QTest::newRow("cartes sans fin") << repete("BEGIN:VCARD\r\nN:Roy;Marc\r\n", 10000);
    QTest::newRow("cartes") << repete(
        "BEGIN:VCARD\r\nN:Roy;Marc\r\nTEL;TYPE=CELL:06 39 98 12 34\r\nEND:VCARD\r\n", 4000);
    QTest::newRow("carte pliée sans fin")
        << QStringLiteral("BEGIN:VCARD\r\nNOTE:a\r\n") + repete(" b\r\n", 60000);
    QTest::newRow("numéros coupés") << repete("Tél. 06 39 98\r\n47 85 ", 15000);
    QTest::newRow("codes à lettres et tirets") << repete("3012 BP Rotterdam 4000-447 Porto ", 8000);
    QTest::newRow("mentions d'adresses")
        << repete("a@x.fr (à privilégier) Mail perso (de préférence) : b@y.fr ", 4000);
    QTest::newRow("astérisques") << repete("Nom * : X\r\nPrénoms : Marie, Louise*, Anne\r\n", 8000);
    QTest::newRow("prénoms d'usage") << repete("Anne-Laure (Laure) PICHON\r\n", 10000);
  }
  void identite() {
    QFETCH(QString, texte);
    const Support::MesureRessources mesure;
    const QString r = AnalyserIdentiteCV(texte);
    const qint64 ms = mesure.millisecondes();
    qInfo("%lld ms, %lld Mo", ms, mesure.pointeMo());
    QCOMPARE(r.count(u'|'), 17);
    QVERIFY2(ms < kGardeMs, qPrintable(QString::number(ms) + QStringLiteral(" ms")));
    QVERIFY2(mesure.pointeMo() < kMemoireMo, "mémoire");
  }

  // The sections, their title and the years of experience over the same texts.
  void sections_data() { identite_data(); }
  void sections() {
    QFETCH(QString, texte);
    const Support::MesureRessources mesure;
    const SectionsCV s = DecouperSections(texte);
    const int annees = AnneesExperience(s, QString(), 0);
    const qint64 ms = mesure.millisecondes();
    qInfo("%lld ms, %lld Mo", ms, mesure.pointeMo());
    // The text as given, its accents composed.
    QCOMPARE(s.TexteCV, TraitementChaines::TexteCompose(texte));
    QVERIFY(annees >= 0);
    QVERIFY2(ms < kGardeMs, qPrintable(QString::number(ms) + QStringLiteral(" ms")));
    QVERIFY2(mesure.pointeMo() < kMemoireMo, "mémoire");
  }

  // A text longer than any CV is read up to the limit, and the error log says so.
  void identiteCoupee() {
    const QString tete = QStringLiteral("Jean DUPONT\r\n12 rue de la Paix\r\n75002 Paris\r\n");
    const QString texte = tete + QString(ModTamsrow::kLongueurMaxIdentite, u'x');
    const IdentiteCV r = AnalyserIdentite(texte);
    QCOMPARE(r.Nom, QStringLiteral("DUPONT"));
    QCOMPARE(r.CP, QStringLiteral("75002"));
    QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString contenu = QString::fromUtf8(log.readAll());
    QVERIFY2(contenu.contains(QStringLiteral("caractères")), qPrintable(contenu));
    // A text within the limit leaves no such line.
    log.close();
    QFile::remove(log.fileName());
    AnalyserIdentite(tete);
    QVERIFY(!QFile::exists(log.fileName()) || !log.open(QIODevice::ReadOnly) ||
            !QString::fromUtf8(log.readAll()).contains(QStringLiteral("caractères")));
  }

  void html_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 3; ++mode) {
      const char *const noms[] = {"carte", "section", "simple"};
      auto ligne = [&](const char *nom, const QString &texte) {
        QTest::addRow("%s %s", nom, noms[mode]) << texte << mode;
      };
      ligne("300 000 lignes courtes", repete("abc\r\n", 300000));
      ligne("entités cherchées", repete("&&&&&&&&&&", 30000) + QStringLiteral("\r\nfin"));
      ligne("lignes de dates", repete("2019 - 2020 : x\r\n", 30000));
      ligne("titres", repete("EXPERIENCE\r\n", 50000));
      ligne("puces", repete("- point\r\n", 50000));
      ligne("ligne unique", QString(500000, u'a'));
      ligne("deux-points", repete("Nom : x\r\n", 50000));
    }
  }
  void html() {
    QFETCH(QString, texte);
    QFETCH(int, mode);
    ContexteCV ctx;
    ctx.motsEnGras = QStringLiteral("ABC POINT AMP");
    ctx.couleurRecherche = QStringLiteral("#FFD0A0");
    const Support::MesureRessources mesure;
    const QString r = mode == 0   ? CVenHTML(texte, 1, ctx)
                      : mode == 1 ? CVenHTML(texte, 0, ctx)
                                  : CVenHTMLSimple(texte, 0, ctx);
    const qint64 ms = mesure.millisecondes();
    qInfo("%lld ms, %lld Mo", ms, mesure.pointeMo());
    QVERIFY(!r.isEmpty());
    QVERIFY2(ms < kGardeMs, qPrintable(QString::number(ms) + QStringLiteral(" ms")));
    QVERIFY2(mesure.pointeMo() < kMemoireMo, "mémoire");
  }
};

QTEST_MAIN(TstTextesExtremes)
#include "tst_textesextremes.moc"

// Line classifiers of CV texts: period, section heading, bullet and label lines.
#include <QtTest>

#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"

using namespace ModTamsrow;

// Checks four line classifiers against tables of sample lines. Each slot ending in _data fills the
// rows, and the slot of the same name without the ending fetches one row, calls the classifier and
// compares the verdict. Two pieces of state lie outside the rows: the test environment, whose
// clock decides which years are plausible, and the global TitreFormationVu, which changes how a
// training heading is judged. The length case builds its own lines, because its limits depend on
// exact character counts.
class TstLignes : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;  // the clock reads 2026

 private slots:
  // Made once, before the first row, and kept until the end, since the rows with future years
  // depend on its clock.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }
  // QtTest calls this before each data row, so a flag set by one heading row cannot leak into the
  // next.
  void init() { TitreFormationVu = false; }

  void periode_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("years") << "2005 - 2008 : Chef de projet" << true;
    QTest::newRow("no date") << "Chef de projet chez Renault" << false;
    QTest::newRow("depuis") << "Depuis 2010 : consultant" << true;
    // No digit at all: "Depuis" with a month name is enough.
    QTest::newRow("depuis month") << "Depuis mars : consultant" << true;
    QTest::newRow("until today") << "janvier 2004 à aujourd'hui" << true;
    QTest::newRow("phone") << "Tél : 06 12 34 56 78" << false;
    // The same digits without the "Tél" label are refused too, so the verdict does not rest on the
    // label alone.
    QTest::newRow("mobile number") << "06 12 34 56 78" << false;
    // The year pair alone would pass, as in the first row, but the letters "tel" inside "hôtel"
    // get the line refused.
    QTest::newRow("hotel holds tel") << "2008 - 2010 : réceptionniste, hôtel Ritz" << false;
    QTest::newRow("birth") << "Née le 12/03/1980" << false;
    QTest::newRow("date of birth") << "Date de naissance : 12/03/1980" << false;
    // Word order decides here: a year ahead of the product name is a date, while in the next row
    // the year after it belongs to the name.
    QTest::newRow("software after a year") << "2003 : Microsoft Office" << true;
    QTest::newRow("software before a year") << "Microsoft Office 2003" << false;
    // The upper bound is the clock's year plus one: 2026 + 1 = 2027 passes and 2028 does not.
    QTest::newRow("next year counts") << "Prévu 2027" << true;
    QTest::newRow("two years ahead not") << "Prévu 2028" << false;
    // The lower bound is exclusive: 1950 is out, 1951 is in.
    QTest::newRow("1950 not") << "Stage 1950" << false;
    QTest::newRow("1951") << "Stage 1951" << true;
    // The last three of the twelve words are "dix onze douze", so the year just misses them. In
    // the next row it is the tenth of eleven words and falls inside.
    QTest::newRow("ninth of twelve words")
        << "un deux trois quatre cinq six sept huit 1999 dix onze douze" << false;
    QTest::newRow("last three words")
        << "un deux trois quatre cinq six sept huit neuf 1999 onze" << true;
    QTest::newRow("month then year") << "mars 2005 chef de projet" << true;
    QTest::newRow("two months") << "janvier fevrier chef" << true;
    QTest::newRow("number then number") << "1er 15 chef de rang" << true;
    // This row and the next differ only in the case of "ER", and the verdict changes with it.
    QTest::newRow("dotted pair") << "1ER.15 CHEF" << false;
    QTest::newRow("dotted pair, other case") << "1er.15 CHEF" << true;
    QTest::newRow("year range with a") << "3 a 5 ans" << true;
    // Read as a number in exponent form, this exceeds the range of a double.
    QTest::newRow("huge number") << "9E999 chef" << false;
  }
  void periode() {
    QFETCH(QString, ligne);
    QFETCH(bool, attendu);
    QCOMPARE(EstLignePeriode(ligne), attendu);
  }

  void periodeLongueur() {
    const QString debut = QStringLiteral("2005 2008 ");
    // The prefix has 10 characters, so 10 + 1139 = 1149, the longest length accepted below.
    const QString ligne1149 = debut + QString(1139, QLatin1Char('x'));
    QCOMPARE(ligne1149.size(), 1149);
    // A long line still passes through its first 70 and last 10 characters, and needs a
    // colon or an en dash within its first 29 characters.
    QVERIFY(!EstLignePeriode(ligne1149));
    // The prefix now has 12 characters, hence 1137 for the same total. Its colon is the 11th
    // character, well within the first 29.
    const QString avecDeuxPoints = QStringLiteral("2005 2008 : ") + QString(1137, QLatin1Char('x'));
    QCOMPARE(avecDeuxPoints.size(), 1149);
    QVERIFY(EstLignePeriode(avecDeuxPoints));
    // One character more makes 1150, and the line is refused despite its colon.
    QVERIFY(!EstLignePeriode(avecDeuxPoints + QLatin1Char('x')));
  }

  void titre_data() {
    QTest::addColumn<QString>("ligne");
    // The position is a fraction of the way through the CV, 0.0 being the top; "vu" is the value
    // given to TitreFormationVu before the call.
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("vu");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("experience top") << "Expériences professionnelles" << 0.0 << false << true;
    QTest::newRow("experience middle") << "Expériences professionnelles" << 0.5 << false << true;
    QTest::newRow("experience bottom") << "Expériences professionnelles" << 0.9 << false << true;
    QTest::newRow("contact top") << "Contact" << 0.1 << false << true;
    QTest::newRow("contact bottom") << "Contact" << 0.9 << false << true;
    QTest::newRow("contact middle") << "Contact" << 0.5 << false << false;
    QTest::newRow("contacts") << "Contacts" << 0.1 << false << false;
    // Both edges belong to the middle band, where "Contact" is refused: a top line must lie below
    // 0.3 and a bottom line above 0.6.
    QTest::newRow("band edge 0.3 is middle") << "Contact" << 0.3 << false << false;
    QTest::newRow("band edge 0.6 is middle") << "Contact" << 0.6 << false << false;
    QTest::newRow("centres d'interet middle") << "Centres d'intérêt" << 0.5 << false << true;
    QTest::newRow("centres d'interet bottom") << "Centres d'intérêt" << 0.9 << false << true;
    QTest::newRow("centres d'interets middle") << "Centres d'intérêts" << 0.5 << false << false;
    QTest::newRow("formation, not seen") << "Formation" << 0.5 << false << true;
    QTest::newRow("formation, seen") << "Formation" << 0.5 << true << true;
    QTest::newRow("formation continue, not seen")
        << "Formation continue en gestion" << 0.5 << false << true;
    // The flag matters only for the longer wording: a bare "Formation" stays a heading after one
    // has been seen.
    QTest::newRow("formation continue, seen")
        << "Formation continue en gestion" << 0.5 << true << false;
    // The same first word at the very top passes in a short line; seven words are too many.
    QTest::newRow("seven words") << "Expérience de chef de projet chez Renault" << 0.0 << false
                                 << false;
    QTest::newRow("ses competences") << "Ses compétences" << 0.5 << false << true;
    QTest::newRow("informatique one word") << "Informatique" << 0.5 << false << true;
    QTest::newRow("second word skills") << "Technical skills" << 0.5 << false << true;
    QTest::newRow("domaines d'expertise") << "Domaines d'expertise" << 0.5 << false << true;
    QTest::newRow("empty") << "" << 0.0 << false << false;
    QTest::newRow("plain line") << "Gestion de la paie" << 0.5 << false << false;
  }
  void titre() {
    QFETCH(QString, ligne);
    QFETCH(double, position);
    QFETCH(bool, vu);
    QFETCH(bool, attendu);
    // Must come after init() has cleared the flag and before the call, because the classifier
    // reads the global and does not take it as an argument.
    TitreFormationVu = vu;
    QCOMPARE(EstTitreSection(ligne, position), attendu);
  }

  void puce_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("o") << "o Gestion de projet" << true;
    QTest::newRow("O") << "O Gestion de projet" << true;
    // A zero stands for a round bullet like "o" and "O"; other digits, such as the 1 below, do
    // not.
    QTest::newRow("0") << "0 item" << true;
    QTest::newRow("dash") << "- Gestion de projet" << true;
    QTest::newRow("bullet") << "• item" << true;
    QTest::newRow("accent") << "é item" << true;
    QTest::newRow("letter") << "a item" << false;
    QTest::newRow("digit") << "1 item" << false;
    QTest::newRow("plain") << "Gestion de projet" << false;
    QTest::newRow("glued dash") << "-Gestion" << false;
    // The sign and its blank are there, but a line of two characters is too short to be a bullet
    // line.
    QTest::newRow("two characters") << "- " << false;
  }
  void puce() {
    QFETCH(QString, ligne);
    QFETCH(bool, attendu);
    QCOMPARE(EstLignePuce(ligne), attendu);
  }

  void libelle_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("label") << "Langues : anglais" << true;
    QTest::newRow("web address") << "Site : http://exemple.fr" << false;
    // 48 letters put the colon at the 49th character, the last place accepted; one more letter
    // moves it to the 50th.
    QTest::newRow("colon at 49") << QString(48, QLatin1Char('a')) + QStringLiteral(": b") << true;
    QTest::newRow("colon at 50") << QString(49, QLatin1Char('a')) + QStringLiteral(": b") << false;
    QTest::newRow("no colon") << "Anglais courant" << false;
    QTest::newRow("empty") << "" << false;
  }
  void libelle() {
    QFETCH(QString, ligne);
    QFETCH(bool, attendu);
    QCOMPARE(EstLigneLibelle(ligne), attendu);
  }
};

QTEST_GUILESS_MAIN(TstLignes)
#include "tst_lignes.moc"

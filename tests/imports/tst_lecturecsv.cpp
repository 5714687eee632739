// The list file reader on its own: the cells of RFC 4180 (quoted separators, doubled
// quotes, line breaks inside quotes) and of the looser files other programs write, the
// encodings told by a byte-order mark or by the NUL bytes, pieces cut in the middle of a
// character or of a line end, and the limits that keep a broken file from filling memory.
#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "common/encodage.h"
#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"
#include "support/environnement.h"

using namespace RepriseListe;

namespace {

QByteArray utf16(const QString &t, bool le, bool marque) {
  QByteArray o;
  if (marque) o = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  for (const QChar c : t) {
    const char bas = char(c.unicode() & 0xFF), haut = char(c.unicode() >> 8);
    o += le ? bas : haut;
    o += le ? haut : bas;
  }
  return o;
}

QByteArray utf32(const QString &t, bool le, bool marque) {
  QByteArray o;
  if (marque) o = le ? QByteArray("\xFF\xFE\0\0", 4) : QByteArray("\0\0\xFE\xFF", 4);
  for (const char32_t c : t.toUcs4()) {
    const char b[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF),
                       char(c >> 24)};
    for (int i = 0; i < 4; ++i) o += b[le ? i : 3 - i];
  }
  return o;
}

struct Lecture {
  QList<QStringList> valeurs;
  QStringList bruts;
  QList<qint64> lignes;
  bool guillemetOuvert = false;
  QList<qint64> isoles;  // lines of the records ended by a stray quote
  QList<qint64> nonFermes;  // lines whose quoted value packed the cells after it
  QString erreur;
};

Lecture lire(const QByteArray &octets, const QString &separateur) {
  QByteArray copie = octets;
  QBuffer b(&copie);
  b.open(QIODevice::ReadOnly);
  TexteListe texte;
  Lecture l;
  if (!texte.ouvrir(&b)) {
    l.erreur = texte.erreur();
    return l;
  }
  LecteurCsv lecteur(texte, separateur);
  Enregistrement e;
  while (lecteur.suivant(e)) {
    l.valeurs << e.valeurs;
    l.bruts << e.brut;
    l.lignes << e.ligne;
    l.guillemetOuvert = l.guillemetOuvert || e.guillemetOuvert;
    if (e.guillemetIsole) l.isoles << e.ligne;
    if (e.guillemetNonFerme) l.nonFermes << e.ligne;
  }
  l.erreur = lecteur.erreur();
  return l;
}

}  // namespace

class TstLectureCsv : public QObject {
  Q_OBJECT

 private slots:
  // Cells as the file writes them, whatever the program that wrote it.
  void cellules_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QList<QStringList>>("attendu");
    using L = QList<QStringList>;
    QTest::newRow("CR LF") << QByteArray("a;b\r\n1;2\r\n") << u";"_qs
                           << L{{u"a"_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}};
    QTest::newRow("LF, sans fin de ligne finale")
        << QByteArray("a,b\n1,2") << u","_qs << L{{u"a"_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}};
    QTest::newRow("CR seul (ancien Mac)") << QByteArray("a,b\r\"x\ry\",2\r") << u","_qs
                                          << L{{u"a"_qs, u"b"_qs}, {u"x\ry"_qs, u"2"_qs}};
    QTest::newRow("séparateur entre guillemets")
        << QByteArray("\"Dupont; Fils & Cie\";Paris\r\n") << u";"_qs
        << L{{u"Dupont; Fils & Cie"_qs, u"Paris"_qs}};
    QTest::newRow("guillemets doublés")
        << QByteArray("1,\"ha \"\"ha\"\" ha\"\n") << u","_qs << L{{u"1"_qs, u"ha \"ha\" ha"_qs}};
    QTest::newRow("JSON dans une cellule")
        << QByteArray("1,\"{\"\"type\"\": \"\"Point\"\", \"\"c\"\": [102.0, 0.5]}\"\n") << u","_qs
        << L{{u"1"_qs, u"{\"type\": \"Point\", \"c\": [102.0, 0.5]}"_qs}};
    QTest::newRow("guillemet au milieu d'une cellule sans guillemets")
        << QByteArray(
               "2095257564,37\xC2\xB0"
               "36'37.8\"N 121\xC2\xB0"
               "2'17.9\"W,Modesto\n")
        << u","_qs << L{{u"2095257564"_qs, u"37°36'37.8\"N 121°2'17.9\"W"_qs, u"Modesto"_qs}};
    QTest::newRow("saut de ligne CR LF entre guillemets")
        << QByteArray("a;\"Note sur\r\ndeux lignes\";b\r\nc;d;e\r\n") << u";"_qs
        << L{{u"a"_qs, u"Note sur\r\ndeux lignes"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs, u"e"_qs}};
    QTest::newRow("saut de ligne LF entre guillemets, lignes en CR LF")
        << QByteArray("a\t\"ligne 1\nligne 2\"\r\nb\tc\r\n") << u"\t"_qs
        << L{{u"a"_qs, u"ligne 1\nligne 2"_qs}, {u"b"_qs, u"c"_qs}};
    QTest::newRow("guillemets et sauts de ligne")
        << QByteArray("1,\"ha \n\"\"ha\"\" \nha\"\n3,4\n") << u","_qs
        << L{{u"1"_qs, u"ha \n\"ha\" \nha"_qs}, {u"3"_qs, u"4"_qs}};
    QTest::newRow("guillemet non doublé dans une cellule entre guillemets")
        << QByteArray("\"Le \"Grand\" Hôtel\";Lyon\n") << u";"_qs
        << L{{u"Le \"Grand\" Hôtel"_qs, u"Lyon"_qs}};
    QTest::newRow("guillemet non doublé en fin de cellule")
        << QByteArray("\"Bar \"Le Central\"\";Rennes\n") << u";"_qs
        << L{{u"Bar \"Le Central\""_qs, u"Rennes"_qs}};
    QTest::newRow("guillemets doublés avant le séparateur, écrits selon la règle")
        << QByteArray("\"a\"\";b\";c\n") << u";"_qs << L{{u"a\";b"_qs, u"c"_qs}};
    QTest::newRow("blancs après le guillemet fermant")
        << QByteArray("\"a\" ,\"b\"  \n") << u","_qs << L{{u"a"_qs, u"b"_qs}};
    QTest::newRow("blancs gardés hors guillemets")
        << QByteArray("  a  ;b     c;\" d \"\n") << u";"_qs
        << L{{u"  a  "_qs, u"b     c"_qs, u" d "_qs}};
    QTest::newRow("blanc avant un guillemet: cellule sans guillemets")
        << QByteArray("a, \"b\"\n") << u","_qs << L{{u"a"_qs, u" \"b\""_qs}};
    QTest::newRow("cellules vides")
        << QByteArray("1;\"\";;\"\"\r\n;\r\n") << u";"_qs
        << L{{u"1"_qs, QString(), QString(), QString()}, {QString(), QString()}};
    QTest::newRow("lignes blanches passées")
        << QByteArray("\r\na;b\r\n\r\n\n1;2\r\n\r\n") << u";"_qs
        << L{{u"a"_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}};
    QTest::newRow("séparateur de plusieurs caractères")
        << QByteArray("a||b|c||\"d||e\"\n") << u"||"_qs << L{{u"a"_qs, u"b|c"_qs, u"d||e"_qs}};
    QTest::newRow("RC: une ligne, une cellule")
        << QByteArray("a;b\r\nc,d\r\n") << u"\r\n"_qs << L{{u"a;b"_qs}, {u"c,d"_qs}};
    QTest::newRow("séparateur guillemet: guillemets ordinaires")
        << QByteArray("a\"b\"c\n") << u"\""_qs << L{{u"a"_qs, u"b"_qs, u"c"_qs}};
    QTest::newRow("tabulations, cellules longues")
        << QByteArray("x\t") + QByteArray(70000, 'y') + "\tz\n"
        << u"\t"_qs << L{{u"x"_qs, QString(70000, QLatin1Char('y')), u"z"_qs}};
  }
  void cellules() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, separateur);
    QFETCH(QList<QStringList>, attendu);
    const Lecture l = lire(octets, separateur);
    QCOMPARE(l.erreur, QString());
    QCOMPARE(l.valeurs, attendu);
    QVERIFY(!l.guillemetOuvert);
  }

  // The record as written (the creation event quotes it) and where it starts.
  void brutEtLignes() {
    const Lecture l = lire("a;\"b\r\n\"\"c\"\"\";d\r\n\r\ne;f\n", u";"_qs);
    QCOMPARE(l.bruts, (QStringList{u"a;\"b\r\n\"\"c\"\"\";d"_qs, u"e;f"_qs}));
    QCOMPARE(l.lignes, (QList<qint64>{1, 4}));
  }

  // Encodings: a mark, the NUL pattern, UTF-8 and Windows-1252 stretch by stretch.
  void encodages_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("forme");
    const QString t = u"Société\tNom\r\nL'Œuvre\t\"Lefèvre\r\nÉlise\"\r\n"_qs;
    const auto f = [](Systeme::FormeUnicode x) { return int(x); };
    QTest::newRow("UTF-8") << t.toUtf8() << f(Systeme::FormeUnicode::Aucune);
    QTest::newRow("UTF-8 avec marque")
        << QByteArray("\xEF\xBB\xBF") + t.toUtf8() << f(Systeme::FormeUnicode::Aucune);
    QTest::newRow("Windows-1252") << Systeme::VersCp1252(t) << f(Systeme::FormeUnicode::Aucune);
    QTest::newRow("UTF-16 LE avec marque (texte Unicode)")
        << utf16(t, true, true) << f(Systeme::FormeUnicode::Utf16LE);
    QTest::newRow("UTF-16 BE avec marque")
        << utf16(t, false, true) << f(Systeme::FormeUnicode::Utf16BE);
    QTest::newRow("UTF-16 LE sans marque")
        << utf16(t, true, false) << f(Systeme::FormeUnicode::Utf16LE);
    QTest::newRow("UTF-16 BE sans marque")
        << utf16(t, false, false) << f(Systeme::FormeUnicode::Utf16BE);
    QTest::newRow("UTF-32 LE avec marque")
        << utf32(t, true, true) << f(Systeme::FormeUnicode::Utf32LE);
    QTest::newRow("UTF-32 BE sans marque")
        << utf32(t, false, false) << f(Systeme::FormeUnicode::Utf32BE);
  }
  void encodages() {
    QFETCH(QByteArray, octets);
    QFETCH(int, forme);
    QCOMPARE(int(Systeme::DetecterFormeUnicode(octets)), forme);
    const Lecture l = lire(octets, u"\t"_qs);
    QCOMPARE(l.valeurs, (QList<QStringList>{{u"Société"_qs, u"Nom"_qs},
                                            {u"L'Œuvre"_qs, u"Lefèvre\r\nÉlise"_qs}}));
  }

  // A UTF-8 row added by another program to a Windows-1252 file: each line as it is.
  void fichierMele() {
    const QByteArray octets =
        "Soci\xE9t\xE9;Ville\r\nCaf\xC3\xA9 du Nord;Orl\xC3\xA9"
        "ans\r\n";
    QCOMPARE(
        lire(octets, u";"_qs).valeurs,
        (QList<QStringList>{{u"Société"_qs, u"Ville"_qs}, {u"Café du Nord"_qs, u"Orléans"_qs}}));
  }

  // Pieces of 64 KB: a character of three bytes, a CR LF and a surrogate pair cut in two.
  void morceaux_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("premiere");
    for (int decalage = 0; decalage < 4; ++decalage) {
      const int n = 65536 - 2 - decalage;
      QTest::newRow(qPrintable(u"UTF-8, décalage %1"_qs.arg(decalage)))
          << QByteArray(n, 'a') + "\xE2\x82\xAC;\"\r\n\"\r\nfin;\xE2\x82\xAC\r\n"
          << QString(n, QLatin1Char('a')) + u"€"_qs;
    }
    // Right after the mark, 32,767 units fill the first piece but one: the pair is cut.
    const QString debut = QString(32767, QLatin1Char('a')) + u"😀"_qs;
    QTest::newRow("UTF-16, paire coupée")
        << utf16(debut + u";\"\r\n\"\r\nfin;€\r\n"_qs, true, true) << debut;
    QTest::newRow("CR LF coupé") << QByteArray(65535, 'a') + "\r\n;\"\r\n\"\r\nfin;\xE2\x82\xAC\r\n"
                                 << QString(65535, QLatin1Char('a'));
  }
  void morceaux() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, premiere);
    const Lecture l = lire(octets, u";"_qs);
    QCOMPARE(l.erreur, QString());
    if (l.valeurs.size() == 3) {
      // The cut CR LF ends the first line once: its cell, then a record of two cells.
      QCOMPARE(l.valeurs.at(0), QStringList{premiere});
      QCOMPARE(l.valeurs.at(1), (QStringList{QString(), u"\r\n"_qs}));
    } else {
      QCOMPARE(l.valeurs.size(), 2);
      QCOMPARE(l.valeurs.at(0), (QStringList{premiere, u"\r\n"_qs}));
    }
    QCOMPARE(l.valeurs.last(), (QStringList{u"fin"_qs, u"€"_qs}));
  }

  // A quote open at the end of the file: the rest of the file is the last cell, and the
  // record says so.
  void guillemetOuvert() {
    const Lecture l = lire("a;b\r\n1;\"deux", u";"_qs);
    QVERIFY(l.guillemetOuvert);
    QCOMPARE(l.valeurs.last(), (QStringList{u"1"_qs, u"deux"_qs}));
    QCOMPARE(l.erreur, QString());
  }

  // A stray quote ends its record at its line's end, however many lines follow; a quoted
  // line break whose rest reads as the value's stays in it.
  void guillemetsIsoles_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QList<QStringList>>("attendu");
    QTest::addColumn<QList<qint64>>("isoles");
    using L = QList<QStringList>;
    using N = QList<qint64>;
    QTest::newRow("quote doubled before the separator, then a stray one")
        << QByteArray("\"Hamilton\",\"Bermuda\"\",\"32.18,-64.48\n\"Paris\",\"France\"\n")
        << u","_qs
        << L{{u"Hamilton"_qs, u"Bermuda\""_qs, u"32.18,-64.48"_qs}, {u"Paris"_qs, u"France"_qs}}
        << N{1};
    QTest::newRow("closed later on the line")
        << QByteArray("\"Hamilton\",\"Bermuda\"\",\"32.18,-64.48\",\"h@x.bm\"\n\"Paris\",\"Fr\"\n")
        << u","_qs
        << L{{u"Hamilton"_qs, u"Bermuda\""_qs, u"32.18,-64.48"_qs, u"h@x.bm"_qs},
             {u"Paris"_qs, u"Fr"_qs}}
        << N{1};
    QTest::newRow("two quotes before the separator, the next line quoted")
        << QByteArray("\"Hamilton\";\"Bermuda\"\";32.18\r\n\"Paris\";\"France\"\r\n") << u";"_qs
        << L{{u"Hamilton"_qs, u"Bermuda\""_qs, u"32.18"_qs}, {u"Paris"_qs, u"France"_qs}} << N{1};
    QTest::newRow("stray quote in the value, lines without quotes after it")
        << QByteArray("a,\"b \"c d\ne,f\ng,h\n") << u","_qs
        << L{{u"a"_qs, u"b \"c d"_qs}, {u"e"_qs, u"f"_qs}, {u"g"_qs, u"h"_qs}} << N{1};
    QTest::newRow("quote never closed, lines after it")
        << QByteArray("a;b\r\n1;\"deux\r\n3;4\r\n5;6\r\n") << u";"_qs
        << L{{u"a"_qs, u"b"_qs}, {u"1"_qs, u"deux"_qs}, {u"3"_qs, u"4"_qs}, {u"5"_qs, u"6"_qs}}
        << N{2};
    QTest::newRow("old Mac line ends")
        << QByteArray("a,\"b\"\",c\r\"d\",e\r") << u","_qs
        << L{{u"a"_qs, u"b\""_qs, u"c"_qs}, {u"d"_qs, u"e"_qs}} << N{1};
    QTest::newRow("separator ending the line")
        << QByteArray("\"x\"\";y;\nz;w\n") << u";"_qs
        << L{{u"x\""_qs, u"y"_qs, QString()}, {u"z"_qs, u"w"_qs}} << N{1};
    // Quoted line breaks as the rule writes them stay.
    QTest::newRow("line break, doubled quotes before the separator")
        << QByteArray("\"He said \"\"hi\"\", then\nleft\",x\ny,z\n") << u","_qs
        << L{{u"He said \"hi\", then\nleft"_qs, u"x"_qs}, {u"y"_qs, u"z"_qs}} << N{};
    QTest::newRow("line break, the next line starting with doubled quotes")
        << QByteArray("\"a\n\"\"b\"\"\",c\nd,e\n") << u","_qs
        << L{{u"a\n\"b\""_qs, u"c"_qs}, {u"d"_qs, u"e"_qs}} << N{};
    QTest::newRow("three lines in one value")
        << QByteArray("1;\"un\r\ndeux\r\ntrois\";2\r\n3;4\r\n") << u";"_qs
        << L{{u"1"_qs, u"un\r\ndeux\r\ntrois"_qs, u"2"_qs}, {u"3"_qs, u"4"_qs}} << N{};
    QTest::newRow("undoubled quotes closing at the line end")
        << QByteArray("\"Bar \"Le Central\"\nParis,x\n") << u","_qs
        << L{{u"Bar \"Le Central"_qs}, {u"Paris"_qs, u"x"_qs}} << N{};
  }
  void guillemetsIsoles() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, separateur);
    QFETCH(QList<QStringList>, attendu);
    QFETCH(QList<qint64>, isoles);
    const Lecture l = lire(octets, separateur);
    QCOMPARE(l.erreur, QString());
    QCOMPARE(l.valeurs, attendu);
    QCOMPARE(l.isoles, isoles);
    QVERIFY(!l.guillemetOuvert);
  }

  // A quoted value that meets no closing quote before its line's end packs the separators after
  // it: the record says so (the run refuses it). A value read again and closed, or an open one
  // that holds no separator, keeps its cells apart and is not marked.
  void guillemetNonFerme_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QList<qint64>>("nonFermes");
    using N = QList<qint64>;
    QTest::newRow("cellules avalées")
        << QByteArray("a;b;c;d\r\nGuillemet Ouvert SA;\"12 rue sans fin;75001;Paris\r\nx;y;z;t\r\n")
        << N{2};
    QTest::newRow("dernière cellule, rien d'avalé")
        << QByteArray("a;b\r\n1;\"deux\r\n3;4\r\n") << N{};
    QTest::newRow("guillemet isolé puis fermé")
        << QByteArray("\"Hamilton\";\"Bermuda\"\";32.18\r\n\"Paris\";\"France\"\r\n") << N{};
    QTest::newRow("guillemets non doublés fermés à la fin")
        << QByteArray("\"Bar \"Le Central\"\nx;y\n") << N{};
  }
  void guillemetNonFerme() {
    QFETCH(QByteArray, octets);
    const Lecture l = lire(octets, u";"_qs);
    QCOMPARE(l.erreur, QString());
    QTEST(l.nonFermes, "nonFermes");
  }

  // Excel's first line "sep=;" names the separator: no record, the lines counted.
  void indicationSeparateur_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("indique");
    QTest::newRow("sep=;") << QByteArray("sep=;\r\nNom;Ville\r\nA;B\r\n") << u";"_qs;
    QTest::newRow("quoted, saved back")
        << QByteArray("\"sep=;\";;\r\nNom;Ville\r\nA;B\r\n") << u";"_qs;
    QTest::newRow("tab") << QByteArray("SEP=\t\nNom;Ville\nA;B\n") << u"\t"_qs;
    QTest::newRow("a record") << QByteArray("sep=;x\r\nNom;Ville\r\nA;B\r\n") << QString();
  }
  void indicationSeparateur() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, indique);
    QCOMPARE(SeparateurIndique(QString::fromUtf8(octets.left(octets.indexOf('\n')))), indique);
    const Lecture l = lire(octets, u";"_qs);
    if (indique.isEmpty()) {
      QCOMPARE(l.valeurs.size(), 3);
      return;
    }
    QCOMPARE(l.valeurs, (QList<QStringList>{{u"Nom"_qs, u"Ville"_qs}, {u"A"_qs, u"B"_qs}}));
    QCOMPARE(l.lignes, (QList<qint64>{2, 3}));
  }

  // A quote open over more than the longest record stops the reading with a French reason
  // and a bounded memory; the records before it were read.
  void enregistrementTropLong() {
    QByteArray o = "a;b\r\n\"";
    o += QByteArray(LecteurCsv::kMaxEnregistrement + 10, 'x');
    const Lecture l = lire(o, u";"_qs);
    QCOMPARE(l.valeurs, (QList<QStringList>{{u"a"_qs, u"b"_qs}}));
    QVERIFY(l.erreur.startsWith(u"L'enregistrement qui commence à la ligne 2 dépasse"_qs));
  }

  // Cells beyond the kept number are counted, not stored.
  void cellulesEnTrop() {
    QByteArray copie = QByteArray(LecteurCsv::kMaxCellules + 9, ';') + "\n";
    QBuffer b(&copie);
    b.open(QIODevice::ReadOnly);
    TexteListe texte;
    QVERIFY(texte.ouvrir(&b));
    LecteurCsv lecteur(texte, u";"_qs);
    Enregistrement e;
    QVERIFY(lecteur.suivant(e));
    QCOMPARE(e.valeurs.size(), LecteurCsv::kMaxCellules);
    QCOMPARE(e.cellulesEnTrop, 10);
  }

  // Files as other programs write them (tests/fixtures/listimport/corpus, attendu.json):
  // the window's analysis finds the separator and the header, then every cell of every
  // record is the one the program's user had.
  void corpus_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QJsonObject>("attendu");
    QFile f(Support::fixture(u"listimport/corpus/attendu.json"_qs));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject manifeste = QJsonDocument::fromJson(f.readAll()).object();
    QVERIFY(manifeste.size() >= 10);
    for (auto it = manifeste.begin(); it != manifeste.end(); ++it)
      QTest::newRow(qPrintable(it.key())) << it.key() << it.value().toObject();
  }
  void corpus() {
    QFETCH(QString, fichier);
    QFETCH(QJsonObject, attendu);
    Support::Environnement env;
    const QString chemin = env.nouveauDossier(u"corpus"_qs) + QLatin1Char('/') + fichier;
    QVERIFY(QFile::copy(Support::fixture(u"listimport/corpus/"_qs + fichier), chemin));
    EtatReprise e;
    Initialiser(e, {});
    e.SepaCols = attendu.value(u"sepaCols"_qs).toString();
    e.Fic = chemin;
    AnalyserFichier(e);
    QCOMPARE(e.Separateur, attendu.value(u"separateur"_qs).toString());
    QCOMPARE(e.EnteteCols, attendu.value(u"entete"_qs).toString());
    QList<QStringList> lignes;
    for (const QJsonValue &l : attendu.value(u"lignes"_qs).toArray()) {
      QStringList cellules;
      for (const QJsonValue &c : l.toArray()) cellules << c.toString();
      lignes << cellules;
    }
    TexteListe texte;
    QVERIFY(texte.ouvrir(e.Fic));
    LecteurCsv lecteur(texte, e.Separateur);
    QList<QStringList> lues;
    Enregistrement r;
    while (lecteur.suivant(r)) lues << r.valeurs;
    QCOMPARE(lecteur.erreur(), QString());
    // Cell by cell, for the figures; then the whole.
    int justes = 0, total = 0;
    for (int i = 0; i < lignes.size(); ++i)
      for (int j = 0; j < lignes.at(i).size(); ++j, ++total)
        if (lues.value(i).value(j) == lignes.at(i).at(j)) ++justes;
    qInfo("%s : %d cellules justes sur %d", qPrintable(fichier), justes, total);
    QCOMPARE(lues, lignes);
    // The column count is the first record's.
    QCOMPARE(e.NbCols, QString::number(lignes.first().size() - 1));
  }

  void fichierAbsent() {
    TexteListe texte;
    QVERIFY(!texte.ouvrir(u"/nulle/part/liste.csv"_qs));
    QCOMPARE(texte.erreur(), u"Le fichier /nulle/part/liste.csv ne peut pas être lu."_qs);
  }
};

QTEST_GUILESS_MAIN(TstLectureCsv)
#include "tst_lecturecsv.moc"

// The RTF reader: one CV as several programs write it, each construct of the format on a
// small document, cut and hostile files, and the file-level rules (size, misnamed files).
#include <QTest>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "cvimport/rtf.h"
#include "support/environnement.h"

using namespace ModLectureFic;

namespace {

// Tests the RTF reading at three levels: TexteRTF turns bytes held in memory into text, LireRTF
// does it for a file, and LireDocument adds the choice of reader and the clean-ups. Most cases are
// rows of a _data slot, run one by one by the slot of the same name, with a new environment and
// the word processor flag at 0 each time. Small documents come from doc(), which puts a body after
// a fixed font table, and whole CVs come from the fixtures. Results are compared as words, as
// trimmed lines or as exact text, according to how much of the layout a test is meant to hold.
const QString CRLF = QStringLiteral("\r\n");

QString fixture(const QString &nom) {
  return Support::fixture(QStringLiteral("documents/") + nom);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a test that
// needs the content has to check that it got some.
QByteArray octetsDe(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A text fixture (UTF-8).
QString texteDe(const QString &nom) {
  return QString::fromUtf8(octetsDe(fixture(nom)));
}

// Returns the path so that the call can stand inside the reader's own. The QFile closes as the
// function returns, so the bytes are on disk before the reader opens the file.
QString ecrire(const QString &chemin, const QByteArray &octets) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  f.write(octets);
  return chemin;
}

// Lines with their outer blanks removed, empty ones left out.
QStringList lignes(const QString &texte) {
  // Only outer blanks go: a tab between two cells stays and is compared. Splitting on CR LF alone
  // leaves a lone CR or LF in the middle of a line, where it shows up as a difference.
  QStringList r;
  for (const QString &l : texte.split(CRLF))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  return r;
}

// The words of a text in order: runs of letters and digits.
QStringList mots(const QString &texte) {
  QStringList r;
  QString mot;
  for (QChar c : texte + u' ') {
    if (c.isLetterOrNumber()) {
      mot += c;
    } else if (!mot.isEmpty()) {
      r << mot;
      mot.clear();
    }
  }
  return r;
}

// A small document: Arial, Symbol, Wingdings, a Cyrillic and a Japanese font.
QByteArray doc(const QByteArray &corps) {
  // The rows pick these fonts by number, so renumbering them changes what the bodies mean. The
  // blank after the last \f0 ends that control word: without it a body starting with a digit would
  // be read as part of the font number.
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
         "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}"
         "{\\f3\\fswiss\\fcharset204 Arial Cyr;}{\\f4\\fnil\\fcharset128 MS Mincho;}}"
         "{\\colortbl;\\red0\\green0\\blue0;}\\pard\\plain\\f0 " +
         corps + "}";
}

}  // namespace

// QtTest runs init and cleanup around each data row, not just around each slot, so no row sees
// files left by another. A new construct of the format needs only a row in constructions_data.
class TstRtf : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_dossier = m_env->nouveauDossier(QStringLiteral("rtf"));
    // At 0, LireDocument stays with the readers of this process, so a failure here cannot be
    // hidden by the word processor reading the file instead.
    principale().vIsWordInstalled = 0;
  }
  // Freed here and not left to the next init, where the assignment would build the new environment
  // before destroying the old one.
  void cleanup() { m_env.reset(); }

  // ----- one CV, several writers -----
  void memeCvParChaqueProgramme_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("Word") << "cv.rtf"
                          << "cv-attendu.txt";
    QTest::newRow("LibreOffice") << "cv-libreoffice.rtf"
                                 << "cv-attendu.txt";
    QTest::newRow("simple editor") << "cv-simple.rtf"
                                   << "cv-attendu.txt";
    // Both table files share one expected text: the cells must come out alike whichever program
    // wrote them.
    QTest::newRow("table, LibreOffice") << "cv-tableau.rtf"
                                        << "cv-tableau-attendu.txt";
    QTest::newRow("table, Word") << "cv-tableau-word.rtf"
                                 << "cv-tableau-attendu.txt";
  }
  void memeCvParChaqueProgramme() {
    QFETCH(QString, fichier);
    QFETCH(QString, attendu);
    const QString texte = LireRTF(fixture(fichier));
    const QString reference = texteDe(attendu);
    // Every word, in order; then every line, each cell's paragraphs together.
    QCOMPARE(mots(texte), mots(reference));
    // Words were compared first, so a failure here means that the text is right and that its line
    // breaks or tabs are wrong.
    QCOMPARE(lignes(texte), lignes(reference));
    // lignes() drops the final line end, so it is checked apart. This also fails when both texts
    // are empty, which the two comparisons above would accept.
    QVERIFY(texte.endsWith(CRLF));
  }

  void lectureDocumentComplete_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("Word") << "cv.rtf";
    QTest::newRow("LibreOffice") << "cv-libreoffice.rtf";
    QTest::newRow("simple editor") << "cv-simple.rtf";
  }
  void lectureDocumentComplete() {
    // Through the document reader and its clean-ups, the same lines as the text file.
    QFETCH(QString, fichier);
    // Compared whole, without trimming: blanks, tabs and line ends must all match the text file.
    QCOMPARE(LireDocument(fixture(fichier)), texteDe(QStringLiteral("cv-attendu.txt")));
  }

  // ----- the format, one construct at a time -----
  void constructions_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("texte");
    // Wraps the body with doc(). Rows that need a header or a font table of their own call
    // QTest::newRow directly with the full bytes.
    auto row = [](const char *nom, const QByteArray &corps, const QString &texte) {
      QTest::newRow(nom) << doc(corps) << texte;
    };
    // Code pages and Unicode
    row("1252 escapes, either case", "Caf\\'e9 \\'C9t\\'e9 \\'eatre \\'9cuvre",
        u"Café Été être œuvre"_qs);
    row("raw 1252 byte", "Caf\xe9", u"Café"_qs);
    row("\\u with its fallback byte", "\\u233\\'e9t\\u233 e", u"été"_qs);
    row("\\uc0", "\\uc0\\u233 t\\u233 ", u"été"_qs);
    row("\\uc2 on two bytes", "\\uc2\\u12354\\'82\\'a0x", u"あx"_qs);
    // Inside the group "ab" is skipped as two fallbacks. The closing brace restores a count of
    // one, so only "c" is skipped and "d" stays.
    row("\\uc scoped to its group", "{\\uc2\\u233 ab}\\u233 cd", u"ééd"_qs);
    row("fallback is a control word", "\\u8364\\'80\\u8364\\bullet x", u"€€x"_qs);
    // Values above 32767 are written as negative: -10179 + 65536 is D83D and -8704 + 65536 is
    // DE00, two halves that must be joined into U+1F600.
    row("surrogate pair", "\\u-10179?\\u-8704?", u"\U0001F600"_qs);
    row("Cyrillic font", "{\\f3 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", u"Привет"_qs);
    // The second byte of each character is a plain letter in the file: 83 then "e" (65) is "テ".
    // Decoding the escape before the letter is joined to it would break the character.
    row("Shift-JIS, trail bytes as letters", "{\\f4 \\'83e\\'83X\\'83g}", u"テスト"_qs);
    row("UTF-8 bytes from a generator", "D\\'c3\\'a9veloppeur", u"Développeur"_qs);
    row("raw UTF-8", "D\xc3\xa9veloppeur", u"Développeur"_qs);
    // The bytes C9 A0 would also make a valid UTF-8 pair, but the first C9 is followed by "S",
    // which UTF-8 does not allow, so the text has to be read as Windows-1252.
    row("Windows-1252 that looks like UTF-8 is not", "R\\'c9SUM\\'c9\\'a0:", u"RÉSUMÉ :"_qs);
    // Characters that stand for something else
    row("symbols",
        "a\\~b\\-c\\_d\\emdash e\\endash f\\bullet g\\lquote h\\rquote i\\ldblquote j\\rdblquote",
        u"a bc-d—e–f•g‘h’i“j”"_qs);
    row("escaped braces", "\\{x\\}\\\\y", u"{x}\\y"_qs);
    row("ligatures", "o\\u64259?ce \\u64258?eur", u"office fleur"_qs);
    row("no-break and zero-width spaces", "a\\u160?b\\u8239?c\\u8203?d\\u173?e", u"a b cde"_qs);
    row("embedded object mark", "a\\uc0\\u65532 b", u"ab"_qs);
    row("Symbol bullet", "{\\f1 \\'b7}\\tab Item", u"• Item"_qs);
    row("Symbol letters", "{\\f1 a}{\\f1 b}", u"αβ"_qs);
    row("Wingdings pictures", "{\\f2 (}\\~06 12{\\f2 \\'2a} a@b.fr {\\f2 \\'fc}",
        u"☎ 06 12✉ a@b.fr ✓"_qs);
    // -3913 + 65536 is F0B7, the bullet B7 of a symbol font moved into the private-use range. The
    // "?" is its fallback.
    row("private-use bullet", "\\u-3913 ?Item", u"•Item"_qs);
    row("\\plain back to the text font", "{\\f1 \\'b7\\plain x}", u"•x"_qs);
    // Breaks
    row("paragraph, line, tab", "a\\par b\\line c\\tab d", u"a\r\nb\r\nc d"_qs);
    row("page and section", "a\\page b\\sect c", u"a\r\nb\r\nc"_qs);
    // A backslash before a line end is a paragraph mark, and CR LF after it counts as one break,
    // not two.
    row("backslash before a line end", "a\\\nb\\\r\nc", u"a\r\nb\r\nc"_qs);
    row("file line ends are not text", "a\r\nb\nc", u"abc"_qs);
    // A tab in the result marks a cell boundary. A \tab in running text becomes a blank, as the
    // row for paragraph, line and tab shows.
    row("table of one-line cells",
        "\\trowd\\cellx1000\\cellx2000\\pard\\intbl 2015\\cell D\\'e9v\\cell\\row",
        u"2015\tDév"_qs);
    row("table of paragraphs", "\\trowd\\pard\\intbl A\\par B\\cell C\\par D\\cell\\row\\pard E",
        u"A\r\nB\r\nC\r\nD\r\nE"_qs);
    row("empty cells", "\\trowd\\pard\\intbl\\cell X\\cell\\cell\\row", u"X"_qs);
    // The empty middle cell adds no second tab, and the blanks around a cell's text are dropped,
    // so label and value stay one tab apart.
    row("label and value cells, trailing blanks and an empty cell",
        "\\trowd\\pard\\intbl Nom \\cell RIVI\\'c8RE\\cell\\row"
        "\\trowd\\pard\\intbl Ville\\cell\\cell LYON \\cell\\row",
        u"Nom\tRIVIÈRE\r\nVille\tLYON"_qs);
    row("nested table",
        "\\trowd\\pard\\intbl\\itap2 X\\nestcell Y\\nestcell{\\*\\nesttableprops\\trowd\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap1\\cell\\row",
        u"X\tY"_qs);
    // Groups whose text is not shown
    row("tables and properties",
        "{\\*\\unknown zzz}{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}{\\author A}}"
        "{\\*\\themedata 504b}{\\*\\datastore 01}{\\*\\xmlnstbl{\\xmlns1 http://x}}"
        "{\\*\\latentstyles{\\lsdlockedexcept Normal;}}{\\*\\listtable{\\list{\\listname "
        "Puces;}}}Texte",
        u"Texte"_qs);
    row("picture", "{\\pict\\pngblip\\picw10 89504e470d0a1a0a}Texte", u"Texte"_qs);
    // The six bytes after "\bin6 " are }{\}{x and must be skipped by count: read as RTF, their
    // braces would upset the groups. The next brace closes the picture.
    row("binary data", "{\\pict\\bin6 }{\\}{x}Texte", u"Texte"_qs);
    row("object keeps its result",
        "{\\object\\objemb{\\*\\objclass Word.Document}{\\*\\objdata 0102}{\\result Texte objet}}",
        u"Texte objet"_qs);
    row("hidden text", "a{\\v cach\\'e9}b\\v c\\v0 d", u"abd"_qs);
    row("tracked deletion", "a{\\deleted x}b", u"ab"_qs);
    row("bookmarks, comments, index and contents entries",
        "a{\\*\\bkmkstart x}{\\*\\bkmkend x}{\\*\\atnid J}{\\*\\annotation{\\*\\atnref 1}Avis}b"
        "{\\xe {Entr\\'e9e}}c{\\tc Titre}d",
        u"abcd"_qs);
    row("TextEdit attachment", "{{\\NeXTGraphic photo.png \\width2000}\\uc0\\u65532 }Texte",
        u"Texte"_qs);
    // Fields
    row("hyperlink keeps its words",
        "{\\field{\\*\\fldinst HYPERLINK \"mailto:a@b.fr\"}{\\fldrslt a@b.fr}} et "
        "{\\field{\\fldinst {HYPERLINK \"http://x.fr\"}}{\\fldrslt {\\ul site}}}",
        u"a@b.fr et site"_qs);
    // The inner result "2" belongs to the outer field's instruction, so it is dropped with it and
    // only "Oui" is left.
    row("nested fields",
        "{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 2}} = 1}{\\fldrslt Oui}}",
        u"Oui"_qs);
    // Lists
    row("list marks",
        "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Un\\par{\\pntext\\f1 \\'b7\\tab}Deux\\par"
        "{\\listtext 1.\\tab}Trois",
        u"• Un\r\n• Deux\r\n1. Trois"_qs);
    // The second \pn has no \* before it, so it must be dropped because of its name and not as an
    // unknown optional group.
    row("old numbering templates",
        "{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}A{\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}B", u"AB"_qs);
    row("\\upr and its Unicode half", "{\\upr{unicode}{\\*\\ud{unicod\\u233 e}}}", u"unicodé"_qs);
    // Shapes, headers, footers, notes
    row("text box shape",
        "{\\shp{\\*\\shpinst{\\sp{\\sn wzName}{\\sv Zone}}{\\shptxt Bo\\'eete\\par}}"
        "{\\shprslt{\\*\\do\\dptxbx{\\dptxbxtext Bo\\'eete\\par}}}}Fin",
        u"Boîte\r\nFin"_qs);
    // The words exist only as the value of the gtextUNICODE property. The values of the other
    // properties, such as the shape's name and font, must stay out.
    row("WordArt",
        "Avant\\par{\\shp{\\*\\shpinst{\\sp{\\sn wzName}{\\sv WordArt 1}}{\\sp{\\sn gtextUNICODE}"
        "{\\sv Claire Martin}}{\\sp{\\sn gtextFont}{\\sv Arial}}}{\\shprslt{\\pict\\wmetafile8 "
        "0100}}}Apr\\'e8s",
        u"Avant\r\nClaire Martin\r\nAprès"_qs);
    // The enlarged first letter is a paragraph of its own in the file. It is joined to the next
    // one, or the title would read "C" and "urriculum vitae".
    row("drop cap",
        "{\\pard\\dropcapli3\\dropcapt1\\pvpara\\fs96 C\\par}\\pard urriculum vitae\\par Fin",
        u"Curriculum vitae\r\nFin"_qs);
    row("old drawing text box", "{\\*\\do\\dobxcolumn{\\dptxbx{\\dptxbxtext Cadre\\par}}}Fin",
        u"Cadre\r\nFin"_qs);
    // Identical left and right headers are given once, and so are the footers. The note waits for
    // the end of the paragraph that calls it, so it does not cut "Corps suite" in two.
    row("header, footers and notes",
        "{\\headerl En-t\\'eate\\par}{\\headerr En-t\\'eate\\par}Corps{\\super\\chftn}"
        "{\\*\\footnote\\chftn\\pard Note\\par} suite\\par{\\footer Pied\\par}{\\footerf "
        "Pied\\par}",
        u"En-tête\r\nCorps suite\r\nNote\r\nPied"_qs);
    // Whole documents: headers, code pages and font tables written in other ways.
    QTest::newRow("Central European, fonts without charset")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0 "
               "\\'a3\\'f3d\\'9f}")
        << u"Łódź"_qs;
    // \deff0 comes before font 0 is defined and the body never selects a font, so the Cyrillic
    // charset can only be found by looking the default font up after the table.
    QTest::newRow("default font before the table")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}"
               "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
        << u"Привет"_qs;
    // The charset says symbols but the font is a text one: E9 must stay a letter, while B7 still
    // gives a bullet.
    QTest::newRow("unknown font said to be of symbols")
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset2 Calibri;}}\\f0 Caf\\'e9 \\'b7}")
        << u"Café •"_qs;
    QTest::newRow("unknown code page read as Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg12345{\\fonttbl{\\f0\\cpg777 Arial;}}\\f0 Caf\\'e9}")
        << u"Café"_qs;
    QTest::newRow("Macintosh") << QByteArray(
                                      "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0 Geneva;}}\\f0 Caf\\'8e}")
                               << u"Café"_qs;
    QTest::newRow("font table without groups")
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fnil\\fcharset2 Symbol;}\\f0 "
               "A{\\f1 \\'b7}B}")
        << u"A•B"_qs;
    QTest::newRow("TextEdit")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0"
               "{\\fonttbl\\f0\\fswiss\\fcharset0 "
               "Helvetica;}\n{\\colortbl;\\red255\\green255\\blue255;}\n"
               "{\\*\\expandedcolortbl;;}"
               "\n\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520"
               "\\viewh8400\\viewkind0\n\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n\n"
               "\\f0\\fs24 \\cf0 Ing\\'e9nieur\\\n{\\listtext\t\\uc0\\u8226 \t}\\uc0\\u8220 "
               "Qualit\\u233 \\u8221 }")
        << u"Ingénieur\r\n• “Qualité”"_qs;
    QTest::newRow("byte-order mark and blank lines before")
        << QByteArray("\xEF\xBB\xBF\r\n{\\rtf1 Bonjour}") << u"Bonjour"_qs;
    QTest::newRow("braces too many") << QByteArray("{\\rtf1 a}}}b") << u"ab"_qs;
    QTest::newRow("cut in a group")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Bonjour {\\b tout le")
        << u"Bonjour tout le"_qs;
    QTest::newRow("cut in a header") << QByteArray("{\\rtf1 {\\header Ent\\'eate") << u"Entête"_qs;
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 abc\\") << u"abc"_qs;
    QTest::newRow("cut in an escape") << QByteArray("{\\rtf1 abc\\'e") << u"abc"_qs;
    QTest::newRow("not RTF") << QByteArray("Bonjour tout le monde") << QString();
  }
  void constructions() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, texte);
    const QString lu = TexteRTF(rtf);
    // Takes off one final line end, so the rows need not say whether their text closes a
    // paragraph. A second one would still fail.
    QCOMPARE(lu.endsWith(CRLF) ? lu.chopped(2) : lu, texte);
  }

  void fichierTronque_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("Word") << "cv-tableau-word.rtf";
    QTest::newRow("LibreOffice") << "cv-libreoffice.rtf";
  }
  void fichierTronque() {
    // Cut anywhere, a file gives what stood before the cut: no line that the whole file
    // does not begin, and its first lines once enough is there.
    QFETCH(QString, fichier);
    const QByteArray entier = octetsDe(fixture(fichier));
    const QStringList toutes = TexteRTF(entier).split(CRLF);
    // Splitting an empty text gives one empty line, so this stops a missing fixture from passing
    // the checks below.
    QVERIFY(toutes.size() > 10);
    // A prefix is enough, as a cut may fall in the middle of a line. An empty line passes too.
    auto commenceUneLigne = [&toutes](const QString &l) {
      for (const QString &t : toutes)
        if (t.startsWith(l)) return true;
      return false;
    };
    // Each cut is read again from the start, so a smaller step makes the test much slower. At 37
    // bytes the cuts still fall at varied places, inside control words, escapes and groups.
    for (qsizetype coupe = 0; coupe <= entier.size(); coupe += 37)
      for (const QString &l : TexteRTF(entier.left(coupe)).split(CRLF))
        if (!commenceUneLigne(l)) QFAIL(qPrintable(u"ligne inventée : "_qs + l));
    // The loop above would accept a reader that returns nothing for a cut file. This asks for real
    // lines from the first two thirds.
    const QStringList deuxTiers = lignes(TexteRTF(entier.left(entier.size() * 2 / 3)));
    QVERIFY(deuxTiers.size() >= 5);
    QCOMPARE(deuxTiers.mid(0, 4), lignes(toutes.join(CRLF)).mid(0, 4));
  }

  // ----- files -----
  void fichierAbsentOuVide() {
    QCOMPARE(LireRTF(m_dossier + QStringLiteral("/absent.rtf")), QString());
    // Reading a missing file must not create it.
    QVERIFY(!QFile::exists(m_dossier + QStringLiteral("/absent.rtf")));
    QCOMPARE(LireRTF(ecrire(m_dossier + QStringLiteral("/vide.rtf"), QByteArray())), QString());
  }

  void texteApresDeGrandesImages() {
    // A photo written before the text takes megabytes: the words after it are read.
    QByteArray image = "{\\pict\\jpegblip\\picw100\\pich100 ";
    // The letter "a" is a valid hexadecimal digit, so this passes for picture data. Any of it
    // leaking into the text would add to the two lines expected.
    image += QByteArray(3 * 1024 * 1024, 'a');
    image += "}";
    const QByteArray r = doc(image + "Claire Martin\\par claire.martin@exemple.org\\par");
    const QString texte = LireRTF(ecrire(m_dossier + QStringLiteral("/photo.rtf"), r));
    QCOMPARE(lignes(texte), (QStringList{u"Claire Martin"_qs, u"claire.martin@exemple.org"_qs}));
  }

  void fichierTropGrand() {
    // Past the limit the start is still read, and the error log says the rest was not.
    const QString chemin = m_dossier + QStringLiteral("/enorme.rtf");
    ecrire(chemin, doc("Claire Martin\\par"));
    QFile f(chemin);
    // Growing the file fills it with zero bytes, so the whole document stands at the start and
    // only padding lies past the limit.
    QVERIFY(f.resize(kTailleMaxRTF + 10));
    QVERIFY(LireRTF(chemin).startsWith(u"Claire Martin"_qs));
    const QString log = Systeme::LireFichier(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY2(log.contains(u"enorme.rtf : fichier de %1 octets"_qs.arg(kTailleMaxRTF + 10)),
             qPrintable(log));
  }

  void documentWordSousUnNomRtf_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("doc") << "cv.doc";
    QTest::newRow("docx") << "cv.docx";
  }
  void documentWordSousUnNomRtf() {
    // Users rename files: a Word document named .rtf is read as a Word document.
    QFETCH(QString, fichier);
    const QString copie = m_dossier + QStringLiteral("/cv-renomme.rtf");
    // QFile::copy refuses a target that exists. The second row can use the same name because init
    // gives it a new environment.
    QVERIFY(QFile::copy(fixture(fichier), copie));
    QCOMPARE(LireDocument(copie), texteDe(QStringLiteral("cv-attendu.txt")));
  }

  void octetsAuHasard() {
    // Noise with an RTF header: no crash, no hang, and what comes out is text.
    quint32 graine = 12345;
    auto hasard = [&graine] {
      graine = graine * 1103515245u + 12345u;
      // The high half is used because the low bits of such a generator repeat after a few draws,
      // and the remainders taken below depend on them. The 32-bit overflow above is defined for
      // unsigned numbers.
      return graine >> 16;
    };
    static const char *const morceaux[] = {"{",     "}",   "\\",    "\\'", "\\u", "\\uc",
                                           "\\bin", "\\*", "\\par", "\\f", "\\v", "\\cell",
                                           "-",     "9",   "a",     " "};
    for (int essai = 0; essai < 300; ++essai) {
      QByteArray r = "{\\rtf1 ";
      const int n = int(hasard() % 400);
      // Two draws in three add a piece of RTF syntax, the third any byte, zero included.
      // Neighbouring pieces can join: "\bin" then "9" announces nine raw bytes that may not be
      // there.
      for (int k = 0; k < n; ++k)
        r += hasard() % 3 ? QByteArray(morceaux[hasard() % 16])
                          : QByteArray(1, char(hasard() % 256));
      const QString t = TexteRTF(r);
      // Control characters other than CR, LF and tab must not reach the text, even when the noise
      // holds them as raw bytes.
      for (QChar c : t) QVERIFY(c.unicode() >= 0x20 || c == u'\r' || c == u'\n' || c == u'\t');
    }
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  QString m_dossier;
};

// The guiless main makes a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TstRtf)
#include "tst_rtf.moc"

// The document reader on real files: the same CV in every format, the choice of reader by
// file name, the clean-ups, and each reader's own rules on small made-up documents.
#include <zip.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvanalysis/identite.h"
#include "cvimport/lecturefic.h"
#include "fabriquezip.h"
#include "support/environnement.h"

using namespace ModLectureFic;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The stored text of the CV that each cv.* fixture holds. The file is opened without
// QIODevice::Text, so its CR LF line ends reach the comparisons as they are.
QString attendu() {
  QFile f(Support::fixture(QStringLiteral("documents/cv-attendu.txt")));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// Returns the path so that a call can be nested in the reader under test, and an empty string when
// the file cannot be opened. The file closes on return, which puts its bytes on disk before the
// reader opens it.
QString ecrire(const QString &chemin, const QByteArray &octets) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  f.write(octets);
  return chemin;
}

// The body goes in as raw markup, so it must be well formed and use no prefix but "w:". Parts that
// need more namespaces are built by docxParties.
QByteArray documentXml(const QString &corps) {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                         "wordprocessingml/2006/main\"><w:body>") +
          corps + QStringLiteral("</w:body></w:document>"))
      .toUtf8();
}

// A .docx of at least 3,000 bytes whose body is `corps`.
QString docx(const QString &chemin, const QString &corps,
             const QList<QPair<QString, QByteArray>> &autres = {}) {
  // 3,200 bytes clears the size under which LireDocx gives nothing (see docxTaille). fabriquerZip
  // pads up to that size but fails beyond it, so a much larger body or larger extra entries would
  // make this return an empty path.
  QList<QPair<QString, QByteArray>> e{{QStringLiteral("word/document.xml"), documentXml(corps)}};
  e += autres;
  return fabriquerZip(chemin, e, 3200) ? chemin : QString();
}

// Paragraphs are raw markup here too: rows may embed spans, tabs and links, but an ampersand would
// have to be written as an entity.
QString contenuOdt(const QString &paragraphes) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><office:body>"
             "<office:text>") +
         paragraphes + QStringLiteral("</office:text></office:body></office:document-content>");
}

// Writes each string as one paragraph, its markup unescaped. The archive is not padded: no size is
// given to fabriquerZip, unlike docx().
QString odt(const QString &chemin, const QStringList &paragraphes,
            const QList<QPair<QString, QByteArray>> &autres = {}) {
  QString corps;
  for (const QString &p : paragraphes)
    corps += QStringLiteral("<text:p text:style-name=\"P1\">") + p + QStringLiteral("</text:p>");
  QList<QPair<QString, QByteArray>> e{
      {QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text")},
      {QStringLiteral("content.xml"), contenuOdt(corps).toUtf8()}};
  e += autres;
  return fabriquerZip(chemin, e) ? chemin : QString();
}

// A small RTF in the way Word writes it: one group per run and per paragraph mark.
QByteArray rtf(const QStringList &paragraphes) {
  // toLatin1() turns a character past U+00FF into "?", so callers must escape such characters
  // first, as texteCompose does. The font table, the info group and the starred groups at the end
  // hold words and digits that must not show up in the text read.
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss "
      "Arial;}}{\\info{\\title CV}{\\author A}{\\operator A}{\\version1}}"
      "\\paperw11906\\ftnbj\\aenddoc\\formshade\\fet0\\felnbrelev\\fromtext0\\sectd "
      "\\fs24\\lang1036 ";
  for (const QString &p : paragraphes)
    r += "{\\rtlch\\fcs1 \\af1 \\ltrch\\fcs0 \\f1\\insrsid1 " + p.toLatin1() +
         "}{\\rtlch\\fcs1 \\af1 \\ltrch\\fcs0 \\f1\\insrsid1 \\par }\r\n";
  r += "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 \\par }{\\*\\latentstyles\\lsdstimax267}"
       "{\\*\\datastore 0105}{\\*\\defchp \\fs22}{\\*\\defpap \\ql \\li0\\ri0}}";
  return r;
}

// A first line long enough for the 100-character floor of the reader.
const QString kEntete = QStringLiteral(
    "Curriculum vitae de Jean Dupont, ingénieur logiciel à Lyon, disponible immédiatement "
    "pour une mission");

}  // namespace

// Test class run by Qt Test: a slot named x_data fills the table that x then goes through row by
// row, fetching the columns by name. Each row gets its own environment and folder, so global
// settings such as vIsWordInstalled are set again by each test that depends on them.
class TstLectureFic : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function and again before each row of its table, so files written by one
  // row are not in the folder the next one gets.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_dossier = m_env->nouveauDossier(QStringLiteral("docs"));
  }
  void cleanup() {
    // The windows go first, while the environment they were made in still exists; the reset then
    // destroys that environment.
    Ecrans::DechargerTout();
    m_env.reset();
  }

  // ----- the same CV in every format -----
  void memeCvDansChaqueFormat_data() {
    // modePdf matters to the two PDF rows alone, which read the same file under both modes and
    // must give the same text. The other rows pass 0 as a filler.
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<int>("modePdf");
    QTest::newRow("odt") << "cv.odt" << 0;
    QTest::newRow("sxw") << "cv.sxw" << 0;
    QTest::newRow("docx") << "cv.docx" << 0;
    QTest::newRow("doc octets") << "cv.doc" << 0;
    QTest::newRow("rtf") << "cv.rtf" << 0;
    QTest::newRow("pdf smart") << "cv.pdf" << 0;
    QTest::newRow("pdf original") << "cv.pdf" << 1;
    QTest::newRow("txt") << "cv.txt" << 0;
  }
  void memeCvDansChaqueFormat() {
    QFETCH(QString, fichier);
    QFETCH(int, modePdf);
    // With the flag at 0 the .doc row is read from the file's own content, without LibreOffice.
    principale().vIsWordInstalled = 0;
    principale().AnalModePDF = static_cast<qint16>(modePdf);
    const QString texte = LireDocument(Support::fixture(QStringLiteral("documents/") + fichier));
    // Comparing lists instead of whole strings makes a failure name the first line that differs,
    // and the empty string after the last CR LF still checks the closing line end.
    QCOMPARE(texte.split(CRLF), attendu().split(CRLF));
  }

  // A Word 97 document read without the word processor: its characters as its pieces write
  // them (an en dash, "œ" and "€" in 16-bit pieces, not split into two bytes), a first line
  // that opens on "<" kept, and a mail link's field code left out but its text kept.
  void docPiecesDuDocument() {
    principale().vIsWordInstalled = 0;
    const QString texte = LireDocument(Support::fixture(QStringLiteral("documents/unicode.doc")));
    // Empty lines are left out of the comparison; the four lines and their order are what counts.
    QCOMPARE(texte.split(CRLF, Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("<marc.roy@exemple.fr> – Marc Roy"),
                          QStringLiteral("18 rue Schœlcher – 97200 Fort-de-France"),
                          QStringLiteral("Courriel : marc.roy@exemple.fr"),
                          QStringLiteral("Prétentions : 32 000 €")}));
  }
  // What is no Word 97 document, or a damaged one, gives no text from its pieces: the reading
  // falls back on the bytes without failing.
  void docSansPieces_data() {
    // Each row names a fixture and how much of it to keep; docSansPieces writes that part under a
    // .doc name, so the name alone promises a Word document.
    QTest::addColumn<QString>("source");
    QTest::addColumn<qint64>("taille");  // bytes kept of it, -1 all
    QTest::newRow("classeur sous .doc")
        << QStringLiteral("workbooks/biff8_enregistrements.xls") << qint64(-1);
    QTest::newRow("document tronqué") << QStringLiteral("documents/unicode.doc") << qint64(4096);
    // 600 bytes hold the 512-byte header of a compound file and 88 bytes more, so whatever the
    // header points to further on is gone.
    QTest::newRow("en-tête seul") << QStringLiteral("documents/unicode.doc") << qint64(600);
  }
  void docSansPieces() {
    QFETCH(QString, source);
    QFETCH(qint64, taille);
    QFile f(Support::fixture(source));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray octets = f.readAll();
    // truncate() with a size past the end changes nothing, so a row can ask for more than the file
    // holds without failing.
    if (taille >= 0) octets.truncate(taille);
    const QString chemin = m_dossier + QStringLiteral("/essai.doc");
    QFile sortie(chemin);
    QVERIFY(sortie.open(QIODevice::WriteOnly));
    sortie.write(octets);
    // Closed by hand because the readers open the same path before this function returns; bytes
    // still in the buffer would be missing for them.
    sortie.close();
    // An empty optional means "not readable as pieces", which the caller can tell apart from a
    // document whose text is empty.
    QVERIFY(!TexteDocWord97(chemin).has_value());
    principale().vIsWordInstalled = 0;
    LireDocument(chemin);  // the bytes' reading: no crash, whatever it gives
  }

  // ----- CVs laid out as people lay them out (tests/fixtures/documents/corpus) -----
  void corpus_data() {
    // The lists need not be complete: corpus() lets other lines come between the ones given here.
    // The first entry of each list is stricter, as it must also be the first line of the whole
    // text.
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QStringList>("lignes");  // each a whole line of the text, in this order
    const QStringList experience{
        "EXPÉRIENCE PROFESSIONNELLE",
        "2019 – aujourd'hui : Chargée d'affaires industrielles, Armor Process, Rennes",
        "Suivi de 40 clients grands comptes, chiffrage et négociation des offres",
        "2014 – 2019 : Technico-commerciale, Bretagne Usinage, Vitré",
        "FORMATION",
        "2014 : Master Management des PME, IGR-IAE Rennes",
        "COMPÉTENCES",
        "Négociation, gestion de projet, SAP, Excel avancé",
        "Anglais courant (TOEIC 910), espagnol intermédiaire"};
    // Identity only in the page header: it comes first.
    const QStringList entete = QStringList{"Camille Lefèvre", "8 allée des Tilleuls, 35000 Rennes",
                                           "Tél. 06 45 12 78 90 – camille.lefevre@exemple.fr",
                                           "Chargée d'affaires industrielles"} +
                               experience + QStringList{"Disponible sous préavis de deux mois"};
    // Identity and languages in two text boxes anchored in the first paragraph.
    const QStringList cadres = QStringList{"Curriculum vitae",
                                           "Camille Lefèvre",
                                           "8 allée des Tilleuls, 35000 Rennes",
                                           "camille.lefevre@exemple.fr – 06 45 12 78 90",
                                           "Langues : anglais courant, espagnol",
                                           "Permis B, véhicule personnel",
                                           "Chargée d'affaires industrielles"} +
                               experience;
    // Two columns made of a table: the left cell, then the right one.
    const QStringList colonnes =
        QStringList{
            "Camille Lefèvre", "8 allée des Tilleuls",       "35000 Rennes",
            "06 45 12 78 90",  "camille.lefevre@exemple.fr", "LANGUES",
            "Anglais courant", "Espagnol intermédiaire",     "Chargée d'affaires industrielles"} +
        experience;
    // A form laid out as labels and values: each label must come out on a line of its own, just
    // before the value that belongs to it.
    const QStringList europass{"INFORMATION PERSONNELLE",
                               "Nom(s) / Prénom(s)",
                               "N'GUESSAN Koffi",
                               "Adresse(s)",
                               "14 rue de la Paix, 44000 Nantes",
                               "Téléphone(s)",
                               "02 40 11 22 33",
                               "Courrier électronique",
                               "koffi.nguessan@exemple.fr",
                               "Emploi recherché",
                               "Responsable logistique",
                               "EXPÉRIENCE PROFESSIONNELLE"};
    // Footnotes, then endnotes, after the body.
    const QStringList notes{"Camille Lefèvre",
                            "camille.lefevre@exemple.fr",
                            "FORMATION",
                            "2014 : Master Management des PME",
                            "COMPÉTENCES",
                            "Négociation et gestion de projet",
                            "Diplôme reconnu par l'État au niveau 7",
                            "Références disponibles sur demande"};
    // The .docx and the .odt of one layout share their list, so both readers must put headers,
    // boxes, columns and notes in the same places.
    for (const char *e : {"docx", "odt"}) {
      const QString x = QLatin1String(e);
      QTest::newRow(qPrintable(u"entete."_qs + x)) << u"cv-entete."_qs + x << entete;
      QTest::newRow(qPrintable(u"cadres."_qs + x)) << u"cv-cadres."_qs + x << cadres;
      QTest::newRow(qPrintable(u"colonnes."_qs + x)) << u"cv-colonnes."_qs + x << colonnes;
      QTest::newRow(qPrintable(u"europass."_qs + x)) << u"cv-europass."_qs + x << europass;
      QTest::newRow(qPrintable(u"notes."_qs + x)) << u"cv-notes."_qs + x << notes;
    }
    // Accented capitals and the signs "›", "#" and "§" must come through the clean-ups unchanged,
    // and "EMBEDDED" must not be taken for an EMBED field code.
    QTest::newRow("majuscules.docx")
        << "majuscules.docx"
        << QStringList{"Camille Lefèvre",
                       "À PROPOS",
                       "Ingénieure systèmes embarqués, EMBEDDED SYSTEMS ENGINEER",
                       "COMPÉTENCES",
                       "› Langages C#, C++ et Python",
                       "› Outils : Git, Jenkins, Yocto §2",
                       "ÉCOLE D'ÉTÉ ÉLECTRONIQUE",
                       "Été 2015 : École d'été de Grenoble, Œuvre collective"};
  }
  // Checks each expected line three ways: it is there, it comes after the one before it, and it
  // occurs once.
  void corpus() {
    QFETCH(QString, fichier);
    QFETCH(QStringList, lignes);
    // The same text whether the word processor is installed or not: read in this process.
    for (const qint16 drapeau : {0, 1}) {
      // vIsWordInstalled is a qint16 flag, and the loop variable has the same type so that both
      // values are assigned without narrowing.
      principale().vIsWordInstalled = drapeau;
      const QString texte = LireDocument(Support::fixture(u"documents/corpus/"_qs + fichier));
      const QStringList lues = texte.split(CRLF);
      // Starting at -1 lets one test cover two faults: a first line at index 0 passes because 0 >
      // -1, while a missing line gives -1, which is above no earlier index. A line found at 2
      // after one found at 3 fails in the same way.
      qsizetype avant = -1;
      for (const QString &l : lignes) {
        const qsizetype ici = lues.indexOf(l);
        QVERIFY2(ici > avant,
                 qPrintable(u"« "_qs + l + u" » absente ou déplacée dans :\n"_qs + texte));
        // Catches text read twice, for instance a text box stored once as a drawing and once more
        // as its fallback copy.
        QVERIFY2(lues.count(l) == 1, qPrintable(u"« "_qs + l + u" » lue deux fois"_qs));
        avant = ici;
      }
      // Order alone would accept stray text ahead of the CV, such as a header that does not belong
      // there; this refuses it.
      QCOMPARE(lues.first(), lignes.first());
    }
  }

  // The identity that sits in the page header, a text box or the left column reaches the
  // CV analysis.
  void identiteHorsDuCorps_data() {
    // Three layouts in two formats, six rows, all describing the same person, so one set of
    // expected values serves them all.
    QTest::addColumn<QString>("fichier");
    for (const char *n : {"cv-entete", "cv-cadres", "cv-colonnes"})
      for (const char *e : {".docx", ".odt"}) {
        const QString f = QLatin1String(n) + QLatin1String(e);
        QTest::newRow(qPrintable(f)) << f;
      }
  }
  // Runs the reader and the analysis together: a line lost, or moved far from its neighbours,
  // shows up here as an empty or wrong field. The surname and the town are compared in lower case,
  // so their capitals are left free, while the first name must be exact.
  void identiteHorsDuCorps() {
    QFETCH(QString, fichier);
    principale().vIsWordInstalled = 0;
    const ModTamsrow::IdentiteCV id = ModTamsrow::AnalyserIdentite(
        LireDocument(Support::fixture(u"documents/corpus/"_qs + fichier)));
    QCOMPARE(id.Nom.toLower(), QStringLiteral("lefèvre"));
    QCOMPARE(id.Prenom, QStringLiteral("Camille"));
    QCOMPARE(id.CP, QStringLiteral("35000"));
    QCOMPARE(id.Ville.toLower(), QStringLiteral("rennes"));
    QCOMPARE(id.Email, QStringLiteral("camille.lefevre@exemple.fr"));
    QVERIFY(id.Mobile.contains(QStringLiteral("06 45 12 78 90")));
  }

  // ----- reader chosen by the last four characters of the name -----
  void lecteurSelonLeNom_data() {
    // "photo.jpeg" is there for its last four characters, "jpeg", which hold no dot, and "cv" for
    // a name shorter than four characters. The two .txt rows show that case does not matter.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("lu");
    QTest::newRow("photo.jpeg") << "photo.jpeg" << false;
    QTest::newRow("scan.PNG") << "scan.PNG" << false;
    QTest::newRow("image.jpg") << "image.jpg" << false;
    QTest::newRow("notes.xls") << "notes.xls" << false;
    QTest::newRow("sans extension") << "cv" << false;
    QTest::newRow("CV.TXT") << "CV.TXT" << true;
    QTest::newRow("cv.txt") << "cv.txt" << true;
  }
  // The content is the full CV each time, well formed and long enough, so an empty result can come
  // from the name alone.
  void lecteurSelonLeNom() {
    QFETCH(QString, nom);
    QFETCH(bool, lu);
    // Plain text under every name: only a name the reader knows gets it read.
    const QString chemin = ecrire(m_dossier + u'/' + nom, attendu().toUtf8());
    QCOMPARE(LireDocument(chemin).isEmpty(), !lu);
  }

  void docxSelonLeDrapeau() {
    // Without the word processor, a .docx goes to the in-process reader.
    principale().vIsWordInstalled = 0;
    QCOMPARE(LireDocument(Support::fixture(QStringLiteral("documents/cv.docx"))), attendu());
  }

  // A reading that fails must come back as an empty string from LireDocument, whatever the reader
  // behind it does.
  void fichierAbsentOuIllisible() {
    QCOMPARE(LireDocument(m_dossier + QStringLiteral("/absent.pdf")), QString());
    QCOMPARE(LireDocument(m_dossier + QStringLiteral("/absent.rtf")), QString());
    QCOMPARE(LireDocument(m_dossier + QStringLiteral("/absent.docx")), QString());
    QCOMPARE(LireDocument(m_dossier + QStringLiteral("/absent.odt")), QString());
    QCOMPARE(LireDocument(m_dossier + QStringLiteral("/absent.txt")), QString());
    // Garbage under a known name gives nothing, and nothing breaks.
    QByteArray bruit(5000, '\0');
    // Repeatable noise: 7919 is 138 modulo 251, so the bytes start 0, 138, 25 and go through 251
    // different values before they repeat. The start matches no PDF, zip or RTF signature.
    for (int i = 0; i < bruit.size(); ++i) bruit[i] = static_cast<char>((i * 7919) % 251);
    for (const char *nom : {"b.pdf", "b.docx", "b.odt", "b.sxw", "b.rtf"})
      QCOMPARE(LireDocument(ecrire(m_dossier + u'/' + QLatin1String(nom), bruit)), QString());
    const QString illisible = ecrire(m_dossier + QStringLiteral("/ferme.rtf"), rtf({kEntete}));
    // An empty set of permissions takes reading away from the owner too. The next line tests the
    // effect instead of trusting it, since root can still open the file.
    QFile::setPermissions(illisible, QFileDevice::Permissions());
    if (!QFile(illisible).open(QIODevice::ReadOnly)) {  // not when the tests run as root
      // LireRTF throws on a file it cannot open, and LireDocument turns that into an empty text.
      // Code that calls LireRTF directly has to handle the exception itself.
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, LireRTF(illisible));
      QCOMPARE(LireDocument(illisible), QString());
    }
  }

  // ----- the 100-character floor and text files -----
  void seuilCentCaracteres() {
    // The limit counts the text without the line end the reader adds: 99 characters would make 101
    // with CR LF and are still refused, while 100 pass and come back as 102.
    const QString t99(99, u'a'), t100(100, u'a');
    QCOMPARE(LireDocument(ecrire(m_dossier + QStringLiteral("/a.txt"), t99.toUtf8())), QString());
    QCOMPARE(LireDocument(ecrire(m_dossier + QStringLiteral("/b.txt"), t100.toUtf8())),
             t100 + CRLF);
  }

  // Line feed, carriage return and the pair all come out as CR LF. A last line that already ends
  // gets no second end, and one without an end receives it.
  void finsDeLigneTexte() {
    const QString lf = kEntete + QStringLiteral("\nDeuxième ligne\nTroisième ligne\n");
    QCOMPARE(LireDocument(ecrire(m_dossier + QStringLiteral("/lf.txt"), lf.toUtf8())),
             kEntete + CRLF + QStringLiteral("Deuxième ligne\r\nTroisième ligne\r\n"));
    // Mixed line ends: every kind ends a line.
    const QString mixte = kEntete + QStringLiteral("\r\nDeuxième ligne\nSuite\rFin du texte");
    QCOMPARE(LireDocument(ecrire(m_dossier + QStringLiteral("/mixte.txt"), mixte.toUtf8())),
             kEntete + CRLF + QStringLiteral("Deuxième ligne\r\nSuite\r\nFin du texte\r\n"));
    // Windows-1252 text is read as such.
    QByteArray ansi = kEntete.toUtf8() + "\r\nEcole d'ing\xe9nieur \xe0 Lyon\r\n";
    // The first line is UTF-8 and the second holds the single bytes 0xE9 and 0xE0, yet "é" and "à"
    // come out right in both: one file may mix the two encodings.
    QCOMPARE(LireDocument(ecrire(m_dossier + QStringLiteral("/ansi.txt"), ansi)),
             kEntete + CRLF + QStringLiteral("Ecole d'ingénieur à Lyon\r\n"));
  }

  // Every reader gives its text in composed Unicode: accents that a document writes as
  // combining marks join their letters before the reader's clean-ups.
  void texteCompose_data() {
    QTest::addColumn<QString>("extension");
    for (const char *e : {"txt", "docx", "odt", "rtf"}) QTest::newRow(e) << QString::fromLatin1(e);
  }
  // Writes the same three lines in decomposed form through each format, then expects them
  // composed. "É" is stored as "E" followed by U+0301.
  void texteCompose() {
    QFETCH(QString, extension);
    const QStringList lignes = {kEntete, QStringLiteral("Hélène FERRIÈRE, née le 14 février 1987"),
                                QStringLiteral("88000 Épinal, Besançon, Noël")};
    QStringList decomposees;
    for (const QString &l : lignes) decomposees << l.normalized(QString::NormalizationForm_D);
    // Makes sure the input really is decomposed; otherwise the test would pass without checking
    // anything.
    QVERIFY(decomposees.at(2) != lignes.at(2));
    const QString chemin = m_dossier + QStringLiteral("/decompose.") + extension;
    if (extension == u"txt") {
      QVERIFY(!ecrire(chemin, decomposees.join(u'\n').toUtf8()).isEmpty());
    } else if (extension == u"docx") {
      QString corps;
      for (const QString &l : decomposees)
        corps += QStringLiteral("<w:p><w:r><w:t>") + l + QStringLiteral("</w:t></w:r></w:p>");
      // These lines hold no "<" or "&", so they can go into the markup as they are.
      QVERIFY(!docx(chemin, corps).isEmpty());
    } else if (extension == u"odt") {
      QVERIFY(!odt(chemin, decomposees).isEmpty());
    } else {
      // Each character past ASCII as the RTF writes it: "\u769?".
      QStringList echappees;
      for (const QString &l : decomposees) {
        QString e;
        for (const QChar c : l)
          e += c.unicode() < 0x80 ? QString(c) : QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        echappees << e;
      }
      QVERIFY(!ecrire(chemin, rtf(echappees)).isEmpty());
    }
    const QString texte = LireDocument(chemin);
    // Composing the text again must change nothing, which covers the whole text and not just the
    // three lines looked for below.
    QCOMPARE(texte, texte.normalized(QString::NormalizationForm_C));
    // contains() leaves each reader free to arrange its line ends; the words and their accents are
    // what is compared.
    for (const QString &l : lignes) QVERIFY2(texte.contains(l), qPrintable(texte));
  }

  // ----- line clean-up -----
  void nettoyageDesLignes_data() {
    // Each row starts with kEntete, or holds it in its first line, so that the text passes the
    // 100-character limit and the row shows the effect of the clean-up alone.
    QTest::addColumn<QStringList>("entree");
    QTest::addColumn<QStringList>("sortie");
    QTest::newRow("page") << QStringList{kEntete, QStringLiteral("Page 2 / 3"),
                                         QStringLiteral("Suite du texte")}
                          << QStringList{kEntete, QStringLiteral("Suite du texte")};
    // The word is found in capitals and at the end of the line as well, and the whole line goes,
    // not just the word.
    QTest::newRow("page en fin") << QStringList{kEntete, QStringLiteral("Fin de la PAGE")}
                                 << QStringList{kEntete};
    // The first line is exempt: dropping it here would take the CV's title along with the page
    // number.
    QTest::newRow("page premiere ligne")
        << QStringList{QStringLiteral("Page 1 / 3 ") + kEntete, QStringLiteral("Suite")}
        << QStringList{QStringLiteral("Page 1 / 3 ") + kEntete, QStringLiteral("Suite")};
    // "Pagination" has "pagi" and not "page", so the line stays.
    QTest::newRow("pagination") << QStringList{kEntete, QStringLiteral("Pagination des CV")}
                                << QStringList{kEntete, QStringLiteral("Pagination des CV")};
    // The question mark at the start of the line goes and the rest of the line is kept.
    QTest::newRow("point d'interrogation")
        << QStringList{kEntete, QStringLiteral("?Chef de projet")}
        << QStringList{kEntete, QStringLiteral("Chef de projet")};
    // A line that ends on a linking word is joined, with one blank, to a next line that starts in
    // lower case. The rows further down show that a capital or a digit prevents it.
    QTest::newRow("jonction de") << QStringList{kEntete, QStringLiteral("Responsable de"),
                                                QStringLiteral("projets informatiques")}
                                 << QStringList{
                                        kEntete,
                                        QStringLiteral("Responsable de projets informatiques")};
    // "é" counts as lower case for this join, not just the letters a to z.
    QTest::newRow("jonction accent")
        << QStringList{kEntete, QStringLiteral("Travail en équipe et"),
                       QStringLiteral("écoute des clients")}
        << QStringList{kEntete, QStringLiteral("Travail en équipe et écoute des clients")};
    QTest::newRow("jonction avec")
        << QStringList{kEntete, QStringLiteral("Travail avec"), QStringLiteral("les clients")}
        << QStringList{kEntete, QStringLiteral("Travail avec les clients")};
    // A capital may open a new heading, so the line stays apart even after "de". LireODT decides
    // otherwise on its own lines: see "mot de liaison" in odtLignes_data.
    QTest::newRow("majuscule") << QStringList{kEntete, QStringLiteral("Responsable de"),
                                              QStringLiteral("Projets")}
                               << QStringList{kEntete, QStringLiteral("Responsable de"),
                                              QStringLiteral("Projets")};
    QTest::newRow("chiffre") << QStringList{kEntete, QStringLiteral("Responsable de"),
                                            QStringLiteral("3 projets")}
                             << QStringList{kEntete, QStringLiteral("Responsable de"),
                                            QStringLiteral("3 projets")};
    // The length is measured without the blanks around the text: " a " has three characters but
    // counts as one and goes, as does "ab" with two, while "abc" with three stays.
    QTest::newRow("lignes courtes")
        << QStringList{kEntete, QStringLiteral("ab"), QStringLiteral(" a "), QStringLiteral("   "),
                       QStringLiteral("abc")}
        << QStringList{kEntete, QStringLiteral("abc")};
    // Blanks are ignored for that measure alone; a line that is kept keeps its own.
    QTest::newRow("blancs gardes") << QStringList{kEntete, QStringLiteral(" Texte ")}
                                   << QStringList{kEntete, QStringLiteral(" Texte ")};
    // Once a line carries the European Union mark, the form's "INFORMATION PERSONNELLE" label is
    // cut from the start of its line and the "Curriculum vitae" line is dropped. kEntete opens on
    // the same two words but comes before the mark, and stays.
    QTest::newRow("union europeenne")
        << QStringList{kEntete, QStringLiteral("© Union européenne"),
                       QStringLiteral("INFORMATION PERSONNELLE Jean Dupont"),
                       QStringLiteral("  Curriculum vitae"), QStringLiteral("Fin")}
        << QStringList{kEntete, QStringLiteral("© Union européenne"), QStringLiteral("Jean Dupont"),
                       QStringLiteral("Fin")};
    // The counterpart: without that mark the label is ordinary text and is not touched.
    QTest::newRow("sans union europeenne")
        << QStringList{kEntete, QStringLiteral("INFORMATION PERSONNELLE Jean Dupont")}
        << QStringList{kEntete, QStringLiteral("INFORMATION PERSONNELLE Jean Dupont")};
  }
  void nettoyageDesLignes() {
    QFETCH(QStringList, entree);
    QFETCH(QStringList, sortie);
    const QString chemin =
        ecrire(m_dossier + QStringLiteral("/l.txt"), (entree.join(CRLF) + CRLF).toUtf8());
    QCOMPARE(LireDocument(chemin), sortie.join(CRLF) + CRLF);
  }

  // Strings in and out of NettoyerCaracteres, called directly, so neither the length limit nor the
  // line rules apply and the rows can be short.
  void nettoyerCaracteres_data() {
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("sortie");
    QTest::newRow("&&") << "Recherche && Développement"
                        << "Recherche ...... Développement";
    // The two signs are replaced together with the blank between them, so "& &" gives the same six
    // dots as "&&".
    QTest::newRow("& &") << "R& &D"
                         << "R......D";
    // The bar takes the blanks around it along and leaves a single one.
    QTest::newRow("barre entre blancs") << "Lyon | Paris"
                                        << "Lyon Paris";
    // The blanks around "|-" have to go as well, or the word would stay cut in three.
    QTest::newRow("barre tiret") << "aujourd |- hui"
                                 << "aujourd'hui";
    QTest::newRow("quatre blancs") << "a    b"
                                   << "a b";
    // Nine blanks leave two and not one: long runs get shorter, but the method does not promise
    // single blanks.
    QTest::newRow("neuf blancs") << "a         b"
                                 << "a  b";
    // A real "œ" is kept as it is, while "S" followed by the control character U+0001 becomes
    // "oe".
    QTest::newRow("oe") << QStringLiteral("c\u0153ur S\u0001uvre")
                        << QStringLiteral("c\u0153ur oeuvre");
    QTest::newRow("puce symbole") << QStringLiteral("\u2022\u00F0Java") << "Java";
    // The arrow U+2192 is E2 86 92 in UTF-8; read as Windows-1252, those bytes give the three
    // characters of this input.
    QTest::newRow("fleche utf8") << QStringLiteral("A\u00E2\u2020\u2019B") << "A-B";
    // E2 80 9C, the opening quotation mark U+201C, misread in the same way; here it is removed
    // instead of replaced.
    QTest::newRow("guillemet utf8") << QStringLiteral("\u00E2\u20AC\u0153Bonjour") << "Bonjour";
    // 0x13 and 0x14 are the low bytes of U+2013 and U+2014, the en and em dashes, so both become a
    // hyphen.
    QTest::newRow("controle") << QStringLiteral("2010\u00132012\u0014x") << "2010-2012-x";
    // FF FE is the little-endian UTF-16 byte order mark, seen here as two letters.
    QTest::newRow("bom") << QStringLiteral("\u00FF\u00FETexte") << "Texte";
    // The pair stands for a line end, and the blanks on both sides go with it so that neither line
    // starts or ends on one.
    QTest::newRow("retour") << QStringLiteral("Un y\u00F2 Deux") << "Un\r\nDeux";
    QTest::newRow("D majuscule barre") << QStringLiteral("\u00D0Java") << "- Java";
    // Text with nothing to repair must come back identical.
    QTest::newRow("rien") << "Texte ordinaire, sans rien."
                          << "Texte ordinaire, sans rien.";
  }
  void nettoyerCaracteres() {
    QFETCH(QString, entree);
    QFETCH(QString, sortie);
    QCOMPARE(NettoyerCaracteres(entree), sortie);
  }

  // No x.png is written first, so a path to a file that does not exist must give an empty text and
  // no error.
  void imageSansTexte() { QCOMPARE(LireImage(m_dossier + QStringLiteral("/x.png")), QString()); }

  // ----- the import assistant is told -----
  void assistantInforme() {
    // Registers a minimal window under the assistant's name. The reader reaches it through Ecrans
    // and finds the label by its object name, so both names must match exactly.
    Ecrans::Enregistrer(QStringLiteral("FormAssistImport"), [] {
      auto *w = new QWidget;
      w->setObjectName(QStringLiteral("FormAssistImport"));
      auto *l = new QLabel(QStringLiteral("Prêt"), w);
      l->setObjectName(QStringLiteral("Label1"));
      return w;
    });
    QWidget *w = Ecrans::Obtenir(QStringLiteral("FormAssistImport"));
    // Looked up once and kept: the label belongs to the window, which lives until cleanup()
    // unloads the screens.
    auto *label = w->findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(label);
    LireDocument(Support::fixture(QStringLiteral("documents/cv.txt")));
    QCOMPARE(label->text(), QStringLiteral("Prêt"));  // hidden: left alone
    // Being registered and created is not enough; the message depends on the window being visible.
    // The text read is checked again to show that telling the assistant does not change it.
    w->show();
    QCOMPARE(LireDocument(Support::fixture(QStringLiteral("documents/cv.txt"))), attendu());
    QCOMPARE(label->text(), QStringLiteral("Lecture fichier"));
  }

  // ----- .docx -----
  void docxTaille() {
    // The same document padded to two sizes one byte apart. The padding is an archive comment, so
    // the content is identical and the file size alone makes the difference.
    const QString corps =
        QStringLiteral("<w:p><w:r><w:t>") + kEntete + QStringLiteral("</w:t></w:r></w:p>");
    const QList<QPair<QString, QByteArray>> e{
        {QStringLiteral("word/document.xml"), documentXml(corps)}};
    const QString petit = m_dossier + QStringLiteral("/petit.docx");
    const QString juste = m_dossier + QStringLiteral("/juste.docx");
    QVERIFY(fabriquerZip(petit, e, 2999));
    QVERIFY(fabriquerZip(juste, e, 3000));
    // Checks the sizes themselves first, since the two results below mean nothing if the padding
    // missed its target.
    QCOMPARE(QFileInfo(petit).size(), 2999);
    QCOMPARE(QFileInfo(juste).size(), 3000);
    QCOMPARE(LireDocx(petit), QString());
    // LireDocx called directly gives the paragraph without a closing line end.
    QCOMPARE(LireDocx(juste), kEntete);
  }

  // Bodies for documentXml, each with one detail of how runs become text.
  void docxRuns_data() {
    QTest::addColumn<QString>("corps");
    QTest::addColumn<QString>("texte");
    QTest::newRow("runs colles")
        << "<w:p><w:r><w:t>Bonjour</w:t></w:r><w:r><w:t>le monde</w:t></w:r></w:p>"
        << "Bonjourle monde";
    // A tab ends the line, as a break does: CVs often put a label and its value on either side of
    // one.
    QTest::newRow("tabulation")
        << "<w:p><w:r><w:t>Bonjour</w:t></w:r><w:r><w:tab/><w:t>le monde</w:t></w:r></w:p>"
        << "Bonjour\r\nle monde";
    QTest::newRow("saut") << "<w:p><w:r><w:t>Bonjour</w:t><w:br/><w:t>le monde</w:t></w:r></w:p>"
                          << "Bonjour\r\nle monde";
    // The blank at the end of a run belongs to the text; losing it would glue "Bonjour" to "le".
    QTest::newRow("preserve")
        << "<w:p><w:r><w:t xml:space=\"preserve\">Bonjour </w:t></w:r><w:r><w:t>le "
           "monde</w:t></w:r></w:p>"
        << "Bonjour le monde";
    // Empty paragraphs add no lines. The <w:tab> in the paragraph properties defines a tab stop
    // and is no tab in the text, so it must not break the line.
    QTest::newRow("paragraphes vides")
        << "<w:p><w:r><w:t>Un</w:t></w:r></w:p><w:p/><w:p></w:p><w:p><w:pPr><w:tabs><w:tab "
           "w:val=\"left\" "
           "w:pos=\"10\"/></w:tabs></w:pPr></w:p><w:p><w:r><w:t>Deux</w:t></w:r></w:p>"
        << "Un\r\nDeux";
    QTest::newRow("apostrophe") << "<w:p><w:r><w:t>L&apos;équipe &amp; moi</w:t></w:r></w:p>"
                                << "L'équipe & moi";
    QTest::newRow("espace insecable")
        << QStringLiteral("<w:p><w:r><w:t>\u00A0Texte\u00A0 \u00A0fin</w:t></w:r></w:p>")
        << "Texte  fin";
    // A text element with an attribute other than xml:space is passed over, while the plain one
    // beside it in the same run is read.
    QTest::newRow("attribut autre")
        << "<w:p><w:r><w:t w:x=\"1\">Cache</w:t><w:t>Vu</w:t></w:r></w:p>"
        << "Vu";
  }
  // docx() gives an empty path when the archive cannot be built; the comparison with the expected
  // text then fails.
  void docxRuns() {
    QFETCH(QString, corps);
    QFETCH(QString, texte);
    QCOMPARE(LireDocx(docx(m_dossier + QStringLiteral("/r.docx"), corps)), texte);
  }

  // Parts of a .docx: which headers, footers and notes are read, and in which order.
  void docxParties_data() {
    // Each row changes the body, the section properties or the settings. docxParties adds the same
    // headers, footer and notes around them, so the expected texts differ by what the row switches
    // on.
    QTest::addColumn<QString>("corps");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("reglages");  // what the settings part holds
    QTest::addColumn<QString>("texte");
    const QString p = QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>");
    // All four references are present in most rows, so a header appearing in the text depends on
    // the flags and not on whether it is referenced. The ids must match those docxParties writes
    // in the relationships.
    const QString refs = QStringLiteral(
        "<w:headerReference w:type=\"default\" r:id=\"rH1\"/>"
        "<w:headerReference w:type=\"first\" r:id=\"rH2\"/>"
        "<w:headerReference w:type=\"even\" r:id=\"rH3\"/>"
        "<w:footerReference w:type=\"default\" r:id=\"rF1\"/>");
    // Without the title page and even page flags, the first-page and even-page headers are
    // referenced but not shown, so they are not read. The footer comes after the body, then the
    // footnotes, then the endnotes.
    QTest::newRow("entete, pied, notes")
        << p.arg("Corps") << refs << QString() << "Entête\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
    // The first-page header comes ahead of the default one, in the order the pages would show
    // them.
    QTest::newRow("page de titre")
        << p.arg("Corps") << refs + "<w:titlePg/>" << QString()
        << "Première page\r\nEntête\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
    // The element is present but its value turns it off, so testing for its presence alone would
    // give the wrong text.
    QTest::newRow("page de titre annulee")
        << p.arg("Corps") << refs + "<w:titlePg w:val=\"0\"/>" << QString()
        << "Entête\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
    // This flag sits in the settings part and not in the section; the even-page header follows the
    // default one.
    QTest::newRow("pages paires")
        << p.arg("Corps") << refs << "<w:evenAndOddHeaders/>"
        << "Entête\r\nPages paires\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
    QTest::newRow("pages paires annulees")
        << p.arg("Corps") << refs << "<w:evenAndOddHeaders w:val=\"false\"/>"
        << "Entête\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
    // The settings' flag read under whatever prefix the part gives the namespace.
    QTest::newRow("pages paires annulees, autre prefixe")
        << p.arg("Corps") << refs
        << "<x:evenAndOddHeaders xmlns:x=\"http://schemas.openxmlformats.org/"
           "wordprocessingml/2006/main\" x:val=\"0\"/>"
        << "Entête\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
    // A section without references of its own shows those of the section before it.
    QTest::newRow("heritage")
        << "<w:p><w:pPr><w:sectPr>" + refs + "</w:sectPr></w:pPr><w:r><w:t>Un</w:t></w:r></w:p>" +
               p.arg("Deux")
        << "<w:titlePg/>" << QString()
        << "Première page\r\nEntête\r\nUn\r\nDeux\r\nPied\r\nNote\r\nNote de fin";
    // A text box after the paragraph that anchors it; the fallback copy is not read again.
    const QString boite = QStringLiteral(
        "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wps:txbx>"
        "<w:txbxContent><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
        "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:textbox><w:txbxContent><w:p><w:r>"
        "<w:t>%1</w:t></w:r></w:p></w:txbxContent></v:textbox></w:pict></mc:Fallback>"
        "</mc:AlternateContent></w:r>");
    // The paragraph is cut in two by its box, yet "Avant après" stays on one line and the box's
    // text follows it.
    QTest::newRow("boite")
        << "<w:p><w:r><w:t>Avant </w:t></w:r>" + boite.arg("Dans la boîte") +
               "<w:r><w:t>après</w:t></w:r></w:p>" + p.arg("Suite")
        << refs << QString()
        << "Entête\r\nAvant après\r\nDans la boîte\r\nSuite\r\nPied\r\nNote\r\nNote de fin";
    // The box stays with the cell that holds it: its text comes before the next cell's and not
    // after the table.
    QTest::newRow("boite dans une cellule")
        << "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Gauche</w:t></w:r>" + boite.arg("Boîte") +
               "</w:p></w:tc><w:tc>" + p.arg("Droite") + "</w:tc></w:tr></w:tbl>"
        << refs << QString()
        << "Entête\r\nGauche\r\nBoîte\r\nDroite\r\nPied\r\nNote\r\nNote de fin";
    // The argument closes the run and text elements opened by the template, inserts a second box,
    // and opens a new pair for the template to close. The template uses %1 twice, so the fallback
    // copy holds the inner box too, and reading it would double both lines.
    QTest::newRow("boite dans une boite")
        << "<w:p>" + boite.arg("Externe</w:t></w:r>" + boite.arg("Interne") + "<w:r><w:t>") +
               "</w:p>" + p.arg("Fin")
        << refs << QString()
        << "Entête\r\nExterne\r\nInterne\r\nFin\r\nPied\r\nNote\r\nNote de fin";
    // Deleted and moved-away text is not on the page.
    QTest::newRow("supprime")
        << "<w:p><w:r><w:t>Garde</w:t></w:r><w:del><w:r><w:delText>Ôté</w:delText></w:r>"
           "</w:del><w:moveFrom><w:r><w:t>Déplacé</w:t></w:r></w:moveFrom><w:ins><w:r>"
           "<w:t>Ajout</w:t></w:r></w:ins></w:p>"
        << refs << QString() << "Entête\r\nGardeAjout\r\nPied\r\nNote\r\nNote de fin";
    // Without section properties, every header and footer the relationships name, in their
    // order.
    QTest::newRow("sans section")
        << p.arg("Corps") << QString() << QString()
        << "Entête\r\nPremière page\r\nPages paires\r\nCorps\r\nPied\r\nNote\r\nNote de fin";
  }
  // Builds a complete package from the row and reads it. Only the document and settings parts
  // vary; the others are fixed.
  void docxParties() {
    QFETCH(QString, corps);
    QFETCH(QString, section);
    QFETCH(QString, reglages);
    QFETCH(QString, texte);
    const QString ns = QStringLiteral(
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
        "xmlns:v=\"urn:schemas-microsoft-com:vml\"");
    // The three values go into one arg() call, which replaces them in a single pass: a "%"
    // followed by a digit inside the content is not taken for a place to fill.
    auto partie = [&](const char *racine, const QString &contenu) {
      return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:%1 %2>%3</w:%1>")
                  .arg(QLatin1String(racine), ns, contenu))
          .toUtf8();
    };
    auto para = [](const char *t) {
      return QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString::fromUtf8(t));
    };
    // An empty section writes no sectPr at all, which the "sans section" row needs; an empty
    // sectPr would be a section without references.
    const QString sect =
        section.isEmpty() ? QString() : u"<w:sectPr>"_qs + section + u"</w:sectPr>"_qs;
    const QString rel = QStringLiteral(
        "<Relationship Id=\"%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/%2\" Target=\"%3\"/>");
    // The order of the entries matters to the "sans section" row, which expects the headers as
    // listed here. The third target is absolute, from the root of the package, while the others
    // are relative to word/; both kinds must be found.
    const QByteArray rels =
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas."
         u"openxmlformats.org/package/2006/relationships\">"_qs +
         rel.arg("rH1", "header", "header1.xml") + rel.arg("rH2", "header", "header2.xml") +
         rel.arg("rH3", "header", "/word/header3.xml") + rel.arg("rF1", "footer", "footer1.xml") +
         rel.arg("rN", "footnotes", "footnotes.xml") + rel.arg("rE", "endnotes", "endnotes.xml") +
         rel.arg("rS", "settings", "settings.xml") + u"</Relationships>"_qs)
            .toUtf8();
    const QString chemin = m_dossier + QStringLiteral("/parties.docx");
    // The separator footnote holds a line and no text, and must add nothing before "Note". The
    // archive is padded to exactly 6,000 bytes, so the parts together have to stay under that.
    QVERIFY(fabriquerZip(
        chemin,
        {{u"word/document.xml"_qs,
          partie("document", u"<w:body>"_qs + corps + sect + u"</w:body>"_qs)},
         {u"word/_rels/document.xml.rels"_qs, rels},
         {u"word/header1.xml"_qs, partie("hdr", para("Entête"))},
         {u"word/header2.xml"_qs, partie("hdr", para("Première page"))},
         {u"word/header3.xml"_qs, partie("hdr", para("Pages paires"))},
         {u"word/footer1.xml"_qs, partie("ftr", para("Pied"))},
         {u"word/footnotes.xml"_qs,
          partie("footnotes",
                 u"<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r>"
                 u"<w:separator/></w:r></w:p></w:footnote><w:footnote w:id=\"1\">"_qs +
                     para("Note") + u"</w:footnote>"_qs)},
         {u"word/endnotes.xml"_qs,
          partie("endnotes",
                 u"<w:endnote w:id=\"1\">"_qs + para("Note de fin") + u"</w:endnote>"_qs)},
         {u"word/settings.xml"_qs, partie("settings", reglages)}},
        6000));
    QCOMPARE(LireDocx(chemin), texte);
  }

  // Documents written by Word (tests/fixtures/documents/word): the headers and footers its
  // settings show, in their order, each once.
  void docxWord_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("texte");
    // The second section inherits the first one's headers and shows its first-page header.
    QTest::newRow("premiere page")
        << "sct-first-page-hdrftr.docx"
        << "First Page Header (section 2)\r\nDefault (odd, primary) Header\r\nFirst page.\r\n"
           "Second (even) page.\r\nThird (odd) page.\r\nPage 4, First Page of second "
           "section.\r\nPage 6, Third page of section 2.";
    QTest::newRow("pages paires")
        << "doc-odd-even-hdrs.docx"
        << "Odd page header.\r\nEven page header.\r\nFirst Page.\r\nSecond Page.";
    // The second section shows the first one's header by inheritance, but the text holds it once,
    // and the footer once after both bodies.
    QTest::newRow("deux sections")
        << "hdr-header-footer.docx"
        << "Header for section-1\r\nsection with header\r\nsection without header of its "
           "own.\r\nFooter for section 1";
  }
  void docxWord() {
    QFETCH(QString, fichier);
    QFETCH(QString, texte);
    QCOMPARE(LireDocx(Support::fixture(u"documents/word/"_qs + fichier)), texte);
  }

  // The word-processing namespace under another prefix, or as the default one.
  void docxPrefixe_data() {
    // The prefix is given with its colon so that it can be put straight in front of each element
    // name; the empty one stands for a default namespace.
    QTest::addColumn<QString>("prefixe");
    QTest::newRow("w") << "w:";
    QTest::newRow("autre") << "ns0:";
    QTest::newRow("defaut") << "";
  }
  void docxPrefixe() {
    QFETCH(QString, prefixe);
    // Drops the colon for the declaration: "ns0:" gives xmlns:ns0, and the empty prefix gives
    // plain xmlns.
    const QString decl = prefixe.isEmpty() ? u"xmlns"_qs : u"xmlns:"_qs + prefixe.chopped(1);
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\"?><%1document %2=\"http://schemas.openxmlformats.org/"
            "wordprocessingml/2006/main\"><%1body><%1p><%1r><%1t>Bonjour</%1t><%1tab/><%1t>le "
            "monde</%1t></%1r></%1p><%1p><%1r><%1t>Suite</%1t></%1r></%1p></%1body></%1document>")
            .arg(prefixe, decl);
    const QString chemin = m_dossier + QStringLiteral("/prefixe.docx");
    QVERIFY(fabriquerZip(chemin, {{u"word/document.xml"_qs, xml.toUtf8()}}, 3200));
    QCOMPARE(LireDocx(chemin), QStringLiteral("Bonjour\r\nle monde\r\nSuite"));
  }

  // Reads a .docx with pictures and then one without, to check where the pictures are written and
  // that they do not outlive their document.
  void docxImages() {
    const QString corps = QStringLiteral("<w:p><w:r><w:t>Photo</w:t></w:r></w:p>");
    docx(m_dossier + QStringLiteral("/photo.docx"), corps,
         {{QStringLiteral("word/media/image1.png"), QByteArrayLiteral("PNGDATA")},
          {QStringLiteral("word/media/../../evasion.png"), QByteArrayLiteral("X")}});
    docx(m_dossier + QStringLiteral("/sans.docx"), corps);
    QCOMPARE(LireDocx(m_dossier + QStringLiteral("/photo.docx")), QStringLiteral("Photo"));
    // The folder is asked for after the reading, which fills it. The same QDir serves again below
    // to look at it after the second document.
    const QDir media(DossierImagesDocx());
    QVERIFY(media.exists(QStringLiteral("image1.png")));
    QVERIFY(media.absolutePath().startsWith(QDir(m_env->dossierTemp()).absolutePath()));
    // An entry name that climbs out lands inside the folder under its own base name.
    QVERIFY(!QFileInfo::exists(DossierTravail() + QStringLiteral("/evasion.png")));
    // The entry name climbs two levels, so the folder above the working one is looked at as well.
    QVERIFY(
        !QFileInfo::exists(QFileInfo(DossierTravail()).path() + QStringLiteral("/evasion.png")));
    // The next .docx's pictures replace them.
    QCOMPARE(LireDocx(m_dossier + QStringLiteral("/sans.docx")), QStringLiteral("Photo"));
    // Both pictures of the first document must be gone, or a CV without a photo would show the
    // previous person's.
    QVERIFY(media.entryList(QDir::Files).isEmpty());
  }

  // ----- .odt -----
  void odtLignes_data() {
    // Rows for LireODT called directly: it has its own rules for joining lines, which are not
    // those LireDocument applies afterwards.
    QTest::addColumn<QStringList>("paragraphes");
    QTest::addColumn<QString>("texte");
    // The year and the dash at the start of the line are dropped, leaving the job title.
    QTest::newRow("annee en tete") << QStringList{"2010 - Ingénieur logiciel", "Lyon et Paris"}
                                   << "Ingénieur logiciel\r\nLyon et Paris";
    // A line that starts with an unaccented lower-case letter is joined to the one above, so "en
    // embarqué" moves up, while "éditeur" keeps its own line.
    QTest::newRow("minuscule jointe")
        << QStringList{"Ingénieur logiciel", "éditeur logiciel", "en embarqué"}
        << "Ingénieur logiciel\r\néditeur logiciel en embarqué";
    // After a linking word the join is made even before a capital.
    QTest::newRow("mot de liaison")
        << QStringList{"Responsable de", "Projets"} << "Responsable de Projets";
    // Every word of the page is read: short paragraphs, links, words in another style.
    QTest::newRow("mots courts") << QStringList{"Oui", "SQL", "C++", "Texte long"}
                                 << "Oui\r\nSQL\r\nC++\r\nTexte long";
    QTest::newRow("lien") << QStringList{"Profil", "Site : https://www.linkedin.com/in/jean-dupont"}
                          << "Profil\r\nSite : https://www.linkedin.com/in/jean-dupont";
    // Text inside a span or a link is read where it stands, so the markup adds no blank before the
    // comma.
    QTest::newRow("mise en forme")
        << QStringList{"Jean <text:span text:style-name=\"T1\">DUPONT</text:span>, "
                       "<text:a xlink:href=\"mailto:j@x.fr\">j@x.fr</text:a>"}
        << "Jean DUPONT, j@x.fr";
    // The tab and the break both end the line, and the text:s element is written out as its three
    // blanks.
    QTest::newRow("tabulation et saut")
        << QStringList{"Nom<text:tab/>Dupont<text:line-break/>Prénom<text:s text:c=\"3\"/>Jean"}
        << "Nom\r\nDupont\r\nPrénom   Jean";
    // A line end or a tab typed in the XML itself is mere white space in ODF and shrinks to one
    // blank, unlike the text:tab element.
    QTest::newRow("blancs du fichier") << QStringList{"Chef\n   de\tprojet"} << "Chef de projet";
    // The bar becomes a blank and keeps its two neighbours, hence three here against the single
    // one NettoyerCaracteres leaves.
    QTest::newRow("barre") << QStringList{"Lyon | Paris"} << "Lyon   Paris";
    // An e-mail or web address at the start of its line stays on its own line.
    QTest::newRow("adresses")
        << QStringList{"Rennes, 8 allée des Tilleuls", "camille@exemple.fr – 06 45 12 78 90",
                       "www.camille.fr", "http://exemple.fr/cv", "lecture"}
        << "Rennes, 8 allée des Tilleuls\r\ncamille@exemple.fr – 06 45 12 78 90\r\n"
           "www.camille.fr\r\nhttp://exemple.fr/cv lecture";
  }
  void odtLignes() {
    QFETCH(QStringList, paragraphes);
    QFETCH(QString, texte);
    QCOMPARE(LireODT(odt(m_dossier + QStringLiteral("/o.odt"), paragraphes)), texte);
  }

  // Same rule as for .docx pictures: the folder holds those of the last document read, and a
  // document without any empties it.
  void odtImages() {
    odt(m_dossier + QStringLiteral("/photo.odt"), {QStringLiteral("Avec photo")},
        {{QStringLiteral("Pictures/10000000.jpg"), QByteArrayLiteral("JPG")}});
    odt(m_dossier + QStringLiteral("/sans.odt"), {QStringLiteral("Sans photo")});
    QCOMPARE(LireODT(m_dossier + QStringLiteral("/photo.odt")), QStringLiteral("Avec photo"));
    QVERIFY(QDir(DossierImagesOdt()).exists(QStringLiteral("10000000.jpg")));
    QCOMPARE(LireODT(m_dossier + QStringLiteral("/sans.odt")), QStringLiteral("Sans photo"));
    QVERIFY(QDir(DossierImagesOdt()).entryList(QDir::Files).isEmpty());
  }

  // ----- a document converted by the word processor, read in its order -----
  void documentConverti() {
    // Unlike contenuOdt, this document needs frames with positions, a table and page styles, so
    // both of its parts declare the whole set of namespaces.
    const QString ns = QStringLiteral(
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"");
    // One text frame at a given position; the lengths carry their own unit, as ODF writes them.
    auto cadre = [](const char *x, const char *y, const QString &texte) {
      return QStringLiteral(
                 "<draw:frame svg:x=\"%1\" svg:y=\"%2\"><draw:text-box><text:p>%3"
                 "</text:p></draw:text-box></draw:frame>")
          .arg(QLatin1String(x), QLatin1String(y), texte);
    };
    // Units have to be converted before sorting: 10mm by 20mm is the same place as 1cm by 2cm, so
    // "Gauche bis" follows "Gauche". By bare numbers, 20 would come after 9 and put it last. The
    // expected order is Haut at 1 cm, the two left ones then Droite at 2 cm, and the 9 cm frame.
    const QString contenu =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + ns +
        QStringLiteral(
            "><office:automatic-styles><style:style style:name=\"P1\" "
            "style:family=\"paragraph\" style:master-page-name=\"Premiere\"/>"
            "</office:automatic-styles><office:body><office:text>"
            "<text:p text:style-name=\"P1\">") +
        cadre("5cm", "2cm", QStringLiteral("Droite")) +
        cadre("1cm", "2cm", QStringLiteral("Gauche")) +
        cadre("1cm", "1cm", QStringLiteral("Haut")) +
        cadre("10mm", "20mm", QStringLiteral("Gauche bis")) +
        cadre("1in", "9cm", QStringLiteral("Avant;-|-;Après")) +
        QStringLiteral(
            "Premier<text:tab/>paragraphe<text:line-break/>suite<text:s "
            "text:c=\"2\"/>fin</text:p><table:table><table:table-row>"
            "<table:table-cell><text:p>A</text:p></table:table-cell><table:table-cell>"
            "<text:p>B</text:p></table:table-cell></table:table-row></table:table>"
            "<text:list><text:list-item><text:p>Puce</text:p></text:list-item>"
            "</text:list></office:text></office:body></office:document-content>");
    // The first paragraph's style P1 names the master page "Premiere", so its header and footer
    // are the ones to read, even though "Standard" comes first in the file.
    const QString styles =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles ") + ns +
        QStringLiteral(
            "><office:master-styles><style:master-page style:name=\"Standard\">"
            "<style:header><text:p>Autre entête</text:p></style:header>"
            "</style:master-page><style:master-page style:name=\"Premiere\">"
            "<style:header><text:p>Entête choisi</text:p></style:header><style:footer>"
            "<text:p>Pied choisi</text:p></style:footer></style:master-page>"
            "</office:master-styles></office:document-styles>");
    const QString chemin = m_dossier + QStringLiteral("/converti.odt");
    // The expected text uses Word's control characters: CR ends a paragraph, U+000B is a line
    // break inside one, and U+0007 after a CR ends a cell, with one more such pair at the end of
    // the row. FiltrerTexteWord turns these characters into line ends.
    QVERIFY(fabriquerZip(chemin, {{QStringLiteral("content.xml"), contenu.toUtf8()},
                                  {QStringLiteral("styles.xml"), styles.toUtf8()}}));
    // Frames by height, then left edge; equal positions in the order met; a frame's text
    // stops at the record separator.
    QCOMPARE(TexteDocumentConverti(chemin),
             QStringLiteral("Entête choisi\r"
                            "\r\n\r\nHaut\r\n\r\nGauche\r\n\r\nGauche bis\r\n\r\nDroite"
                            "\r\n\r\nAvant"
                            "\r\nPremier\tparagraphe\u000Bsuite  fin\r"
                            "A\r\u0007B\r\u0007\r\u0007Puce\r"
                            "\r\nPied choisi\r"));
    QCOMPARE(TexteDocumentConverti(m_dossier + QStringLiteral("/absent.odt")), QString());
  }

  // ----- PDF repairs -----
  void pdfReparations_data() {
    // Lists of lines as the PDF gives them, and as ReparerTextePDF must return them.
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QStringList>("attendues");
    // Three of these lines come to 123 characters, enough for the repaired text not to be refused
    // as too short, as pdfTexteCourt's is.
    const QString remplissage = QStringLiteral("Remplissage_pour_passer_le_seuil_minimal.");
    const QStringList base{remplissage, remplissage, remplissage};
    // The line is the same phrase twice with a blank between, and one copy is kept.
    QTest::newRow("ligne doublee") << (base + QStringList{"Chef de projet Chef de projet"})
                                   << (base + QStringList{"Chef de projet"});
    QTest::newRow("un caractere") << (base + QStringList{"x", "Suite"})
                                  << (base + QStringList{"Suite"});
    // A line of two blanks becomes empty but still counts as a line, while the single character of
    // the row above is removed with its line.
    QTest::newRow("deux blancs") << (base + QStringList{"  ", "Suite"})
                                 << (base + QStringList{"", "Suite"});
    // A capital right after "r" opens a new word, but after the accented "é" the two stay
    // together.
    QTest::newRow("mots colles") << (base + QStringList{"DéveloppeurJava et CaféJava"})
                                 << (base + QStringList{"Développeur Java et CaféJava"});
    // The accent comes before its letter in such text: the acute accent U+00B4 with "e" gives "é",
    // and the grave accent with "a" gives "à".
    QTest::newRow("accents detaches")
        << (base + QStringList{QStringLiteral("Ing\u00B4enieur `a Lyon")})
        << (base + QStringList{"Ingénieur à Lyon"});
    // An accent left at a line's end joins the "e" starting the next line; any other line
    // starting with "e" stays a line of its own.
    QTest::newRow("accent en fin de ligne")
        << (base + QStringList{QStringLiteral("Ing\u00B4"), "enieur"})
        << (base + QStringList{"Ingénieur"});
    // The same first letter without a waiting accent: e-mail addresses must not be pulled up to
    // the line before them.
    QTest::newRow("ligne commencant par e")
        << (base + QStringList{"Canada", "emilie.tremblay@exemple.ca", "e-mail : e.t@exemple.ca"})
        << (base + QStringList{"Canada", "emilie.tremblay@exemple.ca", "e-mail : e.t@exemple.ca"});
    QStringList espace = base, espaceAttendu = base;
    // Eleven lines are enough for the text to count as letter-spaced. Single blanks between
    // letters then go, and the double one becomes the blank between the words.
    for (int i = 0; i < 11; ++i) {
      espace << QStringLiteral("J e a n  D u p o n t");
      espaceAttendu << QStringLiteral("Jean Dupont");
    }
    QTest::newRow("onze lignes espacees") << espace << espaceAttendu;
    espace.removeLast();
    // One line fewer leaves the text alone, so a few spaced-out titles do not start a repair of
    // the whole CV.
    QStringList dix = base;
    for (int i = 0; i < 10; ++i) dix << QStringLiteral("J e a n D u p o n t");
    QTest::newRow("dix lignes espacees") << dix << dix;
  }
  void pdfReparations() {
    QFETCH(QStringList, lignes);
    QFETCH(QStringList, attendues);
    // Each repaired line ends with CR LF, the last one included.
    QCOMPARE(ReparerTextePDF(lignes), attendues.join(CRLF) + CRLF);
  }

  // Under the minimum length nothing is returned, not even the line that was read.
  void pdfTexteCourt() { QCOMPARE(ReparerTextePDF({QStringLiteral("Trop court")}), QString()); }

  void pdfSeuilMille() {
    // Lines of 100 characters around an empty line; the layout repair runs past 1,000.
    auto texte = [](int total) {
      QStringList l;
      // 98 characters, which make 100 with CR LF, so the sizes below are easy to add up. The blank
      // at index 9 makes it two words.
      const QString ligne = QString(98, u'a').replace(9, 1, u' ');
      int taille = 0;
      // For 1,000 this stops at eight lines, 800 characters. The blank line then counts 2, and the
      // last line has 1 + 195 characters and its CR LF, 198, for exactly 1,000.
      while (taille + 100 + 4 + 100 <= total) {
        l << ligne;
        taille += 100;
      }
      l << QStringLiteral("  ");  // becomes an empty line
      taille += 2;
      l << QStringLiteral("c") + QString(total - taille - 3, u'b');
      return l;
    };
    const QStringList mille = texte(1000), milleUn = texte(1001);
    // Confirms the arithmetic above, without which the two checks that follow could be on the
    // wrong side of the limit.
    QCOMPARE(ReparerTextePDF(mille).size(), 1000);
    QVERIFY(ReparerTextePDF(mille).contains(QStringLiteral("\r\n\r\n")));
    // A single extra character starts the layout repair, which removes the empty line.
    QVERIFY(!ReparerTextePDF(milleUn).contains(QStringLiteral("\r\n\r\n")));
  }

  // Fifteen lines of 63 characters and their CR LF make 975; the two dated lines take the text
  // past 1,000, where the layout repair starts.
  void pdfDates() {
    QStringList l;
    for (int i = 0; i < 15; ++i)
      l << QStringLiteral("Conception et réalisation des applications métier de la société");
    l << QStringLiteral("Mission chez Renault depuis janvier 2015 avec une équipe réduite");
    l << QStringLiteral("Poste occupé 2010 2012 puis autre chose encore ici");
    const QString t = ReparerTextePDF(l);
    // A month and a year inside a sentence open a new line, and the month gets a capital.
    QVERIFY2(t.contains(QStringLiteral("\r\nJanvier 2015")), qPrintable(t.right(300)));
    // Two years in a row also start a line; the blank that came before them stays at the end of
    // the line above.
    QVERIFY(t.contains(QStringLiteral("occupé \r\n2010 2012")));
  }

  // Twelve letters repeated twelve times, one to a line, 144 lines. Each has a blank after it, so
  // it is two characters long, unlike the lone "x" that pdfReparations expects to lose. The blanks
  // between words are not in the input, so the words come back glued.
  void pdfUnCaractereParLigne() {
    QStringList l;
    const QString mot = QStringLiteral("Chef de projet ");
    for (int i = 0; i < 12; ++i)
      for (const QChar c : mot)
        if (c != u' ') l << QString(c) + u' ';
    const QString t = ReparerTextePDF(l);
    QVERIFY2(t.startsWith(QStringLiteral("Chefdeprojet")), qPrintable(t.left(80)));
  }

  void pdfMode() {
    // The CV editing window's choice while shown; the program-wide mode otherwise.
    principale().ModeDebug = 1;
    const QString pdf = Support::fixture(QStringLiteral("documents/cv.pdf"));
    // Finds which mode LecturePDF used from today's debug log, which the debug flag set above
    // turns on. Each reading adds to the log, so it is searched from the end for the latest entry,
    // and the mode is the last field of that line.
    auto modeTrace = [] {
      QFile f(Systeme::FichierLogDebug(Horloge::aujourdhui()));
      if (!f.open(QIODevice::ReadOnly)) return QString();
      const QStringList l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
      for (qsizetype i = l.size() - 1; i >= 0; --i)
        if (l[i].contains(QStringLiteral(";LecturePDF mode;")))
          return l[i].section(u';', -1).trimmed();
      return QString();
    };
    principale().AnalModePDF = 0;
    QCOMPARE(LecturePDF(pdf).isEmpty(), false);
    QCOMPARE(modeTrace(), QStringLiteral("smart"));
    principale().AnalModePDF = 1;
    LecturePDF(pdf);
    QCOMPARE(modeTrace(), QStringLiteral("original"));

    // A minimal CV editing window: the reader needs its registered name and its AnalMode property,
    // here 1 for "original".
    Ecrans::Enregistrer(QStringLiteral("FormModifCV"), [] {
      auto *w = new QWidget;
      w->setObjectName(QStringLiteral("FormModifCV"));
      w->setProperty("AnalMode", 1);
      return w;
    });
    QWidget *fenetre = Ecrans::Obtenir(QStringLiteral("FormModifCV"));
    fenetre->show();
    // The window and the program now disagree on purpose, so the mode in the log tells which of
    // the two was followed.
    principale().AnalModePDF = 0;
    LecturePDF(pdf);
    QCOMPARE(modeTrace(), QStringLiteral("original"));
    // The same test with both values swapped; a reader that ignored either one would pass at most
    // one of the two.
    fenetre->setProperty("AnalMode", 0);
    principale().AnalModePDF = 1;
    LecturePDF(pdf);
    QCOMPARE(modeTrace(), QStringLiteral("smart"));
    // Hidden but still loaded, the window no longer counts and the program-wide mode applies
    // again.
    fenetre->hide();
    LecturePDF(pdf);
    QCOMPARE(modeTrace(), QStringLiteral("original"));
  }

  // ----- Word-document filter -----
  void filtreWord_data() {
    // Raw contents of .doc files as one character per byte, and the text expected without its
    // final line ends, which filtreWord adds.
    QTest::addColumn<QString>("brut");
    QTest::addColumn<QString>("texte");
    const QString bon =
        QStringLiteral("Ingénieur en informatique avec une expérience au sein des équipes");
    // Puts a null after each character, which is how 16-bit text looks when its bytes are read one
    // by one. The filter must close these gaps and not cut the sentence at each null.
    QString seize;
    for (const QChar c : bon) seize += QString(c) + QChar(0);
    QTest::newRow("texte 16 bits") << seize << bon;
    // The long run of nulls, unlike the single ones above, separates pieces: the noise before and
    // after the sentence is cut off.
    QTest::newRow("morceaux") << QStringLiteral("@@@@") + QString(3, QChar(0)) + bon +
                                     QString(60, QChar(0)) + QStringLiteral("\u0012\u0012")
                              << bon;
    // 30 points exactly: not enough for the first rule; 15 exactly: not enough for the second.
    const QString trente = QStringLiteral("<") + QString(30, u'a') + QStringLiteral("bbbb");
    // Each pair of rows differs by one "a". After "<", 30 of them are refused, though 16 are
    // enough in the row without it, so the two kinds of piece follow different limits.
    const QString trenteEtUn = QStringLiteral("<") + QString(31, u'a') + QStringLiteral("bbbb");
    QTest::newRow("score 30") << trente << QString();
    QTest::newRow("score 31") << trenteEtUn << trenteEtUn;
    QTest::newRow("score 15") << QString(15, u'a') + QString(20, u'b') << QString();
    QTest::newRow("score 16") << QString(16, u'a') + QString(20, u'b')
                              << QString(16, u'a') + QString(20, u'b');
    QTest::newRow("court ignore") << QStringLiteral("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa") << QString();
    QTest::newRow("limite 140") << bon + QStringLiteral("##") + bon + QStringLiteral("##") + bon +
                                       bon + bon
                                << bon + CRLF + bon + bon + bon;
    // A field code near the start of a piece goes with what precedes it.
    QTest::newRow("champ fusion") << QStringLiteral("Titre MERGEFORMAT  ") + bon << bon;
    QTest::newRow("objet incorpore") << QStringLiteral("Objet EMBED Package") + bon << bon;
    // Here the field code is far from the start of its piece: that piece is dropped and the one
    // before it is kept.
    QTest::newRow("champ loin") << bon + QStringLiteral("\r") + bon +
                                       QStringLiteral(" MERGEFORMAT ")
                                << bon;
    // The word alone on its line condemns the whole text, the good sentence before it included.
    QTest::newRow("unknown") << bon + QStringLiteral("\rUnknown\r") + bon << QString();
    // An empty paragraph adds no line, and the cell mark U+0007 and the line break U+000B both
    // become line ends.
    QTest::newRow("paragraphes") << bon +
                                        QStringLiteral("\r\rAnglais courant\u0007Allemand\u000BFin")
                                 << bon + QStringLiteral("\r\nAnglais courant\r\nAllemand\r\nFin");
    // A parenthesis that is not closed is taken for a bullet; "(a)" is closed and stays as it is.
    QTest::newRow("parenthese") << bon + QStringLiteral("\r(Anglais courant\r(a) Deux")
                                << bon + QStringLiteral("\r\n\u2022 Anglais courant\r\n(a) Deux");
    // The address is taken out of the field code, and what follows it on that line is dropped.
    QTest::newRow("mailto") << bon + QStringLiteral("\rHYPERLINK \"mailto:jean@x.fr\" jean")
                            << bon + QStringLiteral("\r\njean@x.fr");
    // A line with a file path and one with a date field's name are Word's own data, and both go.
    QTest::newRow("codes") << bon + QStringLiteral("\rC:\\Documents\rCreateDate 2010\rFin du texte")
                           << bon + QStringLiteral("\r\nFin du texte");
    // The hyphen stuck to the year gets a blank in front of it.
    QTest::newRow("tiret") << bon + QStringLiteral("\r2010- Paris")
                           << bon + QStringLiteral("\r\n2010 - Paris");
    // Byte 0x8E is "é" in the Macintosh set but U+017D in Windows-1252, so that character is
    // mapped back.
    QTest::newRow("mac") << bon + QStringLiteral("\rCaf\u017D et th\u017D")
                         << bon + QStringLiteral("\r\nCafé et thé");
    // Capital letters keep their accents; the Macintosh É (ƒ in Windows-1252) gets its own.
    QTest::newRow("majuscules") << bon + QStringLiteral("\rCOMPÉTENCES\r\u0192TUDES")
                                << bon + QStringLiteral("\r\nCOMPÉTENCES\r\nÉTUDES");
  }
  // The size of 1,000 passed to the filter is well under the limit that filtreWordGrosFichier
  // checks, so it plays no part in these rows.
  void filtreWord() {
    QFETCH(QString, brut);
    QFETCH(QString, texte);
    // Every kept line ends with CR LF, the last one too, and is then followed by the empty
    // line that the split of a text ending with CR LF leaves.
    if (!texte.isEmpty()) texte += QStringLiteral("\r\n\r\n");
    QCOMPARE(FiltrerTexteWord(brut, 1000), texte);
  }

  // The word processor's text: real characters, only its control characters are mapped.
  void filtreTraitementDeTexte_data() {
    // Many of these rows hold what the byte filter above would drop or rewrite, and expect it
    // unchanged: text from the word processor has no misread bytes to repair.
    QTest::addColumn<QString>("brut");
    QTest::addColumn<QString>("texte");
    const QString bon =
        QStringLiteral("Ingénieur en informatique avec une expérience au sein des équipes");
    QTest::newRow("majuscules accentuees")
        << bon + QStringLiteral("\rCOMPÉTENCES\rÀ PROPOS\rÉCOLE D'ÉTÉ\u000BÎLE-DE-FRANCE")
        << bon + QStringLiteral("\r\nCOMPÉTENCES\r\nÀ PROPOS\r\nÉCOLE D'ÉTÉ\r\nÎLE-DE-FRANCE");
    QTest::newRow("signes") << bon +
                                   QStringLiteral("\rLangages C#, C++\rArticle §2\rL'Haÿ-les-Roses")
                            << bon + QStringLiteral(
                                         "\r\nLangages C#, C++\r\nArticle §2\r\nL'Haÿ-les-Roses");
    // The backslash is kept here, while a line with a path is dropped from a file's raw bytes.
    QTest::newRow("puces et barres")
        << bon + QStringLiteral("\r› Gestion de projet\rWindows\\Linux\r¥ 100")
        << bon + QStringLiteral("\r\n› Gestion de projet\r\nWindows\\Linux\r\n¥ 100");
    // "EMBEDDED" contains EMBED, and "Unknown" alone on its line empties the text in
    // filtreWord_data; from this source they are plain words.
    QTest::newRow("mots de champs")
        << bon + QStringLiteral("\rEMBEDDED SYSTEMS\rUnknown Pleasures")
        << bon + QStringLiteral("\r\nEMBEDDED SYSTEMS\r\nUnknown Pleasures");
    // U+017D and U+0192 stand for themselves here, not for Macintosh accents.
    QTest::newRow("guillemets et marques") << bon + QStringLiteral("\r“Qualité” ™ Ž ƒ Õ")
                                           << bon + QStringLiteral("\r\n“Qualité” ™ Ž ƒ Õ");
    // The CR and the cell mark after it make one line end, not an empty line between the two
    // cells.
    QTest::newRow("cellules") << bon + QStringLiteral("\rNom\r\u0007Dupont")
                              << bon + QStringLiteral("\r\nNom\r\nDupont");
    // Not text at all (a file the word processor took as plain text): dropped by its score.
    QTest::newRow("pas du texte") << QString(200, QChar(0x0001)) + QString(50, u'#') << QString();
  }
  void filtreTraitementDeTexte() {
    QFETCH(QString, brut);
    QFETCH(QString, texte);
    // Same closing line ends as in filtreWord: the source changes how characters are treated, not
    // how the text ends.
    if (!texte.isEmpty()) texte += QStringLiteral("\r\n\r\n");
    QCOMPARE(FiltrerTexteWord(brut, 1000, SourceWord::TraitementDeTexte), texte);
  }

  // The size is passed as an argument and is not the length of the text, which has 65 characters
  // in both calls. Past 200,000 even a good sentence gives nothing.
  void filtreWordGrosFichier() {
    const QString peu =
        QStringLiteral("Ingénieur en informatique avec une expérience au sein des équipes");
    QCOMPARE(FiltrerTexteWord(peu, 200001), QString());
    QCOMPARE(FiltrerTexteWord(peu, 200000), peu + QStringLiteral("\r\n\r\n"));
  }

  void docOctets() {
    // Without the word processor, a .doc is read from its own bytes.
    principale().vIsWordInstalled = 0;
    // Lays the sentence between two blocks of nulls, with no Word structure around it, so there
    // are no pieces to read and the text has to be found in the bytes.
    QByteArray octets(512, '\0');
    const QString bon =
        QStringLiteral("Ingénieur en informatique avec une expérience au sein des équipes");
    // Low byte first, then a null: little-endian 16-bit text. The low byte is enough because each
    // character of the sentence is under U+0100, the accents included.
    for (const QChar c : bon) {
      octets += static_cast<char>(c.unicode() & 0xFF);
      octets += '\0';
    }
    octets += QByteArray(512, '\0');
    // Bytes after the text that are not part of it and must not appear in the result.
    octets += "\xff\xfe\x01\x02";
    const QString chemin = ecrire(m_dossier + QStringLiteral("/seize.doc"), octets);
    // LireDocWord is called directly, so the empty line that the filter leaves at the end is still
    // there.
    QCOMPARE(LireDocWord(chemin), bon + QStringLiteral("\r\n\r\n"));
  }

 private:
  // Owned by the fixture and replaced in init(); it holds the settings and temporary folders a
  // test runs with.
  std::unique_ptr<Support::Environnement> m_env;
  // Comes from m_env, so tests may use it between init() and cleanup() and not beyond.
  QString m_dossier;
};

// Builds a QApplication when Qt Widgets is in use, which the tests that create windows need. The
// class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TstLectureFic)
#include "tst_lecturefic.moc"

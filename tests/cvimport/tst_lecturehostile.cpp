// Crafted documents (tests/fixtures/documents/hostile) replayed through the readers: none
// may crash, hang, take memory without bound or fill the work folder; a document past a
// limit gives no text and a French line in the error log. The time and memory bounds here
// are guards against a hang or a blow-up, generous on purpose, not speed targets.
#include <sys/resource.h>
#include <zlib.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "cvimport/pagespdf.h"
#include "fabriquezip.h"
#include "support/environnement.h"

using namespace ModLectureFic;

namespace {

// Peak resident memory of this process, in megabytes.
qint64 picMemoireMo() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss / 1024;
}

QString journalErreurs() {
  QFile f(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Bytes of every file under `dossier`.
qint64 tailleDossier(const QString &dossier) {
  qint64 n = 0;
  QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) n += QFileInfo(it.next()).size();
  return n;
}

const QString kCv = QStringLiteral(
    "Curriculum vitae de Camille Lefèvre, chargée d'affaires industrielles à Rennes depuis "
    "2019, disponible sous préavis de deux mois");

// `motif` repeated `fois` times as a zlib stream, made in an instant: the deflate blocks of
// one motif flushed whole repeat alike, the checksum combined.
QByteArray deflateRepete(const QByteArray &motif, int fois) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  QByteArray bloc(int(deflateBound(&z, uLong(motif.size()))) + 64, Qt::Uninitialized);
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(motif.constData()));
  z.avail_in = uInt(motif.size());
  z.next_out = reinterpret_cast<Bytef *>(bloc.data());
  z.avail_out = uInt(bloc.size());
  deflate(&z, Z_FULL_FLUSH);
  bloc.truncate(bloc.size() - qsizetype(z.avail_out));
  deflateEnd(&z);
  const uLong un = adler32(adler32(0, nullptr, 0),
                           reinterpret_cast<const Bytef *>(motif.constData()), uInt(motif.size()));
  uLong somme = adler32(0, nullptr, 0);
  QByteArray r("\x78\xDA");
  r.reserve(bloc.size() * fois + 8);
  for (int i = 0; i < fois; ++i) {
    r += bloc;
    somme = adler32_combine(somme, un, z_off_t(motif.size()));
  }
  r += QByteArray("\x03\x00", 2);  // the last block, empty
  for (int k = 3; k >= 0; --k) r += char((somme >> (8 * k)) & 0xFF);
  return r;
}

// A PDF whose first page holds a CV's text, then `gonflees` pages that all draw one content
// stream, `gonfle` (a zlib stream that swells a thousandfold or so).
QByteArray pdfGonfle(const QByteArray &gonfle, int gonflees) {
  QByteArray texte = "BT /F1 11 Tf 60 760 Td 14 TL";
  for (const char *ligne :
       {"Curriculum vitae de Camille Lefevre, chargee d'affaires industrielles",
        "a Rennes depuis 2019, disponible sous preavis de deux mois.",
        "Experience : responsable des achats chez Metallerie de l'Ouest, 2015 a 2019.",
        "Formation : ecole d'ingenieurs de Brest, promotion 2014."})
    texte += QByteArray(" (") + ligne + ") '";
  texte += " ET";
  // Objects: 1 catalog, 2 pages, 3 font, 4 text, 5 swelling content, then the pages.
  const auto page = [](int contenu) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 "
           "0 R >> >> /Contents " +
           QByteArray::number(contenu) + " 0 R >>";
  };
  QByteArray enfants;
  for (int i = 0; i <= gonflees; ++i) enfants += QByteArray::number(6 + i) + " 0 R ";
  QList<QByteArray> objets = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [" + enfants + "] /Count " + QByteArray::number(gonflees + 1) + " >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + QByteArray::number(texte.size()) + " >>\nstream\n" + texte + "\nendstream",
      "<< /Length " + QByteArray::number(gonfle.size()) + " /Filter /FlateDecode >>\nstream\n" +
          gonfle + "\nendstream"};
  objets << page(4);
  for (int i = 0; i < gonflees; ++i) objets << page(5);
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> positions;
  for (int i = 0; i < objets.size(); ++i) {
    positions << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objets.at(i) + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objets.size() + 1) + "\n0000000000 65535 f \n";
  for (const qsizetype p : positions)
    pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// Peak resident memory of the largest child process ended so far, in megabytes.
qint64 picMemoireEnfantsMo() {
  rusage r{};
  getrusage(RUSAGE_CHILDREN, &r);
  return r.ru_maxrss / 1024;
}

}  // namespace

class TstLectureHostile : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    principale().vIsWordInstalled = 0;
    m_picDepart = picMemoireMo();
  }
  void cleanupTestCase() { m_env.reset(); }

  void fichiersConstruits_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QStringList>("lignes");  // lines of the text; none: no text at all
    QTest::addColumn<QString>("journal");     // what the error log then says
    // 60,000 nested elements: walked without recursion, every line read.
    QTest::newRow("imbrication docx")
        << "profond.docx" << QStringList{kCv, "Au fond", "Fin du document"} << QString();
    QTest::newRow("imbrication odt")
        << "profond.odt" << QStringList{kCv, "Au fond", "Fin du document"} << QString();
    // Sixteen pictures sharing one compressed record (1 GB once unpacked): none written,
    // the text is read.
    QTest::newRow("enregistrement partage docx")
        << "partage.docx" << QStringList{kCv}
        << "Document partage.docx refusé : ses images dépassent 128 Mo une fois décompressées";
    QTest::newRow("enregistrement partage odt")
        << "partage.odt" << QStringList{kCv}
        << "Document partage.odt refusé : ses images dépassent 128 Mo une fois décompressées";
    // 63 MB of tags or of text: refused before anything is unpacked.
    QTest::newRow("balises 63 Mo")
        << "balises.odt" << QStringList()
        << "Document balises.odt refusé : la partie content.xml fait 63 Mo une fois "
           "décompressée (au plus 32 Mo)";
    QTest::newRow("texte 63 Mo")
        << "texte.docx" << QStringList()
        << "Document texte.docx refusé : la partie word/document.xml fait 63 Mo";
    // Under the size of a part: the tree's memory, the text's length stop them.
    QTest::newRow("balises 30 Mo")
        << "balises-30mo.odt" << QStringList()
        << "Document balises-30mo.odt refusé : la partie content.xml demande plus de 128 Mo "
           "une fois analysée";
    QTest::newRow("texte 31 Mo") << "texte-31mo.docx" << QStringList()
                                 << "Document texte-31mo.docx refusé : plus de 1000000 "
                                    "caractères de texte";
  }
  void fichiersConstruits() {
    QFETCH(QString, fichier);
    QFETCH(QStringList, lignes);
    QFETCH(QString, journal);
    QElapsedTimer chrono;
    chrono.start();
    const QString texte =
        LireDocument(Support::fixture(QStringLiteral("documents/hostile/") + fichier));
    QVERIFY2(chrono.elapsed() < 10000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY2(picMemoireMo() - m_picDepart < 400, qPrintable(QString::number(picMemoireMo())));
    QVERIFY(tailleDossier(DossierTravail()) < 1024 * 1024);
    const QStringList lues = texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lues, lignes);
    if (!journal.isEmpty())
      QVERIFY2(journalErreurs().contains(journal), qPrintable(journalErreurs()));
  }

  // Swelling PDFs read in the child process, stopped at the document's time bound: a page of
  // drawing orders swelling from about 1 MB to 1 GB; forty pages that each draw 1 GB of zeros
  // (blanks to a PDF) from one stream of 1 MB, which no single page bound stopped. The pages
  // before are read, a line is logged, the program itself neither waits nor grows, and the
  // next document is read by a child started again.
  void documentGonfle_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("pdf");
    QTest::newRow("page de 1 Go d'ordres de dessin")
        << "cv-gonfle.pdf"
        << pdfGonfle(deflateRepete(QByteArray("0 0 m ").repeated(131072), 1365), 1);
    QTest::newRow("quarante pages de 1 Go de zéros")
        << "cv-zeros.pdf" << pdfGonfle(deflateRepete(QByteArray(1 << 20, '\0'), 1024), 40);
  }
  void documentGonfle() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, pdf);
    QVERIFY(pdf.size() < 3 * 1024 * 1024);
    const QString chemin = m_env->nouveauDossier(QStringLiteral("gonfle")) + u'/' + nom;
    {
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(pdf);
    }
    const qint64 depart = picMemoireMo();
    const int demarrages = Outils::DemarragesLecteurPdf();
    QElapsedTimer chrono;
    chrono.start();
    const QString texte = LireDocument(chemin);
    qInfo("lu en %lld ms", chrono.elapsed());
    QVERIFY2(chrono.elapsed() < 10000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY2(picMemoireMo() - depart < 200, qPrintable(QString::number(picMemoireMo())));
    qInfo("mémoire du lecteur séparé : %lld Mo au plus", picMemoireEnfantsMo());
    QVERIFY2(texte.contains(QStringLiteral("Camille Lefevre")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("promotion 2014")));
    QVERIFY2(journalErreurs().contains(
                 u"Document "_qs + nom +
                 u" : le document prend plus de 4 s à lire, seules les 1 premières pages sont lues"_qs),
             qPrintable(journalErreurs()));
    // The child stopped, another reads the next document.
    const int lues = Outils::LecturesPdfSeparees();
    QVERIFY(LireDocument(Support::fixture(QStringLiteral("documents/cv2pages.pdf")))
                .contains(QStringLiteral("jean.dupont@exemple.fr")));
    QCOMPARE(Outils::LecturesPdfSeparees(), lues + 1);
    QVERIFY(Outils::DemarragesLecteurPdf() > demarrages);
  }

  // The child lives on from one document to the next: PDFs read one after another start it
  // once at most, each read by it (each start costs more than a CV's reading).
  void lecteurGarde() {
    const QString pdf = Support::fixture(QStringLiteral("documents/cv2pages.pdf"));
    QVERIFY(LireDocument(pdf).contains(QStringLiteral("jean.dupont@exemple.fr")));
    const int lues = Outils::LecturesPdfSeparees(), demarrages = Outils::DemarragesLecteurPdf();
    for (int i = 0; i < 5; ++i)
      QVERIFY(LireDocument(pdf).contains(QStringLiteral("jean.dupont@exemple.fr")));
    QCOMPARE(Outils::LecturesPdfSeparees(), lues + 5);
    QCOMPARE(Outils::DemarragesLecteurPdf(), demarrages);
  }

  // A run announces the next PDF: the child reads it while the run does something else, and
  // the reading of that document takes the text so read (one request, the same text as
  // without, the same child). Another document read instead gets its own text from a new
  // child, without waiting for the one announced, hostile or not; the announced one is read
  // whole later.
  void lectureAnnoncee() {
    const QString a = Support::fixture(QStringLiteral("documents/cv2pages.pdf"));
    const QString texteA = LireDocument(a);
    QVERIFY(texteA.contains(QStringLiteral("jean.dupont@exemple.fr")));
    const QString b = m_env->nouveauDossier(QStringLiteral("annonce")) + u"/cv-b.pdf"_qs;
    {
      QFile f(b);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(pdfGonfle(QByteArray(), 1));
    }
    const QString texteB = LireDocument(b);
    QVERIFY(texteB.contains(QStringLiteral("Camille Lefevre")));
    const int lues = Outils::LecturesPdfSeparees(), demarrages = Outils::DemarragesLecteurPdf();

    AnnoncerPdf(a);
    QCOMPARE(LireDocument(a), texteA);
    QCOMPARE(Outils::LecturesPdfSeparees(), lues + 1);
    QCOMPARE(Outils::DemarragesLecteurPdf(), demarrages);
    AnnoncerPdf(a);
    QCOMPARE(LireDocument(b), texteB);
    QCOMPARE(LireDocument(a), texteA);
    QCOMPARE(Outils::DemarragesLecteurPdf(), demarrages + 1);

    const QString gonfle = m_env->nouveauDossier(QStringLiteral("annonce")) + u"/cv-gonfle.pdf"_qs;
    {
      QFile f(gonfle);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(pdfGonfle(deflateRepete(QByteArray("0 0 m ").repeated(131072), 1365), 1));
    }
    AnnoncerPdf(gonfle);
    QTest::qWait(500);  // the run busy with another file meanwhile
    QElapsedTimer chrono;
    chrono.start();
    QCOMPARE(LireDocument(a), texteA);
    QVERIFY2(chrono.elapsed() < 3000, qPrintable(QString::number(chrono.elapsed())));
  }

  // A file poppler cannot open gives no text and, as when it is read in the program, no
  // line about pages that failed.
  void pdfIllisible() {
    const QString chemin =
        m_env->nouveauDossier(QStringLiteral("illisible")) + u"/cv-illisible.pdf"_qs;
    {
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("%PDF-1.4\nrien de plus qu'un en-tete\n").repeated(20));
    }
    QCOMPARE(LireDocument(chemin), QString());
    QVERIFY2(!journalErreurs().contains(QStringLiteral("cv-illisible.pdf")),
             qPrintable(journalErreurs()));
  }

  // The text given onward has a length limit: a text file over it gives nothing (one of more
  // bytes than four times the limit is not even read).
  void longueurDuTexte_data() {
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QString>("journal");
    QTest::newRow("au plus juste") << 10000 << QString();
    QTest::newRow("une ligne de trop") << 10001 << "refusé : plus de 1000000 caractères de texte";
    QTest::newRow("plus de 4 Mo") << 40001 << "refusé : fichier texte de 4000100 octets";
  }
  void longueurDuTexte() {
    QFETCH(int, lignes);
    QFETCH(QString, journal);
    const QByteArray ligne = QByteArray(97, 'a') + " \r\n";  // 100 characters
    const QString chemin = m_env->nouveauDossier(QStringLiteral("longueur")) + u"/cv.txt"_qs;
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(ligne.repeated(lignes)) == 100 * lignes);
    f.close();
    const QString texte = LireDocument(chemin);
    if (journal.isEmpty()) {
      QCOMPARE(texte.size(), 100 * lignes);
    } else {
      QCOMPARE(texte, QString());
      QVERIFY2(journalErreurs().contains(journal), qPrintable(journal));
    }
  }

  // An archive of more entries than any document has is not read.
  void tropDEntrees_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("document");
    QTest::newRow("docx") << "entrees.docx"
                          << "word/document.xml";
    QTest::newRow("odt") << "entrees.odt"
                         << "content.xml";
  }
  void tropDEntrees() {
    QFETCH(QString, nom);
    QFETCH(QString, document);
    QList<QPair<QString, QByteArray>> entrees{{document, QByteArrayLiteral("<x/>")}};
    for (int i = 0; i < 10000; ++i) entrees.append({QStringLiteral("x/%1").arg(i), QByteArray()});
    const QString chemin = m_env->nouveauDossier(QStringLiteral("entrees")) + u'/' + nom;
    QVERIFY(fabriquerZip(chemin, entrees));
    QCOMPARE(LireDocument(chemin), QString());
    QVERIFY(journalErreurs().contains(
        u"Document "_qs + nom + u" refusé : l'archive compte 10001 entrées (au plus 10000)"_qs));
    QVERIFY(!ExtraireImages(chemin));
    // One entry fewer is read.
    entrees.removeLast();
    QVERIFY(fabriquerZip(chemin, entrees));
    QVERIFY(ExtraireImages(chemin));
  }

  // Many references to headers (sections, page styles): each part and each text read once,
  // in time linear in the references.
  void referencesEnNombre_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("docx") << "sections.docx";
    QTest::newRow("odt") << "pages.odt";
  }
  void referencesEnNombre() {
    QFETCH(QString, nom);
    constexpr int n = 100000;
    QByteArray a, b;
    if (nom.endsWith(u"docx")) {
      a = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
          "wordprocessingml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
          "officeDocument/2006/relationships\"><w:body>";
      b = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
          "package/2006/relationships\">";
      for (int i = 0; i < n; ++i) {
        a += "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"r" +
             QByteArray::number(i) + "\"/></w:sectPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>";
        b += "<Relationship Id=\"r" + QByteArray::number(i) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "header\" Target=\"header1.xml\"/>";
      }
      a += "</w:body></w:document>";
      b += "</Relationships>";
    } else {
      const QByteArray ns =
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
      a = "<?xml version=\"1.0\"?><office:document-content " + ns + "><office:automatic-styles>";
      b = "<?xml version=\"1.0\"?><office:document-styles " + ns + "><office:master-styles>";
      for (int i = 0; i < n; ++i) {
        const QByteArray k = QByteArray::number(i);
        a += "<style:style style:name=\"P" + k + "\" style:master-page-name=\"M" + k + "\"/>";
        b += "<style:master-page style:name=\"M" + k +
             "\"><style:header><text:p>Camille Lefèvre</text:p></style:header>"
             "</style:master-page>";
      }
      a += "</office:automatic-styles><office:body><office:text><text:p text:style-name=\"P0\">X"
           "</text:p></office:text></office:body></office:document-content>";
      b += "</office:master-styles></office:document-styles>";
    }
    const bool docx = nom.endsWith(u"docx");
    const QList<QPair<QString, QByteArray>> entrees =
        docx
            ? QList<QPair<
                  QString,
                  QByteArray>>{{u"word/document.xml"_qs, a},
                               {u"word/_rels/document.xml.rels"_qs, b},
                               {u"word/header1.xml"_qs,
                                "<w:hdr "
                                "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                                "main\"><w:p><w:r><w:t>Camille Lefèvre</w:t></w:r></w:p></w:hdr>"}}
            : QList<QPair<QString, QByteArray>>{{u"content.xml"_qs, a}, {u"styles.xml"_qs, b}};
    const QString chemin = m_env->nouveauDossier(QStringLiteral("refs")) + u'/' + nom;
    QVERIFY(fabriquerZip(chemin, entrees));
    QElapsedTimer chrono;
    chrono.start();
    const QString t = docx ? LireDocx(chemin) : LireODT(chemin);
    qInfo("%s lu en %lld ms", qPrintable(nom), chrono.elapsed());
    QVERIFY2(chrono.elapsed() < 10000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(t.startsWith(QStringLiteral("Camille Lefèvre\r\n")));
    QCOMPARE(t.count(QStringLiteral("Camille")), 1);
  }

  // An archive of as many entries as the limit allows, whose relationships name two hundred
  // thousand distinct headers: each name is found in the archive at once, not by a walk over
  // every entry (that walk took 16 s).
  void partiesDistinctesEnNombre() {
    constexpr int entrees = 9990, relations = 200000;
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
        "openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < relations; ++i)
      rels += "<Relationship Id=\"r" + QByteArray::number(i) +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "header\" Target=\"En-Tete" +
              QByteArray::number(i) + ".xml\"/>";
    rels += "</Relationships>";
    const QByteArray entete =
        "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
        "<w:r><w:t>Camille Lefèvre</w:t></w:r></w:p></w:hdr>";
    QList<QPair<QString, QByteArray>> parties{
        {u"word/document.xml"_qs,
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
         "<w:body><w:p><w:r><w:t>Corps</w:t></w:r></w:p></w:body></w:document>"},
        {u"word/_rels/document.xml.rels"_qs, rels}};
    // Names in another case than the relationships give them: found all the same.
    for (int i = 0; i < entrees; ++i)
      parties.append({QStringLiteral("word/en-tete%1.XML").arg(i), entete});
    const QString chemin = m_env->nouveauDossier(QStringLiteral("parties")) + u"/parties.docx"_qs;
    QVERIFY(fabriquerZip(chemin, parties));
    QElapsedTimer chrono;
    chrono.start();
    const QString t = LireDocx(chemin);
    qInfo("lu en %lld ms", chrono.elapsed());
    QVERIFY2(chrono.elapsed() < 10000, qPrintable(QString::number(chrono.elapsed())));
    QCOMPARE(t, QStringLiteral("Camille Lefèvre\r\nCorps"));
  }

  // The walks of a document converted by the word processor stop at a depth no document
  // reaches: no text then, and a line in the log.
  void documentConvertiProfond_data() {
    QTest::addColumn<int>("profondeur");
    QTest::addColumn<bool>("lu");
    QTest::newRow("150") << 150 << true;
    QTest::newRow("60000") << 60000 << false;
  }
  void documentConvertiProfond() {
    QFETCH(int, profondeur);
    QFETCH(bool, lu);
    QByteArray contenu =
        "<?xml version=\"1.0\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:text>";
    for (int i = 0; i < profondeur; ++i) contenu += "<text:section>";
    contenu += "<text:p>Au fond</text:p>";
    for (int i = 0; i < profondeur; ++i) contenu += "</text:section>";
    contenu += "</office:text></office:body></office:document-content>";
    const QString chemin = m_env->nouveauDossier(QStringLiteral("converti")) + u"/c.odt"_qs;
    QVERIFY(fabriquerZip(chemin, {{QStringLiteral("content.xml"), contenu}}));
    const QString t = TexteDocumentConverti(chemin);
    QCOMPARE(t.contains(QStringLiteral("Au fond")), lu);
    if (!lu) {
      QCOMPARE(t, QString());
      QVERIFY(journalErreurs().contains(
          QStringLiteral("document converti imbriqué sur plus de 200 niveaux")));
    }
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  qint64 m_picDepart = 0;
};

QTEST_GUILESS_MAIN(TstLectureHostile)
#include "tst_lecturehostile.moc"

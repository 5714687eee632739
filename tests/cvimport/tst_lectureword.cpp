// Documents read through the word processor (LibreOffice run headless): the order of the
// parts, the dispatch with the word processor present, the time limit and the private
// work folder.
#include <QDirIterator>
#include <QTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "fabriquezip.h"
#include "support/environnement.h"

using namespace ModLectureFic;

namespace {

QString attendu() {
  QFile f(Support::fixture(QStringLiteral("documents/cv-attendu.txt")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString journalErreurs() {
  QFile f(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Processes whose command line names `texte` (a conversion left running would).
int processusNommant(const QString &texte) {
  int n = 0;
  QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    QFile f(it.next() + QStringLiteral("/cmdline"));
    if (f.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(f.readAll()).contains(texte)) ++n;
  }
  return n;
}

}  // namespace

class TstLectureWord : public QObject {
  Q_OBJECT

 private slots:
  // One environment for the whole run: each new temporary folder would cost the word
  // processor a fresh profile.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void init() {
    principale().reinitialiser();
    FixerDelaiConversion(120000);
  }
  void cleanupTestCase() { m_env.reset(); }

  void traitementDeTexteDisponible() {
    QVERIFY(VerifierWord());
    QVERIFY(!WordEnCours());
  }

  // Header, text frames by their height then their left edge, body, footer.
  void ordreDesParties_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("doc") << "cadres.doc";
    QTest::newRow("docx") << "cadres.docx";
  }
  void ordreDesParties() {
    QFETCH(QString, fichier);
    const QString t = LireDocParWord(Support::fixture(QStringLiteral("documents/") + fichier));
    const QStringList parties{QStringLiteral("Entête du curriculum vitae"),
                              QStringLiteral("Cadre haut gauche"),
                              QStringLiteral("Cadre haut droit"),
                              QStringLiteral("Cadre plus bas"),
                              QStringLiteral("Corps du document, première ligne"),
                              QStringLiteral("Corps du document, seconde ligne"),
                              QStringLiteral("Pied du curriculum vitae")};
    qsizetype avant = -1;
    for (const QString &p : parties) {
      const qsizetype ici = t.indexOf(p);
      QVERIFY2(ici > avant, qPrintable(p + QStringLiteral(" dans ") + t));
      QCOMPARE(t.count(p), 1);
      avant = ici;
    }
    // Paragraph marks as the word processor gives them: CR, then the filter's CR LF.
    QVERIFY(t.contains(QStringLiteral("première ligne\rCorps du document")));
  }

  void memeCvParLeTraitementDeTexte_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("doc") << "cv.doc";
    QTest::newRow("docx") << "cv.docx";
    QTest::newRow("rtf") << "cv.rtf";
  }
  void memeCvParLeTraitementDeTexte() {
    QFETCH(QString, fichier);
    principale().vIsWordInstalled = 1;
    QCOMPARE(LireDocument(Support::fixture(QStringLiteral("documents/") + fichier)).split(u'\n'),
             attendu().split(u'\n'));
  }

  // Capital accented letters, and signs a byte filter would take for codes, come back as
  // the document holds them.
  void majusculesAccentuees() {
    principale().vIsWordInstalled = 1;
    const QString texte =
        LireDocument(Support::fixture(QStringLiteral("documents/corpus/majuscules.doc")));
    const QStringList lues = texte.split(QStringLiteral("\r\n"));
    qsizetype avant = -1;
    for (const QString &l :
         {QStringLiteral("Camille Lefèvre"),
          QStringLiteral("12 rue de Bicêtre, 94240 L'Haÿ-les-Roses"), QStringLiteral("À PROPOS"),
          QStringLiteral("Ingénieure systèmes embarqués, EMBEDDED SYSTEMS ENGINEER"),
          QStringLiteral("COMPÉTENCES"), QStringLiteral("› Langages C#, C++ et Python"),
          QStringLiteral("› Outils : Git, Jenkins, Yocto §2"),
          QStringLiteral("ÉCOLE D'ÉTÉ ÉLECTRONIQUE"),
          QStringLiteral("Été 2015 : École d'été de Grenoble, Œuvre collective")}) {
      const qsizetype ici = lues.indexOf(l);
      QVERIFY2(ici > avant, qPrintable(l + QStringLiteral(" dans ") + texte));
      avant = ici;
    }
  }

  // A .docx is read in this process even where the word processor is installed: its notes,
  // which the word processor's reading leaves out, are in the text.
  void docxDansLeProcessus() {
    principale().vIsWordInstalled = 1;
    const QString cv = Support::fixture(QStringLiteral("documents/corpus/cv-notes.docx"));
    const QString note = QStringLiteral("Diplôme reconnu par l'État au niveau 7");
    QVERIFY(!LireDocParWord(cv).contains(note));
    QVERIFY(LireDocument(cv).contains(note));
  }

  // A file that the reader of its name does not recognise goes to the word processor when
  // it is installed; a Word 97 document under another name is read from its bytes without.
  void repliSurLeTraitementDeTexte_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("drapeau");
    QTest::addColumn<bool>("lu");
    QTest::newRow("doc sous .docx") << "cv.doc"
                                    << "cv.docx" << 1 << true;
    QTest::newRow("doc sous .docx sans") << "cv.doc"
                                         << "cv.docx" << 0 << true;
    QTest::newRow("doc sous .odt") << "cv.doc"
                                   << "cv.odt" << 1 << true;
    QTest::newRow("doc sous .sxw sans") << "cv.doc"
                                        << "cv.sxw" << 0 << true;
    QTest::newRow("docx sous .odt") << "cv.docx"
                                    << "cv.odt" << 1 << true;
    QTest::newRow("docx sous .odt sans") << "cv.docx"
                                         << "cv.odt" << 0 << false;
    QTest::newRow("odt plat sous .odt") << "cv.fodt"
                                        << "cv.odt" << 1 << true;
    QTest::newRow("odt plat sous .odt sans") << "cv.fodt"
                                             << "cv.odt" << 0 << false;
  }
  void repliSurLeTraitementDeTexte() {
    QFETCH(QString, source);
    QFETCH(QString, nom);
    QFETCH(int, drapeau);
    QFETCH(bool, lu);
    principale().vIsWordInstalled = static_cast<qint16>(drapeau);
    const QString dossier = m_env->nouveauDossier(QStringLiteral("repli"));
    const QString copie = dossier + u'/' + nom;
    QFile::remove(copie);
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("documents/") + source), copie));
    QCOMPARE(LireDocument(copie), lu ? attendu() : QString());
  }

  // A document refused by a limit is not handed to the word processor, which would read it.
  void refusNonRepris() {
    principale().vIsWordInstalled = 1;
    QList<QPair<QString, QByteArray>> entrees{
        {QStringLiteral("word/document.xml"),
         QByteArrayLiteral("<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas."
                           "openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
                           "<w:t>") +
             attendu().toUtf8().replace("\r\n", " ") +
             QByteArrayLiteral("</w:t></w:r></w:p></w:body></w:document>")}};
    for (int i = 0; i < 10001; ++i) entrees.append({QStringLiteral("x/%1").arg(i), QByteArray()});
    const QString chemin =
        m_env->nouveauDossier(QStringLiteral("refus")) + QStringLiteral("/n.docx");
    QVERIFY(fabriquerZip(chemin, entrees));
    QCOMPARE(LireDocument(chemin), QString());
    QVERIFY(journalErreurs().contains(
        QStringLiteral("Document n.docx refusé : l'archive compte 10002 entrées")));
  }

  void fichierAbsent() {
    principale().vIsWordInstalled = 1;
    const QString absent = m_env->racine() + QStringLiteral("/absent.doc");
    QCOMPARE(LireDocParWord(absent), QString());
    QCOMPARE(LireDocument(absent), QString());
    QVERIFY(journalErreurs().contains(QStringLiteral("Error in Lecture Doc")));
  }

  void fichierIllisible() {
    // Not a document at all: the conversion fails or gives nothing; the failure is logged
    // and the byte reader still has its say for a .doc.
    principale().vIsWordInstalled = 1;
    const QString faux = m_env->nouveauDossier(QStringLiteral("d")) + QStringLiteral("/faux.docx");
    QFile f(faux);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4000, '\x01'));
    f.close();
    QCOMPARE(LireDocument(faux), QString());
  }

  void delaiDepasse() {
    // A conversion past its time is ended, with every process it started.
    FixerDelaiConversion(300);
    QElapsedTimer chrono;
    chrono.start();
    QCOMPARE(LireDocParWord(Support::fixture(QStringLiteral("documents/cv2pages.doc"))), QString());
    QVERIFY(chrono.elapsed() < 20000);
    QVERIFY(journalErreurs().contains(QStringLiteral("Conversion abandonnée")));
    QTRY_COMPARE_WITH_TIMEOUT(processusNommant(DossierTravail()), 0, 10000);
    // The next reading with time enough works.
    FixerDelaiConversion(120000);
    QVERIFY(LireDocParWord(Support::fixture(QStringLiteral("documents/cv.doc")))
                .contains(QStringLiteral("Jean Dupont")));
  }

  void secoursSansTraitementDeTexte_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("doc") << "cv.doc";
    QTest::newRow("docx") << "cv.docx";
  }
  void secoursSansTraitementDeTexte() {
    // The word processor fails (here: out of time): the in-process readers still read.
    QFETCH(QString, fichier);
    principale().vIsWordInstalled = 1;
    FixerDelaiConversion(1);
    QCOMPARE(LireDocument(Support::fixture(QStringLiteral("documents/") + fichier)), attendu());
  }

  // Documents converted by one run of the word processor: each text as its conversion alone
  // gives it, taken once; a file changed since the run, or texts forgotten, are converted
  // alone again. A conversion alone given 1 ms fails: a text read then came from the run.
  void parLot_data() {
    QTest::addColumn<QString>("entre");  // what happens between the run and the reading of a
    QTest::addColumn<int>("delai");      // the time a conversion alone has when a is read
    QTest::addColumn<QString>("lu");     // a's text: "a", "b" (the file now holds b's) or none
    QTest::newRow("taken from the run") << "" << 1 << "a";
    QTest::newRow("taken once") << "relire" << 1 << "";
    QTest::newRow("file changed since") << "changer" << 120000 << "b";
    QTest::newRow("forgotten") << "oublier" << 1 << "";
  }
  void parLot() {
    QFETCH(QString, entre);
    QFETCH(int, delai);
    QFETCH(QString, lu);
    const QString d = m_env->nouveauDossier(QStringLiteral("lot"));
    const QStringList sources = {QStringLiteral("cv2pages.doc"), QStringLiteral("cadres.doc"),
                                 QStringLiteral("cv.doc")};
    QStringList chemins;
    for (qsizetype i = 0; i < sources.size(); ++i) {
      chemins << d + QStringLiteral("/%1.doc").arg(QChar(char16_t(u'a' + i)));
      QFile::remove(chemins.last());
      QVERIFY(QFile::copy(Support::fixture(QStringLiteral("documents/") + sources.at(i)),
                          chemins.last()));
    }
    // Each text as a conversion alone gives it (made once for every row).
    if (m_seuls.isEmpty())
      for (const QString &c : std::as_const(chemins)) m_seuls << LireDocParWord(c);
    for (const QString &t : std::as_const(m_seuls)) QVERIFY(!t.isEmpty());
    QVERIFY(m_seuls.at(0) != m_seuls.at(1));

    QCOMPARE(PreparerParLot(chemins + QStringList{d + QStringLiteral("/absent.doc")}), 3);
    FixerDelaiConversion(delai);
    if (entre == QLatin1String("relire")) QCOMPARE(LireDocParWord(chemins.at(0)), m_seuls.at(0));
    if (entre == QLatin1String("oublier")) OublierLot();
    if (entre == QLatin1String("changer")) {
      QVERIFY(QFile::remove(chemins.at(0)));
      QVERIFY(QFile::copy(chemins.at(1), chemins.at(0)));
    }
    const QString attendu = lu == QLatin1String("a")   ? m_seuls.at(0)
                            : lu == QLatin1String("b") ? m_seuls.at(1)
                                                       : QString();
    QCOMPARE(LireDocParWord(chemins.at(0)), attendu);
    // The others come from the run as their conversion alone gives them.
    FixerDelaiConversion(1);
    if (entre != QLatin1String("oublier")) {
      QCOMPARE(LireDocParWord(chemins.at(1)), m_seuls.at(1));
      QCOMPARE(LireDocParWord(chemins.at(2)), m_seuls.at(2));
    }
    OublierLot();
  }

  void dossierPrive() {
    const QString d = DossierTravail();
    QVERIFY(d.startsWith(QDir(m_env->dossierTemp()).absolutePath()));
    QCOMPARE(QFileInfo(d).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // After the conversions above, nothing of them stays behind but the private profile.
    QStringList restes = QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    restes.removeAll(QStringLiteral("profil-lo"));
    restes.removeAll(QStringLiteral("dec"));
    QCOMPARE(restes, QStringList());
    QCOMPARE(processusNommant(d), 0);
  }

  void deuxCopiesSeparees() {
    // Another copy of the program (another process) gets a work folder of its own.
    QProcess autre;
    autre.setProgram(QCoreApplication::applicationFilePath());
    autre.setArguments({QStringLiteral("dossierTravailEnfant")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TST_TEMP_PARENT"), m_env->dossierTemp());
    autre.setProcessEnvironment(env);
    autre.start();
    QVERIFY(autre.waitForFinished(30000));
    QString sienne;
    for (const QString &l : QString::fromUtf8(autre.readAllStandardOutput()).split(u'\n'))
      if (l.startsWith(QStringLiteral("DOSSIER "))) sienne = l.mid(8).trimmed();
    const QString mienne = DossierTravail();
    QCOMPARE(QFileInfo(sienne).path(), QFileInfo(mienne).path());  // same temporary folder
    QVERIFY(QFileInfo(sienne).fileName().startsWith(QStringLiteral("Vyn-")));
    QVERIFY(sienne != mienne);
  }

  void dossierTravailEnfant() {
    // Run alone by deuxCopiesSeparees in a child process: prints its folder.
    if (!qEnvironmentVariableIsSet("TST_TEMP_PARENT")) return;
    qputenv("TAMSROW_TEMP", qgetenv("TST_TEMP_PARENT"));
    std::fprintf(stdout, "DOSSIER %s\n", qPrintable(DossierTravail()));
    std::fflush(stdout);
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  QStringList m_seuls;  // parLot's documents, each converted alone
};

QTEST_GUILESS_MAIN(TstLectureWord)
#include "tst_lectureword.moc"

// E-mail and title extraction, CV and cover-letter tests, language detection.
#include <QtTest>

#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// One blank between words and none at the ends, so the language rows can count words exactly.
QString mots(const QStringList &l) {
  return l.join(QLatin1Char(' '));
}

// A count of zero or less gives an empty list, which adds nothing when lists are joined with +.
QStringList repeter(const QString &mot, int n) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << mot;
  return l;
}

}  // namespace

// The functions under test take plain texts, so most tests are tables of inputs and results. The
// environment is shared by them and also supplies the folder in which cvNomFichier creates its
// files.
class TstTexteCV : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // The rows fix where an address starts and ends around its at sign, and which one is returned
  // when a text holds several.
  void email_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("none") << "pas d'adresse ici"
                          << "";
    QTest::newRow("comma ends") << "Contact : jean.dupont@exemple.fr, tél 06"
                                << "jean.dupont@exemple.fr";
    // Round brackets end the address, while the underscore, the hyphen and the digit belong to it.
    QTest::newRow("brackets end") << "Mail (jean_paul-2@exemple.fr) merci"
                                  << "jean_paul-2@exemple.fr";
    // Unlike round brackets, angle brackets are taken as part of the address, so a caller gets
    // them back.
    QTest::newRow("angle brackets kept") << "Jean Dupont <jean@exemple.fr>"
                                         << "<jean@exemple.fr>";
    // An accented letter is a boundary like a blank. Going back from the at sign, the é is met at
    // once, so nothing is left before it.
    QTest::newRow("accent ends") << "Courriel : andré@exemple.fr"
                                 << "@exemple.fr";
    // An at sign with blanks on both sides gives no address, and the search goes on to the next
    // one.
    QTest::newRow("at sign with blank") << "rendez-vous @ 10h puis marie@exemple.fr"
                                        << "marie@exemple.fr";
    // A very short address is passed over when a longer one follows; the next row shows it
    // returned when there is no other.
    QTest::newRow("short then real") << "voir a@b.c et paul.martin@exemple.org"
                                     << "paul.martin@exemple.org";
    QTest::newRow("short alone") << "voir x@y.z seulement"
                                 << "x@y.z";
    // The address starts at the very first character, with no blank before it to mark its start.
    // No dot is required after the at sign.
    QTest::newRow("start of text") << "ab@c suite"
                                   << "ab@c";
    QTest::newRow("line breaks end") << "Nom\r\nmoi@exemple.fr\r\nTel"
                                     << "moi@exemple.fr";
  }
  void email() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(ExtraireEmail(texte), attendu);
  }

  // When a word names a job, the title is cut out of the line from that word on. Without one, the
  // line is judged as a whole by its H/F mark, and a line with neither gives an empty title.
  void titre_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("cut at chez") << "Développeur chez Dupont"
                                 << "Développeur";
    // Three words are taken from the job on, and a fourth if it is long enough: "comptes" is kept
    // and "secteur public" is left out.
    QTest::newRow("three words, fourth long")
        << "Ingénieur commercial grands comptes secteur public"
        << "Ingénieur commercial grands comptes";
    // "SI" is too short to be kept as the fourth word, and "Paris" behind it goes as well.
    QTest::newRow("fourth word short") << "Chef de projet SI Paris"
                                       << "Chef de projet";
    // Words before the job are dropped, and a job at the end of the line has no following words to
    // take.
    QTest::newRow("last word alone") << "Recherche Vendeur"
                                     << "Vendeur";
    // Cut at the bracket, a trailing blank gives an empty third word.
    QTest::newRow("bracket cut") << "Directeur commercial (H/F) confirmé"
                                 << "Directeur commercial ";
    // No word of the line names a job (a baker's title is a common surname too).
    QTest::newRow("H/F line, brackets kept") << "Boulanger (H/F) confirmé"
                                             << "Boulanger (H/F) confirmé";
    // This line has 28 characters and is kept; the next row has 57 and gives nothing, though both
    // carry the same mark.
    QTest::newRow("short H/F line kept whole") << "Poste à pourvoir H/F (Paris)"
                                               << "Poste à pourvoir H/F (Paris)";
    QTest::newRow("long H/F line") << "Poste à pourvoir rapidement dans notre agence H/F (Paris)"
                                   << "";
    QTest::newRow("no job") << "Paris, le 12 mars"
                            << "";
    // "Offre 2025" and the mark are removed but the colon stays, and "poste" gets its capital.
    QTest::newRow("whole line cleaned, recent year cut") << "Offre 2025 : poste H F Lyon"
                                                         << ": Poste Lyon";
    QTest::newRow("whole line cleaned, older year removed") << "Poste H F Lyon 2001"
                                                            << "Poste Lyon";
  }
  void titre() {
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    QCOMPARE(NettoyerTitreOffre(ligne), attendu);
  }

  void lettre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("attendu");
    // A full letter shared by the first two rows, so that the words added in the second are the
    // sole reason for its refusal.
    const QString lettre = QStringLiteral(
        "Madame, Monsieur,\r\nJe vous adresse ma candidature. Veuillez agréer mes salutations "
        "distinguées.\r\nCordialement");
    QTest::newRow("letter") << lettre << "" << true;
    // Words of invoices outweigh the salutations: the same letter is accepted without them.
    QTest::newRow("invoice words")
        << lettre + QStringLiteral(" TTC 120 EUR FELICITATION") << "" << false;
    // " VOUS " across a line break; the word at the very start has no blank before it.
    QTest::newRow("two points") << "vous\r\nvous\r\nmon agent"
                                << "" << false;
    // The test creates no file at this path, so the answer rests on the text and the path as a
    // string.
    QTest::newRow("folder named Lettres") << "vous\r\nvous mon agent"
                                          << "/home/a/Lettres/candidature.doc" << true;
    // A capital É is not folded, a small é is.
    QTest::newRow("capital accent")
        << "Je vous prie, Madame, de recevoir votre salutations DISTINGUÉES"
        << "" << false;
    // Differs from the row above only in the case of the last word, which shows that one closing
    // word can decide.
    QTest::newRow("small accent")
        << "Je vous prie, Madame, de recevoir votre salutations distinguées"
        << "" << true;
  }
  void lettre() {
    QFETCH(QString, texte);
    QFETCH(QString, fichier);
    QFETCH(bool, attendu);
    QCOMPARE(EstLettreMotivation(texte, fichier), attendu);
  }

  // The limit is inclusive: 6,000 characters pass and 6,001 do not. The filler has no blanks, so
  // it lengthens the text without adding words that could count.
  void lettreLongueur() {
    QString lettre = QStringLiteral(" Madame, je vous prie d'agréer votre considération. ");
    lettre += QString(6000 - lettre.size(), QLatin1Char('x'));
    QCOMPARE(lettre.size(), 6000);
    QVERIFY(EstLettreMotivation(lettre, QString()));
    QVERIFY(!EstLettreMotivation(lettre + QLatin1Char('x'), QString()));
  }

  // A text collects points from headings and other signs of a CV and loses some for signs of
  // another document. Several rows sit right at the threshold, so a change of one weight can turn
  // them.
  void cv_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("nine characters") << "CV FORMAT" << false;
    QTest::newRow("two points") << "Divers et loisirs : tennis, moi@x.fr" << false;
    // The line above with "BORNE" in place of "tennis," passes: the two extra points lift it from
    // two to four.
    QTest::newRow("BORN counts twice, inside a word")
        << "Divers et loisirs : BORNE moi@x.fr" << true;
    QTest::newRow("cv") << "Curriculum vitae\r\nExpérience professionnelle\r\nFormation\r\n"
                           "Langues : anglais\r\njean@exemple.fr"
                        << true;
    // The headings of CVs written in Italian, German and Dutch.
    QTest::newRow("cv en italien")
        << "Francesca De Santis\r\nVia dei Coronari 12, 00186 Roma\r\nESPERIENZE "
           "PROFESSIONALI\r\nFORMAZIONE\r\nCOMPETENZE\r\nf.desantis@libero.it"
        << true;
    QTest::newRow("cv en allemand")
        << "Lebenslauf\r\nHans Weber\r\nBerufserfahrung\r\nAusbildung\r\nKenntnisse\r\n"
           "h.weber@web.de"
        << true;
    // Headings without "Kenntnisse": the languages, the birth and the nationality count.
    QTest::newRow("cv en allemand, sans connaissances")
        << "LEBENSLAUF\r\nWEIß Hans-Jürgen\r\n50667 Köln\r\nGeboren am 12.03.1984 in "
           "Düsseldorf\r\nStaatsangehörigkeit: deutsch\r\nBERUFSERFAHRUNG\r\nAUSBILDUNG\r\n"
           "SPRACHEN\r\nhj.weiss@web.de"
        << true;
    QTest::newRow("cv en italien, sans compétences")
        << "Giulia Rossi\r\nDati personali\r\nNata il 3 maggio 1990 a Torino\r\nEsperienza "
           "lavorativa\r\nIstruzione e formazione\r\nLingue\r\ng.rossi@libero.it"
        << true;
    // "Ausbildung" is also a heading of German CVs, but one such word in a letter must not be
    // enough.
    QTest::newRow("lettre en allemand")
        << "Bewerbung als Vertriebsleiter\r\nSehr geehrte Damen und Herren,\r\nmit großem "
           "Interesse habe ich Ihre Anzeige gelesen. Nach meiner Ausbildung …\r\nMit "
           "freundlichen Grüßen\r\nHans Weber"
        << false;
    QTest::newRow("cv en néerlandais")
        << "Curriculum vitae\r\nJan de Vries\r\nWerkervaring\r\nOpleiding\r\nVaardigheden\r\n"
           "j@vries.nl"
        << true;
    // Training, language and e-mail address would speak for a CV; the invoice words must outweigh
    // them.
    QTest::newRow("invoice") << "FACTURE n° 12\r\nTotal HT 100\r\nTTC 120\r\nFormation Excel "
                                "Langue anglais jean@exemple.fr"
                             << false;
    // "NOUS " in both halves costs one point.
    QTest::newRow("nous in first half only")
        << "nous Divers loisirs Anglais langue moi@x.fr" << true;
    // The added word keeps its trailing blank because the blank is part of what is searched for.
    // That one point is enough to bring the text below the threshold.
    QTest::newRow("nous in both halves")
        << "nous Divers loisirs Anglais langue moi@x.fr nous " << false;
  }
  void cv() {
    QFETCH(QString, texte);
    QFETCH(bool, attendu);
    // The empty file name leaves the text as the sole source of points.
    QCOMPARE(EstCV(texte, QString()), attendu);
  }

  // "CV" counts in the file's own name when no letter follows it, in either case: "MonCV.doc"
  // passes and "CVDurand.doc" does not. A folder's name does not count.
  void cvNomFichier_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("CV_Durand.doc") << "CV_Durand.doc" << true;
    QTest::newRow("cv-durand.pdf") << "cv-durand.pdf" << true;
    QTest::newRow("MonCV.doc") << "MonCV.doc" << true;
    QTest::newRow("CVDurand.doc") << "CVDurand.doc" << false;
    QTest::newRow("folder named CV") << "CV Durand/doc.txt" << false;
    QTest::newRow("missing file") << "" << false;
  }
  void cvNomFichier() {
    QFETCH(QString, nom);
    QFETCH(bool, attendu);
    const QString dossier = m_env->nouveauDossier(QStringLiteral("cvfichiers"));
    QString chemin;
    if (!nom.isEmpty()) {
      chemin = dossier + QLatin1Char('/') + nom;
      // Opening a file does not create its folders, and one row puts its file in a subfolder.
      QDir().mkpath(QFileInfo(chemin).path());
      // The file stays empty and is closed when f goes out of scope, before EstCV is called. It
      // just has to exist.
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
      // The name alone would qualify, but nothing is created at this path, so the expected answer
      // is false.
      chemin = dossier + QStringLiteral("/CV absent.doc");
    }
    // Two points from the text: the file name decides.
    QCOMPARE(EstCV(QStringLiteral("Divers et loisirs : tennis, moi@x.fr"), chemin), attendu);
  }

  void langue_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("99 characters") << QString(99, QLatin1Char('x')) << "";
    // The last word is not examined, so 101 words make 100. Three in 100 is exactly 3 percent,
    // which is not enough.
    QTest::newRow("3 of 100 examined")
        << mots(QStringList{"DE", "DE", "DE"} + repeter("mot", 98)) << "";
    // One word fewer gives 3 in 99, about 3.03 percent, just above the threshold.
    QTest::newRow("3 of 99 examined")
        << mots(QStringList{"DE", "DE", "DE"} + repeter("mot", 97)) << "FR";
    // 5 of the 119 words examined are English, about 4.2 percent. That suffices, although the 20
    // French ones are far more numerous.
    QTest::newRow("english wins") << mots(repeter("THE", 5) + repeter("de", 20) +
                                          repeter("word", 95))
                                  << "EN";
    // Words are split at blanks only, so "DE," is not "DE" and these 20 words count for nothing.
    QTest::newRow("punctuation stays attached")
        << mots(repeter("DE,", 10) + repeter("L'ENTREPRISE", 10) + repeter("mot", 20)) << "";
    QTest::newRow("last word not counted") << mots(repeter("motif", 40) + QStringList{"DE"}) << "";
    // Long enough, but with its single word left out no word is examined; the share must not be
    // worked out from zero words.
    QTest::newRow("single word") << QString(150, QLatin1Char('x')) << "";
  }
  void langue() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(DetecterLangue(texte), attendu);
  }

  void langueDeuxMilleCaracteres() {
    // Only the first 2,000 characters count: French words beyond them are not seen.
    const QString debut = mots(repeter("motif", 333));  // 1,997 characters
    QCOMPARE(debut.size(), 1997);
    // The blank is character 1,998, so just one "DE" fits before the cut. It is then the last
    // word, which is not counted.
    const QString texte = debut + QLatin1Char(' ') + mots(repeter("DE", 200));
    QCOMPARE(DetecterLangue(texte), QString());
    // With the order reversed, the 200 French words fill the first 599 characters and lie wholly
    // within the part that is read.
    QCOMPARE(DetecterLangue(mots(repeter("DE", 200)) + QLatin1Char(' ') + debut),
             QStringLiteral("FR"));
  }
};

QTEST_GUILESS_MAIN(TstTexteCV)
#include "tst_textecv.moc"

// CV sections, and the analysers run over the synthetic CV corpus.
#include <QtTest>

#include "corpuscv.h"
#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// The built texts and the expected values must share this line ending, because the sections come
// back with their line breaks kept and are compared character by character.
const QString RC = QStringLiteral("\r\n");

// The break goes between lines and not after the last one. The expected sections still end with a
// break, so a section that reaches the end of such a text shows the splitter closing its final
// line itself.
QString lignes(const QStringList &l) {
  return l.join(RC);
}

}  // namespace

// Qt Test runs the private slots in the order declared and calls a slot named with _data first, to
// fill the table for the slot of the same name. The environment is built in initTestCase rather
// than in the constructor, so it exists just for the run of the tests.
class TstSections : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // A failed check here makes Qt Test skip the test functions. The environment comes first, then
  // the floor of 30 identities, which keeps a corpus that was not found from giving the corpus
  // test an empty table.
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    QVERIFY(CorpusCV::identites().size() >= 30);
  }
  void cleanupTestCase() { m_env.reset(); }

  // An empty text still gives a full record: nine empty fields, hence eight bars. The order is
  // title, skills, experience, education, languages, objective, miscellaneous, references, whole
  // text.
  void texteVide() { QCOMPARE(DecouperSectionsCV(QString()), QStringLiteral("||||||||")); }

  // Without a heading, no section opens, yet the title is still found: the second line names a
  // job, the first just a person.
  void sansTitreDeSection() {
    const QString t = lignes({"Jean Exemple", "Chef de projet", "Paris", "", "Bonjour"});
    const SectionsCV s = DecouperSections(t);
    QCOMPARE(s.TitreCV, QStringLiteral("Chef de projet"));
    for (const QString &c :
         {s.Competences, s.Experience, s.Formation, s.Langues, s.Objectifs, s.Divers, s.References})
      QVERIFY(c.isEmpty());
    QCOMPARE(s.TexteCV, t);
  }

  // A section keeps its heading as its first line and runs up to the next heading. The blank line
  // before that heading belongs to the section above, which is why the expected values end with
  // two breaks.
  void cvComplet() {
    const QString t = CorpusCV::lire(QStringLiteral("cv01.txt"));
    const SectionsCV s = DecouperSections(t);
    // The tab between the dates and the employer must survive, since later readers of the section
    // get the line as it was written.
    QVERIFY2(s.Experience.startsWith(QStringLiteral("Expérience professionnelle\r\nDe janvier "
                                                    "2021 à mars 2023\tAtelier Brunelle\r\n")),
             qPrintable(s.Experience));
    QVERIFY(s.Experience.contains(QStringLiteral("- Analyse des besoins utilisateurs\r\n\r\n")));
    QCOMPARE(s.Formation, QStringLiteral("Formation\r\n2011 : BTS Assistant de manager, IUT de "
                                         "Nantes\r\n2008 : DUT Informatique, École supérieure de "
                                         "commerce de Rouen\r\n\r\n"));
    QCOMPARE(s.Competences, QStringLiteral("Compétences\r\nSAP, Sage comptabilité\r\nJava, C++, "
                                           "SQL, Linux\r\n\r\n"));
    QCOMPARE(s.Langues, QStringLiteral("Langues\r\nAnglais : lu, écrit, parlé\r\nEspagnol : "
                                       "notions\r\n\r\n"));
    // The heading here is "Centres d'intérêt", which shares a field with "DIVERS" in cv02.
    QCOMPARE(s.Divers, QStringLiteral("Centres d'intérêt\r\nCourse à pied, photographie, "
                                      "bénévolat associatif\r\n\r\n"));
    QVERIFY(s.Objectifs.isEmpty());
    QVERIFY(s.References.isEmpty());
    // Splitting copies lines into the sections and takes nothing out of the full text.
    QCOMPARE(s.TexteCV, t);
    // Lines above the first heading belong to no section.
    QVERIFY(!s.champs().mid(1, 7).join(QString()).contains(QStringLiteral("ROUSSELOT")));
  }

  // Headings written with a blank between their letters must open the same sections as plain ones,
  // and they stay spaced in the result. The cv02 half covers capitals with accents and plural
  // forms.
  void titresEspacesEtObjectif() {
    const SectionsCV espaces = DecouperSections(CorpusCV::lire(QStringLiteral("cv05.txt")));
    QVERIFY(espaces.Experience.startsWith(QStringLiteral("E X P E R I E N C E\r\n")));
    QVERIFY(espaces.Formation.startsWith(QStringLiteral("F O R M A T I O N\r\n")));
    QVERIFY(espaces.Competences.startsWith(QStringLiteral("C O M P E T E N C E S\r\n")));
    QVERIFY(espaces.Langues.startsWith(QStringLiteral("L A N G U E S\r\nAnglais : courant")));

    const SectionsCV objectif = DecouperSections(CorpusCV::lire(QStringLiteral("cv02.txt")));
    QVERIFY2(objectif.Objectifs.startsWith(QStringLiteral("OBJECTIF\r\nRejoindre")),
             qPrintable(objectif.Objectifs));
    QVERIFY(objectif.Competences.startsWith(QStringLiteral("COMPÉTENCES\r\n")));
    QVERIFY(objectif.Experience.startsWith(QStringLiteral("EXPÉRIENCES PROFESSIONNELLES\r\n")));
    QVERIFY(objectif.Formation.startsWith(QStringLiteral("FORMATIONS\r\n")));
    QVERIFY(objectif.Divers.startsWith(QStringLiteral("DIVERS\r\n")));
  }

  // The champ column is a position in champs(): 1 skills, 2 experience, 3 education, 4 languages,
  // 5 objective. The whole field is compared, so a row also fails when a section runs on too far.
  void reglesDeLignes_data() {
    QTest::addColumn<QStringList>("texte");
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("attendu");
    // The second word decides: a professional training line is experience.
    QTest::newRow("formation professionnelle")
        << QStringList{"Nom", "Formation professionnelle", "2010 : stage", "Langues", "Anglais"}
        << 2 << "Formation professionnelle\r\n2010 : stage\r\n";
    // No heading is needed here: the line naming a language opens the section and is kept as its
    // first content.
    QTest::newRow("anglais line opens languages")
        << QStringList{"Nom", "Anglais : courant", "Espagnol : notions"} << 4
        << "Anglais : courant\r\nEspagnol : notions\r\n";
    // FORMATION alone clears every other education heading.
    QTest::newRow("formation alone wins")
        << QStringList{"Diplômes", "BTS", "Formation :", "Master", "Loisirs"} << 3
        << "Formation :\r\nMaster\r\nLoisirs\r\n";
    // The headings of CVs written in German, Italian and Dutch.
    QTest::newRow("berufserfahrung")
        << QStringList{"Hans Weber", "Berufserfahrung", "2018 - heute : Vertriebsleiter",
                       "Ausbildung", "Diplom-Kaufmann"}
        << 2 << "Berufserfahrung\r\n2018 - heute : Vertriebsleiter\r\n";
    // "Istruzione e formazione" must be known as a heading too, or the degree below it would end
    // up in the experience.
    QTest::newRow("esperienze professionali")
        << QStringList{"Giulia Rossi", "Esperienze professionali", "2019 : Milano",
                       "Istruzione e formazione", "Laurea"}
        << 2 << "Esperienze professionali\r\n2019 : Milano\r\n";
    QTest::newRow("werkervaring")
        << QStringList{"Jan de Vries", "Werkervaring", "2017 : Rotterdam", "Opleiding", "HBO"}
        << 2 << "Werkervaring\r\n2017 : Rotterdam\r\n";
    // The heading word need not come first on its line.
    QTest::newRow("mes competences hint")
        << QStringList{"Nom", "Mes compétences", "Excel"} << 1 << "Mes compétences\r\nExcel\r\n";
    // An objective is not accepted once the experience has begun, so field 5 stays empty although
    // the line reads "Objectif".
    QTest::newRow("objective after experience ignored")
        << QStringList{"Expérience", "Vendeur", "Objectif", "Manager"} << 5 << "";
  }
  void reglesDeLignes() {
    QFETCH(QStringList, texte);
    QFETCH(int, champ);
    QFETCH(QString, attendu);
    const QStringList champs = DecouperSections(lignes(texte)).champs();
    QCOMPARE(champs.at(champ), attendu);
  }

  void referencesDernierTiers() {
    QStringList haut{"Références", "M. Exemple"};
    for (int i = 0; i < 10; ++i) haut << QStringLiteral("ligne %1").arg(i);
    QVERIFY(DecouperSections(lignes(haut)).References.isEmpty());
    QStringList bas;
    for (int i = 0; i < 10; ++i) bas << QStringLiteral("ligne %1").arg(i);
    bas << "Références"
        << "M. Exemple";
    QCOMPARE(DecouperSections(lignes(bas)).References,
             QStringLiteral("Références\r\nM. Exemple\r\n"));
  }

  void repliExperienceEtBarre() {
    // cv34: 41 lines without any heading in its first 30, and "|" inside lines.
    const QString t = CorpusCV::lire(QStringLiteral("cv34.txt"));
    // The text goes into the flat record and is read back from it. A bar left inside a line would
    // count as a separator and push the fields after it out of place, so exactly eight may remain.
    const QString record = DecouperSectionsCV(t);
    QCOMPARE(record.count(QLatin1Char('|')), 8);
    const SectionsCV s = SectionsCV::depuisTexte(record);
    // The fifth line opens the experience section.
    QVERIFY2(s.Experience.startsWith(QStringLiteral("\r\nGestion des stocks et des inventaires "
                                                    "\u00A6 logistique\r\n")),
             qPrintable(s.Experience));
    // "Anglais" and "Loisirs" open their sections from ordinary lines with a value after the
    // colon, not from headings standing alone.
    QCOMPARE(s.Langues, QStringLiteral("Anglais : notions\r\n\r\n"));
    QCOMPARE(s.Divers, QStringLiteral("Loisirs : football\r\nPermis de conduire B\r\n\r\n"));
    // QString::replace changes the string in place, so the expected text is a copy. The bar
    // becomes U+00A6, one character for one, and nothing else in the text may differ.
    QString attendu = t;
    QCOMPARE(s.TexteCV, attendu.replace(QLatin1Char('|'), QChar(0x00A6)));
  }

  // Reading stops splitting after the eighth bar. Here R is the eighth field, and the two bars
  // that follow stay inside "a | b | c".
  void ancienEnregistrementAvecBarre() {
    // A record stored before "|" was replaced keeps its whole text in the last field.
    const SectionsCV s = SectionsCV::depuisTexte(QStringLiteral("T|C|E|F|L|O|D|R|a | b | c"));
    QCOMPARE(s.References, QStringLiteral("R"));
    QCOMPARE(s.TexteCV, QStringLiteral("a | b | c"));
    // An empty record has no separators at all and must read as empty fields, without failing.
    QCOMPARE(SectionsCV::depuisTexte(QString()).TexteCV, QString());
  }

  void marqueDeLigneDansLeTexte() {
    // A text that itself holds the line mark keeps its lines and codes aligned.
    const QString t = lignes({"Réf 9RC9 dossier", "Formation", "BTS comptabilité", "fin"});
    // Were the mark in the first line taken for a break, the lines would be one ahead of their
    // codes and the section would start or end on the wrong line.
    QCOMPARE(DecouperSections(t).Formation,
             QStringLiteral("Formation\r\nBTS comptabilité\r\nfin\r\n"));
  }

  void texteCoupeA30000() {
    // Lines past the first 30,000 characters of the working text get no code: from the
    // first of them on they belong to no section.
    QStringList l{"Langues", "Anglais courant"};
    while (l.join(RC).size() < 31000) l << QStringLiteral("Anglais courant, allemand scolaire");
    l << QStringLiteral("LIGNE FINALE");
    const QString t = lignes(l);
    const SectionsCV s = DecouperSections(t);
    QVERIFY(s.Langues.startsWith(QStringLiteral("Langues\r\nAnglais courant\r\n")));
    QVERIFY(!s.Langues.contains(QStringLiteral("LIGNE FINALE")));
    // The bound sits a little above 30,000 because the cut takes effect at a line and not at an
    // exact character.
    QVERIFY(s.Langues.size() < 30500);
    // The limit applies to the sorting into sections; the full text is returned uncut.
    QCOMPARE(s.TexteCV, t);
  }

  // Years of experience: what the CV states, else since its first dated job (not a
  // training nor an internship), else from a birth date it gives; on the clock of 2026.
  void anneesExperience_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("naissance");
    QTest::addColumn<int>("attendu");
    // Joins the lines and adds one row, so the cases below read as name, CV, birth date and
    // expected years.
    auto ligne = [](const char *nom, const QStringList &l, const char *naissance, int a) {
      QTest::newRow(nom) << lignes(l) << QString::fromLatin1(naissance) << a;
    };
    // The first job dates from 2014, and 2026 - 2014 = 12. Counting the 2010 training would give
    // 16.
    const QStringList carriere = {"EXPÉRIENCE", "Depuis 2019 : Comptable, Sté A",
                                  "2014 - 2019 : Aide-comptable, Sté B", "FORMATION",
                                  "2010 - 2013 : DCG, Lycée Baggio"};
    ligne("premier emploi daté", carriere, "", 12);
    // A birth in 1980 would give 2026 - 1980 - 18 - 2 = 26, but a dated job comes before it.
    ligne("plutôt qu'une naissance", carriere, "3/4/1980", 12);
    // The same career gives 12 by its dates, so 11 can come only from the sentence.
    ligne("années écrites", QStringList{"Forte de 11 ans d'expérience en droit."} + carriere, "",
          11);
    // The dates alone would give 16.
    ligne("expérience de n ans", {"Une expérience de 8 ans", "EXPÉRIENCE", "2010 - 2026 : Juriste"},
          "", 8);
    // The internship of 2017 would give 9; the job of 2019 gives 7.
    ligne("stage laissé de côté",
          {"EXPÉRIENCE", "2019 - 2026 : Juriste, Cabinet X", "2017 : Stage de six mois, Cabinet Y"},
          "", 7);
    // Whole calendar years are subtracted, 2026 - 2014 = 12, whatever the month. The job's end in
    // 2016 does not stop the count.
    ligne("mois en lettres", {"EXPÉRIENCE", "De juin 2014 à septembre 2016 : Serveur, Brasserie"},
          "", 12);
    ligne("mois en chiffres", {"EXPÉRIENCE", "09/2012 - 06/2018 : Technicienne, Thiers"}, "", 14);
    ligne("employeur puis années", {"EXPÉRIENCE", "Comptable, Sté Martin (2015-2019)"}, "", 11);
    // No dated job: from the birth date the CV gives, less 18 years and the years of study.
    ligne("naissance donnée", {"Vendeur", "Permis B"}, "12/03/1990", 2026 - 1990 - 18 - 2);
    ligne("rien", {"Vendeur", "Permis B"}, "", 0);
    // Starting from the budget's 2019 would give 7 instead of 5: a year within a line is not
    // enough to make it a job.
    ligne("budget daté n'est pas un emploi",
          {"EXPÉRIENCE", "Budget 2019 de la filiale", "2021 - 2026 : Acheteur"}, "", 5);
  }
  void anneesExperience() {
    QFETCH(QString, texte);
    QFETCH(QString, naissance);
    QFETCH(int, attendu);
    // The last argument is the number of study years, taken off only when the birth date is used.
    QCOMPARE(AnneesExperience(DecouperSections(texte), naissance, 2), attendu);
  }

  // A profile's sentence gives no title though it starts with a job, written on one line
  // or cut in two as a PDF's column cuts it: the title is the current job's.
  void titreSousUnProfil_data() {
    QTest::addColumn<QStringList>("profil");
    QTest::newRow("phrase sur une ligne") << QStringList{
        "Comptable expérimentée, autonome et rigoureuse, à l'aise avec les clôtures mensuelles."};
    QTest::newRow("phrase coupée en deux lignes")
        << QStringList{"Comptable expérimentée, autonome et rigoureuse, à l'aise avec les clôtures",
                       "mensuelles."};
  }
  // The profile and the first dated job both begin with "Comptable", so a title taken from the
  // wrong place shows at once. The employer after the comma must be dropped.
  void titreSousUnProfil() {
    QFETCH(QStringList, profil);
    const QString t = lignes(QStringList{"Hélène VASSEUR", "59000 Lille", "PROFIL"} + profil +
                             QStringList{"EXPÉRIENCES PROFESSIONNELLES",
                                         "2019 - 2026 : Comptable générale, Flandre Distribution",
                                         "2014 - 2019 : Comptable fournisseurs, Nord Matériaux"});
    QCOMPARE(DecouperSections(t).TitreCV.trimmed(), QStringLiteral("Comptable générale"));
  }

  void lettre() {
    const QString t = CorpusCV::lire(QStringLiteral("lettre31.txt"));
    const SectionsCV s = DecouperSections(t);
    for (const QString &c :
         {s.Competences, s.Experience, s.Formation, s.Langues, s.Objectifs, s.Divers, s.References})
      QVERIFY(c.isEmpty());
    QCOMPARE(s.TexteCV, t);
  }

  void corpus_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("langue");
    // Each file gets its own row, so a failure names the document and the others are still
    // checked.
    for (const auto &id : CorpusCV::identites())
      QTest::newRow(qPrintable(id.fichier)) << id.fichier << id.email << id.type << id.langue;
  }
  void corpus() {
    QFETCH(QString, fichier);
    QFETCH(QString, email);
    QFETCH(QString, type);
    QFETCH(QString, langue);
    const QString t = CorpusCV::lire(fichier);
    // Stops the row early, as the comparisons below would say little about an empty text.
    QVERIFY(!t.isEmpty());
    QCOMPARE(ExtraireEmail(t), email);
    // Comparing with the declared type checks both directions: a letter must be refused as a CV,
    // and below, a CV refused as a letter.
    QCOMPARE(EstCV(t, QString()), type == QLatin1String("CV"));
    QCOMPARE(EstLettreMotivation(t, QString()), type == QLatin1String("LM"));
    QCOMPARE(DetecterLangue(t), langue);
    QCOMPARE(DecouperSectionsCV(t).count(QLatin1Char('|')), 8);
  }

  // The same arguments must give the same texts, or a failure on a generated CV could not be
  // repeated.
  void corpusGenere() {
    const QStringList a = CorpusCV::generer(20, 5), b = CorpusCV::generer(20, 5);
    QCOMPARE(a, b);
    for (const QString &t : a) {
      QVERIFY(EstCV(t, QString()));
      const SectionsCV s = DecouperSections(t);
      QVERIFY(!s.Experience.isEmpty());
      QVERIFY(!s.Langues.isEmpty());
    }
  }
};

// Runs under a QCoreApplication, so no display is needed. The .moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstSections)
#include "tst_sections.moc"

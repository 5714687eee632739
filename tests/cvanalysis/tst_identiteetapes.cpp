// The steps every CV text goes through before its identity is read, each on a table of
// small texts: characters made plain, values cut across lines joined, nicknames left out,
// the name in use kept, table cells put back together, the e-mail addresses a text holds and
// the candidate's own among them; then the identity read from texts with such shapes.
#include <QtTest>

#include "corpuscv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// Texts and expected results are both joined with CR LF, so a step that gives back a bare line
// feed fails its row.
QString lignes(const QStringList &l) {
  return l.join(QStringLiteral("\r\n"));
}

}  // namespace

// Qt Test runs the private slots in turn and fills the table of a slot x from x_data. The two are
// tied by name alone, so a pair must be renamed together. QFETCH finds a column by its name and
// type, so it must match the addColumn line. A failed QCOMPARE or QVERIFY leaves the slot at once
// for that row, and the rows after it still run.
class TstIdentiteEtapes : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // Built once before the first test and shared by all the rows. QTEST_MAIN has made the
  // application object by then, and cleanupTestCase gives the environment back while that object
  // still lives.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // Rows that change a character stand beside three that expect their input back: the ordinal
  // sign, the misread UTF-8 and the accents. They set the limit of the step: a full compatibility
  // normalisation would turn U+00BA into a plain "o" and fail.
  void uniforme_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // The values are streamed in the order of the addColumn calls above; a new column needs its
    // value at the same place here.
    auto l = [](const char *nom, const QString &texte, const QString &attendu) {
      QTest::newRow(nom) << texte << attendu;
    };
    l("ligature fi", QStringLiteral("so\uFB01a.guerin@exemple.fr"),
      QStringLiteral("sofia.guerin@exemple.fr"));
    l("ligature ff", QStringLiteral("16700 Ru\uFB00ec"), QStringLiteral("16700 Ruffec"));
    l("arobase pleine largeur", QStringLiteral("jean\uFF20exemple.fr"),
      QStringLiteral("jean@exemple.fr"));
    l("chiffres pleine largeur", QStringLiteral("\uFF10\uFF16 39"), QStringLiteral("06 39"));
    l("espace insécable", QStringLiteral("Marc\u00A0DUVAL"), QStringLiteral("Marc DUVAL"));
    // Four kinds of blank, U+202F, U+2009, U+2007 and U+2003, each become one ordinary space. The
    // last stays at the end of the expected text: the step replaces one for one and does not trim.
    l("espaces fines", QStringLiteral("06\u202F39\u200998\u200712\u2003"),
      QStringLiteral("06 39 98 12 "));
    // Zero-width characters go without leaving a space, unlike the blanks above. A space in their
    // place would cut the address in pieces.
    l("largeur nulle", QStringLiteral("marc.du\u200Bval@exem\u200Dple\u2060.fr\uFEFF"),
      QStringLiteral("marc.duval@exemple.fr"));
    // The direction marks go, but the ordinary space between U+202A and U+202C stays, or the two
    // names would run together.
    l("marques de sens", QStringLiteral("\u200EAnne\u202A \u202CROY\u200F"),
      QStringLiteral("Anne ROY"));
    l("césure douce", QStringLiteral("Cler\u00ADmont"), QStringLiteral("Clermont"));
    // At the end of a line the soft hyphen takes the line end and the two leading blanks of the
    // next line with it: "Cler" and "mont" meet. The real hyphen before "Ferrand" stays.
    l("césure douce en fin de ligne", QStringLiteral("Cler\u00AD\r\n  mont-Ferrand"),
      QStringLiteral("Clermont-Ferrand"));
    l("trait d'union insécable", QStringLiteral("Jean\u2011Pierre"), QStringLiteral("Jean-Pierre"));
    // U+1D400 lies outside the basic plane and fills two QChars in a QString, so a loop that looks
    // at one QChar at a time would not see it as a letter.
    l("lettres mathématiques", QStringLiteral("\U0001D400NNE"), QStringLiteral("ANNE"));
    // The line separator U+2028 and the vertical tab both become CR LF, the line end the tables of
    // the later steps use.
    l("séparateur de lignes", QStringLiteral("a\u2028b\vc"), QStringLiteral("a\r\nb\r\nc"));
    l("indicateur ordinal gardé", QStringLiteral("N\u00BA 12"), QStringLiteral("N\u00BA 12"));
    // The no-break space stays here, though it becomes a space in "Marc DUVAL". After "Ã" it is
    // the second byte of "à" (C3 A0) read as Windows-1252; as a plain space, the pair could no
    // longer be read back.
    l("UTF-8 lu en Windows-1252 laissé", QStringLiteral("Ã©tÃ\u00A0 Ã¨"),
      QStringLiteral("Ã©tÃ\u00A0 Ã¨"));
    l("accents gardés", QStringLiteral("Hélène Çà"), QStringLiteral("Hélène Çà"));
  }
  void uniforme() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::TexteUniforme(texte), attendu);
  }

  // Each shape that is joined has a near twin further down that must stay cut. A rule made wider
  // to join one more shape is to be checked against the second half of the table.
  void coupures_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QStringList &attendu) {
      QTest::newRow(nom) << lignes(texte) << lignes(attendu);
    };
    // A hyphen that ends a line followed by a letter joins without a blank, and the hyphen stays
    // since it belongs to the name. The phone line below begins with a digit after a finished
    // line, so it keeps its place.
    l("ville composée", {"92100 Boulogne-", "Billancourt", "06 39 98 16 57"},
      {"92100 Boulogne-Billancourt", "06 39 98 16 57"});
    l("nom au trait d'union", {"Antoine FAURE-", "DELAGE"}, {"Antoine FAURE-DELAGE"});
    // Joins follow on from each other: "Saint-Rémy-de-" still ends in a hyphen once joined, and so
    // takes the third line too.
    l("trois lignes", {"Saint-", "Rémy-de-", "Provence"}, {"Saint-Rémy-de-Provence"});
    l("adresse coupée au trait d'union", {"antoine.faure-", "delage@exemple.fr"},
      {"antoine.faure-delage@exemple.fr"});
    l("adresse coupée après l'arobase", {"melanie.perret@", "exemple.fr"},
      {"melanie.perret@exemple.fr"});
    l("adresse coupée avant l'arobase", {"anne-laure.vasseur", "@exemple.fr"},
      {"anne-laure.vasseur@exemple.fr"});
    l("adresse coupée au point", {"jean.", "dupont@exemple.fr"}, {"jean.dupont@exemple.fr"});
    // No sign marks this cut. What shows it is the domain "exem", which has no dot yet, and the
    // next line "ple.fr", which completes it.
    l("domaine coupé", {"Courriel : paul@exem", "ple.fr"}, {"Courriel : paul@exemple.fr"});
    l("domaine coupé au point", {"paul@exemple.", "fr"}, {"paul@exemple.fr"});
    // Here the cut falls inside the part before the at sign. The two rows after the next show what
    // must not be glued on in the same way: a name in capitals and a phone number.
    l("adresse seule coupée n'importe où", {"melanie.pe", "rret@exemple.fr"},
      {"melanie.perret@exemple.fr"});
    l("nom en capitales au-dessus de l'adresse", {"PERRET", "mel@exemple.fr"},
      {"PERRET", "mel@exemple.fr"});
    l("numéro au-dessus de l'adresse", {"06.39.98.11.77", "mel@exemple.fr"},
      {"06.39.98.11.77", "mel@exemple.fr"});
    // No line is cut here: the blank goes because a dotted domain follows the at sign. In "x@ y"
    // of the row "arobase entre blancs" none follows, and the blank stays.
    l("blanc après l'arobase", {"melanie.perret@ exemple.fr"}, {"melanie.perret@exemple.fr"});
    // A phone number cut after some of its groups goes on on the next line, a blank between.
    l("numéro coupé après trois groupes",
      {"Tél. : 04 65 71 22 10 / 06 39 98", "47 85", "EXPÉRIENCE"},
      {"Tél. : 04 65 71 22 10 / 06 39 98 47 85", "EXPÉRIENCE"});
    // After +33 a French number has nine digits: "6 39" gives three and "98 47 85" the six others.
    // The town behind them comes up to the same line.
    l("numéro international coupé", {"Mobile : +33 6 39", "98 47 85 Lyon"},
      {"Mobile : +33 6 39 98 47 85 Lyon"});
    // The dot at the cut is kept and a blank is put after it, so the result is "06.39.98. 47.85".
    // The step joins lines and does not tidy the separators of a number.
    l("numéro à points coupé", {"06.39.98.", "47.85"}, {"06.39.98. 47.85"});
    // Left as they are: a dash apart, a whole address, a year, columns side by side, an at
    // sign between blanks.
    l("arobase entre blancs", {"rdv @ 10h, x@ y"}, {"rdv @ 10h, x@ y"});
    l("tiret détaché", {"Anglais -", "Espagnol"}, {"Anglais -", "Espagnol"});
    l("adresse entière", {"paul@exemple.fr", "06 39 98 12 14"},
      {"paul@exemple.fr", "06 39 98 12 14"});
    // A hyphen at the end of a line before digits is a span of years, not a compound name, so the
    // lines stay apart.
    l("année", {"2019-", "2020"}, {"2019-", "2020"});
    // The hyphen stands before a tab, at the end of a column and not of the line. Joining would
    // put "Étienne" after the heading of the other column.
    l("colonnes", {"Saint-\tEXPÉRIENCE", "Étienne"}, {"Saint-\tEXPÉRIENCE", "Étienne"});
    l("puce", {"- Word", "- Excel"}, {"- Word", "- Excel"});
    l("numéro entier", {"06 39 98 47 85", "12 rue des Lilas"},
      {"06 39 98 47 85", "12 rue des Lilas"});
    // A postcode such as 06200 begins like a phone number, but the line below already holds a
    // whole number of ten digits, which needs nothing from above.
    l("code postal au-dessus d'un numéro", {"06200", "06 39 98 47 85"},
      {"06200", "06 39 98 47 85"});
    // The count of digits alone would mislead: "06 39 98" has six and "2019" would bring it to
    // ten. What follows is a span of years, so the lines stay apart.
    l("numéro suivi d'une année", {"Tél. 06 39 98", "2019 - 2026 : Comptable"},
      {"Tél. 06 39 98", "2019 - 2026 : Comptable"});
    l("date au-dessus de chiffres", {"Né le 12/03/1985", "06 39 98 47 85"},
      {"Né le 12/03/1985", "06 39 98 47 85"});
    // The number is complete at "85"; the "12" after it opens the street. The whole line comes up
    // and the join does not part the two, unlike the row above where the line begins with digits
    // that are no part of the number.
    l("rue après le numéro", {"Tél. 06 39 98", "47 85 12 rue Haute"},
      {"Tél. 06 39 98 47 85 12 rue Haute"});
  }
  void coupures() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::RejoindreCoupures(texte), attendu);
  }

  void surnoms_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // A nickname goes together with one of the blanks around it, so one space is left between the
    // first name and the surname.
    QTest::newRow("chevrons") << QStringLiteral("Jean-Baptiste « JB » LEMOINE")
                              << QStringLiteral("Jean-Baptiste LEMOINE");
    QTest::newRow("guillemets droits")
        << QStringLiteral("Alexandre \"Alex\" COSTA") << QStringLiteral("Alexandre COSTA");
    QTest::newRow("guillemets anglais")
        << QStringLiteral("Robert “Bob” MARTIN") << QStringLiteral("Robert MARTIN");
    QTest::newRow("parenthèses") << QStringLiteral("Jean-Baptiste (JB) LEMOINE")
                                 << QStringLiteral("Jean-Baptiste LEMOINE");
    // These brackets touch the word before them, where a nickname's stand apart. Removing "(s)"
    // would alter the label that the value is read by.
    QTest::newRow("pluriel d'un libellé gardé")
        << QStringLiteral("Nom(s) / Prénom(s) O'CONNOR Siobhan")
        << QStringLiteral("Nom(s) / Prénom(s) O'CONNOR Siobhan");
    // Without quotes or brackets, the word "dit" marks the nickname, and goes with it.
    QTest::newRow("dit") << QStringLiteral("Jean-Pierre DUVAL dit Pierrot")
                         << QStringLiteral("Jean-Pierre DUVAL");
    // Quotes alone do not make a nickname. This title and the lowercase quotation of the next row
    // keep both their words and their marks.
    QTest::newRow("titre cité gardé") << QStringLiteral("Prix « Innovation 2020 » remporté")
                                      << QStringLiteral("Prix « Innovation 2020 » remporté");
    QTest::newRow("citation en minuscules gardée") << QStringLiteral("projet « zéro papier » mené")
                                                   << QStringLiteral("projet « zéro papier » mené");
    // One part of a compound first name in brackets is the name in use.
    QTest::newRow("prénom d'usage entre parenthèses")
        << QStringLiteral("Anne-Laure (Laure) PICHON") << QStringLiteral("Laure PICHON");
    // The surname stands first here: the name in brackets replaces the compound first name before
    // it, and VASSEUR is not touched.
    QTest::newRow("prénom d'usage en fin de ligne")
        << QStringLiteral("VASSEUR Marie-Claire (Claire)") << QStringLiteral("VASSEUR Claire");
    QTest::newRow("prénom d'usage après un libellé")
        << QStringLiteral("Prénom : Jean-Baptiste (Baptiste)")
        << QStringLiteral("Prénom : Baptiste");
    // "Lili" is neither "Marie" nor "Claire", so it counts as a nickname and is dropped. "Laure"
    // in the row with PICHON is a part of "Anne-Laure", and so takes its place.
    QTest::newRow("autre prénom entre parenthèses, surnom")
        << QStringLiteral("Marie-Claire (Lili) VASSEUR") << QStringLiteral("Marie-Claire VASSEUR");
  }
  void surnoms() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::OterSurnoms(texte), attendu);
  }

  // A row gives the whole text but expects the first line alone, the one that holds the name. The
  // e-mail line below it is there to weigh on the choice between the two surnames.
  void nomDUsage_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QString &premiere) {
      QTest::newRow(nom) << lignes(texte) << premiere;
    };
    l("épouse", {"Isabelle MARCHAND épouse LECLERC", "isabelle.leclerc@exemple.fr"},
      QStringLiteral("Isabelle LECLERC"));
    // With no address to decide, the name after "épouse" is the one in use.
    l("épouse sans adresse", {"Isabelle MARCHAND épouse LECLERC"},
      QStringLiteral("Isabelle LECLERC"));
    l("ép. abrégé", {"Julie ROY ép. FAURE"}, QStringLiteral("Julie FAURE"));
    // "née" works the other way round from "épouse": the name before it is in use, the one after
    // it is the birth name.
    l("née", {"Nathalie BERGER née COLIN", "nathalie.berger@exemple.fr"},
      QStringLiteral("Nathalie BERGER"));
    // The address outweighs the word: "nathalie.colin" holds the birth name, so COLIN is kept
    // although it follows "née".
    l("née, l'adresse porte le nom de naissance",
      {"Nathalie BERGER née COLIN", "nathalie.colin@exemple.fr"}, QStringLiteral("Nathalie COLIN"));
    // The same for "épouse". The surname in "i.marchand" is enough; the first name need not be
    // written out in the address.
    l("épouse, l'adresse porte le nom de naissance",
      {"Isabelle MARCHAND épouse LECLERC", "i.marchand@exemple.fr"},
      QStringLiteral("Isabelle MARCHAND"));
    // "née" before a date names nobody. Taken for a surname, "le" would replace DUPUIS, so the
    // line is left whole.
    l("née le", {"Anne DUPUIS née le 3 mai 1980"}, QStringLiteral("Anne DUPUIS née le 3 mai 1980"));
  }
  void nomDUsage() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // Section 0 to 0 on CR LF is the first line, or the whole text when it has one line.
    QCOMPARE(Identite::NomDUsage(texte).section(QStringLiteral("\r\n"), 0, 0), attendu);
  }

  void cellules_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QStringList &attendu) {
      QTest::newRow(nom) << lignes(texte) << lignes(attendu);
    };
    // A label alone on its line takes the next line as its value. The heading "EXPÉRIENCE" is no
    // label and stays as it was.
    l("une cellule par ligne", {"Code postal", "33800", "Ville", "Bordeaux", "EXPÉRIENCE"},
      {"Code postal : 33800", "Ville : Bordeaux", "EXPÉRIENCE"});
    // Labels in a run are paired with the values by rank: the first of the three with "MERCIER",
    // the second with "Anaïs", the third with the date. A label that already has its colon does
    // not get a second one.
    l("libellés puis valeurs",
      {"Nom :", "Prénom :", "Né(e) le :", "MERCIER", "Anaïs", "22/07/1994"},
      {"Nom : MERCIER", "Prénom : Anaïs", "Né(e) le : 22/07/1994"});
    // Cells are paired by column between a line and the one under it, then written one pair to a
    // line. Two such tables follow each other, so the pairing has to start afresh at "Code
    // postal".
    l("ligne de libellés puis ligne de valeurs",
      {"Nom\tPrénom", "BARBIER\tFlorian", "Code postal\tVille", "35700\tRennes"},
      {"Nom : BARBIER", "Prénom : Florian", "Code postal : 35700", "Ville : Rennes"});
    l("libellé et valeur sur une ligne", {"Adresse\t16 rue des Carmes", "Ville\tOrléans"},
      {"Adresse : 16 rue des Carmes", "Ville : Orléans"});
    // Cells alternate label and value on one line, which thus gives two lines. The number of lines
    // can change, so line numbers taken before this step do not hold after it.
    l("deux paires sur une ligne", {"Nom\tROY\tPrénom\tMarc"}, {"Nom : ROY", "Prénom : Marc"});
    // No tab parts the two labels, and "Né le" has a blank of its own, so a split at blanks would
    // give three pieces. The line has to be read as two known labels to match the two cells below.
    l("ligne de libellés sans tabulation", {"Né le E-mail", "03/11/1987\tf.barbier@exemple.fr"},
      {"Né le : 03/11/1987", "E-mail : f.barbier@exemple.fr"});
    // Neither cell is a label, so no colon is written: the tab between a postcode and its town
    // becomes one space, the shape of an ordinary address line.
    l("code postal et ville écartés", {"18 rue de l'Office", "87000\tLimoges"},
      {"18 rue de l'Office", "87000 Limoges"});
    // Left as they are: a heading and its paragraph, labels with their values, two columns.
    l("rubrique", {"Références", "M. Roger Blanc, 06 98 76 54 32"},
      {"Références", "M. Roger Blanc, 06 98 76 54 32"});
    l("libellés avec valeur", {"Nom : ROY", "Ville : Lyon"}, {"Nom : ROY", "Ville : Lyon"});
    // The tab stays when the left cell is neither a label nor a postcode: here it parts two
    // columns that have nothing to say about each other.
    l("colonnes", {"Jean ROY\tEXPÉRIENCE", "Lyon\t2019 - 2026 : Chef"},
      {"Jean ROY\tEXPÉRIENCE", "Lyon\t2019 - 2026 : Chef"});
  }
  void cellules() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::RapprocherCellules(texte), attendu);
  }

  // The addresses are expected in the order of the text. An empty list means that no at sign of
  // the text makes an address.
  void adresses_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("attendu");
    auto l = [](const char *nom, const QString &texte, const QStringList &attendu) {
      QTest::newRow(nom) << texte << attendu;
    };
    l("plus et souligné", QStringLiteral("jl_moreau+emploi@exemple.fr"),
      {"jl_moreau+emploi@exemple.fr"});
    l("égal et chiffres", QStringLiteral("Courriel : ch.roux=2024@example.net"),
      {"ch.roux=2024@example.net"});
    l("lettres accentuées", QStringLiteral("Courriel : andré.müller@exemple.fr"),
      {"andré.müller@exemple.fr"});
    // The apostrophe belongs to the address, while the last dot ends the sentence and is left out.
    l("apostrophe", QStringLiteral("e-mail: o'brien.k@example.org."), {"o'brien.k@example.org"});
    // The slash cuts: what stands before it is dropped, and the address begins at "h". The signs
    // after it, from "?" to "~", are kept.
    l("signes du RFC", QStringLiteral("a!b#c$d%e&f*g/h?i^j`k{l}m~n@x.fr"), {"h?i^j`k{l}m~n@x.fr"});
    l("entre chevrons", QStringLiteral("<paul@exemple.fr>"), {"paul@exemple.fr"});
    l("mailto", QStringLiteral("[mailto:paul@exemple.fr]"), {"paul@exemple.fr"});
    // The top-level domain stops at the first digit, so "fr06" gives "fr" and the phone number
    // does not spoil the address.
    l("collée à un numéro", QStringLiteral("paul@exemple.fr06 39 98 12 14"), {"paul@exemple.fr"});
    l("sous-domaines", QStringLiteral("x@mail.rh.example.co.uk"), {"x@mail.rh.example.co.uk"});
    l("deux adresses", QStringLiteral("a.b@x.fr | c-d@y.org"), {"a.b@x.fr", "c-d@y.org"});
    l("puce", QStringLiteral("*paul@exemple.fr"), {"paul@exemple.fr"});
    // Four at signs and no address: "a@b" has no dot in its domain, "@pseudo" nothing before the
    // sign, "x@.fr" an empty label, and "y@z." nothing after the dot.
    l("sans domaine", QStringLiteral("a@b et @pseudo et x@.fr et y@z."), {});
    l("points doublés", QStringLiteral("jean..dupont@x.fr jean.@x.fr"), {});
    l("rendez-vous", QStringLiteral("rdv @ 10h"), {});
  }
  void adresses() {
    QFETCH(QString, texte);
    QFETCH(QStringList, attendu);
    QCOMPARE(Identite::AdressesEmail(texte), attendu);
  }

  void choix_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const char *attendu) {
      QTest::newRow(nom) << lignes(texte) << QString::fromUtf8(attendu);
    };
    // The first address is passed over because its domain, "biolab-analyses", matches the employer
    // named in the line above it.
    l("employeur nommé dans le CV",
      {"Thomas GIRAUD", "Technicien chez Biolab Analyses", "t.giraud@biolab-analyses.example.com",
       "thomas.giraud82@exemple.fr"},
      "thomas.giraud82@exemple.fr");
    l("site de l'employeur",
      {"c.roussel@armand.example.fr | celine.roussel@exemple.org",
       "2019 - 2026 : Assistante, Groupe Armand (www.armand.example.fr)"},
      "celine.roussel@exemple.org");
    l("libellé pro", {"E-mail pro : p.vidal@delorme.example.com", "E-mail perso : pv@exemple.fr"},
      "pv@exemple.fr");
    // The domain matches "Roy Conseil", yet the address is kept: with one address there is no
    // choice to make.
    l("une seule adresse", {"Julie ROY", "julie@roy-conseil.example.fr", "Roy Conseil"},
      "julie@roy-conseil.example.fr");
    // This domain is built from the candidate's own name, so it does not count as an employer's
    // and the first address stands.
    l("domaine personnel", {"Julien MOREAU", "julien@julienmoreau.example.com", "jm@exemple.fr"},
      "julien@julienmoreau.example.com");
    // When each address belongs to an employer, the first is taken rather than none.
    l("toutes d'employeurs", {"a@groupe-x.example.fr", "b@groupe-x.example.fr", "Groupe X"},
      "a@groupe-x.example.fr");
    // The address the candidate asks for wins wherever it stands.
    l("à privilégier après l'adresse",
      {"c.vidal@univ-amu.example.fr", "camille.vidal@exemple.fr (à privilégier)"},
      "camille.vidal@exemple.fr");
    // The mention stands in the label, before its address, where in the row above it follows. Both
    // places have to be looked at.
    l("libellé à privilégier avant l'adresse",
      {"E-mail : jerome.bastide@inserm.example.fr",
       "E-mail personnel (à privilégier) : jbastide@example.com"},
      "jbastide@example.com");
    // The mention belongs to the address on its left and not to the phone number after it. The two
    // literals are one line of text, cut in the source for its width.
    l("de préférence entre deux adresses d'une ligne",
      {"Contact : n.aubert@ac-grenoble.example.fr – nina.aubert@exemple.fr (de préférence) – 07 00 "
       "11 64 90"},
      "nina.aubert@exemple.fr");
    // The words "de préférence" run over a line end, so a search held to one line would miss them
    // and leave the first address.
    l("mention coupée en fin de ligne",
      {"Contact : n.aubert@ac-grenoble.example.fr – nina.aubert@exemple.fr (de",
       "préférence) – 07 00 11 64 90"},
      "nina.aubert@exemple.fr");
    // The mention follows an address on its own line but ends in a colon, so it is the label of
    // the address on the next line. Compare with "(de préférence)" above, which has no colon and
    // looks back.
    l("libellé laissé au bout de la ligne du dessus",
      {"Mail : t.guerin@u-bordeaux.example.fr Mail perso (à privilégier) :",
       "thomas.guerin@example.org"},
      "thomas.guerin@example.org");
    l("adresse institutionnelle",
      {"E-mail institutionnel : l.ferrand@cnrs.example.fr", "E-mail : lucas.ferrand@example.com"},
      "lucas.ferrand@example.com");
    // The label outweighs the order: the first address bears no label, and the second, marked
    // "perso", is chosen.
    l("adresse personnelle après une autre",
      {"a.roy@exemple.fr", "E-mail perso : marc.roy@example.com"}, "marc.roy@example.com");
  }
  void choix() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // The text is used twice, first to find the addresses and then as the context that ranks them.
    QCOMPARE(Identite::ChoisirEmail(Identite::AdressesEmail(texte), texte), attendu);
  }

  // Whose block is it: the lines made blank (every other line stays as it is).
  void blocs_data() {
    QTest::addColumn<QStringList>("lignes");
    // Zero-based numbers of the lines that must come back blank. An empty list means that the text
    // must come back unchanged.
    QTest::addColumn<QList<int>>("parties");
    QTest::newRow("employeur au-dessus du nom") << QStringList{"Clinique du Parc",
                                                               "45 boulevard Carnot",
                                                               "31000 Toulouse",
                                                               "05 61 00 22 33",
                                                               "",
                                                               "Élodie CHAUVIN",
                                                               "7 impasse des Roses",
                                                               "31500 Toulouse",
                                                               "06 39 98 21 04"}
                                                << QList<int>{0, 1, 2, 3};
    QTest::newRow("employeur sans numéro de rue")
        << QStringList{"Garage Moderne SARL", "Route de Nantes",   "85000 La Roche-sur-Yon",
                       "Julien PETIT",        "23 rue des Sables", "85000 La Roche-sur-Yon"}
        << QList<int>{0, 1, 2};
    QTest::newRow("site d'emploi en pied de page")
        << QStringList{"Laura NGUYEN", "06 39 98 23 26", "EXPÉRIENCE",
                       "Profil publié par TalentoJob SAS, 40 avenue de l'Europe, 67000 Strasbourg"}
        << QList<int>{3};
    // The block above the name is not headed by a firm, so it may be the candidate's own and
    // stays, even with a second address below the name.
    QTest::newRow("adresse du candidat au-dessus de son nom")
        << QStringList{"12 rue des Lilas", "75011 Paris", "06 39 98 40 11", "Paul ROY",
                       "Comptable",        "3 rue Haute", "75012 Paris"}
        << QList<int>{};
    // Two columns share these lines. Blanking the employer's line would also wipe out what the
    // candidate wrote in the other column.
    QTest::newRow("deux colonnes")
        << QStringList{"Hôtel Bellevue   EXPÉRIENCE", "3 quai Est   75001 Paris",
                       "Marc ROY   2019 - 2026", "8 rue Basse", "75002 Paris"}
        << QList<int>{};
  }
  void blocs() {
    QFETCH(QStringList, lignes);
    QFETCH(QList<int>, parties);
    // The column named "lignes" hides the helper of the same name in this slot, hence the join
    // written out.
    const QStringList lu = Identite::SansBlocsEtrangers(lignes.join(QStringLiteral("\r\n")))
                               .split(QStringLiteral("\r\n"));
    // Blanked lines keep their place, so the counts must agree. Checking this first also keeps
    // lu.at(i) within range in the loop.
    QCOMPARE(lu.size(), lignes.size());
    for (int i = 0; i < lignes.size(); ++i) {
      // A blanked line may still hold spaces, hence the trim; a line that is kept must match to
      // the character. The Qt macros are single statements, so the if and else hold without
      // braces.
      if (parties.contains(i))
        QVERIFY2(lu.at(i).trimmed().isEmpty(), qPrintable(lignes.at(i)));
      else
        QCOMPARE(lu.at(i), lignes.at(i));
    }
  }

  // The form of each field: what a value must look like to be kept.
  void formes_data() {
    // The enum travels through the table as an int: the lambda casts it on the way in, and
    // formes() casts it back.
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<bool>("attendu");
    auto l = [](const char *nom, Identite::Champ champ, const QString &valeur, const char *pays,
                bool attendu) {
      QTest::newRow(nom) << int(champ) << valeur << QString::fromLatin1(pays) << attendu;
    };
    using C = Identite::Champ;
    l("nom", C::Nom, QStringLiteral("PASQUIER"), "", true);
    l("nom à particules", C::Nom, QStringLiteral("de LA TOUR"), "", true);
    l("nom à apostrophe", C::Nom, QStringLiteral("O'CONNOR"), "", true);
    l("nom collé à sa particule", C::Nom, QStringLiteral("d'Arcy"), "", true);
    l("nom accentué et composé", C::Nom, QStringLiteral("LEFÈVRE-SAINT-ANDRÉ"), "", true);
    l("nom d'un autre alphabet", C::Nom, QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), "", true);
    l("astérisque", C::Nom, QStringLiteral("*"), "", false);
    // Letters and a blank would do for a surname, so the shape alone is not enough: words of a job
    // title are refused too, as is the label "Téléphone" further down.
    l("intitulé de poste", C::Nom, QStringLiteral("Technicienne qualité"), "", false);
    l("parenthèse", C::Nom, QStringLiteral("Claire)"), "", false);
    l("chiffres", C::Nom, QStringLiteral("12 rue Haute"), "", false);
    l("trait d'union au bout", C::Nom, QStringLiteral("FAURE-"), "", false);
    l("libellé", C::Nom, QStringLiteral("Téléphone"), "", false);
    // An initial is no surname, yet the same "J." is accepted as a first name two rows down. The
    // answer depends on the field and not on the value alone.
    l("initiale seule comme nom", C::Nom, QStringLiteral("J."), "", false);
    l("prénom", C::Prenom, QStringLiteral("Jean-Baptiste"), "", true);
    l("prénom en initiale", C::Prenom, QStringLiteral("J."), "", true);
    l("prénom et initiale", C::Prenom, QStringLiteral("Claire M"), "", true);
    l("prénom astérisque", C::Prenom, QStringLiteral("*"), "", false);
    l("numéro", C::Mobile, QStringLiteral("06 39 98 47 85"), "", true);
    // A leading plus and the "(0)" in brackets are accepted, while the plus in the middle of a
    // number, a few rows down, is refused.
    l("numéro international", C::Telephone, QStringLiteral("+33 (0)6 39 98 47 85"), "", true);
    l("numéro collé", C::Telephone, QStringLiteral("0639984785"), "", true);
    l("barre", C::Mobile, QStringLiteral(" / "), "", false);
    // Six digits are too few and the sixteen of the next row too many, so the count of digits is
    // held on both sides.
    l("trois groupes", C::Mobile, QStringLiteral("06 39 98"), "", false);
    l("seize chiffres", C::Telephone, QStringLiteral("0639984785123456"), "", false);
    l("plus au milieu", C::Telephone, QStringLiteral("06 39 +98 47 85"), "", false);
    l("code français", C::CodePostal, QStringLiteral("75011"), "FR", true);
    l("code d'outre-mer", C::CodePostal, QStringLiteral("97200"), "FR", true);
    // The first digits must name a department that exists: 97200 passes and 96000 does not, though
    // both have five digits.
    l("département inconnu", C::CodePostal, QStringLiteral("96000"), "FR", false);
    // The country decides the form: four digits are refused for France and accepted for Belgium
    // ("4000").
    l("code français à quatre chiffres", C::CodePostal, QStringLiteral("7501"), "FR", false);
    l("code néerlandais", C::CodePostal, QStringLiteral("3015 LC"), "NL", true);
    l("code néerlandais sans lettres", C::CodePostal, QStringLiteral("3015"), "NL", false);
    l("code portugais", C::CodePostal, QStringLiteral("4000-447"), "PT", true);
    l("code polonais", C::CodePostal, QStringLiteral("00-514"), "PL", true);
    l("code belge", C::CodePostal, QStringLiteral("4000"), "BE", true);
    l("code canadien", C::CodePostal, QStringLiteral("G1R 1P8"), "CA", true);
    l("code britannique", C::CodePostal, QStringLiteral("NW1 6XE"), "GB", true);
    // With no country given, a value that fits the form of some known country is enough; "ABCDE"
    // fits none and is refused.
    l("pays non dit, forme connue", C::CodePostal, QStringLiteral("4000-447"), "", true);
    l("pays non dit, lettres", C::CodePostal, QStringLiteral("ABCDE"), "", false);
    // For a country without a known form the value is kept, since there is nothing to hold it
    // against.
    l("pays sans forme connue", C::CodePostal, QStringLiteral("110 00"), "XX", true);
    l("date", C::Naissance, QStringLiteral("14/2/1987"), "", true);
    l("date au mois en lettres", C::Naissance, QStringLiteral("14/FEVRIER/1987"), "", true);
    l("29 février bissextile", C::Naissance, QStringLiteral("29/2/1992"), "", true);
    // 1990 is not a multiple of 4, so its February ends on the 28th; 1992 is one, and the row
    // above is accepted.
    l("29 février non bissextile", C::Naissance, QStringLiteral("29/2/1990"), "", false);
    l("31 avril", C::Naissance, QStringLiteral("31/04/1986"), "", false);
    // The day exists in the calendar, but the year is too late for a candidate's birth. 1900, in
    // the next row, is refused at the other end.
    l("année d'enfant", C::Naissance, QStringLiteral("01/01/2020"), "", false);
    l("année trop ancienne", C::Naissance, QStringLiteral("01/01/1900"), "", false);
    l("pas une date", C::Naissance, QStringLiteral("14/RC/JANVIER"), "", false);
    l("adresse", C::Email, QStringLiteral("kevin.pasquier@example.com"), "", true);
    l("adresse sans domaine de premier niveau", C::Email, QStringLiteral("v.ollivier@exemple"), "",
      false);
    // Each address would pass on its own. A value has to be one address and no more.
    l("deux adresses", C::Email, QStringLiteral("a@x.fr b@y.fr"), "", false);
    l("vide", C::Email, QString(), "", false);
  }
  void formes() {
    QFETCH(int, champ);
    QFETCH(QString, valeur);
    QFETCH(QString, pays);
    QFETCH(bool, attendu);
    QCOMPARE(Identite::EnForme(Identite::Champ(champ), valeur, pays), attendu);
  }

  // Of a field's candidates in their order, the first that has the field's form.
  void premierEnForme() {
    using C = Identite::Champ;
    QCOMPARE(Identite::PremierEnForme(C::Nom, {QStringLiteral("*"), QStringLiteral("PASQUIER")}),
             QStringLiteral("PASQUIER"));
    QCOMPARE(Identite::PremierEnForme(
                 C::Mobile, {QStringLiteral(" / "), QString(), QStringLiteral("06 39 98 47 85")}),
             QStringLiteral("06 39 98 47 85"));
    // When no candidate has the form, the result is empty; the last one tried is not handed back.
    QCOMPARE(Identite::PremierEnForme(C::Naissance, {QStringLiteral("31/4/1986")}), QString());
  }

  // Postcodes written with letters or a dash, found by their shape.
  void codesEcrits_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("attendus");  // "code:country"
    auto l = [](const char *nom, const QString &texte, const QStringList &attendus) {
      QTest::newRow(nom) << texte << attendus;
    };
    l("néerlandais", QStringLiteral("3012 BP Rotterdam"), {"3012 BP:NL"});
    // The code comes back as written, without the usual blank, so that it still matches its place
    // in the text.
    l("néerlandais collé", QStringLiteral("Den Haag 2517AK"), {"2517AK:NL"});
    l("portugais", QStringLiteral("Avenida da Liberdade 110, 1250-146 Lisboa"), {"1250-146:PT"});
    l("polonais", QStringLiteral("00-514 Warszawa"), {"00-514:PL"});
    // The digits before the dash tell these countries apart: five here, four for Lisbon, two for
    // Warsaw, with three after it in each case.
    l("brésilien", QStringLiteral("01310-100 São Paulo"), {"01310-100:BR"});
    // "4000 LI" has the shape of a Dutch code if "È" is not seen as a letter. The word must be
    // taken whole, accents included.
    l("ville accentuée en capitales", QStringLiteral("4000 LIÈGE"), {});
    // Three letters follow each year, where a Dutch code has two. Stopping after two would read
    // "2019 CD".
    l("année et sigle", QStringLiteral("2019 CDI, 2015 BTS"), {});
    l("numéro à tirets", QStringLiteral("Tél. 06-39-98-12-34"), {});
    // Four digits follow the dash, one more than in a Portuguese code, so "2012-201" must not be
    // picked out of the span.
    l("années", QStringLiteral("2012-2018 : Comptable"), {});
    // A code of digits alone is outside this search, even a correct one.
    l("code français", QStringLiteral("75011 Paris"), {});
  }
  void codesEcrits() {
    QFETCH(QString, texte);
    QFETCH(QStringList, attendus);
    QStringList lus;
    for (const Identite::CodeEcrit &c : Identite::CodesAvecLettresOuTiret(texte)) {
      lus << c.code + u':' + c.pays;
      // debut is the first character and fin the one just past the last: for "3012 BP Rotterdam"
      // they are 0 and 7. Both count in the text that was passed in.
      QCOMPARE(texte.mid(c.debut, c.fin - c.debut), c.code);
    }
    // Compared once the loop is done, so a missing code, an extra one or a wrong order fails as
    // well.
    QCOMPARE(lus, attendus);
  }

  // The text of a vCard written back as the labelled lines of a CV head.
  void cartes_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QStringList &attendu) {
      QTest::newRow(nom) << lignes(texte) << lignes(attendu);
    };
    // The order of the result is fixed: the address comes before the phones although the card
    // gives it after them. Empty parts of ADR are skipped, and the postcode goes in front of its
    // town. FN is not repeated once N has given the names.
    l("version 3",
      {"BEGIN:VCARD", "VERSION:3.0", "N:Durand;Sophie;;;", "FN:Sophie Durand",
       "TEL;TYPE=CELL:+33 6 39 98 12 34", "TEL;TYPE=HOME,VOICE:01 99 00 27 15",
       "ADR;TYPE=HOME:;;12 rue des Lilas;Paris;;75011;France",
       "EMAIL;TYPE=INTERNET:sophie.durand@exemple.fr", "END:VCARD", "EXPÉRIENCE"},
      {"Nom : Durand", "Prénom : Sophie", "Adresse : 12 rue des Lilas", "75011 Paris", "France",
       "Mobile : +33 6 39 98 12 34", "Téléphone : 01 99 00 27 15",
       "E-mail : sophie.durand@exemple.fr", "EXPÉRIENCE"});
    // Version 2.1 writes CELL without "TYPE=". The date 1990-11-03 is turned round to 03/11/1990.
    // Each line written ends in CR LF, so a card that closes the text leaves an empty last line.
    l("version 2.1 et date",
      {"BEGIN:VCARD", "VERSION:2.1", "N:Girard;Thomas", "TEL;CELL:06 39 98 45 61",
       "BDAY:1990-11-03", "END:VCARD"},
      {"Nom : Girard", "Prénom : Thomas", "Mobile : 06 39 98 45 61",
       "Date de naissance : 03/11/1990", ""});
    // With no N line, FN is written alone and without a label, since it does not say which word is
    // the surname. The "tel:" prefix goes and the dashes of the number stay.
    l("version 4, numéro en adresse tel:",
      {"BEGIN:VCARD", "VERSION:4.0", "FN:Inès Morel", "BDAY:19910623",
       "TEL;TYPE=cell;VALUE=uri:tel:+33-6-39-98-72-19", "END:VCARD", "Suite"},
      {"Inès Morel", "Mobile : +33-6-39-98-72-19", "Date de naissance : 23/06/1991", "Suite"});
    // A line that begins with a blank continues the one before. The text holds a backslash and a
    // comma, an escaped comma that does not part the value. The building, second in ADR, is
    // written after the street, and the title "Mme" is left out.
    l("ligne pliée et virgule échappée",
      {"BEGIN:VCARD", "N:Benoît;Aurélie;;Mme;",
       "ADR;TYPE=HOME:;Bâtiment B\\, appartement 12;25 avenue de la Libération",
       " ;Clermont-Ferrand;;63000;France", "END:VCARD"},
      {"Nom : Benoît", "Prénom : Aurélie", "Adresse : 25 avenue de la Libération",
       "Bâtiment B, appartement 12", "63000 Clermont-Ferrand", "France", ""});
    // The "item1." in front of a property and the lowercase "type" must not hide what it is;
    // "pref" leaves no trace in the result.
    l("groupes et préférence",
      {"BEGIN:VCARD", "N:Carpentier;Hugo;;;",
       "item1.EMAIL;type=INTERNET;type=pref:hugo.carpentier@example.com",
       "item2.TEL;type=CELL;type=VOICE;type=pref:07 00 11 35 47", "END:VCARD"},
      {"Nom : Carpentier", "Prénom : Hugo", "Mobile : 07 00 11 35 47",
       "E-mail : hugo.carpentier@example.com", ""});
    // The "=" that ends a line is a soft break and goes, joining "H" to "=C3=A9l=C3=A8ne". The
    // bytes are decoded first and then read together as UTF-8, for C3 A9 is one letter, "é".
    l("quoted-printable",
      {"BEGIN:VCARD", "VERSION:2.1",
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:L=C3=A9ger;H=", "=C3=A9l=C3=A8ne", "END:VCARD"},
      {"Nom : Léger", "Prénom : Hélène", ""});
    // The firm, its address and its phone number are dropped, but the work e-mail is kept under
    // the label "E-mail pro", which the choice of address ranks below a personal one.
    l("adresse et numéro du travail laissés",
      {"BEGIN:VCARD", "N:Lambert;Nicolas;;;", "ORG:Transports Vallée du Rhône",
       "ADR;TYPE=WORK:;;45 rue de l'Industrie;Valence;;26000;France",
       "TEL;TYPE=WORK,VOICE:04 65 71 90 00", "EMAIL;TYPE=WORK:n.lambert@tvr.example.fr",
       "TEL;TYPE=CELL:07 00 11 52 88", "END:VCARD"},
      {"Nom : Lambert", "Prénom : Nicolas", "Mobile : 07 00 11 52 88",
       "E-mail pro : n.lambert@tvr.example.fr", ""});
    // Left as they are: a card without its end, a text that names a vCard.
    l("carte sans fin", {"BEGIN:VCARD", "N:Roy;Marc", "Marc ROY"},
      {"BEGIN:VCARD", "N:Roy;Marc", "Marc ROY"});
    l("mot vcard", {"Compétences : export VCARD, CSV"}, {"Compétences : export VCARD, CSV"});
  }
  void cartes() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::CartesEnLignes(texte), attendu);
  }

  // The identity read from whole texts of such shapes, through the one reader.
  void lecture_data() {
    QTest::addColumn<QString>("texte");
    // Each entry is a field and its value, "Ville=DIJON". A row names the fields its shape bears
    // on, and nothing after the sign, as in "CP=", asks for an empty field. Values are in the
    // reader's own form: surnames in capitals with their accents, towns in capitals without
    // accents or hyphens.
    QTest::addColumn<QStringList>("attendus");
    auto l = [](const char *nom, const QStringList &texte, const QStringList &attendus) {
      QTest::newRow(nom) << lignes(texte) << attendus;
    };
    l("ligature dans l'adresse et la ville",
      {"So\uFB01a GUÉRIN", "12 avenue de la Gare", "16700 Ru\uFB00ec",
       "so\uFB01a.guerin@exemple.fr"},
      {"Prenom=Sofia", "Ville=RUFFEC", "Email=sofia.guerin@exemple.fr"});
    l("largeur nulle dans l'adresse", {"Marc DUVAL", "marc.du\u200Bval@exem\u200Dple.fr"},
      {"Email=marc.duval@exemple.fr"});
    // The same hyphen ends up differently: kept in the surname, turned into a blank in the town.
    l("nom et ville coupés",
      {"Antoine FAURE-", "DELAGE", "15 rue du Port", "92100 Boulogne-", "Billancourt"},
      {"Nom=FAURE-DELAGE", "Ville=BOULOGNE BILLANCOURT"});
    // A lowercase "de" often opens a surname, but here it stands between two parts of the first
    // name; the word in capitals is the surname.
    l("particule dans le prénom", {"Jean de Dieu KOUASSI", "14 rue des Lilas", "45000 Orléans"},
      {"Nom=KOUASSI", "Prenom=Jean de Dieu"});
    // A middle initial is no part of the first name in use.
    l("initiale sans point", {"Claire M FONTAINE", "5 rue Lafayette, 25000 Besançon"},
      {"Nom=FONTAINE", "Prenom=Claire"});
    // The usual first name wins though it is second in the list. The next two rows say the same
    // with a mark behind the name and with the name given in brackets.
    l("prénom usuel", {"Nom : GARNIER", "Prénoms : Louise, Marie, Hélène", "Prénom usuel : Marie"},
      {"Nom=GARNIER", "Prenom=Marie"});
    l("prénom usuel marqué", {"Nom : GARNIER", "Prénoms : Louise, Marie (usuel), Hélène"},
      {"Nom=GARNIER", "Prenom=Marie"});
    l("prénom usuel nommé", {"Prénom(s) : Anne Sophie Marie (usuel : Sophie)", "Nom : LEROY"},
      {"Nom=LEROY", "Prenom=Sophie"});
    // The birth name comes first in the text, and the name in use still wins.
    l("nom d'usage", {"Nom de naissance : PICARD", "Nom d'usage : VASSEUR", "Prénom : Hélène"},
      {"Nom=VASSEUR", "Prenom=Hélène"});
    l("arrondissement en chiffres romains",
      {"Camille FOURNIER", "18 rue Oberkampf", "75011 Paris XIe"}, {"CP=75011", "Ville=PARIS"});
    l("code britannique",
      {"Oliver BENNETT", "Flat 3, 22 Baker Street", "London NW1 6XE", "United Kingdom"},
      {"CP=NW1 6XE", "Ville=LONDON", "Pays=GB", "Adresse1=Flat 3, 22 Baker Street"});
    // The employer's number stands first in the text but goes with its block, so the candidate's
    // own becomes Telephone.
    l("bloc de l'employeur au-dessus du nom",
      {"Clinique du Parc", "45 boulevard Carnot", "31000 Toulouse", "05 61 00 22 33", "",
       "Élodie CHAUVIN", "7 impasse des Roses", "31500 Toulouse", "06 39 98 21 04"},
      {"Adresse1=7 Impasse des Roses", "CP=31500", "Telephone=06 39 98 21 04"});
    // The address at the foot is the job site's. No address at all is expected, rather than a
    // wrong one.
    l("adresse d'un site d'emploi en pied de page",
      {"Laura NGUYEN", "06 39 98 23 26", "EXPÉRIENCE", "2019 - 2026 : Assistante",
       "Profil publié par TalentoJob SAS, 40 avenue de l'Europe, 67000 Strasbourg"},
      {"CP=", "Ville=", "Adresse1="});
    l("rue allemande abrégée",
      {"Anna WEBER", "Berliner Str. 27", "60311 Frankfurt am Main", "Deutschland"},
      {"Adresse1=Berliner Str. 27", "CP=60311", "Pays=DE"});
    l("date de naissance abrégée", {"Sébastien MALLET", "DDN : 12/06/1990"},
      {"DateNaissance=12/06/1990"});
    l("libellés abrégés",
      {"Paul ROUX", "Adr. : 4 rue Haute", "C.P. : 21000 Dijon", "Naiss. : 02/02/1982"},
      {"Adresse1=4 Rue Haute", "CP=21000", "Ville=DIJON", "DateNaissance=02/02/1982"});
    l("DDN avec points", {"Paul ROUX", "D.D.N. : 04/04/1984"}, {"DateNaissance=04/04/1984"});
    l("date de naissance abrégée avec point", {"Virginie CARON", "Date de naiss. : 15/09/1979"},
      {"DateNaissance=15/09/1979"});
    // Forms of the fields: a value without its field's form leaves the field to the next one.
    l("libellés d'un formulaire en ligne",
      {"Nom * : PASQUIER", "Prénom * : Kevin", "Adresse * : 9 rue des Moulins",
       "Code postal * : 21000", "Ville * : Dijon", "Téléphone portable * : 06 39 98 25 71"},
      {"Nom=PASQUIER", "Prenom=Kevin", "Adresse1=9 Rue des Moulins", "CP=21000", "Ville=DIJON",
       "Mobile=06 39 98 25 71"});
    l("libellés à astérisque au-dessus des valeurs",
      {"Nom *:", "MARCHETTI", "Prénom *:", "Laura", "Code postal *:", "06200", "Ville *:", "Nice"},
      {"Nom=MARCHETTI", "Prenom=Laura", "CP=06200", "Ville=NICE"});
    // The cut number must be joined before it is read. The landline then fills Telephone and the
    // joined one, which begins with 06, fills Mobile.
    l("numéro coupé après trois groupes",
      {"Sandrine POULAIN", "15 rue Pasteur", "69007 Lyon", "Tél. : 04 65 71 22 10 / 06 39 98",
       "47 85"},
      {"Telephone=04 65 71 22 10", "Mobile=06 39 98 47 85"});
    l("initiale et nom sous l'intitulé",
      {"RESPONSABLE D'EXPLOITATION TRANSPORT", "J. DA SILVA", "12 rue de la Gare", "57000 Metz",
       "Email : j.dasilva@example.com"},
      {"Nom=DA SILVA", "Prenom=J."});
    // "claire" in the address begins with the initial C and stands before the surname, so it
    // completes the first name. In the row above, "j.dasilva" has no more than the initial, and
    // "J." stays.
    l("initiale complétée par l'adresse",
      {"C. LEMOINE", "Technicienne qualité", "claire.lemoine@exemple.fr"},
      {"Nom=LEMOINE", "Prenom=Claire"});
    // An age gives no birth date either.
    l("date qui n'existe pas, puis l'âge",
      {"Mathieu CARLIER", "Date de naissance : 31/04/1986", "Âge : 39 ans"}, {"DateNaissance="});
    l("date qui n'existe pas", {"Vincent OLLIVIER", "Date de naissance : 30/02/1991"},
      {"DateNaissance="});
    l("adresse sans domaine de premier niveau, puis une autre",
      {"Vincent OLLIVIER", "E-mail : vincent.ollivier@exemple", "Contact : v.ollivier@exemple.fr"},
      {"Email=v.ollivier@exemple.fr"});
    // The usual first name marked.
    l("prénom usuel à l'astérisque", {"Nom : ROUSSEL", "Prénoms : Marie, Louise*, Anne"},
      {"Nom=ROUSSEL", "Prenom=Louise"});
    // The asterisk marks the word just before it, even with a blank between, so the last of the
    // three is taken.
    l("astérisque détaché", {"NOM : LAURENT", "PRÉNOMS : Thérèse Jeanne Marguerite *"},
      {"Nom=LAURENT", "Prenom=Marguerite"});
    l("astérisque sur la ligne du nom", {"Paul Henri* GAUTRON", "(* prénom usuel)", "49000 Angers"},
      {"Nom=GAUTRON", "Prenom=Henri"});
    l("prénom d'usage entre parenthèses", {"VASSEUR Marie-Claire (Claire)", "59000 Lille"},
      {"Nom=VASSEUR", "Prenom=Claire"});
    // The initial between the first name and the surname belongs to neither field and is dropped.
    l("initiale médiane", {"Marc-Antoine R. DUFOUR", "10 rue du Palais Grillet, 69002 Lyon"},
      {"Nom=DUFOUR", "Prenom=Marc-Antoine"});
    l("initiale médiane après un libellé", {"Nom : GARCIA", "Prénom : Elena M."},
      {"Nom=GARCIA", "Prenom=Elena"});
    // Addresses.
    l("ville avant le code", {"Sophie DURAND", "12 rue des Lilas, Lyon 69003"},
      {"Adresse1=12 Rue des Lilas", "CP=69003", "Ville=LYON"});
    l("ville avant le code entre virgules",
      {"Émilie ROCHE", "Domicile : 27 rue Nationale, Tours, 37000"},
      {"Adresse1=27 Rue Nationale", "CP=37000", "Ville=TOURS"});
    l("ville composée avant le code", {"Karim MESSAOUDI", "8 impasse du Moulin, Saint-Malo 35400"},
      {"CP=35400", "Ville=SAINT MALO"});
    // "St" is written out, so that "42000 St-Étienne" and a town spelt in full give the same
    // value. "Ste" in the next row becomes SAINTE.
    l("St abrégé", {"Florian BESSON", "14 rue de la Badouillère", "42000 St-Étienne"},
      {"Ville=SAINT ETIENNE"});
    l("Ste abrégé", {"Amandine CHEVALIER", "5 chemin de la Croix, 69110 Ste-Foy-lès-Lyon"},
      {"Ville=SAINTE FOY LES LYON"});
    l("ST en capitales", {"NOM : TANGUY", "ADRESSE : 18 rue de Dinan", "35400 ST MALO"},
      {"Ville=SAINT MALO"});
    l("code néerlandais",
      {"Sanne VAN DIJK", "Witte de Withstraat 45", "3012 BP Rotterdam", "Pays-Bas"},
      {"Adresse1=Witte de Withstraat 45", "CP=3012 BP", "Ville=ROTTERDAM", "Pays=NL"});
    l("code portugais",
      {"João PEREIRA", "Rua de Santa Catarina 120", "4000-447 Porto", "Portugal",
       "Telemóvel : +351 912 999 345"},
      {"CP=4000-447", "Ville=PORTO", "Pays=PT", "Mobile=+351 912 999 345"});
    l("code polonais", {"Katarzyna NOWAK", "ul. Marszałkowska 84", "00-514 Warszawa", "Pologne"},
      {"Adresse1=Ul. Marszałkowska 84", "CP=00-514", "Ville=WARSZAWA", "Pays=PL"});
    // The line "Domicile :" marks where the candidate's own address begins; the employer's street,
    // postcode and switchboard number above it are passed over.
    l("employeur au-dessus du domicile",
      {"Julien ROUX", "Ingénieur méthodes", "Safran Landing Systems",
       "Inovel Parc Sud, 7 rue Général Valérie André", "78140 Vélizy-Villacoublay",
       "Standard : 01 99 00 44 00", "Domicile :", "18 rue des Acacias", "78000 Versailles",
       "06 39 98 63 22"},
      {"Adresse1=18 Rue des Acacias", "CP=78000", "Ville=VERSAILLES", "Telephone=06 39 98 63 22"});
    l("adresse professionnelle puis personnelle",
      {"Céline MARTINEAU",
       "Adresse professionnelle : École Jean Macé, 12 avenue Jean Macé, 86000 Poitiers",
       "Adresse personnelle : 5 rue des Feuillants, 86000 Poitiers"},
      {"Adresse1=5 Rue des Feuillants"});
    // An address marked as professional is passed over when a personal one follows, as in the row
    // above, and kept when it is the only one.
    l("seule adresse, professionnelle, gardée",
      {"Paul ROY", "Adresse professionnelle : 12 avenue Foch, 75016 Paris"},
      {"Adresse1=12 Avenue Foch", "CP=75016", "Ville=PARIS"});
    // The employer's number shares the line of its address and goes with it. The one number left
    // is a mobile and fills both Telephone and Mobile.
    l("numéro sur la ligne de l'employeur",
      {"Arnaud PICARD", "Alten Sud-Ouest, 24 avenue Didier Daurat, 31400 Toulouse – 05 36 49 10 00",
       "Coordonnées personnelles", "9 chemin de Lestang, 31100 Toulouse", "07 00 11 86 35"},
      {"CP=31100", "Telephone=07 00 11 86 35", "Mobile=07 00 11 86 35"});
    l("carte vCard",
      {"BEGIN:VCARD", "N:Durand;Sophie;;;", "TEL;TYPE=CELL:06 39 98 12 34",
       "ADR;TYPE=HOME:;;12 rue des Lilas;Paris;;75011;France", "BDAY:1988-04-12", "END:VCARD",
       "EXPÉRIENCE", "2018 - 2026 : Chargée d'affaires"},
      {"Nom=DURAND", "Prenom=Sophie", "Mobile=06 39 98 12 34", "Adresse1=12 Rue des Lilas",
       "CP=75011", "Ville=PARIS", "DateNaissance=12/04/1988"});
    l("rue et code séparés d'un tiret sous une ligne à barres",
      {"Éloïse PÉRIGNON | Graphiste | 06 39 98 27 15 | eloise.perignon@exemple.fr",
       "12 quai Lamartine – 71000 Mâcon", "Née le 18/06/1994"},
      {"Adresse1=12 Quai Lamartine", "CP=71000", "Ville=MACON"});
    l("deux adresses sur une ligne, la seconde à privilégier",
      {"Thomas GUÉRIN",
       "Mail : t.guerin@u-bordeaux.example.fr | Mail perso (à privilégier) : "
       "thomas.guerin@example.org"},
      {"Email=thomas.guerin@example.org"});
    // The second half of the street has neither the leading blank of a folded line nor the "=" of
    // a soft break, yet it still belongs to ADR. It is joined with a blank: "des Chênes".
    l("carte vCard coupée par le lecteur",
      {"BEGIN:VCARD", "N:Lefèvre;Clément",
       "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;12 all=C3=A9e des",
       "Ch=C3=AAnes;Tours;;37000;France", "END:VCARD"},
      {"Adresse1=12 Allée des Chênes", "CP=37000", "Ville=TOURS"});
    // Accents written as combining marks.
    l("texte décomposé",
      {"He\u0301le\u0300ne FERRIE\u0300RE", "8 rue de la Pre\u0301fecture", "88000 E\u0301pinal",
       "Ne\u0301e le 14 fe\u0301vrier 1987"},
      {"Nom=FERRIÈRE", "Prenom=Hélène", "Adresse1=8 Rue de la Préfecture", "Ville=EPINAL",
       "DateNaissance=14/2/1987"});
  }
  void lecture() {
    QFETCH(QString, texte);
    QFETCH(QStringList, attendus);
    NotesCV::verifierChamps(AnalyserIdentite(texte), attendus);
  }

  // A birth date the calendar does not have is no birth date: kept apart, for the import to
  // say it; a date out of a birth's years is none either, and nothing is kept apart.
  void naissanceEcartee_data() {
    QTest::addColumn<QString>("texte");
    // "date" is what the identity must hold and "ecartee" what must be kept apart. In each row one
    // is empty and the other is not.
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("ecartee");
    QTest::newRow("31 février") << lignes({"Paul ROUX", "Né le 31.02.1990"}) << QString()
                                << QStringLiteral("31/2/1990");
    QTest::newRow("31 avril et l'âge")
        << lignes({"Paul ROUX", "Date de naissance : 31/04/1986", "Âge : 39 ans"}) << QString()
        << QStringLiteral("31/4/1986");
    QTest::newRow("date juste") << lignes({"Paul ROUX", "Né le 28.02.1990"})
                                << QStringLiteral("28/2/1990") << QString();
  }
  void naissanceEcartee() {
    QFETCH(QString, texte);
    QFETCH(QString, date);
    QFETCH(QString, ecartee);
    const IdentiteCV r = AnalyserIdentite(texte);
    // Both sides go through lireDate, so it is the dates read that are compared and not their
    // spelling.
    QCOMPARE(NotesCV::lireDate(r.DateNaissance), NotesCV::lireDate(date));
    // Whatever is kept apart must not read as a date; this holds for the row where nothing is kept
    // apart too.
    QCOMPARE(NotesCV::lireDate(r.NaissanceEcartee).isValid(), false);
    QCOMPARE(r.NaissanceEcartee.isEmpty(), ecartee.isEmpty());
    if (!ecartee.isEmpty()) {
      const QStringList lu = r.NaissanceEcartee.split(u'/'), attendu = ecartee.split(u'/');
      // Three parts are required before the loop reads them. They are compared as numbers, so
      // "31/02/1990" and "31/2/1990" are equal.
      QCOMPARE(lu.size(), 3);
      for (int k = 0; k < 3; ++k) QCOMPARE(lu.at(k).toInt(), attendu.at(k).toInt());
    }
  }

  // Every text of every corpus, its accents written as combining marks, reads as written
  // composed: the identity and the sections alike.
  void texteDecompose_data() {
    QTest::addColumn<QString>("reponses");
    for (const char *f :
         {"cv/identites.tsv", "cv/identity/identites.tsv", "cv/shapes/formes.tsv",
          "cv/hard/difficiles.tsv", "cv/blind/aveugle.tsv", "cv/classes/classes.tsv",
          "cv/mechanisms/mecanismes.tsv", "cv/fields/champs.tsv"})
      QTest::newRow(f) << QString::fromLatin1(f);
  }
  void texteDecompose() {
    QFETCH(QString, reponses);
    QFile f(Support::fixture(reponses));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Asks for the heading line and at least two texts, so an almost empty table does not pass for
    // a tested one.
    QVERIFY(l.size() > 2);
    int accentues = 0;
    for (qsizetype k = 1; k < l.size(); ++k) {
      const QString fichier = l.at(k).section(u'\t', 0, 0);
      // Composed first, since a text may come with accents already split; both sides then start
      // from one known form.
      const QString compose = CorpusCV::lire(fichier).normalized(QString::NormalizationForm_C);
      // An empty text would read the same in both forms and pass without testing anything.
      QVERIFY2(!compose.isEmpty(), qPrintable(fichier));
      const QString decompose = compose.normalized(QString::NormalizationForm_D);
      // Without an accent the two forms are the same text, and comparing it with itself would
      // prove nothing.
      if (decompose == compose) continue;
      ++accentues;
      QCOMPARE(AnalyserIdentite(decompose).champs(), AnalyserIdentite(compose).champs());
      QCOMPARE(DecouperSections(decompose).champs(), DecouperSections(compose).champs());
    }
    // At least one text must have been compared, or a corpus without accents would pass on skipped
    // lines alone.
    QVERIFY(accentues > 0);
  }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without it,
// the members that Q_OBJECT declares are undefined when linking.
QTEST_MAIN(TstIdentiteEtapes)
#include "tst_identiteetapes.moc"

// The steps every CV text goes through before its identity is read, each on a table of
// small texts: characters made plain, values cut across lines joined, nicknames left out,
// the name in use kept, table cells put back together, the e-mail addresses a text holds and
// the candidate's own among them; then the identity read from texts with such shapes.
#include <QtTest>

#include "cvanalysis/identite.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

QString lignes(const QStringList &l) {
  return l.join(QStringLiteral("\r\n"));
}

}  // namespace

class TstIdentiteEtapes : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void uniforme_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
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
    l("espaces fines", QStringLiteral("06\u202F39\u200998\u200712\u2003"),
      QStringLiteral("06 39 98 12 "));
    l("largeur nulle", QStringLiteral("marc.du\u200Bval@exem\u200Dple\u2060.fr\uFEFF"),
      QStringLiteral("marc.duval@exemple.fr"));
    l("marques de sens", QStringLiteral("\u200EAnne\u202A \u202CROY\u200F"),
      QStringLiteral("Anne ROY"));
    l("césure douce", QStringLiteral("Cler\u00ADmont"), QStringLiteral("Clermont"));
    l("césure douce en fin de ligne", QStringLiteral("Cler\u00AD\r\n  mont-Ferrand"),
      QStringLiteral("Clermont-Ferrand"));
    l("trait d'union insécable", QStringLiteral("Jean\u2011Pierre"), QStringLiteral("Jean-Pierre"));
    l("lettres mathématiques", QStringLiteral("\U0001D400NNE"), QStringLiteral("ANNE"));
    l("séparateur de lignes", QStringLiteral("a\u2028b\vc"), QStringLiteral("a\r\nb\r\nc"));
    l("indicateur ordinal gardé", QStringLiteral("N\u00BA 12"), QStringLiteral("N\u00BA 12"));
    l("UTF-8 lu en Windows-1252 laissé", QStringLiteral("Ã©tÃ\u00A0 Ã¨"),
      QStringLiteral("Ã©tÃ\u00A0 Ã¨"));
    l("accents gardés", QStringLiteral("Hélène Çà"), QStringLiteral("Hélène Çà"));
  }
  void uniforme() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::TexteUniforme(texte), attendu);
  }

  void coupures_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QStringList &attendu) {
      QTest::newRow(nom) << lignes(texte) << lignes(attendu);
    };
    l("ville composée", {"92100 Boulogne-", "Billancourt", "06 39 98 16 57"},
      {"92100 Boulogne-Billancourt", "06 39 98 16 57"});
    l("nom au trait d'union", {"Antoine FAURE-", "DELAGE"}, {"Antoine FAURE-DELAGE"});
    l("trois lignes", {"Saint-", "Rémy-de-", "Provence"}, {"Saint-Rémy-de-Provence"});
    l("adresse coupée au trait d'union", {"antoine.faure-", "delage@exemple.fr"},
      {"antoine.faure-delage@exemple.fr"});
    l("adresse coupée après l'arobase", {"melanie.perret@", "exemple.fr"},
      {"melanie.perret@exemple.fr"});
    l("adresse coupée avant l'arobase", {"anne-laure.vasseur", "@exemple.fr"},
      {"anne-laure.vasseur@exemple.fr"});
    l("adresse coupée au point", {"jean.", "dupont@exemple.fr"}, {"jean.dupont@exemple.fr"});
    l("domaine coupé", {"Courriel : paul@exem", "ple.fr"}, {"Courriel : paul@exemple.fr"});
    l("domaine coupé au point", {"paul@exemple.", "fr"}, {"paul@exemple.fr"});
    l("adresse seule coupée n'importe où", {"melanie.pe", "rret@exemple.fr"},
      {"melanie.perret@exemple.fr"});
    l("nom en capitales au-dessus de l'adresse", {"PERRET", "mel@exemple.fr"},
      {"PERRET", "mel@exemple.fr"});
    l("numéro au-dessus de l'adresse", {"06.39.98.11.77", "mel@exemple.fr"},
      {"06.39.98.11.77", "mel@exemple.fr"});
    l("blanc après l'arobase", {"melanie.perret@ exemple.fr"}, {"melanie.perret@exemple.fr"});
    // Left as they are: a dash apart, a whole address, a year, columns side by side, an at
    // sign between blanks.
    l("arobase entre blancs", {"rdv @ 10h, x@ y"}, {"rdv @ 10h, x@ y"});
    l("tiret détaché", {"Anglais -", "Espagnol"}, {"Anglais -", "Espagnol"});
    l("adresse entière", {"paul@exemple.fr", "06 39 98 12 14"},
      {"paul@exemple.fr", "06 39 98 12 14"});
    l("année", {"2019-", "2020"}, {"2019-", "2020"});
    l("colonnes", {"Saint-\tEXPÉRIENCE", "Étienne"}, {"Saint-\tEXPÉRIENCE", "Étienne"});
    l("puce", {"- Word", "- Excel"}, {"- Word", "- Excel"});
  }
  void coupures() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::RejoindreCoupures(texte), attendu);
  }

  void surnoms_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("chevrons") << QStringLiteral("Jean-Baptiste « JB » LEMOINE")
                              << QStringLiteral("Jean-Baptiste LEMOINE");
    QTest::newRow("guillemets droits")
        << QStringLiteral("Alexandre \"Alex\" COSTA") << QStringLiteral("Alexandre COSTA");
    QTest::newRow("guillemets anglais")
        << QStringLiteral("Robert “Bob” MARTIN") << QStringLiteral("Robert MARTIN");
    QTest::newRow("parenthèses") << QStringLiteral("Jean-Baptiste (JB) LEMOINE")
                                 << QStringLiteral("Jean-Baptiste LEMOINE");
    QTest::newRow("pluriel d'un libellé gardé")
        << QStringLiteral("Nom(s) / Prénom(s) O'CONNOR Siobhan")
        << QStringLiteral("Nom(s) / Prénom(s) O'CONNOR Siobhan");
    QTest::newRow("dit") << QStringLiteral("Jean-Pierre DUVAL dit Pierrot")
                         << QStringLiteral("Jean-Pierre DUVAL");
    QTest::newRow("titre cité gardé") << QStringLiteral("Prix « Innovation 2020 » remporté")
                                      << QStringLiteral("Prix « Innovation 2020 » remporté");
    QTest::newRow("citation en minuscules gardée") << QStringLiteral("projet « zéro papier » mené")
                                                   << QStringLiteral("projet « zéro papier » mené");
  }
  void surnoms() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::OterSurnoms(texte), attendu);
  }

  void nomDUsage_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QString &premiere) {
      QTest::newRow(nom) << lignes(texte) << premiere;
    };
    l("épouse", {"Isabelle MARCHAND épouse LECLERC", "isabelle.leclerc@exemple.fr"},
      QStringLiteral("Isabelle LECLERC"));
    l("épouse sans adresse", {"Isabelle MARCHAND épouse LECLERC"},
      QStringLiteral("Isabelle LECLERC"));
    l("ép. abrégé", {"Julie ROY ép. FAURE"}, QStringLiteral("Julie FAURE"));
    l("née", {"Nathalie BERGER née COLIN", "nathalie.berger@exemple.fr"},
      QStringLiteral("Nathalie BERGER"));
    l("née, l'adresse porte le nom de naissance",
      {"Nathalie BERGER née COLIN", "nathalie.colin@exemple.fr"}, QStringLiteral("Nathalie COLIN"));
    l("épouse, l'adresse porte le nom de naissance",
      {"Isabelle MARCHAND épouse LECLERC", "i.marchand@exemple.fr"},
      QStringLiteral("Isabelle MARCHAND"));
    l("née le", {"Anne DUPUIS née le 3 mai 1980"}, QStringLiteral("Anne DUPUIS née le 3 mai 1980"));
  }
  void nomDUsage() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::NomDUsage(texte).section(QStringLiteral("\r\n"), 0, 0), attendu);
  }

  void cellules_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QStringList &texte, const QStringList &attendu) {
      QTest::newRow(nom) << lignes(texte) << lignes(attendu);
    };
    l("une cellule par ligne", {"Code postal", "33800", "Ville", "Bordeaux", "EXPÉRIENCE"},
      {"Code postal : 33800", "Ville : Bordeaux", "EXPÉRIENCE"});
    l("libellés puis valeurs",
      {"Nom :", "Prénom :", "Né(e) le :", "MERCIER", "Anaïs", "22/07/1994"},
      {"Nom : MERCIER", "Prénom : Anaïs", "Né(e) le : 22/07/1994"});
    l("ligne de libellés puis ligne de valeurs",
      {"Nom\tPrénom", "BARBIER\tFlorian", "Code postal\tVille", "35700\tRennes"},
      {"Nom : BARBIER", "Prénom : Florian", "Code postal : 35700", "Ville : Rennes"});
    l("libellé et valeur sur une ligne", {"Adresse\t16 rue des Carmes", "Ville\tOrléans"},
      {"Adresse : 16 rue des Carmes", "Ville : Orléans"});
    l("deux paires sur une ligne", {"Nom\tROY\tPrénom\tMarc"}, {"Nom : ROY", "Prénom : Marc"});
    l("ligne de libellés sans tabulation", {"Né le E-mail", "03/11/1987\tf.barbier@exemple.fr"},
      {"Né le : 03/11/1987", "E-mail : f.barbier@exemple.fr"});
    l("code postal et ville écartés", {"18 rue de l'Office", "87000\tLimoges"},
      {"18 rue de l'Office", "87000 Limoges"});
    // Left as they are: a heading and its paragraph, labels with their values, two columns.
    l("rubrique", {"Références", "M. Roger Blanc, 06 98 76 54 32"},
      {"Références", "M. Roger Blanc, 06 98 76 54 32"});
    l("libellés avec valeur", {"Nom : ROY", "Ville : Lyon"}, {"Nom : ROY", "Ville : Lyon"});
    l("colonnes", {"Jean ROY\tEXPÉRIENCE", "Lyon\t2019 - 2026 : Chef"},
      {"Jean ROY\tEXPÉRIENCE", "Lyon\t2019 - 2026 : Chef"});
  }
  void cellules() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::RapprocherCellules(texte), attendu);
  }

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
    l("apostrophe", QStringLiteral("e-mail: o'brien.k@example.org."), {"o'brien.k@example.org"});
    l("signes du RFC", QStringLiteral("a!b#c$d%e&f*g/h?i^j`k{l}m~n@x.fr"), {"h?i^j`k{l}m~n@x.fr"});
    l("entre chevrons", QStringLiteral("<paul@exemple.fr>"), {"paul@exemple.fr"});
    l("mailto", QStringLiteral("[mailto:paul@exemple.fr]"), {"paul@exemple.fr"});
    l("collée à un numéro", QStringLiteral("paul@exemple.fr06 39 98 12 14"), {"paul@exemple.fr"});
    l("sous-domaines", QStringLiteral("x@mail.rh.example.co.uk"), {"x@mail.rh.example.co.uk"});
    l("deux adresses", QStringLiteral("a.b@x.fr | c-d@y.org"), {"a.b@x.fr", "c-d@y.org"});
    l("puce", QStringLiteral("*paul@exemple.fr"), {"paul@exemple.fr"});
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
    l("une seule adresse", {"Julie ROY", "julie@roy-conseil.example.fr", "Roy Conseil"},
      "julie@roy-conseil.example.fr");
    l("domaine personnel", {"Julien MOREAU", "julien@julienmoreau.example.com", "jm@exemple.fr"},
      "julien@julienmoreau.example.com");
    l("toutes d'employeurs", {"a@groupe-x.example.fr", "b@groupe-x.example.fr", "Groupe X"},
      "a@groupe-x.example.fr");
  }
  void choix() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::ChoisirEmail(Identite::AdressesEmail(texte), texte), attendu);
  }

  // Whose block is it: the lines made blank (every other line stays as it is).
  void blocs_data() {
    QTest::addColumn<QStringList>("lignes");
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
    QTest::newRow("adresse du candidat au-dessus de son nom")
        << QStringList{"12 rue des Lilas", "75011 Paris", "06 39 98 40 11", "Paul ROY",
                       "Comptable",        "3 rue Haute", "75012 Paris"}
        << QList<int>{};
    QTest::newRow("deux colonnes")
        << QStringList{"Hôtel Bellevue   EXPÉRIENCE", "3 quai Est   75001 Paris",
                       "Marc ROY   2019 - 2026", "8 rue Basse", "75002 Paris"}
        << QList<int>{};
  }
  void blocs() {
    QFETCH(QStringList, lignes);
    QFETCH(QList<int>, parties);
    const QStringList lu = Identite::SansBlocsEtrangers(lignes.join(QStringLiteral("\r\n")))
                               .split(QStringLiteral("\r\n"));
    QCOMPARE(lu.size(), lignes.size());
    for (int i = 0; i < lignes.size(); ++i) {
      if (parties.contains(i))
        QVERIFY2(lu.at(i).trimmed().isEmpty(), qPrintable(lignes.at(i)));
      else
        QCOMPARE(lu.at(i), lignes.at(i));
    }
  }

  // The identity read from whole texts of such shapes, through the one reader.
  void lecture_data() {
    QTest::addColumn<QString>("texte");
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
    l("nom et ville coupés",
      {"Antoine FAURE-", "DELAGE", "15 rue du Port", "92100 Boulogne-", "Billancourt"},
      {"Nom=FAURE-DELAGE", "Ville=BOULOGNE BILLANCOURT"});
    l("particule dans le prénom", {"Jean de Dieu KOUASSI", "14 rue des Lilas", "45000 Orléans"},
      {"Nom=KOUASSI", "Prenom=Jean de Dieu"});
    l("initiale sans point", {"Claire M FONTAINE", "5 rue Lafayette, 25000 Besançon"},
      {"Nom=FONTAINE", "Prenom=Claire M"});
    l("prénom usuel", {"Nom : GARNIER", "Prénoms : Louise, Marie, Hélène", "Prénom usuel : Marie"},
      {"Nom=GARNIER", "Prenom=Marie"});
    l("prénom usuel marqué", {"Nom : GARNIER", "Prénoms : Louise, Marie (usuel), Hélène"},
      {"Nom=GARNIER", "Prenom=Marie"});
    l("prénom usuel nommé", {"Prénom(s) : Anne Sophie Marie (usuel : Sophie)", "Nom : LEROY"},
      {"Nom=LEROY", "Prenom=Sophie"});
    l("nom d'usage", {"Nom de naissance : PICARD", "Nom d'usage : VASSEUR", "Prénom : Hélène"},
      {"Nom=VASSEUR", "Prenom=Hélène"});
    l("arrondissement en chiffres romains",
      {"Camille FOURNIER", "18 rue Oberkampf", "75011 Paris XIe"}, {"CP=75011", "Ville=PARIS"});
    l("code britannique",
      {"Oliver BENNETT", "Flat 3, 22 Baker Street", "London NW1 6XE", "United Kingdom"},
      {"CP=NW1 6XE", "Ville=LONDON", "Pays=GB", "Adresse1=Flat 3, 22 Baker Street"});
    l("bloc de l'employeur au-dessus du nom",
      {"Clinique du Parc", "45 boulevard Carnot", "31000 Toulouse", "05 61 00 22 33", "",
       "Élodie CHAUVIN", "7 impasse des Roses", "31500 Toulouse", "06 39 98 21 04"},
      {"Adresse1=7 Impasse des Roses", "CP=31500", "Telephone=06 39 98 21 04"});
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
  }
  void lecture() {
    QFETCH(QString, texte);
    QFETCH(QStringList, attendus);
    NotesCV::verifierChamps(AnalyserIdentite(texte), attendus);
  }
};

QTEST_MAIN(TstIdentiteEtapes)
#include "tst_identiteetapes.moc"

// Identity reader on the harder shapes CVs take: Europass label rows, particle and compound
// surnames, profile-export location lines, Québec and other foreign postcodes, a foreign
// street over the French address, disguised e-mail addresses, two columns side by side, and
// the job title of the sections. A table of small heads per shape, then the corpus of such
// CVs (tests/fixtures/cv/hard) read as plain text and as .docx and .pdf documents made
// from it by the word processor.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "corpuscv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;
using NotesCV::Forme;
using NotesCV::Score;
using NotesCV::verifierChamps;

namespace {

QString titreDesSections(const QString &texte) {
  return DecouperSectionsCV(texte).section(u'|', 0, 0);
}

// Scores the reader on the texts of a corpus (in the order of `attendus`), prints each
// field's score and checks it reaches its floor.
void noterCorpus(const QList<Forme> &attendus, const QStringList &textes, const QString &variante,
                 const int (&minimum)[NotesCV::kNbChamps]) {
  Score scores[NotesCV::kNbChamps];
  for (qsizetype i = 0; i < attendus.size(); ++i) {
    const QString &texte = textes.at(i);
    QVERIFY2(!texte.isEmpty(), qPrintable(attendus.at(i).fichier + variante));
    const IdentiteCV r = AnalyserIdentite(texte);
    const QString titre = titreDesSections(texte);
    NotesCV::noter(attendus.at(i), r, &titre, variante, scores);
  }
  int justes = 0, total = 0;
  for (int k = 0; k < NotesCV::kNbChamps; ++k) {
    qInfo().noquote() << NotesCV::ligneScore(QLatin1String(NotesCV::kChamps[k]) + variante,
                                             scores[k]);
    justes += scores[k].justes;
    total += scores[k].total;
  }
  qInfo().noquote() << QStringLiteral("total%1: %2/%3").arg(variante).arg(justes).arg(total);
  for (int k = 0; k < NotesCV::kNbChamps; ++k)
    QVERIFY2(scores[k].justes >= minimum[k],
             qPrintable(QLatin1String(NotesCV::kChamps[k]) + variante));
}

}  // namespace

class TstIdentiteFormes : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void formes_data();
  void formes();
  void emails_data();
  void emails();
  void titres_data();
  void titres();
  void corpusTexte();
  void corpusDocuments();
};

void TstIdentiteFormes::formes_data() {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QStringList>("attendus");
  auto ligne = [](const char *nom, const QStringList &texte, const QStringList &attendus) {
    QTest::newRow(nom) << texte.join(QStringLiteral("\r\n")) << attendus;
  };
  // Europass label rows: the label names the surname first; a surname in capitals with an
  // apostrophe stays whole.
  ligne("europass apostrophe",
        {"Informations personnelles", "Nom(s) / Prénom(s)\tN'GUESSAN Koffi",
         "Adresse(s)\t27 rue Paul Bert, 69003 Lyon (France)", "Téléphone(s)\t04 65 71 28 14"},
        {"Nom=N'GUESSAN", "Prenom=Koffi", "CP=69003", "Ville=LYON"});
  ligne("europass deux prénoms",
        {"Nom(s) / Prénom(s)\tDIALLO Mamadou Aliou", "Adresse(s)\t5 allée Louis Aragon",
         "\t93200 Saint-Denis"},
        {"Nom=DIALLO", "Prenom=Mamadou Aliou", "CP=93200", "Ville=SAINT DENIS"});
  ligne("europass nom après",
        {"Nom(s) / Prénom(s)\tBERNARD Lise", "Courrier électronique\tlise.b@exemple.fr"},
        {"Nom=BERNARD", "Prenom=Lise", "Email=lise.b@exemple.fr"});
  ligne("europass d'",
        {"INFORMATIONS PERSONNELLES\tD'ALMEIDA Ana Luísa", "\t8 impasse des Lilas, 31200 Toulouse"},
        {"Nom=D'ALMEIDA", "Prenom=Ana Luísa", "CP=31200"});
  ligne("europass blancs serrés",
        {"Nom(s) / Prénom(s) O'CONNOR Siobhan", "Adresse(s) 3 rue Neuve, 35000 Rennes"},
        {"Nom=O'CONNOR", "Prenom=Siobhan", "CP=35000"});

  // Particle and compound surnames; an e-mail that joins the particle's words never
  // replaces the surname written on the line.
  ligne(
      "particule et e-mail collé",
      {"Hélène de La Tour", "14 boulevard Gambetta", "29000 Quimper", "helene.delatour@exemple.fr"},
      {"Nom=DE LA TOUR", "Prenom=Hélène", "Ville=QUIMPER"});
  ligne("du en minuscules",
        {"Antoine du Plessis", "antoine.duplessis@exemple.fr", "7 avenue de Saxe", "69006 Lyon"},
        {"Nom=DU PLESSIS", "Prenom=Antoine"});
  ligne("particule en capitales",
        {"Pierre-Henri DE LA ROCHE", "ph.delaroche@exemple.fr", "49000 Angers"},
        {"Nom=DE LA ROCHE", "Prenom=Pierre-Henri"});
  ligne("particule collée en minuscule",
        {"François-Xavier d'Arcy", "Consultant SAP FI/CO",
         "07 00 11 52 90 – fx.darcy@example.com – Versailles (78000)"},
        {"Nom=D'ARCY", "Prenom=François-Xavier"});
  ligne("l' collé", {"Anne l'Hermite", "anne.lhermite@exemple.fr", "29200 Brest"},
        {"Nom=L'HERMITE", "Prenom=Anne"});
  ligne("prénom et nom en capitales sur deux lignes",
        {"HÉLÈNE", "GAUTHIER", "", "Aide-soignante", "helene.gauthier@exemple.fr"},
        {"Nom=GAUTHIER", "Prenom=Hélène"});
  ligne("nom composé en capitales",
        {"Marc AUBERT-GIRAUD", "3 rue des Acacias – 67000 Strasbourg",
         "marc.aubert-giraud@example.org"},
        {"Nom=AUBERT-GIRAUD", "Prenom=Marc"});
  ligne("nom composé e-mail partiel",
        {"Sophie Lemaire-Dubois", "sophie.lemaire@exemple.fr — 06 39 98 14 70", "12, rue Nationale",
         "37000 Tours"},
        {"Nom=LEMAIRE-DUBOIS", "Prenom=Sophie"});
  ligne("composé sans e-mail",
        {"Claire Aubert-Giraud", "Juriste", "5 rue Sainte-Catherine, 33000 Bordeaux"},
        {"Nom=AUBERT-GIRAUD", "Prenom=Claire"});
  ligne("deux prénoms trois mots",
        {"Marie Claire DE LA FONTAINE", "22 avenue de la République 75011 Paris",
         "mc.delafontaine@exemple.fr"},
        {"Nom=DE LA FONTAINE", "Prenom=Marie Claire"});
  ligne("deux prénoms nom portugais",
        {"CURRICULUM VITAE", "Anne Laure DA SILVA SANTOS", "Infirmière diplômée d'État",
         "45 rue du Faubourg Saint-Jean – 45000 Orléans"},
        {"Nom=DA SILVA SANTOS", "Prenom=Anne Laure"});
  ligne("deux prénoms van der", {"Jan Willem VAN DER BERG", "Kerkstraat 12", "2000 Antwerpen"},
        {"Nom=VAN DER BERG", "Prenom=Jan Willem"});

  // A profile-export location line is the candidate's town, before an employer's address.
  ligne(
      "lieu de profil",
      {"Yann Le Corre", "Développeur full stack chez Armor Logiciels", "Quimper, Bretagne, France",
       "", "Expérience", "Armor Logiciels", "Brest Numérique, 8 rue de Siam, 29200 Brest"},
      {"Ville=QUIMPER", "CP=", "Pays=FR"});
  ligne(
      "lieu de profil composé",
      {"Camille Perret", "Chargée d'affaires industrielles", "Annecy, Auvergne-Rhône-Alpes, France",
       "Expérience", "Savoie Mécanique", "ZI des Glaisins, 74940 Annecy-le-Vieux"},
      {"Ville=ANNECY", "CP="});
  ligne("lieu de profil saint",
        {"Lucie Fournier", "Acheteuse industrielle", "Saint-Étienne, Auvergne-Rhône-Alpes, France",
         "Expérience", "Forez Industries", "42160 Andrézieux-Bouthéon"},
        {"Ville=SAINT ETIENNE", "CP="});
  ligne("lieu de profil belge",
        {"Lotte Peeters", "Comptable", "Gand, Région flamande, Belgique", "Expérience",
         "Boekhouding NV, 9000 Gent"},
        {"Ville=GAND", "Pays=BE", "CP="});

  // Québec and other foreign postcodes, read with their town.
  ligne("québec", {"Émilie Tremblay", "1250 rue Saint-Jean", "Québec (Québec) G1R 1P8", "Canada"},
        {"CP=G1R 1P8", "Ville=QUEBEC", "Pays=CA", "Adresse1=1250 Rue Saint-Jean"});
  ligne("montréal",
        {"Nom : GAGNON", "Prénom : Olivier", "Adresse : 4820, avenue du Parc",
         "Montréal (Québec) H2V 4E6"},
        {"CP=H2V 4E6", "Ville=MONTREAL", "Pays=CA"});
  ligne("nouveau-brunswick",
        {"Sarah Robichaud", "35, rue Main", "Moncton (Nouveau-Brunswick) E1C 1B8", "Canada"},
        {"CP=E1C 1B8", "Ville=MONCTON", "Pays=CA"});
  ligne("code canadien sans province", {"Marc Lévesque", "88 rue Wellington", "Sherbrooke J1H 5C7"},
        {"CP=J1H 5C7", "Ville=SHERBROOKE", "Pays=CA"});
  ligne("belgique", {"Thomas Dubois", "Rue de la Station 14", "4000 Liège", "Belgique"},
        {"CP=4000", "Ville=LIEGE", "Pays=BE"});
  ligne("suisse", {"Laura MEIER", "Chemin des Vignes 9", "1009 Pully", "Suisse"},
        {"CP=1009", "Ville=PULLY", "Pays=CH"});
  ligne("luxembourg",
        {"Paulo FERREIRA", "12, rue Henri Schnadt", "L-2530 Luxembourg", "+352 691 999 234"},
        {"CP=2530", "Ville=LUXEMBOURG", "Pays=LU"});

  // A foreign street line above the French address keeps the French one.
  ligne("rue portugaise au-dessus",
        {"Inês CARVALHO", "Rua Augusta 20", "4 rue du Port 44000 Nantes", "06 39 98 40 66"},
        {"Adresse1=4 Rue du Port", "CP=44000", "Ville=NANTES"});
  ligne("rue italienne au-dessus",
        {"Giulia ROSSI", "Via Roma 5", "8 place Bellecour", "69002 Lyon"},
        {"Adresse1=8 Place Bellecour", "CP=69002", "Ville=LYON"});
  ligne("calle au-dessus",
        {"Lucía GARCÍA", "Calle Mayor 12, 28013 Madrid", "Adresse en France :", "15 avenue Foch",
         "69006 Lyon"},
        {"CP=69006", "Ville=LYON"});

  // Disguised e-mail addresses.
  ligne("[at]", {"Paul GIRARD", "paul.girard [at] exemple.fr", "72000 Le Mans"},
        {"Email=paul.girard@exemple.fr"});
  ligne("(at) (dot)", {"Claire MARTIN", "Courriel : claire.martin(at)example(dot)org"},
        {"Email=claire.martin@example.org"});
  ligne("at", {"Lucas MOREAU", "E-mail : lucas.moreau at exemple.fr"},
        {"Email=lucas.moreau@exemple.fr"});
  ligne("[at] [dot]", {"Nadia BENALI", "nadia.benali[at]exemple[dot]fr"},
        {"Email=nadia.benali@exemple.fr"});
  ligne("(arobase)", {"Rémi CHEVALIER", "remi.chevalier (arobase) exemple (point) fr"},
        {"Email=remi.chevalier@exemple.fr"});
  ligne("at dans une phrase", {"Julien ROY", "Developer at Capgemini", "julien.roy@exemple.fr"},
        {"Email=julien.roy@exemple.fr"});

  // Two columns side by side: the candidate's street beside an employer's postcode.
  ligne("deux colonnes blancs",
        {"Julie FAURE                                   EXPÉRIENCE PROFESSIONNELLE",
         "8 allée des Pins                              Sogeti Aquitaine, 33700 Mérignac",
         "33600 Pessac                                  Assistante commerciale (2019-2024)",
         "06 39 98 72 15"},
        {"CP=33600", "Ville=PESSAC", "Adresse1=8 Allée des Pins"});
  ligne("deux colonnes tabulation",
        {"Romain LEBLANC\tEXPÉRIENCE", "5 rue des Écoles\tTransports Girard, 38000 Grenoble",
         "38400 Saint-Martin-d'Hères\tChauffeur poids lourd (2016-2025)"},
        {"CP=38400", "Ville=SAINT MARTIN D HERES"});
  ligne("deux colonnes, ville composée",
        {"Léa ROUSSEL                 EXPÉRIENCE",
         "3 impasse Vert              Cabinet Lemoine, 13006 Marseille",
         "13100 Aix-en-Provence       Juriste (2018-2024)"},
        {"CP=13100", "Ville=AIX EN PROVENCE", "Adresse1=3 Impasse Vert"});
  // A named place with no street word over its code.
  ligne("lieu-dit", {"Pierre-Henri DE LA ROCHE", "La Grande Noue", "49000 Angers"},
        {"Adresse1=la Grande Noue", "CP=49000"});
  ligne("le bourg", {"Paul LEROUX", "Le Bourg", "22110 Rostrenen", "06 39 98 11 22"},
        {"Adresse1=le Bourg", "Ville=ROSTRENEN"});

  // Names that look like job words (-ière, -ère, -euse, -eur) stay names; the feminine
  // job line under them is no name.
  ligne("nom en -ière", {"Ambre RIVIÈRE", "Infirmière puéricultrice", "06 39 98 40 12"},
        {"Nom=RIVIÈRE", "Prenom=Ambre"});
  ligne("prénom en -ère", {"Bérengère FOURNIER", "Conseillère en recrutement", "Lille"},
        {"Nom=FOURNIER", "Prenom=Bérengère"});
  ligne("nom de métier", {"Louise COUTURIER", "Couturière retoucheuse", "72000 Le Mans"},
        {"Nom=COUTURIER", "Prenom=Louise", "CP=72000"});
  ligne("nom de métier, capitales d'abord", {"BOULANGER Claire", "Boulangère", "Tours"},
        {"Nom=BOULANGER", "Prenom=Claire"});
  ligne("prénom en -eur", {"Fleur MERCIER", "Acheteuse industrielle", "Saint-Étienne"},
        {"Nom=MERCIER", "Prenom=Fleur"});
  ligne("nom en -euse", {"Chloé LHEUREUX", "Vendeuse conseil", "06 39 98 40 13"},
        {"Nom=LHEUREUX", "Prenom=Chloé"});
  ligne("nom chevalier", {"Victoire CHEVALIER", "Guide interprète", "Lyon"},
        {"Nom=CHEVALIER", "Prenom=Victoire"});
  ligne("seul sur sa ligne", {"Constance", "BERGER", "Ingénieure d'études", "Nantes"},
        {"Nom=BERGER", "Prenom=Constance"});

  // Heads from abroad: a QR code's address whose street holds a comma left unescaped, a
  // number closed by a group of letters O, an international call written "001" before an
  // area code in brackets, a country after a dash ending the address.
  ligne("mecard virgule dans la rue",
        {"Comptable",
         "MECARD:N:RAKOTO,Tahina;TEL:+819090512118;EMAIL:t.rakoto@example.com;"
         "ADR:,,2-8 Sakae, Naka-ku,Nagoya,,460-0008,Japon;;"},
        {"Adresse1=2-8 Sakae, Naka-Ku", "CP=460-0008", "Ville=NAGOYA", "Pays=JP"});
  ligne("mecard coupé après un trait",
        {"Technicien de maintenance",
         "MECARD:N:O'BRIEN,Siobhan;TEL:+48512984237;EMAIL:s.obrien@example.com;ADR:,,ul. "
         "Piotrkowska 45,Łódź,,90-",
         "001,Pologne;BDAY:19701106;;"},
        {"CP=90-001", "Pays=PL"});
  ligne("groupe de O en fin",
        {"Siobhan O'BRIEN", "Comptable", "BP 45 Bafoussam, Cameroun", "Portable : 6 71 92 71 OO",
         "E-mail : siobhan.obrien@example.com"},
        {"Mobile=6 71 92 71 00", "Pays=CM"});
  ligne("001 et indicatif entre parenthèses",
        {"Nom : GARCÍA", "Prénom : Ana", "Adresse : 500 Boylston Street", "Boston, MA 02116",
         "Cellulaire : 001 (212) 555-0109", "E-mail : ana.garcia@example.com"},
        {"Pays=US", "CP=02116", "Mobile=+1 212 555 0109"});
  ligne("pays en fin de ligne, indicatif entre parenthèses",
        {"TANAKA Hiroshi", "Responsable achats", "500 Boylston Street, Boston, MA 02116, USA",
         "Cellulaire : (646) 555-0182", "E-mail : hiroshi.tanaka@example.com"},
        {"Pays=US", "Mobile=(646) 555 0182"});
  // A builder's help line wrapped by a narrow page: the rest of its number is its own.
  ligne(
      "reste du numéro d'autrui",
      {"Made with ResumeNow.example | Support: help@resumenow.example.com | +44 20 7946", "0441",
       "Nom : BENALI", "Prénom : Mehdi", "14 Baker Street", "London", "NW1 6XE – Royaume-Uni",
       "Portable : 07911 150007", "Domicile : 020 7946 0913", "E-mail : mehdi.benali@example.com"},
      {"Telephone=020 7946 0913", "Mobile=07911 150007"});
  // A group of four like a year inside a number written with its calling code.
  ligne("groupe comme une année",
        {"Nom : SOW", "Prénom : Ibrahima", "Via Toledo 8", "80134 Napoli", "Country: Italy",
         "Cell: +39 333 002 1963", "E-mail : ibrahima.sow@exemple.fr"},
        {"Mobile=+39 333 002 1963", "Pays=IT"});
  ligne("pays après un tiret",
        {"João FERREIRA", "Home: 1600 Market Street, Philadelphia, PA 19103 – États-Unis",
         "E-mail : joao.ferreira@example.com"},
        {"Adresse1=1600 Market Street", "CP=19103", "Ville=PHILADELPHIA", "Pays=US"});
}

void TstIdentiteFormes::formes() {
  QFETCH(QString, texte);
  QFETCH(QStringList, attendus);
  const IdentiteCV r = AnalyserIdentite(texte);
  verifierChamps(r, attendus);
}

// Disguised addresses written back, and the words "at" and "dot" left alone elsewhere.
void TstIdentiteFormes::emails_data() {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QString>("attendu");
  auto ligne = [](const char *t, const char *a) {
    QTest::newRow(t) << QString::fromUtf8(t) << QString::fromUtf8(a);
  };
  ligne("paul.girard [at] exemple.fr", "paul.girard@exemple.fr");
  ligne("paul.girard[at]exemple.fr", "paul.girard@exemple.fr");
  ligne("claire.martin(at)example(dot)org", "claire.martin@example.org");
  ligne("Courriel : lucas.moreau at exemple.fr", "Courriel : lucas.moreau@exemple.fr");
  ligne("lucas.moreau at exemple dot fr", "lucas.moreau@exemple.fr");
  ligne("nadia.benali [at] exemple [dot] fr", "nadia.benali@exemple.fr");
  ligne("remi.chevalier (arobase) exemple (point) fr", "remi.chevalier@exemple.fr");
  ligne("j.roy {at} mail.exemple.fr – 06 39 98", "j.roy@mail.exemple.fr – 06 39 98");
  ligne("jean.dupont [@] exemple.fr", "jean.dupont@exemple.fr");
  ligne("jean.dupont( @ )exemple.fr", "jean.dupont@exemple.fr");
  ligne("Developer at Capgemini", "Developer at Capgemini");
  ligne("Ingénieur at exemple.fr", "Ingénieur at exemple.fr");
  ligne("Data (at) scale", "Data (at) scale");
  ligne("rendez-vous at 10h", "rendez-vous at 10h");
  ligne("point (dot) final", "point (dot) final");
  ligne("x at y", "x at y");
}

void TstIdentiteFormes::emails() {
  QFETCH(QString, texte);
  QFETCH(QString, attendu);
  QCOMPARE(Identite::RetablirEmails(texte), attendu);
}

// The job title of the sections: accents kept, the current job rather than an older one.
void TstIdentiteFormes::titres_data() {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QString>("attendu");
  auto ligne = [](const char *nom, const QStringList &texte, const char *attendu) {
    QTest::newRow(nom) << texte.join(QStringLiteral("\r\n")) << QString::fromUtf8(attendu);
  };
  ligne("accents", {"Camille Perret", "Chargée d'affaires industrielles", "Annecy"},
        "Chargée d'affaires industrielles");
  ligne("capitales accentuées", {"Hugo LAMY", "INGÉNIEUR MÉTHODES", "Lyon"}, "INGÉNIEUR MÉTHODES");
  ligne("ordre chronologique",
        {"Nathalie ROUX", "9 rue Pasteur, 21000 Dijon", "", "PARCOURS PROFESSIONNEL",
         "2012 - 2016 : Assistante commerciale, Bourgogne Vins SA",
         "2016 - 2019 : Chargée de clientèle, Banque Côte-d'Or",
         "Depuis 2019 : Chargée d'affaires entreprises, Crédit Dijonnais"},
        "Chargée d'affaires entreprises");
  ligne("à ce jour",
        {"Kevin PETIT", "EXPÉRIENCES", "2010 - 2014 Vendeur, Sports Lorraine, 54000 Nancy",
         "2014 - 2018 Responsable de rayon, Hyper Est, 54500 Vandœuvre",
         "2018 - à ce jour Chef de secteur, Hyper Est, 57000 Metz"},
        "Chef de secteur");
  ligne("dernière année",
        {"Léa MOULIN", "EXPÉRIENCE", "2009 - 2013 Technicienne de laboratoire, BioAnalyse",
         "2013 - 2024 Responsable qualité, Laboratoires Durance"},
        "Responsable qualité");
  // Feminine job titles, under the name or on the current career line; a line of
  // adjectives in -euse (of -eux) is no title.
  ligne("infirmière", {"Anne Laure DA SILVA", "Infirmière diplômée d'État", "Orléans"},
        "Infirmière diplômée d'État");
  ligne("acheteuse", {"Lucie Fournier", "Acheteuse industrielle", "Saint-Étienne"},
        "Acheteuse industrielle");
  ligne("conseillère", {"Émilie Tremblay", "Conseillère en recrutement", "Québec"},
        "Conseillère en recrutement");
  ligne("ingénieure", {"Sarah KLEIN", "Ingénieure d'études", "Strasbourg"}, "Ingénieure d'études");
  ligne("cheffe", {"Manon GIRAUD", "Cheffe de projet digital", "Paris"},
        "Cheffe de projet digital");
  ligne("commerciale", {"Inès BRUN", "Commerciale sédentaire", "Rouen"}, "Commerciale sédentaire");
  ligne("coiffeuse", {"Jade MOREL", "Coiffeuse", "Nîmes"}, "Coiffeuse");
  ligne("guide interprète",
        {"Giulia ROSSI", "8 place Bellecour", "69002 Lyon", "", "EXPÉRIENCE",
         "2019 - 2025 Guide interprète, Office du tourisme, 69005 Lyon"},
        "Guide interprète");
  ligne("adjectifs en -euse",
        {"Julie MARCHAND", "Rigoureuse, curieuse et courageuse", "EXPÉRIENCE",
         "2020 - 2024 Serveuse, Brasserie du Port, 17000 La Rochelle"},
        "Serveuse");
  ligne("le plus récent d'abord",
        {"Paul GIRARD", "EXPÉRIENCE", "2019 - aujourd'hui Contrôleur de gestion, Sarthe Emballages",
         "2012 - 2019 Comptable, Cabinet Maine"},
        "Contrôleur de gestion");
}

void TstIdentiteFormes::titres() {
  QFETCH(QString, texte);
  QFETCH(QString, attendu);
  QCOMPARE(titreDesSections(texte).trimmed(), attendu);
}

// The corpus as plain text, as written and as the document reader cleans it: each field
// keeps its count of right answers.
void TstIdentiteFormes::corpusTexte() {
  const QList<Forme> attendus = NotesCV::lireFormes(QStringLiteral("cv/hard/difficiles.tsv"));
  QVERIFY(attendus.size() >= 28);
  QStringList textes, nettoyes;
  for (const Forme &a : attendus) {
    textes << CorpusCV::lire(a.fichier);
    nettoyes << ModLectureFic::NettoyerCaracteres(textes.last());
  }
  // Right answers needed per field: nom, prénom, e-mail, téléphone, mobile, adresse, code,
  // ville, pays, naissance, titre.
  const int minimum[NotesCV::kNbChamps] = {28, 28, 28, 6, 20, 25, 25, 28, 28, 8, 22};
  noterCorpus(attendus, textes, QString(), minimum);
  noterCorpus(attendus, nettoyes, QStringLiteral(" (lu)"), minimum);
}

// The same CVs made into .docx and .pdf documents by the word processor, read back
// through the document reader.
void TstIdentiteFormes::corpusDocuments() {
  const QList<Forme> attendus = NotesCV::lireFormes(QStringLiteral("cv/hard/difficiles.tsv"));
  QVERIFY(attendus.size() >= 28);
  QTemporaryDir dossier;
  QVERIFY(dossier.isValid());
  QStringList sources;
  for (const Forme &a : attendus) sources << Support::fixture(QStringLiteral("cv/") + a.fichier);
  const struct {
    const char *filtre, *extension, *variante;
    int minimum[NotesCV::kNbChamps];
  } formats[] = {
      {"docx:MS Word 2007 XML", "docx", " (docx)", {28, 28, 28, 6, 20, 25, 25, 28, 28, 8, 22}},
      {"pdf", "pdf", " (pdf)", {28, 28, 28, 6, 20, 25, 25, 28, 28, 8, 22}}};
  for (const auto &f : formats) {
    const QStringList documents = NotesCV::convertir(
        sources, dossier.path(), QLatin1String(f.filtre), QLatin1String(f.extension));
    QVERIFY2(documents.size() == sources.size(), f.extension);
    QStringList textes;
    for (const QString &d : documents) textes << ModLectureFic::LireDocument(d);
    noterCorpus(attendus, textes, QLatin1String(f.variante), f.minimum);
  }
}

QTEST_MAIN(TstIdentiteFormes)
#include "tst_identiteformes.moc"

// Identity reader of CV texts: the record, its stages on small texts, and the synthetic
// CV corpus with its known answers.
#include <QWidget>
#include <QtTest>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/telephone.h"
#include "corpuscv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/identitelecture.h"
#include "cvimport/lecturefic.h"
#include "formesgenerees.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// The reader works line by line on texts broken with this pair, and champsPropres() splits the
// corpus files on it again.
const QString RC = QStringLiteral("\r\n");

QString lignes(const QStringList &l) {
  return l.join(RC);
}

// Ten national digits of a French number, whatever its written form.
QString chiffresNationaux(const QString &numero) {
  // Digits are gathered first, so blanks, dots and brackets do not matter. Numbers of other
  // countries match none of the prefixes below and keep their full digits.
  QString c;
  for (const QChar ch : numero)
    if (ch.isDigit()) c += ch;
  // The prefixes are told apart by length. "+33 6 39 98 12 34" gives 11 digits and loses 33 for a
  // zero; "+33 (0)6 39 98 12 34" gives 12 digits and just loses 33, because its zero is already
  // there. Both end as 0639981234.
  if (c.startsWith(QLatin1String("0033")))
    c = u'0' + c.mid(4);
  else if (c.startsWith(QLatin1String("33")) && c.size() == 11)
    c = u'0' + c.mid(2);
  else if (c.startsWith(QLatin1String("330")) && c.size() == 12)  // +33(0)6...
    c = c.mid(2);
  return c;
}

using NotesCV::cle;
using NotesCV::cleTel;
using NotesCV::Forme;
using NotesCV::kChampsFiche;
using NotesCV::ligneScore;
using NotesCV::lireDate;
using NotesCV::Score;
using NotesCV::verifierChamps;
// Used as the second size of the floor tables, so a table declared with it cannot hold more
// columns than there are scored fields.
constexpr int kNbFormes = 10;  // the fields of the heads' answers, the title left out

QList<Forme> lireFormes(const QString &reponses = QStringLiteral("cv/shapes/formes.tsv")) {
  return NotesCV::lireFormes(reponses);
}

// Scores the reader on heads with their answers (`textes` in the order of `attendus`), as
// written and as the document reader hands them over (runs of blanks squeezed, "|" made a
// blank): prints each field's score and checks it reaches its floor in `minimum`.
// `fiches` prints each record as read; `fautes` bounds the faults printed per field.
void noterTetes(const QList<Forme> &attendus, const QStringList &textes,
                const int (&minimum)[2][kNbFormes], bool fiches = false, qsizetype fautes = -1) {
  // Index 0 is the text as written and index 1 the text after the document reader's clean-up. The
  // same index selects the row of `minimum`, so the two orders must agree.
  const char *const variantes[] = {"", " (lu)"};
  for (int v = 0; v < 2; ++v) {
    // The scores are declared inside the loop so that each variant starts from zero and is held to
    // its own floors.
    Score scores[NotesCV::kNbChamps];
    for (qsizetype i = 0; i < attendus.size(); ++i) {
      // An empty text stops the scoring with the name of the file, before it could pass for a
      // series of wrong answers by the reader.
      QVERIFY2(!textes.at(i).isEmpty(), qPrintable(attendus.at(i).fichier));
      const QString texte = v == 0 ? textes.at(i) : ModLectureFic::NettoyerCaracteres(textes.at(i));
      const IdentiteCV r = AnalyserIdentite(texte);
      if (fiches && v == 0) qInfo().noquote() << attendus.at(i).fichier << r.enTexte();
      NotesCV::noter(attendus.at(i), r, nullptr, QLatin1String(variantes[v]), scores);
    }
    // The scores of all ten fields are printed before the first check. A check that fails returns
    // at once, and the other figures would otherwise be missing from the log just when they are
    // needed to judge a change.
    for (int k = 0; k < kNbFormes; ++k)
      qInfo().noquote() << ligneScore(
          QLatin1String(NotesCV::kChamps[k]) + QLatin1String(variantes[v]), scores[k], fautes);
    for (int k = 0; k < kNbFormes; ++k)
      QVERIFY2(scores[k].justes >= minimum[v][k], NotesCV::kChamps[k]);
  }
}

// The texts of a corpus's files.
QStringList textesDe(const QList<Forme> &attendus) {
  // The texts keep the order of the answers because noterTetes() pairs the two lists by index.
  QStringList l;
  for (const Forme &a : attendus) l << CorpusCV::lire(a.fichier);
  return l;
}

}  // namespace

// The tests go from small to large. numeros() and libelles() call the reading stages directly,
// exemples() runs short texts through the whole reader, and the corpus tests count right answers
// against floors. champsPropres() needs no known answers: it checks that what was read really
// stands in the text. A change to the reader can pass the examples and still lose an answer in a
// corpus, so the groups complete each other.
class TstIdentite : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void corpus();
  void formes();
  void formesGenerees();
  void corpusAveugle();
  void champsPropres();
  void exemples_data();
  void exemples();
  void numeros_data();
  void numeros();
  void libelles_data();
  void libelles();
  void texteVide();
  void nomDuFichier();
  void barreDansLeNom();
  void sansEvenementsPendants();
};

void TstIdentite::exemples_data() {
  // A row gives a text and the fields it cares about, written as Field=value. Nothing after the
  // equals sign means that the field must be empty, which is how the rows state what must not be
  // read.
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QStringList>("attendus");
  // Joins the lines with the CV line break, so that a row can list them as they would stand on the
  // page.
  auto ligne = [](const char *nom, const QStringList &texte, const QStringList &attendus) {
    QTest::newRow(nom) << lignes(texte) << attendus;
  };

  // --- names ---
  ligne("prénom seul", {"Jean", "Recherche un poste de magasinier cariste en CDI"},
        {"Prenom=Jean", "Nom=ANONYME"});
  // The particle belongs to the family name and is put in capitals with it.
  ligne("particule", {"Jean de Lafontaine", "Magasinier"}, {"Prenom=Jean", "Nom=DE LAFONTAINE"});
  // With both words in capitals neither the case nor the place tells the names apart. This row and
  // the next hold the same two words in both orders and expect the same record.
  ligne("capitales, prénom en premier", {"JEAN DURAND", "Magasinier"},
        {"Prenom=Jean", "Nom=DURAND"});
  ligne("capitales, prénom en second", {"DURAND JEAN", "Magasinier"},
        {"Prenom=Jean", "Nom=DURAND"});
  ligne("ligne de fonction jamais lue", {"Comptable Confirmé", "Paul Durand", "Lyon"},
        {"Prenom=Paul", "Nom=DURAND"});
  ligne("libellés sur leurs lignes", {"Prénom", "Paul", "Nom", "DURAND", "12 rue de la Paix"},
        {"Prenom=Paul", "Nom=DURAND"});
  ligne("libellé NOM suivi du nom", {"Nom", "DURAND", "Prénom Paul", "Magasinier"},
        {"Nom=DURAND", "Prenom=Paul"});
  // A label is read wherever it stands, also after the first name's.
  ligne("libellé NOM après le prénom", {"Prénom Paul", "Nom", "DURAND", "Magasinier"},
        {"Nom=DURAND", "Prenom=Paul"});
  // The label has no colon, so the value has to be told from the label by the words alone. The
  // line has 17 characters here and 20 in the next row, and the length must make no difference.
  ligne("libellé NOM long", {"Nom Durand-Lefort", "Prénom : Paul"},
        {"Nom=DURAND-LEFORT", "Prenom=Paul"});
  ligne("libellé NOM très long", {"Nom Durandeau-Lefort", "Prénom : Paul"},
        {"Nom=DURANDEAU-LEFORT", "Prenom=Paul"});
  // Without a name line, the part before the @ is used: the first letter becomes the first name
  // and the rest, durand, the family name.
  ligne("initiale et nom dans l'adresse", {"Magasinier", "pdurand@exemple.com"},
        {"Prenom=P", "Nom=DURAND", "Email=pdurand@exemple.com"});
  // The domain has no dot, so the word is not taken as an address although it stands after a
  // contact label.
  ligne("adresse sans domaine", {"Magasinier", "Contact : paul.durand@exemple", "Permis B"},
        {"Email="});
  // Question marks mean that nothing was found. When a first name is found without a family name,
  // the record holds ANONYME as the family name instead, as in the first row.
  ligne("rien", {"Magasinier", "Cherche emploi"}, {"Nom=???", "Prenom=???"});
  // Geoffrey and Georges must come through unchanged, while Joel and Chloe just below get their
  // accents back.
  ligne("Geoffrey reste", {"Geoffrey MARTIN", "Magasinier"}, {"Prenom=Geoffrey", "Nom=MARTIN"});
  ligne("Georges reste", {"Georges MARTIN", "Magasinier"}, {"Prenom=Georges", "Nom=MARTIN"});
  ligne("Joel devient Joël", {"Joel MARTIN", "Magasinier"}, {"Prenom=Joël", "Nom=MARTIN"});
  ligne("Chloe devient Chloé", {"Chloe MARTIN", "Magasinier"},
        {"Prenom=Chloé", "Nom=MARTIN", "Sexe=F"});
  // The part before the @ is a well-formed mobile number. It must stay part of the address and
  // fill neither phone field.
  ligne("adresse en chiffres", {"Paul LEROUX", "0639981234@exemple.fr"},
        {"Email=0639981234@exemple.fr", "Mobile=", "Telephone=", "Nom=LEROUX"});

  // --- address, country, phones ---
  ligne("rue et ville", {"Paul DURAND", "12 rue des Lilas", "75015 Paris", "paul@exemple.com"},
        {"Adresse1=12 Rue des Lilas", "CP=75015", "Ville=PARIS", "Pays=FR"});
  ligne("code en fin de ligne", {"Paul DURAND", "8 rue Royale", "Paris 75008"},
        {"Adresse1=8 Rue Royale", "CP=75008", "Ville=PARIS"});
  ligne("code belge", {"Paul DURAND", "12 rue Saint-Gilles", "4000 Liège", "paul@exemple.be"},
        {"CP=4000", "Ville=LIEGE", "Pays=BE"});
  // A street with neither code nor town near it is not kept as an address. The two years side by
  // side must not become a postcode either.
  ligne("adresse sans code ni ville",
        {"Paul DURAND", "12 rue des Lilas", "Une expérience de dix années dans la vente au détail",
         "2015 2020"},
        {"Adresse1=", "Adresse2=", "CP=", "Ville="});
  // The country written in the text wins over the one the .fr address would suggest.
  ligne("espagnol", {"Juan GARCIA", "Calle Mayor 5", "28013 Madrid", "España", "juan@exemple.fr"},
        {"Pays=ES"});
  // The British order is different: the town stands above its code. The town must not slip into
  // Adresse2.
  ligne("britannique",
        {"John SMITH", "Software engineer", "10 Downing Lane", "London", "SW1A 2AA",
         "john@exemple.com"},
        {"CP=SW1A 2AA", "Ville=LONDON", "Adresse1=10 Downing Lane", "Adresse2=", "Pays=GB"});
  // A mobile that is the only number of the CV fills both phone fields. A landline, as in the row
  // with the number inside a sentence, leaves Mobile empty.
  ligne("mobile seul sur sa ligne", {"Paul DURAND", "06 39 98 12 34"},
        {"Mobile=06 39 98 12 34", "Telephone=06 39 98 12 34"});
  // The two letters before the code are neither part of the town nor of the code.
  ligne("adresse américaine",
        {"John SMITH", "Address: 1200 Main Road", "Springfield IL 62701", "Permis B", "Golf"},
        {"Adresse1=1200 Main Road", "CP=62701", "Ville=SPRINGFIELD"});
  // The expected number is made by NormaliserTelephone, so the row follows that function's way of
  // writing and tests just that the right digits were picked out of the sentence.
  ligne("+33 au milieu d'une phrase",
        {"Paul DURAND", "Joignable au +33 1 45 67 89 12 le soir", "Permis B"},
        {"Telephone=" + ModTelephone::NormaliserTelephone(QStringLiteral("+33145678912"), 0),
         "Mobile="});
  ligne("entités HTML", {"J&eacute;r&ocirc;me DURAND", "Magasinier"},
        {"Prenom=Jérôme", "Nom=DURAND"});
  // A .com address says nothing about the country, so the field stays empty. The next row shows
  // that .fr does.
  ligne("adresse en .com sans code", {"Paul DURAND", "paul@exemple.com"}, {"Pays="});
  // One code form whatever tells the country: the e-mail's domain, a Spanish or British
  // address, Monaco's code and calling code, an overseas department's.
  ligne("adresse nationale", {"Paul DURAND", "paul@exemple.fr"}, {"Pays=FR"});
  // The code and the town of Monaco win over the .fr domain of the address.
  ligne("Monaco", {"Paul DURAND", "12 boulevard des Moulins", "98000 Monaco", "paul@exemple.fr"},
        {"CP=98000", "Ville=MONACO", "Pays=MC"});
  ligne("mobile monégasque", {"Paul DURAND", "+377 6 39 98 12 55"},
        {"Mobile=+377 6 39 98 12 55", "Pays=MC"});
  ligne("La Réunion", {"Paul DURAND", "45 rue de Paris", "97400 Saint-Denis", "paul@exemple.re"},
        {"CP=97400", "Pays=FR"});
  // The calling code of an overseas department gives FR, while the Monaco calling code in the row
  // above gives a country of its own.
  ligne("mobile de Guadeloupe", {"Paul DURAND", "+590 690 39 98 27"},
        {"Mobile=+590 690 39 98 27", "Pays=FR"});
  // A country of the list on the line under the address; a domain sold the world over
  // names no country.
  ligne("Maroc sous l'adresse",
        {"Yasmine BENALI", "12 rue Ibn Battouta", "20330 Casablanca", "Maroc",
         "yasmine.benali@exemple.com"},
        {"CP=20330", "Pays=MA"});
  // The five digits of 11000 could be read as a French code, so the country line below the town
  // has to decide.
  ligne("Sénégal sous l'adresse",
        {"Awa DIOP", "Cité Keur Gorgui", "11000 Dakar", "Sénégal", "awa.diop@exemple.com"},
        {"Pays=SN"});
  // The domain ends in two letters that also stand for a country, but the French code and town are
  // what count.
  ligne("domaine .me à Paris",
        {"Léa MOREAU", "8 rue Oberkampf", "75011 Paris", "lea.moreau@proton.me"},
        {"CP=75011", "Pays=FR"});
  // Two blocks under their headings: the professional one first, the personal one after.
  ligne("coordonnées professionnelles puis personnelles",
        {"Laure BESNARD", "", "Coordonnées professionnelles :", "Banque Régionale de l'Ouest",
         "10 quai de la Fosse", "44000 Nantes", "Tél. : 02 40 11 22 33", "",
         "Coordonnées personnelles :", "5 rue des Hortensias", "44470 Carquefou",
         "Tél. : 02 40 55 66 77", "Mobile : 06 14 25 36 47", "laure.besnard@exemple.com"},
        {"CP=44470", "Ville=CARQUEFOU"});
  ligne("Menton et l'employeur à Monaco",
        {"Paul DURAND", "4 avenue de Verdun, 06500 Menton", "Portable : 06 39 98 66 30"},
        {"CP=06500", "Pays=FR"});

  // --- birth, family, nationality, dates ---
  ligne("célibataire puis pacsée", {"Paul DURAND", "Célibataire", "Pacsée", "Permis B"},
        {"Situation=P"});
  ligne("marié", {"Paul DURAND", "Marié"}, {"Situation=M"});
  // Two lines give a number of children and the later one is kept, as with the two marital states
  // in the first row of this group.
  ligne("enfants", {"Paul DURAND", "2 enfants", "1 enfant"}, {"NbEnfants=1"});
  ligne("children", {"John SMITH", "Married, 3 children"}, {"NbEnfants=3", "Situation=M"});
  // A month written in words becomes a number without a leading zero, giving 12/3/1980. A date
  // typed in digits keeps its own zeros, as the "en chiffres" row shows.
  ligne("né le", {"Paul DURAND", "Né le 12 mars 1980 à Lyon"},
        {"DateNaissance=12/3/1980", "LieuNaissance=LYON"});
  ligne("date de naissance en chiffres", {"Paul DURAND", "Date de naissance", "12/03/1980"},
        {"DateNaissance=12/03/1980"});
  ligne("date de naissance, mois en lettres", {"Paul DURAND", "Date de naissance : 3 juin 2000"},
        {"DateNaissance=3/6/2000"});
  {
    // The head of the working text is re-read in its first 150 characters: here the cut
    // falls on the blank just after the year, which must stay a word of its own.
    QString remplissage;
    // The length of this filler is the point of the case: 14 times 8 characters plus 3 make 115,
    // which puts the last digit of the year at character 145 of the raw text. Changing a word here
    // moves the cut away from the year and the case no longer tests anything.
    for (int k = 0; k < 14; ++k) remplissage += QStringLiteral("Vendeur ");
    remplissage += QStringLiteral("Abc");
    QTest::newRow("coupe de la tête après l'année")
        << lignes({"Paul DURAND", remplissage, "Né le 29/6/1989", "", "Permis B", "Lyon"})
        << QStringList{"DateNaissance=29/6/1989"};
  }
  // No birth date is made up: only one the CV gives; an age gives none.
  ligne("âge", {"Paul DURAND", "35 ans, marié"}, {"DateNaissance="});
  // The same words "35 ans" measure experience here and not age; neither reading may produce a
  // birth date.
  ligne("35 ans dans", {"Paul DURAND", "35 ans dans la vente"}, {"DateNaissance="});
  // With the year alone, the day and month are filled in as 1 January. The feminine ending also
  // settles the civility.
  ligne("née", {"Paul DURAND", "Née en 1980"}, {"DateNaissance=01/01/1980", "Sexe=F"});
  // The civility the CV writes, else "né" or "née", else the first name when the lists are
  // sure of it, else a job title in its feminine form; else none.
  ligne("prénom féminin sûr", {"Hélène VASSEUR", "Comptable"}, {"Sexe=F"});
  ligne("prénom masculin sûr", {"Maxime GIRARDOT", "Comptable"}, {"Sexe=M"});
  ligne("prénom composé", {"Marie-Laure PAYET", "Comptable"}, {"Sexe=F"});
  ligne("premier de deux prénoms", {"Anne Claire DUVAL", "Comptable"}, {"Sexe=F"});
  // A first name used for both sexes leaves the field empty. In the next row the same name with
  // "Chargée" gives F, so the job title is a last resort.
  ligne("prénom mixte", {"Camille BERTRAND", "Chef de projet"}, {"Sexe="});
  ligne("prénom mixte, titre féminin", {"Camille BERTRAND", "Chargée de projet"}, {"Sexe=F"});
  ligne("civilité devant le nom", {"Mme Dominique LEROUX", "Juriste"}, {"Sexe=F"});
  ligne("civilité seule sous le nom", {"Dominique LEROUX", "Mme", "Juriste"}, {"Sexe=F"});
  // The written civility wins over the first name, which some lists could count as feminine.
  ligne("civilité plutôt que prénom", {"M. Andrea ROSSI", "Juriste"}, {"Sexe=M"});
  ligne("civilité étiquetée", {"Claude FERRAND", "Civilité : Madame"}, {"Sexe=F"});
  ligne("né le", {"Claude FERRAND", "Né le 3 mars 1980"}, {"Sexe=M"});
  // The word stands in the greeting of a letter and speaks of the reader, not of the candidate, so
  // it must not set the civility.
  ligne("salutation d'une lettre", {"Claude FERRAND", "Acheteur", "", "Madame,"}, {"Sexe="});
  ligne("nationalité", {"Paul DURAND", "Nationalité : française"}, {"Nationalite=FRANCAISE"});
  // A month and a year become the first day of that month. The two words "Permis B" are needed at
  // the end, as the next row shows.
  ligne("date du CV", {"Paul DURAND", "Vendeur depuis 03/2015", "Permis B"},
        {"DateModification=01/03/2015"});
  // The date is the last word here and is not looked at, so the field falls back to the same
  // default that texteVide() gets from an empty text.
  ligne("les deux derniers mots ne sont pas lus", {"Paul DURAND", "Vendeur depuis 03/2015"},
        {"DateModification=16/03/2025"});
  // A diploma year must not lead to a computed birth date. The long sentence pushes the year past
  // the first 21 words of the text.
  ligne("année du bac après 21 mots",
        {"Paul DURAND",
         "Un magasinier sérieux et motivé cherche un poste stable dans une entreprise de "
         "logistique de la région lyonnaise avec des horaires de jour",
         "1998 Bac", "Permis B"},
        {"DateNaissance="});
  // Of the two years, the second gives the date of the CV as 1 January 2004, and again no birth
  // date is drawn from them.
  ligne("première année après 21 mots",
        {"Paul DURAND",
         "Un magasinier sérieux et motivé cherche un poste stable dans une entreprise de "
         "logistique de la région lyonnaise avec des horaires de jour",
         "2001 2004 vendeur", "Permis B"},
        {"DateNaissance=", "DateModification=01/01/2004"});
  // --- the shapes CVs take, read on their lines ---
  ligne("formulaire sous un titre",
        {"CURRICULUM VITAE", "", "Nom : MOREL", "Prénom : Jean-Pierre",
         "Adresse : 14 rue des Acacias", "45000 ORLEANS", "Tél : 02 61 91 14 56",
         "Portable : 06 39 98 14 56"},
        {"Nom=MOREL", "Prenom=Jean-Pierre", "Adresse1=14 Rue des Acacias", "CP=45000",
         "Ville=ORLEANS", "Telephone=02 61 91 14 56", "Mobile=06 39 98 14 56"});
  ligne("prénom et nom composés", {"Anne-Sophie LEROY-MARTIN", "Assistante de direction"},
        {"Nom=LEROY-MARTIN", "Prenom=Anne-Sophie", "Sexe=F"});
  // The capitals mark the family name although it comes first. The street line right below must
  // not run into the name.
  ligne("NOM Prénom suivi d'une adresse",
        {"BOUCHERON Marie-Laure", "8 impasse du Moulin", "37000 TOURS"},
        {"Nom=BOUCHERON", "Prenom=Marie-Laure", "CP=37000", "Ville=TOURS"});
  ligne("particule en minuscules", {"Hélène de VILLIERS", "Juriste"},
        {"Nom=DE VILLIERS", "Prenom=Hélène"});
  // The two halves of the name stand on lines of their own, and the job title under them must not
  // be taken for a third part.
  ligne("nom et prénom sur deux lignes", {"ROUSSEAU", "Delphine", "Chargée de paie"},
        {"Nom=ROUSSEAU", "Prenom=Delphine"});
  // A title in capitals stands where a name often does and has to be passed over. The expected
  // mobile also shows that the blank before the bracketed zero is dropped.
  ligne("nom après le métier",
        {"DÉVELOPPEUR FULL STACK", "Antoine ROUSSEL", "+33 (0)6 39 98 16 02"},
        {"Nom=ROUSSEL", "Prenom=Antoine", "Mobile=+33(0)6 39 98 16 02"});
  ligne("libellé collé au numéro suivant",
        {"Paul DURAND", "Tél : 01 99 00 12 56", "PORTABLE : 06 39 98 12 56",
         "E MAIL : p@example.com"},
        {"Telephone=01 99 00 12 56", "Mobile=06 39 98 12 56"});
  // Each label governs only the number after it, so one line fills both fields.
  ligne("deux numéros sur une ligne", {"Paul DURAND", "Tél. 03 53 01 12 48   Port. 06 39 98 12 48"},
        {"Telephone=03 53 01 12 48", "Mobile=06 39 98 12 48"});
  ligne("numéro seul sans libellé",
        {"Claire DUMAS", "4 place du Marché", "26000 Valence", "06.39.98.13.55"},
        {"Mobile=06 39 98 13 55", "Adresse1=4 Place du Marché", "Ville=VALENCE"});
  // Town, code, number and address share one line. The code in brackets goes with the town before
  // it, no street is invented, and the age gives no birth date.
  ligne("ville (code) sur la ligne de contact",
        {"Thomas GUÉGUEN", "Rennes (35000) – 06 39 98 07 61 – t.gueguen@example.com", "35 ans"},
        {"CP=35000", "Ville=RENNES", "Mobile=06 39 98 07 61", "DateNaissance=", "Adresse1="});
  // The Belgian form puts the house number after the street name and has a code of four digits.
  // The line that names the country settles Pays.
  ligne("belge avec ligne de pays",
        {"Sébastien WILLEMS", "Rue de Fer 42", "5000 Namur", "Belgique", "GSM +32 470 99 05 12"},
        {"CP=5000", "Ville=NAMUR", "Pays=BE", "Adresse1=Rue de Fer 42", "Mobile=+32 470 99 05 12"});
  // The landline is found by its calling code and the mobile, written nationally, by its own
  // label. Both must survive side by side.
  ligne("suisse avec ligne de pays",
        {"Nathalie FAVRE", "Chemin des Vignes 8", "1003 Lausanne", "Suisse", "TEL +41 21 999 06 34",
         "Natel 079 999 06 34"},
        {"CP=1003", "Ville=LAUSANNE", "Pays=CH", "Telephone=+41 21 999 06 34",
         "Mobile=079 999 06 34"});
  // The letter and hyphen in front of the code are left out of CP but point to Luxembourg.
  ligne("code luxembourgeois", {"Anne WAGNER", "7, rue du Fort Wallis", "L-2449 Luxembourg"},
        {"CP=2449", "Ville=LUXEMBOURG", "Pays=LU", "Adresse1=7, Rue du Fort Wallis"});
  // A year is no postcode, even under a street.
  ligne("année sous la rue", {"Paul DURAND", "12 rue des Lilas", "2015 Master de gestion"},
        {"CP=", "Ville="});
  // The code 59100 belongs to an employer on a career line. The candidate's town stands alone
  // without a code, so CP stays empty and is not borrowed.
  ligne("code d'un employeur",
        {"Julie BERNARD", "Lille", "06 39 98 48 33",
         "2021 – 2025 Ingénieure, Plasturgie du Nord, 59100 Roubaix"},
        {"CP=", "Ville=LILLE"});
  // A handle that starts with @ is no address; the search must go on to the next line.
  ligne("adresse de pseudo avant l'adresse",
        {"Paul DURAND", "Twitter : @pdurand", "paul.durand@example.com"},
        {"Email=paul.durand@example.com"});
  ligne("naissance au 1er", {"Vincent ARNOUX", "Né le 1er mars 1985 à Tours"},
        {"DateNaissance=1/3/1985", "LieuNaissance=TOURS"});
  // The number is well formed but comes under a references heading, so both phone fields stay
  // empty.
  ligne("numéro d'un référent",
        {"Paul DURAND", "paul.durand@example.com", "", "Références",
         "M. Jean MARTIN, 01 99 00 44 55"},
        {"Telephone=", "Mobile="});
  // The district number is dropped from the town and no code is worked out from it.
  ligne("ville marquée sur la ligne du nom",
        {"Jean DUPONT | Développeur Full Stack | Paris 11e", "Tél : 06 39 98 00 11"},
        {"Ville=PARIS", "CP=", "Nom=DUPONT"});
  // The building becomes the second address line. Lille appears as town and as birthplace, and
  // each is read from its own label.
  ligne("bâtiment après la rue",
        {"Anne LEFEVRE", "Adresse : 7 allée des Roses, Bât. 2, 59000 Lille",
         "Lieu de naissance : Lille", "Date de naissance : 04/07/1979"},
        {"Adresse1=7 Allée des Roses", "Adresse2=BÂT. 2", "CP=59000", "LieuNaissance=LILLE",
         "DateNaissance=04/07/1979"});
  ligne("libellés allemands",
        {"Nom: Keller", "Vorname: Hans", "Adresse: Seestrasse 45, 8002 Zürich"},
        {"Nom=KELLER", "Prenom=Hans", "CP=8002", "Ville=ZURICH", "Adresse1=Seestrasse 45"});
  // The words are told apart by the wider gap alone: one blank between letters, three between
  // words. Squeezing the blanks before the letters are joined would lose the limit between the
  // names.
  ligne("lettres espacées", {"J E A N   D U P O N T", "Technicien", "06 39 98 01 02"},
        {"Nom=DUPONT", "Prenom=Jean"});
  ligne("date aux barres espacées", {"Luc MARCHAND", "Né le 15 / 06 / 1975"},
        {"DateNaissance=15/06/1975"});
  ligne("âgée de", {"Sophie MARTIN", "Âgée de 45 ans, mariée"}, {"DateNaissance="});
  // Hyphens in the typed date become slashes, the one separator used in the record.
  ligne("DDN", {"Paul DURAND", "DDN : 12-03-1985"}, {"DateNaissance=12/03/1985"});
  // A birth date year first, as forms and exports write it; one cut by a line break in a
  // narrow column; never a field that holds no date.
  ligne("naissance année d'abord", {"Yasmine HADDAD", "Date de naissance : 1991-04-23"},
        {"DateNaissance=23/04/1991"});
  // A date that starts with the year is turned round to day, month, year, and the birthplace after
  // it is still read.
  ligne("née le, année d'abord", {"Gwenaëlle LE BRIS", "Née le 1993-07-30 à Quimper"},
        {"DateNaissance=30/07/1993", "LieuNaissance=QUIMPER"});
  // The date goes on to the next line, which completes it with month and year. The town on the
  // third line is not drawn into it.
  ligne("naissance coupée en colonne", {"Antoine GARNIER", "Né le 14", "janvier 1996", "Dijon"},
        {"DateNaissance=14/1/1996"});
  ligne("naissance coupée, libellé", {"Rémi FAVRE", "Date de naissance : 3", "mars 1990"},
        {"DateNaissance=3/3/1990"});
  // Day and month without a year are not enough, so the field stays empty and does not hold a
  // partial date.
  ligne("naissance sans année", {"Rémi FAVRE", "Né le 14", "janvier"}, {"DateNaissance="});
  // Iberian names: two first names, two family names joined by a particle.
  ligne("deux prénoms, dos", {"Maria Fernanda dos Santos Oliveira", "Assistante"},
        {"Prenom=Maria Fernanda", "Nom=DOS SANTOS OLIVEIRA"});
  // Gomes comes before the particle but is a family name, while Luísa in the same place is a
  // second first name. The particle alone therefore cannot mark where the family name starts.
  ligne("deux prénoms, nom composé avec da", {"Ana Luísa Gomes da Silva", "Aide-soignante"},
        {"Prenom=Ana Luísa", "Nom=GOMES DA SILVA"});
  ligne("deux prénoms, de", {"Carlos Alberto de Sousa Mendes", "Technicien"},
        {"Prenom=Carlos Alberto", "Nom=DE SOUSA MENDES"});
  // Two columns glued by the document reader: the candidate's number opens a career line,
  // an employer's number follows its own career line.
  ligne("mobile en tête d'une ligne de carrière",
        {"Lucie FONTAINE", "Chargée de clientèle", "EXPÉRIENCE",
         "12 rue Victor Hugo 2020 - 2026 : "
         "Chargée de clientèle",
         "37000 Tours Banque du Val de Loire",
         "06 39 98 74 20 2016 - 2020 : Conseillère, Crédit Touraine, 02 47 00 11 22",
         "lucie.fontaine@exemple.fr"},
        {"Mobile=06 39 98 74 20", "Telephone=06 39 98 74 20", "CP=37000"});
  // The heading is glued to the candidate's name on the first line. The number that opens the last
  // line is the candidate's; the one that ends it follows an employer and is left out.
  ligne("mobile en tête d'une ligne de carrière, sans titre au-dessus",
        {"Pauline ROCHE EXPÉRIENCE", "Secrétaire médicale 2015 - 2026 : Secrétaire médicale",
         "9 rue Thiers Centre médical Saint-Luc", "76600 Le Havre",
         "06 39 98 40 72 2010 - 2015 : Standardiste, Clinique des Ormeaux, 02 35 00 66 77"},
        {"Mobile=06 39 98 40 72", "Telephone=06 39 98 40 72", "CP=76600"});
  // A company number and the employer's phone are glued to the candidate's street. The street must
  // end before them, and the employer's phone must reach neither phone field.
  ligne("SIRET d'un employeur à côté de la rue",
        {"Olivier MASSON EXPÉRIENCE PROFESSIONNELLE",
         "Technicien SAV Depuis 2018 : Technicien SAV, Froid Service Est",
         "3 rue des Jardins SIRET 512 345 678 00034 – 03 83 00 44 55", "54000 Nancy",
         "06 39 98 18 55 2012 - 2018 : Frigoriste, Lorraine Climatisation, Metz",
         "olivier.masson@exemple.fr"},
        {"Mobile=06 39 98 18 55", "Telephone=06 39 98 18 55", "CP=54000", "Ville=NANCY",
         "Adresse1=3 Rue des Jardins"});
  // A covering mail that ends with its sign-off and its sender's name, then the CV's own
  // heading in capitals, blank lines lost.
  ligne("formule finale puis titre du CV",
        {"De : Paul Girard <paul.girard@exemple.fr>", "Objet : TR: candidature", "Bonjour,",
         "Je vous transmets le CV de Mme Bouzid.", "Cordialement,", "Paul Girard",
         "CURRICULUM VITAE", "NADIA BOUZID", "Assistante administrative", "31 rue Solférino",
         "59000 Lille", "06 39 98 24 86"},
        {"Prenom=Nadia", "Nom=BOUZID", "CP=59000"});
  // The sender and the candidate are the same person, written twice. Passing over the sender's
  // line must leave the name line in capitals.
  ligne("formule finale seule puis nom en capitales",
        {"Objet : candidature", "Madame, Monsieur,", "Veuillez trouver mon CV ci-dessous.",
         "Cordialement,", "Kevin Morel", "KEVIN MOREL", "TECHNICIEN DE MAINTENANCE",
         "10 rue des Frères Lumière", "69008 Lyon", "06 39 98 51 90"},
        {"Prenom=Kevin", "Nom=MOREL", "CP=69008"});
  // Nothing stands between the sign-off and the CV, so the next line is a job title and the name
  // follows it. Taking a fixed number of lines for the signature would work here only by chance.
  ligne("formule finale sans expéditeur",
        {"Bonjour,", "Voici ma candidature au poste de comptable.", "Cordialement,",
         "COMPTABLE CONFIRMÉE", "Sophie LAMBERT", "8 rue Nationale", "37000 Tours"},
        {"Prenom=Sophie", "Nom=LAMBERT", "CP=37000"});
  // A first name alone is the sender. The word CV in front of the candidate's name is not part of
  // it.
  ligne("bien cordialement puis intitulé",
        {"Bonjour Marc,", "Voici le CV dont je t'ai parlé.", "Bien cordialement,", "Claire",
         "CV FABIEN COLLET", "Attaché commercial", "6 place du Martroi", "45000 Orléans"},
        {"Prenom=Fabien", "Nom=COLLET", "CP=45000"});
  // The name in capitals comes straight after the sign-off and is the candidate's. Two rows
  // further down, the same place holds a sender in capitals, and the CV title after it makes the
  // difference.
  ligne("formule sans virgule puis nom",
        {"Bonjour,", "Ci-joint mon CV pour le poste d'assistante.", "Cordialement", "NADIA BOUZID",
         "31 rue Solférino", "59000 Lille"},
        {"Prenom=Nadia", "Nom=BOUZID", "CP=59000"});
  ligne("formule et expéditeur sur une ligne",
        {"Bonjour,", "Je vous transmets ce CV.", "Cordialement, Paul Girard", "NADIA BOUZID",
         "31 rue Solférino", "59000 Lille"},
        {"Prenom=Nadia", "Nom=BOUZID", "CP=59000"});
  ligne("formule puis nom de l'expéditeur en capitales",
        {"Bonjour,", "Je vous transmets ce CV.", "Cordialement,", "PAUL GIRARD",
         "CV DE NADIA BOUZID", "Nadia BOUZID", "31 rue Solférino", "59000 Lille"},
        {"Prenom=Nadia", "Nom=BOUZID", "CP=59000"});
  ligne("nom français avec de", {"Pierre Dupont de Nemours", "Chimiste"},
        {"Prenom=Pierre", "Nom=DUPONT DE NEMOURS"});
  // The label announces a family name but the value holds both names. The first name is recognised
  // and moved to its own field, whichever side it stands on; the next row has it last.
  ligne("libellé Nom, prénom en premier",
        {"Nom : Gilles Marchand", "Email : gilles.marchand@example.com"},
        {"Nom=MARCHAND", "Prenom=Gilles"});
  ligne("libellé Nom en capitales, nom en premier", {"NOM : DUPONT MARIE", "Tél : 06 39 98 20 20"},
        {"Nom=DUPONT", "Prenom=Marie"});
  // The address joins "annesophie" before the dot, which supports reading both words as one double
  // first name and Roux as the family name.
  ligne("prénom double collé dans l'adresse", {"Anne Sophie Roux", "annesophie.roux@example.com"},
        {"Nom=ROUX", "Prenom=Anne Sophie"});
  // The preposition between street and town is left out of both fields.
  ligne("ville avant le code entre parenthèses",
        {"Léo MORIN", "4 rue des Fleurs à Poitiers (86000)", "06 39 98 18 18"},
        {"Adresse1=4 Rue des Fleurs", "CP=86000", "Ville=POITIERS"});
  ligne("ville et code entre parenthèses après une virgule",
        {"Léo MORIN", "4 rue des Fleurs, Poitiers (86000)"},
        {"Adresse1=4 Rue des Fleurs", "CP=86000", "Ville=POITIERS"});
  // The initial after the first name goes into neither name, although "M." can also be a civility.
  ligne("initiale après le prénom", {"Jean M. Dupont", "06 39 98 20 05"},
        {"Nom=DUPONT", "Prenom=Jean"});
  ligne("deux prénoms avant une particule", {"Mohamed Amine Ben Ali", "mamine.benali@example.com"},
        {"Nom=BEN ALI", "Prenom=Mohamed Amine"});
  ligne("particule française dans le nom", {"Jean Dupont de Nemours", "06 39 98 20 05"},
        {"Nom=DUPONT DE NEMOURS", "Prenom=Jean"});
  // The missing blank after the comma is put back in the address, while the glued phone number
  // stays glued.
  ligne("numéro collé à la rue par une virgule",
        {"Jean LEFRANC", "12,rue des Lilas", "75015 Paris", "Tel:0639981234"},
        {"Adresse1=12, Rue des Lilas", "CP=75015", "Ville=PARIS", "Mobile=0639981234"});
  ligne("virgule entre code et ville", {"Jean LEFRANC", "12 rue des Lilas, 75015, Paris"},
        {"Adresse1=12 Rue des Lilas", "CP=75015", "Ville=PARIS"});
  // Numbers and words that are no phone, postcode or town.
  ligne("adresse LinkedIn", {"Jean DUPONT", "linkedin.com/in/jean-dupont-123456", "06 39 98 12 34"},
        {"CP=", "Ville=", "Mobile=06 39 98 12 34"});
  // 35000 is a real postcode, the one the Rennes row expects, so the digits alone cannot rule it
  // out. The words around it show that it is an amount.
  ligne("salaire souhaité", {"Jean DUPONT", "06 39 98 12 34", "Salaire souhaité : 35000 euros"},
        {"CP=", "Ville="});
  ligne("prétentions sans libellé", {"Jean DUPONT", "06 39 98 12 34", "35 000 € brut annuel"},
        {"CP=", "Ville="});
  // Groups of two digits inside the long number look like parts of a phone number. The number on
  // the following line is the one to read.
  ligne("numéro de sécurité sociale",
        {"Jean DUPONT", "N° de sécurité sociale : 1 80 05 75 115 012 34", "06 39 98 12 34"},
        {"Telephone=06 39 98 12 34", "Mobile=06 39 98 12 34"});
  // The digits have the exact form of a landline, and the label in front is what excludes them.
  ligne("SIRET sous le nom", {"Jean Dupont", "SIRET : 01 99 00 99 99"},
        {"Nom=DUPONT", "Prenom=Jean", "Telephone=", "Mobile="});
  ligne("référent sur la ligne de son libellé",
        {"Jean DUPONT", "06 39 98 12 34", "Références : M. Paul Martin, 01 99 00 99 99"},
        {"Telephone=06 39 98 12 34"});
  // The town and code belong to an employer in the experience part. With no address of the
  // candidate's own, both fields stay empty.
  ligne("ville d'une expérience",
        {"Jean DUPONT", "06 39 98 12 34", "", "EXPERIENCE",
         "2018 - 2024 : Comptable, Cabinet Exemple, 69003 Lyon"},
        {"CP=", "Ville="});
  ligne("domaine régional de l'adresse",
        {"Hervé LE FLOCH", "12 rue de Brest", "29000 Quimper", "herve.lefloch@example.bzh"},
        {"Pays=FR", "CP=29000"});
  // The year and the day are part of the street's name. They must stay in the address and must not
  // be read as a code or a date.
  ligne("rue datée", {"Séverine PETIT", "7 rue du 8 Mai 1945", "59300 Valenciennes"},
        {"Adresse1=7 Rue du 8 Mai 1945", "CP=59300"});
  // The labels come first and the values after them in the same order, so the second label goes
  // with the second value.
  ligne("tableau aplati colonne par colonne",
        {"Nom :", "Prénom :", "BERTRAND", "Julie", "Adresse :", "8 rue Thiers 38000 Grenoble"},
        {"Nom=BERTRAND", "Prenom=Julie", "CP=38000"});
  ligne("libellés sur une ligne", {"Nom : LEMAIRE Prénom : Sophie Date de naissance : 12/12/1988"},
        {"Nom=LEMAIRE", "Prenom=Sophie", "DateNaissance=12/12/1988"});
  // Of three parts separated by dots, the last is the family name and the two before it are joined
  // with a hyphen.
  ligne("nom dans une adresse en trois mots", {"Comptable", "marc.antoine.blanc@example.com"},
        {"Nom=BLANC", "Prenom=Marc-Antoine"});
  // A box number stands in place of a street. The digit after the town is a delivery office and is
  // dropped.
  ligne("case postale suisse",
        {"Sandra LOPES", "Case postale 45", "1211 Genève 3", "+41 78 999 70 03"},
        {"Adresse1=Case Postale 45", "CP=1211", "Ville=GENEVE", "Pays=CH"});
  // When both names are given the name in use is kept, although the birth name comes first in the
  // text.
  ligne("nom de jeune fille et nom d'usage",
        {"Nom de jeune fille : PERRIN", "Nom d'usage : ROCHE", "Prénom : Nadine"},
        {"Nom=ROCHE", "Prenom=Nadine"});
  // Label words alone on their lines must not be taken for a name. A first name in the address
  // without a family name is not enough either, so both names stay unknown.
  ligne("libellés sans nom", {"Adresse Email", "jean@example.com", "GSM", "06 39 98 80 01"},
        {"Nom=???", "Prenom=???", "Mobile=06 39 98 80 01"});
  ligne("un numéro pour téléphone et fax",
        {"René CHAR", "Tél./Fax : 01 99 00 12 37", "Portable : 06 39 98 12 37"},
        {"Telephone=01 99 00 12 37", "Mobile=06 39 98 12 37"});
  // Hyphens in the town's name become blanks, the form in which towns are kept in the record.
  ligne("article de ville sans apostrophe",
        {"René CHAR", "5 place du Marché 84800 L Isle-sur-la-Sorgue"},
        {"Adresse1=5 Place du Marché", "CP=84800", "Ville=L ISLE SUR LA SORGUE"});
  // A four-digit code is no year: neither a birth year nor the CV's date.
  ligne("code belge qui se lit comme une année",
        {"Luc PEETERS", "Kerkstraat 5", "2000 Antwerpen", "GSM 0496 99 12 34"},
        {"CP=2000", "DateNaissance="});
  // The number of years counts experience. It must not compete with the birth date on the next
  // line.
  ligne("années d'expérience ne sont pas un âge",
        {"Paul DURAND", "12 ans d'expérience dans la banque", "Né le 02/04/1979"},
        {"DateNaissance=02/04/1979"});
}

void TstIdentite::exemples() {
  QFETCH(QString, texte);
  QFETCH(QStringList, attendus);
  const IdentiteCV r = AnalyserIdentite(texte);
  verifierChamps(r, attendus);
  // These hold for each row, whatever fields it names: no title is read from these texts, and the
  // civility is one of two letters or empty.
  QCOMPARE(r.Titre, QString());
  QVERIFY(r.Sexe == QLatin1String("M") || r.Sexe == QLatin1String("F") || r.Sexe.isEmpty());
  // Runs the text a second time through the function that returns the record as one string, whose
  // 18 fields are separated by bars. A bar left inside a value would add a field.
  QCOMPARE(AnalyserIdentiteCV(texte).split(u'|').size(), 18);
}

// The numbers a text starts with, in the shapes of the four countries; what is no number.
void TstIdentite::numeros_data() {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QString>("numero");
  QTest::addColumn<bool>("mobile");
  QTest::addColumn<QString>("pays");
  // The five ways of writing the +33 number share one expected form, taken from
  // NormaliserTelephone so that the rows do not repeat its layout.
  const QString fr = ModTelephone::NormaliserTelephone(QStringLiteral("+33639981234"), 0);
  auto ligne = [](const char *nom, const QString &t, const QString &n, bool m, const char *p) {
    QTest::newRow(nom) << t << n << m << QString::fromLatin1(p);
  };
  ligne("blancs", u"06 39 98 12 34"_qs, u"06 39 98 12 34"_qs, true, "");
  ligne("points", u"06.39.98.12.34"_qs, u"06 39 98 12 34"_qs, true, "");
  ligne("tirets", u"06-39-98-12-34"_qs, u"06 39 98 12 34"_qs, true, "");
  // Separators are made uniform when there are some, but a number typed in one piece is not split
  // into pairs.
  ligne("collé", u"0639981234"_qs, u"0639981234"_qs, true, "");
  ligne("+33", u"+33 6 39 98 12 34"_qs, fr, true, "FR");
  ligne("+33 (0)", u"+33 (0)6 39 98 12 34"_qs, fr, true, "FR");
  ligne("(+33)", u"(+33) 6 39 98 12 34"_qs, fr, true, "FR");
  ligne("0033", u"0033 6 39 98 12 34"_qs, fr, true, "FR");
  // National numbers carry no calling code, so the country stays empty even when the digits look
  // French.
  ligne("fixe français", u"01 99 00 12 34"_qs, u"01 99 00 12 34"_qs, false, "");
  ligne("mobile belge", u"+32 470 99 12 34"_qs, u"+32 470 99 12 34"_qs, true, "BE");
  // A slash after the prefix and dots between the pairs are both read as separators and come out
  // as blanks.
  ligne("mobile belge national", u"0470/99.12.34"_qs, u"0470 99 12 34"_qs, true, "");
  ligne("fixe belge", u"02 999 12 34"_qs, u"02 999 12 34"_qs, false, "");
  ligne("mobile suisse", u"+41 79 999 12 34"_qs, u"+41 79 999 12 34"_qs, true, "CH");
  ligne("fixe suisse", u"+41 (0)21 999 12 34"_qs, u"+41 (0) 21 999 12 34"_qs, false, "CH");
  ligne("mobile suisse national", u"079 999 12 34"_qs, u"079 999 12 34"_qs, true, "");
  ligne("mobile luxembourgeois", u"+352 621 999 123"_qs, u"+352 621 999 123"_qs, true, "LU");
  // The number ends after its ten digits. The year that follows comes from a neighbouring column
  // and must not be drawn in.
  ligne("année d'une colonne voisine", u"06 39 98 12 34 2019"_qs, u"06 39 98 12 34"_qs, true, "");
  ligne("date", u"12/03/1985"_qs, QString(), false, "");
  // Dots also separate phone digits, so a date with dots has to be refused by its length and
  // grouping.
  ligne("date en points", u"03.11.1974"_qs, QString(), false, "");
  ligne("années", u"2015 - 2020"_qs, QString(), false, "");
  ligne("code postal", u"75015 Paris"_qs, QString(), false, "");
  // Eight digits starting with 01 are too few for the plans known here; the text gives no number
  // and not a shortened one.
  ligne("huit chiffres", u"01 23 45 67"_qs, QString(), false, "");
  ligne("indicatif inconnu", u"+999 12 34 56 78"_qs, QString(), false, "");
}

void TstIdentite::numeros() {
  QFETCH(QString, texte);
  QFETCH(QString, numero);
  QFETCH(bool, mobile);
  QFETCH(QString, pays);
  using namespace ModTamsrow::Identite::Lecture;
  const QString n = telephoneEnTete(texte);
  QCOMPARE(n, numero);
  // A text without a number has neither a mobile flag nor a country to check, so the row ends once
  // the empty result is confirmed.
  if (numero.isEmpty()) return;
  QCOMPARE(estMobile(n), mobile);
  QCOMPARE(paysDuNumero(n), pays);
}

// Labels taken off their values, wherever the line puts them, and only where the value
// fits the label.
void TstIdentite::libelles_data() {
  // The expected segments are written as label, colon, text. A segment without a label starts with
  // the colon.
  QTest::addColumn<QString>("ligne");
  QTest::addColumn<QStringList>("segments");
  auto ligne = [](const char *nom, const QString &l, const QStringList &s) {
    QTest::newRow(nom) << l << s;
  };
  ligne("deux numéros", u"Tél : 01 99 00 27 31 - Port. : 06 39 98 27 31"_qs,
        {u"tel:01 99 00 27 31"_qs, u"mobile:06 39 98 27 31"_qs});
  // No colon follows the labels. They count because a number and an address come right after them.
  ligne("sans deux-points", u"Téléphone 06 39 98 24 71 E-mail loic@example.com"_qs,
        {u"tel:06 39 98 24 71"_qs, u"email:loic@example.com"_qs});
  ligne("nom et prénom", u"Nom : BERTRAND Prénom : Lucie"_qs,
        {u"nom:BERTRAND"_qs, u"prenom:Lucie"_qs});
  ligne("libellé collé", u"Tél.06 39 98 12 34"_qs, {u"tel:06 39 98 12 34"_qs});
  ligne("espace insécable", u"Tél\u00a0: 06 39 98 12 34"_qs, {u"tel:06 39 98 12 34"_qs});
  // "Port" is also short for a mobile label. No number follows it here, so the line stays one
  // unlabelled segment.
  ligne("rue du Port", u"3 rue du Port, 56100 Lorient"_qs, {u":3 rue du Port, 56100 Lorient"_qs});
  ligne("mot sans valeur", u"Développeur mobile"_qs, {u":Développeur mobile"_qs});
  ligne("naissance", u"Né le 22/05/1990 à Lyon"_qs, {u"naissance:22/05/1990 à Lyon"_qs});
  // The text in front of the birth label keeps its comma. A segment is cut at the label and is not
  // trimmed of punctuation there.
  ligne("naissance après le nom", u"Jérôme PASQUIER, né le 4 juin 1978"_qs,
        {u":Jérôme PASQUIER,"_qs, u"naissance:4 juin 1978"_qs});
  ligne("adresse sans deux-points", u"Adresse 31 rue Nationale 59800 Lille"_qs,
        {u"adresse:31 rue Nationale 59800 Lille"_qs});
  // Values without a label are recognised by their form. The number gets the general phone label
  // although it is a mobile, since that label says how it was found on the line.
  ligne("ligne de contact", u"Rennes (35000) – 06 39 98 07 61 – x@example.com"_qs,
        {u":Rennes (35000)"_qs, u"tel:06 39 98 07 61"_qs, u"email:x@example.com"_qs});
  ligne("contact aplati", u"06 39 98 11 27 kevin@example.com 21000 Dijon"_qs,
        {u"tel:06 39 98 11 27"_qs, u"email:kevin@example.com"_qs, u":21000 Dijon"_qs});
  // The symbols in front of the values are taken off like labels and leave no segment of their
  // own.
  ligne("icônes", u"\u260e 06 39 98 11 27 \u2709 kevin@example.com"_qs,
        {u"tel:06 39 98 11 27"_qs, u"email:kevin@example.com"_qs});
}

void TstIdentite::libelles() {
  QFETCH(QString, ligne);
  QFETCH(QStringList, segments);
  using namespace ModTamsrow::Identite::Lecture;
  const Texte t = decouper(ligne);
  QCOMPARE(t.lignes.size(), 1);
  QStringList lus;
  for (const Segment &s : t.lignes.first().segments) {
    QString l;
    switch (s.libelle) {
      case Libelle::Telephone:
        l = QStringLiteral("tel");
        break;
      case Libelle::Mobile:
        l = QStringLiteral("mobile");
        break;
      case Libelle::Email:
        l = QStringLiteral("email");
        break;
      case Libelle::Nom:
        l = QStringLiteral("nom");
        break;
      case Libelle::Prenom:
        l = QStringLiteral("prenom");
        break;
      case Libelle::Naissance:
        l = QStringLiteral("naissance");
        break;
      case Libelle::Adresse:
        l = QStringLiteral("adresse");
        break;
      // Aucun leaves the name empty, which gives the leading colon of the expected rows. Any other
      // label not listed above becomes "autre", so an unforeseen one shows up as a mismatch.
      case Libelle::Aucun:
        break;
      default:
        l = QStringLiteral("autre");
        break;
    }
    lus << l + u':' + s.texte;
  }
  QCOMPARE(lus, segments);
}

// Fixes the record given for no text at all. The field count stays 18, the two names hold their
// marks for "unknown", and the last field is the only other one with a value.
void TstIdentite::texteVide() {
  const QString t = AnalyserIdentiteCV(QString());
  const QStringList c = t.split(u'|');
  QCOMPARE(c.size(), 18);
  QCOMPARE(c.at(0), QStringLiteral("???"));
  QCOMPARE(c.at(1), QStringLiteral("???"));
  // Passes the field's name as the message, so a failure says which field was filled without a
  // source.
  for (int k = 2; k <= 11; ++k) QVERIFY2(c.at(k).isEmpty(), kChampsFiche[k]);
  // Neither a civility nor a birth date is made up for a text that gives none.
  QCOMPARE(c.at(12), QString());
  QCOMPARE(c.at(13), QString());
  QCOMPARE(c.at(14), QString());
  QCOMPARE(c.at(15), QString());
  QCOMPARE(c.at(16), QString());
  QCOMPARE(c.at(17), QStringLiteral("16/03/2025"));
}

// While the import window is shown, the file name stands in for a missing name.
void TstIdentite::nomDuFichier() {
  QString fichier = QStringLiteral("/home/recrutement/CV recus/DUPONT Jean.pdf");
  // The callback refers to the local variable, so each new value given to `fichier` below is seen
  // by the next parse without setting the callback again.
  DefinirSourceNomFichierImport([&] { return fichier; });
  // Hidden window: the file name is not read.
  QCOMPARE(AnalyserIdentite(QString()).Nom, QStringLiteral("???"));
  QWidget fenetre;
  // The reader finds the window by this object name, so an empty widget that carries it and is
  // shown can stand for the real form.
  fenetre.setObjectName(QStringLiteral("FormAssistImport"));
  fenetre.show();
  IdentiteCV r = AnalyserIdentite(QString());
  // The folder and the extension are left out of the name. The folder "CV recus" in the path would
  // otherwise add words to it.
  QCOMPARE(r.Nom, QStringLiteral("DUPONT"));
  QCOMPARE(r.Prenom, QStringLiteral("Jean"));
  // "CV" and "CANDIDAT" are no part of a name.
  fichier = QStringLiteral("CV CANDIDAT MARTIN Paul.doc");
  r = AnalyserIdentite(QString());
  QCOMPARE(r.Nom, QStringLiteral("MARTIN"));
  QCOMPARE(r.Prenom, QStringLiteral("Paul"));
  // Too short a name: nothing usable.
  fichier = QStringLiteral("A B.pdf");
  QCOMPARE(AnalyserIdentite(QString()).Nom, QStringLiteral("???"));
  // Hides the window and then removes the callback, which refers to a local variable and must not
  // be called once this function has ended.
  fenetre.hide();
  DefinirSourceNomFichierImport({});
}

void TstIdentite::barreDansLeNom() {
  // The bar is both a character of the text and the separator of the record. If one reached a
  // field, the split would give more than 18 parts and move the fields after it.
  const QString t = AnalyserIdentiteCV(lignes({"Jean|Paul DURAND | Lyon", "06 39 98 12 34"}));
  QCOMPARE(t.split(u'|').size(), 18);
}

// The reader lets window events run during its passes and keeps its own state: a timer
// that parses another text in the middle of a parse changes nothing of either result.
void TstIdentite::sansEvenementsPendants() {
  const QString a = CorpusCV::lire(QStringLiteral("cv01.txt"));
  const QString b = CorpusCV::lire(QStringLiteral("cv02.txt"));
  // The results to compare with are taken first, while no timer is waiting, so each text is parsed
  // alone.
  const QString seulA = AnalyserIdentiteCV(a), seulB = AnalyserIdentiteCV(b);
  QString pendant;
  // A timer of zero delay runs as soon as events are handled. This function starts no event loop
  // itself, so the timer can fire only from inside the parse on the next line.
  QTimer::singleShot(0, [&] { pendant = AnalyserIdentiteCV(b); });
  QCOMPARE(AnalyserIdentiteCV(a), seulA);
  // This check also proves that the nested parse took place. Without it `pendant` would still be
  // empty, and a record is never empty since it holds its separators.
  QCOMPARE(pendant, seulB);
}

// Known answers of the texts added for the identity reader (same columns as the corpus).
QList<CorpusCV::Identite> identitesAjoutees() {
  QList<CorpusCV::Identite> l;
  QFile f(Support::fixture(QStringLiteral("cv/identity/identites.tsv")));
  // A file that cannot be opened gives an empty list without an error here. The exact count
  // checked in corpus() reports it.
  if (!f.open(QIODevice::ReadOnly)) return l;
  const QStringList lignesTsv = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  // Starts at 1 to skip the header line. Rows with fewer than ten columns are passed over, which
  // keeps the fixed indexes below within range.
  for (qsizetype k = 1; k < lignesTsv.size(); ++k) {
    const QStringList c = lignesTsv.at(k).split(u'\t');
    if (c.size() < 10) continue;
    l.append(
        {c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), c.at(6), c.at(7), c.at(8), c.at(9)});
  }
  return l;
}

void TstIdentite::corpus() {
  QList<CorpusCV::Identite> attendus = CorpusCV::identites();
  QVERIFY(attendus.size() >= 30);
  const QList<CorpusCV::Identite> ajoutes = identitesAjoutees();
  // An exact count and not a minimum, because a missing file or a short row would otherwise just
  // make the corpus smaller.
  QCOMPARE(ajoutes.size(), 3);
  attendus += ajoutes;
  // The order of these eight names is shared by `minimum`, `attendu`, `juste` and `obtenu`. A
  // field added to one must take the same place in the others.
  const char *const noms[] = {"nom", "prenom", "email",     "mobile",
                              "cp",  "ville",  "naissance", "telephone ou mobile"};
  // Correct answers needed per field (of the rows that hold a value): the figures reached
  // when the reader was written. A change that loses one of them fails here.
  const int minimum[] = {36, 36, 36, 35, 36, 36, 35, 35};
  Score scores[8];
  for (const CorpusCV::Identite &a : attendus) {
    const QString texte = CorpusCV::lire(a.fichier);
    QVERIFY2(!texte.isEmpty(), qPrintable(a.fichier));
    const IdentiteCV r = AnalyserIdentite(texte);
    qInfo().noquote() << a.fichier << r.enTexte();
    // The last entry repeats the mobile: that column asks whether the expected number was found in
    // either phone field.
    const QString attendu[] = {a.nom, a.prenom, a.email,     a.mobile,
                               a.cp,  a.ville,  a.naissance, a.mobile};
    // Each field is compared in a form that ignores how it is written. Names and towns go through
    // cle(), phones are reduced to national digits, and dates are compared as dates, so 12/3/1980
    // equals 1980-03-12.
    const bool juste[] = {
        cle(r.Nom) == cle(a.nom),
        cle(r.Prenom) == cle(a.prenom),
        r.Email.compare(a.email, Qt::CaseInsensitive) == 0,
        chiffresNationaux(r.Mobile) == a.mobile,
        r.CP == a.cp,
        cle(r.Ville) == cle(a.ville),
        lireDate(r.DateNaissance) == QDate::fromString(a.naissance, Qt::ISODate),
        chiffresNationaux(r.Mobile) == a.mobile || chiffresNationaux(r.Telephone) == a.mobile};
    const QString obtenu[] = {r.Nom, r.Prenom, r.Email,         r.Mobile,
                              r.CP,  r.Ville,  r.DateNaissance, r.Telephone};
    for (int k = 0; k < 8; ++k) {
      // The total counts only the texts that hold the value. A value read where none is expected
      // is not counted in this test; the rows of exemples_data() with an empty value cover that
      // side.
      if (attendu[k].isEmpty()) continue;  // the text holds no such value
      ++scores[k].total;
      if (juste[k])
        ++scores[k].justes;
      else
        scores[k].fautes << a.fichier + QStringLiteral(": ") + obtenu[k];
    }
  }
  // Each score is printed just before its own check, so the log stops at the first field below its
  // floor.
  for (int k = 0; k < 8; ++k) {
    qInfo().noquote() << ligneScore(QLatin1String(noms[k]), scores[k]);
    QVERIFY2(scores[k].justes >= minimum[k], noms[k]);
  }
}

// The second corpus, as written and as the document reader hands it over (runs of
// blanks squeezed, "|" made a blank). Each field keeps the count of right answers
// reached; a change that loses one fails here.
void TstIdentite::formes() {
  const QList<Forme> attendus = lireFormes();
  QVERIFY(attendus.size() >= 40);
  // Right answers needed per field (nom, prénom, e-mail, téléphone, mobile, adresse,
  // code, ville, pays, naissance), for the texts as written and as read.
  const int minimum[2][kNbFormes] = {{84, 84, 82, 25, 79, 78, 80, 84, 84, 46},
                                     {84, 84, 82, 25, 79, 78, 80, 84, 84, 46}};
  // The last argument prints each record as it was read from the original text, which helps to
  // find the text behind a lost answer.
  noterTetes(attendus, textesDe(attendus), minimum, true);
}

// The third corpus, written apart from the reader by someone who never saw its code or the
// other corpora (tests/fixtures/cv/blind): the counts it reached, kept as floors.
void TstIdentite::corpusAveugle() {
  const QList<Forme> attendus = lireFormes(QStringLiteral("cv/blind/aveugle.tsv"));
  QVERIFY(attendus.size() >= 40);
  // Right answers needed per field, as in formes().
  const int minimum[2][kNbFormes] = {{48, 48, 48, 21, 47, 44, 46, 48, 48, 27},
                                     {48, 48, 48, 21, 47, 44, 46, 48, 48, 27}};
  // The floors here are separate from those of formes(), since a rule tuned on one corpus may lose
  // answers in the other.
  noterTetes(attendus, textesDe(attendus), minimum);
}

// CV heads assembled from the usual pieces, as written and as read: every field keeps its
// count of right answers.
void TstIdentite::formesGenerees() {
  // The floors assume that generer(400) gives the same heads on each run. A change to the
  // generator can move the counts without any change to the reader.
  const QList<FormesGenerees::Tete> tetes = FormesGenerees::generer(400);
  // Where the floor is 400, the number of heads, a single miss fails the test. The phone, address
  // and birth columns have lower floors.
  const int minimum[2][kNbFormes] = {{400, 400, 400, 115, 400, 371, 400, 400, 400, 300},
                                     {400, 400, 400, 115, 400, 371, 400, 400, 400, 300}};
  QList<Forme> attendus;
  QStringList textes;
  for (qsizetype k = 0; k < tetes.size(); ++k) {
    const FormesGenerees::Tete &t = tetes.at(k);
    // The values are given by position, so they must follow the order of Forme's members. The
    // first one takes the place of a file name and carries the head's number and description,
    // which is how a fault in the log is traced to its head. The empty last one is the title,
    // which is not scored.
    attendus.append({QStringLiteral("g%1 [%2]").arg(k).arg(t.description), t.nom, t.prenom, t.email,
                     t.telephone, t.mobile, t.adresse1, t.cp, t.ville, t.pays, t.naissance,
                     QString()});
    textes << t.texte;
  }
  // Records are not printed and at most 12 faults are shown per field, which keeps the log of 400
  // heads readable.
  noterTetes(attendus, textes, minimum, false, 12);
}

namespace {

// Words that label a value and are never part of one.
bool tientUnLibelle(const QString &valeur, bool adresse = false) {
  static const QStringList libelles = {
      QStringLiteral("TEL"),      QStringLiteral("TELEPHONE"), QStringLiteral("PORTABLE"),
      QStringLiteral("PORT"),     QStringLiteral("MOBILE"),    QStringLiteral("GSM"),
      QStringLiteral("FAX"),      QStringLiteral("EMAIL"),     QStringLiteral("MAIL"),
      QStringLiteral("COURRIEL"), QStringLiteral("ADRESSE"),   QStringLiteral("NATEL"),
      QStringLiteral("DOMICILE"), QStringLiteral("FIXE"),      QStringLiteral("CONTACT"),
      QStringLiteral("NOM"),      QStringLiteral("PRENOM"),    QStringLiteral("NAISSANCE"),
      QStringLiteral("PHONE"),    QStringLiteral("CEDEX")};
  // The value is turned into search words first because the list is in capitals without accents.
  // Whole words are compared, so a name that only contains one of them is not caught.
  const QStringList mots = cle(valeur).split(u' ', Qt::SkipEmptyParts);
  for (const QString &m : mots)
    if (libelles.contains(m) && !(adresse && m == QLatin1String("PORT")))
      return true;  // rue du Port
  return false;
}

// Digits of a text, the international prefix of a French number read as its trunk zero.
QString chiffres(const QString &texte) {
  QString c;
  for (const QChar ch : texte)
    if (ch.isDigit()) c += ch;
  return c;
}

}  // namespace

// No field holds a line break, a label word or a piece of another line: each text field
// is found within one line of the CV (compared on search keys), each phone within the
// digits of one line.
void TstIdentite::champsPropres() {
  // Three sources are joined without their answers, since this test compares what was read with
  // the text itself.
  QStringList fichiers;
  for (const CorpusCV::Identite &a : CorpusCV::identites()) fichiers << a.fichier;
  for (const CorpusCV::Identite &a : identitesAjoutees()) fichiers << a.fichier;
  for (const Forme &a : lireFormes()) fichiers << a.fichier;
  QVERIFY(fichiers.size() >= 80);
  // Faults are collected and reported together at the end, so one run shows the whole effect of a
  // change.
  QStringList fautes;
  for (const QString &fichier : fichiers) {
    // Both forms of each text are checked, as in noterTetes(): as written, then cleaned by the
    // document reader.
    for (int v = 0; v < 2; ++v) {
      QString texte = CorpusCV::lire(fichier);
      if (v == 1) texte = ModLectureFic::NettoyerCaracteres(texte);
      const IdentiteCV r = AnalyserIdentite(texte);
      const QStringList lignesTexte = texte.split(RC);
      QStringList cles, chiffresLignes;
      for (const QString &l : lignesTexte) {
        // The blanks on both sides make the search work on whole words. With them " PARIS " is
        // found in " 75015 PARIS " but not in " PARISOT ".
        cles << u' ' + cle(l) + u' ';
        chiffresLignes << chiffres(l);
      }
      auto dansUneLigne = [&](const QString &valeur) {
        const QString k = u' ' + cle(valeur) + u' ';
        for (const QString &c : cles)
          if (c.contains(k)) return true;
        return false;
      };
      // Phones are compared as digits within one line, so a number made of pieces of two lines is
      // not found. The key from cleTel() allows for the ways a number can be written.
      auto telDansUneLigne = [&](const QString &valeur) {
        QString k = cleTel(valeur);
        for (const QString &c : chiffresLignes)
          if (c.contains(k)) return true;
        return false;
      };
      const QStringList champs = r.champs();
      // The position in champs() must match the one in kChampsFiche, which gives the field's name
      // for the message.
      for (int k = 0; k < 18; ++k) {
        if (champs.at(k).contains(u'\r') || champs.at(k).contains(u'\n'))
          fautes << fichier + QStringLiteral(" saut de ligne dans ") +
                        QLatin1String(kChampsFiche[k]);
      }
      const std::pair<const char *, QString> texteLibre[] = {{"Nom", r.Nom},
                                                             {"Prenom", r.Prenom},
                                                             {"Adresse1", r.Adresse1},
                                                             {"Adresse2", r.Adresse2},
                                                             {"Ville", r.Ville}};
      for (const auto &[nom, valeur] : texteLibre) {
        // These marks are written by the reader itself and are not in the text, so looking for
        // them in its lines would report a fault on each unknown name.
        if (valeur.isEmpty() || valeur == QLatin1String("???") ||
            valeur == QLatin1String("ANONYME"))
          continue;
        // The flag for addresses lets the word PORT through, as in a street named after a harbour.
        // In a name or a town it still counts as a label.
        if (tientUnLibelle(valeur, QByteArray(nom).startsWith("Adresse")))
          fautes << fichier + QStringLiteral(" libellé dans ") + QLatin1String(nom) +
                        QStringLiteral(": ") + valeur;
        // A name taken from the e-mail address is in the address's line.
        if (!dansUneLigne(valeur) &&
            !(QByteArray(nom).startsWith("Nom") || QByteArray(nom).startsWith("Prenom")))
          fautes << fichier + QStringLiteral(" hors ligne dans ") + QLatin1String(nom) +
                        QStringLiteral(": ") + valeur;
      }
      for (const auto &[nom, valeur] :
           {std::pair<const char *, QString>{"Telephone", r.Telephone}, {"Mobile", r.Mobile}}) {
        // A CV without a number is valid. An empty value would also be found in any line and prove
        // nothing.
        if (valeur.isEmpty()) continue;
        if (tientUnLibelle(valeur) || !telDansUneLigne(valeur))
          fautes << fichier + QStringLiteral(" numéro mal pris dans ") + QLatin1String(nom) +
                        QStringLiteral(": ") + valeur;
      }
      // The digits of the lines are joined with a blank, so a code cannot be put together from the
      // end of one line and the start of the next: 750 and 15 stay apart.
      if (!r.CP.isEmpty() && !chiffresLignes.join(u' ').contains(r.CP))
        fautes << fichier + QStringLiteral(" code postal: ") + r.CP;
    }
  }
  // The messages do not say which form of the text they come from. A fault present in both forms
  // is therefore listed and counted once.
  fautes.removeDuplicates();
  for (const QString &f : fautes) qInfo().noquote() << f;
  // The failure message gives only the number of faults. Their details are printed by the loop
  // above, which has to run before this check ends the test.
  QVERIFY2(fautes.isEmpty(), qPrintable(QString::number(fautes.size())));
}

// The macro creates the application object before the tests run, which nomDuFichier() needs for
// its widget and the timer test for its events. The moc output comes after it because the class is
// declared in this source file.
QTEST_MAIN(TstIdentite)
#include "tst_identite.moc"

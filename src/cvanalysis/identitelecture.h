#pragma once
// Reading of a CV head on its lines as written: the labelled fields ("Tél :", "Nom :",
// "Adresse :"...), the phone numbers, postcode and town, street, country, birth date and
// the name line, in the shapes French, Belgian, Swiss and Luxembourg CVs take. The
// identity reader lays what is found here over its own results (identite.cpp).
#include <QList>
#include <QString>
#include <QStringList>

namespace ModTamsrow::Identite::Lecture {

// What a label announces.
enum class Libelle {
  Aucun,
  Nom,
  Prenom,
  PrenomUsuel,  // the first name in use, among several
  NomPrenom,    // "Nom et prénom": the surname usually first
  PrenomNom,    // "Prénom et nom"
  Telephone,    // a landline unless the number says otherwise
  Mobile,
  Fax,
  Email,
  Adresse,
  CPVille,
  Naissance,
  LieuNaissance,
  Age,
  Nationalite,
  Pays,  // "Pays :", "Country:": a country's name
  Situation,
  Autre,  // a label of no interest here (permis, langues...): its value is no name
  // A number that is no phone, postcode nor date: social security, company or bank
  // numbers, a salary, a referee.
  Chiffres,
};

// A piece of a line: the text between separators (tab, "|", bullets, spaced dashes,
// column gaps), its label taken off.
struct Segment {
  QString texte;
  Libelle libelle = Libelle::Aucun;
  bool deuxPoints = false;  // the label was followed by a colon
  // The order of a date's parts the label gives with it ("Date de naissance (JJ/MM/AAAA)",
  // "Date of birth (MM/DD/YYYY)"): "JMA", "MJA", "AMJ"; empty when it gives none.
  QString ordre;
  // Column of the line it stands in: how many column gaps (a tab, three blanks or more)
  // come before it. Two columns side by side are two stories: an employer beside a street.
  int colonne = 0;
};

struct Ligne {
  QString texte;  // the whole line, blanks squeezed
  QList<Segment> segments;
};

// The lines of a text, empty lines left out.
struct Texte {
  QList<Ligne> lignes;
  int titre = -1;  // first section heading line (experience, training...), -1 when none
};

// Everything found; an empty text when not found.
struct Lu {
  QString email;  // the first well-formed address of the text
  QString nom, prenom;
  int ligneNom = -1;
  QString telephone, mobile;
  QString adresse1, adresse2, cp, ville, pays;
  QString paysIndice;  // a country told by a word only ("Natel")
  QString paysRepli;   // the numbers' country, for a record that has no other
  int ligneCP = -1;
  bool boite = false;  // the address is a post-office box: no postcode
  QString naissance, lieuNaissance;
  QString naissanceEcartee;  // a labelled birth date the calendar does not have
  // Digits of the numbers that are no phone (identity and company numbers, salaries,
  // referees), for the passes' phones to be checked against.
  QStringList autresNumeros;
  // Where the addresses that are not the candidate's stand: line, column and segment of
  // each code (a landline after it on its line is that address's), and the line under it
  // that holds nothing but a number in its column (segment -1: all of it).
  struct AutreAdresse {
    int ligne = 0, colonne = 0, segment = -1;
  };
  QList<AutreAdresse> autresAdresses;
};

Texte decouper(const QString &texte);
// The label a text is made of alone ("Code postal", "Né(e) le :", "E-mail"); Aucun when
// the text holds anything more.
Libelle libelleSeul(const QString &texte);
// The labels a text is made of, one after the other ("Né le E-mail", "Code postal Ville");
// empty when anything else stands in it.
QStringList libellesSeuls(const QString &texte);
// The first well-formed e-mail address of a text ("@pseudo" and "x@y" are none).
QString premierEmail(const QString &texte);
Lu lire(const QString &texte, const QString &email);

// --- shared helpers --------------------------------------------------------------------
// Upper case without accents, one character for one (positions are kept).
QString plier(const QString &texte);
QChar plier(QChar c);
// Words of a text: runs of letters (apostrophes and hyphens inside kept), digits apart.
QStringList motsPlies(const QString &texte);
// The same words of a text already folded by plier.
QStringList motsDuPlie(const QString &plie);
// The digits of a text, in order: "+33 (0)6 12" gives "330612".
QString chiffres(const QString &texte);
bool estTitre(const QString &ligne);
// A folded word that heads a CV section (PROFIL, COMPETENCES...).
bool estMotTitre(const QString &plie);
// Words that are never part of a name or a town on a CV head (jobs, headings, labels,
// firms, documents), on a folded word.
bool motHorsNom(const QString &plie);

// --- countries (identitepays.cpp) ---------------------------------------------------------
// The country a text's head tells, and whether a line of it names that country (rather than a
// number's calling code or a postcode's shape telling it).
struct IndicePays {
  QString pays;
  bool nomme = false;
};
// The country (ISO code) a text alone names, among the common ones: "France", "Belgique",
// "Deutschland"...; "" otherwise.
QString paysNomme(const QString &texte);
// Any country of the world a text alone names ("Maroc", "Côte d'Ivoire", "Sénégal").
QString paysDeLaListe(const QString &texte);
// The same, but a word alone that is a first name is none ("Maurice", "Jordan").
QString paysDuMonde(const QString &texte);
// The country of a text's head before its lines are read, for its national numbers
// (PaysDesNumeros): a line naming a country, else the calling code of a number of the head,
// else North America's own marks (a state and its ZIP code, a province and its code, which
// name the country as its line would; a number cut 3-3-4 as its plan writes it), else a
// postcode of a shape one country alone writes; an empty country when none.
IndicePays paysIndice(const QString &texte);

// --- towns and postcodes (identitevilles.cpp) ---------------------------------------------
// Particles inside a town's or a street's name ("de", "sur", "lès", "am"...).
const QStringList &particules();
// A folded word that names a street, written apart from its name (RUE, AVENUE, STREET, VIA...).
bool motVoieSur(const QString &m);
// A folded word that ends a town: a label, the next field's word, a heading.
bool finDeVille(const QString &plie);
struct Mot {
  QString texte;  // as written
  qsizetype debut, fin;
};
// Words of a text as written, cut at blanks; the punctuation that ends them kept apart.
QList<Mot> motsEcrits(const QString &texte, qsizetype debut, qsizetype fin);
bool commenceMajuscule(const QString &m);
QString sansPonctuationFin(QString m);
// Town written from `pos` on: one to six words, stopping at figures, punctuation, labels and
// a country (given in `pays`).
QString villeApres(const QString &texte, qsizetype pos, QString *pays);
// Town written just before `pos` ("Rennes (35000)", "Paris 75008", "New York, NY 10118").
QString villeAvant(const QString &texte, qsizetype pos);
// A postcode of a country's shapes (Monde) and its town, or a post-office box and its town.
struct CodeDuMonde {
  QString cp, ville, pays;  // pays: the one country the shape or its letters tell, or ""
  QString boite;            // "01 BP 4521": a post-office box, no postcode
  qsizetype debut = 0, fin = 0;
  bool villeAvant = false;       // the town stands before the code
  bool lignePrecedente = false;  // the town is the line above a code alone
  bool court = false;            // figures alone (three): a number as often as a code
};
// The postcodes of segment `k` of line `i` that have a shape of the data's countries but none
// the French, Belgian and Swiss forms read (letters, a dash, a blank inside, three figures),
// each with its town where its countries write it.
QList<CodeDuMonde> codesDuMonde(const Texte &t, int i, int k);
// The post-office boxes of a text and the town after each ("01 BP 4521 Abidjan 01"); a box
// alone takes the town of `suivante` (the next line), when that line is a town alone.
QList<CodeDuMonde> boitesPostales(const QString &texte, const QString &suivante = QString());

// --- stages (identitecontact.cpp, identitepersonne.cpp) ---------------------------------
void lireTelephones(const Texte &t, Lu &lu);
void lireAdresse(const Texte &t, Lu &lu);
void lirePays(const Texte &t, Lu &lu);
void lireNaissance(const Texte &t, Lu &lu);
void lireNom(const Texte &t, const QString &email, Lu &lu);

// The country (ISO code) whose national numbers a text holds, for the length of one reading:
// the numbers without their calling code are read by its plan ("612 345 678" in Spain, "0151
// 12345678" in Germany); an empty country or a French-speaking one reads the French, Belgian,
// Swiss and Luxembourg shapes alone. Numbers with their calling code are read in their own
// country whatever it is.
class PaysDesNumeros {
 public:
  explicit PaysDesNumeros(const IndicePays &indice);
  ~PaysDesNumeros();
  PaysDesNumeros(const PaysDesNumeros &) = delete;
  PaysDesNumeros &operator=(const PaysDesNumeros &) = delete;
  static QString courant();
  static bool nomme();

 private:
  IndicePays m_avant;
};

// A phone number in its written shape, or "" when the text starts with none: the
// number found at the start of `texte` (after blanks), and how many characters it took.
QString telephoneEnTete(QStringView texte, qsizetype *longueur = nullptr);
// The phone numbers written in a text: where each starts, how long it is written, and
// the number (the digits of e-mail addresses and dates are none).
struct Plage {
  qsizetype debut = 0, longueur = 0;
  QString numero;
};
QList<Plage> plagesTelephone(const QString &texte);
// The text with every word that holds an at sign made blanks.
QString sansAdressesEmail(const QString &texte);
// True when the number is a mobile: by its own country's plan when it writes its calling code,
// else French 06/07, Belgian 04xx, or a mobile of the text's country's plan.
bool estMobile(const QString &numero);
// The country of a number with an international prefix ("BE", "CH", "CI"...; France for its
// overseas departments), "" otherwise.
QString paysDuNumero(const QString &numero);
// The country a national number's written shape tells: Belgian 04xx xx xx xx or nine
// digits, Swiss 0xx xxx xx xx; "" otherwise.
QString paysDuNumeroNational(const QString &numero);

}  // namespace ModTamsrow::Identite::Lecture

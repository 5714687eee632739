// The contact record read from a mail's text: one table of texts and the fields they must
// give (or the whole record), over the line shapes, the address around the first "@" and
// the final fallbacks.
#include <QtTest>

#include "common/chaines.h"
#include "imports/signature.h"
#include "support/environnement.h"

using namespace Fonctionnel;

namespace {
// The other values of "champ" are indexes given to at(), so a negative one can't be mistaken for a
// field.
const int kTout = -1;  // compare the whole record
// Eleven separators make twelve empty fields. The whole-record rows below give the order: surname,
// first name, job title, company, street, postcode, town, phone, fax, mobile, e-mail, site.
const QString kVide = QStringLiteral(";;;;;;;;;;;");
}  // namespace

// Each test is a pair: the _data slot fills a table, then Qt Test runs the slot of the same name
// once per row. The first three tests go through the joined text of AnalyserSignature, split again
// by ChampsSignature; the last two read the Signature given by LireSignature, which also tells
// whether the company was read from a line.
class TstSignature : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the tests, and the member keeps the environment alive until the
  // test object is destroyed.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }

  // A row checks one field or, with kTout, the whole record, so a text with two fields to check
  // appears in two rows. The enumerators are cast because the column is declared as int and Qt
  // Test checks the type of each value streamed in.
  void champs_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("attendu");

    // Even a null text gives a full record of separators, never an empty string.
    QTest::newRow("vide") << QString() << kTout << kVide;
    QTest::newRow("blancs et sauts") << u"   \r\n\r\n  \r\n \r\n"_qs << kTout << kVide;

    // Civility lines.
    QTest::newRow("MME nom seul") << u"MME Durand"_qs << int(SigNom) << u"Durand"_qs;
    // A single word after the civility is the surname: "Durand" must not be taken for a first name
    // too.
    QTest::newRow("MME nom seul, pas de prénom") << u"MME Durand"_qs << int(SigPrenom) << QString();
    QTest::newRow("MR prénom nom: nom")
        << u"Bonjour\r\nMR Jean Dupont"_qs << int(SigNom) << u"Dupont"_qs;
    QTest::newRow("MR prénom nom: prénom")
        << u"Bonjour\r\nMR Jean Dupont"_qs << int(SigPrenom) << u"Jean"_qs;
    // A "Prénom" label elsewhere stops the civility line from being split, so the surname keeps
    // both words, "Jean Dupont", where the same line without the label gives "Dupont".
    QTest::newRow("libellé Prénom ailleurs")
        << u"MR Jean Dupont\r\nPrénom : Jean"_qs << int(SigNom) << u"Jean Dupont"_qs;
    // "Bonjour" in the surname's place is refused, and the word left, "Paul", becomes the surname.
    QTest::newRow("troisième mot Bonjour") << u"MR Paul Bonjour"_qs << int(SigNom) << u"Paul"_qs;
    // The civility in full, and "M." in the next row, give no surname, unlike the "MR" and "MME"
    // rows.
    QTest::newRow("Monsieur en toutes lettres")
        << u"Monsieur Jean Dupont"_qs << int(SigNom) << QString();
    QTest::newRow("abréviation et point") << u"M. Dupont"_qs << int(SigNom) << QString();

    // "De : " / "From:" beyond the 100th character cut the text there.
    const QString remplissage(120, QLatin1Char('a'));
    // "De : " starts at index 136 here (14 for the first line and its break, 120 of filler, 2 for
    // the break), so the only address is in the part cut off and no e-mail is found.
    QTest::newRow("De : loin") << u"Cordialement\r\n"_qs + remplissage +
                                      u"\r\nDe : paul@gamma-bois.fr"_qs
                               << int(SigEmail) << QString();
    // The marker at index 0 must not cut: the text would be left empty and the sender's address
    // lost. Only the second marker lies beyond the limit.
    QTest::newRow("De : tôt, puis loin")
        << u"De : paul@gamma-bois.fr\r\n"_qs + remplissage + u"\r\nDe : autre@delta.fr"_qs
        << int(SigEmail) << u"paul@gamma-bois.fr"_qs;
    QTest::newRow("From: loin") << u"Cordialement\r\n"_qs + remplissage +
                                       u"\r\nFrom: paul@gamma-bois.fr"_qs
                                << int(SigEmail) << QString();

    // The address around the first "@".
    QTest::newRow("adresse entre chevrons")
        << u"Jean Martin <Jean.Martin@Alpha-Conseil.FR>"_qs << kTout
        << u"Martin;Jean;;ALPHA CONSEIL;;;;;;;jean.martin@alpha-conseil.fr;www.alpha-conseil.fr"_qs;
    QTest::newRow("mot de schéma avant l'adresse")
        << u"Bonjour\r\nmailto:paul.durand@beta-industrie.com"_qs << int(SigEmail)
        << u"paul.durand@beta-industrie.com"_qs;
    // With no name line, the two parts of "paul.durand" are capitalised and go together into the
    // surname.
    QTest::newRow("nom depuis la partie locale")
        << u"Bonjour\r\nmailto:paul.durand@beta-industrie.com"_qs << int(SigNom)
        << u"Paul Durand"_qs;
    QTest::newRow("sans point, pas d'adresse")
        << u"Bonjour\r\nécrire à paul@localhost"_qs << int(SigEmail) << QString();
    // The domain of a public mail service says nothing of the sender's firm, so company and site
    // stay empty.
    QTest::newRow("messagerie publique") << u"Bonjour,\r\npaul.durand@gmail.com"_qs << kTout
                                         << u"Paul Durand;;;;;;;;;;paul.durand@gmail.com;"_qs;
    // "jdupont" is split after its first letter: "J." and "Dupont".
    QTest::newRow("initiale et nom") << u"Bonjour\r\njdupont@alpha-industrie.fr"_qs << kTout
                                     << u"Dupont;J.;;ALPHA INDUSTRIE;;;;;;;"
                                        u"jdupont@alpha-industrie.fr;www.alpha-industrie.fr"_qs;
    QTest::newRow("initiale puis consonne")
        << u"Bonjour\r\nldurand@beta-conseil.fr"_qs << int(SigPrenom) << u"L."_qs;
    // "br" commonly opens a word, so "brunet" stays whole; splitting it as "jdupont" is split
    // would give "B." and "Runet".
    QTest::newRow("r après l'initiale: nom entier")
        << u"Bonjour\r\nbrunet@beta-conseil.fr"_qs << int(SigNom) << u"Brunet"_qs;
    QTest::newRow("r après l'initiale: pas de prénom")
        << u"Bonjour\r\nbrunet@beta-conseil.fr"_qs << int(SigPrenom) << QString();

    // Labels alone on their line, the value under them.
    QTest::newRow("libellés sur leur ligne")
        << u"Nom\r\nDurand\r\nPrénom\r\nSophie\r\nCode postal\r\n75010\r\nVille\r\nParis\r\n"
           u"Société\r\nAlpha Services"_qs
        << kTout << u"Durand;Sophie;;ALPHA SERVICES;;75010;Paris;;;;;"_qs;

    // A whole signature block.
    const QString bloc =
        u"Jean Dupont\r\nDirecteur commercial\r\nSARL Dupont Frères\r\n12 rue des Lilas\r\n"
        u"75010 Paris\r\nTél : 01 42 68 53 10\r\nFax : 01 42 68 53 11\r\n"
        u"www.dupont-freres.fr/contact"_qs;
    // The block checks several conversions at once: "01 42 68 53 10" loses its first zero and
    // takes 0033, the company goes to capitals without accents, and the site loses its "/contact"
    // path. With no "@" in the text, the e-mail stays empty.
    QTest::newRow("bloc de signature")
        << bloc << kTout
        << u"Dupont;Jean;Directeur commercial;SARL DUPONT FRERES;12 rue des Lilas;75010;Paris;"
           u"0033142685310;0033142685311;;;www.dupont-freres.fr"_qs;

    // Postal line: the postcode of any country's shape opening or ending it, the town the rest
    // (a fixed cut at 6 made "1003 L" and "ausanne").
    const QString belge = u"Pierre Lambert\r\nAvenue Louise 54\r\n1050 Bruxelles\r\nBelgique"_qs;
    QTest::newRow("adresse étrangère: CP") << belge << int(SigCP) << u"1050"_qs;
    QTest::newRow("adresse étrangère: ville") << belge << int(SigVille) << u"Bruxelles"_qs;
    const QString koelnSeul = u"Hans Müller\r\nKönigsallee 92\r\n40212 Düsseldorf\r\nfin"_qs;
    const QString lac = u"Pierre Lambert\r\nRue du Lac 4\r\n1003 Lausanne\r\nfin"_qs;
    // No line names a country here, so the four-digit postcode must be recognised by its shape
    // alone.
    QTest::newRow("sans mot étranger: CP") << lac << int(SigCP) << u"1003"_qs;
    QTest::newRow("sans mot étranger: ville") << lac << int(SigVille) << u"Lausanne"_qs;
    const QString londres =
        u"Emma Clarke\r\n22 Fleet Street\r\nLondon EC4Y 1AA\r\nTel: 020 7946 0958"_qs;
    // This postcode holds a space: the last two words belong to it, and only "London" is left for
    // the town.
    QTest::newRow("code après la ville: CP") << londres << int(SigCP) << u"EC4Y 1AA"_qs;
    QTest::newRow("code après la ville: ville") << londres << int(SigVille) << u"London"_qs;
    // The house number comes after the street's name, and no separate word such as "rue" marks the
    // line.
    QTest::newRow("rue allemande: adresse") << koelnSeul << int(SigAdresse) << u"Königsallee 92"_qs;
    QTest::newRow("rue allemande: ville") << koelnSeul << int(SigVille) << u"Düsseldorf"_qs;
    // "BP 12" stands between the street and the postal line, so looking only at the line just
    // under the street would miss "Lyon".
    QTest::newRow("ligne postale deux lignes plus bas")
        << u"Alpha\r\n3 chemin des Vignes\r\nBP 12\r\n69003 Lyon\r\nfin"_qs << int(SigVille)
        << u"Lyon"_qs;

    // Company rules.
    QTest::newRow("société trop longue, domaine")
        << u"Entreprise\r\nGroupement des Artisans Menuisiers du Grand Ouest\r\n"
           u"paul@omega-conseil.fr"_qs
        << int(SigSociete) << u"OMEGA CONSEIL"_qs;
    // "Perso" is no company: with a known surname the field becomes "Particulier" and that name.
    // The next row has no surname to use, so "PERSO" stays.
    QTest::newRow("pas de société, nom connu") << u"Bonjour\r\nSociété : Perso\r\nMR Paul Martin"_qs
                                               << int(SigSociete) << u"Particulier Martin"_qs;
    QTest::newRow("pas de société, nom inconnu")
        << u"Bonjour\r\nSociété : Perso"_qs << int(SigSociete) << u"PERSO"_qs;
    QTest::newRow("premier mot Société")
        << u"Bonjour\r\nSociété Alpha Nettoyage"_qs << int(SigSociete) << u"ALPHA NETTOYAGE"_qs;
    // The legal form marks the line as a company and remains part of its name.
    QTest::newRow("forme juridique en fin")
        << u"Bonjour\r\nMartin Transports SAS"_qs << int(SigSociete) << u"MARTIN TRANSPORTS SAS"_qs;
    // A single line that matches nothing else ends up whole in the company field.
    QTest::newRow("texte sans saut de ligne")
        << u"Durand Consulting Lyon"_qs << kTout << u";;;DURAND CONSULTING LYON;;;;;;;;"_qs;

    // Phones.
    QTest::newRow("groupes: mobile") << u"Appelez le 01 42 00 53 10 ou 06 12 34 56 78 svp"_qs
                                     << int(SigMobile) << u"0033612345678"_qs;
    // The "00" pair in "01 42 00 53 10" keeps that number from being read, so the mobile fills the
    // phone field as well as its own.
    QTest::newRow("groupes: paire de zéros, le mobile sert de téléphone")
        << u"Appelez le 01 42 00 53 10 ou 06 12 34 56 78 svp"_qs << int(SigTelephone)
        << u"0033612345678"_qs;
    // "Appelez", "le" and four pairs make exactly six words, the largest count for which
    // unlabelled groups are not searched.
    QTest::newRow("groupes: six mots au plus, pas de recherche")
        << u"Appelez le 06 12 34 56"_qs << int(SigMobile) << QString();
    // An overlong value is emptied, not shortened, and the mobile does not take its place here,
    // unlike in the unlabelled row above.
    QTest::newRow("téléphone trop long vidé")
        << u"Téléphone\r\n01 42 68 53 10 poste 4521 ou 4522\r\nPortable : 06 12 34 56 78"_qs
        << int(SigTelephone) << QString();
    QTest::newRow("téléphone trop long, le mobile reste")
        << u"Téléphone\r\n01 42 68 53 10 poste 4521 ou 4522\r\nPortable : 06 12 34 56 78"_qs
        << int(SigMobile) << u"0033612345678"_qs;
    // "+33" becomes "0033" and the "(0)" is dropped, since that zero is dialled only inside the
    // country.
    QTest::newRow("indicatif et zéro entre parenthèses")
        << u"Bonjour\r\nTél : +33 (0)1 42 68 53 10"_qs << int(SigTelephone) << u"0033142685310"_qs;
    // "Télécopie" begins with the same letters as the "Tél" label, yet its number must go to the
    // fax.
    QTest::newRow("télécopie") << u"Bonjour\r\nTélécopie : 01 42 68 53 11"_qs << int(SigFax)
                               << u"0033142685311"_qs;

    // Names: a known first name in the surname's place is swapped.
    QTest::newRow("échange nom prénom")
        << u"Bonjour\r\nMR Durand Sophie"_qs << int(SigNom) << u"Durand"_qs;
    // By position "Durand" would be the first name, as "Jean" is in "MR Jean Dupont"; "Sophie", a
    // known first name, reverses the two.
    QTest::newRow("échange prénom nom")
        << u"Bonjour\r\nMR Durand Sophie"_qs << int(SigPrenom) << u"Sophie"_qs;
    QTest::newRow("fonction après libellé") << u"Bonjour\r\nFonction : Responsable des achats"_qs
                                            << int(SigFonction) << u"Responsable des achats"_qs;

    QTest::newRow("site web coupé au guillemet") << u"Bonjour\r\nSite : www.alpha-bois.fr\"merci"_qs
                                                 << int(SigSiteWeb) << u"www.alpha-bois.fr"_qs;
  }

  // The separators are counted before a field is read by its index. A failed QCOMPARE returns from
  // the slot, so at() is not reached on a record of the wrong length.
  void champs() {
    QFETCH(QString, texte);
    QFETCH(int, champ);
    QFETCH(QString, attendu);
    const QString r = AnalyserSignature(texte);
    QCOMPARE(r.count(QLatin1Char(';')), 11);
    if (champ == kTout)
      QCOMPARE(r, attendu);
    else
      QCOMPARE(ChampsSignature(r).at(champ), attendu);
  }

  // A ";" inside a value never shifts the fields after it.
  void pointVirguleDansUneValeur_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("attendu");
    const QString colle = u"Bonjour\r\nContact : jean@alpha-tech.fr;\r\nMerci"_qs;
    // The ";" glued to the address becomes a comma in the e-mail and the site, while the company
    // drawn from the same domain drops it.
    QTest::newRow("adresse collée: e-mail") << colle << int(SigEmail) << u"jean@alpha-tech.fr,"_qs;
    QTest::newRow("adresse collée: site") << colle << int(SigSiteWeb) << u"www.alpha-tech.fr,"_qs;
    QTest::newRow("adresse collée: société") << colle << int(SigSociete) << u"ALPHA TECH"_qs;
    const QString rue = u"Paul Durand\r\n12 rue Haute; bât. B\r\n75010 Paris"_qs;
    QTest::newRow("rue: adresse") << rue << int(SigAdresse) << u"12 rue Haute, bât. B"_qs;
    // Left as it is, the ";" in the street would put "bât. B" in the postcode's place and push
    // 75010 into the town's.
    QTest::newRow("rue: code postal à sa place") << rue << int(SigCP) << u"75010"_qs;
  }
  void pointVirguleDansUneValeur() {
    QFETCH(QString, texte);
    QFETCH(int, champ);
    QFETCH(QString, attendu);
    const QString r = AnalyserSignature(texte);
    QCOMPARE(r.split(QLatin1Char(';')).size(), 12);
    QCOMPARE(ChampsSignature(r).at(champ), attendu);
  }

  // A signature's numbers are read in its own country: a line naming it, a postcode with its
  // country's letters, the address's domain (not an ending sold to anyone, not a first name
  // alone on its line), else the postcode's shape; never France's prefix for a foreign number.
  void paysDesNumeros_data() {
    // An empty "pays" means that PaysSignature names no country; the phone still shows which
    // prefix was chosen.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("telephone");
    const QString koeln =
        u"Hans Müller\r\nKönigsallee 92\r\n40212 Düsseldorf\r\nTel. 0211 123456"_qs;
    // "0211 123456" loses its first zero and takes 0049. The next row's ".com" address names no
    // country, so there the "Deutschland" line must decide.
    QTest::newRow("domaine .de") << koeln + u"\r\nh.mueller@technik.de"_qs << u"DE"_qs
                                 << u"0049211123456"_qs;
    QTest::newRow("ligne Deutschland") << koeln + u"\r\nDeutschland\r\nh.mueller@technik.com"_qs
                                       << u"DE"_qs << u"0049211123456"_qs;
    QTest::newRow("lettres du pays")
        << u"Hans Müller\r\nKönigsallee 92\r\nD-40212 Düsseldorf\r\nTel. 0211 123456"_qs << u"DE"_qs
        << u"0049211123456"_qs;
    QTest::newRow("domaine .co.uk, code de Londres")
        << u"Emma Clarke\r\n22 Fleet Street\r\nLondon EC4Y 1AA\r\nTel: 020 7946 0958\r\n"
           u"emma@harbour.co.uk"_qs
        << u"GB"_qs << u"00442079460958"_qs;
    // The shape "4000-447" alone brings 00351. A Portuguese number has no leading zero to drop, so
    // its nine digits follow the prefix unchanged.
    QTest::newRow("domaine .com, forme du code portugais")
        << u"Rui Costa\r\nRua de Santa Catarina 112\r\n4000-447 Porto\r\nTel.: 22 123 4567\r\n"
           u"rui@douro.com"_qs
        << QString() << u"00351221234567"_qs;
    // ".io" must not count as the sender's country; the five-digit postcode then leads to France's
    // prefix.
    QTest::newRow("domaine .io: France par le code")
        << u"Paul Durand\r\n12 rue des Lilas\r\n69003 Lyon\r\nTél : 04 72 10 20 30\r\n"
           u"paul@acme.io"_qs
        << QString() << u"0033472102030"_qs;
    // "Georgia" is also a country's name: taken as one, it would replace the 0033 expected here.
    QTest::newRow("prénom seul sur sa ligne")
        << u"Georgia\r\n12 rue des Lilas\r\n69003 Lyon\r\nTél : 04 72 10 20 30"_qs << QString()
        << u"0033472102030"_qs;
  }
  // The country and the number are checked through separate calls, so a row can expect a prefix
  // with no country named.
  void paysDesNumeros() {
    QFETCH(QString, texte);
    QFETCH(QString, pays);
    QFETCH(QString, telephone);
    QCOMPARE(PaysSignature(texte), pays);
    QCOMPARE(ChampsSignature(AnalyserSignature(texte)).at(SigTelephone), telephone);
  }

  // The company a signature names: a line ending with a legal form of any country, or the line
  // between the sender's name and job title and the street; never the sender's name, his job
  // title or a greeting; else the domain's guess (not read from a line). The numbers under
  // labels of any language, no label's letter in them.
  void societeEtNumeros_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("societe");  // its key (TraitementChaines::CleNom)
    QTest::addColumn<bool>("lue");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QString>("mobile");
    // Builds a row from plain literals, decoded as UTF-8 so that accents survive. The values must
    // be streamed in the order and with the types of the columns above.
    const auto l = [](const char *n, const char *texte, const char *societe, bool lue,
                      const char *tel, const char *mobile) {
      QTest::newRow(n) << QString::fromUtf8(texte) << QString::fromUtf8(societe) << lue
                       << QString::fromUtf8(tel) << QString::fromUtf8(mobile);
    };
    // The domain's name differs from the company's, so the result shows that the line was read and
    // wins over the domain.
    l("GmbH, Mobil",
      "Jürgen Weiß\r\nEinkaufsleiter\r\nRheinstahl Weiß & Söhne GmbH\r\n"
      "Königsallee 92\r\n40212 Düsseldorf\r\nTel. 0211 123456\r\nMobil 0171 2345678\r\n"
      "j.weiss@rheinmetall-stahl.de",
      "RHEINSTAHL WEISS SOHNE GMBH", true, "0049211123456", "00491712345678");
    l("LLP, lettres seules",
      "Oliver Smith\r\nSenior Partner\r\nSmith & Partners LLP\r\n22 Fleet Street\r\n"
      "London EC4Y 1AA\r\nT: 020 7946 0958\r\nM: 07700 900123\r\no.smith@fleetstreet-legal.co.uk",
      "SMITH PARTNERS LLP", true, "00442079460958", "00447700900123");
    // The mobile is the only number, so it fills the phone field too.
    l("Lda, Telemóvel",
      "João Conceição\r\nDiretor Comercial\r\nConservas Pérez & Filhos Lda\r\n"
      "Rua de Santa Catarina 112\r\n4000-447 Porto\r\nTelemóvel: 912 345 678\r\n"
      "joao.conceicao@conservas-porto.pt",
      "CONSERVAS PEREZ FILHOS LDA", true, "00351912345678", "00351912345678");
    l("GmbH & Co. KG",
      "Anna Schmidt\r\nMüller Maschinenbau GmbH & Co. KG\r\n"
      "Industriestraße 5\r\n70565 Stuttgart\r\nHandy 0151 23456789\r\na.schmidt@mm-bau.de",
      "MULLER MASCHINENBAU GMBH CO KG", true, "004915123456789", "004915123456789");
    // No legal form here: the line's place between the job title and the street makes it the
    // company. Italian numbers keep their first zero after the prefix, so "02 1234 5678" gives
    // 00390212345678.
    l("ligne sans forme entre la fonction et la rue",
      "Giulia Rossi\r\nResponsabile Acquisti\r\nOfficine Lombarde Rossi\r\nVia Roma 15\r\n"
      "20121 Milano\r\nTel. 02 1234 5678\r\ng.rossi@olr.it",
      "OFFICINE LOMBARDE ROSSI", true, "00390212345678", "");
    // The only line above the street is the sender's name, so the company falls back to the domain
    // and "lue" is false.
    l("le nom au-dessus de la rue n'est pas une société",
      "Pieter Jansen\r\nKeizersgracht 123\r\n1015 CJ Amsterdam\r\nMobiel: 06 12345678\r\n"
      "pieter.jansen@jl-amsterdam.nl",
      "JL AMSTERDAM", false, "0031612345678", "0031612345678");
    l("une salutation n'est pas une société",
      "Met vriendelijke groeten\r\nKeizersgracht 123\r\n1015 CJ Amsterdam\r\n"
      "info@jl-amsterdam.nl",
      "JL AMSTERDAM", false, "", "");
    // The words after "Mobil:" hold no digits, so both number fields must stay empty.
    l("libellé suivi de lettres: aucun numéro",
      "Hans Weber\r\nMobil: auf Anfrage\r\nh.weber@weber-it.de", "WEBER IT", false, "", "");
  }
  // QTEST fetches the expected value itself from the column it names, so only the text needs
  // QFETCH. The company is compared by its key, so this test does not fix its accents or
  // punctuation.
  void societeEtNumeros() {
    QFETCH(QString, texte);
    const Signature s = LireSignature(texte);
    QTEST(TraitementChaines::CleNom(s.champ(SigSociete)), "societe");
    QTEST(s.societeLue, "lue");
    QTEST(s.champ(SigTelephone), "telephone");
    QTEST(s.champ(SigMobile), "mobile");
  }

  // The sender's names on the line his address names, as written, whether or not his first
  // name is a known one: the address's order tells which is the first name.
  void nomsDeLAdresse_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    // Sets the name line above a fixed street and postal line, with the address last, so the rows
    // differ only in names and address.
    const auto l = [](const char *n, const char *ligne, const char *adresse, const char *prenom,
                      const char *nom) {
      QTest::newRow(n) << QString::fromUtf8(ligne) +
                              u"\r\nKönigsallee 92\r\n40212 Düsseldorf\r\n"_qs +
                              QString::fromUtf8(adresse)
                       << QString::fromUtf8(prenom) << QString::fromUtf8(nom);
    };
    // The address has neither "ü" nor "ß", so matching it to the line needs "ü" read as "u" and
    // "ß" as "ss"; the result keeps the line's spelling.
    l("prénom.nom", "Jürgen Weiß", "jurgen.weiss@rsw.de", "Jürgen", "Weiß");
    l("initiale.nom", "Jürgen Weiß", "j.weiss@koehler-soehne.de", "Jürgen", "Weiß");
    // Where "jdupont" alone gave only "J.", the line supplies the whole first name behind the
    // initial.
    l("initiale collée", "Siobhan Murphy", "smurphy@liffey.ie", "Siobhan", "Murphy");
    // The address puts the surname first, but "João" must still come out as the first name.
    l("nom.prénom", "João Conceição", "conceicao.joao@conservas.pt", "João", "Conceição");
    // With three parts, the first is the first name and the other two together form the surname.
    l("nom composé", "Ana Sofia Ribeiro", "ana.sofia.ribeiro@douro.pt", "Ana", "Sofia Ribeiro");
  }
  void nomsDeLAdresse() {
    QFETCH(QString, texte);
    const Signature s = LireSignature(texte);
    QTEST(s.champ(SigPrenom), "prenom");
    QTEST(s.champ(SigNom), "nom");
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// it because a class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TstSignature)
#include "tst_signature.moc"

/*
 * Generates CV heads from many countries, each with the answers expected from reading it. generer
 * picks a country, a place and a person from the constant tables, draws how the number, address,
 * birth date and surrounding lines are written, and fills the answers as it goes. Where the chosen
 * layout hides or blurs a fact, the matching answer is changed in the same branch, so text and
 * answers must be edited together. The finished text is then turned into an HTML version of the
 * same lines. A single seeded generator feeds it throughout, so an added, removed or moved draw
 * alters the heads that follow.
 */
#include "cvmonde.h"

#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

#include "common/telephone.h"

namespace CVMonde {

namespace {

// Where a country's postcode stands: before the town, after it, on its own line under it, or
// none (a post-office box line: "01 BP 4521 Abidjan 01").
enum class Place { Avant, Apres, Ligne, Boite };

// What the zero that opens a national number is: a trunk prefix left out after the calling
// code, a figure of the number (Italy, Côte d'Ivoire), or there is none.
enum class Zero { Tronc, Garde, Aucun };

// For a post-office box, rue holds the box and cp is "". apresVille carries its own punctuation,
// such as ", NY", "(Québec)" or "- SP"; ligneLieu looks for a leading comma to decide where the
// code goes.
struct Lieu {
  const char *rue, *cp, *ville;
  const char *apresVille;  // written after the town: a province, a state, a district
};

// generer draws an index below 3 for lieux and below 2 for mobiles without checking what is there,
// so a row has to fill both arrays. noms is indexed by paysForme, and noms[0] also serves wherever
// a country name is required. indicatif holds figures alone, the plus sign or zeros being added
// when a number is written.
struct Pays {
  const char *iso, *indicatif;
  const char *noms[3];  // the country as written on its line: French, capitals, English
  Place place;
  Zero zero;
  Lieu lieux[3];
  const char *mobiles[2];  // national forms, x a figure drawn
  const char *fixes[2];    // empty when the CVs of the country give none
};

// The set used when suite is false. In a number's form only the lower-case x is replaced; the
// other characters are copied as they are. A missing landline has to be written "" and not left
// out, because generer dereferences fixes[0] to test it and an omitted entry would be a null
// pointer. Inserting or moving a row changes the country that a given seed and rank lead to.
const Pays kPays[] = {
    {"FR",
     "33",
     {"France", "FRANCE", "France"},
     Place::Avant,
     Zero::Tronc,
     {{"12 rue des Lilas", "75011", "Paris", ""},
      {"5 allée des Tilleuls", "69007", "Lyon", ""},
      {"8 place du Marché", "97400", "Saint-Denis", ""}},
     {"06 39 98 xx xx", "07 00 11 xx xx"},
     {"01 99 00 xx xx", "04 65 71 xx xx"}},
    {"BE",
     "32",
     {"Belgique", "BELGIQUE", "Belgium"},
     Place::Avant,
     Zero::Tronc,
     {{"Rue Neuve 12", "1000", "Bruxelles", ""},
      {"Avenue Louise 221", "1050", "Ixelles", ""},
      {"Rue de la Station 4", "4000", "Liège", ""}},
     {"0470 xx xx xx", "0498 xx xx xx"},
     {"02 5xx xx xx", "04 2xx xx xx"}},
    {"CH",
     "41",
     {"Suisse", "SUISSE", "Switzerland"},
     Place::Avant,
     Zero::Tronc,
     {{"Rue du Rhône 14", "1204", "Genève", ""},
      {"Avenue de la Gare 7", "1003", "Lausanne", ""},
      {"Bahnhofstrasse 21", "8001", "Zürich", ""}},
     {"079 xxx xx xx", "078 xxx xx xx"},
     {"022 3xx xx xx", "021 6xx xx xx"}},
    {"LU",
     "352",
     {"Luxembourg", "LUXEMBOURG", "Luxembourg"},
     Place::Avant,
     Zero::Aucun,
     {{"12 rue de la Gare", "1611", "Luxembourg", ""},
      {"5 rue de l'Alzette", "4010", "Esch-sur-Alzette", ""},
      {"8 route d'Arlon", "8009", "Strassen", ""}},
     {"621 xxx xxx", "691 xxx xxx"},
     {"26 xx xx xx", ""}},
    {"DE",
     "49",
     {"Allemagne", "ALLEMAGNE", "Germany"},
     Place::Avant,
     Zero::Tronc,
     {{"Goethestraße 12", "80331", "München", ""},
      {"Friedrichstraße 45", "10117", "Berlin", ""},
      {"Schildergasse 8", "50667", "Köln", ""}},
     {"0151 2xxxxxxx", "0176 2xxxxxxx"},
     {"089 2xxxxxx", "030 2xxxxxx"}},
    {"IT",
     "39",
     {"Italie", "ITALIE", "Italy"},
     Place::Avant,
     Zero::Garde,
     {{"Via Roma 12", "00184", "Roma", ""},
      {"Corso Buenos Aires 45", "20124", "Milano", ""},
      {"Via Toledo 8", "80134", "Napoli", ""}},
     {"333 xxx xxxx", "347 xxx xxxx"},
     {"06 xxxx xxxx", "02 xxxx xxxx"}},
    {"ES",
     "34",
     {"Espagne", "ESPAGNE", "Spain"},
     Place::Avant,
     Zero::Aucun,
     {{"Calle Mayor 12", "28013", "Madrid", ""},
      {"Carrer de Balmes 45", "08008", "Barcelona", ""},
      {"Calle Sierpes 3", "41004", "Sevilla", ""}},
     {"612 xxx xxx", "655 xxx xxx"},
     {"91 xxx xx xx", ""}},
    {"PT",
     "351",
     {"Portugal", "PORTUGAL", "Portugal"},
     Place::Avant,
     Zero::Aucun,
     {{"Rua Augusta 100", "1100-053", "Lisboa", ""},
      {"Rua das Flores 8", "4000-447", "Porto", ""},
      {"Avenida da Liberdade 45", "1250-096", "Lisboa", ""}},
     {"912 xxx xxx", "936 xxx xxx"},
     {"21 xxx xxxx", ""}},
    {"NL",
     "31",
     {"Pays-Bas", "PAYS-BAS", "Netherlands"},
     Place::Avant,
     Zero::Tronc,
     {{"Keizersgracht 123", "1015 CJ", "Amsterdam", ""},
      {"Coolsingel 40", "3011 AD", "Rotterdam", ""},
      {"Oudegracht 12", "3511 AB", "Utrecht", ""}},
     {"06 2xxxxxxx", "06 4xxxxxxx"},
     {"020 xxx xxxx", ""}},
    {"GB",
     "44",
     {"Royaume-Uni", "ROYAUME-UNI", "United Kingdom"},
     Place::Ligne,
     Zero::Tronc,
     {{"14 Baker Street", "NW1 6XE", "London", ""},
      {"22 Deansgate", "M3 4LY", "Manchester", ""},
      {"7 Queen Street", "EH2 1JE", "Edinburgh", ""}},
     {"07700 9xxxxx", "07911 1xxxxx"},
     {"020 7946 0xxx", ""}},
    {"IE",
     "353",
     {"Irlande", "IRLANDE", "Ireland"},
     Place::Apres,
     Zero::Tronc,
     {{"12 Grafton Street", "D02 X285", "Dublin", ""},
      {"5 Patrick Street", "T12 AB34", "Cork", ""},
      {"8 Shop Street", "H91 K2X4", "Galway", ""}},
     {"085 xxx xxxx", "087 xxx xxxx"},
     {"01 xxx xxxx", ""}},
    {"MT",
     "356",
     {"Malte", "MALTE", "Malta"},
     Place::Apres,
     Zero::Aucun,
     {{"45 Triq il-Kbira", "VLT 1117", "Valletta", ""},
      {"12 Triq San Pawl", "SLM 1234", "Sliema", ""},
      {"3 Triq il-Wied", "BKR 4011", "Birkirkara", ""}},
     {"99xx xxxx", "79xx xxxx"},
     {"21xx xxxx", ""}},
    {"SE",
     "46",
     {"Suède", "SUÈDE", "Sweden"},
     Place::Avant,
     Zero::Tronc,
     {{"Drottninggatan 12", "111 51", "Stockholm", ""},
      {"Kungsgatan 5", "411 19", "Göteborg", ""},
      {"Stortorget 3", "211 22", "Malmö", ""}},
     {"070 xxx xx xx", "073 xxx xx xx"},
     {"08 xxx xxx xx", ""}},
    {"PL",
     "48",
     {"Pologne", "POLOGNE", "Poland"},
     Place::Avant,
     Zero::Aucun,
     {{"ul. Marszałkowska 12", "00-514", "Warszawa", ""},
      {"ul. Floriańska 8", "31-019", "Kraków", ""},
      {"ul. Piotrkowska 45", "90-001", "Łódź", ""}},
     {"512 xxx xxx", "601 xxx xxx"},
     {"", ""}},
    {"MA",
     "212",
     {"Maroc", "MAROC", "Morocco"},
     Place::Avant,
     Zero::Tronc,
     {{"12 rue Ibn Battouta", "20000", "Casablanca", ""},
      {"45 avenue Mohammed V", "10000", "Rabat", ""},
      {"8 derb Sidi Bouloukat", "40000", "Marrakech", ""}},
     {"06 61 xx xx xx", "06 70 xx xx xx"},
     {"05 22 xx xx xx", ""}},
    {"DZ",
     "213",
     {"Algérie", "ALGÉRIE", "Algeria"},
     Place::Avant,
     Zero::Tronc,
     {{"12 rue Larbi Ben M'hidi", "16000", "Alger", ""},
      {"5 boulevard de la Soummam", "31000", "Oran", ""},
      {"8 rue Abane Ramdane", "25000", "Constantine", ""}},
     {"0550 xx xx xx", "0661 xx xx xx"},
     {"021 xx xx xx", ""}},
    {"TN",
     "216",
     {"Tunisie", "TUNISIE", "Tunisia"},
     Place::Avant,
     Zero::Aucun,
     {{"12 avenue Habib Bourguiba", "1001", "Tunis", ""},
      {"5 rue de Marseille", "3000", "Sfax", ""},
      {"8 rue de Rome", "4000", "Sousse", ""}},
     {"20 xxx xxx", "98 xxx xxx"},
     {"71 xxx xxx", ""}},
    {"SN",
     "221",
     {"Sénégal", "SÉNÉGAL", "Senegal"},
     Place::Avant,
     Zero::Aucun,
     {{"Cité Keur Gorgui, Villa 12", "10200", "Dakar", ""},
      {"12 rue Carnot", "10000", "Dakar", ""},
      {"Quartier Escale, rue 4", "32000", "Ziguinchor", ""}},
     {"77 xxx xx xx", "76 xxx xx xx"},
     {"33 8xx xx xx", ""}},
    {"CI",
     "225",
     {"Côte d'Ivoire", "CÔTE D'IVOIRE", "Ivory Coast"},
     Place::Boite,
     Zero::Garde,
     {{"01 BP 4521", "", "Abidjan", "01"},
      {"08 BP 1234", "", "Abidjan", "08"},
      {"BP 312", "", "Bouaké", ""}},
     {"07 07 xx xx xx", "05 05 xx xx xx"},
     {"", ""}},
    {"CM",
     "237",
     {"Cameroun", "CAMEROUN", "Cameroon"},
     Place::Boite,
     Zero::Aucun,
     {{"BP 1234", "", "Douala", ""},
      {"BP 8150", "", "Yaoundé", ""},
      {"BP 45", "", "Bafoussam", ""}},
     {"6 71 xx xx xx", "6 99 xx xx xx"},
     {"", ""}},
    {"MG",
     "261",
     {"Madagascar", "MADAGASCAR", "Madagascar"},
     Place::Apres,
     Zero::Tronc,
     {{"Lot II J 161 Ivandry", "101", "Antananarivo", ""},
      {"Rue de la Réunion 12", "501", "Toamasina", ""},
      {"Lot 45 Tsaramandroso", "401", "Mahajanga", ""}},
     {"034 xx xxx xx", "032 xx xxx xx"},
     {"020 22 xxx xx", ""}},
    {"CA",
     "1",
     {"Canada", "CANADA", "Canada"},
     Place::Apres,
     Zero::Aucun,
     {{"1234 rue Sainte-Catherine Ouest", "H3G 1P1", "Montréal", "(Québec)"},
      {"55 rue Saint-Jean", "G1R 1P8", "Québec", "(Québec)"},
      {"200 rue Wellington", "K1A 0A6", "Ottawa", "(Ontario)"}},
     {"514 555 01xx", "438 555 01xx"},
     {"418 555 01xx", ""}},
    {"US",
     "1",
     {"États-Unis", "ÉTATS-UNIS", "USA"},
     Place::Apres,
     Zero::Aucun,
     {{"350 Fifth Avenue", "10118", "New York", ", NY"},
      {"1600 Market Street", "19103", "Philadelphia", ", PA"},
      {"500 Boylston Street", "02116", "Boston", ", MA"}},
     {"(212) 555-01xx", "(646) 555-01xx"},
     {"(215) 555-01xx", ""}},
    {"BR",
     "55",
     {"Brésil", "BRÉSIL", "Brazil"},
     Place::Avant,
     Zero::Aucun,
     {{"Rua das Flores 123", "01310-100", "São Paulo", "- SP"},
      {"Avenida Atlântica 45", "22021-001", "Rio de Janeiro", "- RJ"},
      {"Rua da Bahia 8", "30160-011", "Belo Horizonte", "- MG"}},
     {"(11) 9xxxx-xxxx", "(21) 9xxxx-xxxx"},
     {"", ""}},
    {"JP",
     "81",
     {"Japon", "JAPON", "Japan"},
     Place::Avant,
     Zero::Tronc,
     {{"1-2-3 Marunouchi, Chiyoda-ku", "100-0005", "Tokyo", ""},
      {"4-5-6 Umeda, Kita-ku", "530-0001", "Osaka", ""},
      {"2-8 Sakae, Naka-ku", "460-0008", "Nagoya", ""}},
     {"090-xxxx-xxxx", "080-xxxx-xxxx"},
     {"03-xxxx-xxxx", ""}},
};

// The countries and forms of the second set: the Nordic countries, streets with no street
// word (a name and a number over the postcode's line), and North America's numbers in their
// own forms under English labels with no country line (the state and ZIP code, the province
// and its code, tell the country).
const Pays kPaysSuite[] = {
    {"NO",
     "47",
     {"Norvège", "Norge", "Norway"},
     Place::Avant,
     Zero::Aucun,
     {{"Storgata 12", "0155", "Oslo", ""},
      {"Bryggen 15", "5003", "Bergen", ""},
      {"Thorvald Meyers gate 40", "0555", "Oslo", ""}},
     {"4xx xx xxx", "9xx xx xxx"},
     {"22 xx xx xx", ""}},
    {"DK",
     "45",
     {"Danemark", "Danmark", "Denmark"},
     Place::Avant,
     Zero::Aucun,
     {{"Nørrebrogade 12", "2200", "København", ""},
      {"Søndergade 8", "8000", "Aarhus", ""},
      {"Amagertorv 3", "1160", "København", ""}},
     {"2x xx xx xx", "4x xx xx xx"},
     {"33 xx xx xx", ""}},
    {"FI",
     "358",
     {"Finlande", "Suomi", "Finland"},
     Place::Avant,
     Zero::Tronc,
     {{"Mannerheimintie 5", "00100", "Helsinki", ""},
      {"Hämeenkatu 10", "33100", "Tampere", ""},
      {"Yliopistonkatu 3", "20100", "Turku", ""}},
     {"040 xxx xxxx", "050 xxx xxxx"},
     {"09 xxx xxxx", ""}},
    {"SE",
     "46",
     {"Suède", "Sverige", "Sweden"},
     Place::Avant,
     Zero::Tronc,
     {{"Stortorget 3", "211 22", "Malmö", ""},
      {"Vasagatan 7", "111 20", "Stockholm", ""},
      {"Avenyn 14", "411 36", "Göteborg", ""}},
     {"070 xxx xx xx", "076 xxx xx xx"},
     {"08 xxx xxx xx", ""}},
    {"NL",
     "31",
     {"Pays-Bas", "Nederland", "Netherlands"},
     Place::Avant,
     Zero::Tronc,
     {{"Damrak 70", "1012 LM", "Amsterdam", ""},
      {"Neude 11", "3512 AD", "Utrecht", ""},
      {"Lijnbaan 10", "3012 EL", "Rotterdam", ""}},
     {"06 1xxxxxxx", "06 5xxxxxxx"},
     {"020 xxx xxxx", ""}},
    {"US",
     "1",
     {"États-Unis", "USA", "United States"},
     Place::Apres,
     Zero::Aucun,
     {{"2100 Mission Street", "94110", "San Francisco", ", CA"},
      {"77 Massachusetts Avenue", "02139", "Cambridge", ", MA"},
      {"233 Wacker Drive", "60606", "Chicago", ", IL"}},
     {"415-555-01xx", "(212) 555-01xx"},
     {"312.555.01xx", ""}},
    {"CA",
     "1",
     {"Canada", "CANADA", "Canada"},
     Place::Apres,
     Zero::Aucun,
     {{"1500 rue Peel", "H3A 1S8", "Montréal", "(Québec)"},
      {"100 Queen Street West", "M5H 2N2", "Toronto", "ON"},
      {"800 Burrard Street", "V6Z 2V8", "Vancouver", "BC"}},
     {"514-555-01xx", "(416) 555-01xx"},
     {"604.555.01xx", ""}},
};

// nom is in capitals, as it is printed in the text. femme serves to choose between "Née le" and
// "Né le".
struct Personne {
  const char *prenom, *nom;
  bool femme;
};
// People are drawn independently of the country, so a name gives no hint of the address beside it.
// Several surnames hold a space, an apostrophe or an accent, which stay in the text and the
// expected name but are removed from the e-mail address by plat.
const Personne kPersonnes[] = {
    {"Aminata", "DIALLO", true},       {"Kouassi", "KOUAMÉ", false},
    {"Yasmine", "EL AMRANI", true},    {"Mehdi", "BENALI", false},
    {"Hiroshi", "TANAKA", false},      {"Siobhan", "O'BRIEN", true},
    {"Lars", "ANDERSSON", false},      {"Giulia", "ROSSI", true},
    {"João", "FERREIRA", false},       {"Ana", "GARCÍA", true},
    {"Pieter", "VAN DIJK", false},     {"Karolina", "NOWAK", true},
    {"Tahina", "RAKOTOMALALA", false}, {"Moussa", "NDIAYE", false},
    {"Léa", "FONTAINE", true},         {"Julien", "DUBOIS", false},
    {"Amadou", "TRAORÉ", false},       {"Nour", "HADDAD", true},
    {"Lukas", "MÜLLER", false},        {"Emma", "BORG", true},
    {"Oliver", "SMITH", false},        {"Camille", "TREMBLAY", true},
    {"Youssef", "BOUAZIZ", false},     {"Aïcha", "MENDY", true},
    {"Sofia", "SILVA", true},          {"Thomas", "MURPHY", false},
    {"Inès", "SCHMIDT", true},         {"Malik", "KONATÉ", false},
    {"Chloé", "LAMBERT", true},        {"Ibrahima", "SOW", false},
};

// Drawn without regard to the person, so the gender of the title may differ from that of the first
// name. No title is wholly in capitals, which would make it a heading in the HTML version.
const char *const kMetiers[] = {"Ingénieure logistique",
                                "Comptable",
                                "Développeur Java",
                                "Chef de projet",
                                "Infirmière",
                                "Commercial export",
                                "Assistante de direction",
                                "Technicien de maintenance",
                                "Responsable achats",
                                "Analyste financier"};

const char *const kMoisFr[] = {"janvier",   "février", "mars",     "avril",
                               "mai",       "juin",    "juillet",  "août",
                               "septembre", "octobre", "novembre", "décembre"};
// Indexed by month - 1, as QDate counts months from 1.
const char *const kMoisEn[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// The tables hold UTF-8 bytes, so a conversion that assumed Latin-1 would break the accents and
// the Polish or German letters.
QString u8(const char *t) {
  return QString::fromUtf8(t);
}

// Reduces a name to plain lower-case letters for e-mail addresses and web handles. Canonical
// decomposition splits É into E and a combining accent; the accent is not a letter and drops out,
// as do spaces and apostrophes. "EL AMRANI" gives "elamrani" and "KOUAMÉ" gives "kouame". A letter
// with no decomposition, such as ø, would vanish altogether.
QString plat(const QString &t) {
  QString r;
  for (const QChar c : t.normalized(QString::NormalizationForm_D))
    if (c.isLetter() && c.unicode() < 0x80) r += c.toLower();
  return r;
}

// A number's national form with its drawn figures, and its E.164 form.
struct Numero {
  // national keeps the spaces, brackets and dashes of the form, for printing; e164 is the expected
  // answer.
  QString national, e164;
  QString chiffres;  // the national figures, trunk zero included
};

// Draws one figure per x, from left to right, then derives the expected number from the printed
// one so that the two cannot disagree. The French form "06 39 98 xx xx" with draws 4, 1, 0, 7
// gives "06 39 98 41 07", figures 0639984107, and "+33639984107" once the trunk zero is gone.
Numero numero(const Pays &p, const char *modele, QRandomGenerator &g) {
  Numero n;
  for (const QChar c : u8(modele)) n.national += c == u'x' ? QChar(u'0' + g.bounded(10)) : c;
  for (const QChar c : n.national)
    if (c.isDigit()) n.chiffres += c;
  QString significatif = n.chiffres;
  // Only a Tronc country loses its zero. An Italian landline in "06 xxxx xxxx" keeps it and starts
  // "+3906"; removing it there would expect a different number.
  if (p.zero == Zero::Tronc && significatif.startsWith(u'0')) significatif.remove(0, 1);
  n.e164 = u'+' + u8(p.indicatif) + significatif;
  return n;
}

// The international written forms of a number: "+CC …", "00CC …", "(+CC) …", "+CC (0)…".
QString international(const Pays &p, const Numero &n, int forme) {
  // Works on the printed form and not on the bare figures, so the grouping of the country survives
  // behind the calling code.
  QString reste = n.national;
  const bool tronc = p.zero == Zero::Tronc && reste.startsWith(u'0');
  if (tronc) reste.remove(0, 1);
  const QString cc = u8(p.indicatif);
  // The caller passes 0 to 3; the modulo keeps another value within the four forms.
  switch (forme % 4) {
    case 0:
      return u'+' + cc + u' ' + reste;
    case 1:
      return QStringLiteral("00") + cc + u' ' + reste;
    case 2:
      return QStringLiteral("(+") + cc + QStringLiteral(") ") + reste;
    default:
      // The "(0)" makes sense only where a trunk zero was removed: "+33 (0)6 39 98 41 07". Without
      // one, this form falls back to the plain "+CC" of case 0.
      return tronc ? u'+' + cc + QStringLiteral(" (0)") + reste : u'+' + cc + u' ' + reste;
  }
}

// A scanned number: its zeros read as the letter O, one or all.
QString scanne(const QString &t, bool tous) {
  // Works on a copy, so the Numero keeps its true figures and its expected E.164 form. A number
  // with no zero comes back unchanged.
  QString r = t;
  for (qsizetype i = 0; i < r.size(); ++i)
    if (r.at(i) == u'0') {
      r[i] = u'O';
      // Stops after the first zero, which gives a number mixing O and 0: "O6 39 98 41 07".
      if (!tous) break;
    }
  return r;
}

// Writes the town with its code in the order of the country. The result may span two lines
// (Place::Ligne) and already contains rue for a post-office box (Place::Boite), so callers must
// not write the street again in that case. lettres asks for the country letters before the code,
// which exist here for Luxembourg and Switzerland: "L-1611 Luxembourg", "CH-1204 Genève".
QString ligneLieu(const Pays &p, const Lieu &l, bool lettres) {
  const QString cp = u8(l.cp), ville = u8(l.ville), apres = u8(l.apresVille);
  switch (p.place) {
    case Place::Avant: {
      QString code = cp;
      if (lettres && QLatin1String(p.iso) == QLatin1String("LU")) code = QStringLiteral("L-") + cp;
      if (lettres && QLatin1String(p.iso) == QLatin1String("CH")) code = QStringLiteral("CH-") + cp;
      return code + u' ' + ville + (apres.isEmpty() ? QString() : u' ' + apres);
    }
    case Place::Apres:
      // A state follows the town directly and comes before the code, "New York, NY 10118".
      // Otherwise the complement is set off by a space, "Montréal (Québec) H3G 1P1".
      if (apres.startsWith(u',')) return ville + apres + u' ' + cp;
      return ville + (apres.isEmpty() ? QString() : u' ' + apres) + u' ' + cp;
    case Place::Ligne:
      // The line break sits inside a single string. It becomes a real line when the text is
      // joined, and the one-line layouts have to replace it.
      return ville + u'\n' + cp;
    case Place::Boite:
      return u8(l.rue) + u' ' + ville + (apres.isEmpty() ? QString() : u' ' + apres);
  }
  // Not reached by any value of Place; it gives the function a return on every path.
  return {};
}

// Escapes the characters that HTML reserves, before the text is placed between tags.
QString html(const QString &t) {
  QString r = t.toHtmlEscaped();
  return r;
}

}  // namespace

// Builds nombre heads from one table or the other. Several draws are made only in some branches,
// so two heads of the same rank share little once an earlier choice differs. A count of zero gives
// an empty list.
QList<Tete> generer(int nombre, quint32 graine, bool suite) {
  QRandomGenerator g(graine);
  QList<Tete> r;
  const Pays *const lesPays = suite ? kPaysSuite : kPays;
  const int nPays = suite ? int(std::size(kPaysSuite)) : int(std::size(kPays));
  for (int k = 0; k < nombre; ++k) {
    // Walks through the table with the rank, shifted by 0 to 2 rows, so a long run spreads over
    // the countries. In the second set of 7 rows, k = 6 with a draw of 2 gives 8 % 7 = 1, Denmark.
    const Pays &p = lesPays[(k + int(g.bounded(3))) % nPays];
    const Lieu &lieu = p.lieux[g.bounded(3)];
    const Personne &pe = kPersonnes[g.bounded(int(std::size(kPersonnes)))];
    // The axes, crossed in turn, each shifted by the seed.
    const int disposition = (k / nPays + int(g.bounded(5))) % 5;
    // 0 and 1 print the national form, 2 to 5 the four international forms, 6 the scanned one.
    // National forms thus get a double share.
    const int formeNumero = int(g.bounded(7));
    // 1 to 5 add foreign or confusing lines around the candidate's details; 0 and 6 leave the head
    // plain.
    const int bloc = (k + int(g.bounded(7))) % 7;
    const int naissanceForme = int(g.bounded(7));
    // One head in nine, unless bloc is 3: the agency profile is tested first and wins, as a
    // contact card would give away the name it withholds.
    const bool mecard = g.bounded(9) == 0;
    const int libelle = int(g.bounded(6));
    const int nomForme = int(g.bounded(3));
    const int paysForme = int(g.bounded(4));  // 3: no country line

    Tete t;
    const QString prenom = u8(pe.prenom), nom = u8(pe.nom);
    t.prenom = prenom;
    t.nom = nom;
    const QString domaine =
        g.bounded(2) ? QStringLiteral("exemple.fr") : QStringLiteral("example.com");
    // Built from plat so that the address is plain ASCII whatever the name: "MÜLLER" becomes
    // "muller".
    t.email = plat(prenom) + u'.' + plat(nom) + u'@' + domaine;
    const Numero mobile = numero(p, p.mobiles[g.bounded(2)], g);
    // The first test short-circuits: a country with no landline form uses up no draw here.
    // Elsewhere one head in three gets a landline.
    const bool avecFixe = *p.fixes[0] && g.bounded(3) == 0;
    const Numero fixe = avecFixe ? numero(p, p.fixes[0], g) : Numero();
    t.mobile = mobile.e164;
    // The landline is the expected telephone when there is one; a lone mobile is expected in both
    // fields.
    t.telephone = avecFixe ? fixe.e164 : mobile.e164;
    t.adresse1 = u8(lieu.rue);
    // A post-office box is no postcode: the field stays empty.
    t.cp = p.place == Place::Boite ? QStringLiteral("-") : u8(lieu.cp);
    t.ville = u8(lieu.ville);
    t.pays = QLatin1String(p.iso);
    // Years run from 1965 to 2002, and days stop at 28 so that the date is valid in any month.
    const QDate naissance(1965 + int(g.bounded(38)), 1 + int(g.bounded(12)),
                          1 + int(g.bounded(28)));
    t.naissance = naissance.toString(Qt::ISODate);
    // North America's plan does not tell mobiles from landlines: its numbers are labelled.
    const bool nordAmericain = QLatin1String(p.indicatif) == QLatin1String("1");

    // Chooses how a number is printed, without touching its expected form. The scanned form draws
    // at each call, so the mobile and the landline of one head may be misread differently.
    auto ecrit = [&](const Numero &n) {
      if (formeNumero <= 1) return n.national;
      if (formeNumero == 6) return scanne(n.national, g.bounded(2));
      return international(p, n, formeNumero - 2);
    };
    static const char *const libellesMobile[] = {
        "Mobile : ", "Tél. : ", "GSM : ", "Portable : ", "Cell: ", ""};
    static const char *const libellesFixe[] = {
        "Tél. fixe : ", "Tél. : ", "Fixe : ", "Domicile : ", "Phone: ", ""};
    // Both labels use the same index, so a pair of numbers is labelled in one style; index 5
    // leaves them bare.
    QString libMobile = u8(libellesMobile[libelle]);
    QString libFixe = u8(libellesFixe[libelle]);
    if (nordAmericain && !suite) {
      libMobile = QStringLiteral("Cellulaire : ");
      libFixe = QStringLiteral("Tél. domicile : ");
    } else if (nordAmericain) {
      // English labels; a plain phone label tells no mobile, which is then not asked for.
      static const char *const libellesNA[] = {"Phone: ", "Cell: ", "Tel: ", "Mobile: "};
      libMobile = u8(libellesNA[g.bounded(4)]);
      libFixe = QStringLiteral("Tel: ");
      // With two numbers, the mobile must be told from the landline by its label, so the one just
      // drawn is overridden. The test below then finds "Cell: " and the expected mobile stays.
      if (avecFixe) libMobile = QStringLiteral("Cell: ");
      if (libMobile == QLatin1String("Phone: ") || libMobile == QLatin1String("Tel: "))
        t.mobile.clear();
    }
    // A plan that does not tell mobiles from landlines (Denmark's, as North America's): a
    // mobile is known by its label only, two numbers are labelled.
    const bool planMuet =
        suite && ModTelephone::LireNumero(mobile.e164).genre == ModTelephone::Genre::FixeOuMobile;
    if (planMuet && !nordAmericain) {
      // Two numbers get explicit labels, since neither the numbers nor a plain "Tél." would show
      // which is the mobile.
      if (avecFixe) {
        libMobile = QStringLiteral("Mobile : ");
        libFixe = QStringLiteral("Tél. fixe : ");
      } else if (libelle != 0 && libelle != 2 && libelle != 3 && libelle != 4) {
        // What remains here is label 1, "Tél. : ", and label 5, none: nothing in the text says
        // that the number is a mobile. The expected telephone still holds it.
        t.mobile.clear();
      }
    }
    // A mobile alone, unlabelled or under a plain phone label, is the phone and the mobile.
    QStringList numeros;
    // The mobile is written first even when a landline follows, so the order of the lines does not
    // match the priority given to the landline in t.telephone.
    numeros << libMobile + ecrit(mobile);
    if (avecFixe) numeros << libFixe + ecrit(fixe);

    const QString paysLigne = paysForme == 3 ? QString() : u8(p.noms[paysForme]);
    // Without a country line, the number's calling code tells the country; a national number
    // tells nothing: the country line stays.
    // The second set's towns are known the world over, North America's states and provinces
    // written beside their codes: the address tells the country.
    const QString pays = (paysForme == 3 && QLatin1String(p.iso) != QLatin1String("FR") && !suite &&
                          (formeNumero <= 1 || formeNumero == 6))
                             ? u8(p.noms[0])
                             : paysLigne;
    // The draw for the country letters is made for any country, though it has an effect for two of
    // them.
    const QString lieuTexte = ligneLieu(p, lieu, g.bounded(2));
    QStringList adresse;
    switch (disposition) {
      case 0:  // street, then the town, then the country
        // The text of a post-office box already starts with the box, which rue holds; adding rue
        // would print it twice. The other layouts make the same test.
        if (p.place != Place::Boite) adresse << u8(lieu.rue);
        adresse << lieuTexte;
        if (!pays.isEmpty()) adresse << pays;
        break;
      case 1:  // one line
        // Box addresses and missing countries leave empty parts; the filter on a non-space
        // character removes them, so no stray ", " appears. The British line break is turned into
        // a space: "14 Baker Street, London NW1 6XE, Royaume-Uni".
        adresse << QStringList{p.place == Place::Boite ? QString() : u8(lieu.rue),
                               QString(lieuTexte).replace(u'\n', u' '), pays}
                       .filter(QRegularExpression(QStringLiteral("\\S")))
                       .join(QStringLiteral(", "));
        break;
      case 2:  // labelled
        // The " : " with a space on both sides is what the HTML part below recognises as a label,
        // so this line becomes a table row there. "Address: " in the English layout has no space
        // before the colon and stays in a paragraph.
        adresse << QStringLiteral("Adresse : ") +
                       (p.place == Place::Boite ? lieuTexte : u8(lieu.rue));
        if (p.place != Place::Boite) adresse << lieuTexte;
        // The second set writes the country under the town, in the label's cell.
        if (!pays.isEmpty()) adresse << (suite ? pays : QStringLiteral("Pays : ") + pays);
        break;
      case 3:  // the town and the country on one line
        if (p.place != Place::Boite) adresse << u8(lieu.rue);
        // For a British address the country lands beside the postcode, on the second line, because
        // the town's text already holds a line break.
        adresse << (pays.isEmpty() ? lieuTexte : lieuTexte + QStringLiteral(" – ") + pays);
        break;
      default:  // English labels
        adresse << QStringLiteral("Address: ") +
                       (p.place == Place::Boite ? lieuTexte : u8(lieu.rue));
        if (p.place != Place::Boite) adresse << lieuTexte;
        if (!pays.isEmpty()) adresse << QStringLiteral("Country: ") + pays;
        break;
    }

    QString naissanceLigne;
    const int j = naissance.day(), m = naissance.month(), a = naissance.year();
    // Day and month padded to two figures, "07/03/1988", unlike the "Born:" form, which writes the
    // day unpadded and the month in words.
    const QString jma = QStringLiteral("%1/%2/%3")
                            .arg(j, 2, 10, QLatin1Char('0'))
                            .arg(m, 2, 10, QLatin1Char('0'))
                            .arg(a);
    switch (naissanceForme) {
      case 0:
        // No birth line is written. The cleared answer is turned into "-" once the text is
        // complete.
        t.naissance.clear();
        break;
      case 1:
        naissanceLigne = (pe.femme ? QStringLiteral("Née le ") : QStringLiteral("Né le ")) + jma;
        break;
      case 2:
        naissanceLigne = QStringLiteral("Date de naissance (JJ/MM/AAAA) : ") + jma;
        break;
      case 3:
        naissanceLigne = QStringLiteral("Date of birth (DD/MM/YYYY): ") + jma;
        break;
      case 4:
        naissanceLigne = QStringLiteral("Date de naissance (jj/mm/aaaa) : ") + jma;
        break;
      case 5:
        naissanceLigne = QStringLiteral("Born: %1 %2 %3").arg(j).arg(u8(kMoisEn[m - 1])).arg(a);
        // The second set: the birth labels of the candidates' other languages.
        if (suite) {
          const QString jj = QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0'));
          const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
          // The separators follow the language, dots in German and dashes in Dutch. The last entry
          // keeps the English line, so one draw in six leaves it unchanged.
          const QString etrangers[] = {
              QStringLiteral("Geboren am %1.%2.%3").arg(jj, mm).arg(a),
              QStringLiteral("Nata il %1/%2/%3").arg(jj, mm).arg(a),
              QStringLiteral("Fecha de nacimiento: %1/%2/%3").arg(jj, mm).arg(a),
              QStringLiteral("Geboortedatum: %1-%2-%3").arg(jj, mm).arg(a),
              QStringLiteral("Data de nascimento: %1/%2/%3").arg(jj, mm).arg(a),
              naissanceLigne};
          naissanceLigne = etrangers[g.bounded(6)];
        }
        break;
      default:
        // An age alone: no birth date is made up from it.
        naissanceLigne = QStringLiteral("%1 ans").arg(2026 - a);
        t.naissance = QStringLiteral("-");
        break;
    }
    Q_UNUSED(kMoisFr);

    // Form 2 leaves this empty, which later makes the name appear as two labelled lines, "Nom : "
    // and "Prénom : ".
    QString nomLigne = nomForme == 0   ? prenom + u' ' + nom
                       : nomForme == 1 ? nom + u' ' + prenom
                                       : QString();
    QStringList lignes;
    QStringList avant, apres;  // other people's lines before and after the candidate's
    // Tags naming the choices made for this head, joined by spaces at the end, so that a failure
    // can be traced to a layout.
    QStringList axes = {QLatin1String(p.iso), QStringLiteral("disposition%1").arg(disposition),
                        QStringLiteral("numero%1").arg(formeNumero)};
    if (suite && paysLigne.isEmpty()) axes << QStringLiteral("sanspays");
    switch (bloc) {
      case 1:  // a CV builder's help line over the page
        // A foreign phone number and e-mail address placed ahead of the candidate's own. The
        // expected answers do not change: a reader that takes the first number or address it meets
        // gets the wrong one.
        avant << (g.bounded(2) ? QStringLiteral("CV réalisé avec CVfacile.exemple — Assistance : "
                                                "aide@cvfacile.exemple.com — 01 99 00 10 %1")
                                     .arg(10 + g.bounded(89))
                               : QStringLiteral("Made with ResumeNow.example | Support: "
                                                "help@resumenow.example.com | +44 20 7946 0%1")
                                     .arg(100 + g.bounded(899)));
        axes << QStringLiteral("createur");
        break;
      case 2:  // an employer's office first, the home after, marked in English or French
        // Just the tag: the office line itself is written further down, where the address lines
        // are at hand.
        axes << QStringLiteral("bureau");
        break;
      case 3:  // an agency's anonymised profile: no name, number nor address of the candidate
        axes << QStringLiteral("agence");
        break;
      case 4:  // a consultant's block beside the candidate's own details
        (g.bounded(2) ? avant : apres)
            << (g.bounded(2)
                    ? QStringLiteral("Contact agence : Marc DURAND, consultant — 04 99 00 11 %1 — "
                                     "m.durand@rh-conseil.exemple.fr")
                          .arg(10 + g.bounded(89))
                    : QStringLiteral("Your consultant: Sarah JONES | +33 1 99 00 22 %1 | "
                                     "sarah.jones@talentbridge.example.com")
                          .arg(10 + g.bounded(89)));
        axes << QStringLiteral("consultant");
        break;
      case 5:  // web handles over a plain phone line
        axes << QStringLiteral("reseaux");
        break;
      default:
        break;
    }

    const QString titre = u8(kMetiers[g.bounded(int(std::size(kMetiers)))]);
    // The address, numbers and name lines prepared above are left out of this branch. The one
    // phone number and e-mail address shown belong to the consultant.
    if (bloc == 3) {
      const bool anglais = g.bounded(2);
      lignes << (anglais ? QStringLiteral("TalentBridge Recruitment — Anonymous profile")
                         : QStringLiteral("ALPHA TALENTS — Cabinet de recrutement"));
      lignes << (anglais ? QStringLiteral("Your consultant: James WILSON, +44 20 7946 04%1, "
                                          "j.wilson@talentbridge.example.com")
                               .arg(10 + g.bounded(89))
                         : QStringLiteral("Votre consultante : Claire MARTIN — 01 99 00 55 %1 — "
                                          "c.martin@alphatalents.exemple.fr")
                               .arg(10 + g.bounded(89)));
      lignes << (anglais
                     ? QStringLiteral("Candidate ref. 2026-%1").arg(100 + g.bounded(899))
                     : QStringLiteral("Profil anonymisé — Réf. 2026-%1").arg(100 + g.bounded(899)));
      lignes << titre;
      // Town and country remain expected answers, so this line must carry them; it uses the French
      // country name even if no country line was drawn.
      lignes << (anglais ? QStringLiteral("Location: ") : QStringLiteral("Localisation : ")) +
                    u8(lieu.ville) + QStringLiteral(", ") + u8(p.noms[0]);
      if (!naissanceLigne.isEmpty()) lignes << naissanceLigne;
      // These facts are not in the text, and the consultant's details must not be taken for them.
      // The dash takes the place of values set earlier, so this has to come after them.
      t.nom = t.prenom = t.email = t.telephone = t.mobile = QStringLiteral("-");
      t.adresse1 = t.cp = QStringLiteral("-");
    } else if (mecard) {
      // A QR code's contact text, as a reader of the code writes it under the name.
      const QString adr = QStringLiteral(",,%1,%2,,%3,%4")
                              .arg(u8(lieu.rue), u8(lieu.ville), u8(lieu.cp), u8(p.noms[0]));
      // The card is the sole place where this branch gives the name, the number, the e-mail and
      // the address. The surname comes first in N, and the number is in E.164 form, so the printed
      // forms and labels drawn above have no effect here.
      QString texteQR = QStringLiteral("MECARD:N:%1,%2;TEL:%3;EMAIL:%4;ADR:%5;")
                            .arg(nom, prenom, mobile.e164, t.email, adr);
      // Forms 1 to 5 have a full date to put in the card. Form 0 has none and form 6 shows an age,
      // which the card does not carry, so the expected date is dropped.
      if (naissanceForme != 0 && naissanceForme != 6)
        texteQR += QStringLiteral("BDAY:") + naissance.toString(QStringLiteral("yyyyMMdd")) + u';';
      else
        t.naissance.clear();
      // The last field already ends with a semicolon; this second one closes the card, as the
      // MECARD format asks.
      texteQR += u';';
      lignes << avant;
      lignes << titre;
      lignes << QStringLiteral("Contact (QR code) :") << texteQR;
      // The card holds the mobile alone, so a landline expected until now must be replaced.
      t.telephone = mobile.e164;
      // A card's number says no kind: North America's plan does not tell it either.
      if (nordAmericain || planMuet) t.mobile.clear();
      axes << QStringLiteral("mecard");
    } else {
      lignes << avant;
      if (nomLigne.isEmpty()) {
        // Two labelled lines, which become two table rows in the HTML version.
        lignes << QStringLiteral("Nom : ") + nom << QStringLiteral("Prénom : ") + prenom;
      } else {
        lignes << nomLigne;
      }
      lignes << titre;
      if (bloc == 2) {
        const bool anglais = g.bounded(2);
        // A complete work address with a postcode and a number, written before the home address.
        // None of it is an expected answer.
        lignes << (anglais ? QStringLiteral("Office: Atlas Logistics Ltd, 1 Canada Square, London "
                                            "E14 5AB — +44 20 7946 03%1")
                                 .arg(10 + g.bounded(89))
                           : QStringLiteral("Bureau : Groupe Atlas, 45 avenue de la Grande Armée, "
                                            "75116 Paris — 01 99 00 33 %1")
                                 .arg(10 + g.bounded(89)));
        // The layout's lines are folded into one behind a new label, so the labels they had are
        // removed, as is the British line break. "Adresse : 12 rue des Lilas", "75011 Paris",
        // "Pays : France" become "Domicile : 12 rue des Lilas, 75011 Paris, France".
        lignes << (anglais ? QStringLiteral("Home: ") : QStringLiteral("Domicile : ")) +
                      adresse.join(QStringLiteral(", "))
                          .replace(QStringLiteral("Adresse : "), QString())
                          .replace(QStringLiteral("Address: "), QString())
                          .replace(QStringLiteral("Pays : "), QString())
                          .replace(QStringLiteral("Country: "), QString())
                          .replace(u'\n', QStringLiteral(", "));
        lignes << numeros;
      } else {
        lignes << adresse;
        if (bloc == 5)
          lignes << QStringLiteral(
                        "LinkedIn : linkedin.com/in/%1-%2 | GitHub : github.com/%1%2 | "
                        "X : @%1_%2")
                        .arg(plat(prenom), plat(nom));
        lignes << numeros;
      }
      lignes << QStringLiteral("E-mail : ") + t.email;
      if (!naissanceLigne.isEmpty()) lignes << naissanceLigne;
    }
    lignes << apres;
    // From here the sections are the same for all heads. Their headings are in capitals, which the
    // HTML part relies on to make them titles.
    lignes << QString() << QStringLiteral("EXPÉRIENCE PROFESSIONNELLE");
    // The candidate's town appears again in a job, and the country's first listed town in the
    // diploma, so a town name is no proof of an address.
    lignes << QStringLiteral("2019 - 2026 : %1, Groupe Horizon, %2").arg(titre, u8(lieu.ville));
    lignes << QStringLiteral("2014 - 2019 : Assistant(e), Société Delta, Lyon");
    lignes << QString() << QStringLiteral("FORMATION");
    lignes << QStringLiteral("2013 : Master, Université de %1").arg(u8(p.lieux[0].ville));
    lignes << QString() << QStringLiteral("LANGUES") << QStringLiteral("Français, anglais");
    t.texte = lignes.join(u'\n');
    // Must come after the branches above, which clear the date in two places: an empty answer here
    // means the text gives no full date.
    if (t.naissance.isEmpty()) t.naissance = QStringLiteral("-");
    axes << QStringLiteral("naissance%1").arg(naissanceForme);

    // The same head for the documents: the labelled fields as a table of two columns, the
    // address block one paragraph cut by line breaks.
    QString h = QStringLiteral("<html><body>");
    // Lines waiting to be written as one paragraph. It is emptied before a table opens and filled
    // only after one is closed, so an open table and a pending paragraph never coexist.
    QString paragraphe;
    bool tableau = false;
    // Splits the joined text again and does not loop over lignes, as one entry may hold two lines,
    // the British town and its postcode.
    for (const QString &l : t.texte.split(u'\n')) {
      const qsizetype deux = l.indexOf(QStringLiteral(" : "));
      // A label is short and sits before " : ". The limit of 40 keeps the French help line, whose
      // colon stands at position 45, in a paragraph. Lines starting with "20" are dated jobs and
      // diplomas, "2013 : Master", and not fields.
      const bool paire = deux > 0 && deux < 40 && !l.startsWith(QStringLiteral("20"));
      if (paire) {
        // The pending paragraph is written first, to keep the order of the text.
        if (!paragraphe.isEmpty()) h += QStringLiteral("<p>") + paragraphe + QStringLiteral("</p>");
        paragraphe.clear();
        if (!tableau) h += QStringLiteral("<table border=\"1\">");
        tableau = true;
        // Skips the three characters of " : " between the two cells.
        h += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                 .arg(html(l.left(deux)), html(l.mid(deux + 3)));
        continue;
      }
      // The second set: the lines under an address label are its cell's, cut by line breaks
      // (a label beside a cell of three lines).
      if (suite && tableau && !l.isEmpty() && l != l.toUpper() && !l.contains(u':') &&
          h.endsWith(QLatin1String("</td></tr>")) &&
          h.mid(h.lastIndexOf(QLatin1String("<tr>"))).count(QLatin1String("<br/>")) < 2 &&
          h.lastIndexOf(QLatin1String("<tr><td>Adresse</td>")) >= 0 &&
          h.lastIndexOf(QLatin1String("<tr><td>Adresse</td>")) ==
              h.lastIndexOf(QLatin1String("<tr>"))) {
        // Reopens the last cell by cutting the 10 characters of "</td></tr>", which the condition
        // has just found at the end. "Adresse : Storgata 12", "0155 Oslo", "Norge" thus share one
        // cell with two breaks. The tests on the colon and on capitals keep a labelled or bare
        // phone number out of it.
        h.chop(10);
        h += QStringLiteral("<br/>") + html(l) + QStringLiteral("</td></tr>");
        continue;
      }
      // An ordinary or empty line ends the table; the next labelled line opens a new one.
      if (tableau) h += QStringLiteral("</table>");
      tableau = false;
      // A line equal to its own upper case is made a heading. This covers the section titles, but
      // also a line with no lower-case letter at all, such as a number without a label.
      if (l.isEmpty() || l == l.toUpper()) {
        if (!paragraphe.isEmpty()) h += QStringLiteral("<p>") + paragraphe + QStringLiteral("</p>");
        paragraphe.clear();
        if (!l.isEmpty()) h += QStringLiteral("<h2>") + html(l) + QStringLiteral("</h2>");
        continue;
      }
      paragraphe += (paragraphe.isEmpty() ? QString() : QStringLiteral("<br/>")) + html(l);
    }
    // Closes whatever the last line left open; by the rule above, at most one of these two tests
    // holds.
    if (tableau) h += QStringLiteral("</table>");
    if (!paragraphe.isEmpty()) h += QStringLiteral("<p>") + paragraphe + QStringLiteral("</p>");
    t.html = h + QStringLiteral("</body></html>");
    t.axes = axes.join(u' ');
    r << t;
  }
  return r;
}

}  // namespace CVMonde

/*
 * Draws the invented people, places, phone numbers, companies, events and mails of the big test
 * base from weighted tables and sentence patterns. Randomness comes from the Hasard object passed
 * by the caller, which moves on with each draw, so the order of the draws is part of the result
 * and statements can't be swapped freely. The tables are constant, and the few values computed
 * from them once are kept in static locals. Weighted choices go through tirerPondere or an
 * equivalent scan in TirerLieu, and surnames through tirerNom, which companies use as well as
 * people. A place drawn by TirerLieu carries the area code that Telephone accepts.
 */
#include "support/grandebasetextes.h"

#include <QHash>
#include <array>
#include <cmath>

namespace GrandeBase::Textes {

namespace {

// One row of a weighted table. The weights need no fixed sum, as tirerPondere adds them up at each
// call; only their proportions count.
struct Pondere {
  const char *texte;  // nullptr: null
  int poids;
};

// Subtracts the weights one by one until the number drawn falls inside a row. For the legal forms,
// whose weights sum to 100, a draw of 65 becomes 35 after the first row and 5 after the second,
// which is below the 10 of "SA". The array is taken by reference so that its length is part of its
// type. The pointer returned can be null when the table has a row without a text.
template <size_t N>
const char *tirerPondere(Hasard &h, const Pondere (&t)[N]) {
  int total = 0;
  for (const Pondere &p : t) total += p.poids;
  int x = int(h.sous(quint32(total)));
  for (const Pondere &p : t) {
    if (x < p.poids) return p.texte;
    x -= p.poids;
  }
  // Not reached as long as the draw is below the total; it gives the compiler a value on every
  // path.
  return t[0].texte;
}

// Carries a row without a text through as a null QString, so "no value" survives the trip from the
// tables to the records.
QString u8(const char *s) {
  return s ? QString::fromUtf8(s) : QString();
}

// Draws one entry of a plain list and decodes it from UTF-8, which the accented letters in the
// tables need. An entry written twice in a list takes two places, which is how some lists weight
// their entries.
template <size_t N>
QString parmi(Hasard &h, const char *const (&t)[N]) {
  return QString::fromUtf8(h.parmi(t));
}

// --- people ------------------------------------------------------------------------------

// The most frequent French surnames, roughly in proportion to their bearers.
const Pondere kNoms[] = {
    {"Martin", 235},   {"Bernard", 105},  {"Thomas", 95},     {"Petit", 92},     {"Robert", 90},
    {"Richard", 88},   {"Durand", 85},    {"Dubois", 84},     {"Moreau", 80},    {"Laurent", 78},
    {"Simon", 76},     {"Michel", 75},    {"Lefebvre", 74},   {"Leroy", 72},     {"Roux", 70},
    {"David", 68},     {"Bertrand", 66},  {"Morel", 65},      {"Fournier", 64},  {"Girard", 63},
    {"Bonnet", 62},    {"Dupont", 61},    {"Lambert", 60},    {"Fontaine", 59},  {"Rousseau", 58},
    {"Vincent", 57},   {"Muller", 56},    {"Lefèvre", 55},    {"Faure", 54},     {"André", 53},
    {"Mercier", 52},   {"Blanc", 51},     {"Guérin", 50},     {"Boyer", 49},     {"Garnier", 48},
    {"Chevalier", 47}, {"François", 46},  {"Legrand", 45},    {"Gauthier", 44},  {"Garcia", 43},
    {"Perrin", 42},    {"Robin", 41},     {"Clément", 40},    {"Morin", 40},     {"Nicolas", 39},
    {"Henry", 38},     {"Roussel", 37},   {"Mathieu", 36},    {"Gautier", 35},   {"Masson", 35},
    {"Marchand", 34},  {"Duval", 34},     {"Denis", 33},      {"Dumont", 33},    {"Marie", 32},
    {"Lemaire", 32},   {"Noël", 31},      {"Meyer", 31},      {"Dufour", 30},    {"Meunier", 30},
    {"Brun", 29},      {"Blanchard", 29}, {"Giraud", 28},     {"Joly", 28},      {"Rivière", 27},
    {"Lucas", 27},     {"Brunet", 26},    {"Gaillard", 26},   {"Barbier", 25},   {"Arnaud", 25},
    {"Martinez", 24},  {"Gérard", 24},    {"Roche", 23},      {"Renard", 23},    {"Schmitt", 22},
    {"Roy", 22},       {"Leroux", 21},    {"Colin", 21},      {"Vidal", 20},     {"Caron", 20},
    {"Picard", 19},    {"Roger", 19},     {"Fabre", 18},      {"Aubert", 18},    {"Lemoine", 17},
    {"Renaud", 17},    {"Dumas", 16},     {"Lacroix", 16},    {"Olivier", 15},   {"Philippe", 15},
    {"Bourgeois", 14}, {"Pierre", 14},    {"Benoît", 13},     {"Rey", 13},       {"Leclerc", 12},
    {"Payet", 12},     {"Rolland", 11},   {"Leclercq", 11},   {"Guillaume", 10}, {"Lecomte", 10},
    {"Nguyen", 18},    {"Da Silva", 14},  {"Dos Santos", 10}, {"Ferreira", 9},   {"Lopez", 12},
    {"Fernandez", 11}, {"Gonzalez", 9},   {"Rodriguez", 8},   {"Benali", 7},     {"Haddad", 6},
    {"Mansouri", 5},   {"Diallo", 7},     {"Traoré", 6},      {"N'Diaye", 5},    {"Kone", 4},
    {"Yilmaz", 4},     {"Weber", 8},      {"Klein", 8},       {"Schneider", 7},  {"Ozturk", 3},
    {"D'Almeida", 3},  {"De La Tour", 2}, {"Lévêque", 6},     {"Étienne", 5},    {"Évrard", 4},
    {"Ibrahim", 3},    {"Zimmermann", 3}, {"Quéré", 3},       {"Le Gall", 9},    {"Le Goff", 8},
    {"Le Roux", 7},    {"Le Bihan", 4},   {"Hamon", 6},       {"Jacob", 6},      {"Vasseur", 5},
    {"Xavier", 2},     {"Ung", 2},        {"Wagner", 4},      {"Yvon", 2},       {"Zidane", 2}};

// Given names, weighted roughly as the working population of France bears them (born from the
// 1950s to the 2000s), then a tail of rarer and foreign ones.
const Pondere kPrenomsH[] = {
    {"Jean", 160},       {"Michel", 120},       {"Philippe", 100},   {"Alain", 80},
    {"Nicolas", 95},     {"Christophe", 90},    {"Pierre", 90},      {"Patrick", 80},
    {"Stéphane", 75},    {"Laurent", 75},       {"David", 70},       {"Frédéric", 65},
    {"Julien", 65},      {"Sébastien", 65},     {"Thomas", 60},      {"Olivier", 60},
    {"Éric", 55},        {"François", 55},      {"Vincent", 45},     {"Jérôme", 45},
    {"Antoine", 40},     {"Alexandre", 40},     {"Guillaume", 40},   {"Maxime", 35},
    {"Romain", 35},      {"Mathieu", 35},       {"Jean-Pierre", 40}, {"Jean-Luc", 25},
    {"Jean-Claude", 25}, {"Jean-François", 20}, {"Bruno", 30},       {"Yannick", 20},
    {"Cédric", 25},      {"Florian", 20},       {"Kévin", 25},       {"Benoît", 20},
    {"Damien", 20},      {"Arnaud", 20},        {"Hugo", 20},        {"Lucas", 20},
    {"Théo", 12},        {"Raphaël", 10},       {"Gaël", 8},         {"Mohamed", 25},
    {"Karim", 10},       {"Mehdi", 8},          {"Rachid", 8},       {"Yacine", 5},
    {"Loïc", 12},        {"Gérard", 20},        {"Daniel", 30},      {"Bernard", 25},
    {"Christian", 30},   {"Didier", 20},        {"Thierry", 30},     {"Pascal", 30},
    {"Hervé", 15},       {"Fabrice", 15},       {"Franck", 15},      {"Xavier", 15},
    {"Grégory", 12},     {"Benjamin", 15},      {"Adrien", 12},      {"Clément", 12},
    {"Quentin", 12},     {"Baptiste", 10},      {"Anthony", 15},     {"Jonathan", 10},
    {"Joël", 8},         {"Noël", 5},           {"Gilles", 15},      {"Serge", 12},
    {"Denis", 12},       {"Yves", 12},          {"Rémi", 8},         {"Aurélien", 10},
    {"Hans", 3},         {"Jürgen", 2},         {"Hans-Jürgen", 1},  {"Klaus", 2},
    {"João", 3},         {"José", 5},           {"António", 2},      {"Giuseppe", 2},
    {"Marco", 3},        {"Mehmet", 3},         {"Ahmed", 5},        {"Youssef", 4},
    {"Mamadou", 4},      {"Moussa", 3},         {"Minh", 2},         {"Wei", 2},
    {"Piotr", 2},        {"James", 2},          {"Seán", 1},         {"Søren", 1}};
// Kept apart from the men's table so that the sex can be drawn first and the name follow from it.
// The two tables have different totals, which does not matter, since each draw uses the total of
// its own table.
const Pondere kPrenomsF[] = {
    {"Marie", 130},      {"Nathalie", 100}, {"Isabelle", 95},    {"Sylvie", 85},
    {"Catherine", 80},   {"Sophie", 75},    {"Sandrine", 75},    {"Valérie", 70},
    {"Christine", 70},   {"Céline", 65},    {"Aurélie", 55},     {"Émilie", 50},
    {"Julie", 55},       {"Camille", 40},   {"Laura", 35},       {"Léa", 25},
    {"Manon", 25},       {"Chloé", 20},     {"Inès", 12},        {"Sarah", 25},
    {"Fatima", 15},      {"Hélène", 35},    {"Anne-Sophie", 15}, {"Marie-Claire", 10},
    {"Marie-Hélène", 8}, {"Anne", 50},      {"Noémie", 10},      {"Claire", 30},
    {"Audrey", 30},      {"Stéphanie", 55}, {"Caroline", 35},    {"Virginie", 40},
    {"Élodie", 30},      {"Pauline", 25},   {"Marion", 25},      {"Charlotte", 20},
    {"Lucie", 20},       {"Amandine", 20},  {"Mélanie", 30},     {"Karine", 30},
    {"Nadia", 12},       {"Agnès", 15},     {"Béatrice", 20},    {"Océane", 8},
    {"Anaïs", 12},       {"Martine", 40},   {"Monique", 25},     {"Françoise", 40},
    {"Dominique", 20},   {"Brigitte", 25},  {"Corinne", 30},     {"Patricia", 30},
    {"Véronique", 35},   {"Laurence", 35},  {"Florence", 30},    {"Delphine", 30},
    {"Emmanuelle", 15},  {"Gaëlle", 10},    {"Solène", 6},       {"Maëlle", 5},
    {"Zoé", 6},          {"Justine", 12},   {"Mathilde", 12},    {"Margaux", 8},
    {"Myriam", 10},      {"Samira", 6},     {"Leïla", 6},        {"Aïcha", 5},
    {"Heike", 1},        {"Ursula", 2},     {"Birgit", 2},       {"Jutta", 1},
    {"Maria", 6},        {"Ana", 3},        {"Conceição", 1},    {"Giulia", 2},
    {"Ayşe", 2},         {"Aminata", 3},    {"Fatou", 3},        {"Thi", 2},
    {"Agnieszka", 1},    {"Siobhán", 1},    {"Ingrid", 2},       {"Chiara", 2}};

// The surnames past the most frequent ones: built from the pieces French names are made of,
// and names of the families that came from abroad, each rank a name of its own.
const char *const kDebutsNom[] = {
    "Bou",   "Cha",    "Fou",   "Gi",   "Le",   "Ma",    "Pe",    "Ro",    "Ga",    "Ri",
    "Mo",    "Ber",    "Dur",   "Lam",  "Mar",  "Rou",   "Ver",   "Vil",   "Bel",   "Cor",
    "Fer",   "Gau",    "Gue",   "Lan",  "Pel",  "Que",   "Sau",   "Tes",   "Bar",   "Bla",
    "Bro",   "Cle",    "Dro",   "Fla",  "Gra",  "Pra",   "Tre",   "Bé",    "Fré",   "Gé",
    "Mé",    "Ré",     "Thé",   "Ché",  "Beau", "Bon",   "Clau",  "Dau",   "Fau",   "Hu",
    "Jo",    "La",     "Mi",    "No",   "Pa",   "Sa",    "Ta",    "Va",    "Vau",   "Char",
    "Chau",  "Cou",    "Dé",    "Es",   "Gou",  "Jac",   "Lé",    "Mas",   "Mon",   "Pou",
    "Ray",   "Sé",     "Tou",   "Bes",  "Bri",  "Cas",   "Dan",   "Ech",   "Fro",   "Gil",
    "Hé",    "Jou",    "Ker",   "Lou",  "Mau",  "Ner",   "Oli",   "Pic",   "Quin",  "Riv",
    "Sal",   "Tis",    "Ur",    "Vé",   "Bau",  "Ca",    "Dou",   "Fa",    "Gui",   "Ja",
    "Lau",   "Me",     "Ni",    "Pi",   "Rei",  "Si",    "Teu",   "Vi",    "Aub",   "Bai",
    "Chè",   "Do",     "Fé",    "Gro",  "Hou",  "Le Ba", "Le Bo", "Le Co", "Le Gu", "Le Me",
    "Du Pa", "Des Ro", "Lacha", "Laba", "Dela", "Demar", "Dupu",  "Dumou", "Mont",  "Saint"};
// The length and the order of this table, like those of the beginnings and endings, are part of
// the arithmetic in nomDuRang. Adding, removing or moving a piece gives other names to ranks
// already in use, and so changes the people of the whole base.
const char *const kMilieuxNom[] = {"",   "",   "",   "",   "",   "ch", "r",  "l",  "n",
                                   "ss", "tt", "ll", "rr", "nd", "rt", "rn", "li", "ri",
                                   "ra", "la", "ni", "na", "mi", "vi", "ge", "de", "te",
                                   "ve", "bo", "gn", "qu", "mb", "rd", "st", "br", "cr"};
// The endings are picked by what is left after the beginning and the middle have been chosen. The
// double names use only the first 29 of them for their second half, so the table must not become
// shorter than that.
const char *const kFinsNom[] = {
    "ard",  "ier",  "et",   "on",  "ot",  "in",   "eau",   "ault", "and", "aud",  "elle",
    "ière", "ey",   "oux",  "at",  "ais", "ois",  "ant",   "ent",  "ond", "ain",  "ille",
    "ette", "eux",  "aux",  "é",   "ès",  "ié",   "ane",   "ine",  "one", "y",    "ie",
    "ade",  "oche", "ache", "ère", "if",  "ic",   "ec",    "ou",   "oy",  "ay",   "ez",
    "as",   "aut",  "ac",   "ieu", "iot", "elet", "onnet", "ouin", "eix", "ergue"};
// Both the plain foreign names and the hyphenated ones are taken from here. Its length also
// decides which scattered ranks give a hyphenated name, so a new entry changes more than the names
// beside it.
const char *const kNomsEtrangers[] = {
    "Schmidt",   "Weiß",         "Müller",      "Köhler",    "Schröder", "Groß",
    "Jäger",     "Krüger",       "Hoffmann",    "Böhm",      "Schäfer",  "Fuß",
    "Gonçalves", "Fernandes",    "Rodrigues",   "Pereira",   "Martins",  "Sánchez",
    "Jiménez",   "Muñoz",        "Gómez",       "Conceição", "Russo",    "Esposito",
    "Romano",    "Colombo",      "Ricci",       "Marino",    "De Luca",  "Benali",
    "Bouzid",    "El Amrani",    "Ben Youssef", "Belkacem",  "Boukhari", "Aït Ahmed",
    "Kowalski",  "Nowak",        "Wiśniewski",  "Tran",      "Pham",     "Hoang",
    "Vu",        "Yılmaz",       "Çelik",       "Şahin",     "Öztürk",   "Diop",
    "Ndiaye",    "Camara",       "Koné",        "Ouédraogo", "Smith",    "O'Brien",
    "McDonald",  "Van der Berg", "De Vries",    "Janssens",  "Peeters",  "Andersson",
    "Nielsen",   "Papadopoulos", "Horváth",     "Novák",     "Ivanov",   "Dąbrowski"};

// A surname of the tail from its rank: the same rank always gives the same name.
QString nomDuRang(quint32 rang) {
  // The ranks scattered over the pieces, so that neighbours do not share their start.
  const quint64 x = (quint64(rang) * 2654435761u) % 4294967291u;
  // One scattered value in 50 gives a foreign name. The product above is computed in 64 bits
  // because it soon passes the range of 32 bits. Rank 0 stays 0 after scattering, passes this test
  // and gives the first entry, "Schmidt".
  if (x % 50 == 0) {
    // A family from abroad: fewer names, each borne more often.
    QString n = QString::fromUtf8(kNomsEtrangers[(x / 50) % std::size(kNomsEtrangers)]);
    // One group in 40 gets a second name after a hyphen. For x = 3350, x / 50 is 67, which selects
    // entry 1, "Weiß"; 67 / 66 is 1, so the variant applies, and 3350 % 66 = 50 adds "Koné".
    const quint64 variante = (x / 50 / std::size(kNomsEtrangers)) % 40;
    if (variante == 1)
      n += QStringLiteral("-") + QString::fromUtf8(kNomsEtrangers[x % std::size(kNomsEtrangers)]);
    return n;
  }
  // The number is read like one with mixed bases: the remainder by 130 picks the beginning, the
  // quotient by 36 the middle, then by 54 the ending, and the rest the form of the name. Rank 2
  // scatters to 1013904231, which gives pieces 41, 7 and 52, "Ré", "l" and "eix", and form 3. The
  // final name is "Réleix-clauois".
  const QString debut = QString::fromUtf8(kDebutsNom[x % std::size(kDebutsNom)]);
  const QString milieu =
      QString::fromUtf8(kMilieuxNom[(x / std::size(kDebutsNom)) % std::size(kMilieuxNom)]);
  const quint64 reste = x / std::size(kDebutsNom) / std::size(kMilieuxNom);
  QString n = debut + milieu + QString::fromUtf8(kFinsNom[reste % std::size(kFinsNom)]);
  // Four forms in 24 change the name; the other twenty leave it as built from its pieces.
  switch ((reste / std::size(kFinsNom)) % 24) {
    case 0:
      n = QStringLiteral("Le ") + n;
      break;
    case 1:
      n = QStringLiteral("Du ") + n;
      break;
    case 2:
      // The particle is elided before a vowel. The test looks at the first letter of the built
      // name, which is a capital, so capitals are all the list has to hold.
      n = (QStringLiteral("AEIOUÉ").contains(n.at(0)) ? QStringLiteral("D'")
                                                      : QStringLiteral("De ")) +
          n;
      break;
    case 3:
      // The second half is built from the first 50 beginnings and the first 29 endings, using the
      // same remainder as the ending of the first half, so no further draw is needed. Both numbers
      // must stay within their tables. For rank 2 the remainder 216646 gives places 46 and 16,
      // "clau" and "ois".
      n += QLatin1Char('-') + QString::fromUtf8(kDebutsNom[reste % 50]).toLower() +
           QString::fromUtf8(kFinsNom[reste % 29]);
      break;
    default:
      break;
  }
  return n;
}

// The most frequent surnames (kNoms) carry this share of the population, in thousandths: the
// rest is the long tail.
constexpr int kHabitantsMilliers = 67000;

// Chooses between the frequent names and the long tail. The weights of kNoms are in thousands of
// people, so their sum is compared with a draw out of the whole population: about 4500 of 67000,
// or nearly 7 percent of the draws, go to kNoms. The sum is computed once, at the first call.
QString tirerNom(Hasard &h) {
  static const int tete = [] {
    int t = 0;
    for (const Pondere &p : kNoms) t += p.poids;
    return t;
  }();
  if (int(h.sous(quint32(kHabitantsMilliers))) < tete) return u8(tirerPondere(h, kNoms));
  // The tail: rank r borne about as often as 1 / (r + r0), over some hundred thousand names;
  // its most frequent names come just below the least frequent of kNoms.
  constexpr double r0 = 1500, n = 400000;
  // Turns an even draw from 0 to 1 into a rank that favours the small ones. A draw of 0 gives rank
  // 0, 0.5 gives about 23000 and values near 1 approach 400000, so half of the tail draws share
  // fewer than 6 percent of its ranks. A larger r0 would flatten the curve at its start.
  const double r = std::pow((n + r0) / r0, h.reel()) * r0 - r0;
  return nomDuRang(quint32(r));
}

// --- places ------------------------------------------------------------------------------

struct Departement {
  // Kept as text because of the leading zero of codes such as "01" and the letter in "2A" and
  // "2B". Both TirerLieu and indicatifDe use it in this form.
  const char *code;
  int population;      // tens of thousands
  int firmes;          // extra weight of a business centre
  const char *villes;  // "Ville:CP;Ville:CP"
};

// A town with several postcodes is listed once for each, which also makes it more likely to be
// drawn within its department. An entry must have the town, a colon and the postcode, because
// TirerLieu reads both parts without checking. The first row is also the fallback of the scan.
const Departement kDepartements[] = {
    {"01", 66, 0, "Bourg-en-Bresse:01000;Oyonnax:01100;Ambérieu-en-Bugey:01500"},
    {"02", 53, 0, "Laon:02000;Saint-Quentin:02100;Soissons:02200"},
    {"03", 33, 0, "Moulins:03000;Montluçon:03100;Vichy:03200"},
    {"04", 16, 0, "Digne-les-Bains:04000;Manosque:04100"},
    {"05", 14, 0, "Gap:05000;Briançon:05100"},
    {"06", 110, 30, "Nice:06000;Nice:06200;Cannes:06400;Antibes:06600;Sophia Antipolis:06560"},
    {"07", 33, 0, "Privas:07000;Annonay:07100;Aubenas:07200"},
    {"08", 27, 0, "Charleville-Mézières:08000;Sedan:08200"},
    {"09", 15, 0, "Foix:09000;Pamiers:09100"},
    {"10", 31, 0, "Troyes:10000;Romilly-sur-Seine:10100"},
    {"11", 38, 0, "Carcassonne:11000;Narbonne:11100"},
    {"12", 28, 0, "Rodez:12000;Millau:12100"},
    {"13", 205, 60,
     "Marseille:13001;Marseille:13002;Marseille:13006;Marseille:13008;Marseille:13013;"
     "Aix-en-Provence:13100;Arles:13200;Aubagne:13400;Vitrolles:13127"},
    {"14", 70, 5, "Caen:14000;Lisieux:14100;Bayeux:14400"},
    {"15", 14, 0, "Aurillac:15000"},
    {"16", 35, 0, "Angoulême:16000;Cognac:16100"},
    {"17", 66, 0, "La Rochelle:17000;Saintes:17100;Rochefort:17300"},
    {"18", 30, 0, "Bourges:18000;Vierzon:18100"},
    {"19", 24, 0, "Tulle:19000;Brive-la-Gaillarde:19100"},
    {"2A", 16, 0, "Ajaccio:20000;Porto-Vecchio:20137"},
    {"2B", 18, 0, "Bastia:20200;Corte:20250"},
    {"21", 53, 5, "Dijon:21000;Beaune:21200"},
    {"22", 60, 0, "Saint-Brieuc:22000;Lannion:22300;Dinan:22100"},
    {"23", 11, 0, "Guéret:23000"},
    {"24", 41, 0, "Périgueux:24000;Bergerac:24100"},
    {"25", 54, 5, "Besançon:25000;Montbéliard:25200;Pontarlier:25300"},
    {"26", 52, 0, "Valence:26000;Montélimar:26200;Romans-sur-Isère:26100"},
    {"27", 60, 0, "Évreux:27000;Vernon:27200;Louviers:27400"},
    {"28", 43, 0, "Chartres:28000;Dreux:28100"},
    {"29", 92, 5, "Quimper:29000;Brest:29200;Morlaix:29600"},
    {"30", 75, 0, "Nîmes:30000;Alès:30100;Bagnols-sur-Cèze:30200"},
    {"31", 140, 50,
     "Toulouse:31000;Toulouse:31100;Toulouse:31200;Toulouse:31300;Toulouse:31400;"
     "Toulouse:31500;Blagnac:31700;Colomiers:31770;Labège:31670"},
    {"32", 19, 0, "Auch:32000;Condom:32100"},
    {"33", 160, 45,
     "Bordeaux:33000;Bordeaux:33100;Bordeaux:33200;Bordeaux:33300;Bordeaux:33800;"
     "Mérignac:33700;Pessac:33600;Libourne:33500"},
    {"34", 117, 25, "Montpellier:34000;Montpellier:34070;Béziers:34500;Sète:34200;Lattes:34970"},
    {"35", 108, 25, "Rennes:35000;Rennes:35200;Rennes:35700;Saint-Malo:35400;Vitré:35500"},
    {"36", 22, 0, "Châteauroux:36000;Issoudun:36100"},
    {"37", 61, 5, "Tours:37000;Tours:37100;Tours:37200;Joué-lès-Tours:37300"},
    {"38", 127, 25, "Grenoble:38000;Grenoble:38100;Vienne:38200;Échirolles:38130;Meylan:38240"},
    {"39", 26, 0, "Lons-le-Saunier:39000;Dole:39100"},
    {"40", 41, 0, "Mont-de-Marsan:40000;Dax:40100"},
    {"41", 33, 0, "Blois:41000;Vendôme:41100"},
    {"42", 76, 5, "Saint-Étienne:42000;Saint-Étienne:42100;Roanne:42300"},
    {"43", 23, 0, "Le Puy-en-Velay:43000"},
    {"44", 145, 40,
     "Nantes:44000;Nantes:44100;Nantes:44200;Nantes:44300;Saint-Nazaire:44600;"
     "Saint-Herblain:44800;Rezé:44400"},
    {"45", 68, 5, "Orléans:45000;Orléans:45100;Montargis:45200"},
    {"46", 17, 0, "Cahors:46000;Figeac:46100"},
    {"47", 33, 0, "Agen:47000;Villeneuve-sur-Lot:47300"},
    {"48", 8, 0, "Mende:48000"},
    {"49", 82, 5, "Angers:49000;Angers:49100;Cholet:49300;Saumur:49400"},
    {"50", 50, 0, "Saint-Lô:50000;Cherbourg-en-Cotentin:50100;Granville:50400"},
    {"51", 57, 5, "Reims:51100;Châlons-en-Champagne:51000;Épernay:51200"},
    {"52", 17, 0, "Chaumont:52000;Saint-Dizier:52100"},
    {"53", 31, 0, "Laval:53000;Mayenne:53100"},
    {"54", 73, 5, "Nancy:54000;Nancy:54100;Vandœuvre-lès-Nancy:54500;Lunéville:54300"},
    {"55", 18, 0, "Bar-le-Duc:55000;Verdun:55100"},
    {"56", 76, 0, "Vannes:56000;Lorient:56100;Pontivy:56300"},
    {"57", 104, 10, "Metz:57000;Metz:57050;Thionville:57100;Forbach:57600"},
    {"58", 20, 0, "Nevers:58000;Cosne-Cours-sur-Loire:58200"},
    {"59", 260, 60,
     "Lille:59000;Lille:59800;Roubaix:59100;Tourcoing:59200;Dunkerque:59140;"
     "Villeneuve-d'Ascq:59650;Valenciennes:59300;Marcq-en-Barœul:59700;Douai:59500"},
    {"60", 83, 0, "Beauvais:60000;Compiègne:60200;Creil:60100"},
    {"61", 28, 0, "Alençon:61000;Flers:61100"},
    {"62", 146, 5, "Arras:62000;Calais:62100;Boulogne-sur-Mer:62200;Lens:62300"},
    {"63", 67, 10, "Clermont-Ferrand:63000;Clermont-Ferrand:63100;Riom:63200"},
    {"64", 69, 5, "Pau:64000;Bayonne:64100;Biarritz:64200"},
    {"65", 23, 0, "Tarbes:65000;Lourdes:65100"},
    {"66", 48, 0, "Perpignan:66000;Perpignan:66100"},
    {"67", 115, 30, "Strasbourg:67000;Strasbourg:67100;Strasbourg:67200;Haguenau:67500"},
    {"68", 77, 5, "Colmar:68000;Mulhouse:68100;Mulhouse:68200"},
    {"69", 190, 80,
     "Lyon:69001;Lyon:69002;Lyon:69003;Lyon:69006;Lyon:69007;Lyon:69009;Villeurbanne:69100;"
     "Vénissieux:69200;Écully:69130;Bron:69500"},
    {"70", 23, 0, "Vesoul:70000;Lure:70200"},
    {"71", 55, 0, "Mâcon:71000;Chalon-sur-Saône:71100;Le Creusot:71200"},
    {"72", 57, 5, "Le Mans:72000;Le Mans:72100;La Flèche:72200"},
    {"73", 44, 0, "Chambéry:73000;Aix-les-Bains:73100;Albertville:73200"},
    {"74", 83, 10, "Annecy:74000;Annemasse:74100;Thonon-les-Bains:74200"},
    {"75", 215, 330,
     "Paris:75001;Paris:75002;Paris:75003;Paris:75008;Paris:75009;Paris:75010;Paris:75011;"
     "Paris:75012;Paris:75013;Paris:75015;Paris:75016;Paris:75017;Paris:75018;Paris:75020;"
     "Paris:75116"},
    {"76", 125, 10, "Rouen:76000;Rouen:76100;Le Havre:76600;Dieppe:76200"},
    {"77", 142, 10, "Melun:77000;Meaux:77100;Chelles:77500;Serris:77700"},
    {"78", 145, 30,
     "Versailles:78000;Saint-Germain-en-Laye:78100;Mantes-la-Jolie:78200;"
     "Poissy:78300;Guyancourt:78280"},
    {"79", 37, 0, "Niort:79000;Bressuire:79300"},
    {"80", 57, 0, "Amiens:80000;Amiens:80080;Abbeville:80100"},
    {"81", 39, 0, "Albi:81000;Castres:81100"},
    {"82", 26, 0, "Montauban:82000"},
    {"83", 108, 5, "Toulon:83000;Toulon:83100;Fréjus:83600;Hyères:83400"},
    {"84", 56, 0, "Avignon:84000;Orange:84100;Carpentras:84200"},
    {"85", 68, 0, "La Roche-sur-Yon:85000;Les Sables-d'Olonne:85100"},
    {"86", 44, 0, "Poitiers:86000;Châtellerault:86100"},
    {"87", 37, 0, "Limoges:87000;Limoges:87100"},
    {"88", 36, 0, "Épinal:88000;Saint-Dié-des-Vosges:88100"},
    {"89", 33, 0, "Auxerre:89000;Sens:89100"},
    {"90", 14, 0, "Belfort:90000"},
    {"91", 130, 30,
     "Évry-Courcouronnes:91000;Massy:91300;Corbeil-Essonnes:91100;"
     "Palaiseau:91120;Les Ulis:91940"},
    {"92", 165, 200,
     "Nanterre:92000;Boulogne-Billancourt:92100;Courbevoie:92400;Levallois-Perret:92300;"
     "Puteaux:92800;Issy-les-Moulineaux:92130;Rueil-Malmaison:92500;Neuilly-sur-Seine:92200"},
    {"93", 165, 40,
     "Bobigny:93000;Saint-Denis:93200;Montreuil:93100;Aubervilliers:93300;"
     "Noisy-le-Grand:93160"},
    {"94", 140, 30, "Créteil:94000;Vitry-sur-Seine:94400;Ivry-sur-Seine:94200;Rungis:94150"},
    {"95", 125, 10, "Cergy:95000;Argenteuil:95100;Sarcelles:95200;Roissy-en-France:95700"},
    {"971", 38, 0, "Pointe-à-Pitre:97110;Basse-Terre:97100;Les Abymes:97139"},
    {"972", 36, 0, "Fort-de-France:97200;Le Lamentin:97232"},
    {"973", 28, 0, "Cayenne:97300;Kourou:97310"},
    {"974", 86, 0, "Saint-Denis:97400;Saint-Pierre:97410;Le Port:97420"},
    {"976", 27, 0, "Mamoudzou:97600"}};

// Small towns of any department: the postcode is the department's and a made-up number.
const char *const kCommunes[] = {
    "Saint-Martin",  "Beaumont",    "Villeneuve",    "Montigny",        "Saint-Aubin",
    "Châteauneuf",   "Fontaine",    "La Chapelle",   "Saint-Julien",    "Bellevue",
    "Saint-Germain", "Le Mesnil",   "Neuville",      "Sainte-Marie",    "Villers",
    "Bourg-Neuf",    "Les Essarts", "Saint-Jean",    "Mont-Saint-Éloi", "Val-d'Oise",
    "Plessis",       "La Garenne",  "Saint-Laurent", "Champagne",       "Roche-la-Molière"};

// The same layout as the departments, with a country in place of the code. Postcodes stay text,
// since some of them hold letters, blanks or a hyphen.
struct Etranger {
  const char *pays;
  int poids;
  const char *villes;  // "Ville:CP;..."
};
// These weights only share out the few places that fall abroad; how many do is set in TirerLieu.
// They sum to 101: a draw of 45 leaves 15 after Belgium's 30, which is below 20, so the place is
// in Switzerland.
const Etranger kEtrangers[] = {
    {"Belgique", 30, "Bruxelles:1000;Liège:4000;Namur:5000;Anvers:2000;Charleroi:6000"},
    {"Suisse", 20, "Genève:1201;Lausanne:1003;Zurich:8001;Bâle:4051"},
    {"Luxembourg", 10, "Luxembourg:L-1150;Esch-sur-Alzette:L-4001"},
    {"Allemagne", 8, "Berlin:10115;Munich:80331;Sarrebruck:66111"},
    {"Espagne", 6, "Barcelone:08001;Madrid:28001"},
    {"Royaume-Uni", 6, "Londres:W1D 3QF;Manchester:M1 1AE"},
    {"Canada", 6, "Montréal:H2X 1Y4;Québec:G1R 4S9"},
    {"Italie", 5, "Milan:20121;Turin:10121"},
    {"Maroc", 5, "Casablanca:20000;Rabat:10000"},
    {"Tunisie", 3, "Tunis:1000"},
    {"Sénégal", 2, "Dakar:10200"}};

struct VillesCache {
  QList<QStringList> villes, cps;
};

// Cuts a list of towns at the semicolons, leaving the pairs of town and postcode whole; the caller
// splits the chosen one at its colon.
QStringList paires(const char *texte) {
  return QString::fromUtf8(texte).split(u';');
}

// Maps a department to the first two digits of its landline numbers. The table is built once, at
// the first call, and lists the zones 01 to 04 only.
QString indicatifDe(const QString &dep) {
  static const QHash<QString, QString> regions = [] {
    QHash<QString, QString> r;
    for (const char *d : {"75", "77", "78", "91", "92", "93", "94", "95"})
      r.insert(QString::fromLatin1(d), QStringLiteral("01"));
    for (const char *d : {"14", "18", "22", "27", "28", "29", "35", "36", "37", "41",  "44",
                          "45", "49", "50", "53", "56", "61", "72", "76", "85", "974", "976"})
      r.insert(QString::fromLatin1(d), QStringLiteral("02"));
    for (const char *d : {"02", "08", "10", "21", "25", "39", "51", "52", "54", "55", "57", "58",
                          "59", "60", "62", "67", "68", "70", "71", "80", "88", "89", "90"})
      r.insert(QString::fromLatin1(d), QStringLiteral("03"));
    for (const char *d :
         {"01", "03", "04", "05", "06", "07", "11", "13", "15", "2A", "2B", "26", "30",
          "34", "38", "42", "43", "48", "63", "66", "69", "73", "74", "83", "84"})
      r.insert(QString::fromLatin1(d), QStringLiteral("04"));
    return r;
  }();
  // Any department not listed falls into zone 05, so a code forgotten above would give 05 without
  // an error. That is how "31", "33" and "971" get theirs.
  return regions.value(dep, QStringLiteral("05"));
}

}  // namespace

QString TirerPrenom(Hasard &h, bool femme) {
  return u8(femme ? tirerPondere(h, kPrenomsF) : tirerPondere(h, kPrenomsH));
}

// The public entry to the surname draw, which sits in the unnamed namespace under a name that
// differs only in its first letter.
QString TirerNom(Hasard &h) {
  return tirerNom(h);
}

// The sex is drawn first because it selects the table of given names, and it is kept in the record
// so that it agrees with the name.
Personne TirerPersonne(Hasard &h) {
  Personne p;
  p.femme = h.chance(0.5);
  p.prenom = TirerPrenom(h, p.femme);
  p.nom = tirerNom(h);
  // Two people in a hundred get a second surname after a hyphen. Both halves are complete draws,
  // so either can itself be a compound or foreign name. The capitals are applied afterwards, to
  // the joined name, so the two halves are never written differently.
  if (h.chance(0.02)) p.nom += QLatin1Char('-') + tirerNom(h);
  // Most bases hold surnames in capitals; some were typed as they come.
  if (h.chance(0.7)) p.nom = p.nom.toUpper();
  return p;
}

// Draws where a person or a company is. The flag changes the odds in two ways: companies are
// abroad a little more often, and within France the departments with business centres weigh more.
// A French place gets its department and area code as well as its town and postcode.
Lieu TirerLieu(Hasard &h, bool societe) {
  Lieu l;
  // A foreign place returns early, without a department or an area code being set and without the
  // typing habits applied to French places further down. Telephone then has to cope with an empty
  // area code.
  if (h.chance(societe ? 0.035 : 0.02)) {
    int total = 0;
    for (const Etranger &e : kEtrangers) total += e.poids;
    int x = int(h.sous(quint32(total)));
    // Starts on the first row so that the pointer is valid even if the scan below matched nothing.
    const Etranger *e = &kEtrangers[0];
    for (const Etranger &c : kEtrangers) {
      if (x < c.poids) {
        e = &c;
        break;
      }
      x -= c.poids;
    }
    const QStringList v = paires(e->villes);
    const QStringList vc = v.at(int(h.sous(quint32(v.size())))).split(u':');
    l.ville = vc.at(0);
    l.cp = vc.at(1);
    l.pays = u8(e->pays);
    if (h.chance(0.2)) l.pays = l.pays.toUpper();
    return l;
  }
  int total = 0;
  // For companies the extra weight is added to the population: Paris counts 215 for a person and
  // 215 + 330 = 545 for a company.
  for (const Departement &d : kDepartements) total += d.population + (societe ? d.firmes : 0);
  int x = int(h.sous(quint32(total)));
  const Departement *d = &kDepartements[0];
  for (const Departement &c : kDepartements) {
    // This has to be the same weight as in the total above. If the two sums differed, some draws
    // would run past the end and pile up on the first department.
    const int p = c.population + (societe ? c.firmes : 0);
    if (x < p) {
      d = &c;
      break;
    }
    x -= p;
  }
  // The code is plain ASCII, so Latin-1 decoding is enough here, unlike the town names, which are
  // read as UTF-8.
  l.departement = QString::fromLatin1(d->code);
  l.indicatif = indicatifDe(l.departement);
  // Nearly three places in four are listed towns with their own postcode. The others take a
  // generic name and a postcode built from the department below.
  if (h.chance(0.72)) {
    const QStringList v = paires(d->villes);
    const QStringList vc = v.at(int(h.sous(quint32(v.size())))).split(u':');
    l.ville = vc.at(0);
    l.cp = vc.at(1);
  } else {
    // A smaller town of the department.
    l.ville = parmi(h, kCommunes);
    // Postcodes in Corsica begin with 20 in both departments, so "2A" and "2B" are replaced; the
    // test for a letter in second place leaves "21" to "29" alone.
    const QString prefixe = l.departement.startsWith(u'2') && !l.departement.at(1).isDigit()
                                ? QStringLiteral("20")
                                : l.departement;
    // A postcode has five digits, so a code such as "38" needs three more and an overseas one such
    // as "974" needs two.
    const int chiffres = 5 - int(prefixe.size());
    // Three digits run from 100 to 990 and two from 00 to 90, both in steps of ten. In department
    // 38 a draw of 24 gives 340 and the postcode 38340.
    const int n = chiffres == 3 ? 100 + 10 * int(h.sous(90u)) : 10 * int(h.sous(10u));
    // The zeros in front keep the length at five: department 974 with a draw of 0 becomes 97400,
    // not 9740.
    l.cp = prefixe + QStringLiteral("%1").arg(n, chiffres, 10, QLatin1Char('0'));
  }
  const double p = h.reel();
  // The country is left null for 70 percent of the French places, written normally for 25 percent
  // and in capitals for 5 percent, so a reader of the base has to treat the three alike.
  l.pays = p < 0.70 ? QString() : p < 0.95 ? QStringLiteral("France") : QStringLiteral("FRANCE");
  // What users type: towns in capitals, a postcode with a blank, some left empty.
  if (h.chance(0.3)) l.ville = l.ville.toUpper();
  // One draw decides both faults, so a postcode is either removed (1.5 percent) or split by a
  // blank (0.5 percent, "38 340"). The department and the area code were set before and stay
  // correct in both cases.
  const double q = h.reel();
  if (q < 0.015)
    l.cp.clear();
  else if (q < 0.02)
    l.cp = l.cp.left(2) + QLatin1Char(' ') + l.cp.mid(2);
  return l;
}

QString TirerAdresse(Hasard &h) {
  // "rue" stands at both ends of the list and so takes two of its ten places.
  static const char *const voies[] = {"rue",    "avenue",  "boulevard", "place", "allée",
                                      "chemin", "impasse", "quai",      "route", "rue"};
  static const char *const noms[] = {
      "de la République", "Victor Hugo",    "Jean Jaurès",   "du Général de Gaulle",
      "de la Gare",       "Pasteur",        "Gambetta",      "de Paris",
      "des Lilas",        "du Commerce",    "de l'Église",   "Nationale",
      "Émile Zola",       "Jules Ferry",    "du Moulin",     "des Écoles",
      "de la Liberté",    "Foch",           "Carnot",        "des Artisans",
      "de l'Industrie",   "Saint-Honoré",   "du Faubourg",   "des Champs",
      "de Verdun",        "Anatole France", "Louis Blériot", "de la Paix"};
  QString a = QString::number(h.entre(1, 180));
  // The second chance is drawn only when the first succeeds, so about 4 percent of the numbers get
  // each of the two suffixes.
  if (h.chance(0.08)) a += h.chance(0.5) ? QStringLiteral(" bis") : QStringLiteral(" ter");
  // One draw per statement: the order of the operands of one expression is the compiler's.
  const QString voie = parmi(h, voies);
  a += QLatin1Char(' ') + voie + QLatin1Char(' ') + parmi(h, noms);
  // One address in ten gets a business park in front. Its town is drawn by itself and need not be
  // the town of the place the address goes with.
  if (h.chance(0.1)) a = QStringLiteral("ZA ") + parmi(h, kCommunes) + QStringLiteral(", ") + a;
  return a.left(60);
}

// Builds a ten-digit French number from a two-digit prefix and four pairs. An empty prefix, as
// left by TirerLieu for a place abroad, is replaced by 01.
QString Telephone(Hasard &h, const QString &indicatif) {
  QString t = indicatif.isEmpty() ? QStringLiteral("01") : indicatif;
  // Pairs below ten are padded, so a draw of 7 is written "07" and the number keeps its length.
  for (int i = 0; i < 4; ++i) t += QStringLiteral(" %1").arg(h.sous(100u), 2, 10, QLatin1Char('0'));
  // A quarter of the numbers lose their blanks, so the base holds both "01 07 32 95 10" and
  // "0107329510".
  if (h.chance(0.25)) t.remove(u' ');
  return t;
}

// A mobile number has the same shape as a landline and differs only in its prefix, 06 more often
// than 07, so Telephone does the rest, including the numbers without blanks.
QString Mobile(Hasard &h) {
  return Telephone(h, h.chance(0.7) ? QStringLiteral("06") : QStringLiteral("07"));
}

QString SansAccents(const QString &s) {
  // The decomposed form splits an accented letter into its base letter and a combining mark: "é"
  // becomes "e" and an accent. Dropping the marks then leaves the plain letter.
  QString d = s.normalized(QString::NormalizationForm_D);
  QString r;
  r.reserve(d.size());
  for (const QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  // The ligature has no decomposition, so the step above leaves it whole and it has to be replaced
  // by hand. Letters such as "ø" or "ß" have none either and pass through unchanged.
  r.replace(QStringLiteral("œ"), QStringLiteral("oe"));
  r.replace(QStringLiteral("Œ"), QStringLiteral("OE"));
  return r;
}

// Reduces a text to at most 30 small letters and digits, fit for a domain name: "Hôtel N'Diaye"
// becomes "hotelndiaye". The accents go first, otherwise "ô" would be dropped instead of becoming
// "o", and the lower case comes before the filter, which knows no capitals. A letter that
// SansAccents can't reduce disappears, so "Søren" gives "sren", and the result can be empty.
QString Slug(const QString &s) {
  QString r;
  for (const QChar c : SansAccents(s).toLower())
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) r += c;
  return r.left(30);
}

// --- companies -----------------------------------------------------------------------------

NomSociete TirerSociete(Hasard &h) {
  // "Transports" is in the list twice and so weighs double among the trades.
  static const char *const metiers[] = {
      "Boulangerie", "Garage",      "Transports", "Plomberie",  "Menuiserie",  "Imprimerie",
      "Pharmacie",   "Cabinet",     "Agence",     "Atelier",    "Laboratoire", "Clinique",
      "Hôtel",       "Restaurant",  "Brasserie",  "Librairie",  "Électricité", "Maçonnerie",
      "Charpente",   "Carrosserie", "Optique",    "Fromagerie", "Transports",  "Établissements",
      "Ets",         "Pépinières",  "Ambulances", "Taxis",      "Nettoyage",   "Déménagements"};
  static const char *const prefixes[] = {
      "Alpha",    "Azur",     "Nova",      "Atlantique", "Horizon", "Delta",  "Omega",   "Astra",
      "Axe",      "Cap",      "Phare",     "Quartz",     "Rhône",   "Loire",  "Alpes",   "Océan",
      "Provence", "Bretagne", "Normandie", "Euro",       "Inter",   "Multi",  "Tech",    "Pro",
      "Ouest",    "Sud",      "Nord",      "Est",        "Centre",  "Vallée", "Lumière", "Zénith",
      "Hélios",   "Orion",    "Vega",      "Kappa",      "Iris",    "Jade",   "Wave",    "Yuzu"};
  static const char *const activites[] = {
      "Informatique",    "Conseil",      "Services",     "Industrie",     "Logistique",
      "Bâtiment",        "Immobilier",   "Distribution", "Communication", "Ingénierie",
      "Systèmes",        "Solutions",    "Énergies",     "Environnement", "Finance",
      "Assurances",      "Formation",    "Mécanique",    "Électronique",  "Automatismes",
      "Travaux Publics", "Sécurité",     "Nettoyage",    "Santé",         "Digital",
      "Consulting",      "Technologies", "Emballages",   "Médical",       "Développement"};
  static const char *const formes[] = {"& Fils", "et Associés", "Frères", "& Cie", "Père et Fils"};
  // These openings bring their own blank at the end, since they are joined directly to the place
  // that follows.
  static const char *const articles[] = {
      "Le Fournil de ", "La Maison du ",   "Les Ateliers de ", "L'Atelier ",      "Le Comptoir de ",
      "La Table de ",   "Les Jardins de ", "Le Relais de ",    "La Fabrique de ", "Les Caves de "};
  static const char *const lieux[] = {"Paris",   "Lyon",     "la Gare",   "Provence",  "l'Ouest",
                                      "Savoie",  "Bretagne", "la Vallée", "Normandie", "l'Étang",
                                      "Flandre", "Touraine", "Gascogne",  "Bourgogne", "la Côte"};
  NomSociete s;
  QString raison;
  // A single draw selects the pattern of the name. The limits are cumulative: 30 percent trade and
  // surname, 28 prefix and activity, 10 initials, 10 group and surname, 8 surname and family form,
  // 7 article and place, 4 activity and place, and 3 unusual names.
  const double p = h.reel();
  // Companies get their surnames from the same draw as people, without the capitals that
  // TirerPersonne may apply; capitals for the whole company name are decided at the end.
  const auto nom = [&h] { return tirerNom(h); };
  // Each draw in its own statement (the operands of one expression come in any order).
  const auto suite = [&raison](const QString &mot) { raison += QLatin1Char(' ') + mot; };
  // The branches follow one scheme: the first word is assigned to the name, then suite adds the
  // others with a blank in front. The assignment has to come first, as suite only appends.
  if (p < 0.30) {
    raison = parmi(h, metiers);
    suite(nom());
  } else if (p < 0.58) {
    raison = parmi(h, prefixes);
    suite(parmi(h, activites));
  } else if (p < 0.68) {
    // Initials: three or four capitals, maybe followed by the trade.
    QString sigle;
    const int n = h.entre(2, 4);
    for (int i = 0; i < n; ++i) sigle += QChar(u'A' + int(h.sous(26u)));
    raison = sigle;
    if (h.chance(0.6)) suite(parmi(h, activites));
  } else if (p < 0.78) {
    static const char *const groupes[] = {"Groupe", "Société",   "Cabinet",
                                          "SCI",    "Compagnie", "Institut"};
    raison = parmi(h, groupes);
    suite(nom());
    if (h.chance(0.4)) suite(parmi(h, activites));
  } else if (p < 0.86) {
    raison = nom();
    suite(parmi(h, formes));
  } else if (p < 0.93) {
    raison = parmi(h, articles);
    // Joined without suite, which would put a second blank after the one that ends the opening.
    raison += parmi(h, lieux);
  } else if (p < 0.97) {
    raison = parmi(h, activites);
    suite(parmi(h, lieux));
  } else {
    // Names that start oddly: digits, a lower case letter, a sign.
    static const char *const bizarres[] = {"3D Impression", "2CV Services", "123 Location",
                                           "e-Commerce",    "iConseil",     "@telier Web",
                                           "4x4 Évasion",   "Œnologie",     "écoConstruction"};
    raison = parmi(h, bizarres);
    if (h.chance(0.6)) suite(parmi(h, lieux));
  }
  // Taken from the complete name, before it is cut to 50 characters. "Garage Lefèvre" gives
  // "garagelefevre", and since Slug writes small letters, the capitals applied below would not
  // change it.
  s.domaine = Slug(raison);
  // Covers a name in which Slug finds nothing to keep, so a company never has an empty domain.
  if (s.domaine.isEmpty()) s.domaine = QStringLiteral("entreprise");
  // A quarter of the bases hold their names in capitals.
  if (h.chance(0.25)) raison = raison.toUpper();
  s.raison = raison.left(50);
  return s;
}

QString TirerStatutJuridique(Hasard &h) {
  static const Pondere t[] = {{"SARL", 30}, {"SAS", 30}, {"SA", 10}, {"EURL", 8}, {"SASU", 8},
                              {"SCI", 3},   {"EI", 4},   {"SNC", 2}, {"", 5}};
  return u8(tirerPondere(h, t));
}

// The weights sum to 1000, so a row can be read as a share per thousand; keep that sum when
// changing one, as nothing checks it. The last row has no text and gives a null category to 40
// companies in 1000. "prospects" and "CLIENTS" repeat two other rows in a different case, so the
// base holds groups that only a comparison ignoring case will merge.
QString TirerCategorie(Hasard &h) {
  // Per thousand companies: "Prospects" holds about half of the base.
  static const Pondere t[] = {{"Prospects", 480},
                              {"Clients", 140},
                              {"Anciens clients", 35},
                              {"Fournisseurs", 55},
                              {"Partenaires", 40},
                              {"Prospects chauds", 30},
                              {"Prospects froids", 25},
                              {"Concurrents", 15},
                              {"Presse", 10},
                              {"Écoles", 20},
                              {"Administrations", 15},
                              {"Associations", 15},
                              {"Cabinets de recrutement", 10},
                              {"Sous-traitants", 20},
                              {"Clients privés", 10},
                              {"Contacts PRIVES", 8},
                              {"Corbeille Trash", 12},
                              {"Investisseurs", 3},
                              {"prospects", 4},
                              {"CLIENTS", 3},
                              {"", 10},
                              {nullptr, 40}};
  return u8(tirerPondere(h, t));
}

// The weights sum to 120, so "Gérant" with 12 comes to one contact in ten. The function is drawn
// without the person's sex, so the masculine and feminine forms do not follow it.
QString TirerFonctionContact(Hasard &h) {
  static const Pondere t[] = {{"Gérant", 12},
                              {"Directeur général", 8},
                              {"Directrice générale", 3},
                              {"PDG", 4},
                              {"Directeur commercial", 8},
                              {"Responsable des achats", 6},
                              {"Responsable RH", 6},
                              {"Chargée de recrutement", 5},
                              {"DRH", 4},
                              {"Assistante de direction", 7},
                              {"Comptable", 5},
                              {"DAF", 3},
                              {"Directeur technique", 4},
                              {"Responsable informatique", 4},
                              {"DSI", 2},
                              {"Chef de projet", 4},
                              {"Responsable logistique", 3},
                              {"Responsable marketing", 3},
                              {"Secrétaire", 4},
                              {"Commercial", 5},
                              {"", 20}};
  return u8(tirerPondere(h, t));
}

// Independent of the function drawn by TirerFonctionContact, so the two can disagree: an
// accountant may be found in the logistics department.
QString TirerService(Hasard &h) {
  static const Pondere t[] = {{"Direction", 10},   {"Commercial", 10},
                              {"Achats", 6},       {"Ressources humaines", 8},
                              {"Comptabilité", 6}, {"Informatique", 5},
                              {"Technique", 5},    {"Logistique", 4},
                              {"Marketing", 3},    {"", 60}};
  return u8(tirerPondere(h, t));
}

// --- events ------------------------------------------------------------------------------

QString TexteDate(const QDate &jour) {
  // Day and month are padded to two digits, so 3 May 2024 is written "03/05/2024". The capitals in
  // the month matter, as small letters would stand for minutes.
  return jour.toString(QStringLiteral("dd/MM/yyyy"));
}

// Puts the date through TexteDate, so the mark on a finished task has the same date format as the
// heading of an event.
QString MarqueFait(const QDate &jour, const QString &utilisateur) {
  return QStringLiteral("Tâche exécutée le ") + TexteDate(jour) + QStringLiteral(" par ") +
         utilisateur;
}

// Chooses among four families of texts by the two flags: tasks and past events, each for a
// candidate or for another contact. The contact and the e-mail address are inserted as given, so
// an empty one leaves a gap in the sentence. The date is used for the heading and for the year in
// quote and invoice numbers.
TexteEvenement TirerEvenement(Hasard &h, const QString &contact, const QString &email,
                              const QDate &jour, bool candidat, bool tache) {
  // The entries carry their article because they are placed after words such as "pour" or a colon.
  static const char *const objets[] = {"le devis",
                                       "la proposition commerciale",
                                       "le renouvellement du contrat",
                                       "la facture en retard",
                                       "la démonstration",
                                       "le nouveau catalogue",
                                       "le planning",
                                       "la livraison",
                                       "les conditions tarifaires",
                                       "le bon de commande",
                                       "la réunion de lancement",
                                       "le suivi du dossier"};
  static const char *const heures[] = {"9h",    "9h30", "10h", "10h30", "11h", "14h",
                                       "14h30", "15h",  "16h", "16h30", "17h", "8h30"};
  TexteEvenement t;
  t.tache = tache;
  // Object, hour, number and pattern are drawn before the branches, even though no text uses them
  // all. The branches then make no draws of their own, and every kind of event has taken the same
  // numbers from the generator at that point.
  const QString objet = parmi(h, objets);
  const QString heure = parmi(h, heures);
  const int numero = h.entre(1, 999);
  const double p = h.reel();
  QString x;
  // The case with both flags has to be tested first, since the two tests after it look at one flag
  // each and would catch it. As in the other branches, the limits are cumulative: 45 percent
  // interviews, 35 calls and 20 invitations.
  if (candidat && tache) {
    if (p < 0.45)
      x = QStringLiteral("Entretien avec ") + contact + QStringLiteral(" à ") + heure;
    else if (p < 0.8)
      x = QStringLiteral("Appeler ") + contact +
          QStringLiteral(" pour un point sur sa candidature");
    else
      x = QStringLiteral("Convoquer ") + contact + QStringLiteral(" pour un entretien");
  } else if (candidat) {
    // The opening "E-mail de" is more than wording: the test below the branches recognises logged
    // mails by it and gives them no heading. Changing it here or in the last branch would bring
    // the heading back.
    if (p < 0.35)
      x = QStringLiteral("E-mail de ") + email + QStringLiteral(" : Candidature spontanée");
    else if (p < 0.55)
      x = QStringLiteral("Création fiche candidat par analyse CV");
    else if (p < 0.75)
      x = QStringLiteral("CV présenté au client, référence interne R%1").arg(numero);
    else if (p < 0.88)
      x = QStringLiteral("Avis favorable après entretien, bon profil");
    else
      x = QStringLiteral("Mise à jour candidat par analyse CV");
  } else if (tache) {
    // Tasks speak of something still to be done. The shares are 30 percent calls, 30 meetings, 15
    // reminders, 10 internal meetings, 7 quotes to send and 8 deliveries.
    if (p < 0.30)
      x = QStringLiteral("Rappeler ") + contact + QStringLiteral(" pour ") + objet;
    else if (p < 0.60)
      x = QStringLiteral("RDV avec ") + contact + QStringLiteral(" à ") + heure +
          QStringLiteral(" pour ") + objet;
    else if (p < 0.75)
      x = QStringLiteral("Relancer ") + contact + QStringLiteral(" : ") + objet;
    else if (p < 0.85)
      x = QStringLiteral("Réunion interne sur ") + objet;
    else if (p < 0.92)
      x = QStringLiteral("Envoyer le devis à ") + contact;
    else
      x = QStringLiteral("Livraison prévue chez le client");
  } else {
    // Past events of contacts who are not candidates. Quotes and invoices are numbered by the year
    // of the event and a number padded to three digits: 7 in 2024 gives "D2024-007" or
    // "F2024-007". The number is random, so two events can carry the same one.
    if (p < 0.30)
      x = QStringLiteral("Appel de ") + contact + QStringLiteral(" au sujet de ") + objet;
    else if (p < 0.55)
      x = QStringLiteral("E-mail de ") + email + QStringLiteral(" : ") + objet;
    else if (p < 0.67)
      x = QStringLiteral("Envoi mail à ") + contact + QStringLiteral(" : ") + objet;
    else if (p < 0.76)
      x = QStringLiteral("Envoi devis n° D%1-%2")
              .arg(jour.year())
              .arg(numero, 3, 10, QLatin1Char('0'));
    else if (p < 0.82)
      x = QStringLiteral("Facture F%1-%2 réglée par virement")
              .arg(jour.year())
              .arg(numero, 3, 10, QLatin1Char('0'));
    else if (p < 0.88)
      x = QStringLiteral("Courrier envoyé à ") + contact;
    else if (p < 0.93)
      x = QStringLiteral("Campagne Mailing printemps : envoyé");
    else
      x = QStringLiteral("Note : ") + contact + QStringLiteral(" préfère être joint le matin");
  }
  // Texts typed on the event card start with its heading; the mails logged by the program
  // and the quick entries do not.
  if (!x.startsWith(QLatin1String("E-mail de")) && h.chance(0.55))
    x = QStringLiteral("Le ") + TexteDate(jour) + QStringLiteral(" vous avez écrit :\r\n") + x;
  // One event in five, of any kind, ends with a follow-up line, which comes after the heading and
  // the text.
  if (h.chance(0.2)) {
    // The prefix is fixed at 01 because the function is not told where the contact lives, so the
    // number need not match the one on the contact's card.
    const QString tel = Telephone(h, QStringLiteral("01"));
    x += QStringLiteral("\r\nPrévoir un suivi dans les prochaines semaines. Contact au ") + tel +
         QLatin1Char('.');
  }
  t.detail = x;
  return t;
}

// --- mails -----------------------------------------------------------------------------------

void TirerMessage(Hasard &h, bool candidature, QString *sujet, QString *contenu) {
  // Subjects of ordinary mails, two of them as replies. They are drawn without regard to the body,
  // which is one fixed text and so has to suit them all.
  static const char *const sujets[] = {"Demande de devis",
                                       "Re: Proposition commerciale",
                                       "Facture",
                                       "Confirmation de commande",
                                       "Question sur votre offre",
                                       "Rendez-vous de la semaine",
                                       "Relance",
                                       "Invitation salon",
                                       "Re: Planning"};
  // An application names a job by a number from 100 to 9999, drawn here and not looked up, so it
  // need not match an offer in the base. Each kind of mail has one fixed body, so only the subject
  // varies. Both pointers are written without a test and must be valid.
  if (candidature) {
    *sujet = QStringLiteral("Candidature au poste ") + QString::number(h.entre(100, 9999));
    *contenu = QStringLiteral(
        "Madame, Monsieur,\r\nVeuillez trouver ci-joint mon CV en réponse à votre annonce.\r\n"
        "Je reste à votre disposition pour un entretien.\r\nCordialement");
  } else {
    *sujet = parmi(h, sujets);
    *contenu = QStringLiteral(
        "Bonjour,\r\nSuite à notre échange, voici les éléments demandés. "
        "N'hésitez pas à revenir vers moi.\r\nBien cordialement");
  }
}

}  // namespace GrandeBase::Textes

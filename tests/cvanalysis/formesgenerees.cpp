/*
 * Builds synthetic French-language CV texts from small tables of names, towns, streets and jobs,
 * and pairs each text with the values that went into it. For each head, generer draws a person and
 * a town, writes the name, e-mail, phones, address and birth lines in one of several layouts, and
 * stores the plain values in the Tete as it goes. The lines are then put in order, mixed with a
 * short CV body and joined into texte, while the names of the less usual layouts go into
 * description. All draws come from one seeded generator in code order, so adding, removing or
 * moving a draw, or changing a table's size, changes the heads that a seed gives.
 */
#include "formesgenerees.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace FormesGenerees {

namespace {

// The gender decides the wording further down: "Mme" or "M.", "Née" or "Né", and the family status
// line.
struct Prenom {
  const char *texte;
  bool feminin;
};

// Common and rarer first names; several are known to no list of the program.
const Prenom kPrenoms[] = {
    {"Jean-Pierre", false}, {"Anne-Sophie", true}, {"Marie-Laure", true}, {"Pierre-Yves", false},
    {"Élodie", true},       {"Maïwenn", true},     {"Enguerrand", false}, {"Sixtine", true},
    {"Brieuc", false},      {"Aurèle", false},     {"Loïc", false},       {"Gaëlle", true},
    {"Thibaut", false},     {"Noémie", true},      {"Clément", false},    {"Héloïse", true},
    {"Yannick", false},     {"Solène", true},      {"Mathis", false},     {"Inès", true},
    {"Rémi", false},        {"Capucine", true},    {"Ewen", false},       {"Océane", true},
    {"Baptiste", false},    {"Margaux", true},     {"Amaury", false},     {"Bérénice", true},
    {"Corentin", false},    {"Ophélie", true},     {"Killian", false},    {"Astrid", true},
    {"Grégoire", false},    {"Apolline", true},    {"Timothée", false},   {"Zélie", true},
    {"Anatole", false},     {"Maëlle", true},      {"Kévin", false},      {"Sandrine", true},
    {"Mohamed", false},     {"Fatima", true},      {"Jean", false},       {"Marie", true}};

// Kept in capitals because that is the form stored in t.nom, even when the text shows "Le Bihan".
// Entries with spaces, hyphens, apostrophes and accents exercise nomPropre and plat.
const char *const kNoms[] = {
    "MOREAU",    "LEFEBVRE",     "GARNIER", "FAURE",     "ROUSSEL",  "LE BIHAN", "DE LA ROCHE",
    "VAN DAMME", "LEROUX-DUVAL", "ÉVRARD",  "CHÂTELAIN", "BOUVIER",  "PERRIN",   "MARTIN",
    "THOMAS",    "LAURENT",      "BERNARD", "GIRARD",    "MERCIER",  "BLANC",    "GUÉRIN",
    "MULLER",    "SCHNEIDER",    "PEETERS", "JANSSENS",  "DUBOIS",   "ROCHAT",   "FAVRE",
    "MEYER",     "D'ALMEIDA",    "LOPES",   "NGUYEN",    "KOWALSKI", "BRUNEAU",  "TESSIER",
    "LAGARDE",   "POULAIN",      "VASSEUR", "DELMAS",    "CARON"};

// The postcode is text, not a number, so that "06100" and "01000" keep their leading zero.
struct Ville {
  const char *cp, *ville, *pays;
};

// Order matters here: the birth line draws its town from the first ten entries, which are all
// French. A postcode alone does not settle the country, since "2000" stands for both Anvers and
// Neuchâtel.
const Ville kVilles[] = {{"75011", "Paris", "FR"},
                         {"69007", "Lyon", "FR"},
                         {"13008", "Marseille", "FR"},
                         {"31400", "Toulouse", "FR"},
                         {"44000", "Nantes", "FR"},
                         {"59800", "Lille", "FR"},
                         {"33800", "Bordeaux", "FR"},
                         {"67000", "Strasbourg", "FR"},
                         {"06100", "Nice", "FR"},
                         {"35700", "Rennes", "FR"},
                         {"42000", "Saint-Étienne", "FR"},
                         {"63000", "Clermont-Ferrand", "FR"},
                         {"72000", "Le Mans", "FR"},
                         {"59650", "Villeneuve-d'Ascq", "FR"},
                         {"92100", "Boulogne-Billancourt", "FR"},
                         {"38000", "Grenoble", "FR"},
                         {"20090", "Ajaccio", "FR"},
                         {"97490", "Sainte-Clotilde", "FR"},
                         {"01000", "Bourg-en-Bresse", "FR"},
                         {"83000", "Toulon", "FR"},
                         {"1000", "Bruxelles", "BE"},
                         {"4000", "Liège", "BE"},
                         {"5000", "Namur", "BE"},
                         {"1300", "Wavre", "BE"},
                         {"6000", "Charleroi", "BE"},
                         {"1348", "Louvain-la-Neuve", "BE"},
                         {"2000", "Anvers", "BE"},
                         {"1003", "Lausanne", "CH"},
                         {"1201", "Genève", "CH"},
                         {"2000", "Neuchâtel", "CH"},
                         {"1700", "Fribourg", "CH"},
                         {"1950", "Sion", "CH"},
                         {"1400", "Yverdon-les-Bains", "CH"},
                         {"1611", "Luxembourg", "LU"},
                         {"4001", "Esch-sur-Alzette", "LU"},
                         {"8009", "Strassen", "LU"}};

// Written in lower case because the house number comes first. The first four entries also serve
// the Luxembourg addresses, so reordering the table changes those too.
const char *const kVoiesFr[] = {
    "rue des Lilas",      "avenue de la République",  "boulevard Gambetta",
    "allée des Tilleuls", "impasse du Moulin",        "chemin de la Croix",
    "place du Marché",    "quai des Chartrons",       "rue Victor Hugo",
    "avenue Jean Jaurès", "rue du Général de Gaulle", "cours Lafayette"};
// Capitalised because the street opens the line and the number follows it, as in "Avenue Louise
// 12".
const char *const kVoiesBeCh[] = {"Rue de la Station", "Avenue des Alpes",  "Chemin des Vignes",
                                  "Route de Berne",    "Chaussée de Namur", "Rue du Marché",
                                  "Avenue Louise",     "Rue des Écoles"};

// Drawn without regard to the first name's gender, so a man may be given "Chargée de recrutement".
const char *const kMetiers[] = {"Comptable confirmée",      "Technicien de maintenance",
                                "Chargée de recrutement",   "Développeur Java",
                                "Assistante de direction",  "Responsable logistique",
                                "Infirmier diplômé d'État", "Chef de projet informatique",
                                "Commercial sédentaire",    "Gestionnaire de paie"};

// Indexed from zero, so month 3 is read as kMois[2], "mars".
const char *const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                             "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// Decomposition splits "É" into a plain E and a combining accent, and the filter then keeps ASCII
// letters only. Spaces, hyphens and apostrophes go the same way: "D'ALMEIDA" gives "dalmeida" and
// "Jean-Pierre" gives "jeanpierre". A letter with no decomposition, such as "ø", would vanish
// entirely.
QString plat(const QString &t) {
  // Lower case without accents, for e-mail addresses.
  QString d = t.normalized(QString::NormalizationForm_D);
  QString r;
  for (const QChar c : d)
    if (c.isLetter() && c.unicode() < 0x80) r += c.toLower();
  return r;
}

QString nomPropre(const QString &nom) {
  // "LE BIHAN" gives "Le Bihan", "LEROUX-DUVAL" gives "Leroux-Duval".
  QString r = nom.toLower();
  bool debut = true;
  for (QChar &c : r) {
    if (debut && c.isLetter()) c = c.toUpper();
    // Whatever is not a letter starts a new word, so the apostrophe counts as well: "D'ALMEIDA"
    // gives "D'Almeida" and "DE LA ROCHE" gives "De La Roche".
    debut = !c.isLetter();
  }
  return r;
}

}  // namespace

// `nombre` only bounds the loop, so with the same seed a shorter run gives the first heads of a
// longer one. Zero or a negative count gives an empty list.
QList<Tete> generer(int nombre, quint32 graine) {
  QRandomGenerator r(graine);
  // Gives 0 to n - 1, so n must be positive.
  auto hasard = [&r](int n) { return int(r.bounded(n)); };
  // True for draws below `pourcent`: chance(25) accepts 0 to 24. Behind an && it draws only when
  // the left side holds, so French and foreign heads use up different numbers of draws.
  auto chance = [&r](int pourcent) { return int(r.bounded(100)) < pourcent; };
  // Pads to two digits, 7 giving "07", for phone pairs, days and months.
  auto deux = [&](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  // One of the shapes of a table; a shape listed more than once is drawn as often.
  auto forme = [&](const auto &table) {
    // std::size needs a real array, so a pointer cannot be passed here. The UTF-8 conversion keeps
    // the accents and the dashes of the tables.
    return QString::fromUtf8(table[hasard(int(std::size(table)))]);
  };
  QList<Tete> l;
  for (int k = 0; k < nombre; ++k) {
    Tete t;
    QStringList formes;
    const Prenom &p = kPrenoms[hasard(int(std::size(kPrenoms)))];
    const QString prenom = QString::fromUtf8(p.texte);
    const QString nom = forme(kNoms);
    t.nom = nom;
    t.prenom = prenom;
    const Ville &v = kVilles[hasard(int(std::size(kVilles)))];
    const QString pays = QLatin1String(v.pays);
    const bool fr = pays == QLatin1String("FR");
    // Taken from the head's index rather than drawn, so the final digits run through all hundred
    // values before they repeat.
    const int numero = k % 100;  // last digits of the numbers

    // --- name lines ---
    QStringList nomLignes;
    // Drawn for every head, even when the head does not show it, because the experience line in
    // the body uses it too.
    const QString metier = forme(kMetiers);
    // Set when a name layout already carries the job, so that it is not written a second time
    // under the name.
    bool metierPris = false;
    // Values 9 to 11 reach the default, so the plain "Prénom NOM" form comes up three times in
    // twelve and each other form once.
    switch (hasard(12)) {
      case 0:
        nomLignes << nom + u' ' + prenom;
        formes << "NOM Prénom";
        break;
      case 1:
        nomLignes << (prenom + u' ' + nom).toUpper();
        formes << "PRÉNOM NOM";
        break;
      case 2:
        nomLignes << prenom + u' ' + nomPropre(nom);
        formes << "Prénom Nom";
        break;
      case 3:
        nomLignes << QStringLiteral("Nom : ") + nom << QStringLiteral("Prénom : ") + prenom;
        formes << "libellés";
        break;
      case 4:
        nomLignes << QStringLiteral("Nom et prénom : ") + nom + u' ' + prenom;
        formes << "nom et prénom";
        break;
      case 5:
        nomLignes << (p.feminin ? QStringLiteral("Mme ") : QStringLiteral("M. ")) + prenom + u' ' +
                         nom;
        formes << "civilité";
        break;
      case 6:
        nomLignes << nom << prenom;
        formes << "deux lignes";
        break;
      case 7:
        nomLignes << metier.toUpper() << prenom + u' ' + nom;
        metierPris = true;
        formes << "métier d'abord";
        break;
      case 8:
        nomLignes << prenom + u' ' + nom + QStringLiteral(" – ") + metier;
        metierPris = true;
        formes << "nom – métier";
        break;
      default:
        nomLignes << prenom + u' ' + nom;
        formes << "Prénom NOM";
        break;
    }

    // --- e-mail ---
    const QString pp = plat(prenom), pn = plat(nom);
    static const char *const domaines[] = {"example.com", "example.org", "example.net",
                                           "exemple.fr"};
    const QString domaine = QLatin1String(domaines[hasard(4)]);
    // The dotted "prenom.nom" form is listed twice and so is drawn twice as often. The numbered
    // form adds 10 to the index digits, so Jean MOREAU at k = 5 gets "jeanmoreau15".
    const QString locaux[] = {pp + u'.' + pn, pp.left(1) + pn, pn + u'.' + pp,
                              pp + pn + QString::number(10 + numero), pp + u'.' + pn};
    t.email = locaux[hasard(int(std::size(locaux)))] + u'@' + domaine;
    // Two empty entries in five leave the address without a label.
    static const char *const libMail[] = {"E-mail : ", "Courriel : ", "Mail : ", "", ""};
    const QString ligneMail = forme(libMail) + t.email;

    // --- phones ---
    QString mobileEcrit, fixeEcrit;
    // Seven shares no factor with 100, so the second pair also takes each value once per hundred
    // heads. For k = 5, a is "05" and b is 48, giving "06.39.98.05.48".
    const QString a = deux(numero), b = deux((numero * 7 + 13) % 100);
    if (fr) {
      static const char *const mobiles[] = {
          "06.39.98.%1.%2",    "06-39-98-%1-%2",       "063998%1%2",
          "+33 6 39 98 %1 %2", "+33 (0)6 39 98 %1 %2", "0033 6 39 98 %1 %2",
          "06 39 98 %1 %2",    "06 39 98 %1 %2",       "06 39 98 %1 %2"};
      mobileEcrit = forme(mobiles).arg(a, b);
      // About a third of the heads get a landline; otherwise fixeEcrit stays empty, and the label
      // and layout choices below test for that. It reuses the mobile's last digits, so the two
      // numbers differ only in their first part.
      if (chance(35))
        fixeEcrit = chance(50) ? QStringLiteral("01 99 00 %1 %2").arg(a, b)
                               : QStringLiteral("04.65.71.%1.%2").arg(a, b);
    } else if (pays == QLatin1String("BE")) {
      static const char *const mobiles[] = {"0470/99.%1.%2", "+32 470 99 %1 %2",
                                            "0032 470 99 %1 %2", "0470 99 %1 %2"};
      mobileEcrit = forme(mobiles).arg(a, b);
      if (chance(35))
        fixeEcrit = chance(50) ? QStringLiteral("02 999 %1 %2").arg(a, b)
                               : QStringLiteral("+32 2 999 %1 %2").arg(a, b);
    } else if (pays == QLatin1String("CH")) {
      static const char *const mobiles[] = {"+41 79 999 %1 %2", "+41 (0)79 999 %1 %2",
                                            "079 999 %1 %2"};
      mobileEcrit = forme(mobiles).arg(a, b);
      if (chance(35))
        fixeEcrit = chance(50) ? QStringLiteral("021 999 %1 %2").arg(a, b)
                               : QStringLiteral("+41 21 999 %1 %2").arg(a, b);
    } else {
      // Only three digits remain to fill here, hence the single digit taken from b: for k = 5 the
      // number ends in "999 054". This branch writes no landline.
      mobileEcrit = chance(50) ? QStringLiteral("+352 621 999 %1%2").arg(a, b.left(1))
                               : QStringLiteral("00352 621 999 %1%2").arg(a, b.left(1));
    }
    // Both numbers are stored exactly as written, with their spaces, dots and prefix, so a
    // comparison has to bring the two sides to one form first.
    t.mobile = mobileEcrit;
    t.telephone = fixeEcrit;
    static const char *const libMobile[] = {
        "Portable : ", "Port. : ", "Mobile : ", "Tél. portable : ",
        "GSM : ",      "Mob. ",    "",          "Tél : "};
    static const char *const libFixe[] = {
        "Tél : ", "Tél. : ", "Téléphone : ", "Fixe : ", "Tél. fixe : ", "Tel. "};
    QString lm = forme(libMobile);
    if (pays == QLatin1String("CH") && chance(30)) lm = QStringLiteral("Natel : ");
    // "Tél : " is also a landline label, so with two numbers both could carry it and nothing in
    // the labels would tell the mobile apart.
    if (!fixeEcrit.isEmpty() && lm == QStringLiteral("Tél : ")) lm = QStringLiteral("Portable : ");
    const QString lf = forme(libFixe);
    QStringList telLignes;
    if (fixeEcrit.isEmpty()) {
      telLignes << lm + mobileEcrit;
    } else {
      // The two labelled layouts put the landline first and give the mobile a label even when the
      // empty one was drawn. The slash layout puts the mobile first with no label at all, so only
      // the digits tell which is which.
      switch (hasard(3)) {
        case 0:
          telLignes << lf + fixeEcrit + QStringLiteral(" - ") +
                           (lm.isEmpty() ? QStringLiteral("Port. : ") : lm) + mobileEcrit;
          formes << "deux numéros sur une ligne";
          break;
        case 1:
          telLignes << mobileEcrit + QStringLiteral(" / ") + fixeEcrit;
          formes << "numéros séparés par une barre";
          break;
        default:
          telLignes << lf + fixeEcrit
                    << (lm.isEmpty() ? QStringLiteral("Mobile : ") : lm) + mobileEcrit;
          break;
      }
    }

    // --- address ---
    const QString num = QString::number(1 + hasard(120));
    QString rue;
    if (fr) {
      const QString voie = forme(kVoiesFr);
      // The plain space is listed twice. " bis " becomes part of the street line, as in "12 bis
      // rue des Lilas", and is kept in adresse1.
      static const char *const liens[] = {", ", " bis ", " ", " "};
      rue = num + forme(liens) + voie;
    } else if (pays == QLatin1String("LU")) {
      rue = num + QStringLiteral(", ") + QString::fromUtf8(kVoiesFr[hasard(4)]);
    } else {
      rue = forme(kVoiesBeCh) + u' ' + num;
    }
    const QString cp = QLatin1String(v.cp), ville = QString::fromUtf8(v.ville);
    QString codeEcrit = cp;
    bool prefixe = false;
    // The prefix goes into the written code only; t.cp keeps the bare digits, so "B-1000" in the
    // text answers to "1000".
    if (!fr && chance(40)) {
      codeEcrit = (pays == QLatin1String("BE")   ? QStringLiteral("B-")
                   : pays == QLatin1String("CH") ? QStringLiteral("CH-")
                                                 : QStringLiteral("L-")) +
                  cp;
      prefixe = true;
    }
    // Luxembourg codes carry "L-" in every head, whatever the draw above gave.
    if (pays == QLatin1String("LU") && !prefixe) {
      codeEcrit = QStringLiteral("L-") + cp;
      prefixe = true;
    }
    // Capitals affect the text only; t.ville keeps the spelling of the table.
    const QString villeEcrite = chance(25) ? ville.toUpper() : ville;
    const QString ligneCP = codeEcrit + u' ' + villeEcrite;
    const QString nomPays = pays == QLatin1String("BE")   ? QStringLiteral("Belgique")
                            : pays == QLatin1String("CH") ? QStringLiteral("Suisse")
                            : pays == QLatin1String("LU") ? QStringLiteral("Luxembourg")
                                                          : QStringLiteral("France");
    const bool lignePays = (!fr && chance(60)) || (fr && chance(10));
    QStringList adrLignes;
    // Set before the layout is chosen, since all layouts but one show the street. The "Bât. C,
    // appt" line of one layout is not part of adresse1.
    t.adresse1 = rue;
    t.cp = cp;
    t.ville = ville;
    switch (hasard(7)) {
      case 0:
        adrLignes << rue + QStringLiteral(", ") + ligneCP;
        formes << "adresse sur une ligne";
        break;
      case 1:
        adrLignes << rue + QStringLiteral(" – ") + ligneCP;
        formes << "adresse avec tiret";
        break;
      case 2:
        adrLignes << QStringLiteral("Adresse : ") + rue << ligneCP;
        formes << "adresse avec libellé";
        break;
      case 3:
        adrLignes << QStringLiteral("Bât. C, appt ") + QString::number(2 + hasard(40)) << rue
                  << ligneCP;
        formes << "bâtiment";
        break;
      case 4:
        // This layout shows no street, as in "Lyon (69007)", so adresse1 is emptied to match the
        // text. Heads from other countries fall through to the usual two lines and keep their
        // street.
        if (fr) {
          adrLignes << ville + QStringLiteral(" (") + cp + u')';
          t.adresse1.clear();
          formes << "ville (code)";
          break;
        }
        [[fallthrough]];
      default:
        adrLignes << rue << ligneCP;
        break;
    }
    // The extra line also matters further down: an address with a country line is no longer a
    // single line, so it cannot join the contact line.
    if (lignePays) adrLignes << nomPays;
    // Is the country told by the text?
    const bool paysDit =
        fr || lignePays || prefixe || mobileEcrit.startsWith(u'+') ||
        mobileEcrit.startsWith(QLatin1String("00")) ||
        mobileEcrit.startsWith(QLatin1String("0470")) ||
        (pays == QLatin1String("CH") && lm == QLatin1String("Natel : ")) ||
        (pays == QLatin1String("CH") && mobileEcrit.startsWith(QLatin1String("079")));
    // The country is an answer only if the head gives a clue: a country line, a postcode prefix,
    // an international number, a "Natel" label, or a 0470 or 079 mobile. A new national number
    // form has to be added to that test, or its heads may lose their country.
    t.pays = paysDit ? pays : QString();

    // --- birth ---
    const int annee = 1965 + hasard(38), mois = 1 + hasard(12), jour = 1 + hasard(28);
    // Stays empty when the head gives no birth line. The day drawn above stops at 28, so it exists
    // in every month, February included.
    QString ligneNaissance;
    bool ageSeul = false;
    const QString ne = p.feminin ? QStringLiteral("Née") : QStringLiteral("Né");
    // Case 5 writes nothing, and values 6 and 7 both reach the default, which makes the labelled
    // dd/mm/yyyy form the most frequent.
    switch (hasard(8)) {
      case 0:
        ligneNaissance = ne + QStringLiteral(" le %1/%2/%3").arg(deux(jour), deux(mois)).arg(annee);
        break;
      case 1:
        ligneNaissance = QStringLiteral("Date de naissance : %1 %2 %3")
                             .arg(jour == 1 ? QStringLiteral("1er") : QString::number(jour),
                                  QString::fromUtf8(kMois[mois - 1]))
                             .arg(annee);
        break;
      case 2:
        ligneNaissance =
            QStringLiteral("Date de naissance : %1.%2.%3").arg(deux(jour), deux(mois)).arg(annee);
        break;
      case 3: {
        // Counted from a fixed year instead of the clock, so a seed's text does not change with
        // time: 1990 gives "36 ans".
        const int age = 2026 - annee;
        // An age tells no birth date: the head gives none.
        ligneNaissance = QString::number(age) + QStringLiteral(" ans");
        ageSeul = true;
        break;
      }
      case 4:
        // The birth town brings a town name into the head that is not the answer for t.ville,
        // unless both draws happen to agree.
        ligneNaissance = ne +
                         QStringLiteral(" le %1 %2 %3 à ")
                             .arg(QString::number(jour), QString::fromUtf8(kMois[mois - 1]))
                             .arg(annee) +
                         QString::fromUtf8(kVilles[hasard(10)].ville);
        break;
      case 5:
        break;
      default:
        ligneNaissance =
            QStringLiteral("Date de naissance : %1/%2/%3").arg(deux(jour), deux(mois)).arg(annee);
        break;
    }
    // Stored as yyyy-MM-dd whatever the wording: 7 March 1990 gives "1990-03-07". It stays empty
    // when the line is missing or gives only an age.
    if (!ligneNaissance.isEmpty() && t.naissance.isEmpty() && !ageSeul)
      t.naissance = QStringLiteral("%1-%2-%3").arg(annee).arg(deux(mois), deux(jour));

    // --- the head, in one of the usual orders ---
    QStringList contact;
    contact << adrLignes << telLignes << ligneMail;
    if (chance(25)) {
      // Phone, e-mail and town on one line with a separator.
      static const char *const seps[] = {" | ", " – ", " • ", " · "};
      const QString sep = QString::fromUtf8(seps[hasard(4)]);
      QStringList une = {telLignes.first(), t.email};
      // The address joins only if it is a single line. "Lyon (69007)" is left out by its bracket
      // and keeps a line of its own.
      if (adrLignes.size() == 1 && !adrLignes.first().contains(u'(')) une << adrLignes.first();
      // Three parts mean that the address is already in the joined line, so repeating adrLignes
      // would show it twice. With two parts the address lines come first and the joined line
      // follows.
      contact = adrLignes.size() == 1 && une.size() == 3 ? QStringList{une.join(sep)}
                                                         : adrLignes + QStringList{une.join(sep)};
      // Only the first phone line went into the joined line. When the numbers are on two lines,
      // the second holds the mobile, which would otherwise be missing from the text.
      if (telLignes.size() > 1) contact << telLignes.mid(1);
      formes << "ligne de contact";
    } else if (chance(30)) {
      // E-mail and phones before the address.
      contact = telLignes + QStringList{ligneMail} + adrLignes;
    }
    QStringList tete = nomLignes;
    // Goes straight under the name, before the contact lines.
    if (!metierPris && chance(60)) tete << metier;
    tete << contact;
    // The first position is right after the name lines, above any job line; the other is the end
    // of the head as built so far, with the licence and family lines still to come.
    if (!ligneNaissance.isEmpty())
      tete.insert(chance(50) ? nomLignes.size() : tete.size(), ligneNaissance);
    if (chance(30)) tete << QStringLiteral("Permis B – Véhiculé");
    if (chance(20))
      tete << (p.feminin ? QStringLiteral("Célibataire, 2 enfants")
                         : QStringLiteral("Marié, 1 enfant"));

    // Apart from the job, the body is the same in each head. Its years, towns and postcodes are
    // not the candidate's own details, and no field of t is filled from them.
    QStringList corps = {QStringLiteral("EXPÉRIENCE PROFESSIONNELLE"),
                         QStringLiteral("2019 – 2025 %1, Société Varlin, 69003 Lyon").arg(metier),
                         QStringLiteral("2014 – 2019 Assistant(e), Groupe Hallier, Roubaix"),
                         QStringLiteral("FORMATION"),
                         QStringLiteral("2012 BTS Gestion, Lycée Jean Moulin, 44000 Nantes")};
    QStringList lignes;
    // The second 12 is drawn only when the first fails, so about 77 heads in 100 keep the usual
    // order, with the head above the body.
    if (chance(12)) {
      // The side column with the contact block read after the main column.
      lignes << corps << QString() << tete;
      formes << "coordonnées à la fin";
    } else if (chance(12)) {
      // Two columns read line by line, side by side.
      const int n = int(std::max(tete.size(), corps.size()));
      // The loop runs to the longer column and the shorter one supplies empty strings, so no line
      // of either is lost.
      for (int i = 0; i < n; ++i) {
        const QString g = i < tete.size() ? tete.at(i) : QString();
        const QString d = i < corps.size() ? corps.at(i) : QString();
        // The right column starts at character 48, or four spaces after a longer left line: 20
        // characters get 28 spaces, 46 get 4. The explicit qsizetype lets std::max compare the
        // literal with a size of another type.
        lignes << g + QString(std::max<qsizetype>(4, 48 - g.size()), u' ') + d;
      }
      formes << "deux colonnes";
    } else {
      // Only the usual order can carry this title, so in those heads the name is not on the first
      // line.
      if (chance(20)) lignes << QStringLiteral("CURRICULUM VITAE") << QString();
      lignes << tete << QString() << corps;
    }
    t.texte = lignes.join(QStringLiteral("\r\n"));
    // The name layout is always listed. The plain choices, such as a single phone line or a street
    // over its postcode, add nothing, so their absence means the usual form.
    t.description = formes.join(QStringLiteral(", "));
    l << t;
  }
  return l;
}

}  // namespace FormesGenerees

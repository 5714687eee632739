/*
 * Writes candidates as three linked rows: a company in Societes, a person in Contacts that points
 * to it, and a CV that points to both. One function adds a single candidate from given columns.
 * The other generates many, drawing from fixed lists with a seeded generator, so that a seed
 * describes a data set. It works in small batches inside one transaction: insert the companies,
 * read their new Num values back, use them in the contacts, then do the same for the CVs. Each
 * step depends on the numbers of the one before.
 */
#include "support/data/candidats.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "common/horloge.h"
#include "data/base.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Support {

// Takes CV column names as keys; Nom, Prenom and CP also feed the company and contact rows, and a
// missing key gives an invalid value there. Returns the result of the CV insertion, or -1 when one
// of the first two rows could not be written. No transaction is opened here, so a company already
// written stays if a later insertion fails.
qint64 AjouterCandidat(const QVariantMap &colonnes) {
  const QString nom = colonnes.value(QStringLiteral("Nom")).toString();
  const qint64 soc =
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER ") + nom},
                    {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")},
                    {QStringLiteral("CP"), colonnes.value(QStringLiteral("CP"))},
                    {QStringLiteral("DateCreation"), Horloge::aujourdhui()}});
  if (soc <= 0) return -1;
  const qint64 contact =
      Sql::inserer(QStringLiteral("Contacts"),
                   {{QStringLiteral("NumSoc"), soc},
                    {QStringLiteral("Nom"), nom},
                    {QStringLiteral("Prenom"), colonnes.value(QStringLiteral("Prenom"))}});
  if (contact <= 0) return -1;
  QVariantMap cv = colonnes;
  // insert() replaces an existing key, so the links always point to the rows just created, even if
  // the caller gave NumSoc or NumContact.
  cv.insert(QStringLiteral("NumSoc"), soc);
  cv.insert(QStringLiteral("NumContact"), contact);
  return Sql::inserer(QStringLiteral("CV"), cv);
}

namespace {

struct Pondere {
  const char *texte;  // nullptr: Null
  int poids;
};

// The weights are relative and need not reach a round total: they add up to 980 here, so
// "Brouillon" comes out 380 times in 980, about 39%. Empty text and Null are separate entries, so
// both kinds of missing status occur in the data.
const Pondere kStatuts[] = {
    {"Brouillon", 380},
    {"Brouillon - réponse annonce", 150},
    {"Brouillon - Cand. spontanées", 100},
    {"A contacter", 80},
    {"Contacté", 60},
    {"Entretien", 50},
    {"Présenté client", 30},
    {"Placé", 20},
    {"Salarié", 20},
    {"Vivier", 40},
    {"CV supprimés", 30},
    {"", 10},
    {nullptr, 10},
};

const char *const kSecteurs[] = {
    "Informatique", "Banque",          "Assurance",     "BTP",
    "Industrie",    "Commerce",        "Distribution",  "Santé",
    "Transport",    "Logistique",      "Energie",       "Télécoms",
    "Conseil",      "Audit",           "Immobilier",    "Hôtellerie",
    "Restauration", "Agroalimentaire", "Automobile",    "Aéronautique",
    "Pharmacie",    "Chimie",          "Enseignement",  "Administration",
    "Juridique",    "Marketing",       "Communication", "Ressources humaines",
    "Tourisme",     "Environnement"};

// Spellings vary on purpose of coverage: upper and lower case, accented and plain initials,
// masculine and feminine forms, and one empty entry. Changing or reordering entries changes what a
// given seed produces.
const char *const kFonctions[] = {
    "Chef de projet informatique",
    "chef de projet SAP",
    "Chef de projet",
    "CP MOA",
    "Développeur Java",
    "Développeuse web",
    "Développeur .NET",
    "Ingénieur d'études",
    "Ingénieur études et développement",
    "Analyste programmeur",
    "Administrateur systèmes",
    "Administrateur base de données",
    "Technicien support",
    "Technicien de maintenance",
    "Comptable",
    "Comptable unique",
    "Assistante comptable",
    "Contrôleur de gestion",
    "Directeur administratif et financier",
    "Assistante de direction",
    "Assistant commercial",
    "Commercial",
    "Commerciale sédentaire",
    "Ingénieur commercial",
    "Chargé d'affaires",
    "Chargée d'affaires",
    "chargeaffaire senior",
    "Responsable des ressources humaines",
    "Chargée de recrutement",
    "Acheteur",
    "Acheteuse",
    "Responsable logistique",
    "Magasinier",
    "Cariste",
    "Conducteur de travaux",
    "Chef de chantier",
    "Electricien",
    "Électricienne",
    "Plombier chauffagiste",
    "Infirmière",
    "Aide-soignante",
    "Pharmacien",
    "Cuisinier",
    "Serveur",
    "Réceptionniste",
    "Chef de rayon",
    "Vendeuse",
    "Directeur de magasin",
    "Juriste",
    "Avocat",
    "Consultant",
    "Consultante SAP",
    "Chef de produit",
    "Chargé de communication",
    "Graphiste",
    "Webdesigner",
    "Data scientist",
    "Architecte logiciel",
    "Responsable qualité",
    "Technicien qualité",
    "Opérateur de production",
    "Soudeur",
    "Mécanicien",
    "Secrétaire médicale",
    "Standardiste",
    "Agent d'accueil",
    "Formateur",
    "Professeur",
    "",
};

// Includes names with an apostrophe, spaces or accents, which pass through bound values and so
// need no escaping.
const char *const kNoms[] = {
    "MARTIN",    "BERNARD",  "THOMAS",   "PETIT",     "ROBERT",     "RICHARD",   "DURAND",
    "DUBOIS",    "MOREAU",   "LAURENT",  "SIMON",     "MICHEL",     "LEFEBVRE",  "LEROY",
    "ROUX",      "DAVID",    "BERTRAND", "MOREL",     "FOURNIER",   "GIRARD",    "BONNET",
    "DUPONT",    "LAMBERT",  "FONTAINE", "ROUSSEAU",  "VINCENT",    "MULLER",    "LEFEVRE",
    "FAURE",     "ANDRE",    "MERCIER",  "BLANC",     "GUERIN",     "BOYER",     "GARNIER",
    "CHEVALIER", "FRANCOIS", "LEGRAND",  "GAUTHIER",  "GARCIA",     "PERRIN",    "ROBIN",
    "CLEMENT",   "MORIN",    "NICOLAS",  "HENRY",     "ROUSSEL",    "MATHIEU",   "GAUTIER",
    "MASSON",    "MARCHAND", "DUVAL",    "DENIS",     "DUMONT",     "MARIE",     "LEMAIRE",
    "NOEL",      "MEYER",    "DUFOUR",   "MEUNIER",   "BRUN",       "BLANCHARD", "GIRAUD",
    "JOLY",      "RIVIERE",  "LUCAS",    "BRUNET",    "GAILLARD",   "BARBIER",   "ARNAUD",
    "MARTINEZ",  "GERARD",   "ROCHE",    "RENARD",    "SCHMITT",    "ROY",       "LEROUX",
    "COLIN",     "VIDAL",    "CARON",    "PICARD",    "ROGER",      "FABRE",     "AUBERT",
    "LEMOINE",   "RENAUD",   "DUMAS",    "LACROIX",   "OLIVIER",    "PHILIPPE",  "BOURGEOIS",
    "PIERRE",    "BENOIT",   "REY",      "LECLERC",   "PAYET",      "ROLLAND",   "LECLERCQ",
    "GUILLAUME", "LECOMTE",  "N'DIAYE",  "D'ALMEIDA", "DE LA TOUR", "LÉVÊQUE"};

const char *const kPrenoms[] = {
    "Jean",        "Marie",       "Pierre",    "Nathalie",  "Michel",  "Isabelle",   "Philippe",
    "Sylvie",      "Alain",       "Catherine", "Nicolas",   "Sophie",  "Christophe", "Sandrine",
    "Patrick",     "Valérie",     "Stéphane",  "Christine", "Laurent", "Céline",     "Julien",
    "Aurélie",     "Sébastien",   "Émilie",    "Thomas",    "Julie",   "David",      "Camille",
    "Frédéric",    "Laura",       "Olivier",   "Léa",       "Éric",    "Manon",      "Antoine",
    "Chloé",       "Hugo",        "Inès",      "Lucas",     "Sarah",   "Mohamed",    "Fatima",
    "Jean-Pierre", "Anne-Sophie", "François",  "Hélène",    "Jérôme",  "Noémie"};

// Repeating an entry is how this list gives it weight: "Française" fills 4 of the 12 places, so it
// is drawn one time in three.
const char *const kNationalites[] = {"Française", "Française", "Française",  "Française",
                                     "Belge",     "Marocaine", "Portugaise", "Italienne",
                                     "Espagnole", "Allemande", "Tunisienne", ""};
const char *const kDispos[] = {"Immédiate", "1 mois", "2 mois", "3 mois", "A négocier", ""};
const char *const kOrigines[] = {"Annonce", "Spontanée", "Site web", "Cooptation",
                                 "Salon",   "Jobboard",  ""};
const char *const kUtilisateurs[] = {"Jeanne Durand", "Paul Martin", "Sophie Leroy", "Systeme"};

// Taking the array by reference lets the compiler deduce N, so the draw covers 0 to N-1 whatever
// the list's length. The entries must not be nullptr, which is why the statuses have their own
// function.
template <size_t N>
QString choix(QRandomGenerator &r, const char *const (&t)[N]) {
  return QString::fromUtf8(t[r.bounded(quint32(N))]);
}

// Draws x below the total, then walks the table taking off each weight until x falls inside one.
// With x = 400, "Brouillon" takes 380 and leaves 20, which is under 150, so the second status is
// chosen. With x = 979, the last entry is reached and gives an invalid QVariant, stored as Null.
QVariant statut(QRandomGenerator &r) {
  int total = 0;
  for (const Pondere &p : kStatuts) total += p.poids;
  int x = int(r.bounded(quint32(total)));
  for (const Pondere &p : kStatuts) {
    if (x < p.poids) return p.texte ? QVariant(QString::fromUtf8(p.texte)) : QVariant();
    x -= p.poids;
  }
  // Not reached while x stays below the sum of the weights; the function still has to return
  // something.
  return QString::fromUtf8(kStatuts[0].texte);
}

// One draw out of 1000 picks the kind of code: 2% are missing, 1% take the form B-1000 to B-8999,
// 47% fall in the listed departments, and the other 50% in any department from 1 to 95.
QString codePostal(QRandomGenerator &r) {
  const quint32 x = r.bounded(1000u);
  if (x < 20) return {};
  if (x < 30) return QStringLiteral("B-%1").arg(1000 + r.bounded(8000u));
  // More candidates around Paris, Lyon, Marseille, Lille, as in a real base.
  static const int grands[] = {75, 92, 93, 94, 69, 13, 59, 33, 31, 44, 67, 78, 91, 95, 77};
  const int dep = x < 500 ? grands[r.bounded(quint32(std::size(grands)))] : int(1 + r.bounded(95u));
  // Zero padding keeps five digits: department 1 with 42 gives "01042".
  return QStringLiteral("%1%2")
      .arg(dep, 2, 10, QLatin1Char('0'))
      .arg(r.bounded(1000u), 3, 10, QLatin1Char('0'));
}

// "INSERT INTO t (c1, c2) VALUES (?, ?), (?, ?)..." for `lignes` rows.
QString insertion(const QString &table, const QStringList &colonnes, int lignes) {
  // For two columns `une` is "(?,?)", repeated once per row. Table and column names are pasted in
  // as they are, and `lignes` must be at least 1, or nothing would follow VALUES.
  const QString une =
      QLatin1Char('(') + QStringList(colonnes.size(), QStringLiteral("?")).join(u',') + u')';
  return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, colonnes.join(u',')) +
         QStringList(lignes, une).join(u',');
}

// Qt binds a null QString as SQL NULL, so it is turned into empty text here. An invalid QVariant
// passes through and stays Null. That is how a missing postal code is stored as empty text, while
// a missing number of children is stored as Null.
QVariant adapte(const QVariant &v) {
  if (v.metaType().id() == QMetaType::QDate) return Sql::valeurDate(v.toDate());
  if (v.metaType().id() == QMetaType::QDateTime) return Sql::valeurDate(v.toDateTime());
  if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) return QStringLiteral("");
  return v;
}

// Expects at least one row, each holding as many values as `colonnes`, in the same order. On
// failure the database's message goes to the test output as a warning, and the caller only learns
// that it failed.
bool inserer(QSqlDatabase db, const QString &table, const QStringList &colonnes,
             const QList<QVariantList> &lignes) {
  QSqlQuery q(db);
  if (!q.prepare(insertion(table, colonnes, int(lignes.size())))) {
    qWarning("%s", qPrintable(q.lastError().text()));
    return false;
  }
  int k = 0;
  // Placeholders are numbered straight through the statement: with 20 columns, the first value of
  // the second row is number 20.
  for (const QVariantList &l : lignes)
    for (const QVariant &v : l) q.bindValue(k++, adapte(v));
  if (!q.exec()) {
    qWarning("%s", qPrintable(q.lastError().text()));
    return false;
  }
  return true;
}

// Finds the rows an insertion has just added, as those numbered above the previous maximum. The
// ascending order lets callers match the n-th number to the n-th row they sent. A failed query
// gives an empty list, which the callers catch by checking the size.
QList<qint64> nouveauxNums(QSqlDatabase db, const QString &table, qint64 apres) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT Num FROM %1 WHERE Num > ? ORDER BY Num").arg(table));
  q.addBindValue(apres);
  QList<qint64> nums;
  if (q.exec())
    while (q.next()) nums << q.value(0).toLongLong();
  return nums;
}

// An empty table gives 0, since MAX is then Null and converts to 0; a failed query gives 0 too.
qint64 maxNum(QSqlDatabase db, const QString &table) {
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("SELECT MAX(Num) FROM %1").arg(table)) && q.next())
    return q.value(0).toLongLong();
  return 0;
}

}  // namespace

// Returns how many candidates were written, or 0 when the base is closed, a step fails or the
// transaction is not validated, so a partial count is never reported. A `nombre` of zero or less
// skips the loop and also gives 0.
int SemerCandidats(const Semis &semis) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return 0;
  // The fixture's own rows, past both tripwires whoever the test makes act.
  const Portail::Semis semisDeTest;
  const Visibilite::LectureDeTest lectureDeTest;
  // Every random choice below comes from this one generator, so adding, removing or moving a draw
  // changes all the data that follows for the same seed.
  QRandomGenerator r(semis.graine);
  // Passing a date in `semis` keeps the generated dates the same from one day to the next.
  const QDate aujourdhui = semis.aujourdhui.isNull() ? Horloge::aujourdhui() : semis.aujourdhui;
  // Rows per statement: SQLite looks each bound value up by its number, so a statement of many
  // thousand values costs more than a few smaller ones.
  constexpr int kLot = 10;
  Sql::Transaction t(db);
  int ecrits = 0;
  while (ecrits < semis.nombre) {
    // The last batch may be smaller: 25 candidates are written as 10, 10 and 5.
    const int n = qMin(kLot, semis.nombre - ecrits);
    struct Personne {
      QString nom, prenom, cp;
    };
    QList<Personne> gens;
    QList<QVariantList> societes, contacts, cvs;
    for (int i = 0; i < n; ++i) {
      // Braces evaluate their elements from left to right, so the three draws have a fixed order.
      Personne p{choix(r, kNoms), choix(r, kPrenoms), codePostal(r)};
      // About one name in seven is doubled, as in "MARTIN-DUPONT".
      if (r.bounded(7u) == 0) p.nom += QLatin1Char('-') + choix(r, kNoms);
      gens << p;
      societes << QVariantList{QStringLiteral("PARTICULIER ") + p.nom, QStringLiteral("CANDIDATS"),
                               p.cp, aujourdhui};
    }
    // Must be read before the insertion, as it is the mark that separates the new rows from the
    // old ones.
    const qint64 avantSoc = maxNum(db, QStringLiteral("Societes"));
    if (!inserer(db, QStringLiteral("Societes"),
                 {QStringLiteral("RaisonSociale"), QStringLiteral("Categorie"),
                  QStringLiteral("CP"), QStringLiteral("DateCreation")},
                 societes))
      return 0;
    const QList<qint64> soc = nouveauxNums(db, QStringLiteral("Societes"), avantSoc);
    // Any other count would pair people with the wrong companies, so the work stops here without
    // validating the transaction.
    if (soc.size() != n) return 0;
    // Index i means the same person in `gens`, `soc`, `contacts` and, further down, `con` and
    // `cvs`.
    for (int i = 0; i < n; ++i)
      contacts << QVariantList{soc.at(i), gens.at(i).nom, gens.at(i).prenom,
                               QStringLiteral("%1.%2@exemple.fr")
                                   .arg(gens.at(i).prenom.toLower(), gens.at(i).nom.toLower())};
    const qint64 avantCon = maxNum(db, QStringLiteral("Contacts"));
    if (!inserer(db, QStringLiteral("Contacts"),
                 {QStringLiteral("NumSoc"), QStringLiteral("Nom"), QStringLiteral("Prenom"),
                  QStringLiteral("Email")},
                 contacts))
      return 0;
    const QList<qint64> con = nouveauxNums(db, QStringLiteral("Contacts"), avantCon);
    if (con.size() != n) return 0;
    for (int i = 0; i < n; ++i) {
      // Most candidates came in the last three years, a few in the last days.
      const quint32 age = r.bounded(100u) < 3    ? r.bounded(4u)
                          : r.bounded(100u) < 70 ? r.bounded(1100u)
                                                 : r.bounded(3650u);
      const QDate integration = aujourdhui.addDays(-qint64(age));
      // Adds 0 to `age` days, so the change never precedes the arrival or falls after
      // `aujourdhui`: with an age of 10, it lies 0 to 10 days after the arrival.
      const QDate modification = integration.addDays(qint64(r.bounded(qMax(1u, quint32(age) + 1))));
      const QString fonction = choix(r, kFonctions);
      const QString secteur = r.bounded(50u) == 0 ? QString() : choix(r, kSecteurs);
      // These 20 values must follow the order of the column list given to inserer() below, as they
      // are matched by position alone. The job title and sector are drawn beforehand because they
      // appear twice, in their own columns and in the text of ContenuCV, so a search on either
      // finds the same candidate.
      cvs << QVariantList{
          soc.at(i),
          con.at(i),
          gens.at(i).nom,
          gens.at(i).prenom,
          r.bounded(2u) ? QStringLiteral("M") : QStringLiteral("F"),
          gens.at(i).cp,
          choix(r, kNationalites),
          r.bounded(8u) == 0 ? QVariant() : QVariant(int(r.bounded(5u))),
          fonction,
          int(r.bounded(30u)),
          int(r.bounded(6u)),
          secteur,
          choix(r, kDispos),
          int(20 + r.bounded(70u)),
          statut(r),
          choix(r, kOrigines),
          integration,
          modification,
          choix(r, kUtilisateurs),
          QStringLiteral("%1|Compétences : %2 %3 gestion de projet|Expérience : %1 chez "
                         "%4|Formation : Master|Langues : anglais|||||")
              .arg(fonction, secteur,
                   r.bounded(2u) ? QStringLiteral("JAVA SQL") : QStringLiteral("EXCEL ANGLAIS"),
                   choix(r, kNoms))};
    }
    if (!inserer(db, QStringLiteral("CV"),
                 {QStringLiteral("NumSoc"),
                  QStringLiteral("NumContact"),
                  QStringLiteral("Nom"),
                  QStringLiteral("Prenom"),
                  QStringLiteral("Sexe"),
                  QStringLiteral("CP"),
                  QStringLiteral("Nationalite"),
                  QStringLiteral("NbEnfants"),
                  QStringLiteral("Fonction"),
                  QStringLiteral("NbExp"),
                  QStringLiteral("NiveauBac"),
                  QStringLiteral("Secteur1"),
                  QStringLiteral("Disponibilite"),
                  QStringLiteral("Pretentions"),
                  QStringLiteral("StatutCV"),
                  QStringLiteral("OrigineCV"),
                  QStringLiteral("DateIntegration"),
                  QStringLiteral("DateModification"),
                  QStringLiteral("Utilisateur"),
                  QStringLiteral("ContenuCV")},
                 cvs))
      return 0;
    ecrits += n;
  }
  // The count is given only once the whole transaction is validated.
  return t.valider() ? ecrits : 0;
}

}  // namespace Support

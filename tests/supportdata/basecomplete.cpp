/*
 * Builds the rows of a large test base by arithmetic alone, so a row number gives the same values
 * at each call and a caller can work out what row i holds without reading the base. Weighted lists
 * feed choisir, the small public functions turn a row number into one column's text, and
 * RemplirBaseComplete binds those texts through inserer, one table per call. Tables refer to each
 * other by row number, so Societes, Contacts and CV must number their rows from 1 in insertion
 * order. The first table that fails stops the later ones.
 */
#include "supportdata/basecomplete.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "data/base.h"
#include "data/sql.h"

namespace Support {

namespace {

// One entry of a weighted list. A null valeur yields a null QString, distinct from the empty one
// that "" yields; poids is a share of the list's sum, not a percentage.
struct Poids {
  const char *valeur;
  int poids;
};

// The value of row i in a weighted list: rows spread over the values in proportion to their
// weights, evenly along the numbers (`pas` decorrelates one list from another).
QString choisir(const QList<Poids> &liste, int i, int pas) {
  // Sums are cached by the list's address, so a list passed here must keep its address for the
  // whole run, as the static lists below do. A temporary could reuse an address and get another
  // list's sum.
  static QHash<const void *, int> totaux;
  int total = totaux.value(&liste);
  // Zero is what value() returns for a list not met before. The weights must add up to more than
  // zero, since the sum is the divisor below.
  if (total == 0) {
    for (const Poids &p : liste) total += p.poids;
    totaux.insert(&liste, total);
  }
  // The product needs qint64: 150,000 times 15,485,863 is far beyond int. When pas shares no
  // factor with the sum, a run of `total` consecutive rows hits each remainder once, so the
  // proportions come out exact. For categories, row 2 gives 2 * 104,729 mod 10,000 = 9,458.
  int k = int((qint64(i) * pas) % total);
  // The weights act as consecutive intervals and k is the position left to cover. From 9,458 in
  // categories, the first seven entries take off 9,400 and the remaining 58 is below 200, so the
  // row is "Sous-traitants".
  for (const Poids &p : liste) {
    if (k < p.poids) return p.valeur ? QString::fromUtf8(p.valeur) : QString();
    k -= p.poids;
  }
  return QString();
}

// Categories per 10,000 companies: four groups of thousands, a few near the 300 mark, null
// and empty ones, the trash and private contacts.
const QList<Poids> &categories() {
  // The weights add up to 10,000, so 50,000 companies run through the list five times: 330 rows
  // for "Cabinets", 290 for "Presse", 280 for "Anciens clients". Changing one weight changes the
  // sum and so moves rows between the other categories too.
  static const QList<Poids> l = {{"Prospects", 5600},     {"Clients", 1600},
                                 {"Fournisseurs", 800},   {"Partenaires", 500},
                                 {"Concurrents", 400},    {"Écoles", 300},
                                 {"Clients privés", 200}, {"Sous-traitants", 200},
                                 {"Cabinets", 66},        {"Presse", 58},
                                 {"Anciens clients", 56}, {"Administrations", 50},
                                 {"Corbeille Trash", 50}, {"Contacts PRIVES", 40},
                                 {"Associations", 30},    {"", 20},
                                 {nullptr, 20},           {"Investisseurs", 10}};
  return l;
}

// First words of company names per 1,000: S holds thousands, some letters a few hundred
// rows, others a few dozen; accented, lower-case and digit initials.
const QList<Poids> &radicauxSocietes() {
  // The weights add up to 1,000: over 50,000 companies "SOCIETE" gets 19,000 rows and "Xylo" 50.
  static const QList<Poids> l = {
      {"SOCIETE", 380}, {"Azur", 60},     {"alpha", 10},     {"Bâtiment", 40}, {"Conseil", 50},
      {"Dupont", 30},   {"Editions", 30}, {"Éditions", 4},   {"école", 8},     {"Forge", 20},
      {"Garage", 24},   {"Hôtel", 16},    {"Hélios", 10},    {"Immo", 35},     {"Jardins", 5},
      {"Klein", 3},     {"Lumière", 40},  {"Mécanique", 50}, {"Nova", 20},     {"Optique", 5},
      {"Ouest", 20},    {"Pharma", 30},   {"Quartz", 2},     {"Rivière", 20},  {"Transports", 60},
      {"Usine", 5},     {"Vins", 10},     {"Wagner", 2},     {"Xylo", 1},      {"Yacht", 1},
      {"Zénith", 4},    {"3D Print", 3},  {"Œuvres", 2}};
  return l;
}

// Surnames per 10,000 contacts (150,000 with the candidates').
const QList<Poids> &radicauxNoms() {
  // These weights add up to 9,254 and choisir takes each as a share of that sum, so "MARTIN" gets
  // about 14,600 of 150,000 rows.
  static const QList<Poids> l = {
      {"MARTIN", 900},  {"BERNARD", 700},  {"DUBOIS", 600},   {"THOMAS", 500},  {"ROBERT", 450},
      {"RICHARD", 400}, {"PETIT", 400},    {"DURAND", 380},   {"LEROY", 350},   {"MOREAU", 350},
      {"SIMON", 320},   {"LAURENT", 300},  {"LEFEBVRE", 300}, {"MICHEL", 300},  {"GARCIA", 280},
      {"DAVID", 270},   {"BERTRAND", 260}, {"ROUX", 250},     {"VINCENT", 240}, {"FOURNIER", 230},
      {"MOREL", 220},   {"GIRARD", 210},   {"ANDRÉ", 200},    {"EVRARD", 150},  {"ÉTIENNE", 12},
      {"Émile", 8},     {"HUBERT", 150},   {"NGUYEN", 150},   {"CARON", 150},   {"JOLY", 100},
      {"o'brien", 10},  {"WEBER", 18},     {"KLEIN", 15},     {"OZIL", 14},     {"IBRAHIM", 12},
      {"ZOLA", 12},     {"QUENTIN", 10},   {"YILMAZ", 15},    {"UNG", 8},       {"XAVIER", 5},
      {"2B CONSEIL", 5}};
  return l;
}

const QList<Poids> &fonctions() {
  static const QList<Poids> l = {{"Directeur commercial", 3},
                                 {"Assistante de direction", 2},
                                 {"Responsable achats", 3},
                                 {"Directrice générale", 1},
                                 {"Comptable", 2},
                                 {"", 1}};
  return l;
}

// Departments (with Corsica and overseas) and a share of foreign or odd addresses.
const QList<Poids> &departements() {
  // BE, CH, FR and -- are markers, not prefixes. CodePostal tests for all four by name, and a new
  // marker without a case there would be used as the start of a postcode.
  static const QList<Poids> l = {{"75", 20}, {"92", 8}, {"93", 5}, {"69", 8}, {"13", 7},
                                 {"33", 5},  {"31", 5}, {"59", 6}, {"67", 4}, {"44", 4},
                                 {"35", 3},  {"06", 4}, {"34", 3}, {"38", 3}, {"21", 2},
                                 {"25", 1},  {"2A", 1}, {"63", 2}, {"87", 1}, {"97", 1},
                                 {"99", 1},  {"BE", 3}, {"CH", 2}, {"FR", 1}, {"--", 2}};
  return l;
}

const QList<Poids> &proprietaires() {
  static const QList<Poids> l = {
      {"", 4}, {"Paul", 2}, {"VENTES/Nord", 2}, {"VENTES/Sud", 1}, {"ACHATS", 1}};
  return l;
}

// False (and the base's reason on the console) when a row could not be written: a benchmark
// must not measure a base that is not the one described.
bool inserer(const QString &sql, int n, const std::function<QVariantList(int)> &valeurs) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  // One transaction covers all n rows, which spares a commit per row; valider is reached only once
  // each of them has been written.
  Sql::Transaction t;
  QSqlQuery q(db);
  bool ok = q.prepare(sql);
  for (int i = 1; ok && i <= n; ++i) {
    const QVariantList v = valeurs(i);
    // Values are bound by position, so valeurs must return them in the order of the question
    // marks, one for each.
    for (int k = 0; k < v.size(); ++k) q.bindValue(k, v.at(k));
    ok = q.exec();
  }
  // Reached with a failed prepare as well as a failed row. The first 40 characters of the
  // statement are enough to show the table.
  if (!ok) {
    qWarning("%s: %s", qPrintable(sql.left(40)), qPrintable(q.lastError().text()));
    return false;
  }
  return t.valider();
}

// An invalid QVariant is bound as NULL, while an empty text stays a text, which keeps the two
// kinds of blank category apart.
QVariant texteOuNul(const QString &t) {
  return t.isNull() ? QVariant() : QVariant(t);
}

}  // namespace

QString NomSociete(int i) {
  // Row 1 gives 7,919 mod 1,000 = 919, which falls in "Transports", hence "Transports 1". The row
  // number at the end makes each name unique.
  return choisir(radicauxSocietes(), i, 7919) + QLatin1Char(' ') + QString::number(i);
}

QString CategorieSociete(int i) {
  return choisir(categories(), i, 104729);
}

QString NomContact(int i) {
  // Row 1 is "PETIT7919". As 100,003 is prime, the suffix does not repeat within 100,003
  // consecutive rows; qint64 keeps the product from overflowing int from row 271,182 on.
  return choisir(radicauxNoms(), i, 15485863) + QString::number(qint64(i) * 7919 % 100003);
}

QString PrenomContact(int i) {
  return QStringLiteral("Prenom%1").arg(i % 500);
}

QString FonctionContact(int i) {
  return choisir(fonctions(), i, 31);
}

QString CodePostal(int i) {
  // The list and the step 7907 must stay the same as in PaysSociete, or a row's postcode and
  // country would no longer agree.
  const QString d = choisir(departements(), i, 7907);
  if (d == QLatin1String("BE")) return QStringLiteral("1000");
  if (d == QLatin1String("CH")) return QStringLiteral("1201");
  if (d == QLatin1String("FR")) return QStringLiteral("6900");
  if (d == QLatin1String("--")) return QStringLiteral("750");
  // The prefix is followed by three digits, padded with zeros. Row 1 gives 7,907 mod 102 = 53, the
  // department "31", hence "31001".
  return d + QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
}

QString PaysSociete(int i) {
  const QString d = choisir(departements(), i, 7907);
  if (d == QLatin1String("BE")) return QStringLiteral("Belgique");
  if (d == QLatin1String("CH")) return QStringLiteral("Suisse");
  if (d == QLatin1String("FR")) return QStringLiteral("France");
  return QString();
}

QString VilleSociete(int i) {
  // Accents, hyphens and mixed case: what name searches compare.
  static const QStringList villes = {QStringLiteral("Orléans"),
                                     QStringLiteral("Besançon"),
                                     QStringLiteral("Évry"),
                                     QStringLiteral("NÎMES"),
                                     QStringLiteral("Saint-Étienne"),
                                     QStringLiteral("Châlons-en-Champagne"),
                                     QStringLiteral("Angoulême"),
                                     QStringLiteral("Bourg-en-Bresse"),
                                     QStringLiteral("Clermont-Ferrand"),
                                     QStringLiteral("Paris")};
  return villes.at(i % villes.size());
}

QString Proprietaire(int i) {
  return choisir(proprietaires(), i, 13);
}

qint64 RemplirBaseComplete(const TailleBase &t) {
  QElapsedTimer chrono;
  chrono.start();
  const QDateTime base(QDate(2020, 1, 1), QTime(9, 0));
  bool ok = true;
  // Once ok is false the && skips inserer, so later tables are not attempted. Each table has its
  // own transaction.
  auto remplir = [&ok](const QString &sql, int n, const std::function<QVariantList(int)> &valeurs) {
    ok = ok && inserer(sql, n, valeurs);
  };
  remplir(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP, Ville, Pays, Categorie, "
                         "Email, DateCreation, NomContact, Proprietaire) VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          t.societes + t.candidats, [&](int i) -> QVariantList {
            // Row numbers above t.societes are the candidates' private companies; with the
            // defaults, 50,001 to 150,000.
            const bool candidat = i > t.societes;
            return {
                candidat ? QStringLiteral("PARTICULIER ") + NomContact(i) : NomSociete(i),
                candidat ? QStringLiteral("%1").arg(75000 + i % 900) : CodePostal(i),
                VilleSociete(i),
                candidat ? QString() : PaysSociete(i),
                candidat ? QVariant(QStringLiteral("CANDIDATS")) : texteOuNul(CategorieSociete(i)),
                QStringLiteral("contact%1@societe%1.fr").arg(i),
                Sql::valeurDate(base.addSecs(i * 60)),
                candidat ? QString() : NomContact(i),
                candidat ? QString() : Proprietaire(i)};
          });
  remplir(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Email, Telephone) "
                         "VALUES (?, ?, ?, ?, ?, ?)"),
          t.societes + t.candidats, [&](int i) -> QVariantList {
            // The row number itself is the company number, which relies on Societes having been
            // filled first with the same count.
            return {i,
                    NomContact(i),
                    PrenomContact(i),
                    i > t.societes ? QString() : FonctionContact(i),
                    QStringLiteral("p%1@mail.fr").arg(i),
                    QStringLiteral("01%1").arg(i, 8, 10, QLatin1Char('0'))};
          });
  remplir(QStringLiteral("INSERT INTO CV (NumSoc, NumContact, Nom, Prenom, CP, StatutCV, "
                         "DateIntegration, ContenuCV) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          t.candidats, [&](int i) -> QVariantList {
            // Candidate i sits behind the companies, so CV 1 points to company and contact 50,001
            // with the defaults. Name, first name and postcode are recomputed from s to match the
            // rows written above.
            const int s = t.societes + i;
            return {s,
                    s,
                    NomContact(s),
                    PrenomContact(s),
                    QStringLiteral("%1").arg(75000 + s % 900),
                    i % 10 ? QStringLiteral("Brouillon") : QStringLiteral("Actif"),
                    Sql::valeurDate(base.addDays(i % 2000).date()),
                    QStringLiteral("Expérience|Formation|Compétences C++ Qt SQL %1").arg(i)};
          });
  remplir(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, "
                         "Detail, Utilisateur) VALUES (?, ?, ?, ?, ?)"),
          t.evenements, [&](int i) -> QVariantList {
            // Events go to the companies only, not to the candidates, and t.societes must not be
            // zero if there are events. With the defaults each company gets four, all by the same
            // user because 50,000 is a multiple of 5.
            return {1 + i % t.societes, Sql::valeurDate(base.addSecs(qint64(i) * 1800)),
                    Sql::valeurDate(base), QStringLiteral("Appel %1").arg(i),
                    QStringLiteral("U%1").arg(i % 5)};
          });
  remplir(
      QStringLiteral("INSERT INTO CVAO (NumCV, NumAO, Categorie, DateLien) VALUES (?, ?, ?, ?)"),
      t.liens, [&](int i) -> QVariantList {
        // CV numbers wrap within 1 to t.candidats, which must not be zero if there are links. Link
        // 100,000 joins CV 1 to offer 101.
        return {1 + i % t.candidats, 1 + i % 300, QStringLiteral("Présélection"),
                Sql::valeurDate(base.addSecs(i))};
      });
  remplir(QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES (?, ?)"), t.mots,
          [&](int i) -> QVariantList {
            // NumCV is a text of CV numbers, each preceded by a space: word 1 holds " 1 2".
            return {QStringLiteral("MOT%1").arg(i), QStringLiteral(" %1 %2").arg(i).arg(i + 1)};
          });
  remplir(QStringLiteral("INSERT INTO Messages (DateHeure, EmailExpediteur, Source, IP, Sujet) "
                         "VALUES (?, ?, ?, ?, ?)"),
          t.messages, [&](int i) -> QVariantList {
            // The sender's address is built like the one in Contacts, so mail i comes from contact
            // i.
            return {Sql::valeurDate(base.addSecs(i * 600)), QStringLiteral("p%1@mail.fr").arg(i),
                    QStringLiteral("%1").arg(qHash(i), 16, 16, QLatin1Char('0')),
                    QStringLiteral("UID%1").arg(i), QStringLiteral("Candidature %1").arg(i)};
          });
  return ok ? chrono.elapsed() : -1;
}

}  // namespace Support

/*
 * Builds the statements behind the dashboard's charts, key figures, lists, prints and map, and
 * turns their rows into series, texts, rankings and markers. The builders only return a Filtre, a
 * text with its bound values; the rows come back later to functions such as LireSerie, TopClients
 * or PlacerMarqueurs, which read them by column position, so a SELECT and its reader must change
 * together. Values are bound by position too: each condition must be added to the text in the same
 * order as its values. The current date is passed in by the caller, while the visibility rule is
 * fetched as each statement is built. Twelve-month results share one layout, the current month
 * being last.
 */
#include "reports/tableauregles.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "common/conversions.h"
#include "common/horloge.h"
#include "common/lieuxcarte.h"
#include "data/categories.h"
#include "data/chiffreaffaires.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"

namespace ReglesTableau {

namespace {

const QString tableauRegles_tous = QStringLiteral("Tous");

// Whole number of a value, a half going to the even neighbour.
qint64 tableauRegles_arrondi(double v) {
  return qint64(std::nearbyint(v));
}

// The companies a manager counts: neither a candidate's own record nor one in the trash.
const QString tableauRegles_vraiesSocietes =
    QStringLiteral(" AND ") + Categories::ConditionSocietesComptees();
// The companies the client figures count: a company whose every invoice is cancelled is none.
const QString tableauRegles_clients =
    tableauRegles_vraiesSocietes + QStringLiteral(" AND ") +
    ChiffreAffaires::ConditionClient(QStringLiteral("Societes.Num"));

// The first instant after the current month: a client dated later (typed ahead) belongs to
// no column of the chart yet.
QDateTime tableauRegles_finMois(const QDateTime &maintenant) {
  // Going back to the first of the month before adding one avoids short months: any moment of
  // December 2024 gives 1 January 2025 at midnight. The bound is exclusive, to be used with "<".
  const QDate d = maintenant.date();
  return QDateTime(QDate(d.year(), d.month(), 1).addMonths(1), QTime(0, 0));
}

// An empty choice and "Tous" both mean no restriction, so neither adds a condition.
bool tableauRegles_filtre(const QString &v) {
  return !v.isEmpty() && v != tableauRegles_tous;
}

// The day difference between two date columns, in days with their fraction.
QString tableauRegles_ecartJours(const QString &fin, const QString &debut) {
  // TIMESTAMPDIFF takes the start first, hence the swapped arguments. Counting seconds keeps the
  // fraction that whole days would lose: 36 hours give 129600 / 86400 = 1.5, as the julianday
  // difference does.
  if (Sql::estMySQL())
    return QStringLiteral("TIMESTAMPDIFF(SECOND, %1, %2) / 86400").arg(debut, fin);
  return QStringLiteral("(julianday(%1) - julianday(%2))").arg(fin, debut);
}

// Columns, table and conditions of one indicator.
struct tableauRegles_Option {
  QString colonneDate;
  QString selection;
  QString table;
  // Either empty or starting with " AND ", so that it can be appended as it is.
  QString condition;    // after the date test
  bool bornee = false;  // companies: dates within the current month at the latest
};

tableauRegles_Option tableauRegles_option(int option) {
  // What each figure sums is the one rule of data/chiffreaffaires.h.
  const QString facture = QStringLiteral(" AND ") + ChiffreAffaires::ConditionFactures();
  const QString chiffre = QStringLiteral(" AND ") + ChiffreAffaires::ConditionChiffreAffaires();
  const QString autres = QStringLiteral(" AND ") + ChiffreAffaires::ConditionPropositions();
  // Amounts are summed with their type's sign: a credit note deducts, however it was stored.
  const QString somme =
      QStringLiteral("SUM(") + ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")) + u')';
  // The option numbers are the positions in Indicateurs(). Adding or moving one also means
  // adapting OptionAvecProduit, OptionSocietes and RequeteDetailIndicateur.
  switch (option) {
    case 0:
      return {QStringLiteral("DateClient"), QStringLiteral("COUNT(*)"), QStringLiteral("Societes"),
              tableauRegles_clients, true};
    case 1:
      return {QStringLiteral("DateIntegration"),
              QStringLiteral("COUNT(*)"),
              QStringLiteral("CV"),
              {},
              false};
    case 2:
      return {QStringLiteral("DateCreation"), somme, QStringLiteral("Finance"), chiffre, false};
    case 3:
      return {QStringLiteral("DateCreation"), QStringLiteral("COUNT(*)"), QStringLiteral("Finance"),
              facture, false};
    case 4:
      return {QStringLiteral("DateCreation"), somme, QStringLiteral("Finance"), autres, false};
    case 5:
      return {QStringLiteral("DateCreation"), QStringLiteral("COUNT(*)"), QStringLiteral("Finance"),
              autres, false};
    case 6:
      // Dividing by COUNT(*) keeps a document without an amount in the divisor, where AVG would
      // leave out a null.
      return {QStringLiteral("DateCreation"), somme + QStringLiteral(" / COUNT(*)"),
              QStringLiteral("Finance"), facture, false};
    case 7:
      return {QStringLiteral("DateCreation"), somme + QStringLiteral(" / COUNT(*)"),
              QStringLiteral("Finance"), autres, false};
    // Option 8, the average time from creation to client, lands here, and so does any number
    // outside the list.
    default:
      return {QStringLiteral("DateClient"),
              QStringLiteral("AVG(") +
                  tableauRegles_ecartJours(QStringLiteral("DateClient"),
                                           QStringLiteral("DateCreation")) +
                  QLatin1Char(')'),
              QStringLiteral("Societes"), tableauRegles_clients, true};
  }
}

// The user and product conditions of a series; `prefixe` qualifies the finance columns.
void tableauRegles_critere(int option, const Critere &c, const QString &prefixe, QString *sql,
                           QVariantList *valeurs) {
  // For the options of OptionSocietes the user is the company's owner, otherwise the one on the
  // finance document. The candidates' table needs another column, so RequeteIndicateur deals with
  // their user before calling this.
  if (tableauRegles_filtre(c.utilisateur)) {
    *sql += OptionSocietes(option)
                ? QStringLiteral(" AND Proprietaire = ?")
                : QStringLiteral(" AND ") + prefixe + QStringLiteral("Utilisateur = ?");
    *valeurs << c.utilisateur;
  }
  // The product fills two placeholders, so its value is appended twice; for options without
  // products the choice is ignored.
  if (OptionAvecProduit(option) && tableauRegles_filtre(c.produit)) {
    *sql += QStringLiteral(" AND (") + prefixe + QStringLiteral("Article1 = ? OR ") + prefixe +
            QStringLiteral("Article2 = ?)");
    *valeurs << c.produit << c.produit;
  }
}

// June and July each keep a label of their own ("JUI" named both).
const QStringList &tableauRegles_abreviations() {
  static const QStringList l =
      QStringLiteral("JAN FÉV MAR AVR MAI JUIN JUIL AOÛT SEP OCT NOV DÉC").split(QLatin1Char(' '));
  return l;
}

// What the user may see of a table the dashboard counts (Visibilite): companies, candidates,
// and the finance documents and events of the companies he may see. Every figure, chart,
// list and print counts only those.
Filtre tableauRegles_vus(const QString &table, const QString &numSoc = QString()) {
  // Companies and candidates have rules of their own; any other table is judged through its
  // company number. Finance gives Finance.NumSoc by default, while the event statements pass the
  // bare column name.
  const Visibilite::Regle r = Visibilite::Regle::courante();
  if (table == QLatin1String("Societes")) return r.societes(table);
  if (table == QLatin1String("CV")) return r.candidats(table);
  return r.parSociete(numSoc.isEmpty() ? table + QStringLiteral(".NumSoc") : numSoc);
}

// " AND " and the condition, its values appended to `valeurs`; nothing when it is empty.
QString tableauRegles_et(const Filtre &f, QVariantList *valeurs) {
  // The values go to the end of the list at the moment of the call. Call this once the values of
  // all earlier placeholders are in, and put the returned text after those placeholders, or the
  // values bind to the wrong conditions.
  if (f.estVide()) return QString();
  *valeurs += f.valeurs();
  return QStringLiteral(" AND ") + f.sql();
}

// The rows of the finance prints, their totals with their type's sign.
QString tableauRegles_factures() {
  // The text ends inside its WHERE clause, so callers can go on with " AND " or an ORDER BY.
  // DateCreation is qualified because both joined tables have that column.
  return QStringLiteral(
             "SELECT TypeDocument, RaisonSociale, Finance.DateCreation, %1 AS TotalHT, %2 AS "
             "TotalTTC, Etat, COALESCE(MontantRegle, 0) AS MontantRegle, DateReglement FROM "
             "Finance, Societes WHERE Societes.Num = Finance.NumSoc")
      .arg(ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalHT")),
           ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")));
}

}  // namespace

// --- periods and months --------------------------------------------------------------------

namespace {
// The setting's leading number (0 without one; past 100 it stops growing).
int nombreEnTete(const QString &texte) {
  // "7 - juillet" gives 7 and "juillet" gives 0. For "2024" the loop stops at 202, which is enough
  // for the callers to refuse it and keeps a long run of digits from overflowing.
  const QString t = texte.trimmed();
  int i = 0, v = 0;
  while (i < t.size() && t.at(i).isDigit() && v < 100) v = v * 10 + t.at(i++).digitValue();
  return v;
}
}  // namespace

// Falls back to January when the setting holds no month; PremierMoisNomme tells that fallback from
// a real 1.
int PremierMois(const QString &texte) {
  const int v = nombreEnTete(texte);
  return (v < 1 || v > 12) ? 1 : v;
}

bool PremierMoisNomme(const QString &texte) {
  const int v = nombreEnTete(texte);
  return v >= 1 && v <= 12;
}

QDate DebutExercice(const QDate &aujourdhui, int premierMois) {
  // Expects a month from 1 to 12, as PremierMois returns. On 10 March 2024 with a first month of
  // 7, 1 July 2024 is still ahead, so the year began on 1 July 2023; on the first day itself the
  // new year has already begun.
  const QDate d(aujourdhui.year(), premierMois, 1);
  return d > aujourdhui ? d.addYears(-1) : d;
}

QDate Debut12Mois(const QDate &aujourdhui) {
  // Eleven months back plus the current one make twelve: 15 March 2024 gives 1 April 2023.
  return QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(-11);
}

QStringList LibellesMois(const QDate &aujourdhui) {
  QStringList l;
  // The list counts from 0 and month() from 1, so the current month's number already points at the
  // month after it. In March the labels run from index 3, AVR, to index 14 % 12 = 2, MAR.
  for (int i = 0; i < 12; ++i) l << tableauRegles_abreviations().at((aujourdhui.month() + i) % 12);
  return l;
}

int PositionMois(int mois, int moisCourant) {
  // Positions run from 1, the oldest month, to 12, the current one. With March as current month,
  // April gives 1, February gives -1 + 12 = 11 and March itself 0 + 12 = 12.
  const int p = mois - moisCourant;
  return p < 1 ? p + 12 : p;
}

QDate MoisColonne(int colonne, const QDate &aujourdhui) {
  // Columns count from 0, one less than PositionMois: column 11 is the current month and column 0
  // eleven months earlier.
  return QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(colonne - 11);
}

int Colonne(double x, double largeur) {
  if (largeur <= 0) return 0;
  // With a width of 600, x = 149 gives 2.98 and so column 2. The clamp catches x = 600, which
  // would give 12, and negative positions.
  return std::clamp(int(std::floor(x * 12.0 / largeur)), 0, 11);
}

QString PeriodeInfobulle(const QDate &mois) {
  QString t = Horloge::localeFr().toString(mois, QStringLiteral("MMMM yyyy"));
  // The French locale writes months in lower case; an invalid date gives an empty text, which has
  // no first letter to change.
  if (!t.isEmpty()) t[0] = t.at(0).toUpper();
  return t;
}

int IndiceMois(const QDateTime &reference, const QDateTime &jour) {
  if (!reference.isValid() || !jour.isValid()) return -1;
  const QDate a(reference.date().year(), reference.date().month(), 1);
  const QDate b(jour.date().year(), jour.date().month(), 1);
  // Both dates are brought to the first of their month, so the gap divided by 30 rounds to the
  // number of months: 31 days give 1 and slot 11, 366 days give 12.2 and slot 0. Older months go
  // below 0 and later ones above 12, and the caller has to drop them.
  return 12 - int(std::nearbyint(double(b.daysTo(a)) / 30.0));
}

// --- monthly indicator ---------------------------------------------------------------------

const QStringList &Indicateurs() {
  // The position in this list is the option number used throughout, so the order matters.
  static const QStringList l = {QStringLiteral("Nombre de nouveaux clients"),
                                QStringLiteral("Nombre de nouveaux CV intégrés"),
                                QStringLiteral("Montant des factures émises"),
                                QStringLiteral("Nombre de factures émises"),
                                QStringLiteral("Montant des propositions commerciales émises"),
                                QStringLiteral("Nombre de propositions commerciales émises"),
                                QStringLiteral("Moyenne des montants des factures émises"),
                                QStringLiteral("Moyenne des montants des propositions émises"),
                                QStringLiteral("Durée moyenne de passage de prospects à clients")};
  return l;
}

bool OptionAvecProduit(int option) {
  // These are the options counted on Finance, the table that holds the article columns.
  return option >= 2 && option <= 7;
}

bool OptionSocietes(int option) {
  // Option 1 is grouped here although it reads CV, so code that builds company statements from
  // this test must handle option 1 first.
  return option == 0 || option == 1 || option == 8;
}

Filtre RequeteIndicateur(int option, const Critere &critere, const QDate &debut12,
                         const QDateTime &maintenant) {
  const tableauRegles_Option o = tableauRegles_option(option);
  const QString ms = Sql::mois(o.colonneDate);
  // From the first day of the twelve months on, that day included.
  QString sql = QStringLiteral("SELECT %1 AS ms, %2 AS nb FROM %3 WHERE %4 >= ?")
                    .arg(ms, o.selection, o.table, o.colonneDate);
  // The values follow the placeholders of the text: start date, end of month if bounded,
  // visibility, user, then product.
  QVariantList v{QDateTime(debut12, QTime(0, 0))};
  if (o.bornee) {
    sql += QStringLiteral(" AND ") + o.colonneDate + QStringLiteral(" < ?");
    v << tableauRegles_finMois(maintenant);
  }
  sql += o.condition;
  sql += tableauRegles_et(tableauRegles_vus(o.table), &v);
  Critere c = critere;
  // The candidates' owner is their integrating user.
  if (option == 1 && tableauRegles_filtre(c.utilisateur)) {
    sql += QStringLiteral(" AND Utilisateur = ?");
    v << c.utilisateur;
    // Cleared in the copy so that tableauRegles_critere does not add an owner condition as well,
    // on a column meant for companies.
    c.utilisateur.clear();
  }
  tableauRegles_critere(option, c, QString(), &sql, &v);
  sql += QStringLiteral(" GROUP BY ") + ms;
  return Filtre(sql, v);
}

Filtre RequeteDetailIndicateur(int option, int mois, const Critere &critere, const QDate &debut12,
                               const QDateTime &maintenant) {
  QString sql;
  QVariantList v{QDateTime(debut12, QTime(0, 0))};
  // Must come before the OptionSocietes test, which is also true for option 1 and would list
  // companies instead of candidates.
  if (option == 1) {
    // The candidates integrated in that month, as the chart counts them: each with his own
    // company record, his name and first name.
    sql = QStringLiteral(
              "SELECT NumSoc, DateIntegration, Nom, Prenom, Fonction, CP FROM CV WHERE "
              "DateIntegration >= ? AND %1 = ?")
              .arg(Sql::mois(QStringLiteral("DateIntegration")));
    v << mois;
    sql += tableauRegles_et(tableauRegles_vus(QStringLiteral("CV")), &v);
    if (tableauRegles_filtre(critere.utilisateur)) {
      sql += QStringLiteral(" AND Utilisateur = ?");
      v << critere.utilisateur;
    }
    sql += QStringLiteral(" ORDER BY DateIntegration");
    return Filtre(sql, v);
  }
  if (OptionSocietes(option)) {
    sql = QStringLiteral(
              "SELECT Num, DateClient, RaisonSociale, NomContact, CP, Ville FROM Societes WHERE "
              "DateClient >= ? AND DateClient < ? AND %1 = ?")
              .arg(Sql::mois(QStringLiteral("DateClient")));
    sql += tableauRegles_clients;
    // The month's number is the third placeholder, after the two date bounds. Option 8 comes here
    // as well and lists the same companies as option 0.
    v << tableauRegles_finMois(maintenant) << mois;
    sql += tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
    // Passing 0 asks for the owner condition without a product, whichever company option was
    // chosen.
    tableauRegles_critere(0, critere, QString(), &sql, &v);
    return Filtre(sql, v);
  }
  // Options 2, 3 and 6 list invoices, the remaining ones propositions. The finance columns are
  // qualified here because the statement joins Societes for the company's name.
  const bool facture = option == 2 || option == 3 || option == 6;
  // The amount's detail lists what the turnover sums, credit notes typed by hand included.
  const QString condition =
      option == 2 ? ChiffreAffaires::ConditionChiffreAffaires(QStringLiteral("Finance."))
      : facture   ? ChiffreAffaires::ConditionFactures(QStringLiteral("Finance."))
                  : ChiffreAffaires::ConditionPropositions(QStringLiteral("Finance."));
  // The three texts are given in a single arg call, which replaces the markers in one pass and
  // leaves any percent sign inside an inserted condition alone.
  sql = QStringLiteral(
            "SELECT Finance.NumSoc, Finance.DateCreation, TypeDocument, RaisonSociale, Article1, "
            "%3 AS TotalTTC, MontantRegle FROM Finance, Societes WHERE Societes.Num = "
            "Finance.NumSoc AND Finance.DateCreation >= ? AND %1 = ? AND %2")
            .arg(Sql::mois(QStringLiteral("Finance.DateCreation")), condition,
                 ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")));
  v << mois;
  sql += tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
  tableauRegles_critere(option, critere, QStringLiteral("Finance."), &sql, &v);
  sql += QStringLiteral(" ORDER BY Finance.DateCreation");
  return Filtre(sql, v);
}

Serie LireSerie(const QList<QVariantList> &lignes, int moisCourant, int positionExercice) {
  Serie s;
  for (const QVariantList &l : lignes) {
    // A short row or a null figure ends the reading: the rows after it are ignored, the sums so
    // far are kept, and complete tells the caller that the series is partial.
    if (l.size() < 2 || l.at(1).isNull()) {
      s.complete = false;
      break;
    }
    const int m = l.at(0).toInt();
    // A row whose month is null or unreadable converts to 0 and is skipped, which also protects
    // the array index below.
    if (m < 1 || m > 12) continue;
    const int p = PositionMois(m, moisCourant);
    // The totals add the months as their bars show them.
    const qint64 valeur = tableauRegles_arrondi(l.at(1).toDouble());
    s.valeurs[p - 1] = valeur;
    s.total1an += valeur;
    // The year's total takes the positions from its first month on. In March with a year starting
    // in January, PositionExercice gives 10, so positions 10, 11 and 12 are added.
    if (p >= positionExercice) s.totalEx += valeur;
  }
  return s;
}

int PositionExercice(int premierMois, int moisCourant) {
  // When the year starts in the current month this gives 12, a single column; when it starts in
  // the next month it gives 1, all twelve.
  return PositionMois(premierMois, moisCourant);
}

std::array<double, 12> Hauteurs(const std::array<qint64, 12> &valeurs) {
  std::array<double, 12> h{};
  qint64 max = 0;
  for (qint64 v : valeurs) max = std::max(max, v);
  // With no positive month all heights stay at 0, which also avoids a division by zero. A negative
  // month, where deductions exceed the rest, is drawn flat; values of 50 and 200 give 0.25 and 1.
  if (max <= 0) return h;
  for (int i = 0; i < 12; ++i)
    if (valeurs[i] > 0) h[i] = double(valeurs[i]) / double(max);
  return h;
}

QString TexteIndicateur(int option, qint64 valeur) {
  // An option outside the list gives an empty label rather than a failed access.
  return Indicateurs().value(option) + QStringLiteral(" :") + QString::number(valeur);
}

// --- key figures and ranking lists -----------------------------------------------------------

QList<Filtre> RequetesChiffresCles(const QDate &debut12, const QDate &debutExercice) {
  QList<Filtre> l;
  // What clients owe: the unpaid invoices of the turnover less its credit notes not paid back.
  const QString creances =
      QStringLiteral("SELECT SUM(") + ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")) +
      QStringLiteral(") AS nb FROM Finance WHERE ") + ChiffreAffaires::ConditionCreances() +
      QStringLiteral(" AND DateCreation >= ?");
  // Each period from its first day on, that day included.
  const std::pair<QString, QString> chiffres[] = {
      {QStringLiteral("SELECT COUNT(*) AS nb FROM Societes WHERE DateCreation >= ?") +
           tableauRegles_vraiesSocietes,
       QStringLiteral("Societes")},
      {QStringLiteral("SELECT SUM(") + ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")) +
           QStringLiteral(") AS nb FROM Finance WHERE DateCreation >= ? AND ") +
           ChiffreAffaires::ConditionChiffreAffaires(),
       QStringLiteral("Finance")},
      {creances, QStringLiteral("Finance")}};
  // The result's order is fixed: companies, turnover, then what clients owe, each over twelve
  // months first and over the financial year second. Each text holds one date placeholder ahead of
  // the visibility condition, matching the order of the values.
  for (const auto &[debut, table] : chiffres) {
    for (const QDate &d : {debut12, debutExercice}) {
      QVariantList v{QDateTime(d, QTime(0, 0))};
      const QString sql = debut + tableauRegles_et(tableauRegles_vus(table), &v);
      l << Filtre(sql, v);
    }
  }
  return l;
}

const std::array<int, 6> &CiblesChiffresCles() {
  static const std::array<int, 6> c{1, 6, 0, 5, 3, 8};
  return c;
}

std::optional<QString> TexteChiffre(const QVariant &valeur) {
  // A SUM over no rows is null and gives no text at all, while a COUNT of 0 gives "0"; the caller
  // can tell the two apart.
  if (valeur.isNull() || !valeur.isValid()) return std::nullopt;
  bool ok = false;
  const double v = valeur.toDouble(&ok);
  if (!ok) return std::nullopt;
  return TexteEntier(tableauRegles_arrondi(v));
}

QString TexteEntier(qint64 n) {
  QString chiffres = QString::number(n < 0 ? -n : n);
  // Inserting from the right keeps the positions still to come valid: 1234567 becomes 1234 567,
  // then 1 234 567. The no-break space keeps the number on one line, and the sign is set aside so
  // that it is not counted as a digit.
  for (qsizetype i = chiffres.size() - 3; i > 0; i -= 3) chiffres.insert(i, QChar(0x00A0));
  return n < 0 ? QLatin1Char('-') + chiffres : chiffres;
}

Impression ImpressionChiffre(int index, const QDateTime &maintenant) {
  // The companies' own condition comes after the date's value.
  QVariantList v{maintenant.addDays(-365)};
  const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
  const auto requete = [&vus](const QString &condition) {
    return tableauRegles_factures() + QStringLiteral(" AND ") + condition +
           QStringLiteral(" AND Finance.DateCreation > ?") + vus;
  };
  if (index == 0 || index == 1)
    return {QStringLiteral("Chiffre d affaire 365 jours glissants"),
            Filtre(requete(ChiffreAffaires::ConditionChiffreAffaires(QStringLiteral("Finance."))) +
                       QStringLiteral(" ORDER BY TypeDocument, Finance.DateCreation"),
                   v)};
  if (index == 3 || index == 8)
    return {QStringLiteral("Créances clients"),
            Filtre(requete(ChiffreAffaires::ConditionCreances(QStringLiteral("Finance."))) +
                       QStringLiteral(" ORDER BY TypeDocument, Finance.DateCreation"),
                   v)};
  // Any other figure has no print and gets an empty Impression.
  return {};
}

Filtre RequeteElementsFinanciers() {
  QVariantList v;
  const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
  return Filtre(tableauRegles_factures() + vus +
                    QStringLiteral(" ORDER BY TypeDocument, Finance.DateCreation"),
                v);
}

Filtre RequeteTopProduits() {
  const Filtre vus = tableauRegles_vus(QStringLiteral("Finance"));
  QStringList parties;
  // The visibility values are appended once per turn of the loop, because each of the three
  // SELECTs carries its own placeholders.
  QVariantList v;
  for (int i = 1; i <= 3; ++i)
    parties << QStringLiteral(
                   "SELECT Article%1 AS Article1, SUM(%3) AS tot FROM Finance WHERE %2%4 GROUP BY "
                   "Article%1")
                   .arg(QString::number(i), ChiffreAffaires::ConditionChiffreAffaires(),
                        ChiffreAffaires::TotalLigneSql(i), tableauRegles_et(vus, &v));
  // Every line's groups are kept (a plain UNION would drop a line's row equal to another's).
  return Filtre(parties.join(QStringLiteral(" UNION ALL ")), v);
}

Filtre RequeteTopClients(const QDateTime &maintenant) {
  // The period is 365 days back from this very moment, time included, not from the start of a day.
  // The statement sorts by its third column, the total, and TopClients relies on that order.
  QVariantList v{maintenant.addDays(-365)};
  const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
  return Filtre(
      QStringLiteral("SELECT Finance.NumSoc, RaisonSociale, SUM(") +
          ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")) +
          QStringLiteral(") AS tot FROM Finance, Societes WHERE ") +
          ChiffreAffaires::ConditionChiffreAffaires(QStringLiteral("Finance.")) +
          QStringLiteral(" AND Finance.DateCreation > ? AND Finance.NumSoc = Societes.Num") + vus +
          QStringLiteral(" GROUP BY Finance.NumSoc, RaisonSociale ORDER BY 3 DESC"),
      v);
}

QString Montant(double v) {
  // Rounding to two decimals comes before the split, so a carry reaches the whole part: 0.999
  // gives 1,00. 1234.5 becomes "1234.50", then 1 234,50.
  const QString t = QString::number(v, 'f', 2);
  const qsizetype point = t.indexOf(QLatin1Char('.'));
  const qint64 entier = t.left(point).toLongLong();
  // "-0,50" keeps its sign, which the whole part alone loses.
  const QString tete =
      entier == 0 && t.startsWith(QLatin1Char('-')) ? QStringLiteral("-0") : TexteEntier(entier);
  return tete + QLatin1Char(',') + t.mid(point + 1);
}

double ValeurMontant(const QString &montant) {
  return Systeme::ValeurMontant(montant);
}

void AjouterProduit(QList<LigneTop> &lignes, qint64 numero, const QString &article,
                    double montant) {
  // Documents without an article on this line come back as one blank group, which is no product.
  if (article.trimmed().isEmpty()) return;
  for (LigneTop &l : lignes) {
    // Names must match exactly, letter case and spaces included. The statement gives a product up
    // to one row per article column; they add up here, and the first row's key is kept.
    if (l.texte == article) {
      // The list holds amounts only as text, so each addition reads the text back and rounds to
      // cents again: 1 200,00 and 300 give 1 500,00.
      const double avant = ValeurMontant(l.montant);
      l.montant = Montant(avant + montant);
      return;
    }
  }
  lignes << LigneTop{QStringLiteral("n") + QString::number(numero), article, Montant(montant)};
}

namespace {
double tableauRegles_valeur(const LigneTop &l) {
  return ValeurMontant(l.montant);
}
}  // namespace

QList<LigneTop> TopProduits(const QList<QVariantList> &lignes) {
  QList<LigneTop> l;
  qint64 a = 0;
  for (const QVariantList &r : lignes) {
    if (r.size() >= 2) AjouterProduit(l, a, r.at(0).toString(), r.at(1).toDouble());
    // Skipped and merged rows are counted too, so a key is the row's place in the result and stays
    // unique.
    ++a;
  }
  // The statement has no order of its own and merging changes the totals, so the sort can only be
  // done here. Being stable, it leaves equal amounts in the order they were first met.
  std::stable_sort(l.begin(), l.end(), [](const LigneTop &x, const LigneTop &y) {
    return tableauRegles_valeur(x) > tableauRegles_valeur(y);
  });
  return l;
}

QList<LigneTop> TopClients(const QList<QVariantList> &lignes) {
  QList<LigneTop> l;
  for (const QVariantList &r : lignes) {
    if (r.size() < 3) continue;
    // The key is "n" and the company's number, which NumSocDeCle reads back.
    l << LigneTop{QStringLiteral("n") + r.at(0).toString(), r.at(1).toString(),
                  Montant(r.at(2).toDouble())};
  }
  return l;
}

qint64 NumSocDeCle(const QString &cle) {
  // The first character is dropped unchecked: "n42" gives 42, "n-15" gives -15, and a key without
  // digits gives 0.
  const QString t = cle.mid(1);
  int i = 0;
  bool negatif = false;
  if (i < t.size() && t.at(i) == QLatin1Char('-')) {
    negatif = true;
    ++i;
  }
  qint64 v = 0;
  // Stopping once the value passes 2^40 leaves room for one more multiplication by ten, so a long
  // run of digits cannot overflow.
  while (i < t.size() && t.at(i).isDigit() && v < (Q_INT64_C(1) << 40))
    v = v * 10 + t.at(i++).digitValue();
  return negatif ? -v : v;
}

// --- actions per user --------------------------------------------------------------------

Filtre RequeteActions(const QString &utilisateur, const QDateTime &maintenant) {
  QVariantList v{utilisateur, maintenant.addDays(-365)};
  const QString vus = tableauRegles_et(
      tableauRegles_vus(QStringLiteral("Evenements"), QStringLiteral("NumSoc")), &v);
  // The kind of action is worked out from Detail by CompterActions, so the statement cannot filter
  // or count by kind itself.
  return Filtre(QStringLiteral("SELECT DateEvenement, Detail FROM Evenements WHERE Utilisateur = ? "
                               "AND DateEvenement > ?") +
                    vus,
                v);
}

std::array<int, 13> CompterActions(const QList<QVariantList> &lignes, const QStringList &types,
                                   const QDateTime &maintenant) {
  // Thirteen slots, because 365 days reach into the same month of last year: on 10 March 2024 an
  // action of 20 March 2023 falls in slot 0 and one of this month in slot 12.
  std::array<int, 13> c{};
  if (types.isEmpty()) return c;
  for (const QVariantList &l : lignes) {
    if (l.size() < 2) continue;
    const int slot = IndiceMois(maintenant, Sql::lireDateHeure(l.at(0)));
    // Takes out unreadable dates, which give -1, and actions dated after the current month, either
    // of which would index outside the array.
    if (slot < 0 || slot > 12) continue;
    if (types.contains(ModEvenements::DeterminerTypeAction(l.at(1).toString()))) ++c[slot];
  }
  return c;
}

int EchelleActions(const std::array<int, 13> &compte) {
  // The floor of 10 keeps a few actions from filling the chart and the scale from ever being 0.
  return std::max(10, *std::max_element(compte.begin(), compte.end()));
}

namespace {
// The month's first day and the next month's, as bound values.
QVariantList tableauRegles_moisBornes(int mois, int annee) {
  // A month outside 1 to 12 is brought to the nearest end so that the date stays valid. The end is
  // exclusive: December 2024 runs from 1 December up to, but without, 1 January 2025, so the last
  // day counts in full.
  const QDate d(annee, std::clamp(mois, 1, 12), 1);
  return {QDateTime(d, QTime(0, 0)), QDateTime(d.addMonths(1), QTime(0, 0))};
}
}  // namespace

Filtre RequeteDetailActions(const QString &utilisateur, int mois, int annee) {
  QVariantList v{utilisateur};
  v += tableauRegles_moisBornes(mois, annee);
  const QString vus = tableauRegles_et(
      tableauRegles_vus(QStringLiteral("Evenements"), QStringLiteral("NumSoc")), &v);
  return Filtre(QStringLiteral("SELECT NumSoc, DateEvenement, Detail FROM Evenements WHERE "
                               "Utilisateur = ? AND DateEvenement >= ? AND DateEvenement < ?") +
                    vus + QStringLiteral(" ORDER BY DateEvenement"),
                v);
}

Filtre RequeteImpressionActions(const QString &utilisateur, int mois, int annee) {
  QVariantList v{utilisateur};
  v += tableauRegles_moisBornes(mois, annee);
  // Here the join brings in Societes, so the companies' own rule applies, unlike
  // RequeteDetailActions, which has only the event's company number to go by.
  const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
  return Filtre(
      QStringLiteral("SELECT RaisonSociale, DateEvenement, Evenements.Utilisateur, Detail FROM "
                     "Societes, Evenements WHERE Societes.Num = Evenements.NumSoc AND "
                     "Evenements.Utilisateur = ? AND DateEvenement >= ? AND DateEvenement < ?") +
          vus + QStringLiteral(" ORDER BY DateEvenement"),
      v);
}

// --- companies by area ---------------------------------------------------------------------

Filtre RequeteCarte() {
  // Rows are grouped by the whole CP and by category, so two postcodes of one area give two rows,
  // and thus two chances of a marker.
  QVariantList v;
  const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &v);
  return Filtre(
      QStringLiteral("SELECT %1 AS cpbis, Categorie, COUNT(*) AS nb FROM Societes "
                     "WHERE CP <> ''%2%3 GROUP BY CP, Categorie")
          .arg(Sql::concat({Sql::gauche(QStringLiteral("CP"), 3), QStringLiteral("'00'")}),
               tableauRegles_vraiesSocietes, vus),
      v);
}

QList<Marqueur> PlacerMarqueurs(const QList<QVariantList> &lignes, QRandomGenerator &hasard) {
  QList<Marqueur> l;
  int n = 1;
  for (const QVariantList &r : lignes) {
    // Since n starts at 1, at most 299 markers are placed. The inner loop tests it again because
    // one code may match several places.
    if (n >= 300) break;
    if (r.size() < 2) continue;
    const QString code = r.at(0).toString().left(2);
    for (const ReglesCarte::Lieu &lieu : ReglesCarte::Dept()) {
      if (lieu.cle != code || n >= 300) continue;
      // The Paris départements sit a little higher than their shared cell.
      const double haut =
          (code == QLatin1String("75") || code == QLatin1String("92")) ? 60.0 / 170.0 : 0.0;
      // The scatter widens as the map fills, from 21 / 170, about 0.12 of a cell, for the first
      // marker to 120 / 170, about 0.71, from the hundredth on. With the 0.15 offset a marker's x
      // stays below 0.86 and so inside its cell.
      const double dispersion = (n <= 100 ? n + 20 : 120) / 170.0;
      Marqueur m;
      // Two numbers are drawn per marker, y before x; changing that order changes the picture
      // obtained from a given seed.
      m.y = lieu.y + 0.15 - haut + hasard.generateDouble() * dispersion;
      m.x = lieu.x + 0.15 + hasard.generateDouble() * dispersion;
      m.client = r.at(1).toString().contains(QLatin1String("CLIENT"), Qt::CaseSensitive);
      l << m;
      ++n;
    }
  }
  return l;
}

const QStringList &NomsDepartements() {
  // Every entry carries its code in brackets, the form tableauRegles_nomZone searches for.
  static const QStringList l =
      QStringLiteral(
          "Ain (01);Aisne (02);Allier (03);Alpes-Maritimes (06);Ardennes (08);Ariège (09);Aube "
          "(10);"
          "Aude (11);Aveyron (12);Bas-Rhin (67);Bouches-du-Rhône (13);Calvados (14);Charente (16);"
          "Charente-Maritime (17);Cher (18);Corse-du-Sud (20 A);Corse-du-Sud (20A);Côte-d’Or (21);"
          "Côtes-d’Armor (22);Dordogne (24);Doubs (25);Drôme (26);Essonne (91);Finistère (29);"
          "Gard (30);Gironde (33);Haute-Corse (20 B);Haute-Corse (20B);Haute-Garonne (31);"
          "Hautes-Alpes (05);Haute-Saône (70);Haute-Savoie (74);Hautes-Pyrénées (65);"
          "Haute-Vienne (87);Haut-Rhin (68);Hauts-de-Seine (92);Hérault (34);Ille-et-Vilaine (35);"
          "Indre (36);Indre-et-Loire (37);Isère (38);Jura (39);Landes (40);Loire (42);"
          "Loire-Atlantique (44);Loiret (45);Loir-et-Cher (41);Lot (46);Lot-et-Garonne (47);"
          "Maine-et-Loire (49);Manche (50);Marne (51);Mayenne (53);Meurthe-et-Moselle (54);"
          "Morbihan (56);Moselle (57);Nièvre (58);Nord (59);Oise (60);Paris (75);"
          "Pas-de-Calais (62);Puy-de-Dôme (63);Pyrénées-Atlantiques (64);Pyrénées-Orientales (66);"
          "Rhône (69);Saône-et-Loire (71);Sarthe (72);Savoie (73);Seine-et-Marne (77);"
          "Seine-Maritime (76);Seine-Saint-Denis (93);Somme (80);Tarn (81);"
          "Territoire de Belfort (90);Val-d’Oise (95);Val-de-Marne (94);Var (83);Vaucluse (84);"
          "Vendée (85);Vienne (86);Vosges (88);Yonne (89);Yvelines (78)")
          .split(QLatin1Char(';'));
  return l;
}

namespace {
// The name of one area: the département's entry, or the neighbouring country's name.
QString tableauRegles_nomZone(const QString &code) {
  if (code == QLatin1String("LU")) return QStringLiteral("Luxembourg");
  if (code == QLatin1String("CH")) return QStringLiteral("Suisse");
  if (code == QLatin1String("BE")) return QStringLiteral("Belgique");
  for (const QString &nom : NomsDepartements())
    if (nom.contains(QLatin1Char('(') + code + QLatin1Char(')'))) return nom;
  // A code without an entry gives an empty name; ZoneCase then leaves it out of the names but
  // still shows the code.
  return {};
}
}  // namespace

Zone ZoneCase(int colonne, int ligne) {
  Zone z;
  // The leading semicolon makes the column match as a whole: ";2;5" does not match an item ending
  // in ";12;5". A cell off the grid matches nothing and gives an empty zone.
  const QString fin = QStringLiteral(";%1;%2").arg(colonne).arg(ligne);
  for (const QString &item : ReglesCarte::ItemsDept())
    if (item.endsWith(fin)) z.codes << item.left(2);
  if (z.codes.isEmpty()) return z;
  // The Paris cell holds most of the region's départements: it keeps the region's name.
  if (z.codes.contains(QLatin1String("75"))) {
    // The codes stay in the zone, so the detail list can still cover each area of the cell.
    z.texte = z.periode = QStringLiteral("Ile de France");
    return z;
  }
  z.texte =
      (z.codes.size() == 1 ? QStringLiteral("Département :") : QStringLiteral("Départements :")) +
      z.codes.join(QStringLiteral(", "));
  QStringList noms;
  for (const QString &code : z.codes) {
    const QString nom = tableauRegles_nomZone(code);
    if (!nom.isEmpty() && !noms.contains(nom)) noms << nom;
  }
  z.periode = noms.join(QStringLiteral(", "));
  return z;
}

Filtre RequeteDetailCarte(const QStringList &codes) {
  QStringList marques;
  QVariantList valeurs;
  // An empty list would produce "IN ()", which MySQL refuses. The condition 1 = 0 returns no rows
  // but keeps the same columns for the reader.
  if (codes.isEmpty()) {
    const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &valeurs);
    return Filtre(QStringLiteral(
                      "SELECT Num, Categorie, CP, Ville, RaisonSociale FROM Societes WHERE 1 = 0") +
                      vus,
                  valeurs);
  }
  for (const QString &code : codes) {
    // One placeholder per code, filled before the visibility values because the IN list stands
    // first in the text.
    marques << QStringLiteral("?");
    valeurs << code;
  }
  const QString vus = tableauRegles_et(tableauRegles_vus(QStringLiteral("Societes")), &valeurs);
  return Filtre(QStringLiteral("SELECT Num, Categorie, CP, Ville, RaisonSociale FROM Societes "
                               "WHERE CP <> '' AND %1 IN (%2)%3%4 ORDER BY Ville")
                    .arg(Sql::gauche(QStringLiteral("CP"), 2), marques.join(QStringLiteral(", ")),
                         tableauRegles_vraiesSocietes, vus),
                valeurs);
}

}  // namespace ReglesTableau

// The company list's tools without a window, on both engines: the filter window's criteria
// turned into a bound condition (quotes and wildcards typed change nothing of the SQL), the
// category commands, the deletion of a category's companies with its journal, the purge of
// the base, the vCard of a category and the merge of two companies or two candidates.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/categoriessocietes.h"
#include "companies/fusionfiches.h"
#include "companies/journalsuppression.h"
#include "companies/reglesfiltre.h"
#include "companies/vcard.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// Starts from an empty NomContact, then copies the caller's columns over it; insert replaces an
// existing key, so a NomContact given by the caller wins. The returned key is what the tests later
// use as Num in Societes and as NumSoc in the linked tables.
qint64 societe(const QVariantMap &colonnes) {
  QVariantMap c{{QStringLiteral("NomContact"), QString()}};
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) c.insert(it.key(), it.value());
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// NumSoc is put in first, so the card belongs to numSoc unless the caller's columns name another
// NumSoc. Other columns stay out of the insert when the caller does not give them.
qint64 contact(qint64 numSoc, const QVariantMap &colonnes) {
  QVariantMap c{{QStringLiteral("NumSoc"), numSoc}};
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) c.insert(it.key(), it.value());
  return Sql::inserer(QStringLiteral("Contacts"), c);
}

// One date fills both the event's own date and its creation date, so a test on a date range gets
// the same answer whichever of the two columns the condition reads.
qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail) {
  return Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("DateEvenement"), date},
                                                     {QStringLiteral("DateCreationEvt"), date},
                                                     {QStringLiteral("Detail"), detail}});
}

// Table and condition are joined to the SQL as they are, so callers pass fixed text and send data
// through v, bound to the question marks of the condition in order. Without a condition the WHERE
// is left out and the whole table is counted.
int compter(const QString &table, const QString &condition = {}, const QVariantList &v = {}) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                         (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
                     v)
      .toInt();
}

// The companies a condition selects, as the company tree's modes read it: on Societes, or
// through the contacts (the contacts mode) when it names the contact's function.
QList<qint64> selection(const Filtre &f) {
  // The mode is guessed from the SQL text: a condition naming Fonction needs the contacts. There
  // the condition stays inside the inner query on Societes, where it can name a company's columns
  // directly and a contact's through the outer alias C. Renaming that alias would break conditions
  // on the contact's function.
  const bool contacts = f.sql().contains(QLatin1String("Fonction"));
  const QString sql =
      contacts ? QStringLiteral(
                     "SELECT DISTINCT C.NumSoc FROM Contacts C WHERE C.NumSoc IN "
                     "(SELECT Num FROM Societes WHERE %1) ORDER BY 1")
                     .arg(f.sql())
               : QStringLiteral("SELECT Num FROM Societes WHERE %1 ORDER BY 1").arg(f.sql());
  // The condition appears once in either statement, so its values bind in the order the filter
  // holds them.
  QSqlQuery q = Sql::executer(sql, f.valeurs());
  // A statement that did not run gives the impossible key -99 instead of an empty list. A
  // comparison with an empty selection therefore fails on broken SQL instead of passing by
  // accident.
  if (!q.isActive()) return {-99};
  QList<qint64> r;
  while (q.next()) r << q.value(0).toLongLong();
  // ORDER BY 1 puts the keys in ascending order, so the lists expected by the tests are written in
  // the order the companies were inserted.
  return r;
}

// The seeded base of the filter and category tests: names with apostrophes everywhere.
struct Semis {
  // Keys of the six seeded companies, filled by the constructor. Tests compare selections with
  // these instead of fixed numbers, which could differ between engines.
  qint64 atelier = 0, bistrot = 0, corse = 0, vide = 0, nul = 0, sud = 0;
  // The constructor inserts into the current base, so ouvrir() must have succeeded before a Semis
  // is declared. Several counts in the tests (2 without category, 4 Prospects after a rename, 6 in
  // all) follow from these rows, so adding a company here changes them.
  Semis() {
    // The company most criteria aim at: a quote in its name, category, city, country, APE code and
    // first custom field. Its turnover of 1500.5 is only half a unit above Bistrot's 1500, so a
    // bound that lost its decimals would select both.
    atelier =
        societe({{QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier")},
                 {QStringLiteral("Categorie"), QStringLiteral("Clients d'or")},
                 {QStringLiteral("Ville"), QStringLiteral("L'Haÿ-les-Roses")},
                 {QStringLiteral("CP"), QStringLiteral("94240")},
                 {QStringLiteral("Pays"), QStringLiteral("Côte d'Ivoire")},
                 {QStringLiteral("APE"), QStringLiteral("62'01")},
                 {QStringLiteral("Telephone"), QStringLiteral("01 23 45 67 89")},
                 {QStringLiteral("Effectif"), 12},
                 {QStringLiteral("CA"), 1500.5},
                 {QStringLiteral("Free1"), QStringLiteral("vin d'Alsace")},
                 {QStringLiteral("Free5"), 3},
                 {QStringLiteral("DateCreation"), QDateTime(QDate(2020, 3, 1), QTime(9, 0))}});
    // Shares Atelier's category and its telephone digits, but stores the number without spaces, so
    // a telephone search has to match both ways of writing it.
    bistrot =
        societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Bistrot")},
                 {QStringLiteral("Categorie"), QStringLiteral("Clients d'or")},
                 {QStringLiteral("CP"), QStringLiteral("67000")},
                 {QStringLiteral("Telephone"), QStringLiteral("0123456789")},
                 {QStringLiteral("Effectif"), 5},
                 {QStringLiteral("CA"), 1500},
                 {QStringLiteral("DateCreation"), QDateTime(QDate(2019, 5, 1), QTime(9, 0))}});
    // The postcode begins with 2A, a department code that is not a number, which the region test
    // needs.
    corse = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Corsica")},
                     {QStringLiteral("Categorie"), QStringLiteral("Prospects")},
                     {QStringLiteral("CP"), QStringLiteral("2A004")},
                     {QStringLiteral("Telephone"), QStringLiteral("0612")}});
    // Category present but empty, the first of the two forms that " N.C." stands for. The postcode
    // 75112 is the one the department criterion "751" must find.
    vide = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Sans catégorie")},
                    {QStringLiteral("Categorie"), QString()},
                    {QStringLiteral("CP"), QStringLiteral("75112")}});
    // Inserted without the helper and without Categorie, so the column is left null; passing an
    // empty string instead would make this row the same case as the one above.
    nul = Sql::inserer(QStringLiteral("Societes"),
                       {{QStringLiteral("RaisonSociale"), QStringLiteral("Catégorie nulle")}});
    // The owner SUD makes this the company that a user of service NORD must neither see nor
    // change. The other five are seeded without an owner.
    sud = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Sudiste")},
                   {QStringLiteral("Categorie"), QStringLiteral("Prospects")},
                   {QStringLiteral("Proprietaire"), QStringLiteral("SUD")}});
    // Hyphens, a quote and an accented capital: the function criterion types the same words with
    // spaces, lower case and no accent.
    contact(atelier, {{QStringLiteral("Nom"), QStringLiteral("Durand")},
                      {QStringLiteral("Fonction"), QStringLiteral("Chef-de-projet d'Étude")}});
    contact(bistrot, {{QStringLiteral("Nom"), QStringLiteral("Martin")},
                      {QStringLiteral("Fonction"), QStringLiteral("Comptable")}});
    // The three events all contain "l'après-midi" and differ by date. This one is well inside the
    // default range, the next falls at 18:00 on its last day, and Corsica's comes the morning
    // after. Only the date can therefore leave Corsica out.
    evenement(atelier, QDateTime(QDate(2020, 2, 10), QTime(14, 0)),
              QStringLiteral("Rendez-vous l'après-midi"));
    evenement(bistrot, QDateTime(QDate(2030, 1, 1), QTime(18, 0)),
              QStringLiteral("Relance l'après-midi"));
    evenement(corse, QDateTime(QDate(2030, 1, 2), QTime(8, 0)),
              QStringLiteral("Relance l'après-midi"));
  }
};

}  // namespace

// Runs each test against a base of its own: a slot calls ouvrir(), seeds what it needs, and
// cleanup() drops it all. A slot ending in _data gives the rows for the slot of the same name,
// which Qt Test runs once per row, here mostly once per engine. No row can rely on data left by
// another.
class TstOutilsListe : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env so that it is destroyed before it, members being destroyed in reverse
  // order; cleanup() and ouvrir() release the base first as well.
  std::unique_ptr<Support::BaseDeTest> m_base;

  // Builds a new environment, then a new base on the engine of the current row, and gives the
  // program its default parameters and a user. It returns whether the base opened; m_base is set
  // even when it did not, so the caller can still read its error.
  bool ouvrir() {
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    // The engine is chosen here, from the row being run: criteres() never fetches its "moteur"
    // column itself.
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    // The user's name matters to the rights test, where a company owned by "Paul" is the user's
    // own.
    principale().Utilisateur = QStringLiteral("Paul");
    return m_base->ouverte();
  }

 private slots:
  // Qt Test calls this after every row, including one that stopped at a failed check, so the next
  // row starts without the previous base or environment.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // Each criterion alone, as the window's fields hold it, against the seeded companies.
  void criteres_data() {
    // The columns are filled in this order by the ligne helper below, the engine first.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QStringList>("attendues");  // names of the companies selected
    // Every case is added once per engine, and its row name begins with the engine so that a
    // failure tells which one disagreed.
    for (const auto &moteur : {std::pair{"sqlite", Support::Moteur::SQLite},
                               std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      const char *nom = moteur.first;
      const Support::Moteur m = moteur.second;
      // champ has to be one of the keys of the map in criteres(); a name missing there would give
      // a null pointer to write through.
      const auto ligne = [&](const char *cas, const char *champ, const QString &valeur,
                             const QStringList &attendues) {
        QTest::newRow(
            qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(nom), QLatin1String(cas))))
            << m << QString::fromLatin1(champ) << valeur << attendues;
      };
      // Typed in lower case while the base holds "Clients d'or": the category is compared without
      // regard to case, and both companies of the category come back.
      ligne("categorie apostrophe", "Categorie", QStringLiteral("clients d'or"),
            {QStringLiteral("L'Atelier"), QStringLiteral("Bistrot")});
      ligne("ville contient", "Ville", QStringLiteral("haÿ-les"), {QStringLiteral("L'Atelier")});
      // The star stands for any run of characters: "l'h*roses" covers "L'Haÿ-les-Roses".
      ligne("ville joker", "Ville", QStringLiteral("l'h*roses"), {QStringLiteral("L'Atelier")});
      ligne("pays apostrophe", "Pays", QStringLiteral("Côte d'Ivoire"),
            {QStringLiteral("L'Atelier")});
      ligne("ape apostrophe", "APE", QStringLiteral("62'01"), {QStringLiteral("L'Atelier")});
      ligne("free1", "Free1", QStringLiteral("d'alsace"), {QStringLiteral("L'Atelier")});
      // The number at the head of the text is the bound, 12 here. It is inclusive, since Atelier
      // has exactly 12, and Bistrot with 5 falls below it.
      ligne("effectif texte", "Effectif0", QStringLiteral("12 salariés"),
            {QStringLiteral("L'Atelier")});
      // The comma is read as a decimal mark: 1500.5 keeps Atelier, whose turnover equals the
      // bound, and leaves out Bistrot at 1500. A bound cut to 1500 would return both.
      ligne("ca virgule", "CA0", QStringLiteral("1500,5"), {QStringLiteral("L'Atelier")});
      // A department is matched on the start of the postcode, so three digits narrow it further:
      // "751" finds 75112.
      ligne("departement", "Departement", QStringLiteral("751"),
            {QStringLiteral("Sans catégorie")});
      // Spaces count neither in the typed text nor in the stored number: both "01 23 45 67 89" and
      // "0123456789" are found.
      ligne("telephone blancs", "Telephone", QStringLiteral("01 23 45"),
            {QStringLiteral("L'Atelier"), QStringLiteral("Bistrot")});
      // Hyphens, accents and case are all folded before comparing, so this text finds
      // "Chef-de-projet d'Étude".
      ligne("fonction repliee", "Fonction", QStringLiteral("chef de projet d'etude"),
            {QStringLiteral("L'Atelier")});
      // Corsica has an event with this text too, but dated the day after the default range ends,
      // so it is absent from the expected names.
      ligne("evenement", "Action", QStringLiteral("l'après"),
            {QStringLiteral("L'Atelier"), QStringLiteral("Bistrot")});
      // The whole text is looked for as a category name, and no company has it. If the quote
      // closed the literal, the OR would select every company.
      ligne("injection", "Categorie", QStringLiteral("x' OR '1'='1"), {});
      ligne("injection ville", "Ville", QStringLiteral("%' OR 1=1 --"), {});
    }
  }
  // Writes the row's text into one field of otherwise empty criteria, builds the filter, runs it
  // through selection() and turns the keys found into company names.
  void criteres() {
    QFETCH(QString, champ);
    QFETCH(QString, valeur);
    QFETCH(QStringList, attendues);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    ReglesFiltre::Criteres c;
    // Maps a field's name to its address inside c, so a data row can say as text which criterion
    // it fills.
    const QMap<QString, QString *> champs = {{QStringLiteral("Categorie"), &c.Categorie},
                                             {QStringLiteral("Ville"), &c.Ville},
                                             {QStringLiteral("Pays"), &c.Pays},
                                             {QStringLiteral("APE"), &c.APE},
                                             {QStringLiteral("Free1"), &c.Free[0]},
                                             {QStringLiteral("Effectif0"), &c.Effectif0},
                                             {QStringLiteral("CA0"), &c.CA0},
                                             {QStringLiteral("Departement"), &c.Departement},
                                             {QStringLiteral("Telephone"), &c.Telephone},
                                             {QStringLiteral("Fonction"), &c.Fonction},
                                             {QStringLiteral("Action"), &c.Action}};
    *champs.value(champ) = valeur;
    const ReglesFiltre::Resultat r = ReglesFiltre::Construire(c);
    QVERIFY(r.message.isEmpty());
    // An empty filter would mean that the criterion was ignored, and selection() would then have
    // no condition to put after its WHERE.
    QVERIFY(!r.filtre.estVide());
    // Nothing typed reaches the SQL text.
    QVERIFY2(!r.filtre.sql().contains(valeur), qPrintable(r.filtre.sql()));
    QStringList noms;
    for (qint64 n : selection(r.filtre)) {
      QVERIFY2(n != -99, qPrintable(r.filtre.sql()));
      noms << Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {n})
                  .toString();
    }
    // Compared as sets: the keys come in insertion order, and a data row need not list its names
    // in that order.
    QCOMPARE(QSet<QString>(noms.cbegin(), noms.cend()),
             QSet<QString>(attendues.cbegin(), attendues.cend()));
  }

  // A bound typed without any number is refused and named, nothing built (the list keeps the
  // filter it had), never left out in silence: the turnover with the amounts' message, the staff
  // and the custom number ranges with the number's; the readable bounds beside it do not count
  // then either.
  void bornesIllisibles_data() {
    // No engine column here: these criteria are refused before any SQL is run, so one pass without
    // a base is enough.
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("message");
    QTest::newRow("C.A. de") << "CA0"
                             << "beaucoup"
                             << "Montant saisi incorrect";
    QTest::newRow("C.A. à") << "CA1"
                            << "n.c."
                            << "Montant saisi incorrect";
    QTest::newRow("effectif") << "Effectif1"
                              << "une dizaine"
                              << "La zone « Effectif » doit contenir un nombre : « une dizaine »";
    // The message names the custom field by the label the user gave it. The field is Free5 but its
    // label is kept in LibelleFree4, one number lower.
    QTest::newRow("personnalisable 5") << "Free5B"
                                       << "élevé"
                                       << "La zone « Note » doit contenir un nombre : « élevé »";
    // With an empty label the message falls back on the field's own name, Free6.
    QTest::newRow("personnalisable 6") << "Free6H"
                                       << "x"
                                       << "La zone « Free6 » doit contenir un nombre : « x »";
  }
  void bornesIllisibles() {
    QFETCH(QString, champ);
    QFETCH(QString, valeur);
    Support::Environnement env;
    // Gives one custom field a label and leaves the other without, the two cases the last two rows
    // expect in their messages.
    Parametres::FixerValeur(QStringLiteral("LibelleFree4"), QStringLiteral("Note"));
    Parametres::FixerValeur(QStringLiteral("LibelleFree5"), QString());
    ReglesFiltre::Criteres c;
    // A category and a readable turnover that would make a filter by themselves. Since the result
    // must be empty, one unreadable bound has to cancel them too. In the first row the turnover
    // set here is overwritten by the unreadable text.
    c.Categorie = QStringLiteral("Clients");
    c.CA0 = QStringLiteral("45 K€");
    const QMap<QString, QString *> champs = {{QStringLiteral("CA0"), &c.CA0},
                                             {QStringLiteral("CA1"), &c.CA1},
                                             {QStringLiteral("Effectif1"), &c.Effectif1},
                                             {QStringLiteral("Free5B"), &c.Free5B},
                                             {QStringLiteral("Free6H"), &c.Free6H}};
    *champs.value(champ) = valeur;
    const ReglesFiltre::Resultat r = ReglesFiltre::Construire(c);
    QTEST(r.message, "message");
    // Checked along with the message, so a caller that only looked at the filter would not apply
    // half of the criteria.
    QVERIFY(r.filtre.estVide());
  }

  // Pieces that count or not, the telephone's zeros, regions, the advanced criterion's lists,
  // the event dates and their messages, every criterion at once with a quote in each field.
  void combinaisons_data() { Support::moteurs_data(); }
  // Works through the rules that join several criteria, on one seeded base. The small blocks use
  // separate criteria objects, so a field set in one does not reach the next, while within a block
  // the fields carry over from one check to the following.
  void combinaisons() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    using ReglesFiltre::Construire;
    ReglesFiltre::Criteres c;
    QVERIFY(Construire(c).filtre.estVide());
    // A staff bound of 0 counts as not filled in, so it adds no condition.
    c.Effectif0 = QStringLiteral("0");
    QVERIFY(Construire(c).filtre.estVide());

    // Zeros at the head are dropped: one from "01 23 45", two from "0033612345678". The short
    // "0612" keeps its zero.
    QCOMPARE(ReglesFiltre::TelephoneRaccourci(QStringLiteral("01 23 45")),
             QStringLiteral("1 23 45"));
    QCOMPARE(ReglesFiltre::TelephoneRaccourci(QStringLiteral("0033612345678")),
             QStringLiteral("33612345678"));
    QCOMPARE(ReglesFiltre::TelephoneRaccourci(QStringLiteral("0612")), QStringLiteral("0612"));
    // Corsica's region gives two department codes that are text, which is why codes are handled as
    // strings. The tests pick regions by their position, so reordering the list breaks them.
    QCOMPARE(ReglesFiltre::CodesRegion(ReglesFiltre::Regions().at(8)),
             (QStringList{QStringLiteral("2A"), QStringLiteral("2B")}));
    QCOMPARE(ReglesFiltre::Regions().size(), 27);

    ReglesFiltre::Criteres r;
    r.Regions = {ReglesFiltre::Regions().at(0), ReglesFiltre::Regions().at(8),
                 ReglesFiltre::Regions().at(23)};  // Alsace, Corse, the separator
    // Alsace brings Bistrot (67000) and Corse brings Corsica (2A004): regions are alternatives to
    // each other. The separator picked along with them adds no company and no error.
    QCOMPARE(selection(Construire(r).filtre), (QList<qint64>{s.bistrot, s.corse}));

    // The advanced criterion: items of the fixed lists (case ignored), else nothing.
    ReglesFiltre::Criteres a;
    // The field name is typed in lower case on purpose. With the limit in early 2020, Atelier
    // (March 2020) passes and Bistrot (May 2019) does not; companies seeded without a creation
    // date are not selected.
    a.ChampAv = QStringLiteral("datecreation");
    a.CondAv = QStringLiteral(">");
    a.ValeurAv = QStringLiteral("01/02/2020");
    QCOMPARE(selection(Construire(a).filtre), (QList<qint64>{s.atelier}));
    a.ChampAv = QStringLiteral("RaisonSociale");
    a.CondAv = QStringLiteral("LIKE");
    a.ValeurAv = QStringLiteral("l'at");
    QCOMPARE(selection(Construire(a).filtre), (QList<qint64>{s.atelier}));
    // The operator is also accepted in lower case, and it reverses the search made just above with
    // the same text.
    a.CondAv = QStringLiteral("not like");
    QVERIFY(!selection(Construire(a).filtre).contains(s.atelier));
    a.ChampAv = QStringLiteral("Num");
    a.CondAv = QStringLiteral("=");
    a.ValeurAv = QString::number(s.corse);
    QCOMPARE(selection(Construire(a).filtre), (QList<qint64>{s.corse}));
    // A field name cannot be bound as a value, so it has to match the fixed list as a whole; this
    // one contains a valid name and is still dropped, which leaves no condition.
    a.ChampAv = QStringLiteral("Num = Num OR Num");
    QVERIFY(Construire(a).filtre.estVide());
    a.ChampAv = QStringLiteral("Num");
    // The operator ends up in the SQL text as well and follows the same rule: only a whole entry
    // of its list counts.
    a.CondAv = QStringLiteral("= 1 OR Num =");
    QVERIFY(Construire(a).filtre.estVide());
    // A field and a value without an operator do not make a condition.
    a.CondAv = QString();
    QVERIFY(Construire(a).filtre.estVide());

    // The event: empty dates are set; the search covers 1970-01-01 to 2030-01-01 included.
    ReglesFiltre::Criteres e;
    e.Action = QStringLiteral("aucun évènement de ce texte");
    ReglesFiltre::Resultat re = Construire(e);
    // The result hands back the dates it put in place of the empty ones, so that the window can
    // show the range really searched.
    QCOMPARE(re.dateDeb, QStringLiteral("01/01/1970"));
    QCOMPARE(re.dateFin, QStringLiteral("01/01/2030"));
    QVERIFY(selection(re.filtre).isEmpty());
    e.Action = QStringLiteral("relance");
    // Two events contain "Relance". Bistrot's, at 18:00 on the last day, counts, so the end of the
    // range runs to the end of that day and not to its midnight; Corsica's, the next morning, does
    // not.
    QCOMPARE(selection(Construire(e).filtre), (QList<qint64>{s.bistrot}));
    // Neither the day nor the month exists: an unreadable date stops the whole filter with a
    // message instead of being replaced by the default.
    e.DateDeb = QStringLiteral("32/13/2020");
    re = Construire(e);
    QCOMPARE(re.message, QStringLiteral("Date de début incorrecte"));
    QVERIFY(re.filtre.estVide());
    // The start date has to be valid again here, otherwise its own message would come first and
    // the end date would not be tested.
    e.DateDeb = QStringLiteral("01/01/2020");
    e.DateFin = QStringLiteral("pas une date");
    QCOMPARE(Construire(e).message, QStringLiteral("Date de fin incorrecte"));
    // Dates without an event text are ignored.
    ReglesFiltre::Criteres d;
    d.DateDeb = QStringLiteral("01/01/2020");
    QVERIFY(Construire(d).filtre.estVide());

    // Every field at once, each holding a quote: the statement runs and binds them all.
    ReglesFiltre::Criteres t;
    // The two event dates are left out of the loops: a date holding a quote is refused, and
    // nothing would be built.
    for (QString *f :
         {&t.Utilisateur, &t.Categorie, &t.ValeurAv, &t.Fonction, &t.Telephone, &t.Action, &t.Ville,
          &t.Departement, &t.Pays, &t.APE, &t.Free[0], &t.Free[1], &t.Free[2], &t.Free[3]})
      *f = QStringLiteral("a'b");
    // These fields take numbers, so the text starts with a digit: it has to be accepted as a
    // bound, as the empty message below confirms, while still carrying a quote.
    for (QString *f :
         {&t.Effectif0, &t.Effectif1, &t.CA0, &t.CA1, &t.Free5B, &t.Free5H, &t.Free6B, &t.Free6H})
      *f = QStringLiteral("1'0");
    t.ChampAv = QStringLiteral("Remarques");
    t.CondAv = QStringLiteral("=");
    const ReglesFiltre::Resultat rt = Construire(t);
    QVERIFY(rt.message.isEmpty());
    QVERIFY(!rt.filtre.sql().contains(QLatin1String("a'b")));
    QVERIFY(rt.filtre.valeurs().contains(QStringLiteral("a'b")));
    // An empty list, not the -99 of a statement that failed, proves that every condition and value
    // fits together. The function is among the criteria, so this also runs the contacts mode.
    QCOMPARE(selection(rt.filtre), QList<qint64>{});
  }

  // Rename (" N.C." holds the empty and the null category), service assignment, statements
  // of the export and prints.
  void categories_data() { Support::moteurs_data(); }
  // The steps build on each other: the renames made first without a service bring the categories
  // to the counts checked later under service NORD, and the last part lifts the service again.
  void categories() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    // The category shown for uncategorised companies starts with a space. The two companies
    // renamed are the one with an empty category and the one with a null category.
    QCOMPARE(CategoriesSocietes::Renommer(QStringLiteral(" N.C."), QStringLiteral("Nouveaux")), 2);
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Categorie = ?"),
                     {QStringLiteral("Nouveaux")}),
             2);
    // Renaming to a category that already exists merges the two: Atelier and Bistrot join Corsica
    // and Sudiste, hence the 4 counted next.
    QCOMPARE(
        CategoriesSocietes::Renommer(QStringLiteral("Clients d'or"), QStringLiteral("Prospects")),
        2);
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Categorie = 'Prospects'")), 4);
    const Filtre impression = CategoriesSocietes::RequeteImpression(QStringLiteral("Prospects"));
    QCOMPARE(Sql::lignes(impression.sql(), impression.valeurs()).size(), 4);
    QCOMPARE(CategoriesSocietes::TitreImpression(QStringLiteral("Prospects")),
             QStringLiteral("Sociétés de la catégorie Prospects"));

    // A user of service NORD with right 15 acts on the companies he may see only.
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("NORD"));
    const Filtre exportation = CategoriesSocietes::RequeteExport(QStringLiteral("Prospects"));
    const QList<QVariantMap> lignes = Sql::lignes(exportation.sql(), exportation.valeurs());
    QCOMPARE(lignes.size(), 3);
    // Typed in lower case and stored as NORD-EST. The three companies stay visible to NORD after
    // this, since the rename further down still reaches all 3.
    QCOMPARE(CategoriesSocietes::AffecterService(QStringLiteral("Prospects"),
                                                 QStringLiteral("nord-est")),
             3);
    {
      // The reads that check SUD's row sit in their own block together with l, which ends with the
      // block, before the next command runs for the user of NORD.
      const Visibilite::LectureDeTest l;
      QCOMPARE(
          Sql::valeur(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {s.sud})
              .toString(),
          QStringLiteral("SUD"));
      QCOMPARE(
          Sql::valeur(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {s.corse})
              .toString(),
          QStringLiteral("NORD-EST"));
    }

    // The print of the listed companies follows the list's condition, among the companies the
    // user of NORD may see (not the one of SUD).
    ReglesFiltre::Criteres c;
    c.Ville = QStringLiteral("haÿ");
    const Filtre toutes =
        CategoriesSocietes::RequeteImpressionToutes(ReglesFiltre::Construire(c).filtre);
    QCOMPARE(Sql::lignes(toutes.sql(), toutes.valeurs()).size(), 1);
    const Filtre base = CategoriesSocietes::RequeteImpressionToutes(Filtre());
    // An empty filter means no restriction from the list, yet the service still applies: the 6
    // seeded companies less Sudiste.
    QCOMPARE(Sql::lignes(base.sql(), base.valeurs()).size(), 5);
    // The rename of the category, like its assignment, leaves SUD's company as it was.
    QCOMPARE(
        CategoriesSocietes::Renommer(QStringLiteral("Prospects"), QStringLiteral("Prospects Nord")),
        3);
    {
      const Visibilite::LectureDeTest l;
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {s.sud})
                   .toString(),
               QStringLiteral("Prospects"));
      QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Categorie = 'Prospects Nord'")),
               3);
    }
    // Without a service the same statement gives all 6 companies, so the missing one above was due
    // to the service alone.
    Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    const Filtre libre = CategoriesSocietes::RequeteImpressionToutes(Filtre());
    QCOMPARE(Sql::lignes(libre.sql(), libre.valeurs()).size(), 6);
  }

  // A category to the trash, restricted by the list's condition; then the trash deleted for
  // good with its journal block; a condition on events still finds its companies.
  void suppression_data() { Support::moteurs_data(); }
  // One company is followed all the way: Atelier goes from its category to the trash, then out of
  // the base with its linked rows. The two uncategorised companies join it in the trash and must
  // still be there at the end.
  void suppression() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    // Gives Atelier a row in Finance, so that the definitive deletion has something to remove in
    // each of the linked tables checked.
    Sql::inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), s.atelier}});
    // The remark holds the journal's own separator and begins with a title, and both show in the
    // line expected for this contact.
    contact(s.atelier, {{QStringLiteral("Nom"), QStringLiteral("Lefèvre")},
                        {QStringLiteral("Prenom"), QStringLiteral("Anne")},
                        {QStringLiteral("Remarques"), QStringLiteral("Mme;cliente fidèle")}});
    // The category has two companies, but only Atelier is in a city containing "roses". Bistrot
    // must stay where it is.
    ReglesFiltre::Criteres c;
    c.Ville = QStringLiteral("roses");
    const Filtre liste = ReglesFiltre::Construire(c).filtre;
    auto r = CategoriesSocietes::Supprimer(QStringLiteral("Clients d'or"), liste,
                                           QStringLiteral("Paul"));
    QVERIFY2(r.ok, qPrintable(r.erreur));
    // From an ordinary category a deletion is only a move: the companies take the category
    // "Corbeille Trash" and keep their rows.
    QVERIFY(!r.definitive);
    QCOMPARE(r.societes, QList<qint64>{s.atelier});
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Categorie = 'Corbeille Trash'")),
             1);
    // " N.C." moves the empty and the null category.
    r = CategoriesSocietes::Supprimer(QStringLiteral(" N.C."), Filtre(), QStringLiteral("Paul"));
    QVERIFY(r.ok);
    QCOMPARE(r.societes.size(), 2);
    // Journaliser succeeds on a move to the trash but writes no deletion journal, as the next line
    // checks; only a definitive deletion leaves a block in it.
    QVERIFY(CategoriesSocietes::Journaliser(QStringLiteral(" N.C."), r));
    QVERIFY(!QFile::exists(JournalSuppression::Fichier()));

    // The trash, whatever its case, with a condition on events: Atelier's events are deleted
    // before Atelier, which is still found.
    ReglesFiltre::Criteres e;
    // The trash now holds three companies, and only Atelier has such an event. The condition
    // depends on rows that the deletion itself removes, so the companies have to be settled before
    // their events go.
    e.Action = QStringLiteral("rendez-vous");
    r = CategoriesSocietes::Supprimer(QStringLiteral("CORBEILLE trash"),
                                      ReglesFiltre::Construire(e).filtre, QStringLiteral("Paul"));
    QVERIFY2(r.ok, qPrintable(r.erreur));
    QVERIFY(r.definitive);
    QCOMPARE(r.societes, QList<qint64>{s.atelier});
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Num = ?"), {s.atelier}), 0);
    QCOMPARE(compter(QStringLiteral("Contacts"), QStringLiteral("NumSoc = ?"), {s.atelier}), 0);
    QCOMPARE(compter(QStringLiteral("Evenements"), QStringLiteral("NumSoc = ?"), {s.atelier}), 0);
    QCOMPARE(compter(QStringLiteral("Finance"), QStringLiteral("NumSoc = ?"), {s.atelier}), 0);
    // The two companies the condition did not select are still in the trash.
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Categorie = 'Corbeille Trash'")),
             2);
    QVERIFY(CategoriesSocietes::Journaliser(QStringLiteral("CORBEILLE trash"), r));
    const QString journal = Systeme::LireTexte(JournalSuppression::Fichier());
    const QStringList lignes = journal.split(QStringLiteral("\r\n"));
    // Seven pieces for six line breaks: the company, a blank line, the heading, the two contacts,
    // the closing blank line, and the empty text after the last break.
    QCOMPARE(lignes.size(), 7);
    // The time is compared as fixed text, so this relies on the test clock standing still. The
    // turnover is written with a decimal comma and the dates day first. Only the start is
    // compared; the line goes on after the fifth custom field.
    QVERIFY2(lignes.at(0).startsWith(QStringLiteral("16/03/2026 10:00:00 - Suppression Société par "
                                                    "Paul : L'Atelier;;;94240;Côte d'Ivoire;"
                                                    "01 23 45 67 89;;;62'01;;1500,5;;;12;;;;"
                                                    "01/03/2020 09:00:00;vin d'Alsace;;;;3;")),
             qPrintable(lignes.at(0)));
    QCOMPARE(lignes.at(1), QString());
    QCOMPARE(lignes.at(2), QStringLiteral("Contacts supprimés :"));
    // A contact without a remark is given the title "M".
    QCOMPARE(lignes.at(3), QStringLiteral("M;Durand;;Chef-de-projet d'Étude;;;"));
    // The title comes from the start of the remark, no other column having been given one. The
    // remark is then written in full at the end, its semicolon unchanged, so this line has one
    // separator more than Durand's.
    QCOMPARE(lignes.at(4), QStringLiteral("Mme;Lefèvre;Anne;;;;Mme;cliente fidèle"));
    QCOMPARE(lignes.at(5), QString());  // the block's closing line break
    // An empty trash appends an empty line.
    r = CategoriesSocietes::Supprimer(QStringLiteral("Corbeille Trash"),
                                      ReglesFiltre::Construire(e).filtre, QStringLiteral("Paul"));
    // Two companies are still in the trash, but neither has an event that matches, so the deletion
    // succeeds with an empty list.
    QVERIFY(r.ok && r.societes.isEmpty());
    QVERIFY(CategoriesSocietes::Journaliser(QStringLiteral("Corbeille Trash"), r));
    // The earlier block is kept as it was and a single line break is added after it: the journal
    // is appended to, not rewritten.
    QCOMPARE(Systeme::LireTexte(JournalSuppression::Fichier()), journal + QStringLiteral("\r\n"));
    // This general log is a separate file from the deletion journal, and it names the user and the
    // category.
    QVERIFY(Systeme::LireTexte(principale().Chemin + QStringLiteral("/PJ/Log.txt"))
                .contains(QStringLiteral("Paul : Suppression catégorie Corbeille Trash")));
  }

  // The purge empties the ten tables in one go and drops both list caches.
  void purge_data() { Support::moteurs_data(); }
  // Seeds rows in tables that must be emptied and one that must be kept, plus a cache file for
  // each list, then purges once.
  void purge() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("Roux")}});
    // A template is not part of the data the purge removes: it must still be counted afterwards.
    Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), QStringLiteral("M")}});
    // The paths come from the program's own functions, so the files created here are the ones the
    // purge looks for.
    const QString cacheSoc = Systeme::FichierCacheSocietes(QString(), 1);
    const QString cacheCV = Systeme::FichierCacheCV(3, false, true);
    QVERIFY(Systeme::EcrireFichier(cacheSoc, QStringLiteral("x")));
    QVERIFY(Systeme::EcrireFichier(cacheCV, QStringLiteral("x")));
    const Systeme::Avis purge = CategoriesSocietes::PurgerBase();
    QVERIFY2(purge.ok, qPrintable(purge.message));
    for (const char *t : {"Societes", "Contacts", "Evenements", "CV"})
      QCOMPARE(compter(QString::fromLatin1(t)), 0);
    QCOMPARE(compter(QStringLiteral("Modeles")), 1);
    QVERIFY(!QFile::exists(cacheSoc));
    QVERIFY(!QFile::exists(cacheCV));
  }

  // The vCard lines of a category, and the cards left out.
  void vcard_data() { Support::moteurs_data(); }
  // Two companies give one card each out of five contacts. The other three are left out for lack
  // of any number or address, for lack of a name, and because the company belongs to another
  // service.
  void vcard() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // The name holds a semicolon and a comma, both of which a vCard must escape. The company has
    // no telephone, so its contacts have only their own details.
    const qint64 a =
        societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Dupont; Fils, et Cie")},
                 {QStringLiteral("Categorie"), QStringLiteral("Clients d'or")},
                 {QStringLiteral("Adresse1"), QStringLiteral("12 rue de l'Église")},
                 {QStringLiteral("Ville"), QStringLiteral("saint-étienne")},
                 {QStringLiteral("CP"), QStringLiteral("42000")},
                 {QStringLiteral("Pays"), QStringLiteral("FRANCE")}});
    // The contact added to this company below has the company's own name, which is why its
    // expected card has no ORG line and no TITLE line.
    const qint64 b = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Bâtiment")},
                              {QStringLiteral("Categorie"), QStringLiteral("Clients d'or")},
                              {QStringLiteral("Telephone"), QStringLiteral("0102030405")}});
    const qint64 cache = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Cachée")},
                                  {QStringLiteral("Categorie"), QStringLiteral("Clients d'or")},
                                  {QStringLiteral("Proprietaire"), QStringLiteral("SUD")}});
    contact(a, {{QStringLiteral("Nom"), QStringLiteral("Lévêque")},
                {QStringLiteral("Prenom"), QStringLiteral("jean-rené")},
                {QStringLiteral("Mobile"), QStringLiteral("0612345678")},
                {QStringLiteral("Email"), QStringLiteral("j@x.fr")}});
    // No mobile, no email and no company telephone: there is nothing to reach this contact by, so
    // it gets no card.
    contact(a, {{QStringLiteral("Nom"), QStringLiteral("Sanstel")}});
    contact(a, {{QStringLiteral("Nom"), QString()},
                {QStringLiteral("Mobile"), QStringLiteral("0611")}});
    // This contact's own telephone does not appear in the expected text; the card's work number is
    // the company's, 0102030405, written in pairs.
    contact(b, {{QStringLiteral("Nom"), QStringLiteral("Bâtiment")},
                {QStringLiteral("Telephone"), QStringLiteral("0499999999")}});
    contact(cache, {{QStringLiteral("Nom"), QStringLiteral("Invisible")},
                    {QStringLiteral("Mobile"), QStringLiteral("0699999999")}});
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("NORD"));
    int n = 0;
    const QString texte = VCard::TexteCategorie(QStringLiteral("Clients d'or"), &n);
    QCOMPARE(n, 2);
    // Names lose their accents and hyphens: "jean-rené" becomes "Jean Rene" and the surname goes
    // to capitals. An empty function gives "Employe". The space after "Eglise", and the lone one
    // in the second card's ADR, stay when the second address line is empty. The second FN likewise
    // keeps the space that would follow a first name.
    const QString attendu = QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:LEVEQUE;Jean Rene;;;\r\nFN:Jean Rene LEVEQUE\r\n"
        "ORG:Dupont\\; Fils\\, et Cie\r\nTITLE:Employe\r\nTEL;HOME:06 12 34 56 78\r\n"
        "ADR:;;12 Rue de L Eglise ;Saint Etienne;;42000;France\r\nEMAIL:j@x.fr\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:BATIMENT;;;;\r\nFN: BATIMENT\r\n"
        "TEL;WORK:01 02 03 04 05\r\nADR:;; ;;;;\r\nEMAIL:\r\nEND:VCARD\r\n");
    QCOMPARE(texte, attendu);
    // The single contact's form: "TEL;HOME:" always, the numbers as stored.
    const QString seul =
        VCard::Carte({{QStringLiteral("Nom"), QStringLiteral("Roux")},
                      {QStringLiteral("RaisonSociale"), QStringLiteral("ROUX SARL")},
                      {QStringLiteral("Telephone"), QStringLiteral("0102030405")}},
                     false);
    QVERIFY(seul.contains(QStringLiteral("\r\nTEL;HOME:\r\nTEL;WORK:0102030405\r\n")));
    // The company's name "ROUX SARL" contains the contact's own name, and the card gives no
    // organisation.
    QVERIFY(!seul.contains(QStringLiteral("ORG:")));
    // Spaces become hyphens and the quote is kept. A slash has to go, as it would turn the file
    // name into a path.
    QCOMPARE(VCard::NomFichierCategorie(QStringLiteral("Clients d'or")),
             QStringLiteral("Clients-d'or.vcf"));
    QCOMPARE(VCard::NomFichierCategorie(QStringLiteral("a/b c")).contains(QLatin1Char('/')), false);
    // A category without companies gives an empty text and sets the counter back to 0, replacing
    // the 2 left by the call above.
    QCOMPARE(VCard::TexteCategorie(QStringLiteral("Aucune"), &n), QString());
    QCOMPARE(n, 0);
    const QString chemin = m_env->dossierTemp() + QStringLiteral("/c.vcf");
    QVERIFY(VCard::Ecrire(chemin, texte));
    QCOMPARE(Systeme::LireTexte(chemin), texte);
    QString erreur;
    // The folder does not exist, so the file cannot be opened: the failure comes back as false
    // with a reason.
    QVERIFY(!VCard::Ecrire(m_env->dossierTemp() + QStringLiteral("/absent/c.vcf"), texte, &erreur));
    QVERIFY(!erreur.isEmpty());
  }

  // A category's vCard export is an export (right 5): refused, nothing is read or written and
  // the refusal is said. Allowed, another user's private company is left out whatever the
  // restriction rights; the user's own and his service's stay.
  void vcardDroits_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("droits");
    QTest::addColumn<QStringList>("attendus");
    // In capitals, as the cards write surnames, and in alphabetical order, because the test sorts
    // what it reads.
    const QStringList siens = {QStringLiteral("ANNE"), QStringLiteral("PAUL"),
                               QStringLiteral("SERVICE")};
    // The rights are a list counted from 0, so right 5 is the sixth value, the only one that
    // differs from the next row. The empty list of names also tells the test to expect the refusal
    // message.
    Support::lignesMoteurs("sans droit 5", QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;1;1;0;0;0"),
                           QStringList());
    Support::lignesMoteurs("droit 5, sans restriction",
                           QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0"), siens);
    // Restricted, the list's own rule also hides a private company without owner.
    Support::lignesMoteurs("droit 5, restreint",
                           QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0"),
                           QStringList{QStringLiteral("PAUL"), QStringLiteral("SERVICE")});
  }
  void vcardDroits() {
    QFETCH(QString, droits);
    QFETCH(QStringList, attendus);
    QVERIFY2(ouvrir(), m_base->erreur());
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("NORD"));
    // One company per kind of owner: the user himself, a service starting with his own, another
    // user, and none. Jacques is not expected in any row.
    const QList<QPair<QString, QString>> societes = {
        {QStringLiteral("Paul"), QStringLiteral("Paul")},
        {QStringLiteral("Service"), QStringLiteral("NORD-EST")},
        {QStringLiteral("Jacques"), QStringLiteral("Jacques")},
        {QStringLiteral("Anne"), QString()}};
    for (const auto &[nom, proprietaire] : societes) {
      const qint64 s = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Soc ") + nom},
                                {QStringLiteral("Categorie"), QStringLiteral("Contacts PRIVES")},
                                {QStringLiteral("Proprietaire"), proprietaire}});
      contact(s, {{QStringLiteral("Nom"), nom},
                  {QStringLiteral("Mobile"), QStringLiteral("0612345678")}});
    }
    principale().Droits = droits;
    // The rights and the parameters belong to the whole program, and a failed check leaves the
    // function at once. The guard puts them back on every way out, so the rows that follow are not
    // affected.
    const auto retablir = qScopeGuard([] {
      principale().Droits.clear();
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    });
    // Starts at -1, a value no export gives, so that the 0 expected on a refusal shows that the
    // counter was really written.
    int n = -1;
    QString refus;
    const QString texte = VCard::TexteCategorie(QStringLiteral("Contacts PRIVES"), &n, &refus);
    QStringList noms;
    // Picks the surname out of each card: "N:PAUL;;;;" loses its first two characters and is cut
    // at the first semicolon. FN lines do not start with "N:" and are passed over.
    for (const QString &ligne : texte.split(QStringLiteral("\r\n")))
      if (ligne.startsWith(QStringLiteral("N:")))
        noms << ligne.mid(2).section(QLatin1Char(';'), 0, 0);
    noms.sort();
    QCOMPARE(noms, attendus);
    QCOMPARE(n, int(attendus.size()));
    // The reason is filled in only when the export is refused; an allowed export leaves it empty.
    QCOMPARE(refus, attendus.isEmpty() ? Fonctionnel::TexteSansDroits() : QString());
  }

  // Two companies: the second survives by default; its documents folder takes the other's,
  // keeping both files of one name and one copy of identical ones.
  void fusionSocietes_data() { Support::moteurs_data(); }
  // Merges twice on the same base: the first company into the second, then a third into that
  // survivor, so the second merge starts from rows the first one moved.
  void fusionSocietes() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 un =
        societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha")},
                 {QStringLiteral("CP"), QStringLiteral("75001")},
                 {QStringLiteral("Ville"), QStringLiteral("Paris")},
                 {QStringLiteral("DateCreation"), QDateTime(QDate(2021, 4, 2), QTime(0, 0))}});
    const qint64 deux = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha SA")}});
    // Takes no part in the first merge; its event shows that only the rows of the merged company
    // are moved.
    const qint64 autre = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Autre")}});
    contact(un, {{QStringLiteral("Nom"), QStringLiteral("Un")}});
    evenement(un, Horloge::maintenant(), QStringLiteral("e"));
    Sql::inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), un}});
    Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("NumSoc"), un}});
    evenement(autre, Horloge::maintenant(), QStringLiteral("reste"));

    const FusionFiches::Textes t = FusionFiches::TextesDialogue(
        QStringLiteral("Societes"), FusionFiches::Lire(QStringLiteral("Societes"), un),
        FusionFiches::Lire(QStringLiteral("Societes"), deux));
    QCOMPARE(t.titre, QStringLiteral("Fusion de sociétés"));
    QCOMPARE(t.label2, QStringLiteral("Société1 : Alpha ; 75001 Paris ; Créée le : 02/04/2021"));
    // Empty fields leave their separators in place, so a company without postcode, city or date
    // still gives a line of the same shape.
    QCOMPARE(t.label3, QStringLiteral("Société2 : Alpha SA ;   ; Créée le : "));

    const QString a = PiecesJointes::DossierSociete(un), b = PiecesJointes::DossierSociete(deux);
    QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    // Three cases for the folders: devis.pdf differs between the two, kbis.pdf is identical, and
    // the hidden .cache exists only in the folder that will disappear.
    QVERIFY(Systeme::EcrireTexte(a + QStringLiteral("/devis.pdf"), QStringLiteral("A")));
    QVERIFY(Systeme::EcrireTexte(b + QStringLiteral("/devis.pdf"), QStringLiteral("B")));
    QVERIFY(Systeme::EcrireTexte(a + QStringLiteral("/kbis.pdf"), QStringLiteral("K")));
    QVERIFY(Systeme::EcrireTexte(b + QStringLiteral("/kbis.pdf"), QStringLiteral("K")));
    QVERIFY(Systeme::EcrireTexte(a + QStringLiteral("/.cache"), QStringLiteral("h")));

    // Refusals change nothing.
    FusionFiches::Resultat r = FusionFiches::Fusionner(un, un, QStringLiteral("Societes"), false);
    // A company cannot be merged with itself, as it would be both kept and removed. The next call
    // names a company that does not exist.
    QVERIFY(!r.ok && !r.message.isEmpty());
    r = FusionFiches::Fusionner(un, 999999, QStringLiteral("Societes"), false);
    QVERIFY(!r.ok && !r.message.isEmpty());
    QCOMPARE(compter(QStringLiteral("Societes")), 3);

    r = FusionFiches::Fusionner(un, deux, QStringLiteral("Societes"), false);
    QVERIFY2(r.ok, qPrintable(r.message));
    // The last argument false keeps the second record, and the result gives its key.
    QCOMPARE(r.survivant, deux);
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Num = ?"), {un}), 0);
    // The survivor keeps its own name; it is not replaced by that of the removed company.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {deux})
                 .toString(),
             QStringLiteral("Alpha SA"));
    // Each of these tables held one row for the first company and none for the second, so 1 and 0
    // mean that the row was moved, neither lost nor copied.
    for (const char *table : {"Contacts", "Evenements", "Finance", "AO"}) {
      QCOMPARE(compter(QString::fromLatin1(table), QStringLiteral("NumSoc = ?"), {deux}), 1);
      QCOMPARE(compter(QString::fromLatin1(table), QStringLiteral("NumSoc = ?"), {un}), 0);
    }
    QCOMPARE(compter(QStringLiteral("Evenements"), QStringLiteral("NumSoc = ?"), {autre}), 1);
    QVERIFY(!QFileInfo::exists(a));
    // Hidden files have to be asked for, or .cache would not be listed. Five files went in and
    // four remain, the identical kbis.pdf being kept once.
    QCOMPARE(QDir(b).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral(".cache"), QStringLiteral("devis(1).pdf"),
                          QStringLiteral("devis.pdf"), QStringLiteral("kbis.pdf")}));
    // The incoming file is the one that gets a number; the survivor's keeps its name, so
    // references to it still lead to the same content.
    QCOMPARE(Systeme::LireTexte(b + QStringLiteral("/devis(1).pdf")), QStringLiteral("A"));
    QCOMPARE(Systeme::LireTexte(b + QStringLiteral("/devis.pdf")), QStringLiteral("B"));

    // The other direction: the first survives.
    r = FusionFiches::Fusionner(deux, autre, QStringLiteral("Societes"), true);
    QVERIFY(r.ok);
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Num = ?"), {autre}), 0);
    // One event came from the first merge and one from the company just removed.
    QCOMPARE(compter(QStringLiteral("Evenements"), QStringLiteral("NumSoc = ?"), {deux}), 2);
  }

  // Two candidates: offer links move, the removed candidate's row, contacts and own company go,
  // its events move to the survivor's company.
  void fusionCandidats_data() { Support::moteurs_data(); }
  // Each candidate has a row in CV and a company of his own in the category CANDIDATS, which holds
  // his contact and events, so the merge has to deal with both pairs of rows.
  void fusionCandidats() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 s1 =
        societe({{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Roux")},
                 {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    const qint64 s2 =
        societe({{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Roux J")},
                 {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    const qint64 cv1 =
        Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("NumSoc"), s1},
                                            {QStringLiteral("Nom"), QStringLiteral("Roux")},
                                            {QStringLiteral("Prenom"), QStringLiteral("Jean")}});
    const qint64 cv2 = Sql::inserer(QStringLiteral("CV"),
                                    {{QStringLiteral("NumSoc"), s2},
                                     {QStringLiteral("Nom"), QStringLiteral("Roux")},
                                     {QStringLiteral("Prenom"), QStringLiteral("J.")},
                                     {QStringLiteral("Fonction"), QStringLiteral("Soudeur")}});
    contact(s1, {{QStringLiteral("Nom"), QStringLiteral("Roux")}});
    contact(s2, {{QStringLiteral("Nom"), QStringLiteral("Roux")}});
    evenement(s1, Horloge::maintenant(), QStringLiteral("Entretien"));
    // Only the link row matters here: the merge has to change its candidate number, and no offer
    // needs to exist under the number 7.
    Sql::inserer(QStringLiteral("CVAO"),
                 {{QStringLiteral("NumCV"), cv1}, {QStringLiteral("NumAO"), 7}});
    const FusionFiches::Textes t = FusionFiches::TextesDialogue(
        QStringLiteral("CV"), FusionFiches::Lire(QStringLiteral("CV"), cv1),
        FusionFiches::Lire(QStringLiteral("CV"), cv2));
    QCOMPARE(t.titre, QStringLiteral("Fusion de Candidats"));
    // A candidate's line gives name, first name, function and creation date, and like a company's
    // it keeps its last label when the date is empty.
    QCOMPARE(t.label3, QStringLiteral("Candidat2 : Roux J. ; Soudeur ; Créé le : "));

    const FusionFiches::Resultat r = FusionFiches::Fusionner(cv1, cv2, QStringLiteral("CV"), false);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.survivant, cv2);
    QCOMPARE(compter(QStringLiteral("CV")), 1);
    QCOMPARE(compter(QStringLiteral("CVAO"), QStringLiteral("NumCV = ?"), {cv2}), 1);
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Num = ?"), {s1}), 0);
    QCOMPARE(compter(QStringLiteral("Contacts"), QStringLiteral("NumSoc = ?"), {s1}), 0);
    // Still one contact: the removed candidate's card is deleted with his company, not moved, or
    // the survivor would have two for the same person.
    QCOMPARE(compter(QStringLiteral("Contacts"), QStringLiteral("NumSoc = ?"), {s2}), 1);
    // The survivor's company had no event of its own, so this one is the interview recorded on the
    // removed candidate's company.
    QCOMPARE(compter(QStringLiteral("Evenements"), QStringLiteral("NumSoc = ?"), {s2}), 1);
  }
};

// Expands to the program's main, which runs the slots of the class. The include under it brings in
// the code moc generates for a Q_OBJECT class declared in a .cpp file; without it the program
// would not link.
QTEST_MAIN(TstOutilsListe)
#include "tst_outilsliste.moc"

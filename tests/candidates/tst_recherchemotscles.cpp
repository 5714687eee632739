// The candidate search engine without its window: criteria turned into bound conditions
// run on both engines (nothing typed changes the SQL), the keyword text split, the OU
// expression on CV texts, the word index read as sets, the index search and the paged scan
// giving every candidate once across pages, the counters and captions, the second builder.
#include <QtTest>

#include "candidates/criterescv.h"
#include "candidates/formcv.h"
#include "candidates/motsclescv.h"
#include "candidates/recherchemotscles.h"
#include "candidates/testcv.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/insertiongroupee.h"
#include "data/sql.h"
#include "settings/reglesmaintenance.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using Nums = QList<qint64>;

using TestsCV::lignes;

namespace {

// A candidate with its CV text, indexed as the CV import indexes it.
qint64 cvTexte(const QString &nom, const QString &contenu, QVariantMap autres = {}) {
  // The name and the text overwrite whatever the map brought under those keys, while StatutCV is
  // filled in only when the caller left it out. A test can therefore ask for another status but
  // cannot change the two named arguments through the map.
  autres.insert(QStringLiteral("Nom"), nom);
  autres.insert(QStringLiteral("ContenuCV"), contenu);
  if (!autres.contains(QStringLiteral("StatutCV")))
    autres.insert(QStringLiteral("StatutCV"), QStringLiteral("Actif"));
  // The text goes into the word index only once the candidate has a positive number, since the
  // index rows name the CV by it. On a failed insertion nothing is indexed and the number is
  // returned as it came, so a caller notices by its expected list.
  const qint64 n = Support::AjouterCandidat(autres);
  if (n > 0) ModTamsrow::MAJLexiqueCV(contenu, n, QString());
  return n;
}

// Every page of a search until the scan gives nothing new; the numbers in order shown.
Nums toutesLesPages(MoteurRechercheCV &m, const CriteresCV &c, int *nombrePages = nullptr) {
  Nums tout;
  // The engine keeps its place in the scan between calls, so the restart happens once, before the
  // loop, and the same engine is then submitted again for each page. Restarting inside the loop
  // would hand back the first page every time.
  m.NouvelleRecherche(true);
  int p = 0;
  // The first empty page ends the scan and is not counted: three filled pages and an empty one
  // leave p at 3. The limit of 200 stops a scan that would keep handing out rows, so that such a
  // case ends in a failed comparison and not in an endless test.
  for (; p < 200; ++p) {
    const RemiseRecherche r = m.Soumettre(c);
    const Nums page = lignes(r.filtre);
    if (page.isEmpty()) break;
    tout += page;
  }
  if (nombrePages) *nombrePages = p;
  return tout;
}

// What the search button does: a new search from the first page.
RemiseRecherche nouvelle(MoteurRechercheCV &m, const CriteresCV &c) {
  m.NouvelleRecherche(false);
  return m.Soumettre(c);
}

bool sansDoublon(const Nums &l) {
  // The set folds repeats, so its size falls short of the list's as soon as one number comes back:
  // 4, 7, 4 gives 2 against 3. Order and missing numbers are not looked at, which is why the
  // callers also compare with an expected list or count.
  return QSet<qint64>(l.begin(), l.end()).size() == l.size();
}

}  // namespace

// Qt Test runs init and cleanup around each row of each test, so no base, clock setting or hook
// passes from one row to the next. A slot ending in _data fills the rows for the slot of the same
// name. Each test that reads the base opens its own into m_base, through ouvrirBase or directly,
// and the expected lists of candidates follow the order in which they were added.
class TstRechercheMotsCles : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    // Ages and availability are counted from today, so the clock is held at 1 March 2024. On that
    // day a candidate born on 1 May 1980 is 43, and 21/03/2024 is 20 days ahead; with the real
    // date the expected lists would drift.
    Horloge::fixer(QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
  }
  void cleanup() {
    // The test raccourcis binds this hook to a lambda that refers to its own local variables.
    // Unbinding here, and not at the end of that test, also covers the case where a failed
    // comparison returns early; otherwise a later search could call into variables that are gone.
    CriteresRechercheCV::ChercherContactParTel.Delier();
    liberer();
  }

  // --- keyword expression on one CV text ---------------------------------------------------

  void expression_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("attendu");
    // The expressions are written in capitals with OU as the operator, the form Decouper produces,
    // while the CV texts keep mixed case. Two terms side by side must both be present.
    QTest::newRow("ou, case ignored") << "COMPTABLE OU PAIE"
                                      << ""
                                      << "Comptable" << true;
    QTest::newRow("bracket and word") << "( COMPTABLE OU PAIE ) SAGE"
                                      << ""
                                      << "paie et sage" << true;
    QTest::newRow("bracket, word missing") << "( COMPTABLE OU PAIE ) SAGE"
                                           << ""
                                           << "paie" << false;
    // This row tells the two readings apart. Taken as (COMPTABLE OU PAIE) and SAGE, the text
    // "comptable" fails for want of SAGE; taken as COMPTABLE OU (PAIE and SAGE), it would pass.
    QTest::newRow("ou binds first, false") << "COMPTABLE OU PAIE SAGE"
                                           << ""
                                           << "comptable" << false;
    QTest::newRow("ou binds first, true") << "COMPTABLE OU PAIE SAGE"
                                          << ""
                                          << "paie sage" << true;
    QTest::newRow("substring") << "NET OU RESEAU"
                               << ""
                               << "Internet" << true;
    // C goes away before the evaluation and leaves COMPTABLE OU PAIE, which "paie" satisfies. Were
    // it kept, COMPTABLE would be required beside (C OU PAIE) and the answer would be false.
    QTest::newRow("one letter dropped") << "COMPTABLE C OU PAIE"
                                        << ""
                                        << "c paie" << true;
    // A typed 1 counts as true by itself: the text "rien" holds neither 1 nor PAIE, yet the
    // expression is satisfied.
    QTest::newRow("typed constant") << "1 OU PAIE"
                                    << ""
                                    << "rien" << true;
    // ET is no operator at this stage but a term looked for like another one. The text "paie"
    // meets COMPTABLE OU PAIE but does not hold "et", so the answer is false; the next row adds
    // "et" to the text and turns it true.
    QTest::newRow("stray ET, absent") << "ET COMPTABLE OU PAIE"
                                      << ""
                                      << "paie" << false;
    QTest::newRow("stray ET, present") << "ET COMPTABLE OU PAIE"
                                       << ""
                                       << "comptable et" << true;
    QTest::newRow("OU alone") << "OU"
                              << ""
                              << "tout" << false;
    // The phrase is required on top of the expression: "paie" satisfies the expression, but
    // without CHEF DE PROJET in the text the answer is false.
    QTest::newRow("phrase missing") << "COMPTABLE OU PAIE"
                                    << "CHEF DE PROJET"
                                    << "paie" << false;
    QTest::newRow("nested") << "( ( VENTE OU ACHAT ) EXPORT ) OU RH"
                            << ""
                            << "achat export" << true;
    // Case is ignored but accents are not, so ÉTÉ is not found in "ete". The index search differs
    // here, since it looks words up in an unaccented form.
    QTest::newRow("accent distinct") << "ÉTÉ OU HIVER"
                                     << ""
                                     << "ete" << false;
    // Unbalanced brackets reduce no further: the evaluation ends and answers false.
    QTest::newRow("unbalanced open") << "( VENTE ( ACHAT OU RH"
                                     << ""
                                     << "vente achat" << false;
    // A pair of brackets with nothing inside makes the whole expression false, even though VENTE
    // stands in the text.
    QTest::newRow("empty brackets") << "( ) VENTE OU RH"
                                    << ""
                                    << "vente" << false;
  }
  void expression() {
    QFETCH(QString, expression);
    QFETCH(QString, phrase);
    QFETCH(QString, texte);
    QFETCH(bool, attendu);
    // The function takes the text first, then the phrase and the expression, which is not the
    // order of the columns. The three are all QString, so a swap would compile and show only as
    // failing rows.
    QCOMPARE(MotsClesCV::EvaluerExpressionMotsCles(texte, phrase, expression), attendu);
  }

  void decouper_data() {
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("exclus");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("expression");
    // K is what stays of the typed text once exclusions and phrases are taken out. It keeps its
    // case and the blanks around what was removed, hence the trailing blank here and the leading
    // one in "phrase and word"; the other parts come out in capitals.
    QTest::newRow("excluded") << "vente -immobilier"
                              << "vente "
                              << "IMMOBILIER"
                              << ""
                              << "";
    QTest::newRow("two excluded") << "-immobilier -luxe"
                                  << ""
                                  << "IMMOBILIER LUXE"
                                  << ""
                                  << "";
    QTest::newRow("phrase and word") << "\"chef de projet\" vente"
                                     << " vente"
                                     << ""
                                     << "CHEF DE PROJET"
                                     << "";
    // The straight apostrophe typed in the phrase comes out as U+2019, so a comparison with the
    // typed character would fail. With the phrase taken out, K is empty.
    QTest::newRow("phrase apostrophe") << "\"chargé d'affaires\""
                                       << ""
                                       << ""
                                       << "CHARGÉ D\u2019AFFAIRES"
                                       << "";
    QTest::newRow("or") << "vente OR achat"
                        << "vente OR achat"
                        << ""
                        << ""
                        << "VENTE OU ACHAT";
    // ET disappears from the expression because terms side by side are already both required, and
    // OR or ou becomes OU. The blank before the first bracket belongs to the expected text:
    // brackets are set between blanks so that each is a term of its own.
    QTest::newRow("ou and") << "(vente ou achat) et export"
                            << "(vente ou achat) et export"
                            << ""
                            << ""
                            << " ( VENTE OU ACHAT ) EXPORT";
    // Without any OU there is no expression to evaluate, so it stays empty and the words remain in
    // K, "et" included.
    QTest::newRow("and only") << "vente et export"
                              << "vente et export"
                              << ""
                              << ""
                              << "";
    QTest::newRow("commas") << "java,,c++"
                            << "java c++"
                            << ""
                            << ""
                            << "";
  }
  void decouper() {
    QFETCH(QString, saisie);
    const MotsClesCV::Decoupage d = MotsClesCV::Decouper(saisie);
    // QTEST compares with the column of the given name in the current row, so these names must
    // match those declared in decouper_data.
    QTEST(d.K, "k");
    QTEST(d.MotsExclus, "exclus");
    QTEST(d.PhraseExacte, "phrase");
    QTEST(d.Expression, "expression");
  }

  // --- criteria: bound conditions on both engines -----------------------------------------

  void criteres_data() { Support::moteurs_data(); }
  void criteres() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // The map is taken by value, so the defaults added here stay out of the caller's data. Names
    // go through fromUtf8 because they arrive as plain char strings.
    const auto ajout = [](const char *nom, QVariantMap m) {
      m.insert(QStringLiteral("Nom"), QString::fromUtf8(nom));
      if (!m.contains(QStringLiteral("StatutCV")))
        m.insert(QStringLiteral("StatutCV"), QStringLiteral("Actif"));
      return Support::AjouterCandidat(m);
    };
    const qint64 dupont = ajout("Dupont", {{"Prenom", "Jean"},
                                           {"CP", "75011"},
                                           {"Secteur1", "Banque"},
                                           {"NbExp", 5},
                                           {"NiveauBac", 3},
                                           {"Fonction", "Chef de projet"},
                                           {"StatutJuridique", "Salarié"},
                                           {"CPays", "FR"},
                                           {"DateNaissance", QDate(1980, 5, 1)},
                                           {"Pretentions", 40000}});
    // This candidate carries the edge values: an apostrophe in the name, an empty postal code, an
    // empty legal status and study level 0. Several lists below expect these blanks to match where
    // a stricter reading would drop them.
    const qint64 oneil = ajout("O'Neil", {{"Prenom", "Kate"},
                                          {"CP", ""},
                                          {"Secteur1", "Industrie"},
                                          {"NbExp", 1},
                                          {"NiveauBac", 0},
                                          {"Fonction", "100% vente_x"},
                                          {"StatutJuridique", ""},
                                          {"CPays", "BE"},
                                          {"DateNaissance", QDate(2000, 1, 1)},
                                          {"Pretentions", 25000}});
    const qint64 martin = ajout("Martin", {{"Prenom", "Paul"},
                                           {"CP", "69003"},
                                           {"Secteur1", "Banque"},
                                           {"NbExp", 12},
                                           {"NiveauBac", 5},
                                           {"Fonction", "Comptable"},
                                           {"StatutJuridique", "Indépendant"},
                                           {"CPays", "FR"},
                                           {"StatutCV", "Embauché"},
                                           {"DateNaissance", QDate(1970, 1, 1)}});
    // First and last name are those of the previous candidate the other way round, for the name
    // search in both orders. No sector, country, experience or birth date is given, so the
    // criteria on those fields are expected to pass this candidate by.
    const qint64 paul =
        ajout("Paul", {{"Prenom", "Martin"}, {"CP", "75002"}, {"StatutJuridique", "Stagiaire"}});

    const auto run = [](const CriteresCV &c) {
      return lignes(CriteresRechercheCV::Construire(c).complete());
    };
    CriteresCV c;
    // Outer blanks are trimmed and the two words are tried in either order: "MARTIN PAUL" finds
    // Martin Paul and Paul Martin. A typed name is a shortcut, so the test reads nom.criteres and
    // checks the cleaned text in nomEcrit.
    c.Nom = QStringLiteral("  MARTIN PAUL ");
    CriteresRechercheCV::Condition nom = CriteresRechercheCV::Construire(c);
    QCOMPARE(nom.raccourci, CriteresRechercheCV::Raccourci::Nom);
    QCOMPARE(nom.nomEcrit, QStringLiteral("MARTIN PAUL"));
    QCOMPARE(lignes(nom.criteres), (Nums{martin, paul}));
    // The apostrophe is handed back as "?" in nomEcrit, yet the search still reaches O'Neil. The
    // next value, with several quotes and an OR, is compared as one name and finds nobody.
    c.Nom = QStringLiteral("O'NEIL");
    nom = CriteresRechercheCV::Construire(c);
    QCOMPARE(nom.nomEcrit, QStringLiteral("O?NEIL"));
    QCOMPARE(lignes(nom.criteres), (Nums{oneil}));
    c.Nom = QStringLiteral("x' OR '1'='1");
    QCOMPARE(run(c), Nums());

    c = CriteresCV();
    // Criteria of different kinds add up. Banque alone gives Dupont and Martin, and adding the
    // status Embauché leaves Martin, since Dupont is Actif. The first list also shows that no
    // status is filtered out unless one is chosen.
    c.Secteurs = {QStringLiteral("Banque")};
    QCOMPARE(run(c), (Nums{dupont, martin}));
    c.Statuts = {QStringLiteral("Embauché")};
    QCOMPARE(run(c), (Nums{martin}));

    c = CriteresCV();
    c.Departements = QStringLiteral("75");
    QCOMPARE(run(c), (Nums{dupont, oneil, paul}));  // no postal code matches too
    c.Strict = true;
    QCOMPARE(run(c), (Nums{dupont, paul}));
    c.Departements = QStringLiteral("75','69");  // typed quotes stay a value
    QCOMPARE(run(c), Nums());

    c = CriteresCV();
    // The code is matched from its start, so 750 takes 75011 and 75002. "%" is an ordinary
    // character and 7% finds nobody, whereas "?" stands for one character and "*" for the rest:
    // 7?0* reads 75011 as 7, 5, 0, then 11.
    c.CP = QStringLiteral("750");
    c.Strict = true;
    QCOMPARE(run(c), (Nums{dupont, paul}));
    c.CP = QStringLiteral("7%");
    QCOMPARE(run(c), Nums());
    c.CP = QStringLiteral("7?0*");
    QCOMPARE(run(c), (Nums{dupont, paul}));

    c = CriteresCV();
    // The first box takes Salarié and also the empty status, which brings in O'Neil. The two
    // others together take Indépendant and Stagiaire and leave the empty status out.
    c.Juridique = {true, false, false};
    QCOMPARE(run(c), (Nums{dupont, oneil}));
    c.Juridique = {false, true, true};
    QCOMPARE(run(c), (Nums{martin, paul}));

    c = CriteresCV();
    c.Pays = QStringLiteral("belgique");
    QCOMPARE(run(c), (Nums{oneil}));

    c = CriteresCV();
    // The number is read from the start of the text, so "2 ans" means 2. Between 2 and 10 years
    // only Dupont's 5 fits; 1 and 12 fall on either side.
    c.NbExpMin = QStringLiteral("2 ans");
    c.NbExpMax = QStringLiteral("10");
    QCOMPARE(run(c), (Nums{dupont}));

    c = CriteresCV();
    // Chosen levels are alternatives. Box 3 matches Dupont's level 3, and box 1 also takes level
    // 0, which is how O'Neil gets in; Martin's 5 is in neither.
    c.NiveauEtude[1] = c.NiveauEtude[3] = true;
    QCOMPARE(run(c), (Nums{dupont, oneil}));

    c = CriteresCV();
    // On the fixed date Dupont is 43, Martin 54 and O'Neil 24. A minimum of 30 drops O'Neil and a
    // maximum of 50 then drops Martin; the candidate without a birth date is in neither list.
    c.AgeMin = QStringLiteral("30");
    QCOMPARE(run(c), (Nums{dupont, martin}));
    c.AgeMax = QStringLiteral("50");
    QCOMPARE(run(c), (Nums{dupont}));

    // A country typed by its name is looked up, not cut to its first two letters
    // ("Suisse" was SU, "Allemagne" AL: Albania).
    const qint64 keller = ajout("Keller", {{"CP", "1201"}, {"CPays", "CH"}});
    const qint64 hoxha = ajout("Hoxha", {{"CP", "1001"}, {"CPays", "AL"}});
    const qint64 smith = ajout("Smith", {{"CP", "SW1"}, {"CPays", "GB"}});
    // Names in French or English, codes and mixed case all have to lead to the stored two-letter
    // code. An empty expected list matters as much as a filled one: "Allemagne" must not return
    // the AL candidate, and the unknown "Atlantide" must give nobody instead of leaving the
    // criterion out.
    const QList<std::pair<const char *, Nums>> pays = {
        {"Suisse", {keller}},     {"  suisse ", {keller}},  {"Switzerland", {keller}},
        {"Allemagne", {}},        {"Albanie", {hoxha}},     {"ch", {keller}},
        {"Royaume-Uni", {smith}}, {"royaume-uni", {smith}}, {"Angleterre", {smith}},
        {"Pays-Bas", {}},         {"Belgique", {oneil}},    {"France", {dupont, martin}},
        {"Atlantide", {}}};
    for (const auto &[saisi, attendu] : pays) {
      c = CriteresCV();
      c.Pays = QString::fromUtf8(saisi);
      // The typed country is passed as the message because all the cases share this line; without
      // it a failure would not say which one broke.
      QVERIFY2(run(c) == attendu, saisi);
    }
  }

  void conditionLibre_data() {
    QTest::addColumn<int>("moteur");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QStringList>("noms");  // expected names; "!" first: a message
    const QList<std::pair<const char *, int>> moteurs{{"sqlite", 0}, {"mariadb", 1}};
    for (const auto &moteur : moteurs) {
      const char *nomMoteur = moteur.first;
      const int m = moteur.second;
      // It opens a row and already writes the engine into it, then returns the row so that the
      // remaining four columns can be streamed on. The engine's name goes into the title to tell
      // the two series apart.
      auto ligne = [&](const char *nom) -> QTestData & {
        return QTest::newRow(qPrintable(
                   QStringLiteral("%1 %2").arg(QLatin1String(nomMoteur), QString::fromUtf8(nom))))
               << m;
      };
      ligne("like contains") << "Fonction"
                             << "Like"
                             << "projet" << QStringList{"Dupont"};
      // Quotes around the value turn Like from "contains" into a match on the whole field:
      // 'projet' does not equal "Chef de projet". A star inside the quotes opens one end again, as
      // the two rows after this show.
      ligne("like exact quoted") << "Fonction"
                                 << "like"
                                 << "'projet'" << QStringList{};
      // The column name is written in lower case here and must still be recognised. The star after
      // chef leaves the end open, so "Chef de projet" fits.
      ligne("like begins") << "fonction"
                           << "Like"
                           << "'chef*'" << QStringList{"Dupont"};
      ligne("like ends") << "Fonction"
                         << "Like"
                         << "*projet'" << QStringList{"Dupont"};
      ligne("percent literal") << "Fonction"
                               << "Like"
                               << "100%" << QStringList{"O'Neil"};
      ligne("underscore literal") << "Fonction"
                                  << "Like"
                                  << "e_x" << QStringList{"O'Neil"};
      ligne("not like") << "Fonction"
                        << "Not like"
                        << "vente" << QStringList{"Dupont", "Martin"};
      ligne("equals text") << "Fonction"
                           << "="
                           << "Chef de projet" << QStringList{"Dupont"};
      // Quotes typed around a value after "=" are taken off before the comparison, so 'Comptable'
      // finds Comptable.
      ligne("equals quoted") << "Fonction"
                             << "="
                             << "'Comptable'" << QStringList{"Martin"};
      ligne("injection") << "Fonction"
                         << "="
                         << "x' OR '1'='1" << QStringList{};
      // For a numeric column the leading number is kept and the word dropped: above 35000 there is
      // Dupont's 40000, while 30000 and 25000 are not enough. Compared as text, the value would
      // carry "euros" along.
      ligne("number") << "Pretentions"
                      << ">"
                      << "35000 euros" << QStringList{"Dupont"};
      // The typed date is day, month, year. Those born in 1980 and 1970 come before 1 January
      // 1990, the one born in 2000 does not.
      ligne("date") << "DateNaissance"
                    << "<"
                    << "01/01/1990" << QStringList{"Dupont", "Martin"};
      // A column or an operator that is not recognised gives one message and no condition, so all
      // three candidates come back instead of none.
      ligne("unknown column") << "Salaire; DROP TABLE CV"
                              << "="
                              << "1" << QStringList{"!", "Dupont", "Martin", "O'Neil"};
      ligne("unknown operator") << "Fonction"
                                << "<>"
                                << "x" << QStringList{"!", "Dupont", "Martin", "O'Neil"};
    }
  }
  void conditionLibre() {
    QFETCH(int, moteur);
    QFETCH(QString, champ);
    QFETCH(QString, condition);
    QFETCH(QString, valeur);
    QFETCH(QStringList, noms);
    m_base = std::make_unique<Support::BaseDeTest>(moteur ? Support::Moteur::MariaDB
                                                          : Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Support::AjouterCandidat({{"Nom", "Dupont"},
                              {"Fonction", "Chef de projet"},
                              {"Pretentions", 40000},
                              {"DateNaissance", QDate(1980, 5, 1)}});
    Support::AjouterCandidat({{"Nom", "O'Neil"},
                              {"Fonction", "100% vente_x"},
                              {"Pretentions", 25000},
                              {"DateNaissance", QDate(2000, 1, 1)}});
    Support::AjouterCandidat({{"Nom", "Martin"},
                              {"Fonction", "Comptable"},
                              {"Pretentions", 30000},
                              {"DateNaissance", QDate(1970, 1, 1)}});
    CriteresCV c;
    c.Champ = champ;
    c.Condition = condition;
    c.Valeur = valeur;
    const CriteresRechercheCV::Condition cond = CriteresRechercheCV::Construire(c);
    // The mark "!" has to leave the list before the names are compared, since it is no candidate.
    // Its presence fixes the number of messages expected at one, its absence at zero.
    const bool message = !noms.isEmpty() && noms.first() == QLatin1String("!");
    if (message) noms.removeFirst();
    QCOMPARE(cond.messages.size(), message ? 1 : 0);
    QStringList trouves;
    // The sort by name makes the order independent of the engine, so the expected lists are
    // written alphabetically: Dupont, Martin, O'Neil.
    QSqlQuery q = Sql::executer(Sql::avecCondition(
        QStringLiteral("SELECT Nom FROM CV"), cond.complete(), QStringLiteral("ORDER BY Nom")));
    // A statement that failed would also yield no row and so pass for the rows that expect nobody;
    // this check separates the two.
    QVERIFY(q.isActive());
    while (q.next()) trouves << q.value(0).toString();
    QCOMPARE(trouves, noms);
    // The three candidates must still be there afterwards, which matters for the row whose column
    // name carries a DROP TABLE.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 3);
  }

  void raccourcis_data() { Support::moteurs_data(); }
  void raccourcis() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = Support::AjouterCandidat({{"Nom", "Alpha"}});
    const qint64 b = Support::AjouterCandidat({{"Nom", "Beta"}});
    const QVariant socB = Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {b});
    // Shortcuts go from the contact to the candidate through NumSoc, so the address is put on the
    // contact that shares Beta's NumSoc. The expected 1 shows that such a contact existed. The
    // apostrophe in the address makes the later e-mail search pass through a bound value.
    QCOMPARE(Sql::modifier(QStringLiteral("Contacts"), {{"Email", "b'eta@ex.fr"}},
                           Filtre(QStringLiteral("NumSoc = ?"), {socB})),
             1);
    QString demande;
    // It stands in for the telephone lookup: it notes what it was asked and answers with the
    // NumSoc followed by a name. The search has to take the number from the head of that text to
    // reach Beta, and must pass on the telephone exactly as typed.
    CriteresRechercheCV::ChercherContactParTel.Lier([&](const QString &n) {
      demande = n;
      return socB.toString() + QStringLiteral(" Beta Bob");
    });
    CriteresCV c;
    c.Competences = QStringLiteral("06 12 34 56 78");
    CriteresRechercheCV::Condition r = CriteresRechercheCV::Construire(c);
    QCOMPARE(r.raccourci, CriteresRechercheCV::Raccourci::Telephone);
    QCOMPARE(demande, c.Competences);
    QCOMPARE(lignes(r.criteres), (Nums{b}));
    // A year followed by a word is no telephone number.
    c.Competences = QStringLiteral("2019 comptable");
    QCOMPARE(CriteresRechercheCV::Construire(c).raccourci, CriteresRechercheCV::Raccourci::Aucun);
    c.Competences = QStringLiteral("b'eta@ex.fr");
    r = CriteresRechercheCV::Construire(c);
    QCOMPARE(r.raccourci, CriteresRechercheCV::Raccourci::Email);
    QCOMPARE(lignes(r.criteres), (Nums{b}));
    c.Competences = QStringLiteral("a@b");  // "@" second: keywords
    QCOMPARE(CriteresRechercheCV::Construire(c).raccourci, CriteresRechercheCV::Raccourci::Aucun);
    // Alpha is never expected in a result; the row is there so that a shortcut returning everybody
    // would fail.
    Q_UNUSED(a);
  }

  void evenements_data() { Support::moteurs_data(); }
  void evenements() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = Support::AjouterCandidat({{"Nom", "Alpha"}});
    const qint64 b = Support::AjouterCandidat({{"Nom", "Beta"}});
    const qint64 c0 = Support::AjouterCandidat({{"Nom", "Gamma"}});
    // Events hang on NumSoc, not on the candidate's number, so it is read from the CV first. Date
    // of the event and date of its creation are separate arguments because the appointment case
    // below sets them differently.
    auto evt = [](qint64 cv, QDateTime quand, QDateTime cree, const QString &detail,
                  const QString &u) {
      const QVariant soc = Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {cv});
      return Sql::inserer(QStringLiteral("Evenements"), {{"NumSoc", soc},
                                                         {"DateEvenement", quand},
                                                         {"DateCreationEvt", cree},
                                                         {"Detail", detail},
                                                         {"Utilisateur", u}}) > 0;
    };
    // Six in the evening on the last day of the period: an end date read as midnight would lose
    // this event, so the search up to 31/01/2024 must take in the whole day.
    const QDateTime j31(QDate(2024, 1, 31), QTime(18, 0));
    QVERIFY(evt(a, j31, QDateTime(QDate(2024, 1, 20), QTime(9, 0)),
                QStringLiteral("Entretien prévu"), "Jeanne"));
    QVERIFY(evt(b, j31, j31, QStringLiteral("Rendez-vous fait"), "Marc"));
    QVERIFY(evt(c0, QDateTime(QDate(2024, 2, 1), QTime(9, 0)),
                QDateTime(QDate(2024, 1, 1), QTime(9, 0)), QStringLiteral("rdv"), "Marc"));
    CriteresCV c;
    // The kind of event is not a plain text match. Alpha's "Entretien prévu" counts as an
    // appointment although the word is absent, while Beta's "Rendez-vous fait", created at the
    // very moment it is dated, does not. Gamma's event falls on 1 February, past the end date.
    // Without Contient the answer is the complement, Beta and Gamma.
    c.Evenement = QStringLiteral("Rendez-vous");
    c.DateFin = QStringLiteral("31/01/2024");
    QCOMPARE(lignes(CriteresRechercheCV::Construire(c).complete()), (Nums{a}));
    c.Contient = false;
    QCOMPARE(lignes(CriteresRechercheCV::Construire(c).complete()), (Nums{b, c0}));
    c = CriteresCV();
    c.Utilisateur = QStringLiteral("Marc");
    QCOMPARE(lignes(CriteresRechercheCV::Construire(c).complete()), (Nums{b, c0}));
    c.Evenement = QStringLiteral("x') OR 1=1 --");
    QCOMPARE(lignes(CriteresRechercheCV::Construire(c).complete()), Nums());
    // The negation covers the event criteria as a whole, the user included. No event of Marc holds
    // the typed text, so nobody is excluded and even Alpha, who has no event by Marc, comes back.
    c.Contient = false;
    QCOMPARE(lignes(CriteresRechercheCV::Construire(c).complete()), (Nums{a, b, c0}));
    // A candidate's creation is also told by the integration of its profile.
    QVERIFY(evt(b, j31, j31, QStringLiteral("Intégration du profil (mail)"), "Marc"));
    QVERIFY(evt(c0, j31, j31, QStringLiteral("Création candidat"), "Marc"));
    c = CriteresCV();
    c.Evenement = QStringLiteral("Création candidat");
    QCOMPARE(lignes(CriteresRechercheCV::Construire(c).complete()), (Nums{b, c0}));
  }

  // --- the word index ----------------------------------------------------------------------

  void requeteLexique() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // A result of 0 counts as a success for this table and only a negative one as a failure,
    // unlike the candidates and events above, where the key must be positive.
    auto mot = [](const char *m, const char *nums) {
      return Sql::inserer(QStringLiteral("Lexique"), {{"Mot", m}, {"NumCV", nums}}) >= 0;
    };
    // Rows written without a leading blank; a word on two rows.
    QVERIFY(mot("VENTE", "1 2 3"));
    QVERIFY(mot("VENTE", "4 123"));
    QVERIFY(mot("EXPORT", "2 4 12 12"));
    QVERIFY(mot("LOGISTIQUE", " 3 7"));
    QVERIFY(mot("ACHAT", "7 12"));
    using MotsClesCV::RequeteLexique;
    // The words are cut at single blanks, so brackets in the expressions must stand between blanks
    // to be terms of their own.
    auto t = [](const char *s) { return QString::fromUtf8(s).split(u' '); };
    QCOMPARE(RequeteLexique(t("vente"), -1), (Nums{1, 2, 3, 4, 123}));
    // The bracket is worked out first: EXPORT has 2, 4, 12 and LOGISTIQUE 3, 7, together 2, 3, 4,
    // 7, 12. Crossed with VENTE's 1, 2, 3, 4, 123 that leaves 2, 3, 4.
    QCOMPARE(RequeteLexique(t("vente et ( export ou logistique )"), -1), (Nums{2, 3, 4}));
    QCOMPARE(RequeteLexique(t("vente AND export OR achat"), -1), (Nums{2, 4, 7, 12}));
    // Operators apply from left to right with no rank between them. ACHAT or EXPORT gives 2, 4, 7,
    // 12, and crossing with VENTE leaves 2, 4; if "and" went first, 7 and 12 would stay in.
    QCOMPARE(RequeteLexique(t("achat or export and vente"), -1), (Nums{2, 4}));
    QCOMPARE(RequeteLexique(t("( vente OU achat ) ET ( export OU logistique )"), -1),
             (Nums{2, 3, 4, 7, 12}));
    // Whole numbers: 12 is not 123.
    QCOMPARE(RequeteLexique(t("export ET vente"), -1), (Nums{2, 4}));
    // A bracket left open is closed at the end of the text, and an operator at either end with no
    // term beside it is passed over, as the two lines after this one show.
    QCOMPARE(RequeteLexique(t("vente ET ( export OU logistique"), -1), (Nums{2, 3, 4}));
    QCOMPARE(RequeteLexique(t("vente OU"), -1), (Nums{1, 2, 3, 4, 123}));
    QCOMPARE(RequeteLexique(t("ET vente"), -1), (Nums{1, 2, 3, 4, 123}));
    QCOMPARE(RequeteLexique(t("vente ET chimie"), -1), Nums());
    QCOMPARE(RequeteLexique(t("vente OU chimie"), -1), (Nums{1, 2, 3, 4, 123}));
    QCOMPARE(RequeteLexique(t("( )"), -1), Nums());
    // The term is looked up whole: "l'export" is not cut down to EXPORT, otherwise 12 would be in
    // the list beside VENTE's numbers.
    QCOMPARE(RequeteLexique(t("l'export OU vente"), -1), (Nums{1, 2, 3, 4, 123}));
    // Without an operator the lists are put one after the other in the order of the words: ACHAT's
    // 7, 12, then from EXPORT the 2 and 4 not yet present. This result is therefore not ascending,
    // unlike those above.
    QCOMPARE(RequeteLexique(t("achat export"), 0), (Nums{7, 12, 2, 4}));
    // Two words: sets, no cap; a number written twice under one word counts once.
    const MotsClesCV::Intersection i = MotsClesCV::ChercherTousLesMots({"EXPORT", "ACHAT"});
    QCOMPARE(i.numeros, (Nums{12}));
    QVERIFY(MotsClesCV::ChercherTousLesMots({"EXPORT", "CHIMIE"}).manquant);
  }

  // A word's rows in whatever order the base hands them (a server reads them in the order of
  // its index of their texts), rows that overlap or are out of order within: one ascending
  // list, each number once, for one word and for several.
  void lignesDansLDesordre_data() { Support::moteurs_data(); }
  void lignesDansLDesordre() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const auto mot = [](const char *m, const char *nums) {
      return Sql::inserer(QStringLiteral("Lexique"), {{"Mot", m}, {"NumCV", nums}}) >= 0;
    };
    // The rows are chosen against shortcuts: the highest run comes first, 5 stands in two rows, "7
    // 8 5" goes down within a row, and the smallest number, 1, is in the last row after 103.
    // Joining rows end to end or trusting their first number would break the order.
    QVERIFY(mot("ANGLAIS", "100 101 102"));
    QVERIFY(mot("ANGLAIS", "20 21 30"));
    QVERIFY(mot("ANGLAIS", "4 5 9"));
    QVERIFY(mot("ANGLAIS", "7 8 5"));
    QVERIFY(mot("ANGLAIS", "103 1"));
    QVERIFY(mot("JAVA", "30 9"));
    QVERIFY(mot("JAVA", "101 5 4"));
    QVERIFY(mot("SQL", "3"));
    QVERIFY(mot("SQL", "1 2"));
    QCOMPARE(MotsClesCV::ChercherMot(QStringLiteral("ANGLAIS")).numeros,
             (Nums{1, 4, 5, 7, 8, 9, 20, 21, 30, 100, 101, 102, 103}));
    QCOMPARE(MotsClesCV::ChercherMot(QStringLiteral("SQL")).numeros, (Nums{1, 2, 3}));
    QCOMPARE(MotsClesCV::ChercherTousLesMots({"JAVA", "ANGLAIS"}).numeros,
             (Nums{4, 5, 9, 30, 101}));
    // With the last argument true a word absent from the index is reported but does not empty the
    // result. COBOL is passed over, SQL's 1, 2, 3 crossed with ANGLAIS leaves 1, two words count
    // as present and manquant is still set.
    const MotsClesCV::Intersection i =
        MotsClesCV::ChercherTousLesMots({"SQL", "COBOL", "ANGLAIS"}, true);
    QCOMPARE(i.numeros, (Nums{1}));
    QCOMPARE(i.presents, 2);
    QVERIFY(i.manquant);
  }

  // A row of the index read as numbers: each piece between blanks that QString::toLongLong
  // reads as a whole number, in order; plain digits are read in place, the rest as it does.
  void numerosDUneLigne_data() {
    QTest::addColumn<QString>("ligne");
    QTest::newRow("plain") << "12 345 6789";
    QTest::newRow("blank runs") << "  4  5 ";
    QTest::newRow("signs and zeros") << "+7 -3 007 0";
    QTest::newRow("not numbers") << "12a x 5 1e3 0x10 ½";
    // Both fit in a 64-bit integer, the second with 19 digits. The next row holds the largest such
    // value, then that value plus one, which must be dropped and not wrapped round to a negative
    // number.
    QTest::newRow("18 and 19 digits") << "123456789012345678 1234567890123456789";
    QTest::newRow("past the largest")
        << "9223372036854775807 9223372036854775808 99999999999999999999";
    // The row is cut at blanks alone, so a tab stays inside its piece and "1\t2" is one piece, not
    // two numbers.
    QTest::newRow("other blanks") << "1\t2 \t3 4\n";
    QTest::newRow("empty") << "";
  }
  void numerosDUneLigne() {
    QFETCH(QString, ligne);
    Nums attendu;
    // The expected list comes from the plain Qt reading, not from written-out numbers, so any
    // quicker reading in DepuisTexte is held to the same answers. Repeats and order are kept here:
    // "+7 -3 007 0" gives 7, -3, 7, 0.
    for (const QString &p : ligne.split(u' ', Qt::SkipEmptyParts)) {
      bool ok = false;
      const qint64 n = p.toLongLong(&ok);
      if (ok) attendu << n;
    }
    QCOMPARE(MotsClesCV::DepuisTexte(ligne), attendu);
  }

  // The same rows read from the index, which hands them over as bytes: the same numbers,
  // ascending and each once, for one word and for several.
  void numerosLusDeLIndex_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("ligne");
    Support::lignesMoteurs("plain", QStringLiteral("12 345 6789"));
    Support::lignesMoteurs("blank runs", QStringLiteral("  4  5 "));
    Support::lignesMoteurs("signs and zeros", QStringLiteral("+7 -3 007 0"));
    Support::lignesMoteurs("not numbers", QStringLiteral("12a x 5 1e3 0x10 ½"));
    Support::lignesMoteurs("18 and 19 digits",
                           QStringLiteral("123456789012345678 1234567890123456789"));
    Support::lignesMoteurs(
        "past the largest",
        QStringLiteral("9223372036854775807 9223372036854775808 99999999999999999999"));
    Support::lignesMoteurs("other blanks", QStringLiteral("1\t2 \t3 4\n"));
    // These digits take several bytes each, which a reading of the raw bytes must handle. Whatever
    // toLongLong makes of each one is what the index has to give as well.
    Support::lignesMoteurs("digits of other scripts", QStringLiteral("٣ 8 ３"));
  }
  void numerosLusDeLIndex() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, ligne);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    QList<qint64> attendu;
    for (const QString &p : ligne.split(u' ', Qt::SkipEmptyParts)) {
      bool ok = false;
      const qint64 n = p.toLongLong(&ok);
      // Unlike the reading of a single row, the index answer has no repeats and is sorted, so the
      // expectation is brought to that form: "+7 -3 007 0" becomes -3, 0, 7.
      if (ok && !attendu.contains(n)) attendu << n;
    }
    std::sort(attendu.begin(), attendu.end());
    // The same row is stored under two words, so that looking for both must return the full list
    // again, and any number read differently for one of them would show.
    QVERIFY(Sql::inserer(QStringLiteral("Lexique"), {{"Mot", "JAVA"}, {"NumCV", ligne}}) >= 0);
    QVERIFY(Sql::inserer(QStringLiteral("Lexique"), {{"Mot", "SQL"}, {"NumCV", ligne}}) >= 0);
    QCOMPARE(MotsClesCV::ChercherMot(QStringLiteral("JAVA")).numeros, attendu);
    const MotsClesCV::Intersection i = MotsClesCV::ChercherTousLesMots({"JAVA", "SQL"});
    QVERIFY(i.ok);
    QCOMPARE(i.numeros, attendu);
  }

  // --- index search, scan and pages ----------------------------------------------------------

  void rechercheIndex() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const qint64 a = cvTexte("Alpha", QStringLiteral("Ingénieur électronique, vente export"));
    const qint64 b = cvTexte("Beta", QStringLiteral("Vente en magasin de quartier, caisse"));
    const qint64 c0 = cvTexte("Gamma", QStringLiteral("Électronique embarquée, l'informatique"));
    // This name begins with the searched word while the text does not hold it, which is how the
    // joining of names to a short list can be seen.
    const qint64 d = cvTexte("Electronique-Dupuis", QStringLiteral("Comptable"));
    MoteurRechercheCV m;
    CriteresCV c;
    // Accented words are looked up in the index's form.
    c.Competences = QStringLiteral("électronique");
    RemiseRecherche r = nouvelle(m, c);
    QVERIFY(r.pagePremiere);
    // A short list: the names beginning with the word join it.
    QCOMPARE(lignes(r.filtre), (Nums{a, c0, d}));
    c.Competences = QStringLiteral("électronique vente");
    QCOMPARE(lignes(nouvelle(m, c).filtre), (Nums{a}));
    // A word the index does not hold: nobody.
    c.Competences = QStringLiteral("vente chimie");
    r = nouvelle(m, c);
    // The filter is compared as text because it is a fixed condition meant to match no row. An
    // empty condition would instead let every candidate through.
    QCOMPARE(r.filtre.sql(), QStringLiteral("Num = -1"));
    QCOMPARE(r.nbContacts, QStringLiteral("0 CV"));
    c.Competences = QStringLiteral("vente -magasin");
    QCOMPARE(lignes(nouvelle(m, c).filtre), (Nums{a}));
    c.Competences = QStringLiteral("vente OU comptable");
    QCOMPARE(lignes(nouvelle(m, c).filtre), (Nums{a, b, d}));
    // Beta's text opens with these very words, so there is no blank before them and the phrase is
    // not found. "en magasin" has blanks on both sides and is found, together with the word beside
    // it.
    c.Competences = QStringLiteral("\"vente en magasin\"");
    QCOMPARE(lignes(nouvelle(m, c).filtre), Nums());  // the phrase stands between blanks
    c.Competences = QStringLiteral("\"en magasin\" vente");
    QCOMPARE(lignes(nouvelle(m, c).filtre), (Nums{b}));
    // A keyword holding "'" searches, and changes nothing in the SQL.
    c.Competences = QStringLiteral("l'informatique");
    r = nouvelle(m, c);
    QVERIFY(!r.echec);
    QCOMPARE(lignes(r.filtre), (Nums{c0}));
    c.Competences = QStringLiteral("x') OR 1=1 --");
    r = nouvelle(m, c);
    QVERIFY(!r.echec);
    QCOMPARE(lignes(r.filtre), Nums());
    QCOMPARE(r.motsEnGrasEcrits, true);
    // A word of many rows (more than 240) is taken from the index all the same: the CVs
    // it lists, not the texts that hold it (a server base took seconds to search them).
    {
      Sql::Transaction t;
      // The 241 added rows all name a candidate whose text does not hold the word. Finding that
      // candidate next to Alpha and Beta shows that the list came from the index and not from a
      // search of the texts.
      for (int i = 0; i < 241; ++i)
        QVERIFY(Sql::inserer(QStringLiteral("Lexique"), {{"Mot", QStringLiteral("VENTE")},
                                                         {"NumCV", QString::number(d)}}) >= 0);
      QVERIFY(t.valider());
    }
    c.Competences = QStringLiteral("vente");
    r = nouvelle(m, c);
    QVERIFY(!r.echec);
    QCOMPARE(lignes(r.filtre), (Nums{a, b, d}));
    // A word the index does not hold: the texts are searched.
    c.Competences = QStringLiteral("quartie");
    QCOMPARE(lignes(nouvelle(m, c).filtre), (Nums{b}));
  }

  // The same pages on both engines: the word index is kept on both.
  void pages_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("mots");
    QTest::addColumn<bool>("critere");
    Support::lignesMoteurs("index large, no criterion", QStringLiteral("commercial"), false);
    Support::lignesMoteurs("index large, criterion", QStringLiteral("commercial"), true);
    Support::lignesMoteurs("two words", QStringLiteral("commercial export"), false);
    Support::lignesMoteurs("two words joined", QStringLiteral("commercial et export"), true);
    Support::lignesMoteurs("expression", QStringLiteral("export OU import"), false);
    Support::lignesMoteurs("no keyword", QString(), true);
  }
  void pages() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, mots);
    QFETCH(bool, critere);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    {
      Sql::Transaction t;
      // The remainders fix the totals over 700 CVs: 234 with export, 140 with import, 327 with one
      // or the other, and 350 in Banque. Export and Banque together leave 117, the smallest case.
      for (int i = 0; i < 700; ++i) {
        QString texte = QStringLiteral("Commercial terrain");
        if (i % 3 == 0) texte += QStringLiteral(" export");
        if (i % 5 == 0) texte += QStringLiteral(" import");
        cvTexte(QStringLiteral("N%1").arg(i), texte,
                {{"Secteur1", i % 2 ? QStringLiteral("Banque") : QStringLiteral("Industrie")}});
      }
      QVERIFY(t.valider());
    }
    // What the search must find, every candidate once.
    QString where = QStringLiteral("1 = 1");
    if (mots == QLatin1String("commercial export") || mots == QLatin1String("commercial et export"))
      where = QStringLiteral("ContenuCV LIKE '%export%'");
    else if (mots == QLatin1String("export OU import"))
      where = QStringLiteral("(ContenuCV LIKE '%export%' OR ContenuCV LIKE '%import%')");
    if (critere) where += QStringLiteral(" AND Secteur1 = 'Banque'");
    const Nums attendus = lignes(Filtre(where));
    // This guards the test itself: with a handful of results one page would hold them and the
    // paging would not be exercised.
    QVERIFY(attendus.size() > 100);

    MoteurRechercheCV m;
    CriteresCV c;
    c.Competences = mots;
    if (critere) c.Secteurs = {QStringLiteral("Banque")};
    int nombre = 0;
    const Nums tout = toutesLesPages(m, c, &nombre);
    QVERIFY2(sansDoublon(tout), "a candidate shown on two pages");
    QCOMPARE(tout, attendus);
    QVERIFY(nombre >= 2);

    // The first page again: the counters.
    m.NouvelleRecherche(true);
    const RemiseRecherche r = m.Soumettre(c);
    // When the index alone answers, the total is exact: 700 CVs give "700 CV" and 700 / 50 + 1 =
    // 15 pages, though the page itself carries 60 numbers. With a criterion or an OU the total is
    // an estimate, marked "env.".
    if (!critere && !mots.contains(QLatin1String(" OU "))) {
      // Straight from the index: the exact count and 60 numbers.
      QCOMPARE(r.nbContacts, QString::number(attendus.size()) + QStringLiteral(" CV"));
      QCOMPARE(r.nbContactsFiltre,
               QString::number(attendus.size() / 50 + 1) + QStringLiteral(" pages"));
      QCOMPARE(lignes(r.filtre).size(), 60);
    } else {
      QVERIFY2(r.nbContacts.endsWith(QLatin1String(" CV env.")), qPrintable(r.nbContacts));
      QVERIFY(r.nbContactsFiltre.endsWith(QLatin1String(" pages")));
    }
    // Unpaged: one page of everything, "Pages".
    c.PageUnique = true;
    m.NouvelleRecherche(true);
    const RemiseRecherche u = m.Soumettre(c);
    QCOMPARE(lignes(u.filtre), attendus);
    QCOMPARE(u.nbContactsFiltre, QStringLiteral("Pages"));
  }

  // "Recalcul de l'index des CV" leaves every search as it was: the index the CVs kept as they
  // were written and the rebuilt one find the same candidates, for words of one CV, of two
  // and of all, alone and together; the rebuilt index holds the same rows.
  void reindexationMemesResultats_data() { Support::moteurs_data(); }
  void reindexationMemesResultats() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // Words are spread so that each kind of list occurs: number 3 alone has IFRS, 7 and 8 share
    // Kubernetes, nine have Anglais and all twelve Comptable.
    for (int i = 0; i < 12; ++i)
      cvTexte(QStringLiteral("Candidat %1").arg(i),
              QStringLiteral("Comptable confirmé, Sage et Excel. %1")
                  .arg(i == 3   ? QStringLiteral("Consolidation IFRS")
                       : i == 7 ? QStringLiteral("Paie et SIRH, Kubernetes")
                       : i == 8 ? QStringLiteral("Kubernetes")
                                : QStringLiteral("Anglais")));
    const QStringList recherches{QStringLiteral("ifrs"),       QStringLiteral("consolidation"),
                                 QStringLiteral("kubernetes"), QStringLiteral("paie sage"),
                                 QStringLiteral("comptable"),  QStringLiteral("excel anglais")};
    // A fresh engine for each search keeps any state of the one before out of the result, and the
    // unpaged mode gives the whole list, so the two runs can be compared entry by entry.
    const auto chercher = [&recherches] {
      QList<Nums> r;
      for (const QString &mots : recherches) {
        MoteurRechercheCV m;
        CriteresCV c;
        c.Competences = mots;
        c.PageUnique = true;
        m.NouvelleRecherche(true);
        r << lignes(m.Soumettre(c).filtre);
      }
      return r;
    };
    const auto index = [] {
      QStringList l;
      for (const QVariantMap &v : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique")))
        l << v.value(QStringLiteral("Mot")).toString() + u'=' +
                 v.value(QStringLiteral("NumCV")).toString();
      // The SELECT asks for no order, so the rows are sorted before they are compared; a rebuilt
      // index may hand back the same rows in another order.
      l.sort();
      return l;
    };
    const QList<Nums> avant = chercher();
    const QStringList indexAvant = index();
    // Without these counts, searches that found nobody before and after would agree and the test
    // would pass on an empty index.
    QCOMPARE(avant.at(0).size(), 1);  // a word of one CV is found before
    QCOMPARE(avant.at(2).size(), 2);
    QCOMPARE(avant.at(4).size(), 12);
    Systeme::RepondeurEnregistreur reponses;
    QCOMPARE(ReglesMaintenance::Reindexer({}), ReglesMaintenance::IssueIndex::Terminee);
    QCOMPARE(index(), indexAvant);
    const QList<Nums> apres = chercher();
    for (qsizetype i = 0; i < recherches.size(); ++i)
      QVERIFY2(apres.at(i) == avant.at(i), qPrintable(recherches.at(i)));
  }

  // A list of the index longer than what one statement names is scanned in parts: the same
  // candidates, each once, page after page and unpaged, as one statement would give.
  void longueListe_data() { Support::moteurs_data(); }
  void longueListe() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const int nombre = 12000;
    {
      Support::SemisDeTest semis;
      Sql::Transaction t;
      Sql::InsertionGroupee cvs(QStringLiteral("CV"));
      // One CV in 97 is in Banque. Among the even ones listed in the index that means one in 194,
      // 62 in all, so the run with a criterion has few matches spread over a long list.
      for (int i = 0; i < nombre; ++i)
        cvs.ajouter({{QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)},
                     {QStringLiteral("ContenuCV"), QStringLiteral("Commercial")},
                     {QStringLiteral("Secteur1"),
                      i % 97 == 0 ? QStringLiteral("Banque") : QStringLiteral("Industrie")}});
      // The CVs are written before the index rows are made up, since those rows name the numbers
      // read from cvs.cle(i).
      QVERIFY(cvs.ecrire());
      // Every other CV is listed under the word, in rows as the index writes them.
      Sql::InsertionGroupee index(QStringLiteral("Lexique"), false);
      QString ligne;
      for (int i = 0; i < nombre; i += 2) {
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(cvs.cle(i));
        // A row is closed once it reaches 250 characters, or at the last number listed. The loop
        // goes by two, so i + 2 >= nombre marks the final turn, 11998; without that test the
        // numbers of an unfinished row would be lost.
        if (ligne.size() >= 250 || i + 2 >= nombre) {
          index.ajouter({{QStringLiteral("Mot"), QStringLiteral("COMMERCIAL")},
                         {QStringLiteral("NumCV"), ligne}});
          ligne.clear();
        }
      }
      QVERIFY(index.ecrire());
      QVERIFY(t.valider());
    }
    for (const bool critere : {false, true}) {
      // Which CVs are listed is found again from the distance to the smallest number. This relies
      // on the numbers having been given in sequence: the first CV is at distance 0, hence even,
      // like its index.
      const Nums attendus =
          lignes(Filtre(QStringLiteral("Num IN (SELECT Num FROM CV WHERE (Num - (SELECT "
                                       "MIN(Num) FROM CV)) % 2 = 0)") +
                        (critere ? QStringLiteral(" AND Secteur1 = 'Banque'") : QString())));
      // Listed are 6000 CVs without a criterion and 62 with it, so these limits confirm that both
      // runs really work on the sizes intended.
      QVERIFY(attendus.size() > (critere ? 50 : 5000));
      MoteurRechercheCV m;
      CriteresCV c;
      c.Competences = QStringLiteral("commercial");
      if (critere) c.Secteurs = {QStringLiteral("Banque")};
      const Nums tout = toutesLesPages(m, c);
      QVERIFY2(sansDoublon(tout), "a candidate shown on two pages");
      QCOMPARE(tout, attendus);
      c.PageUnique = true;
      m.NouvelleRecherche(true);
      QCOMPARE(lignes(m.Soumettre(c).filtre), attendus);
    }
  }

  // A list of the index under a study level no index of the base answers: each page's rows
  // are asked for in parts sized by the share the parts before kept. Every candidate of the
  // level comes once, in order, the first page counts the rows a page reads (300 at most),
  // whatever the share: most, few, one in 150, none.
  void partiesSousNiveau_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("pas");  // one CV in `pas` has level 4 (0: none)
    Support::lignesMoteurs("most", 1);
    Support::lignesMoteurs("one in three", 3);
    Support::lignesMoteurs("one in 150", 150);
    Support::lignesMoteurs("none", 0);
  }
  void partiesSousNiveau() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, pas);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const int nombre = 2400;
    {
      Support::SemisDeTest semis;
      Sql::Transaction t;
      Sql::InsertionGroupee cvs(QStringLiteral("CV"));
      // The test pas > 0 comes first, since i % 0 is not defined. With the first 100 excluded,
      // step 1 gives 2300 CVs of level 4, step 3 gives 766, and step 150 gives 15, from 150 to
      // 2250.
      for (int i = 0; i < nombre; ++i)
        cvs.ajouter({{QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)},
                     {QStringLiteral("ContenuCV"), QStringLiteral("Commercial")},
                     // A run of other levels first: the first part keeps fewer than it should.
                     {QStringLiteral("NiveauBac"),
                      pas > 0 && i >= 100 && i % pas == 0 ? 4 : 2}});
      QVERIFY(cvs.ecrire());
      Sql::InsertionGroupee index(QStringLiteral("Lexique"), false);
      QString ligne;
      for (int i = 0; i < nombre; ++i) {
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(cvs.cle(i));
        // Here every CV is listed and the loop goes by one, so the last row is closed at i + 1.
        if (ligne.size() >= 250 || i + 1 >= nombre) {
          index.ajouter({{QStringLiteral("Mot"), QStringLiteral("COMMERCIAL")},
                         {QStringLiteral("NumCV"), ligne}});
          ligne.clear();
        }
      }
      QVERIFY(index.ecrire());
      QVERIFY(t.valider());
    }
    const Nums attendus = lignes(Filtre(QStringLiteral("NiveauBac = 4")));
    QCOMPARE(attendus.isEmpty(), pas == 0);
    MoteurRechercheCV m;
    CriteresCV c;
    c.Competences = QStringLiteral("commercial");
    c.NiveauEtude[4] = true;
    const RemiseRecherche premiere = nouvelle(m, c);
    const Nums page = lignes(premiere.filtre);
    // The size of the first page is not laid down, only that it is the beginning of the expected
    // list. The minimum keeps first() within the list if the page were longer, and the comparison
    // then fails cleanly.
    QCOMPARE(page, attendus.first(qMin<qsizetype>(page.size(), attendus.size())));
    QCOMPARE(page.isEmpty(), pas == 0);
    if (pas > 0) {
      // The figure stops at 300: the 2300 of the first case show "300 CV env.", whereas the 15 of
      // the sparse case are counted in full.
      QCOMPARE(premiere.nbContacts,
               QString::number(qMin<qsizetype>(300, attendus.size())) + QStringLiteral(" CV env."));
    }
    int pages = 0;
    const Nums tout = toutesLesPages(m, c, &pages);
    QVERIFY2(sansDoublon(tout), "a candidate shown on two pages");
    QCOMPARE(tout, attendus);
    if (attendus.size() > page.size()) QVERIFY(pages >= 2);
  }

  void disponibilite() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const qint64 mois = Support::AjouterCandidat({{"Nom", "A"}, {"Disponibilite", "Sous 1 mois"}});
    const qint64 semaine =
        Support::AjouterCandidat({{"Nom", "B"}, {"Disponibilite", "Sous une semaine"}});
    const qint64 dispo = Support::AjouterCandidat({{"Nom", "C"}, {"Disponibilite", "Disponible"}});
    const qint64 vieux = Support::AjouterCandidat({{"Nom", "D"}, {"Disponibilite", "15/08/2023"}});
    const qint64 non = Support::AjouterCandidat({{"Nom", "E"}, {"Disponibilite", "Non"}});
    const qint64 vide = Support::AjouterCandidat({{"Nom", "F"}, {"Disponibilite", ""}});
    MoteurRechercheCV m;
    CriteresCV c;
    c.AvecDispo = true;
    // Within 20 days, one week and "Disponible" fit, one month does not. The past date, "Non" and
    // the empty value are left out too, so neither an old date nor a missing answer counts as
    // available.
    c.DateDisponibilite = QStringLiteral("21/03/2024");  // 20 days ahead
    QCOMPARE(lignes(m.Soumettre(c).filtre), (Nums{semaine, dispo}));
    Q_UNUSED(mois);
    Q_UNUSED(vieux);
    Q_UNUSED(non);
    Q_UNUSED(vide);
  }

  // --- the second builder ------------------------------------------------------------------

  void secondBuilder_data() {
    QTest::addColumn<QString>("mots");
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<QString>("exclus");
    QTest::newRow("expression on the index")
        << "(vente ou achat) et export" << QStringList{"A", "C"} << "";
    // Here vente brings A, B and D, and achat adds C.
    QTest::newRow("or, left to right") << "vente OR achat" << QStringList{"A", "B", "C", "D"} << "";
    QTest::newRow("phrase alone, between blanks") << "\"chef de projet\"" << QStringList{"D"} << "";
    // In this builder a phrase and a word beside it are alternatives: D has the phrase, C has
    // achat. The first builder requires both, as "en magasin" with vente shows in rechercheIndex.
    QTest::newRow("phrase and word, or")
        << "\"chef de projet\" achat" << QStringList{"C", "D"} << "";
    QTest::newRow("phrase in expression")
        << "vente et (\"chef de projet\" ou export)" << QStringList{"A", "D"} << "";
    // The open bracket is closed at the end: phrase or achat gives C and D, and crossing with
    // export leaves C.
    QTest::newRow("unbalanced bracket")
        << "export et (\"chef de projet\" ou achat" << QStringList{"C"} << "";
    QTest::newRow("plain words, all required") << "vente export" << QStringList{"A"} << "";
    // A word the index does not hold is passed over here, and vente alone decides. The first
    // builder answers the same words with nobody, so the two must not be aligned by mistake.
    QTest::newRow("plain word missing from index")
        << "vente chimie" << QStringList{"A", "B", "D"} << "";
    QTest::newRow("one word") << "achat" << QStringList{"C"} << "";
    QTest::newRow("excluded only") << "-stage" << QStringList{"A", "C", "D"} << "STAGE";
    QTest::newRow("excluded phrase")
        << "-\"chef de projet\" vente" << QStringList{"A", "B"} << "CHEF DE PROJET";
    QTest::newRow("quote in phrase") << "\"l'export\"" << QStringList{} << "";
    QTest::newRow("unclosed quote") << "\"vente export" << QStringList{"A"} << "";
  }
  void secondBuilder() {
    QFETCH(QString, mots);
    QFETCH(QStringList, noms);
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    cvTexte(QStringLiteral("A"), QStringLiteral("vente export grands comptes"));
    cvTexte(QStringLiteral("B"), QStringLiteral("vente en magasin stage"));
    cvTexte(QStringLiteral("C"), QStringLiteral("achat export"));
    cvTexte(QStringLiteral("D"), QStringLiteral("vente, chef de projet web"));
    MoteurRechercheCV m;
    CriteresCV c;
    c.Competences = mots;
    const RemiseRecherche r = m.Soumettrenew(c);
    QVERIFY(!r.echec);
    QTEST(m.MotsExclus, "exclus");
    // The excluded words stay on the engine after the search, but the phrase and the expression do
    // not, even for the rows that typed them. Code that reads these members afterwards must not
    // expect them from this builder.
    QVERIFY(m.PhraseExacte.isEmpty() && m.ExpressionMotsCles.isEmpty());
    QStringList trouves;
    QSqlQuery q = Sql::executer(Sql::avecCondition(QStringLiteral("SELECT Nom FROM CV"), r.filtre,
                                                   QStringLiteral("ORDER BY Nom")));
    // One row expects no name at all, so a failed statement has to be told apart from an empty
    // answer.
    QVERIFY(q.isActive());
    while (q.next()) trouves << q.value(0).toString();
    QCOMPARE(trouves, noms);
  }

  void secondBuilderLibre() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const qint64 a = Support::AjouterCandidat({{"Nom", "Dupont"}, {"Prenom", "Jean"}});
    const qint64 b = Support::AjouterCandidat({{"Nom", "Dupontel"}});
    CriteresCV c;
    c.Champ = QStringLiteral("Nom");
    c.Condition = QStringLiteral("Like");
    // Unquoted, the value is looked for anywhere in the name and finds both. Quoted it must be the
    // whole name, and a star before the closing quote admits what follows, so 'dupont*' takes
    // Dupontel again.
    c.Valeur = QStringLiteral("upont");
    auto run = [&] {
      return lignes(
          CriteresRechercheCV::Construire(c, CriteresRechercheCV::Version::Seconde).complete());
    };
    QCOMPARE(run(), (Nums{a, b}));
    c.Valeur = QStringLiteral("'dupont'");  // as typed: exactly
    QCOMPARE(run(), (Nums{a}));
    c.Valeur = QStringLiteral("'dupont*'");
    QCOMPARE(run(), (Nums{a, b}));
    // The free condition is still set and would match both candidates. The typed name takes over
    // as a shortcut, and its own conditions keep Dupont Jean alone.
    c.Nom = QStringLiteral("Dupont Jean");
    const CriteresRechercheCV::Condition n =
        CriteresRechercheCV::Construire(c, CriteresRechercheCV::Version::Seconde);
    QCOMPARE(n.raccourci, CriteresRechercheCV::Raccourci::Nom);
    QCOMPARE(lignes(n.criteres), (Nums{a}));
  }

  // --- the hand-over to the candidate screen -------------------------------------------------

  void remiseAEcran() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    {
      Sql::Transaction t;
      for (int i = 0; i < 200; ++i)
        cvTexte(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Commercial terrain export"));
      QVERIFY(t.valider());
    }
    FormCV f;
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    MoteurRechercheCV m;
    CriteresCV c;
    c.Competences = QStringLiteral("Commercial");
    // The label is set to a later page beforehand, so that the check for "Page 1" after the
    // hand-over proves a reset and not an initial value.
    f.LPage[1]->setText(QStringLiteral("Page 3"));
    // The screen is prepared before the search is submitted: this step sets the total of 200 on
    // the engine and starts from the first page, whatever the label said.
    RechercheMotsCles::PreparerEcran(m, f);
    QCOMPARE(m.NbTotalCV, 200);
    RechercheMotsCles::Remettre(f, m.Soumettre(c));
    QCOMPARE(f.LPage[1]->text(), QStringLiteral("Page 1"));
    QCOMPARE(lignes(f.filtre()).size(), 60);
    QCOMPARE(f.NbContacts->text(), QStringLiteral("200 CV"));
    // 200 / 50 + 1 gives 5, by the same rule as in the test pages. The colour checked next is the
    // one for a following page that exists; it changes on the fifth page.
    QCOMPARE(f.nbContactsFiltre(), QStringLiteral("5 pages"));
    QCOMPARE(f.etat().CouleurLPage2, qint64(0x404040));
    QVERIFY(!f.MotsEnGras().isEmpty());
    TestsCV::photo(&f, QStringLiteral("recherche-motscles"));
    // The next pages through the label, as the screen's click does, until the last.
    Nums vus = lignes(f.filtre());
    for (int page = 2; page <= 5; ++page) {
      // The engine is not restarted in this loop: the label moves on and the same search is
      // submitted again. Together the five pages must give the 200 candidates once each, which the
      // two checks after the loop establish.
      f.LPage[1]->setText(QStringLiteral("Page %1").arg(page));
      RechercheMotsCles::Remettre(f, m.Soumettre(c));
      vus += lignes(f.filtre());
      QCOMPARE(f.nbContactsFiltre(), QStringLiteral("5 pages"));  // kept from page 1
    }
    QVERIFY(sansDoublon(vus));
    QCOMPARE(vus.size(), 200);
    QCOMPARE(f.etat().CouleurLPage2, qint64(0x808080));  // page 5 of 5: no next page
  }

  void conditionMySQL() {
    // The text is cut at "et" into two bound values. Blanks inside a part become "_", which LIKE
    // reads as any one character, so "chef-de-projet" would fit as well as the spaced form.
    const Filtre f =
        RechercheMotsCles::ConditionMySQL(QStringLiteral("chef de projet et vente"), QString());
    QCOMPARE(f.valeurs().size(), 2);
    QCOMPARE(f.valeurs().at(0).toString(), QStringLiteral("%chef_de_projet%"));
    QCOMPARE(f.valeurs().at(1).toString(), QStringLiteral("%vente%"));
    QVERIFY(f.sql().contains(QLatin1String(" AND ")));
    // The second argument is appended after the word with "%" between them, so "b" must be
    // followed somewhere later by "X". The word "ou" joins the parts with OR.
    const Filtre g =
        RechercheMotsCles::ConditionMySQL(QStringLiteral("a ou b"), QStringLiteral("X"));
    QCOMPARE(g.valeurs().at(1).toString(), QStringLiteral("%b%X%"));
    QVERIFY(g.sql().contains(QLatin1String(" OR ")));
  }
};

// It supplies the main function and the Qt application that the FormCV window needs. The class is
// declared in a .cpp file with Q_OBJECT, so the generated moc code is included right after it;
// without that the test slots would not link.
QTEST_MAIN(TstRechercheMotsCles)
#include "tst_recherchemotscles.moc"

// The offer trees and matching without a window, on both engines: the offer tree's nodes
// (categories, deadline colours, closed offers, search pictures, web roots, mission entries
// past 200), the offer condition (dates, owners with apostrophes, none ticked), the owners
// of the filter menu, an expansion's links, the drop (target, numbers, question, link and
// journal together), duplicate, close and delete, the card's candidate tree, and the
// criteria a matching derives.
#include <QSqlQuery>
#include <QtTest>

#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "offers/arbreao.h"
#include "offers/candidatsao.h"
#include "offers/depotao.h"
#include "offers/filtresao.h"
#include "offers/matching.h"
#include "offers/operationsao.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// Slots are parted by "|", and the category name is what stands before the ";". Eight slots are
// named and the rest are empty, so the tests expect eight categories, with "Convoqués" at index 4
// and "Candidats Placés" at index 7.
const QString kDefaut = QStringLiteral(
    "Pressentis;|Rejetés;Cand - Rejet|Retenus;|Mise en réserve;Cand - Mise en "
    "réserve|Convoqués;Cand - Convocation|CV Présentés;Pros"
    "pect - Proposition de "
    "CV|Candidats Présentés;|Candidats Placés;|;|;|;|;|;|;\r\n");

// Builds a row in memory, so the tree can be tested without a base. sansFonction follows from an
// empty title; the deadline and the searched text stay unset until a test fills them in.
ArbreAO::LigneAO ligne(qint64 num, const QString &ref, const QString &fonction,
                       const QString &societe, const QString &etat = QStringLiteral("Ouvert")) {
  ArbreAO::LigneAO l;
  l.num = num;
  l.reference = ref;
  l.fonction = fonction;
  l.sansFonction = fonction.isEmpty();
  l.societe = societe;
  l.etat = etat;
  l.utilisateur = QStringLiteral("Jeanne");
  l.dateCreation = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
  return l;
}

// The pointer leads into c.noeuds: it holds while that Construction lives and is not reassigned,
// so look the node up again after a rebuild. Null means no node has the key, which is how the
// tests prove that a node is absent.
const ArbreAO::Noeud *trouver(const ArbreAO::Construction &c, const QString &cle) {
  for (const ArbreAO::Noeud &n : c.noeuds)
    if (n.cle == cle) return &n;
  return nullptr;
}

qint64 societe(const QString &nom) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
}

// Inserts an open offer and returns its number. The entries of autres are merged last, so they can
// add a column such as DateLimite or replace one of the defaults.
qint64 offre(qint64 soc, const QString &ref, const QString &fonction, const QString &proprio,
             const QDateTime &creation, const QVariantMap &autres = {}) {
  QVariantMap c{{QStringLiteral("NumSoc"), soc},
                {QStringLiteral("ReferenceAO"), ref},
                {QStringLiteral("Fonction"), fonction},
                {QStringLiteral("Utilisateur"), proprio},
                {QStringLiteral("EtatAO"), QStringLiteral("Ouvert")},
                {QStringLiteral("DateCreation"), creation}};
  for (auto it = autres.begin(); it != autres.end(); ++it) c.insert(it.key(), it.value());
  return Sql::inserer(QStringLiteral("AO"), c);
}

// Runs the condition through the same request and reading as the tree, so a test compares what the
// engine selects rather than the SQL text. The order matters to the comparisons: within the one
// company used here, the offer inserted last comes first.
QList<qint64> numeros(const Filtre &condition) {
  bool ok = false;
  QList<qint64> l;
  for (const ArbreAO::LigneAO &a :
       ArbreAO::LireOffres(ArbreAO::Requete(ArbreAO::Tri::Societe, false, condition), &ok))
    l << a.num;
  return l;
}

}  // namespace

class TstReglesAO : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  // Stays null until a test calls ouvrir, since the engine depends on the data row; the tests that
  // work in memory leave it so.
  std::unique_ptr<Support::BaseDeTest> m_base;

  // Opens a base on the engine of the current data row, so a test calling it needs a _data
  // function filled by moteurs_data. The user set here is the name expected later in the journal
  // and in the closing remarks.
  bool ouvrir() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    principale().Utilisateur = QStringLiteral("Jeanne");
    return m_base->ouverte();
  }

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  // Reverse order of creation: the base is closed while the environment it was opened in still
  // exists.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // --- the offer tree's nodes ---------------------------------------------------------------

  void categories() {
    // The empty slots of the list give no category, which leaves the eight named ones in the order
    // of the text.
    const QList<ArbreAO::Categorie> c = ArbreAO::CategoriesOffre(kDefaut);
    QCOMPARE(c.size(), 8);
    QCOMPARE(c.first().nom, QStringLiteral("Pressentis"));
    QCOMPARE(c.last().nom, QStringLiteral("Candidats Placés"));
    QVERIFY(c.last().placement);
    QVERIFY(!c.at(4).placement);
    // A slot naming hired candidates; the last slot never gives a node.
    const auto e = ArbreAO::CategoriesOffre(QStringLiteral("Embauchés;|Vus;"));
    // Two slots are given and the last is dropped, so "Vus" is missing. In kDefaut the last slot
    // is empty and the same rule costs nothing.
    QCOMPARE(e.size(), 1);
    QVERIFY(e.first().placement);
  }

  void construction() {
    ArbreAO::Entrees e;
    e.listeGroupes = kDefaut;
    // The day is an input of the construction, so the deadline colours below do not depend on the
    // clock of the machine.
    e.aujourdhui = QDate(2026, 3, 16);
    e.utilisateur = QStringLiteral("Jeanne");
    QList<ArbreAO::LigneAO> l;
    l << ligne(12, QStringLiteral("AO-12"), QStringLiteral("Chef de projet"),
               QStringLiteral("ALPHA"));
    l.last().dateLimite = QDateTime(QDate(2026, 3, 19), QTime());  // in three days
    l << ligne(13, QStringLiteral("AO-13"), QStringLiteral("Comptable"), QStringLiteral("ALPHA"));
    l.last().dateLimite = QDateTime(QDate(2026, 2, 4), QTime());  // forty days ago
    // No title: the node gets a fixed text in its place, no tip, and the offer is left out of the
    // missions.
    l << ligne(14, QStringLiteral("AO-14"), QString(), QStringLiteral("BETA"));
    l << ligne(15, QStringLiteral("AO-15"), QStringLiteral("Acheteur"), QStringLiteral("BETA"),
               QStringLiteral("clos"));
    l << ligne(16, QStringLiteral("AO-16"), QStringLiteral("Magasinier"), QString());

    ArbreAO::Construction c = ArbreAO::Construire(e, l);
    // Five rows less number 15, which is "clos" in lower case while e.clos is still false.
    QCOMPARE(c.nbAO, 4);  // the closed offer is left out
    QVERIFY(!trouver(c, QStringLiteral("s15")));
    QCOMPARE(trouver(c, QStringLiteral("ALPHA"))->couleur, ArbreAO::CouleurGroupe());
    // An offer's key is "s" followed by its number, and its parent is the key of the company's
    // group, here the company name itself.
    QCOMPARE(trouver(c, QStringLiteral("s12"))->parent, QStringLiteral("ALPHA"));
    // 19 March is three days after the 16th, so the deadline is near; number 13, whose date has
    // gone by, takes the other colour.
    QCOMPARE(trouver(c, QStringLiteral("s12"))->couleur, ArbreAO::CouleurEcheance());
    QCOMPARE(trouver(c, QStringLiteral("s13"))->couleur, ArbreAO::CouleurDepassee());
    QCOMPARE(trouver(c, QStringLiteral("s14"))->texte,
             QStringLiteral("Fonction trop longue (AO-14)"));
    // A shortened title is whole in the node's tip, as the offer's card shows it; a title
    // nothing shortens has no tip.
    QCOMPARE(trouver(c, QStringLiteral("s12"))->texte, QStringLiteral("CP (AO-12)"));
    QCOMPARE(c.infobulles.value(QStringLiteral("s12")), QStringLiteral("Chef de projet (AO-12)"));
    QCOMPARE(trouver(c, QStringLiteral("s13"))->texte, QStringLiteral("Comptable (AO-13)"));
    QVERIFY(!c.infobulles.contains(QStringLiteral("s13")));
    QVERIFY(!c.infobulles.contains(QStringLiteral("s14")));
    // An offer of a company without name still hangs from a group.
    QVERIFY(!trouver(c, QStringLiteral("s16"))->parent.isEmpty());
    // A category's key is the offer's key, the category name and " Cat" run together. GenreNoeud
    // and ResoudreCible are tested with keys of this same form, so a change here has to be carried
    // over to them.
    const ArbreAO::Noeud *place = trouver(c, QStringLiteral("s12Candidats Placés Cat"));
    QVERIFY(place);
    QCOMPARE(place->image, 16);
    QCOMPARE(place->couleur, ArbreAO::CouleurPlacement());
    QVERIFY(trouver(c, QStringLiteral("s12Pressentis Cat")));
    // Mission entries: open offers with a title, in tree order.
    QCOMPARE(c.missions.size(), 3);
    // The three entries are 12, 13 and 16: number 14 has no title and 15 is closed. A missing
    // company does not keep 16 out.
    QCOMPARE(c.missions.first().num, 12);
    // The legend opens with the creation date that ligne() gives, 1 March 2026, written day first,
    // and closes with the reference.
    QVERIFY(c.missions.first().legende.startsWith(QStringLiteral("01/03/2026 ")));
    QVERIFY(c.missions.first().legende.endsWith(QStringLiteral(" (AO-12)")));
    QVERIFY(c.reinitialiser == false);

    // "Clos" ticked: the closed offer is listed, grey, without a mission entry.
    e.clos = true;
    // This replaces the nodes, so the pointer place taken above must not be used from here on.
    c = ArbreAO::Construire(e, l);
    QCOMPARE(trouver(c, QStringLiteral("s15"))->couleur, ArbreAO::CouleurClos());
    QCOMPARE(c.missions.size(), 3);

    // A search: pictures by words found, web roots unless a reference is typed.
    l.first().texte = QStringLiteral("java python sql docker");
    // Typed with "SQL" in capitals against "sql" in the row: the four words must be found whatever
    // their case.
    e.recherche = QStringLiteral("java python SQL docker");
    c = ArbreAO::Construire(e, l);
    // Closed offers are still ticked, but number 12 is the one row whose text holds the words, so
    // the count falls to one.
    QCOMPARE(c.nbAO, 1);
    // The picture depends on how many words are found: four give 12, and the two-word search below
    // gives 11.
    QCOMPARE(trouver(c, QStringLiteral("s12"))->image, 12);
    QVERIFY(trouver(c, QStringLiteral("AOroot0")));
    // The web roots come folded, with a child of the same index under them: AOdet6 hangs from
    // AOroot6.
    QVERIFY(!trouver(c, QStringLiteral("AOroot0"))->deplie);
    QCOMPARE(trouver(c, QStringLiteral("AOdet6"))->parent, QStringLiteral("AOroot6"));
    QVERIFY(c.reinitialiser);
    e.recherche = QStringLiteral("java python");
    // The Construction is a temporary here. It lives until the end of the full expression, so the
    // pointer from trouver can still be read inside the comparison, but it could not be kept in a
    // variable.
    QCOMPARE(trouver(ArbreAO::Construire(e, l), QStringLiteral("s12"))->image, 11);
    // A reference typed in lower case still finds AO-13, and the web roots are then left out.
    e.recherche = QStringLiteral("ao-13");
    c = ArbreAO::Construire(e, l);
    QVERIFY(trouver(c, QStringLiteral("s13")));
    QVERIFY(!trouver(c, QStringLiteral("AOroot0")));
    e.recherche = QStringLiteral("introuvable");
    c = ArbreAO::Construire(e, l);
    // A search without result still gives a tree: the owner base root stays and a node says that
    // nothing matches.
    QCOMPARE(trouver(c, QStringLiteral("AOdet"))->texte, QStringLiteral("Pas de correspondance"));
    QCOMPARE(trouver(c, QStringLiteral("AO"))->texte, QStringLiteral("Offres base proprétaire"));
  }

  // A candidate under an offer: his title shortened in the text, whole (abbreviations written
  // out, as his card shows it) in the tip.
  void infobulleCandidat_data() {
    QTest::addColumn<QString>("fonction");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("infobulle");
    QTest::newRow("commercial") << "Commercial terrain"
                                << "Durand Léa - Cial Terrain"
                                << "Durand Léa - Commercial terrain";
    // The two spaces after "Cdteur" belong to the expected text: the comparison is exact, so
    // tidying them here would fail the test.
    QTest::newRow("conducteur") << "Conducteur de travaux"
                                << "Durand Léa - Cdteur  de Trv"
                                << "Durand Léa - Conducteur de travaux";
    // Nothing is shortened, so text and full title are the same and the expected tip is empty.
    QTest::newRow("rien à abréger") << "Comptable"
                                    << "Durand Léa - Comptable"
                                    << "";
  }
  // The tip is asked for with the text just built, so both halves of the pair are checked on the
  // same title: the short form in the node and the long form beside it.
  void infobulleCandidat() {
    QFETCH(QString, fonction);
    QFETCH(QString, texte);
    QFETCH(QString, infobulle);
    const QString t =
        ArbreAO::TexteCandidat(QStringLiteral("Durand"), QStringLiteral("Léa"), fonction);
    QCOMPARE(t, texte);
    QCOMPARE(
        ArbreAO::InfobulleCandidat(QStringLiteral("Durand"), QStringLiteral("Léa"), fonction, t),
        infobulle);
  }

  // The count of offers covers the 230 rows while the missions stop at 200. They are filled from
  // the start of the list, so the last one is 40000 + 199 = 40199.
  void missionsAuDelaDe200() {
    ArbreAO::Entrees e;
    e.aujourdhui = QDate(2026, 3, 16);
    QList<ArbreAO::LigneAO> l;
    for (int i = 0; i < 230; ++i)
      l << ligne(40000 + i, QStringLiteral("AO-%1").arg(40000 + i), QStringLiteral("Soudeur"),
                 QStringLiteral("GAMMA"));
    const ArbreAO::Construction c = ArbreAO::Construire(e, l);
    QCOMPARE(c.nbAO, 230);
    QCOMPARE(c.missions.size(), 200);
    QCOMPARE(c.missions.last().num, 40199);  // numbers past 32,767 kept whole
  }

  void genres_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("genre");
    QTest::addColumn<qint64>("numero");
    QTest::newRow("offre") << "s40123"
                           << "CP (AO-1)" << int(ArbreAO::Genre::Offre) << qint64(40123);
    // The number is read from the key and stops at the first character that is not a digit:
    // "s12Convoqués Cat" gives 12. The "(2)" in the text plays no part in it.
    QTest::newRow("categorie") << "s12Convoqués Cat"
                               << "Convoqués (2)" << int(ArbreAO::Genre::Categorie) << qint64(12);
    QTest::newRow("candidat") << "s7Det"
                              << "A B - C" << int(ArbreAO::Genre::Candidat) << qint64(7);
    // A company name may begin with "s" as an offer's key does. Without a digit after the letter
    // it is a group, and its number is 0.
    QTest::newRow("groupe s") << "sarl Martin"
                              << "sarl Martin" << int(ArbreAO::Genre::Groupe) << qint64(0);
    QTest::newRow("racine") << "AO"
                            << "Offres base proprétaire" << int(ArbreAO::Genre::Racine)
                            << qint64(0);
    // The key alone does not settle this kind: "AOdet" followed by an index is a launcher here,
    // with the text that goes with it, so GenreNoeud is given both.
    QTest::newRow("lanceur") << "AOdet3"
                             << "Lancer la recherche..." << int(ArbreAO::Genre::LanceurWeb)
                             << qint64(0);
    QTest::newRow("web") << "https://emplois.example/1"
                         << "Soudeur" << int(ArbreAO::Genre::ResultatWeb) << qint64(0);
  }
  void genres() {
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    QFETCH(int, genre);
    QFETCH(qint64, numero);
    QCOMPARE(int(ArbreAO::GenreNoeud(cle, texte)), genre);
    // The number of a web result is left unchecked: its key is an address, not one of the tree's
    // own keys, and the 0 in that data row is a filler.
    if (genre != int(ArbreAO::Genre::ResultatWeb)) QCOMPARE(ArbreAO::NumeroCle(cle), numero);
  }

  // --- the offer condition and the owners ------------------------------------------------------

  void filtres_data() { Support::moteurs_data(); }
  void filtres() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 soc = societe(QStringLiteral("ALPHA"));
    // The date filters take no day as argument, so this must be the day the test environment gives
    // as today; with another one the ages below would fall into other periods.
    const QDateTime now = QDateTime(QDate(2026, 3, 16), QTime(10, 0));
    // The ages are 2, 20, 45 and 90 days, so a longer period takes in one more offer: a, then b,
    // then c. Number d is too old for the three and is reached by its deadline.
    const qint64 a = offre(soc, "AO-1", "Soudeur", "Jeanne", now.addDays(-2));
    const qint64 b = offre(soc, "AO-2", "Tourneur", "Paul d'Arc", now.addDays(-20));
    const qint64 c = offre(soc, "AO-3", "Fraiseur", "Tous", now.addDays(-45));
    const qint64 d = offre(soc, "AO-4", "Monteur", QString(), now.addDays(-90),
                           {{QStringLiteral("DateLimite"), now.addDays(3)}});
    // Sets a real NULL on both engines, so the case of an offer without owner does not depend on
    // how an empty string was stored at insertion.
    Support::semer(QStringLiteral("UPDATE AO SET Utilisateur = NULL WHERE Num = ?"), {d});

    // Two days old is within five; b at 20 days is already out.
    QCOMPARE(numeros(FiltresAO::FiltreDate(FiltresAO::Periode::Derniers5Jours)), QList<qint64>{a});
    QCOMPARE(numeros(FiltresAO::FiltreDate(FiltresAO::Periode::Moins30)), (QList<qint64>{b, a}));
    QCOMPARE(numeros(FiltresAO::FiltreDate(FiltresAO::Periode::Moins60)), (QList<qint64>{c, b, a}));
    // The deadline of d is three days ahead. The other offers have none, and a missing deadline
    // must not let them in.
    QCOMPARE(numeros(FiltresAO::FiltreDate(FiltresAO::Periode::Limite5Jours)), QList<qint64>{d});
    // Owners: an apostrophe in a name, "Tous" and no owner behind entry 0, none ticked.
    QCOMPARE(numeros(FiltresAO::FiltreUtilisateurs(false, {QStringLiteral("Paul D'arc")})),
             QList<qint64>{b});
    // The first argument stands for entry 0 of the menu: it brings in c, owned by "Tous", and d,
    // whose owner is NULL, though no name is ticked.
    QCOMPARE(numeros(FiltresAO::FiltreUtilisateurs(true, {})), (QList<qint64>{d, c}));
    // Nothing ticked selects nothing; a condition left empty here would list the whole table
    // instead.
    QCOMPARE(numeros(FiltresAO::FiltreUtilisateurs(false, {})), QList<qint64>{});
    // The starting filter joins the user's own offers to those of entry 0. Offer b, which belongs
    // to another owner, is what it leaves out.
    QCOMPARE(numeros(FiltresAO::FiltreInitial(QStringLiteral("Jeanne"), QString())),
             (QList<qint64>{d, c, a}));

    // Two more owners for the menu: one the list must leave out, and a second spelling of "Jeanne"
    // that differs by case alone.
    offre(soc, "AO-5", "Cariste", "X", now);
    offre(soc, "AO-6", "Cariste", "jeanne", now);
    bool ok = false;
    const QStringList p = FiltresAO::Proprietaires(&ok);
    QVERIFY(ok);
    QCOMPARE(p.filter(QStringLiteral("paul d"), Qt::CaseInsensitive).size(), 1);
    QVERIFY(p.contains(QStringLiteral("Jeanne")));
    QVERIFY(!p.contains(QStringLiteral("X")));
    QVERIFY(!p.contains(QStringLiteral("Tous")));
  }

  // --- expansion, drop ------------------------------------------------------------------------

  void depot_data() { Support::moteurs_data(); }
  void depot() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 soc = societe(QStringLiteral("ALPHA"));
    const qint64 ao = offre(soc, "AO-7", "Soudeur", "Jeanne", QDateTime(QDate(2026, 3, 1), {}));
    const qint64 cv12 =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Durand")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Léa")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Soudeuse")}});
    // No title on purpose: the link has to be written for a candidate whose Fonction is missing
    // too.
    const qint64 cv13 =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Abel")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Luc")}});
    // Target, numbers and question.
    const DepotAO::Cible cat = DepotAO::ResoudreCible(
        {QStringLiteral("s7Retenus Cat"), QStringLiteral("Retenus (2)")},
        {QStringLiteral("s7"), QStringLiteral("SOUDEUR (AO-7)")}, {QStringLiteral("ALPHA"), {}});
    // The arguments go from the node dropped on up to its parents. The category comes without the
    // "(2)" counter the node displays, and the offer number is the 7 of "s7".
    QCOMPARE(cat.categorie, QStringLiteral("Retenus"));
    QCOMPARE(cat.numAO, 7);
    const DepotAO::Cible o = DepotAO::ResoudreCible(
        {QStringLiteral("s7"), QStringLiteral("X (AO-7)")}, {QStringLiteral("ALPHA"), {}}, {});
    // Dropping on the offer itself names no category, so the candidate goes to "Pressentis".
    QCOMPARE(o.categorie, QStringLiteral("Pressentis"));
    // A company group leads to no offer: the empty category is the sign that nothing can be
    // dropped there.
    QVERIFY(DepotAO::ResoudreCible({QStringLiteral("ALPHA"), QStringLiteral("ALPHA")}, {}, {})
                .categorie.isEmpty());
    // The selection "12 123 x 12 " is read in order: 12 and 123 are kept, "x" is not a number and
    // the second 12 is a repeat. The number given apart, 123, is already there and is not added
    // again.
    QCOMPARE(DepotAO::Numeros(QStringLiteral("12 123 x 12 "), QStringLiteral("123")),
             (QList<qint64>{12, 123}));
    QCOMPARE(DepotAO::Question(3, QStringLiteral("SOUDEUR (AO-7)")),
             QStringLiteral(
                 "confirmez-vous l'affectation de(s) 3 CV sur ce poste :\r\nSOUDEUR (AO-7) ?"));

    // The link and its journal line, candidate by candidate; an unknown number is left out.
    const QList<DepotAO::Candidat> l =
        DepotAO::Lier({cv12, cv13, 999999}, ao, QStringLiteral("SOUDEUR (AO-7)"),
                      QStringLiteral("Mise en\r\nréserve"));
    // Three numbers went in, but 999999 has no candidate, so it is missing from the result rather
    // than returned as a failure.
    QCOMPARE(l.size(), 2);
    QVERIFY(l.at(0).ecrit && l.at(1).ecrit);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumAO = ?"), {ao}).toInt(),
             2);
    // The journal line is found through the NumSoc of the candidate's own record, not through the
    // company of the offer.
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = (SELECT NumSoc "
                                   "FROM CV WHERE Num = ?)"),
                    {cv12})
            .toString();
    // The category was passed with a line break in it. In the journal the break becomes a space,
    // which keeps the sentence on one line.
    QCOMPARE(detail, QStringLiteral("Référence interne : %1\r\nAjouté aux Mise en réserve de la "
                                    "mission SOUDEUR (AO-7) par Jeanne")
                         .arg(ao));
    // The expansion reads them by name.
    const QList<ArbreAO::Lien> liens = ArbreAO::LiensOffre(ao);
    QCOMPARE(liens.size(), 2);
    // Abel was linked second but comes first, so the order is that of the names and not of the
    // links.
    QCOMPARE(liens.first().nom, QStringLiteral("Abel"));
    // Read back from the link, the same category has lost its line break without a space in its
    // place, unlike in the journal text.
    QCOMPARE(liens.first().categorie, QStringLiteral("Mise enréserve"));
  }

  // --- offer operations ------------------------------------------------------------------------

  void operations_data() { Support::moteurs_data(); }
  void operations() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 soc = societe(QStringLiteral("ALPHA"));
    const qint64 ao = offre(soc, "FLT-9", "Soudeur", "Jeanne", QDateTime(QDate(2026, 3, 1), {}),
                            {{QStringLiteral("TexteOriginal"), QStringLiteral("Texte")}});
    for (const auto &[cv, cat] : {std::pair<int, const char *>{5, "Pressentis"}, {6, "Retenus"}}) {
      // Candidates that exist: a copied link names them.
      Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Num"), cv}});
      Sql::inserer(QStringLiteral("CVAO"), {{QStringLiteral("NumCV"), cv},
                                            {QStringLiteral("NumAO"), ao},
                                            {QStringLiteral("Categorie"), QString::fromUtf8(cat)}});
    }
    // The second argument asks for the candidates' links to be copied along with the offer.
    const qint64 copie = OperationsAO::Dupliquer(ao, true);
    QVERIFY(copie > ao);
    const QVariantMap c = Sql::ligne(QStringLiteral("SELECT * FROM AO WHERE Num = ?"), {copie});
    // The source is "FLT-9", but the copy takes a reference built from its own new number, so two
    // offers do not share one. The other columns checked here are carried over.
    QCOMPARE(c.value(QStringLiteral("ReferenceAO")).toString(), QStringLiteral("AO-%1").arg(copie));
    QCOMPARE(c.value(QStringLiteral("TexteOriginal")).toString(), QStringLiteral("Texte"));
    QCOMPARE(c.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    // One link was "Pressentis" and the other "Retenus": both must be filed under "Pressentis" in
    // the copy, where the selection starts again.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumAO = ? AND Categorie = ?"),
                    {copie, QStringLiteral("Pressentis")})
            .toInt(),
        2);
    const qint64 seule = OperationsAO::Dupliquer(ao, false);
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumAO = ?"), {seule}).toInt(),
        0);
    // An unknown offer gives 0, which a caller can tell from the number of a new copy.
    QCOMPARE(OperationsAO::Dupliquer(987654, true), 0);

    // Closing twice: two remark lines, the first on a null remark.
    QVERIFY(OperationsAO::Clore(ao));
    QVERIFY(OperationsAO::Clore(ao));
    const QVariantMap clos =
        Sql::ligne(QStringLiteral("SELECT EtatAO, Remarques FROM AO WHERE Num = ?"), {ao});
    QCOMPARE(clos.value(QStringLiteral("EtatAO")).toString(), QStringLiteral("Clos"));
    // Each line starts with its own line break, even the first one on an empty remark, and a
    // second closing adds to the text instead of replacing it. The date expected is the
    // environment's day, as in filtres.
    QCOMPARE(clos.value(QStringLiteral("Remarques")).toString(),
             QStringLiteral("\r\n16/03/2026 Clos par Jeanne\r\n16/03/2026 Clos par Jeanne"));

    QVERIFY(OperationsAO::Supprimer(ao));
    QVERIFY(!Sql::existe(QStringLiteral("SELECT Num FROM AO WHERE Num = ?"), {ao}));
    // Deleting the offer takes its links with it; left behind, they would point to a number that
    // no longer exists.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumAO = ?"), {ao}).toInt(),
             0);
    // An empty selection gives an empty request, since "IN ()" would not be valid SQL on MariaDB.
    QVERIFY(OperationsAO::RequeteListe({}).estVide());
    QVERIFY(OperationsAO::RequeteListe({copie, seule})
                .sql()
                .contains(QStringLiteral("IN (%1,%2)").arg(copie).arg(seule)));
  }

  // --- the card's candidate tree --------------------------------------------------------------

  void arbreCarte_data() { Support::moteurs_data(); }
  void arbreCarte() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 a =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Bernard")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Ana")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Soudeuse")}});
    const qint64 b = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Abel")},
                                               {QStringLiteral("Prenom"), QStringLiteral("Luc")}});
    // Writes the link straight into the table, with a date chosen by the test, because the newest
    // link decides where a candidate is shown. Offer 3 itself is not inserted by this test.
    auto lien = [](qint64 cv, const QString &cat, const QDateTime &quand) {
      Sql::inserer(QStringLiteral("CVAO"), {{QStringLiteral("NumCV"), cv},
                                            {QStringLiteral("NumAO"), 3},
                                            {QStringLiteral("Categorie"), cat},
                                            {QStringLiteral("DateLien"), quand}});
    };
    lien(a, QStringLiteral("Retenus"), QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    lien(a, QStringLiteral("Convoqués"), QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    // The spaces and the line break around the name must go before it is compared or displayed:
    // "Suivi client" is what the tree shows.
    lien(b, QStringLiteral(" Suivi client \r\n"), QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    const CandidatsAO::Arbre t = CandidatsAO::Construire(3, kDefaut);
    QCOMPARE(t.menu.size(), 8);
    // Eight configured categories plus "Suivi client". The menu stays at eight, as it offers the
    // configured ones and not a name found on a link.
    QCOMPARE(t.categories.size(), 9);
    // Configured categories first, the one a link only names after them, with its candidate.
    QCOMPARE(t.categories.last().nom, QStringLiteral("Suivi client"));
    QVERIFY(!t.categories.last().configuree);
    QCOMPARE(t.categories.last().candidats.size(), 1);
    // One node per candidate, under his newest link.
    QCOMPARE(t.categories.at(4).nom, QStringLiteral("Convoqués"));
    QCOMPARE(t.categories.at(4).candidats.size(), 1);
    QCOMPARE(t.categories.at(4).candidats.first().texte, QStringLiteral("Bernard Ana - Soudeuse"));
    // Bernard was in "Retenus" on 1 January and in "Convoqués" on 1 February: the older link gives
    // no second node, though its row is still in the table.
    QVERIFY(t.categories.at(2).candidats.isEmpty());
    QCOMPARE(CandidatsAO::Construire(0, QString()).categories.size(), 0);
    // Stepping aside.
    QVERIFY(CandidatsAO::Proche(4000, 0));
    // The two calls frame the limit: a gap of 4000 is near, one of 5000 is not.
    QVERIFY(!CandidatsAO::Proche(5000, 0));
    // With the same span from 0 to 20000, a position of 6000 inside it overlaps and -4000 before
    // it does not.
    QVERIFY(CandidatsAO::Chevauche(6000, 0, 20000));
    QVERIFY(!CandidatsAO::Chevauche(-4000, 0, 20000));
  }

  // --- matching ------------------------------------------------------------------------------

  void matching_data() {
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("departements");
    // Index into the regions list of the test below: 0 is ILE-DE-FRANCE, 1 PROVENCE-ALPES-CÔTE
    // D'AZUR, 2 BRETAGNE, and -1 means no region.
    QTest::addColumn<int>("region");
    // A single digit has to be matched as "06", which stands in the second entry, hence 1. The
    // department then leaves the list of departments empty.
    QTest::newRow("departement seul") << "6"
                                      << "" << 1;
    QTest::newRow("IDF") << "IDF"
                         << "" << 0;
    // Several departments stay a list and choose no region, even though 75 and 92 both belong to
    // the first entry.
    QTest::newRow("liste") << "75, 92"
                           << "75, 92" << -1;
    // A postal code is neither a department nor a region here, so both criteria stay unset.
    QTest::newRow("code postal") << "75001"
                                 << "" << -1;
    QTest::newRow("region") << "Région Bretagne"
                            << "" << 2;
    // Once the word itself is removed nothing is left to look for. An empty text is contained in
    // every string, so without a check of its own it would match the first region.
    QTest::newRow("vide une fois nettoye") << "Département"
                                           << "" << -1;
  }
  void matching() {
    QFETCH(QString, lieu);
    QFETCH(QString, departements);
    QFETCH(int, region);
    const QStringList regions{QStringLiteral("ILE-DE-FRANCE   91,92,75,77,93,95,78,94"),
                              QStringLiteral("PROVENCE-ALPES-CÔTE D'AZUR   04,05,06,13,83,84"),
                              QStringLiteral("BRETAGNE   22,29,35,56")};
    // The criteria come from the offer's fields alone, with the regions passed in, so no base is
    // opened here. Lieu changes with the data row while the other fields stay fixed.
    const MatchingAO::Criteres c =
        MatchingAO::Deriver({{QStringLiteral("Lieu"), lieu},
                             {QStringLiteral("Fonction"), QStringLiteral("Développeur Junior H/f")},
                             {QStringLiteral("Competences"), QStringLiteral("Gestion")},
                             {QStringLiteral("Langues"), QStringLiteral("Anglais,Français")},
                             {QStringLiteral("NiveauEtude"), QStringLiteral("5")},
                             {QStringLiteral("DomaineAO"), QStringLiteral("INDUSTRIE")}},
                            regions);
    // "Junior" and "H/f" leave the title, which explains the double space after "Développeur". The
    // skills follow, then the languages without "Français".
    QCOMPARE(c.competences, QStringLiteral("Développeur  Gestion Anglais"));
    // "Junior" in the title is what sets this range of 0 to 2; in matchingDivers, without a title,
    // the minimum stays empty.
    QCOMPARE(c.nbExpMin, QStringLiteral("0"));
    QCOMPARE(c.nbExpMax, QStringLiteral("2"));
    QCOMPARE(c.departements, departements);
    QCOMPARE(c.region, region);
    QCOMPARE(c.niveaux, QList<int>{5});
    QCOMPARE(c.secteur, QStringLiteral("INDUSTRIE"));
  }

  // The offer's keywords as a search for all of them that can succeed: no "H/F", no
  // punctuation, only words the index holds (the words themselves when it holds none).
  void motsCherchables_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("index");  // words the CVs hold
    QTest::addColumn<QString>("attendu");
    // "TVA" and "bilan" are absent from the index. A search for all the words would find nobody
    // with them, so they are dropped, and the words kept retain the offer's spelling.
    QTest::newRow("mots de l'index") << "Comptable H/F Sage, TVA, bilan"
                                     << "comptable sage"
                                     << "Comptable Sage";
    // With no known word the filter would leave nothing to search for, so the words are all kept;
    // "H/F" and the commas still go.
    QTest::newRow("index vide") << "Comptable H/F Sage, TVA, bilan"
                                << ""
                                << "Comptable Sage TVA bilan";
    // "RH" must survive although it is as short as the letters of "(H/F)": length alone cannot be
    // the rule for dropping a word.
    QTest::newRow("sigle gardé") << "Responsable RH (H/F)"
                                 << "responsable rh paie"
                                 << "Responsable RH";
    // The three spellings of "Sage" count as one word, and the first one met is kept.
    QTest::newRow("une fois chacun") << "Sage SAGE sage; Excel"
                                     << "sage excel"
                                     << "Sage Excel";
  }
  void motsCherchables() {
    QFETCH(QString, texte);
    QFETCH(QString, index);
    // The words go through the same conversion as the index, and the function under test asks
    // about them in that form. A plain lower-case list could differ from it and miss.
    const QStringList cles = ModTamsrow::MotsIndex(index);
    QTEST(
        MatchingAO::MotsCherchables(texte, [&cles](const QString &c) { return cles.contains(c); }),
        "attendu");
  }

  // The index words of the base, on each engine.
  void motsDeLIndex_data() { Support::moteurs_data(); }
  void motsDeLIndex() {
    // A local base: it is closed when the test returns, before cleanup takes the environment down.
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    for (const QString &mot : ModTamsrow::MotsIndex(QStringLiteral("comptable sage")))
      QVERIFY(Sql::inserer(QStringLiteral("Lexique"),
                           {{QStringLiteral("Mot"), mot},
                            {QStringLiteral("NumCV"), QStringLiteral("1")}}) >= 0);
    QStringList l = MatchingAO::MotsDeLIndex({QStringLiteral("Comptable"), QStringLiteral("H"),
                                              QStringLiteral("Sage"), QStringLiteral("TVA")});
    // The order of the answer is not part of the contract, so both lists are sorted before they
    // are compared.
    l.sort();
    QStringList attendu = ModTamsrow::MotsIndex(QStringLiteral("comptable sage"));
    attendu.sort();
    // What comes back are the index forms of the known words, not the words as typed: "H" and
    // "TVA" have no row and are missing.
    QCOMPARE(l, attendu);
    // An offer of many words (more than one statement takes): the known ones all the same.
    QStringList beaucoup;
    // Makes 700 distinct words the index does not hold, such as "absentb1" for i = 1; the number
    // at the end keeps them apart when the letter comes round again.
    for (int i = 0; i < 700; ++i)
      beaucoup << QStringLiteral("absent") + QChar(u'a' + i % 26) + QString::number(i);
    // One known word sits in the middle and the other at the very end, so neither a first batch
    // alone nor a lost last batch would give the expected pair.
    beaucoup.insert(350, QStringLiteral("Sage"));
    beaucoup << QStringLiteral("comptable");
    l = MatchingAO::MotsDeLIndex(beaucoup);
    l.sort();
    QCOMPARE(l, attendu);
  }

  void matchingDivers() {
    // The prefix decides, and its case counts: the same reference in small letters is an ordinary
    // offer.
    QVERIFY(MatchingAO::EstRechercheEnregistree(QStringLiteral("FLT-12")));
    QVERIFY(!MatchingAO::EstRechercheEnregistree(QStringLiteral("flt-12")));
    const MatchingAO::Criteres c =
        MatchingAO::Deriver({{QStringLiteral("NiveauEtude"), QStringLiteral("1")}}, {});
    // Level 1 widens to 1 and 2, whereas level 5 in the test above stays alone and level 0 below
    // sets no level.
    QCOMPARE(c.niveaux, (QList<int>{1, 2}));
    QVERIFY(c.nbExpMin.isEmpty());
    QVERIFY(MatchingAO::Deriver({{QStringLiteral("NiveauEtude"), QStringLiteral("0")}}, {})
                .niveaux.isEmpty());
    // The text is put in lower case, and the part in brackets is cut from the place. The space
    // before the bracket remains, hence the one at the end of the expected string.
    QCOMPARE(MatchingAO::RechercheInverse(QStringLiteral("Chef de projet"),
                                          QStringLiteral("ILE-DE-FRANCE (75001)")),
             QStringLiteral("chef de projet, ile-de-france "));
    // Without a place the comma is left out too, so the search does not end on an empty term.
    QCOMPARE(MatchingAO::RechercheInverse(QStringLiteral("Soudeur"), QString()),
             QStringLiteral("soudeur"));
    // With no further detail the legend stops after "en tant que ", trailing space included.
    QVERIFY(MatchingAO::LegendeMission(QStringLiteral("Soudeur"), QStringLiteral("AO-3"))
                .endsWith(QStringLiteral(" (AO-3) en tant que ")));
  }
};

QTEST_MAIN(TstReglesAO)
#include "tst_reglesao.moc"

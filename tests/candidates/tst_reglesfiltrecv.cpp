// The candidate search window's rules without the window: regions, the postal code, the
// reset, the pick lists and the field they serve; the saved-search text written and read
// back (positions, flags, free conditions checked against the lists); the save itself on
// both engines (holder company created once, one row per name, one transaction).
#include <QtTest>

#include "candidates/formfiltrecvregles.h"
#include "candidates/recherchesenregistrees.h"
#include "candidates/testcv.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"

using namespace ReglesFiltreCV;
namespace RE = RecherchesEnregistrees;

namespace {

// Fixed day handed to Initiales, Reinitialiser and the clock, so dates can be compared as
// constants: the reset must give "16/03/2026" and the company created by a save must carry this
// day.
const QDate kJour(2026, 3, 16);

// A new window with its lists filled. Sector i is labelled "Secteur i", so position and label can
// be checked against each other, and fifteen entries make both 1 and 12 valid positions. The three
// statuses accept positions 0 to 2 only.
Valeurs avecListes() {
  Valeurs v = Initiales(kJour);
  for (int i = 0; i < 15; ++i) v.ListeSecteurs << QStringLiteral("Secteur %1").arg(i);
  v.ListeStatuts = {QStringLiteral("Brouillon"), QStringLiteral("Actif"), QStringLiteral("Placé")};
  return v;
}

// toInt gives 0 for a value it cannot convert, so a count expected to be 0 would not tell an empty
// table from a query without a result. The counts expected through it below are all 1 or more.
int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

}  // namespace

// Banc supplies preparer, liberer, ouvrirBase and m_base. Qt Test runs init and cleanup around
// each data row, so no test may count on what another one left; a slot named like a test with
// _data added feeds that test its rows.
class TstReglesFiltreCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(QStringLiteral("Jeanne")); }
  void cleanup() { liberer(); }

  // --- regions and the postal code ----------------------------------------------------------

  void regions_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("departements");
    QTest::addColumn<QString>("chefLieu");
    // The departments are compared as one string, so their order in the region's line counts: 91
    // comes first here, not 75.
    QTest::newRow("ile-de-france") << "ILE-DE-FRANCE"
                                   << "91,92,75,77,93,95,78,94"
                                   << "Paris";
    QTest::newRow("first line, five tabs") << "ALSACE"
                                           << "67,68"
                                           << "Strasbourg";
    QTest::newRow("corse") << "CORSE"
                           << "2A,2B"
                           << "Ajaccio";
    // The empty chief town is a real expectation: the field holds "ancien" before the choice, so
    // ChoisirRegion has to clear it and not merely leave it alone.
    QTest::newRow("dom-tom, no chief town") << "DOM-TOM"
                                            << "97,98"
                                            << "";
    QTest::newRow("suisse") << "Suisse"
                            << "CH"
                            << "";
  }
  void regions() {
    QFETCH(QString, nom);
    QFETCH(QString, departements);
    QFETCH(QString, chefLieu);
    // This counts the entries of the list, not only the regions: position 23, used in the next
    // test, is a separator.
    QCOMPARE(Regions().size(), 27);
    int index = -1;
    // The space added to the name keeps it from matching a longer name that begins the same way.
    for (int i = 0; i < Regions().size(); ++i)
      if (Regions().at(i).ligne.startsWith(nom + u' ')) index = i;
    // Without a match index is still -1, which must not reach ChoisirRegion or at().
    QVERIFY(index >= 0);
    Valeurs v = Initiales(kJour);
    v.ChefLieu = QStringLiteral("ancien");
    ChoisirRegion(v, index);
    QCOMPARE(v.Departements, departements);
    QCOMPARE(v.Region, Regions().at(index).ligne);
    // Region keeps the whole line of the list, tabs included, and not the bare name.
    QVERIFY(v.Region.contains(u'\t'));
    QCOMPARE(v.ChefLieu, chefLieu);
  }

  void separateurEtCodePostal() {
    Valeurs v = Initiales(kJour);
    ChoisirRegion(v, 23);
    // The separator's line is the single character of code 1. Choosing it brings no department and
    // no chief town.
    QCOMPARE(v.Region, QString(QChar(1)));
    QCOMPARE(v.Departements, QString());
    QCOMPARE(v.ChefLieu, QString());
    // A region chosen before the postal code is lost with it.
    ChoisirRegion(v, 11);
    // The region has to be chosen first, so that there are departments for the postal code to
    // clear. lectureCasLimites expects the same result when a saved text gives CP after
    // Departements.
    ChangerCP(v, QStringLiteral("75"));
    QCOMPARE(v.CP, QStringLiteral("75"));
    QVERIFY(v.Departements.isEmpty());
    QVERIFY(v.Region.isEmpty());
  }

  // --- reset and pick lists -----------------------------------------------------------------

  void reinitialisation() {
    Valeurs v = avecListes();
    v.Nom = QStringLiteral("Martin");
    v.Competences = QStringLiteral("java");
    v.Utilisateur = QStringLiteral("Paul");
    // Contient, CondEt, PageUnique and the chief town are set here to be found unchanged after the
    // reset, unlike the name, the keywords or the chosen positions.
    v.Contient = false;
    v.CondEt = true;
    v.PageUnique = true;
    v.ChefLieu = QStringLiteral("Lyon");
    v.Strict = false;
    v.Juridique = {false, true, false};
    v.EstRattache = false;
    v.AvecDispo = true;
    v.DateDisponibilite = QStringLiteral("01/01/2020");
    v.NiveauEtude[3] = true;
    v.SecteursChoisis = {1, 12};
    v.StatutsChoisis = {2};
    v.Champ2 = QStringLiteral("Nom");
    Reinitialiser(v, kJour);
    QVERIFY(v.Nom.isEmpty() && v.Competences.isEmpty() && v.Champ2.isEmpty());
    QVERIFY(v.SecteursChoisis.isEmpty() && v.StatutsChoisis.isEmpty());
    QVERIFY(!v.NiveauEtude[3]);
    QVERIFY(v.Strict && v.EstRattache && !v.AvecDispo);
    // The parentheses around the array are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the template and the braces.
    QCOMPARE(v.Juridique, (std::array<bool, 3>{true, true, true}));
    QCOMPARE(v.DateDisponibilite, QStringLiteral("16/03/2026"));
    // What the reset leaves.
    QCOMPARE(v.Utilisateur, QStringLiteral("Paul"));
    QVERIFY(!v.Contient && v.CondEt && v.PageUnique);
    QCOMPARE(v.ChefLieu, QStringLiteral("Lyon"));
    // The reset drops the chosen positions but keeps the lists they point into, so the lists need
    // not be loaded again afterwards.
    QCOMPARE(v.ListeSecteurs.size(), 15);
  }

  void listesDeChoix() {
    Valeurs v = Initiales(kJour);
    // With Champ empty the second arrow serves Champ.
    QCOMPARE(CibleFleche(2, v), Cible::Champ);
    // The target is worked out before ChoisirChamp changes v, so this call still fills Champ. The
    // same expression gives Champ2 from then on. After the choice the condition is "=".
    ChoisirChamp(v, CibleFleche(2, v), QStringLiteral("Fonction"));
    QCOMPARE(v.Champ, QStringLiteral("Fonction"));
    QCOMPARE(v.Condition, QStringLiteral("="));
    QCOMPARE(CibleFleche(2, v), Cible::Champ2);
    v.Condition2 = QStringLiteral("Like");
    ChoisirChamp(v, Cible::Champ2, QStringLiteral("Nom"));
    QCOMPARE(v.Champ2, QStringLiteral("Nom"));
    QCOMPARE(v.Condition2, QStringLiteral("Like"));  // kept
    // With both fields filled, the third arrow serves the second condition; the first one stays at
    // "=".
    ChoisirCondition(v, CibleFleche(3, v), QStringLiteral(">="));
    QCOMPARE(v.Condition2, QStringLiteral(">="));
    QCOMPARE(v.Condition, QStringLiteral("="));

    QCOMPARE(ListeTermesAction().size(), 13);
    // Cut at each bar and then at the semicolon, the names are Pressentis, A, an empty one,
    // Candidatures reçues, another empty one and Vu. Only the two long names come back, in their
    // order and without what follows the semicolon.
    QCOMPARE(ListeCat(QStringLiteral("Pressentis;m1|A;x|;|Candidatures reçues;|;|Vu")),
             (QStringList{QStringLiteral("Pressentis"), QStringLiteral("Candidatures reçues")}));
  }

  // The criteria record the engine reads.
  void criteres() {
    Valeurs v = avecListes();
    v.SecteursChoisis = {0, 12};
    v.StatutsChoisis = {1};
    v.CondEt = true;
    // Criteres turns positions into labels, so sector 12 becomes "Secteur 12", and CondEt into its
    // opposite CondOu. The second argument comes out as ModeRapide.
    const CriteresCV c = Criteres(v, true);
    QCOMPARE(c.Secteurs, (QStringList{QStringLiteral("Secteur 0"), QStringLiteral("Secteur 12")}));
    QCOMPARE(c.Statuts, QStringList{QStringLiteral("Actif")});
    QVERIFY(!c.CondOu && c.Strict && c.ModeRapide);
    // A new window has CondEt off, hence CondOu on.
    QVERIFY(Criteres(Initiales(kJour), false).CondOu);
  }

  // --- the saved-search text ----------------------------------------------------------------

  void texteEcrit_data() {
    QTest::addColumn<int>("cas");
    QTest::addColumn<QString>("attendu");
    // Strict is written even when nothing was changed. The empty fields and the three ticked legal
    // statuses leave no line.
    QTest::newRow("new window: one line") << 0 << "Strict:1\r\n";
    // A value must fit on one line, since a line break ends it. Each break becomes one space:
    // "java", CRLF, " sql" gives two spaces after java, and the lone LF before x gives one.
    QTest::newRow("keywords on several lines") << 1 << "Competences:java  sql x\r\nStrict:1\r\n";
    // Positions count from 0, with the label in brackets after them. Legal statuses appear here
    // because one of the three is unticked, and EstNestPas appears because EstRattache is false.
    // The order of the lines is part of what is compared.
    QTest::newRow("legal statuses, flags, order")
        << 2
        << "Nom:Martin\r\nStrict:0\r\nEstNestPas:Vrai\r\nChamp:Fonction\r\nCondition:Like\r\n"
           "CondAvancee:Vrai\r\nCP:69\r\nNiveauEtude:2\r\nNiveauEtude:5\r\nStatuts:2 (Placé)\r\n"
           "ListeSecteurs:1 (Secteur 1)\r\nListeSecteurs:12 (Secteur 12)\r\n"
           "Juridique:1 (Indépendant)\r\nJuridique:2 (Stagiaire)\r\n";
  }
  void texteEcrit() {
    QFETCH(int, cas);
    QFETCH(QString, attendu);
    Valeurs v = avecListes();
    if (cas == 1) v.Competences = QStringLiteral("java\r\n sql\nx");
    if (cas == 2) {
      v.Nom = QStringLiteral("Martin");
      v.Strict = false;
      v.EstRattache = false;
      v.Champ = QStringLiteral("Fonction");
      v.Condition = QStringLiteral("Like");
      v.CondEt = true;
      v.CP = QStringLiteral("69");
      v.NiveauEtude[2] = v.NiveauEtude[5] = true;
      v.StatutsChoisis = {2};
      // Chosen as 12 then 1, but expected in the text as 1 then 12: the order of the list counts,
      // not the order of the choice.
      v.SecteursChoisis = {12, 1};
      v.Juridique = {false, true, true};
    }
    QCOMPARE(RE::Ecrire(v), attendu);
  }

  void texteRelu() {
    Valeurs v = avecListes();
    v.Competences = QStringLiteral("chef de projet -junior");
    v.Nom = QStringLiteral("Dupont");
    // CP is left empty in this test, because a postal code read after the departments would empty
    // them.
    v.Departements = QStringLiteral("69,38");
    v.Pays = QStringLiteral("France");
    v.Evenement = QStringLiteral("Rendez-vous");
    v.DateDeb = QStringLiteral("01/01/2026");
    v.DateFin = QStringLiteral("31/01/2026");
    v.Strict = false;
    v.EstRattache = false;
    v.Champ = QStringLiteral("NbExp");
    v.Condition = QStringLiteral(">=");
    v.Valeur = QStringLiteral("3");
    v.Champ2 = QStringLiteral("Fonction");
    v.Condition2 = QStringLiteral("Like");
    v.Valeur2 = QStringLiteral("chef");
    v.CondEt = true;
    v.AgeMin = QStringLiteral("25");
    v.AgeMax = QStringLiteral("40");
    v.NbExpMin = QStringLiteral("2");
    v.NbExpMax = QStringLiteral("9");
    v.Categorie = QStringLiteral("Pressentis");
    v.Societe = QStringLiteral("ACME");
    v.NiveauEtude[4] = true;
    v.StatutsChoisis = {0, 2};
    v.SecteursChoisis = {12};
    // Read into a reset window: everything but the user, the legal statuses and the
    // availability comes back.
    Valeurs relu = avecListes();
    RE::Appliquer(RE::Lire(RE::Ecrire(v)), relu);
    // Walking ChampsTexte also covers a field added to that list later, but such a field needs a
    // value in v above; otherwise both sides are equal just because neither was touched.
    for (const QString &nom : ChampsTexte())
      if (nom != QLatin1String("Utilisateur") && nom != QLatin1String("DateDisponibilite"))
        QCOMPARE(*ChampTexte(relu, nom), *ChampTexte(v, nom));
    QCOMPARE(relu.Strict, false);
    QCOMPARE(relu.EstRattache, false);
    QCOMPARE(relu.CondEt, true);
    QCOMPARE(relu.NiveauEtude, v.NiveauEtude);
    QCOMPARE(relu.StatutsChoisis, (QList<int>{0, 2}));
    QCOMPARE(relu.SecteursChoisis, QList<int>{12});
  }

  void lectureCasLimites() {
    // The postal code after the departments empties them; a sector of position 12 is not 1;
    // a position beyond the list is skipped; a key inside a value is no key.
    const QString texte = QStringLiteral(
        "Departements:69\r\nCompetences:Nom:Durand\r\nCP:75\r\nListeSecteurs:12 (Informatique)\r\n"
        "Statuts:7 (Ancien)\r\nStrict:0\r\nEstNestPas:Faux\r\n");
    const RE::Lecture l = RE::Lire(texte);
    Valeurs v = avecListes();
    RE::Appliquer(l, v);
    QCOMPARE(v.CP, QStringLiteral("75"));
    QVERIFY(v.Departements.isEmpty());
    // Only the first colon of a line separates key and value, so "Nom:Durand" is the keyword text
    // and the name stays empty.
    QCOMPARE(v.Competences, QStringLiteral("Nom:Durand"));
    QVERIFY(v.Nom.isEmpty());
    // The position decides, not the label: the text says Informatique while entry 12 of this list
    // is "Secteur 12", and it is still chosen.
    QCOMPARE(v.SecteursChoisis, QList<int>{12});
    // Position 7 lies beyond the three statuses, so nothing is selected and no other status takes
    // its place.
    QVERIFY(v.StatutsChoisis.isEmpty());
    QVERIFY(!v.Strict);
    QVERIFY(!v.EstRattache);  // read by presence alone
    // Without the strict line the box stays ticked.
    Valeurs w = avecListes();
    RE::Appliquer(RE::Lire(QStringLiteral("Nom:X\r\n")), w);
    QVERIFY(w.Strict);
  }

  // Shared data any user may write: a free condition is kept only when it names a listed
  // column and operator.
  void conditionsLibresVerifiees_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("condition");
    // Number of entries Lire puts in refuses for the text.
    QTest::addColumn<int>("refuses");
    // The saved lower-case words come back in the spelling of the lists, and this counts as no
    // refusal.
    QTest::newRow("listed, case of the list") << "Champ:fonction\r\nCondition:like\r\n"
                                              << "Fonction"
                                              << "Like" << 0;
    // Column and operator are checked separately: the refused column is left empty, while the "="
    // beside it is kept.
    QTest::newRow("injected column") << "Champ:Nom) OR (1=1\r\nCondition:=\r\n"
                                     << ""
                                     << "=" << 1;
    QTest::newRow("unknown operator") << "Champ:Nom\r\nCondition:; DROP TABLE CV\r\n"
                                      << "Nom"
                                      << "" << 1;
  }
  void conditionsLibresVerifiees() {
    QFETCH(QString, texte);
    QFETCH(QString, champ);
    QFETCH(QString, condition);
    QFETCH(int, refuses);
    const RE::Lecture l = RE::Lire(texte);
    Valeurs v = avecListes();
    RE::Appliquer(l, v);
    QCOMPARE(v.Champ, champ);
    QCOMPARE(v.Condition, condition);
    // The refusals belong to the result of Lire and are known without applying it to a window.
    QCOMPARE(l.refuses.size(), refuses);
  }

  // --- the save, on both engines ------------------------------------------------------------

  void enregistrer_data() { Support::moteurs_data(); }
  void enregistrer() {
    // The base has to be open before any Sql call or save. QVERIFY2 leaves the test here with the
    // base's own error when an engine cannot be opened.
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Horloge::fixer(QDateTime(kJour, QTime(9, 15)));
    // Both kinds of quotes are in the name, which must be found again by the second save and read
    // back unchanged below.
    const QString nom = QStringLiteral("Développeurs \"seniors\" 'Lyon'");
    const RE::Enregistrement a =
        RE::Enregistrer(nom, QStringLiteral("Strict:1\r\n"), QStringLiteral("Jeanne"));
    QVERIFY(a.ok);
    QVERIFY(a.societeCreee);
    // Same name, other text and other user: the row of the first save is updated, and the company
    // already exists.
    const RE::Enregistrement b =
        RE::Enregistrer(nom, QStringLiteral("Nom:X\r\nStrict:0\r\n"), QStringLiteral("Paul"));
    QVERIFY(b.ok);
    QVERIFY(!b.societeCreee);
    QCOMPARE(b.numAO, a.numAO);
    // Another name makes a second AO row under the same company.
    const RE::Enregistrement c = RE::Enregistrer(
        QStringLiteral("Commerciaux"), QStringLiteral("Strict:1\r\n"), QStringLiteral("Jeanne"));
    QVERIFY(c.ok);
    QVERIFY(c.numAO != a.numAO);
    QCOMPARE(c.numSociete, a.numSociete);

    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"),
                     {RE::SocieteTitulaire()}),
             1);
    const QVariantMap soc =
        Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {a.numSociete});
    QCOMPARE(soc.value(QStringLiteral("Categorie")).toString(),
             QStringLiteral("CREEE PAR DEFINITION DE POSTE"));
    QCOMPARE(Sql::lireDate(soc.value(QStringLiteral("DateCreation"))), kJour);
    // QVariant reads NULL as an empty string and as 0, so these two checks accept NULL as well as
    // an empty or zero value.
    QCOMPARE(soc.value(QStringLiteral("Ville")).toString(), QString());
    QCOMPARE(soc.value(QStringLiteral("Effectif")).toInt(), 0);
    // One contact after three saves: it is made together with the company and not with each
    // search.
    QCOMPARE(
        compter(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND Nom = ? "
                               "AND Fonction = ? AND Remarques = ?"),
                {a.numSociete, QStringLiteral("Contact"), QStringLiteral("Ressources Humaines"),
                 QStringLiteral("Contact appel d offre")}),
        1);
    // The detail is compared exactly, including the two spaces before "filtre".
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                                    "Utilisateur = ? AND Detail = ?"),
                     {a.numSociete, QStringLiteral("Systeme"),
                      QStringLiteral("Création société par enregistrement  filtre")}),
             1);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO WHERE NumSoc = ?"), {a.numSociete}),
             2);
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO WHERE Num = ?"), {a.numAO});
    // The reference contains the row's own number, which ties it to the key returned by the save.
    // EstRechercheEnregistree has to recognise this form.
    QCOMPARE(ao.value(QStringLiteral("ReferenceAO")).toString(),
             QStringLiteral("FLT-") + QString::number(a.numAO));
    QVERIFY(RE::EstRechercheEnregistree(ao.value(QStringLiteral("ReferenceAO")).toString()));
    QCOMPARE(ao.value(QStringLiteral("Fonction")).toString(), nom);
    // Text and user are those of the second save, which replaced Jeanne's.
    QCOMPARE(ao.value(QStringLiteral("TexteOriginal")).toString(),
             QStringLiteral("Nom:X\r\nStrict:0\r\n"));
    QCOMPARE(ao.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul"));
    QCOMPARE(ao.value(QStringLiteral("TypeAO")).toString(), QStringLiteral("Récurrent"));
    QCOMPARE(ao.value(QStringLiteral("EtatAO")).toString(), QStringLiteral("Ouvert"));
    // The row holds -1 here although the company has a contact.
    QCOMPARE(ao.value(QStringLiteral("NumContact")).toInt(), -1);
    QCOMPARE(ao.value(QStringLiteral("NiveauEtude")).toInt(), 5);
    QCOMPARE(Sql::lireDate(ao.value(QStringLiteral("DateLimite"))), QDate(2030, 1, 1));

    // A name longer than the column: saved twice, still one row.
    const QString long60 = QString(60, u'x');
    // The search for an existing row has to use the name as cut to the column. Looking for all 60
    // characters would not find the shorter stored name, and the second save would add a row.
    const RE::Enregistrement d = RE::Enregistrer(long60, QStringLiteral("Strict:1\r\n"), {});
    const RE::Enregistrement e = RE::Enregistrer(long60, QStringLiteral("Strict:0\r\n"), {});
    QVERIFY(d.ok && e.ok);
    QCOMPARE(e.numAO, d.numAO);
    // An empty name writes nothing.
    QVERIFY(!RE::Enregistrer(QStringLiteral("  "), QStringLiteral("Strict:1\r\n"), {}).ok);
    // Three rows in all: the name with quotes, Commerciaux and the long name. The name made of
    // spaces added none.
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO")), 3);
    Horloge::liberer();
  }

  // The companies with offers and the statuses in use, read from the base.
  void listesDeLaBase_data() { Support::moteurs_data(); }
  void listesDeLaBase() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 acme = Sql::inserer(QStringLiteral("Societes"),
                                     {{QStringLiteral("RaisonSociale"), QStringLiteral("ACME")}});
    const qint64 court = Sql::inserer(QStringLiteral("Societes"),
                                      {{QStringLiteral("RaisonSociale"), QStringLiteral("AB")}});
    Sql::inserer(QStringLiteral("Societes"),
                 {{QStringLiteral("RaisonSociale"), QStringLiteral("Sans offre")}});
    // ACME gets two offers and AB one, while "Sans offre" gets none.
    for (qint64 s : {acme, acme, court})
      QVERIFY(Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("NumSoc"), s}}) > 0);
    bool ok = false;
    const auto soc = ListeSoc(&ok);
    QVERIFY(ok);
    // ACME comes once in spite of its two offers. "Sans offre" is missing for want of an offer,
    // and AB is left out although it has one.
    QCOMPARE(soc.size(), 1);
    QCOMPARE(soc.first().first, QStringLiteral("ACME"));
    QCOMPARE(soc.first().second, acme);

    // A repeated status and an empty one go in. fromUtf8 is needed because the narrow literal
    // holds an accented letter.
    for (const char *s : {"Actif", "Placé", "", "Actif"})
      QVERIFY(Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("N")},
                                        {QStringLiteral("StatutCV"), QString::fromUtf8(s)}}) > 0);
    // Each status in use comes once, and the empty one is not listed.
    QCOMPARE(StatutsDeLaBase(&ok), (QStringList{QStringLiteral("Actif"), QStringLiteral("Placé")}));
    QVERIFY(ok);
  }
};

// This main creates a QCoreApplication without a GUI, so nothing these tests reach may create a
// widget. The moc include after it is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_GUILESS_MAIN(TstReglesFiltreCV)
#include "tst_reglesfiltrecv.moc"

// The candidate tree's rules that need no base: job-title keys, group labels, the budget,
// the marks of a candidate node (score, age, novelty, updates) and the cache file's lines.
#include <QtTest>

#include "candidates/arbrecv.h"
#include "candidates/cachecv.h"
#include "candidates/groupescv.h"
#include "candidates/noeudscv.h"
#include "support/environnement.h"

using namespace ArbreCV;

// Checks the pure functions and small structures behind the candidate tree against fixed expected
// values. Most tests pair a _data slot, which fills a table of rows, with a slot of the same name
// that QtTest runs once per row; the last ones build their input in place. Labels go through a
// grouping object in two steps, scores and dates are turned into images and colours, and cache
// text is both written from a small tree and parsed back. The environment object is the only state
// shared between slots, and it is rebuilt around each run.
class TstReglesArbreCV : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // QtTest calls this before each test function and again for each data row, so no row sees what
  // an earlier one left in the environment. The _data slots run before it and cannot count on
  // m_env.
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  // Destroys the environment before the next init() builds another. Without it, make_unique would
  // construct the new one while the old one still existed.
  void cleanup() { m_env.reset(); }

  // An empty key means that the title has no normalised form: blank titles, a lone "CP" and a
  // single ordinary word all give one.
  void normaliserFonction_data() {
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("cle");
    QTest::newRow("chargeaffaire senior") << "chargeaffaire senior"
                                          << "CHARGE D'AFFAIRES";
    QTest::newRow("CP seul") << "CP"
                             << "";
    QTest::newRow("un mot") << "Comptable"
                            << "";
    QTest::newRow("vide") << ""
                          << "";
    QTest::newRow("blancs") << "   "
                            << "";
    // "CP" is expanded and the word after it kept, giving a longer key than the same job written
    // in full, "CHEF PROJET". The two spellings therefore do not share a key.
    QTest::newRow("CP SAP") << "CP SAP"
                            << "CHEF DE PROJET SAP";
    // "DE" is dropped by the normalisation; the two first words remain.
    QTest::newRow("chef de projet SAP") << "Chef de projet SAP"
                                        << "CHEF PROJET";
    // Repeated blanks do not count as words, and only one word is kept after the expanded "CP", so
    // "Finance" is dropped.
    QTest::newRow("CP à rallonge") << "CP  Sap   Finance"
                                   << "CHEF DE PROJET SAP";
    QTest::newRow("trois mots coupés") << "Technicien support niveau 2"
                                       << "TECHNICIEN SUPPORT";
    // Feminine and plural endings are brought back to the masculine singular, but the accent stays
    // in the upper-case key, unlike in Replier, which treats accented and plain letters as equal.
    QTest::newRow("féminin et pluriel") << "Développeuses web"
                                        << "DÉVELOPPEUR WEB";
  }
  void normaliserFonction() {
    QFETCH(QString, titre);
    QFETCH(QString, cle);
    QCOMPARE(NormaliserFonction(titre), cle);
  }

  // The expected values are 1000 divided by the number of groups, remainder dropped: 1000 / 3
  // gives 333, and 1001 groups leave 0 each.
  void budget_data() {
    QTest::addColumn<int>("groupes");
    QTest::addColumn<int>("budget");
    QTest::newRow("5 groupes") << 5 << 200;
    QTest::newRow("3 groupes") << 3 << 333;
    QTest::newRow("1000 groupes") << 1000 << 1;
    QTest::newRow("1001 groupes") << 1001 << 0;
  }
  void budget() {
    QFETCH(int, groupes);
    QFETCH(int, budget);
    QCOMPARE(Budget(groupes), budget);
  }

  // The invalid QVariant stands for a Null from the base, and QVariant("") for an empty text.
  // Modes 0 and 1 turn Null into "N.C.", while mode 3 keeps its prefix with nothing after it,
  // trailing blank included.
  void libelles_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QString>("libelle");
    const QVariant nul;
    QTest::newRow("statut") << 1 << false << "Date" << QVariant("Entretien") << "Entretien";
    QTest::newRow("statut Null") << 1 << false << "Date" << nul << "N.C.";
    QTest::newRow("statut vide") << 1 << false << "Date" << QVariant("") << "N.C.";
    // A status that starts with a digit gets the legend in front, whereas "Entretien" stands
    // alone.
    QTest::newRow("statut chiffré")
        << 1 << false << "Date" << QVariant("2eme entretien") << "Date : 2eme entretien";
    QTest::newRow("secteur") << 2 << false << "Date" << QVariant("BTP") << "BTP";
    QTest::newRow("département") << 3 << false << "Date" << QVariant("75") << "Département 75";
    QTest::newRow("département sans CP") << 3 << false << "Date" << QVariant("") << "Département ";
    QTest::newRow("département CP Null") << 3 << false << "Date" << nul << "Département ";
    QTest::newRow("année") << 4 << false << "Date" << QVariant(2024) << "Intégration en 2024";
    // In mode 4 the filter flag changes the grain from year to day, and the value is then a
    // date-time text whose time part is not shown.
    QTest::newRow("jour filtré") << 4 << true << "Date" << QVariant("2026-03-14 00:00:00")
                                 << "Intégrés le 14/03/2026";
    // Zero is a real value here: it must print as "0", not fall into "N.C." as a Null does.
    QTest::newRow("NbEnfants 0") << 0 << false << "NbEnfants" << QVariant(0.0) << "NbEnfants : 0";
    QTest::newRow("NbEnfants 2") << 0 << false << "NbEnfants" << QVariant(2.0) << "NbEnfants : 2";
    QTest::newRow("NbEnfants Null") << 0 << false << "NbEnfants" << nul << "N.C.";
    // This label is the key from NormaliserFonction. "Comptable" below has an empty key, so its
    // label is the title as typed.
    QTest::newRow("Fonction normalisée")
        << 0 << false << "Fonction" << QVariant("chargeaffaire senior") << "CHARGE D'AFFAIRES";
    QTest::newRow("Fonction telle quelle")
        << 0 << false << "Fonction" << QVariant("Comptable") << "Comptable";
  }
  void libelles() {
    QFETCH(int, mode);
    QFETCH(bool, filtre);
    QFETCH(QString, legende);
    QFETCH(QVariant, valeur);
    QFETCH(QString, libelle);
    const Regroupement r(mode, filtre, legende);
    // The raw value passes through valeurComptes() before libelle(), so each row checks the two
    // steps together.
    QCOMPARE(r.libelle(r.valeurComptes(valeur)), libelle);
  }

  // Two labels are one group exactly when the base's GROUP BY makes them one.
  void replier_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("meme");
    QTest::newRow("casse") << "Brouillon"
                           << "BROUILLON" << true;
    QTest::newRow("accents") << "Télécoms"
                             << "TELECOMS" << true;
    QTest::newRow("blancs de fin") << "Vivier"
                                   << "vivier  " << true;
    QTest::newRow("ligature") << "Cœur"
                              << "coeur" << true;
    // Trailing blanks are ignored but a leading one counts, so trimming both ends would merge
    // labels that must stay apart.
    QTest::newRow("blanc de tête") << "Vivier"
                                   << " Vivier" << false;
    QTest::newRow("pluriel") << "Entretien"
                             << "Entretiens" << false;
  }
  void replier() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, meme);
    QCOMPARE(Replier(a) == Replier(b), meme);
    QCOMPARE(EstStatutSupprime(QStringLiteral("CV SUPPRIMES")), true);
  }

  // An empty expected root also means that the function must return false. The match is
  // case-sensitive, and something must follow the root: "Brouillon" alone is refused.
  void racineBrouillon_data() {
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("racine");
    QTest::newRow("réponse annonce") << "Brouillon - réponse annonce"
                                     << "Brouillon";
    QTest::newRow("spontanées") << "Brouillon - Cand. spontanées"
                                << "Brouillon";
    QTest::newRow("Brouillon seul") << "Brouillon"
                                    << "";
    QTest::newRow("Brouill et un mot") << "Brouill x"
                                       << "Brouill";
    QTest::newRow("minuscule") << "brouillon - x"
                               << "";
  }
  void racineBrouillon() {
    QFETCH(QString, statut);
    QFETCH(QString, racine);
    QString r;
    QCOMPARE(RacineBrouillon(statut, &r), !racine.isEmpty());
    // The output argument is compared only on success; its content after a refusal is left open.
    if (!racine.isEmpty()) QCOMPARE(r, racine);
  }

  void score_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("mots");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("image");
    // Positions in the normalised text padded with a blank.
    const QString t = QStringLiteral("%1ALPHA%2BRAVO")
                          .arg(QString(38, u'X') + u' ', u' ' + QString(43, u'Y') + u' ');
    QTest::newRow("deux mots tôt") << t << "ALPHA BRAVO" << 40 + 90 << int(ImageScore2);
    // A lower score is better: 400 still earns ImageScore1, while 501 in the next row falls back
    // to the image passed as default.
    QTest::newRow("un mot deux fois, un absent") << "ALPHA OMEGA ALPHA"
                                                 << "ALPHA BRAVO" << 400 << int(ImageScore1);
    QTest::newRow("un mot une fois, un absent") << "ALPHA OMEGA"
                                                << "ALPHA BRAVO" << 501 << int(ImageCandidat);
    QTest::newRow("double blanc ignoré") << "ALPHA"
                                         << "ALPHA " << 1 << int(ImageScore2);
  }
  void score() {
    QFETCH(QString, texte);
    QFETCH(QString, mots);
    QFETCH(int, score);
    QFETCH(int, image);
    // split() keeps empty parts, so "ALPHA " yields "ALPHA" and an empty word. The expected score
    // of 1 shows that the empty word is not counted as absent.
    const int s = ScoreCV(texte, mots.split(u' '));
    QCOMPARE(s, score);
    QCOMPARE(ImageScore(s, ImageCandidat), image);
  }

  void marques() {
    const QDate t(2026, 3, 16);
    // 1 January to 16 March 2026 is 74 days, still young enough for the default colour. The
    // samples below show the value rising with age, the exact thresholds lying between them.
    QCOMPARE(CouleurObsolescence(QDate(2026, 1, 1), t), CouleurDefaut);
    QCOMPARE(CouleurObsolescence(t.addDays(-100), t), qint64(0x404040));
    QCOMPARE(CouleurObsolescence(t.addDays(-400), t), qint64(0x808080));
    QCOMPARE(CouleurObsolescence(t.addDays(-800), t), qint64(0xA0A0A0));
    QCOMPARE(CouleurObsolescence(t.addDays(-1600), t), qint64(0xE0E0E0));
    // A missing or zero date gives no colour and no bold.
    QCOMPARE(CouleurObsolescence(QVariant(), t), CouleurDefaut);
    QCOMPARE(CouleurObsolescence(QDate(1899, 12, 30), t), CouleurDefaut);
    // Two days old is still new, three is not.
    QVERIFY(EstNouveau(t.addDays(-2), t));
    QVERIFY(!EstNouveau(t.addDays(-3), t));
    QVERIFY(!EstNouveau(QVariant(), t));
    // Dates may also come as text: 15 March is eleven days old on 26 March, but one day old on the
    // 16th.
    QVERIFY(!EstNouveau(QStringLiteral("2026-03-15 00:00:00"), t.addDays(10)));
    QVERIFY(EstNouveau(QStringLiteral("2026-03-15 00:00:00"), t));

    // The number is in both lists, and the first list wins.
    QCOMPARE(ImageAffectation(12, QStringLiteral(" 12 "), QStringLiteral(" 12 ")),
             int(ImageAffecte));
    QCOMPARE(ImageAffectation(12, QStringLiteral(" 7 "), QStringLiteral(" 5 12 ")),
             int(ImagePreselectionne));
    // "112" contains "12", so a plain substring search would wrongly match.
    QCOMPARE(ImageAffectation(12, QStringLiteral(" 112 "), QString()), int(ImageCandidat));
    // Read once for a whole list: only a number written between two blanks counts.
    const ImagesAffectation images(QStringLiteral("12 40  7 012 -5 99"), QStringLiteral(" 12 40 "));
    QCOMPARE(images.image(12), int(ImagePreselectionne));  // not between blanks in the first
    QCOMPARE(images.image(40), int(ImageAffecte));
    QCOMPARE(images.image(7), int(ImageAffecte));
    QCOMPARE(images.image(99), int(ImageCandidat));
    QCOMPARE(images.image(-5), int(ImageAffecte));
    QCOMPARE(ImageAffectation(12, QStringLiteral(" 012 "), QString()), int(ImageCandidat));
    QCOMPARE(ImageAffectation(7, QStringLiteral(" 40  7 "), QString()), int(ImageAffecte));

    QCOMPARE(MisesAJour::CouleurDetail(QStringLiteral("Mise à jour disponible, CV reçu")),
             qint64(0xE63E8D));
    // Both this text and the previous one begin with "Mise à jour disponible, CV", so that
    // beginning alone cannot decide the colour.
    QCOMPARE(MisesAJour::CouleurDetail(
                 QStringLiteral("Mise à jour disponible, CV. Mise à jour candidat")),
             qint64(0xDC3422));
    QCOMPARE(MisesAJour::CouleurDetail(QStringLiteral("MAJ CV vérifié par Paul")),
             qint64(0x0CAB21));
    QCOMPARE(MisesAJour::CouleurDetail(QStringLiteral("Appel")), CouleurDefaut);
  }

  void champsEchappes_data() {
    QTest::addColumn<QString>("champ");
    QTest::newRow("virgule") << "Dupont, Jean - Cial";
    QTest::newRow("saut de ligne") << "ligne 1\r\nligne 2";
    QTest::newRow("barre") << "C:\\dossier\\,x";
    QTest::newRow("simple") << "Brouillon";
  }
  void champsEchappes() {
    QFETCH(QString, champ);
    // Writing the field twice also checks that its escaped end does not swallow the separator. No
    // raw line feed may remain, since the cache holds one node per line.
    const QString ligne = EchapperChamp(champ) + u',' + EchapperChamp(champ);
    QVERIFY(!ligne.contains(u'\n'));
    QCOMPARE(ChampsLigne(ligne), (QStringList{champ, champ}));
  }

  void lignesCache() {
    // A plain line of an older file, a missing field and a line cut by the end of the file.
    const QString texte = QStringLiteral(
        ",2,Brouillon,Brouillon,6,14514005,0\r\n"
        "Brouillon,0,s12,DUPONT Jean - Cial,2,0,1\r\n"
        "Brouillon,0,s13,C:\\x\r\n"
        "\r\n"
        "Brouillon,0,s14,coupé");
    const QList<LigneCache> l = LignesCache(texte);
    QCOMPARE(l.size(), 3);
    QCOMPARE(l.at(0).enfants, 2);
    QCOMPARE(l.at(0).couleur, qint64(14514005));
    QCOMPARE(l.at(1).texte, QStringLiteral("DUPONT Jean - Cial"));
    QVERIFY(l.at(1).gras);
    // A backslash before an ordinary letter is kept as it is, so unescaped paths from older files
    // survive.
    QCOMPARE(l.at(2).texte, QStringLiteral("C:\\x"));
    QCOMPARE(l.at(2).image, 0);
  }

  void texteCache() {
    Arbre a;
    Noeud *g = a.ajouter(nullptr, QStringLiteral("Vente, achat"), QStringLiteral("Vente, achat"),
                         ImageGroupe);
    g->couleur = CouleurGroupe;
    Noeud *c =
        a.ajouter(g, QStringLiteral("s5"), QStringLiteral("DUPONT Jean - Cial"), ImageCandidat);
    c->gras = true;
    const QString t = TexteCache(a);
    // Commas are escaped in the parent field as well as in the key and text, or the child would no
    // longer name its parent. The image and colour constants are written as plain numbers, so
    // changing 6, 2 or 14514005 breaks this expectation and the reading of caches already saved.
    QCOMPARE(t, QStringLiteral(",1,Vente\\, achat,Vente\\, achat,6,14514005,0\r\n"
                               "Vente\\, achat,0,s5,DUPONT Jean - Cial,2,0,1\r\n"));
    const QList<LigneCache> l = LignesCache(t + QStringLiteral("\r\n"));
    QCOMPARE(l.size(), 2);
    QCOMPARE(l.at(1).parent, QStringLiteral("Vente, achat"));
  }

  void indexDesNoeuds() {
    // Index = order of addition; removing a node moves the later ones down.
    Arbre a;
    Noeud *g1 = a.ajouter(nullptr, QStringLiteral("A"), QStringLiteral("A"));
    Noeud *g2 = a.ajouter(nullptr, QStringLiteral("B"), QStringLiteral("B"));
    a.ajouter(g1, QStringLiteral("s1"), QStringLiteral("un"));
    a.ajouter(g2, QStringLiteral("s2"), QStringLiteral("deux"));
    a.ajouter(g1, QStringLiteral("s3"), QStringLiteral("trois"));
    // A key already present and an unknown parent both give a null result. Neither uses up an
    // index: the count stays at 5 and s3 remains the fifth node.
    QVERIFY(!a.ajouter(g1, QStringLiteral("s3"), QStringLiteral("double")));
    QVERIFY(!a.ajouter(QStringLiteral("Z"), QStringLiteral("s9"), QStringLiteral("sans parent")));
    QCOMPARE(a.nombre(), 5);
    QCOMPARE(a.parIndex(5)->cle, QStringLiteral("s3"));
    // Removing A takes its children s1 and s3 with it. B moves from index 2 to 1 and s2 from 4 to
    // 2.
    QVERIFY(a.retirer(QStringLiteral("A")));
    QCOMPARE(a.nombre(), 2);
    QCOMPARE(a.parIndex(1)->cle, QStringLiteral("B"));
    QCOMPARE(a.parIndex(2)->cle, QStringLiteral("s2"));
    QCOMPARE(a.parIndex(2)->index, 2);
    QCOMPARE(a.racines().size(), 1);
    // The rank among the roots starts at 0 and closes up after a removal, whereas the index starts
    // at 1.
    QCOMPARE(a.racines().at(0)->rang, 0);
    QVERIFY(!a.noeud(QStringLiteral("s1")));
  }
};

// Runs the tests under a QCoreApplication, so nothing here may need a GUI. The .moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstReglesArbreCV)
#include "tst_reglesarbrecv.moc"

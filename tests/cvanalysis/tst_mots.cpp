// Word normaliser, referential terms from the fixed lists, diplomas and job titles.
#include <QtTest>

#include "common/chaines.h"
#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "support/environnement.h"

using namespace ModTamsrow;

// Checks the path from raw CV text to terms: the lists loaded from file, the normaliser that folds
// endings and applies the synonyms, the search for fixed terms, the diploma extractor and the
// shortening of job titles. Most cases are rows of a _data slot, compared one by one in the slot
// of the same name. The normaliser keeps its last text and result between calls, so every case
// starts from an unrelated text. The expected values depend on the content and order of the
// delivered lists, and a change to a list can therefore break rows far from it.
class TstMots : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }
  // The normaliser remembers its last text: start each case from an unrelated one.
  void init() { NormaliserTexte(QStringLiteral("texte sans rapport"), false); }

  void listesLivrees() {
    using namespace ModTamsrow::Interne;
    const ListesCV &l = listes();
    // Comes first, as do the size checks below: a failed check leaves the slot, so at() is not
    // reached on an empty list.
    QVERIFY(l.chargee);
    QCOMPARE(l.synonymes.size(), 301);
    int motsVides = 0;
    // An empty replacement means the term is simply dropped from the text. That holds for 217 of
    // the 301 entries; the other 84 put something in its place.
    for (const auto &[terme, remplacement] : l.synonymes)
      if (remplacement.isEmpty()) ++motsVides;
    QCOMPARE(motsVides, 217);
    // Entries are applied in list order, and blank runs are shortened once just before this one.
    // Inserting an entry above it shifts that point and can change results.
    QCOMPARE(l.synonymes.at(35), (Paire(QStringLiteral("ET"), QString())));
    // A term is sought with one blank added on each side, so this entry turns four blanks into
    // three, not two into one.
    QCOMPARE(l.synonymes.at(205), (Paire(QStringLiteral("  "), QStringLiteral(" "))));
    // The term is stored in its folded form: DONNEES loses its S, then its double E, and reaches
    // the list as DONNE.
    QCOMPARE(l.synonymes.at(250), (Paire(QStringLiteral("BASE DONNE"), QStringLiteral("BDD"))));
    QCOMPARE(l.langues.size(), 26);
    QCOMPARE(l.niveauxLangue.size(), 9);
    QCOMPARE(l.motsDiplome.size(), 44);
    // The blanks at the end of two terms are part of them; a trimmed list fails here.
    QCOMPARE(l.diplomesSecours, (QStringList{"MAITRISE", "ENGINEER ", "BAC ", "BREVET D"}));
    QCOMPARE(l.abreviations.size(), 63);
    // The blank in this term matters to abregerLongueur(), where the row eats the padding at the
    // end of a title.
    QCOMPARE(l.abreviations.at(45), (Paire(QStringLiteral("EMPLOYE "), QString())));
    QCOMPARE(l.developpements.size(), 13);
    // 49 headings and words of French, English and Spanish CVs, then 19 of Italian, German and
    // Dutch ones.
    QCOMPARE(l.motsCV.size(), 68);
    // The repeated word counts twice, so the 68 above is a number of entries, not of distinct
    // words.
    QCOMPARE(l.motsCV.count(QStringLiteral("BORN")), 2);
    QCOMPARE(l.lettre.size(), 27);
  }

  void listesIllisibles() {
    using namespace ModTamsrow::Interne;
    // A local object, so the failed loads leave the shared lists of the other cases alone.
    ListesCV l;
    QVERIFY(!chargerListes(m_env->racine() + QStringLiteral("/absent.json"), l));
    const QString casse = m_env->racine() + QStringLiteral("/casse.json");
    QFile f(casse);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The text stops inside an array, so it is not valid JSON.
    f.write("{ \"synonymes\": [");
    // Closing writes the buffered text to disk before the loader opens the file.
    f.close();
    QVERIFY(!chargerListes(casse, l));
    // The same object went through both failed loads and must still be unloaded and empty, with no
    // half-read list in it.
    QVERIFY(!l.chargee);
    QVERIFY(l.synonymes.isEmpty());
  }

  void normaliser_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // The lone dash is dropped as a word and the slash becomes a blank. That leaves three blanks
    // in a row, which the two shortening passes bring down to one.
    QTest::newRow("dash, slash, languages") << "C# / C++ - senior"
                                            << "CSHARP CPLUS SENIOR";
    // A term matches only between two blanks. With none before CHEF the whole title is not found,
    // and only DE, which has both, is dropped.
    QTest::newRow("term needs outer spaces") << "Chef de projet"
                                             << "CHEF PROJET";
    QTest::newRow("term with outer spaces") << " Chef de projet "
                                            << "CP";
    QTest::newRow("la poste padded") << " la poste "
                                     << "LAPOSTE";
    // Neither word has a blank on both sides, so even LA stays.
    QTest::newRow("la poste bare") << "LA POSTE"
                                   << "LA POSTE";
    QTest::newRow("feminine plural") << " DIRECTRICE COMMERCIALE "
                                     << "DIRECTEUR COMMERCIAL";
    // Endings fold in a fixed order, the plural first: VENDEUSES gives VENDEUSE, then VENDEUR. The
    // other way round, EUSE would not yet stand at the end of the word.
    QTest::newRow("euse") << "vendeuses "
                          << "VENDEUR";
    // The first word has no blank before it, so it can be folded but not replaced.
    QTest::newRow("first word not a term") << "Responsables des ressources humaines "
                                           << "RESPONSABLE RH";
    QTest::newRow("accents kept") << " Ingénieurs études et développement "
                                  << "INGÉNIEUR ÉTUDE DÉVELOPPEMENT";
    // Dropped words leave their outer blanks behind. Each pass replaces pairs without looking
    // again, so a run of three or four blanks ends as two.
    QTest::newRow("single closing pass") << "les ventes et la et et la gestion "
                                         << "LE VENTE  GESTION";
    // Folding gives BASE DE DONNE. Stop words are dropped before entry 250 gets its turn, so BASE
    // DONNE is no longer there to become BDD.
    QTest::newRow("earlier stop word breaks a term") << " BASE DE DONNEES "
                                                     << "BASE";
    // An ending is recognised by the blank after it, and the last word of an untrimmed text
    // without one stays as it is.
    QTest::newRow("last word never folds") << "ingénieures"
                                           << "INGÉNIEURES";
    QTest::newRow("chained endings") << "nouvelles belles "
                                     << "NOUVEL BEL";
  }
  void normaliser() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(NormaliserTexte(texte, false), attendu);
  }

  void normaliserSansSynonymes() {
    // DE survives because the synonym list is what drops it; without the list, only endings, signs
    // and blanks are treated.
    QCOMPARE(NormaliserTexte(QStringLiteral(" Chef de projet "), true),
             QStringLiteral("CHEF DE PROJET"));
    // The remembered result of one mode never answers the other.
    QCOMPARE(NormaliserTexte(QStringLiteral(" Chef de projet "), false), QStringLiteral("CP"));
    // Going back to the first mode checks the switch in both directions.
    QCOMPARE(NormaliserTexte(QStringLiteral(" Chef de projet "), true),
             QStringLiteral("CHEF DE PROJET"));
  }

  void cacheIgnoreCasseEtBords() {
    // The trailing blank lets the ending fold, and this result is the one remembered for the calls
    // below.
    QCOMPARE(NormaliserTexte(QStringLiteral("Vendeuses "), false), QStringLiteral("VENDEUR"));
    // Blank texts give "" without touching the remembered text.
    QCOMPARE(NormaliserTexte(QString(), false), QString());
    QCOMPARE(NormaliserTexte(QStringLiteral("    "), false), QString());
    // Worked out afresh, this text would stay VENDEUSES for want of a trailing blank. VENDEUR
    // therefore proves that the remembered result was used, and that the blank texts did not
    // replace it.
    QCOMPARE(NormaliserTexte(QStringLiteral("VENDEUSES"), false), QStringLiteral("VENDEUR"));
    // Pushes the remembered text out, so the next call has to compute its result.
    init();
    QCOMPARE(NormaliserTexte(QStringLiteral("VENDEUSES"), false), QStringLiteral("VENDEUSES"));
  }

  void termesFixes_data() {
    QTest::addColumn<QString>("famille");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    const QString t = QStringLiteral("ANGLAIS COURANT ESPAGNOL SCOLAIRE");
    QTest::newRow("languages") << "Langues" << t << "Anglais,Espagnol";
    // The result follows the order of the list, not of the text, where COURANT comes first.
    QTest::newRow("levels in list order") << "Niveau langue" << t << "scolaire,courant";
    // Terms are found inside longer words: FRANCAIS in FRANCAISE, GREC in GRECQUE.
    QTest::newRow("substrings") << "Langues"
                                << "FRANCAISE GRECQUE"
                                << "Francais,Grec";
    QTest::newRow("both spellings") << "Langues"
                                    << "ENGLISH ET ANGLAIS"
                                    << "Anglais,English";
    // The search does not change case itself; the text has to arrive in capitals.
    QTest::newRow("case-sensitive") << "Langues"
                                    << "anglais"
                                    << "";
    QTest::newRow("none") << "Niveau langue"
                          << "RIEN"
                          << "";
  }
  void termesFixes() {
    QFETCH(QString, famille);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(ExtraireTermesReferentiel(famille, QString(), texte), attendu);
  }

  void diplome_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // Passing a level to the extractor also changes the form of its text: no blank in front, one
    // at the end.
    QTest::addColumn<QString>("attenduAssistant");
    QTest::newRow("master cut at EN") << "Formation : 2003 Master en finance (mention bien)"
                                      << " MASTER"
                                      << "MASTER ";
    // The keyword is not found at the very start of the text. The second form then consists of its
    // closing blank alone.
    QTest::newRow("keyword at start") << "BTS informatique"
                                      << ""
                                      << " ";
    QTest::newRow("D E S S kept") << "Diplômes : D.E.S.S. marketing"
                                  << " D E S S MARKETING"
                                  << "D E S S MARKETING ";
    // The plain form loses its leading blank, the D and the blank after it; the form with a level
    // keeps the D.
    QTest::newRow("D U T loses three") << "Diplômes : D.U.T. informatique"
                                       << "U T INFORMATIQUE"
                                       << "D U T INFORMATIQUE ";
    // MASTER wins although BTS and DUT stand before it in the text.
    QTest::newRow("list order beats text order") << "Obtenu un BTS puis un DUT et un Master en 2005"
                                                 << " MASTER"
                                                 << "MASTER ";
    // MAITRISE is one of the fallback words, which count here only with a number before them; the
    // next row has none and finds nothing.
    QTest::newRow("maitrise after a year") << "1998 MAITRISE de droit"
                                           << "MAITRISE DE DROIT"
                                           << "MAITRISE DE DROIT ";
    QTest::newRow("maitrise without number") << "une MAITRISE de droit"
                                             << ""
                                             << " ";
    QTest::newRow("mention") << "Une Licence de lettres MENTION bien"
                             << " LICENCE DE LETTRES "
                             << "LICENCE DE LETTRES ";
    // DE ends the diploma only beyond its 12th character. In LICENCE DE LETTRES above it comes
    // sooner and is kept.
    QTest::newRow("de after 12th character") << "Un Diplome superieur de commerce"
                                             << " DIPLOME SUPERIEUR"
                                             << "DIPLOME SUPERIEUR ";
  }
  void diplome() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QFETCH(QString, attenduAssistant);
    QCOMPARE(ExtraireDiplome(texte), attendu);
    // The level is read as well as written, so it needs a starting value; "0" means none known
    // yet.
    QString niveau = QStringLiteral("0");
    QCOMPARE(ExtraireDiplome(texte, &niveau), attenduAssistant);
  }

  void diplomeAnnee() {
    // The diploma stands past the 100th character; the last plausible year before it wins.
    const QString avant = QStringLiteral(
        "Parcours : emploi au service client de la societe "
        "ABC depuis JUIN 2004 et encore bien d autres choses "
        "en 2031 puis 1959 ");
    const QString texte = avant + QStringLiteral("obtention d'un MASTER finance");
    const QString plie = TraitementChaines::NormaliserChaine(texte);
    // Guards the sample itself: the year is sought only past the 100th character. The + 1 turns
    // the index into a position counted from one.
    QVERIFY(plie.indexOf(QStringLiteral(" MASTER")) + 1 > 100);
    // 1959 and 2031 stand nearer to the diploma but are passed over, so the search goes on back to
    // 2004. The year follows on a line of its own.
    QCOMPARE(ExtraireDiplome(texte), QStringLiteral(" MASTER FINANCE\r\nAnnée 2004"));
    // Near the start: no year.
    QCOMPARE(ExtraireDiplome(QStringLiteral("2004 MASTER finance")),
             QStringLiteral(" MASTER FINANCE"));
  }

  void niveauBac_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("apres");
    QTest::newRow("engineering") << "Titulaire du Diplôme d'ingénieur Supélec"
                                 << "0"
                                 << "5";
    // A third cycle raises the level even when one is already set, unlike the university rows
    // below.
    QTest::newRow("third cycle") << "Etudes de 3ème cycle en gestion"
                                 << "2"
                                 << "5";
    QTest::newRow("university only while 0") << "Licence Université Lyon 2"
                                             << "0"
                                             << "4";
    QTest::newRow("empty box reads 0") << "Licence Université Lyon 2"
                                       << ""
                                       << "4";
    QTest::newRow("kept when set") << "Licence Université Lyon 2"
                                   << "3"
                                   << "3";
    QTest::newRow("school") << "Une Ecole supérieure de commerce"
                            << "0"
                            << "5";
  }
  void niveauBac() {
    QFETCH(QString, texte);
    QFETCH(QString, avant);
    QFETCH(QString, apres);
    QString niveau = avant;
    // The returned text is ignored; only the level, changed in place, is compared.
    ExtraireDiplome(texte, &niveau);
    QCOMPARE(niveau, apres);
  }

  void abreger_data() {
    QTest::addColumn<QString>("texte");
    // Mode 0 shortens the title, 1 writes abbreviations out, 2 does neither and only settles the
    // capitals.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("cp") << "Chef de projet" << 0 << "CP";
    QTest::newRow("cp info") << "Chef de projet informatique" << 0 << "CP Info";
    // The expected text goes through NomPropre() so that the row checks the expansion and not the
    // rules for capitals.
    QTest::newRow("expand cp") << "CP" << 1
                               << TraitementChaines::NomPropre(QStringLiteral("CHEF DE PROJET"));
    // The replacement brings its own blank next to the one already in the title, and both stay.
    QTest::newRow("conducteur: two spaces")
        << "Conducteur travaux" << 0 << TraitementChaines::NomPropre(QStringLiteral("CDTEUR  TRV"));
    QTest::newRow("apostrophe rows never match") << "Ingénieur d'étude" << 0 << "ING.";
    QTest::newRow("neither") << "chef de projet" << 2
                             << TraitementChaines::NomPropre(QStringLiteral("CHEF DE PROJET"));
    QTest::newRow("short stays upper") << "dba" << 2 << "DBA";
    // Written back as the user wrote it: acronyms, accents and his own capitals kept.
    QTest::newRow("sigle") << "Responsable RH" << 0 << "Resp. RH";
    QTest::newRow("sigle en entier") << "Responsable RH" << 2 << "Responsable RH";
    QTest::newRow("H/F") << "Comptable H/F" << 0 << "Comptable H/F";
    QTest::newRow("accents") << "Pâtissière" << 0 << "Pâtissière";
    QTest::newRow("accents en capitales") << "PÂTISSIÈRE" << 0 << "Pâtissière";
    QTest::newRow("capitales de l'auteur")
        << "Consultant SharePoint" << 2 << "Consultant SharePoint";
    // Nothing shortened: the title as typed, signs and small letters kept.
    QTest::newRow("R&D") << "Ingénieur R&D produit" << 2 << "Ingénieur R&D produit";
    QTest::newRow("confirmé(e)") << "Comptable confirmé(e)" << 0 << "Comptable confirmé(e)";
    QTest::newRow("confirmé(e) en entier")
        << "Comptable confirmé(e)" << 2 << "Comptable confirmé(e)";
    // Once part of the title is replaced, the rest gets new capitals: "confirmé(e)" gains its C,
    // whereas it stays small in the untouched title above.
    QTest::newRow("raccourci recasé") << "Chef de projet confirmé(e)" << 0 << "CP Confirmé(e)";
    // Cut at its length: the typed words up to the cut, the inclusive ending kept.
    QTest::newRow("coupé: chargé(e)") << "Chargé(e) de recrutement confirm(e) pour le pôle cadres"
                                      << 0 << "Chargé(e) de recrutement";
    QTest::newRow("coupé: conseiller(ère)")
        << "Conseiller(ère) en insertion professionnelle des jeunes" << 0
        << "Conseiller(ère) en insertion";
    // A title typed in capitals: its small words are words, not acronyms.
    QTest::newRow("capitales: de")
        << "TECHNICIEN DE MAINTENANCE INDUSTRIELLE" << 0 << "Tech de Maint Industrielle";
    QTest::newRow("capitales: et")
        << "DIRECTEUR ADMINISTRATIF ET FINANCIER" << 2 << "Directeur Administratif et Financier";
    // In a title all in capitals RH stays an acronym, while DE of the same length becomes a small
    // word.
    QTest::newRow("capitales: sigle gardé")
        << "CHARGE DE RECRUTEMENT RH" << 2 << "Charge de Recrutement RH";
  }
  void abreger() {
    QFETCH(QString, texte);
    QFETCH(int, mode);
    QFETCH(QString, attendu);
    QCOMPARE(AbregerFonction(texte, mode), attendu);
  }

  void abregerLongueur() {
    // 23 characters + the two padding spaces = 25: not cut.
    const QString court = QStringLiteral("ZZZZZZZZZZ YYYYYYYYYYYY");
    // Comparing with the whole text shows that 25 characters, padding included, are still within
    // the limit.
    QCOMPARE(AbregerFonction(court, 0), TraitementChaines::NomPropre(court));
    // 40 characters: cut after the first space from the 20th character on.
    const QString longue = QStringLiteral("AAAAAAAAAAAAAAAA BBBBBBBBBB CCCCCCCCCCCC");
    // The blank after the A run comes before the 20th character and is ignored, so the cut falls
    // at the next one, after the B run.
    QCOMPARE(AbregerFonction(longue, 0),
             TraitementChaines::NomPropre(QStringLiteral("AAAAAAAAAAAAAAAA BBBBBBBBBB")));
    // No space from the 20th character on: 19 characters remain.
    // (the padding space at the end is eaten by the "EMPLOYE " row)
    const QString bloc = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEMPLOYE");
    // One of the 19 characters is the padding blank in front, which leaves the 18 letters A to R.
    QCOMPARE(AbregerFonction(bloc, 0),
             TraitementChaines::NomPropre(QStringLiteral("ABCDEFGHIJKLMNOPQR")));
  }
};

QTEST_GUILESS_MAIN(TstMots)
#include "tst_mots.moc"

// Place labels of postal codes, country codes, education levels and the sectors of a text.
#include <QtTest>

#include "cvanalysis/fonctionnelcv.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using Support::BaseDeTest;
using Support::Moteur;

// Checks four text routines of Fonctionnel by running fixed inputs through them and comparing the
// exact output. LibelleCP, CodePays and DetecterNiveau are table-driven: QtTest calls the slot
// ending in _data first, then runs its partner once per row, which fetches the columns by name.
// DetecterSecteur instead needs reference rows, so its test fills a database for each engine
// before asking for a result. The slots share only the environment, built before the first test
// and released after the last.
class TstLibelles : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // QTEST_MAIN creates the application object before this slot runs, so the environment is built
  // with an application already in place.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void libelleCP_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("paris with blank") << "75 001"
                                      << ""
                                      << "ILE-DE-FRANCE (75001)";
    // A bare department is padded to five characters, so "75" becomes 75000 in the label, whereas
    // the blank in the previous row is simply removed.
    QTest::newRow("department only") << "75"
                                     << "FR"
                                     << "ILE-DE-FRANCE (75000)";
    // An empty country is handled like FR here, and the letter in the Corsican code must survive
    // into the label.
    QTest::newRow("corsica") << "2A004"
                             << ""
                             << "CORSE (2A004)";
    QTest::newRow("overseas") << "97400"
                              << ""
                              << "DOM-TOM (97400)";
    QTest::newRow("accented region") << "31000"
                                     << "FR"
                                     << "MIDI-PYRÉNÉES (31000)";
    // Four characters are neither a department nor a full code, so the answer is empty rather than
    // a padded guess.
    QTest::newRow("four digits") << "7500"
                                 << "FR"
                                 << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // The length is right but no region owns department 00, so a well-formed code can still give
    // an empty label.
    QTest::newRow("no region 00") << "00100"
                                  << ""
                                  << "";
    // For a foreign country the label is built from the country alone: the postal code 1000 does
    // not appear in it.
    QTest::newRow("belgium") << "1000"
                             << "BE"
                             << "BE (BELGIQUE)";
    // Names in French, as the rest of the card.
    QTest::newRow("great britain") << ""
                                   << "GB"
                                   << "GB (ROYAUME-UNI)";
    QTest::newRow("germany") << "10115"
                             << "DE"
                             << "DE (ALLEMAGNE)";
    QTest::newRow("old code") << ""
                              << "UK"
                              << "UK (ROYAUME-UNI)";
    QTest::newRow("zimbabwe last item") << ""
                                        << "ZW"
                                        << "ZW (ZIMBABWE)";
    QTest::newRow("burkina") << "x"
                             << "BF"
                             << "BF (BURKINA FASO)";
    // The country code is compared with its case kept. "fr" is not taken as FR, so even the valid
    // code 75001 yields nothing.
    QTest::newRow("lower-case code") << "75001"
                                     << "fr"
                                     << "";
    QTest::newRow("unknown code") << "75001"
                                  << "AI"
                                  << "";
    // Anguilla is found under "Av", in that exact spelling, while the row above shows that "AI"
    // finds nothing. Changing the case of list entries or of the input would break this row.
    QTest::newRow("lower-case letter in list") << ""
                                               << "Av"
                                               << "Av (ANGUILLA)";
  }
  void libelleCP() {
    QFETCH(QString, cp);
    QFETCH(QString, pays);
    QFETCH(QString, attendu);
    QCOMPARE(Fonctionnel::LibelleCP(cp, pays), attendu);
  }

  void listes() {
    // The sizes are pinned, so adding or removing a list entry means updating these numbers as
    // well.
    QCOMPARE(Fonctionnel::Listes::Regions().size(), 26);
    QCOMPARE(Fonctionnel::Listes::LibPays().size(), 245);
    // Each region entry must exceed 30 characters; a failure prints the offending entry.
    for (const QString &r : Fonctionnel::Listes::Regions()) QVERIFY2(r.size() > 30, qPrintable(r));
  }

  void codePays_data() {
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("france") << "France"
                            << "FR";
    QTest::newRow("FRANCE") << "FRANCE"
                            << "FR";
    QTest::newRow("france lower") << "france"
                                  << "FR";
    QTest::newRow("allemagne") << "Allemagne"
                               << "DE";
    QTest::newRow("germany") << "Germany"
                             << "DE";
    QTest::newRow("suisse") << "Suisse"
                            << "CH";
    QTest::newRow("royaume-uni") << "Royaume-Uni"
                                 << "GB";
    QTest::newRow("angleterre") << "Angleterre"
                                << "GB";
    QTest::newRow("irlande du nord") << "Irlande du Nord"
                                     << "GB";
    QTest::newRow("uk") << "UK"
                        << "GB";
    QTest::newRow("usa") << "USA"
                         << "US";
    QTest::newRow("eau") << "EAU"
                         << "AE";
    QTest::newRow("uae") << "UAE"
                         << "AE";
    QTest::newRow("vatican") << "Vatican"
                             << "VA";
    // The whole name has to match: "Congo" gives CG, and the longer name two rows down gives CD
    // instead of stopping at its first word.
    QTest::newRow("congo") << "Congo"
                           << "CG";
    QTest::newRow("congo rdc") << "Congo, République démocratique du"
                               << "CD";
    QTest::newRow("accent kept") << "arménie"
                                 << "AM";
    // Case is ignored but accents are not: "arménie" gives AM, while "Armenie" matches nothing and
    // comes back unchanged. That pass-through is the rule for unknown names, so a caller can't
    // assume the result is a two-letter code.
    QTest::newRow("accent needed") << "Armenie"
                                   << "Armenie";
    QTest::newRow("etats-unis short") << "Etats-Unis"
                                      << "Etats-Unis";
    QTest::newRow("code FR") << "FR"
                             << "FR";
    // Coming back in lower case shows that a code typed as "fr" is passed through, not normalised
    // to FR.
    QTest::newRow("code fr") << "fr"
                             << "fr";
    QTest::newRow("trailing space") << "France "
                                    << "France ";
    QTest::newRow("korea plain space") << "Korea (North)"
                                       << "Korea (North)";
    // The name matches only with the no-break space U+00A0 between its words; the plain space of
    // the previous row leaves the input untouched.
    QTest::newRow("korea no-break space") << "Korea\u00A0(North)"
                                          << "KP";
    QTest::newRow("falklands absent") << "Falkland Islands"
                                      << "Falkland Islands";
    QTest::newRow("aland") << "ÅLAND, ILES"
                           << "AX";
    QTest::newRow("empty") << ""
                           << "";
  }
  void codePays() {
    QFETCH(QString, pays);
    QFETCH(QString, attendu);
    QCOMPARE(Fonctionnel::CodePays(pays), attendu);
  }

  void niveau_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("attendu");
    QTest::newRow("bts then licence") << "BTS puis Licence" << 3;
    // The highest level wins, not the last rule that matched.
    QTest::newRow("licence and bac+2") << "Licence, BAC + 2" << 3;
    QTest::newRow("bac + 5") << "Bac + 5 en finance" << 5;
    QTest::newRow("master 1 and 2") << "Master 1 et Master 2" << 5;
    QTest::newRow("niveau III") << "NIVEAU III" << 3;
    // The number after NIVEAU is not the result: NIVEAU 2 and NIVEAU III both give 3.
    QTest::newRow("niveau 2") << "NIVEAU 2" << 3;
    // Here the word means mastery of a language, so it must not count as a degree, and 0 stands
    // for no level found.
    QTest::newRow("maitrise of english") << "maîtrise de l'anglais" << 0;
    QTest::newRow("year before maitrise") << "1998 : Maîtrise de gestion" << 4;
    QTest::newRow("maitrise at university") << "Licence puis maîtrise à l'université" << 4;
    // As the first word, "Maîtrise" is not counted as level 4; the 3 comes from the fallback on
    // "Université".
    QTest::newRow("maitrise first word") << "Maîtrise, Université de Lille" << 3;
    QTest::newRow("ecole") << "Ecole hôtelière" << 3;
    QTest::newRow("ingenieur fallback") << "Ingénieur" << 5;
    QTest::newRow("universite fallback") << "Université" << 3;
    // The fallbacks are ordered, not ranked: "Ecole" answers 3 before "ingénieurs" could give 5,
    // unlike the main rules, where the highest level wins.
    QTest::newRow("ecole before ingenieur") << "Ecole d'ingénieurs" << 3;
    QTest::newRow("dotted bac") << "B.T.S. puis D.U.T." << 2;
    QTest::newRow("nothing") << "Permis B" << 0;
    QTest::newRow("empty") << "" << 0;
  }
  void niveau() {
    QFETCH(QString, texte);
    QFETCH(int, attendu);
    QCOMPARE(Fonctionnel::DetecterNiveau(texte), attendu);
  }

  void secteur_data() { Support::moteurs_data(); }
  void secteur() {
    QFETCH(Moteur, moteur);
    // Neither the inserts nor DetecterSecteur are handed a connection, so this object has to be
    // opened first and stay alive until the slot ends.
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    auto secteur = [](const QString &terme, const QString &syn,
                      const QString &famille = QStringLiteral("Secteur"),
                      const QString &activite = QStringLiteral("INFORMATIONS COMMUNES")) {
      QVERIFY(Sql::inserer(QStringLiteral("Referentiel"), {{QStringLiteral("Famille"), famille},
                                                           {QStringLiteral("Terme"), terme},
                                                           {QStringLiteral("Activite"), activite},
                                                           {QStringLiteral("synonymes"), syn}}) >=
              0);
    };
    // Terms in alphabetical order, so that both engines read the rows alike.
    secteur(QStringLiteral("Agriculture"), QStringLiteral("tracteur semis recolte"));
    secteur(QStringLiteral("Banque"), QStringLiteral("banque credit guichet agence virement"));
    secteur(QStringLiteral("BTP"), QStringLiteral("BTP,BATIMENT, GENIE CIVIL"));
    secteur(QStringLiteral("Informatique"), QStringLiteral("java logiciel reseau serveur"));
    // Rows of another family or activity are not read.
    secteur(QStringLiteral("Zèbre"), QStringLiteral("banque credit guichet agence"),
            QStringLiteral("Compétences"));
    // This row and the one before repeat four of Banque's words. Were both read, the total would
    // rise from 12 to 20 and Banque's share would fall from 41.7 to 25.
    secteur(QStringLiteral("Zoo"), QStringLiteral("banque credit guichet agence"),
            QStringLiteral("Secteur"), QStringLiteral("IT"));

    // Texts of 200 characters or fewer get no answer, so short samples are padded with a word that
    // no row contains. The 89-character text below takes 14 additions of 8 characters and stops at
    // 201.
    auto rembourre = [](QString t) {
      while (t.size() <= 200) t += QStringLiteral(" bonjour");
      return t;
    };
    // Counts 3, 5 and 4: the first row found is pushed down, not dropped, when a better
    // one arrives; the third place only weighs in the shares.
    const QString texte = rembourre(QStringLiteral(
        "tracteur semis recolte banque credit guichet agence virement java logiciel reseau "
        "serveur"));
    // The result holds the two best terms, then their shares of all matches: 5 / 12 is 41.67 % and
    // 4 / 12 is 33.33 %. Agriculture's 3 matches are not named but remain in the total. The
    // decimal comma and the 15 significant digits are part of the expected text.
    const QString r = Fonctionnel::DetecterSecteur(texte);
    QCOMPARE(r, QStringLiteral("Banque;Informatique;41,6666666666667;33,3333333333333"));

    // With a single sector found, the second name stays empty and its share is 0, but the three
    // separators remain.
    QCOMPARE(Fonctionnel::DetecterSecteur(rembourre(QStringLiteral("java java serveur"))),
             QStringLiteral("Informatique;;100;0"));
    // Words count only between the blanks of the normalised synonyms.
    QCOMPARE(Fonctionnel::DetecterSecteur(rembourre(QStringLiteral("genie civil btp batiment"))),
             QStringLiteral("BTP;;100;0"));
    // This text is long enough, so the empty answer comes from the lack of matches and not from
    // the length limit.
    QCOMPARE(Fonctionnel::DetecterSecteur(rembourre(QStringLiteral("rien a voir"))), QString());

    // Pins the limit itself: two Banque words followed by filler make exactly 200 characters and
    // are refused, and one more blank makes 201 and is accepted.
    QString deuxCents = QStringLiteral("banque credit ");
    while (deuxCents.size() < 200) deuxCents += u'x';
    QCOMPARE(deuxCents.size(), 200);
    QCOMPARE(Fonctionnel::DetecterSecteur(deuxCents), QString());
    QCOMPARE(Fonctionnel::DetecterSecteur(deuxCents + u' '), QStringLiteral("Banque;;100;0"));
  }

  void secteurSansBase() {
    // No database: the routine answers "" rather than failing.
    QString texte(300, u'a');
    // The text reaches 307 characters, past the length limit, so the empty answer can't be put
    // down to a short input.
    texte += QStringLiteral(" banque");
    QCOMPARE(Fonctionnel::DetecterSecteur(texte), QString());
  }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file rather
// than in a header.
QTEST_MAIN(TstLibelles)
#include "tst_libelles.moc"

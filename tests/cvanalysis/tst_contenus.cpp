// Company identities from free text: line readers, text preparation, single identities
// and directory listings.
#include <QtTest>

#include "cvanalysis/analysedescontenus.h"
#include "support/environnement.h"

using namespace AnalyseDesContenus;

namespace {
// Fields of the first identity line of a result.
QStringList champs(const QString &resultat) {
  // Result lines end with "\r\n" and their fields are split by ";". An empty result gives a list
  // holding one empty text, so tests check the size, or read with value(), before trusting an
  // index.
  return resultat.section(QStringLiteral("\r\n"), 0, 0).split(u';');
}
}  // namespace

// QtTest runs the private slots in the order they are declared and feeds each row of a "_data"
// slot to the slot of the same name. The tests go from single-line readers, through text
// preparation, to whole identities, so the first failure usually points to the lowest stage
// concerned.
class TstContenus : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // Runs before the first test, and cleanupTestCase after the last, so all the tests share one
  // environment.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void telephone_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("four groups") << "01 23 45 67"
                                 << "01 23 45 67";
    QTest::newRow("five groups with label") << "TEL 01 23 45 67 89"
                                            << "01 23 45 67 89";
    // FAX in front rejects the whole line, while in the next row FAX after the number is merely
    // cut off.
    QTest::newRow("fax first") << "FAX 01 23 45 67 89"
                               << "";
    QTest::newRow("fax late") << "01 23 45 67 89 FAX"
                              << "01 23 45 67 89";
    // Groups must be parted by a single blank: one doubled blank makes the line no telephone at
    // all.
    QTest::newRow("double blank") << "01  23 45 67 89"
                                  << "";
    // Three groups are too few; the first row shows that four are enough.
    QTest::newRow("three groups") << "01 23 45"
                                  << "";
    QTest::newRow("cut before word") << "01 23 45 67 89 PARIS"
                                     << "01 23 45 67 89";
    // The trailing blank is expected: only the word goes, unlike the longer number in the row
    // above, which comes back without one. RIEN is the word PreparerTexte puts at the end of a
    // text, so a reader can meet it after a number.
    QTest::newRow("short never cut") << "1 2 3 4 RIEN"
                                     << "1 2 3 4 ";
    QTest::newRow("label glued") << "TEL01 23 45 67 89"
                                 << "01 23 45 67 89";
    QTest::newRow("dashes") << "01-23-45-67-89"
                            << "01 23 45 67 89";
    QTest::newRow("international") << "+33 1 23 45 67 89"
                                   << "+33 1 23 45 67 89";
    // HOTEL ends in TEL, yet must not be read as a telephone label, although the digits alone
    // would pass as in the first row.
    QTest::newRow("hotel") << "HOTEL 01 23 45 67"
                           << "";
  }
  void telephone() {
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    QCOMPARE(LigneTelephone(ligne), attendu);
  }

  void lecteurs() {
    // With two addresses on the line the last one is kept, and it comes back in lower case.
    QCOMPARE(LigneEmail(QStringLiteral("EMAIL A@B.FR ET C@D.COM")), QStringLiteral("c@d.com"));
    QCOMPARE(LigneEmail(QStringLiteral("SANS ADRESSE")), QString());
    // A number and a street word are not enough; the next check adds the street's name and passes.
    QCOMPARE(LigneAdresse(QStringLiteral("12 RUE")), QString());
    QCOMPARE(LigneAdresse(QStringLiteral("12 RUE DE LA PAIX")),
             QStringLiteral("12 RUE DE LA PAIX"));
    // A post office box counts as an address without any street word.
    QCOMPARE(LigneAdresse(QStringLiteral("BP 12 LYON")), QStringLiteral("BP 12 LYON"));
    QCOMPARE(LigneAdresse(QStringLiteral("AVENUE FOCH PARIS")),
             QStringLiteral("AVENUE FOCH PARIS"));
    // The street word is neither first on the line nor preceded by a number, unlike in the
    // accepted lines above.
    QCOMPARE(LigneAdresse(QStringLiteral("LE RUE X")), QString());
    QCOMPARE(LigneCPVille(QStringLiteral("75001 PARIS")), QStringLiteral("75001 PARIS"));
    // Three digits make no postcode; the next two checks accept a four-digit one and a French one
    // split as "75 001", which is returned as written.
    QCOMPARE(LigneCPVille(QStringLiteral("999 PARIS")), QString());
    QCOMPARE(LigneCPVille(QStringLiteral("1000 BRUXELLES")), QStringLiteral("1000 BRUXELLES"));
    QCOMPARE(LigneCPVille(QStringLiteral("75 001 PARIS")), QStringLiteral("75 001 PARIS"));
    // Builds a line right at the length limit: "75001 " is 6 characters, plus 29 letters makes 35,
    // which is refused. Chopping one letter leaves 34, which is accepted.
    const QString trenteCinq = QStringLiteral("75001 ") + QString(29, u'A');
    QCOMPARE(trenteCinq.size(), 35);
    QCOMPARE(LigneCPVille(trenteCinq), QString());
    QCOMPARE(LigneCPVille(trenteCinq.chopped(1)), trenteCinq.chopped(1));
    QCOMPARE(LigneRaisonSociale(QStringLiteral("AB")), QString());
    // The company name has its own limit: 50 characters are refused and 49 accepted.
    QCOMPARE(LigneRaisonSociale(QString(50, u'A')), QString());
    QCOMPARE(LigneRaisonSociale(QString(49, u'A')), QString(49, u'A'));
    // A list number before the name is dropped, with one digit here and two in the next check.
    QCOMPARE(LigneRaisonSociale(QStringLiteral("3 ACME INDUSTRIE")),
             QStringLiteral("ACME INDUSTRIE"));
    QCOMPARE(LigneRaisonSociale(QStringLiteral("12 ACME INDUSTRIE")),
             QStringLiteral("ACME INDUSTRIE"));
    // Opening hours, a web address and a postcode line are all refused, so none of them can be
    // taken for a company name.
    QCOMPARE(LigneRaisonSociale(QStringLiteral("HORAIRES D OUVERTURE")), QString());
    QCOMPARE(LigneRaisonSociale(QStringLiteral("WWW.ACME.FR")), QString());
    QCOMPARE(LigneRaisonSociale(QStringLiteral("75001 PARIS")), QString());
    // The hyphen becomes a blank, so a compound first name comes back as two words. The next check
    // shows that the order of the words is left as found.
    QCOMPARE(LigneNomPersonne(QStringLiteral("JEAN-PIERRE MARTIN")),
             QStringLiteral("Jean Pierre Martin"));
    QCOMPARE(LigneNomPersonne(QStringLiteral("MARTIN JEAN")), QStringLiteral("Martin Jean"));
    QCOMPARE(LigneNomPersonne(QStringLiteral("DUPONT")), QString());
    // 25 characters or more: only a first name in front makes a name.
    QCOMPARE(LigneNomPersonne(QStringLiteral("MONSIEUR LE PRESIDENT PAUL DURAND")), QString());
    // This name has 31 characters and the refused line above 33, so both are past the limit and
    // only the leading PAUL makes the difference. In the result "de" stays in lower case but "La"
    // takes a capital.
    QCOMPARE(LigneNomPersonne(QStringLiteral("PAUL DURAND DE LA MOTTE PICQUET")),
             QStringLiteral("Paul Durand de La Motte Picquet"));
    QCOMPARE(LigneFonction(QStringLiteral("DIRECTEUR COMMERCIAL")),
             QStringLiteral("Directeur Commercial"));
    // A single word is no job title here, just as the single word DUPONT is no person's name.
    QCOMPARE(LigneFonction(QStringLiteral("DIRECTEUR")), QString());
    // The words around the address are dropped, while its path is kept.
    QCOMPARE(LigneSiteWeb(QStringLiteral("SITE WWW.ACME.FR/CONTACT ICI")),
             QStringLiteral("www.acme.fr/contact"));
    QCOMPARE(EstTypeVoie(QStringLiteral("bd")), true);
    QCOMPARE(EstTypeVoie(QString()), false);
    // A leading plus sign is allowed so that "+33" can open a number; an empty text and a decimal
    // point are not numeric.
    QCOMPARE(EstNumerique(QStringLiteral("+33")), true);
    QCOMPARE(EstNumerique(QString()), false);
    QCOMPARE(EstNumerique(QStringLiteral("1.2")), false);
  }

  void emailValide_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("plain") << "jean.dupont@acme.fr" << true;
    // The dot in "jean.dupont" stands before the at sign and does not count: one is needed after
    // it.
    QTest::newRow("dot before at only") << "jean.dupont@acme" << false;
    QTest::newRow("starts with at") << "@acme.fr" << false;
    QTest::newRow("blank") << "jean dupont@acme.fr" << false;
    QTest::newRow("no at") << "acme.fr" << false;
    // Pins the present answer for a second at sign; a stricter check would change this row.
    QTest::newRow("second at allowed") << "a@b.fr@c" << true;
    QTest::newRow("empty") << "" << false;
  }
  void emailValide() {
    QFETCH(QString, adresse);
    QFETCH(bool, attendu);
    QCOMPARE(EmailValide(adresse), attendu);
  }

  void preparer_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // An empty text stays empty: the closing RIEN is added only when there is something to close.
    QTest::newRow("empty") << ""
                           << "";
    // The prepared text is in upper case and ends with two blanks and RIEN. In the rows below, RC
    // is the word that marks a break between two pieces of the text.
    QTest::newRow("one word") << "Acme"
                              << "ACME  RIEN";
    QTest::newRow("town glued to code") << "Paris75001"
                                        << "PARIS RC 75001  RIEN";
    // A digit glued to a letter normally opens a new piece, as in the row above, but here it
    // belongs to an e-mail address, which a break would cut in two.
    QTest::newRow("at within ten") << "jean2@acme.fr"
                                   << "JEAN2@ACME.FR  RIEN";
    QTest::newRow("lower then capital") << "AcmeContact"
                                        << "ACME RC CONTACT  RIEN";
    // Dots between digits become blanks, which gives the spacing LigneTelephone expects; a dot
    // followed by a blank, as in "Acme. Paris", becomes a break instead.
    QTest::newRow("dotted phone") << "01.23.45.67.89"
                                  << "01 23 45 67 89  RIEN";
    QTest::newRow("colon") << "Tel: 0123"
                           << "TEL RC 0123  RIEN";
    QTest::newRow("sentence end") << "Acme. Paris"
                                  << "ACME RC PARIS  RIEN";
    QTest::newRow("dash between blanks") << "Acme - Paris"
                                         << "ACME RC PARIS  RIEN";
    // Without blanks around it the dash belongs to the word and stays, unlike the separating dash
    // in the row above.
    QTest::newRow("compound kept") << "Jean-Pierre"
                                   << "JEAN-PIERRE  RIEN";
    // A number after a long word starts a new piece, which lets "12 RUE" be read as the start of
    // an address. The next two rows are the exceptions: the number after CEDEX belongs to it, and
    // a short word such as "au" causes no break.
    QTest::newRow("number after long word") << "Bureau 12 rue"
                                            << "BUREAU RC 12 RUE  RIEN";
    QTest::newRow("number after cedex") << "CEDEX 12 ici"
                                        << "CEDEX 12 ICI  RIEN";
    QTest::newRow("number after short word") << "au 12 rue"
                                             << "AU 12 RUE  RIEN";
    // Written-out forms of the at sign are turned back into "@", so the e-mail reader finds an
    // address to work on.
    QTest::newRow("obfuscated at") << "jean(at)acme.fr"
                                   << "JEAN@ACME.FR  RIEN";
    QTest::newRow("arobase") << "jean[arobase]acme.fr"
                             << "JEAN@ACME.FR  RIEN";
    // The label itself disappears and leaves only a break, so it cannot end up in a company name
    // or a town.
    QTest::newRow("label word") << "Acme SIEGE SOCIAL Paris"
                                << "ACME RC PARIS  RIEN";
    // A line that starts with a building is joined to the street before it: the line break becomes
    // a blank, not RC. "Bât." also loses its accent and its dot.
    QTest::newRow("building joins") << "12 rue X\nBât. B"
                                    << "12 RUE X BAT B  RIEN";
    // "\r\n" counts as one break and gives a single RC.
    QTest::newRow("line breaks") << "Acme\r\nParis"
                                 << "ACME RC PARIS  RIEN";
  }
  void preparer() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(PreparerTexte(texte), attendu);
  }

  void identiteSimple() {
    QCOMPARE(IdentiteContenu(QString()), QString());
    // Telephone and town but no address, no page address and no street on line 2.
    QCOMPARE(IdentiteContenu(QStringLiteral("Acme\nParis\n01 23 45 67 89")), QString());

    // The signature names neither the company nor the person in its text. Both must come from the
    // e-mail address: "jean.dupont" gives the person and "acme-industrie" the company, with the
    // hyphen turned into a blank.
    const QString signature = QStringLiteral(
        "Cordialement\n"
        "Directeur commercial\n"
        "12 rue de la Paix\n"
        "75002 Paris\n"
        "Tél : 01 23 45 67 89\n"
        "jean.dupont@acme-industrie.fr");
    const QString r = IdentiteContenu(signature);
    QVERIFY(r.endsWith(QStringLiteral("\r\n")));
    // A single identity is exactly one line, with its line end included.
    QCOMPARE(r.count(QStringLiteral("\r\n")), 1);
    const QStringList c = champs(r);
    // Checked before the fields are read by index, because at() beyond the end stops the whole
    // test program.
    QCOMPARE(c.size(), 13);
    QCOMPARE(c.at(0), QStringLiteral("ACME INDUSTRIE"));
    QCOMPARE(c.at(1), QStringLiteral("Jean Dupont"));
    // The full name stands in field 1 here, so field 2 is empty; the listing test below finds the
    // surname and the first name in two fields.
    QCOMPARE(c.at(2), QString());
    QCOMPARE(c.at(3), QStringLiteral("Directeur Commercial"));
    QCOMPARE(c.at(4), QStringLiteral("12 RUE DE LA PAIX"));
    QCOMPARE(c.at(5), QStringLiteral("75002"));
    // The blank between postcode and town stays in front of the town in this mode. The listing
    // mode gives "PARIS" without it.
    QCOMPARE(c.at(6), QStringLiteral(" PARIS"));
    QCOMPARE(c.at(7), QStringLiteral("01 23 45 67 89"));
    QCOMPARE(c.at(10), QStringLiteral("jean.dupont@acme-industrie.fr"));
    // No web address is in the text: this one is built from the domain of the e-mail.
    QCOMPARE(c.at(11), QStringLiteral("www.acme-industrie.fr"));
  }

  void identiteAdressePage() {
    // Page address with a path and no e-mail: the web site, and a webmaster address.
    const QString r =
        IdentiteContenu(QStringLiteral("http://www.acme-industrie.fr/contact\nAcme\nBienvenue"));
    const QStringList c = champs(r);
    QCOMPARE(c.size(), 13);
    QCOMPARE(c.at(11), QStringLiteral("www.acme-industrie.fr/contact"));
    QCOMPARE(c.at(10), QStringLiteral("webmaster@acme-industrie.fr"));
    // The name comes from the host; the line "Acme" alone would have given a shorter one.
    QCOMPARE(c.at(0), QStringLiteral("ACME INDUSTRIE"));
  }

  void identiteWebmail() {
    // A webmail address gives no company; a street on line 2 makes line 1 the company.
    const QString avecRue = IdentiteContenu(
        QStringLiteral("Boulangerie Martin\n3 rue Haute\n69001 Lyon\npaul@gmail.com"));
    // The street on the second line is what gives a result: the next check removes it, and the
    // same company with its town and webmail address gives nothing.
    QCOMPARE(champs(avecRue).value(0), QStringLiteral("BOULANGERIE MARTIN"));
    QCOMPARE(IdentiteContenu(QStringLiteral("Boulangerie Martin\nLyon\npaul@gmail.com")),
             QString());
  }

  void listeDeuxSocietes() {
    // Two companies' addresses make a listing: one line per address block.
    const QString texte = QStringLiteral(
        "Acme Industrie\n12 rue de la Paix\n75002 Paris\n01 23 45 67 89\ncontact@acme.fr\n"
        "Durand Freres\n5 avenue Foch\n69006 Lyon\n04 78 00 00 00\ninfo@durand-freres.fr\n");
    const QString r = IdentiteContenu(texte);
    const QStringList lignes = r.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lignes.size(), 2);
    const QStringList a = lignes.at(0).split(u';'), b = lignes.at(1).split(u';');
    QCOMPARE(a.at(0), QStringLiteral("ACME INDUSTRIE"));
    QCOMPARE(a.at(1), QStringLiteral("Contact"));
    // Listings write the street with capitals on words only, whereas a single identity keeps "12
    // RUE DE LA PAIX" in upper case.
    QCOMPARE(a.at(4), QStringLiteral("12 Rue de La Paix"));
    QCOMPARE(a.at(5), QStringLiteral("75002"));
    QCOMPARE(a.at(6), QStringLiteral("PARIS"));
    QCOMPARE(a.at(7), QStringLiteral("01 23 45 67 89"));
    QCOMPARE(a.at(10), QStringLiteral("contact@acme.fr"));
    QCOMPARE(b.at(0), QStringLiteral("DURAND FRERES"));
    QCOMPARE(b.at(5), QStringLiteral("69006"));
    QCOMPARE(b.at(10), QStringLiteral("info@durand-freres.fr"));
  }

  void listeAnnuaire() {
    // A directory host always gives the listing scan; prompts and buttons are dropped,
    // "MODIFIER" cuts a name, a fax comes from the line after "FAX" (and, met first, is
    // also the telephone), a contact block gives its own line.
    const QString texte = QStringLiteral(
        "https://www.annuaire-exemple.fr/liste\n"
        "Soyez le premier\n12 rue Haute\n75002 Paris\nOuvert le lundi\n"
        "Garage Central Modifier\n8 place du Marché\n33000 Bordeaux\nFax\n05 56 00 00 01\n"
        "05 56 00 00 00\n"
        "Acme\nPaul Durand\nDirecteur technique\n01 02 03 04 05\npaul.durand@acme.fr\n");
    const QStringList lignes =
        IdentiteContenu(texte).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Three blocks of text give two lines: the one headed "Soyez le premier" yields none, although
    // it holds a street and a town.
    QCOMPARE(lignes.size(), 2);
    const QStringList a = lignes.at(0).split(u';');
    // "Modifier" is cut but the blank before it stays, so the expected name ends with a blank.
    QCOMPARE(a.at(0), QStringLiteral("GARAGE CENTRAL "));
    QCOMPARE(a.at(5), QStringLiteral("33000"));
    QCOMPARE(a.at(8), QStringLiteral("05 56 00 00 01"));
    // The number that follows, 05 56 00 00 00, does not replace the one already taken.
    QCOMPARE(a.at(7), QStringLiteral("05 56 00 00 01"));
    const QStringList b = lignes.at(1).split(u';');
    QCOMPARE(b.at(0), QStringLiteral("ACME"));
    // "Paul Durand" is split here, surname in field 1 and first name in field 2, the reverse of
    // the order in the text.
    QCOMPARE(b.at(1), QStringLiteral("DURAND"));
    QCOMPARE(b.at(2), QStringLiteral("PAUL"));
    QCOMPARE(b.at(3), QStringLiteral("Directeur Technique"));
    QCOMPARE(b.at(7), QStringLiteral("01 02 03 04 05"));
    QCOMPARE(b.at(10), QStringLiteral("paul.durand@acme.fr"));
  }

  void decisionDuMode() {
    // The company named after "RAISON SOCIALE" agrees with the e-mail's: one identity.
    QCOMPARE(
        champs(IdentiteContenu(QStringLiteral("Raison sociale\nAcme\ncontact@acme.fr"))).value(0),
        QStringLiteral("ACME"));
    // A list number before the name makes the reading differ from the line: a listing,
    // which finds no address block here.
    QCOMPARE(IdentiteContenu(QStringLiteral("Raison sociale\n12 Acme\ncontact@acme.fr")),
             QString());
    // Two companies' e-mails make a listing, unless the page is a legal notice.
    const QString deux = QStringLiteral("contact@acme.fr\ninfo@durand.fr");
    // The domains acme.fr and durand.fr differ, so the text is scanned as a listing, and without
    // an address block that scan returns nothing.
    QCOMPARE(IdentiteContenu(deux), QString());
    // The same two addresses under a legal notice heading give one identity, named after the first
    // of them.
    QCOMPARE(champs(IdentiteContenu(QStringLiteral("Mentions legales\n") + deux)).value(0),
             QStringLiteral("ACME"));
  }

  void longTexte() {
    // A long pasted page ends cleanly (the search key keeps 30,000 characters).
    QString texte;
    // The lines add up to 76,890 characters, well past the 30,000 kept, so the cut really takes
    // place.
    for (int k = 0; k < 3000; ++k) texte += QStringLiteral("Ligne %1 de texte libre\n").arg(k);
    const QString p = PreparerTexte(texte);
    // The closing word must survive the cut, or a long text would end without the marker that
    // short ones have.
    QVERIFY(p.endsWith(QStringLiteral(" RIEN")));
    QVERIFY(p.size() < 40000);
    IdentiteContenu(texte);  // must not fail on a long page
  }
};

// The class is declared in this source file, so the code moc generates for it has to be included
// below, after the full declaration.
QTEST_MAIN(TstContenus)
#include "tst_contenus.moc"

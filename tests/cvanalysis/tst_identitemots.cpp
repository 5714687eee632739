// Word and line tests of the CV identity reader.
#include <QtTest>

#include "common/horloge.h"
#include "common/telephone.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/identiteinterne.h"
#include "support/environnement.h"

using namespace ModTamsrow;

// Checks the CV identity reader one word or one line at a time: name words, street words, address
// and postcode lines, phone numbers, accents, and the text helpers beneath them. A method whose
// name ends in _data fills a table, and Qt Test then runs the method of the same name once per
// row. QFETCH finds a column by name and type, so both must match the addColumn call. Where a
// literal would go stale, the expected value is computed instead, from the phone normaliser, the
// clock or QString itself. The environment object is held from before the first test until after
// the last.
class TstIdentiteMots : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void motNom_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("nom") << "DUPONT" << true;
    QTest::newRow("prénom minuscule") << "camille" << true;
    // Read with the next row: the part before the hyphen decides. "jean" passes and carries the
    // compound, while "LE" fails and GALL after it does not rescue the word.
    QTest::newRow("composé lu avant le tiret") << "jean-pierre" << true;
    QTest::newRow("particule avant le tiret") << "LE-GALL" << false;
    QTest::newRow("deux lettres") << "WU" << false;
    QTest::newRow("NOMBRE dans la liste") << "NOMBRE" << false;
    // The refused list also catches fragments: AGE is refused for lying inside PAGE, as ROF is
    // inside PROFIL and ENGINE inside ENGINEER. Adding a long word to that list can therefore
    // refuse short names contained in it.
    QTest::newRow("AGE dans PAGE") << "AGE" << false;
    QTest::newRow("ROF dans PROFIL") << "ROF" << false;
    QTest::newRow("ENGINE dans ENGINEER") << "ENGINE" << false;
    QTest::newRow("mot entier rejeté") << "MONSIEUR" << false;
    QTest::newRow("mot entier en minuscules") << "Madame" << false;
    QTest::newRow("nombre en tête") << "3M" << false;
    QTest::newRow("point") << "DUPONT." << false;
    // BRZ and the next row's BRY differ by their last letter alone, which shows that a vowel is
    // required and that Y counts as one.
    QTest::newRow("sans voyelle") << "BRZ" << false;
    QTest::newRow("Y voyelle") << "BRY" << true;
    QTest::newRow("IDF") << "IDF" << false;
    QTest::newRow("AND") << "AND" << false;
    // The fourth character is the digit zero, not the letter O.
    QTest::newRow("chiffre dedans") << "DUP0NT" << false;
    QTest::newRow("arobase") << "A@B" << false;
    QTest::newRow("titre de section") << "EXPERIENCE" << false;
    QTest::newRow("vide") << "" << false;
  }
  void motNom() {
    QFETCH(QString, mot);
    QFETCH(bool, attendu);
    QCOMPARE(EstMotNom(mot), attendu);
  }

  void article_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("de") << "de" << true;
    QTest::newRow("De") << "De" << true;
    QTest::newRow("EL") << "EL" << true;
    QTest::newRow("le") << "le" << true;
    // DES and LA are articles in French, yet the expected answer is false: the accepted set is
    // narrower than the grammar, so widening it changes this contract.
    QTest::newRow("DES") << "DES" << false;
    QTest::newRow("D") << "D" << false;
    QTest::newRow("LA") << "LA" << false;
  }
  void article() {
    QFETCH(QString, mot);
    QFETCH(bool, attendu);
    QCOMPARE(EstArticle(mot), attendu);
  }

  void motVoie_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("Rue") << "Rue" << true;
    QTest::newRow("rue") << "rue" << true;
    QTest::newRow("Bd.") << "Bd." << true;
    QTest::newRow("allée") << "allée" << true;
    QTest::newRow("deux mots") << "RUE DE" << false;
    QTest::newRow("vide") << "" << false;
    QTest::newRow("ruelle") << "ruelle" << true;
    // UELL lies inside the accepted "ruelle" but is refused. Street words are not matched by
    // fragment, unlike the refused words in motNom.
    QTest::newRow("morceau de mot") << "UELL" << false;
  }
  void motVoie() {
    QFETCH(QString, mot);
    QFETCH(bool, attendu);
    QCOMPARE(EstMotVoie(mot), attendu);
  }

  void ligneAdresse_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("rue") << "12 RUE DES LILAS"
                         << "12 RUE DES LILAS";
    QTest::newRow("libellé retiré") << "ADRESSE 12 RUE DES LILAS"
                                    << "12 RUE DES LILAS";
    QTest::newRow("courte, premier mot") << "RUE X"
                                         << "RUE X";
    QTest::newRow("drive") << "10 DOWNING DRIVE"
                           << "10 DOWNING DRIVE";
    // The street word alone gives nothing, while "RUE X" above is accepted with no house number:
    // something must follow the word after a blank.
    QTest::newRow("sans blanc") << "RUE"
                                << "";
    // This line and the next differ by one final letter, 40 characters against 39, and so mark the
    // length limit from both sides. An edit to either text must keep its count.
    QTest::newRow("40 caractères") << "12 RUE DES LILAS ET DES ROSES ET DES MUG"
                                   << "";
    QTest::newRow("39 caractères") << "12 RUE DES LILAS ET DES ROSES ET DES MU"
                                   << "12 RUE DES LILAS ET DES ROSES ET DES MU";
    QTest::newRow("naissance") << "BIRTH RUE DES LILAS"
                               << "";
    QTest::newRow("pas de voie") << "12 CHEMINS DE FER"
                                 << "";
    // The street word may come late: here RESIDENCE is the third word, after BAT and A.
    QTest::newRow("troisième mot") << "BAT A RESIDENCE"
                                   << "BAT A RESIDENCE";
    // One leading blank is enough to lose an otherwise good address, so the line has to arrive
    // trimmed.
    QTest::newRow("blanc en tête") << " 12 RUE X"
                                   << "";
    // PLACE could pass for a street word, but in this phrase it goes with the removed words, and
    // what remains is empty.
    QTest::newRow("rien que des mots retirés") << "ADRESSE MISE EN PLACE"
                                               << "";
  }
  void ligneAdresse() {
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    QCOMPARE(ExtraireLigneAdresse(ligne), attendu);
  }

  void cpVille_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("code et ville") << "75015 PARIS"
                                   << "75015 PARIS";
    // The answer puts the code first whatever the order on the line, the form that DecouperCPVille
    // is given below.
    QTest::newRow("code à la fin") << "PARIS 75015"
                                   << "75015 PARIS";
    QTest::newRow("deux groupes") << "75 015 PARIS"
                                  << "75 015 PARIS";
    QTest::newRow("trop court") << "75 015"
                                << "";
    // With its leading zero the code reads as the number 1000, which is not above the 1100
    // threshold, so the line is refused.
    QTest::newRow("1000 pas au-dessus de 1100") << "01000 BOURG"
                                                << "";
    // Four leading digits may be a postcode, as in 4000 LIEGE, or a year opening a line about a
    // job or a course. Both years here must be refused; 1990 is 36 years before 2026, within the
    // 40 of the next row's name.
    QTest::newRow("année courante") << "2026 STAGE CHEZ X"
                                    << "";
    QTest::newRow("année à moins de 40 ans") << "1990 LICENCE PRO"
                                             << "";
    QTest::newRow("38 caractères") << "75015 PARIS XVEME ARRONDISSEMENT DE LA"
                                   << "";
    QTest::newRow("quatre chiffres") << "4000 LIEGE"
                                     << "4000 LIEGE";
    QTest::newRow("un seul mot") << "75015PARIS"
                                 << "";
    QTest::newRow("suivi de chiffres") << "75015 123 RUE"
                                       << "";
    QTest::newRow("ville de trois lettres") << "64000 PAU"
                                            << "64000 PAU";
    QTest::newRow("ville de deux lettres") << "76260 EU"
                                           << "76260 EU";
    // At eight characters this is as long as "76260 EU", which is accepted, so total length is not
    // what refuses it. A four-digit code needs a longer town, such as LIEGE with five letters.
    QTest::newRow("code court et trois lettres") << "6400 PAU"
                                                 << "";
  }
  void cpVille() {
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    QCOMPARE(ExtraireCPVille(ligne), attendu);
  }

  void decouperCPVille_data() {
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::newRow("cinq chiffres") << "75015 PARIS"
                                   << "75015"
                                   << "PARIS";
    // The whole town and the whole code, not "4000 L" and "IEGE".
    QTest::newRow("quatre chiffres") << "4000 LIEGE"
                                     << "4000"
                                     << "LIEGE";
    QTest::newRow("quatre chiffres, ville longue") << "1000 BRUXELLES"
                                                   << "1000"
                                                   << "BRUXELLES";
    // The cut cannot simply be made at the first blank: that would give "75" and "015 PARIS".
    QTest::newRow("deux groupes") << "75 015 PARIS"
                                  << "75 015"
                                  << "PARIS";
  }
  void decouperCPVille() {
    QFETCH(QString, reponse);
    QFETCH(QString, cp);
    QFETCH(QString, ville);
    QString c, v;
    // The code and the town come back through the last two arguments, which start empty here so
    // that a value left unset shows up in the comparisons.
    Identite::DecouperCPVille(reponse, c, v);
    QCOMPARE(c, cp);
    QCOMPARE(v, ville);
  }

  void telephone_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("libellé") << "TEL 01 23 45 67 89"
                             << "01 23 45 67 89";
    QTest::newRow("texte après") << "01 23 45 67 89 PARIS"
                                 << "01 23 45 67 89";
    // A double blank breaks the number, so the same digits that pass with single blanks give
    // nothing.
    QTest::newRow("deux blancs") << "01  23 45 67 89"
                                 << "";
    QTest::newRow("date") << "15 12 1985 75015"
                          << "";
    QTest::newRow("fax") << "FAX 01 23 45 67 89"
                         << "";
    QTest::newRow("période") << "2005 - 2010"
                             << "";
    // A year after the number discards the whole line, even though its first ten digits are a good
    // number; ordinary text after it, as with PARIS above, is just cut off.
    QTest::newRow("année après un blanc") << "01 23 45 67 89 1999 X"
                                          << "";
    // The first number is kept and the one after the slash is dropped.
    QTest::newRow("plusieurs numéros") << "01 23 45 67 89 / 06 11 22 33 44"
                                       << "01 23 45 67 89";
    QTest::newRow("rien") << "06 12 RIEN 34 56 78"
                          << "";
    QTest::newRow("mots") << "BONJOUR A TOUS LES AMIS"
                          << "";
    QTest::newRow("court") << "TEL 12"
                           << "";
  }
  void telephone() {
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    const QString t = ExtraireTelephone(ligne);
    QCOMPARE(t, attendu);
    QVERIFY(t.size() <= 20);
  }

  // A number in one to three pieces goes to the display form of the phone normaliser.
  void telephoneColle_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("numero");
    QTest::newRow("collé") << "0123456789"
                           << "0123456789";
    QTest::newRow("points") << "01.23.45.67.89"
                            << "01.23.45.67.89";
    QTest::newRow("libellé") << "MOBILE 0639981234"
                             << "0639981234";
    QTest::newRow("international") << "+33639981234"
                                   << "+33639981234";
  }
  void telephoneColle() {
    QFETCH(QString, ligne);
    QFETCH(QString, numero);
    // Computed rather than written out, so the test follows the normaliser's display form; the cut
    // to 20 mirrors the limit on the extracted number.
    const QString attendu = ModTelephone::NormaliserTelephone(numero, 0, QString()).left(20);
    // Without this check, a normaliser and an extractor that both returned nothing would compare
    // equal and pass.
    QVERIFY(!attendu.isEmpty());
    QCOMPARE(ExtraireTelephone(ligne), attendu);
  }

  void telephoneLimites() {
    // Glued digits whose last four read a past year are no phone line.
    QCOMPARE(ExtraireTelephone(QStringLiteral("0612341998")), QString());
    // The year of the clock is the limit: a line ending with next year's number is read.
    const int suivante = Horloge::aujourdhui().year() + 1;
    // With a clock in 2026 the line is 0612342027. Its last four digits lie beyond the current
    // year, so they do not read as a past year. Taking the year from the clock keeps the case
    // valid as time passes.
    QVERIFY(!ExtraireTelephone(QStringLiteral("061234") + QString::number(suivante)).isEmpty());
    // A long line keeps at most 20 characters.
    const QString t = ExtraireTelephone(QStringLiteral("01 23 45 67 89 12 34 56 78 90 12 34"));
    // Seven pairs and six blanks make exactly 20 characters, so the cut falls after "34" and
    // leaves no trailing blank.
    QCOMPARE(t, QStringLiteral("01 23 45 67 89 12 34"));
  }

  void numeroTel_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("vide") << "" << false;
    // A leading plus is accepted and there is no minimum length: this judges one piece of a
    // number, and a blank or a dot, as in the next rows, makes it fail.
    QTest::newRow("+33") << "+33" << true;
    QTest::newRow("blanc") << "06 12" << false;
    QTest::newRow("point") << "06.12" << false;
    QTest::newRow("lettre") << "06A" << false;
    QTest::newRow("chiffres") << "0612345678" << true;
  }
  void numeroTel() {
    QFETCH(QString, texte);
    QFETCH(bool, attendu);
    QCOMPARE(EstNumeroTel(texte), attendu);
  }

  void accents_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("attendu");
    // The first five rows guard against repairing by fragment: Michael ends like Raphael and
    // Noemie begins like Noel, yet both must stay as they are.
    QTest::newRow("Geoffrey reste") << "Geoffrey"
                                    << "Geoffrey";
    QTest::newRow("Georges reste") << "Georges"
                                   << "Georges";
    QTest::newRow("Michael reste") << "Michael"
                                   << "Michael";
    QTest::newRow("Noemie reste") << "Noemie"
                                  << "Noemie";
    QTest::newRow("Leonardo reste") << "Leonardo"
                                    << "Leonardo";
    QTest::newRow("Joel") << "Joel"
                          << "Joël";
    QTest::newRow("Chloe") << "Chloe"
                           << "Chloé";
    QTest::newRow("Zoe") << "Zoe"
                         << "Zoé";
    QTest::newRow("Lea") << "Lea"
                         << "Léa";
    QTest::newRow("Theo") << "Theo"
                          << "Théo";
    QTest::newRow("Raphael") << "Raphael"
                             << "Raphaël";
    // The parts of a compound are repaired separately: Noel gains its accent after the hyphen and
    // Jean is left alone.
    QTest::newRow("composé") << "Jean-Noel"
                             << "Jean-Noël";
    QTest::newRow("deux prénoms") << "Lea Marie"
                                  << "Léa Marie";
    QTest::newRow("déjà accentué") << "Léa"
                                   << "Léa";
    QTest::newRow("initiale") << "Jean F."
                              << "Jean F.";
    QTest::newRow("vide") << ""
                          << "";
  }
  void accents() {
    QFETCH(QString, prenom);
    QFETCH(QString, attendu);
    QCOMPARE(Identite::ReparerAccentsPrenom(prenom), attendu);
  }

  // The quick search and replace of the working text answer as QString's own do: leftmost
  // matches, never overlapping, patterns of blanks, patterns at either end.
  void remplacer_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("vers");
    auto ligne = [](const char *nom, const char *texte, const char *de, const char *vers) {
      QTest::newRow(nom) << QString::fromUtf8(texte) << QString::fromUtf8(de)
                         << QString::fromUtf8(vers);
    };
    ligne("absent", "JEAN DUPONT", " RC ", "x");
    ligne("au début et à la fin", "RC A RC", "RC", "-");
    // Nine blanks hold two runs of four, taken from the left, and the ninth blank stays before B.
    ligne("blancs impairs", "A         B", "    ", " RC ");
    // One pass does not collapse a run: the five blanks after A become three, two pairs replaced
    // and one left over. With the pair after B that makes three matches.
    ligne("deux blancs", "A     B  C ", "  ", " ");
    // The match at 0 uses up the blank at 6 that a second match would need, so there is one
    // replacement and the result is " RC RC RC ".
    ligne("chevauchement", " RC RC RC RC ", " RC RC ", " RC ");
    // The text opens with NE LE but lacks the leading blank, so the first match is at 6 and the
    // result is "NE LE #12".
    ligne("ancre après les blancs", "NE LE  NE LE 12", " NE LE ", "#");
    ligne("motif plus long que le texte", "AB", " ABC ", "x");
    ligne("accent", "mariée, marié", "marié", "M");
    ligne("fin de ligne", "a \r\nb \r\n", " \r\n", "\r\n");
    // The search from position 2 then starts past the end of the text and must still answer -1, as
    // QString does.
    ligne("vide", "", " - ", "\r\n");
    // Anchors and blanks far apart in a long text.
    ligne("ancres éloignées",
          "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
          "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA VEUF "
          "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"
          "BBBBBBBBBBBB VEUF",
          " VEUF ", " V ");
    ligne("blancs éloignés",
          "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"
          "CC  DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD  ",
          "  ", " ");
  }
  void remplacer() {
    QFETCH(QString, texte);
    QFETCH(QString, de);
    QFETCH(QString, vers);
    QCOMPARE(Identite::chercher(texte, de), texte.indexOf(de));
    // The position is counted from the start of the text, not from the starting offset: in "RC A
    // RC", searching for "RC" from 2 gives 5.
    QCOMPARE(Identite::chercher(texte, de, 2), texte.indexOf(de, 2));
    QCOMPARE(Identite::contient(texte, de), texte.contains(de));
    QString attendu = texte;
    attendu.replace(de, vers);
    QString r = texte;
    qsizetype compte = 0;  // matches that do not overlap, as replace takes them
    // The step is the pattern's length, so an empty pattern would find the same place for ever: a
    // row's "de" must not be empty.
    for (qsizetype p = texte.indexOf(de); p >= 0; p = texte.indexOf(de, p + de.size())) ++compte;
    // The replacement is made in place and the number of matches is returned, so this call has to
    // come before r is compared.
    QCOMPARE(Identite::remplacerTout(r, de, vers), compte);
    QCOMPARE(r, attendu);
  }

  void decoder() {
    // Covers the three ways to write a character reference: by name, in decimal and in
    // hexadecimal; 233 and E9 are the same number, é.
    QCOMPARE(Identite::DecoderTexte(QStringLiteral("J&eacute;r&ocirc;me &amp; C&#233;line &#xE9;")),
             QStringLiteral("Jérôme & Céline é"));
    // These bytes are UTF-8 encoded twice: C3 83 C2 A9 decodes to the two characters Ã and ©,
    // whose codes C3 and A9 are the UTF-8 bytes of é. In a C++ literal a hex escape swallows the
    // hex digits that follow it, so the letter after one must not be a to f.
    QCOMPARE(Identite::DecoderTexte(QString::fromUtf8("H\xC3\x83\xC2\xA9l\xC3\x83\xC2\xA8ne")),
             QStringLiteral("Hélène"));
    // An ampersand that starts no entity stays.
    QCOMPARE(Identite::DecoderTexte(QStringLiteral("R&D; A & B")), QStringLiteral("R&D; A & B"));
  }
};

QTEST_MAIN(TstIdentiteMots)
#include "tst_identitemots.moc"

// The search key and the word tests, against the worked examples and their edge cases.
#include <QtTest>

#include "common/adressesmail.h"
#include "common/chaines.h"
#include "support/environnement.h"

using namespace TraitementChaines;

// Most tests here come in pairs: the slot whose name ends in _data fills a table, and the slot of
// the same name without the suffix runs once for each row. Qt Test pairs them by name, so both
// must be renamed together, and each QFETCH must repeat a column's name and type exactly.
class TstChaines : public QObject {
  Q_OBJECT
 private slots:
  // A name typed or read from outside loses what one cannot see, and its blanks of any kind
  // become plain ones: "Corbeille" hidden behind a zero-width space is "Corbeille".
  void sansInvisibles_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("espace de largeur nulle") << u"Corbeille\u200B"_qs << u"Corbeille"_qs;
    QTest::newRow("au milieu") << u"Pa\u200Bris"_qs << u"Paris"_qs;
    QTest::newRow("marques de sens, joints, BOM")
        << u"\u200ELyon\u200F\u200D\u200C\u2060\uFEFF"_qs << u"Lyon"_qs;
    QTest::newRow("tiret conditionnel") << u"Corb\u00ADeille"_qs << u"Corbeille"_qs;
    // U+3164 is classed as a letter in Unicode although it shows as blank, so a test on character
    // categories alone would let it through.
    QTest::newRow("sélecteur de variante et remplissage")
        << u"Cli\uFE0Fents\u3164"_qs << u"Clients"_qs;
    // This character lies beyond the 16-bit range, so a QString holds it as two units that must be
    // removed together. The emoji row below is also a pair and must stay: pairs cannot simply all
    // be dropped.
    QTest::newRow("étiquette Unicode") << QString::fromUcs4(U"Ventes\U000E0041") << u"Ventes"_qs;
    QTest::newRow("contrôles") << u"Ven\u0007tes\u0000"_qs << u"Ventes"_qs;
    // A tab followed by an em space comes down to one plain blank, and the blanks at both ends,
    // line end included, are cut.
    QTest::newRow("blancs de toutes sortes")
        << u"\u00A0 Clients\t\u2003VIP\u202F\r\n"_qs << u"Clients VIP"_qs;
    QTest::newRow("accents et signes gardés")
        << u"Müller & Söhne — Zürich"_qs << u"Müller & Söhne — Zürich"_qs;
    QTest::newRow("émoji gardé") << QString::fromUcs4(U"Équipe \U0001F600")
                                 << QString::fromUcs4(U"Équipe \U0001F600");
    QTest::newRow("vide") << QString() << QString();
  }
  void sansInvisibles() {
    QFETCH(QString, texte);
    // QTEST reads the expected value straight from the column named here, so no QFETCH is needed
    // for it.
    QTEST(TraitementChaines::SansInvisibles(texte), "attendu");
  }

  void cle_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("cle");
    // The expected key also serves as the row's name, so a failure shows at once which key was
    // wanted. Keys are given as Latin-1, the texts as UTF-16 for their accents.
    auto l = [](const char16_t *t, const char *c) {
      QTest::newRow(c) << QString::fromUtf16(t) << QString::fromLatin1(c);
    };
    l(u"Société Générale", "SOCIETE GENERALE");
    l(u"l'Œuvre d'Art (Paris)", "L OEUVRE D ART PARIS");
    l(u"Jean-François O'Neil", "JEAN FRANCOIS O NEIL");
    // "/" and "+" survive in a key while "&" and "=" become blanks; the three blanks left around
    // "=" then shrink to one.
    l(u"R&D / 3+2 = 5", "R D / 3+2 5");
    l(u"Müller, A.G.", "MULLER A G");
    l(u"Tél. : 01.23.45", "TEL 01 23 45");
    // "Ä" is not among the letters the key folds: it becomes a blank, which is trimmed here
    // because it stands first. NormaliserNom, tested further down, keeps such letters.
    l(u"Ärzte ohne Grenzen", "RZTE OHNE GRENZEN");
    l(u"Ça coûte 10 € !", "CA COUTE 10");
    l(u"N°12, rue de l'Église", "N 12 RUE DE L EGLISE");
    // In a short text a line end is only a blank. The next row, over fifty characters long, shows
    // the same "\r\n" turned into " . ".
    l(u"Courte\r\nligne", "COURTE LIGNE");
    l(u"Première ligne du texte, assez longue pour dépasser cinquante\r\nSeconde ligne",
      "PREMIERE LIGNE DU TEXTE ASSEZ LONGUE POUR DEPASSER CINQUANTE . SECONDE LIGNE");
    l(u"", "");
    l(u"Œuvre", "OEUVRE");
    l(u"œuvre", "OEUVRE");
    // Platform upper case: ß stays (and becomes a blank), ÿ has no fold.
    l(u"Straße", "STRA E");
    l(u"ÿves", "VES");
    // The two odd pairs of the fold: À + soft hyphen, A + superscript three.
    l(u"\u00e0\u00adle", "ILE");
    // "A" followed by the superscript three folds to "O", so "Ca³t" gives "COT".
    l(u"Ca\u00b3t", "COT");
    // The accent goes first: "á" becomes "A", and only then does the pair with the superscript
    // three give "O". Folding the pairs before the accents would break this row.
    l(u"\u00e1\u00b3", "O");
    // The superscript two makes no pair with "A"; it becomes a blank and is trimmed.
    l(u"A\u00b2", "A");
    // A backspace counts as a blank just as a tab does.
    l(u"tab\tet\bretour", "TAB ET RETOUR");
    l(u"  début et fin  ", "DEBUT ET FIN");
    // A line feed alone never marks a line, even in a long text.
    l(u"Première ligne du texte, assez longue pour dépasser cinquante\nSeconde",
      "PREMIERE LIGNE DU TEXTE ASSEZ LONGUE POUR DEPASSER CINQUANTE SECONDE");
    // Exactly 50 characters: no marker.
    l(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\nB",
      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA B");
    // 51 characters: the marker.
    l(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\nB",
      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA . B");
  }
  void cle() {
    QFETCH(QString, texte);
    QFETCH(QString, cle);
    QCOMPARE(NormaliserChaine(texte), cle);
  }

  // The shrinking of blanks has a limit: a run of 32 becomes one blank, while 33 or 40 leave two.
  // Signs turned into blanks count like typed ones. A key may thus hold a double blank, so two
  // texts should be compared by keys made with this same function.
  void cleBlancsEnRafale() {
    QCOMPARE(
        NormaliserChaine(QStringLiteral("A") + QString(40, QLatin1Char('-')) + QStringLiteral("B")),
        QStringLiteral("A  B"));
    QCOMPARE(
        NormaliserChaine(QStringLiteral("A") + QString(32, QLatin1Char('-')) + QStringLiteral("B")),
        QStringLiteral("A B"));
    QCOMPARE(
        NormaliserChaine(QStringLiteral("A") + QString(33, QLatin1Char(' ')) + QStringLiteral("B")),
        QStringLiteral("A  B"));
  }

  void cleCoupeeA30000() {
    // The 30,000th character is a "y" among "x", so the checks can show that it is the last one
    // kept: what follows it changes nothing, and the key still ends in "Y".
    QString long30000 = QString(29999, QLatin1Char('x')) + QStringLiteral("y");
    QCOMPARE(NormaliserChaine(long30000 + QStringLiteral(" ZZZ")), NormaliserChaine(long30000));
    QVERIFY(NormaliserChaine(long30000).endsWith(QLatin1Char('Y')));
    // The only "." a key holds is the line marker.
    const QString k = NormaliserChaine(QStringLiteral("a.b.c\n") + QString(60, QLatin1Char('.')));
    // The text is 66 characters long, above the length at which a marker may appear, but its only
    // line break is a lone line feed. Neither the typed points nor a marker may therefore show.
    QVERIFY(!k.contains(QLatin1Char('.')));
  }

  // A name kept whole: the key's form, but a letter the key would blank is folded when it
  // has a plain letter, kept in upper case when not; ß as upper case writes it.
  void nomSansLettrePerdue_data() {
    // Each row sets the name beside the search key of the same text, so a change to one form that
    // leaks into the other is seen.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("cle");
    QTest::newRow("eszett") << QStringLiteral("Straße Import") << QStringLiteral("STRASSE IMPORT")
                            << QStringLiteral("STRA E IMPORT");
    QTest::newRow("tréma") << QStringLiteral("Bäckerei Müller") << QStringLiteral("BACKEREI MULLER")
                           << QStringLiteral("B CKEREI MULLER");
    // "Å" breaks down into "A" and a ring, so the name keeps "A". "ø" has no such breakdown and
    // stays, as "Ø". The key blanks both, which gives "S REN SE".
    QTest::newRow("sans forme simple") << QStringLiteral("Søren & Åse")
                                       << QStringLiteral("SØREN ASE") << QStringLiteral("S REN SE");
    QTest::newRow("accents du tableau")
        << QStringLiteral("Électricité Générale") << QStringLiteral("ELECTRICITE GENERALE")
        << QStringLiteral("ELECTRICITE GENERALE");
    // Punctuation is treated alike in both forms; they part only over letters.
    QTest::newRow("ponctuation") << QStringLiteral("  A.B-C (Ouest) ")
                                 << QStringLiteral("A B C OUEST") << QStringLiteral("A B C OUEST");
  }
  void nomSansLettrePerdue() {
    QFETCH(QString, texte);
    QFETCH(QString, nom);
    QFETCH(QString, cle);
    QCOMPARE(TraitementChaines::NormaliserNom(texte), nom);
    QCOMPARE(NormaliserChaine(texte), cle);  // the search key stays as it is
  }

  // Accents written as combining marks join their letters; every other text stays.
  void texteCompose_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("accent aigu") << QStringLiteral("E\u0301PINAL") << QStringLiteral("ÉPINAL");
    QTest::newRow("cédille") << QStringLiteral("Besanc\u0327on") << QStringLiteral("Besançon");
    // Two marks on one letter must both join it: "e", dot below and circumflex end as the single
    // character "ệ".
    QTest::newRow("deux accents sur une lettre")
        << QStringLiteral("Vie\u0323\u0302t") << QStringLiteral("Vi\u1EC7t");
    QTest::newRow("tréma et grave")
        << QStringLiteral("Noe\u0308l, e\u0300re") << QStringLiteral("Noël, ère");
    QTest::newRow("lignes gardées") << QStringLiteral("Ne\u0301e le\r\n14 fe\u0301vrier")
                                    << QStringLiteral("Née le\r\n14 février");
    QTest::newRow("déjà composé") << QStringLiteral("Hélène Çà") << QStringLiteral("Hélène Çà");
    // A mark with no letter before it has nothing to join.
    QTest::newRow("marque seule") << QStringLiteral("\u0301a") << QStringLiteral("\u0301a");
    // Compatibility characters are not the composition's: "ﬁ" stays for the CV steps.
    QTest::newRow("ligature gardée") << QStringLiteral("\uFB01n") << QStringLiteral("\uFB01n");
    QTest::newRow("vide") << QString() << QString();
  }
  void texteCompose() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(TexteCompose(texte), attendu);
    // Composing a text that is already composed must change nothing, so the function may be run
    // again on its own result.
    QCOMPARE(TexteCompose(attendu), attendu);
  }

  void sansAccents_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // Here, unlike in the key, case is kept and blanks are not merged: the blank before "(" and
    // the one that replaces it both stay, hence the two before "R". "&" becomes "et" and the blank
    // left by ")" is trimmed.
    QTest::newRow("ecole") << QStringLiteral("Élève à l'école (R&D)")
                           << QStringLiteral("Eleve a l ecole  R et D");
    // "Î" keeps its accent although "É" loses it; the fold covers a fixed set of letters only. The
    // "ñü" row shows the same.
    QTest::newRow("ile") << QStringLiteral("Île-de-France") << QStringLiteral("Île de France");
    QTest::newRow("oe") << QStringLiteral("Œuf cœur") << QStringLiteral("OEuf coeur");
    QTest::newRow("autres") << QStringLiteral("ñü Ça") << QStringLiteral("ñü Ca");
    // "+" becomes a blank here, whereas NormaliserChaine keeps it.
    QTest::newRow("plus") << QStringLiteral(" 3+2 ") << QStringLiteral("3 2");
    QTest::newRow("vide") << QString() << QString();
  }
  void sansAccents() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(SansAccents(texte), attendu);
  }

  void nomPropre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // A hyphen starts a new capital, as in "Jean-Pierre". "DE" goes to lower case but "LA" becomes
    // "La": only some of the small words count as linking words.
    QTest::newRow("fontaine") << QStringLiteral("jean-pierre DE LA FONTAINE")
                              << QStringLiteral("Jean-Pierre de La Fontaine");
    QTest::newRow("etudes") << QStringLiteral("société d'études et de recherche")
                            << QStringLiteral("Société d'études et de Recherche");
    QTest::newRow("et") << QStringLiteral("PIERRE ET MARIE") << QStringLiteral("Pierre et Marie");
    // The separate letters "r d" are read as "R et D", and the trailing blank is kept: this
    // function does not trim.
    QTest::newRow("rd") << QStringLiteral("service r d ") << QStringLiteral("Service R et D ");
    // An apostrophe starts no new capital, which also keeps "d'études" in lower case.
    QTest::newRow("apostrophe") << QStringLiteral("o'neil") << QStringLiteral("O'neil");
    QTest::newRow("accents") << QStringLiteral("ÉMILE ÇA ŒIL") << QStringLiteral("Émile Ça Œil");
    // Linking words stay in lower case inside a street or a job title.
    QTest::newRow("rue des") << QStringLiteral("12 rue des écoles")
                             << QStringLiteral("12 Rue des Écoles");
    QTest::newRow("fonction") << QStringLiteral("DIRECTRICE DES RESSOURCES HUMAINES")
                              << QStringLiteral("Directrice des Ressources Humaines");
    QTest::newRow("du aux") << QStringLiteral("place du marché aux fleurs")
                            << QStringLiteral("Place du Marché aux Fleurs");
  }

  // The one re-casing of typed names (every card and entry calls it): particles typed in
  // lower case kept, É kept in upper case, job titles and streets kept as typed.
  void casseSaisie_data() {
    QTest::addColumn<int>("genre");  // 0 surname, 1 first name, 2 title or street
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, int g, const char16_t *t, const char16_t *a) {
      QTest::newRow(nom) << g << QString::fromUtf16(t) << QString::fromUtf16(a);
    };
    l("nom", 0, u"martin", u"MARTIN");
    // Only what follows the apostrophe goes to upper case; the particle stays as typed.
    l("nom particule élidée", 0, u"d'Arvieux", u"d'ARVIEUX");
    l("nom particules", 0, u"de la Tour", u"de la TOUR");
    // Particles are not forced into lower case: what was typed in capitals stays so.
    l("nom particule en capitales", 0, u"DE LA TOUR", u"DE LA TOUR");
    // "le" goes to upper case even before another word, unlike "de", "la" and "von". The double
    // blank becomes one and "É" keeps its accent.
    l("nom composé", 0, u"le  Goff-Éluard", u"LE GOFF-ÉLUARD");
    l("nom von", 0, u"von Bülow", u"von BÜLOW");
    // Upper case writes "ß" as "SS", so the result is one character longer than the text, while
    // "Ü" keeps its two dots.
    l("nom eszett", 0, u"Weißmüller", u"WEISSMÜLLER");
    l("nom seul mot particule", 0, u"le", u"LE");
    l("prénom minuscules", 1, u"élodie", u"Élodie");
    l("prénom É gardé", 1, u"Élodie", u"Élodie");
    // A first name all in capitals is cased again on each side of the hyphen. One that already
    // mixes cases, such as "McKenzie" below, is taken as meant and left alone.
    l("prénom capitales", 1, u"JEAN-ÉRIC", u"Jean-Éric");
    l("prénom mixte gardé", 1, u"McKenzie", u"McKenzie");
    l("fonction gardée", 2, u"Directrice des ressources humaines",
      u"Directrice des ressources humaines");
    l("offre gardée", 2, u"Comptable confirmé(e)", u"Comptable confirmé(e)");
    // Titles and streets lose their outer blanks; no letter changes case.
    l("rue gardée", 2, u" 12 rue des Écoles ", u"12 rue des Écoles");
  }
  void casseSaisie() {
    QFETCH(int, genre);
    QFETCH(QString, texte);
    // 0 and 1 select the surname and first name functions; any other value falls to CasseLibelle.
    const QString r = genre == 0   ? TraitementChaines::CasseNom(texte)
                      : genre == 1 ? TraitementChaines::CassePrenom(texte)
                                   : TraitementChaines::CasseLibelle(texte);
    QTEST(r, "attendu");
  }

  // A search box looks names up folded as they are stored: "goethestraße" finds GOETHESTRASSE.
  void motifNom_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("motif");
    QTest::newRow("eszett") << QStringLiteral("goethestraße") << QStringLiteral("GOETHESTRASSE");
    // "*" and "?" must come through untouched, as they are the wildcards of the search, while the
    // letters around them are folded like a stored name.
    QTest::newRow("jokers gardés")
        << QStringLiteral("müller*bau?") << QStringLiteral("MULLER*BAU?");
    // The apostrophe and the hyphen stay as typed here, although NormaliserNom blanks a hyphen.
    // The comparison with NormaliserNom in the test therefore leaves out texts that hold them.
    QTest::newRow("séparateurs") << QStringLiteral("o'neil-søn") << QStringLiteral("O'NEIL-SØN");
    QTest::newRow("stocké pareil")
        << QStringLiteral("Müller Straßenbau GmbH") << QStringLiteral("MULLER STRASSENBAU GMBH");
    QTest::newRow("signes gardés") << QStringLiteral("remise 50%") << QStringLiteral("REMISE 50%");
  }
  void motifNom() {
    QFETCH(QString, texte);
    QTEST(TraitementChaines::MotifNom(texte), "motif");
    // Without wildcards the pattern is the stored name itself.
    if (!texte.contains(u'*') && !texte.contains(u'\'') && !texte.contains(u'-') &&
        !texte.contains(u'%'))
      QCOMPARE(TraitementChaines::MotifNom(texte), TraitementChaines::NormaliserNom(texte));
  }
  // Its rows come from nomPropre_data further up; the two are matched by name, not by place in the
  // class.
  void nomPropre() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(NomPropre(texte), attendu);
  }

  void initiales_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("pm") << QStringLiteral("Paul Martin") << QStringLiteral("PM");
    // A single word gives its first two letters, not just one.
    QTest::newRow("ma") << QStringLiteral("martin") << QStringLiteral("MA");
    // The hyphen parts words, so the first two initials come from "Marie-Claire" and the surname
    // is not reached.
    QTest::newRow("mc") << QStringLiteral("Marie-Claire Durand") << QStringLiteral("MC");
    // A text of one letter gives one letter, with its accent folded.
    QTest::newRow("court") << QStringLiteral("é") << QStringLiteral("E");
    QTest::newRow("vide") << QString() << QString();
  }
  void initiales() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(Initiales(texte), attendu);
  }

  void estDate_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("jj/mm/aaaa") << QStringLiteral("16/03/2026") << true;
    // Six characters, the shortest date in the table; "1/3/6" with five is refused as too short.
    QTest::newRow("j/m/aa") << QStringLiteral("5/3/26") << true;
    QTest::newRow("en lettres") << QStringLiteral("12 février 2026") << true;
    QTest::newRow("iso") << QStringLiteral("2026-03-16") << true;
    QTest::newRow("trop court") << QStringLiteral("1/3/6") << false;
    // The form is right but February has no 31st day, so the calendar is checked and not just the
    // pattern.
    QTest::newRow("impossible") << QStringLiteral("31/02/2026") << false;
    QTest::newRow("texte") << QStringLiteral("Chef de projet") << false;
    // With 13 in the month's place the text is refused; day and month are not swapped to make it
    // fit.
    QTest::newRow("mois 13") << QStringLiteral("12/13/2026") << false;
  }
  void estDate() {
    QFETCH(QString, texte);
    QFETCH(bool, attendu);
    QCOMPARE(EstDate(texte), attendu);
  }

  void estFeminin_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<bool>("attendu");
    for (const char *f : {"Solène", "Marie-Thérèse", "Zoé", "Agnès", "Louise", "Sarah", "Mathilde",
                          "ATHE", "Ingrid", "Nelly"})
      QTest::newRow(f) << QString::fromUtf8(f) << true;
    // An empty first name answers true, so a true result does not show that a first name was
    // given.
    QTest::newRow("vide") << QString() << true;
    for (const char *m :
         {"Jeanne", "Esther", "Manon", "Etienne", "William", "Eric", "Maxence", "Antoine", "Paul"})
      QTest::newRow(m) << QString::fromUtf8(m) << false;
  }
  void estFeminin() {
    QFETCH(QString, prenom);
    QFETCH(bool, attendu);
    QCOMPARE(EstFeminin(prenom), attendu);
  }

  void estFonction_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("ingenieur") << QStringLiteral("Ingénieur d'études") << true;
    QTest::newRow("chef hf") << QStringLiteral("Chef de projet H/F") << true;
    QTest::newRow("directeur") << QStringLiteral("Directeur commercial") << true;
    QTest::newRow("vendeur") << QStringLiteral("Vendeur") << true;
    QTest::newRow("chef") << QStringLiteral("Chef") << true;
    QTest::newRow("ventes") << QStringLiteral("Ventes") << false;
    // "Acteur" shares its ending with "Directeur", which is accepted above, so the ending cannot
    // decide alone.
    QTest::newRow("acteur") << QStringLiteral("Acteur de la vie locale") << false;
    QTest::newRow("rue") << QStringLiteral("12 rue des Lilas") << false;
    // A job word further along the line is not enough: the same "ingénieur" is accepted when it
    // opens the line.
    QTest::newRow("formation") << QStringLiteral("Formation ingénieur") << false;
    QTest::newRow("nombre") << QStringLiteral("123 chef") << false;
    QTest::newRow("court") << QStringLiteral("Ab") << false;
    QTest::newRow("une lettre") << QStringLiteral("A chef") << false;
    QTest::newRow("symboles") << QStringLiteral("*** ---") << false;
    // The line opens with "Chef", accepted on its own above, but its 165 characters are too many
    // for a job title.
    QTest::newRow("trop long") << QStringLiteral("Chef ") + QString(160, QLatin1Char('x')) << false;
    // Feminine forms.
    QTest::newRow("infirmière") << QStringLiteral("Infirmière puéricultrice") << true;
    QTest::newRow("acheteuse") << QStringLiteral("Acheteuse industrielle") << true;
    QTest::newRow("conseillère") << QStringLiteral("Conseillère en recrutement") << true;
    QTest::newRow("guide") << QStringLiteral("Guide interprète") << true;
    QTest::newRow("ingénieure") << QStringLiteral("Ingénieure d'études") << true;
    QTest::newRow("professeure") << QStringLiteral("Professeure de mathématiques") << true;
    QTest::newRow("cheffe") << QStringLiteral("Cheffe de projet") << true;
    QTest::newRow("commerciale") << QStringLiteral("Commerciale terrain") << true;
    QTest::newRow("serveuse") << QStringLiteral("Serveuse") << true;
    QTest::newRow("chercheuse") << QStringLiteral("Chercheuse en biologie") << true;
    QTest::newRow("coiffeuse") << QStringLiteral("Coiffeuse") << true;
    QTest::newRow("contrôleuse") << QStringLiteral("Contrôleuse de gestion") << true;
    QTest::newRow("développeuse") << QStringLiteral("Développeuse web") << true;
    QTest::newRow("vendeuse") << QStringLiteral("Vendeuse") << true;
    QTest::newRow("masseuse") << QStringLiteral("Masseuse") << true;
    QTest::newRow("plongeuse") << QStringLiteral("Plongeuse") << true;
    // Adjectives in -euse and -eure, and names that end like jobs.
    QTest::newRow("adjectifs -euse")
        << QStringLiteral("Rigoureuse, curieuse et courageuse") << false;
    QTest::newRow("sérieuse") << QStringLiteral("Sérieuse et méticuleuse") << false;
    QTest::newRow("heure") << QStringLiteral("Disponible à toute heure") << false;
    QTest::newRow("meilleure") << QStringLiteral("La meilleure équipe") << false;
    // "RIVIÈRE" ends just like "Infirmière", which must be accepted. Any change to the endings has
    // to satisfy both groups of rows, the feminine jobs above and the surnames here.
    QTest::newRow("nom en -ière") << QStringLiteral("Ambre RIVIÈRE") << false;
    QTest::newRow("prénom en -ère") << QStringLiteral("Bérengère FOURNIER") << false;
    QTest::newRow("couturier") << QStringLiteral("Louise COUTURIER") << false;
    QTest::newRow("boulanger") << QStringLiteral("BOULANGER Claire") << false;
    QTest::newRow("chevalier") << QStringLiteral("Victoire CHEVALIER") << false;
    QTest::newRow("lheureux") << QStringLiteral("Chloé LHEUREUX") << false;
    QTest::newRow("lumière") << QStringLiteral("Jeanne LUMIÈRE") << false;
    // "GUIDET" begins with "guide", a job accepted above, so the word must match whole and not by
    // its first letters.
    QTest::newRow("guidet") << QStringLiteral("Margot GUIDET") << false;
  }
  void estFonction() {
    QFETCH(QString, ligne);
    QFETCH(bool, attendu);
    QCOMPARE(EstFonction(ligne), attendu);
  }

  void estPrenom_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("jean-pierre") << QStringLiteral("Jean-Pierre") << true;
    // A double first name is found with a blank as well as with a hyphen, and in any case.
    QTest::newRow("jean paul") << QStringLiteral("jean paul") << true;
    QTest::newRow("aaron") << QStringLiteral("Aaron") << true;
    QTest::newRow("walter") << QStringLiteral("WALTER") << true;
    QTest::newRow("yann") << QStringLiteral("YANN") << true;
    QTest::newRow("yvonne") << QStringLiteral("YVONNE") << true;
    QTest::newRow("francois") << QStringLiteral("François") << true;
    QTest::newRow("benoit") << QStringLiteral("Benoît") << true;
    // Found because the list is held in character-code order.
    QTest::newRow("frank") << QStringLiteral("Frank") << true;
    QTest::newRow("jerry") << QStringLiteral("Jerry") << true;
    QTest::newRow("louis") << QStringLiteral("Louis") << true;
    QTest::newRow("louise") << QStringLiteral("Louise") << true;
    QTest::newRow("ab") << QStringLiteral("Ab") << false;
    // Nineteen letters with no such name in the list: the length alone must not cause trouble.
    QTest::newRow("19") << QString(19, QLatin1Char('A')) << false;
    QTest::newRow("aaa") << QStringLiteral("AAA") << false;
    QTest::newRow("zzz") << QStringLiteral("ZZZ") << false;
    // The search key would turn "-Jean" and " Jean" both into "JEAN", so the refusal has to rest
    // on the text as given, before it is normalised.
    QTest::newRow("tiret devant") << QStringLiteral("-Jean") << false;
    QTest::newRow("blanc devant") << QStringLiteral(" Jean") << false;
    QTest::newRow("dupont") << QStringLiteral("Dupont") << false;
  }
  void estPrenom() {
    QFETCH(QString, mot);
    QFETCH(bool, attendu);
    QCOMPARE(EstPrenom(mot), attendu);
  }

  void listePrenomsComplete() {
    const QStringList &l = ListePrenoms();
    // The exact count makes an entry lost or added by accident fail the test; a wanted change to
    // the list must update it.
    QCOMPARE(l.size(), 481);
    // The lookup relies on this order, which is that of the character codes. An entry put in by a
    // dictionary's order could hide names that are in the list.
    QVERIFY(std::is_sorted(l.begin(), l.end()));
    // Every plain entry (a key can equal it) is found.
    for (const QString &p : l)
      if (NormaliserChaine(p) == p) QVERIFY2(EstPrenom(p), qPrintable(p));
    QCOMPARE(MotsFAI().size(), 681);
    // The blanks on both sides are part of what is looked for, so a provider's word is matched
    // whole and not inside a longer one.
    QVERIFY(MotsFAI().contains(QStringLiteral(" ORANGE ")));
    QVERIFY(MotsFAI().startsWith(QStringLiteral(" YAHOO ")));
  }

  void societeDepuisEmail_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("attendu");
    // What stands between "@" and the last point is normalised like a key, so the hyphen and any
    // inner point become blanks.
    QTest::newRow("martin-sa") << QStringLiteral("j@martin-sa.fr") << QStringLiteral("MARTIN SA");
    QTest::newRow("mail.societe") << QStringLiteral("j@mail.societe.fr")
                                  << QStringLiteral("MAIL SOCIETE");
    QTest::newRow("gmail") << QStringLiteral("j.d@gmail.com") << QString();
    QTest::newRow("club-internet") << QStringLiteral("j@club-internet.fr") << QString();
    // The access provider (the list once held a misspelt "ORANG1E").
    QTest::newRow("orange") << QStringLiteral("j@orange.fr") << QString();
    QTest::newRow("orange-business")
        << QStringLiteral("j@orange-business.com") << QStringLiteral("ORANGE BUSINESS");
    // The point that counts must follow the "@"; the one in "j.d" does not make "localhost" a
    // company's domain.
    QTest::newRow("sans point") << QStringLiteral("j.d@localhost") << QString();
    // Only what follows the last point is cut. Here that is nothing, so "fr" stays in the name.
    QTest::newRow("point final") << QStringLiteral("j@societe.fr.") << QStringLiteral("SOCIETE FR");
    // A provider's own sub-domain is the provider's.
    QTest::newRow("mail.yahoo") << QStringLiteral("j@mail.yahoo.fr") << QString();
    QTest::newRow("sans arobase") << QStringLiteral("societe.fr") << QString();
    QTest::newRow("vide") << QString() << QString();
  }
  void societeDepuisEmail() {
    QFETCH(QString, adresse);
    QFETCH(QString, attendu);
    QCOMPARE(SocieteDepuisEmail(adresse), attendu);
  }

  // A provider's domain names no company, whatever its country suffix; a firm's domain that
  // merely holds a provider's word does.
  void domaineFournisseur_data() {
    QTest::addColumn<QString>("domaine");
    QTest::addColumn<bool>("fournisseur");
    // Suffixes may have one part or two ("hotmail.co.uk"), case does not matter, and a full
    // address is accepted as well as a bare domain.
    for (const char *d : {"outlook.fr",    "outlook.com",    "hotmail.co.uk", "hotmail.com.br",
                          "live.be",       "msn.com",        "icloud.com",    "me.com",
                          "mac.com",       "yahoo.fr",       "yahoo.co.jp",   "ymail.com",
                          "gmx.de",        "gmx.net",        "proton.me",     "protonmail.ch",
                          "pm.me",         "aol.fr",         "sfr.fr",        "neuf.fr",
                          "bbox.fr",       "numericable.fr", "wanadoo.fr",    "orange.fr",
                          "free.fr",       "laposte.net",    "gmail.com",     "googlemail.com",
                          "web.de",        "t-online.de",    "libero.it",     "club-internet.fr",
                          "skynet.be",     "bluewin.ch",     "videotron.ca",  "OUTLOOK.FR",
                          "j.d@Outlook.Fr"})
      QTest::newRow(d) << QString::fromLatin1(d) << true;
    // A provider's word inside a longer label is no match: "orange-business" and "outlook-conseil"
    // are firms. The empty domain is named "vide" so that its row can be recognised in the output.
    for (const char *d :
         {"boulangerie-lemaitre.fr", "orange-business.com", "acme.co.uk", "mail.societe.fr",
          "outlook-conseil.fr", "free-mobile-pro.fr", "localhost", ""})
      QTest::newRow(*d ? d : "vide") << QString::fromLatin1(d) << false;
  }
  void domaineFournisseur() {
    QFETCH(QString, domaine);
    QFETCH(bool, fournisseur);
    QCOMPARE(EstDomaineFournisseur(domaine), fournisseur);
    // Both functions must agree: a provider's domain gives no company name and any other gives
    // one. Full addresses are left out since a second "@" would be put before them, and so is
    // "localhost", which gives no company for want of a point.
    if (!domaine.contains(u'@') && domaine.contains(u'.'))
      QCOMPARE(SocieteDepuisEmail(QStringLiteral("j@") + domaine).isEmpty(), fournisseur);
  }

  // The person a mail's sender names: the display name with its accents (first name first,
  // or the surname first in capitals, or "Nom, Prénom"), else the address.
  void personneExpediteur_data() {
    QTest::addColumn<QString>("affiche");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    auto l = [](const char *row, const char16_t *affiche, const char *adresse,
                const char16_t *prenom, const char16_t *nom) {
      QTest::newRow(row) << QString::fromUtf16(affiche) << QString::fromLatin1(adresse)
                         << QString::fromUtf16(prenom) << QString::fromUtf16(nom);
    };
    l("prénom nom", u"Hélène Dupré", "hdupre@outlook.fr", u"Hélène", u"Dupré");
    l("guillemets", u"\"Élodie Lefèvre\"", "e.lefevre@icloud.com", u"Élodie", u"Lefèvre");
    // The comma means that the surname comes first, so the two parts are swapped.
    l("nom virgule prénom", u"Dupré, Hélène", "x@y.fr", u"Hélène", u"Dupré");
    l("nom en capitales", u"DUPRÉ Hélène", "x@y.fr", u"Hélène", u"DUPRÉ");
    // Nothing in the writing tells the order here. "Pierre" is a known first name, so the word
    // before it is taken as the surname.
    l("prénom connu à la fin", u"Lemaître Pierre", "x@y.fr", u"Pierre", u"Lemaître");
    l("minuscules", u"jérôme lemaître", "x@y.fr", u"Jérôme", u"Lemaître");
    l("prénom composé", u"Jean-François Müller", "x@y.fr", u"Jean-François", u"Müller");
    // A single word that matches the address's surname once accents are dropped keeps its own
    // accented spelling, and the address adds the initial: "p.dupre" gives "P.".
    l("un mot, accents", u"Dupré", "p.dupre@y.fr", u"P.", u"Dupré");
    // "Durand" is not found in the address, so the person is taken from the address alone and the
    // display name is set aside.
    l("un mot autre", u"Durand", "marie.lenoir@y.fr", u"Marie", u"Lenoir");
    // A display name that is itself an address names nobody. "pdurand" is then split into an
    // initial and a surname.
    l("adresse en nom", u"pdurand@dupont-freres.fr", "pdurand@dupont-freres.fr", u"P.", u"Durand");
    l("sans nom", u"", "marie.lenoir@y.fr", u"Marie", u"Lenoir");
    l("sans rien", u"", "", u"", u"");
  }
  void personneExpediteur() {
    QFETCH(QString, affiche);
    QFETCH(QString, adresse);
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    const PersonneMail p = PersonneDepuisExpediteur(affiche, adresse);
    QCOMPARE(p.prenom, prenom);
    QCOMPARE(p.nom, nom);
  }

  void accentsDepuis_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("modele");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *row, const char16_t *nom, const char16_t *modele,
                const char16_t *attendu) {
      QTest::newRow(row) << QString::fromUtf16(nom) << QString::fromUtf16(modele)
                         << QString::fromUtf16(attendu);
    };
    l("prénom", u"Helene", u"Hélène Dupré", u"Hélène");
    // Only the accent is taken from the model, not its case: "DUPRE" with "Dupré" gives "DUPRÉ".
    l("nom en capitales", u"DUPRE", u"Hélène Dupré", u"DUPRÉ");
    l("composé", u"Marie-Helene", u"Marie-Hélène Dupré", u"Marie-Hélène");
    l("deux mots", u"Jean Edouard", u"Jean Édouard Lenoir", u"Jean Édouard");
    // The word is looked for wherever it stands in the model, so "Nom, Prénom" serves as well as
    // the usual order.
    l("virgule", u"Helene", u"Dupré, Hélène", u"Hélène");
    // When no word of the model has the same letters the name comes back unchanged, so another
    // person's accents are not borrowed.
    l("autre personne", u"Paul", u"Hélène Dupré", u"Paul");
    l("déjà juste", u"Hélène", u"Hélène Dupré", u"Hélène");
    l("vide", u"", u"Hélène Dupré", u"");
  }
  void accentsDepuis() {
    QFETCH(QString, nom);
    QFETCH(QString, modele);
    QFETCH(QString, attendu);
    QCOMPARE(AccentsDepuis(nom, modele), attendu);
  }

  void numeroMois_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("attendu");
    // "JUI" is July while "JUIN" and "JUN" are June, so the whole word must be compared: cutting
    // "JUIN" to three letters would give 7 instead of 6.
    QTest::newRow("JUI") << QStringLiteral("JUI") << 7;
    QTest::newRow("JUIN") << QStringLiteral("JUIN") << 6;
    QTest::newRow("MAR") << QStringLiteral("MAR") << 3;
    QTest::newRow("JUN") << QStringLiteral("JUN") << 6;
    QTest::newRow("AUG") << QStringLiteral("AUG") << 8;
    QTest::newRow("SEPT") << QStringLiteral("SEPT") << 9;
    // Names are matched in capitals only, so callers have to put the text in upper case first. 0
    // means that no month was found.
    QTest::newRow("Mars") << QStringLiteral("Mars") << 0;
    QTest::newRow("JANVIERS") << QStringLiteral("JANVIERS") << 0;
    // One or two digits are read as a number, which must lie between 1 and 12; "13" gives 0 like
    // any other text that is no month.
    QTest::newRow("12") << QStringLiteral("12") << 12;
    QTest::newRow("13") << QStringLiteral("13") << 0;
    QTest::newRow("6h") << QStringLiteral("6h") << 0;
    QTest::newRow("9") << QStringLiteral("9") << 9;
    QTest::newRow("JU") << QStringLiteral("JU") << 0;
    // Two characters, but not both digits: the text is refused and not read as 5.
    QTest::newRow(".5") << QStringLiteral(".5") << 0;
    QTest::newRow("1.5") << QStringLiteral("1.5") << 0;  // three characters: a name is looked for
  }
  void numeroMois() {
    QFETCH(QString, texte);
    QFETCH(int, attendu);
    QCOMPARE(NumeroMois(texte), attendu);
  }

  void jourEtChiffre() {
    // Days run from Sunday 1 to Saturday 7, unlike QDate::dayOfWeek(), where Monday is 1. A plural
    // "s" and any case are accepted, shortened names give 0.
    QCOMPARE(NumeroJour(QStringLiteral("lundis")), 2);
    QCOMPARE(NumeroJour(QStringLiteral("Mercredi")), 4);
    QCOMPARE(NumeroJour(QStringLiteral("MERC")), 0);
    QCOMPARE(NumeroJour(QStringLiteral("dimanche")), 1);
    QCOMPARE(NumeroJour(QStringLiteral("Samedis")), 7);
    QCOMPARE(NumeroJour(QStringLiteral("lun")), 0);
    QVERIFY(EstChiffre(QStringLiteral("7 rue")));
    // Only the first character is looked at, with no trimming, so a leading blank makes the answer
    // false.
    QVERIFY(!EstChiffre(QStringLiteral(" 7")));
    QVERIFY(!EstChiffre(QString()));
  }

  void civilites_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("longue");
    QTest::addColumn<QString>("courte");
    QTest::newRow("M.") << QStringLiteral("M.") << QStringLiteral("Monsieur")
                        << QStringLiteral("M.");
    // "Mr" is already short and comes back as typed; it is not turned into "M.".
    QTest::newRow("Mr") << QStringLiteral("Mr") << QStringLiteral("Monsieur")
                        << QStringLiteral("Mr");
    QTest::newRow("Mlle") << QStringLiteral("Mlle") << QStringLiteral("Mademoiselle")
                          << QStringLiteral("Mlle");
    QTest::newRow("Me") << QStringLiteral("Me") << QStringLiteral("Maître") << QStringLiteral("Me");
    // The long form is found from an abbreviation only. A title already written in full gives an
    // empty text, which means "nothing to expand" and not an error.
    QTest::newRow("Maître") << QStringLiteral("Maître") << QString() << QStringLiteral("Me");
    QTest::newRow("monsieur") << QStringLiteral("monsieur") << QString() << QStringLiteral("M.");
    QTest::newRow("Madame") << QStringLiteral("Madame") << QString() << QStringLiteral("Mme");
    QTest::newRow("Docteur") << QStringLiteral("Docteur") << QString() << QStringLiteral("Dr");
    QTest::newRow("Pdt") << QStringLiteral("Pdt") << QStringLiteral("Président")
                         << QStringLiteral("Pdt");
    // No long form is known for "Prof.", and the short form gives back its input.
    QTest::newRow("Prof.") << QStringLiteral("Prof.") << QString() << QStringLiteral("Prof.");
    QTest::newRow("Sgt") << QStringLiteral("Sgt") << QStringLiteral("Sergent")
                         << QStringLiteral("Sgt");
  }
  void civilites() {
    QFETCH(QString, texte);
    QFETCH(QString, longue);
    QFETCH(QString, courte);
    QCOMPARE(CiviliteLongue(texte), longue);
    QCOMPARE(CiviliteCourte(texte), courte);
  }

  void nombreEnTete_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("attendu");
    QTest::newRow("entier") << QStringLiteral("123 chef") << 123.0;
    // Blanks are skipped even between digits, so "1 2" and a tab and "3" make one number, 123.
    QTest::newRow("blancs") << QStringLiteral(" 1 2\t3") << 123.0;
    QTest::newRow("signe") << QStringLiteral("-4.5x") << -4.5;
    QTest::newRow("exposant") << QStringLiteral("1E3") << 1000.0;
    // "d" marks an exponent just as "e" does: 2 x 10² = 200.
    QTest::newRow("exposant D") << QStringLiteral("2d2") << 200.0;
    // An exponent letter with no digits after it is ignored, and the number before it stands.
    QTest::newRow("exposant vide") << QStringLiteral("7e") << 7.0;
    QTest::newRow("point") << QStringLiteral(".5") << 0.5;
    QTest::newRow("deux points") << QStringLiteral("1.2.3") << 1.2;
    // No number gives 0.0, the same as a written zero; a caller that must tell them apart has to
    // look at the text.
    QTest::newRow("lettres") << QStringLiteral("abc") << 0.0;
    QTest::newRow("vide") << QString() << 0.0;
    // Read with the point whatever the process's locale (the suite runs under fr_FR.UTF-8,
    // whose decimal mark is a comma).
    QTest::newRow("décimales") << QStringLiteral("750.50") << 750.5;
    QTest::newRow("virgule") << QStringLiteral("750,50") << 750.0;
    QTest::newRow("plus") << QStringLiteral("+2.25") << 2.25;
    QTest::newRow("point final") << QStringLiteral("5.") << 5.0;
    QTest::newRow("exposant négatif") << QStringLiteral("25e-2") << 0.25;
    // Too large a number gives infinity with its sign, whether the exponent or, as in the 400
    // nines below, the mere count of digits makes it so.
    QTest::newRow("trop grand") << QStringLiteral("1e400") << qInf();
    QTest::newRow("trop grand négatif") << QStringLiteral("-1.5e309") << -qInf();
    QTest::newRow("grand par les chiffres") << QString(QStringLiteral("9").repeated(400)) << qInf();
    QTest::newRow("trop petit") << QStringLiteral("1e-400") << 0.0;
    // The value is 10 to the power -401, far below the smallest double, so it comes down to zero
    // like "1e-400" above.
    QTest::newRow("trop petit par les zéros")
        << QStringLiteral("0.") + QStringLiteral("0").repeated(400) + QStringLiteral("1") << 0.0;
  }
  void nombreEnTete() {
    QFETCH(QString, texte);
    QFETCH(double, attendu);
    // QCOMPARE allows doubles a tiny relative difference, but against 0.0 that margin is nil, so
    // those rows need an exact zero.
    QCOMPARE(NombreEnTete(texte), attendu);
  }
};

// Only strings and numbers are handled here, so a QCoreApplication is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TstChaines)
#include "tst_chaines.moc"

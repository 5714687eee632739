// Analysis of a list file without a window: preview, separator, header, columns, the column
// classifier, the neighbour rules, the mapping and the user's changes; workbook cells read
// from real .xls and .xlsx files.
#include <QFile>
#include <QtTest>

#include "common/encodage.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"
#include "support/environnement.h"

using namespace RepriseListe;

namespace {

// The bytes go out unchanged, without QIODevice::Text, so each CR LF, lone LF or Windows-1252 byte
// of a row reaches the analysis as typed. The QFile closes when it leaves scope, so the content is
// on disk before the caller opens the returned path.
QString ecrire(const QString &dossier, const QString &nom, const QByteArray &octets) {
  const QString chemin = dossier + QLatin1Char('/') + nom;
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(octets);
  return chemin;
}

// Runs one whole analysis and returns its state by value, so a test can go on changing it. The
// default ";" stands for a separator the user typed; an empty sepaCols makes the analysis count
// the separators itself. Fic may differ from chemin afterwards: ligneTropLongue finds a copy's
// path there, and classeurIllisible finds it empty.
EtatReprise analyser(const QString &chemin, const QString &sepaCols = u";"_qs) {
  EtatReprise e;
  // Initialiser comes first, since it fills the list of fields the analysis picks from. The single
  // caption given here belongs to FREE1, which the tests then see as "FREE1 (Domaine d'activité)".
  Initialiser(e, {u"Domaine d'activité"_qs});
  e.SepaCols = sepaCols;
  e.Fic = chemin;
  AnalyserFichier(e);
  return e;
}

}  // namespace

// Most tests are pairs: a _data function fills a table and its twin runs once a row. Qt Test calls
// init() and cleanup() around each row, so a row starts with a new environment and an empty
// folder, and fixed names such as "f.csv" never clash. Analysis states are locals of the tests,
// and a test that needs two analyses in a row keeps one state and calls AnalyserFichier again.
class TstRepriseListe : public QObject {
  Q_OBJECT

 private slots:
  // The environment must exist before the folder is asked of it. Runs before each data row, not
  // once a test function.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_dossier = m_env->nouveauDossier(u"fichiers"_qs);
  }
  // Runs even when a comparison has failed and left the test early, so the next row never inherits
  // this environment.
  void cleanup() { m_env.reset(); }

  // A "CP VILLE" cell: the postcode's words (those holding a figure) and the town.
  void codePostalEtVille_data() {
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::newRow("français") << u"75011 Paris"_qs << u"75011"_qs << u"Paris"_qs;
    // Only the leading words with figures make the postcode: "75008" is taken, "Paris" ends the
    // run, and the later "08" stays with the town.
    QTest::newRow("cedex") << u"75008 Paris Cedex 08"_qs << u"75008"_qs << u"Paris Cedex 08"_qs;
    QTest::newRow("suisse") << u"CH-1204 Genève"_qs << u"CH-1204"_qs << u"Genève"_qs;
    // The two spaces between code and town leave none at the head of the town.
    QTest::newRow("allemand") << u"D-80331  München"_qs << u"D-80331"_qs << u"München"_qs;
    // Both words hold a figure, so both belong to the postcode, joined by their space.
    QTest::newRow("britannique") << u"SW1A 2AA London"_qs << u"SW1A 2AA"_qs << u"London"_qs;
    QTest::newRow("portugais") << u"4000-447 Porto"_qs << u"4000-447"_qs << u"Porto"_qs;
    // Two words with figures longer than any postcode: not taken (never stored cut).
    QTest::newRow("trop long") << u"13145-35411 12 Téhéran"_qs << u""_qs << u"Téhéran"_qs;
    QTest::newRow("britannique court") << u"EC1 4AB London"_qs << u"EC1 4AB"_qs << u"London"_qs;
    // No word holds a figure: the postcode is empty and the whole cell is the town.
    QTest::newRow("ville seule") << u"Paris"_qs << u""_qs << u"Paris"_qs;
    QTest::newRow("vide") << u""_qs << u""_qs << u""_qs;
  }
  void codePostalEtVille() {
    QFETCH(QString, cellule);
    const auto [cp, ville] = RepriseListe::Interne::CodePostalEtVille(cellule);
    QTEST(cp, "cp");
    QTEST(ville, "ville");
    // Called for its effect alone, once the row has been compared; no result is used.
    RepriseListe::Interne::PrendreTropLongues();
  }

  // A column is given as one text: its heading, then its values, each ended by ";".
  // "Firstname;Jean;" is thus the heading "Firstname" with one value, and "Société;" a heading
  // with none. The expected text is the target field, empty when the classifier settles on
  // nothing.
  void classerColonne_data() {
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("Société, recherche exacte") << u"Société;"_qs << u"RAISONSOCIALE"_qs;
    QTest::newRow("Code postal") << u"Code postal;"_qs << u"CP"_qs;
    QTest::newRow("De") << u"De;"_qs << u"EMAIL"_qs;
    // First names are never a contact's whole name, nor lost in a short column.
    QTest::newRow("Firstname") << u"Firstname;Jean;"_qs << u"PRENOM"_qs;
    QTest::newRow("First Name") << u"First Name;Jean;"_qs << u"PRENOM"_qs;
    QTest::newRow("Prénom contact, colonne courte") << u"Prénom contact;Jean;"_qs << u"PRENOM"_qs;
    // "Prénom contact" contains the letters of "nom contact", so this row and the one above hold
    // the two headings apart: a first name there, no field here.
    QTest::newRow("Nom contact, pas un prénom") << u"Nom contact;Dupont;"_qs << QString();
    QTest::newRow("Last Name") << u"Last Name;Dupont;"_qs << u"NOM"_qs;
    QTest::newRow("Civilité") << u"Civilité;Mme;"_qs << u"TITRE"_qs;
    QTest::newRow("Title") << u"Title;Mrs.;"_qs << u"TITRE"_qs;
    QTest::newRow("Adresse 2") << u"Adresse 2;"_qs << u"ADRESSE2"_qs;
    QTest::newRow("Adresse (bureau), coupé à la parenthèse")
        << u"Adresse (bureau);"_qs << u"ADRESSE1"_qs;
    QTest::newRow("Code NAF, recherche large") << u"Code NAF;"_qs << u"APE"_qs;
    QTest::newRow("Nom") << u"Nom;Dupont;"_qs << u"NOM"_qs;
    // Split at spaces and semicolons, this column has 2 + 5 = 7 words, not over 8, and gets no
    // field. The next row adds a second number, 2 + 10 = 12 words, and gets TELEPHONE.
    QTest::newRow("Tél. portable, 8 mots ou moins")
        << u"Tél. portable;01 23 45 67 89;"_qs << QString();
    QTest::newRow("Tél. portable, paires de chiffres")
        << u"Tél. portable;01 23 45 67 89;06 11 22 33 44;"_qs << u"TELEPHONE"_qs;
    // Unspaced numbers offer no pairs of figures. With 2 + 8 = 10 words the column is past the
    // short-column limit, and the heading's "Tél" decides.
    QTest::newRow("Tél. portable, repli sur TEL")
        << u"Tél. portable;0123456789;0611223344;0622334455;0633445566;0644556677;0655667788;"
           u"0666778899;0677889900;"_qs
        << u"TELEPHONE"_qs;
    // The same ten addresses follow several headings below, so a different result between those
    // rows can only come from the heading. The + binds tighter than <<, so heading and addresses
    // are joined before they enter the row.
    const QString mails =
        u"a@alpha.fr;b@beta.fr;c@gamma.fr;d@delta.fr;e@eps.fr;f@zeta.fr;g@eta.fr;h@theta.fr;"
        u"i@iota.fr;j@kappa.fr;"_qs;
    QTest::newRow("Courriel et adresses") << u"Courriel;"_qs + mails << u"EMAIL"_qs;
    // A heading that names a field beats what the values look like: ten e-mail addresses under
    // "Adresse" still give the street address.
    QTest::newRow("Adresse, l'entête l'emporte") << u"Adresse;"_qs + mails << u"ADRESSE1"_qs;
    QTest::newRow("adresses sans entête connue") << u"Contact web;"_qs + mails << u"EMAIL"_qs;
    // "Individu" names no field, so from this row on the values decide: first names alone give
    // PRENOM, first name and surname together give NOMCONTACT.
    QTest::newRow("prénoms") << u"Individu;Jean;Marie;Pierre;Paul;Sophie;Luc;Anne;Julie;Marc;"_qs
                             << u"PRENOM"_qs;
    QTest::newRow("prénoms et noms")
        << u"Individu;Jean Dupont;Marie Lefort;Paul Girard;Luc Moreau;"_qs << u"NOMCONTACT"_qs;
    QTest::newRow("codes postaux en 0")
        << u"Zone géo;75010;33000;69000;13000;31000;44000;59000;67000;"_qs << u"CP"_qs;
    // Same heading and same five figures as the row above, where every value ends in 0. Here none
    // does, and five figures alone are not enough to make a postcode.
    QTest::newRow("codes postaux d'un autre chiffre")
        << u"Zone géo;75011;33001;69003;13002;31005;44001;59007;67003;"_qs << QString();
    QTest::newRow("civilités") << u"Qualité;M;Mme;M;Mme;Mlle;M;Mme;M;Madame;"_qs << u"TITRE"_qs;
    // The expected text is compared with its case, so the target must come back spelt "TotalTTC",
    // not in capitals like most of the others.
    QTest::newRow("montants TTC") << u"Montant TTC;1250;3400;980;1200;4500;700;2300;1100;"_qs
                                  << u"TotalTTC"_qs;
    QTest::newRow("libellé") << u"Libellé produit;Chaise;Table;Lampe;Bureau;Étagère;Tapis;"
                                u"Miroir;Vase;"_qs
                             << u"FREE1"_qs;
    QTest::newRow("entête de chiffres seuls") << u"1231;"_qs << QString();
    QTest::newRow("ligne directe") << u"Ligne directe;"_qs << u"LIGNE DIRECTE"_qs;
    // A contact's own address, however spelt, and whatever its values look like.
    QTest::newRow("Email contact, adresses") << u"Email contact;"_qs + mails << u"EMAIL CONTACT"_qs;
    QTest::newRow("E-mail du contact, adresses")
        << u"E-mail du contact;"_qs + mails << u"EMAIL CONTACT"_qs;
    QTest::newRow("Mail contact") << u"Mail contact;a@alpha.fr;"_qs << u"EMAIL CONTACT"_qs;
    QTest::newRow("Courriel du contact") << u"Courriel du contact;"_qs << u"EMAIL CONTACT"_qs;
    // The word "contact" alone does not make an address column: with a person's name as its value
    // it is the contact's whole name.
    QTest::newRow("Contact, pas une adresse") << u"Contact;Jean Dupont;"_qs << u"NOMCONTACT"_qs;
    // Addresses no heading names: persons' go to the contact, offices' to the company.
    QTest::newRow("Coordonnées, adresses de personnes")
        << u"Coordonnées;amandine.joly@carrosserie.fr;h.legrand@atelier.fr;m.petit@atelier.fr;"
           u"jean-luc_roux@roux.fr;"_qs
        << u"EMAIL CONTACT"_qs;
    QTest::newRow("Coordonnées, adresses de bureaux")
        << u"Coordonnées;contact@carrosserie.fr;info@atelier.fr;service.client@roux.fr;"
           u"accueil@kappa.fr;"_qs
        << u"EMAIL"_qs;
    // One person's address out of three leaves the column to the company; four out of four, two
    // rows up, gave it to the contact.
    QTest::newRow("Coordonnées, une personne sur trois")
        << u"Coordonnées;amandine.joly@carrosserie.fr;info@atelier.fr;accueil@kappa.fr;"_qs
        << u"EMAIL"_qs;
  }
  void classerColonne() {
    QFETCH(QString, colonne);
    QFETCH(QString, attendu);
    QCOMPARE(ClasserColonne(colonne), attendu);
  }

  // The captions passed to Initialiser number the free fields in order: the first becomes FREE1,
  // the second FREE2.
  void listeChamps() {
    EtatReprise e;
    Initialiser(e, {u"Domaine d'activité"_qs, u"Perso B"_qs});
    // The empty entry is the "no target" choice, which choisirChamp uses to clear a column. It
    // stands at both ends of the list.
    QCOMPARE(e.ListeChamps.first(), QString());
    QCOMPARE(e.ListeChamps.last(), QString());
    QVERIFY(e.ListeChamps.contains(u"FREE1 (Domaine d'activité)"_qs));
    QVERIFY(e.ListeChamps.contains(u"FREE2 (Perso B)"_qs));
    // count() matches whole entries, so "DATEEVENEMENT" is not mixed up with the "DATE EVENEMENT"
    // spelling, and a field added twice fails as surely as a missing one.
    for (const QString &n : {u"SERVICE"_qs, u"LIGNE DIRECTE"_qs, u"EMAIL CONTACT"_qs, u"DTMAJ"_qs,
                             u"DATEEVENEMENT"_qs, u"DETAIL"_qs})
      QVERIFY2(e.ListeChamps.count(n) == 1, qPrintable(n));
    // The list holds this field in capitals: the lookup ignores case.
    QVERIFY(ChampPresent(e, u"raisonsociale"_qs));
    QVERIFY(!ChampPresent(e, u"NUM"_qs));
  }

  // The captions the window shows for the targets, from the list and from the classifier.
  void libelleChamp_data() {
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("libelle");
    // The field doubles as the row's name, so a failure says which caption is wrong. Fields
    // differing only by case still make distinct rows.
    const auto ligne = [](const QString &champ, const QString &libelle) {
      QTest::newRow(qPrintable(champ)) << champ << libelle;
    };
    ligne(QString(), QString());
    ligne(u"RAISONSOCIALE"_qs, u"Raison sociale"_qs);
    // Both spellings occur as targets: the neighbour rules give "RaisonSociale" to the column
    // before an address, so the caption must not depend on case.
    ligne(u"RaisonSociale"_qs, u"Raison sociale"_qs);
    ligne(u"STATUTJURIDIQUE"_qs, u"Statut juridique"_qs);
    ligne(u"ADRESSE1"_qs, u"Adresse"_qs);
    ligne(u"ADRESSE2"_qs, u"Complément d'adresse"_qs);
    ligne(u"CP"_qs, u"Code postal"_qs);
    ligne(u"CP VILLE"_qs, u"Code postal et ville"_qs);
    ligne(u"CA"_qs, u"Chiffre d'affaires (k€)"_qs);
    ligne(u"MAISONMERE"_qs, u"Maison mère"_qs);
    ligne(u"TELEPHONE"_qs, u"Téléphone"_qs);
    ligne(u"LIGNE DIRECTE"_qs, u"Ligne directe du contact"_qs);
    ligne(u"EMAIL"_qs, u"E-mail de la société"_qs);
    ligne(u"EMAIL CONTACT"_qs, u"E-mail du contact"_qs);
    ligne(u"CATEGORIE"_qs, u"Catégorie"_qs);
    // The field exists with and without its space; both must show the same caption.
    ligne(u"DATE EVENEMENT"_qs, u"Date de l'évènement"_qs);
    ligne(u"DATEEVENEMENT"_qs, u"Date de l'évènement"_qs);
    ligne(u"PRENOM"_qs, u"Prénom"_qs);
    ligne(u"TITRE"_qs, u"Civilité"_qs);
    ligne(u"NATIONALITE"_qs, u"Nationalité"_qs);
    ligne(u"NBEXP"_qs, u"Années d'expérience"_qs);
    ligne(u"DTMAJ"_qs, u"Mise à jour"_qs);
    ligne(u"SERVICE"_qs, u"Service"_qs);
    ligne(u"TotalTTC"_qs, u"Total TTC"_qs);
    ligne(u"TYPEDOCUMENT"_qs, u"Type de document"_qs);
    ligne(u"FREE1"_qs, u"Champ libre 1 (Domaine d'activité)"_qs);
    // The list's entry and the bare target stored for a column lead to one caption, whichever of
    // the two is passed.
    ligne(u"FREE1 (Domaine d'activité)"_qs, u"Champ libre 1 (Domaine d'activité)"_qs);
    // Initialiser received two captions, so the third free field has none to show in parentheses.
    ligne(u"FREE3"_qs, u"Champ libre 3"_qs);
  }
  void libelleChamp() {
    QFETCH(QString, champ);
    QFETCH(QString, libelle);
    // No file is analysed: captions need only what Initialiser sets up.
    EtatReprise e;
    Initialiser(e, {u"Domaine d'activité"_qs, u"Perso B"_qs});
    QCOMPARE(LibelleChamp(e, champ), libelle);
  }

  // Every item of the list reads as French, and the mapping line as the window shows it.
  void libellesAffiches() {
    EtatReprise e;
    Initialiser(e, {u"Domaine d'activité"_qs});
    for (const QString &champ : e.ListeChamps) {
      const QString l = LibelleChamp(e, champ);
      // The caption is empty exactly when the field is: no real field may show as a blank line.
      QCOMPARE(l.isEmpty(), champ.isEmpty());
      if (champ.isEmpty()) continue;
      // A caption with no lower-case letter would be a raw field name shown to the user. SIRET is
      // let through, being written in capitals in French too.
      QVERIFY2(l != l.toUpper() || l == u"SIRET"_qs, qPrintable(champ + u" : "_qs + l));
    }
    e = analyser(ecrire(m_dossier, u"m.csv"_qs,
                        "Soci\xC3\xA9t\xC3\xA9;Pr\xC3\xA9nom;Divers\r\n"
                        "Alpha;Paul;x\r\n"));
    // A mapping line is the heading padded to 28 characters, then the target: "Société" takes 7
    // characters and 21 spaces. The stored line keeps the field's name; LigneMappageAffichee puts
    // the caption in its place.
    QCOMPARE(e.Mappage.at(0), u"Société"_qs.leftJustified(28) + u"RAISONSOCIALE"_qs);
    QCOMPARE(LigneMappageAffichee(e, 0), u"Société"_qs.leftJustified(28) + u"Raison sociale"_qs);
    QCOMPARE(LigneMappageAffichee(e, 1), u"Prénom"_qs.leftJustified(28) + u"Prénom"_qs);
    // The data preview heads its columns with the same captions.
    QVERIFY2(e.Previsu.startsWith(u"Raison socia|Prénom      |"_qs), qPrintable(e.Previsu));
  }

  // The two-line file of the window's simplest case.
  void fichierSimple() {
    const EtatReprise e = analyser(ecrire(m_dossier, u"a.csv"_qs, "a;b;c\r\n1;2;3\r\n"));
    // NbCols holds the last column's index as text, not a count: three columns give "2".
    QCOMPARE(e.NbCols, u"2"_qs);
    // None of "a", "b" and "c" is a known heading, so the first line is not taken for a header and
    // the columns are named Colonne0 to Colonne2.
    QCOMPARE(e.EnteteCols, u"Non"_qs);
    QCOMPARE(e.FormatCols, u"Windows"_qs);
    QCOMPARE(e.Separateur, u";"_qs);
    // Without a target a mapping line is only the padded name, trailing spaces included.
    QCOMPARE(e.Mappage,
             (QStringList{u"Colonne0"_qs.leftJustified(28), u"Colonne1"_qs.leftJustified(28),
                          u"Colonne2"_qs.leftJustified(28)}));
    // With no category column, the category is the file's name without its extension, in capitals.
    QCOMPARE(e.Categorie, u"A"_qs);
  }

  void enteteEtLignes_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QString>("ligneEntete");
    QTest::addColumn<QStringList>("cellules");
    QTest::addColumn<QString>("message");
    // In a C++ literal a \x escape swallows every hexadecimal digit after it. "\xA9" followed by
    // "n" or "t" is fine, but before a letter from a to f, or a figure, the literal has to be cut
    // in two.
    QTest::newRow("mots-clés en sous-chaînes")
        << QByteArray("Nom;Pr\xC3\xA9nom;Email;T\xC3\xA9l\xC3\xA9phone\r\nA;B;C;D\r\n") << u"Oui"_qs
        << u"Nom;Prénom;Email;Téléphone"_qs
        << QStringList{u"Nom"_qs, u"Prénom"_qs, u"Email"_qs, u"Téléphone"_qs} << QString();
    QTest::newRow("fins de ligne LF seules")
        << QByteArray("Nom;Prenom;Email\nDupont;Jean;j@x.fr\nMartin;Paul;p@x.fr\n") << u"Oui"_qs
        << u"Nom;Prenom;Email"_qs << QStringList{u"Nom"_qs, u"Prenom"_qs, u"Email"_qs} << QString();
    // Here \xE9 is followed by a plain letter or ";", which is not valid UTF-8: the accents only
    // come out right if the bytes are read as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("Soci\xE9t\xE9;Pr\xE9nom;Email;Nom\r\nA;B;C;D\r\n")
                                  << u"Oui"_qs << u"Société;Prénom;Email;Nom"_qs
                                  << QStringList{u"Société"_qs, u"Prénom"_qs, u"Email"_qs,
                                                 u"Nom"_qs}
                                  << QString();
    // The header record is read as the run reads records: the line break stays in its cell.
    QTest::newRow("guillemets sur deux lignes")
        << QByteArray("a;\"b\r\nc\";d\r\n1;2;3\r\n") << u"Non"_qs << u"a;\"b\r\nc\";d"_qs
        << QStringList{u"a"_qs, u"b\r\nc"_qs, u"d"_qs} << QString();
    // The ";" inside the quotes belongs to its cell, so there are three columns, not four.
    // LigneEntete keeps the record as written, quotes included, while EntetesColonnes holds the
    // cells without them.
    QTest::newRow("entêtes entre guillemets, séparateur dedans")
        << QByteArray("\"Nom\";\"Pr\xC3\xA9nom; usuel\";\"Email\"\r\n\"A\";\"B\";\"C\"\r\n")
        << u"Oui"_qs << u"\"Nom\";\"Prénom; usuel\";\"Email\""_qs
        << QStringList{u"Nom"_qs, u"Prénom; usuel"_qs, u"Email"_qs} << QString();
    // A quote never closed ends its record at its line's end: the lines after it are records.
    QTest::newRow("guillemet jamais fermé")
        << QByteArray("\"a\";\"b\";\"c\";\"d\";\"e\";\"f\r\nx;y\r\n") << u"Non"_qs
        << u"\"a\";\"b\";\"c\";\"d\";\"e\";\"f"_qs
        << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs} << QString();
    // Left open on the file's last line: the rest of the file is its cell, and the user is
    // told.
    QTest::newRow("guillemet ouvert sur la dernière ligne")
        << QByteArray("\"a\";\"b\"\r\nx;\"y") << u"Non"_qs << u"\"a\";\"b\""_qs
        << QStringList{u"a"_qs, u"b"_qs}
        << u"Guillemet non fermé : la ligne 2 et toutes les suivantes, jusqu'à la fin du fichier, "
           u"forment une seule occurrence."_qs;
  }
  void enteteEtLignes() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, entete);
    QFETCH(QString, ligneEntete);
    QFETCH(QStringList, cellules);
    QFETCH(QString, message);
    const EtatReprise e = analyser(ecrire(m_dossier, u"f.csv"_qs, contenu));
    QCOMPARE(e.EnteteCols, entete);
    QCOMPARE(e.LigneEntete, ligneEntete);
    QCOMPARE(e.EntetesColonnes, cellules);
    // Ties the last index to the cells found: four headings must give "3".
    QCOMPARE(e.NbCols, QString::number(cellules.size() - 1));
    // Checked for every row: a warning on a file that deserves none fails too. QString compares
    // null and empty as equal, so the rows' QString() means no message.
    QCOMPARE(e.Message, message);
  }

  // A line over 5,000 characters: the preview and the run read a CR LF copy beside the file,
  // whose name is the chosen one in lower case; the chosen file is left as it was.
  void ligneTropLongue() {
    // The content uses LF alone, which makes the copy's change of line ends visible. Its second
    // line, "Dupont;" and 30,000 characters, is what goes over the limit.
    QByteArray contenu = "Nom;Remarques\n";
    contenu += "Dupont;" + QByteArray(30000, 'x') + "\nMartin;court\n";
    const QString chemin = ecrire(m_dossier, u"Long Fichier.csv"_qs, contenu);
    const EtatReprise e = analyser(chemin);
    QCOMPARE(e.Fic, m_dossier + u"/long fichier-crlf.csv"_qs);
    // The copy is opened through e.Fic, since the analysis replaced the path it was given with the
    // copy's.
    QFile copie(e.Fic), origine(chemin);
    QVERIFY(copie.open(QIODevice::ReadOnly));
    QVERIFY(origine.open(QIODevice::ReadOnly));
    QCOMPARE(origine.readAll(), contenu);
    // replace() works in place, hence the temporary: contenu stays as written. It holds no CR, so
    // each LF becomes exactly one CR LF.
    QCOMPARE(copie.readAll(), QByteArray(contenu).replace("\n", "\r\n"));
    QCOMPARE(e.LigneEntete, u"Nom;Remarques"_qs);
    // The data table shows the records: its third line is the second one.
    QVERIFY(e.Previsu.split(u"\r\n"_qs).value(3).startsWith(u"Martin"_qs));
  }

  // A text file that cannot be read: the user is told, nothing is analysed.
  void fichierIllisible() {
    // The folder exists but the file is never created, so opening it fails.
    const QString chemin = m_dossier + u"/parti.csv"_qs;
    const EtatReprise e = analyser(chemin);
    QCOMPARE(e.Message, u"Le fichier "_qs + chemin + u" ne peut pas être lu."_qs);
    QCOMPARE(e.Mappage, QStringList());
    QCOMPARE(e.NbCols, QString());
  }

  // An empty sepaCols has the separator counted, and its caption then appears in SepCols. A typed
  // one is taken as given and leaves SepCols empty.
  void separateur_data() {
    QTest::addColumn<QString>("sepaCols");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QString>("libelle");
    QTest::newRow("compté: tabulation")
        << QString() << QByteArray("a\tb\tc\r\n1\t2\t3\r\n") << u"\t"_qs << u"Tabulation"_qs;
    QTest::newRow("compté: virgule")
        << QString() << QByteArray("a,b,c\r\n1,2,3\r\n") << u","_qs << u"Virgule"_qs;
    QTest::newRow("compté: un séparateur par ligne")
        << QString() << QByteArray("a;b\r\n1;2\r\n") << u";"_qs << u"Point-Virgule"_qs;
    QTest::newRow("tapé: tab") << u"tab"_qs << QByteArray("a\tb\r\n") << u"\t"_qs << QString();
    QTest::newRow("tapé: Tab") << u"Tab"_qs << QByteArray("a\tb\r\n") << u"\t"_qs << QString();
    // Typed words stand for characters that cannot be typed in a box, whatever their case: "Rc"
    // means the CR LF pair, so each line of the file is one cell.
    QTest::newRow("tapé: rc") << u"Rc"_qs << QByteArray("a\r\nb\r\n") << u"\r\n"_qs << QString();
    QTest::newRow("tapé: barre") << u"|"_qs << QByteArray("a|b\r\n") << u"|"_qs << QString();
  }
  void separateur() {
    QFETCH(QString, sepaCols);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, separateur);
    QFETCH(QString, libelle);
    const EtatReprise e = analyser(ecrire(m_dossier, u"s.csv"_qs, contenu), sepaCols);
    QCOMPARE(e.Separateur, separateur);
    QCOMPARE(e.SepCols, libelle);
  }

  // Equal counts of ";" and "," keep the separator of the previous analysis.
  void separateurEgalite() {
    // This first analysis leaves the tab in the state, which the second one falls back on.
    EtatReprise e = analyser(ecrire(m_dossier, u"t.csv"_qs, "a\tb\tc\r\n1\t2\t3\r\n"), QString());
    QCOMPARE(e.Separateur, u"\t"_qs);
    // Emptied so that the second analysis counts again instead of taking a typed separator.
    e.SepaCols.clear();
    // Each line has one ";" and one ",", so neither wins. The tab is kept although the file holds
    // none.
    e.Fic = ecrire(m_dossier, u"e.csv"_qs, "a;b,c\r\n1;2,3\r\n");
    AnalyserFichier(e);
    QCOMPARE(e.Separateur, u"\t"_qs);
    QCOMPARE(e.SepCols, u"Tabulation"_qs);
  }

  void modeFinance() {
    EtatReprise e = analyser(ecrire(m_dossier, u"Ventes.csv"_qs,
                                    "Client;Total TTC;Date facture\r\nAlpha;12;01/01/2026\r\n"));
    QVERIFY(e.ModeFinance);
    // The same state is analysed a second time: the finance fields must not be added to the list
    // again, so each count below stays at 1.
    AnalyserFichier(e);
    for (const QString &n : {u"Article"_qs, u"TypeDocument"_qs, u"TotalTTC"_qs, u"DateFinance"_qs})
      QCOMPARE(e.ListeChamps.count(n), 1);
    QCOMPARE(e.Categorie, u"VENTES"_qs);
  }

  void categorie_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("trouvee");
    QTest::newRow("nom du fichier") << u"Prospects salon.csv"_qs << QByteArray("Nom;Ville\r\n")
                                    << u"PROSPECTS SALON"_qs << QString();
    // A column that holds the category takes over from the file's name: Categorie is empty instead
    // of "X", and CategorieTrouvee names the column. Both files have a heading line and no data.
    QTest::newRow("colonne catégorie")
        << u"x.csv"_qs << QByteArray("Nom;Catégorie\r\n") << QString() << u"Catégorie"_qs;
  }
  void categorie() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, categorie);
    QFETCH(QString, trouvee);
    const EtatReprise e = analyser(ecrire(m_dossier, nom, contenu));
    QCOMPARE(e.Categorie, categorie);
    QCOMPARE(e.CategorieTrouvee, trouvee);
  }

  // colNom and colRaison are column indexes from 0, with -1 for none.
  void reglesVoisines_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QStringList>("champs");
    QTest::addColumn<int>("colNom");
    QTest::addColumn<int>("colRaison");
    // "Famille" counts as a surname because a first name follows it. With no company column, the
    // surname's column also serves as the company's, hence 0 for both.
    QTest::newRow("Famille avant Prénom") << QByteArray("Famille;Pr\xC3\xA9nom\r\nDupont;Jean\r\n")
                                          << QStringList{u"NOM"_qs, u"PRENOM"_qs} << 0 << 0;
    // Of two telephone columns in a row, the second becomes the fax.
    QTest::newRow("deux téléphones de suite")
        << QByteArray("Soci\xC3\xA9t\xC3\xA9;Tel;Tel2\r\nA;01;02\r\n")
        << QStringList{u"RAISONSOCIALE"_qs, u"TELEPHONE"_qs, u"FAX"_qs} << -1 << 0;
    // Only one column may be the company: the second is left without a target, and the index stays
    // on the first.
    QTest::newRow("deuxième raison sociale sans cible")
        << QByteArray("Soci\xC3\xA9t\xC3\xA9;Entreprise;Email\r\nA;B;c@d.fr\r\n")
        << QStringList{u"RAISONSOCIALE"_qs, QString(), u"EMAIL"_qs} << -1 << 0;
    // "Localité" gets its target from its place, right after the postcode.
    QTest::newRow("CP puis colonne sans cible")
        << QByteArray("Email;CP;Localit\xC3\xA9\r\nc@d.fr;75010;Paris\r\n")
        << QStringList{u"EMAIL"_qs, u"CP"_qs, u"VILLE"_qs} << -1 << -1;
    QTest::newRow("colonne avant l'adresse")
        << QByteArray("Enseigne;Rue\r\nAlpha;12 rue Haute\r\n")
        << QStringList{u"RaisonSociale"_qs, u"ADRESSE1"_qs} << -1 << 0;
  }
  void reglesVoisines() {
    QFETCH(QByteArray, contenu);
    QFETCH(QStringList, champs);
    QFETCH(int, colNom);
    QFETCH(int, colRaison);
    const EtatReprise e = analyser(ecrire(m_dossier, u"v.csv"_qs, contenu));
    // Only as many entries as the file has columns are compared, so the list may be longer.
    QCOMPARE(e.ChampColonne.mid(0, champs.size()), champs);
    QCOMPARE(e.ColNom, colNom);
    QCOMPARE(e.ColRaisonSociale, colRaison);
  }

  void choisirChamp() {
    EtatReprise e =
        analyser(ecrire(m_dossier, u"c.csv"_qs, "Nom;Secteur;Groupe;Email\r\nA;B;C;d@e.fr\r\n"));
    QCOMPARE(e.EnteteCols, u"Oui"_qs);
    // The user picks the list's entry with its caption, but the column keeps the bare "FREE1", and
    // its mapping line is rewritten to match.
    ChoisirChamp(e, 1, u"FREE1 (Domaine d'activité)"_qs);
    QCOMPARE(e.ChampColonne.at(1), u"FREE1"_qs);
    QCOMPARE(e.Mappage.at(1), u"Secteur"_qs.leftJustified(28) + u"FREE1"_qs);
    ChoisirChamp(e, 2, u"CATEGORIE"_qs);
    QCOMPARE(e.ChampColonne.at(2), u"CATEGORIE"_qs);
    QCOMPARE(e.CategorieTrouvee, u"Catégorie"_qs);  // the box shows the field's caption
    // Choosing a category column empties the category that the analysis would have drawn from the
    // file's name.
    QCOMPARE(e.Categorie, QString());
    // The analysis had this column as the company's address; choosing the contact's must also move
    // the index kept for it.
    ChoisirChamp(e, 3, u"EMAIL CONTACT"_qs);
    QCOMPARE(e.ColEmailContact, 3);
    ChoisirChamp(e, 0, QString());
    QCOMPARE(e.ChampColonne.at(0), QString());
    QCOMPARE(e.Mappage.at(0), u"Nom"_qs.leftJustified(28));
  }

  // Cells of both workbook formats, as the list import wants them.
  void cellulesClasseur_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("xlsx") << u"listimport/clients.xlsx"_qs;
    QTest::newRow("xls") << u"listimport/clients.xls"_qs;
  }
  // Both formats hold the same sheet and must give the same texts. Rows and columns are numbered
  // from 1, so cellule(1, 1) is the first heading.
  void cellulesClasseur() {
    QFETCH(QString, fichier);
    Classeur::Feuille f;
    QString erreur;
    QVERIFY2(Classeur::LirePremiereFeuille(Support::fixture(fichier), f, &erreur),
             qPrintable(erreur));
    QCOMPARE(f.cellule(1, 1), u"Société"_qs);
    QCOMPARE(f.cellule(2, 8), u"Premier contact; salon"_qs);
    // A date cell comes out as its serial number, not as formatted; LireDate turns such numbers
    // back into dates.
    QCOMPARE(f.cellule(2, 9), u"43905"_qs);  // 15/03/2020
    QCOMPARE(f.cellule(2, 10), u"1500000"_qs);
    // An error value reads as an empty cell, not as its text.
    QCOMPARE(f.cellule(3, 8), QString());  // #N/A
    QCOMPARE(f.cellule(3, 9), u"44348"_qs);
    QCOMPARE(f.cellule(3, 10), u"250000.5"_qs);
    QCOMPARE(f.cellule(4, 5), QString());
    QCOMPARE(f.cellule(4, 9), u"pas une date"_qs);
    QCOMPARE(f.nombreLignes(), 4);  // the second sheet is not read
  }

  // Numbers are written out in full with a decimal point: no ".0" on whole ones, and no exponent
  // for 0.00001 or 1.5e16.
  void nombres_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("entier") << 1500000.0 << u"1500000"_qs;
    QTest::newRow("décimal") << 0.125 << u"0.125"_qs;
    QTest::newRow("négatif") << -3.0 << u"-3"_qs;
    QTest::newRow("petit") << 0.00001 << u"0.00001"_qs;
    QTest::newRow("grand") << 1.5e16 << u"15000000000000000"_qs;
  }
  void nombres() {
    QFETCH(double, valeur);
    QFETCH(QString, texte);
    QCOMPARE(Classeur::TexteNombre(valeur), texte);
  }

  void analyseClasseur_data() {
    QTest::addColumn<QString>("fichier");
    QTest::newRow("xlsx") << u"listimport/clients.xlsx"_qs;
    QTest::newRow("xls") << u"listimport/clients.xls"_qs;
  }
  void analyseClasseur() {
    QFETCH(QString, fichier);
    // The copy's name matters, since the category is drawn from it: "Clients 2026.xlsx" gives
    // "CLIENTS 2026". The suffix is kept so the file is still read as its own format.
    const QString copie = m_dossier + u"/Clients 2026."_qs + QFileInfo(fichier).suffix();
    QVERIFY(QFile::copy(Support::fixture(fichier), copie));
    const EtatReprise e = analyser(copie);
    // Counted from 1, as a workbook numbers its rows.
    QCOMPARE(e.LigneEnteteExcel, 1);
    // Ten columns, the last at index 9: none past the last one holding something.
    QCOMPARE(e.NbCols, u"9"_qs);
    QCOMPARE(e.EnteteCols, u"Oui"_qs);
    QCOMPARE(
        e.ChampColonne.mid(0, 10),
        (QStringList{u"RAISONSOCIALE"_qs, u"NOM"_qs, u"PRENOM"_qs, u"EMAIL"_qs, u"TELEPHONE"_qs,
                     u"CP"_qs, u"VILLE"_qs, u"REMARQUES"_qs, u"DATE EVENEMENT"_qs, u"CA"_qs}));
    QCOMPARE(e.Categorie, u"CLIENTS 2026"_qs);
    QCOMPARE(e.Mappage.size(), 10);
    QVERIFY(e.Message.isEmpty());
  }

  void enteteLigne3() {
    const EtatReprise e = analyser(Support::fixture(u"listimport/entete3.xlsx"_qs));
    QCOMPARE(e.LigneEnteteExcel, 3);
    // A workbook's header line is built from its cells, each followed by ";", the last one too. A
    // text file's is kept as written.
    QCOMPARE(e.LigneEntete, u"Société;Nom;Prénom;Email;"_qs);
    QCOMPARE(e.ChampColonne.mid(0, 4),
             (QStringList{u"RAISONSOCIALE"_qs, u"NOM"_qs, u"PRENOM"_qs, u"EMAIL"_qs}));
  }

  void classeurIllisible_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("contenu");
    QTest::newRow("zip abîmé") << u"abime.xlsx"_qs << QByteArray("PK\x03\x04 pas un zip");
    // Plain text that a CSV analysis would accept: the .xls name alone sends it to the workbook
    // reader, which refuses it.
    QTest::newRow("texte nommé xls") << u"texte.xls"_qs << QByteArray("Nom;Email\r\n");
    QTest::newRow("ole abîmé") << u"vieux.xls"_qs
                               << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") +
                                      QByteArray(600, '\0');
  }
  void classeurIllisible() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    const EtatReprise e = analyser(ecrire(m_dossier, nom, contenu));
    QCOMPARE(e.Message,
             u"Tamsrow V5 ne parvient pas à lire le fichier. Vérifiez si vous pouvez "
             u"l'enregistrer au format CSV."_qs);
    // The path is emptied along with the mapping, so the state no longer points at a file that was
    // refused.
    QCOMPARE(e.Fic, QString());
    QCOMPARE(e.Mappage, QStringList());
  }

  // A new contact's name cell holding surname and first name: cut where the surname's
  // capitals end, in the case the contact's Nom was written in (as the cell is, or as the
  // workbook writes names); any other name, or a Nom that is not the cell's, stays whole.
  void prenomDeLaCellule_data() {
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nomAttendu");
    QTest::addColumn<QString>("prenomAttendu");
    QTest::newRow("nom puis prénom")
        << u"DUPONT Marie"_qs << u"DUPONT Marie"_qs << QString() << u"DUPONT"_qs << u"Marie"_qs;
    QTest::newRow("prénom puis nom")
        << u"Marie DUPONT"_qs << u"Marie DUPONT"_qs << QString() << u"DUPONT"_qs << u"Marie"_qs;
    // The cell's leading and doubled spaces do not stop it from matching the contact's
    // single-spaced name.
    QTest::newRow("nom de plusieurs mots")
        << u" DE LA TOUR  Jean-Pierre"_qs << u"DE LA TOUR Jean-Pierre"_qs << QString()
        << u"DE LA TOUR"_qs << u"Jean-Pierre"_qs;
    // The capitals of the cell show where to cut, but the surname keeps the case the contact
    // already had: "Dupont", not "DUPONT".
    QTest::newRow("nom propre du classeur")
        << u"DUPONT Marie"_qs << u"Dupont Marie"_qs << QString() << u"Dupont"_qs << u"Marie"_qs;
    QTest::newRow("sans capitales")
        << u"Marie Dupont"_qs << u"Marie Dupont"_qs << QString() << u"Marie Dupont"_qs << QString();
    QTest::newRow("tout en capitales")
        << u"MARIE DUPONT"_qs << u"MARIE DUPONT"_qs << QString() << u"MARIE DUPONT"_qs << QString();
    QTest::newRow("un mot") << u"DUPONT"_qs << u"DUPONT"_qs << QString() << u"DUPONT"_qs
                            << QString();
    // A first name already there is never replaced, and the name is then left uncut.
    QTest::newRow("prénom donné") << u"DUPONT Marie"_qs << u"DUPONT Marie"_qs << u"Anne"_qs
                                  << u"DUPONT Marie"_qs << u"Anne"_qs;
    QTest::newRow("nom tiré de la société")
        << u"PETIT Luc"_qs << u"GARAGE Martin"_qs << QString() << u"GARAGE Martin"_qs << QString();
  }
  void prenomDeLaCellule() {
    QFETCH(QString, cellule);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    // The map is changed in place, so both fields are read back from it after the call.
    QVariantMap contact{{u"Nom"_qs, nom}, {u"Prenom"_qs, prenom}};
    RepriseListe::Interne::PrenomDeLaCellule(contact, {cellule});
    QTEST(contact.value(u"Nom"_qs).toString(), "nomAttendu");
    QTEST(contact.value(u"Prenom"_qs).toString(), "prenomAttendu");
  }

  void dates_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("date");
    QTest::newRow("française") << u"15/03/2020"_qs << QDate(2020, 3, 15);
    // The day comes first: 01/06 is the first of June. The time is dropped.
    QTest::newRow("avec l'heure") << u"01/06/2021 10:30"_qs << QDate(2021, 6, 1);
    // Serial numbers count days from 30/12/1899, so 45000 is 15/03/2023. In the next row the .5 is
    // noon of the same day and is dropped.
    QTest::newRow("numéro de série") << u"45000"_qs << QDate(2023, 3, 15);
    QTest::newRow("série et heure") << u"43905.5"_qs << QDate(2020, 3, 15);
    QTest::newRow("illisible") << u"bientôt"_qs << QDate();
    QTest::newRow("vide") << QString() << QDate();
  }
  void dates() {
    QFETCH(QString, texte);
    QFETCH(QDate, date);
    // An unreadable or empty text must give an invalid date; two invalid QDate values compare
    // equal.
    QCOMPARE(LireDate(texte), date);
  }

 private:
  // Owns the environment of the current row. m_dossier is only a path obtained from it, set again
  // by each init().
  std::unique_ptr<Support::Environnement> m_env;
  QString m_dossier;
};

// Makes a main() with a QCoreApplication, so the tests run without a display. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstRepriseListe)
#include "tst_repriseliste.moc"

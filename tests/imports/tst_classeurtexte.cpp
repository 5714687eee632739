// The same rows as a text file and as a workbook (text cells, or number cells as a spreadsheet
// program stores postcodes and phone numbers typed in them) give the same base, on both
// engines: the same companies, contacts and remarks; the rows left written to their own file.
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "common/principale.h"
#include "data/sql.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

const char kNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kNsR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A cell a spreadsheet program stores as a number when typed: figures, maybe after a "+".
bool nombreTape(const QString &cellule) {
  static const QRegularExpression chiffres(u"^\\+?[0-9]{1,15}$"_qs);
  return chiffres.match(cellule).hasMatch();
}

// A workbook of one sheet holding `lignes`: each cell an inline text, or with `nombres` a number
// where the cell is figures (its leading zeros and "+" lost, as the program stores it), and
// `videsApres` empty text cells after each row's last, within a range that much wider.
bool ecrireXlsx(const QString &chemin, const QList<QStringList> &lignes, bool nombres,
                int videsApres = 0) {
  int largeur = 0;
  for (const QStringList &l : lignes) largeur = std::max(largeur, int(l.size()));
  const auto colonne = [](int j) { return QByteArray(1, char('A' + j)); };
  QByteArray feuille = QByteArray("<worksheet xmlns=\"") + kNs +
                       "\"><dimension ref=\"A1:" + colonne(largeur + videsApres - 1) +
                       QByteArray::number(lignes.size()) + "\"/><sheetData>";
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    feuille += "<row r=\"" + n + "\">";
    const QStringList &l = lignes.at(i);
    for (qsizetype j = 0; j < l.size() + videsApres; ++j) {
      const QString cellule = l.value(j);
      if (j < l.size() && cellule.isEmpty()) continue;
      const QByteArray ref = colonne(int(j)) + n;
      if (nombres && nombreTape(cellule))
        feuille += "<c r=\"" + ref + "\"><v>" +
                   QByteArray::number(cellule.mid(cellule.startsWith(u'+') ? 1 : 0).toLongLong()) +
                   "</v></c>";
      else
        feuille += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" +
                   cellule.toHtmlEscaped().toUtf8() + "</t></is></c>";
    }
    feuille += "</row>";
  }
  feuille += "</sheetData></worksheet>";
  const QList<std::pair<const char *, QByteArray>> parties{
      {"xl/workbook.xml", QByteArray("<workbook xmlns=\"") + kNs + "\" xmlns:r=\"" + kNsR +
                              "\"><sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships\"><Relationship Id=\"rId1\" Type=\"") +
           kNsR + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", feuille}};
  int rc = 0;
  zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &rc);
  if (!z) return false;
  for (const auto &[nom, contenu] : parties) {
    // libzip keeps the buffer until the archive is closed: a copy of its own.
    void *copie = malloc(size_t(contenu.size()));
    memcpy(copie, contenu.constData(), size_t(contenu.size()));
    zip_source_t *s = zip_source_buffer(z, copie, zip_uint64_t(contenu.size()), 1);
    if (!s || zip_file_add(z, nom, s, ZIP_FL_OVERWRITE) < 0) {
      zip_discard(z);
      return false;
    }
  }
  return zip_close(z) == 0;
}

bool ecrireCsv(const QString &chemin, const QList<QStringList> &lignes) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (const QStringList &l : lignes) {
    QStringList cellules;
    // A cell holding ";" or a quote is quoted, as a spreadsheet program writes it.
    for (const QString &c : l)
      cellules << (c.contains(u';') || c.contains(u'"')
                       ? u'"' + QString(c).replace(u"\""_qs, u"\"\""_qs) + u'"'
                       : c);
    f.write((cellules.join(u';') + u"\r\n"_qs).toUtf8());
  }
  return true;
}

const QString kLongue =
    u"Rencontré au salon RH de Lyon ; intéressé par nos offres de recrutement de cadres, "
    "rappeler en septembre après la réorganisation de son service ; budget annuel d'environ "
    "45,5 K€, décision collégiale avec la direction générale et le comité d'entreprise. "
    "Préfère être contacté le matin."_qs;

// A prospect list as the walks meet them: a Portuguese company's rows (its postcode with a
// dash), one of Luxembourg, companies of Nice (a postcode with a leading zero), phone numbers
// written without blanks or with their calling code, a person twice, a long remark on a
// company's first row and on its second, a row naming nothing.
QList<QStringList> prospects() {
  const QStringList entete{u"Société"_qs,   u"Nom"_qs,         u"Prénom"_qs, u"Fonction"_qs,
                           u"Adresse"_qs,   u"Code postal"_qs, u"Ville"_qs,  u"Pays"_qs,
                           u"Téléphone"_qs, u"Mobile"_qs,      u"E-mail"_qs, u"Remarques"_qs};
  const auto conservas = [](const QString &nom, const QString &prenom, const QString &mail) {
    return QStringList{u"Conservas Pérez & Filhos Lda"_qs,
                       nom,
                       prenom,
                       u"Gérant"_qs,
                       u"Rua de Santa Catarina 120"_qs,
                       u"4000-447"_qs,
                       u"Porto"_qs,
                       u"Portugal"_qs,
                       u"+351 22 123 4567"_qs,
                       {},
                       mail,
                       u"NPAI"_qs};
  };
  return {entete,
          conservas(u"Müller"_qs, u"Jörg"_qs, u"jorg.muller@conservas.example.de"_qs),
          conservas(u"Weiß"_qs, u"Lukas"_qs, u"lukas.weiss@conservas.example.de"_qs),
          conservas(u"Müller"_qs, u"Jörg"_qs, u"jorg.muller@conservas.example.de"_qs),
          {u"Compagnie du Nittez"_qs,
           u"DUVAL"_qs,
           u"Anne"_qs,
           u"DRH"_qs,
           u"2 rue Haute"_qs,
           u"L-1150"_qs,
           u"Luxembourg"_qs,
           u"Luxembourg"_qs,
           {},
           {},
           {},
           {}},
          {u"Bâtiment Sud 12"_qs,
           u"PETIT"_qs,
           u"Isabelle"_qs,
           u"DRH"_qs,
           u"2 allée des Pins"_qs,
           u"06000"_qs,
           u"Nice"_qs,
           u"France"_qs,
           u"0416596107"_qs,
           u"0612345678"_qs,
           {},
           kLongue},
          {u"Bâtiment Sud 12"_qs,
           u"MARTIN"_qs,
           u"Jean"_qs,
           u"Gérant"_qs,
           u"2 allée des Pins"_qs,
           u"06000"_qs,
           u"Nice"_qs,
           {},
           u"0416596107"_qs,
           u"+33712345678"_qs,
           {},
           kLongue},
          {u"Cabinet Azur"_qs,
           u"ROUX"_qs,
           u"Paul"_qs,
           u"PDG"_qs,
           u"1 quai des États-Unis"_qs,
           u"06000"_qs,
           u"Nice"_qs,
           {},
           u"0493000000"_qs,
           {},
           {},
           u"revu au salon"_qs},
          // Not the sheet's last row: a workbook's rows end at one without company nor name.
          {{},
           {},
           {},
           u"Comptable"_qs,
           u"3 rue Basse"_qs,
           u"69002"_qs,
           u"Lyon"_qs,
           {},
           {},
           {},
           {},
           u"sans nom"_qs},
          {u"Horlogerie Léman SA"_qs,
           u"FAVRE"_qs,
           u"Luc"_qs,
           u"PDG"_qs,
           u"Rue du Lac 4"_qs,
           u"1003"_qs,
           u"Lausanne"_qs,
           u"Suisse"_qs,
           u"+41211234567"_qs,
           {},
           {},
           {}}};
}

// What the base holds of the import, row by row, in an order of its own.
QStringList contenu() {
  QStringList r;
  for (const QVariantMap &s :
       Sql::lignes(u"SELECT RaisonSociale, CP, Ville, Pays, Telephone, Email, Remarques "
                   "FROM Societes ORDER BY RaisonSociale, CP"_qs)) {
    QStringList v;
    for (const QString &k : {u"RaisonSociale"_qs, u"CP"_qs, u"Ville"_qs, u"Pays"_qs,
                             u"Telephone"_qs, u"Email"_qs, u"Remarques"_qs})
      v << s.value(k).toString();
    r << u"S|"_qs + v.join(u'|');
  }
  for (const QVariantMap &c :
       Sql::lignes(u"SELECT s.RaisonSociale, c.Nom, c.Prenom, c.Email, c.Telephone, c.Mobile, "
                   "c.Remarques FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc"_qs)) {
    QStringList v;
    for (const QString &k : {u"RaisonSociale"_qs, u"Nom"_qs, u"Prenom"_qs, u"Email"_qs,
                             u"Telephone"_qs, u"Mobile"_qs, u"Remarques"_qs})
      v << c.value(k).toString();
    r << u"C|"_qs + v.join(u'|');
  }
  // The events the rows wrote, but the creation's (it names its source, "CSV" or "MS Excel")
  // and their owner (the user for a workbook, the import for a text file).
  for (const QVariantMap &e :
       Sql::lignes(u"SELECT s.RaisonSociale, e.Detail FROM Evenements e JOIN Societes s ON "
                   "s.Num = e.NumSoc WHERE e.Utilisateur <> 'System'"_qs))
    r << u"E|"_qs + e.value(u"RaisonSociale"_qs).toString() + u'|' +
             e.value(u"Detail"_qs).toString();
  r.sort();
  return r;
}

}  // namespace

class TstClasseurTexte : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  // The rows of a list and the same rows saved as a workbook, into a base that holds a company
  // of Nice and the Portuguese one: the same base, the same counts and lines named.
  void memeBase_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("nombres");
    Support::lignesMoteurs("cellules texte", false);
    Support::lignesMoteurs("cellules nombre", true);
  }
  void memeBase() {
    QFETCH(bool, nombres);
    principale().Utilisateur = u"Testeur"_qs;
    QStringList attendu, lu;
    RepriseListe::ResultatRun texte, classeur;
    for (const bool xlsx : {false, true}) {
      Support::BaseDeTest base(Support::moteurCourant());
      QVERIFY2(base.ouverte(), base.erreur());
      Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CABINET AZUR"_qs},
                                    {u"CP"_qs, u"06000"_qs},
                                    {u"Ville"_qs, u"Nice"_qs}});
      Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CONSERVAS PEREZ FILHOS LDA"_qs},
                                    {u"CP"_qs, u"4000-447"_qs},
                                    {u"Ville"_qs, u"Porto"_qs}});
      const QString dossier = m_env->nouveauDossier(xlsx ? u"classeur"_qs : u"texte"_qs);
      const QString chemin = dossier + (xlsx ? u"/prospects.xlsx"_qs : u"/prospects.csv"_qs);
      QVERIFY(xlsx ? ecrireXlsx(chemin, prospects(), nombres) : ecrireCsv(chemin, prospects()));
      RepriseListe::EtatReprise e;
      RepriseListe::Initialiser(e, {});
      e.Fic = chemin;
      RepriseListe::AnalyserFichier(e);
      QCOMPARE(e.NbCols, u"11"_qs);
      QCOMPARE(e.ChampColonne.at(5), u"CP"_qs);
      e.Categorie = u"PROSPECTS"_qs;
      (xlsx ? classeur : texte) = RepriseListe::Integrer(e, {});
      (xlsx ? lu : attendu) = contenu();
    }
    QCOMPARE(lu, attendu);
    QCOMPARE(classeur.integres, texte.integres);
    QCOMPARE(classeur.connus, texte.connus);
    QCOMPARE(classeur.sansNom, texte.sansNom);
    QCOMPARE(classeur.remarquesLongues, texte.remarquesLongues);
    // The text file's answer is the right one: one Portuguese company with its two people, the
    // companies of Nice at "06000", the one already there found again.
    QCOMPARE(attendu.filter(QRegularExpression(u"^S\\|CONSERVAS"_qs)).size(), 1);
    QCOMPARE(attendu.filter(QRegularExpression(u"^C\\|CONSERVAS"_qs)).size(), 2);
    QCOMPARE(attendu.filter(QRegularExpression(u"^S\\|CABINET AZUR"_qs)).size(), 1);
    QCOMPARE(attendu.filter(QRegularExpression(u"^S\\|BATIMENT SUD 12\\|06000\\|"_qs)).size(), 1);
    QCOMPARE(attendu.filter(QRegularExpression(u"^S\\|COMPAGNIE DU NITTEZ\\|L-1150\\|"_qs)).size(),
             1);
    QCOMPARE(texte.connus, 1);  // Müller Jörg, twice
    QCOMPARE(texte.sansNom, QList<qint64>{9});
    // The mobile numbers as the text file writes them, whatever cell held them.
    QVERIFY2(attendu.filter(u"|PETIT|Isabelle|"_qs).value(0).contains(u"|0033612345678|"_qs),
             qPrintable(attendu.join(u'\n')));
    QVERIFY(attendu.filter(u"|MARTIN|Jean|"_qs).value(0).contains(u"|0033712345678|"_qs));
  }

  // A remark longer than the contact's column: the card holds its start marked as cut, the
  // whole text stays in the company (its memo on the company's first row, an event on the
  // next), and the end message names both lines; the rows left are written to a file beside
  // the one imported, with their line and reason, and the message names it.
  void remarqueEtLignesLaissees_data() { memeBase_data(); }
  void remarqueEtLignesLaissees() {
    QFETCH(bool, nombres);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString dossier = m_env->nouveauDossier(u"liste"_qs);
    const QString chemin = dossier + u"/prospects.xlsx"_qs;
    QVERIFY(ecrireXlsx(chemin, prospects(), nombres));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.Categorie = u"PROSPECTS"_qs;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QCOMPARE(r.remarquesLongues, (QList<qint64>{6, 7}));
    for (const QString &nom : {u"PETIT"_qs, u"MARTIN"_qs}) {
      const QString remarque =
          Sql::valeur(u"SELECT Remarques FROM Contacts WHERE Nom = ?"_qs, {nom}).toString();
      QCOMPARE(remarque.size(), 50);
      QVERIFY(remarque.endsWith(QChar(0x2026)));
      QVERIFY(kLongue.startsWith(remarque.chopped(1)));
    }
    const QVariant societe =
        Sql::valeur(u"SELECT Num FROM Societes WHERE RaisonSociale = 'BATIMENT SUD 12'"_qs);
    QCOMPARE(Sql::valeur(u"SELECT Remarques FROM Societes WHERE Num = ?"_qs, {societe}).toString(),
             kLongue);
    QCOMPARE(Sql::valeur(u"SELECT Detail FROM Evenements WHERE NumSoc = ? AND Detail LIKE "
                         "'Remarque sur %'"_qs,
                         {societe})
                 .toString(),
             u"Remarque sur Jean MARTIN : "_qs + kLongue);
    QVERIFY2(r.message.contains(u"2 remarques ne tenaient pas sur la fiche du contact"_qs),
             qPrintable(r.message));
    // The file of the rows left: beside the list, named in the message, every such row with
    // its cells, its line and its reason.
    QCOMPARE(QFileInfo(r.fichierLaissees).absolutePath(), QFileInfo(chemin).absolutePath());
    QVERIFY2(r.message.contains(r.fichierLaissees), qPrintable(r.message));
    QFile f(r.fichierLaissees);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(f.readAll()).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    QCOMPARE(lignes.size(), 4);
    QVERIFY(lignes.at(0).endsWith(u"Remarques;Ligne du fichier;Motif;"_qs));
    QVERIFY(lignes.at(1).startsWith(u"Bâtiment Sud 12;PETIT;Isabelle;"_qs));
    QVERIFY(lignes.at(1).contains(u";6;Remarque trop longue"_qs));
    QVERIFY(lignes.at(3).startsWith(u";;;Comptable;3 rue Basse;69002;Lyon;"_qs));
    QVERIFY(lignes.at(3).endsWith(u";9;Aucune société nommée : ligne non intégrée;"_qs));
    // A second run keeps the first file and writes one of its own.
    RepriseListe::EtatReprise encore;
    RepriseListe::Initialiser(encore, {});
    encore.Fic = chemin;
    RepriseListe::AnalyserFichier(encore);
    encore.Categorie = u"PROSPECTS"_qs;
    const RepriseListe::ResultatRun r2 = RepriseListe::Integrer(encore, {});
    QVERIFY(!r2.fichierLaissees.isEmpty());
    QVERIFY(r2.fichierLaissees != r.fichierLaissees);
    QVERIFY(QFileInfo::exists(r.fichierLaissees));
  }

  // A sheet whose range goes past its data (empty cells on the right of every row): its
  // columns are those holding something.
  void colonnesVidesADroite() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString chemin = m_env->nouveauDossier(u"large"_qs) + u"/large.xlsx"_qs;
    QVERIFY(ecrireXlsx(chemin, prospects().mid(0, 4), false, 2));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.NbCols, u"11"_qs);
    QCOMPARE(e.Mappage.size(), 12);
    QVERIFY(!e.Previsu.contains(u"\r\n = "_qs));
  }

  // A number cell read back as its column writes it, in the row's country.
  void nombresCommeEcrits_data() {
    QTest::addColumn<QString>("cible");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("ecrit");
    QTest::newRow("cp Nice") << u"CP"_qs << u"6000"_qs << u"FR"_qs << u"06000"_qs;
    QTest::newRow("cp Ain") << u"CP"_qs << u"1000"_qs << u"FR"_qs << u"01000"_qs;
    QTest::newRow("cp Paris") << u"CP"_qs << u"75008"_qs << u"FR"_qs << u"75008"_qs;
    QTest::newRow("cp Bruxelles") << u"CP"_qs << u"1050"_qs << u"BE"_qs << u"1050"_qs;
    QTest::newRow("cp Boston") << u"CP"_qs << u"2134"_qs << u"US"_qs << u"02134"_qs;
    QTest::newRow("cp décimal") << u"CP"_qs << u"6000.5"_qs << u"FR"_qs << u"6000.5"_qs;
    QTest::newRow("mobile zéro perdu")
        << u"MOBILE"_qs << u"612345678"_qs << u"FR"_qs << u"0612345678"_qs;
    QTest::newRow("fixe zéro perdu")
        << u"TELEPHONE"_qs << u"145678901"_qs << u"FR"_qs << u"0145678901"_qs;
    QTest::newRow("indicatif sans +")
        << u"MOBILE"_qs << u"33612345678"_qs << u"FR"_qs << u"+33612345678"_qs;
    QTest::newRow("Suisse indicatif")
        << u"TELEPHONE"_qs << u"41211234567"_qs << u"CH"_qs << u"+41211234567"_qs;
  }
  void nombresCommeEcrits() {
    QFETCH(QString, cible);
    QFETCH(QString, nombre);
    QFETCH(QString, pays);
    QFETCH(QString, ecrit);
    using namespace RepriseListe::Interne;
    QCOMPARE(cible == u"CP"_qs ? CodePostalDuNombre(nombre, pays) : TelephoneDuNombre(nombre, pays),
             ecrit);
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

QTEST_GUILESS_MAIN(TstClasseurTexte)
#include "tst_classeurtexte.moc"
